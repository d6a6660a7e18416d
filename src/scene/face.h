// One triangle of a mesh object with its unit normal, and the vertex normals
// that Gouraud shading needs.
#pragma once

#include <cstdint>

#include "scene/normal_point.h"

struct MeshObject;
struct ScenePoint;
struct TextureImage;

// A face names its corners by their places in its object's vertices. They are
// made from 16-bit indices of 0 and more (addFaceByIndices), so 16 bits hold
// every one.
struct Face {
  uint16_t vertexA;
  uint16_t vertexB;
  uint16_t vertexC;
  int16_t shadingMode;
  TextureImage* texture;    // nullptr when the face has none
  NormalPoint normalPoint;  // owned by the face
};

// A face over the object's vertices a, b and c, with its normal computed, no
// texture and shading mode 5; addFace then adds it to the object. Callers pass
// indices within 0 to vertexCount - 1.
Face createFace(const MeshObject& object, uint16_t a, uint16_t b, uint16_t c);
// e2 x e1 of the corners' local coordinates, scaled to unit length; collinear
// corners give (0, 0, 0).
void computeFaceNormal(const MeshObject& object, Face& face);
void addToVertexNormals(MeshObject& object, const Face& face);
void addNormal(ScenePoint& vertex, float x, float y, float z);
// A sum of length 0 stays (0, 0, 0).
void finishNormal(ScenePoint& vertex);
