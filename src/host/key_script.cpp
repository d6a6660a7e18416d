/*
 * Turns the text of a key script into a list of keyboard bytes and waits, each tagged with the
 * frame it belongs to. loadKeyScript reads the file whole, parseKeyScript goes through it line by
 * line, splitWords cuts a line into words, and the first word decides which entries are added.
 * Entries are gathered in script order and sorted once at the end, because a tap also adds bytes
 * for the frame after the current one. Errors travel up as text: parseKeyScript puts the line
 * number in front, loadKeyScript the path.
 */
#include "host/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/signals.h"
#include "host/typing.h"
#include "pc/scan_codes.h"

namespace host {
namespace {

// One line cut into words; a quoted word keeps its quotes and escapes.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t start = i++;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      // A backslash skips two characters, so i can end one past the size when the line ends in a
      // backslash; >= catches that as well as a missing quote.
      if (i >= line.size()) {
        error = "unterminated string";
        return false;
      }
      ++i;
      words.push_back(line.substr(start, i - start));
    } else {
      // Only a blank or # ends an unquoted word. A quote inside it is an ordinary character: ab"c
      // d" gives the two words ab"c and d".
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#') {
        ++i;
      }
      words.push_back(line.substr(start, i - start));
    }
  }
  return true;
}

bool unquote(const std::string& word, std::string& text, std::string& error) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
    error = "type needs a quoted string";
    return false;
  }
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    char c = word[i];
    if (c != '\\') {
      text += c;
      continue;
    }
    // This step cannot land on the closing quote: splitWords skipped escapes in the same pairs, so
    // the quote it stopped at is not the second half of one.
    char escape = word[++i];
    switch (escape) {
      case 'e':
        text += '\x1b';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      case '"':
        text += '"';
        break;
      default:
        error = std::string("unknown escape \\") + escape;
        return false;
    }
  }
  return true;
}

// Base 0 takes 224, 0xE0 and octal alike, so 010 is 8. The whole word must be a number, and byte
// is set only on success.
bool parseByte(const std::string& word, uint8_t& byte) {
  if (word.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 0);
  if (*end != '\0' || value < 0 || value > 255) return false;
  byte = static_cast<uint8_t>(value);
  return true;
}

// Nine digits at most keep the value inside an int, with room for the frame + 1 of a tap. Frame 0
// is refused here; it is where a script stands before its first frame command.
bool parseFrame(const std::string& word, int& frame) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  frame = std::atoi(word.c_str());
  return frame >= 1;
}

// An event before ordering: tap's breaks go first among their frame's events.
struct Entry {
  uint8_t byte;
  int frame;
  int rank;  // 0 tap breaks, 1 the rest
  int waitMillis = -1;
};

constexpr long kLongestWaitMillis = 3600000;  // an hour

}  // namespace

// Appends to bytes, and leaves them as they were for an unknown name.
bool keyMakeCodes(const std::string& name, std::vector<uint8_t>& bytes) {
  const pc::PcKey* key = pc::findPcKey(name);
  if (key == nullptr) return false;
  if (key->extended) bytes.push_back(pc::kExtendedPrefix);
  bytes.push_back(key->code);
  return true;
}

// For an extended key the prefix goes out unchanged, as in keyMakeCodes; only the code after it
// carries the break bit.
bool keyBreakCodes(const std::string& name, std::vector<uint8_t>& bytes) {
  const pc::PcKey* key = pc::findPcKey(name);
  if (key == nullptr) return false;
  if (key->extended) bytes.push_back(pc::kExtendedPrefix);
  bytes.push_back(key->code | pc::kBreakBit);
  return true;
}

