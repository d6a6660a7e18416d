/*
 * Finds a shared module beside the running program or in the installed module folder, loads it and
 * returns the address of one entry point. loadModuleEntry asks the system for the program's own
 * path, modulePaths makes two candidates from it, and the first that exists is loaded.
 */
#include "host/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The module folder of an installed tree, relative to the program's folder;
// the build gives it from its install layout.
#ifndef TROVAK_INSTALLED_MODULES
#define TROVAK_INSTALLED_MODULES "../lib/trovak"
#endif

namespace host {
namespace {

// folder joined with a relative path, its "." and ".." taken away.
std::string joinFolder(std::string folder, const std::string& relative) {
  // Works on the text alone: /usr/bin with ../lib/trovak drops bin, then adds lib and trovak,
  // giving /usr/lib/trovak. The folder must not be empty, as back() is called on it.
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (part == "..") {
      const size_t slash = folder.rfind('/');
      // For a folder directly under the root, or the root itself, the first slash is kept, so ".."
      // never goes above "/".
      folder.erase(slash == 0 || slash == std::string::npos ? 1 : slash);
    } else if (!part.empty() && part != ".") {
      if (folder.back() != '/') folder += '/';
      folder += part;
    }
    start = end + 1;
  }
  return folder;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string inFolder(const std::string& folder, const std::string& fileName) {
  return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}

}  // namespace

std::vector<std::string> modulePaths(const std::string& programPath, const std::string& fileName) {
  const std::string folder = folderOf(programPath);
  return {inFolder(folder, fileName),
          inFolder(joinFolder(folder, TROVAK_INSTALLED_MODULES), fileName)};
}

void* loadModuleEntry(const char* kind, const char* fileName, const char* entry,
                      std::string& error) {
  const std::string what = std::string("cannot load the ") + kind + " module ";
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  // readlink writes no terminator, hence the byte held back. A result that fills the rest may have
  // been cut short, so it is refused as too long.
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof program - 1)) {
    if (length > 0) errno = ENAMETOOLONG;
    error = what + fileName +
            ": the program's own file is not known (/proc/self/exe: " + std::strerror(errno) + ")";
    return nullptr;
  }
  program[length] = '\0';
  const std::vector<std::string> paths = modulePaths(program, fileName);
  const std::string* found = nullptr;
  for (const std::string& path : paths) {
    // Only existence counts: a module beside the program that fails to load is reported, and the
    // installed one is not tried in its place.
    if (access(path.c_str(), F_OK) == 0) {
      found = &path;
      break;
    }
  }
  if (found == nullptr) {
    error = what + fileName + ": it is neither beside " + program + " nor in " + folderOf(paths[1]);
    return nullptr;
  }
  void* module = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // dlerror names the file it could not load first when that is the module.
    std::string reason = dlerror();
    const std::string named = *found + ": ";
    if (reason.compare(0, named.size(), named) == 0) reason.erase(0, named.size());
    error = what + *found + ": " + reason;
    return nullptr;
  }
  void* address = dlsym(module, entry);
  if (address == nullptr) {
    error = what + *found + ": it has no entry point " + entry;
    return nullptr;
  }
  return address;
}

}  // namespace host
