// A point that carries a direction of a mesh object: the unit normal of one of
// its faces or of one of its vertices, turned with the object. Of a point it
// keeps only what turning and lighting read: the direction as turned (local)
// and as placed in the world (world), which is local plus the object's pivot
// of normals.
#pragma once

#include "scene/vector3.h"

struct NormalPoint {
  Vector3 world;
  Vector3 local;
};

// world and local become (x, y, z).
inline void place(NormalPoint& point, float x, float y, float z) {
  point.world = {x, y, z};
  point.local = {x, y, z};
}
