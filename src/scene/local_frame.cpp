// Moving and turning a point about the pivot copied into its origin field.
// Every new coordinate is formed in double and stored as a 32-bit float.
#include "scene/local_frame.h"

#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

// About X: +Y turns towards +Z.
void turnX(ScenePoint& point, double s, double c) {
  const double y = point.local.y;
  const double z = point.local.z;
  point.local.y = static_cast<float>(y * c - z * s);
  point.local.z = static_cast<float>(y * s + z * c);
  updateWorld(point);
}

// About Y: +Z turns towards +X.
void turnY(ScenePoint& point, double s, double c) {
  const double x = point.local.x;
  const double z = point.local.z;
  point.local.x = static_cast<float>(x * c + z * s);
  point.local.z = static_cast<float>(z * c - x * s);
  updateWorld(point);
}

// About Z: +X turns towards +Y.
void turnZ(ScenePoint& point, double s, double c) {
  const double x = point.local.x;
  const double y = point.local.y;
  point.local.x = static_cast<float>(x * c - y * s);
  point.local.y = static_cast<float>(x * s + y * c);
  updateWorld(point);
}

int16_t reduce(int16_t angle) { return static_cast<int16_t>(angle % 360); }

}  // namespace

void updateWorld(ScenePoint& point) {
  point.world.x = point.local.x + point.origin.x;
  point.world.y = point.local.y + point.origin.y;
  point.world.z = point.local.z + point.origin.z;
}

void attach(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  updateWorld(point);
}

void rebase(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  point.local.x = point.world.x - point.origin.x;
  point.local.y = point.world.y - point.origin.y;
  point.local.z = point.world.z - point.origin.z;
}

void translate(ScenePoint& point, float dx, float dy, float dz) {
  point.local.x = point.local.x + dx;
  point.local.y = point.local.y + dy;
  point.local.z = point.local.z + dz;
  updateWorld(point);
}

void rotateX(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnX(point, sinDeg(a), cosDeg(a));
}

void rotateY(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnY(point, sinDeg(a), cosDeg(a));
}

void rotateZ(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnZ(point, sinDeg(a), cosDeg(a));
}

void rotateXBy(ScenePoint& point, const RotationBlock& block) {
  turnX(point, block.sinX, block.cosX);
}

void rotateYBy(ScenePoint& point, const RotationBlock& block) {
  turnY(point, block.sinY, block.cosY);
}

void rotateZBy(ScenePoint& point, const RotationBlock& block) {
  turnZ(point, block.sinZ, block.cosZ);
}

void rotateXYZBy(ScenePoint& point, const RotationBlock& block) {
  const double sX = block.sinX, cX = block.cosX;
  const double sY = block.sinY, cY = block.cosY;
  const double sZ = block.sinZ, cZ = block.cosZ;
  const double x = point.local.x;
  const double y = point.local.y;
  const double z = point.local.z;
  // About Z.
  const double t1 = static_cast<float>(x * cZ - y * sZ);
  const double t2 = static_cast<float>(x * sZ + y * cZ);
  // About X.
  point.local.y = static_cast<float>(t2 * cX - z * sX);
  point.local.z = static_cast<float>(z * cX + t2 * sX);
  // About Y, from the z just turned about X.
  const double z1 = point.local.z;
  point.local.x = static_cast<float>(z1 * sY + t1 * cY);
  point.local.z = static_cast<float>(z1 * cY - t1 * sY);
  updateWorld(point);
}
