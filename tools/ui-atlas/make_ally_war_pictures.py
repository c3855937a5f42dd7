#!/usr/bin/env python3
"""Draws the alliance war battlefield's pictures of image group "AllyWar" and the bidding's of "JingBiao" into
content/packages/Image/images:
AllyWarFieldBg20170414.jpg (the field's ground, stored as PNG data under the name the panel asks for: grass fading
to dry earth, three roads from base to base, a river across the middle) and AllyWarCenter.png (the watchtower hill
at the field's centre); jingbiaobg1.png (the bidding panel's lacquered board), onejingbiaobg1.png and
onejingbiaobg2.png (a lot's card while bidding runs, and while it waits or is over); the patrol's route pictures
route1.png .. route3.png (a road through fields, a pass between hills, a frontier wall) and its quiz board AnswerBg.png.
The lots page's paper is the draw panel's background of the same name, drawn once by content-gen.
Drawn small; the panels stretch them. Deterministic."""
import math
import os

from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Image", "images")

# The field of 2500 x 1000 units at a quarter: x -1250..1250, y -500..500.
W, H, S = 625, 250, 4.0


def road_distance(fx, fy):
    # Distance to the three roads joining the bases through the bends of the lines.
    segments = [((-645, 20), (-580, 20)), ((-580, 20), (-505.5, 370)), ((-505.5, 370), (505.5, 370)),
                ((505.5, 370), (580, 20)), ((-580, 20), (580, 20)), ((-580, 20), (-505.5, -400)),
                ((-505.5, -400), (505.5, -400)), ((505.5, -400), (580, 20)), ((580, 20), (645, 20))]
    best = 1e9
    for (ax, ay), (bx, by) in segments:
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((fx - ax) * dx + (fy - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(fx - ax - t * dx, fy - ay - t * dy))
    return best


def field():
    px = bytearray(W * H * 4)
    for y in range(H):
        for x in range(W):
            fx, fy = (x - W / 2) * S, (H / 2 - y) * S
            # Ground: green in the middle, dry towards the two bases, with soft patches.
            dry = min(1.0, abs(fx) / 1250) ** 2
            patch = 0.5 + 0.5 * math.sin(fx / 97.0) * math.cos(fy / 71.0)
            g = (88 + 30 * patch, 128 + 30 * patch, 60 + 10 * patch)
            d = (150 + 20 * patch, 128 + 16 * patch, 84 + 10 * patch)
            c = [g[i] * (1 - dry) + d[i] * dry for i in range(3)]
            # A river winding across the middle, crossed by the roads.
            river = abs(fx - 60 * math.sin(fy / 160.0)) - 26
            if river < 0:
                c = [70, 120, 180]
            elif river < 8:
                c = [c[i] * 0.6 + v * 0.4 for i, v in enumerate((200, 190, 150))]
            r = road_distance(fx, fy)
            if r < 22:
                c = [196, 170, 118] if r < 16 else [150, 126, 86]
            # The two camps' grounds.
            for bx in (-645, 645):
                if math.hypot(fx - bx, fy - 20) < 120:
                    c = [c[i] * 0.5 + v * 0.5 for i, v in enumerate((120, 96, 70))]
            i = (y * W + x) * 4
            px[i:i + 4] = bytes([int(max(0, min(255, v))) for v in c] + [255])
    return px


def center():
    w = h = 96
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            cx, cy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            r = math.hypot(cx, cy)
            colour = (0, 0, 0, 0)
            if r < 0.95:
                shade = 0.75 + 0.25 * (1 - r)
                colour = (int(110 * shade), int(140 * shade), int(70 * shade), 255)
            # The tower: a stone body, a wooden roof and a red pennant.
            if abs(cx) < 0.22 and -0.35 < cy < 0.55:
                colour = (170, 160, 150, 255) if abs(cx) < 0.18 else (110, 100, 95, 255)
            if -0.6 < cy <= -0.35 and abs(cx) < 0.34 - (cy + 0.6) * 0.5:
                colour = (120, 70, 40, 255)
            if -0.9 < cy < -0.6 and 0 < cx < 0.05:
                colour = (90, 60, 40, 255)
            if -0.9 < cy < -0.75 and 0.05 <= cx < 0.3 - (cy + 0.9):
                colour = (210, 40, 30, 255)
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(colour)
    return w, h, px


def board(w, h, inner, rim, glow):
    # A framed board: a rim, an inner colour brightening towards the middle.
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 3:
                c = rim
            else:
                d = math.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2))
                c = tuple(int(inner[i] + (glow[i] - inner[i]) * max(0.0, 1 - d)) for i in range(3))
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(list(c) + [255])
    return px


os.makedirs(OUT, exist_ok=True)
for name, w, h, inner, rim, glow in [("jingbiaobg1.png", 230, 125, (70, 22, 18), (200, 160, 80), (130, 46, 30)),
                                     ("onejingbiaobg1.png", 68, 95, (120, 70, 30), (230, 190, 90), (200, 140, 60)),
                                     ("onejingbiaobg2.png", 68, 95, (70, 64, 60), (150, 140, 130), (110, 100, 94))]:
    write_png(os.path.join(OUT, name), w, h, board(w, h, inner, rim, glow))


def route(w, h, ground, far, road, wall):
    # A landscape: sky, far hills, the ground, a road winding to the horizon; a wall across for the frontier.
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            hill = h * 0.42 + math.sin(x / w * 6.3 + 1.2) * h * 0.08
            if y < hill:
                t = y / hill
                c = tuple(int(150 + (210 - 150) * t) if i < 2 else 235 for i in range(3))
            elif y < hill + h * 0.06:
                c = far
            else:
                c = ground
            centre = w / 2 + math.sin(y / h * 7) * w * 0.12 * (y / h)
            half = 2 + (y - hill) / h * w * 0.08
            if y > hill and abs(x - centre) < half:
                c = road
            if wall and abs(y - h * 0.55) < 5:
                c = (120, 110, 100) if (x // 8) % 2 else (150, 138, 124)
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 2:
                c = (200, 160, 80)
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(list(c) + [255])
    return px


for name, ground, far, road, wall in [("route1.png", (110, 160, 80), (90, 130, 90), (200, 180, 130), False),
                                      ("route2.png", (140, 130, 90), (100, 90, 80), (190, 170, 120), False),
                                      ("route3.png", (170, 150, 110), (120, 100, 80), (210, 190, 140), True)]:
    write_png(os.path.join(OUT, name), 96, 64, route(96, 64, ground, far, road, wall))
write_png(os.path.join(OUT, "AnswerBg.png"), 120, 80, board(120, 80, (60, 40, 28), (200, 160, 80), (110, 76, 48)))
write_png(os.path.join(OUT, "AllyWarFieldBg20170414.jpg"), W, H, field())
cw, ch, cpx = center()
write_png(os.path.join(OUT, "AllyWarCenter.png"), cw, ch, cpx)
