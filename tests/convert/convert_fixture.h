// Shared by the converter's tests: a scratch folder, whole files, and runs
// of the built trovak-convert and trovak.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/files.h"
#include "support/scratch_folder.h"

namespace convert_test {

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The names in a folder, sorted; hidden ones included.
inline std::vector<std::string> listFolder(const std::string& folder) {
  return host::folderNames(folder);
}

// A fresh folder, removed with everything in it at the end.
class ScratchFolder : public support::ScratchFolder {
 public:
  ScratchFolder() : support::ScratchFolder("trovak-convert-test") {}
};

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command in folder with standard input closed.
inline RunResult run(const std::string& folder, const std::string& command) {
  const std::string out = folder + "/.run-out", err = folder + "/.run-err";
  const std::string line =
      "cd '" + folder + "' && " + command + " > '" + out + "' 2> '" + err + "' < /dev/null";
  RunResult result;
  const int raw = std::system(line.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = fileText(out);
  result.err = fileText(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

inline std::string convertCommand(const std::string& arguments) {
  return quoted(std::string(TROVAK_TOOLS_DIR) + "/trovak-convert") + " " + arguments;
}

}  // namespace convert_test
