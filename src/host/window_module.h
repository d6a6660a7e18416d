// The window through the window module (trovak-window.so: the window host
// with SDL2 and Xlib), loaded only when a display is named and the run is
// not --headless.
#pragma once

#include <memory>
#include <string>

#include "host/console_host.h"
#include "host/options.h"

namespace host {

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY).
bool displayNamed();

// The module's entry point: a window host when SDL's video starts, else
// nullptr (the run is then headless, as with no display).
using OpenWindowHostEntry = ConsoleHost*(const HostOptions& options);
inline constexpr char kOpenWindowHostEntry[] = "trovakOpenWindowHost";

// Loads the module and makes its host, or leaves host empty when the display
// cannot be opened; false with the message when the module cannot be loaded
// (an install without its window: the run does not go on headless).
bool openWindowHost(const HostOptions& options, std::unique_ptr<ConsoleHost>& host,
                    std::string& error);

}  // namespace host
