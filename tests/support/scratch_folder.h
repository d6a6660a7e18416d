// A fresh, empty folder for one test's files, under the system's temporary
// folder, removed with everything in it when the test is done.
#pragma once

#include <string>

namespace support {

class ScratchFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit ScratchFolder(const std::string& stem = "trovak-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace support
