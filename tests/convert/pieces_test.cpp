// The converter's pieces against the viewer's own code: numbers as its reader
// reads them, textures as its TGA reader loads them, the fit as its camera
// projects it, its 16-bit limits, and files that appear whole or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "asc_writer.h"
#include "convert_error.h"
#include "convert_fixture.h"
#include "convert_host.h"
#include "decimate.h"
#include "formats/text_scan.h"
#include "formats/tga.h"
#include "host/png_file.h"
#include "image_decoder.h"
#include "materials_file.h"
#include "pc/pc.h"
#include "scene_fit.h"
#include "staged_output.h"
#include "texture_palette.h"
#include "tga_writer.h"
#include "viewer_limits.h"

namespace {

using namespace convert;
using convert_test::ScratchFolder;

// The text becomes a file in memory, so the viewer's own readFloat parses it and not the standard
// library.
float readBack(const std::string& text) {
  pc::DosFile file(std::vector<uint8_t>(text.begin(), text.end()));
  return readFloat(file);
}

TEST(ConvertNumbers, TheViewersReadingGivesEachFloatBackExactly) {
  // The list covers both zeros, fractions without an exact form, a value near the top of the float
  // range and the denormal 1e-40. 16777217 is 2^24 + 1, which a float cannot hold: 16777216 is
  // expected.
  const double values[] = {0.0,    -0.0,   1.0 / 3.0, -2.0 / 7.0, 0.1,      1e-7,      123456.789,
                           1024.0, 3.4e38, -1.5e-30,  1e-40,      16777217, 0.30000001};
  for (double value : values) {
    const std::string text = floatText(value);
    const float expected = static_cast<float>(value);
    const float got = readBack(text);
    // The bytes are compared because == would take -0 for 0 and miss a lost sign.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << value << " written as " << text;
  }
  EXPECT_THROW(floatText(1e39), ConvertError);  // no float holds it
}

// Makes (stacks + 1) * slices vertices and 2 * stacks * slices faces: 8 stacks of 12 slices give
// 108 and 192. Each pole is a whole ring of vertices at practically one point, so the mesh also
// contains faces with almost no area.
Mesh sphereMesh(int stacks, int slices, Point centre, double radius) {
  Mesh mesh;
  mesh.name = "Ball";
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      const double polar = pi * i / stacks, azimuth = 2 * pi * j / slices;
      mesh.vertices.push_back({{centre.x + radius * std::sin(polar) * std::cos(azimuth),
                                centre.y + radius * std::cos(polar),
                                centre.z + radius * std::sin(polar) * std::sin(azimuth)}});
    }
  }
  // The remainder closes the ring: with 12 slices, column 12 of a row is column 0 again, so no
  // second column of vertices is needed at the seam.
  auto at = [slices](int i, int j) { return static_cast<uint32_t>(i * slices + j % slices); };
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      // Two triangles fill each cell. In the top row the second one collapses at the pole, in the
      // bottom row the first.
      mesh.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      mesh.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return mesh;
}

TEST(ConvertFit, TheSceneFillsTheDefaultViewFromEveryDirection) {
  Model model;
  // The balls lie far from the origin and differ in size, so the fit has to move the scene as well
  // as scale it.
  model.meshes.push_back(sphereMesh(8, 12, {5000, -300, 70}, 2.5));
  model.meshes.push_back(sphereMesh(4, 6, {5004, -300, 70}, 1.0));
  model.lights.push_back({"Lamp", {5000, -290, 70}, {}});
  fitToView(model);
  double farthest = 0;
  for (const Mesh& mesh : model.meshes) {
    for (const Vertex& v : mesh.vertices) {
      farthest = std::max(farthest, std::hypot(v.position.x, v.position.y, v.position.z));
    }
  }
  // The distance is measured from the origin: the farthest vertex must lie on the fitted sphere,
  // neither inside it nor beyond.
  EXPECT_NEAR(farthest, fittedRadius(), 1e-9);
  // The sphere of that radius, seen from the default camera 1024 away with
  // the projection scale of 256, reaches 90 pixels from the screen's centre.
  const double r = fittedRadius();
  // The outline of a sphere is where the line of sight touches it, hence the root. It gives r of
  // about 339.6; the plain ratio 256 * r / 1024 would give 360, whose outline reaches about 96
  // pixels.
  EXPECT_NEAR(256.0 * r / std::sqrt(1024.0 * 1024.0 - r * r), 90.0, 1e-9);
  // The light moved with the scene: it was above the meshes' centre.
  EXPECT_GT(model.lights[0].position.y, 0.0);
  EXPECT_TRUE(model.cameras.empty());  // the viewer's default camera is the fitted one
}

// The source's camera looks along the x axis from 100 away. The new one must keep that direction
// but stand 1024 from the target, and the source's own follows it in the list.
TEST(ConvertFit, AFittedCameraComesFirstAlongTheSourcesLineOfSight) {
  Model model;
  model.meshes.push_back(sphereMesh(4, 6, {0, 0, 0}, 10));
  model.cameras.push_back({"Cam", {100, 0, 0}, {0, 0, 0}});
  fitToView(model);
  ASSERT_EQ(model.cameras.size(), 2u);
  EXPECT_NEAR(model.cameras[0].position.x, 1024.0, 1e-9);
  EXPECT_NEAR(model.cameras[0].target.x, 0.0, 1e-9);
  EXPECT_EQ(model.cameras[1].name, "Cam");
}

