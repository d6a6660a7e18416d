// Formatted reading of a text file, the way the scene and material readers
// need it: white-space-delimited words of any length, decimal integers and
// floats, labels ending in ':', and searches for keywords and characters.
//
// A number that cannot be read counts as 0, and the text that stopped it stays
// in the file for the next read.
//
// The reads scan the file's read-ahead bytes directly; where a word or a number
// reaches the end of them, they read it the straightforward way
// (formats/plain_scan.h), whose results they give in every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {
class DosFile;
}

// White space as formatted input knows it: space, \t, \n, \v, \f, \r.
constexpr bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Integer reading: the magnitude is held at 2^32 at most, so that it cannot
// overflow and still reaches both 32-bit limits.
constexpr uint64_t kIntMagnitudeLimit = uint64_t{1} << 32;
// digit is the character, '0' to '9'.
inline uint64_t addDigit(uint64_t magnitude, int digit) {
  magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
  return magnitude > kIntMagnitudeLimit ? kIntMagnitudeLimit : magnitude;
}
inline int32_t signedInt(uint64_t magnitude, bool negative) {
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The start of a word and its length: enough to compare it with a keyword,
// whatever the word's length, without keeping it.
struct WordStart {
  static constexpr size_t kKept = 15;
  char text[kKept + 1];  // the first kKept characters at most, zero-terminated
  size_t length;         // the whole word's

  // The whole word equals keyword (of at most kKept characters).
  bool is(const char* keyword) const;
  // The word begins with keyword (of at most kKept characters).
  bool startsWith(const char* keyword) const;
};

// Skips white space, then reads one word, keeping its start; the white space
// after it stays unread. False when the end of the file comes before a word.
bool scanWord(pc::DosFile& file, WordStart& word);

// Skips white space, then reads one word; the white space after it stays
// unread. False when the end of the file comes before a word.
bool readWord(pc::DosFile& file, std::string& word);

// True when word begins with keyword (all of keyword's characters compared).
bool startsWith(const std::string& word, const char* keyword);

// Reads words until one begins with keyword; false at the end of the file.
bool findWordStarting(pc::DosFile& file, const char* keyword, std::string& word);

// As findWordStarting, without keeping the word; keyword has at most
// WordStart::kKept characters.
bool passWordStarting(pc::DosFile& file, const char* keyword);

// As passWordStarting; at the end of the file prints
// "String \"<name>\" not found in file.Exitting...\n" and ends the program
// with status 1.
void requireWordStarting(pc::DosFile& file, const char* keyword, const char* name);
[[noreturn]] void stringNotFound(const char* name);

// Skips white space, then reads an optionally signed decimal integer. Values
// beyond the 32-bit range saturate.
int32_t readInt(pc::DosFile& file);

// Skips white space, then reads the longest prefix that forms a decimal
// floating-point number: sign, digits, a fraction, an exponent.
float readFloat(pc::DosFile& file);

// Reads characters up to and including the first `wanted`; false at the end of
// the file.
bool skipPast(pc::DosFile& file, int wanted);

// Reads characters up to the next `terminator` into text and reads the
// terminator too; false at the end of the file.
bool readUntil(pc::DosFile& file, int terminator, std::string& text);

// Reads the rest of the current line, its line end included.
void skipLine(pc::DosFile& file);

// A labelled value: the label (everything up to the next ':', never looked
// at), the ':', then a float.
float readLabelledValue(pc::DosFile& file);
