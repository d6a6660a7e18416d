/*
 * Checks how a camera derives its forward, up and right axes from its position and target, and how
 * a point is carried through those axes into view space and on to 16-bit screen coordinates. The
 * axis tests build a camera and compare or measure its vectors, including sight lines with no
 * usable direction. The projection tests either set the current camera and run the whole transform
 * with toCamera, or write a view position directly and run project alone. Both routes take the
 * screen centre from the fixture, so a test that needs another centre must set it before
 * transforming.
 */
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

using CameraTest = SceneModelTest;

// One over the square root of two: each component of a unit vector halfway between two axes.
constexpr float kHalf = 0.70710678f;

void expectAxes(const Camera& camera, const Vector3& forward, const Vector3& up,
                const Vector3& right) {
  expectNear(camera.forward, forward);
  expectNear(camera.up, up);
  expectNear(camera.right, right);
}

// The components are tested first because NaN or infinity would make the length meaningless; the
// squares are summed in double so that large finite components cannot overflow.
bool finiteUnit(const Vector3& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  return std::fabs(length - 1.0) < 1e-5;
}

TEST_F(CameraTest, AxesFromPositionAndTarget) {
  struct Case {
    Vector3 position, target, forward, up, right;
  };
  // In every row right is the cross product of up and forward: up (0, 1, 0) with forward (1, 0, 0)
  // gives (0, 0, -1).
  const Case cases[] = {
      {{0, 0, -1024}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 0, 0}, {100, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, 0, 0}, {0, 100, 100}, {0, kHalf, kHalf}, {0, kHalf, -kHalf}, {1, 0, 0}},
      // No direction: the axes of construction stay.
      {{3, 4, 5}, {3, 4, 5}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      // Straight down and straight up.
      {{0, 50, 0}, {0, -50, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 0}, {0, 100, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
    const Camera& camera =
        *newCamera(c.position.x, c.position.y, c.position.z, c.target.x, c.target.y, c.target.z);
    expectAxes(camera, c.forward, c.up, c.right);
  }
}

TEST_F(CameraTest, DegenerateSightLinesKeepFiniteUnitAxes) {
  const float huge = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    Vector3 position, target;
  };
  // These differences break a plain float normalisation: the square of 1e-30 underflows to zero,
  // and huge minus -huge overflows to infinity.
  const Case cases[] = {
      {{1, 1, 1}, {1, 1, 1}},
      {{0, 0, 0}, {0, -1e-30f, 0}},
      {{0, 0, 0}, {7 * tiny, 1, 0}},
      {{0, 0, 0}, {tiny, -1, tiny}},
      {{-huge, 0, 0}, {huge, 0, 0}},
      {{-huge, -huge, -huge}, {huge, huge, huge}},
      {{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
    const Camera& camera =
        *newCamera(c.position.x, c.position.y, c.position.z, c.target.x, c.target.y, c.target.z);
    EXPECT_TRUE(finiteUnit(camera.forward));
    EXPECT_TRUE(finiteUnit(camera.up));
    EXPECT_TRUE(finiteUnit(camera.right));
  }
}

// The first sight line runs along x, so its axes differ from those of construction, and a reset to
// the latter would show up here.
TEST_F(CameraTest, TargetMovedOntoThePositionKeepsTheLastAxes) {
  Camera& camera = *newCamera(0, 0, 0, 100, 0, 0);
  place(*camera.target, 0, 0, 0);
  computeAxes(camera);
  expectAxes(camera, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
}

class ProjectionTest : public SceneModelTest {
 protected:
  // The centre of the 320 x 200 modes unless a case says otherwise.
  ProjectionCentre centre{160, 100};

  // The screen position is preset to values off the screen, so a caller can tell whether project
  // wrote to it.
  ScenePoint& projected(const Vector3& view) {
    ScenePoint& point = *newScenePoint(0, 0, 0);
    point.view = view;
    point.screenX = 1234;
    point.screenY = -4321;
    project(point, centre);
    return point;
  }
};

TEST_F(ProjectionTest, DefaultCameraInBothScreenSizes) {
  struct Case {
    int16_t centreX, centreY;
    Vector3 world;
    int16_t x, y;
  };
  // The offset is view * 256 / depth, and screen y grows downwards: at depth 1024, x 64 gives 160
  // + 16 = 176 and y 32 gives 100 - 8 = 92.
  const Case cases[] = {
      {160, 100, {0, 0, 0}, 160, 100},
      {160, 100, {64, 32, 0}, 176, 92},
      {320, 240, {0, 0, 0}, 320, 240},
      {320, 240, {64, 32, 0}, 336, 232},
  };
  currentCamera = newCamera(0, 0, -1024, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centreX << " " << c.world.x);
    centre = {c.centreX, c.centreY};
    ScenePoint& point = *newScenePoint(c.world.x, c.world.y, c.world.z);
    toCamera(point, centre);
    expectExact(point.view, {c.world.x, c.world.y, 1024});
    EXPECT_EQ(point.screenX, c.x);
    EXPECT_EQ(point.screenY, c.y);
  }
}

// With forward along x, right is (0, 0, -1), so world z -20 becomes view x 20 and world x 512
// becomes the depth.
TEST_F(ProjectionTest, CameraTransformUsesTheCurrentCamerasAxes) {
  currentCamera = newCamera(0, 0, 0, 100, 0, 0);
  ScenePoint& point = *newScenePoint(512, 10, -20);
  toCamera(point, centre);
  expectNear(point.view, {20, 10, 512});
}

TEST_F(ProjectionTest, OffsetsTruncateTowardZero) {
  struct Case {
    Vector3 view;
    int16_t x, y;
  };
  // The offset is truncated before the centre is added: -0.5 becomes 0 and leaves 160, whereas
  // truncating 159.5 would give 159.
  const Case cases[] = {
      {{-1, 0, 256}, 159, 100}, {{-0.5f, 0, 256}, 160, 100},    {{0.99f, -0.99f, 256}, 160, 100},
      {{1, -1, 256}, 161, 101}, {{-3.75f, 2.5f, 512}, 159, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.x << "," << c.view.y);
    const ScenePoint& point = projected(c.view);
    EXPECT_EQ(point.screenX, c.x);
    EXPECT_EQ(point.screenY, c.y);
  }
}

TEST_F(ProjectionTest, PointAtOrBehindTheEyeKeepsItsScreenPosition) {
  // NaN compares false with everything, so a check for z <= 0 alone would let it through to the
  // division.
  for (float z : {0.0f, -0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(z);
    const ScenePoint& point = projected({3, 4, z});
    EXPECT_EQ(point.screenX, 1234);
    EXPECT_EQ(point.screenY, -4321);
  }
}

// Offsets beyond any integer range, and NaN ones, land far off the screen.
TEST_F(ProjectionTest, UnrepresentableOffsetsLandOffTheScreen) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const Vector3 views[] = {
      {1e30f, -1e30f, 1}, {-1e30f, 1e30f, 1}, {inf, -inf, 1},
      {nan, nan, 1},      {1, -1, tiny},      {1e20f, 1e20f, 3e-5f},
  };
  for (const int16_t centreX : {160, 320}) {
    centre = {centreX, static_cast<int16_t>(centreX == 160 ? 100 : 240)};
    for (const Vector3& view : views) {
      SCOPED_TRACE(testing::Message() << centreX << " " << view.x << "," << view.z);
      const ScenePoint& point = projected(view);
      EXPECT_TRUE(point.screenX < 0 || point.screenX > 2 * centreX);
      EXPECT_TRUE(point.screenY < 0 || point.screenY > 2 * centre.y);
    }
  }
}

// Offsets within the 32-bit range keep their low 16 bits, added in 16 bits.
TEST_F(ProjectionTest, LargeOffsetsWrapInSixteenBits) {
  // 65546 keeps 10 in its low 16 bits, giving 160 + 10 and, with y subtracted, 100 + 10.
  const ScenePoint& point = projected({65536 + 10, -(65536 + 10), 256});
  EXPECT_EQ(point.screenX, 170);
  EXPECT_EQ(point.screenY, 110);
  const ScenePoint& edge = projected({32767 - 160, 0, 256});
  EXPECT_EQ(edge.screenX, 32767);
  // One more than the edge case: 32608 + 160 is 32768, which wraps to -32768.
  const ScenePoint& wrapped = projected({32768 - 160, 0, 256});
  EXPECT_EQ(wrapped.screenX, -32768);
}

}  // namespace
