// The motion commands: the twelve motion fields of the frame's commands moved
// along the current camera's axes and turned about the world axes, for a single
// point or a whole mesh object.
#include "app/motion.h"

#include "input/commands.h"
#include "scene/camera.h"
#include "scene/local_frame.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

// The step negated in 16 bits, as the turning and moving arithmetic is 16-bit.
int16_t negated(int16_t step) { return static_cast<int16_t>(-static_cast<int32_t>(step)); }

// Tests the motion fields in their fixed order, moves before turns, and hands
// each one that is set to the item's move or turn. move(dx, dy, dz);
// turnX/turnY/turnZ(angle).
template <typename Move, typename TurnX, typename TurnY, typename TurnZ>
void applyMotion(int16_t step, Move move, TurnX turnX, TurnY turnY, TurnZ turnZ) {
  const CommandState& c = Commands;
  const Camera& camera = *currentCamera;
  const int16_t minus = negated(step);
  // A move by a whole number times an axis: each component times that number,
  // rounded to a 32-bit float.
  auto along = [&](const Vector3& axis, int16_t times) {
    const float k = static_cast<float>(times);
    move(k * axis.x, k * axis.y, k * axis.z);
  };
  if (c.moveForward) along(camera.forward, minus);
  if (c.moveBackward) along(camera.forward, step);
  if (c.moveLeft) along(camera.right, minus);
  if (c.moveRight) along(camera.right, step);
  if (c.moveUp) along(camera.up, step);
  if (c.moveDown) along(camera.up, minus);
  if (c.turnUp) turnX(minus);
  if (c.turnDown) turnX(step);
  if (c.turnRight) turnY(minus);
  if (c.turnLeft) turnY(step);
  if (c.rollClockwise) turnZ(step);
  if (c.rollAnticlockwise) turnZ(minus);
}

// Turns the midpoint, then every vertex, then every normal point with the
// object's rotation block; the origin point stays where it is.
void turnObjectPoints(MeshObject& object, void (*rotateBy)(ScenePoint&, const RotationBlock&),
                      void (*rotateNormalBy)(NormalPoint&, const Vector3&, const RotationBlock&)) {
  rotateBy(*object.midpoint, object.rotation);
  for (object.cursor = 0; object.cursor < vertexCount(object); ++object.cursor) {
    rotateBy(object.vertices[object.cursor], object.rotation);
  }
  for (object.cursor = 0; object.cursor < normalPointCount(object); ++object.cursor) {
    rotateNormalBy(normalPointAt(object, object.cursor), object.normalOrigin, object.rotation);
  }
}

int16_t reduced(int16_t angle) { return static_cast<int16_t>(angle % 360); }

}  // namespace

void movePoint(ScenePoint& point, int16_t step) {
  applyMotion(
      step, [&](float dx, float dy, float dz) { translate(point, dx, dy, dz); },
      [&](int16_t angle) { rotateX(point, angle); }, [&](int16_t angle) { rotateY(point, angle); },
      [&](int16_t angle) { rotateZ(point, angle); });
}

void moveObject(MeshObject& object, int16_t step) {
  applyMotion(
      step, [&](float dx, float dy, float dz) { translateObject(object, dx, dy, dz); },
      [&](int16_t angle) { turnObjectX(object, angle); },
      [&](int16_t angle) { turnObjectY(object, angle); },
      [&](int16_t angle) { turnObjectZ(object, angle); });
}

void translateObject(MeshObject& object, float dx, float dy, float dz) {
  translate(*object.originPoint, dx, dy, dz);
  translate(*object.midpoint, dx, dy, dz);
  // Each vertex ends at its old world position plus the move, measured from
  // the origin point's new position. Normal points carry directions and stay.
  for (object.cursor = 0; object.cursor < vertexCount(object); ++object.cursor) {
    ScenePoint& vertex = object.vertices[object.cursor];
    translate(vertex, dx, dy, dz);
    rebase(vertex, *object.originPoint);
  }
}

void turnObjectX(MeshObject& object, int16_t angle) {
  const int16_t a = reduced(angle);
  object.rotation.sinX = sinDeg(a);
  object.rotation.cosX = cosDeg(a);
  turnObjectPoints(object, rotateXBy, rotateXBy);
}

void turnObjectY(MeshObject& object, int16_t angle) {
  const int16_t a = reduced(angle);
  object.rotation.sinY = sinDeg(a);
  object.rotation.cosY = cosDeg(a);
  turnObjectPoints(object, rotateYBy, rotateYBy);
}

void turnObjectZ(MeshObject& object, int16_t angle) {
  const int16_t a = reduced(angle);
  object.rotation.sinZ = sinDeg(a);
  object.rotation.cosZ = cosDeg(a);
  turnObjectPoints(object, rotateZBy, rotateZBy);
}

void setOrigin(MeshObject& object, float x, float y, float z) {
  place(*object.originPoint, x, y, z);
  // No vertex moves; from now on they turn about (x, y, z).
  for (object.cursor = 0; object.cursor < vertexCount(object); ++object.cursor) {
    rebase(object.vertices[object.cursor], *object.originPoint);
  }
}
