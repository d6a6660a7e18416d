// Lines, flat triangles and Gouraud triangles, into the FrameBuffer in mode
// 0x13 and through the SuperVGA kit otherwise.
#pragma once

#include <cstdint>

struct ScenePoint;
struct Face;
struct MeshObject;

int16_t maxOf(int16_t a, int16_t b);
int16_t minOf(int16_t a, int16_t b);
int16_t absOf(int16_t a);

void drawLine(const ScenePoint& p, const ScenePoint& q);
void fillFlatTriangle(const MeshObject& object, const Face& face, int16_t colour);
void fillGouraudTriangle(const MeshObject& object, const Face& face);
