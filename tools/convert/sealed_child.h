// The model library sealed off: a conversion runs in a child process under
// limits (address space, processor time, no core file, a wall-clock bound the
// parent keeps), so that a crash, an assert, an endless loop or a runaway
// allocation inside assimp ends the child, never the converter. The child
// reports through pipes: its standard output (held until the parent has put
// the output in place), its own messages on standard error (passed on as they
// come), and a small record of how it ended.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

namespace convert {

struct ChildLimits {
  uint64_t memoryBytes = 0;
  // The memory limit is the child's address space; else (in the sanitizer
  // builds) its resident memory, at kShadowFactor times memoryBytes.
  bool onAddressSpace = true;
  int cpuSeconds = 60;
  int wallSeconds = 120;
};

// The address space a conversion of an input of this many bytes may take:
// 2 GiB (the libraries and their threads' reservations) plus 64 times the
// input, at most 16 GiB or the machine's memory, whichever is less, but never
// below the 2 GiB. In builds with AddressSanitizer or ThreadSanitizer, which
// reserve terabytes of address space for their shadow memory, there is no
// address-space limit; the parent watches the child's resident memory
// instead and ends it past kShadowFactor times the same amount.
constexpr uint64_t kShadowFactor = 2;
ChildLimits limitsFor(uint64_t inputBytes, int cpuSeconds);

// How the child's run ended.
enum class ChildEnd {
  Done,         // it finished and said so
  Failed,       // it reported an error of its own (message)
  Crashed,      // a signal ended it (signal), a sanitizer's report, or it ended
                // without saying how
  OutOfTime,    // it reached the processor-time limit or the wall-clock bound
  OutOfMemory,  // an allocation failed, or it grew past the memory limit
};

struct ChildOutcome {
  ChildEnd end = ChildEnd::Crashed;
  int signal = 0;               // for Crashed by a signal
  int exitStatus = 0;           // for Crashed without a signal
  int seconds = 0;              // for OutOfTime: the limit it reached
  uint64_t megabytes = 0;       // for OutOfMemory: the limit it went beyond
  bool writing = false;         // it had begun to write the output
  std::string message;          // for Failed
  std::string sanitizerReport;  // for Crashed: the kind of a sanitizer's report
  std::string output;           // what it wrote on standard output
  std::string libraryText;      // what the libraries wrote on standard error
};

// The child's side of the pipes, for the work it runs.
class ChildReport {
 public:
  // From now on the child writes the output: a failure is the writing side's.
  static void writingBegins();
};

// The signals that end the converter (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are
// caught while this lives, so that the parent can end the child and clean
// up before it ends by the same signal.
class ParentSignals {
 public:
  ParentSignals();
  ~ParentSignals();
  ParentSignals(const ParentSignals&) = delete;
  ParentSignals& operator=(const ParentSignals&) = delete;

  // The signal caught, or 0.
  int caught() const;
  // Puts the signals back as they were and ends the process by the one
  // caught.
  [[noreturn]] void endBySignal();

 private:
  struct sigaction previous_[4];
};

// Runs work in a child under the limits and waits for it, ending it early
// when a signal is caught (ChildEnd::Crashed with that signal). work returns
// normally when the conversion is done and throws a ConvertError for a
// failure of its own.
ChildOutcome runInChild(const ChildLimits& limits, const ParentSignals& signals,
                        const std::function<void()>& work);

}  // namespace convert
