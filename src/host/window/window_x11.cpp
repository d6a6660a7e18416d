#include "host/window/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(TROVAK_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#define TROVAK_ASK_X11 1
#endif

namespace host {

#ifdef TROVAK_ASK_X11

namespace {

// The window named by a window's _NET_SUPPORTING_WM_CHECK, or 0.
::Window supportingWindow(Display* display, ::Window window, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<::Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return named;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

XErrorHandler handlerBefore = nullptr;

// An event sent to a window that has gone by the time the server takes it
// has no one to reach, and Xlib's default handler would end the program for
// it. SDL sends such events: the wake-up of its event wait, on a second
// connection of its own, to our window, which a close may destroy on the
// main connection before the server has taken the wake-up (the error then
// surfaces as SDL closes that connection, after it has put back the handler
// it found when it opened the display); and its answers to a drag's source
// window (XdndStatus, XdndFinished), which a file manager may close at any
// moment. Every other error goes on as before.
int toleratingVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
}

}  // namespace

void tolerateVanishedWindows() {
  XErrorHandler current = XSetErrorHandler(toleratingVanishedWindows);
  if (current != toleratingVanishedWindows) handlerBefore = current;
}

bool windowManagerHandlesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  // EWMH: the root names a child window that names itself; a stale
  // property left by a window manager that has gone names a dead window.
  XSync(display, False);
  auto* previous = XSetErrorHandler(ignoreErrors);
  const ::Window child = supportingWindow(display, DefaultRootWindow(display), check);
  const bool live = child != 0 && supportingWindow(display, child, check) == child;
  XSync(display, False);
  XSetErrorHandler(previous);
  return live;
}

#else

bool windowManagerHandlesFullscreen(SDL_Window* /*window*/) { return true; }

void tolerateVanishedWindows() {}

#endif

}  // namespace host
