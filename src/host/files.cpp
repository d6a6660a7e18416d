/*
 * Folder helpers, and the life of an output file written under a temporary name. A writer gets a
 * name from temporaryPathFor, notes it with noteTemporary, and ends with commitTemporary or
 * discardTemporary, both of which forget it again. The notes sit in the fixed table Noted, which
 * removeTemporariesFromSignal walks to unlink what is unfinished.
 */
#include "host/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

struct NotedTemporary {
  char path[PATH_MAX];
  volatile sig_atomic_t inUse;
};
// Static storage of fixed size, so that the signal handler's walk needs no allocation and no lock.
NotedTemporary Noted[8];

}  // namespace

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* directory = opendir(folder.c_str())) {
    while (dirent* entry = readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
  }
  // readdir promises no order; sorting makes the choice among names differing only in case
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool makeFolder(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    // The stat succeeded and so left no reason in errno; the caller is promised one.
    errno = ENOTDIR;
    return false;
  }
  // Makes the last component only: a missing parent folder makes this fail.
  return mkdir(path.c_str(), 0777) == 0;
}

std::string temporaryPathFor(const std::string& path) {
  // Beside the final file, so that the rename stays on one file system; the
  // process id keeps two runs writing the same name apart.
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "out/a.png" and process 42 this gives "out/.a.png.part-42".
  return folder + "." + name + ".part-" + std::to_string(getpid());
}

bool commitTemporary(const std::string& temporaryPath, const std::string& path,
                     std::string& error) {
  if (std::rename(temporaryPath.c_str(), path.c_str()) == 0) {
    forgetTemporary(temporaryPath);
    return true;
  }
  // Taken before discardTemporary, whose own system calls may change errno.
  error = std::strerror(errno);
  discardTemporary(temporaryPath);
  return false;
}

void discardTemporary(const std::string& temporaryPath) {
  forgetTemporary(temporaryPath);
  std::remove(temporaryPath.c_str());
}

void noteTemporary(const std::string& temporaryPath) {
  if (temporaryPath.size() >= PATH_MAX) return;
  for (NotedTemporary& slot : Noted) {
    if (slot.inUse) continue;
    // The path goes in before the slot is marked, since the signal handler looks only at marked
    // slots. The size check above leaves room for the closing zero.
    std::memcpy(slot.path, temporaryPath.c_str(), temporaryPath.size() + 1);
    slot.inUse = 1;
    return;
  }
}

void forgetTemporary(const std::string& temporaryPath) {
  for (NotedTemporary& slot : Noted) {
    if (slot.inUse && temporaryPath == slot.path) slot.inUse = 0;
  }
}

void removeTemporariesFromSignal() {
  for (NotedTemporary& slot : Noted) {
    if (slot.inUse) unlink(slot.path);
  }
}

}  // namespace host
