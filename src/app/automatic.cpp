// The automatic rotation run: a fixed turn of every object per frame, drawn
// in file order, for a repeatable measure of drawing speed.
#include "app/automatic.h"

#include <algorithm>

#include "display/video.h"
#include "pc/pc.h"
#include "render/frame_workers.h"
#include "render/pipeline.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {
// Points worth a thread of their own.
constexpr size_t kPointsPerThread = 1024;
}  // namespace

void turnObjectXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // The remainder takes the sign of the angle, which the tables accept.
  const auto x = static_cast<int16_t>(angleX % 360);
  const auto y = static_cast<int16_t>(angleY % 360);
  const auto z = static_cast<int16_t>(angleZ % 360);
  object.rotation = {sinDeg(x), cosDeg(x), sinDeg(y), cosDeg(y), sinDeg(z), cosDeg(z)};

  rotateXYZBy(*object.midpoint, object.rotation);
  // Each point turns on its own: the drawing threads take pieces of the
  // vertices, then of the normal points.
  ScenePoint* const* vertices = object.vertices.data();
  ScenePoint* const* normals = object.normalPoints.data();
  const size_t vertexCount = object.vertices.size();
  const RotationBlock& block = object.rotation;
  frame_workers::forEachRange(vertexCount + object.normalPoints.size(), kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                if (begin < vertexCount) {
                                  rotateEachXYZBy(vertices + begin,
                                                  std::min(end, vertexCount) - begin, block);
                                }
                                if (end > vertexCount) {
                                  const size_t from = std::max(begin, vertexCount) - vertexCount;
                                  rotateEachXYZBy(normals + from, end - vertexCount - from, block);
                                }
                              });
}

void runAutomatic(int16_t angleX, int16_t angleY, int16_t angleZ) {
  Scene& scene = *currentScene;
  // The key test comes before every frame, the first included; a key that
  // ends the run stays in the keyboard buffer.
  for (int16_t frame = 1; frame <= kAutomaticFrameLimit && !pc::kbhit(); ++frame) {
    for (MeshObject* object : scene.objects) turnObjectXYZ(*object, angleX, angleY, angleZ);
    // No object sort: the objects are drawn in the order of the scene file.
    transformObjects(scene);
    drawObjects(scene);
    showFrame(Display.FrameBuffer);
    clearFrame(Display.FrameBuffer);
  }
}
