#include "host/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "host/files.h"
#include "host/terminal.h"

namespace host {
namespace {

volatile sig_atomic_t Pending = 0;
int WakePipe[2] = {-1, -1};
bool Installed = false;

// The actions the faults had before ours, which they go on to.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction PreviousFault[sizeof kFaults / sizeof kFaults[0]];

bool sentByProcess(const siginfo_t* info) { return info == nullptr || info->si_code <= 0; }

void onEndingSignal(int signal, siginfo_t* info, void*) {
  // A write past the file size limit raises XFSZ as if the program had sent
  // it to itself; that write then fails with EFBIG and is reported as a
  // failed write.
  if (signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  // Asked again before the run has ended: end now. A broken pipe is not
  // asked by anyone, and the ending's own writes may meet it again.
  if (Pending != 0 && signal != SIGPIPE) {
    restoreTerminal();
    removeTemporariesFromSignal();
    endBySignal(signal);
  }
  if (Pending == 0) Pending = signal;
  const int saved = errno;
  if (WakePipe[1] >= 0) {
    const char byte = 0;
    ssize_t written = ::write(WakePipe[1], &byte, 1);  // a full pipe is awake already
    static_cast<void>(written);
  }
  errno = saved;
}

void onFault(int signal, siginfo_t* info, void*) {
  restoreTerminal();
  removeTemporariesFromSignal();
  for (size_t i = 0; i < sizeof kFaults / sizeof kFaults[0]; ++i) {
    if (kFaults[i] == signal) sigaction(signal, &PreviousFault[i], nullptr);
  }
  // A fault comes again when its instruction runs again on return; a signal
  // sent by a process is sent again.
  if (sentByProcess(info)) ::raise(signal);
}

void onStop(int) {
  const int saved = errno;
  const bool raw = suspendRawMode();
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours;
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t set, before;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &before);
  ::raise(SIGTSTP);  // stopped here until continued
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  if (raw) resumeRawMode();
  errno = saved;
}

bool ignoredAtStart(int signal) {
  struct sigaction current;
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void install(int signal, void (*handler)(int, siginfo_t*, void*), struct sigaction* previous) {
  struct sigaction action = {};
  action.sa_sigaction = handler;
  // On the alternate stack, so that a stack overflow still restores the terminal.
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, previous);
}

// A stack for the handlers when the thread has none (a sanitizer sets its own).
void ensureAlternateStack() {
  static char memory[64 * 1024];
  stack_t current;
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t stack = {};
  stack.ss_sp = memory;
  stack.ss_size = sizeof memory;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void installSignalHandlers() {
  if (Installed) return;
  Installed = true;
  ensureAlternateStack();
  if (pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) WakePipe[0] = WakePipe[1] = -1;
  // Every signal whose default action ends the program, but the faults.
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGPOLL,
                     SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR}) {
    if (!ignoredAtStart(signal)) install(signal, onEndingSignal, nullptr);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    if (!ignoredAtStart(signal)) install(signal, onEndingSignal, nullptr);
  }
  for (size_t i = 0; i < sizeof kFaults / sizeof kFaults[0]; ++i) {
    install(kFaults[i], onFault, &PreviousFault[i]);
  }
  if (!ignoredAtStart(SIGTSTP)) {
    struct sigaction action = {};
    action.sa_handler = onStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
  }
}

int pendingSignal() { return Pending; }

int signalWakeDescriptor() { return WakePipe[0]; }

void endBySignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  _exit(128 + signal);  // only for a signal whose default action does not end
}

}  // namespace host
