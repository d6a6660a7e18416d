// The headless host: text on the terminal, the display in memory (written to
// PNG when asked: every frame shown, and the text screen at each key it waits
// for and at the end), keys from a key script, standard input or the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/frame_stats.h"
#include "host/key_script.h"
#include "host/options.h"
#include "pc/machine.h"

namespace host {

class HeadlessHost : public pc::Host {
 public:
  explicit HeadlessHost(const HostOptions& options);
  ~HeadlessHost() override;

  // Opens the trace file, the capture folder and the key script; false with
  // a message for stderr when one cannot be used.
  virtual bool open(std::string& error);
  // Queues the key script; called once the machine exists.
  void start();

  void writeOutput(const char* text, size_t length) override;
  void writeError(const char* text, size_t length) override;
  std::optional<std::vector<uint8_t>> readDosFile(const std::string& dosName) override;
  uint64_t monotonicMicros() override;
  void trace(const std::string& line) override;
  void textModeSet() override;
  void framePresented(const pc::DisplayView& view) override;
  void textKeyWait() override;
  bool fetchInput(pc::InputNeed need) override;
  [[noreturn]] void noMoreInput() override;
  [[noreturn]] void terminate(int status) override;

 protected:
  enum class KeySource { Script, Pipe, Terminal };

  // Reads what standard input or the terminal offers for the need; false
  // once it has ended.
  bool fetchStandardInput(pc::InputNeed need);
  // Queues a byte of standard input as a key typed.
  void typeInputByte(int byte);
  // Sleeps so that shown frames follow each other at the pacing rate.
  void pace();
  // Ends the host's own things (window, sound) before the exit.
  virtual void shutDown() {}
  // With --capture, writes the text screen as the next text-NNNNN.png.
  void captureTextScreen();

  HostOptions options_;
  int fps_ = 0;
  FILE* trace_ = nullptr;
  std::vector<KeyEvent> script_;
  KeySource source_ = KeySource::Pipe;
  bool inputEnded_ = false;
  int framesCaptured_ = 0;
  int textScreensCaptured_ = 0;
  uint64_t lastFrameMicros_ = 0;
  FrameStats stats_;
};

}  // namespace host
