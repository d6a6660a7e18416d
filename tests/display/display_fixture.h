// A fresh emulated PC and the display's program-start state for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/svga_kit.h"
#include "display/video.h"
#include "formats/materials.h"
#include "support/scratch_folder.h"
#include "support/test_machine.h"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }
  void TearDown() override {
    resetAll();
    MaterialTable = nullptr;
    machine_.reset();
  }

  // A new machine and the display as at program start, for the next case.
  pc::TestMachine& restart() {
    machine_.reset();
    resetAll();
    machine_ = std::make_unique<pc::TestMachine>();
    return *machine_;
  }
  pc::TestMachine& machine() const { return *machine_; }

  static void resetAll() {
    resetDisplayState();
    resetPaletteState();
    resetSvgaKit();
  }

  bool traced(const std::string& line) const {
    const std::vector<std::string> lines = machine_->trace();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::unique_ptr<pc::TestMachine> machine_;
};

// Runs a test inside its own empty current directory, where files for DOS
// to find can be written.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~ScratchDirectory() { std::filesystem::current_path(previous_); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path previous_;
  support::ScratchFolder folder_{"display_test"};
};
