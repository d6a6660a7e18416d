// A fresh emulated PC with a recording host, for tests. While one exists, the
// viewer's pc:: calls go to it: text output is recorded, keys come from the
// queue below, frames are kept in memory, and pc::terminate throws
// ProgramExit instead of ending the process, so that a test can check the
// messages and the status of a run that ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pc {

struct ProgramExit {
  int status;
};

class TestMachine {
 public:
  TestMachine();
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // Standard output and standard error as printed so far.
  std::string output() const;
  std::string errors() const;
  // The machine events as the --trace file would list them ("mode 0x13", "show", ...).
  std::vector<std::string> trace() const;
  // Forgets what was recorded so far (output, errors, trace, text screens,
  // frame digests), so that one machine can serve many runs without growing.
  void clearRecords();

  // Characters typed one after another (make and break codes, Shift for
  // capitals), for getch and kbhit; "\x1b" is Esc.
  void typeKeys(const std::string& text);
  // Raw scan-code bytes; frame 0 means at the next delivery point, N > 0 just
  // before frame N (counted in frames shown since the graphics mode was set).
  void queueScanCodes(const std::vector<uint8_t>& bytes, int frame = 0);
  // Runs a key delivery point now (as a console poll would).
  void deliverKeys();
  // Called with the count of frames shown each time a frame is put on the
  // display, before that frame's delivery point, where a window host reads
  // its events: what it queues arrives as keys pressed between two frames.
  void onFrameShown(std::function<void(int framesShown)> hook);
  // Called each time the program waits for keys that are not there (a
  // console read with nothing to deliver), as a host's wait for its user:
  // what it queues comes as keys typed then; false when no more can come.
  void onKeyWait(std::function<bool()> hook);

  // From now on DOS opens find these files, by the exact names the program
  // gives, and no others: the host's folders are no longer looked at.
  void useFiles(std::map<std::string, std::vector<uint8_t>> files);

  // What the hardware holds.
  const uint8_t* dac() const;           // 768 bytes, 6-bit levels
  uint8_t* vgaMemory();                 // the 64 KB at 0xA000 in mode 0x13
  uint8_t* vbeMemory();                 // the adapter's 4 MB
  uint32_t displayStartOffset() const;  // byte offset of the shown page
  uint8_t biosMode() const;             // 3, 0x13, or 0xFF while a VBE mode is set
  uint16_t vbeMode() const;             // 0 unless a VBE mode is set
  int framesShown() const;
  // From now on a digest of every graphics frame put on the display is kept:
  // two runs showed the same frames when their digests are equal.
  void keepFrameDigests();
  std::vector<uint64_t> frameDigests() const;

  // What the display shows now, one 0xRRGGBB value per pixel, row after row
  // (in text mode the cursor shown).
  std::vector<uint32_t> displayedPixels(int& width, int& height) const;

  // The characters of the text screen, one string a row with its trailing
  // blanks left out, and without the blank rows at the bottom.
  std::vector<std::string> textScreen() const;
  // The text screen as it was each time the program asked for a key in text
  // mode, and when it ended through pc::terminate in text mode.
  std::vector<std::vector<std::string>> textScreensShown() const;
  int cursorColumn() const;
  int cursorRow() const;

  // The adapter's reported VBE version (0 for none) and accepted modes.
  void setVbeVersion(uint16_t version);
  void setVbeModes(const std::vector<uint16_t>& modes);
};

}  // namespace pc
