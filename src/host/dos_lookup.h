// Finding a file on the host as DOS would find it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The host path of the regular file that a DOS program naming dosName would
// open: the name as written ('\' and '/' both separate folders), else a
// case-insensitive match folder by folder (the first in byte order when
// several names match). Nothing when no such file exists.
std::optional<std::string> findDosPath(const std::string& dosName);

// The whole file, read through findDosPath.
std::optional<std::vector<uint8_t>> readDosFile(const std::string& dosName);

}  // namespace host
