// Whole conversions with the built programs: models that others made, in
// each format assimp reads, become scenes that the viewer reads and draws;
// real scene files go out to glTF and back without losing a vertex or a face;
// bad input is refused with one line and leaves nothing behind.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <regex>
#include <set>
#include <tuple>

#include "convert_fixture.h"
#include "host/png_file.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "source_faces.h"
#include "viewer_reading.h"

namespace {

using namespace convert_test;

// The tests append a relative path directly, so the trailing slash has to stay. A model that is
// absent here makes its test skip rather than fail.
const std::string kModels = "/usr/share/assimp/models/";

// The faces the viewer says it read: the sum of its "Object has N faces".
size_t viewerFaces(const std::string& transcript) {
  // A minus sign is matched too, so that a count of -5 is not passed over: stoul wraps it round,
  // the sum drops by five, and the comparison with the source shows it.
  static const std::regex line("Object has (-?[0-9]+) faces");
  size_t faces = 0;
  // The iterator steps from one match to the next and refers into the transcript, which must
  // outlive the loop. A transcript without such a line gives 0.
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), line);
       it != std::sregex_iterator(); ++it) {
    faces += std::stoul((*it)[1]);
  }
  return faces;
}

// The text screens' keys, the 320 x 200 x 256 mode, one frame, then Esc.
const char* kOneFrameKeys = "type \"ab1\"\nframe 2\npress Esc\n";

struct ModelCase {
  const char* path;  // under the test models' folder
};

// The fixture holds no state. The plain tests below can use the same suite name, because the
// parameterised ones are registered as EachInputFormat/RealModels.
class RealModels : public testing::TestWithParam<ModelCase> {};

// The viewer judges the converter's work: its face count is set against one taken from the source
// model, and then the captured picture has to show something.
TEST_P(RealModels, ConvertedSceneIsReadWithEveryFaceAndDrawn) {
  const std::string source = kModels + GetParam().path;
  if (!exists(source)) GTEST_SKIP() << source << " is not installed (assimp-testmodels)";
  ScratchFolder folder;
  // A failed conversion ends the test here, since the steps after it need the scene folder and
  // would only report failures that follow from this one.
  const RunResult converted =
      run(folder.path(), convertCommand(quoted(source) + " scene/MODEL.ASC"));
  ASSERT_EQ(converted.status, 0) << converted.err;

  // The keys lie beside the scene folder and not in it; the viewer runs inside that folder, hence
  // ../keys and ../frames below.
  writeText(folder / "keys", kOneFrameKeys);
  const RunResult viewed =
      run(folder / "scene",
          quoted(TROVAK_BINARY) + " --headless --keys ../keys --capture ../frames MODEL.ASC 9");
  ASSERT_EQ(viewed.status, 0) << viewed.out << viewed.err;
  // Sums are compared, not single objects, so the result does not depend on how the converter
  // divides a mesh among objects.
  EXPECT_EQ(viewerFaces(viewed.out), sourceFaces(source));
  // The exit status alone is not relied on: the transcript must also be free of error messages and
  // must show that the material list was read.
  EXPECT_EQ(viewed.out.find("Error"), std::string::npos) << viewed.out;
  EXPECT_NE(viewed.out.find("as THE LiteTable file"), std::string::npos) << viewed.out;

  host::PngImage frame;
  ASSERT_TRUE(host::readPng(folder / "frames/frame-00001.png", frame));
  // The comparison adds 1 for each pixel that is not zero. More than a hundredth of them must be
  // set: for 320 x 200 that is over 640 of 64,000 pixels.
  size_t drawn = 0;
  for (uint32_t pixel : frame.pixels) drawn += pixel != 0;
  EXPECT_GT(drawn, frame.pixels.size() / 100) << "the frame is all but empty";
}

