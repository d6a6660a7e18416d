// One triangle of a mesh object with its unit normal, and the vertex normals
// that Gouraud shading needs.
#pragma once

#include <cstdint>

struct ScenePoint;
struct TextureImage;

struct Face {
  ScenePoint* vertexA;
  ScenePoint* vertexB;
  ScenePoint* vertexC;
  ScenePoint* normalPoint;  // owned by the face
  TextureImage* texture;    // nullptr when the face has none
  int16_t shadingMode;
};

Face* createFace(ScenePoint* a, ScenePoint* b, ScenePoint* c);
// e2 x e1 of the corners' local coordinates, scaled to unit length; collinear
// corners give (0, 0, 0).
void computeFaceNormal(Face& face);
void addToVertexNormals(const Face& face);
void addNormal(ScenePoint& vertex, float x, float y, float z);
// A sum of length 0 stays (0, 0, 0).
void finishNormal(ScenePoint& vertex);
