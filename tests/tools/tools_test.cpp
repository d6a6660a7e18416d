// The rules of the sample-making tools: the lighting table, the Gouraud
// palette, the sample geometry as the viewer reads and culls it, the frame
// comparison, and that the committed samples are what the tools make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/frame_compare.h"
#include "../../tools/litetable_rule.h"
#include "../../tools/phong_ramp.h"
#include "../../tools/sample_geometry.h"
#include "../../tools/sample_textures.h"
#include "../../tools/tga_palette.h"
#include "app/program_state.h"
#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "pc/pc.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace {

// The closing slash lets the tests append a bare file name.
const std::string kSamples = std::string(TROVAK_SOURCE_DIR) + "/samples/";

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, so a missing sample shows up as a failed comparison.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LiteTableRule, NearestColourAtEachLevel) {
  litetable::Palette6 palette{};
  // White everywhere first, so that only the entries set below compete for dark colours. Colour 0
  // stays white, and at full level the many white entries tie, which gives the expected index 0.
  for (auto& entry : palette) entry = {63, 63, 63};
  palette[5] = {0, 0, 0};
  // One step of red away from entry 9: colour 12 at level 16 is 40 x 16 / 32 = 20 red, so entry 9
  // must win over this lower index.
  palette[2] = {21, 10, 0};
  palette[9] = {20, 10, 0};
  palette[12] = {40, 20, 0};
  palette[3] = {10, 10, 10};
  palette[7] = {10, 10, 10};
  const struct {
    int colour, level, index;
  } cases[] = {
      {12, 0, 5},                 // level 0: everything is black
      {0, 0, 5},    {12, 16, 9},  // half of (40, 20, 0) is (20, 10, 0) exactly
      {12, 32, 12},               // full level: the colour itself
      {7, 32, 3},                 // ties go to the lowest index
      {0, 32, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(litetable::nearestIndex(palette, c.colour, c.level), c.index)
        << "colour " << c.colour << " level " << c.level;
  }
  const std::vector<uint8_t> table = litetable::buildTable(palette);
  // Levels run from 0 to 32 inclusive, hence 33 rows of 256 bytes, 8448 in all.
  ASSERT_EQ(table.size(), 33u * 256u);
  EXPECT_EQ(table[16 * 256 + 12], 9);  // row l starts at l x 256
  EXPECT_EQ(table[32 * 256 + 7], 3);
}

TEST(PhongPalette, ThreeHeaderLinesThenARampFromBlackToWhite) {
  std::istringstream text(phong::paletteText(70, 130, 255));
  std::string line;
  // The header has to be consumed by lines, as the number extraction below would stop at its first
  // word.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(std::getline(text, line));
  // Starting at -1 lets the first entry, whose sum must be 0, pass the not-darker-than-before
  // check.
  int previous = -1, entries = 0, r, g, b;
  // The loop ends at the first text that is not a number, so a malformed entry shows up as a count
  // below 256.
  while (text >> r >> g >> b) {
    for (int v : {r, g, b}) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 255);
    }
    EXPECT_GE(r + g + b, previous) << "entry " << entries;
    if (entries == 0) {
      EXPECT_EQ(r + g + b, 0);
    }
    previous = r + g + b;
    ++entries;
  }
  EXPECT_EQ(entries, 256);
  // No channel exceeds 255, so a sum of 765 can only be pure white.
  EXPECT_EQ(previous, 3 * 255);
}

TEST(FrameCompare, ListsDifferingPixelsInRowOrder) {
  // Three pixels wide and two high. The frames differ at indices 1 and 5, which are (1, 0) and (5
  // % 3, 5 / 3) = (2, 1).
  frames::Frame a{3, 2, {1, 2, 3, 4, 5, 6}};
  frames::Frame b{3, 2, {1, 9, 3, 4, 5, 7}};
  const std::vector<frames::Difference> found = frames::differences(a, b);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].x, 1);
  EXPECT_EQ(found[0].y, 0);
  EXPECT_EQ(found[1].x, 2);
  EXPECT_EQ(found[1].y, 1);
  EXPECT_EQ(found[1].second, 7u);
  EXPECT_TRUE(frames::differences(a, a).empty());
}

TEST(FrameCompare, PlacedRepeatsEachPixelOnBlack) {
  const frames::Frame small{2, 1, {0xA, 0xB}};
  // The first two numbers place the top left corner at (1, 1), the last two repeat each pixel
  // twice across and twice down, so the 2 x 1 frame covers columns 1 to 4 of rows 1 and 2.
  const frames::Frame big = frames::placed(small, {1, 1, 2, 2}, 6, 4);
  EXPECT_EQ(big.pixels, (std::vector<uint32_t>{0, 0,   0,   0,   0,   0,  //
                                               0, 0xA, 0xA, 0xB, 0xB, 0,  //
                                               0, 0xA, 0xA, 0xB, 0xB, 0,  //
                                               0, 0,   0,   0,   0,   0}));
  // What falls outside is cut off.
  EXPECT_EQ(frames::placed(small, {-1, 0, 1, 1}, 2, 1).pixels, (std::vector<uint32_t>{0xB, 0}));
}

