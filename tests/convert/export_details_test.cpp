// What a scene file holds beyond the viewer's model, found where the
// viewer's reader met each part, and what the exported files make of it:
// names, each face's material, light colours, lenses, colours spelled in
// material names; scenes with numbers that are not finite and formats whose
// writers do not work are refused.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>

#include "convert_fixture.h"
#include "material_colour.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "viewer_reading.h"

namespace {

using namespace convert_test;

// Lights and a camera before, between and after the objects; names with
// spaces and keywords in them; faces with and without materials; a face
// line the viewer skips; CR LF line ends.
const char* kScene =
    "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n"
    "Named object: \"Lamp one\"\r\nDirect light\r\n"
    "Position:  X: 1 Y: 2 Z: 3\r\nLight color: Red=1 Green=0.5 Blue=0.25\r\n\r\n"
    "Named object: \"Box\"\r\nTri-mesh, Vertices: 4     Faces: 3\r\nVertex list:\r\n"
    "Vertex 0:  X: 0 Y: 0 Z: 0\r\nVertex 1:  X: 1 Y: 0 Z: 0\r\n"
    "Vertex 2:  X: 0 Y: 1 Z: 0\r\nVertex 3:  X: 0 Y: 0 Z: 1\r\nFace list:\r\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nMaterial:\"r255g0b51a0\"\r\nSmoothing:  1\r\n"
    "Face 1:    A:0 B:1 C:9 AB:1 BC:1 CA:1\r\nMaterial:\"SKIPPED\"\r\n"
    "Face 2:    A:0 B:2 C:3 AB:1 BC:1 CA:1\r\nSmoothing:  1\r\n\r\n"
    "Named object: \"Cam\"\r\nCamera (35mm)\r\nPosition:  X: 0 Y: -10 Z: 0\r\n"
    "Target:  X: 0 Y: 0 Z: 0\r\nBank angle: 0 degrees\r\n\r\n"
    "Named object: \"Second\"\r\nTri-mesh, Vertices: 3     Faces: 1\r\nVertex list:\r\n"
    "Vertex 0:  X: 0 Y: 0 Z: 0\r\nVertex 1:  X: 1 Y: 0 Z: 0\r\nVertex 2:  X: 0 Y: 1 Z: 0\r\n"
    "Face list:\r\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nMaterial:\"GREY STONE\"\r\n"
    "Direct light\r\nPosition:  X: 5 Y: 5 Z: 5\r\n";

// Khronos' validator's verdict: true when it has no error to report, or is
// not installed.
bool validGltf(const std::string& folder, const std::string& file, std::string& report) {
  const std::string tests = std::string(TROVAK_SOURCE_DIR) + "/tests/convert";
  if (!exists(tests + "/node_modules/gltf-validator")) return true;
  const RunResult result =
      run(folder, "node " + quoted(tests + "/validate_gltf.mjs") + " " + quoted(file));
  report = result.out + result.err;
  return result.status == 0;
}

TEST(SceneDetails, EachPartGetsTheNameMaterialsColourAndLensTheFileGivesIt) {
  ScratchFolder folder;
  writeText(folder / "parts.asc", kScene);
  const convert::ViewerReading reading(folder / "parts.asc");
  const convert::SceneDetails& details = reading.details();
  EXPECT_EQ(details.objectNames, (std::vector<std::string>{"Box", "Second"}));
  ASSERT_EQ(reading.scene().objects.size(), 2u);
  // The skipped face's material is not counted as anyone's.
  ASSERT_EQ(reading.scene().objects[0]->faces.size(), 2u);
  EXPECT_EQ(details.faceMaterials,
            (std::vector<std::vector<std::string>>{{"r255g0b51a0", ""}, {"GREY STONE"}}));
  // The second light has no name of its own: the name before it is taken by
  // the object "Second".
  EXPECT_EQ(details.lightNames, (std::vector<std::string>{"Lamp one", ""}));
  ASSERT_EQ(details.lightColours.size(), 2u);
  ASSERT_TRUE(details.lightColours[0].has_value());
  EXPECT_EQ(details.lightColours[0]->green, 0.5);
  EXPECT_EQ(details.lightColours[0]->blue, 0.25);
  EXPECT_FALSE(details.lightColours[1].has_value());
  EXPECT_EQ(details.cameraNames, (std::vector<std::string>{"Cam"}));
  ASSERT_EQ(details.cameraLenses.size(), 1u);
  EXPECT_EQ(details.cameraLenses[0], 35.0);
}

// Cut anywhere, or with its quotes, colons and brackets taken out, the file
// is still read as the viewer reads it, and the details come from within it.
TEST(SceneDetails, DamagedFilesGiveWhatTheyHoldAndNothingElse) {
  ScratchFolder folder;
  const std::string scene = kScene;
  std::vector<std::string> damaged;
  for (size_t cut = 0; cut < scene.size(); ++cut) damaged.push_back(scene.substr(0, cut));
  for (const char gone : {'"', ':', '(', ')', '=', '\n'}) {
    std::string copy = scene;
    std::erase(copy, gone);
    damaged.push_back(copy);
  }
  for (const std::string& text : damaged) {
    writeText(folder / "damaged.asc", text);
    try {
      const convert::ViewerReading reading(folder / "damaged.asc");
      const convert::SceneDetails& details = reading.details();
      ASSERT_EQ(details.objectNames.size(), reading.scene().objects.size());
      for (size_t k = 0; k < details.faceMaterials.size(); ++k) {
        EXPECT_EQ(details.faceMaterials[k].size(), reading.scene().objects[k]->faces.size());
        for (const std::string& name : details.faceMaterials[k]) {
          EXPECT_NE(text.find(name), std::string::npos);
        }
      }
      for (const std::string& name : details.objectNames) {
        EXPECT_NE(text.find(name), std::string::npos);
      }
    } catch (const std::exception&) {
      // The reader's own refusal of a cut file.
    }
  }
}

TEST(SceneDetails, TheGltfFileCarriesThemAll) {
  ScratchFolder folder;
  writeText(folder / "parts.asc", kScene);
  const RunResult result = run(folder.path(), convertCommand("parts.asc parts.gltf"));
  ASSERT_EQ(result.status, 0) << result.err;
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string error, warning;
  ASSERT_TRUE(loader.LoadASCIIFromFile(&model, &error, &warning, folder / "parts.gltf")) << error;
  std::string report;
  EXPECT_TRUE(validGltf(folder.path(), "parts.gltf", report)) << report;
  std::vector<std::string> nodes;
  for (const tinygltf::Node& node : model.nodes) nodes.push_back(node.name);
  // The unnamed light gets a name of its own, not the object's.
  EXPECT_EQ(nodes, (std::vector<std::string>{"Box", "Second", "Lamp one", "Light2", "Cam"}));
  std::vector<std::string> materials;
  for (const tinygltf::Material& material : model.materials) materials.push_back(material.name);
  EXPECT_EQ(materials, (std::vector<std::string>{"r255g0b51a0", "Untextured", "GREY STONE"}));
  EXPECT_EQ(model.materials[0].pbrMetallicRoughness.baseColorFactor,
            (std::vector<double>{1.0, 0.0, 51.0 / 255.0, 1.0}));
  ASSERT_EQ(model.lights.size(), 2u);
  EXPECT_EQ(model.lights[0].type, "point");
  EXPECT_EQ(model.lights[0].color, (std::vector<double>{1.0, 0.5, 0.25}));
  EXPECT_EQ(model.lights[1].color, (std::vector<double>{1.0, 1.0, 1.0}));
  // Lighting the centre of the box (0, 0, 0)-(1, 1, 1) as the viewer's
  // light, which does not fall off, lights everything: from (1, 2, 3),
  // 0.25 + 6.25 + 2.25 square units away.
  EXPECT_NEAR(model.lights[0].intensity, 8.75, 1e-6);
  // The scene file's (1, 2, 3) is (1, 3, -2) with y up.
  EXPECT_EQ(model.nodes[2].translation, (std::vector<double>{1.0, 3.0, -2.0}));
  ASSERT_EQ(model.cameras.size(), 1u);
  const tinygltf::PerspectiveCamera& lens = model.cameras[0].perspective;
  // 35 mm on a 36 mm frame, 320 x 200.
  EXPECT_NEAR(lens.yfov, 2.0 * std::atan(18.0 / 35.0 / 1.6), 1e-9);
  EXPECT_EQ(lens.aspectRatio, 1.6);
  EXPECT_GT(lens.zfar, 10.0);
  EXPECT_GT(lens.znear, 0.0);
  // The camera at (0, -10, 0) looks along +Y of the file, -z with y up: no
  // turn at all.
  ASSERT_EQ(model.nodes[4].rotation.size(), 4u);
  EXPECT_NEAR(model.nodes[4].rotation[3], 1.0, 1e-9);
}

TEST(SpelledColours, OnlyNamesOfTheRgbaFormGiveAColour) {
  const struct {
    const char* name;
    bool colour;
    double red, green, blue;
  } cases[] = {
      {"r133g169b191a0", true, 133, 169, 191},
      {"r0g27b255a0", true, 0, 27, 255},
      {"R1G2B3A4", true, 1, 2, 3},
      {"r256g0b0a0", false, 0, 0, 0},
      {"r1g2b3", false, 0, 0, 0},
      {"r1g2b3a0x", false, 0, 0, 0},
      {"rg2b3a0", false, 0, 0, 0},
      {"r0001g0b0a0", false, 0, 0, 0},
      {"GRAYCEMENT", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<convert::Colour> colour = convert::spelledColour(c.name);
    ASSERT_EQ(colour.has_value(), c.colour) << c.name;
    if (!colour) continue;
    EXPECT_EQ(colour->red, c.red / 255.0) << c.name;
    EXPECT_EQ(colour->green, c.green / 255.0) << c.name;
    EXPECT_EQ(colour->blue, c.blue / 255.0) << c.name;
  }
}

std::string triangle(const char* name, const char* second, const char* mapping = "") {
  return std::string("Named object: \"") + name + "\"\nTri-mesh, Vertices: 3 Faces: 1\n" +
         (*mapping ? "Mapped\n" : "") + "Vertex list:\nVertex 0: X: 0 Y: 0 Z: 0" +
         (*mapping ? " U: 0 V: 0" : "") + "\nVertex 1: X: " + second + " Y: 0 Z: 0" + mapping +
         "\nVertex 2: X: 0 Y: 0 Z: 1" + (*mapping ? " U: 0 V: 1" : "") +
         "\nFace list:\nFace 0: A:0 B:1 C:2\nMaterial:\"CHECKER\"\n";
}

TEST(Refusals, NumbersThatAreNotFiniteAreNeverWritten) {
  ScratchFolder folder;
  writeText(folder / "huge.asc", triangle("Huge", "1e39"));
  writeText(folder / "minus.asc", triangle("Minus", "-1e39"));
  writeText(folder / "lamp.asc", triangle("Fine", "1") +
                                     "Named object: \"Lamp\"\nDirect light\n"
                                     "Position: X: 0 Y: 1e40 Z: 0\n");
  writeText(folder / "eye.asc", triangle("Fine", "1") +
                                    "Named object: \"Eye\"\nCamera (50mm)\n"
                                    "Position: X: 0 Y: 0 Z: -1e39\nTarget: X: 0 Y: 0 Z: 0\n");
  // Mapping coordinates count where the viewer reads them: with textures.dat.
  ScratchFolder textured;
  writeText(textured / "textures.dat", "\"CHECKER\" CHECKER.TGA\n");
  std::system(
      ("cp '" + std::string(TROVAK_SOURCE_DIR) + "/samples/CHECKER.TGA' '" + textured.path() + "/'")
          .c_str());
  writeText(textured / "mapped.asc", triangle("Mapped", "1", " U: 1e39 V: 0"));
  const struct {
    std::string folder;
    const char* input;
    const char* says;
  } cases[] = {
      {folder.path(), "huge.asc", "object \"Huge\", vertex 1: a coordinate is not a finite number"},
      {folder.path(), "minus.asc", "object \"Minus\", vertex 1"},
      {folder.path(), "lamp.asc", "light \"Lamp\": its position is not a finite number"},
      {folder.path(), "eye.asc", "camera \"Eye\""},
      {textured.path(), "mapped.asc",
       "object \"Mapped\", vertex 1: a mapping coordinate is not a finite number"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"obj", "glb", "dae", "stl"}) {
      SCOPED_TRACE(std::string(c.input) + " to ." + format);
      const std::vector<std::string> before = listFolder(c.folder);
      const RunResult result =
          run(c.folder, convertCommand(std::string(c.input) + " out/scene." + format));
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_NE(
          result.err.find(std::string("trovak-convert: cannot convert ") + c.input + ": " + c.says),
          std::string::npos)
          << result.err;
      EXPECT_EQ(listFolder(c.folder), before);
    }
  }
}

// Finite coordinates near the float's limits lie further apart than a float
// holds: the camera's far plane and direction are still finite, and a writer
// that cannot write them says so instead of writing something else.
TEST(Refusals, HugeFiniteScenesWriteOnlyFiniteNumbers) {
  ScratchFolder folder;
  writeText(folder / "big.asc",
            "Named object: \"Big\"\nTri-mesh, Vertices: 3 Faces: 1\nVertex list:\n"
            "Vertex 0: X: -3e38 Y: 0 Z: 0\nVertex 1: X: 3e38 Y: 0 Z: 0\n"
            "Vertex 2: X: 0 Y: 0 Z: 3e38\nFace list:\nFace 0: A:0 B:1 C:2\n"
            "Named object: \"Eye\"\nCamera (50mm)\nPosition: X: 0 Y: -3e38 Z: 0\n"
            "Target: X: 0 Y: 3e38 Z: 0\nNamed object: \"Lamp\"\nDirect light\n"
            "Position: X: 3e38 Y: 3e38 Z: 3e38\n");
  for (const char* format : {"gltf", "dae", "obj", "x", "fbx"}) {
    SCOPED_TRACE(format);
    const RunResult result =
        run(folder.path(), convertCommand(std::string("big.asc out/big.") + format));
    if (result.status != 0) {
      // assimp's FBX writer cannot put such numbers in words.
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_FALSE(exists(folder / (std::string("out/big.") + format)));
      continue;
    }
    std::string text = fileText(folder / (std::string("out/big.") + format));
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"inf", "nan", "null"}) {
      EXPECT_EQ(text.find(word), std::string::npos) << word;
    }
    std::string report;
    if (std::string(format) == "gltf") {
      EXPECT_TRUE(validGltf(folder.path(), "out/big.gltf", report)) << report;
    }
  }
}

TEST(Refusals, WritersThatDoNotWorkAreRefusedBeforeReading) {
  ScratchFolder folder;
  writeText(folder / "tri.asc", triangle("Tri", "1"));
  const std::vector<std::string> before = listFolder(folder.path());
  for (const char* extension : {"x3d", "pbrt", "stp", "assxml", "json", "X3D"}) {
    const RunResult result =
        run(folder.path(), convertCommand(std::string("tri.asc out/tri.") + extension));
    EXPECT_EQ(result.status, 2) << extension;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("does not work"), std::string::npos) << result.err;
    EXPECT_EQ(listFolder(folder.path()), before) << extension;
  }
  // Even for a scene that cannot be read: the format is refused first.
  EXPECT_EQ(run(folder.path(), convertCommand("missing.asc out/m.x3d")).status, 2);
  const RunResult help = run(folder.path(), convertCommand("--help"));
  EXPECT_NE(help.out.find(".x3d"), std::string::npos);
}

}  // namespace