TEST(ConvertLimits, NamesTheSixteenBitLimitAnObjectGoesBeyond) {
  // Only the counts matter here, so the vertices stay at their defaults and the faces all repeat
  // one triangle.
  auto meshOf = [](size_t vertices, size_t faces) {
    Mesh mesh;
    mesh.name = "Big";
    mesh.vertices.resize(vertices);
    mesh.faces.assign(faces, Triangle{0, 1, 2});
    return mesh;
  };
  const struct {
    size_t vertices, faces;
    const char* problem;  // nullptr: within the limits
  } cases[] = {
      {16000, 16767, nullptr},
      {32768, 100, "32768 vertices"},
      {100, 32768, "32768 faces"},
      {16000, 16768, "32768 normal points"},
  };
  for (const auto& c : cases) {
    Model model;
    model.materials.resize(1);
    model.meshes.push_back(meshOf(c.vertices, c.faces));
    if (c.problem == nullptr) {
      EXPECT_NO_THROW(checkViewerLimits(model));
      continue;
    }
    // The exception is caught by hand because its text is checked: it must give the count, the
    // limit and the option that helps. Reaching ADD_FAILURE means nothing was thrown.
    try {
      checkViewerLimits(model);
      ADD_FAILURE() << c.problem;
    } catch (const ConvertError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
      EXPECT_NE(message.find("at most 32767"), std::string::npos) << message;
      EXPECT_NE(message.find("--decimate"), std::string::npos) << message;
    }
  }
  Model materials;
  // There are no meshes in this model, so the refusal can come only from the number of materials.
  materials.materials.resize(101);
  EXPECT_THROW(checkViewerLimits(materials), ConvertError);
}

TEST(ConvertDecimate, SimplifiesToTheFaceCountKeepingEveryMesh) {
  Model model;
  model.meshes.push_back(sphereMesh(40, 60, {0, 0, 0}, 10));  // 4,800 faces
  model.meshes.push_back(sphereMesh(2, 3, {30, 0, 0}, 1));    // 12 faces
  decimate(model, 1000);
  // The limit is for the whole model, 4,812 faces at first. The large ball must keep more than
  // half of the 1,000, and the small one must not vanish while there is room for it.
  EXPECT_LE(faceTotal(model), 1000u);
  EXPECT_GT(model.meshes[0].faces.size(), 500u);
  EXPECT_GE(model.meshes[1].faces.size(), 1u);
  for (const Mesh& mesh : model.meshes) {
    for (const Triangle& face : mesh.faces) {
      // Removing vertices renumbers the rest, so each corner has to point into its mesh's new,
      // shorter list.
      for (uint32_t corner : face) EXPECT_LT(corner, mesh.vertices.size());
    }
  }
  // One face for two meshes: the larger keeps it, the other goes.
  decimate(model, 1);
  // The second call works on the model already reduced. A mesh left without faces is taken out of
  // the list, not kept empty.
  ASSERT_EQ(model.meshes.size(), 1u);
  EXPECT_EQ(model.meshes[0].faces.size(), 1u);
}

TEST(ConvertTextures, SharedPaletteWithBlackFirstReadByTheViewersTgaReader) {
  // The images start without pixels; the loops add four bytes for each, 8 pixels for the 4 x 2
  // image and 9 for the 3 x 3 one.
  RgbaImage red{4, 2, {}}, blue{3, 3, {}};
  for (int i = 0; i < 8; ++i) red.rgba.insert(red.rgba.end(), {200, 30, 20, 255});
  for (int i = 0; i < 9; ++i) blue.rgba.insert(blue.rgba.end(), {10, 40, 220, 255});
  // Only the red byte of the first pixel changes, giving 255, 40, 220. The odd corner shows later
  // whether the rows came back in the right order.
  blue.rgba[0] = 255;  // the top-left pixel of the blue image is pink-ish
  const QuantisedTextures textures = quantiseTextures({red, blue});
  ASSERT_EQ(textures.images.size(), 2u);
  // Neither image contains black, so entry 0 must have been set aside for it.
  EXPECT_EQ(textures.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));

  ScratchFolder folder;
  convert_test::writeText(folder / "BLUE.TGA", tgaFileBytes(textures.images[1], textures.palette));
  ConvertHost host(folder.path());
  // readTga is given no host and goes through the installed one, so this object must live until
  // the reading is done. The file is also found under a name in lower case.
  InstalledHost installed(host);
  TextureImage image;
  ASSERT_EQ(readTga("blue.tga", image), 0);
  EXPECT_EQ(image.header.width, 3);
  EXPECT_EQ(image.header.height, 3);
  // Rows are stored bottom first: the top-left pixel is the first of the last row.
  const uint8_t topLeft = image.pixels[6];
  const uint8_t other = image.pixels[0];
  // The reader keeps six of eight bits: 255 >> 2 is 63, and times 4 that is 252. The tolerance of
  // 8 below covers this loss and the quantising.
  EXPECT_EQ(image.palette[topLeft][0], textures.palette[topLeft][0] >> 2);
  EXPECT_NEAR(image.palette[topLeft][0] * 4, 255, 8);
  EXPECT_NEAR(image.palette[other][2] * 4, 220, 8);
  EXPECT_NEAR(image.palette[other][0] * 4, 10, 8);
}

