#!/usr/bin/env python3
"""Draws the program's icon: an open book on a teal rounded square, drawn on a 48 x 48 grid.

    draw_app_icon.py                       app_icon.ico beside it, one 48 x 48 image (the
                                           program's resource; run again after a change)
    draw_app_icon.py OUT.png [SIZE]        one PNG of SIZE x SIZE (default 48)
    draw_app_icon.py OUT.ico SIZE...       an icon file with one image per size

The build makes the Linux theme icons (16 to 256 px) and the installer's icon from it.
"""
import struct
import sys
import zlib
from pathlib import Path

GRID = 48  # the drawing's coordinates
SAMPLES = 4  # per axis, for smooth edges


def inside_rounded_square(x, y, margin=1.5, radius=10.0):
    lo, hi = margin, GRID - margin
    if x < lo or x > hi or y < lo or y > hi:
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# Two pages rising from a spine, slightly fanned.
LEFT_PAGE = [(8, 15), (22.5, 17), (22.5, 37), (8, 34)]
RIGHT_PAGE = [(25.5, 17), (40, 15), (40, 34), (25.5, 37)]
# Lines of text on the pages.
LINES = [[(11, 21 + 4 * k), (20, 22 + 4 * k), (20, 23.2 + 4 * k), (11, 22.2 + 4 * k)]
         for k in range(3)] + \
        [[(28, 22 + 4 * k), (37, 21 + 4 * k), (37, 22.2 + 4 * k), (28, 23.2 + 4 * k)]
         for k in range(3)]

TOP = (20, 184, 166)     # teal, light
BOTTOM = (15, 118, 110)  # teal, deep
PAGE = (255, 255, 255)
INK = (15, 118, 110)


def colour_at(x, y):
    if not inside_rounded_square(x, y):
        return None
    if any(inside_polygon(x, y, line) for line in LINES):
        return INK
    if inside_polygon(x, y, LEFT_PAGE) or inside_polygon(x, y, RIGHT_PAGE):
        return PAGE
    t = y / GRID
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM))


def pixel(px, py, size):
    scale = GRID / size
    r = g = b = a = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at((px + (sx + 0.5) / SAMPLES) * scale, (py + (sy + 0.5) / SAMPLES) * scale)
            if c is not None:
                r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
    if a == 0:
        return (0, 0, 0, 0)
    return (r // a, g // a, b // a, round(255 * a / SAMPLES ** 2))


def bitmap_image(size):
    rows = []
    for py in reversed(range(size)):  # bitmaps run bottom-up
        rows.append(b"".join(struct.pack("BBBB", b, g, r, a)
                             for r, g, b, a in (pixel(px, py, size) for px in range(size))))
    xor = b"".join(rows)
    and_mask = b"\x00" * (((size + 31) // 32) * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask),
                         0, 0, 0, 0)
    return header + xor + and_mask


def ico_bytes(sizes):
    # 256 px goes in as PNG, as Windows expects; the smaller ones as bitmaps.
    images = [png_bytes(size) if size >= 256 else bitmap_image(size) for size in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


def png_bytes(size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *pixel(px, py, size))
                                      for px in range(size))
                   for py in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("app_icon.ico")
    sizes = [int(size) for size in sys.argv[2:]] or [GRID]
    target.write_bytes(png_bytes(sizes[0]) if target.suffix == ".png" else ico_bytes(sizes))
