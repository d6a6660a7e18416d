// Shared set-up of the reader tests: a fresh test machine, an empty scene
// model, no material table, and the tests folder as the current directory
// (the fixtures name their files relative to it).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/asc_reader.h"
#include "formats/materials.h"
#include "pc/pc.h"
#include "scene/model_store.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"
#include "support/test_machine.h"

namespace formats_test {

inline pc::DosFile textFile(const std::string& text) {
  return pc::DosFile(std::vector<uint8_t>(text.begin(), text.end()));
}

// Everything still unread in the file.
inline std::string restOf(pc::DosFile& file) {
  std::string rest;
  for (int c = file.getc(); c >= 0; c = file.getc()) rest.push_back(static_cast<char>(c));
  return rest;
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previousDirectory_, sizeof previousDirectory_), nullptr);
    ASSERT_EQ(chdir(TROVAK_SOURCE_DIR "/tests"), 0);
    releaseSceneModel();
    releaseMaterialTable();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  }
  void TearDown() override {
    releaseMaterialTable();
    releaseSceneModel();
    ASSERT_EQ(chdir(previousDirectory_), 0);
  }

  // Runs body; the status it ended the program with, or -1 when it returned.
  template <typename Body>
  static int exitStatus(Body body) {
    try {
      body();
    } catch (const pc::ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  struct SceneRead {
    Scene* scene;
    int16_t mode;  // the shading mode as the reader left it
    int status;    // -1 when the reader returned
    std::string output;
  };
  // Reads a scene as start-up does: with shading mode 9 the material table
  // exists and materialList is handed over.
  SceneRead readSceneFrom(pc::DosFile& file, int16_t mode, pc::DosFile* materialList = nullptr) {
    SceneRead read{createScene(), mode, -1, ""};
    if (mode == 9) createMaterialTable();
    read.status = exitStatus(
        [&] { readScene(*read.scene, file, mode == 9 ? materialList : nullptr, read.mode); });
    read.output = newOutput();
    return read;
  }
  SceneRead readSceneText(const std::string& text, int16_t mode,
                          pc::DosFile* materialList = nullptr) {
    pc::DosFile file = textFile(text);
    return readSceneFrom(file, mode, materialList);
  }

  // The output printed since the last call.
  std::string newOutput() {
    const std::string all = machine_.output();
    const std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }

  pc::TestMachine machine_;

 private:
  size_t seen_ = 0;
  char previousDirectory_[4096] = {};
};

}  // namespace formats_test
