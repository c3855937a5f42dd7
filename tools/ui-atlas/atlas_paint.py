"""Painting helpers shared by the atlas drawers: straight-alpha blending, rounded boxes, discs, the seven-segment
digit strokes, and the atlas the sprites are packed and painted into."""
import json
import math
import os

from pngfile import write_png


class Atlas:
    # Sprites placed left to right in rows, two pixels apart, painted into one RGBA image and written as <name>.png
    # with its description <name>.atlas.json.
    def __init__(self, name, width, height=None):
        self.name, self.width, self.height = name, width, height or width
        self.pixels = bytearray(self.width * self.height * 4)
        self.sprites = []
        self.x, self.y, self.row = 1, 1, 0

    def place(self, name, w, h, paint, border=None):
        # paint(px, py, w, h) gives the straight-alpha colour at a pixel's centre, or a list of such paints is laid
        # over each other, the first at the bottom; `border` makes a sliced sprite.
        if not callable(paint):
            paint = layered(paint)
        if self.x + w + 1 > self.width:
            self.x, self.y, self.row = 1, self.y + self.row + 2, 0
        if self.y + h + 1 > self.height:
            raise SystemExit("%s: no room left for %s" % (self.name, name))
        for j in range(h):
            for i in range(w):
                rgba = paint(i + 0.5, j + 0.5, w, h)
                k = ((self.y + j) * self.width + self.x + i) * 4
                self.pixels[k:k + 4] = bytes(max(0, min(255, int(round(c)))) for c in rgba)
        entry = {"name": name, "x": self.x, "y": self.y, "w": w, "h": h}
        if border:
            entry["border"] = [border] * 4
        self.sprites.append(entry)
        self.x += w + 2
        self.row = max(self.row, h)

    def write(self, out_dir):
        os.makedirs(out_dir, exist_ok=True)
        write_png(os.path.join(out_dir, self.name + ".png"), self.width, self.height, self.pixels)
        with open(os.path.join(out_dir, self.name + ".atlas.json"), "w") as description:
            json.dump({"name": self.name, "image": self.name + ".png", "sprites": self.sprites}, description, indent=1)
            description.write("\n")


def clamp01(v):
    return max(0.0, min(1.0, v))


def blend(dst, src):
    # src over dst, straight alpha, both 0..255 tuples.
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = [(src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)]
    return (*rgb, oa * 255)


def layered(layers):
    # One paint of several laid over each other, the first at the bottom.
    def paint(px, py, w, h):
        rgba = (0, 0, 0, 0)
        for layer in layers:
            rgba = blend(rgba, layer(px, py, w, h))
        return rgba
    return paint


def rounded(px, py, w, h, radius):
    cx = min(max(px, radius), w - radius)
    cy = min(max(py, radius), h - radius)
    return math.hypot(px - cx, py - cy) - radius


def framed_box(top, bottom, outline, radius, line):
    def paint(px, py, w, h):
        d = rounded(px, py, w, h, radius)
        alpha = clamp01(0.5 - d)
        t = py / h
        fill = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        edge = clamp01(d + line + 0.5)
        colour = tuple(fill[i] + (outline[i] - fill[i]) * edge for i in range(3))
        return (*colour, alpha * 255)
    return paint


def disc(colour, rim):
    def paint(px, py, w, h):
        r = math.hypot(px - w / 2, py - h / 2)
        alpha = clamp01(w / 2 - 1 - r + 0.5)
        edge = clamp01(r - (w / 2 - 3.5))
        c = tuple(colour[i] + (rim[i] - colour[i]) * edge for i in range(3))
        return (*c, alpha * 255)
    return paint


# Seven segments on a 10 x 16 grid: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
SEGMENTS = {
    "a": ((2, 1.5), (8, 1.5)), "b": ((8.5, 2), (8.5, 7.5)), "c": ((8.5, 8.5), (8.5, 14)),
    "d": ((2, 14.5), (8, 14.5)), "e": ((1.5, 8.5), (1.5, 14)), "f": ((1.5, 2), (1.5, 7.5)),
    "g": ((2, 8), (8, 8)),
}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
          "8": "abcdefg", "9": "abcdfg"}


def segment_distance(px, py, seg):
    (x1, y1), (x2, y2) = seg
    dx, dy = x2 - x1, y2 - y1
    t = clamp01(((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))
