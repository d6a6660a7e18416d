// DOS console output (on the host's streams and the text screen) and program
// termination.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

// Formats the text and hands it to write. A short text is formatted on the
// stack, so that messages such as "Out of memory" need no allocation.
template <typename Write>
void formatText(const char* format, va_list arguments, Write write) {
  char small[512];
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof small) {
    write(small, static_cast<size_t>(length));
    return;
  }
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  write(text.data(), static_cast<size_t>(length));
}

}  // namespace

void print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The screen first: the host may end the run once the text is written.
  formatText(format, arguments, [](const char* text, size_t length) {
    consoleToScreen(text, length);
    machine().host->writeOutput(text, length);
  });
  va_end(arguments);
}

void printError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  formatText(format, arguments, [](const char* text, size_t length) {
    consoleToScreen(text, length);  // DOS's standard error is the console too
    machine().host->writeError(text, length);
  });
  va_end(arguments);
}

void terminate(int status) {
  machine().host->terminate(status);
  std::abort();  // hosts do not return from terminate
}

}  // namespace pc
