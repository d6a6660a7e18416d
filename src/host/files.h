// Folders and files of the host that the hosts write into.
#pragma once

#include <string>
#include <vector>

namespace host {

// True when path names a folder (links followed).
bool isFolder(const std::string& path);
// The names in a folder in byte order, without "." and ".."; none when it
// cannot be read.
std::vector<std::string> folderNames(const std::string& folder);

// Makes a folder if it does not exist yet; true when it exists afterwards,
// else false with errno telling why.
bool makeFolder(const std::string& path);

// Output files are written under a temporary name in the same folder and
// renamed when complete, so that a run that fails or is stopped never leaves
// a partial file under the final name.
std::string temporaryPathFor(const std::string& path);
// Renames the complete temporary file to its final name; false with the
// reason (strerror) in error.
bool commitTemporary(const std::string& temporaryPath, const std::string& path, std::string& error);
// Removes a temporary file that will not be completed.
void discardTemporary(const std::string& temporaryPath);

// The temporary files being written, so that a run ended by a fault or a
// second signal removes them too: noted when created, forgotten when renamed
// or discarded (a few at a time; more are simply not noted).
void noteTemporary(const std::string& temporaryPath);
void forgetTemporary(const std::string& temporaryPath);
// Removes the noted files; safe from a signal handler.
void removeTemporariesFromSignal();

}  // namespace host
