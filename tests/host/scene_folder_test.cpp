// --in-scene-folder: the emulated PC's current folder is the scene file's,
// found as DOS finds names, and the viewer is given the scene's name there.
#include "host/scene_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/dos_lookup.h"

namespace {

TEST(DosFolder, NamesAreTakenInsideTheFolderUnlessFromTheRoot) {
  const struct {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"", "textures.dat", "textures.dat"},
      {"scenes", "textures.dat", "scenes/textures.dat"},
      {"scenes/", "A.TGA", "scenes/A.TGA"},
      {"/", "A.TGA", "/A.TGA"},
      {"scenes", "maps\\A.TGA", "scenes/maps\\A.TGA"},
      {"scenes", "/srv/A.TGA", "/srv/A.TGA"},
      {"scenes", "\\A.TGA", "\\A.TGA"},
      {"scenes", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::inDosFolder(c.folder, c.name), c.expected) << c.folder << " " << c.name;
  }
}

class SceneFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/trovak-scene-folder-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_EQ(std::system(("mkdir -p '" + root_ + "/Scenes/Sub'").c_str()), 0);
    std::ofstream(root_ + "/Scenes/City.asc") << "Named object: \"x\"\n";
    std::ofstream(root_ + "/Scenes/TEXTURES.DAT") << "";
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
  std::string root_;
};

TEST_F(SceneFolderTest, TheFolderOfTheSceneAsDosFindsIt) {
  const std::string scenes = root_ + "/Scenes";
  const struct {
    std::string given;
    std::string folder;  // expected dosFolder
    std::string name;    // expected name for the viewer
  } cases[] = {
      {root_ + "/Scenes/City.asc", scenes, "City.asc"},
      // Other case in the folder and the name: the folder as on the disk,
      // the name as written (found again there as DOS finds it).
      {root_ + "/scenes/CITY.ASC", scenes, "CITY.ASC"},
      {root_ + "\\Scenes\\City.asc", scenes, "City.asc"},
      {root_ + "/Scenes/Sub/../City.asc", scenes + "/Sub/..", "City.asc"},
      // Nothing to be beside: left as given.
      {root_ + "/Scenes/Gone.asc", "", root_ + "/Scenes/Gone.asc"},
      {root_ + "/Scenes/Sub", "", root_ + "/Scenes/Sub"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    host::HostOptions options;
    options.inSceneFolder = true;
    options.positional = {c.given, "9"};
    host::enterSceneFolder(options);
    EXPECT_EQ(options.dosFolder, c.folder) << c.given;
    EXPECT_EQ(options.positional[0], c.name) << c.given;
    EXPECT_EQ(options.positional[1], "9");
    if (!c.folder.empty()) {
      // What the viewer then opens by its own names is found beside the scene.
      EXPECT_TRUE(host::findDosPath(host::inDosFolder(options.dosFolder, options.positional[0])));
      EXPECT_TRUE(host::findDosPath(host::inDosFolder(options.dosFolder, "textures.dat")));
    }
  }
}

TEST_F(SceneFolderTest, WithoutTheOptionTheCurrentFolderStays) {
  host::HostOptions options;
  options.positional = {root_ + "/Scenes/City.asc"};
  host::enterSceneFolder(options);
  EXPECT_TRUE(options.dosFolder.empty());
  EXPECT_EQ(options.positional[0], root_ + "/Scenes/City.asc");
  host::HostOptions none;
  none.inSceneFolder = true;
  host::enterSceneFolder(none);
  EXPECT_TRUE(none.dosFolder.empty());
}

}  // namespace
