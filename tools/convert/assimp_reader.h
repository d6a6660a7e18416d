// Reads any file the Open Asset Import Library reads into a Model: every
// mesh instance of the node tree in world coordinates, triangulated, with its
// material's colour and decoded image texture, the lights and the cameras.
#pragma once

#include <optional>
#include <string>

#include "model.h"
#include "progress.h"
#include "up_axis.h"

namespace convert {

// The source's up axis is up, or by default the one its file declares or its
// format's convention. A ConvertError when the file cannot be read, its format is unknown, or it
// holds no triangle. Warnings (a texture that cannot be read) go to standard
// error.
Model readWithAssimp(const std::string& path, std::optional<Axis> up, Progress& progress);

}  // namespace convert
