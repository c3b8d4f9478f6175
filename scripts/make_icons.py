#!/usr/bin/env python3
"""Draws the tool-bar icons bundled with the program (resources/icons/*.png)
and the program's own icon in the sizes a desktop asks for
(resources/appicon/tarvix-SIZE.png).

The icons are simple shapes on a 20-unit design grid, drawn at four times
their pixel size and scaled down, so they need nothing beyond the standard
library. Run it again after changing a shape; the PNG files are kept in the
repository.
"""
import math
import os
import struct
import sys
import zlib

GRID = 20
SCALE = 4
APP_ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


class Canvas:
    def __init__(self, size=GRID):
        self.size = size
        self.n = size * SCALE
        self.unit = self.n / GRID
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def fill(self, inside, color):
        for y in range(self.n):
            for x in range(self.n):
                if inside((x + 0.5) / self.unit, (y + 0.5) / self.unit):
                    self.px[y][x] = color

    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color)

    def frame(self, x0, y0, x1, y1, fill, border, width=1.0):
        self.rect(x0, y0, x1, y1, border)
        self.rect(x0 + width, y0 + width, x1 - width, y1 - width, fill)

    def polygon(self, points, color):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        self.fill(inside, color)

    def circle(self, cx, cy, r, color):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def ring(self, cx, cy, r, width, color):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        self.fill(inside, color)

    def png(self):
        rows = []
        for y in range(self.size):
            row = bytearray([0])
            for x in range(self.size):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        r, g, b, a = self.px[y * SCALE + sy][x * SCALE + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3] / (SCALE * SCALE)
                if acc[3]:
                    row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)])
                else:
                    row += bytes(4)
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


INK = (60, 60, 70, 255)
PAPER = (250, 250, 250, 255)
FOLDER = (232, 178, 60, 255)
BLUE = (52, 101, 164, 255)
GREEN = (60, 150, 60, 255)
RED = (204, 40, 40, 255)
GOLD = (200, 150, 30, 255)
GREY = (150, 150, 150, 255)


def folder(c):
    c.polygon([(2, 5), (8, 5), (9, 7), (18, 7), (18, 16), (2, 16)], INK)
    c.polygon([(3, 6), (7.5, 6), (8.5, 8), (17, 8), (17, 15), (3, 15)], FOLDER)


def floppy(c, x=2, y=2, s=16):
    k = s / 16
    c.frame(x, y, x + 16 * k, y + 16 * k, BLUE, INK)
    c.rect(x + 4 * k, y + 1 * k, x + 12 * k, y + 6 * k, PAPER)
    c.rect(x + 9 * k, y + 2 * k, x + 11 * k, y + 5 * k, INK)
    c.rect(x + 3 * k, y + 9 * k, x + 13 * k, y + 15 * k, PAPER)


def page(c, x0=4, y0=2, x1=15, y1=18):
    c.polygon([(x0, y0), (x1 - 4, y0), (x1, y0 + 4), (x1, y1), (x0, y1)], INK)
    c.polygon([(x0 + 1, y0 + 1), (x1 - 4.5, y0 + 1), (x1 - 1, y0 + 4.5), (x1 - 1, y1 - 1), (x0 + 1, y1 - 1)], PAPER)
    c.polygon([(x1 - 4.5, y0 + 1), (x1 - 1, y0 + 4.5), (x1 - 4.5, y0 + 4.5)], GREY)


def cross(c, color=RED):
    c.line(4, 4, 16, 16, 3, color)
    c.line(16, 4, 4, 16, 3, color)


def padlock(c, closed):
    if closed:
        c.ring(10, 8, 5, 1.8, INK)
    else:
        c.ring(14, 6, 4.5, 1.8, INK)
        c.rect(0, 7, 20, 9, (0, 0, 0, 0))
    c.frame(4, 8, 16, 18, GOLD, INK)
    c.rect(9, 11, 11, 15, INK)


def checkbox(c, ticked):
    c.frame(3, 3, 17, 17, PAPER, INK, 1.2)
    if ticked:
        c.line(6, 10, 9, 14, 2.4, GREEN)
        c.line(9, 14, 15, 5, 2.4, GREEN)


