#include "host/window/screenshot_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// The quoted value of a NAME="value" line, or false when the line is not one.
bool quotedValue(const std::string& line, const std::string& name, std::string& value) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, name.size(), name) != 0) return false;
  at = line.find_first_not_of(" \t", at + name.size());
  if (at == std::string::npos || line[at] != '=') return false;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line[at] != '"') return false;
  const size_t end = line.find('"', at + 1);
  if (end == std::string::npos) return false;
  value = line.substr(at + 1, end - at - 1);
  return true;
}

}  // namespace

std::string picturesFolderFrom(const std::string& userDirsText, const std::string& home) {
  std::istringstream lines(userDirsText);
  std::string line, value, folder;
  while (std::getline(lines, line)) {
    if (!quotedValue(line, "XDG_PICTURES_DIR", value)) continue;
    // Only "$HOME/..." and absolute paths are allowed; the last line counts.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      folder = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      folder = value;
    }
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? home + "/Pictures" : folder;
}

bool desktopPicturesFolder(std::string& folder, std::string& error) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    error = "HOME is not set, so the pictures folder is not known";
    return false;
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored.
  const std::string configFolder =
      config != nullptr && config[0] == '/' ? std::string(config) : std::string(home) + "/.config";
  std::ifstream file(configFolder + "/user-dirs.dirs");
  std::ostringstream text;
  if (file) text << file.rdbuf();
  folder = picturesFolderFrom(text.str(), home);
  return true;
}

bool screenshotFolder(const std::string& option, const std::string& startFolder,
                      std::string& folder, std::string& error) {
  if (option == kPicturesFolderValue) return desktopPicturesFolder(folder, error);
  if (option.empty()) {
    // A start folder that cannot be named (it was removed): its own "."
    folder = startFolder.empty() ? "." : startFolder;
  } else if (option[0] == '/' || startFolder.empty()) {
    folder = option;
  } else {
    folder = startFolder + "/" + option;
  }
  return true;
}

}  // namespace host
