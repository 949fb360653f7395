#!/usr/bin/env python3
"""Generates a folder tree shaped like a home Library for benchmarks.

Usage: make_library_tree.py DIR [ENTRIES]   (default 1,000,000 entries)

The tree mixes what a real home folder holds: many app folders under Caches, Containers,
Application Support and Group Containers with small files a few levels deep, developer folders
(DerivedData, simulator devices, npm and Gradle caches) with deep narrow trees, a few wide folders
of thousands of files, logs, and some symbolic links. File contents are small (sizes vary by a few
bytes to a few kilobytes, written sparsely) so the tree measures the walk, not the disk.
Running it again on an existing tree with a marker file does nothing.
"""
import os
import random
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    target = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    marker = os.path.join(root, ".lumidor-bench-%d" % target)
    if os.path.exists(marker):
        return
    rng = random.Random(20261215)
    count = 0

    def make_file(path, size):
        nonlocal count
        with open(path, "wb") as f:
            if size:
                f.truncate(size)
                f.write(b"x")
        count += 1

    def make_dir(path):
        nonlocal count
        os.makedirs(path, exist_ok=True)
        count += 1

    library = os.path.join(root, "Library")
    areas = [
        ("Caches", 0.25),
        ("Containers", 0.2),
        ("Application Support", 0.2),
        ("Group Containers", 0.05),
        ("Developer/Xcode/DerivedData", 0.1),
        ("Developer/CoreSimulator/Devices", 0.1),
        ("Logs", 0.03),
        (".npm/_cacache", 0.04),
        (".gradle/caches", 0.03),
    ]
    for area, share in areas:
        budget = int(target * share)
        start = count
        app = 0
        while count - start < budget:
            app += 1
            if area.startswith("Developer/CoreSimulator"):
                name = "%08X-0000-4000-8000-%012X" % (app, app)
            elif area.startswith("Developer/Xcode"):
                name = "Project%d-abcdefghijklmnop" % app
            else:
                name = "com.example.app%d" % app
            base = os.path.join(library if not area.startswith(".") else root, area, name)
            make_dir(base)
            wide = rng.random() < 0.01
            folders = 1 if wide else rng.randint(2, 12)
            for folder in range(folders):
                depth = rng.randint(1, 5)
                path = os.path.join(base, *("level%d" % d for d in range(depth)), "f%d" % folder)
                make_dir(path)
                files = rng.randint(3000, 6000) if wide else rng.randint(1, 25)
                for index in range(files):
                    make_file(os.path.join(path, "item%d.dat" % index), rng.randint(0, 8192))
                    if count - start >= budget:
                        break
                if count - start >= budget:
                    break
            if rng.random() < 0.02:
                os.symlink("/usr", os.path.join(base, "link"))
                count += 1
    with open(marker, "w") as f:
        f.write("%d\n" % count)
    print("created %d entries under %s" % (count, root), file=sys.stderr)


if __name__ == "__main__":
    main()
