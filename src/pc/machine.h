// How the emulated PC meets its host, and the machine's own state.
//
// There is one program-wide machine. A host (headless, window, or the
// recording host of the tests) implements Host and installs itself with
// installHost; the machine then sends it text, frames, trace lines and sounds,
// and asks it for files, time and input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc {

// What the machine is doing when it asks the host for more input.
enum class InputNeed {
  Wait,   // getch found no key: the host may block until one comes
  Poll,   // kbhit found no key: the host must not block
  Frame,  // a frame was shown while the program's own keyboard handler runs
};

// What the display shows: the visible part of video memory and how to read it.
// In text mode it is the scan-out of the character cells, 720 x 400 at 32
// bits, with the cursor drawn in the blink phase asked for.
struct DisplayView {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;             // 8 (palette index) or 32 (0x00RRGGBB)
  const uint8_t* pixels = nullptr;  // first byte of the top row
  size_t bytesPerLine = 0;
  const uint8_t* dac = nullptr;  // 768 6-bit levels, for 8-bit modes
  // Text mode only: rows of cells (25, or 50 with the 8 x 8 font; 0 in the
  // graphics modes) and the BIOS cursor's cell.
  int textRows = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
};

// A host file open for reading, its bytes as stored.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // Reads up to count bytes at the current position; 0 only at the end of
  // the file (or when it cannot be read further).
  virtual size_t read(uint8_t* destination, size_t count) = 0;
  // Back to the first byte; false when that is not possible.
  virtual bool rewind() = 0;
  // Bytes in the file when it was opened.
  virtual uint64_t size() const = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual void writeOutput(const char* text, size_t length) = 0;
  virtual void writeError(const char* text, size_t length) = 0;
  // The file DOS would open for this name, open for reading, or nullptr.
  virtual std::unique_ptr<HostFile> openDosFile(const std::string& dosName) = 0;
  // Monotonic time in microseconds since any fixed point.
  virtual uint64_t monotonicMicros() = 0;
  virtual void trace(const std::string& line) = 0;

  // Text mode 3 was set (the text screen is cleared).
  virtual void textModeSet() {}
  // The text screen changed since textModeSet or the last call: text was
  // printed on it or its layout changed. Once for each piece of text printed.
  virtual void textScreenChanged() {}
  // The program asks for a key (getch) while text mode is in force: the text
  // screen shows what it asks about.
  virtual void textKeyWait() {}
  // A graphics mode was set; its frames follow through framePresented.
  virtual void graphicsModeSet(int /*width*/, int /*height*/, int /*bitsPerPixel*/) {}
  // A frame was put on the display.
  virtual void framePresented(const DisplayView& /*view*/) {}

  virtual void sound(uint16_t /*hertz*/) {}
  virtual void nosound() {}
  virtual void delay(uint16_t /*milliseconds*/) {}

  // The machine has nothing left to deliver: the host may queue more key
  // bytes with queueKeyByte. Returns false when no more input can ever come.
  virtual bool fetchInput(InputNeed need) = 0;
  // Called when the program waits for a key that can no longer come. Must not
  // return (reports and ends the program).
  [[noreturn]] virtual void noMoreInput() = 0;

  // Ends the program: flush, restore the host, exit with status.
  [[noreturn]] virtual void terminate(int status) = 0;
};

// The adapter's configuration, as host options set it.
struct VbeConfig {
  uint16_t version = 0x0200;  // 0: no VBE
  std::vector<uint16_t> modes = {0x101, 0x10F, 0x112};
};

constexpr uint32_t kVbeMemoryBytes = 4u * 1024u * 1024u;
constexpr uint32_t kVbeLinearBase = 0xE0000000u;
constexpr uint8_t kModeVbe = 0xFF;  // biosMode while a VBE mode is set

// Text mode 3: 80 columns of two bytes (character, attribute) at B800:0000, in
// 32 KB of text memory; cells of 9 x 16 pixels, or 9 x 8 with the 8 x 8 font.
constexpr int kTextColumns = 80;
constexpr uint32_t kTextMemoryBytes = 32768;
constexpr int kTextWidth = 720;
constexpr int kTextHeight = 400;
constexpr uint8_t kTextAttribute = 0x07;  // light grey on black

// One byte on its way from the keyboard; frame as in queueKeyByte.
struct PendingKey {
  uint8_t byte;
  int frame;
  // Not at the delivery point that delivered the byte before it: the first
  // byte of a key's release, so that a key released before the program could
  // see it pressed is seen held until the next point.
  bool afterPrevious;
};

struct VbeModeLayout {
  uint16_t mode;
  uint16_t width;
  uint16_t height;
  uint8_t bitsPerPixel;
};

// Text memory as a mode 3 set leaves it: blanks in light grey on black.
std::vector<uint8_t> blankTextMemory();

struct Machine {
  Host* host = nullptr;

  // Console and BIOS keyboard.
  uint16_t keyBuffer[16] = {};
  int keyHead = 0;
  int keyTail = 0;
  int pendingScan = -1;  // second half of an extended key for getch
  bool shiftLeft = false, shiftRight = false, ctrl = false, alt = false, capsLock = false;
  bool extendedPrefix = false;
  int pauseBytesToSkip = 0;

