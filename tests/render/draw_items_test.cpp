// What a drawing operation marks as drawn holds every pixel it writes, so
// that clearing and showing only what was drawn leave nothing behind; the
// items of the drawing threads hold their pixels within their boxes, and an
// item drawn band by band is the item drawn whole.
#include "render/draw_items.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "display/palette.h"
#include "display/svga_kit_state.h"
#include "formats/tga.h"
#include "render/lighting.h"
#include "render/plot_dot.h"
#include "render/rasterisers.h"
#include "render/textured.h"
#include "render_fixture.h"

namespace {

// Keeps one face whose three corners are moved for every round, so the face itself is built only
// once. The texture and tables are filled so that lit texels do not come out as colour 0, which
// the checks take as not drawn.
class DrawItemsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    for (ScenePoint*& p : corners_) p = at(0, 0);
    face_ = faceOf(corners_[0], corners_[1], corners_[2]);
    texture_.header.width = 8;
    texture_.header.height = 8;
    texture_.pixels.assign(64, 0);
    // Texels run from 1 to 63 * 3 + 1 = 190, so none is index 0.
    for (int t = 0; t < 64; ++t) texture_.pixels[t] = static_cast<uint8_t>(t * 3 + 1);
    for (int e = 0; e < 256; ++e) texture_.palette[e][0] = texture_.palette[e][1] = 63;
    // i % 255 + 1 gives 1 to 255 and never 0, whatever light level and texel are looked up.
    for (int i = 0; i < 33 * 256; ++i) LiteTable[i] = static_cast<uint8_t>(i % 255 + 1);
    face_->texture = &texture_;
  }

  // Corners near the screen, or one in four far off it.
  void placeCorners(std::mt19937& random) {
    for (ScenePoint* p : corners_) {
      const bool far = random() % 4 == 0;
      // With ScreenMaxX 319 the near range is 440 wide and gives -60 to 379, so corners fall a
      // little outside the screen too. The far range gives -20000 to 19999. Both axes use the same
      // spread.
      const int32_t spread = far ? 40000 : Display.ScreenMaxX + 121;
      p->screenX =
          static_cast<int16_t>(static_cast<int32_t>(random() % spread) - (far ? 20000 : 60));
      p->screenY =
          static_cast<int16_t>(static_cast<int32_t>(random() % spread) - (far ? 20000 : 60));
      p->shade = static_cast<int16_t>(51 + random() % 205);
      p->texU = static_cast<int32_t>(random() % 65537);
      p->texV = static_cast<int32_t>(random() % 65537);
    }
  }

  // The box marked on the surface in use.
  static DrawnBox marked() {
    // The VGA mode has one box for its frame buffer, while each kit page has a box of its own, so
    // the page being drawn on must be asked.
    if (Display.VideoMode == kModeVga) return Display.frameDrawn;
    return SvgaKit.pages[SvgaKit.drawPage].drawn;
  }

  // Every pixel that is not colour 0 lies in the box.
  static void expectWithin(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* what) {
    // The assertion leaves only this helper when it fails, which is why the callers test
    // HasFatalFailure after each round.
    for (int y = 0; y <= Display.ScreenMaxY; ++y) {
      for (int x = 0; x <= Display.ScreenMaxX; ++x) {
        if (pixel(x, y) == 0) continue;
        ASSERT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1)
            << what << ": pixel (" << x << ", " << y << ") outside " << x0 << ".." << x1 << " by "
            << y0 << ".." << y1;
      }
    }
  }

  // A blank surface, however it was drawn on.
  static void blank() {
    // Clearing goes by what is marked, so the whole surface is marked first; otherwise pixels
    // drawn without a mark could survive into the next round.
    markDrawn(0, 0, Display.ScreenMaxX, Display.ScreenMaxY);
    clearFrame(Display.FrameBuffer);
  }

  ScenePoint* corners_[3] = {};
  Face* face_ = nullptr;
  TextureImage texture_{};
};

