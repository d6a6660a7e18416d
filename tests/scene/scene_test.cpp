/*
 * Checks what a scene holds when created, after supplyDefaults(), and as mesh objects are added.
 * The lists are inspected through the count functions and the scene's own arrays, and the current
 * camera through the global currentCamera. Each test starts from a new scene.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"
#include "scene_model_fixture.h"

namespace {

using SceneTest = SceneModelTest;

TEST_F(SceneTest, CreatedEmpty) {
  const Scene& scene = *createScene();
  EXPECT_EQ(objectCount(scene), 0);
  EXPECT_EQ(lightCount(scene), 0);
  EXPECT_EQ(cameraCount(scene), 0);
}

// Defaults are added only for the kinds the file gave none of; the first
// camera becomes the current one.
TEST_F(SceneTest, DefaultsFillOnlyMissingKinds) {
  struct Case {
    int lights;
    int cameras;
  };
  // Covers both kinds missing, one kind missing either way, and none missing, so a default added
  // for the wrong kind shows in the counts.
  const Case cases[] = {{0, 0}, {2, 0}, {0, 3}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lights << " lights, " << c.cameras << " cameras");
    Scene& scene = *createScene();
    for (int i = 0; i < c.lights; ++i) addLight(scene, float(i), 1, 2);
    for (int i = 0; i < c.cameras; ++i) addCamera(scene, float(i), 0, -10, 0, 0, 0);
    supplyDefaults(scene);

    ASSERT_EQ(lightCount(scene), c.lights == 0 ? 1 : c.lights);
    ASSERT_EQ(cameraCount(scene), c.cameras == 0 ? 1 : c.cameras);
    EXPECT_EQ(currentCamera, scene.cameras[0]);
    if (c.lights == 0) {
      // The default light and the default camera stand at the same point, 1024 units before the
      // origin on z.
      expectExact(scene.lights[0]->world, {0, 0, -1024});
    } else {
      for (int i = 0; i < c.lights; ++i) expectExact(scene.lights[i]->world, {float(i), 1, 2});
    }
    if (c.cameras == 0) {
      expectExact(currentCamera->position->world, {0, 0, -1024});
      expectExact(currentCamera->target->world, {0, 0, 0});
      expectNear(currentCamera->forward, {0, 0, 1});
    } else {
      for (int i = 0; i < c.cameras; ++i) {
        expectExact(scene.cameras[i]->position->world, {float(i), 0, -10});
      }
    }
  }
}

TEST_F(SceneTest, MeshObjectsAppendInOrderAtTheWorldOrigin) {
  Scene& scene = *createScene();
  for (int i = 0; i < 5; ++i) {
    MeshObject* object = addMeshObject(scene);
    // Stops the test on a wrong count, because the next lines index objects[i] and follow the
    // pointer.
    ASSERT_EQ(objectCount(scene), i + 1);
    EXPECT_EQ(scene.objects[i], object);
    expectExact(object->originPoint->world, {0, 0, 0});
  }
}

}  // namespace
