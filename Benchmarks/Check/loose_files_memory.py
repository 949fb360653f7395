#!/usr/bin/env python3
"""Measures what the items of a report cost: `lumidor report --json` of many loose files.

Usage: loose_files_memory.py LUMIDOR_BINARY [DIR] [RUNS]

Creates (once) in DIR a system root whose /var/log holds 200,000 small files with distinct names
(trace-N.dat: each stays an item of its own) and a small one whose /var/log holds 10, both with an
empty home folder. Runs `report --profile linux --json` of each RUNS times (default 3), the output
going to a file, and prints for each the median time (wall clock, and processor time, which
depends less on what else runs), the peak resident memory and the number of items, then the cost of one item: the peak memory above the small check's, divided by the items
above its, less the average length of an item's path.

Targets: the large check within 2 s and 100 MiB, an item within 400 bytes beyond its path.
Not a test: the figures depend on the machine and what else runs on it.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

LARGE = 200_000
SMALL = 10


def make_tree(base, files):
    """A home folder and a system root whose var/log holds `files` files; returns the root and
    the average length of the files' paths."""
    home = os.path.join(base, "home")
    system = os.path.join(base, "system")
    logs = os.path.join(system, "var", "log")
    done = os.path.join(base, ".done")
    if not os.path.exists(done):
        os.makedirs(home, exist_ok=True)
        os.makedirs(logs, exist_ok=True)
        for n in range(files):
            with open(os.path.join(logs, "trace-%d.dat" % n), "wb") as out:
                out.write(b"x")
        open(done, "w").close()
    names = os.listdir(logs)
    path_bytes = sum(len(os.path.join(logs, name).encode()) for name in names) / max(len(names), 1)
    return home, system, path_bytes


def count_items(path):
    """Items in a report: each has exactly one "fileCount" key."""
    key = b'"fileCount":'
    count = 0
    tail = b""
    with open(path, "rb") as report:
        while True:
            chunk = report.read(1 << 22)
            if not chunk:
                break
            data = tail + chunk
            count += data.count(key)
            # Keep a short tail that cannot hold a whole key, so none is counted twice.
            tail = data[-(len(key) - 1):]
    return count


def run_once(binary, home, system, output):
    env = dict(os.environ, HOME=home, LUMIDOR_SYSTEM_ROOT=system)
    with open(output, "wb") as out:
        start = time.monotonic()
        process = subprocess.Popen([binary, "report", "--profile", "linux", "--json"],
                                   stdout=out, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("the check failed with status %d" % os.waitstatus_to_exitcode(status))
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024  # ru_maxrss is in KiB on Linux


def measure(binary, base, files, runs):
    home, system, path_bytes = make_tree(base, files)
    output = os.path.join(base, "report.json")
    times = []
    processor = []
    peaks = []
    for _ in range(runs):
        elapsed, cpu, peak = run_once(binary, home, system, output)
        times.append(elapsed)
        processor.append(cpu)
        peaks.append(peak)
    items = count_items(output)
    size = os.path.getsize(output)
    os.remove(output)
    return statistics.median(times), max(peaks), items, size, path_bytes, statistics.median(processor)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    base = sys.argv[2] if len(sys.argv) > 2 else os.path.join(tempfile.gettempdir(), "lumidor-loose-files")
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    mib = 1024 * 1024

    small = measure(binary, os.path.join(base, "small"), SMALL, runs)
    large = measure(binary, os.path.join(base, "large"), LARGE, runs)
    for name, (elapsed, peak, items, size, _, cpu) in (("small", small), ("large", large)):
        print("%-5s %7d items  %6.2f s (processor %6.2f s)  peak %7.1f MiB  JSON %7.1f MB"
              % (name, items, elapsed, cpu, peak / mib, size / 1e6))
    items = large[2] - small[2]
    per_item = (large[1] - small[1]) / max(items, 1)
    print("per item: %.0f bytes of peak memory, %.0f beyond its path (average path %.0f bytes)"
          % (per_item, per_item - large[4], large[4]))
    print("targets: large check within 2 s (%s) and 100 MiB (%s); an item within 400 bytes beyond its path (%s)"
          % ("met" if large[0] <= 2 else "missed",
             "met" if large[1] <= 100 * mib else "missed",
             "met" if per_item - large[4] <= 400 else "missed"))


if __name__ == "__main__":
    main()
