// A frame drawn on the main thread alone, or on the drawing threads when it
// is worth them (frame_draw.cpp): the choice is made here and nowhere else.
#include "render/draw_frame.h"

#include "display/video.h"
#include "render/frame_draw.h"
#include "render/frame_workers.h"
#include "render/pipeline.h"
#include "render/textured.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"

namespace render {

namespace {

// Points worth a thread of their own.
constexpr size_t kPointsPerThread = 1024;

// transformObjects of the midpoints alone: the threads transform the
// vertices with the drawing, after the objects are sorted by them.
void transformMidpoints(Scene& scene) {
  const ProjectionCentre centre = screenCentre();
  for (MeshObject* object : scene.objects) {
    if (object->midpoint != nullptr) toCamera(*object->midpoint, centre);
  }
}

void drawOnThreads(Scene& scene, FramePasses passes) {
  switch (passes) {
    case FramePasses::kDraw:
      frame_draw::drawObjectsInParallel(scene, frame_draw::PointSteps::kNone);
      break;
    case FramePasses::kTransformSortAndDraw:
      transformMidpoints(scene);
      sortObjects(scene);
      frame_draw::drawObjectsInParallel(scene, frame_draw::PointSteps::kTransform);
      break;
    case FramePasses::kTurnTransformAndDraw:
      frame_draw::drawObjectsInParallel(scene, frame_draw::PointSteps::kTurnAndTransform);
      break;
  }
}

void drawOnOneThread(Scene& scene, FramePasses passes) {
  switch (passes) {
    case FramePasses::kDraw:
      break;
    case FramePasses::kTransformSortAndDraw:
      transformObjects(scene);
      sortObjects(scene);
      break;
    case FramePasses::kTurnTransformAndDraw:
      // Each point turned and transformed in one pass over the vertices, the
      // face normals turned in the pass over the faces.
      for (MeshObject* object : scene.objects) turnAndTransformPoints(*object);
      drawObjects(scene, true);
      return;
  }
  drawObjects(scene);
}

}  // namespace

void drawFrame(Scene& scene, FramePasses passes) {
  if (frame_draw::drawsInParallel(scene)) {
    drawOnThreads(scene, passes);
  } else {
    drawOnOneThread(scene, passes);
  }
}

void turnObjectPoints(MeshObject& object) {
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

void setDrawingThreads(unsigned count) { frame_workers::setThreadCount(count); }

void resetRenderState() {
  TexturedTriangleRoutine = nullptr;
  releaseFaceSortArrays();
  frame_draw::resetFrameDrawing();
}

}  // namespace render
