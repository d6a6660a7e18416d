// --decimate N: the meshes simplified with meshoptimizer until the whole scene
// has at most N faces, each mesh's faces of each material keeping their share.
#pragma once

#include <cstddef>

#include "model.h"

namespace convert {

// Every part (the faces of one material in one mesh) keeps at least one face
// while N allows; with fewer faces than parts, the parts whose share rounds
// to nothing go, and meshes left without faces with them.
void decimate(Model& model, size_t targetFaces);

}  // namespace convert
