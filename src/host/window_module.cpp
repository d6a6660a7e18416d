/*
 * Checks the environment for a display and makes the window host through an entry point looked up
 * in a separately loaded module.
 */
#include "host/window_module.h"

#include <cstdlib>

#include "host/module_loader.h"

// The module's file name, as the build names it.
#ifndef TROVAK_WINDOW_MODULE
#define TROVAK_WINDOW_MODULE "trovak-window.so"
#endif

namespace host {

bool displayNamed() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool openWindowHost(const HostOptions& options, std::unique_ptr<ConsoleHost>& host,
                    std::string& error) {
  void* entry = loadModuleEntry("window", TROVAK_WINDOW_MODULE, kOpenWindowHostEntry, error);
  if (entry == nullptr) {
    error += " (--headless runs without a window)";
    return false;
  }
  // The entry point may give null when SDL's video does not start; the result is still true, so
  // callers must test host.
  host.reset(reinterpret_cast<OpenWindowHostEntry*>(entry)(options));
  return true;
}

}  // namespace host
