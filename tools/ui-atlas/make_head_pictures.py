#!/usr/bin/env python3
"""Draws the generals' head pictures (content/packages/Image/images/head<id>.png, 96 px, the "CharHead" and
"headicon" files of ST_Char): a ring in the camp's colour, a face, and each general's own helmet, plume and beard,
so that heads stay apart at 64 px; the leaders' also once for each growth stage. Deterministic.
The same pictures go to the built-in images as content/builtin/Image/CharHead/charhead<id>.png: the server list
shows the player's head on the servers played before any package is downloaded."""
import math
import os

from pngfile import write_png

SIZE = 96
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Image", "images")
BUILTIN = os.path.join(HERE, "..", "..", "content", "builtin", "Image", "CharHead")

# Camp ring colours by ST_Char "Type".
CAMPS = {1: (60, 150, 70), 2: (200, 60, 50), 3: (60, 100, 190)}

# id -> camp, helmet colour, plume colour, beard colour (None: no beard), long hair.
GENERALS = {
    1001: (1, (40, 110, 60), (200, 40, 40), (15, 15, 15), False),
    1002: (1, (40, 40, 45), (200, 40, 40), (20, 20, 20), False),
    1003: (1, (200, 205, 215), (240, 240, 245), None, False),
    1004: (1, (90, 70, 130), (235, 235, 220), (60, 50, 40), False),
    1005: (2, (150, 110, 50), (90, 60, 30), (225, 225, 220), False),
    1006: (1, (170, 180, 195), (220, 60, 40), None, True),
    1023: (2, (210, 60, 80), (250, 200, 60), None, True),
}

SKIN = (238, 200, 160)
EYE = (30, 25, 20)


def coverage(distance):
    # Inside when distance < 0; one pixel of soft edge.
    return max(0.0, min(1.0, 0.5 - distance))


class Canvas:
    def __init__(self):
        self.px = bytearray(SIZE * SIZE * 4)

    def blend(self, x, y, colour, alpha):
        if alpha <= 0:
            return
        i = (y * SIZE + x) * 4
        da = self.px[i + 3] / 255.0
        oa = alpha + da * (1 - alpha)
        for c in range(3):
            self.px[i + c] = int(round((colour[c] * alpha + self.px[i + c] * da * (1 - alpha)) / oa))
        self.px[i + 3] = int(round(oa * 255))

    def fill(self, shape, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                self.blend(x, y, colour, coverage(shape(x + 0.5, y + 0.5)))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def below(y0):
    return lambda x, y: y0 - y


def above(y0):
    return lambda x, y: y - y0


# The leaders' growth stages: their heads on the growth panel's tabs (head<id>_<stage>.png) ringed in the stage's
# colour.
LEADERS = (1003, 1023)
STAGE_RINGS = [(25, 255, 0), (3, 166, 255), (255, 0, 255), (230, 180, 0), (254, 218, 16)]


def head(camp, helmet, plume, beard, long_hair, ring=None):
    c = Canvas()
    mid = SIZE / 2
    c.fill(circle(mid, mid, 46), ring or CAMPS[camp])
    c.fill(circle(mid, mid, 41), (40, 36, 48))
    if long_hair:
        c.fill(intersect(ellipse(mid, 58, 27, 30), below(40)), (50, 30, 25))
    c.fill(ellipse(mid, 52, 20, 24), SKIN)
    if beard:
        c.fill(intersect(ellipse(mid, 66, 17, 20), below(62)), beard)
    # Helmet: a dome over the brow, with a plume on top.
    c.fill(intersect(ellipse(mid, 42, 24, 22), above(40)), helmet)
    c.fill(intersect(ellipse(mid, 40, 25, 6), below(36)), tuple(max(0, v - 40) for v in helmet))
    c.fill(ellipse(mid, 15, 6, 10), plume)
    for side in (-1, 1):
        c.fill(ellipse(mid + side * 8, 52, 3, 3.5), EYE)
        c.fill(intersect(ellipse(mid + side * 8, 46, 6, 1.6), above(44)), EYE)
    c.fill(ellipse(mid, 63, 5, 1.5), (150, 60, 60))
    return c.px


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(BUILTIN, exist_ok=True)
    for general_id, (camp, helmet, plume, beard, long_hair) in sorted(GENERALS.items()):
        picture = head(camp, helmet, plume, beard, long_hair)
        write_png(os.path.join(OUT, "head%d.png" % general_id), SIZE, SIZE, picture)
        write_png(os.path.join(BUILTIN, "charhead%d.png" % general_id), SIZE, SIZE, picture)
    for general_id in LEADERS:
        for stage, ring in enumerate(STAGE_RINGS, start=1):
            write_png(os.path.join(OUT, "head%d_%d.png" % (general_id, stage)), SIZE, SIZE,
                      head(*GENERALS[general_id], ring=ring))


if __name__ == "__main__":
    main()
