// One output file of a run (the trace, a captured frame, a screenshot):
// written under a temporary name beside its final one and renamed when
// complete, so that a run that fails or is stopped never leaves a partial
// file under the final name. A path that names a device, a pipe or a socket,
// or the file standard output or standard error already write, is written
// in place: there is nothing to rename.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace host {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file not finished is discarded.
  ~OutputFile();

  // False, with the reason in error(), when it cannot be created.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // Appends the bytes; false once a write has failed (the first failure's
  // reason stays in error()).
  bool write(const void* bytes, size_t count);
  // Flushes, closes and renames it to its final name; false with the reason.
  bool finish();
  // Closes it and removes the temporary file.
  void discard();

  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  void failed(int errorNumber);

  FILE* file_ = nullptr;
  std::string path_;       // the final name, as given
  std::string target_;     // what the rename replaces (a symbolic link's target)
  std::string temporary_;  // empty when written in place
  std::string error_;
};

}  // namespace host
