#include "sealed_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "convert_error.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TROVAK_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TROVAK_SHADOW_MEMORY 1
#endif
#endif

namespace convert {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kMemoryFloor = uint64_t{2} << 30;
constexpr uint64_t kMemoryCeiling = uint64_t{16} << 30;
constexpr uint64_t kInputFactor = 64;
// What the libraries may write on standard error that the parent keeps, to
// show when the child ends in a way no line of its own explains.
constexpr size_t kLibraryTextKept = 64 * 1024;

// The records on the report pipe: one byte each, the failure's message after
// its byte up to the end of the pipe.
constexpr char kWriting = 'W';
constexpr char kNoMemory = 'M';
constexpr char kDone = 'D';
constexpr char kError = 'E';
constexpr char kSanitizer = 'S';  // the kind of a sanitizer's report after it

int reportFd = -1;

bool writeAll(const char* at, size_t left) {
  while (left > 0) {
    const ssize_t written = write(reportFd, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Allocates nothing: it also runs when memory has run out.
void report(char record, const char* text = "") {
  if (reportFd < 0) return;
  if (writeAll(&record, 1)) writeAll(text, std::strlen(text));
}

// Called by operator new when memory runs out: the parent learns it, whatever
// the library then makes of the exception.
void outOfMemory() {
  report(kNoMemory);
  throw std::bad_alloc();
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer ends the process itself when an allocation fails: its
// report's kind tells whether that was memory running out.
extern "C" void sanitizerEndsChild() {
  const char* kind = __asan_get_report_description();
  if (kind == nullptr) kind = "sanitizer report";
  for (const char* memory : {"out-of-memory", "allocation-size-too-big", "rss-limit-exceeded",
                             "calloc-overflow", "reallocarray-overflow", "pvalloc-overflow"}) {
    if (std::strcmp(kind, memory) == 0) {
      report(kNoMemory);
      return;
    }
  }
  report(kSanitizer, kind);
  report('\n');
}
#endif

const int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t caughtSignal = 0;

extern "C" void catchSignal(int signal) { caughtSignal = signal; }

uint64_t machineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kMemoryCeiling;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// The child's resident memory in bytes, 0 when it cannot be read.
uint64_t residentBytes(pid_t child) {
  std::ifstream statm("/proc/" + std::to_string(child) + "/statm");
  uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void runChild(const ChildLimits& limits, const std::function<void()>& work) {
  for (int signal : kCaughtSignals) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler == catchSignal) std::signal(signal, SIG_DFL);
  }
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  // The soft limit sends SIGXCPU; the hard one, a second later, SIGKILL.
  const rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
  rlimit processorTime{cpu, cpu + 1};
  setrlimit(RLIMIT_CPU, &processorTime);
  if (limits.onAddressSpace) {
    rlimit addressSpace{limits.memoryBytes, limits.memoryBytes};
    setrlimit(RLIMIT_AS, &addressSpace);
  }
  std::set_new_handler(outOfMemory);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(sanitizerEndsChild);
#endif
  int status = 0;
  try {
    work();
    std::fflush(stdout);
    report(kDone);
  } catch (const ConvertError& failure) {
    report(kError, failure.what());
    status = 1;
  } catch (const std::bad_alloc&) {
    report(kNoMemory);
    status = 1;
  }
  // An ordinary exit: the output is flushed and, in the sanitizer builds,
  // the leak check runs on the child's work.
  std::exit(status);
}

// Passes the child's own messages on standard error through at once and
// keeps the rest: the libraries' text (an assert's line, a sanitizer's
// report). Progress updates start with a carriage return and end with the
// erase-line sequence; the converter's lines start with its name.
class ErrorRelay {
 public:
  void add(const char* bytes, size_t length) {
    pending_.append(bytes, length);
    while (!pending_.empty()) {
      size_t end;
      const size_t lineEnd = pending_.find('\n');
      if (pending_[0] == '\r') {
        const size_t eraseEnd = pending_.find("\x1b[K");
        if (eraseEnd < lineEnd) {
          end = eraseEnd + 3;
          pass(pending_.substr(0, end));
        } else if (lineEnd == std::string::npos) {
          return;  // a progress update still coming
        } else {
          end = lineEnd + 1;
          take(pending_.substr(0, end));
        }
      } else {
        end = pending_.find_first_of("\n\r");
        if (end == std::string::npos) return;
        if (pending_[end] == '\n') ++end;
        take(pending_.substr(0, end));
      }
      pending_.erase(0, end);
    }
  }

  void finish() {
    if (!pending_.empty()) take(pending_);
    pending_.clear();
  }

  std::string& kept() { return kept_; }

 private:
  static void pass(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }

  void take(const std::string& line) {
    if (line.rfind("trovak-convert: ", 0) == 0) {
      pass(line);
    } else if (kept_.size() < kLibraryTextKept) {
      kept_ += line.substr(0, kLibraryTextKept - kept_.size());
    }
  }

  std::string pending_;
  std::string kept_;
};

void closeQuietly(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ChildLimits limitsFor(uint64_t inputBytes, int cpuSeconds) {
  ChildLimits limits;
  const uint64_t ceiling = std::max(kMemoryFloor, std::min(kMemoryCeiling, machineMemory()));
  const uint64_t scaled = inputBytes > (ceiling - kMemoryFloor) / kInputFactor
                              ? ceiling
                              : kMemoryFloor + inputBytes * kInputFactor;
  limits.memoryBytes = std::min(scaled, ceiling);
#ifdef TROVAK_SHADOW_MEMORY
  limits.onAddressSpace = false;
#endif
  limits.cpuSeconds = cpuSeconds;
  // A child may wait on its disk or sleep without using the processor: the
  // wall clock gives it twice its processor time.
  limits.wallSeconds = 2 * cpuSeconds;
  return limits;
}

void ChildReport::writingBegins() { report(kWriting); }

ParentSignals::ParentSignals() {
  caughtSignal = 0;
  for (size_t i = 0; i < std::size(kCaughtSignals); ++i) {
    sigaction(kCaughtSignals[i], nullptr, &previous_[i]);
    // A signal ignored when the converter starts (under nohup) stays ignored.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = catchSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait in poll ends at once
    sigaction(kCaughtSignals[i], &action, nullptr);
  }
}

ParentSignals::~ParentSignals() {
  for (size_t i = 0; i < std::size(kCaughtSignals); ++i) {
    sigaction(kCaughtSignals[i], &previous_[i], nullptr);
  }
}

int ParentSignals::caught() const { return caughtSignal; }

void ParentSignals::endBySignal() {
  const int signal = caughtSignal;
  for (size_t i = 0; i < std::size(kCaughtSignals); ++i) {
    sigaction(kCaughtSignals[i], &previous_[i], nullptr);
  }
  std::signal(signal, SIG_DFL);
  std::fflush(stdout);
  raise(signal);
  _exit(128 + signal);
}

ChildOutcome runInChild(const ChildLimits& limits, const ParentSignals& signals,
                        const std::function<void()>& work) {
  ChildOutcome outcome;
  int outPipe[2], errPipe[2], reportPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) throw ConvertError("cannot start the conversion");
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    throw ConvertError("cannot start the conversion");
  }
  if (pipe2(reportPipe, O_CLOEXEC) != 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    throw ConvertError("cannot start the conversion");
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], reportPipe[0], reportPipe[1]}) {
      close(fd);
    }
    throw ConvertError("cannot start the conversion");
  }
  if (child == 0) {
    // The child goes with its parent, whatever ends the parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    reportFd = reportPipe[1];
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], reportPipe[0]}) close(fd);
    runChild(limits, work);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  close(reportPipe[1]);
  int fds[3] = {outPipe[0], errPipe[0], reportPipe[0]};
  std::string reportText;
  ErrorRelay relay;

  // Shadow memory (sanitizer builds): the resident memory is watched.
  const uint64_t residentLimit = limits.onAddressSpace ? 0 : kShadowFactor * limits.memoryBytes;
  const uint64_t memoryLimit = limits.onAddressSpace ? limits.memoryBytes : residentLimit;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
  bool killedForTime = false, killedForMemory = false, reaped = false;
  int status = 0;
  rusage usage{};
  auto drain = [&](int which) {
    char buffer[65536];
    const ssize_t got = read(fds[which], buffer, sizeof buffer);
    if (got > 0) {
      if (which == 0) outcome.output.append(buffer, static_cast<size_t>(got));
      if (which == 1) relay.add(buffer, static_cast<size_t>(got));
      if (which == 2) reportText.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      closeQuietly(fds[which]);
    }
    return got > 0;
  };
  while (!reaped) {
    pollfd polled[3];
    nfds_t count = 0;
    for (int which = 0; which < 3; ++which) {
      if (fds[which] >= 0) polled[count++] = {fds[which], POLLIN, 0};
    }
    // With every pipe closed the child is ending: look again soon.
    const int ready = poll(polled, count, count == 0 ? 1 : 100);
    if (ready > 0) {
      for (nfds_t i = 0; i < count; ++i) {
        if (polled[i].revents == 0) continue;
        for (int which = 0; which < 3; ++which) {
          if (fds[which] == polled[i].fd) drain(which);
        }
      }
    }
    const pid_t ended = wait4(child, &status, WNOHANG, &usage);
    if (ended == child) {
      reaped = true;
      break;
    }
    if (signals.caught() != 0) {
      kill(child, SIGKILL);
    } else if (!killedForTime && std::chrono::steady_clock::now() >= deadline) {
      killedForTime = true;
      kill(child, SIGKILL);
    } else if (residentLimit > 0 && !killedForMemory && residentBytes(child) > residentLimit) {
      killedForMemory = true;
      kill(child, SIGKILL);
    }
  }
  // What the child wrote before it ended; a grandchild holding a pipe open
  // does not keep the parent waiting.
  for (int which = 0; which < 3; ++which) {
    if (fds[which] < 0) continue;
    fcntl(fds[which], F_SETFL, fcntl(fds[which], F_GETFL) | O_NONBLOCK);
    while (fds[which] >= 0 && drain(which)) {
    }
    closeQuietly(fds[which]);
  }
  relay.finish();
  outcome.libraryText = std::move(relay.kept());

  bool done = false, failed = false, noMemory = false;
  for (size_t at = 0; at < reportText.size(); ++at) {
    const char record = reportText[at];
    if (record == kWriting) outcome.writing = true;
    if (record == kNoMemory) noMemory = true;
    if (record == kDone) done = true;
    if (record == kSanitizer) {
      const size_t end = reportText.find('\n', at);
      outcome.sanitizerReport = reportText.substr(at + 1, end - at - 1);
      if (end == std::string::npos) break;
      at = end;
    }
    if (record == kError) {
      failed = true;
      outcome.message = reportText.substr(at + 1);
      break;
    }
  }
  const double cpuUsed = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  outcome.megabytes = memoryLimit / kMiB;
  if (signals.caught() != 0) {
    outcome.end = ChildEnd::Crashed;
    outcome.signal = signals.caught();
  } else if (killedForTime) {
    outcome.end = ChildEnd::OutOfTime;
    outcome.seconds = limits.wallSeconds;
  } else if (killedForMemory) {
    outcome.end = ChildEnd::OutOfMemory;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && done) {
    outcome.end = ChildEnd::Done;
  } else if (noMemory) {
    outcome.end = ChildEnd::OutOfMemory;
  } else if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU || (signal == SIGKILL && cpuUsed >= limits.cpuSeconds)) {
      outcome.end = ChildEnd::OutOfTime;
      outcome.seconds = limits.cpuSeconds;
    } else {
      outcome.end = ChildEnd::Crashed;
      outcome.signal = signal;
    }
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && failed) {
    outcome.end = ChildEnd::Failed;
  } else {
    outcome.end = ChildEnd::Crashed;
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return outcome;
}

}  // namespace convert
