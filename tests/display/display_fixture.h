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
    char pattern[] = "/tmp/display_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("no scratch directory");
    path_ = made;
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};
