#!/usr/bin/env python3
"""Writes the default pattern picture mrbl_r8.bmp: a soft rose marble, 96 x 96 pixels,
8 bits per pixel with a 256-colour palette.

The picture tiles without seams (the noise wraps at the edges) and comes out the same on
every run (no random module, a fixed integer hash). Usage: make_marble.py [OUTPUT]
"""

import math
import struct
import sys

SIZE = 96


def lattice(ix, iy, period, seed):
    """A value in 0..1 for a lattice point; the lattice wraps at period."""
    ix %= period
    iy %= period
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFF) / 65535.0


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise(x, y, period, seed):
    ix, iy = int(math.floor(x)), int(math.floor(y))
    fx, fy = smooth(x - ix), smooth(y - iy)
    a = lattice(ix, iy, period, seed)
    b = lattice(ix + 1, iy, period, seed)
    c = lattice(ix, iy + 1, period, seed)
    d = lattice(ix + 1, iy + 1, period, seed)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fy


def turbulence(x, y):
    """Sum of octaves; each octave's lattice period divides the picture, so it tiles."""
    total, amplitude, weight = 0.0, 1.0, 0.0
    period = 4
    for octave in range(5):
        scale = period / SIZE
        total += amplitude * value_noise(x * scale, y * scale, period, 17 + octave)
        weight += amplitude
        amplitude *= 0.5
        period *= 2
    return total / weight


def blend(c0, c1, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def palette():
    """256 colours from pale rose (0) through pink to the deep red of the veins (255)."""
    stops = [(0.0, (246, 226, 228)), (0.55, (232, 190, 196)), (0.8, (205, 130, 142)),
             (1.0, (150, 62, 78))]
    colours = []
    for i in range(256):
        t = i / 255.0
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                colours.append(blend(c0, c1, (t - t0) / (t1 - t0)))
                break
    return colours


def pixel_index(x, y):
    # Veins run diagonally; two full waves across the tile keep the edges matching.
    turb = turbulence(x, y)
    phase = 2.0 * math.pi * 2.0 * (x + y) / SIZE + 7.0 * turb
    vein = 1.0 - abs(math.sin(phase))      # 1 on a vein, 0 between veins
    vein = vein ** 6                       # thin, sharp veins
    cloud = turbulence(x + 31, y + 57)     # soft clouds between the veins
    level = 0.62 * vein + 0.45 * (cloud - 0.35)
    return max(0, min(255, int(level * 255)))


def bmp_bytes():
    row_size = (SIZE + 3) & ~3
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):      # bottom-up rows
        row = bytes(pixel_index(x, y) for x in range(SIZE))
        pixels += row + b"\0" * (row_size - SIZE)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixels), 2835,
                              2835, 256, 0)
    return file_header + info_header + table + bytes(pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "mrbl_r8.bmp"
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
