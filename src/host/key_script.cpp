#include "host/key_script.h"

#include <algorithm>
#include <cstdlib>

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
      if (i >= line.size()) {
        error = "unterminated string";
        return false;
      }
      ++i;
      words.push_back(line.substr(start, i - start));
    } else {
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

bool parseByte(const std::string& word, uint8_t& byte) {
  if (word.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 0);
  if (*end != '\0' || value < 0 || value > 255) return false;
  byte = static_cast<uint8_t>(value);
  return true;
}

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
};

}  // namespace

bool keyMakeCodes(const std::string& name, std::vector<uint8_t>& bytes) {
  const pc::PcKey* key = pc::findPcKey(name);
  if (key == nullptr) return false;
  if (key->extended) bytes.push_back(pc::kExtendedPrefix);
  bytes.push_back(key->code);
  return true;
}

bool keyBreakCodes(const std::string& name, std::vector<uint8_t>& bytes) {
  const pc::PcKey* key = pc::findPcKey(name);
  if (key == nullptr) return false;
  if (key->extended) bytes.push_back(pc::kExtendedPrefix);
  bytes.push_back(key->code | pc::kBreakBit);
  return true;
}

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
          for (uint8_t byte : breaks) entries.push_back({byte, frame + 1, 0});
        }
      }
    } else if (command == "frame") {
      int number;
      if (words.size() != 2 || !parseFrame(words[1], number)) {
        return fail("frame needs one frame number from 1 on");
      }
      if (number < frame) return fail("frame numbers must not go down");
      frame = number;
    } else if (command == "raw") {
      if (words.size() < 2) return fail("raw needs at least one byte");
      for (size_t i = 1; i < words.size(); ++i) {
        uint8_t byte;
        if (!parseByte(words[i], byte)) return fail("'" + words[i] + "' is not a byte");
        entries.push_back({byte, frame, 1});
      }
    } else {
      return fail("unknown command '" + command + "'");
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.rank < b.rank;
  });
  events.clear();
  for (const Entry& entry : entries) events.push_back({entry.byte, entry.frame});
  return true;
}

}  // namespace host
