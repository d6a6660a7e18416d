// Lambert lighting of faces and the colour values, shades and light levels
// handed to the rasterisers.
#include "render/lighting.h"
#include "render/textured.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/tga.h"
#include "render_fixture.h"
#include "scene/scene.h"

namespace {

struct Light {
  float x, y, z;
};

// What the textured drawing hands to the texture rasteriser.
int texturedCalls = 0;
int32_t texturedLevel = -1;
void recordTextured(const Face&, const TextureImage&, int32_t level) {
  ++texturedCalls;
  texturedLevel = level;
}

// A face at the world origin facing -z (toward the default eye), projected to
// (10, 10), (20, 10), (10, 20); its corners' vertex normals face -z as well
// unless told otherwise.
class LightingTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    useMode(kModeVga);
    currentScene = createScene();
    texturedCalls = 0;
    texturedLevel = -1;
    TexturedTriangleRoutine = recordTextured;
  }
  static void addLights(const std::vector<Light>& lights) {
    for (const Light& l : lights) addLight(*currentScene, l.x, l.y, l.z);
  }
  static Face& face(int16_t mode, float vertexNormalZ = -1.0f) {
    Face& f = *faceOf(at(10, 10), at(20, 10), at(10, 20), mode);
    for (ScenePoint* corner : {f.vertexA, f.vertexB, f.vertexC}) {
      corner->normalPoint = newScenePoint(0.0f, 0.0f, vertexNormalZ);
    }
    return f;
  }
  // A pixel inside the triangle.
  static uint32_t inside() { return pixel(11, 11); }
};

struct LightCase {
  const char* name;
  std::vector<Light> lights;
  float intensity;
  uint32_t colour;
  int32_t level;
};

const LightCase kLightCases[] = {
    {"no light", {}, 0.2f, 51, 6},
    {"straight in front", {{0, 0, -100}}, 1.0f, 255, 31},
    {"behind", {{0, 0, 100}}, 0.2f, 51, 6},
    {"at 90 degrees", {{100, 0, 0}}, 0.2f, 51, 6},
    {"exactly at the corner", {{0, 0, 0}}, 0.2f, 51, 6},
    {"one at 60 degrees", {{86.60254f, 0, -50}}, 0.7f, 178, 21},
    {"two at 60 degrees, capped", {{86.60254f, 0, -50}, {-86.60254f, 0, -50}}, 1.0f, 255, 31},
    {"behind and in front", {{0, 0, 100}, {0, 0, -5}}, 1.0f, 255, 31},
};

TEST_F(LightingTest, LambertSumFlatColourGouraudShadesAndTextureLevel) {
  TextureImage texture{};
  for (const LightCase& c : kLightCases) {
    SCOPED_TRACE(c.name);
    currentScene->lights.clear();
    addLights(c.lights);
    clearFrame(Display.FrameBuffer);

    Face& flat = face(3);
    EXPECT_NEAR(lambertSum(*flat.vertexA, *flat.normalPoint), c.intensity, 1e-6f);
    drawFlat(flat);
    EXPECT_EQ(inside(), c.colour);

    Face& gouraud = face(5);
    drawGouraud(gouraud);
    for (const ScenePoint* corner : {gouraud.vertexA, gouraud.vertexB, gouraud.vertexC}) {
      EXPECT_EQ(corner->shade, static_cast<int16_t>(c.colour));
    }
    EXPECT_EQ(inside(), c.colour);

    Face& textured = face(9);
    textured.texture = &texture;
    drawTextured(textured);
    EXPECT_EQ(texturedLevel, c.level);
    // Mode 10 is at full brightness whatever the lights.
    textured.shadingMode = 10;
    drawTextured(textured);
    EXPECT_EQ(texturedLevel, 31);
  }
}

TEST_F(LightingTest, Mode6LightsTheCornersWithTheFaceNormal) {
  addLights({{0, 0, -100}});
  // The vertex normals face away from the light, the face normal toward it.
  Face& vertexNormals = face(5, 1.0f);
  drawGouraud(vertexNormals);
  EXPECT_EQ(vertexNormals.vertexA->shade, 51);
  EXPECT_EQ(inside(), 51u);
  Face& faceNormal = face(6, 1.0f);
  drawGouraud(faceNormal);
  EXPECT_EQ(faceNormal.vertexA->shade, 255);
  EXPECT_EQ(inside(), 255u);
}

TEST_F(LightingTest, GouraudShadesFollowTheLightDirectionAtEachCorner) {
  // A light right in front of corner A only: A sees it along its normal, B
  // and C at an angle.
  addLights({{0, 0, -10}});
  Face& f = face(5);
  f.vertexB->world = {10, 0, 0};
  f.vertexC->world = {0, 10, 0};
  drawGouraud(f);
  EXPECT_EQ(f.vertexA->shade, 255);
  // 0.2 + 1 / sqrt(2) = 0.907..., times 255.
  EXPECT_EQ(f.vertexB->shade, 231);
  EXPECT_EQ(f.vertexC->shade, 231);
}

TEST_F(LightingTest, TexturedFaceWithoutTextureIsShadedAsGouraud) {
  addLights({{0, 0, -100}});
  for (int16_t mode : {9, 10}) {
    SCOPED_TRACE(mode);
    clearFrame(Display.FrameBuffer);
    // Lit through its vertex normals (255), not its face normal (51).
    Face& f = face(mode);
    f.normalPoint->world = {0, 0, 1};
    drawTextured(f);
    EXPECT_EQ(texturedCalls, 0);
    EXPECT_EQ(f.vertexA->shade, 255);
    EXPECT_EQ(inside(), 255u);
  }
}

TEST_F(LightingTest, WireframeDrawsTheThreeEdges) {
  drawWireframe(face(2));
  // Row 10 from A to B, the column from C up to A, the diagonal B to C.
  EXPECT_EQ(pixel(10, 10), 255u);
  EXPECT_EQ(pixel(20, 10), 255u);
  EXPECT_EQ(pixel(10, 20), 255u);
  EXPECT_EQ(pixel(15, 15), 255u);
  EXPECT_EQ(pixel(12, 12), 0u);
  EXPECT_EQ(pixels().size(), 11u + 10u + 9u);
}

}  // namespace
