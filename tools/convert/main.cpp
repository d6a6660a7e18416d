// trovak-convert IN OUT [options]: scenes into and out of 3D Studio ASCII files.
//
// The parent process makes the output's staging folder, then runs the whole
// conversion, everything that touches the model library, in a child process
// under limits (sealed_child.h) that writes only into that folder. Only the
// parent puts the files in place, and only when the child says it is done; on
// every other ending, signals included, it removes the staging folder and the
// folders it made.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "command_line.h"
#include "conversions.h"
#include "convert_error.h"
#include "export_formats.h"
#include "progress.h"
#include "sealed_child.h"
#include "staged_output.h"

#if defined(__SANITIZE_ADDRESS__)
// The child's faults end it by their signal, as in the plain build, so that
// the parent tells them as the plain build does, and an allocation larger
// than the plain build's least address space fails at once, as it would
// there; ASAN_OPTIONS can say otherwise.
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
         "max_allocation_size_mb=2048";
}
#endif
#if defined(__SANITIZE_THREAD__)
// The same for ThreadSanitizer's handlers (TSAN_OPTIONS can say otherwise).
extern "C" const char* __tsan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
}
#endif

namespace {

// One line, whatever the libraries' messages hold.
std::string oneLine(std::string text) {
  // Each line break becomes one space, so a message of several lines still prints as one.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

uint64_t fileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size)
                                                            : 0;
}

// The line for a child that did not finish: the message it gave, or what
// ended it, told for the side it was on.
std::string failureLine(const convert::ChildOutcome& outcome,
                        const convert::ConvertOptions& options) {
  using convert::ChildEnd;
  if (outcome.end == ChildEnd::Failed) return outcome.message;
  const std::string side =
      outcome.writing ? "cannot write " + options.output : "cannot read " + options.input;
  switch (outcome.end) {
    case ChildEnd::OutOfTime:
      return side + ": the model library gave up after " + std::to_string(outcome.seconds) + " s";
    case ChildEnd::OutOfMemory:
      return side + ": the model library needs more than " + std::to_string(outcome.megabytes) +
             " MB";
    default:
      break;
  }
  if (!outcome.sanitizerReport.empty()) {
    return side + ": the model library crashed (" + outcome.sanitizerReport + ")";
  }
  if (outcome.signal != 0) {
    return side + ": the model library crashed (signal " + std::to_string(outcome.signal) + ")";
  }
  return side + ": the model library ended unexpectedly (status " +
         std::to_string(outcome.exitStatus) + ")";
}

}  // namespace

int main(int argc, char** argv) {
  convert::ConvertOptions options;
  std::string error;
  if (!convert::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "trovak-convert: %s\n%s", error.c_str(), convert::usageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(convert::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("trovak-convert 1.0.0");
    return 0;
  }
  const bool fromAsc = convert::isAscName(options.input);
  const bool toAsc = convert::isAscName(options.output);
  if (fromAsc == toAsc) {
    std::fprintf(stderr, "trovak-convert: %s\n",
                 fromAsc ? "both files are .asc: one side must be another format"
                         : "one of the two files must be a .asc scene");
    return 2;
  }
  if (fromAsc && convert::isRefusedFormat(options.output)) {
    std::fprintf(stderr,
                 "trovak-convert: cannot write .%s files: the model library's writer for them "
                 "does not work (trovak-convert writes %s)\n",
                 convert::lowerExtension(options.output).c_str(),
                 convert::exportExtensionList().c_str());
    return 2;
  }

  convert::ParentSignals signals;
  std::optional<convert::StagedOutput> output;
  std::optional<convert::ChildOutcome> outcome;
  try {
    output.emplace(convert::folderOf(options.output));
    const bool progressShown = convert::progressWanted(options.input);
    outcome = convert::runInChild(
        convert::limitsFor(fileSize(options.input), options.timeLimit), signals, [&] {
          convert::StagedOutput::handOver(*output, convert::ChildReport::writingBegins);
          convert::Progress progress(progressShown);
          if (toAsc) {
            convert::convertToAsc(options, progress);
          } else {
            convert::convertFromAsc(options, progress);
          }
        });
    if (signals.caught() != 0) {
      output.reset();
      signals.endBySignal();
    }
    if (outcome->end == convert::ChildEnd::Done) {
      // A signal now waits until the files are in place.
      sigset_t blocked, previous;
      sigemptyset(&blocked);
      for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&blocked, signal);
      sigprocmask(SIG_BLOCK, &blocked, &previous);
      try {
        output->commit();
      } catch (...) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        throw;
      }
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      std::fwrite(outcome->output.data(), 1, outcome->output.size(), stdout);
      if (signals.caught() != 0) signals.endBySignal();
      return 0;
    }
  } catch (const convert::ConvertError& failure) {
    output.reset();
    if (signals.caught() != 0) signals.endBySignal();
    std::fprintf(stderr, "trovak-convert: %s\n", oneLine(failure.what()).c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    output.reset();
    std::fprintf(stderr, "trovak-convert: out of memory\n");
    return 1;
  }
  output.reset();
  if (signals.caught() != 0) signals.endBySignal();
  // What the libraries said is shown only when the child ended in a way of
  // its own (a sanitizer's report, which is kept whole, or an exit from
  // inside a library).
  if (outcome->end == convert::ChildEnd::Crashed && outcome->signal == 0) {
    std::fputs(outcome->libraryText.c_str(), stderr);
  }
  std::fprintf(stderr, "trovak-convert: %s\n", oneLine(failureLine(*outcome, options)).c_str());
  return 1;
}
