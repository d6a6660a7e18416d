// Faces the viewer cannot draw are left out, and vertices no face uses go
// with them (they would count towards an object's midpoint and limits).
#pragma once

#include <vector>

#include "model.h"

namespace convert {

// A face whose corners repeat a vertex or lie on one line once written as
// 32-bit floats: the viewer could give it no normal.
bool isDegenerate(const Mesh& mesh, const Triangle& face);

void dropDegenerateFaces(Mesh& mesh);
void dropUnusedVertices(Mesh& mesh);

// Vertices that the scene file would store alike (position and mapping
// coordinates as 32-bit floats) and whose source normals are the same become
// one, the first; the others go, the rest keeping their order. Vertices
// split by normal stay apart, so hard edges stay hard. Nothing is joined
// unless there is one normal a vertex.
void joinIdenticalVertices(Mesh& mesh, const std::vector<Point>& normals);

}  // namespace convert
