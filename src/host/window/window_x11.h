// What SDL cannot tell about an X11 desktop.
#pragma once

struct SDL_Window;

namespace host {

// True unless the window is on X11 with no window manager that takes the
// EWMH full-screen requests SDL sends (no _NET_SUPPORTING_WM_CHECK on the
// root window that names a live window). Without one, SDL believes the
// window is full screen while it keeps its size.
bool windowManagerHandlesFullscreen(SDL_Window* window);

// On X11: an event sent to a window that has gone by the time the server
// takes it (SDL's wake-up to our window as a close destroys it, its answers
// to a drag's source window) no longer ends the program with Xlib's
// "BadWindow (X_SendEvent)"; other X errors are handled as before. Called
// before SDL opens the display, so that SDL keeps this handler as the one
// it puts back when it closes it.
void tolerateVanishedWindows();

}  // namespace host
