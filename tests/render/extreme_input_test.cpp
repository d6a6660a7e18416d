// Triangles and lines with screen positions anywhere in the 16-bit range, and
// texture coordinates anywhere in the 32-bit range, thrown at every rasteriser:
// nothing may be written outside the screen or the rows of the edge tables.
// And the direct writes on the kit's draw page against the kit's own calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "display/palette.h"
#include "formats/tga.h"
#include "render/rasterisers.h"
#include "render/textured.h"
#include "render_fixture.h"

namespace {

// Stray writes up to this many bytes before or after a block land in its guards and can be
// detected.
constexpr size_t kGuard = 4096;
constexpr uint8_t kGuardByte = 0xA5;

// A block of memory with guard bytes on both sides.
struct Guarded {
  // The whole store starts as guard bytes and only the middle is zeroed, so the inside begins
  // blank between two intact guards.
  explicit Guarded(size_t bytes) : bytes_(bytes), store_(bytes + 2 * kGuard, kGuardByte) {
    std::memset(inside(), 0, bytes);
  }
  uint8_t* inside() { return store_.data() + kGuard; }
  bool guardsIntact() const {
    // One pass checks both sides: i counts through the front guard, and kGuard + bytes_ + i
    // through the one behind the block.
    for (size_t i = 0; i < kGuard; ++i) {
      if (store_[i] != kGuardByte || store_[kGuard + bytes_ + i] != kGuardByte) return false;
    }
    return true;
  }
  size_t bytes_;
  std::vector<uint8_t> store_;
};

// Supplies random corners from one seeded generator. Every method advances it, so changing the
// order of the calls in place changes all the triangles that follow.
class Corners {
 public:
  explicit Corners(uint32_t seed) : random_(seed) {}
  // Near the screen, far off it, or anywhere in the 16-bit range.
  int16_t coordinate() {
    switch (random_() % 3) {
      case 0:
        // Gives -400 to 999, on and around a 320 x 200 screen.
        return static_cast<int16_t>(static_cast<int32_t>(random_() % 1400) - 400);
      case 1:
        // Within 64 of either end of the range: 32704 to 32767, or -32768 to -32705. The sums are
        // unsigned, and the cast to 16 bits brings back the negative values.
        return static_cast<int16_t>(random_() % 2 ? 32767 - random_() % 64
                                                  : -32768 + random_() % 64);
      default:
        return static_cast<int16_t>(random_());
    }
  }
  int32_t textureCoordinate() {
    // Half of the values lie in 0 to 65536 and the other half may be any 32-bit pattern, negative
    // ones included.
    return random_() % 2 ? static_cast<int32_t>(random_() % 65537)
                         : static_cast<int32_t>(random_());
  }
  int16_t shade() {
    // Half are ordinary shades from 0 to 255, the rest any 16-bit value.
    return random_() % 2 ? static_cast<int16_t>(random_() % 256) : static_cast<int16_t>(random_());
  }
  void place(ScenePoint& p) {
    p.screenX = coordinate();
    p.screenY = coordinate();
    p.shade = shade();
    p.texU = textureCoordinate();
    p.texV = textureCoordinate();
  }

