#!/usr/bin/env python3
"""Builds a small example home folder for screenshots and demonstrations: caches, developer
data, a simulator device, package caches, app data and logs, about 350 MB of real (not sparse)
data so that sizes read as they would on a real machine.

Usage: python3 scripts/make_example_home.py HOME_DIR
"""
import os
import sys

MB = 1_000_000

# (relative path, number of files, bytes per file)
LAYOUT = [
    ("Library/Developer/Xcode/DerivedData/Lumen-abcdefghijklmnop/Build/Intermediates.noindex", 24, 5 * MB),
    ("Library/Developer/Xcode/DerivedData/Notes-qrstuvwxyzabcdef/Index.noindex", 10, 3 * MB),
    ("Library/Developer/CoreSimulator/Devices/6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D/data", 12, 3 * MB),
    ("Library/Caches/com.example.browser/Cache_Data", 40, 1 * MB),
    ("Library/Caches/com.example.musicplayer", 8, 2 * MB),
    ("Library/Caches/Homebrew/downloads", 6, 4 * MB),
    (".npm/_cacache/content-v2/sha512/ab", 30, 1 * MB),
    (".gradle/caches/modules-2/files-2.1", 12, 2 * MB),
    ("Library/Containers/com.apple.mail/Data/Library/Mail", 10, 2 * MB),
    ("Library/Application Support/Slack/Cache", 14, 1 * MB),
    ("Library/Application Support/Code/CachedData", 10, 1 * MB),
    ("Library/Logs/DiagnosticReports", 20, 200_000),
    ("Library/Application Support/Mystery Tool/blobs", 6, 3 * MB),
]

DEVICE_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
\t<key>UDID</key>
\t<string>6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D</string>
\t<key>name</key>
\t<string>iPhone 15 Pro</string>
\t<key>runtime</key>
\t<string>com.apple.CoreSimulator.SimRuntime.iOS-17-5</string>
</dict>
</plist>
"""


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    home = os.path.abspath(sys.argv[1])
    block = b"\x5a" * MB
    for relative, files, size in LAYOUT:
        folder = os.path.join(home, relative)
        os.makedirs(folder, exist_ok=True)
        for index in range(files):
            path = os.path.join(folder, "part-%03d.bin" % index)
            if os.path.exists(path) and os.path.getsize(path) == size:
                continue
            with open(path, "wb") as out:
                remaining = size
                while remaining > 0:
                    chunk = min(remaining, len(block))
                    out.write(block[:chunk])
                    remaining -= chunk
    device = os.path.join(home, "Library/Developer/CoreSimulator/Devices/6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D")
    with open(os.path.join(device, "device.plist"), "w") as out:
        out.write(DEVICE_PLIST)


if __name__ == "__main__":
    main()
