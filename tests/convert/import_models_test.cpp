// Models that others made brought in whole and in their place: STL corners
// shared as the OBJ of the same model shares them, meshes beyond one
// object's counters split with every face kept, a building's many materials
// merged, a mirrored-repeat texture shown, each image written once, the
// source's up axis honoured, and a scene too large for the viewer refused
// with a --decimate that works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "convert_fixture.h"
#include "host/png_file.h"
#include "materials_file.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "source_faces.h"
#include "viewer_reading.h"

namespace {

using namespace convert_test;

const std::string kModels = "/usr/share/assimp/models/";
const char* kOneFrameKeys = "type \"ab1\"\nframe 2\npress Esc\n";

#define SKIP_WITHOUT(path) \
  if (!exists(path)) GTEST_SKIP() << path << " is not installed (assimp-testmodels)"

struct Counts {
  size_t objects = 0, vertices = 0, faces = 0;
  size_t largestPoints = 0;  // the most vertices plus faces of one object
  size_t largestVertices = 0, largestFaces = 0;
  float low[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF}, high[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
  float extent(int axis) const { return high[axis] - low[axis]; }
};

// What the viewer's own reader holds of a scene file.
Counts readBack(const std::string& path) {
  convert::ViewerReading reading(path);
  Counts counts;
  for (const MeshObject* object : reading.scene().objects) {
    ++counts.objects;
    counts.vertices += object->vertices.size();
    counts.faces += object->faces.size();
    counts.largestVertices = std::max(counts.largestVertices, object->vertices.size());
    counts.largestFaces = std::max(counts.largestFaces, object->faces.size());
    counts.largestPoints =
        std::max(counts.largestPoints, object->vertices.size() + object->faces.size());
    for (const ScenePoint& vertex : object->vertices) {
      const float p[3] = {vertex.local.x, vertex.local.y, vertex.local.z};
      for (int axis = 0; axis < 3; ++axis) {
        counts.low[axis] = std::min(counts.low[axis], p[axis]);
        counts.high[axis] = std::max(counts.high[axis], p[axis]);
      }
    }
  }
  return counts;
}

Counts converted(const ScratchFolder& folder, const std::string& source, const std::string& out,
                 const std::string& options = "") {
  const RunResult result =
      run(folder.path(), convertCommand(quoted(source) + " " + out + " " + options));
  EXPECT_EQ(result.status, 0) << source << ": " << result.err;
  return result.status == 0 ? readBack(folder / out) : Counts{};
}

TEST(IntoAsc, StlCornersSharedAsTheObjOfTheSameModelSharesThem) {
  SKIP_WITHOUT(kModels + "OBJ/spider.obj");
  ScratchFolder folder;
  const Counts obj = converted(folder, kModels + "OBJ/spider.obj", "obj/S.ASC");
  for (const char* stl : {"STL/Spider_binary.stl", "STL/Spider_ascii.stl"}) {
    SCOPED_TRACE(stl);
    const Counts counts = converted(folder, kModels + stl, std::string("stl/") + stl[4] + ".ASC");
    EXPECT_EQ(counts.faces, 1312u);
    // Once 3,786: three corners a face. Hard edges stay split at the
    // smoothing angle, so a few more than the OBJ's 942.
    EXPECT_GE(counts.vertices, obj.vertices);
    EXPECT_LT(counts.vertices, obj.vertices * 11 / 10) << "the OBJ has " << obj.vertices;
  }
}

TEST(IntoAsc, MeshesBeyondOneObjectSplitWithEveryFaceKept) {
  const std::string source = kModels + "Collada/human.zae";
  SKIP_WITHOUT(source);
  ScratchFolder folder;
  const Counts counts = converted(folder, source, "human/H.ASC");
  EXPECT_EQ(counts.faces, sourceFaces(source));
  EXPECT_GT(counts.objects, 1u);
  EXPECT_LE(counts.largestVertices, 32767u);
  EXPECT_LE(counts.largestFaces, 32767u);
  EXPECT_LE(counts.largestPoints, 32767u);
}

TEST(IntoAsc, ABuildingsMaterialsMergedIntoTheTable) {
  const std::string source = kModels + "IFC/AC14-FZK-Haus.ifc";
  SKIP_WITHOUT(source);
  ScratchFolder folder;
  const Counts counts = converted(folder, source, "house/H.ASC");
  // A handful of its thin faces have their corners on one line once written
  // as 32-bit floats, and are left out as the viewer could not draw them.
  const size_t faces = sourceFaces(source);
  EXPECT_LE(counts.faces, faces);
  EXPECT_GE(counts.faces, faces - faces / 1000);
  const std::vector<convert::MaterialEntry> entries =
      convert::materialListEntries(fileText(folder / "house/textures.dat"));
  EXPECT_GE(entries.size(), 5u);
  EXPECT_LE(entries.size(), 20u);  // of 177
}

// Pixels of the frame whose colour is near one of the logo's: its sky blue
// and its hill green.
size_t pixelsLike(const host::PngImage& frame, bool blue) {
  size_t count = 0;
  for (uint32_t pixel : frame.pixels) {
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    count += blue ? (b > r + 50 && b > g + 10) : (g > r + 30 && g > b + 30);
  }
  return count;
}

TEST(IntoAsc, AMirroredRepeatTextureShowsItsLogoInModeNine) {
  for (const char* model : {"glTF2/BoxTextured-glTF/BoxTextured.gltf",
                            "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"}) {
    SCOPED_TRACE(model);
    const std::string source = kModels + model;
    SKIP_WITHOUT(source);
    ScratchFolder folder;
    const RunResult result = run(folder.path(), convertCommand(quoted(source) + " box/B.ASC"));
    ASSERT_EQ(result.status, 0) << result.err;
    writeText(folder / "keys", kOneFrameKeys);
    const RunResult viewed =
        run(folder / "box",
            quoted(TROVAK_BINARY) + " --headless --keys ../keys --capture ../frames B.ASC 9");
    ASSERT_EQ(viewed.status, 0) << viewed.out;
    host::PngImage frame;
    ASSERT_TRUE(host::readPng(folder / "frames/frame-00001.png", frame));
    // The box's front face fills about a sixth of the frame; the logo's
    // colours take a good part of it. A box in one grey has neither.
    EXPECT_GT(pixelsLike(frame, true), frame.pixels.size() / 100);
    EXPECT_GT(pixelsLike(frame, false), frame.pixels.size() / 100);
  }
}

TEST(IntoAsc, EachDistinctImageWrittenOnceAndNamedByItsMaterials) {
  const std::string source = kModels + "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
  SKIP_WITHOUT(source);
  ScratchFolder folder;
  converted(folder, source, "engine/E.ASC");
  std::set<std::string> files, contents;
  for (const std::string& name : listFolder(folder / "engine")) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".TGA") {
      files.insert(name);
      contents.insert(fileText(folder / ("engine/" + name)).substr(18 + 768));  // the pixels
    }
  }
  EXPECT_EQ(files.size(), 7u);
  EXPECT_EQ(contents.size(), files.size()) << "two files hold the same image";
  std::set<std::string> named;
  for (const convert::MaterialEntry& entry :
       convert::materialListEntries(fileText(folder / "engine/textures.dat"))) {
    EXPECT_EQ(files.count(entry.imageFile), 1u) << entry.imageFile;
    named.insert(entry.imageFile);
  }
  EXPECT_EQ(named, files);
}

