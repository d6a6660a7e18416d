// The formatted-reading primitives: what each read takes and what it leaves.
#include "formats/text_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reader_fixture.h"

namespace formats_test {
namespace {

// One row of the readInt table: the input, the value to return, and the exact characters that must
// still be unread afterwards.
struct IntCase {
  const char* text;
  int32_t value;
  const char* rest;
};

TEST(ReadInt, TakesAnIntegerAndLeavesWhatStoppedIt) {
  // Leading blanks are skipped, but a sign with no digit behind it is put back, so "-x" gives 0
  // and leaves both characters. A failed read and a real zero both return 0. Values out of range
  // stop at the int32_t limits, and their digits are still consumed to the last one.
  const IntCase cases[] = {
      {"42", 42, ""},
      {" \n\t-7x", -7, "x"},
      {"+5 6", 5, " 6"},
      {"12:", 12, ":"},
      {"-x", 0, "-x"},
      {"+", 0, "+"},
      {"abc", 0, "abc"},
      {"", 0, ""},
      {"99999999999999999999", INT32_MAX, ""},
      {"-99999999999999999999", INT32_MIN, ""},
  };
  for (const IntCase& c : cases) {
    // restOf has to come after readInt, because it shows where the read left this row's file.
    pc::DosFile file = textFile(c.text);
    EXPECT_EQ(readInt(file), c.value) << c.text;
    EXPECT_EQ(restOf(file), c.rest) << c.text;
  }
}

struct FloatCase {
  const char* text;
  float value;
  const char* rest;
};

TEST(ReadFloat, TakesTheLongestNumberAndLeavesTheRest) {
  // An exponent counts only when a digit follows it: "1e+x" gives 1 and leaves "e+x", so the
  // reader must give back two characters it has already looked at.
  const FloatCase cases[] = {
      {"-1.0", -1.0f, ""},       {"1e3", 1000.0f, ""},
      {"-2500 ", -2500.0f, " "}, {"  0.986814     Y", 0.986814f, "     Y"},
      {".5", 0.5f, ""},          {"1.", 1.0f, ""},
      {"2.5E-1x", 0.25f, "x"},   {"1e", 1.0f, "e"},
      {"1e+x", 1.0f, "e+x"},     {"3.25Y:", 3.25f, "Y:"},
      {"-.x", 0.0f, "-.x"},      {".", 0.0f, "."},
      {"X:1", 0.0f, "X:1"},      {"", 0.0f, ""},
  };
  for (const FloatCase& c : cases) {
    pc::DosFile file = textFile(c.text);
    EXPECT_EQ(readFloat(file), c.value) << c.text;
    EXPECT_EQ(restOf(file), c.rest) << c.text;
  }
}

TEST(ReadFloat, NegativeZeroAndOverflow) {
  pc::DosFile file = textFile("-0.000000 1e999");
  const float zero = readFloat(file);
  EXPECT_EQ(zero, 0.0f);
  // The comparison above cannot tell -0.0f from 0.0f; only the sign bit shows that the minus was
  // kept.
  EXPECT_TRUE(std::signbit(zero));
  EXPECT_EQ(readFloat(file), std::numeric_limits<float>::infinity());
}

TEST(ReadWord, ReadsWordsOfAnyLengthAndStopsAtTheEnd) {
  const std::string longWord(300, 'w');
  pc::DosFile file = textFile("  Tri-mesh,\r\n" + longWord + "\tlast");
  std::string word;
  ASSERT_TRUE(readWord(file, word));
  EXPECT_EQ(word, "Tri-mesh,");
  ASSERT_TRUE(readWord(file, word));
  EXPECT_EQ(word, longWord);
  ASSERT_TRUE(readWord(file, word));
  EXPECT_EQ(word, "last");
  EXPECT_FALSE(readWord(file, word));
}

TEST(ReadWord, LeavesTheBlankAfterTheWord) {
  pc::DosFile file = textFile("Vertices: 8");
  std::string word;
  ASSERT_TRUE(readWord(file, word));
  EXPECT_EQ(restOf(file), " 8");
}

TEST(FindWordStarting, ComparesOnlyTheKeywordsLength) {
  // "Posit" is shorter than the keyword and "Xposition:" does not begin with it, so both are
  // passed over. The match comes back whole, value included, and the second search runs out of
  // words.
  pc::DosFile file = textFile("Posit Xposition: Position:X:1 rest");
  std::string word;
  ASSERT_TRUE(findWordStarting(file, "Position:", word));
  EXPECT_EQ(word, "Position:X:1");
  EXPECT_FALSE(findWordStarting(file, "Position:", word));
}

TEST(ReadLabelledValue, IgnoresTheLabelWhateverItsLength) {
  pc::DosFile file = textFile(std::string(200, 'L') + ":1.5\nY:-2 Z:");
  EXPECT_EQ(readLabelledValue(file), 1.5f);
  EXPECT_EQ(readLabelledValue(file), -2.0f);
  // "Z:" has no number, so it reads as 0, just as the end of the file does.
  EXPECT_EQ(readLabelledValue(file), 0.0f);
  EXPECT_EQ(readLabelledValue(file), 0.0f);  // at the end of the file
}

}  // namespace
}  // namespace formats_test
