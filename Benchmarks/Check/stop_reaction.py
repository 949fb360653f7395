#!/usr/bin/env python3
"""Measures how fast `lumidor report` answers the interrupt key.

Usage: stop_reaction.py LUMIDOR_BINARY [DIR]

Creates (once) a folder of 100,000 files in DIR, starts a check of it, presses Ctrl-C (SIGINT)
while the walk is inside that folder, and reports the time from the signal to the partial report
being complete on stdout and the process gone. Repeats a few times and prints each figure.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    base = sys.argv[2] if len(sys.argv) > 2 else os.path.join(tempfile.gettempdir(), "lumidor-stop-tree")
    wide = os.path.join(base, "wide")
    if not os.path.exists(os.path.join(base, ".done")):
        os.makedirs(wide, exist_ok=True)
        for i in range(100_000):
            open(os.path.join(wide, "file%06d" % i), "wb").close()
        open(os.path.join(base, ".done"), "w").close()
    for delay in (0.06, 0.08, 0.10, 0.12, 0.14, 0.16, 0.18):
        child = subprocess.Popen([binary, "report", "--json", "--root", base],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate()
        elapsed = time.monotonic() - sent
        report = json.loads(out) if out else {}
        files = report.get("scan", {}).get("summary", {}).get("filesObserved")
        print("signal after %.2f s: exit %d, report out %.3f s after the signal, %s files counted"
              % (delay, child.returncode, elapsed, files))


if __name__ == "__main__":
    main()
