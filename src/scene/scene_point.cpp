// Making and placing scene points.
#include "scene/scene_point.h"

#include "scene/model_store.h"

ScenePoint* newScenePoint(float x, float y, float z) {
  ScenePoint* point = storeScenePoint();
  point->normalPoint = nullptr;
  place(*point, x, y, z);
  return point;
}

// The store hands out a blank record, so its coordinates are 0 until it is placed.
ScenePoint* newScenePoint() { return storeScenePoint(); }

// Leaves view, the screen position, shade and the texture coordinates as they were.
void place(ScenePoint& point, float x, float y, float z) {
  point.world = {x, y, z};
  point.local = {x, y, z};
  point.origin = {0.0f, 0.0f, 0.0f};
  point.normal = {0.0f, 0.0f, 0.0f};
  point.normalCount = 0;
}
