// drawObjects on the frame's worker threads, and with it the automatic run's
// turn and the camera transform of the points when asked. Each object's faces
// are sorted as drawObject sorts them; the faces that pass the tests become
// lit items, and the items of all objects, in the painter's order, are drawn
// band by band of screen rows, each band by one thread, so that the frame
// comes out pixel for pixel as drawObjects draws it.
#pragma once

#include <cstddef>

struct Scene;

namespace frame_draw {

// True when this frame's objects are drawn on the worker threads: there are
// workers, the frame has enough faces and dots to share, and it is drawn on
// plain memory (the FrameBuffer, or a draw page the kit maps as memory).
bool drawsInParallel(const Scene& scene);

// The least work (faces drawn, those drawn as dots counting for a part of
// one) of a frame drawn on the threads. Below the default the main thread
// alone is as fast or faster: eight threads on eight cores against one on
// one drew 2,520 flat faces in 0.92 to 1.05 times one thread's time and
// 3,036 in 0.76 to 0.82 of it (docs/benchmarks.md). The fuzzer lowers it so
// that small scenes, too, are drawn both ways.
constexpr size_t kDefaultParallelFrom = 3000;
void setParallelFrom(size_t work);

// The least faces of a threaded frame whose faces job goes through them as
// they lie in memory, each keyed by its place in last frame's order, rather
// than in that order: below it last frame's order reads records that are in
// the caches, and the places in it that the other walk needs cost more than
// they save (50,000 faces: even; 100,000: 0.96 of the time; 200,000: 0.90;
// docs/benchmarks.md). Both walks draw the same frame; the tests lower it to
// draw small scenes both ways.
constexpr size_t kDefaultFacesInMemoryOrderFrom = 50000;
void setFacesInMemoryOrderFrom(size_t faces);

// What is done to the objects' points before they are drawn.
enum class PointSteps {
  kNone,       // they are in camera space already (transformObjects has run)
  kTransform,  // transformObjects of the vertices (the midpoints are done)
  // the automatic run's turn of the vertices and normal points with each
  // object's rotation block (its midpoint turned already), then
  // transformObjects
  kTurnAndTransform,
};

// drawObjects on the worker threads, after the steps asked for: the same
// points, the same order of every object's faces and the same pixels. The
// vertices' shade fields are scratch here: they may hold the shades of this
// frame or be left as they were.
void drawObjectsInParallel(Scene& scene, PointSteps steps = PointSteps::kNone);

// Gives back everything the threads' frames left behind (their work arrays,
// plan and states), and the least work of a frame drawn on them and the least
// faces of one gone through in memory order to their defaults, as at start-up. Each object keeps
// its own sort state.
void resetFrameDrawing();

}  // namespace frame_draw
