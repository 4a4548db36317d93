"""Asks a window on an X server whether its program is still handling events.

A window that takes part in the window manager's ping protocol sends each ping back to the root
window when its program next reads its events. Nothing else is needed of the program: a long
silence means that it reads no events, whatever it is doing instead.
"""

import ctypes
import ctypes.util
import subprocess
import threading
import os
import time

_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _library():
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    return x11


# A ping to a window that has just gone is no reason to end the run, as Xlib's own handler would.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)


class Pinger:
    """Pings one window every second from a thread of its own, and remembers the answers."""

    def __init__(self, display):
        self.display_name = display
        self.window = 0
        self.answered = 0
        self.longest = 0.0
        self._last_answer = time.monotonic()
        self._stopped_at = None
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def find_window(self, title):
        """Pings the window with that title from now on; its id, or 0 when there is none."""
        found = subprocess.run(["xdotool", "search", "--sync", "--name", title],
                               env=dict(os.environ, DISPLAY=self.display_name),
                               capture_output=True, text=True, timeout=60).stdout.split()
        with self._lock:
            self.window = int(found[0]) if found else 0
            self._last_answer = time.monotonic()
        return self.window

    def longest_silence(self):
        """The longest time between two answers, or since the last one."""
        with self._lock:
            until = self._stopped_at or time.monotonic()
            return max(self.longest, until - self._last_answer)

    def silent_for(self, window):
        """Seconds since the window last answered a ping."""
        with self._lock:
            if window != self.window:
                return 0.0
            return time.monotonic() - self._last_answer

    def stop(self):
        with self._lock:
            self._stopped_at = time.monotonic()
        self._stop.set()
        self._thread.join(timeout=5)

    def _run(self):
        x11 = _library()
        x11.XSetErrorHandler(_ignore_errors)
        display = x11.XOpenDisplay(self.display_name.encode())
        if not display:
            return
        root = x11.XDefaultRootWindow(display)
        protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
        x11.XSelectInput(display, root, _SUBSTRUCTURE_NOTIFY_MASK)
        counter = 0
        event = _Event()
        while not self._stop.wait(1.0):
            with self._lock:
                window = self.window
            if window:
                counter += 1
                request = _Event()
                request.client.type = _CLIENT_MESSAGE
                request.client.window = window
                request.client.message_type = protocols
                request.client.format = 32
                request.client.data[0] = ping
                request.client.data[1] = counter
                request.client.data[2] = window
                x11.XSendEvent(display, window, 0, 0, ctypes.byref(request))
                x11.XFlush(display)
            while x11.XPending(display):
                x11.XNextEvent(display, ctypes.byref(event))
                if (event.type == _CLIENT_MESSAGE and event.client.data[0] == ping
                        and event.client.data[2] == window):
                    with self._lock:
                        now = time.monotonic()
                        self.longest = max(self.longest, now - self._last_answer)
                        self._last_answer = now
                        self.answered += 1
        x11.XCloseDisplay(display)
