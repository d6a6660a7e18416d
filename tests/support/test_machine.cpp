// The test machine: a fresh emulated PC with a host that records everything
// and ends runs by throwing ProgramExit.
#include "support/test_machine.h"

#include "host/dos_lookup.h"
#include "host/memory_file.h"
#include "host/typing.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Reads the text screen as it stands now. Blank rows at the bottom are dropped, but blank rows
// above text stay, so row numbers hold.
std::vector<std::string> screenRows() {
  const Machine& m = machine();
  std::vector<std::string> rows;
  for (int row = 0; row < m.textRows; ++row) {
    std::string text;
    for (int column = 0; column < kTextColumns; ++column) {
      // Each cell takes two bytes and only the first, the character, is read: row 0, column 3 is
      // byte 6.
      text +=
          static_cast<char>(m.textMemory[(static_cast<size_t>(row) * kTextColumns + column) * 2]);
    }
    // For a row of spaces find_last_not_of gives npos, and adding 1 wraps to 0, so the whole row
    // is erased. "ab  " gives 1 + 1 = 2 and keeps "ab".
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// FNV-1a over the visible bytes of every row and, for palette modes, the DAC.
uint64_t digestOf(const DisplayView& view) {
  uint64_t digest = 0xCBF29CE484222325u;
  const auto add = [&digest](const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) digest = (digest ^ bytes[i]) * 0x100000001B3u;
  };
  // Counts only visible bytes, so padding up to bytesPerLine cannot alter the digest: 320 pixels
  // at 8 bits are 320 bytes.
  const size_t rowBytes = static_cast<size_t>(view.width) * (view.bitsPerPixel / 8);
  for (int y = 0; y < view.height; ++y) add(view.pixels + y * view.bytesPerLine, rowBytes);
  // Pixels of 8 bits are palette indices, so a change of colours alone must change the digest too.
  if (view.bitsPerPixel == 8) add(view.dac, 768);
  return digest;
}

class RecordingHost : public Host {
 public:
  std::string output;
  std::string errors;
  std::vector<std::string> traceLines;
  std::vector<std::vector<std::string>> screens;
  uint64_t clockMicros = 0;
  // Unset, opens go to the host's own lookup; set, even to an empty map, only names in the map can
  // be opened and others give null.
  std::optional<std::map<std::string, std::vector<uint8_t>>> files;  // instead of the folders
  bool keepDigests = false;
  std::vector<uint64_t> frameDigests;
  std::function<void(int)> frameHook;
  std::function<bool()> keyWaitHook;

  void writeOutput(const char* text, size_t length) override { output.append(text, length); }
  void writeError(const char* text, size_t length) override { errors.append(text, length); }
  std::unique_ptr<HostFile> openDosFile(const std::string& dosName) override {
    if (!files) return host::openDosFile(dosName);
    auto file = files->find(dosName);
    if (file == files->end()) return nullptr;
    return std::make_unique<host::MemoryFile>(file->second);
  }
  // Time stands still except for delays, so that runs are repeatable.
  uint64_t monotonicMicros() override { return clockMicros; }
  void trace(const std::string& line) override { traceLines.push_back(line); }
  // The only place the clock moves: a delay of 5 adds 5000 microseconds at once, without real
  // waiting.
  void delay(uint16_t milliseconds) override { clockMicros += uint64_t{milliseconds} * 1000; }
  void textKeyWait() override { screens.push_back(screenRows()); }
  // The digest is stored before the hook runs, so a hook that throws or changes the picture does
  // not affect this frame's record.
  void framePresented(const DisplayView& view) override {
    if (keepDigests) frameDigests.push_back(digestOf(view));
    if (frameHook) frameHook(machine().framesShown);
  }
  // Only a Wait request reaches the hook; other needs, or no hook, report that no input came.
  bool fetchInput(InputNeed need) override {
    return need == InputNeed::Wait && keyWaitHook && keyWaitHook();
  }
  [[noreturn]] void noMoreInput() override {
    errors += "trovak: no more keys (key queue ended) while waiting for a key\n";
    // Ends the run with status 2 by exception, after the message is recorded.
    RecordingHost::terminate(2);
  }
  // In text mode the final screen is recorded before the throw, which makes it the last entry of
  // screens.
  [[noreturn]] void terminate(int status) override {
    if (!machine().graphicsMode) screens.push_back(screenRows());
    throw ProgramExit{status};
  }
};

RecordingHost* TheRecordingHost = nullptr;

}  // namespace

