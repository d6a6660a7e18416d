/*
 * Counts frames and keeps one line on standard error up to date by returning to its start and
 * writing over it. shown_ records whether the line is on screen: clear() then has something to
 * erase, and the next frame() after a clear() draws at once.
 */
#include "host/progress_line.h"

#include <unistd.h>

#include <cstdio>

#include "host/terminal.h"

namespace host {
namespace {

constexpr uint64_t kRedrawMicros = 200000;

}  // namespace

std::string ProgressLine::text(int done, int total, uint64_t elapsedMicros) {
  char line[96];
  double seconds = static_cast<double>(elapsedMicros) / 1e6;
  // The rate over the frames after the first, whose time starts the count.
  double rate = done > 1 && seconds > 0 ? (done - 1) / seconds : 0;
  if (total > 0) {
    int left = total > done ? total - done : 0;
    if (rate > 0) {
      std::snprintf(line, sizeof line, "trovak: frame %d of %d, %.0f frames/s, %.0f s left", done,
                    total, rate, left / rate);
    } else {
      std::snprintf(line, sizeof line, "trovak: frame %d of %d", done, total);
    }
  } else if (rate > 0) {
    std::snprintf(line, sizeof line, "trovak: frame %d, %.0f frames/s", done, rate);
  } else {
    std::snprintf(line, sizeof line, "trovak: frame %d", done);
  }
  return line;
}

void ProgressLine::frame(uint64_t micros) {
  if (!enabled_) return;
  if (++done_ == 1) startMicros_ = micros;
  // The last expected frame is drawn however soon it comes, so the line ends on the full count.
  if (shown_ && micros - drawnMicros_ < kRedrawMicros && done_ != total_) return;
  drawnMicros_ = micros;
  std::string line(1, '\r');
  line += text(done_, total_, micros - startMicros_);
  // Erases what a longer earlier text left behind.
  line += "\x1b[K";
  writeAll(STDERR_FILENO, line.data(), line.size());
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  shown_ = false;
  static const char kClear[] = "\r\x1b[K";
  writeAll(STDERR_FILENO, kClear, sizeof kClear - 1);
}

}  // namespace host
