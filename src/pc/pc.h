// The emulated PC as the viewer sees it: DOS console and files, BIOS services,
// I/O ports, video memory, the VBE adapter, interrupt vectors and the speaker.
// Everything here is what a 16-bit DOS program reached through int 10h, int 21h,
// in/out instructions and far pointers; the viewer calls nothing else of the
// machine. How the machine meets the host is pc/machine.h's business.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pc {

// ---- DOS console -------------------------------------------------------

// printf to standard output (the text screen).
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf to the standard error stream (which DOS also shows on the text screen).
void printError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Console input through the BIOS keyboard buffer, as conio's getch and kbhit:
// getch waits for a key and returns its character without echo (0 for an
// extended key, whose scan code the next getch returns); kbhit tells whether a
// key is waiting. Both are key delivery points.
int getch();
bool kbhit();

// DOS terminate (int 21h 4Ch): restores the host and ends the program.
[[noreturn]] void terminate(int status);

// ---- DOS files -----------------------------------------------------------

class HostFile;

// A file opened through DOS. Names are looked up as DOS would find them on the
// host: exactly as written first, then case-insensitively folder by folder;
// '\' separates folders. Text files translate CR LF to LF and end at Ctrl+Z.
//
// A host file is read a block at a time as it is consumed, and the text
// translation is done block by block, so that no file is ever held whole.
class DosFile {
 public:
  // A file whose bytes are already in memory, read exactly as they are.
  explicit DosFile(std::vector<uint8_t> bytes);
  // A file of the host, in text or binary mode.
  DosFile(std::unique_ptr<HostFile> file, bool text);
  DosFile(DosFile&&) noexcept;
  DosFile& operator=(DosFile&&) noexcept;
  ~DosFile();

  // The next byte, or -1 at the end of the file.
  int getc() { return next_ < end_ ? *next_++ : refill(); }
  // Steps back over the byte last read; repeated, it steps back further, up
  // to kUngetDepth bytes (the readers put back up to three bytes of a number
  // that did not parse).
  void ungetc(int c) {
    if (c >= 0 && next_ > begin_) --next_;
  }
  static constexpr size_t kUngetDepth = 16;
  // Reads up to count bytes; returns how many were read. A binary file gives
  // what is not yet buffered straight from the host, so that reading a fixed
  // amount reads only that far.
  size_t read(void* destination, size_t count);
  void rewind();
  bool atEnd();
  // Bytes of the file as stored, before any translation.
  uint64_t size() const { return size_; }
  // How many bytes have been read so far, counted as read (a text file's
  // CR LF as one byte), less any stepped back over: where the next byte
  // stands in the text the readers see.
  uint64_t offset() const {
    return static_cast<uint64_t>(static_cast<int64_t>(passed_) + (next_ - blockBegin_));
  }

  // The read-ahead, for scanners that look at many bytes at once: the bytes
  // from buffered() up to bufferEnd() come next, and take(count) consumes
  // count of them. fill() reads the next block once every buffered byte is
  // taken; false at the end of the file.
  const uint8_t* buffered() const { return next_; }
  const uint8_t* bufferEnd() const { return end_; }
  void take(size_t count) { next_ += count; }
  bool fill();

 private:
  int refill() { return fill() ? *next_++ : -1; }
  size_t translateText(uint8_t* bytes, size_t count);

  std::vector<uint8_t> memory_;       // the bytes of an in-memory file
  std::unique_ptr<HostFile> host_;    // or the host file
  std::unique_ptr<uint8_t[]> block_;  // kUngetDepth kept bytes, then one block
  bool text_ = false;
  bool ended_ = false;   // the host file gave its last byte, or text met Ctrl+Z
  bool heldCr_ = false;  // a CR that ended the last block, maybe half of CR LF
  uint64_t size_ = 0;
  const uint8_t* begin_ = nullptr;  // the earliest byte ungetc can step back to
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
  const uint8_t* blockBegin_ = nullptr;  // the first byte of the block read last
  uint64_t passed_ = 0;                  // bytes read before blockBegin_
};

// Opens a file for reading; nullptr when DOS would not find it.
std::unique_ptr<DosFile> dosOpen(const char* name, bool binary);

// ---- BIOS ------------------------------------------------------------------