// Each machine starts with an empty record. The delete does nothing when the pointer is null, as
// the destructor leaves it.
TestMachine::TestMachine() {
  delete TheRecordingHost;
  TheRecordingHost = new RecordingHost();
  installHost(TheRecordingHost);
}

TestMachine::~TestMachine() {
  // The host is uninstalled before it is freed, so that the machine is not left holding a dangling
  // pointer.
  removeHost();
  delete TheRecordingHost;
  TheRecordingHost = nullptr;
}

std::string TestMachine::output() const { return TheRecordingHost->output; }
std::string TestMachine::errors() const { return TheRecordingHost->errors; }
std::vector<std::string> TestMachine::trace() const { return TheRecordingHost->traceLines; }

// Drops what was recorded but keeps the clock, files, hooks and the digest setting, so a long run
// can go on with less memory in use.
void TestMachine::clearRecords() {
  RecordingHost& host = *TheRecordingHost;
  host.output.clear();
  host.output.shrink_to_fit();
  host.errors.clear();
  host.errors.shrink_to_fit();
  host.traceLines = {};
  host.screens = {};
  host.frameDigests = {};
}

// One character may yield several scan codes; they are queued in order, all with frame 0.
void TestMachine::typeKeys(const std::string& text) {
  for (char c : text) {
    for (uint8_t byte : host::scanCodesForCharacter(c)) queueKeyByte(byte, 0);
  }
}

void TestMachine::queueScanCodes(const std::vector<uint8_t>& bytes, int frame) {
  for (uint8_t byte : bytes) queueKeyByte(byte, frame);
}

void TestMachine::useFiles(std::map<std::string, std::vector<uint8_t>> files) {
  TheRecordingHost->files = std::move(files);
}

void TestMachine::onFrameShown(std::function<void(int)> hook) {
  TheRecordingHost->frameHook = std::move(hook);
}

void TestMachine::onKeyWait(std::function<bool()> hook) {
  TheRecordingHost->keyWaitHook = std::move(hook);
}

void TestMachine::deliverKeys() {
  beginDeliveryPoint();
  // The qualifier is needed: a plain deliverKeys() would name this method and recurse without end.
  pc::deliverKeys();
}

const uint8_t* TestMachine::dac() const { return machine().dac; }
uint8_t* TestMachine::vgaMemory() { return machine().vgaMemory.data(); }
uint8_t* TestMachine::vbeMemory() { return machine().vbeMemory.data(); }
uint32_t TestMachine::displayStartOffset() const { return machine().displayStart; }
uint8_t TestMachine::biosMode() const { return machine().biosMode; }
uint16_t TestMachine::vbeMode() const { return machine().vbeMode; }
int TestMachine::framesShown() const { return machine().framesShown; }
// Digests are off until this call, so frames shown earlier have none.
void TestMachine::keepFrameDigests() { TheRecordingHost->keepDigests = true; }
std::vector<uint64_t> TestMachine::frameDigests() const { return TheRecordingHost->frameDigests; }

std::vector<uint32_t> TestMachine::displayedPixels(int& width, int& height) const {
  return displayRgb(width, height);
}

std::vector<std::string> TestMachine::textScreen() const { return screenRows(); }
// Screens captured at each text key wait and at a text-mode exit, oldest first, unlike textScreen,
// which reads the current one.
std::vector<std::vector<std::string>> TestMachine::textScreensShown() const {
  return TheRecordingHost->screens;
}
int TestMachine::cursorColumn() const { return machine().cursorColumn; }
int TestMachine::cursorRow() const { return machine().cursorRow; }

void TestMachine::setVbeVersion(uint16_t version) { machine().vbe.version = version; }
void TestMachine::setVbeModes(const std::vector<uint16_t>& modes) { machine().vbe.modes = modes; }

}  // namespace pc
