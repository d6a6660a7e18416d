// Tri-mesh sections: the object built, the shading mode decided, mapping
// coordinates, materials and the faces that cannot be built.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "reader_fixture.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

namespace formats_test {
namespace {

// Reads sections from fixture files or from text, with one open material list per test. Both
// readers hand the requested shading mode on and return the scene together with status, output
// text and resulting mode, which is what the tests compare.
class TriMeshTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    materialList_ = pc::dosOpen("formats/fixtures/textures.dat", false);
    ASSERT_NE(materialList_, nullptr);
  }
  SceneRead readFixture(const char* name, int16_t mode) {
    std::unique_ptr<pc::DosFile> file = pc::dosOpen(name, false);
    // EXPECT rather than ASSERT, because gtest's fatal checks can be used only in functions that
    // return void.
    EXPECT_NE(file, nullptr) << name;
    return readSceneFrom(*file, mode, materialList_.get());
  }
  SceneRead read(const std::string& text, int16_t mode) {
    return readSceneText(text, mode, materialList_.get());
  }
  std::unique_ptr<pc::DosFile> materialList_;
};

void expectCorners(const MeshObject& object, size_t face, int16_t a, int16_t b, int16_t c) {
  // A failed bound leaves only this helper, before the index is used; the calling test goes on.
  ASSERT_LT(face, object.faces.size());
  EXPECT_EQ(object.faces[face].vertexA, a) << "face " << face;
  EXPECT_EQ(object.faces[face].vertexB, b) << "face " << face;
  EXPECT_EQ(object.faces[face].vertexC, c) << "face " << face;
}

TEST_F(TriMeshTest, CubeBuildsItsObject) {
  const SceneRead read = readFixture("formats/fixtures/cube.asc", 3);
  // Here -1 is the status of a read that went through to the end, unlike readTga, where it means
  // refusal.
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output, "Object has 8 vertices\nObject has 12 faces\n");
  EXPECT_EQ(read.mode, 3);
  ASSERT_EQ(objectCount(*read.scene), 1);
  const MeshObject& cube = *read.scene->objects[0];
  EXPECT_EQ(vertexCount(cube), 8);
  EXPECT_EQ(faceCount(cube), 12);
  // 12 faces plus 8 vertices. The normalPoints list below has room for just 8, so this count is
  // not the length of that list.
  EXPECT_EQ(normalPointCount(cube), 20);
  // File (X, Y, Z) = (2, 4, 0) is stored as (X, Z, Y).
  EXPECT_EQ(cube.vertices[2].world.x, 2);
  EXPECT_EQ(cube.vertices[2].world.y, 0);
  EXPECT_EQ(cube.vertices[2].world.z, 4);
  EXPECT_EQ(cube.midpoint->world.x, 1);
  EXPECT_EQ(cube.midpoint->world.y, 3);
  EXPECT_EQ(cube.midpoint->world.z, 2);
  expectCorners(cube, 0, 0, 2, 1);
  expectCorners(cube, 11, 3, 4, 7);
  EXPECT_EQ(cube.baseMode, 3);
  EXPECT_EQ(cube.shadingMode, 3);
  for (const Face& face : cube.faces) {
    EXPECT_EQ(face.shadingMode, 3);
    EXPECT_EQ(face.texture, nullptr);
  }
  // Exactly the room the lists need.
  EXPECT_EQ(cube.vertices.capacity(), 8u);
  EXPECT_EQ(cube.faces.capacity(), 12u);
  EXPECT_EQ(cube.normalPoints.capacity(), 8u);
}

TEST_F(TriMeshTest, MappedQuadWithTwoMaterials) {
  const SceneRead read = readFixture("formats/fixtures/mapped_quad.asc", 9);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output,
            "Object has 4 vertices\n"
            "Object has 2 faces\n"
            "Loading material Red brick with graphic file formats\\Fixtures\\RED.TGA\n"
            "Loaded formats\\Fixtures\\RED.TGA\n"
            "Loading material Blue with graphic file formats/fixtures/blue.tga\n"
            "Loaded formats/fixtures/blue.tga\n"
            "Object has 3 vertices\n"
            "Object has 1 faces\n");
  EXPECT_EQ(read.mode, 9);
  ASSERT_EQ(objectCount(*read.scene), 2);
  // Three faces name materials but only two entries exist: the triangle's face shares the image
  // loaded for the quad's first face, and the output shows no second load of it.
  ASSERT_EQ(materialCount(*MaterialTable), 2);
  TextureImage* red = MaterialTable->entries[0]->image;
  TextureImage* blue = MaterialTable->entries[1]->image;
  const MeshObject& quad = *read.scene->objects[0];
  EXPECT_EQ(quad.baseMode, 9);
  EXPECT_EQ(quad.shadingMode, 9);
  ASSERT_EQ(faceCount(quad), 2);
  EXPECT_EQ(quad.faces[0].texture, red);
  EXPECT_EQ(quad.faces[1].texture, blue);
  EXPECT_EQ(quad.faces[1].shadingMode, 9);
  expectCorners(quad, 1, 0, 2, 3);
  // Mapping coordinates are 16.16 fixed point: 0.25 is 16384, 0.5 is 32768, and 65536 is a full
  // 1.0, kept apart from 0.
  const int32_t expected[4][2] = {{16384, 49152}, {65536, 32768}, {0, 16384}, {0, 32768}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.vertices[i].texU, expected[i][0]) << "vertex " << i;
    EXPECT_EQ(quad.vertices[i].texV, expected[i][1]) << "vertex " << i;
  }
  const MeshObject& triangle = *read.scene->objects[1];
  EXPECT_EQ(triangle.baseMode, 9);
  EXPECT_EQ(triangle.faces[0].texture, red);
  EXPECT_EQ(triangle.vertices[2].texV, 65536);
}