// One test is made for each path, so a missing model skips its own case and leaves the others
// running.
INSTANTIATE_TEST_SUITE_P(
    EachInputFormat, RealModels,
    testing::Values(ModelCase{"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"},
                    ModelCase{"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"},
                    ModelCase{"glTF2/BoxTextured-glTF/BoxTextured.gltf"},
                    ModelCase{"OBJ/spider.obj"}, ModelCase{"OBJ/WusonOBJ.obj"},
                    ModelCase{"STL/Spider_binary.stl"}, ModelCase{"STL/Wuson.stl"},
                    ModelCase{"PLY/Wuson.ply"}, ModelCase{"PLY/cube_uv.ply"},
                    ModelCase{"3DS/fels.3ds"}, ModelCase{"3DS/cube_with_diffuse_texture.3DS"},
                    ModelCase{"Collada/duck.dae"}, ModelCase{"Collada/lights.dae"},
                    ModelCase{"FBX/spider.fbx"}, ModelCase{"OFF/Wuson.off"},
                    ModelCase{"AC/Wuson.ac"}, ModelCase{"X/test.x"},
                    ModelCase{"BLEND/Suzanne_248.blend"}, ModelCase{"MD2/faerie.md2"},
                    ModelCase{"ASE/ThreeCubesGreen.ASE"}, ModelCase{"LWO/LWO2/uvtest.lwo"}),
    [](const testing::TestParamInfo<ModelCase>& info) {
      // Test names may hold only letters, digits and underscores and must differ. OBJ/spider.obj
      // becomes OBJ_spider_obj; keeping folder and extension tells the .glb and .gltf forms of one
      // model apart.
      std::string name = info.param.path;
      for (char& c : name) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The same model goes through twice: without an option no face may be lost, and with --decimate
// the total must come down to the number asked for.
TEST(RealModels, TooLargeForOneObjectSplitWholeOrDecimated) {
  const std::string source = kModels + "BLEND/SuzanneSubdiv_252.blend";
  if (!exists(source)) GTEST_SKIP() << source << " is not installed (assimp-testmodels)";
  ScratchFolder folder;
  writeText(folder / "keys", kOneFrameKeys);
  const RunResult whole = run(folder.path(), convertCommand(quoted(source) + " whole/M.ASC"));
  ASSERT_EQ(whole.status, 0) << whole.err;
  const RunResult viewedWhole =
      run(folder / "whole", quoted(TROVAK_BINARY) + " --headless --keys ../keys M.ASC 9");
  EXPECT_EQ(viewedWhole.status, 0);
  // As the viewer's lines are summed over the objects, a mesh that was split still has to add up
  // to the source's full count.
  EXPECT_EQ(viewerFaces(viewedWhole.out), sourceFaces(source));

  const RunResult decimated =
      run(folder.path(), convertCommand(quoted(source) + " out/M.ASC --decimate 20000"));
  ASSERT_EQ(decimated.status, 0) << decimated.err;
  const RunResult viewed =
      run(folder / "out", quoted(TROVAK_BINARY) + " --headless --keys ../keys M.ASC 9");
  EXPECT_EQ(viewed.status, 0);
  const size_t faces = viewerFaces(viewed.out);
  // The limit is an upper bound. The lower bound of half of it catches a simplification that goes
  // much further than asked.
  EXPECT_LE(faces, 20000u);
  EXPECT_GT(faces, 10000u);
}

// The same conversion runs with and without a terminal on standard error; progress may show in the
// first run and must be absent from the second.
TEST(RealModels, ProgressOnATerminalOnly) {
  const std::string source = kModels + "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
  if (!exists(source)) GTEST_SKIP() << source << " is not installed (assimp-testmodels)";
  ScratchFolder folder;
  // script gives the converter a terminal for its standard error.
  const RunResult onTerminal =
      run(folder.path(),
          "script -qec \"" + convertCommand(quoted(source) + " a/E.ASC") + "\" /dev/null");
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("\rtrovak-convert: reading "), std::string::npos) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("%"), std::string::npos) << onTerminal.out;
  // The carriage return and the escape sequence for erasing to the end of the line clear the last
  // progress text, so the summary does not run into its remains.
  EXPECT_NE(onTerminal.out.find("\r\x1b[Ka/E.ASC: 67 objects"), std::string::npos)
      << onTerminal.out;
  const RunResult piped = run(folder.path(), convertCommand(quoted(source) + " b/E.ASC"));
  ASSERT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
}

