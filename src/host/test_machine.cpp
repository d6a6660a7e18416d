// The test machine: a fresh emulated PC with a host that records everything
// and ends runs by throwing ProgramExit.
#include "pc/test_machine.h"

#include "host/dos_lookup.h"
#include "host/typing.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Gathers what the emulated PC puts out into public members, which the TestMachine accessors read
// back. Both ways of ending a run here, terminate and noMoreInput, throw ProgramExit, so the stack
// unwinds to the test and the process lives on.
class RecordingHost : public Host {
 public:
  std::string output;
  std::string errors;
  std::vector<std::string> traceLines;
  uint64_t clockMicros = 0;
  // Unset, reads go to host::readDosFile; set to an empty map, every file is missing.
  std::optional<std::map<std::string, std::vector<uint8_t>>> files;  // instead of the folders

  void writeOutput(const char* text, size_t length) override { output.append(text, length); }
  void writeError(const char* text, size_t length) override { errors.append(text, length); }
  std::optional<std::vector<uint8_t>> readDosFile(const std::string& dosName) override {
    if (!files) return host::readDosFile(dosName);
    // The name must equal the key exactly, case included; one not in the map is a missing file,
    // with no second look on the disk.
    auto file = files->find(dosName);
    if (file == files->end()) return std::nullopt;
    return file->second;
  }
  // Time stands still except for delays, so that runs are repeatable.
  uint64_t monotonicMicros() override { return clockMicros; }
  void trace(const std::string& line) override { traceLines.push_back(line); }
  // A delay of 20 ms moves the clock on by 20000 and returns at once.
  void delay(uint16_t milliseconds) override { clockMicros += uint64_t{milliseconds} * 1000; }
  bool fetchInput(InputNeed) override { return false; }
  [[noreturn]] void noMoreInput() override {
    errors += "trovak: no more keys (key queue ended) while waiting for a key\n";
    throw ProgramExit{2};
  }
  [[noreturn]] void terminate(int status) override { throw ProgramExit{status}; }
};

// Shared by all TestMachine objects, so only one can be in use at a time: a second one replaces
// the host the first reads from, and destroying either leaves null here.
RecordingHost* TheRecordingHost = nullptr;

}  // namespace

TestMachine::TestMachine() {
  delete TheRecordingHost;
  TheRecordingHost = new RecordingHost();
  installHost(TheRecordingHost);
}

TestMachine::~TestMachine() {
  // Taken out of the PC before it is deleted, so that the PC is not left with a freed host.
  removeHost();
  delete TheRecordingHost;
  TheRecordingHost = nullptr;
}

std::string TestMachine::output() const { return TheRecordingHost->output; }
std::string TestMachine::errors() const { return TheRecordingHost->errors; }
std::vector<std::string> TestMachine::trace() const { return TheRecordingHost->traceLines; }

void TestMachine::typeKeys(const std::string& text) {
  for (char c : text) {
    // A character may give several bytes; they are queued in order, all for frame 0.
    for (uint8_t byte : host::scanCodesForCharacter(c)) queueKeyByte(byte, 0);
  }
}

void TestMachine::queueScanCodes(const std::vector<uint8_t>& bytes, int frame) {
  for (uint8_t byte : bytes) queueKeyByte(byte, frame);
}

void TestMachine::useFiles(std::map<std::string, std::vector<uint8_t>> files) {
  TheRecordingHost->files = std::move(files);
}

void TestMachine::deliverKeys() {
  // The pc:: below is needed: the bare name would call this method again without end.
  beginDeliveryPoint();
  pc::deliverKeys();
}

const uint8_t* TestMachine::dac() const { return machine().dac; }
uint8_t* TestMachine::vgaMemory() { return machine().vgaMemory.data(); }
uint8_t* TestMachine::vbeMemory() { return machine().vbeMemory.data(); }
uint32_t TestMachine::displayStartOffset() const { return machine().displayStart; }
uint8_t TestMachine::biosMode() const { return machine().biosMode; }
uint16_t TestMachine::vbeMode() const { return machine().vbeMode; }
int TestMachine::framesShown() const { return machine().framesShown; }

std::vector<uint32_t> TestMachine::displayedPixels(int& width, int& height) const {
  return displayRgb(width, height);
}

void TestMachine::setVbeVersion(uint16_t version) { machine().vbe.version = version; }
void TestMachine::setVbeModes(const std::vector<uint16_t>& modes) { machine().vbe.modes = modes; }

}  // namespace pc
