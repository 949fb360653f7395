#!/usr/bin/env python3
"""Writes the macOS application icon (Sources/Lumidor/macOS/Lumidor.icns) from the same drawing as
the other platforms' icon (make_artwork.py). Standard library only.

An .icns file is the magic "icns", the file's length, then one element per size: a four-letter
type, the element's length (both big-endian, the length counting its 8-byte header) and a PNG.
Types used: ic07 128x128, ic08 256x256, ic09 512x512, ic11 32x32 (16@2x), ic12 64x64 (32@2x),
ic13 256x256 (128@2x), ic14 512x512 (256@2x).

Usage: python3 scripts/make_icns.py [OUTPUT_FILE]
"""
import io
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_artwork import icon, write_png  # noqa: E402

ELEMENTS = [("ic11", 32), ("ic12", 64), ("ic07", 128), ("ic08", 256), ("ic13", 256), ("ic09", 512), ("ic14", 512)]


def png_bytes(size, cache):
    if size not in cache:
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "icon.png")
            write_png(path, size, size, icon(size))
            with open(path, "rb") as png:
                cache[size] = png.read()
    return cache[size]


def icns(elements):
    body = io.BytesIO()
    cache = {}
    for kind, size in elements:
        data = png_bytes(size, cache)
        body.write(kind.encode("ascii") + struct.pack(">I", len(data) + 8) + data)
    data = body.getvalue()
    return b"icns" + struct.pack(">I", len(data) + 8) + data


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "Sources", "Lumidor", "macOS", "Lumidor.icns")
    with open(out, "wb") as target:
        target.write(icns(ELEMENTS))


if __name__ == "__main__":
    main()
