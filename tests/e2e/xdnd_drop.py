#!/usr/bin/env python3
"""Drops files on an X window as a file manager does, by the XDND protocol,
from a window of its own: XdndEnter and XdndPosition, then XdndDrop once the
target has answered with XdndStatus, the file list (text/uri-list) handed
over through the XdndSelection, until the target says XdndFinished.

usage: xdnd_drop.py WINDOW FILE...      the whole drop
       xdnd_drop.py --vanish WINDOW     a drag whose source window goes away
                                        at once, before the target answers it
Exit status 0 when done, 1 with a message otherwise (no answer in 10 s)."""
import ctypes
import select
import sys
import time
import urllib.parse

from x11_client import CLIENT_MESSAGE, ClientMessage, x

x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int,
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(ctypes.c_ulong)]

SELECTION_REQUEST, SELECTION_NOTIFY = 30, 31


class SelectionRequest(ctypes.Structure):  # XSelectionRequestEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):  # XSelectionEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class Event(ctypes.Union):  # XEvent: 24 longs
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage),
                ("request", SelectionRequest), ("pad", ctypes.c_long * 24)]


def main(arguments):
    vanish = arguments[:1] == ["--vanish"]
    if vanish:
        arguments = arguments[1:]
    if len(arguments) < (1 if vanish else 2):
        sys.exit(__doc__)
    target = int(arguments[0], 0)
    uris = "".join("file://" + urllib.parse.quote(path) + "\r\n" for path in arguments[1:])

    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    atom = lambda name: x.XInternAtom(display, name.encode(), 0)
    root = x.XDefaultRootWindow(display)
    source = x.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
    uri_list, selection = atom("text/uri-list"), atom("XdndSelection")
    x.XSetSelectionOwner(display, selection, source, 0)

    def send(name, data):
        event = ClientMessage(type=CLIENT_MESSAGE, window=target, format=32)
        event.message_type = atom(name)
        for index, value in enumerate(data):
            event.data[index] = value
        x.XSendEvent(display, target, 0, 0, ctypes.byref(event))
        x.XFlush(display)

    # The pointer over the middle of the window, in root coordinates.
    rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x.XTranslateCoordinates(display, target, root, 100, 100, ctypes.byref(rx), ctypes.byref(ry),
                            ctypes.byref(child))
    send("XdndEnter", [source, 5 << 24, uri_list, 0, 0])
    send("XdndPosition", [source, 0, (rx.value << 16) | ry.value, 0, atom("XdndActionCopy")])
    if vanish:
        x.XDestroyWindow(display, source)
        x.XSync(display, 0)
        x.XCloseDisplay(display)
        return 0

    status, finished = atom("XdndStatus"), atom("XdndFinished")
    dropped = False
    deadline = time.monotonic() + 10
    event = Event()
    while time.monotonic() < deadline:
        if not x.XPending(display):
            select.select([x.XConnectionNumber(display)], [], [], 0.1)
            continue
        x.XNextEvent(display, ctypes.byref(event))
        if event.type == CLIENT_MESSAGE and event.client.message_type == status and not dropped:
            if not event.client.data[1] & 1:
                sys.exit("the window does not accept the drop")
            send("XdndDrop", [source, 0, 0, 0, 0])
            dropped = True
        elif event.type == CLIENT_MESSAGE and event.client.message_type == finished:
            x.XCloseDisplay(display)
            return 0
        elif event.type == SELECTION_REQUEST:
            request = event.request
            answer = SelectionNotify(type=SELECTION_NOTIFY, requestor=request.requestor,
                                     selection=request.selection, target=request.target,
                                     property=request.property, time=request.time)
            if request.target == uri_list:
                data = uris.encode()
                x.XChangeProperty(display, request.requestor, request.property, uri_list, 8, 0,
                                  data, len(data))
            else:
                answer.property = 0  # None: no such form
            x.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(answer))
            x.XFlush(display)
    sys.exit("the drop was not finished within 10 s" if dropped else "no XdndStatus within 10 s")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