bool readKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
  // Opened without waiting for a writer, should it be a named pipe; the reads
  // below wait, and a signal ends the wait.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    error = "cannot read the key script " + path + ": " + std::strerror(errno);
    return false;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  // One byte past the limit tells a script that is too long, whatever it is
  // (a device such as /dev/zero, a pipe that never ends).
  text.clear();
  char block[65536];
  for (;;) {
    // A pipe that has nothing yet must not hold off a signal that ends the run.
    struct pollfd ready[2] = {{descriptor, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    if (::poll(ready, 2, -1) < 0 && errno == EINTR) continue;
    // Looked at before the file, so that a signal wins even when the file has data ready too.
    if (ready[1].revents != 0) {
      error = "reading the key script " + path + " was interrupted by a signal";
      ::close(descriptor);
      return false;
    }
    // Never 0, since the text holds at most kKeyScriptLimit bytes here: with exactly 1048576 read,
    // one more byte is asked for. A read that returns 0 therefore means the end of the script.
    const size_t wanted = std::min(sizeof block, kKeyScriptLimit + 1 - text.size());
    const ssize_t got = ::read(descriptor, block, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read the key script " + path + ": " + std::strerror(errno);
      ::close(descriptor);
      return false;
    }
    if (got == 0) break;
    text.append(block, static_cast<size_t>(got));
    if (text.size() > kKeyScriptLimit) {
      error = "the key script " + path + " is longer than " + std::to_string(kKeyScriptLimit) +
              " bytes (1 MiB), the most a key script may hold";
      ::close(descriptor);
      return false;
    }
  }
  ::close(descriptor);
  return true;
}

// The caller's events are replaced only after the last line has parsed; after a failure they still
// hold what they held before.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
  std::vector<Entry> entries;
  int frame = 0;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<std::string> words;
    std::string problem;
    // Lines are counted from 1, with blank and comment lines included, so the number matches what
    // an editor shows.
    auto fail = [&](const std::string& message) {
      error = "line " + std::to_string(lineNumber) + ": " + message;
      return false;
    };
    if (!splitWords(line, words, problem)) return fail(problem);
    if (words.empty()) continue;
    const std::string& command = words[0];
    if (command == "type") {
      if (words.size() != 2) return fail("type needs one quoted string");
      std::string typed;
      if (!unquote(words[1], typed, problem)) return fail(problem);
      for (char c : typed) {
        std::vector<uint8_t> bytes = scanCodesForCharacter(c);
        if (bytes.empty()) return fail(std::string("no key types the character '") + c + "'");
        for (uint8_t byte : bytes) entries.push_back({byte, frame, 1});
      }
    } else if (command == "press" || command == "release" || command == "tap") {
      if (words.size() < 2) return fail(command + " needs at least one key name");
      for (size_t i = 1; i < words.size(); ++i) {
        std::vector<uint8_t> makes, breaks;
        if (!keyMakeCodes(words[i], makes) || !keyBreakCodes(words[i], breaks)) {
          return fail("unknown key name '" + words[i] + "'");
        }
        if (command != "release") {
          for (uint8_t byte : makes) entries.push_back({byte, frame, 1});
        }
        if (command == "release") {
          for (uint8_t byte : breaks) entries.push_back({byte, frame, 1});
        } else if (command == "tap") {
          // With frame 3 in force, tap A and tap B put both makes in frame 3 and both breaks in
          // frame 4. Those breaks come ahead of what the script adds under frame 4, so tapping A
          // again there starts after its release.
          for (uint8_t byte : breaks) entries.push_back({byte, frame + 1, 0});
        }
      }
    } else if (command == "frame") {
      int number;
      if (words.size() != 2 || !parseFrame(words[1], number)) {
        return fail("frame needs one frame number from 1 on");
      }
      // The same number may come twice. As numbers never fall, the script's order is also the
      // delivery order, except for the breaks of taps.
      if (number < frame) return fail("frame numbers must not go down");
      frame = number;
    } else if (command == "raw") {
      if (words.size() < 2) return fail("raw needs at least one byte");
      for (size_t i = 1; i < words.size(); ++i) {
        uint8_t byte;
        if (!parseByte(words[i], byte)) return fail("'" + words[i] + "' is not a byte");
        entries.push_back({byte, frame, 1});
      }
    } else if (command == "wait") {
      // The pointer stays null when the word is missing or does not start with a digit, which
      // refuses the signs and blanks strtol would accept. A number too large for a long comes back
      // as the largest long and fails the limit.
      long millis = 0;
      char* end = nullptr;
      if (words.size() == 2 && !words[1].empty() && words[1][0] >= '0' && words[1][0] <= '9') {
        millis = std::strtol(words[1].c_str(), &end, 10);
      }
      if (end == nullptr || *end != '\0' || millis > kLongestWaitMillis) {
        return fail("wait needs one number of milliseconds from 0 to 3600000");
      }
      // A wait holds its place among the current frame's events, but a tap's break belongs to the
      // next frame: after tap A and wait 500, the release comes after the wait.
      entries.push_back({0, frame, 1, static_cast<int>(millis)});
    } else {
      return fail("unknown command '" + command + "'");
    }
  }
  // The sort must be stable: entries of equal frame and rank have nothing else to keep an extended
  // key's prefix before its code, or a make before its break.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.rank < b.rank;
  });
  events.clear();
  for (const Entry& entry : entries) events.push_back({entry.byte, entry.frame, entry.waitMillis});
  return true;
}

bool loadKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error) {
  std::string text;
  if (!readKeyScriptFile(path, text, error)) return false;
  std::string problem;
  // The parser's message gets the path in front; a reading error already names it and is passed on
  // unchanged.
  if (!parseKeyScript(text, events, problem)) {
    error = "key script " + path + " " + problem;
    return false;
  }
  return true;
}

}  // namespace host
