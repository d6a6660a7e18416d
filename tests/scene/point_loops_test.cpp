// The loops that turn and transform all the points of an object give each
// point exactly what the single-point operations give it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "scene/camera.h"
#include "scene/local_frame.h"
#include "scene/normal_point.h"
#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

// The same float, NaN matching any NaN.
bool same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}
bool same(const Vector3& a, const Vector3& b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

// Coordinates of every kind: whole numbers, fractions of every size, signed
// zeros, infinities, NaN, subnormals and the largest floats.
float anyCoordinate(std::mt19937& random) {
  const float special[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e-40f, -3e38f, 3.4e38f};
  switch (random() % 4) {
    case 0:
      return static_cast<float>(static_cast<int32_t>(random() % 2001) - 1000);
    case 1:
      return special[random() % 8];
    case 2:
      return std::bit_cast<float>(static_cast<uint32_t>(random()));
    default:
      return std::ldexp(static_cast<float>(random() % 1000000) / 1e6f - 0.5f,
                        static_cast<int>(random() % 40) - 10);
  }
}

class PointLoopsTest : public SceneModelTest {
 protected:
  // Two sets of the same points, one for the loop and one point by point.
  void makePoints(std::mt19937& random, size_t count) {
    looped.clear();
    single.clear();
    for (size_t i = 0; i < count; ++i) {
      ScenePoint p =
          scenePointAt(anyCoordinate(random), anyCoordinate(random), anyCoordinate(random));
      p.origin = {anyCoordinate(random), anyCoordinate(random), anyCoordinate(random)};
      p.screenX = static_cast<int16_t>(random());
      p.screenY = static_cast<int16_t>(random());
      looped.push_back(p);
      single.push_back(p);
    }
  }
  std::vector<ScenePoint> looped, single;
};

TEST_F(PointLoopsTest, TurningEveryPointIsTurningEachPoint) {
  std::mt19937 random(21);
  for (int round = 0; round < 200; ++round) {
    const auto angle = [&] {
      return static_cast<int16_t>(static_cast<int32_t>(random() % 719) - 359);
    };
    const int16_t x = angle(), y = angle(), z = angle();
    RotationBlock block{sinDeg(x), cosDeg(x), sinDeg(y), cosDeg(y), sinDeg(z), cosDeg(z)};
    if (round % 10 == 0) {
      block = {anyCoordinate(random), anyCoordinate(random), anyCoordinate(random),
               anyCoordinate(random), anyCoordinate(random), anyCoordinate(random)};
    }
    makePoints(random, 50);
    rotateEachXYZBy(looped.data(), looped.size(), block);
    for (ScenePoint& p : single) rotateXYZBy(p, block);
    for (size_t i = 0; i < looped.size(); ++i) {
      ASSERT_TRUE(same(looped[i].local, single[i].local)) << "round " << round << ", point " << i;
      ASSERT_TRUE(same(looped[i].world, single[i].world)) << "round " << round << ", point " << i;
    }
    // Normal points turn alike about the pivot given.
    std::vector<NormalPoint> normals;
    for (const ScenePoint& p : looped) normals.push_back({p.world, p.local});
    const Vector3 pivot = looped[0].origin;
    rotateEachXYZBy(normals.data(), normals.size(), pivot, block);
    for (size_t i = 0; i < normals.size(); ++i) {
      ScenePoint p = looped[i];
      p.origin = pivot;
      rotateXYZBy(p, block);
      ASSERT_TRUE(same(normals[i].local, p.local)) << "round " << round << ", normal " << i;
      ASSERT_TRUE(same(normals[i].world, p.world)) << "round " << round << ", normal " << i;
      NormalPoint one{looped[i].world, looped[i].local};
      rotateXYZBy(one, pivot, block);
      ASSERT_TRUE(same(one.world, p.world)) << "round " << round << ", normal " << i;
    }
  }
}

TEST_F(PointLoopsTest, TransformingEveryPointIsTransformingEachPoint) {
  std::mt19937 random(22);
  for (int round = 0; round < 200; ++round) {
    const ProjectionCentre centre =
        round % 2 ? ProjectionCentre{160, 100} : ProjectionCentre{320, 240};
    // A camera looking at the points from all sides, and now and then axes of
    // any values at all.
    currentCamera = newCamera(anyCoordinate(random), anyCoordinate(random), anyCoordinate(random),
                              static_cast<float>(random() % 200), 0.0f, 0.0f);
    if (round % 8 == 0) {
      currentCamera->right = {anyCoordinate(random), anyCoordinate(random), anyCoordinate(random)};
      currentCamera->up = {anyCoordinate(random), anyCoordinate(random), anyCoordinate(random)};
    }
    makePoints(random, 50);
    toCameraEach(looped.data(), looped.size(), centre);
    for (ScenePoint& p : single) toCamera(p, centre);
    for (size_t i = 0; i < looped.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", point " << i);
      ASSERT_TRUE(same(looped[i].view, single[i].view));
      ASSERT_EQ(looped[i].screenX, single[i].screenX);
      ASSERT_EQ(looped[i].screenY, single[i].screenY);
    }
  }
}

}  // namespace
