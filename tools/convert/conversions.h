// The two directions of trovak-convert.
#pragma once

#include "command_line.h"
#include "progress.h"

namespace convert {

// Any format assimp reads into a scene file with its material list, textures
// and LiteTable file beside it. Prints what it wrote on standard output.
void convertToAsc(const ConvertOptions& options, Progress& progress);

// A scene file, read as the viewer reads it, into any format assimp writes.
void convertFromAsc(const ConvertOptions& options, Progress& progress);

// True for a name ending in .asc, in any case.
bool isAscName(const std::string& path);

}  // namespace convert
