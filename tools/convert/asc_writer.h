// Writes a Model as 3D Studio ASCII text that the viewer reads back exactly.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace convert {

// The shortest decimal text that a float32 reading gives back as the float
// nearest to value: the value the viewer will hold.
std::string floatText(double value);

// The whole file: the ambient line, the lights, the cameras, then one mapped
// Tri-mesh section per mesh, each face naming materialNames[face.material].
// A world point (x, y, z) is written X: x  Y: z  Z: y.
std::string ascText(const Model& model, const std::vector<std::string>& materialNames);

}  // namespace convert
