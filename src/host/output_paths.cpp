/*
 * Tells two paths to one file by device and inode, so different spellings and symbolic links still
 * match. The key script's path is taken as given, while names the viewer opens first go through
 * inDosFolder and findDosPath. Each input found is then held against the outputs set in the
 * options, and the first clash fills error and ends the check.
 */
#include "host/output_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "host/dos_lookup.h"

namespace host {
namespace {

struct Input {
  std::string path;   // on the host
  std::string label;  // how a message names it
};

// An inode number is unique only within its device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder that really holds the file, symbolic links followed.
std::optional<struct stat> holdingFolder(const std::string& path) {
  char resolved[PATH_MAX];
  // The resolved path is absolute, so the search for the last slash below always succeeds. Keeping
  // that slash turns "/data/a.txt" into "/data/" and "/a.txt" into "/", not an empty string.
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  std::string folder = resolved;
  folder.erase(folder.rfind('/') + 1);
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return std::nullopt;
  return info;
}

// False with the message when an output of the run would replace the input
// or write into its folder.
bool checkInput(const HostOptions& options, const Input& input, std::string& error) {
  struct stat read;
  // An input that cannot be examined passes: there is no file to compare.
  if (stat(input.path.c_str(), &read) != 0) return true;
  struct stat written;
  const std::pair<const char*, const std::string*> files[] = {
      {"--trace", &options.traceFile},
      {"--record", &options.recordFile},
      {"--thumbnail", &options.thumbnailFile}};
  for (const auto& [option, path] : files) {
    // An output that does not exist yet fails stat, so it cannot be the input.
    if (!path->empty() && stat(path->c_str(), &written) == 0 && sameFile(read, written)) {
      error = std::string(option) + " " + *path + " would overwrite " + input.label;
      return false;
    }
  }
  const std::optional<struct stat> folder = holdingFolder(input.path);
  if (!folder) return true;
  const std::pair<const char*, const std::string*> folders[] = {
      {"--capture", &options.captureDir}, {"--window-capture", &options.windowCaptureDir}};
  for (const auto& [option, path] : folders) {
    // The folder is that of the link's target, so an input reached through a link is guarded where
    // it really lies.
    if (!path->empty() && stat(path->c_str(), &written) == 0 && sameFile(*folder, written)) {
      error = std::string(option) + " " + *path + " would write frames into the folder of " +
              input.label;
      return false;
    }
  }
  return true;
}

}  // namespace

bool checkOutputPaths(const HostOptions& options, std::string& error) {
  std::vector<Input> inputs;
  if (!options.keysFile.empty()) {
    inputs.push_back({options.keysFile, "the key script " + options.keysFile});
  }
  if (!options.positional.empty()) {
    const std::string& scene = options.positional[0];
    // A name that is not found adds no input and raises no error here.
    if (auto path = findDosPath(inDosFolder(options.dosFolder, scene))) {
      inputs.push_back({*path, "the scene file " + scene});
    }
  }
  for (const char* name : {"textures.dat", "phong.pal"}) {
    if (auto path = findDosPath(inDosFolder(options.dosFolder, name))) {
      inputs.push_back({*path, std::string("the file ") + name});
    }
  }
  for (const Input& input : inputs) {
    if (!checkInput(options, input, error)) return false;
  }
  return true;
}

bool checkReadAgainstOutputs(const HostOptions& options, const std::string& dosName,
                             std::string& error) {
  // With none of these set, checkInput has nothing to compare, so the lookup is spared.
  if (options.traceFile.empty() && options.recordFile.empty() && options.captureDir.empty() &&
      options.windowCaptureDir.empty() && options.thumbnailFile.empty()) {
    return true;
  }
  std::optional<std::string> path = findDosPath(inDosFolder(options.dosFolder, dosName));
  if (!path) return true;
  return checkInput(options, {*path, "the file " + dosName + " that the viewer reads"}, error);
}

}  // namespace host
