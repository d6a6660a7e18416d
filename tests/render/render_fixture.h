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
#include "pc/test_machine.h"
#include "render/textured.h"
#include "scene/face.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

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

  // A vertex in front of the eye, projected to (x, y).
  static ScenePoint* at(int16_t x, int16_t y, int16_t shade = 0, int32_t texU = 0,
                        int32_t texV = 0) {
    ScenePoint* p = newScenePoint(0.0f, 0.0f, 0.0f);
    p->view = {0.0f, 0.0f, 1.0f};
    p->screenX = x;
    p->screenY = y;
    p->shade = shade;
    p->texU = texU;
    p->texV = texV;
    return p;
  }

  // A face over three vertices, with a normal point of its own.
  static Face* faceOf(ScenePoint* a, ScenePoint* b, ScenePoint* c, int16_t mode = 5) {
    Face* face = storeFace();
    *face = Face{a, b, c, newScenePoint(0.0f, 0.0f, -1.0f), nullptr, mode};
    return face;
  }

  std::unique_ptr<pc::TestMachine> machine_;
};

// The screen modes by the path they draw on: the FrameBuffer, the kit with
// 32-bit pixels, the kit with palette indices.
inline const int16_t kDrawingModes[] = {kModeVga, kModeSvga320, kModeSvga640};