TEST_F(DrawItemsTest, EveryPixelDrawnLiesInTheBoxMarked) {
  for (int16_t mode : kDrawingModes) {
    SCOPED_TRACE(mode);
    useMode(mode);
    // The fixed seed gives every mode the same sequence on every run, so a failing round can be
    // repeated from its traced number.
    std::mt19937 random(41);
    for (int i = 0; i < 150; ++i) {
      SCOPED_TRACE(i);
      placeCorners(random);
      blank();
      clearFrame(Display.FrameBuffer);
      switch (i % 5) {
        case 0:
          fillFlatTriangle(*face_, static_cast<int16_t>(51 + i % 200));
          break;
        case 1:
          fillGouraudTriangle(*face_);
          break;
        case 2:
          TexturedTriangleRoutine(*face_, texture_, 20);
          break;
        case 3:
          drawLine(*corners_[0], *corners_[1]);
          break;
        case 4:
          plotDot(*corners_[0], 255);
          break;
      }
      const DrawnBox box = marked();
      // A mark covering the whole surface would hold any pixel and make the check below
      // meaningless.
      ASSERT_FALSE(box.whole);
      if (box.empty()) {
        // The range 0..-1 is empty, so a single pixel that is not colour 0 fails.
        expectWithin(0, 0, -1, -1, "nothing marked");
      } else {
        expectWithin(box.x0, box.y0, box.x1, box.y1, "marked");
      }
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(DrawItemsTest, EveryPixelOfAnItemLiesInItsBox) {
  for (int16_t mode : kDrawingModes) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(43);
    for (int i = 0; i < 150; ++i) {
      SCOPED_TRACE(i);
      placeCorners(random);
      blank();
      frame_draw::DrawItem item;
      frame_draw::ItemBox box;
      // The four shading modes take turns: 2 is wireframe, 3 flat, 5 Gouraud and 9 textured, as
      // the switch below pairs them.
      face_->shadingMode = static_cast<int16_t>(std::array{2, 3, 5, 9}[i % 4]);
      // A false result means that the face has no item. The ordinary operation is then run on the
      // blank surface to show that nothing visible was lost by leaving the face out.
      if (!frame_draw::itemOfFace(*face_, item, box)) {
        // The drawing operation draws nothing for it either.
        switch (face_->shadingMode) {
          case 2:
            drawWireframe(*face_);
            break;
          case 3:
            drawFlat(*face_);
            break;
          case 5:
            drawGouraud(*face_);
            break;
          default:
            drawTextured(*face_);
            break;
        }
        expectWithin(0, 0, -1, -1, "no item");
      } else {
        frame_draw::drawItem(item, raster::screenWindow(), Display.EdgeTables);
        expectWithin(box.x0, box.y0, box.x1, box.y1, "item");
      }
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(DrawItemsTest, AnItemDrawnBandByBandIsTheItemDrawnWhole) {
  for (int16_t mode : kDrawingModes) {
    SCOPED_TRACE(mode);
    useMode(mode);
    std::mt19937 random(47);
    // Reads the surface pixel by pixel, so the comparison does not depend on how the mode lays out
    // its memory.
    const auto surface = [] {
      std::vector<uint32_t> all;
      for (int y = 0; y <= Display.ScreenMaxY; ++y) {
        for (int x = 0; x <= Display.ScreenMaxX; ++x) all.push_back(pixel(x, y));
      }
      return all;
    };
    for (int i = 0; i < 150; ++i) {
      SCOPED_TRACE(i);
      placeCorners(random);
      frame_draw::DrawItem item;
      frame_draw::ItemBox box;
      face_->shadingMode = static_cast<int16_t>(std::array{2, 3, 5, 9}[i % 4]);
      // Faces without an item have nothing to compare; the test above covers them.
      if (!frame_draw::itemOfFace(*face_, item, box)) continue;
      blank();
      frame_draw::drawItem(item, raster::screenWindow(), Display.EdgeTables);
      const std::vector<uint32_t> whole = surface();
      // Bands of 1 to 40 rows, each drawn with edge tables of its own.
      blank();
      // The tables are zeroed once per item and then shared by all its bands, so values left by
      // one band must not change what the next one draws.
      std::vector<int32_t> tables[4];
      int32_t* own[4];
      for (int t = 0; t < 4; ++t) {
        tables[t].assign(480, 0);
        own[t] = tables[t].data();
      }
      // Both ends of a band are included and the next starts one row below, so each row is drawn
      // exactly once. From first = 0, a remainder of 9 gives rows 0 to 9 and the next band starts
      // at 10. The last band is cut at the bottom of the screen.
      for (int32_t first = 0; first <= Display.ScreenMaxY;) {
        const int32_t last =
            std::min<int32_t>(first + static_cast<int32_t>(random() % 40), Display.ScreenMaxY);
        frame_draw::drawItem(item, {first, last}, own);
        first = last + 1;
      }
      ASSERT_TRUE(surface() == whole);
    }
  }
}

}  // namespace
