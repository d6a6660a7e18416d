/*
 * Turns the emulated PC's screens, keys, sounds and files into terminal text, PNG files, a trace
 * and a recording. A run goes from open, which settles the key source and opens the outputs,
 * through start to the callbacks the machine makes, and ends in terminate. Failed writes do not
 * stop the run: they set writeFailed_, which terminate turns into the exit status. Signals are
 * acted on only where endIfSignalled is called, so callbacks that can follow a blocking call or a
 * long step check there.
 */
#include "host/console_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/clock.h"
#include "host/dos_lookup.h"
#include "host/files.h"
#include "host/held_keys.h"
#include "host/output_paths.h"
#include "host/png_file.h"
#include "host/signals.h"
#include "host/terminal.h"
#include "host/thumbnail_image.h"
#include "host/thumbnail_run.h"
#include "host/typing.h"
#include "pc/scan_codes.h"

namespace host {

namespace {

// Enough for the ending's own allocations (the statistics, the messages).
constexpr size_t kEndingReserveBytes = 1024 * 1024;

}  // namespace

// A negative frame rate becomes 0 here, which pace() takes as no pacing; options_ keeps the value
// as given, so open() tests it again for the recording.
ConsoleHost::ConsoleHost(const HostOptions& options)
    : ConsoleHost(options, options.fps < 0 ? 0 : options.fps, true) {}

ConsoleHost::ConsoleHost(const HostOptions& options, int fps, bool showsProgress)
    : options_(options), fps_(fps), showsProgress_(showsProgress) {
  reserve_ = std::malloc(kEndingReserveBytes);
}

ConsoleHost::~ConsoleHost() { std::free(reserve_); }

// Undoes what terminate() changed: ending_ must be false again or the next ending would take the
// emergency exit, and the reserve was freed. The capture counters, the statistics and writeFailed_
// are left alone, so numbering continues and an earlier failed write still counts.
void ConsoleHost::startAgain(const std::string& dosFolder) {
  options_.dosFolder = dosFolder;
  ending_ = false;
  if (reserve_ == nullptr) reserve_ = std::malloc(kEndingReserveBytes);
}

bool ConsoleHost::open(std::string& error) {
  // Comes before any output is opened, so that a clash between paths is found while the files are
  // still untouched.
  if (!checkOutputPaths(options_, error)) return false;
  // A thumbnail run uses its built-in script even when a key file was given, because this case is
  // tested first.
  if (options_.thumbnailSize > 0) {
    if (!parseKeyScript(kThumbnailKeyScript, script_, error)) return false;
    source_ = KeySource::Script;
  } else if (!options_.keysFile.empty()) {
    if (!loadKeyScript(options_.keysFile, script_, error)) return false;
    source_ = KeySource::Script;
  } else {
    source_ = stdinIsTerminal() ? KeySource::Terminal : KeySource::Pipe;
  }
  if (!options_.traceFile.empty() && !trace_.open(options_.traceFile)) {
    error = "cannot write the trace file " + options_.traceFile + ": " + trace_.error();
    return false;
  }
  if (!options_.captureDir.empty() && !makeFolder(options_.captureDir)) {
    error = "cannot make the capture folder " + options_.captureDir + ": " + std::strerror(errno);
    return false;
  }
  if (!options_.recordFile.empty()) {
    // A recording needs a rate even when the run is unpaced, so 0 or a negative fps falls back to
    // kDefaultRefreshRate.
    int rate = options_.fps > 0 ? options_.fps : kDefaultRefreshRate;
    recorder_ = openRecording(options_.recordFile, rate, error);
    if (recorder_ == nullptr) return false;
  }
  return true;
}

void ConsoleHost::queueScript() {
  for (const KeyEvent& event : script_) {
    if (!event.isWait()) pc::queueKeyByte(event.byte, event.frame);
  }
}

void ConsoleHost::start() {
  progress_.enable(showsProgress_ && stderrIsTerminal() &&
                   (!options_.captureDir.empty() || !options_.recordFile.empty()));
  queueScript();
  // From the start, so that keys typed while the scene loads are neither
  // echoed nor held back for a line end.
  if (source_ == KeySource::Terminal) enterRawMode();
}

void ConsoleHost::writeOutput(const char* text, size_t length) {
  progress_.clear();
  const int failure = writeAll(STDOUT_FILENO, text, length);
  // A broken pipe raises SIGPIPE, which ends the run by itself.
  if (failure != 0 && !outputFailed_ && pendingSignal() == 0) {
    outputFailed_ = true;
    reportWriteFailure(std::string("trovak: cannot write standard output: ") +
                       std::strerror(failure));
  }
  endIfSignalled();
}

// Ignores a failed write on purpose of structure: reportWriteFailure() itself writes through here,
// so reporting from here would recurse.
void ConsoleHost::writeError(const char* text, size_t length) {
  progress_.clear();
  writeAll(STDERR_FILENO, text, length);
}

std::unique_ptr<pc::HostFile> ConsoleHost::openDosFile(const std::string& dosName) {
  std::string refusal;
  if (!checkReadAgainstOutputs(options_, dosName, refusal)) {
    trace_.discard();  // nothing of this run may replace the file
    refusal = "trovak: " + refusal + "\n";
    writeError(refusal.data(), refusal.size());
    terminate(2);
  }
  return host::openDosFile(inDosFolder(options_.dosFolder, dosName));
}

uint64_t ConsoleHost::monotonicMicros() { return host::monotonicMicros(); }

void ConsoleHost::trace(const std::string& line) {
  if (!trace_.isOpen()) return;
  if (!trace_.write(line.data(), line.size()) || !trace_.write("\n", 1)) {
    // The message is built before the discard, while the path and the error still describe the
    // failed write.
    reportWriteFailure("trovak: cannot write the trace file " + trace_.path() + ": " +
                       trace_.error());
    trace_.discard();
  }
}

void ConsoleHost::reportWriteFailure(const std::string& message) {
  writeFailed_ = true;
  std::string line = message + "\n";
  writeError(line.data(), line.size());
}

void ConsoleHost::endIfSignalled() {
  // The ending_ test keeps output written during the ending from entering terminate() a second
  // time, which would cut the ending short. For signal 2 the status passed is 130, but a completed
  // ending goes through endBySignal() instead.
  if (!ending_ && pendingSignal() != 0) terminate(128 + pendingSignal());
}

void ConsoleHost::textModeSet() { clearTerminal(); }

// At 50 fps the interval is 20000 microseconds. With the last frame at 1000000 and now at 1005000,
// it sleeps 15000 and stores 1020000; if the next frame comes at 1050000, past its due time of
// 1040000, it does not sleep and stores 1050000. A lastFrameMicros_ of 0 means no frame has been
// timed yet.
void ConsoleHost::pace() {
  uint64_t now = monotonicMicros();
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

void ConsoleHost::writeCapture(const std::string& path, const pc::DisplayView& view) {
  std::string reason;
  if (writeDisplayPng(path, view, &reason)) return;
  // One report: the captures after it would fail the same way.
  captureFailed_ = true;
  reportWriteFailure("trovak: cannot write " + path + ": " + reason +
                     "; no further frames are captured");
}

// The picture is written and recorded before pacing, so that work uses up part of the frame's
// interval rather than adding to it. The statistics are taken after the sleep and therefore
// measure the paced rate.
void ConsoleHost::framePresented(const pc::DisplayView& view) {
  if (!options_.captureDir.empty() && !captureFailed_) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05d.png", ++framesCaptured_);
    writeCapture(options_.captureDir + name, view);
  }
  if (recorder_ != nullptr) {
    std::string error;
    if (!recorder_->frame(view, error)) {
      // One report; the run goes on without the recording.
      recorder_.reset();
      reportWriteFailure("trovak: " + error);
    }
  }
  if (options_.thumbnailSize > 0 && view.textRows == 0) finishThumbnail(view);
  pace();
  recordFrame(stats_, monotonicMicros());
  progress_.frame(monotonicMicros());
  endIfSignalled();
}

void ConsoleHost::finishThumbnail(const pc::DisplayView& view) {
  if (showsNothing(view)) {
    const std::string message =
        "trovak: the first frame shows nothing of the scene; no thumbnail is written\n";
    writeError(message.data(), message.size());
    terminate(1);
  }
  std::string reason;
  if (writeThumbnailPng(options_.thumbnailFile, view, options_.thumbnailSize, reason)) {
    thumbnailWritten_ = true;
  } else {
    reportWriteFailure("trovak: cannot write the thumbnail " + options_.thumbnailFile + ": " +
                       reason);
  }
  // Status 0 is passed even after a failed write: writeFailed_ is set by then, so terminate()
  // changes it to 3.
  terminate(0);
}

void ConsoleHost::sound(uint16_t hertz) {
  if (recorder_ != nullptr) recorder_->tone(hertz);
}

void ConsoleHost::nosound() {
  if (recorder_ != nullptr) recorder_->tone(0);
}

// Does not sleep itself; the pause only goes to the recorder, if there is one.
void ConsoleHost::delay(uint16_t milliseconds) {
  if (recorder_ != nullptr) recorder_->delay(milliseconds);
  endIfSignalled();
}

// Returns status unchanged even on failure, which reaches the exit status through writeFailed_.
// Resetting the recorder makes a second call do nothing.
int ConsoleHost::finishRecording(int status) {
  if (recorder_ == nullptr) return status;
  std::string error, note;
  bool ok = recorder_->finish(error, note);
  recorder_.reset();
  if (!ok) {
    reportWriteFailure("trovak: " + error);
  } else if (!note.empty()) {
    std::string message = "trovak: " + note + "\n";
    writeError(message.data(), message.size());
  }
  return status;
}

void ConsoleHost::captureTextScreen() {
  if (options_.captureDir.empty() || captureFailed_) return;
  const pc::DisplayView view = pc::currentDisplay();
  if (view.textRows == 0) return;  // a graphics mode is in force
  char name[32];
  std::snprintf(name, sizeof name, "/text-%05d.png", ++textScreensCaptured_);
  writeCapture(options_.captureDir + name, view);
}

void ConsoleHost::textKeyWait() { captureTextScreen(); }

// Codes with bit 0x80 set are releases, and only the first of them is queued with the flag true.
// For press, press, release, release the flags are false, false, true, false.
void ConsoleHost::typeInputByte(int byte) {
  bool released = false;
  for (uint8_t code : scanCodesForCharacter(static_cast<char>(byte))) {
    // The release comes at the next delivery point, so that a program
    // polling its own key table sees the key held once.
    const bool release = (code & 0x80) != 0;
    pc::queueKeyByte(code, 0, release && !released);
    released = released || release;
  }
}

bool ConsoleHost::fetchStandardInput(pc::InputNeed need) {
  endIfSignalled();
  if (inputEnded_) return false;
  if (source_ == KeySource::Terminal) enterRawMode();
  // A pipe is waited on even for a frame's input, while a terminal is only polled then, so the
  // picture keeps moving when nobody types.
  bool wait =
      need == pc::InputNeed::Wait || (need == pc::InputNeed::Frame && source_ == KeySource::Pipe);
  for (;;) {
    int byte = readInputByte(wait ? -1 : 0);
    if (byte == -2) {
      inputEnded_ = true;
      return false;
    }
    if (byte == -1) return true;
    // Esc may be the key itself or the start of a sequence, so the next byte is given a short time
    // to arrive. If it is not '[', Esc is typed, followed by that byte if there was one.
    if (byte == 0x1b && source_ == KeySource::Terminal) {
      // A terminal's cursor keys come as Esc [ A to D: the grey arrows.
      int second = readInputByte(20);
      if (second == '[') {
        int third = readInputByte(20);
        static const char kArrows[] = "ABCD";
        static constexpr uint8_t kCodes[] = {pc::scanCode("GreyUp"), pc::scanCode("GreyDown"),
                                             pc::scanCode("GreyRight"), pc::scanCode("GreyLeft")};
        for (int i = 0; i < 4; ++i) {
          if (third == kArrows[i]) {
            // A tap, held until the next delivery point as the window's are.
            HeldKeys arrow;
            arrow.press(kCodes[i], true);
            arrow.release(kCodes[i], true);
            return true;
          }
        }
        continue;  // another sequence: dropped
      }
      typeInputByte(0x1b);
      if (second >= 0) typeInputByte(second);
      return true;
    }
    if (!scanCodesForCharacter(static_cast<char>(byte)).empty()) {
      typeInputByte(byte);
      return true;
    }
    // A byte without scan codes gives no key: a poll returns, but a wait reads on, since its
    // caller still needs one.
    if (!wait) return true;
  }
}

bool ConsoleHost::fetchInput(pc::InputNeed need) {
  endIfSignalled();
  // Every scripted key was queued at the start, so there is nothing more to fetch.
  if (source_ == KeySource::Script) return false;
  const bool more = fetchStandardInput(need);
  endIfSignalled();  // a wait woken by a signal
  return more;
}

void ConsoleHost::noMoreInput() {
  const char* reason = source_ == KeySource::Script ? "key script ended" : "standard input ended";
  std::string message =
      std::string("trovak: no more keys (") + reason + ") while waiting for a key\n";
  writeError(message.data(), message.size());
  terminate(2);
  std::abort();  // terminate does not return
}

void ConsoleHost::terminate(int status) {
  if (ending_) {
    // The ending itself failed (it ran out of memory): end without it.
    restoreTerminal();
    removeTemporariesFromSignal();
    std::_Exit(status);
  }
  ending_ = true;
  // Freed before the remaining steps, so that their allocations can succeed when memory ran out.
  std::free(reserve_);
  reserve_ = nullptr;
  captureTextScreen();
  progress_.clear();
  status = finishRecording(status);
  keepLastScreen();
  shutDown();
  if (trace_.isOpen() && !trace_.finish()) {
    reportWriteFailure("trovak: cannot write the trace file " + trace_.path() + ": " +
                       trace_.error());
  }
  if (options_.stats) {
    std::string line = formatFrameStats(stats_);
    writeError(line.data(), line.size());
  }
  restoreTerminal();
  // Ending by a signal would not flush the C streams, so this has to come first.
  std::fflush(nullptr);
  if (pendingSignal() != 0) endBySignal(pendingSignal());
  // Only a 0 is replaced: a run ending with 2 keeps 2 even if a write failed. A thumbnail that
  // could not be written becomes 3 here and so skips the message below.
  if (status == 0 && writeFailed_) status = kWriteFailedStatus;
  if (status == 0 && options_.thumbnailSize > 0 && !thumbnailWritten_) {
    // The program ended before it showed a frame: there is nothing to show.
    std::fputs("trovak: no frame was shown; no thumbnail is written\n", stderr);
    status = 1;
  }
  std::exit(status);
}

}  // namespace host
