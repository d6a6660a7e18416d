// Key scripts: the keyboard of a headless run, one event a line.
//
//   type "TEXT"    each character typed (make, break; Shift around capitals and
//                  shifted symbols); \e Esc, \t Tab, \r Enter, \\ and \" as in C
//   press KEY...   make codes          release KEY...  break codes
//   tap KEY...     make now, break with the next frame's events
//   frame N        the events below arrive once N - 1 frames have been shown
//                  in the graphics mode
//   raw BYTE...    bytes as given (0xE0 or 224)
//   wait MS        in a window, the events below arrive MS milliseconds of
//                  real time after the events above; headless, at once
//   # comment
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct KeyEvent {
  uint8_t byte;
  int frame;            // 0: from the start; N: as queueKeyByte's frame
  int waitMillis = -1;  // a wait of this many milliseconds instead of a byte, when 0 or more

  bool isWait() const { return waitMillis >= 0; }
};

// The make code bytes of a key name (with its 0xE0 prefix for grey keys);
// false for a name not in the list.
bool keyMakeCodes(const std::string& name, std::vector<uint8_t>& bytes);
// The break code bytes of a key name.
bool keyBreakCodes(const std::string& name, std::vector<uint8_t>& bytes);

// The most a key script may hold: 1 MiB, some hundred thousand lines.
constexpr size_t kKeyScriptLimit = 1024 * 1024;

// Reads a key script file whole; false with a message (naming the file and
// the reason) when it cannot be read or holds more than kKeyScriptLimit bytes.
bool readKeyScriptFile(const std::string& path, std::string& text, std::string& error);

// Parses a whole script into events in delivery order. False with
// "line N: ..." in error on the first bad line.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// Reads and parses the key script file at path; false with the message for
// standard error ("key script PATH line N: ...") when it cannot be used.
bool loadKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

}  // namespace host
