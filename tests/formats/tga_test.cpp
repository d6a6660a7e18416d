// Reading colour-mapped TGA images: what is kept, what is refused.
#include "formats/tga.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "support/scratch_folder.h"

namespace formats_test {
namespace {

// The parts of a TGA file; bytes() lays them out as the file stores them.
struct TgaFile {
  // The first header byte stores this list's length as one byte, so an ID must stay within 255
  // bytes for header and content to agree.
  std::vector<uint8_t> id;
  uint8_t colourMapType = 1;
  uint8_t imageType = 1;
  uint16_t mapFirst = 0;
  uint16_t mapLength = 256;
  uint8_t entrySize = 24;
  uint16_t xOrigin = 0;
  uint16_t yOrigin = 0;
  uint16_t width = 4;
  uint16_t height = 2;
  uint8_t pixelDepth = 8;
  uint8_t descriptor = 0;
  std::vector<uint8_t> map;     // blue, green, red; zeros up to mapLength entries
  std::vector<uint8_t> pixels;  // index = position when empty
  size_t cutBytes = 0;          // bytes dropped from the end

  // Emits an 18-byte header, then the ID, the colour map and the pixels. With the defaults that
  // makes 18 + 768 + 8 = 794 bytes, the figure behind the cut sizes used in the refusal cases.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    // Low byte first, as TGA stores its words: 256 goes out as 0x00, 0x01.
    auto put16 = [&out](uint16_t v) {
      out.push_back(static_cast<uint8_t>(v));
      out.push_back(static_cast<uint8_t>(v >> 8));
    };
    out.push_back(static_cast<uint8_t>(id.size()));
    out.push_back(colourMapType);
    out.push_back(imageType);
    put16(mapFirst);
    put16(mapLength);
    out.push_back(entrySize);
    put16(xOrigin);
    put16(yOrigin);
    put16(width);
    put16(height);
    out.push_back(pixelDepth);
    out.push_back(descriptor);
    out.insert(out.end(), id.begin(), id.end());
    std::vector<uint8_t> fullMap = map;
    // Pads a short map with zeros and also trims a long one, so the map's size always agrees with
    // the header: 256 entries of 24 bits give 768 bytes, of 16 bits 512.
    fullMap.resize(size_t{mapLength} * entrySize / 8, 0);
    out.insert(out.end(), fullMap.begin(), fullMap.end());
    if (pixels.empty()) {
      for (size_t i = 0; i < size_t{width} * height; ++i) out.push_back(static_cast<uint8_t>(i));
    } else {
      out.insert(out.end(), pixels.begin(), pixels.end());
    }
    // The cut must not exceed the bytes laid out; the subtraction is unsigned and would wrap to a
    // huge size.
    out.resize(out.size() - cutBytes);
    return out;
  }
};

class TgaTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    folder_ = std::make_unique<support::ScratchFolder>("trovak-tga");
  }
  void TearDown() override {
    folder_.reset();
    ReaderTest::TearDown();
  }
  std::string path() const { return *folder_ / "image.tga"; }
  // Opening with "wb" replaces what an earlier call in the same test wrote, so one test can read
  // several variants through the same path. The result is that of readTga: 0 when read, -1 when
  // refused.
  int read(const TgaFile& tga, TextureImage& image) {
    const std::vector<uint8_t> bytes = tga.bytes();
    FILE* out = std::fopen(path().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return readTga(path().c_str(), image);
  }

  std::unique_ptr<support::ScratchFolder> folder_;
};

TEST_F(TgaTest, ColourMapBecomesSixBitRedGreenBlue) {
  TgaFile tga;
  // Entry 1 is blue 255, green 128, red 0; entry 2 is blue 3, green 7, red 252. Each level is
  // divided by 4 without rounding, so 7 becomes 1 and 3 becomes 0, and the order turns to red,
  // green, blue.
  tga.map = {0, 0, 0, 255, 128, 0, 3, 7, 252};
  TextureImage image{};
  ASSERT_EQ(read(tga, image), 0);
  EXPECT_EQ(image.palette[1][0], 0);
  EXPECT_EQ(image.palette[1][1], 32);
  EXPECT_EQ(image.palette[1][2], 63);
  EXPECT_EQ(image.palette[2][0], 63);
  EXPECT_EQ(image.palette[2][1], 1);
  EXPECT_EQ(image.palette[2][2], 0);
}

TEST_F(TgaTest, PixelsStayInFileOrderAndTheHeaderAsRead) {
  TgaFile tga;
  tga.width = 64;
  tga.height = 64;
  tga.xOrigin = 3;
  tga.yOrigin = 64;
  // Neither the descriptor nor the origin may reorder the rows: the first row still starts at 0,
  // where a vertical flip would put 63 * 64 % 256 = 192 there.
  tga.descriptor = 0x20;
  TextureImage image{};
  ASSERT_EQ(read(tga, image), 0);
  ASSERT_EQ(image.pixels.size(), 4096u);
  for (size_t i = 0; i < image.pixels.size(); ++i) ASSERT_EQ(image.pixels[i], i % 256);
  EXPECT_EQ(image.header.width, 64);
  EXPECT_EQ(image.header.height, 64);
  EXPECT_EQ(image.header.xOrigin, 3);
  EXPECT_EQ(image.header.yOrigin, 64);
  EXPECT_EQ(image.header.imageDescriptor, 0x20);
  EXPECT_EQ(image.header.colourMapLength, 256);
}

