// The console host, which the headless run uses as it is and the window
// builds on: text on the terminal, the display in memory (written to PNG when
// asked: every frame shown, and the text screen at each key it waits for and
// at the end), keys from a key script, standard input or the terminal, the
// trace and the recording, the signals and the one ending.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/frame_stats.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/output_file.h"
#include "host/progress_line.h"
#include "host/recording_module.h"
#include "pc/machine.h"

namespace host {

// The exit status of a run that would have ended with 0 but could not write
// one of its outputs completely (the failure was reported on standard error).
constexpr int kWriteFailedStatus = 3;

// Thrown by a host's ending in place of the exit when the program is to run
// again in the same host, on another scene (one dropped on the window's last
// screen); run() catches it, puts the program and the machine back to their
// start and runs the viewer again with the scene in place of the first.
struct RunAgain {
  std::string scenePath;
};

class ConsoleHost : public pc::Host {
 public:
  explicit ConsoleHost(const HostOptions& options);
  ~ConsoleHost() override;

  // Opens the trace file, the capture folder and the key script; false with
  // a message for stderr when one cannot be used or an output would
  // overwrite an input.
  virtual bool open(std::string& error);
  // Queues the key script; called once the machine exists.
  void start();
  // After a RunAgain: the host is ready for the next run, whose outputs go
  // on where the last run's left off (a recording ends with the first run),
  // the PC's current folder dosFolder (empty: the host's).
  virtual void startAgain(const std::string& dosFolder);
  // The frames the run will show, for the progress line (0: not known).
  void expectFrames(int frames) { progress_.expect(frames); }

  void writeOutput(const char* text, size_t length) override;
  void writeError(const char* text, size_t length) override;
  std::unique_ptr<pc::HostFile> openDosFile(const std::string& dosName) override;
  uint64_t monotonicMicros() override;
  void trace(const std::string& line) override;
  void textModeSet() override;
  void framePresented(const pc::DisplayView& view) override;
  void sound(uint16_t hertz) override;
  void nosound() override;
  void delay(uint16_t milliseconds) override;
  void textKeyWait() override;
  bool fetchInput(pc::InputNeed need) override;
  [[noreturn]] void noMoreInput() override;
  // Every ending comes here: the program's own, a signal, a failed start-up
  // after open. Flushes and renames the outputs, prints the statistics,
  // gives the terminal back, and exits with status, with 3 in place of 0
  // after a failed write, or by the signal that asked the run to end.
  [[noreturn]] void terminate(int status) override;

 protected:
  // For a host that shows the run itself (the window): shown frames paced to
  // fps, and no progress line.
  ConsoleHost(const HostOptions& options, int fps, bool showsProgress);

  const HostOptions& options() const { return options_; }
  // The key script's events, and whether keys come from it alone.
  const std::vector<KeyEvent>& script() const { return script_; }
  bool scripted() const { return source_ == KeySource::Script; }
  // Standard input or the terminal may still type; markTypingEnded once it
  // has ended.
  bool typingOpen() const { return source_ != KeySource::Script && !inputEnded_; }
  void markTypingEnded() { inputEnded_ = true; }
  // Reads what standard input or the terminal offers for the need; false
  // once it has ended.
  bool fetchStandardInput(pc::InputNeed need);
  // The program has ended (its last screen captured): a window keeps that
  // screen for a while.
  virtual void keepLastScreen() {}
  // Ends the host's own things (window, sound) before the exit.
  virtual void shutDown() {}
  // Queues the key script's bytes: all of them, its waits taking no time.
  virtual void queueScript();
  // A safe point: ends the run through terminate when a signal has asked for it.
  void endIfSignalled();
  // Reports a failed write (one line on standard error); the run then ends
  // with kWriteFailedStatus.
  void reportWriteFailure(const std::string& message);

 private:
  enum class KeySource { Script, Pipe, Terminal };

  // Queues a byte of standard input as a key typed.
  void typeInputByte(int byte);
  // Sleeps so that shown frames follow each other at the pacing rate.
  void pace();
  // Completes the recording; the status to exit with.
  int finishRecording(int status);
  // With --capture, writes the text screen as the next text-NNNNN.png.
  void captureTextScreen();
  // A thumbnail run's first graphics frame: writes it scaled down (or
  // refuses a frame with nothing drawn) and ends the run.
  void finishThumbnail(const pc::DisplayView& view);
  // One captured picture; the first that fails ends the capture.
  void writeCapture(const std::string& path, const pc::DisplayView& view);

  HostOptions options_;
  int fps_ = 0;
  OutputFile trace_;
  std::vector<KeyEvent> script_;
  KeySource source_ = KeySource::Pipe;
  bool inputEnded_ = false;
  int framesCaptured_ = 0;
  int textScreensCaptured_ = 0;
  bool captureFailed_ = false;
  bool outputFailed_ = false;  // standard output could not be written
  bool writeFailed_ = false;
  bool ending_ = false;
  bool thumbnailWritten_ = false;
  void* reserve_ = nullptr;  // memory the ending can use when the rest has run out
  uint64_t lastFrameMicros_ = 0;
  FrameStats stats_;
  std::unique_ptr<Recording> recorder_;
  ProgressLine progress_;
  bool showsProgress_ = true;
};

// The headless run: the console host as it is, showing no display of its own.
class HeadlessHost final : public ConsoleHost {
 public:
  explicit HeadlessHost(const HostOptions& options) : ConsoleHost(options) {}
};

}  // namespace host
