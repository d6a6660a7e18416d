/*
 * Scans the bytes a file has already read ahead, then moves the file on by the amount used. Words
 * and searches carry on across refills; numbers are tried on a cursor copy and handed to the plain
 * reader when they touch the end of the bytes. The file itself moves only through take, so a
 * failed try leaves it where it was.
 */
#include "formats/text_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "formats/byte_scan.h"
#include "formats/plain_scan.h"
#include "pc/pc.h"

namespace {

// The read-ahead bytes of a file, to scan in place.
byteScan::Cursor cursorOf(const pc::DosFile& file) { return {file.buffered(), file.bufferEnd()}; }

// Skips white space; false at the end of the file.
bool skipBlanks(pc::DosFile& file) {
  for (;;) {
    const byteScan::Cursor ahead = cursorOf(file);
    const uint8_t* p = byteScan::blanksEnd(ahead.next, ahead.end);
    file.take(static_cast<size_t>(p - ahead.next));
    if (p < ahead.end) return true;
    // The bytes ahead were all blank and have been taken; more are needed before the end of the
    // file can be told.
    if (!file.fill()) return false;
  }
}

void advanceTo(pc::DosFile& file, const byteScan::Cursor& at) {
  // Valid only while nothing has been taken or refilled since the cursor was made, as the distance
  // is measured from the current position.
  file.take(static_cast<size_t>(at.next - file.buffered()));
}

}  // namespace

// from_chars rounds as strtof does; strtof takes what it leaves (a '+',
// results out of range), and all of it where the standard library has no
// from_chars for floats (the WebAssembly build's).
float byteScan::floatValue(const char* first, const char* last) {
#ifdef __cpp_lib_to_chars
  float value = 0.0f;
  const char* digits = *first == '+' ? first + 1 : first;
  const std::from_chars_result result = std::from_chars(digits, last, value);
  // Accepted only if the whole text was used.
  if (result.ec == std::errc() && result.ptr == last) return value;
#endif
  // The copy supplies the terminating zero that strtof needs; the text in the buffer has none.
  return std::strtof(std::string(first, last).c_str(), nullptr);
}

bool WordStart::is(const char* keyword) const {
  const size_t size = std::strlen(keyword);
  // length is the whole word's, so a long word whose kept start happens to equal the keyword is
  // still refused.
  return length == size && std::memcmp(text, keyword, size) == 0;
}

bool WordStart::startsWith(const char* keyword) const {
  const size_t size = std::strlen(keyword);
  return length >= size && std::memcmp(text, keyword, size) == 0;
}

bool scanWord(pc::DosFile& file, WordStart& word) {
  word.length = 0;
  word.text[0] = '\0';
  if (!skipBlanks(file)) return false;
  for (;;) {
    const byteScan::Cursor ahead = cursorOf(file);
    const uint8_t* end = byteScan::wordEnd(ahead.next, ahead.end);
    const size_t count = static_cast<size_t>(end - ahead.next);
    // Also keeps the subtraction below from wrapping once length has passed kKept. A word arriving
    // as 10 and then 12 bytes keeps 10 and then 5, and its length becomes 22.
    if (word.length < WordStart::kKept) {
      const size_t kept = std::min(count, WordStart::kKept - word.length);
      std::memcpy(word.text + word.length, ahead.next, kept);
      word.text[word.length + kept] = '\0';
    }
    word.length += count;
    file.take(count);
    // Stopping before the end means a blank was found. Otherwise the word may go on in the next
    // bytes, unless the file is finished, which ends the word as well.
    if (end < ahead.end || !file.fill()) return true;
  }
}

bool readWord(pc::DosFile& file, std::string& word) { return plain::readWord(file, word); }

bool startsWith(const std::string& word, const char* keyword) {
  const size_t length = std::strlen(keyword);
  return word.size() >= length && word.compare(0, length, keyword) == 0;
}

