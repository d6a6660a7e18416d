#include "host/files.h"

#include <sys/stat.h>

namespace host {

bool makeFolder(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace host
