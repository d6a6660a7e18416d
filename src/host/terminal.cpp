#include "host/terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "host/stop_signals.h"

namespace host {
namespace {

struct termios SavedTerminal;
volatile sig_atomic_t RawModeOn = 0;
bool HandlersInstalled = false;

void onSignal(int signal) {
  restoreTerminal();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

bool stdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool stdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void writeAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, text, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void clearTerminal() {
  if (!stdoutIsTerminal()) return;
  static const char kClear[] = "\x1b[H\x1b[2J";
  writeAll(STDOUT_FILENO, kClear, sizeof kClear - 1);
}

void enterRawMode() {
  if (RawModeOn || !stdinIsTerminal()) return;
  if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) return;
  struct termios raw = SavedTerminal;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // At once and without flushing: keys typed ahead stay queued, as in DOS.
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  RawModeOn = 1;
  if (!HandlersInstalled) {
    HandlersInstalled = true;
    std::atexit(restoreTerminal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, onSignal);
  }
}

void restoreTerminal() {
  if (!RawModeOn) return;
  RawModeOn = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
}

int readInputByte(int timeoutMs) {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = ::poll(&input, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      if (stopSignal() != 0) return -1;  // the host ends the run
      continue;
    }
    if (ready <= 0) return -1;
    unsigned char byte;
    ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count == 1) return byte;
    if (count == 0 || (input.revents & (POLLHUP | POLLERR)) != 0) return -2;
    return -1;
  }
}

}  // namespace host
