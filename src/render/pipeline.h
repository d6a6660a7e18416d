// One frame of the scene: transform, sort far to near, cull and draw.
#pragma once

#include <cstdint>

struct Scene;
struct MeshObject;
struct Face;

void transformObjects(Scene& scene);
// transformObjects, sortObjects and drawObjects, the passes of an
// interactive frame. On the drawing threads the vertices are transformed
// with the drawing, after the objects are sorted by their midpoints.
void transformSortAndDraw(Scene& scene);
// transformObjects of the midpoints alone.
void transformMidpoints(Scene& scene);
void sortObjects(Scene& scene);
void drawObjects(Scene& scene);
void transformPoints(MeshObject& object);
void drawObject(MeshObject& object);
void drawDots(MeshObject& object, uint8_t colour);
float faceDepth(const MeshObject& object, const Face& face);
void drawFace(MeshObject& object, const Face& face);
