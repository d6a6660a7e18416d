// Lambert lighting from the scene's point lights and the four face drawing
// operations.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScenePoint;
struct NormalPoint;
struct Face;
struct MeshObject;

constexpr float AmbientLight = 0.2f;

float lambertSum(const ScenePoint& position, const NormalPoint& normal);

// The lighting of the drawing operations: the colour value of a flat face,
// the shades of a Gouraud face's corners A, B and C (the face's shading mode
// chooses the normals), the light level of a textured face.
int16_t flatColourOf(const MeshObject& object, const Face& face);
void gouraudShadesOf(const MeshObject& object, const Face& face, int16_t (&shades)[3]);
int32_t textureLevelOf(const MeshObject& object, const Face& face);
// The Gouraud shade of each of the object's vertices first to last - 1 that
// has a vertex normal, into its shade field, as gouraudShadesOf lights a
// corner with its vertex normal.
void vertexShades(MeshObject& object, size_t first, size_t last);

void drawWireframe(const MeshObject& object, const Face& face);
void drawFlat(const MeshObject& object, const Face& face);
// Leaves the corners' shades in the object's vertices.
void drawGouraud(MeshObject& object, const Face& face);
void drawTextured(MeshObject& object, const Face& face);
