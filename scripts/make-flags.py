#!/usr/bin/env python3
"""Draws the 18 x 12 pixel flag pictures of the language chooser as PNG files.

Each flag is a function from a point (x, y) in [0, 1) x [0, 1) to a colour; every pixel is the
average of 4 x 4 samples, so edges and small shapes are smoothed. Needs only the standard
library:  scripts/make-flags.py src/gui/flags
"""
import math
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT, SAMPLES = 18, 12, 4

WHITE = (255, 255, 255)
RED = (213, 43, 30)
BLUE = (0, 57, 166)
NAVY = (1, 33, 105)
GREEN = (0, 122, 61)
YELLOW = (255, 206, 0)
BLACK = (0, 0, 0)
GOLD = (255, 204, 0)
SAFFRON = (255, 153, 51)


def stripes(colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)

    def flag(x, y):
        t = (x if vertical else y) * total
        for colour, weight in zip(colours, weights):
            if t < weight:
                return colour
            t -= weight
        return colours[-1]

    return flag


def disc(cx, cy, r, colour, base):
    def flag(x, y):
        # distances in pixels, so that the disc stays round on the 3:2 picture
        dx, dy = (x - cx) * WIDTH, (y - cy) * HEIGHT
        return colour if dx * dx + dy * dy <= (r * HEIGHT) ** 2 else base(x, y)

    return flag


def english(x, y):
    px, py = x * WIDTH, y * HEIGHT
    if abs(px - WIDTH / 2) < 1.2 or abs(py - HEIGHT / 2) < 1.2:
        return RED
    if abs(px - WIDTH / 2) < 2.2 or abs(py - HEIGHT / 2) < 2.2:
        return WHITE
    d1 = abs(py - px * HEIGHT / WIDTH) / math.hypot(1, HEIGHT / WIDTH)
    d2 = abs(py - (HEIGHT - px * HEIGHT / WIDTH)) / math.hypot(1, HEIGHT / WIDTH)
    if min(d1, d2) < 0.6:
        return RED
    if min(d1, d2) < 1.6:
        return WHITE
    return NAVY


def star(cx, cy, r, colour, base):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = r if i % 2 == 0 else r * 0.4
        points.append((cx * WIDTH + radius * math.cos(angle), cy * HEIGHT + radius * math.sin(angle)))

    def inside(px, py):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def flag(x, y):
        return colour if inside(x * WIDTH, y * HEIGHT) else base(x, y)

    return flag


def korean(x, y):
    dx, dy = (x - 0.5) * WIDTH, (y - 0.5) * HEIGHT
    if dx * dx + dy * dy <= 3.3 ** 2:
        return RED if dy < 0.9 * math.sin(dx) else BLUE
    # the four black bar groups in the corners
    for sx, sy in ((-1, -1), (1, 1), (-1, 1), (1, -1)):
        ux, uy = dx * sx, dy * sy
        if 4.6 < ux < 7.2 and 2.6 < uy < 5.0 and abs((ux - 4.6) - (uy - 2.6)) < 0.9:
            return BLACK
    return WHITE


def danish(x, y):
    px, py = x * WIDTH, y * HEIGHT
    return WHITE if 5 <= px < 7.5 or 4.75 <= py < 7.25 else (200, 16, 46)


FLAGS = {
    0: english,
    1: stripes([WHITE, BLUE, RED]),
    2: stripes([(206, 41, 57), WHITE, (71, 112, 80)]),
    3: stripes([BLUE, WHITE, RED], vertical=True),
    4: disc(0.5, 0.5, 0.14, NAVY, stripes([SAFFRON, WHITE, (19, 136, 8)])),
    5: stripes([(170, 21, 27), (241, 191, 0), (170, 21, 27)], weights=[1, 2, 1]),
    6: stripes([(0, 98, 51), WHITE, (0, 98, 51)], weights=[2, 1, 2]),
    7: stripes([(174, 28, 40), WHITE, (33, 70, 139)]),
    8: disc(0.4, 0.5, 0.2, YELLOW, stripes([(0, 102, 0), RED], vertical=True, weights=[2, 3])),
    9: stripes([(0, 146, 70), WHITE, (206, 43, 55)], vertical=True),
    10: stripes([BLACK, (221, 0, 0), GOLD]),
    11: star(0.22, 0.3, 3.2, (255, 222, 0), lambda x, y: (222, 41, 16)),
    12: disc(0.5, 0.5, 0.3, (188, 0, 45), lambda x, y: WHITE),
    13: korean,
    14: danish,
}


def render(flag):
    rows = []
    for row in range(HEIGHT):
        line = bytearray([0])  # filter type: none
        for col in range(WIDTH):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = flag((col + (sx + 0.5) / SAMPLES) / WIDTH,
                                  (row + (sy + 0.5) / SAMPLES) / HEIGHT)
                    for i in range(3):
                        total[i] += colour[i]
            line += bytes(round(c / SAMPLES ** 2) for c in total) + b"\xff"
        rows.append(bytes(line))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for index, flag in FLAGS.items():
        (out / f"flag{index:02d}.png").write_bytes(png(render(flag)))


if __name__ == "__main__":
    main()
