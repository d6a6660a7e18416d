/*
 * Runs the emulated PC without a window: keys come from one source chosen in open, and shown
 * frames are captured, paced and timed. open must come first, as it picks the key source and
 * parses the script that start then queues. Afterwards the machine calls in: fetchInput for keys,
 * framePresented for each frame, textKeyWait when a key is awaited. terminate ends the run, and
 * noMoreInput goes through it too.
 */
#include "host/headless_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/clock.h"
#include "host/dos_lookup.h"
#include "host/files.h"
#include "host/png_file.h"
#include "host/terminal.h"
#include "host/typing.h"
#include "pc/scan_codes.h"

namespace host {

HeadlessHost::HeadlessHost(const HostOptions& options) : options_(options) {
  // The --fps option accepts 0 to 1000, so a negative rate did not come from the command line; it
  // counts as 0, which pace takes as unpaced.
  fps_ = options.fps < 0 ? 0 : options.fps;
}

HeadlessHost::~HeadlessHost() {
  if (trace_ != nullptr) std::fclose(trace_);
}

bool HeadlessHost::open(std::string& error) {
  if (!options_.keysFile.empty()) {
    std::ifstream file(options_.keysFile, std::ios::binary);
    if (!file) {
      error = "cannot read the key script " + options_.keysFile;
      return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string problem;
    if (!parseKeyScript(text.str(), script_, problem)) {
      error = "key script " + options_.keysFile + " " + problem;
      return false;
    }
    source_ = KeySource::Script;
  } else {
    source_ = stdinIsTerminal() ? KeySource::Terminal : KeySource::Pipe;
  }
  if (!options_.traceFile.empty()) {
    trace_ = std::fopen(options_.traceFile.c_str(), "w");
    if (trace_ == nullptr) {
      error = "cannot write the trace file " + options_.traceFile;
      return false;
    }
  }
  if (!options_.captureDir.empty() && !makeFolder(options_.captureDir)) {
    error = "cannot make the capture folder " + options_.captureDir;
    return false;
  }
  return true;
}

void HeadlessHost::start() {
  for (const KeyEvent& event : script_) pc::queueKeyByte(event.byte, event.frame);
  // From the start, so that keys typed while the scene loads are neither
  // echoed nor held back for a line end.
  if (source_ == KeySource::Terminal) enterRawMode();
}

void HeadlessHost::writeOutput(const char* text, size_t length) {
  writeAll(STDOUT_FILENO, text, length);
}

void HeadlessHost::writeError(const char* text, size_t length) {
  writeAll(STDERR_FILENO, text, length);
}

std::optional<std::vector<uint8_t>> HeadlessHost::readDosFile(const std::string& dosName) {
  return host::readDosFile(dosName);
}

uint64_t HeadlessHost::monotonicMicros() { return host::monotonicMicros(); }

void HeadlessHost::trace(const std::string& line) {
  if (trace_ != nullptr) std::fprintf(trace_, "%s\n", line.c_str());
}

void HeadlessHost::textModeSet() { clearTerminal(); }

void HeadlessHost::pace() {
  uint64_t now = monotonicMicros();
  // The first frame has no predecessor and is never delayed. At 70 frames a second the interval is
  // 14285 microseconds: after a frame at 1000000 the next is due at 1014285, so one ready at
  // 1010000 sleeps 4285, while one ready at 1020000 goes on at once and becomes the new base.
  if (fps_ > 0 && lastFrameMicros_ != 0) {
    uint64_t interval = 1000000u / static_cast<uint64_t>(fps_);
    uint64_t due = lastFrameMicros_ + interval;
    if (now < due) {
      sleepMicros(due - now);
      // Count from when the frame was due, so that sleeping late does not
      // slow the rate down; a frame drawn late starts the count again.
      lastFrameMicros_ = due;
      return;
    }
  }
  lastFrameMicros_ = now;
}

namespace {

void writeCapture(HeadlessHost& host, const std::string& path, const pc::DisplayView& view) {
  if (writeDisplayPng(path, view)) return;
  std::string message = "trovak: cannot write " + path + "\n";
  host.writeError(message.data(), message.size());
}

}  // namespace

void HeadlessHost::framePresented(const pc::DisplayView& view) {
  if (!options_.captureDir.empty()) {
    char name[32];
    // The counter goes up before use, so the first file is frame-00001.png; the leading slash
    // joins the name to the folder.
    std::snprintf(name, sizeof name, "/frame-%05d.png", ++framesCaptured_);
    writeCapture(*this, options_.captureDir + name, view);
  }
  pace();
  // Recorded after pace, so that the statistics include the sleep and show the rate as seen.
  recordFrame(stats_, monotonicMicros());
}

void HeadlessHost::captureTextScreen() {
  if (options_.captureDir.empty()) return;
  const pc::DisplayView view = pc::currentDisplay();
  if (view.textRows == 0) return;  // a graphics mode is in force
  char name[32];
  std::snprintf(name, sizeof name, "/text-%05d.png", ++textScreensCaptured_);
  writeCapture(*this, options_.captureDir + name, view);
}

void HeadlessHost::textKeyWait() { captureTextScreen(); }

void HeadlessHost::typeInputByte(int byte) {
  for (uint8_t code : scanCodesForCharacter(static_cast<char>(byte))) {
    // The release comes at the next delivery point, so that a program
    // polling its own key table sees the key held once.
    pc::queueKeyByte(code, 0, (code & 0x80) != 0);
  }
}

bool HeadlessHost::fetchStandardInput(pc::InputNeed need) {
  // Once the end has been seen it holds: later calls answer false without reading again.
  if (inputEnded_) return false;
  if (source_ == KeySource::Terminal) enterRawMode();
  // A pipe is waited for at a frame too, so that the keys a run gets do not depend on how fast the
  // other side writes. A terminal is only polled there, or the picture would stop until someone
  // typed.
  bool wait =
      need == pc::InputNeed::Wait || (need == pc::InputNeed::Frame && source_ == KeySource::Pipe);
  for (;;) {
    int byte = readInputByte(wait ? -1 : 0);
    if (byte == -2) {
      inputEnded_ = true;
      return false;
    }
    // Nothing has come for now, which is not the end: the answer stays true so that the caller may
    // ask again.
    if (byte == -1) return true;
    if (byte == 0x1b && source_ == KeySource::Terminal) {
      // A terminal's cursor keys come as Esc [ A to D: the grey arrows.
      int second = readInputByte(20);
      if (second == '[') {
        int third = readInputByte(20);
        static const char kArrows[] = "ABCD";
        // In the order of kArrows, so that one index serves both: 'C' is found at 2, which is
        // GreyRight.
        static constexpr uint8_t kCodes[] = {pc::scanCode("GreyUp"), pc::scanCode("GreyDown"),
                                             pc::scanCode("GreyRight"), pc::scanCode("GreyLeft")};
        for (int i = 0; i < 4; ++i) {
          if (third == kArrows[i]) {
            pc::queueKeyByte(pc::kExtendedPrefix);
            pc::queueKeyByte(kCodes[i]);
            pc::queueKeyByte(pc::kExtendedPrefix, 0, true);
            pc::queueKeyByte(kCodes[i] | pc::kBreakBit, 0, true);
            return true;
          }
        }
        continue;  // another sequence: dropped
      }
      // No cursor key after all: Esc is typed as itself. A negative second means no character
      // followed; otherwise that one was already read and must be typed too, or it would be lost.
      typeInputByte(0x1b);
      if (second >= 0) typeInputByte(second);
      return true;
    }
    // One character with scan codes is enough for a call. A byte that has none is passed over: a
    // waiting call reads on, since returning would leave the program without its key, and a
    // polling call returns.
    if (!scanCodesForCharacter(static_cast<char>(byte)).empty()) {
      typeInputByte(byte);
      return true;
    }
    if (!wait) return true;
  }
}

bool HeadlessHost::fetchInput(pc::InputNeed need) {
  // start has already queued the whole script, so there is nothing more to fetch.
  if (source_ == KeySource::Script) return false;
  return fetchStandardInput(need);
}

void HeadlessHost::noMoreInput() {
  const char* reason = source_ == KeySource::Script ? "key script ended" : "standard input ended";
  std::string message =
      std::string("trovak: no more keys (") + reason + ") while waiting for a key\n";
  writeError(message.data(), message.size());
  terminate(2);
  std::abort();  // terminate does not return
}

void HeadlessHost::terminate(int status) {
  // Captured before shutDown and the exit, while the machine's display can still be read.
  captureTextScreen();
  shutDown();
  if (trace_ != nullptr) {
    std::fclose(trace_);
    // Cleared so that neither trace nor the destructor touches the closed file, should the host be
    // destroyed during exit.
    trace_ = nullptr;
  }
  if (options_.stats) {
    std::string line = formatFrameStats(stats_);
    writeError(line.data(), line.size());
  }
  // After the last message and before the exit, so that the shell does not inherit raw mode.
  restoreTerminal();
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace host