TEST(IntoAsc, AnObjectOfTwoMaterialsComesBackAsOne) {
  ScratchFolder folder;
  const std::string samples = std::string(TROVAK_SOURCE_DIR) + "/samples/";
  for (const char* file : {"textured.asc", "textures.dat", "CHECKER.TGA", "BRICKS.TGA"}) {
    ASSERT_EQ(std::system(("cp '" + samples + file + "' '" + folder.path() + "'").c_str()), 0);
  }
  const Counts original = readBack(folder / "textured.asc");
  ASSERT_EQ(run(folder.path(), convertCommand("textured.asc box.glb")).status, 0);
  const RunResult back = run(folder.path(), convertCommand("box.glb back/BOX.ASC"));
  ASSERT_EQ(back.status, 0) << back.err;
  const Counts returned = readBack(folder / "back/BOX.ASC");
  EXPECT_EQ(returned.objects, original.objects);
  EXPECT_EQ(returned.faces, original.faces);
  EXPECT_EQ(convert::materialListEntries(fileText(folder / "back/textures.dat")).size(), 2u);
}

// The share of the scene's height in its largest extent.
float standing(const Counts& counts) {
  return counts.extent(1) / std::max({counts.extent(0), counts.extent(1), counts.extent(2)});
}

TEST(IntoAsc, TheSourcesUpAxisComesUp) {
  SKIP_WITHOUT(kModels + "X/Testwuson.X");
  ScratchFolder folder;
  const float upright = standing(converted(folder, kModels + "OBJ/WusonOBJ.obj", "obj/W.ASC"));
  // Made with z up, the X file lies on its side as X files' y-up convention
  // reads it; --up -z stands it up as the OBJ stands.
  const float asRead = standing(converted(folder, kModels + "X/Testwuson.X", "x/W.ASC"));
  const float turned =
      standing(converted(folder, kModels + "X/Testwuson.X", "up/W.ASC", "--up -z"));
  EXPECT_GT(std::fabs(asRead - upright), 0.2f);
  EXPECT_NEAR(turned, upright, 0.02f);
  // STL is read z-up: the spider stands as its OBJ does.
  const float spider = standing(converted(folder, kModels + "OBJ/spider.obj", "obj/S.ASC"));
  EXPECT_NEAR(standing(converted(folder, kModels + "STL/Spider_binary.stl", "stl/S.ASC")), spider,
              0.02f);
  // --up z is these formats' own: the same scene as without it, whether
  // the library turns the format itself (3DS, DXF) or not (STL).
  for (const char* model : {"STL/Spider_binary.stl", "3DS/fels.3ds", "DXF/wuson.dxf"}) {
    SCOPED_TRACE(model);
    converted(folder, kModels + model, "plain/S.ASC");
    converted(folder, kModels + model, "z/S.ASC", "--up z");
    converted(folder, kModels + model, "y/S.ASC", "--up y");
    EXPECT_EQ(fileText(folder / "z/S.ASC"), fileText(folder / "plain/S.ASC"));
    EXPECT_NE(fileText(folder / "y/S.ASC"), fileText(folder / "plain/S.ASC"));
  }

  const RunResult wrong = run(folder.path(), convertCommand("a.obj b/B.ASC --up w"));
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--up needs an axis"), std::string::npos) << wrong.err;
}