TEST_F(TriMeshTest, MappedQuadReadUntextured) {
  const SceneRead read = readFixture("formats/fixtures/mapped_quad.asc", 3);
  // Outside mode 9 the same file loads no material, and the texture coordinates and texture
  // pointers stay empty.
  EXPECT_EQ(read.output,
            "Object has 4 vertices\nObject has 2 faces\n"
            "Object has 3 vertices\nObject has 1 faces\n");
  EXPECT_EQ(read.mode, 3);
  for (const MeshObject* object : read.scene->objects) {
    EXPECT_EQ(object->baseMode, 3);
    for (const ScenePoint& vertex : object->vertices) {
      EXPECT_EQ(vertex.texU, 0);
      EXPECT_EQ(vertex.texV, 0);
    }
    for (const Face& face : object->faces) EXPECT_EQ(face.texture, nullptr);
  }
  EXPECT_EQ(read.scene->objects[0]->vertices[1].world.x, 1.0f);  // U and V skipped as words
}

// One triangle whose U, V and material line are present either way; only the "Mapped" line
// differs. A change in the resulting mode therefore comes from that line or from the mode asked
// for, not from missing data.
std::string section(bool mapped, const char* material = "Blue") {
  std::string text = "Tri-mesh, Vertices: 3 Faces: 1\n";
  if (mapped) text += "Mapped\n";
  text +=
      "Vertex list:\n"
      "Vertex 0:  X:0 Y:0 Z:0 U:0.5 V:0.5\n"
      "Vertex 1:  X:1 Y:0 Z:0 U:0.5 V:0.5\n"
      "Vertex 2:  X:0 Y:1 Z:0 U:0.5 V:0.5\n"
      "Face list:\n"
      "Face 0:  A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
  return text + "Material:\"" + material + "\"\n";
}

TEST_F(TriMeshTest, ShadingModeDecision) {
  struct Case {
    int16_t mode;
    bool mapped;
    int16_t baseMode, modeAfter;
  };
  // Modes 1, 3, 4 and 8 are kept, mapped or not. Mode 9 is kept only for a mapped section and
  // otherwise becomes 5. Values outside the range, such as 0, 10 and -3, also become 5, and
  // "Mapped" does not raise them to 9.
  const Case cases[] = {
      {3, true, 3, 3},  {1, true, 1, 1},   {4, false, 4, 4}, {8, false, 8, 8},
      {9, false, 5, 5}, {9, true, 9, 9},   {0, false, 5, 5}, {10, false, 5, 5},
      {10, true, 5, 5}, {-3, false, 5, 5}, {0, true, 5, 5},
  };
  for (const Case& c : cases) {
    // MaterialTable is global and outlives a read, so it is emptied before each row to keep one
    // row's materials out of the next.
    releaseMaterialTable();
    // The this-> is needed: the new variable already hides the method of the same name inside its
    // own initializer.
    const SceneRead read = this->read(section(c.mapped), c.mode);
    ASSERT_EQ(read.status, -1) << c.mode << (c.mapped ? " mapped" : "");
    const MeshObject& object = *read.scene->objects[0];
    EXPECT_EQ(object.baseMode, c.baseMode) << c.mode << (c.mapped ? " mapped" : "");
    EXPECT_EQ(object.shadingMode, c.baseMode) << c.mode << (c.mapped ? " mapped" : "");
    EXPECT_EQ(object.faces[0].shadingMode, c.baseMode) << c.mode;
    EXPECT_EQ(read.mode, c.modeAfter) << c.mode << (c.mapped ? " mapped" : "");
    // U is 0.5 in the text, so 0.5 times 65536 gives 32768 where mapping is used.
    EXPECT_EQ(object.vertices[0].texU, c.baseMode == 9 ? 32768 : 0) << c.mode;
  }
}

