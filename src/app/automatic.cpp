// The automatic rotation run: a fixed turn of every object per frame, drawn
// in file order, for a repeatable measure of drawing speed.
#include "app/automatic.h"

#include <algorithm>

#include "display/video.h"
#include "pc/pc.h"
#include "render/frame_draw.h"
#include "render/frame_workers.h"
#include "render/pipeline.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/trig.h"

namespace {
// Points worth a thread of their own.
constexpr size_t kPointsPerThread = 1024;
}  // namespace

void startTurnXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // The remainder takes the sign of the angle, which the tables accept.
  const auto x = static_cast<int16_t>(angleX % 360);
  const auto y = static_cast<int16_t>(angleY % 360);
  const auto z = static_cast<int16_t>(angleZ % 360);
  object.rotation = {sinDeg(x), cosDeg(x), sinDeg(y), cosDeg(y), sinDeg(z), cosDeg(z)};
  rotateXYZBy(*object.midpoint, object.rotation);
}

void turnObjectXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ) {
  startTurnXYZ(object, angleX, angleY, angleZ);
  // Each point turns on its own: the drawing threads take pieces of the
  // vertices, of the faces' normal points and of the vertices' ones.
  const RotationBlock& block = object.rotation;
  const Vector3 pivot = object.normalOrigin;
  ScenePoint* vertices = object.vertices.data();
  Face* faces = object.faces.data();
  NormalPoint* normals = object.normalPoints.data();
  frame_workers::forEachRange(object.vertices.size(), kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                rotateEachXYZBy(vertices + begin, end - begin, block);
                              });
  frame_workers::forEachRange(object.faces.size(), kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                simd::kernels().turnNormals(&faces[begin].normalPoint, sizeof(Face),
                                                            end - begin, pivot, block);
                              });
  frame_workers::forEachRange(object.normalPoints.size(), kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                rotateEachXYZBy(normals + begin, end - begin, pivot, block);
                              });
}

void drawAutomaticFrame(Scene& scene, int16_t angleX, int16_t angleY, int16_t angleZ) {
  // No object sort: the objects are drawn in the order of the scene file.
  if (frame_draw::drawsInParallel(scene)) {
    // The points are turned on the drawing threads, with the transform.
    for (MeshObject* object : scene.objects) startTurnXYZ(*object, angleX, angleY, angleZ);
    frame_draw::drawObjectsInParallel(scene, frame_draw::PointSteps::kTurnAndTransform);
    return;
  }
  for (MeshObject* object : scene.objects) turnObjectXYZ(*object, angleX, angleY, angleZ);
  transformObjects(scene);
  drawObjects(scene);
}

void runAutomatic(int16_t angleX, int16_t angleY, int16_t angleZ) {
  Scene& scene = *currentScene;
  // The key test comes before every frame, the first included; a key that
  // ends the run stays in the keyboard buffer.
  for (int16_t frame = 1; frame <= kAutomaticFrameLimit && !pc::kbhit(); ++frame) {
    drawAutomaticFrame(scene, angleX, angleY, angleZ);
    showFrame(Display.FrameBuffer);
    clearFrame(Display.FrameBuffer);
  }
}
