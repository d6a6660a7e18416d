// Faces the viewer cannot draw are left out, and vertices no face uses go
// with them (they would count towards an object's midpoint and limits).
#pragma once

#include "model.h"

namespace convert {

// A face whose corners repeat a vertex or lie on one line once written as
// 32-bit floats: the viewer could give it no normal.
bool isDegenerate(const Mesh& mesh, const Triangle& face);

void dropDegenerateFaces(Mesh& mesh);
void dropUnusedVertices(Mesh& mesh);

}  // namespace convert
