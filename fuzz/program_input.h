// How fuzz_program reads its input: a six-byte header, key bytes, the scene.
//
//   0      shading mode on the command line: the byte mod 12, 0 to 11
//   1      bits 0-1 the menu key, "1" to "4"; bit 2 the automatic run (with
//          the angles below) instead of the interactive viewer; bits 3-4 the
//          adapter (Adapter below); bit 5 a key the menu ignores and an
//          extended key (the grey Up) before the menu key; bit 6 the run
//          twice, drawn on one thread and on two, which must show the same
//          frames; bits 5-7 all set: the menu's "5", which ends the program
//   2-4    the automatic run's angles about X, Y and Z, signed bytes
//   5      the number of key bytes that follow, mod kMaxKeys + 1
//   6...   the key bytes, then the scene file
//
// A key byte: bits 0-4 a key of kKeys; bit 5 an 0xE0 prefix before it; bit 6
// its break instead of its make; bit 7 delivered with the byte before it
// instead of one frame later. The first key arrives for frame 1. After the
// last one, one frame later, come the breaks of Alt, Ctrl and both Shifts and
// the make of Esc, which ends either loop.
//
// Frame cap: at most faceFrames / F frames are drawn, F being the number of
// times "Face" occurs in the scene (every face read needs a word starting so),
// at least one and at most kMaxKeys; key bytes for later frames are
// dropped. faceFrames (faceFramesFor) is the number of screen-filling faces
// that take about a second to draw in the sanitizer build: fewer in 640 x 480
// than in 320 x 200, fewer again through banked video memory, where every
// pixel is a call, and half as many for an input run twice. No input can
// therefore make a run slow.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "pc/scan_codes.h"

