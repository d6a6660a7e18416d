// Turns the table of held keys into the frame's command record. Decoding is
// level-triggered: a held key asserts its request again in every frame.
#include "input/commands.h"

#include "input/keyboard_handler.h"
#include "pc/scan_codes.h"

CommandState Commands;

namespace {

// Set-1 make codes of the keys the viewer reads; the arrows are the keypad's
// codes, which the grey arrows share.
enum ScanCode : uint8_t {
  kEsc = pc::scanCode("Esc"),
  kDigit1 = pc::scanCode("1"),
  kDigit0 = pc::scanCode("0"),
  kTab = pc::scanCode("Tab"),
  kLetterO = pc::scanCode("O"),
  kCtrl = pc::scanCode("Ctrl"),
  kLetterS = pc::scanCode("S"),
  kLetterL = pc::scanCode("L"),
  kLeftShift = pc::scanCode("LShift"),
  kLetterC = pc::scanCode("C"),
  kRightShift = pc::scanCode("RShift"),
  kAlt = pc::scanCode("Alt"),
  kSpace = pc::scanCode("Space"),
  kUp = pc::scanCode("Up"),
  kKeypadMinus = pc::scanCode("KpMinus"),
  kLeft = pc::scanCode("Left"),
  kRight = pc::scanCode("Right"),
  kKeypadPlus = pc::scanCode("KpPlus"),
  kDown = pc::scanCode("Down"),
};

bool held(uint8_t code) { return KeyStateTable[code] != 0; }

void clearMotion(CommandState& state) {
  state.moveForward = 0;
  state.moveBackward = 0;
  state.moveLeft = 0;
  state.moveRight = 0;
  state.moveUp = 0;
  state.moveDown = 0;
  state.turnUp = 0;
  state.turnDown = 0;
  state.turnLeft = 0;
  state.turnRight = 0;
  state.rollClockwise = 0;
  state.rollAnticlockwise = 0;
}

// Sets each field whose arrow is held; fields of arrows not held keep their
// value, so that latched continuous motion survives.
void decodeArrows(int16_t& up, int16_t& down, int16_t& left, int16_t& right) {
  if (held(kUp)) up = 1;
  if (held(kDown)) down = 1;
  if (held(kLeft)) left = 1;
  if (held(kRight)) right = 1;
}

}  // namespace

void resetCommands(CommandState& state) {
  clearMotion(state);
  state.selectRequest = SelectNone;
  state.shadingRequest = 0;
  state.stepChange = 0;
  state.continuousMotion = 0;
  state.midpointRequest = 0;
  state.quitRequest = 0;
}

void decodeCommands(CommandState& state) {
  if (state.continuousMotion == 0) clearMotion(state);
  state.selectRequest = SelectNone;
  state.shadingRequest = 0;
  state.stepChange = 0;
  state.midpointRequest = 0;
  state.quitRequest = 0;

  // Alt, then Ctrl, take the arrows and shut out every other key.
  if (held(kAlt)) {
    decodeArrows(state.moveUp, state.moveDown, state.moveLeft, state.moveRight);
    return;
  }
  if (held(kCtrl)) {
    decodeArrows(state.turnUp, state.turnDown, state.rollAnticlockwise, state.rollClockwise);
    return;
  }
  decodeArrows(state.moveForward, state.moveBackward, state.turnLeft, state.turnRight);

  // Shift selects only the camera target or the object origin.
  if (held(kLeftShift) || held(kRightShift)) {
    if (held(kLetterC)) state.selectRequest = SelectCameraTarget;
    if (held(kLetterO)) state.selectRequest = SelectObjectOrigin;
    return;
  }
  if (held(kEsc)) {
    state.quitRequest = 1;
    return;
  }

  // Later keys overwrite earlier ones.
  if (held(kSpace)) state.continuousMotion = static_cast<int16_t>(1 - state.continuousMotion);
  for (uint8_t code = kDigit1; code <= kDigit0; ++code) {
    if (held(code)) state.shadingRequest = static_cast<int16_t>(code - 1);  // "0" gives 10
  }
  if (held(kLetterC)) state.selectRequest = SelectCamera;
  if (held(kLetterO)) state.selectRequest = SelectObject;
  if (held(kLetterL)) state.selectRequest = SelectLight;
  if (held(kLetterS)) state.selectRequest = SelectScene;
  if (held(kTab)) state.midpointRequest = 1;
  if (held(kKeypadPlus)) state.stepChange = 1;
  if (held(kKeypadMinus)) state.stepChange = -1;
}