TEST(IntoAsc, TooManyObjectsRefusedWithADecimateThatWorks) {
  ScratchFolder folder;
  // 33,000 separate triangles, each an object of its own.
  std::string obj;
  for (int i = 0; i < 33000; ++i) {
    const int x = i % 200, y = i / 200;
    obj += "o part" + std::to_string(i) + "\nv " + std::to_string(x) + " " + std::to_string(y) +
           " 0\nv " + std::to_string(x) + ".8 " + std::to_string(y) + " 0\nv " + std::to_string(x) +
           " " + std::to_string(y) + ".8 0\nf -3 -2 -1\n";
  }
  writeText(folder / "many.obj", obj);
  const RunResult refused = run(folder.path(), convertCommand("many.obj out/M.ASC"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  EXPECT_NE(refused.err.find("33000 objects"), std::string::npos) << refused.err;
  EXPECT_FALSE(exists(folder / "out"));
  std::smatch hint;
  ASSERT_TRUE(std::regex_search(refused.err, hint, std::regex("--decimate ([0-9]+) makes it fit")))
      << refused.err;
  const RunResult tried =
      run(folder.path(), convertCommand("many.obj out/M.ASC --decimate " + hint[1].str()));
  ASSERT_EQ(tried.status, 0) << tried.err;
  const Counts counts = readBack(folder / "out/M.ASC");
  EXPECT_LE(counts.objects, 32767u);
  EXPECT_GT(counts.objects, 30000u);
}

}  // namespace
