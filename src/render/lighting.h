// Lambert lighting from the scene's point lights and the four face drawing
// operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/lambert.h"
#include "scene/vector3.h"

struct ScenePoint;
struct NormalPoint;
struct Face;
struct MeshObject;

float lambertSum(const ScenePoint& position, const NormalPoint& normal);

// The lighting of the drawing operations: the colour value of a flat face,
// the shades of a Gouraud face's corners A, B and C (the face's shading mode
// chooses the normals), the light level of a textured face.
int16_t flatColourOf(const MeshObject& object, const Face& face);
// The same from the position of corner A.
int16_t flatColourAt(const Vector3& corner, const Face& face);
void gouraudShadesOf(const MeshObject& object, const Face& face, int16_t (&shades)[3]);
int32_t textureLevelOf(const MeshObject& object, const Face& face);
int32_t textureLevelAt(const Vector3& corner, const Face& face);
// The Gouraud shades of vertices lit with their vertex normals, as
// gouraudShadesOf lights a corner with its vertex normal, into their shade
// fields; three at a time, as the corners of a face are lit.
class VertexShades {
 public:
  void add(ScenePoint& vertex, const NormalPoint& normal) {
    lit_[waiting_] = &vertex;
    normals_[waiting_] = &normal;
    if (++waiting_ == 3) light();
  }
  // Lights those still waiting.
  void finish() {
    if (waiting_ > 0) light();
  }

 private:
  void light();
  ScenePoint* lit_[3];
  const NormalPoint* normals_[3];
  size_t waiting_ = 0;
};

void drawWireframe(const MeshObject& object, const Face& face);
void drawFlat(const MeshObject& object, const Face& face);
// Leaves the corners' shades in the object's vertices.
void drawGouraud(MeshObject& object, const Face& face);
void drawTextured(MeshObject& object, const Face& face);

// Draws the faces faces[order[0]] to faces[order[count - 1]] of the object,
// which passed the tests, in that order, each as drawFace draws it; their
// lighting is done first for all of them over arrays (a vertex lit with its
// vertex normal once for all its faces), by the kernels in force.
void drawFacesLit(MeshObject& object, const uint32_t* order, size_t count);
