// The scene container and the defaults supplied once the file is read.
#include "scene/scene.h"

#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"

Scene* currentScene = nullptr;

Scene* createScene() { return storeScene(); }

// The scene keeps a pointer to a record held by the model store; adding at the end keeps objects
// in the order they were made.
MeshObject* addMeshObject(Scene& scene) {
  MeshObject* object = newMeshObject(0.0f, 0.0f, 0.0f);
  scene.objects.push_back(object);
  return object;
}

void addLight(Scene& scene, float x, float y, float z) {
  scene.lights.push_back(newScenePoint(x, y, z));
}

void addCamera(Scene& scene, float px, float py, float pz, float tx, float ty, float tz) {
  scene.cameras.push_back(newCamera(px, py, pz, tx, ty, tz));
}

// Call it once reading is done. Lights and cameras already present are kept, and cameras[0] exists
// because the line before adds one when there is none.
void supplyDefaults(Scene& scene) {
  if (lightCount(scene) == 0) addLight(scene, 0.0f, 0.0f, -1024.0f);
  if (cameraCount(scene) == 0) addCamera(scene, 0.0f, 0.0f, -1024.0f, 0.0f, 0.0f, 0.0f);
  currentCamera = scene.cameras[0];
}