TEST(SampleGeometry, LargeScenesHaveTheirFacesAndShowAboutHalf) {
  // 32600 is the largest request checked as a single mesh; the next test starts at 32601, where
  // the scene is split.
  for (int faces : {200, 2000, 20000, 30000, 32600}) {
    for (bool mapped : {false, true}) {
      const samples::Scene scene = samples::largeScene(faces, mapped);
      const samples::Mesh& mesh = scene.meshes.at(0);
      EXPECT_GE(static_cast<int>(mesh.faces.size()), faces);
      EXPECT_LE(mesh.faces.size(), 32767u);  // the reader's counts are 16-bit
      EXPECT_LE(mesh.vertices.size(), 32767u);
      EXPECT_EQ(mesh.mapped, mapped);
      int facing = 0;
      for (const samples::Triangle& face : mesh.faces) {
        EXPECT_TRUE(face.a != face.b && face.b != face.c && face.c != face.a);
        EXPECT_EQ(face.material.empty(), !mapped);
        // One corner is enough: the dot product with the normal is the same for each point of the
        // face's plane.
        const samples::Vec a = mesh.vertices[face.a].position;
        // Counts the faces turned towards an eye at z = -1024. A normal at right angles to the
        // line of sight gives 0 and does not count.
        if (samples::dotProduct(samples::drawnNormal(mesh, face), samples::Vec{0, 0, -1024} - a) >
            0) {
          ++facing;
        }
      }
      // The bounds are 40 and 60 percent in whole numbers: a mesh of 2000 faces needs more than
      // 800 and fewer than 1200 facing the eye.
      EXPECT_GT(facing, static_cast<int>(mesh.faces.size()) * 2 / 5) << faces;
      EXPECT_LT(facing, static_cast<int>(mesh.faces.size()) * 3 / 5) << faces;
    }
  }
}

TEST(SampleGeometry, LargerScenesAreRingsWhoseCountsStayWithinSixteenBits) {
  for (int faces : {32601, 70000, 250000}) {
    for (bool mapped : {false, true}) {
      const samples::Scene scene = samples::largeScene(faces, mapped);
      // Rounds up to meshes of at most 21500 requested faces: 32601 needs 2, 70000 needs 4 and
      // 250000 needs 12.
      EXPECT_EQ(scene.meshes.size(), static_cast<size_t>((faces + 21499) / 21500)) << faces;
      size_t total = 0;
      for (const samples::Mesh& mesh : scene.meshes) {
        // Faces, vertices and the normal points of both: the viewer's counts.
        EXPECT_LE(mesh.faces.size() + mesh.vertices.size(), 32767u) << faces;
        EXPECT_EQ(mesh.mapped, mapped);
        total += mesh.faces.size();
      }
      EXPECT_GE(total, static_cast<size_t>(faces));
      // Rounding up to whole rings may add less than one percent: 70000 requested faces must stay
      // below 70700.
      EXPECT_LT(total, static_cast<size_t>(faces) * 101 / 100);
    }
  }
}

