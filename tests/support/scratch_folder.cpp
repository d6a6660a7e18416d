/*
 * Creates a uniquely named directory at construction and deletes it recursively at destruction,
 * without throwing from the destructor.
 */
#include "support/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace support {

ScratchFolder::ScratchFolder(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so it gets a writable, null-terminated copy while
  // pattern stays intact for the error message.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder " + pattern + ": " +
                             std::strerror(errno));
  }
  path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;  // a folder already gone is no failure
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace support
