// Sine and cosine tables of whole degrees and the small vector operations that
// lighting, culling and the camera use. difference and normaliseScratch deliver
// their result in the world coordinates of the program-wide scratchPoint.
#pragma once

#include <cstdint>

struct ScenePoint;

extern float SineTable[360];
extern float CosineTable[360];
extern ScenePoint* scratchPoint;

void buildTrigTables();
// angle: -359 to 359 (callers reduce with % 360 first).
float sinDeg(int16_t angle);
float cosDeg(int16_t angle);
// a.y*b.y + a.x*b.x + a.z*b.z of the world coordinates, in double.
double dot(const ScenePoint& a, const ScenePoint& b);
// scratchPoint.world = a.world - b.world.
void difference(const ScenePoint& a, const ScenePoint& b);
// scratchPoint.world scaled to length 1; a zero vector stays (0, 0, 0).
void normaliseScratch();
