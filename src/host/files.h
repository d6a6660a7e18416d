// Folders and files of the host that the hosts write into.
#pragma once

#include <string>

namespace host {

// Makes a folder if it does not exist yet; true when it exists afterwards.
bool makeFolder(const std::string& path);

}  // namespace host
