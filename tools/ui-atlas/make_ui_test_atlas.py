#!/usr/bin/env python3
"""Draws the UI test atlas (content/builtin/ui-test/ui-test.png) and writes its description. Deterministic."""
import json
import math
import os
import sys

from pngfile import write_png

WIDTH, HEIGHT = 128, 128
pixels = bytearray(WIDTH * HEIGHT * 4)
sprites = []


def put(x, y, rgba):
    i = (y * WIDTH + x) * 4
    pixels[i:i + 4] = bytes(max(0, min(255, int(round(c)))) for c in rgba)


def sprite(name, x0, y0, w, h, paint, border=None):
    for y in range(h):
        for x in range(w):
            put(x0 + x, y0 + y, paint(x, y, w, h))
    entry = {"name": name, "x": x0, "y": y0, "w": w, "h": h}
    if border:
        entry["border"] = border
    sprites.append(entry)


def rounded(x, y, w, h, radius):
    # Distance outside a rounded rectangle (<= 0 inside), sampled at pixel centres.
    cx = min(max(x + 0.5, radius), w - radius)
    cy = min(max(y + 0.5, radius), h - radius)
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius


def button(x, y, w, h):
    d = rounded(x, y, w, h, 10)
    alpha = max(0.0, min(1.0, 0.5 - d)) * 255
    edge = d > -3
    t = y / (h - 1)
    fill = (60 + 40 * (1 - t), 120 + 60 * (1 - t), 200 + 40 * (1 - t))
    colour = (230, 230, 240) if edge else fill
    return (*colour, alpha)


def frame(x, y, w, h):
    inside = 3 <= x < w - 3 and 3 <= y < h - 3
    return (40, 30, 20, 160) if inside else (200, 160, 80, 255)


def star(x, y, w, h):
    px, py = x + 0.5 - w / 2, y + 0.5 - h / 2
    angle = math.atan2(py, px)
    r = math.hypot(px, py)
    limit = (w / 2 - 1) * (0.55 + 0.45 * abs(math.cos(2.5 * angle)))
    return (255, 210, 40, 255) if r <= limit else (0, 0, 0, 0)


def circle(x, y, w, h):
    r = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    alpha = max(0.0, min(1.0, w / 2 - 1 - r + 0.5)) * 255
    return (220, 60, 60, alpha)


def box(x, y, w, h):
    edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
    return (240, 240, 240, 255) if edge else (50, 50, 60, 255)


def check(x, y, w, h):
    base = box(x, y, w, h)
    # A tick: two strokes.
    fx, fy = x / w, y / h
    on_first = 0.2 <= fx <= 0.45 and abs(fy - (0.5 + (fx - 0.2) * 1.2)) < 0.1
    on_second = 0.4 <= fx <= 0.85 and abs(fy - (0.8 - (fx - 0.4) * 1.3)) < 0.1
    return (60, 220, 90, 255) if on_first or on_second else base


def bar(x, y, w, h):
    t = y / (h - 1)
    return (80, 200 - 60 * t, 80, 255)


sprite("white", 0, 0, 8, 8, lambda x, y, w, h: (255, 255, 255, 255))
sprite("button", 8, 0, 48, 48, button, [12, 12, 12, 12])
sprite("frame", 56, 0, 32, 32, frame, [6, 6, 6, 6])
sprite("star", 88, 0, 32, 32, star)
sprite("circle", 0, 48, 32, 32, circle)
sprite("box", 32, 48, 24, 24, box)
sprite("check", 56, 48, 24, 24, check)
sprite("bar", 80, 48, 16, 16, bar)

out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../content/builtin/ui-test")
write_png(os.path.join(out_dir, "ui-test.png"), WIDTH, HEIGHT, pixels)
with open(os.path.join(out_dir, "ui-test.atlas.json"), "w") as description:
    json.dump({"name": "UiTest", "image": "ui-test.png", "sprites": sprites}, description, indent=1)
    description.write("\n")
