/*
 * Resolves a relative DOS name against folder_, leaves one starting with a slash alone, and
 * answers an empty one with null.
 */
#include "convert_host.h"

#include "host/dos_lookup.h"

namespace convert {

std::unique_ptr<pc::HostFile> ConvertHost::openDosFile(const std::string& dosName) {
  if (dosName.empty()) return nullptr;
  const bool absolute = dosName[0] == '/' || dosName[0] == '\\';
  return host::openDosFile(absolute || folder_.empty() ? dosName : folder_ + "/" + dosName);
}

}  // namespace convert
