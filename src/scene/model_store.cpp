// Program-wide stores of the scene model's records. A deque keeps every
// record at a fixed address while more are added; nothing is released while
// the program runs.
#include "scene/model_store.h"

#include <deque>

#include "render/face.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

std::deque<ScenePoint> scenePoints;
std::deque<Face> faces;
std::deque<MeshObject> meshObjects;
std::deque<Camera> cameras;
std::deque<Scene> scenes;

// A new value-initialised record at the end of the store.
template <typename Record>
Record* store(std::deque<Record>& records) {
  return &records.emplace_back();
}

template <typename Record>
void release(std::deque<Record>& records) {
  std::deque<Record>().swap(records);
}

}  // namespace

ScenePoint* storeScenePoint() { return store(scenePoints); }
Face* storeFace() { return store(faces); }
MeshObject* storeMeshObject() { return store(meshObjects); }
Camera* storeCamera() { return store(cameras); }
Scene* storeScene() { return store(scenes); }

void releaseSceneModel() {
  currentScene = nullptr;
  currentCamera = nullptr;
  scratchPoint = nullptr;
  release(scenes);
  release(cameras);
  release(meshObjects);
  release(faces);
  release(scenePoints);
}
