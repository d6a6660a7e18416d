// Console output: short texts are formatted on the stack (so that "Out of
// memory" needs no allocation), longer ones whole all the same.
#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"
#include "support/test_machine.h"

namespace {

TEST(Console, TextsOfAnyLengthArePrintedWhole) {
  pc::TestMachine machine;
  const std::string longer(5000, 'x');
  pc::print("Out of memory\n");
  pc::print("%s|%d\n", std::string(511, 'a').c_str(), 7);  // just past the stack buffer
  pc::print("%s\n", longer.c_str());
  pc::printError("%s!", longer.c_str());
  EXPECT_EQ(machine.output(), "Out of memory\n" + std::string(511, 'a') + "|7\n" + longer + "\n");
  EXPECT_EQ(machine.errors(), longer + "!");
}

}  // namespace