TEST(ConvertTextures, LargeImagesShrinkBelowTheViewersSixteenBitPixelCount) {
  const struct {
    int width, height, fittedWidth, fittedHeight;
  } cases[] = {{64, 64, 64, 64},      {256, 255, 256, 255}, {256, 256, 255, 255},
               {1024, 512, 256, 128}, {4000, 10, 256, 1},   {10, 8000, 1, 256}};
  for (const auto& c : cases) {
    int width = 0, height = 0;
    textureSizeFor(c.width, c.height, width, height);
    EXPECT_EQ(width, c.fittedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(height, c.fittedHeight) << c.width << " x " << c.height;
  }

  // A real PNG through FFmpeg's decoder and scaler.
  ScratchFolder folder;
  std::vector<uint8_t> indices(600 * 400);
  // The remainder is the column, so each row has entry 1 in its left 300 pixels and entry 2 in its
  // right 300.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = (i % 600) < 300 ? 1 : 2;
  uint8_t palette[768] = {};
  // An entry takes three bytes: entry 1 starts at 3 with its red, and entry 2 starts at 6 with its
  // blue at 8.
  palette[3] = 250;  // entry 1 red
  palette[8] = 250;  // entry 2 blue
  ASSERT_TRUE(host::writePalettePng(folder / "big.png", 600, 400, indices.data(), 600, palette));
  const std::string bytes = convert_test::fileText(folder / "big.png");
  std::string reason;
  const std::optional<RgbaImage> image =
      decodeTexture(std::vector<uint8_t>(bytes.begin(), bytes.end()), "big.png", reason);
  ASSERT_TRUE(image) << reason;
  EXPECT_LE(image->width * image->height, 65535);
  // The longer side goes from 600 to 256, which brings the height to about 171 and the pixel count
  // well under the limit.
  EXPECT_EQ(image->width, 256);
  EXPECT_NEAR(image->rgba[0], 250, 2);                           // the left half is red
  EXPECT_NEAR(image->rgba[(image->width - 1) * 4 + 2], 250, 2);  // the right half blue
  // Bytes that are no image give an empty result, not an exception.
  EXPECT_FALSE(decodeTexture({1, 2, 3}, "noise.bin", reason));
}

TEST(ConvertOutput, FilesAppearTogetherOrNotAtAll) {
  ScratchFolder folder;
  {
    // The inner block matters: leaving it destroys the output without a commit, and that is what
    // has to undo the folders.
    StagedOutput output(folder / "new/deeper");
    output.write("a.txt", "A");
    // Abandoned: nothing stays, not even the folders it made.
  }
  EXPECT_TRUE(convert_test::listFolder(folder.path()).empty());
  {
    StagedOutput output(folder / "made");
    output.write("a.txt", "A");
    output.write("b.txt", "B");
    // Before the commit a written file must not be visible under its final name.
    EXPECT_FALSE(convert_test::exists(folder / "made/a.txt"));
    output.commit();
  }
  // The listing must hold exactly these two names, so a leftover from the staging would fail here
  // as well.
  EXPECT_EQ(convert_test::listFolder(folder / "made"),
            (std::vector<std::string>{"a.txt", "b.txt"}));
  convert_test::writeText(folder / "file", "not a folder");
  // A file stands where a folder is needed, and the constructor itself refuses, before anything is
  // written.
  EXPECT_THROW(StagedOutput(folder / "file/inside"), ConvertError);
}

TEST(ConvertMaterialList, OursFirstThenTheOtherScenesEntries) {
  const std::vector<MaterialEntry> entries = {{"Wood", "BOX_1.TGA"}, {"Steel", "BOX_2.TGA"}};
  const std::string fresh = materialListText(entries, std::nullopt);
  EXPECT_NE(fresh.find("\"Wood\" BOX_1.TGA\n\"Steel\" BOX_2.TGA\n"), std::string::npos);
  // Converting again into a folder that holds another scene's list too.
  const std::string merged =
      materialListText(entries, fresh + "\"CHECKER\" CHECKER.TGA\r\n\"Wood\" OLD.TGA\n");
  EXPECT_EQ(merged, fresh + "\"CHECKER\" CHECKER.TGA\n\"Wood\" OLD.TGA\n");
  // Read back as the viewer finds entries: comments skipped, several a line.
  const std::vector<MaterialEntry> read =
      materialListEntries("; \"Not\" THIS.TGA\n\"A b\"\n  A.TGA \"C\" C.TGA\n");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "A b");
  EXPECT_EQ(read[0].imageFile, "A.TGA");
  EXPECT_EQ(read[1].name, "C");
  EXPECT_EQ(read[1].imageFile, "C.TGA");
}

}  // namespace
