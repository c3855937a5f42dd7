#!/usr/bin/env python3
"""Draws the items and shops atlas (content/builtin/Interface/items/ItemsUi.png) and writes its description: quality
frames "kuang1".."kuang6" and the recharge style's "chongzhi2".."chongzhi6", currency icons by cost type, goods
slot and tab frames, use and sale buttons, small digits "0_small".."9_small", VIP title plates, marks. Deterministic."""
import math
import os
import sys

from atlas_paint import Atlas, clamp01

SIZE = 512
HEIGHT = 1024
ATLAS = Atlas("ItemsUi", SIZE, HEIGHT)
place = ATLAS.place  # the layers of a sprite are laid over each other


def rounded(px, py, x0, y0, x1, y1, radius):
    cx = min(max(px, x0 + radius), x1 - radius)
    cy = min(max(py, y0 + radius), y1 - radius)
    return math.hypot(px - cx, py - cy) - radius


def box(top, bottom, outline, radius, line, inset=0.0):
    def paint(px, py, w, h):
        d = rounded(px, py, inset, inset, w - inset, h - inset, radius)
        alpha = clamp01(0.5 - d)
        t = py / h
        fill = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        edge = clamp01(d + line + 0.5)
        return tuple(fill[i] + (outline[i] - fill[i]) * edge for i in range(3)) + (alpha * 255,)
    return paint


def ring_frame(colour, light, width):
    # A square frame whose centre stays clear (the icon shows through).
    def paint(px, py, w, h):
        outer = rounded(px, py, 1, 1, w - 1, h - 1, 8)
        inner = rounded(px, py, width, width, w - width, h - width, 4)
        alpha = clamp01(0.5 - outer) * clamp01(inner + 0.5)
        t = clamp01(-outer / width)
        c = tuple(light[i] + (colour[i] - light[i]) * t for i in range(3))
        return c + (alpha * 255,)
    return paint


def disc(cx, cy, r, inner, outer):
    def paint(px, py, w, h):
        d = math.hypot(px - cx * w, py - cy * h)
        alpha = clamp01(r * w - d + 0.5)
        t = clamp01(d / (r * w))
        return tuple(inner[i] + (outer[i] - inner[i]) * t for i in range(3)) + (alpha * 255,)
    return paint


