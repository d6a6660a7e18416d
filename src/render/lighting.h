// Lambert lighting from the scene's point lights and the four face drawing
// operations.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScenePoint;
struct Face;

constexpr float AmbientLight = 0.2f;

float lambertSum(const ScenePoint& position, const ScenePoint& normal);

// The lighting of the drawing operations: the colour value of a flat face,
// the shades of a Gouraud face's corners A, B and C (the face's shading mode
// chooses the normals), the light level of a textured face.
int16_t flatColourOf(const Face& face);
void gouraudShadesOf(const Face& face, int16_t (&shades)[3]);
int32_t textureLevelOf(const Face& face);
// The Gouraud shade of each of the vertices that has a vertex normal, into
// its shade field, as gouraudShadesOf lights a corner with its vertex normal.
void vertexShades(ScenePoint* const* vertices, size_t count);

void drawWireframe(Face& face);
void drawFlat(Face& face);
void drawGouraud(Face& face);
void drawTextured(Face& face);
