#include "host/terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/signals.h"


namespace host {
namespace {

struct termios SavedTerminal;
struct termios RawTerminal;
volatile sig_atomic_t RawModeOn = 0;
bool ExitHandlerInstalled = false;

}  // namespace

bool stdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool stdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int writeAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, text, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

void clearTerminal() {
  if (!stdoutIsTerminal()) return;
  static const char kClear[] = "\x1b[H\x1b[2J";
  writeAll(STDOUT_FILENO, kClear, sizeof kClear - 1);
}

void enterRawMode() {
  if (RawModeOn || !stdinIsTerminal()) return;
  if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) return;
  RawTerminal = SavedTerminal;
  RawTerminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  RawTerminal.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  RawTerminal.c_cc[VMIN] = 1;
  RawTerminal.c_cc[VTIME] = 0;
  // At once and without flushing: keys typed ahead stay queued, as in DOS.
  if (tcsetattr(STDIN_FILENO, TCSANOW, &RawTerminal) != 0) return;
  RawModeOn = 1;
  if (!ExitHandlerInstalled) {
    ExitHandlerInstalled = true;
    std::atexit(restoreTerminal);
  }
}

void restoreTerminal() {
  if (!RawModeOn) return;
  RawModeOn = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
}

bool suspendRawMode() {
  if (!RawModeOn) return false;
  RawModeOn = 0;
  // Keys typed before the stop stay queued for when the program continues.
  tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
  return true;
}

void resumeRawMode() {
  if (RawModeOn) return;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &RawTerminal) == 0) RawModeOn = 1;
}

int readInputByte(int timeoutMs) {
  // The signal descriptor wakes the wait, so that a signal ending the run is
  // seen even while no key comes.
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
  struct pollfd& input = fds[0];
  for (;;) {
    if (pendingSignal() != 0) return -1;
    int ready = ::poll(fds, 2, timeoutMs);  // a descriptor of -1 is left out
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || input.revents == 0) return -1;
    unsigned char byte;
    ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count == 1) return byte;
    if (count == 0 || (input.revents & (POLLHUP | POLLERR)) != 0) return -2;
    return -1;
  }
}

}  // namespace host