def draw(key):
    c = Canvas()
    if key == "openprj":
        folder(c)
    elif key == "saveprj":
        floppy(c)
    elif key == "new":
        page(c)
        c.rect(11, 11, 19, 13, GREEN)
        c.rect(14, 8, 16, 16, GREEN)
    elif key == "open":
        page(c, 6, 1, 17, 13)
        c.polygon([(1, 9), (6, 9), (7, 11), (14, 11), (14, 19), (1, 19)], INK)
        c.polygon([(2, 10), (5.5, 10), (6.5, 12), (13, 12), (13, 18), (2, 18)], FOLDER)
    elif key == "save":
        page(c, 2, 1, 13, 15)
        floppy(c, 9, 9, 10)
    elif key in ("release", "delete"):
        cross(c)
    elif key == "startup":
        c.rect(3, 2, 5, 18, INK)
        c.polygon([(5, 3), (17, 6.5), (5, 10)], GREEN)
    elif key == "check":
        checkbox(c, True)
    elif key == "uncheck":
        checkbox(c, False)
    elif key == "lock":
        padlock(c, True)
    elif key == "unlock":
        padlock(c, False)
    elif key == "start":
        c.polygon([(5, 3), (17, 10), (5, 17)], GREEN)
    elif key == "stepover":
        c.ring(10, 11, 7, 2, BLUE)
        c.rect(2, 11, 18, 19, (0, 0, 0, 0))
        c.polygon([(13, 8), (19, 12), (14, 14)], BLUE)
        c.circle(10, 15, 2, INK)
    elif key == "pause":
        c.rect(4, 3, 8, 17, BLUE)
        c.rect(12, 3, 16, 17, BLUE)
    elif key == "stop":
        c.rect(4, 4, 16, 16, RED)
    elif key == "stopall":
        c.frame(2, 2, 12, 12, RED, INK)
        c.frame(8, 8, 18, 18, RED, INK)
    elif key == "Scheduler":
        c.circle(10, 10, 8, INK)
        c.circle(10, 10, 6.8, PAPER)
        c.line(10, 10, 10, 5, 1.6, INK)
        c.line(10, 10, 14, 12, 1.6, INK)
    elif key == "reg":
        c.circle(10, 10, 6, RED)
    elif key == "cut":
        c.ring(6, 15, 3, 1.3, INK)
        c.ring(14, 15, 3, 1.3, INK)
        c.line(7, 12.5, 14, 2, 1.5, GREY)
        c.line(13, 12.5, 6, 2, 1.5, GREY)
    elif key == "copy":
        page(c, 2, 1, 12, 14)
        page(c, 8, 6, 18, 19)
    elif key == "paste":
        c.frame(3, 3, 15, 18, FOLDER, INK)
        c.rect(6, 2, 12, 5, INK)
        page(c, 9, 8, 18, 19)
    else:
        raise SystemExit("unknown icon " + key)
    return c.png()


def app_icon(size):
    """A script page with a start triangle on a blue tile: scripts that run."""
    c = Canvas(size)
    c.polygon([(3, 1), (17, 1), (19, 3), (19, 17), (17, 19), (3, 19), (1, 17), (1, 3)], BLUE)
    page(c, 4, 3, 14, 17)
    for y in (7, 9.5, 12):
        c.rect(6, y, 11, y + 1, GREY)
    c.circle(14, 14, 5, INK)
    c.circle(14, 14, 4.2, PAPER)
    c.polygon([(12.5, 11.5), (17, 14), (12.5, 16.5)], GREEN)
    return c.png()


KEYS = ["openprj", "saveprj", "new", "open", "save", "release", "startup", "check", "uncheck", "lock",
        "unlock", "start", "stepover", "pause", "stop", "stopall", "Scheduler", "reg", "cut", "copy",
        "paste", "delete"]

if __name__ == "__main__":
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for key in KEYS:
        with open(os.path.join(resources, "icons", key + ".png"), "wb") as f:
            f.write(draw(key))
    os.makedirs(os.path.join(resources, "appicon"), exist_ok=True)
    for size in APP_ICON_SIZES:
        with open(os.path.join(resources, "appicon", "tarvix-%d.png" % size), "wb") as f:
            f.write(app_icon(size))
