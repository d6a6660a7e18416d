/*
 * Reads words, numbers and delimited text one character at a time. Each word or number read has to
 * take one character too many to see where it ends, and hands it back with ungetc for the next
 * read. The number reads collect digits first and convert them at the end, returning 0 when there
 * are none.
 */
#include "formats/plain_scan.h"

#include <cstdlib>

#include "formats/text_scan.h"
#include "pc/pc.h"

namespace plain {
namespace {

void skipBlanks(pc::DosFile& file) {
  int c = file.getc();
  while (isBlank(c)) c = file.getc();
  file.ungetc(c);
}

// Appends the digits that follow to text; returns how many there were. The
// character after them stays unread.
size_t readDigits(pc::DosFile& file, std::string& text) {
  size_t count = 0;
  int c = file.getc();
  while (isDigit(c)) {
    text.push_back(static_cast<char>(c));
    ++count;
    c = file.getc();
  }
  file.ungetc(c);
  return count;
}

// Puts back the last characters of text, last first.
void unread(pc::DosFile& file, const std::string& text, size_t count) {
  // The last character read goes back first, so that the file gives them again in their old order.
  for (size_t i = 0; i < count; ++i)
    file.ungetc(static_cast<unsigned char>(text[text.size() - 1 - i]));
}

}  // namespace

bool readWord(pc::DosFile& file, std::string& word) {
  word.clear();
  int c = file.getc();
  while (isBlank(c)) c = file.getc();
  // Only white space was left, so word stays empty.
  if (c < 0) return false;
  while (c >= 0 && !isBlank(c)) {
    word.push_back(static_cast<char>(c));
    c = file.getc();
  }
  file.ungetc(c);
  return true;
}

bool findWordStarting(pc::DosFile& file, const char* keyword, std::string& word) {
  while (readWord(file, word)) {
    if (startsWith(word, keyword)) return true;
  }
  return false;
}

int32_t readInt(pc::DosFile& file) {
  skipBlanks(file);
  int c = file.getc();
  bool negative = false;
  if (c == '+' || c == '-') {
    // A sign counts only with a digit right after it. For "-x" the 'x' goes back first and then
    // the '-', and the result is 0 with both unread.
    const int next = file.getc();
    file.ungetc(next);
    if (!isDigit(next)) {
      file.ungetc(c);
      return 0;
    }
    negative = c == '-';
    c = file.getc();
  }
  if (!isDigit(c)) {
    file.ungetc(c);
    return 0;
  }
  uint64_t magnitude = 0;
  while (isDigit(c)) {
    magnitude = addDigit(magnitude, c);
    c = file.getc();
  }
  file.ungetc(c);
  // The sign is applied last, so "-2147483648" is read exactly, while "99999999999" gives
  // INT32_MAX.
  return signedInt(magnitude, negative);
}

float readFloat(pc::DosFile& file) {
  skipBlanks(file);
  std::string text;
  int c = file.getc();
  if (c == '+' || c == '-') {
    text.push_back(static_cast<char>(c));
  } else {
    file.ungetc(c);
  }
  size_t digits = readDigits(file, text);
  c = file.getc();
  if (c == '.') {
    text.push_back('.');
    // Digits on both sides of the point count together, so "5." and ".5" are both numbers.
    digits += readDigits(file, text);
  } else {
    file.ungetc(c);
  }
  if (digits == 0) {
    // No number here: a sign or a point alone goes back to the file.
    unread(file, text, text.size());
    return 0.0f;
  }
  c = file.getc();
  if (c == 'e' || c == 'E') {
    // Marks where to cut if no exponent follows: "1.5e+x" has grown to "1.5e+" when no digit is
    // found, so '+' and 'e' go back and "1.5" is converted.
    const size_t mantissaLength = text.size();
    text.push_back(static_cast<char>(c));
    c = file.getc();
    if (c == '+' || c == '-') {
      text.push_back(static_cast<char>(c));
    } else {
      file.ungetc(c);
    }
    if (readDigits(file, text) == 0) {
      // "1e" or "1e+" without digits: the number ends before the 'e'.
      unread(file, text, text.size() - mantissaLength);
      text.resize(mantissaLength);
    }
  } else {
    file.ungetc(c);
  }
  return std::strtof(text.c_str(), nullptr);
}

bool skipPast(pc::DosFile& file, int wanted) {
  for (;;) {
    const int c = file.getc();
    if (c < 0) return false;
    if (c == wanted) return true;
  }
}

bool readUntil(pc::DosFile& file, int terminator, std::string& text) {
  text.clear();
  for (;;) {
    const int c = file.getc();
    if (c < 0) return false;
    // The terminator is consumed but not stored. When the file ends first, text still holds what
    // was read.
    if (c == terminator) return true;
    text.push_back(static_cast<char>(c));
  }
}

}  // namespace plain
