// Moving and turning a point about the pivot copied into its origin field.
// Every new coordinate is formed in double and stored as a 32-bit float.
#include "scene/local_frame.h"

#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene/simd_kernels.h"
#include "scene/trig.h"
#include "scene/turn_pairs.h"

namespace {

// About X: +Y turns towards +Z.
void turnX(Vector3& local, double s, double c) {
  // Both old values are copied first because each new coordinate needs both: writing local.y and
  // then reading it back for local.z would distort the point. With s = 1 and c = 0, (y 1, z 0)
  // becomes (y 0, z 1).
  const double y = local.y;
  const double z = local.z;
  local.y = static_cast<float>(y * c - z * s);
  local.z = static_cast<float>(y * s + z * c);
}

// About Y: +Z turns towards +X.
void turnY(Vector3& local, double s, double c) {
  // The minus sign sits on x here, unlike the other two turns, so that s = 1 and c = 0 take (x 0,
  // z 1) to (x 1, z 0).
  const double x = local.x;
  const double z = local.z;
  local.x = static_cast<float>(x * c + z * s);
  local.z = static_cast<float>(z * c - x * s);
}

// About Z: +X turns towards +Y.
void turnZ(Vector3& local, double s, double c) {
  const double x = local.x;
  const double y = local.y;
  local.x = static_cast<float>(x * c - y * s);
  local.y = static_cast<float>(x * s + y * c);
}

// The remainder keeps the sign of the angle: 725 gives 5 and -450 gives -90, so the lookups
// receive -359 to 359.
int16_t reduce(int16_t angle) { return static_cast<int16_t>(angle % 360); }

}  // namespace

void updateWorld(ScenePoint& point) { placeAbout(point.world, point.local, point.origin); }

// The pivot's position is copied, not referenced: if the pivot moves later, the point stays behind
// until it is attached again. local is kept, so world shifts with the new origin.
void attach(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  updateWorld(point);
}

void attach(NormalPoint& point, const Vector3& pivot) {
  placeAbout(point.world, point.local, pivot);
}

// The reverse of attach: world stays put and local is derived anew, so later turns swing about the
// new pivot. With world.x 10 and a pivot at 4, local.x becomes 6.
void rebase(ScenePoint& point, const ScenePoint& pivot) {
  point.origin = pivot.world;
  point.local.x = point.world.x - point.origin.x;
  point.local.y = point.world.y - point.origin.y;
  point.local.z = point.world.z - point.origin.z;
}

// The shift goes into local and leaves origin alone, so later turns carry the shifted point round
// the same pivot.
void translate(ScenePoint& point, float dx, float dy, float dz) {
  point.local.x = point.local.x + dx;
  point.local.y = point.local.y + dy;
  point.local.z = point.local.z + dz;
  updateWorld(point);
}

void rotateX(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnX(point.local, sinDeg(a), cosDeg(a));
  updateWorld(point);
}

void rotateY(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnY(point.local, sinDeg(a), cosDeg(a));
  updateWorld(point);
}

void rotateZ(ScenePoint& point, int16_t angle) {
  const int16_t a = reduce(angle);
  turnZ(point.local, sinDeg(a), cosDeg(a));
  updateWorld(point);
}

void rotateXBy(ScenePoint& point, const RotationBlock& block) {
  turnX(point.local, block.sinX, block.cosX);
  updateWorld(point);
}

void rotateYBy(ScenePoint& point, const RotationBlock& block) {
  turnY(point.local, block.sinY, block.cosY);
  updateWorld(point);
}

void rotateZBy(ScenePoint& point, const RotationBlock& block) {
  turnZ(point.local, block.sinZ, block.cosZ);
  updateWorld(point);
}

// A normal point stores no pivot, so the caller must pass the one it was attached to, or world
// jumps to another place.
void rotateXBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block) {
  turnX(point.local, block.sinX, block.cosX);
  placeAbout(point.world, point.local, pivot);
}

void rotateYBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block) {
  turnY(point.local, block.sinY, block.cosY);
  placeAbout(point.world, point.local, pivot);
}

void rotateZBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block) {
  turnZ(point.local, block.sinZ, block.cosZ);
  placeAbout(point.world, point.local, pivot);
}

// Turns do not commute, so single-axis calls match this only in the same order. World is placed
// once, after all three.
void rotateXYZBy(ScenePoint& point, const RotationBlock& block) {
  turnXYZ(point.local, TurnPairs(block));
  updateWorld(point);
}

void rotateXYZBy(NormalPoint& point, const Vector3& pivot, const RotationBlock& block) {
  turnXYZ(point.local, TurnPairs(block));
  placeAbout(point.world, point.local, pivot);
}

void rotateEachXYZBy(ScenePoint* points, size_t count, const RotationBlock& block) {
  simd::kernels().turnPoints(points, count, block);
}

void rotateEachXYZBy(NormalPoint* points, size_t count, const Vector3& pivot,
                     const RotationBlock& block) {
  simd::kernels().turnNormals(points, sizeof(NormalPoint), count, pivot, block);
}

void turnEachPoint(ScenePoint* points, size_t count, const RotationBlock& block) {
  // The pairs depend only on the block, so one set serves the whole loop.
  const TurnPairs pairs(block);
  for (size_t i = 0; i < count; ++i) {
    turnXYZ(points[i].local, pairs);
    updateWorld(points[i]);
  }
}
