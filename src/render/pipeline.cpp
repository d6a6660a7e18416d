// One frame of the scene: every object's points into camera space and onto the
// screen, objects and faces sorted far to near (painter's algorithm), back faces
// and faces reaching behind the eye dropped, the rest drawn by shading mode.
#include "render/pipeline.h"

#include <algorithm>
#include <cmath>

#include "render/face.h"
#include "render/lighting.h"
#include "render/pipeline_sort.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

constexpr uint8_t kDotColour = 255;
constexpr int16_t kModeDots = 1;

// The depth of an object is that of its midpoint; larger is farther.
float objectDepth(const MeshObject* object) {
  return object->midpoint != nullptr ? object->midpoint->view.z : NAN;
}

// Farthest first by the faces' depths of this frame; the order stays in the
// faces array for the next frame.
void sortFaces(MeshObject& object) {
  const size_t count = object.faces.size();
  // Sized once for the object's faces, so that later frames allocate nothing.
  if (object.faceKeys.size() != count) object.faceKeys.resize(count);
  for (size_t i = 0; i < count; ++i) object.faceKeys[i] = faceDepth(*object.faces[i]);
  depth_order::sortFarFirst(object.faceKeys.data(), object.faces.data(), count);
}

}  // namespace

void transformObjects(Scene& scene) {
  for (MeshObject* object : scene.objects) transformPoints(*object);
}

void sortObjects(Scene& scene) {
  if (objectCount(scene) < 2) return;
  std::sort(scene.objects.begin(), scene.objects.end(),
            [](const MeshObject* p, const MeshObject* q) {
              return depth_order::farFirstKey(objectDepth(p)) <
                     depth_order::farFirstKey(objectDepth(q));
            });
}

void drawObjects(Scene& scene) {
  for (MeshObject* object : scene.objects) drawObject(*object);
}

void transformPoints(MeshObject& object) {
  if (object.midpoint != nullptr) toCamera(*object.midpoint);
  for (ScenePoint* vertex : object.vertices) toCamera(*vertex);
}

void drawObject(MeshObject& object) {
  // Sorted whatever the mode, dots included.
  sortFaces(object);
  if (object.shadingMode == kModeDots) {
    drawDots(object, kDotColour);
    return;
  }
  for (Face* face : object.faces) drawFace(*face);
}

void drawDots(MeshObject& object, uint8_t colour) {
  // Every vertex in front of the eye and on the screen, far side included.
  for (const ScenePoint* vertex : object.vertices) plotDot(*vertex, colour);
}

float faceDepth(const Face& face) {
  const float sum = face.vertexA->view.z + face.vertexB->view.z;
  return (sum + face.vertexC->view.z) / 3.0f;
}

void drawFace(Face& face) {
  if (currentCamera == nullptr || currentCamera->position == nullptr) return;
  // Back-face test: the face is drawn only when its normal points toward the
  // eye; edge-on (0) is not drawn.
  difference(*currentCamera->position, *face.vertexA);
  const float facing = static_cast<float>(dot(*face.normalPoint, *scratchPoint));
  if (!(facing > 0.0f)) return;
  // Near test: no clipping against the eye plane, a face reaching to or behind
  // it is dropped whole.
  if (!(face.vertexA->view.z > 0.0f)) return;
  if (!(face.vertexB->view.z > 0.0f)) return;
  if (!(face.vertexC->view.z > 0.0f)) return;
  switch (face.shadingMode) {
    case 2:
      drawWireframe(face);
      break;
    case 3:
    case 4:
      drawFlat(face);
      break;
    case 5:
    case 6:
    case 7:
      drawGouraud(face);
      break;
    case 9:
    case 10:
      drawTextured(face);
      break;
    default:
      // 8 and codes outside 1 to 10 draw nothing.
      break;
  }
}
