// A fresh scene model for every test: empty stores, built tables and a
// scratch point at (0, 0, 1) as start-up makes it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "scene/vector3.h"

class SceneModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseSceneModel();
    buildTrigTables();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  }
  void TearDown() override { releaseSceneModel(); }
};

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectExact(const Vector3& actual, const Vector3& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}
