// DOS console output (on the host's streams and the text screen) and program
// termination.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

std::vector<char> formatText(const char* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return {};
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.pop_back();
  return text;
}

}  // namespace

void print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vector<char> text = formatText(format, arguments);
  va_end(arguments);
  machine().host->writeOutput(text.data(), text.size());
  consoleToScreen(text.data(), text.size());
}

void printError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vector<char> text = formatText(format, arguments);
  va_end(arguments);
  machine().host->writeError(text.data(), text.size());
  consoleToScreen(text.data(), text.size());  // DOS's standard error is the console too
}

void terminate(int status) {
  machine().host->terminate(status);
  std::abort();  // hosts do not return from terminate
}

}  // namespace pc