// int 10h function 00h. Mode 3 (80 x 25 colour text) clears the text screen;
// 0x13 is 320 x 200 with 256 colours at segment 0xA000.
void biosSetVideoMode(uint8_t mode);
// int 10h function 0Fh: the current BIOS video mode number.
uint8_t biosGetVideoMode();
// Rows of the text screen (25, or 50 with the 8 x 8 font loaded).
uint8_t biosTextRows();
// int 10h function 1112h: 8 x 8 font, 50 rows in mode 3.
void biosLoad8x8Font();
// int 10h function 1012h: loads count DAC entries (three 6-bit levels each).
void biosSetDacBlock(uint16_t first, uint16_t count, const uint8_t* entries);
// The tick count at 0040:006C, about 18.2 ticks a second.
uint32_t biosTickCount();

// ---- I/O ports -------------------------------------------------------------

// Ports: 0x20 PIC command, 0x60 keyboard data, 0x61 keyboard control,
// 0x3C8/0x3C9 DAC write index and data, 0x3DA input status (bit 3 vertical
// retrace), 0x3D4/0x3D5 CRTC index and data.
uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

// ---- Memory ----------------------------------------------------------------

// The 64 KB of video memory at segment 0xA000 (the VGA window; in the VBE
// modes the bank selected by vbeSetBank).
uint8_t* videoSegment();
// A block move of bytes into the video segment at offset (rep movsw to
// 0xA000). In mode 0x13 a whole-screen move of 64,000 bytes from offset 0 is a
// frame put on the display.
void videoBlockCopy(uint16_t offset, const void* source, size_t bytes);
// In mode 0x13: the picture in video memory is a frame put on the display, as
// a whole-screen move makes one, for a program that moves only the bytes that
// changed.
void videoShowFrame();
// DPMI: a buffer of the given size below 1 MB for real-mode calls; nullptr
// when none can be had.
void* allocRealSegment(size_t bytes);
// DPMI function 0800h: maps physical memory (the VBE linear frame buffer)
// into the program's address space; nullptr when the range is not mapped.
uint8_t* mapPhysicalMemory(uint32_t physicalAddress, uint32_t bytes);

// ---- VESA BIOS Extensions (int 10h, AH = 4Fh) ---------------------------------

// Every VBE call returns AX: 0x004F on success.
constexpr uint16_t kVbeSuccess = 0x004F;

struct VbeInfoBlock {  // 4F00h
  char signature[4];   // "VESA"
  uint16_t version;    // 0x0200 is 2.0
  char oemString[32];
  uint32_t capabilities;
  std::vector<uint16_t> modes;  // the modes the adapter offers
  uint16_t totalMemory;         // in 64 KB blocks
};

struct VbeModeInfoBlock {   // 4F01h
  uint16_t modeAttributes;  // bit 0 supported, bit 7 linear frame buffer
  uint16_t windowGranularityKb;
  uint16_t windowSizeKb;
  uint16_t windowSegment;
  uint16_t bytesPerScanLine;
  uint16_t xResolution;
  uint16_t yResolution;
  uint8_t bitsPerPixel;
  uint8_t numberOfImagePages;  // pages beyond the first
  uint8_t memoryModel;         // 4 packed pixel, 6 direct colour
  uint8_t redMaskSize, redFieldPosition;
  uint8_t greenMaskSize, greenFieldPosition;
  uint8_t blueMaskSize, blueFieldPosition;
  uint8_t reservedMaskSize, reservedFieldPosition;
  uint32_t physBasePtr;  // linear frame buffer, 0 when none
};

uint16_t vbeGetControllerInfo(VbeInfoBlock& info);               // 4F00h
uint16_t vbeGetModeInfo(uint16_t mode, VbeModeInfoBlock& info);  // 4F01h
uint16_t vbeSetMode(uint16_t mode);                              // 4F02h (bit 14: linear)
uint16_t vbeSetBank(uint8_t window, uint16_t bank);              // 4F05h
uint16_t vbeSetDisplayStart(uint16_t firstPixel, uint16_t firstLine, bool waitRetrace);  // 4F07h
uint16_t vbeSetDacWidth(uint8_t bits);                                                   // 4F08h

// ---- Interrupt vectors (int 21h, functions 35h and 25h) -----------------------

using InterruptHandler = void (*)();
InterruptHandler dosGetVector(uint8_t vector);
void dosSetVector(uint8_t vector, InterruptHandler handler);

// ---- Speaker and timing (dos.h sound, nosound, delay) -------------------------

void sound(uint16_t hertz);
void nosound();
void delay(uint16_t milliseconds);

}  // namespace pc
