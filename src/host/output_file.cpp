/*
 * Writes an output under a temporary name and moves it into place only once it is complete, so a
 * failed run leaves an earlier regular file as it was. The order is open, any number of writes,
 * then finish; discard, which the destructor also calls, drops what was not finished. The first
 * error is kept, stops later writes and makes finish fail. Devices, pipes and files already behind
 * standard output or error are written directly.
 */
#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "host/files.h"

namespace host {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A device, a pipe or a socket, or what standard output or error writes.
bool writtenInPlace(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return true;
  // Renaming a new file over one of these would leave the standard stream writing to the old file,
  // which no longer has the name.
  for (int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open;
    if (fstat(descriptor, &open) == 0 && sameFile(open, info)) return true;
  }
  return false;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path) {
  discard();
  path_ = path;
  target_ = path;
  temporary_.clear();
  error_.clear();
  struct stat info;
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && writtenInPlace(info)) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) failed(errno);
    // The temporary name stays empty on this path, which tells finish that there is nothing to
    // rename.
    return file_ != nullptr;
  }
  if (exists) {
    // Through a symbolic link the file it names is replaced, not the link.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) target_ = resolved;
  }
  temporary_ = temporaryPathFor(target_);
  const int descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    failed(errno);
    temporary_.clear();
    return false;
  }
  noteTemporary(temporary_);
  // A file replaced keeps its permissions.
  if (exists) fchmod(descriptor, info.st_mode & 07777);
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    failed(errno);
    ::close(descriptor);
    forgetTemporary(temporary_);
    discardTemporary(temporary_);
    temporary_.clear();
    return false;
  }
  return true;
}

void OutputFile::failed(int errorNumber) {
  // Later failures are often results of the first, so the first reason stays. EIO stands in when
  // errno is 0.
  if (error_.empty()) error_ = std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

bool OutputFile::write(const void* bytes, size_t count) {
  if (file_ == nullptr || !error_.empty()) return false;
  if (count > 0 && std::fwrite(bytes, 1, count, file_) != count) {
    failed(errno);
    return false;
  }
  return true;
}

bool OutputFile::finish() {
  if (file_ == nullptr) return false;
  // Buffered bytes may reach the disk only here, so writes that all returned true can still end in
  // failure.
  if (std::fflush(file_) != 0) failed(errno);
  if (std::fclose(file_) != 0) failed(errno);
  file_ = nullptr;
  if (!error_.empty()) {
    discard();
    return false;
  }
  if (temporary_.empty()) return true;
  forgetTemporary(temporary_);
  std::string reason;
  const bool renamed = commitTemporary(temporary_, target_, reason);
  // Cleared after a failed rename too, so that a later discard leaves that name alone.
  temporary_.clear();
  if (!renamed) error_ = reason;
  return renamed;
}

// Can be called in any state and repeatedly. The error text is kept, so it can still be read after
// a failed finish.
void OutputFile::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    forgetTemporary(temporary_);
    discardTemporary(temporary_);
  }
  temporary_.clear();
}

}  // namespace host
