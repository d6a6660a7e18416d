// A record handed to the reader changes nothing that is read, printed or
// ended, and notes each part just after its keyword, in file order.
#include "formats/scene_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "formats/tga.h"
#include "reader_fixture.h"
#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"

namespace formats_test {
namespace {

namespace fs = std::filesystem;

// Everything the reader leaves behind that the viewer uses.
struct Outcome {
  // Holds -1 when readScene returned, otherwise the status it ended the program with.
  int status;
  // Starts as the requested mode and is passed by reference, so a change made by the reader is
  // compared too.
  int16_t mode;
  std::string output;
  // Compared exactly, with no tolerance, because both readings parse the same text.
  std::vector<float> numbers;  // vertices, mapping, normals, lights, cameras in turn
  std::vector<int> indices;    // each object's counts and faces' corners
  std::vector<int> textures;   // each face's image: its width, or -1 for none

  // The defaulted comparison covers every member, so a field added here joins the check by itself.
  bool operator==(const Outcome&) const = default;
};

void addPoint(std::vector<float>& numbers, const Vector3& p) {
  numbers.insert(numbers.end(), {p.x, p.y, p.z});
}

class SceneRecordTest : public ReaderTest {
 protected:
  // SetUp runs once per test but this runs many times, so it repeats that clearing itself;
  // otherwise the second reading would start from what the first left.
  Outcome read(const std::string& text, int16_t mode, SceneRecord* record) {
    releaseSceneModel();
    releaseMaterialTable();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    Outcome out{-1, mode, "", {}, {}, {}};
    Scene* scene = createScene();
    std::unique_ptr<pc::DosFile> materials;
    // Outside mode 9 the pointer stays null and the reader gets no material list. The path works
    // because SetUp made the tests folder current.
    if (mode == 9) {
      createMaterialTable();
      materials = pc::dosOpen("formats/fixtures/textures.dat", false);
    }
    pc::DosFile file = textFile(text);
    out.status = exitStatus([&] { readScene(*scene, file, materials.get(), out.mode, record); });
    // newOutput() returns only what was printed since its last call, so calling it once per
    // reading keeps the two outputs apart. After an early end, the part of the scene read so far
    // is still collected below.
    out.output = newOutput();
    for (const MeshObject* object : scene->objects) {
      // The counts keep the flat lists unambiguous: one object of eight vertices differs from two
      // of four, even with the same numbers.
      out.indices.insert(out.indices.end(), {static_cast<int>(object->vertices.size()),
                                             static_cast<int>(object->faces.size()),
                                             object->baseMode, object->shadingMode});
      for (const ScenePoint& vertex : object->vertices) {
        addPoint(out.numbers, vertex.world);
        addPoint(out.numbers, vertex.normal);
        out.indices.insert(out.indices.end(), {vertex.texU, vertex.texV});
      }
      for (const Face& face : object->faces) {
        out.indices.insert(out.indices.end(), {face.vertexA, face.vertexB, face.vertexC});
        out.textures.push_back(face.texture ? face.texture->header.width : -1);
      }
    }
    for (const ScenePoint* light : scene->lights) addPoint(out.numbers, light->world);
    for (const Camera* camera : scene->cameras) {
      addPoint(out.numbers, camera->position->world);
      addPoint(out.numbers, camera->target->world);
    }
    return out;
  }
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SceneRecordTest, ChangesNothingAndNotesEachPartAfterItsKeyword) {
  std::vector<std::pair<std::string, std::string>> scenes;  // name, text
  for (const char* name : {"formats/fixtures/cube.asc", "formats/fixtures/lights_cameras.asc",
                           "formats/fixtures/mapped_quad.asc"}) {
    scenes.emplace_back(name, fileText(fs::path(TROVAK_SOURCE_DIR) / "tests" / name));
  }
  const fs::path shared = fs::path(TROVAK_SHARED_DATA) / "asc";
  // The shared scenes are optional; without that folder the fixtures and the cuts still run.
  if (fs::is_directory(shared)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
      scenes.emplace_back(entry.path().filename().string(), fileText(entry.path()));
    }
  }
  // Cut short: the reader ends the program part way through a part.
  const std::string whole = scenes[1].second;
  // Cuts fall at 0, 7, 14 and so on, beginning with an empty file. The text was copied out of
  // scenes because emplace_back may move the elements.
  for (size_t cut = 0; cut < whole.size(); cut += 7) {
    scenes.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
  }
  for (const auto& [name, text] : scenes) {
    for (const int16_t mode : {int16_t{5}, int16_t{9}}) {
      SCOPED_TRACE(name + " in mode " + std::to_string(mode));
      const Outcome plain = read(text, mode, nullptr);
      SceneRecord record;
      const Outcome recorded = read(text, mode, &record);
      EXPECT_TRUE(recorded == plain);
      EXPECT_EQ(recorded.output, plain.output);
      // Holds the end of the part before, so parts must follow file order and may not overlap.
      uint64_t previous = 0;
      for (const SceneRecord::Part& part : record.parts) {
        static const char* const kKeywords[] = {"Tri-mesh,", "Direct", "Camera"};
        // The kind is used as an index, so the keywords must stand in the order of the
        // enumerators.
        const std::string keyword = kKeywords[static_cast<int>(part.kind)];
        // This must stop the test before the subtraction below, which would wrap round for a start
        // smaller than the keyword. A "Camera" at offset 10 gives a start of 16, and 16 - 6 leads
        // back to it.
        ASSERT_GE(part.start, keyword.size());
        EXPECT_EQ(text.substr(part.start - keyword.size(), keyword.size()), keyword);
        EXPECT_GE(part.start, previous);
        EXPECT_GE(part.end, part.start);
        EXPECT_LE(part.end, text.size());
        uint64_t line = part.start;
        for (const SceneRecord::FaceLine& face : part.faceLines) {
          // Strictly greater: the first face line ends past the start of its part, and each later
          // one past the line before.
          EXPECT_GT(face.end, line);
          line = face.end;
        }
        previous = part.end;
      }
    }
  }
}

}  // namespace
}  // namespace formats_test
