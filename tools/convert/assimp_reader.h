// Reads any file the Open Asset Import Library reads into a Model: every
// mesh instance of the node tree in world coordinates, triangulated, with its
// material's colour and decoded image texture, the lights and the cameras.
#pragma once

#include <string>

#include "model.h"
#include "progress.h"

namespace convert {

// A ConvertError when the file cannot be read, its format is unknown, or it
// holds no triangle. Warnings (a texture that cannot be read) go to standard
// error.
Model readWithAssimp(const std::string& path, Progress& progress);

}  // namespace convert
