#!/usr/bin/env python3
"""Draws the ranked season's title emblems of image group "PaiWeiSai" into content/packages/Image/images:
PaiWeiSaiCenterIconNew1.png .. PaiWeiSaiCenterIconNew8.png, one a title from the lowest (bronze) to the highest
(a crowned purple-gold). Each is a shield with a metal rim, a gem in its middle and the title's pips under it;
from title 6 on the shield wears wings, and the top one a crown. Drawn small with soft edges; the card stretches
them. Deterministic."""
import math
import os

from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Image", "images")
SIZE = 64

# Per title: the shield's face, its rim and the gem.
LOOKS = [
    ((150, 96, 60), (205, 140, 90), (230, 180, 120)),  # bronze
    ((130, 136, 150), (200, 206, 218), (235, 240, 250)),  # silver
    ((180, 130, 30), (250, 210, 90), (255, 240, 160)),  # gold
    ((40, 120, 110), (120, 220, 200), (190, 255, 240)),  # jade
    ((40, 80, 160), (120, 170, 250), (200, 230, 255)),  # sapphire
    ((110, 40, 140), (200, 120, 240), (245, 200, 255)),  # amethyst
    ((150, 30, 40), (250, 110, 100), (255, 210, 180)),  # ruby
    ((90, 30, 120), (250, 200, 80), (255, 250, 200)),  # the crowned king
]


def cover(d):
    # A soft edge over about a pixel: d is the signed distance in pixels (negative inside).
    return max(0.0, min(1.0, 0.5 - d))


def shield_distance(x, y):
    # A shield: a rounded top half-width 20, narrowing to a point at the bottom (centre 32, 30).
    cx, cy = x - 32, y - 30
    if cy < 0:
        return max(abs(cx) - 20, -cy - 20)
    half = 20 * (1 - (cy / 24) ** 1.6) if cy < 24 else 0
    return max(abs(cx) - half, cy - 24)


def over(px, i, colour, alpha):
    if alpha <= 0:
        return
    a0 = px[i + 3] / 255.0
    out = alpha + a0 * (1 - alpha)
    for k in range(3):
        px[i + k] = int(round((colour[k] * alpha + px[i + k] * a0 * (1 - alpha)) / out)) if out > 0 else 0
    px[i + 3] = int(round(out * 255))


def emblem(title):
    face, rim, gem = LOOKS[title - 1]
    px = bytearray(SIZE * SIZE * 4)
    for y in range(SIZE):
        for x in range(SIZE):
            i = (y * SIZE + x) * 4
            fx, fy = x + 0.5, y + 0.5
            if title >= 6:
                # Wings: three feathers a side, behind the shield.
                for side in (-1, 1):
                    for f in range(3):
                        ax, ay = 32 + side * (14 + f * 5), 22 + f * 6
                        d = math.hypot((fx - ax) / 1.0, (fy - ay) * 2.2) - (14 - f * 3)
                        if side * (fx - 32) > 10:
                            over(px, i, tuple(int(c * (0.85 - 0.1 * f)) for c in rim), cover(d))
            d = shield_distance(fx, fy)
            over(px, i, rim, cover(d))
            inner = shield_distance(32 + (fx - 32) * 1.18, 30 + (fy - 30) * 1.18)
            shade = 0.8 + 0.35 * (1 - fy / SIZE)
            over(px, i, tuple(min(255, int(c * shade)) for c in face), cover(inner))
            # The gem: a diamond in the middle with a light upper facet.
            g = abs(fx - 32) + abs(fy - 27) - 9
            over(px, i, gem if fy < 27 else tuple(int(c * 0.8) for c in gem), cover(g))
            # The pips: one to five for titles 1..5, then the wings and crown speak for the rank.
            pips = title if title <= 5 else 0
            for p in range(pips):
                px0 = 32 + (p - (pips - 1) / 2) * 6
                over(px, i, (255, 245, 210), cover(math.hypot(fx - px0, fy - 42) - 2.2))
            if title == 8:
                # A crown over the shield.
                if 2 <= fy <= 11:
                    teeth = abs(((fx - 20) % 8) - 4)
                    top = 2 + teeth * 1.4
                    if 20 <= fx <= 44 and fy >= top:
                        over(px, i, (255, 215, 80), 1.0)
            elif title == 7:
                over(px, i, (255, 230, 160), cover(math.hypot(fx - 32, fy - 6) - 3))
    return px


for t in range(1, len(LOOKS) + 1):
    write_png(os.path.join(OUT, "PaiWeiSaiCenterIconNew%d.png" % t), SIZE, SIZE, emblem(t))
