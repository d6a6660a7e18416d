// Storage for the scene model. Nothing of the model is released while the
// program runs; tests release everything at once between cases.
#pragma once

struct ScenePoint;
struct Face;
struct MeshObject;
struct Camera;
struct Scene;

ScenePoint* storeScenePoint();
Face* storeFace();
MeshObject* storeMeshObject();
Camera* storeCamera();
Scene* storeScene();

// Releases every stored record and clears currentScene, currentCamera and
// scratchPoint.
void releaseSceneModel();