// Both scenes come from one model and so bring the same material name into one textures.dat. The
// name has to be made distinct for the second scene, or both would point to one image.
TEST(RealModels, TwoScenesShareAFolderWithoutTakingEachOthersMaterials) {
  const std::string source = kModels + "Collada/duck.dae";
  if (!exists(source)) GTEST_SKIP() << source << " is not installed (assimp-testmodels)";
  ScratchFolder folder;
  ASSERT_EQ(run(folder.path(), convertCommand(quoted(source) + " ducks/A.ASC")).status, 0);
  ASSERT_EQ(run(folder.path(), convertCommand(quoted(source) + " ducks/B.ASC")).status, 0);
  // Converting A again must find its own entry and keep B's. If A's old entry were taken for
  // another scene's, a third name, blinn3_3, would turn up in the list.
  ASSERT_EQ(run(folder.path(), convertCommand(quoted(source) + " ducks/A.ASC")).status, 0);
  const std::string list = fileText(folder / "ducks/textures.dat");
  EXPECT_NE(list.find("\"blinn3\" A_1.TGA"), std::string::npos) << list;
  EXPECT_NE(list.find("\"blinn3_2\" B_1.TGA"), std::string::npos) << list;
  EXPECT_EQ(list.find("blinn3_3"), std::string::npos) << list;
  writeText(folder / "keys", kOneFrameKeys);
  // The list's text is not enough: the viewer itself must pick A_1.TGA for scene A and B_1.TGA for
  // scene B.
  for (const char* scene : {"A", "B"}) {
    const RunResult viewed = run(
        folder / "ducks", quoted(TROVAK_BINARY) + " --headless --keys ../keys " + scene + ".ASC 9");
    EXPECT_EQ(viewed.status, 0);
    EXPECT_NE(viewed.out.find(std::string("with graphic file ") + scene + "_1.TGA"),
              std::string::npos)
        << viewed.out;
  }
}

// Every vertex of every object, and the corners of every face the viewer
// can draw, as its reader holds them. Faces whose corners lie on one line
// get no normal from the viewer and are not carried into a scene file.
struct ReadScene {
  // Both lists run parallel to the scene's objects. Faces hold corner positions instead of
  // indices, so they can be compared between scenes that number their vertices differently.
  std::vector<std::vector<Vector3>> vertices;
  std::vector<std::vector<std::array<Vector3, 3>>> faces;
};

ReadScene readScene(const std::string& path) {
  convert::ViewerReading reading(path);
  ReadScene out;
  // An entry is added for each object even if it has no faces, which keeps the two lists in step.
  for (const MeshObject* object : reading.scene().objects) {
    out.vertices.emplace_back();
    out.faces.emplace_back();
    for (const ScenePoint& vertex : object->vertices) out.vertices.back().push_back(vertex.local);
    for (const Face& face : object->faces) {
      // A normal of exactly zero marks a face that got none. Leaving it out on both sides keeps
      // the counts of original and returned scene comparable.
      const Vector3& normal = face.normalPoint.local;
      if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) continue;
      const ScenePoint* v = object->vertices.data();
      out.faces.back().push_back(
          {v[face.vertexA].local, v[face.vertexB].local, v[face.vertexC].local});
    }
  }
  return out;
}

// Equality is exact, with no tolerance; only 0 and -0 count as the same although their bits
// differ.
bool same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// An array has the ordering that sets and sorting need, by x, then y, then z. A NaN would break
// that order, so coordinates must be numbers.
std::array<float, 3> key(const Vector3& v) { return {v.x, v.y, v.z}; }

// Every distinct vertex position of the scene.
std::set<std::array<float, 3>> wholeVertices(const ReadScene& scene) {
  // A set drops repeats, so a vertex that is written twice because two materials share it does not
  // count as a difference.
  std::set<std::array<float, 3>> points;
  for (const auto& object : scene.vertices) {
    for (const Vector3& v : object) points.insert(key(v));
  }
  return points;
}

// Every drawn face of the scene, corners in their order, sorted.
std::vector<std::array<Vector3, 3>> wholeFaces(const ReadScene& scene) {
  // Unlike the vertices, repeated faces are kept: losing one of two equal faces changes the count.
  std::vector<std::array<Vector3, 3>> faces;
  for (const auto& object : scene.faces) faces.insert(faces.end(), object.begin(), object.end());
  // Faces are ordered by nine numbers, corner after corner. The corners are not rotated first, so
  // the faces ABC and BCA count as different.
  auto order = [](const std::array<Vector3, 3>& a, const std::array<Vector3, 3>& b) {
    return std::make_tuple(key(a[0]), key(a[1]), key(a[2])) <
           std::make_tuple(key(b[0]), key(b[1]), key(b[2]));
  };
  // Sorting puts equal faces at equal positions, which lets the caller compare the two lists index
  // by index.
  std::sort(faces.begin(), faces.end(), order);
  return faces;
}

