/*
 * Fills a scene point with marker values, calls place() on it, and checks field by field what was
 * reset and what was left as it was.
 */
#include "scene/scene_point.h"

#include <gtest/gtest.h>

#include "scene_model_fixture.h"

namespace {

using ScenePointTest = SceneModelTest;

TEST_F(ScenePointTest, PlaceSetsPositionAndClearsPivotAndNormalOnly) {
  ScenePoint& point = *newScenePoint(1, 2, 3);
  EXPECT_EQ(point.normalPoint, nullptr);
  ScenePoint& other = *newScenePoint(0, 0, 0);
  // These markers differ from what place() is expected to write, so a field cleared by mistake
  // fails just as a field forgotten does.
  point.view = {7, 8, 9};
  point.origin = {4, 4, 4};
  point.normal = {1, 1, 1};
  point.normalCount = 3;
  point.screenX = 11;
  point.screenY = 12;
  point.texU = 13;
  point.texV = 14;
  point.normalPoint = &other;
  point.shade = 15;

  place(point, -5, 6, 0.5f);
  expectExact(point.world, {-5, 6, 0.5f});
  expectExact(point.local, {-5, 6, 0.5f});
  expectExact(point.origin, {0, 0, 0});
  expectExact(point.normal, {0, 0, 0});
  EXPECT_EQ(point.normalCount, 0);
  expectExact(point.view, {7, 8, 9});
  EXPECT_EQ(point.screenX, 11);
  EXPECT_EQ(point.screenY, 12);
  EXPECT_EQ(point.texU, 13);
  EXPECT_EQ(point.texV, 14);
  EXPECT_EQ(point.normalPoint, &other);
  EXPECT_EQ(point.shade, 15);
}

}  // namespace
