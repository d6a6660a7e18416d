// --fit: the scene centred on the world origin and scaled so that it fills
// the viewer's view from its default camera, however its objects are turned.
#pragma once

#include "model.h"

namespace convert {

// The default camera of the viewer: at (0, 0, -1024), looking at the origin,
// with a projection scale of 256 pixels and a 320 x 200 screen at its least.
constexpr double kViewerCameraDistance = 1024.0;

// The radius of a sphere about the origin that the default camera shows 90
// pixels high above and below the centre of a 320 x 200 screen.
double fittedRadius();

// Moves the centre of the meshes' bounding box to the origin and scales the
// scene about it so that the farthest vertex lies on a sphere of
// fittedRadius(): the picture fills the view, and the automatic run, which
// turns objects about the origin, keeps it in view. Lights and cameras move
// with the scene. When the source has cameras, a fitted camera comes first,
// so that it is the one the viewer shows: at the default camera's distance
// from the origin, looking at it along the line of sight of the source's
// first camera. The source's cameras follow.
void fitToView(Model& model);

}  // namespace convert
