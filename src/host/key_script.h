// Key scripts: the keyboard of a headless run, one event a line.
//
//   type "TEXT"    each character typed (make, break; Shift around capitals and
//                  shifted symbols); \e Esc, \t Tab, \r Enter, \\ and \" as in C
//   press KEY...   make codes          release KEY...  break codes
//   tap KEY...     make now, break with the next frame's events
//   frame N        the events below arrive once N - 1 frames have been shown
//                  in the graphics mode
//   raw BYTE...    bytes as given (0xE0 or 224)
//   # comment
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct KeyEvent {
  uint8_t byte;
  int frame;  // 0: from the start; N: as queueKeyByte's frame
};

// The make code bytes of a key name (with its 0xE0 prefix for grey keys);
// false for a name not in the list.
bool keyMakeCodes(const std::string& name, std::vector<uint8_t>& bytes);
// The break code bytes of a key name.
bool keyBreakCodes(const std::string& name, std::vector<uint8_t>& bytes);

// Parses a whole script into events in delivery order. False with
// "line N: ..." in error on the first bad line.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);
// Reads and parses the script file at path. False with the message for
// standard error ("cannot read the key script PATH", "key script PATH line N:
// ...") when it cannot be read or a line is bad.
bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

}  // namespace host
