#!/usr/bin/env python3
"""Draws the login and loading screens' built-in background (content/builtin/Interface/LoginBackground.png, 480 x 320, shown
stretched to the screen): a dusk sky with a low sun, layered mountains, a walled city with its gate tower on a
ridge and mist in the valley. Built-in because the login screen shows before any package is downloaded.
Deterministic."""
import math
import os

from pngfile import write_png

W, H = 480, 320
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "builtin", "Interface", "LoginBackground.png")

px = [[(0.0, 0.0, 0.0)] * W for _ in range(H)]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def paint(x, y, colour, alpha=1.0):
    if 0 <= x < W and 0 <= y < H and alpha > 0:
        px[y][x] = mix(px[y][x], colour, alpha)


def ridge(base, height, freq, phase, crest, foot):
    for x in range(W):
        t = x / W
        top = base - height * (0.5 + 0.3 * math.sin(t * freq + phase) + 0.2 * math.sin(t * freq * 2.7 + phase * 1.3))
        for y in range(max(0, int(top)), H):
            cover = max(0.0, min(1.0, y + 1 - top))
            paint(x, y, mix(crest, foot, (y - top) / 60), cover)
    return None


def roof(cx, bottom, half, height, colour):
    for y in range(int(bottom - height - 3), int(bottom) + 1):
        for x in range(int(cx - half - 3), int(cx + half + 4)):
            u = abs(x + 0.5 - cx) / half
            if u > 1.1:
                continue
            top = bottom - height + height * 0.8 * (1 - (1 - min(u, 1)) ** 2) - (max(0, u - 0.85) * height * 1.8)
            if top <= y + 0.5 <= bottom:
                paint(x, y, colour)


def rect(x0, y0, x1, y1, colour, alpha=1.0):
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            paint(x, y, colour, alpha)


# Sky: deep violet at the top to a warm glow at the horizon; the sun low behind the city.
for y in range(H):
    c = mix((38, 30, 70), (232, 140, 80), (y / 190) ** 1.4)
    for x in range(W):
        px[y][x] = c
for y in range(H):
    for x in range(W):
        d = math.hypot(x - 330, y - 150)
        paint(x, y, (255, 236, 190), max(0.0, 1 - d / 60) ** 2 * 0.9)
# Mountains, far to near, with the city's ridge last.
ridge(175, 90, 7.0, 0.4, (120, 90, 120), (150, 110, 120))
ridge(200, 70, 11.0, 2.0, (80, 60, 90), (100, 70, 90))
# The city on its ridge: a wall with crenellations, the gate tower, halls behind the wall.
silhouette = (46, 30, 42)
wall_top, wall_bottom = 208, 232
rect(60, wall_top, 420, wall_bottom, silhouette)
for x in range(60, 420, 12):
    rect(x, wall_top - 5, x + 7, wall_top, silhouette)
rect(225, 176, 255, wall_top, silhouette)
roof(240, 178, 34, 16, silhouette)
rect(230, 152, 250, 170, silhouette)
roof(240, 154, 24, 12, silhouette)
for cx, w in ((110, 22), (160, 16), (320, 18), (370, 24)):
    rect(cx - w * 0.6, wall_top - 14, cx + w * 0.6, wall_top, silhouette)
    roof(cx, wall_top - 12, w, 9, silhouette)
# Lit windows and the gate.
for x, y in ((236, 160), (242, 160), (232, 186), (246, 186), (106, 200), (114, 200), (366, 200), (374, 200)):
    rect(x, y, x + 3, y + 4, (255, 200, 110))
rect(234, 214, 246, wall_bottom, (20, 12, 16))
# The near ground and mist drifting across the valley.
ridge(262, 40, 5.0, 3.3, (40, 26, 34), (24, 16, 22))
for y in range(200, H):
    for x in range(W):
        band = math.sin(x / 37.0 + y / 9.0) * 0.5 + 0.5
        paint(x, y, (220, 170, 160), 0.18 * band * max(0.0, 1 - abs(y - 250) / 50))

data = bytearray()
for row in px:
    for r, g, b in row:
        data += bytes((int(round(r)), int(round(g)), int(round(b)), 255))
write_png(OUT, W, H, data)
