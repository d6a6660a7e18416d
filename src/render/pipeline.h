// One frame of the scene: transform, sort far to near, cull and draw.
#pragma once

#include <cstdint>

struct Scene;
struct MeshObject;
struct Face;

void transformObjects(Scene& scene);
void sortObjects(Scene& scene);
// drawObject for each object, on the main thread: render::drawFrame
// (draw_frame.h) is the entry that may share a frame with the threads.
void drawObjects(Scene& scene);
void transformPoints(MeshObject& object);
void drawObject(MeshObject& object);
void drawDots(MeshObject& object, uint8_t colour);
float faceDepth(const MeshObject& object, const Face& face);
void drawFace(MeshObject& object, const Face& face);
// Gives back the work arrays of drawObject's face sort, grown to the largest
// object drawn.
void releaseFaceSortArrays();
