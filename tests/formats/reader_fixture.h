// Shared set-up of the reader tests: a fresh test machine, an empty scene
// model, no material table, and the tests folder as the current directory
// (the fixtures name their files relative to it).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/materials.h"
#include "pc/pc.h"
#include "pc/test_machine.h"
#include "scene/model_store.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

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

  pc::TestMachine machine_;

 private:
  char previousDirectory_[4096] = {};
};

}  // namespace formats_test
