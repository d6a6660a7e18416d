// Formatted reading of a text file, the way the scene and material readers
// need it: white-space-delimited words of any length, decimal integers and
// floats, labels ending in ':', and searches for keywords and characters.
//
// A number that cannot be read counts as 0, and the text that stopped it stays
// in the file for the next read.
#pragma once

#include <cstdint>
#include <string>

namespace pc {
class DosFile;
}

// White space as formatted input knows it: space, \t, \n, \v, \f, \r.
inline bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Skips white space, then reads one word; the white space after it stays
// unread. False when the end of the file comes before a word.
bool readWord(pc::DosFile& file, std::string& word);

// True when word begins with keyword (all of keyword's characters compared).
bool startsWith(const std::string& word, const char* keyword);

// Reads words until one begins with keyword; false at the end of the file.
bool findWordStarting(pc::DosFile& file, const char* keyword, std::string& word);

// As findWordStarting; at the end of the file prints
// "String \"<name>\" not found in file.Exitting...\n" and ends the program
// with status 1.
void requireWordStarting(pc::DosFile& file, const char* keyword, const char* name,
                         std::string& word);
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
