/*
 * Keeps one status line on standard error by returning to its start, printing and erasing the
 * rest. The members remember what was last drawn, so that repeats are skipped and finish knows
 * whether there is a line to clear.
 */
#include "progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace convert {

void Progress::show(const std::string& stage, double fraction) {
  if (!enabled_) return;
  const int percent = fraction <= 0.0   ? 0
                      : fraction >= 1.0 ? 100
                                        : static_cast<int>(fraction * 100);
  const auto now = std::chrono::steady_clock::now();
  // A new stage is drawn at once; within a stage the percentage must have changed and 100 ms have
  // passed.
  if (stage == stage_ && (percent == percent_ || now - last_ < std::chrono::milliseconds(100))) {
    return;
  }
  stage_ = stage;
  percent_ = percent;
  last_ = now;
  std::fprintf(stderr, "\rtrovak-convert: %s %3d%%\x1b[K", stage.c_str(), percent);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::show(const std::string& stage) {
  if (!enabled_ || stage == stage_) return;
  stage_ = stage;
  // No percentage equals -1, so a later fraction for this stage counts as a change.
  percent_ = -1;
  std::fprintf(stderr, "\rtrovak-convert: %s...\x1b[K", stage.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void Progress::finish() {
  // Makes a second call harmless, as when the destructor follows an explicit finish.
  if (!shown_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  shown_ = false;
  stage_.clear();
}

bool progressWanted(const std::string& inputPath) {
  struct stat info;
  return isatty(STDERR_FILENO) && stat(inputPath.c_str(), &info) == 0 &&
         info.st_size >= kLargeInputBytes;
}

}  // namespace convert