// The samples read by the viewer's own reader, from the samples folder (the
// textured ones load their materials from textures.dat there).
class SampleScenes : public ::testing::Test {
 protected:
  // The working directory moves to the samples so that relative names such as textures.dat are
  // found. The old one is kept for TearDown, which runs even when an assertion here fails.
  void SetUp() override {
    resetProgramState();
    previous_ = get_current_dir_name();
    ASSERT_EQ(chdir(kSamples.c_str()), 0);
    buildTrigTables();
    scratchPoint = newScenePoint(0, 0, 1);
  }
  // The working directory belongs to the whole process, so it must be put back for the tests that
  // follow.
  void TearDown() override {
    resetProgramState();
    if (chdir(previous_) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
    free(previous_);
  }
  // Allocated by get_current_dir_name with malloc, hence released with free.
  char* previous_ = nullptr;
};

TEST_F(SampleScenes, ReadAsWrittenAndCulledAsTheToolMeansThem) {
  const struct {
    const char* file;  // the committed sample, or nullptr for a generated scene
    samples::Scene scene;
    int16_t mode;  // shading mode asked for and, after reading, expected
  } cases[] = {
      {"scene.asc", samples::demoScene(), 5},         {"textured.asc", samples::texturedScene(), 9},
      {"small.asc", samples::smallScene(), 9},        {nullptr, samples::largeScene(2000, true), 9},
      {nullptr, samples::largeScene(2000, false), 3},
  };
  for (const auto& c : cases) {
    // Each case starts from a reset program state, so the trig tables and the scratch point that
    // SetUp made are made again. The machine is declared before the files, and so outlives them.
    resetProgramState();
    pc::TestMachine machine;
    buildTrigTables();
    scratchPoint = newScenePoint(0, 0, 1);
    const std::string text = samples::ascText(c.scene);
    // The committed file is the tool's output.
    if (c.file) {
      EXPECT_EQ(fileText(kSamples + c.file), text) << c.file;
    }
    // The reader gets the generated text from memory, so cases with and without a committed file
    // take the same path.
    auto sceneFile = std::make_unique<pc::DosFile>(std::vector<uint8_t>(text.begin(), text.end()));
    const char* label = c.file ? c.file : "generated";
    std::unique_ptr<pc::DosFile> materials;
    // Only the texture mode needs materials. The table is created before readScene is called with
    // the open materials file.
    if (c.mode == 9) {
      createMaterialTable();
      materials = pc::dosOpen("textures.dat", false);
      ASSERT_TRUE(materials);
    }
    // The reader gets a copy, which is then compared with the mode asked for to show that reading
    // left it unchanged.
    int16_t mode = c.mode;
    currentScene = createScene();
    readScene(*currentScene, *sceneFile, materials.get(), mode);
    EXPECT_EQ(mode, c.mode) << label;
    EXPECT_EQ(machine.output().find("Error"), std::string::npos) << machine.output();
    // Fatal on a mismatch, because the loop below indexes the viewer's objects by the tool's mesh
    // numbers.
    ASSERT_EQ(objectCount(*currentScene), static_cast<int16_t>(c.scene.meshes.size()));
    // A scene without lights or cameras gets one default of each.
    EXPECT_EQ(lightCount(*currentScene), std::max<int16_t>(1, c.scene.lights.size()));
    EXPECT_EQ(cameraCount(*currentScene), std::max<int16_t>(1, c.scene.cameras.size()));
    if (c.mode == 9) {
      ASSERT_EQ(materialCount(*MaterialTable), 2);
      EXPECT_EQ(MaterialTable->entries[0]->name, "CHECKER");
    }

    // Each face is drawn from the file's camera exactly when the tool's
    // outward normal faces that camera.
    const ScenePoint& eye = *currentCamera->position;
    for (size_t m = 0; m < c.scene.meshes.size(); ++m) {
      const samples::Mesh& mesh = c.scene.meshes[m];
      const MeshObject& object = *currentScene->objects[m];
      ASSERT_EQ(faceCount(object), static_cast<int16_t>(mesh.faces.size()));
      // In a mode 9 scene a mesh without mapping is expected to fall back to mode 5; in the other
      // cases the object keeps the scene's mode.
      EXPECT_EQ(object.baseMode, (c.mode == 9 && !mesh.mapped) ? 5 : c.mode) << mesh.name;
      for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const Face& face = object.faces[f];
        // The result lands in scratchPoint, which toCorner refers to below, so this call must come
        // before the sum and is repeated for each face.
        difference(eye, object.vertices[face.vertexA]);
        const Vector3& n = face.normalPoint.world;
        const Vector3& toCorner = scratchPoint->world;
        // Summed in double, since for a face seen nearly edge-on the sum is close to zero and
        // coarser rounding could flip its sign.
        const bool viewerDraws = static_cast<double>(n.y) * toCorner.y +
                                     static_cast<double>(n.x) * toCorner.x +
                                     static_cast<double>(n.z) * toCorner.z >
                                 0;
        const samples::Vec a = mesh.vertices[mesh.faces[f].a].position;
        // Mixes the viewer's eye with the tool's vertices, which works only while both use the
        // same world axes.
        const samples::Vec toEye = samples::Vec{eye.world.x, eye.world.y, eye.world.z} - a;
        const bool toolMeans =
            samples::dotProduct(samples::drawnNormal(mesh, mesh.faces[f]), toEye) > 0;
        EXPECT_EQ(viewerDraws, toolMeans) << label << " " << mesh.name << " face " << f;
        if (c.mode == 9 && mesh.mapped) {
          EXPECT_NE(face.texture, nullptr);
        }
      }
    }
  }
}

TEST(SampleFiles, AreWhatTheToolsMake) {
  const samples::Palette palette = samples::sharedPalette();
  // The tools return byte vectors, so the file's characters are converted to compare like with
  // like.
  const auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  EXPECT_EQ(bytes(fileText(kSamples + "CHECKER.TGA")),
            samples::tgaBytes(samples::checkerImage(), palette));
  EXPECT_EQ(bytes(fileText(kSamples + "BRICKS.TGA")),
            samples::tgaBytes(samples::bricksImage(), palette));
  EXPECT_EQ(fileText(kSamples + "textures.dat"), samples::texturesDat());
  EXPECT_EQ(fileText(kSamples + "phong.pal"), phong::paletteText(70, 130, 255));
  litetable::Palette6 palette6;
  // Fatal, as the table below is computed from this palette. It comes from the committed texture
  // rather than from the generator, which ties CHECKER.dat to the file beside it.
  ASSERT_TRUE(litetable::readTgaPalette(kSamples + "CHECKER.TGA", palette6));
  EXPECT_EQ(bytes(fileText(kSamples + "CHECKER.dat")), litetable::buildTable(palette6));
  // Both textures share one palette, the screen palette of the texture modes.
  litetable::Palette6 bricks6;
  ASSERT_TRUE(litetable::readTgaPalette(kSamples + "BRICKS.TGA", bricks6));
  EXPECT_EQ(palette6, bricks6);
}

}  // namespace
