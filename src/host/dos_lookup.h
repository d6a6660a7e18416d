// Finding a file on the host as DOS would find it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pc/machine.h"

namespace host {

// The host path of the regular file that a DOS program naming dosName would
// open: the name as written ('\' and '/' both separate folders), else a
// case-insensitive match folder by folder (the first in byte order when
// several names match). Nothing when no such file exists.
std::optional<std::string> findDosPath(const std::string& dosName);

// The name a lookup takes for dosName when the program's current folder is
// folder (empty: the folder trovak was started in): a name from the root is
// kept, any other is taken inside folder.
std::string inDosFolder(const std::string& folder, const std::string& dosName);

// The file found by findDosPath, open for reading; nullptr when there is
// none or it cannot be opened.
std::unique_ptr<pc::HostFile> openDosFile(const std::string& dosName);

}  // namespace host
