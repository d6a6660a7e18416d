// The window module's entry point.
#include <string_view>
#include <type_traits>

#include "host/window/window_host.h"
#include "host/window_module.h"

extern "C" host::ConsoleHost* trovakOpenWindowHost(const host::HostOptions& options) {
  if (!host::windowAvailable()) return nullptr;
  return new host::WindowHost(options);
}

// The name and the type the program looks the entry point up by.
static_assert(std::string_view(host::kOpenWindowHostEntry) == "trovakOpenWindowHost");
static_assert(std::is_same_v<decltype(trovakOpenWindowHost), host::OpenWindowHostEntry>);