TEST_F(TriMeshTest, ALoweredModeStaysLoweredForLaterSections) {
  const SceneRead unmappedFirst = read(section(false) + section(true), 9);
  EXPECT_EQ(unmappedFirst.mode, 5);
  // This section is mapped, yet it gets 5 because the section before it lowered the mode. Its
  // material is not even looked up, as the missing "Loading" line confirms.
  EXPECT_EQ(unmappedFirst.scene->objects[1]->baseMode, 5);
  EXPECT_EQ(unmappedFirst.scene->objects[1]->faces[0].texture, nullptr);
  EXPECT_EQ(unmappedFirst.output.find("Loading"), std::string::npos);

  releaseMaterialTable();
  const SceneRead mappedFirst = read(section(true) + section(false), 9);
  // With the mapped section first the reported mode stays 9 although the second object falls to 5,
  // so read.mode is not simply the mode of the last object.
  EXPECT_EQ(mappedFirst.mode, 9);
  EXPECT_EQ(mappedFirst.scene->objects[0]->baseMode, 9);
  EXPECT_EQ(mappedFirst.scene->objects[1]->baseMode, 5);
}

TEST_F(TriMeshTest, AMissingMaterialTurnsTheObjectToGouraud) {
  std::string text = "Tri-mesh, Vertices: 3 Faces: 5\nMapped\nVertex list:\n";
  for (int i = 0; i < 3; ++i) {
    text += "Vertex " + std::to_string(i) + ": X:" + std::to_string(i) + " Y:0 Z:0 U:0 V:0\n";
  }
  text += "Face list:\n";
  // The order matters: two good faces before the first failure, then a good name and a second bad
  // one after it. This separates what happens to faces already built from what happens to later
  // ones.
  const char* materials[] = {"Blue", "Blue", "Nothing", "Blue", "Nothing"};
  for (int i = 0; i < 5; ++i) {
    text += "Face " + std::to_string(i) + ": A:0 B:1 C:2\nMaterial:\"" + materials[i] + "\"\n";
  }
  const SceneRead read = this->read(text, 9);
  EXPECT_EQ(read.status, -1);
  // "Nothing" is named twice but reported once, because lookups stop after the first failure.
  EXPECT_EQ(read.output,
            "Object has 3 vertices\nObject has 5 faces\n"
            "Loading material Blue with graphic file formats/fixtures/blue.tga\n"
            "Loaded formats/fixtures/blue.tga\n"
            "Error - couldn't find Nothing in textures.dat. Using GOURAUD\n");
  EXPECT_EQ(read.mode, 5);
  const MeshObject& object = *read.scene->objects[0];
  EXPECT_EQ(object.baseMode, 5);
  ASSERT_EQ(faceCount(object), 5);
  TextureImage* blue = MaterialTable->entries[0]->image;
  // Faces 0 and 1 keep the texture they had. Face 3 names Blue, which is loaded, and still gets
  // none, as it comes after the failure.
  const TextureImage* textures[] = {blue, blue, nullptr, nullptr, nullptr};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(object.faces[i].texture, textures[i]) << "face " << i;
    // The faces built before the failure are turned to mode 5 as well, so the object never mixes
    // modes.
    EXPECT_EQ(object.faces[i].shadingMode, 5) << "face " << i;
  }
}

