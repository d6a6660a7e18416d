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
// turnFaceNormals: each object's face normals are turned by its rotation
// block (the automatic run's turn) in the pass over its faces.
void drawObjects(Scene& scene, bool turnFaceNormals = false);
void transformPoints(MeshObject& object);
// The automatic run's turn (the object's rotation block) of the vertices and
// the vertices' normal points, and transformPoints, the vertices a block at
// a time; the face normals are left to drawObjects.
void turnAndTransformPoints(MeshObject& object);
void drawObject(MeshObject& object, bool turnFaceNormals = false);
void drawDots(MeshObject& object, uint8_t colour);
float faceDepth(const MeshObject& object, const Face& face);
void drawFace(MeshObject& object, const Face& face);
// Gives back the work arrays of drawObject's face sort, grown to the largest
// object drawn.
void releaseFaceSortArrays();
