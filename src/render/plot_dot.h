// A point drawn as one pixel: the dots of shading mode 1 and the marker of a
// selected light or origin.
#pragma once

#include <cstdint>

struct ScenePoint;

// Sets the point's screen pixel to the low 8 bits of colour when it lies in
// front of the eye and on the screen.
void plotDot(const ScenePoint& point, int16_t colour);
