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
#include "scene/turn_pairs.h"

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
  // vertices, then of the normal points (those of the faces, then those of
  // the vertices).
  ScenePoint* vertices = object.vertices.data();
  Face* faces = object.faces.data();
  NormalPoint* normals = object.normalPoints.data();
  const size_t vertexCount = object.vertices.size();
  const size_t faceCount = object.faces.size();
  const size_t normalCount = object.normalPoints.size();
  const RotationBlock& block = object.rotation;
  const Vector3 pivot = object.normalOrigin;
  frame_workers::forEachRange(vertexCount + faceCount + normalCount, kPointsPerThread,
                              [&](size_t begin, size_t end, unsigned) {
                                const TurnPairs pairs(block);
                                for (size_t i = begin; i < end; ++i) {
                                  if (i < vertexCount) {
                                    ScenePoint& vertex = vertices[i];
                                    turnXYZ(vertex.local, pairs);
                                    updateWorld(vertex);
                                  } else {
                                    NormalPoint& normal =
                                        i < vertexCount + faceCount
                                            ? faces[i - vertexCount].normalPoint
                                            : normals[i - vertexCount - faceCount];
                                    turnXYZ(normal.local, pairs);
                                    placeAbout(normal.world, normal.local, pivot);
                                  }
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
