#!/usr/bin/env python3
# Draws the login screens' atlas (login.png and login.atlas.json) from simple shapes; run it after changing them.
import json, os, struct, zlib

W, H = 256, 128
px = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = []


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c


def rect(x, y, w, h, c):
    for j in range(h):
        for i in range(w):
            put(x + i, y + j, c)


def framed(name, x, y, w, h, fill, edge, b):
    rect(x, y, w, h, edge)
    rect(x + b // 2, y + b // 2, w - b, h - b, fill)
    sprites.append({"name": name, "x": x, "y": y, "w": w, "h": h, "border": [b, b, b, b]})


def disc(name, x, y, d, c):
    r = d / 2
    for j in range(d):
        for i in range(d):
            if (i + 0.5 - r) ** 2 + (j + 0.5 - r) ** 2 <= r * r:
                put(x + i, y + j, c)
    sprites.append({"name": name, "x": x, "y": y, "w": d, "h": d})


def diamond(name, x, y, d, c):
    r = d / 2
    for j in range(d):
        for i in range(d):
            if abs(i + 0.5 - r) + abs(j + 0.5 - r) <= r:
                put(x + i, y + j, c)
    sprites.append({"name": name, "x": x, "y": y, "w": d, "h": d})


SEG = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
       "8": "abcdefg", "9": "abcdfg"}


def digit(ch, x, y):
    # 12 x 18: gold segments three pixels thick inside a dark one-pixel outline, readable on the rows' boxes.
    w, h, t = 10, 16, 3
    fill, edge = (255, 222, 120, 255), (60, 30, 10, 255)
    segs = {"a": (0, 0, w, t), "d": (0, h - t, w, t), "g": (0, h // 2 - 1, w, t), "f": (0, 0, t, h // 2 + 1),
            "b": (w - t, 0, t, h // 2 + 1), "e": (0, h // 2, t, h // 2), "c": (w - t, h // 2, t, h // 2)}
    # A lone right-hand pair reads as a bar at the edge: "1" stands in the middle with a flag at its top.
    shift = -(w - t) // 2 if ch == "1" else 0
    parts = [segs[s] for s in SEG[ch]]
    if ch == "1":
        parts.append((w - t - 3, 0, 3, t))
    for sx, sy, sw, sh in parts:
        rect(x + sx + shift, y + sy, sw + 2, sh + 2, edge)
    for sx, sy, sw, sh in parts:
        rect(x + 1 + sx + shift, y + 1 + sy, sw, sh, fill)
    sprites.append({"name": "number" + ch, "x": x, "y": y, "w": w + 2, "h": h + 2})


rect(0, 0, 8, 8, (255, 255, 255, 255))
sprites.append({"name": "white", "x": 0, "y": 0, "w": 8, "h": 8})
framed("button", 8, 0, 48, 48, (178, 58, 38, 255), (236, 196, 120, 255), 8)
framed("frame", 56, 0, 32, 32, (40, 26, 20, 235), (196, 150, 90, 255), 6)
framed("box", 88, 0, 32, 32, (70, 46, 34, 255), (120, 86, 60, 255), 6)
framed("check", 120, 0, 32, 32, (150, 96, 40, 255), (250, 214, 140, 255), 6)
framed("bar", 152, 0, 32, 16, (236, 170, 60, 255), (255, 230, 160, 255), 4)
framed("barBack", 184, 0, 32, 16, (30, 20, 16, 255), (110, 80, 56, 255), 4)
for i, c in enumerate([(130, 130, 130, 255), (70, 220, 90, 255), (240, 160, 40, 255), (230, 60, 50, 255)]):
    disc("stateLight%d" % i, i * 16, 48, 16, c)
diamond("star", 64, 48, 16, (255, 214, 70, 255))
for i, c in enumerate([(120, 200, 255, 255), (90, 240, 140, 255), (220, 120, 255, 255), (255, 90, 90, 255)]):
    diamond("zuan%d" % (i + 1), 80 + i * 14, 48, 12, c)
for i, c in enumerate([(150, 150, 150, 255), (90, 170, 90, 255), (80, 140, 230, 255), (170, 90, 220, 255),
                       (240, 180, 50, 255)]):
    framed("Frame%d" % i, i * 40, 64, 40, 40, (0, 0, 0, 0), c, 6)
for i in range(10):
    digit(str(i), i * 13, 108)

here = os.path.dirname(os.path.abspath(__file__))
raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + \
    chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(os.path.join(here, "login.png"), "wb").write(png)
json.dump({"name": "Login", "image": "login.png", "sprites": sprites}, open(os.path.join(here, "login.atlas.json"), "w"),
          indent=1)
