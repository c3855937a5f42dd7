#!/usr/bin/env python3
"""Draws the twelve alliance banners of image group "Ally" into content/packages/Image/images: AllyFlagFrame1.png to
AllyFlagFrame12.png, a swallow-tailed banner on a gold-framed plate, each in its own colour with its own emblem.
Deterministic."""
import colorsys
import math
import os

from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Image", "images")
W, H = 96, 96
FLAGS = 12


def emblem(kind, x, y):
    # Centred on (0, 0) in units of the emblem's radius: disc, diamond, star, cross, crescent, ring.
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    if kind == 0:
        return r < 1
    if kind == 1:
        return abs(x) + abs(y) < 1.1
    if kind == 2:
        return r < 0.55 + 0.45 * max(0.0, math.cos(5 * a / 2) ** 8) * 1.6
    if kind == 3:
        return (abs(x) < 0.3 and abs(y) < 1) or (abs(y) < 0.3 and abs(x) < 1)
    if kind == 4:
        return r < 1 and math.hypot(x - 0.45, y + 0.1) > 0.8
    return 0.6 < r < 1


def banner(n):
    hue = (n - 1) / FLAGS
    cloth = tuple(int(255 * c) for c in colorsys.hsv_to_rgb(hue, 0.75, 0.8))
    dark = tuple(int(c * 0.55) for c in cloth)
    kind = (n - 1) % 6
    px = bytearray(W * H * 4)
    for y in range(H):
        for x in range(W):
            colour = (0, 0, 0, 0)
            # The plate: dark wood with a gold rim.
            if 4 <= x < W - 4 and 4 <= y < H - 4:
                rim = x < 8 or y < 8 or x >= W - 8 or y >= H - 8
                colour = (210, 170, 80, 255) if rim else (58, 38, 28, 255)
            # The pole and the banner hanging from it, its lower edge cut into a swallow tail.
            if 18 <= x < 22 and 12 <= y < H - 10:
                colour = (150, 110, 60, 255)
            left, right, top, bottom = 22, W - 16, 16, H - 16
            if left <= x < right and top <= y < bottom:
                notch = (bottom - top) * 0.28 * (1 - abs((x - left) / (right - left) - 0.5) * 2)
                if y < bottom - notch:
                    shade = 0.85 + 0.15 * math.sin((x - left) / 6.0)
                    colour = tuple(int(c * shade) for c in cloth) + (255,)
                    ex = (x - (left + right) / 2) / 16.0
                    ey = (y - (top + bottom) / 2 + 6) / 16.0
                    if emblem(kind, ex, ey):
                        colour = (250, 235, 190, 255) if n <= 6 else dark + (255,)
                    if n > 6 and (y - top) < 5:
                        colour = (240, 210, 120, 255)  # the later banners carry a gold hem
            i = (y * W + x) * 4
            px[i:i + 4] = bytes(colour)
    write_png(os.path.join(OUT, "AllyFlagFrame%d.png" % n), W, H, px)


os.makedirs(OUT, exist_ok=True)
for n in range(1, FLAGS + 1):
    banner(n)
