// The converter's own host for the emulated PC, through which the viewer's
// ASC reader reaches its files: DOS names are looked up in one folder, the
// viewer's messages are kept for the converter to pass on, and the end of the
// program that a reading error asks for becomes an exception.
#pragma once

#include <string>

#include "pc/machine.h"

namespace convert {

// Thrown by terminate: the reader ended the program with this status.
struct ReaderExit {
  int status;
};

class ConvertHost : public pc::Host {
 public:
  // Names that are not absolute are found in folder, as DOS finds them.
  explicit ConvertHost(std::string folder) : folder_(std::move(folder)) {}

  // Everything the viewer printed, standard output and error together.
  const std::string& messages() const { return messages_; }

  void writeOutput(const char* text, size_t length) override { messages_.append(text, length); }
  void writeError(const char* text, size_t length) override { messages_.append(text, length); }
  std::unique_ptr<pc::HostFile> openDosFile(const std::string& dosName) override;
  uint64_t monotonicMicros() override { return 0; }
  void trace(const std::string&) override {}
  bool fetchInput(pc::InputNeed) override { return false; }
  [[noreturn]] void noMoreInput() override { throw ReaderExit{2}; }
  [[noreturn]] void terminate(int status) override { throw ReaderExit{status}; }

 private:
  std::string folder_;
  std::string messages_;
};

// Installs a ConvertHost on the emulated PC for as long as it lives.
class InstalledHost {
 public:
  explicit InstalledHost(ConvertHost& host) { pc::installHost(&host); }
  ~InstalledHost() { pc::removeHost(); }
  InstalledHost(const InstalledHost&) = delete;
  InstalledHost& operator=(const InstalledHost&) = delete;
};

}  // namespace convert
