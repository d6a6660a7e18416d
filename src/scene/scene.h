// The scene: mesh objects, lights and cameras, and the defaults supplied after
// reading.
#pragma once

#include <cstdint>
#include <vector>

struct MeshObject;
struct ScenePoint;
struct Camera;

// The pointers are not owned: destroying a scene frees its arrays only, while the records stay in
// the model store until releaseSceneModel.
struct Scene {
  std::vector<MeshObject*> objects;
  std::vector<ScenePoint*> lights;
  std::vector<Camera*> cameras;
};

// The count is cut to 16 bits, so it equals the array's size up to 32767 entries.
inline int16_t objectCount(const Scene& scene) {
  return static_cast<int16_t>(scene.objects.size());
}
inline int16_t lightCount(const Scene& scene) { return static_cast<int16_t>(scene.lights.size()); }
inline int16_t cameraCount(const Scene& scene) {
  return static_cast<int16_t>(scene.cameras.size());
}

// createScene does not set this; its caller assigns the result. releaseSceneModel sets it back to
// nullptr.
extern Scene* currentScene;

Scene* createScene();
MeshObject* addMeshObject(Scene& scene);
void addLight(Scene& scene, float x, float y, float z);
void addCamera(Scene& scene, float px, float py, float pz, float tx, float ty, float tz);
void supplyDefaults(Scene& scene);