TEST_F(TgaTest, ImageIdIsKept) {
  TgaFile tga;
  tga.id = {'h', 'e', 'l', 'l', 'o'};
  TextureImage image{};
  ASSERT_EQ(read(tga, image), 0);
  EXPECT_EQ(image.imageId, tga.id);
  // Shows that the five ID bytes were stepped over; pixels read five bytes early would have 0 at
  // this position.
  EXPECT_EQ(image.pixels[5], 5);

  // The same image is passed again, so the ID from the first read must be replaced, not left
  // behind.
  tga.id.clear();
  ASSERT_EQ(read(tga, image), 0);
  EXPECT_TRUE(image.imageId.empty());
}

TEST_F(TgaTest, ImagesOfSixtyFourKilobytesAndMoreAreReadWhole) {
  TgaFile tga;
  // 256 * 256 is 65536, one more than 16 bits can hold; a 16-bit pixel count would wrap to 0.
  tga.width = 256;
  tga.height = 256;
  TextureImage image{};
  ASSERT_EQ(read(tga, image), 0);
  ASSERT_EQ(image.pixels.size(), 65536u);
  EXPECT_EQ(image.pixels[65535], 255);
}

TEST_F(TgaTest, RefusedFiles) {
  struct Case {
    const char* what;
    TgaFile tga;
  };
  // Each case starts from the readable default file and changes only what it names, so a refusal
  // can be put down to that change.
  auto with = [](auto change) {
    TgaFile tga;
    change(tga);
    return tga;
  };
  const Case cases[] = {
      {"run-length encoded", with([](TgaFile& t) { t.imageType = 9; })},
      {"true colour", with([](TgaFile& t) {
         t.imageType = 2;
         t.mapLength = 0;
       })},
      {"greyscale", with([](TgaFile& t) {
         t.imageType = 3;
         t.mapLength = 0;
       })},
      {"16-bit colour map", with([](TgaFile& t) { t.entrySize = 16; })},
      {"32-bit colour map", with([](TgaFile& t) { t.entrySize = 32; })},
      {"16-bit pixels", with([](TgaFile& t) { t.pixelDepth = 16; })},
      {"header cut short", with([](TgaFile& t) { t.cutBytes = 8 + 768 + 4 + 8; })},
      {"image ID cut short", with([](TgaFile& t) {
         t.id.assign(5, 'i');
         // Drops the pixels, the map and three of the five ID bytes, leaving the header whole.
         t.cutBytes = 8 + 768 + 3;
       })},
      {"colour map cut short", with([](TgaFile& t) { t.cutBytes = 8 + 1; })},
      {"one pixel missing", with([](TgaFile& t) { t.cutBytes = 1; })},
      {"size beyond the file", with([](TgaFile& t) {
         t.width = 65535;
         t.height = 65535;
         // One explicit pixel keeps bytes() from generating the 65535 * 65535 that the header
         // claims.
         t.pixels = {1};
       })},
  };
  for (const Case& c : cases) {
    TextureImage image{};
    EXPECT_EQ(read(c.tga, image), -1) << c.what;
  }
  TextureImage image{};
  EXPECT_EQ(readTga((*folder_ / "missing.tga").c_str(), image), -1);
}

TEST_F(TgaTest, ColourMapsOfOtherSizesLandAtTheirIndices) {
  struct Case {
    uint16_t first, length;
    // Both ends are inclusive. Entries that would land past index 255 are dropped: first 250 with
    // 10 entries fills only 250 to 255. The pair -1, -1 matches no index, for an empty map.
    int setFrom, setTo;  // palette indices holding map entries
  };
  const Case cases[] = {
      {0, 29, 0, 28},
      {250, 10, 250, 255},
      {0, 300, 0, 255},
      {10, 0, -1, -1},
  };
  for (const Case& c : cases) {
    TgaFile tga;
    tga.mapFirst = c.first;
    tga.mapLength = c.length;
    tga.colourMapType = 0;  // not examined
    // Every stored level is 255, which reads back as 63, so filled entries stand out from the
    // untouched ones at 0.
    tga.map.assign(size_t{c.length} * 3, 0xFF);
    tga.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    TextureImage image{};
    ASSERT_EQ(read(tga, image), 0) << c.first << "+" << c.length;
    for (int index = 0; index < 256; ++index) {
      const uint8_t level = index >= c.setFrom && index <= c.setTo ? 63 : 0;
      ASSERT_EQ(image.palette[index][0], level) << c.first << "+" << c.length << " at " << index;
      ASSERT_EQ(image.palette[index][2], level) << c.first << "+" << c.length << " at " << index;
    }
    // Surplus map entries must still be skipped in the file: of 300 entries, the last 44 take 132
    // bytes, and stopping after 256 would yield 0xFF instead of these pixels.
    EXPECT_EQ(image.pixels, tga.pixels) << c.first << "+" << c.length;
  }
}

}  // namespace
}  // namespace formats_test
