/*
 * Runs one machine through a formatted print and typed keys, ending with ProgramExit once getch
 * finds no key left.
 */
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/test_machine.h"

TEST(MachineSmoke, PrintsAndReadsKeys) {
  pc::TestMachine machine;
  pc::print("Hello %d\n", 5);
  EXPECT_EQ(machine.output(), "Hello 5\n");
  machine.typeKeys("aB\x1b");
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_EQ(pc::getch(), 'B');
  EXPECT_EQ(pc::getch(), 27);
  EXPECT_THROW(pc::getch(), pc::ProgramExit);
}
