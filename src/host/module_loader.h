// The program's optional parts (the recording, the window) are shared modules
// of their own, loaded only by the runs that use them, so that every other
// run maps none of their libraries. A module is found through the program's
// own file, never through the current folder or the library search path:
// beside the program (the build tree), or in the module folder of an
// installed tree (PREFIX/lib/trovak for PREFIX/bin/trovak).
#pragma once

#include <string>
#include <vector>

namespace host {

// Loads the module file (e.g. "trovak-record.so"), every symbol bound at
// once, and returns the address of its entry point; nullptr with one line
// for the user in error ("cannot load the KIND module FILE: reason") when the
// file is missing, it or a library it needs cannot be loaded, or the entry
// is missing. A module once loaded stays loaded.
void* loadModuleEntry(const char* kind, const char* fileName, const char* entry,
                      std::string& error);

// Where the module file is looked for, in order, for the program at
// programPath (an absolute path with its links resolved).
std::vector<std::string> modulePaths(const std::string& programPath, const std::string& fileName);

}  // namespace host
