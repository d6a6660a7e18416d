/*
 * Collects a conversion's files in a mkdtemp folder inside the destination, then moves them out by
 * rename. The constructor prepares the folders, write or a user of stagedPath fills the staging
 * folder, and commit empties it; without a commit, the destructor discards everything. handOver
 * sets file-wide state that later constructors read, so it has to come before them, and the object
 * passed to it must outlive them, since only its address is kept.
 */
#include "staged_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "convert_error.h"
#include "host/files.h"

namespace convert {
namespace {

// lstat does not follow links, so a dangling link counts as existing and no mkdir is tried on it.
bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The staging folder the parent made, in a conversion's child process.
const StagedOutput* handedOverStaging = nullptr;
std::function<void()> handedOverFirstUse;

}  // namespace

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

StagedOutput::StagedOutput(const std::string& folder) : folder_(folder) {
  if (handedOverStaging != nullptr) {
    if (folder != handedOverStaging->folder_) {
      throw ConvertError("cannot write into " + folder + ": not the output's folder");
    }
    staging_ = handedOverStaging->staging_;
    handedOver_ = true;
    // The exchange empties the callback before calling it, so it runs once however many objects
    // are made.
    if (handedOverFirstUse) std::exchange(handedOverFirstUse, nullptr)();
    return;
  }
  // The missing folders, outermost first.
  std::vector<std::string> missing;
  // With only "a" present, "a/b/c" gives "a/b/c", then "a/b", and stops at "a"; inserting at the
  // front puts "a/b" first for mkdir.
  for (std::string at = folder; !at.empty() && at != "." && at != "/" && !exists(at);
       at = folderOf(at)) {
    missing.insert(missing.begin(), at);
  }
  for (const std::string& path : missing) {
    if (mkdir(path.c_str(), 0777) != 0) {
      // The reason is copied before discard, whose own system calls may change errno. discard is
      // called by hand because a constructor that throws never reaches its destructor.
      const std::string reason = std::strerror(errno);
      discard();
      throw ConvertError("cannot make the folder " + path + ": " + reason);
    }
    madeFolders_.push_back(path);
  }
  if (!host::isFolder(folder)) {
    discard();
    throw ConvertError("cannot write into " + folder + ": not a folder");
  }
  std::string pattern = folder + "/.trovak-convert-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    const std::string reason = std::strerror(errno);
    discard();
    throw ConvertError("cannot write into " + folder + ": " + reason);
  }
  staging_ = buffer.data();
}

StagedOutput::~StagedOutput() {
  if (!committed_ && !handedOver_) discard();
}

void StagedOutput::handOver(const StagedOutput& made, std::function<void()> firstUse) {
  handedOverStaging = &made;
  handedOverFirstUse = std::move(firstUse);
}

std::string StagedOutput::stagedPath(const std::string& name) const {
  return staging_ + "/" + name;
}

std::string StagedOutput::finalPath(const std::string& name) const {
  return folder_ == "." ? name : folder_ + "/" + name;
}

void StagedOutput::write(const std::string& name, const std::string& bytes) const {
  const std::string path = stagedPath(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr;
  if (ok) ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) throw ConvertError("cannot write " + finalPath(name) + ": " + std::strerror(errno));
}

void StagedOutput::commit() {
  if (handedOver_) {
    committed_ = true;
    return;
  }
  const std::vector<std::string> names = host::folderNames(staging_);
  // All names are checked before the first rename, so a folder in the way of the last file stops
  // the commit while nothing has moved.
  for (const std::string& name : names) {
    if (host::isFolder(finalPath(name))) {
      throw ConvertError("cannot write " + finalPath(name) + ": it is a folder");
    }
  }
  for (const std::string& name : names) {
    if (std::rename(stagedPath(name).c_str(), finalPath(name).c_str()) != 0) {
      throw ConvertError("cannot write " + finalPath(name) + ": " + std::strerror(errno));
    }
  }
  rmdir(staging_.c_str());
  committed_ = true;
}

void StagedOutput::discard() {
  if (!staging_.empty()) {
    for (const std::string& name : host::folderNames(staging_)) unlink(stagedPath(name).c_str());
    rmdir(staging_.c_str());
  }
  // Deepest first, as rmdir takes only empty folders; one that holds anything else stays.
  for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
    rmdir(folder->c_str());
  }
}

}  // namespace convert
