// The top-level scan of a scene file: lights, cameras, defaults, keywords and
// the reading errors of the whole file.
#include <gtest/gtest.h>

#include <memory>

#include "reader_fixture.h"
#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

namespace formats_test {
namespace {

using SceneReaderTest = ReaderTest;

// Compares world coordinates exactly, in the program's axis order. The file's Y arrives in z and
// its Z in y, so "X:1 Y:2 Z:3" is expected as 1, 3, 2.
void expectAt(const ScenePoint& point, float x, float y, float z) {
  EXPECT_EQ(point.world.x, x);
  EXPECT_EQ(point.world.y, y);
  EXPECT_EQ(point.world.z, z);
}

TEST_F(SceneReaderTest, LightsAndCamerasInFileOrderWithYAndZSwapped) {
  std::unique_ptr<pc::DosFile> file = pc::dosOpen("formats/fixtures/lights_cameras.asc", false);
  ASSERT_NE(file, nullptr);
  // No material list is handed over, so the reader gets a null list although the mode is 9.
  const SceneRead read = readSceneFrom(*file, 9);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output, "");
  // The mode stays 9 because the file has no objects; meshes without mapping are what turn it into
  // 5.
  EXPECT_EQ(read.mode, 9);
  const Scene& scene = *read.scene;
  EXPECT_EQ(objectCount(scene), 0);
  ASSERT_EQ(lightCount(scene), 2);
  expectAt(*scene.lights[0], 1, 3, 2);
  expectAt(*scene.lights[1], -1.5f, -3.5f, -2.5f);  // labels Q, R, S: not compared
  ASSERT_EQ(cameraCount(scene), 2);
  expectAt(*scene.cameras[0]->position, -10.5f, -2500, 400);
  expectAt(*scene.cameras[0]->target, 0, 0, 100);
  expectAt(*scene.cameras[1]->position, 5, 7, 6);
  expectAt(*scene.cameras[1]->target, 8, 10, 9);
  // The first camera of the file becomes the current one, not the last one read.
  EXPECT_EQ(currentCamera, scene.cameras[0]);
}

TEST_F(SceneReaderTest, DefaultsOnlyForWhatTheFileLacks) {
  struct Case {
    const char* text;
    int16_t lights, cameras;
    Vector3 light, camera;
  };
  // A missing light and a missing camera get this same position. It is in world order already, as
  // are the other expected vectors.
  const Vector3 origin{0, 0, -1024};
  // The first keyword of a section must match exactly: "camera", "Cameras", "Directional" and
  // "Direct_light" start nothing, so the Position after them is ignored. Position needs only to
  // begin its word, and that whole word is passed over. In "Position:X:9 Y:1 Z:2 W:3" the 9 goes
  // with it, and the next three labelled values are 1, 2, 3, giving 1, 3, 2 after the swap.
  const Case cases[] = {
      {"", 1, 1, origin, origin},
      {"camera Cameras Directional Direct_light Tri-mesh Position: X:1 Y:2 Z:3", 1, 1, origin,
       origin},
      {"Direct light\nPosition:extra X:1 Y:2 Z:3\n", 1, 1, {1, 3, 2}, origin},
      {"Direct light\nPosition:X:9 Y:1 Z:2 W:3\n", 1, 1, {1, 3, 2}, origin},
      {"Camera\nPosition: X:1 Y:2 Z:3\nTarget: X:4 Y:5 Z:6\n", 1, 1, origin, {1, 3, 2}},
      {"Direct a Position: A:1 B:2 C:3 Direct b Position: A:4 B:5 C:6", 2, 1, {1, 3, 2}, origin},
  };
  // Each text is read into a scene of its own, so the counts include nothing from the case before.
  for (const Case& c : cases) {
    const SceneRead read = readSceneText(c.text, 3);
    const Scene& scene = *read.scene;
    EXPECT_EQ(read.status, -1) << c.text;
    EXPECT_EQ(read.mode, 3) << c.text;
    ASSERT_EQ(lightCount(scene), c.lights) << c.text;
    ASSERT_EQ(cameraCount(scene), c.cameras) << c.text;
    expectAt(*scene.lights[0], c.light.x, c.light.y, c.light.z);
    expectAt(*scene.cameras[0]->position, c.camera.x, c.camera.y, c.camera.z);
    EXPECT_EQ(currentCamera, scene.cameras[0]) << c.text;
  }
  // A default camera looks at the origin.
  const SceneRead read = readSceneText("", 3);
  expectAt(*read.scene->cameras[0]->target, 0, 0, 0);
}

const char kVertices[] =
    "Vertex list:\n"
    "Vertex 0:  X:0 Y:0 Z:0\n"
    "Vertex 1:  X:1 Y:0 Z:0\n"
    "Vertex 2:  X:0 Y:1 Z:0\n";
const char kMappedVertices[] =
    "Mapped\n"
    "Vertex list:\n"
    "Vertex 0:  X:0 Y:0 Z:0 U:0 V:0\n"
    "Vertex 1:  X:1 Y:0 Z:0 U:1 V:0\n"
    "Vertex 2:  X:0 Y:1 Z:0 U:0 V:1\n";
// Both counts are printed as the header is read, before the vertex list, so every error later in
// the object follows these two lines.
const std::string kCounts = "Object has 3 vertices\nObject has 1 faces\n";

// Builds the message for a keyword or label that was not found, spelled exactly as the program
// prints it.
std::string missing(const char* what) {
  return std::string("String \"") + what + "\" not found in file.Exitting...\n";
}

TEST_F(SceneReaderTest, EveryErrorPrintsItsMessageAndEndsWithStatusOne) {
  struct Case {
    int16_t mode;
    std::string text;
    std::string output;
  };
  // These prefixes grow by one section each, so a case can stop the text just before the item
  // whose absence it tests.
  const std::string header = "Tri-mesh, Vertices: 3 Faces: 1\n";
  const std::string faces = header + kVertices + "Face list:\n";
  const std::string mapped = header + kMappedVertices + "Face list:\nFace 0: A:0 B:1 C:2\n";
  // Most texts end one step later than the one before, and the message names the first thing
  // lacking. With only "Vertices: 3" present, the vertex count is printed and then Faces is
  // reported. The last case shows that an object with no vertices and no faces still needs its
  // "Vertex list" heading.
  const Case cases[] = {
      {3, "Direct light\n", missing("Position")},
      {3, "Camera", missing("Position")},
      {3, "Camera (35mm)\nPosition: X:1 Y:2 Z:3\nBank angle: 0\n", missing("Target")},
      {3, "Tri-mesh,", missing("Vertices")},
      {3, "Tri-mesh, Vertices: 3", "Object has 3 vertices\n" + missing("Faces")},
      {3, header, kCounts + missing("Vertex")},
      {3, header + "Vertex", kCounts + missing("list")},
      {3, header + "Vertex list:\nVertex 0: X:0 Y:0 Z:0\n", kCounts + missing("Vertex")},
      {3, header + kVertices, kCounts + missing("Face")},
      {3, header + kVertices + "Face", kCounts + missing("list")},
      {3, faces, kCounts + missing("Face")},
      {3, faces + "Face 0: ", kCounts + missing("A")},
      {3, faces + "Face 0: A:0", kCounts + missing("B")},
      {3, faces + "Face 0: A:0 B:1", kCounts + missing("C")},
      {9, mapped, kCounts + "Starting \" not found for material in file.Exitting...\n"},
      {9, mapped + "Material:\"Blue",
       kCounts + "Ending \" not found for material in file.Exitting...\n"},
      {0, "Tri-mesh, Vertices: 0 Faces: 0 Vertex",
       "Object has 0 vertices\nObject has 0 faces\n" + missing("list")},
  };
  pc::DosFile materialList = textFile("");
  for (const Case& c : cases) {
    // The program's exit arrives as an exception that the fixture turns into a status, so the loop
    // goes on to the next case.
    const SceneRead read = readSceneText(c.text, c.mode, &materialList);
    EXPECT_EQ(read.status, 1) << c.text;
    EXPECT_EQ(read.output, c.output) << c.text;
  }
}

TEST_F(SceneReaderTest, ASectionFollowedOnlyByWhiteSpaceReadsNormally) {
  // After the last face only blanks remain. The search for another keyword then reaches the end of
  // the file, which must count as a normal finish and not as a missing word.
  const std::string text = std::string("Tri-mesh, Vertices: 3 Faces: 1\n") + kVertices +
                           "Face list:\nFace 0: A:0 B:1 C:2\n\n  \n\t\n";
  const SceneRead read = readSceneText(text, 5);
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(read.output, kCounts);
  ASSERT_EQ(objectCount(*read.scene), 1);
  EXPECT_EQ(faceCount(*read.scene->objects[0]), 1);
}

TEST_F(SceneReaderTest, WordsAndLabelsOfAnyLength) {
  // A 500-character word stands before the keyword and a 300-character label before the first
  // value. Neither may spill into what follows or shift the values read.
  const std::string text =
      std::string(500, 'w') + " Direct light\nPosition: " + std::string(300, 'X') + ":1 Y:2 Z:3\n";
  const SceneRead read = readSceneText(text, 3);
  ASSERT_EQ(lightCount(*read.scene), 1);
  expectAt(*read.scene->lights[0], 1, 3, 2);
}

}  // namespace
}  // namespace formats_test
