// Lambert lighting from the scene's point lights and the four face drawing
// operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/lambert.h"
#include "scene/simd_kernels.h"
#include "scene/vector3.h"

// What a Lambert intensity (0.2 to 1) is multiplied by: a flat face's colour
// value or a corner's shade, a textured face's light level, and the level of
// a texture drawn without lighting.
inline constexpr double kColourScale = 255.0;
inline constexpr double kLevelScale = 31.0;
inline constexpr int32_t kFullTextureLevel = 31;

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

// The scene's lights as the kernels read them, taken afresh (on the main
// thread, before any other thread lights with them): what drawFacesLit and
// shadeVertices light with.
simd::LightSet takeSceneLights();
// The Gouraud shade of each of the vertices that has a vertex normal (a place
// below normalCount in normals), lit with it as gouraudShadesOf lights such a
// corner, into its shade field; by the kernels in force, a block at a time,
// allocating nothing.
void shadeVertices(ScenePoint* vertices, size_t count, const NormalPoint* normals,
                   size_t normalCount, const simd::LightSet& lights);
// Gives back the work arrays of drawFacesLit, grown to the largest object.
void releaseLightingArrays();