bool findWordStarting(pc::DosFile& file, const char* keyword, std::string& word) {
  const size_t keywordLength = std::strlen(keyword);
  for (;;) {
    word.clear();
    if (!skipBlanks(file)) return false;
    // The word is kept only while it can still begin with the keyword.
    bool matching = true;
    for (;;) {
      const byteScan::Cursor ahead = cursorOf(file);
      const uint8_t* end = byteScan::wordEnd(ahead.next, ahead.end);
      const size_t count = static_cast<size_t>(end - ahead.next);
      if (matching) {
        // Compares only the part of the keyword not yet matched. For "Position" split as "Pos" and
        // "ition:", the first round compares 3 characters and the second the remaining 5.
        const size_t compared =
            word.size() < keywordLength ? std::min(count, keywordLength - word.size()) : 0;
        if (std::memcmp(ahead.next, keyword + word.size(), compared) != 0) {
          matching = false;
        } else {
          // All the bytes are appended, not just those compared, so the caller gets the full word.
          word.append(reinterpret_cast<const char*>(ahead.next), count);
        }
      }
      // Taken even after a mismatch, so that the rest of the word is not mistaken for a new one.
      file.take(count);
      if (end < ahead.end || !file.fill()) break;
    }
    // A word shorter than the keyword can match as far as it goes, so the length is checked too.
    if (matching && word.size() >= keywordLength) return true;
  }
}

void stringNotFound(const char* name) {
  pc::print("String \"%s\" not found in file.Exitting...\n", name);
  pc::terminate(1);
}

bool passWordStarting(pc::DosFile& file, const char* keyword) {
  byteScan::Cursor at = cursorOf(file);
  if (byteScan::findWordStarting(at, keyword, std::strlen(keyword))) {
    advanceTo(file, at);
    return true;
  }
  // A word reaches the end of the read-ahead: word by word from here.
  WordStart word;
  // The failed search did not move the file, so this starts at the same place and no word is
  // missed.
  while (scanWord(file, word)) {
    if (word.startsWith(keyword)) return true;
  }
  return false;
}

void requireWordStarting(pc::DosFile& file, const char* keyword, const char* name) {
  if (!passWordStarting(file, keyword)) stringNotFound(name);
}

int32_t readInt(pc::DosFile& file) {
  if (!skipBlanks(file)) return 0;
  byteScan::Cursor at = cursorOf(file);
  int32_t value = 0;
  // False when the digits run up to the end of the bytes, since more may follow. The file still
  // stands at the number's first character, so the plain read sees all of it.
  if (!byteScan::readInt(at, value)) return plain::readInt(file);
  advanceTo(file, at);
  return value;
}

float readFloat(pc::DosFile& file) {
  if (!skipBlanks(file)) return 0.0f;
  byteScan::Cursor at = cursorOf(file);
  float value = 0.0f;
  if (!byteScan::readFloat(at, value)) return plain::readFloat(file);
  advanceTo(file, at);
  return value;
}

bool skipPast(pc::DosFile& file, int wanted) {
  for (;;) {
    const byteScan::Cursor ahead = cursorOf(file);
    const size_t count = static_cast<size_t>(ahead.end - ahead.next);
    const void* found = count > 0 ? std::memchr(ahead.next, wanted, count) : nullptr;
    if (found != nullptr) {
      // One more than the distance, to take the wanted character as well.
      file.take(static_cast<size_t>(static_cast<const uint8_t*>(found) - ahead.next) + 1);
      return true;
    }
    file.take(count);
    if (!file.fill()) return false;
  }
}

bool readUntil(pc::DosFile& file, int terminator, std::string& text) {
  text.clear();
  for (;;) {
    const byteScan::Cursor ahead = cursorOf(file);
    const size_t count = static_cast<size_t>(ahead.end - ahead.next);
    const void* found = count > 0 ? std::memchr(ahead.next, terminator, count) : nullptr;
    // Without a terminator in these bytes they all belong to text, and the search goes on after a
    // refill.
    const size_t taken = found == nullptr
                             ? count
                             : static_cast<size_t>(static_cast<const uint8_t*>(found) - ahead.next);
    if (taken > 0) text.append(reinterpret_cast<const char*>(ahead.next), taken);
    if (found != nullptr) {
      file.take(taken + 1);
      return true;
    }
    file.take(count);
    if (!file.fill()) return false;
  }
}

void skipLine(pc::DosFile& file) { skipPast(file, '\n'); }

float readLabelledValue(pc::DosFile& file) {
  // The result is not needed: with no ':' left the file is at its end, and readFloat then gives 0.
  // For "X:-12.5" the value is -12.5.
  skipPast(file, ':');
  return readFloat(file);
}
