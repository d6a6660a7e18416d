// What SDL cannot tell about an X11 desktop.
#pragma once

struct SDL_Window;

namespace host {

// True unless the window is on X11 with no window manager that takes the
// EWMH full-screen requests SDL sends (no _NET_SUPPORTING_WM_CHECK on the
// root window that names a live window). Without one, SDL believes the
// window is full screen while it keeps its size.
bool windowManagerHandlesFullscreen(SDL_Window* window);

}  // namespace host
