#!/usr/bin/env python3
"""Measures the window's time from launch to its first frame on screen.

Usage: first_frame.py LUMIDOR [OTHER_LUMIDOR] [--runs N] [--home DIR]

Starts `lumidor` without arguments under its own Xvfb display (it replaces itself with the
window's program, so library loading, QML loading and the first render are all counted) and
reads the end of the first frame from Qt's own scene-graph timing messages
(qt.scenegraph.time.renderloop), stamped with the monotonic clock the launch was timed with.
The basic render loop is used so that every frame is rendered, synchronously, on the GUI thread:
the first "frame rendered" message marks the first complete frame.

With OTHER_LUMIDOR the two programs are launched alternately, so that both see the same cache
and load; the medians and their ratio are printed. Preferences go to a temporary folder, HOME
defaults to an empty temporary folder. Nothing here is a test: the figures are for reading.
"""
import argparse
import os
import queue
import statistics
import subprocess
import tempfile
import threading
import time

DISPLAY = ":78"
TIMEOUT_SECONDS = 60


def first_frame_seconds(program, home, config):
    env = dict(os.environ)
    env.update({
        "DISPLAY": DISPLAY,
        "HOME": home,
        "XDG_CONFIG_HOME": config,
        "QSG_RENDER_LOOP": "basic",
        "QT_LOGGING_RULES": "qt.scenegraph.time.renderloop=true",
        "QT_MESSAGE_PATTERN": "%{time boot}|%{message}",
    })
    env.pop("WAYLAND_DISPLAY", None)
    lines = queue.Queue()
    launched = time.clock_gettime(time.CLOCK_MONOTONIC)
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def read():
        for line in process.stderr:
            lines.put(line)
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    said = []
    try:
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=1)
            except queue.Empty:
                continue
            if line is None:
                status = process.wait()
                raise RuntimeError(f"{program} ended with status {status} before its first frame; it said:\n"
                                   + "".join(said[-20:]))
            said.append(line)
            stamp, _, message = line.partition("|")
            if "frame rendered" in message:
                return float(stamp) - launched
        raise RuntimeError(f"{program} drew no frame within {TIMEOUT_SECONDS} s")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+", metavar="LUMIDOR")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--home")
    args = parser.parse_args()

    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        socket_path = "/tmp/.X11-unix/X" + DISPLAY[1:]
        deadline = time.monotonic() + 10
        while not os.path.exists(socket_path) or xvfb.poll() is not None:
            if xvfb.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"Xvfb did not start on {DISPLAY}")
            time.sleep(0.1)
        time.sleep(0.5)
        with tempfile.TemporaryDirectory() as scratch:
            home = args.home or os.path.join(scratch, "home")
            os.makedirs(home, exist_ok=True)
            config = os.path.join(scratch, "config")
            programs = [os.path.abspath(program) for program in args.programs]
            for program in programs:  # once each, to warm the cache
                first_frame_seconds(program, home, config)
            times = {program: [] for program in programs}
            for _ in range(args.runs):
                for program in programs:
                    times[program].append(first_frame_seconds(program, home, config))
    finally:
        xvfb.terminate()  # lets Xvfb remove its lock and socket
        xvfb.wait()

    medians = []
    for program in programs:
        median = statistics.median(times[program])
        medians.append(median)
        runs = " ".join(f"{t:.3f}" for t in times[program])
        print(f"{program}: median {median:.3f} s to the first frame ({runs})")
    if len(medians) == 2 and medians[0] > 0:
        print(f"ratio second/first: {medians[1] / medians[0]:.2f}")


if __name__ == "__main__":
    main()