 private:
  std::mt19937 random_;
};

TEST_F(RenderTest, ExtremePositionsNeverWriteOutsideTheScreen) {
  struct Path {
    int16_t mode;
    uint8_t bytesPerPixel;  // 0: the FrameBuffer
  };
  const Path paths[] = {{kModeVga, 0}, {kModeSvga320, 4}, {kModeSvga640, 1}};

  TextureImage texture{};
  texture.header.width = 7;
  texture.header.height = 5;
  texture.pixels.assign(35, 9);
  for (auto& entry : texture.palette) entry[0] = entry[1] = entry[2] = 63;
  // A value other than 0 makes lit texels visible against the zeroed bytes past each row's end,
  // which are checked below.
  std::memset(LiteTable, 200, sizeof LiteTable);

  const std::vector<std::function<void(const Face&)>> rasterisers = {
      [](const Face& f) { drawLine(*f.vertexA, *f.vertexB); },
      [](const Face& f) { fillFlatTriangle(f, 200); },
      [](const Face& f) { fillGouraudTriangle(f); },
      [&](const Face& f) { fillTexturedTriangleVga(f, texture, 31); },
      [&](const Face& f) { fillTexturedTriangleSvga(f, texture, 17); },
  };

  ScenePoint a{}, b{}, c{};
  // The face points at a, b and c, so placing new corners in them changes the triangle without
  // rebuilding the face.
  const Face face{&a, &b, &c, nullptr, nullptr, 5};
  uint32_t seed = 1;
  for (const Path& path : paths) {
    SCOPED_TRACE(path.mode);
    resetAll();
    Display.VideoMode = path.mode;
    // All three paths use a 320 x 200 screen, the 640 mode as well, to match the size of the
    // blocks set up below.
    Display.ScreenMaxX = 319;
    Display.ScreenMaxY = 199;
    // The largest offset is 199 * 320 = 63680, which still fits in 16 bits.
    for (int r = 0; r < 200; ++r) Display.RowOffsets[r] = static_cast<uint16_t>(r * 320);
    // Rows of the edge tables beyond the screen are guarded too.
    std::vector<Guarded> tables;
    // Each table has one entry for each of the 200 rows, so an index of -1 or 200 falls into a
    // guard.
    for (int i = 0; i < 4; ++i) tables.emplace_back(200 * sizeof(int32_t));
    for (int i = 0; i < 4; ++i)
      Display.EdgeTables[i] = reinterpret_cast<int32_t*>(tables[i].inside());
    // A kit page with bytes beyond each row's last pixel.
    const uint32_t bytesPerLine = 320u * path.bytesPerPixel + 12u;
    // The VGA block is exactly 320 * 200 bytes. A kit row is 12 bytes longer than its pixels: 1292
    // bytes at 4 bytes a pixel and 332 at 1.
    Guarded screen(path.bytesPerPixel == 0 ? 64000 : bytesPerLine * 200);
    if (path.bytesPerPixel == 0) {
      Display.FrameBuffer = screen.inside();
    } else {
      Display.SvgaDraw = SvgaSurface{screen.inside(), bytesPerLine, path.bytesPerPixel, 320, 200};
    }

    for (size_t which = 0; which < rasterisers.size(); ++which) {
      // Entries 3 and 4 of the list are the VGA and the SVGA textured fills, and each runs only on
      // its own kind of surface. The test goes by position, so reordering the list means changing
      // these two lines.
      if (which == 3 && path.bytesPerPixel != 0) continue;
      if (which == 4 && path.bytesPerPixel == 0) continue;
      Corners corners(seed++);
      for (int i = 0; i < 800; ++i) {
        corners.place(a);
        corners.place(b);
        corners.place(c);
        rasterisers[which](face);
      }
      EXPECT_TRUE(screen.guardsIntact()) << "rasteriser " << which;
      for (const Guarded& table : tables)
        EXPECT_TRUE(table.guardsIntact()) << "rasteriser " << which;
      // The spare bytes at the end of a row lie inside the block, where the guards cannot see
      // them. They started as 0, so any other value is a write past the right edge.
      if (path.bytesPerPixel != 0) {
        for (int y = 0; y < 200; ++y) {
          for (uint32_t i = 320u * path.bytesPerPixel; i < bytesPerLine; ++i) {
            ASSERT_EQ(screen.inside()[y * bytesPerLine + i], 0) << "row " << y;
          }
        }
      }
    }
    // Display still points into the tables and the screen block, which are destroyed when this
    // round ends.
    resetAll();
  }
}

// Every triangle is drawn twice on the same page: first with drawBase set, writing straight to
// memory, then with drawBase null, going through the kit's calls. The two pages must agree in
// every byte.
TEST_F(RenderTest, DirectPageWritesMatchTheKitsOwnCalls) {
  TextureImage texture{};
  texture.header.width = 16;
  texture.header.height = 16;
  texture.pixels.resize(256);
  for (int i = 0; i < 256; ++i) {
    // As 13 is odd, the 256 texels use each palette index exactly once.
    texture.pixels[i] = static_cast<uint8_t>(i * 13);
    texture.palette[i][0] = static_cast<uint8_t>(i % 64);
    texture.palette[i][1] = static_cast<uint8_t>((i * 5) % 64);
    texture.palette[i][2] = static_cast<uint8_t>((i * 11) % 64);
  }
  for (int i = 0; i < 33 * 256; ++i) LiteTable[i] = static_cast<uint8_t>(i * 7 + 1);

  for (int16_t mode : {kModeSvga640, kModeSvga640True}) {
    SCOPED_TRACE(mode);
    useMode(mode);
    uint8_t* const page = Display.SvgaDraw.drawBase;
    ASSERT_NE(page, nullptr);
    const size_t pageBytes = size_t{Display.SvgaDraw.bytesPerLine} * Display.SvgaDraw.height;
    std::mt19937 random(7);
    auto coordinate = [&](int extent) {
      // For an extent of 640 this gives -100 to 739, so triangles cross every edge of the screen.
      return static_cast<int16_t>(static_cast<int32_t>(random() % (extent + 200)) - 100);
    };
    for (int i = 0; i < 60; ++i) {
      ScenePoint* p[3];
      for (ScenePoint*& corner : p) {
        corner = at(coordinate(640), coordinate(480), static_cast<int16_t>(random() % 256),
                    static_cast<int32_t>(random() % 65537), static_cast<int32_t>(random() % 65537));
      }
      const Face& f = *faceOf(p[0], p[1], p[2]);
      const std::function<void()> draws[] = {
          [&] { fillFlatTriangle(f, static_cast<int16_t>(random() % 256)); },
          [&] { fillGouraudTriangle(f); },
          [&] { fillTexturedTriangleSvga(f, texture, static_cast<int32_t>(random() % 32)); },
      };
      for (const auto& draw : draws) {
        // Two of the draws pick a shade or light level from the generator as they run. Putting
        // this copy back before the second run makes both use the same number.
        const std::mt19937 state = random;
        svgaClearPage(0);
        draw();
        // Copied out because the second run clears and reuses this page.
        const std::vector<uint8_t> direct(page, page + pageBytes);
        // Again through svgaPlotPixel and svgaDrawLine.
        random = state;
        svgaClearPage(0);
        Display.SvgaDraw.drawBase = nullptr;
        draw();
        // Put back before the assertion, which leaves the test when it fails, and before the next
        // draw, which has to write directly again.
        Display.SvgaDraw.drawBase = page;
        ASSERT_TRUE(std::equal(direct.begin(), direct.end(), page)) << "triangle " << i;
      }
    }
  }
}

}  // namespace
