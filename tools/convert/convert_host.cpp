#include "convert_host.h"

#include "host/dos_lookup.h"

namespace convert {

std::optional<std::vector<uint8_t>> ConvertHost::readDosFile(const std::string& dosName) {
  if (dosName.empty()) return std::nullopt;
  const bool absolute = dosName[0] == '/' || dosName[0] == '\\';
  return host::readDosFile(absolute || folder_.empty() ? dosName : folder_ + "/" + dosName);
}

}  // namespace convert
