// Progress of a long conversion on standard error: one line rewritten in
// place, only when standard error is a terminal and the input is large.
#pragma once

#include <chrono>
#include <string>

namespace convert {

class Progress {
 public:
  explicit Progress(bool enabled) : enabled_(enabled) {}
  ~Progress() { finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // "trovak-convert: STAGE NN%", at most ten times a second for one stage.
  void show(const std::string& stage, double fraction);
  // "trovak-convert: STAGE..." for a step that tells no fraction.
  void show(const std::string& stage);
  // Clears the line.
  void finish();

 private:
  bool enabled_;
  bool shown_ = false;
  std::string stage_;
  int percent_ = -1;
  std::chrono::steady_clock::time_point last_{};
};

// Input files of at least this many bytes count as large.
constexpr long kLargeInputBytes = 1L << 20;

// True when standard error is a terminal and the file is large.
bool progressWanted(const std::string& inputPath);

}  // namespace convert
