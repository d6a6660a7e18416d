// drawObjects on the frame's worker threads. Each object's faces are sorted
// as drawObject sorts them; the faces that pass the tests become lit items,
// and the items of all objects, in the painter's order, are drawn band by
// band of screen rows, each band by one thread, so that the frame comes out
// pixel for pixel as drawObjects draws it.
#pragma once

struct Scene;

namespace frame_draw {

// True when this frame's objects are drawn on the worker threads: there are
// workers, the frame has enough faces and dots to share, and it is drawn on
// plain memory (the FrameBuffer, or a draw page the kit maps as memory).
bool drawsInParallel(const Scene& scene);

// drawObjects on the worker threads: the same order of every object's faces
// and the same pixels. The vertices' shade fields are scratch here: they
// may hold the shades of this frame or be left as they were.
void drawObjectsInParallel(Scene& scene);

}  // namespace frame_draw
