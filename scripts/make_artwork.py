#!/usr/bin/env python3
"""Draws the application's own pictures: its icon (at 128 × 128 for the window, and at the sizes the
desktop's menus use) and the two example pictures of the opening screen's card ("before" and
"after" a clean-up of the storage bar), each in a light and a dark version. Standard library only.

Usage: python3 scripts/make_artwork.py [OUTPUT_FOLDER]   (default: Sources/Lumidor/resources)
"""
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(width, height, layers, samples=3):
    """layers: list of (shape, colour function (x, y) -> (r, g, b, a)), painted in order."""
    pixels = bytearray(width * height * 4)
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    px, py = x + ox, y + oy
                    r = g = b = a = 0.0
                    for shape, colour in layers:
                        if shape(px, py):
                            cr, cg, cb, ca = colour(px, py)
                            r = cr * ca + r * (1 - ca)
                            g = cg * ca + g * (1 - ca)
                            b = cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            i = (y * width + x) * 4
            if alpha > 0:
                pixels[i:i + 4] = bytes([round(acc[0] / n / alpha * 255) if alpha else 0,
                                         round(acc[1] / n / alpha * 255),
                                         round(acc[2] / n / alpha * 255),
                                         round(alpha * 255)])
    return pixels


def solid(r, g, b, a=1.0):
    return lambda x, y: (r / 255, g / 255, b / 255, a)


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple((top[i] + (bottom[i] - top[i]) * t) / 255 for i in range(3)) + (1.0,)
    return colour


def icon(size=128):
    s = size
    layers = [
        (rounded_rect(4, 4, s - 4, s - 4, s * 0.22), vertical_gradient((64, 156, 255), (0, 88, 208), 4, s - 4)),
        # A magnifier over three storage bars.
        (rounded_rect(s * 0.20, s * 0.30, s * 0.62, s * 0.38, s * 0.04), solid(255, 255, 255, 0.95)),
        (rounded_rect(s * 0.20, s * 0.46, s * 0.50, s * 0.54, s * 0.04), solid(255, 255, 255, 0.75)),
        (rounded_rect(s * 0.20, s * 0.62, s * 0.40, s * 0.70, s * 0.04), solid(255, 255, 255, 0.55)),
        (circle(s * 0.64, s * 0.56, s * 0.17), solid(255, 255, 255, 1.0)),
        (circle(s * 0.64, s * 0.56, s * 0.12), solid(20, 110, 230, 1.0)),
        (lambda x, y: abs((x - s * 0.80) - (y - s * 0.72)) < s * 0.05 and s * 0.74 < x < s * 0.86,
         solid(255, 255, 255, 1.0)),
    ]
    return render(s, s, layers)


# The example pictures' colours: card, empty bar, and the apps, documents and system data segments.
LIGHT = {"card": (242, 242, 247), "track": (229, 229, 234),
         "segments": ((255, 69, 58), (255, 159, 10), (142, 142, 147))}
DARK = {"card": (44, 44, 46), "track": (72, 72, 74),
        "segments": ((255, 69, 58), (255, 159, 10), (152, 152, 157))}


def example(system_share, width=676, height=200, palette=LIGHT):
    """A storage bar like the platform's: apps, documents, system data (grey), free space."""
    w, h = width, height
    pad = 28
    bar_top, bar_bottom = 64, 136
    span = w - 2 * pad
    apps = span * 0.16
    docs = span * 0.20
    system = span * system_share
    x = pad
    segments = []
    for length, colour in zip((apps, docs, system), palette["segments"]):
        segments.append((x, x + length, colour))
        x += length
    layers = [(rounded_rect(0, 0, w, h, 24), solid(*palette["card"]))]
    layers.append((rounded_rect(pad, bar_top, w - pad, bar_bottom, 12), solid(*palette["track"])))
    for x0, x1, colour in segments:
        layers.append((lambda px, py, x0=x0, x1=x1: x0 <= px < x1 and bar_top <= py <= bar_bottom
                       and rounded_rect(pad, bar_top, w - pad, bar_bottom, 12)(px, py), solid(*colour)))
    # Legend dots under the bar.
    for i, (_, _, colour) in enumerate(segments):
        layers.append((circle(pad + 10 + i * 120, 168, 8), solid(*colour)))
    return render(w, h, layers, samples=2)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Sources", "Lumidor",
                                                             "resources")
    os.makedirs(os.path.join(out, "examples"), exist_ok=True)
    write_png(os.path.join(out, "AppIcon.png"), 128, 128, icon(128))
    for size in (48, 256):
        os.makedirs(os.path.join(out, "icons", f"{size}x{size}"), exist_ok=True)
        write_png(os.path.join(out, "icons", f"{size}x{size}", "lumidor.png"), size, size, icon(size))
    for name, share in (("before", 0.52), ("after", 0.30)):
        write_png(os.path.join(out, "examples", f"{name}.png"), 676, 200, example(share))
        write_png(os.path.join(out, "examples", f"{name}-dark.png"), 676, 200, example(share, palette=DARK))


if __name__ == "__main__":
    main()