TEST_F(TriMeshTest, FacesWithMissingVerticesAreSkipped) {
  const std::string vertices =
      "Vertex list:\nVertex 0: X:0 Y:0 Z:0 U:0 V:0\nVertex 1: X:1 Y:0 Z:0 U:0 V:0\n"
      "Vertex 2: X:0 Y:1 Z:0 U:0 V:0\n";
  // With three vertices the valid indices are 0 to 2. Face 1 uses 3, one past the end, and face 2
  // uses -1, so both limits are tried.
  const SceneRead plain = read("Tri-mesh, Vertices: 3 Faces: 4\n" + vertices +
                                   "Face list:\nFace 0: A:0 B:1 C:2\nFace 1: A:0 B:1 C:3\n"
                                   "Face 2: A:-1 B:0 C:1\nFace 3: A:2 B:1 C:0\n",
                               3);
  // The second line repeats the count from the section's heading; how many faces were really built
  // follows from the skipped count.
  EXPECT_EQ(plain.output,
            "Object has 3 vertices\nObject has 4 faces\n"
            "Skipped 2 faces with missing vertices\n");
  const MeshObject& object = *plain.scene->objects[0];
  ASSERT_EQ(faceCount(object), 2);
  expectCorners(object, 0, 0, 1, 2);
  // Built faces close up: face 3 of the file is stored at index 1.
  expectCorners(object, 1, 2, 1, 0);
  EXPECT_EQ(normalPointCount(object), 2 + 3);

  // A skipped face of a textured object still reads and loads its material.
  const SceneRead textured = read("Tri-mesh, Vertices: 3 Faces: 2\nMapped\n" + vertices +
                                      "Face list:\nFace 0: A:0 B:1 C:5\nMaterial:\"Red brick\"\n"
                                      "Face 1: A:0 B:1 C:2\nMaterial:\"Blue\"\n",
                                  9);
  EXPECT_EQ(textured.output,
            "Object has 3 vertices\nObject has 2 faces\n"
            "Loading material Red brick with graphic file formats\\Fixtures\\RED.TGA\n"
            "Loaded formats\\Fixtures\\RED.TGA\n"
            "Loading material Blue with graphic file formats/fixtures/blue.tga\n"
            "Loaded formats/fixtures/blue.tga\n"
            "Skipped 1 faces with missing vertices\n");
  ASSERT_EQ(faceCount(*textured.scene->objects[0]), 1);
  // The skipped face took table entry 0 with its material, so the one face built, now at index 0,
  // points at entry 1.
  EXPECT_EQ(textured.scene->objects[0]->faces[0].texture, MaterialTable->entries[1]->image);
}

TEST_F(TriMeshTest, CountsAndIndicesAreSixteenBit) {
  // Counts and indices keep their low 16 bits: 65539 becomes 3, 65537 becomes 1, and corners 65536
  // and 65538 become 0 and 2. The letters after the third corner must not be taken for further
  // corners.
  const SceneRead read = this->read(
      "Tri-mesh, Vertices: 65539 Faces: 65537\nVertex list:\n"
      "Vertex 0: X:0 Y:0 Z:0\nVertex 1: X:3 Y:0 Z:0\nVertex 2: X:0 Y:3 Z:0\n"
      "Face list:\nFace 0: A:65536 B:1 C:65538 trailing words A B C\n",
      5);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output, "Object has 3 vertices\nObject has 1 faces\n");
  const MeshObject& object = *read.scene->objects[0];
  ASSERT_EQ(faceCount(object), 1);
  expectCorners(object, 0, 0, 1, 2);
  // The midpoint is the mean of the vertices: (0 + 3 + 0) / 3 is 1, where the centre of the
  // bounding box would be 1.5.
  EXPECT_EQ(object.midpoint->world.x, 1);
  EXPECT_EQ(object.midpoint->world.z, 1);
}

TEST_F(TriMeshTest, EmptyAndNegativeCountsReadNoLines) {
  // The negative count is printed as read but builds nothing. The light that follows is found only
  // if no line was consumed as a vertex or face.
  const SceneRead read = this->read(
      "Tri-mesh, Vertices: 0 Faces: -2\nVertex list:\nFace list:\n"
      "Direct light Position: X:1 Y:2 Z:3\n",
      5);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output, "Object has 0 vertices\nObject has -2 faces\n");
  const MeshObject& object = *read.scene->objects[0];
  EXPECT_EQ(vertexCount(object), 0);
  EXPECT_EQ(faceCount(object), 0);
  // With no vertices there is nothing to average, and the midpoint must come out as zero rather
  // than as the result of a division by zero.
  EXPECT_EQ(object.midpoint->world.x, 0);
  EXPECT_EQ(object.midpoint->world.y, 0);
  EXPECT_EQ(object.midpoint->world.z, 0);
  EXPECT_EQ(lightCount(*read.scene), 1);
}

TEST(SetMapping, KeepsTheFractionAsSixteenPointSixteen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int32_t fixed;
  } cases[] = {
      {0.25f, 16384}, {1.0f, 65536},     {1.5f, 32768},  {2.0f, 0}, {-0.75f, 49152},
      {3.25f, 16384}, {40000.5f, 32768}, {-1.0f, 65536}, {0.0f, 0}, {1e30f, 0},
      {nan, 0},       {inf, 0},          {-inf, 0},
  };
  for (const auto& c : cases) {
    ScenePoint vertex{};
    // V gets the negated value and must give the same result, so the sign is dropped: -0.75 is
    // stored as 49152. Exactly 1 stays 65536, while larger whole numbers give 0. 40000.5 keeps its
    // half although the whole value times 65536 would not fit in 32 bits. NaN and the infinities
    // give 0.
    setMapping(vertex, c.value, -c.value);
    EXPECT_EQ(vertex.texU, c.fixed) << c.value;
    EXPECT_EQ(vertex.texV, c.fixed) << c.value;
  }
}

}  // namespace
}  // namespace formats_test
