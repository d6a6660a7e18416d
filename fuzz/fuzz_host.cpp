// The host's own inputs: the input is read whole as a key script, and its
// lines as the words of a command line for the host options. Refusals are
// fine when they say which line or option is wrong; a parse that succeeds
// must give what the rest of the host relies on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/key_script.h"
#include "host/options.h"

namespace {

void checkKeyScript(const std::string& text) {
  std::vector<host::KeyEvent> events;
  std::string error;
  if (!host::parseKeyScript(text, events, error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return;
  }
  // Delivery order: frames never go down.
  int frame = 0;
  for (const host::KeyEvent& event : events) {
    if (event.frame < frame) std::abort();
    frame = event.frame;
  }
}

void checkCommandLine(const std::string& text) {
  std::vector<std::string> words = {"trovak"};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  host::HostOptions options;
  std::string error;
  if (!host::parseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
    if (error.empty()) std::abort();
    return;
  }
  if (options.fps < -1 || options.fps > 1000 || options.threads > 256) std::abort();
  if (options.thumbnailSize < 0 || options.thumbnailSize > 65535) std::abort();
  for (uint16_t mode : options.vbe.modes) {
    if (mode > 0x7FFF) std::abort();
  }
  if (options.positional.size() >= words.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkKeyScript(text);
  checkCommandLine(text);
  return 0;
}
