#!/usr/bin/env python3
"""Builds a small example home folder for screenshots and demonstrations: caches, developer
data, a simulator device, package caches, app data and logs, about 350 MB of real (not sparse)
data so that sizes read as they would on a real machine.

With --linux it builds a Linux-shaped example instead: a home folder with app caches, developer
caches and toolchains, Flatpak app data and the trash, and a folder that stands for the system
root with the journal, downloaded packages, kernels, Flatpak runtimes and container storage,
about 330 MB in all.

Usage: python3 scripts/make_example_home.py HOME_DIR
       python3 scripts/make_example_home.py --linux HOME_DIR SYSTEM_ROOT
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


# The Linux example: (relative path, number of files, bytes per file), below the home folder and
# below the folder that stands for the system root.
LINUX_HOME = [
    (".cache/mozilla/firefox/k3x9w2pq.default-release/cache2/entries", 30, 1 * MB),
    (".cache/pip/http-v2", 10, 2 * MB),
    (".cache/thumbnails/large", 20, 200_000),
    (".cache/JetBrains/IntelliJIdea2024.2/caches", 8, 2 * MB),
    (".npm/_cacache/content-v2/sha512/ab", 20, 1 * MB),
    (".cargo/registry/cache/index.crates.io-6f17d22bba15001f", 8, 2 * MB),
    (".rustup/toolchains/stable-x86_64-unknown-linux-gnu/lib", 6, 5 * MB),
    (".var/app/org.mozilla.firefox/cache", 8, 1 * MB),
    (".local/share/Trash/files", 4, 4 * MB),
    (".local/share/Mystery Tool/blobs", 4, 3 * MB),
    (".config/Code/CachedData", 6, 1 * MB),
]

LINUX_SYSTEM = [
    ("var/lib/docker/overlay2/3f9c2e7d1a5b/diff/usr/lib", 10, 5 * MB),
    ("var/lib/flatpak/runtime/org.gnome.Platform/x86_64/46/active/files", 8, 4 * MB),
    ("var/log/journal/4b1e0c9f2a7d4e6b8c3a5f1d0e2b7c9a", 6, 4 * MB),
    ("var/cache/apt/archives", 10, 2 * MB),
    ("usr/lib/modules/6.8.0-45-generic/kernel", 4, 3 * MB),
    ("usr/lib/modules/6.8.0-49-generic/kernel", 4, 3 * MB),
    ("boot", 4, 3 * MB),
]


def write_layout(base, layout):
    block = b"\x5a" * MB
    for relative, files, size in layout:
        folder = os.path.join(base, relative)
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


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--linux":
        write_layout(os.path.abspath(sys.argv[2]), LINUX_HOME)
        write_layout(os.path.abspath(sys.argv[3]), LINUX_SYSTEM)
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    home = os.path.abspath(sys.argv[1])
    write_layout(home, LAYOUT)
    device = os.path.join(home, "Library/Developer/CoreSimulator/Devices/6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D")
    with open(os.path.join(device, "device.plist"), "w") as out:
        out.write(DEVICE_PLIST)


if __name__ == "__main__":
    main()
