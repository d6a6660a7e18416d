#!/usr/bin/env python3
"""Closes an X window as a desktop user does.

usage: x11_close.py delete WINDOW    what a window manager sends when its close
                                     button is pressed: WM_DELETE_WINDOW to the
                                     window's client (xdotool's windowclose
                                     destroys the window instead, which no
                                     program survives)
       x11_close.py manager WINDOW   the window manager's own close: a
                                     _NET_CLOSE_WINDOW request on the root
                                     window (EWMH), which the manager answers
                                     with WM_DELETE_WINDOW
Exit status 0 when sent, 1 with a message otherwise (no such window)."""
import ctypes
import sys

from x11_client import CLIENT_MESSAGE, ClientMessage, open_display, x


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("delete", "manager"):
        sys.exit(__doc__)
    window = int(arguments[1], 0)
    display = open_display()
    # A window that has gone is said so, rather than by Xlib's default handler.
    failed = []
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def on_error(_display, _event):
        failed.append(True)
        return 0

    handler = handler_type(on_error)
    x.XSetErrorHandler(handler)
    event = ClientMessage(type=CLIENT_MESSAGE, window=window, format=32)
    if arguments[0] == "delete":
        event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        destination, mask = window, 0
    else:
        event.message_type = x.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
        event.data[0] = 0  # the time: now
        event.data[1] = 2  # the request comes from a pager, as a user's action
        destination = x.XDefaultRootWindow(display)
        mask = (1 << 19) | (1 << 20)  # SubstructureNotify, SubstructureRedirect
    if not x.XSendEvent(display, destination, 0, mask, ctypes.byref(event)):
        sys.exit("XSendEvent failed")
    x.XSync(display, 0)
    x.XCloseDisplay(display)
    if failed:
        sys.exit("no window %s to close" % arguments[1])


if __name__ == "__main__":
    main(sys.argv[1:])
