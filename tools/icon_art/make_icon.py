#!/usr/bin/env python3
"""Draws the program's icon: a white whirl traced on a blue-violet tile.

Writes icon.png (256 px), icon-32.png (the settings window's) and icon.ico
(16, 24, 32, 48, 64, 128 and 256 px, each stored as PNG) into the folder
given, src/app/icons by default. Standard library only; run it again after
changing the drawing and commit what it writes.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
TOP = (43, 92, 230)
BOTTOM = (123, 63, 228)
TURNS = 2.25
SAMPLES = 4  # per axis, per pixel


def spiral_distance(x, y, width):
    """Distance from (x, y) (centred units, tile half-size 1) to the whirl."""
    theta_max = TURNS * 2 * math.pi
    start, end = 0.06, 0.66
    b = (end - start) / theta_max
    r = math.hypot(x, y)
    phi = math.atan2(y, x) % (2 * math.pi)
    best = float("inf")
    for k in range(int(TURNS) + 2):
        theta = phi + 2 * math.pi * k
        if theta > theta_max:
            break
        best = min(best, abs(r - (start + b * theta)))
    # Round caps at both ends.
    for theta in (0.0, theta_max):
        rr = start + b * theta
        best = min(best, math.hypot(x - rr * math.cos(theta), y - rr * math.sin(theta)))
    # The trace thins towards its centre.
    return best, width * (0.55 + 0.45 * min(1.0, r / end))


def tile_inside(x, y, radius):
    """Whether (x, y) is inside the rounded tile spanning -0.94..0.94."""
    half = 0.94
    ax, ay = abs(x), abs(y)
    if ax > half or ay > half:
        return False
    cx, cy = half - radius, half - radius
    if ax > cx and ay > cy:
        return math.hypot(ax - cx, ay - cy) <= radius
    return True


def draw(size):
    rows = []
    width = 0.11 if size >= 48 else 0.16
    for py in range(size):
        row = bytearray()
        for px in range(size):
            tile = 0
            ink = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SAMPLES) / size) * 2 - 1
                    if not tile_inside(x, y, 0.36):
                        continue
                    tile += 1
                    d, w = spiral_distance(x, -y, width)
                    if d <= w / 2:
                        ink += 1
            n = SAMPLES * SAMPLES
            alpha = tile / n
            if tile == 0:
                row += bytes((0, 0, 0, 0))
                continue
            t = py / max(1, size - 1)
            base = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
            share = ink / tile
            colour = [round(c + (255 - c) * share) for c in base]
            row += bytes((*colour, round(alpha * 255)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    data = b""
    for size, blob in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return out + entries + data


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "src", "app", "icons")
    images = [(s, png(s, draw(s))) for s in SIZES]
    by_size = dict(images)
    with open(os.path.join(folder, "icon.png"), "wb") as f:
        f.write(by_size[256])
    with open(os.path.join(folder, "icon-32.png"), "wb") as f:
        f.write(by_size[32])
    with open(os.path.join(folder, "icon.ico"), "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
