// Making and placing scene points.
#include "scene/scene_point.h"

#include "scene/model_store.h"

ScenePoint scenePointAt(float x, float y, float z) {
  ScenePoint point{};
  point.normalPoint = kNoNormalPoint;
  place(point, x, y, z);
  return point;
}

ScenePoint* newScenePoint(float x, float y, float z) {
  ScenePoint* point = storeScenePoint();
  *point = scenePointAt(x, y, z);
  return point;
}

ScenePoint* newScenePoint() {
  ScenePoint* point = storeScenePoint();
  point->normalPoint = kNoNormalPoint;
  return point;
}

void place(ScenePoint& point, float x, float y, float z) {
  point.world = {x, y, z};
  point.local = {x, y, z};
  point.origin = {0.0f, 0.0f, 0.0f};
  point.normal = {0.0f, 0.0f, 0.0f};
  point.normalCount = 0;
}
