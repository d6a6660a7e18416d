// A fresh emulated PC, display and scene model for each rendering test, with
// helpers that make projected points and faces and read the drawn picture back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "display/palette.h"
#include "display/svga_kit.h"
#include "display/video.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

// A maximal run of pixels of one value on one row, columns x0 to x1.
struct PixelRun {
  int y, x0, x1;
  uint32_t value;
  bool operator==(const PixelRun&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const PixelRun& r) {
  return out << "{row " << r.y << ": " << r.x0 << ".." << r.x1 << " = " << r.value << "}";
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAll();
    machine_ = std::make_unique<pc::TestMachine>();
    releaseSceneModel();
    buildTrigTables();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    makeIn(*newMeshObject(0.0f, 0.0f, 0.0f));
  }
  void TearDown() override {
    releaseSceneModel();
    resetAll();
    machine_.reset();
  }
  static void resetAll() {
    resetDisplayState();
    resetPaletteState();
    TexturedTriangleRoutine = nullptr;
  }

  // The screen mode as start-up sets it up.
  static void useMode(int16_t mode) {
    Display.VideoMode = mode;
    prepareDisplay(mode);
    chooseTexturedTriangleRoutine(mode);
    setVideoMode(mode);
  }

  // The value at a pixel: the FrameBuffer byte in mode 0x13, the draw page's
  // pixel value otherwise.
  static uint32_t pixel(int x, int y) {
    if (Display.VideoMode == kModeVga) return Display.FrameBuffer[Display.RowOffsets[y] + x];
    const uint8_t* at = Display.SvgaDraw.drawBase + y * Display.SvgaDraw.bytesPerLine +
                        x * Display.SvgaDraw.bytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < Display.SvgaDraw.bytesPerPixel; ++i) value |= uint32_t{at[i]} << (8 * i);
    return value;
  }

  // The whole drawing surface's bytes: the FrameBuffer in mode 0x13, the
  // draw page otherwise.
  static std::vector<uint8_t> screen() {
    if (Display.VideoMode == kModeVga) return {Display.FrameBuffer, Display.FrameBuffer + 64000};
    return {Display.SvgaDraw.drawBase,
            Display.SvgaDraw.drawBase +
                size_t{Display.SvgaDraw.bytesPerLine} * Display.SvgaDraw.height};
  }
  static void clearScreen() {
    if (Display.VideoMode == kModeVga) {
      clearFrameBuffer(Display.FrameBuffer);
    } else {
      svgaClearPage(0);
    }
  }

  // Every run of equal non-zero pixels on the screen, top to bottom.
  static std::vector<PixelRun> runs() {
    std::vector<PixelRun> found;
    for (int y = 0; y <= Display.ScreenMaxY; ++y) {
      for (int x = 0; x <= Display.ScreenMaxX; ++x) {
        const uint32_t value = pixel(x, y);
        if (value == 0) continue;
        if (!found.empty() && found.back().y == y && found.back().x1 == x - 1 &&
            found.back().value == value) {
          found.back().x1 = x;
        } else {
          found.push_back({y, x, x, value});
        }
      }
    }
    return found;
  }

  // Every non-zero pixel as a run of its own.
  static std::vector<PixelRun> pixels() {
    std::vector<PixelRun> found;
    for (const PixelRun& run : runs()) {
      for (int x = run.x0; x <= run.x1; ++x) found.push_back({run.y, x, x, run.value});
    }
    return found;
  }

  // The object that holds the points and faces the tests make.
  static MeshObject& mesh() { return *mesh_; }
  // Points and faces are made in this object from now on. It has room for
  // every one a test makes, so that none moves.
  static void makeIn(MeshObject& object) {
    mesh_ = &object;
    mesh_->vertices.reserve(kFixtureRecords);
    mesh_->faces.reserve(kFixtureRecords);
    mesh_->normalPoints.reserve(kFixtureRecords);
  }
  static ScenePoint& vertex(uint16_t index) { return mesh_->vertices[index]; }

  // A vertex of the fixture's object in front of the eye, projected to (x, y).
  static ScenePoint* at(int16_t x, int16_t y, int16_t shade = 0, int32_t texU = 0,
                        int32_t texV = 0) {
    EXPECT_LT(mesh_->vertices.size(), kFixtureRecords);
    addVertex(*mesh_, 0.0f, 0.0f, 0.0f);
    ScenePoint* p = &mesh_->vertices.back();
    p->view = {0.0f, 0.0f, 1.0f};
    p->screenX = x;
    p->screenY = y;
    p->shade = shade;
    p->texU = texU;
    p->texV = texV;
    return p;
  }

  // A face of the fixture's object over three of its vertices, its normal
  // (0, 0, -1).
  static Face* faceOf(ScenePoint* a, ScenePoint* b, ScenePoint* c, int16_t mode = 5) {
    EXPECT_LT(mesh_->faces.size(), kFixtureRecords);
    const auto index = [](const ScenePoint* p) {
      return static_cast<uint16_t>(p - mesh_->vertices.data());
    };
    Face& face = mesh_->faces.emplace_back();
    face = Face{index(a), index(b), index(c), mode, nullptr, {}};
    place(face.normalPoint, 0.0f, 0.0f, -1.0f);
    return &face;
  }

  // Gives a vertex of the fixture's object a vertex normal.
  static void setVertexNormal(ScenePoint* p, const Vector3& normal) {
    EXPECT_LT(mesh_->normalPoints.size(), kFixtureRecords);
    p->normalPoint = static_cast<uint32_t>(mesh_->normalPoints.size());
    place(mesh_->normalPoints.emplace_back(), normal.x, normal.y, normal.z);
  }

  static constexpr size_t kFixtureRecords = 32768;
  static inline MeshObject* mesh_ = nullptr;
  std::unique_ptr<pc::TestMachine> machine_;
};

// The screen modes by the path they draw on: the FrameBuffer, the kit with
// 32-bit pixels, the kit with palette indices.
inline const int16_t kDrawingModes[] = {kModeVga, kModeSvga320, kModeSvga640};