TEST(SharedScenes, GoOutToGltfAndBackKeepingEveryVertexAndDrawnFace) {
  const std::string data = std::string(TROVAK_SHARED_DATA) + "/asc/";
  const std::vector<std::string> names = {"cube01.asc",   "car01.asc", "hammer02.asc",
                                          "sphere01.asc", "TESTI.ASC", "UUSALKU.ASC",
                                          "CITY.ASC"};
  // Only the first name is looked up; once it is there, the rest are expected too and a missing
  // one fails the test.
  if (!exists(data + names[0])) GTEST_SKIP() << "no shared data at " << data;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A new folder for each scene makes sure that the BACK.ASC read below was not left by the
    // scene before.
    ScratchFolder folder;
    const RunResult out = run(folder.path(), convertCommand(quoted(data + name) + " scene.gltf"));
    ASSERT_EQ(out.status, 0) << out.err;
    // Without --no-fit the way back would move and scale the scene to suit the view, and no
    // position would compare exactly.
    const RunResult back = run(folder.path(), convertCommand("scene.gltf --no-fit BACK.ASC"));
    ASSERT_EQ(back.status, 0) << back.err;
    // An object of several materials goes out as a mesh for each, its
    // vertices in the order of its materials: the scene's vertices and
    // drawn faces are compared as wholes, exactly.
    const ReadScene original = readScene(data + name);
    const ReadScene returned = readScene(folder / "BACK.ASC");
    EXPECT_EQ(wholeVertices(returned), wholeVertices(original));
    const std::vector<std::array<Vector3, 3>> want = wholeFaces(original);
    const std::vector<std::array<Vector3, 3>> got = wholeFaces(returned);
    // The sizes must agree before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t f = 0; f < want.size(); ++f) {
      for (int corner = 0; corner < 3; ++corner) {
        EXPECT_TRUE(same(got[f][corner], want[f][corner])) << f << "/" << corner;
      }
    }
  }
}

// Each refused command runs in the same folder, and the folder's listing afterwards must equal the
// one from before the first command.
TEST(Refusals, OneClearLineStatusOneAndNothingLeftBehind) {
  ScratchFolder folder;
  // This file has vertices and points but no face. The next ones hold a light without a mesh, a
  // mesh header cut off before its face count, and text under a model's extension.
  writeText(folder / "points.obj", "v 0 0 0\nv 1 0 0\np 1 2\n");
  writeText(folder / "empty.asc", "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n");
  writeText(folder / "cut.asc", "Named object: \"Box\"\nTri-mesh, Vertices: 8\n");
  writeText(folder / "junk.glb", "this is not a model");
  writeText(folder / "afile", "a file, not a folder");
  writeText(folder / "model.xyz", "v 0 0 0\n");
  // The smallest whole scene, one triangle. It serves the cases where the output path, not the
  // input, is to blame.
  writeText(folder / "tri.asc",
            "Tri-mesh, Vertices: 3 Faces: 1\nVertex list:\nVertex 0: X: 0 Y: 0 Z: 0\n"
            "Vertex 1: X: 1 Y: 0 Z: 0\nVertex 2: X: 0 Y: 0 Z: 1\nFace list:\n"
            "Face 0: A:0 B:1 C:2\n");
  // Taken after the inputs are written, so that anything new in a later listing comes from the
  // converter.
  const std::vector<std::string> before = listFolder(folder.path());
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"missing.obj out/M.ASC", "cannot read missing.obj: No such file"},
      {"tri.asc out/model.xyz", "unknown format"},
      {"model.xyz out/M.ASC", "unknown format '.xyz'"},
      {"junk.glb out/M.ASC", "cannot read junk.glb"},
      {"points.obj out/M.ASC", "cannot"},
      {"empty.asc out/scene.glb", "holds no faces"},
      {"cut.asc out/scene.glb", "String \"Faces\" not found in file"},
      {"tri.asc afile/scene.glb", "afile"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(folder.path(), convertCommand(c.arguments));
    EXPECT_EQ(result.status, 1) << c.arguments;
    // Exactly one line break means one message. The next check, a search from the end limited to
    // position 0, asks that the text begins with the program's name.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("trovak-convert: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.arguments << ": " << result.err;
    EXPECT_EQ(listFolder(folder.path()), before) << c.arguments;
  }
  // A missing output argument is a wrong use of the command and gives status 2, apart from the 1
  // of a failed conversion.
  const RunResult usage = run(folder.path(), convertCommand("tri.asc"));
  EXPECT_EQ(usage.status, 2);
  // This shows that tri.asc itself converts. It has to come after the loop, because it creates the
  // out folder that the listings must not contain.
  const RunResult converted = run(folder.path(), convertCommand("tri.asc out/tri.obj"));
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_TRUE(exists(folder / "out/tri.obj"));
}

}  // namespace
