#!/usr/bin/env python3
"""Measures how the window ends when it is closed during a check, and what the check costs.

Usage: quit_during_check.py LUMIDOR [--entries N] [--tree DIR] [--after SECONDS] [--finish]

Generates a home folder whose Library holds about N entries (make_library_tree.py; reused when it
exists), runs the real `lumidor` window under Xvfb with that home folder (`lumidor` replaces
itself with the window's program `lumidor-window`, so the process measured is the window's),
presses the start button, and SECONDS later closes the window the way a window manager does
(WM_DELETE_WINDOW).
Prints the time from the close request to the end of the process and the peak memory
(/usr/bin/time -v). With --finish the check runs to the end first and the window is closed on
the results. Needs Xvfb, libX11 and libXtst. Nothing here is a test: the figures are for reading.
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DISPLAY = ":77"


class X:
    """The few Xlib and XTest calls needed: find a window by name, click, close a window."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.dpy = self.xlib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                         ctypes.POINTER(ctypes.c_uint)]
        self.xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                         ctypes.c_void_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.root = self.xlib.XDefaultRootWindow(self.dpy)

    def window_named(self, name):
        """The first viewable window with this title (Qt also keeps unmapped ones, e.g. for help)."""
        stack = [self.root]
        while stack:
            window = stack.pop()
            title = ctypes.c_char_p()
            if (self.xlib.XFetchName(self.dpy, window, ctypes.byref(title)) and title.value == name.encode()
                    and self.viewable(window)):
                return window
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if self.xlib.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                    ctypes.byref(children), ctypes.byref(count)):
                stack.extend(children[i] for i in range(count.value))
        return None

    def viewable(self, window):
        class Attributes(ctypes.Structure):
            _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

        attributes = Attributes()
        self.xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
        return self.xlib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)) and \
            attributes.map_state == 2  # IsViewable

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.xlib.XSync(self.dpy, 0)

    def close(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager does when the close button is pressed."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]

        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = self.xlib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = self.xlib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        self.xlib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.xlib.XFlush(self.dpy)


def cpu_seconds(pid, thread=None):
    """CPU time of a process, or of one of its threads (the UI thread's id is the process id)."""
    path = "/proc/%d/stat" % pid if thread is None else "/proc/%d/task/%d/stat" % (pid, thread)
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumidor")
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--tree", default=os.path.join(tempfile.gettempdir(), "lumidor-window-home"))
    parser.add_argument("--after", type=float, default=3.0)
    parser.add_argument("--finish", action="store_true")
    parser.add_argument("--start-at", default="133,338",
                        help="where the start button is (x,y) on the 1280x1000 screen")
    args = parser.parse_args()

    subprocess.run([sys.executable, os.path.join(HERE, "..", "Check", "make_library_tree.py"), args.tree,
                    str(args.entries)], check=True)
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1000x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    config = tempfile.mkdtemp()
    timing = os.path.join(config, "time.txt")
    try:
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=DISPLAY, HOME=args.tree, XDG_CONFIG_HOME=config,
                   QT_QUICK_BACKEND="software")
        env.pop("QT_QPA_PLATFORM", None)
        process = subprocess.Popen(["/usr/bin/time", "-v", "-o", timing, args.lumidor], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x = X(DISPLAY)
        window = None
        for _ in range(300):
            window = x.window_named("Lumidor")
            if window:
                break
            time.sleep(0.1)
        if not window:
            raise SystemExit("no window appeared")
        time.sleep(1.5)  # let the first frame settle
        lumidor_pid = int(subprocess.check_output(["pgrep", "-P", str(process.pid)]).split()[0])
        before = cpu_seconds(lumidor_pid)
        ui_before = cpu_seconds(lumidor_pid, lumidor_pid)
        start_x, start_y = (int(v) for v in args.start_at.split(","))
        x.click(start_x, start_y)
        started = time.monotonic()
        if args.finish:
            # The check is over when the process has been idle for a while.
            last, idle_since = cpu_seconds(lumidor_pid), None
            while True:
                time.sleep(0.5)
                now = cpu_seconds(lumidor_pid)
                if now - last < 0.02:
                    idle_since = idle_since or time.monotonic()
                    if time.monotonic() - idle_since > 2.0:
                        break
                else:
                    idle_since = None
                last = now
            print("check ran %.1f s (until idle), CPU %.1f s, of it on the UI thread %.2f s"
                  % (time.monotonic() - started - 2.0, cpu_seconds(lumidor_pid) - before,
                     cpu_seconds(lumidor_pid, lumidor_pid) - ui_before), flush=True)
        else:
            time.sleep(args.after)
            busy = cpu_seconds(lumidor_pid) - before
            print("CPU used in the %.1f s after pressing start: %.2f s (a running check uses about one core)"
                  % (args.after, busy), flush=True)
            print("of it on the UI thread: %.2f s" % (cpu_seconds(lumidor_pid, lumidor_pid) - ui_before), flush=True)
        asked = time.monotonic()
        x.close(window)
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            raise SystemExit("the window did not end within 60 s of the close request")
        print("ended %.3f s after the close request, exit status %d" % (time.monotonic() - asked, status))
        with open(timing) as f:
            text = f.read()
        peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
        print("peak memory %.1f MiB" % (int(peak.group(1)) / 1024.0))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
