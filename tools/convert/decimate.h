// --decimate N: the meshes simplified with meshoptimizer until the whole scene
// has at most N faces, each mesh keeping its share.
#pragma once

#include <cstddef>

#include "model.h"

namespace convert {

// Every mesh keeps at least one face; a ConvertError when N is smaller than
// the number of meshes.
void decimate(Model& model, size_t targetFaces);

}  // namespace convert