def seg_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = clamp01(((px - ax) * dx + (py - ay) * dy) / max(1e-6, dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def strokes(lines, width, colour, outline=None):
    # Lines in a 16 x 16 grid scaled to the sprite.
    def paint(px, py, w, h):
        gx, gy = px / w * 16, py / h * 16
        d = min(seg_distance(gx, gy, a, b) for a, b in lines) * w / 16
        body = clamp01(width / 2 - d + 0.5)
        if outline is None:
            return colour + (body * 255,)
        rim = clamp01(width / 2 + 1.5 - d + 0.5)
        c = tuple(outline[i] + (colour[i] - outline[i]) * body for i in range(3))
        return c + (rim * 255,)
    return paint


def star(cx, cy, outer, inner, colour):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def paint(px, py, w, h):
        x, y = px / w, py / h
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return colour + ((255 if inside else 0),)
    return paint


SEGMENTS = {
    "a": ((4, 2), (12, 2)), "b": ((12, 2), (12, 8)), "c": ((12, 8), (12, 14)), "d": ((4, 14), (12, 14)),
    "e": ((4, 8), (4, 14)), "f": ((4, 2), (4, 8)), "g": ((4, 8), (12, 8)),
}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
          "8": "abcdefg", "9": "abcdfg"}


def digit_lines(ch):
    return [SEGMENTS[s] for s in DIGITS[ch]]


QUALITY = {1: (200, 200, 200), 2: (60, 200, 80), 3: (50, 130, 230), 4: (170, 70, 220), 5: (240, 150, 40),
           6: (220, 50, 50)}
for q, colour in QUALITY.items():
    light = tuple(min(255, c + 90) for c in colour)
    place("kuang%d" % q, 64, 64, [ring_frame(colour, light, 6)], 12)
for q in range(2, 7):
    colour = QUALITY[q]
    place("chongzhi%d" % q, 64, 64, [ring_frame((230, 180, 60), (255, 240, 170), 8), ring_frame(colour, colour, 4)],
          12)
place("chongzhiUp", 24, 24, [strokes([((8, 13), (8, 3)), ((8, 3), (4, 7)), ((8, 3), (12, 7))], 3, (90, 230, 90),
                                     (20, 80, 20))])
place("cloreff", 8, 8, [lambda px, py, w, h: (0, 0, 0, 0)])

# Currency icons, one per cost type's sprite.
GOLD, GOLD_DARK = (255, 226, 122), (200, 140, 30)
place("money", 36, 36, [disc(0.5, 0.5, 0.44, GOLD, GOLD_DARK), box((140, 90, 20), (140, 90, 20), (110, 70, 10), 1, 0,
                                                                     13)])
place("gmoney", 36, 36, [strokes([((8, 2), (13, 7)), ((13, 7), (8, 14)), ((8, 14), (3, 7)), ((3, 7), (8, 2))], 4,
                                 (120, 220, 255), (20, 90, 170)), disc(0.5, 0.45, 0.16, (230, 250, 255), (120, 200, 250))])
place("quanguan", 36, 36, [disc(0.5, 0.5, 0.44, (250, 120, 100), (170, 30, 20)),
                           strokes([((5, 5), (11, 11)), ((11, 5), (5, 11))], 2.5, (255, 240, 220))])
place("ally", 36, 36, [strokes([((3, 3), (13, 3)), ((13, 3), (13, 8)), ((13, 8), (8, 14)), ((8, 14), (3, 8)),
                                ((3, 8), (3, 3))], 3, (120, 210, 120), (30, 100, 40))])
place("fight", 36, 36, [strokes([((3, 13), (13, 3)), ((3, 3), (13, 13))], 3, (230, 230, 240), (90, 90, 110)),
                        disc(0.5, 0.5, 0.12, (250, 200, 80), (180, 110, 20))])
place("cost", 36, 36, [disc(0.5, 0.5, 0.44, (220, 170, 255), (110, 40, 180)),
                       star(0.5, 0.52, 0.3, 0.13, (255, 255, 255))])
place("allyWar", 36, 36, [box((220, 80, 60), (140, 30, 20), (255, 210, 120), 4, 2, 4),
                          strokes([((5, 11), (11, 5))], 2.5, (255, 240, 200))])
place("ship", 36, 36, [strokes([((2, 10), (14, 10)), ((14, 10), (11, 14)), ((11, 14), (5, 14)), ((5, 14), (2, 10)),
                                ((8, 10), (8, 2)), ((8, 2), (13, 8))], 2.5, (120, 200, 250), (20, 70, 140))])
place("wanzhedahui", 36, 36, [disc(0.5, 0.5, 0.44, GOLD, GOLD_DARK), star(0.5, 0.53, 0.32, 0.14, (200, 60, 30))])
place("countryWar", 36, 36, [box((200, 150, 90), (130, 80, 40), (80, 40, 10), 5, 2, 4),
                             strokes([((8, 3), (8, 13)), ((4, 6), (12, 6))], 2.5, (255, 240, 200))])
place("jifenQuan", 36, 36, [box((255, 230, 140), (230, 160, 60), (140, 80, 20), 3, 2, 6),
                            strokes([((6, 8), (10, 8))], 2.5, (160, 60, 30))])
place("juexingBox", 40, 40, [box((190, 120, 250), (110, 50, 190), (255, 220, 120), 5, 2, 4),
                             box((255, 220, 120), (220, 160, 60), (120, 70, 10), 2, 1, 17)])

# Goods slot, tabs, buttons and marks.
place("slot_bg", 48, 48, [box((252, 240, 214), (232, 212, 170), (150, 110, 50), 10, 2)], 14)
place("tab", 48, 32, [box((150, 110, 70), (100, 70, 40), (60, 40, 20), 8, 2)], 10)
place("tab_on", 48, 32, [box((255, 220, 140), (230, 160, 60), (140, 70, 20), 8, 2)], 10)
place("button_green", 40, 40, [box((120, 210, 90), (50, 140, 40), (230, 250, 190), 10, 2)], 12)
place("use2", 40, 40, [box((120, 210, 90), (50, 140, 40), (230, 250, 190), 10, 2)], 12)
place("use1", 40, 40, [box((170, 170, 170), (110, 110, 110), (210, 210, 210), 10, 2)], 12)
place("sold_out", 72, 40, [box((200, 40, 30), (150, 20, 10), (255, 220, 200), 8, 3)], 12)
place("mark_selected", 64, 64, [ring_frame((90, 230, 90), (200, 255, 200), 5)], 12)
place("general_mark", 24, 24, [disc(0.5, 0.5, 0.45, (250, 210, 90), (190, 110, 20)),
                               strokes([((5, 8), (11, 8)), ((8, 5), (8, 11))], 2.5, (120, 40, 10))])
place("star", 20, 20, [star(0.5, 0.54, 0.48, 0.2, (255, 208, 58))])
place("open", 28, 28, [strokes([((3, 8), (7, 12)), ((7, 12), (13, 4))], 3, (80, 220, 90), (20, 90, 30))])
place("not", 28, 28, [strokes([((4, 4), (12, 12)), ((12, 4), (4, 12))], 3, (240, 90, 80), (120, 20, 10))])
for q in range(1, 4):
    place("frame%d" % q, 64, 64, [ring_frame(QUALITY[q + 2], QUALITY[q + 2], 5)], 12)
for ch in "0123456789":
    place(ch + "_small", 12, 16, [strokes(digit_lines(ch), 2.6, (255, 236, 150), (110, 50, 10))])
for n in range(20, 26):
    place("vip%d" % n, 80, 32, [box((255, 220, 120), (210, 120, 30), (120, 40, 20), 8, 2),
                                star(0.2, 0.52, 0.32, 0.14, (200, 40, 30))])
for n in range(6, 10):
    place("title%d" % n, 160, 36, [box((200, 60, 40), (130, 30, 20), (250, 210, 120), 8, 3)], 14)
place("panel_light", 48, 48, [box((252, 244, 226), (238, 222, 190), (170, 120, 60), 12, 3)], 16)

# The charge features: the first charge's button faces (charge, claim) and tier plates, the welfare cards' state
# pills, stamps and card faces.
TICK = [((3, 8), (7, 12)), ((7, 12), (13, 4))]
CROSS = [((4, 4), (12, 12)), ((12, 4), (4, 12))]
# Plain faces: the panel writes the caption over them.
place("chongzhi", 120, 48, [box((255, 200, 90), (220, 120, 30), (255, 240, 190), 10, 3)])
place("lingqu", 120, 48, [box((130, 220, 100), (50, 150, 40), (230, 255, 200), 10, 3)])
for n in range(1, 5):
    place("title%d" % n, 180, 40, [box((220, 80, 50), (150, 30, 20), (255, 220, 130), 8, 3),
                                   star(0.5, 0.52, 0.3, 0.13, (255, 220, 90))], 14)
    place("title%d_1" % n, 60, 60, [disc(0.5, 0.5, 0.46, (255, 210, 110), (200, 110, 30))] +
          [star(0.2 + 0.6 * i / max(1, n - 1) if n > 1 else 0.5, 0.5, 0.14, 0.06, (200, 40, 30)) for i in range(n)])
place("activen", 64, 24, [box((170, 170, 170), (110, 110, 110), (220, 220, 220), 8, 2),
                          strokes(CROSS, 1.6, (240, 90, 80), (120, 20, 10))])
place("activey", 64, 24, [box((120, 210, 90), (50, 140, 40), (230, 250, 190), 8, 2),
                          strokes(TICK, 1.6, (255, 255, 255), (30, 90, 20))])
place("jh", 48, 48, [disc(0.5, 0.5, 0.46, (120, 210, 90), (40, 120, 30)), strokes(TICK, 2.4, (255, 255, 255))])
place("wjh", 48, 48, [disc(0.5, 0.5, 0.46, (180, 180, 180), (100, 100, 100)), strokes(CROSS, 2.4, (255, 255, 255))])
for name, top, bottom in (("fl", (255, 220, 120), (220, 130, 30)), ("zzfl", (220, 160, 255), (130, 60, 200)),
                          ("weekfl", (140, 200, 255), (40, 110, 200))):
    place(name, 72, 48, [box(top, bottom, (255, 250, 220), 8, 3), star(0.5, 0.5, 0.3, 0.13, (255, 255, 255))])
# The awakening box: its open buttons (the free one's face), the quest rows' lit and grey halves, their stamps.
place("bt5", 40, 40, [box((190, 120, 250), (110, 50, 190), (255, 230, 160), 10, 2)], 12)
# The counter quests' go button (their claim button is "bt5").
place("bt3", 40, 40, [box((90, 160, 240), (30, 80, 170), (210, 235, 255), 10, 2)], 12)
place("open_one", 40, 40, [box((255, 200, 90), (220, 120, 30), (255, 240, 190), 10, 2)], 12)
for n in (1, 2):
    place("bgLight%d" % n, 48, 48, [box((255, 236, 190), (240, 200, 120), (190, 130, 50), 10, 2)], 14)
    place("bgGrey%d" % n, 48, 48, [box((210, 204, 196), (170, 162, 150), (120, 112, 100), 10, 2)], 14)
place("wasGet", 72, 40, [box((130, 220, 100), (50, 150, 40), (230, 255, 200), 8, 3), strokes(TICK, 2, (255, 255, 255))])
place("cantGet", 72, 40, [box((170, 170, 170), (110, 110, 110), (220, 220, 220), 8, 3),
                          strokes(CROSS, 2, (255, 255, 255))])
# The tallies: the skill tiers' marks (empty, then three tiers) and the tally's quality frame.
for n, (top, bottom) in enumerate([((150, 150, 150), (90, 90, 90)), ((120, 200, 120), (40, 120, 40)),
                                   ((110, 160, 240), (40, 80, 170)), ((230, 150, 255), (120, 50, 190))]):
    place("skill%d" % n, 32, 32, [disc(0.5, 0.5, 0.46, top, bottom), star(0.5, 0.53, 0.3, 0.13, (255, 250, 220))])
place("frame4", 64, 64, [ring_frame(QUALITY[4], QUALITY[4], 5)], 12)
# The daily discount's day buttons: gold, and the brighter gold of the day shown.
place("goldBT", 84, 52, [box((230, 180, 90), (160, 100, 40), (120, 60, 20), 10, 3)])
place("goldBT2", 84, 52, [box((255, 220, 110), (220, 140, 40), (255, 250, 200), 10, 3)])
# The war shop's area grades: a palace (grade 6), a fort (4) and a watchtower (2).
ROOF = [((2, 7), (8, 2)), ((8, 2), (14, 7))]
WALLS = [((3, 7), (3, 14)), ((13, 7), (13, 14)), ((3, 14), (13, 14)), ((7, 14), (7, 10)), ((9, 14), (9, 10)),
         ((7, 10), (9, 10))]
for name, top, bottom, extra in [("building1", (250, 210, 110), (190, 120, 40), [((1, 10), (15, 10))]),
                                 ("building2", (210, 170, 120), (140, 100, 60), [((5, 9), (11, 9))]),
                                 ("building3", (180, 160, 140), (110, 90, 70), [])]:
    place(name, 48, 48, [box(top, bottom, (70, 40, 20), 6, 2, 4),
                         strokes(ROOF + WALLS + extra, 2.2, (255, 245, 220), (60, 30, 10))])
# The server-opening task rows' stamps: claimed, and not reached yet.
place("yilingqu", 72, 40, [box((230, 90, 70), (160, 40, 30), (255, 220, 190), 8, 3), strokes(TICK, 2, (255, 255, 255))])
# A clock face on the not-reached stamp (the grid is stretched to 72 x 40: the x radius is scaled to keep it round).
CLOCK = [((8 + 2.8 * math.cos(k * math.pi / 8), 8 + 5 * math.sin(k * math.pi / 8)),
          (8 + 2.8 * math.cos((k + 1) * math.pi / 8), 8 + 5 * math.sin((k + 1) * math.pi / 8))) for k in range(16)] + \
        [((8, 8), (8, 4.6)), ((8, 8), (9.6, 8))]
place("swdc", 72, 40, [box((160, 150, 140), (100, 92, 84), (210, 200, 190), 8, 3), strokes(CLOCK, 1.3, (255, 255, 255))])
# The opening ranks' row backgrounds by tier: gold, silver, bronze, and the plain one of the wider ranges.
for n, (top, bottom, rim) in enumerate([((120, 90, 40), (70, 50, 20), (240, 200, 90)),
                                        ((100, 100, 110), (60, 60, 70), (220, 220, 235)),
                                        ((110, 70, 45), (65, 40, 25), (210, 150, 100)),
                                        ((80, 60, 45), (50, 36, 26), (150, 120, 90))], 1):
    place("bg%d" % n, 48, 48, [box(top, bottom, rim, 8, 2)], 14)

out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/builtin/Interface/items")
ATLAS.write(out_dir)
