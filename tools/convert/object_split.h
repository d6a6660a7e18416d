// Objects beyond the viewer's 16-bit counters become several objects, each
// within them, with every face kept.
#pragma once

#include "model.h"

namespace convert {

// Each mesh over 32,767 vertices, faces or normal points (faces plus
// vertices) is cut, its faces taken in order, into as many meshes as that
// needs: the first keeps the name, the others get it with _2, _3 ... The
// meshes keep their order, and the pieces stand where their mesh stood.
void splitToLimits(Model& model);

// The number of meshes splitToLimits would leave, without making them.
size_t objectsOnceSplit(const Model& model);

}  // namespace convert