namespace fuzz {

constexpr const char* kSceneName = "FUZZ.ASC";
constexpr size_t kHeaderBytes = 6;
constexpr int kMaxKeys = 48;

enum class Adapter {
  Vbe2,         // VBE 2.0 with its linear frame buffer, every mode
  Vbe12,        // VBE 1.2: banked video memory only
  None,         // no VBE: the SuperVGA modes are refused
  WithoutMode,  // VBE 2.0 without the mode chosen at the menu
};

// The material list the program finds beside the scene: a name and its image
// file each. MISSING's image does not exist and NOLITE's has no LiteTable
// file; the others share the sample LiteTable.
struct Material {
  const char* name;
  const char* image;
};
constexpr Material kMaterials[] = {
    {"CHECKER", "CHECKER.TGA"}, {"BRICKS", "BRICKS.TGA"}, {"TINY", "TINY.TGA"},
    {"MISSING", "MISSING.TGA"}, {"NOLITE", "NOLITE.TGA"}, {"Red brick", "BRICKS.TGA"},
    {"Blue", "TINY.TGA"},
};

// The keys a key byte names by its low five bits: the viewer's keys in the
// order of KeyIndex, two that command nothing (A, F12), then three bytes that
// no key makes.
constexpr const char* kKeyNames[] = {
    "Esc",   "1",   "2",       "3",    "4",     "5",      "6",      "7", "8",      "9",
    "0",     "Tab", "O",       "Ctrl", "S",     "L",      "LShift", "C", "RShift", "Alt",
    "Space", "Up",  "KpMinus", "Left", "Right", "KpPlus", "Down",   "A", "F12",
};
consteval std::array<uint8_t, 32> keyCodes() {
  std::array<uint8_t, 32> codes{};
  for (size_t i = 0; i < std::size(kKeyNames); ++i) codes[i] = pc::scanCode(kKeyNames[i]);
  codes[29] = 0x7F;
  codes[30] = 0x00;
  codes[31] = pc::kPausePrefix;
  return codes;
}
constexpr std::array<uint8_t, 32> kKeys = keyCodes();

// Indices into kKeys and the bits of a key byte.
enum KeyIndex : uint8_t {
  kEsc = 0,
  kDigit1 = 1,  // kDigit1 + n - 1 for digit n, 1 to 9; 10 is 0
  kTab = 11,
  kO = 12,
  kCtrl = 13,
  kS = 14,
  kL = 15,
  kLShift = 16,
  kC = 17,
  kRShift = 18,
  kAlt = 19,
  kSpace = 20,
  kUp = 21,
  kKpMinus = 22,
  kLeft = 23,
  kRight = 24,
  kKpPlus = 25,
  kDown = 26,
};
constexpr uint8_t kGrey = 0x20;
constexpr uint8_t kBreak = 0x40;
constexpr uint8_t kSameFrame = 0x80;

struct FrameKeys {
  int frame;
  std::vector<uint8_t> bytes;
};

struct ProgramInput {
  std::string shading;
  char screenKey = '1';
  bool automatic = false;
  bool menuDetour = false;
  bool menuExit = false;
  bool twoThreads = false;
  Adapter adapter = Adapter::Vbe2;
  int angles[3] = {0, 0, 0};
  std::vector<FrameKeys> frames;
  std::vector<uint8_t> scene;
};

inline int faceWords(const std::vector<uint8_t>& scene) {
  static const char kFace[] = "Face";
  int count = 0;
  auto at = scene.begin();
  while ((at = std::search(at, scene.end(), kFace, kFace + 4)) != scene.end()) {
    ++count;
    at += 4;
  }
  return count;
}

inline int faceFramesFor(const ProgramInput& input) {
  int faceFrames = input.screenKey <= '2' ? 1600 : 400;
  if (input.adapter == Adapter::Vbe12) faceFrames /= 4;
  return input.twoThreads ? faceFrames / 2 : faceFrames;
}

inline int frameCap(const ProgramInput& input) {
  const int faces = std::max(1, faceWords(input.scene));
  return std::clamp(faceFramesFor(input) / faces, 1, kMaxKeys);
}

inline void appendKey(std::vector<uint8_t>& bytes, uint8_t key) {
  const uint8_t code = kKeys[key & 0x1F];
  if ((key & kGrey) != 0) bytes.push_back(pc::kExtendedPrefix);
  bytes.push_back((key & kBreak) != 0 ? static_cast<uint8_t>(code | pc::kBreakBit) : code);
}

inline ProgramInput splitProgramInput(const uint8_t* data, size_t size) {
  uint8_t header[kHeaderBytes] = {};
  std::copy(data, data + std::min(size, kHeaderBytes), header);
  size_t at = std::min(size, kHeaderBytes);
  ProgramInput input;
  input.shading = std::to_string(header[0] % 12);
  input.screenKey = static_cast<char>('1' + (header[1] & 3));
  input.automatic = (header[1] & 4) != 0;
  input.adapter = static_cast<Adapter>((header[1] >> 3) & 3);
  input.menuDetour = (header[1] & 0x20) != 0;
  input.menuExit = (header[1] & 0xE0) == 0xE0;
  input.twoThreads = (header[1] & 0x40) != 0 && !input.menuExit;
  for (int i = 0; i < 3; ++i) input.angles[i] = static_cast<int8_t>(header[2 + i]);
  const size_t keyCount = std::min<size_t>(header[5] % (kMaxKeys + 1), size - at);
  const uint8_t* keys = data + at;
  at += keyCount;
  input.scene.assign(data + at, data + size);

  const int cap = frameCap(input);
  int frame = 0;
  for (size_t i = 0; i < keyCount; ++i) {
    const bool sameFrame = (keys[i] & kSameFrame) != 0 && frame > 0;
    if (!sameFrame) {
      if (frame >= cap) break;
      input.frames.push_back({++frame, {}});
    }
    appendKey(input.frames.back().bytes, keys[i]);
  }
  FrameKeys last{frame + 1, {}};
  for (uint8_t key : {kAlt, kCtrl, kLShift, kRShift}) appendKey(last.bytes, key | kBreak);
  appendKey(last.bytes, kEsc);
  input.frames.push_back(last);
  return input;
}

}  // namespace fuzz
