// Storage for the scene model's records that are not held in a mesh object's
// arrays (points of their own, objects, cameras, the scene). Nothing of the
// model is released while the program runs; tests release everything at once
// between cases.
#pragma once

struct ScenePoint;
struct MeshObject;
struct Camera;
struct Scene;

ScenePoint* storeScenePoint();
MeshObject* storeMeshObject();
Camera* storeCamera();
Scene* storeScene();

// Releases every stored record and clears currentScene, currentCamera and
// scratchPoint.
void releaseSceneModel();
