// One frame of the scene: transform, sort far to near, cull and draw.
#pragma once

#include <cstdint>

struct Scene;
struct MeshObject;
struct Face;

void transformObjects(Scene& scene);
void sortObjects(Scene& scene);
void drawObjects(Scene& scene);
void transformPoints(MeshObject& object);
void drawObject(MeshObject& object);
void drawDots(MeshObject& object, uint8_t colour);
float faceDepth(const Face& face);
void drawFace(Face& face);
// Forgets what the face sort remembers of each object, for a new scene.
void releasePipelineCaches();