  // Keyboard controller and PIC.
  std::deque<PendingKey> keyQueue;
  uint8_t port60 = 0;
  uint8_t port61 = 0;
  uint8_t picMask = 0;
  bool irq1InService = false;
  bool delivering = false;
  uint64_t deliveryPoint = 0;  // counts the delivery points run so far
  uint64_t lastKeyPoint = 0;   // the delivery point that delivered the last key byte

  // Interrupt vectors.
  InterruptHandler vectors[256] = {};

  // Video.
  uint8_t biosMode = 3;
  uint8_t textRows = 25;
  bool graphicsMode = false;
  int framesSinceModeSet = 0;
  int framesShown = 0;
  std::vector<uint8_t> vgaMemory = std::vector<uint8_t>(65536, 0);
  uint8_t dac[768] = {};
  uint8_t dacWriteIndex = 0;
  uint8_t dacWriteComponent = 0;
  uint8_t dacReadIndex = 0;
  uint8_t dacReadComponent = 0;
  int dacUploadCount = -1;  // bytes since index 0 was written, -1 when not counting
  uint8_t retraceToggle = 0;
  uint8_t crtcIndex = 0;
  uint16_t crtcStart = 0;

  // Text mode: the cells, the BIOS cursor, and the last scan-out into pixels.
  std::vector<uint8_t> textMemory = blankTextMemory();
  uint8_t cursorColumn = 0;
  uint8_t cursorRow = 0;
  std::vector<uint8_t> textPixels;

  // VBE adapter.
  VbeConfig vbe;
  std::vector<uint8_t> vbeMemory = std::vector<uint8_t>(kVbeMemoryBytes, 0);
  uint16_t vbeMode = 0;
  VbeModeLayout vbeLayout = {};
  uint32_t vbeBank = 0;
  uint32_t displayStart = 0;
  std::vector<std::vector<uint8_t>> realSegments;

  // Clock.
  uint64_t startMicros = 0;
};

extern Machine* TheMachine;

// Builds a fresh machine for the host (the host stays owned by the caller).
void installHost(Host* host, const VbeConfig& vbe = VbeConfig());
// Drops the machine; pc:: calls are invalid until the next installHost.
void removeHost();
Machine& machine();

// Queues one key byte from the host. frame 0: deliverable now; N > 0: once a
// graphics mode is in force and N - 1 frames have been shown in it. With
// afterPrevious, never at the delivery point that delivered the byte queued
// before it (the first byte of a key's release: a tap shorter than the time
// between two points is still seen held at one).
void queueKeyByte(uint8_t byte, int frame = 0, bool afterPrevious = false);
// Any key byte, deliverable or not, still queued.
bool keysQueued();

// A key delivery point starts: a console read or poll, a delay, a frame
// shown, a change of vector 9.
void beginDeliveryPoint();
// Delivers key bytes through the current vector 9: all that are deliverable,
// or, with untilCharacter, one at a time until the BIOS buffer holds a key.
void deliverKeys(bool untilCharacter = false);

// A frame was put on the display: trace, host, then the key delivery point.
void presentFrame();
// The layout of a VBE mode the adapter knows, or nullptr.
const VbeModeLayout* findVbeLayout(uint16_t mode);
// Bytes of one page of a VBE mode: a screenful rounded up to 64 KB.
uint32_t vbePageBytes(const VbeModeLayout& layout);

// What the display shows now. In text mode the blink phase counts display
// refreshes (70 a second): the cursor shows for the first 8 of every 16 and
// blinking characters for the first 16 of every 32, as on a VGA; phase 0
// shows both.
DisplayView currentDisplay(uint64_t blinkPhase = 0);
// The scan-out of the text screen, which currentDisplay gives in text mode.
DisplayView textDisplay(uint64_t blinkPhase);
// The shown picture as 0xRRGGBB values, row after row.
std::vector<uint32_t> displayRgb(int& width, int& height);
// 6-bit DAC level to 8 bits.
inline uint8_t dacTo8(uint8_t level) {
  level &= 0x3F;
  return static_cast<uint8_t>((level << 2) | (level >> 4));
}
// The 256 DAC entries as 0xRRGGBB values, as the monitor shows them.
void dacColours(const uint8_t* dac, uint32_t colours[256]);
// Row y of the view as 0xRRGGBB values (width of them); colours are the
// view's DAC entries from dacColours, used in the 8-bit modes.
void displayRowRgb(const DisplayView& view, int y, const uint32_t colours[256], uint32_t* row);

// Delivery points run so far: a host can hold a key's release back until
// the program has seen it pressed.
uint64_t deliveryPointsRun();
// Key bytes queued and not yet delivered.
size_t keyBytesQueued();

// int 10h function 0Eh, the teletype: writes the character at the cursor and
// moves it on, wrapping after the last column and scrolling at the last row;
// CR, LF, backspace and BEL (the beep) act instead of showing.
void biosTeletype(uint8_t character);
// The DOS console's second view of what the program prints: in text mode the
// text goes through the teletype, each line end as CR LF and each tab as
// blanks to the next multiple of 8 columns; in a graphics mode nothing.
void consoleToScreen(const char* text, size_t length);
// The BIOS beep: an 896 Hz tone for 31/64 second (not a key delivery point).
void biosBeep();

// The BIOS keyboard interrupt handler (the vector 9 in force at start).
void biosKeyboardHandler();
// Characters in the BIOS type-ahead buffer.
int biosKeysWaiting();

// Trace line helper.
void traceEvent(const std::string& line);

}  // namespace pc
