// What the viewer's 16-bit counters hold. Each object counts its vertices,
// its faces and its normal points (one per face and one per vertex a face
// uses) in 16-bit signed numbers; the scene counts its objects, lights and
// cameras the same way; the material table has room for 100 materials.
#pragma once

#include <cstddef>
#include <string>

#include "model.h"

namespace convert {

constexpr size_t kMaxCount = 32767;
constexpr size_t kMaxMaterials = 100;

// A ConvertError naming the first limit the model goes beyond; for an object
// too large, the message suggests a --decimate that makes it fit.
void checkViewerLimits(const Model& model);

// The most faces an object may keep so that its vertices, faces and normal
// points all fit, for a mesh of this shape.
size_t faceLimitFor(const Mesh& mesh);

}  // namespace convert
