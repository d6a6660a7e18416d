// The real scene and image files made by others, read in place.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "formats/tga.h"
#include "reader_fixture.h"
#include "scene/mesh_object.h"

namespace formats_test {
namespace {

namespace fs = std::filesystem;

// The folder is fixed when the tests are built. It is looked up after the base set-up has changed
// directory, so a relative path would be taken from the tests folder.
const fs::path kData = TROVAK_SHARED_DATA;

class SharedDataTest : public ReaderTest {
 protected:
  void SetUp() override {
    // The fixture's set-up first, so that its tear-down, which runs after a
    // skip too, finds the state it restores.
    ReaderTest::SetUp();
    // Without the folder the tests are skipped, not failed, and skipping in SetUp keeps the test
    // body from running.
    if (!fs::is_directory(kData)) GTEST_SKIP() << "no shared data at " << kData;
  }
};

struct MeshHeader {
  int vertices, faces;
};

// The counts of every Tri-mesh header, as the file states them.
std::vector<MeshHeader> meshHeaders(const fs::path& path) {
  // Opened as binary, so the text is searched exactly as stored.
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Finds the headers without using the reader under test, which makes the expected counts
  // independent of it. "Tri-mesh, Vertices: 8 Faces: 12" gives 8 and 12, with any amount of white
  // space, even line breaks, between the parts.
  const std::regex header(R"(Tri-mesh,\s+Vertices:\s*(\d+)\s+Faces:\s*(\d+))");
  std::vector<MeshHeader> headers;
  // A default-made iterator marks the end. The matches point into text, so the numbers are
  // converted while it still exists.
  for (std::sregex_iterator it(text.begin(), text.end(), header), end; it != end; ++it) {
    headers.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
  }
  return headers;
}

TEST_F(SharedDataTest, EveryScenePrintsTheCountsOfItsOwnHeaders) {
  int scenes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kData / "asc")) {
    const std::string name = entry.path().filename().string();
    const std::vector<MeshHeader> headers = meshHeaders(entry.path());
    // A scene without a recognised header would leave nothing to compare, so it fails here.
    ASSERT_FALSE(headers.empty()) << name;
    std::string expected;
    for (const MeshHeader& h : headers) {
      expected += "Object has " + std::to_string(h.vertices) + " vertices\n";
      expected += "Object has " + std::to_string(h.faces) + " faces\n";
    }
    for (int16_t mode : {3, 9}) {
      // One test reads many scenes, so the model, the table and scratchPoint are reset before each
      // read as in SetUp.
      releaseMaterialTable();
      releaseSceneModel();
      scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
      std::unique_ptr<pc::DosFile> file = pc::dosOpen(entry.path().c_str(), false);
      ASSERT_NE(file, nullptr) << name;
      pc::DosFile emptyMaterialList = textFile("");
      const SceneRead read = readSceneFrom(*file, mode, &emptyMaterialList);
      EXPECT_EQ(read.status, -1) << name << " mode " << mode;
      EXPECT_EQ(read.output, expected) << name << " mode " << mode;
      // Objects without mapping lower mode 9 to 5, while mode 3 is left as it was.
      EXPECT_EQ(read.mode, mode == 9 ? 5 : 3) << name;  // none of the scenes is mapped
      ASSERT_EQ(objectCount(*read.scene), static_cast<int16_t>(headers.size())) << name;
      for (size_t i = 0; i < headers.size(); ++i) {
        const MeshObject& object = *read.scene->objects[i];
        EXPECT_EQ(vertexCount(object), headers[i].vertices) << name << " object " << i;
        EXPECT_EQ(faceCount(object), headers[i].faces) << name << " object " << i;
      }
    }
    ++scenes;
  }
  // An empty folder would skip the loop and pass without having checked anything.
  EXPECT_GT(scenes, 0);
}

