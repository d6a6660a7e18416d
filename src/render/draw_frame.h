// The one entry that draws a frame of the scene: render/ alone decides
// whether the main thread draws it alone or the drawing threads share it.
// Both ways give the same pixels, the same face orders and the same points.
#pragma once

struct MeshObject;
struct Scene;

namespace render {

// The passes of a frame before and with the drawing.
enum class FramePasses {
  // drawObjects alone: the points are in camera space already.
  kDraw,
  // The viewer's frame: transformObjects, sortObjects, drawObjects.
  kTransformSortAndDraw,
  // The automatic run's frame: every object's points turned by its rotation
  // block (filled, and its midpoint turned, by startTurnXYZ), then
  // transformObjects and drawObjects, the objects in file order.
  kTurnTransformAndDraw,
};

void drawFrame(Scene& scene, FramePasses passes);

// The rest of turnObjectXYZ after startTurnXYZ: the object's vertices, the
// normal points of its faces and its own normal points turned by its
// rotation block, shared with the drawing threads where they are many.
void turnObjectPoints(MeshObject& object);

// Threads that draw the frames, the main thread included; 1 (the start
// value) draws on one thread. Set once at start-up.
void setDrawingThreads(unsigned count);

// render/ as at start-up: no textured triangle routine chosen, the work
// arrays and plans of both ways of drawing given back, and the least work of
// a frame drawn on the threads at its default. The count of threads is a
// setting of the host and stays.
void resetRenderState();

}  // namespace render