TEST_F(SharedDataTest, ImagesAreReadOrRefusedByKind) {
  const struct {
    const char* name;
    int result;
  } cases[] = {
      {"200x32_p_bl_raw.tga", 0},
      {"200x32_p_tl_raw.tga", 0},
      {"200x32_p_bl_raw_origin.tga", 0},
      {"grey.tga", 0},
      {"rgb8.tga", 0},
      {"rgb24_top_left_colormap.tga", 0},
      {"ucm8.tga", -1},
      {"p_16.tga", -1},
      {"p_8.tga", -1},
      {"ccm8.tga", -1},
      {"200x32_p_bl_rle.tga", -1},
      {"200x32_p_tl_rle.tga", -1},
      {"cross_scan_line_truncated.tga", -1},
      {"rgb32_top_left_rle_colormap.tga", -1},
      {"ubw8.tga", -1},
      {"200x32_l_bl_raw.tga", -1},
      {"200x32_rgb_tl_raw.tga", -1},
      {"DATA.TGA", -1},
      {"RGB.TGA", -1},
  };
  for (const auto& c : cases) {
    // A new, zeroed image for every file, so nothing read from the previous one can satisfy the
    // size check.
    TextureImage image{};
    const fs::path path = kData / "tga" / c.name;
    EXPECT_EQ(readTga(path.c_str(), image), c.result) << c.name;
    if (c.result == 0) {
      // An accepted image has one byte per pixel, so 200 by 32 makes 6400. Widening the first
      // factor keeps the product from being worked out as an int.
      EXPECT_EQ(image.pixels.size(), size_t{image.header.width} * image.header.height) << c.name;
    }
  }
}

TEST_F(SharedDataTest, APartialColourMapLeavesTheRestBlack) {
  TextureImage image{};
  ASSERT_EQ(readTga((kData / "tga" / "rgb24_top_left_colormap.tga").c_str(), image), 0);
  ASSERT_EQ(image.header.colourMapLength, 29);
  // The first entry is stored as 04 04 ff (blue, green, red).
  EXPECT_EQ(image.palette[0][0], 63);
  // Components are reduced from 8 bits to 6 by dropping the lowest two: 255 becomes 63 and 4
  // becomes 1. The stored order is reversed as well, so red comes first.
  EXPECT_EQ(image.palette[0][1], 1);
  EXPECT_EQ(image.palette[0][2], 1);
  for (int index = 29; index < 256; ++index) {
    // The three components joined by OR are 0 only if each of them is 0.
    EXPECT_EQ(image.palette[index][0] | image.palette[index][1] | image.palette[index][2], 0);
  }
  // Every pixel uses one of the 29 entries the file supplies, so the black remainder never shows
  // in the picture.
  for (uint8_t pixel : image.pixels) ASSERT_LT(pixel, 29);
}

TEST_F(SharedDataTest, DecodedPixelsMatchTheReferencePicture) {
  // The steps of libpng's simplified interface depend on their order: the version is set before
  // reading begins, which fills in the size, and the format must be chosen before PNG_IMAGE_SIZE
  // works out the buffer.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, (kData / "tga" / "200x32_p.png").c_str()));
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> reference(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means rows packed without gaps, which the index arithmetic below relies on.
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, reference.data(), 0, nullptr));
  const int width = static_cast<int>(png.width);
  const int height = static_cast<int>(png.height);

  for (const char* name :
       {"200x32_p_bl_raw.tga", "200x32_p_tl_raw.tga", "200x32_p_bl_raw_origin.tga"}) {
    TextureImage image{};
    ASSERT_EQ(readTga((kData / "tga" / name).c_str(), image), 0) << name;
    ASSERT_EQ(image.header.width, width) << name;
    ASSERT_EQ(image.header.height, height) << name;
    // This descriptor bit says that the first stored row is the top one. readTga keeps rows in
    // stored order, so the comparison has to allow for it.
    const bool topFirst = (image.header.imageDescriptor & 0x20) != 0;
    int differences = 0;
    for (int row = 0; row < height; ++row) {
      // With the bit clear, rows run from the bottom up: in a picture 32 rows high, stored row 0
      // is compared with picture row 31.
      const int pictureRow = topFirst ? row : height - 1 - row;
      for (int column = 0; column < width; ++column) {
        // A pixel is an index into the palette, whereas the reference holds three bytes of colour
        // per pixel.
        const uint8_t* colour = image.palette[image.pixels[row * width + column]];
        const uint8_t* expected = &reference[(pictureRow * width + column) * 3];
        for (int channel = 0; channel < 3; ++channel) {
          // The reference has 8 bits per channel and the palette 6, so the lowest two bits are
          // dropped before comparing. The shift is done before the comparison, without
          // parentheses.
          if (colour[channel] != expected[channel] >> 2) ++differences;
        }
      }
    }
    // Mismatches are counted and reported once per file, so a wrong row order doesn't print
    // thousands of failures.
    EXPECT_EQ(differences, 0) << name;
  }
}

}  // namespace
}  // namespace formats_test
