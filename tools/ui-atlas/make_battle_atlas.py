#!/usr/bin/env python3
"""Draws the battle screen's atlas (content/builtin/Interface/battle/BattleUi.png) and writes its description: the
floating number digits ("hurt", "Crit", "heal" and bare), number tags and totals captions, the HUD bars, icon and
quality frames, buttons and speed captions, cut-in backgrounds, result banners, grade letters and chests.
Deterministic."""
import math
import os
import sys

from atlas_paint import DIGITS, SEGMENTS, Atlas, blend, clamp01, disc, framed_box, layered, rounded, segment_distance
from pngfile import write_png

SIZE = 1024
ATLAS = Atlas("BattleUi", SIZE)
place = ATLAS.place


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hollow_box(light, dark, outline, radius, thickness):
    # A frame: only a band of `thickness` inside the rounded edge is drawn, the middle stays clear.
    def paint(px, py, w, h):
        d = rounded(px, py, w, h, radius)
        alpha = clamp01(0.5 - d) * clamp01(thickness + d + 0.5)
        t = clamp01(-d / thickness)
        colour = mix(outline, mix(light, dark, py / h), clamp01(t * 3)) if t < 0.85 else outline
        return (*colour, alpha * 255)
    return paint


def strokes(segs, fill_top, fill_bottom, outline, grid_w, grid_h, width=1.55, ring_width=1.8, slant=0.0):
    def paint(px, py, w, h):
        scale = min((w - 2) / grid_w, (h - 2) / grid_h)
        gx = (px - (w - grid_w * scale) / 2) / scale
        gy = (py - (h - grid_h * scale) / 2) / scale
        gx += slant * (gy - grid_h / 2)
        d = min(segment_distance(gx, gy, s) for s in segs) * scale
        body = clamp01(width * scale - d + 0.5)
        ring = clamp01(width * scale + ring_width - d + 0.5)
        fill = mix(fill_top, fill_bottom, py / h)
        return blend((*outline, ring * 255), (*fill, body * 255))
    return paint


def digit(ch, top, bottom, outline, slant=0.12):
    segs = [((5.5, 2), (5.5, 14.5)), ((3, 4), (5.5, 2))] if ch == "1" else [SEGMENTS[s] for s in DIGITS[ch]]
    return strokes(segs, top, bottom, outline, 10, 16, slant=slant)


def star_paint(colour):
    def paint(px, py, w, h):
        x, y = px - w / 2, py - h / 2 - 0.5
        angle = math.atan2(y, x) + math.pi / 2
        r = math.hypot(x, y)
        k = math.cos(math.pi / 5) / math.cos((angle % (2 * math.pi / 5)) - math.pi / 5)
        limit = (w / 2 - 1.5) * (0.5 + 0.5 * k * k * k)
        return (*colour, clamp01(limit - r + 0.5) * 255)
    return paint


def gem(colour):
    def paint(px, py, w, h):
        x, y = px / w, py / h
        inside = (0.35 <= y <= 0.95 and abs(x - 0.5) <= 0.45 * (0.95 - y) / 0.6) or \
                 (0.1 <= y < 0.35 and abs(x - 0.5) <= 0.3 + 0.15 * (y - 0.1) / 0.25)
        if not inside:
            return (0, 0, 0, 0)
        light = (1.0 if x < 0.5 else 0.8) + (0.15 if y < 0.35 else 0)
        return (*(min(255, c * light) for c in colour), 255)
    return paint


def layers(*shapes):
    return layered(shapes)


def ellipse(fill, edge, alpha=255, soft=False):
    def paint(px, py, w, h):
        x, y = (px - w / 2) / (w / 2), (py - h / 2) / (h / 2)
        r = math.hypot(x, y)
        if soft:
            return (*fill, clamp01(1 - r) ** 0.7 * alpha)
        a = clamp01((1 - r) * min(w, h) / 2 + 0.5)
        return (*mix(fill, edge, clamp01((r - 0.75) * 4)), a * alpha)
    return paint


def banner(top, bottom, outline):
    # A ribbon with swallow-tail ends.
    def paint(px, py, w, h):
        notch = h * 0.35
        edge_x = min(px, w - px)
        inside_tail = edge_x < notch and abs(py - h / 2) < (notch - edge_x) * 0.9
        d = rounded(px, py, w, h, 4)
        if d > 0 or inside_tail:
            return (0, 0, 0, 0)
        e = clamp01(d + 2.5)
        return (*mix(mix(top, bottom, py / h), outline, e), 255)
    return paint


def sword(px, py, w, h):
    d1 = segment_distance(px, py, ((w * 0.2, h * 0.8), (w * 0.8, h * 0.2)))
    d2 = segment_distance(px, py, ((w * 0.15, h * 0.55), (w * 0.45, h * 0.85)))
    blade = (235, 240, 250, clamp01(2.4 - d1 + 0.5) * 255)
    guard = (242, 193, 78, clamp01(2.0 - d2 + 0.5) * 255)
    return blend(blade, guard)


def cross(colour):
    def paint(px, py, w, h):
        d = min(segment_distance(px, py, ((w / 2, h * 0.2), (w / 2, h * 0.8))),
                segment_distance(px, py, ((w * 0.2, h / 2), (w * 0.8, h / 2))))
        return blend((20, 60, 20, clamp01(4.5 - d + 0.5) * 255), (*colour, clamp01(3 - d + 0.5) * 255))
    return paint


# Numbers over the field: damage orange-red, critical hits large gold, heals green, totals white-gold.
for ch in "0123456789":
    place("hurt" + ch, 22, 30, digit(ch, (255, 200, 120), (230, 60, 30), (60, 10, 5)))
for ch in "0123456789":
    place("Crit" + ch, 30, 40, digit(ch, (255, 250, 170), (250, 170, 20), (110, 30, 0)))
for ch in "0123456789":
    place("heal" + ch, 20, 28, digit(ch, (200, 255, 170), (60, 200, 60), (10, 60, 10)))
for ch in "0123456789":
    place(ch, 16, 22, digit(ch, (255, 244, 196), (242, 180, 60), (70, 36, 10), slant=0))
# Totals captions: a ribbon with a sword (damage), red when it hit hard, green with a cross (healing).
place("ZongShangHai", 96, 28, layers(banner((200, 150, 80), (130, 80, 30), (60, 30, 10)),
                                     lambda px, py, w, h: sword(px - 4, py, 28, h)))
place("ZongShangHaiRed", 96, 28, layers(banner((240, 90, 70), (150, 20, 20), (70, 10, 5)),
                                        lambda px, py, w, h: sword(px - 4, py, 28, h)))
place("ZongZhiLiao", 96, 28, layers(banner((120, 220, 110), (40, 140, 40), (10, 60, 10)),
                                    lambda px, py, w, h: cross((255, 255, 255))(px - 4, py, 28, h)))
# Tags beside a number: critical (burst), blocked (shield), pierced (arrow).
place("tag_crit", 28, 28, layers(star_paint((255, 220, 60)), star_paint((255, 120, 20))))
place("tag_block", 28, 28, framed_box((170, 200, 240), (70, 110, 190), (20, 40, 90), 10, 2))
place("tag_pierce", 28, 28, strokes([((2, 8), (12, 8)), ((12, 8), (9, 5)), ((12, 8), (9, 11))], (255, 255, 255),
                                    (230, 230, 230), (90, 20, 20), 14, 16))
# Ground bar: shadow, frame, fills and the low-HP glow.
place("shadow", 96, 36, ellipse((0, 0, 0), (0, 0, 0), 150, soft=True))
place("hp_bg", 48, 12, framed_box((40, 30, 24), (20, 14, 10), (0, 0, 0), 5, 1), 5)
place("hp_fill", 48, 12, framed_box((150, 255, 120), (40, 170, 40), (20, 80, 10), 5, 1), 5)
place("hp_fill_enemy", 48, 12, framed_box((255, 140, 120), (200, 40, 30), (90, 10, 5), 5, 1), 5)
place("rage_fill", 48, 12, framed_box((255, 240, 120), (240, 150, 20), (110, 60, 0), 5, 1), 5)
place("combo_fill", 48, 12, framed_box((170, 220, 255), (60, 110, 240), (20, 30, 110), 5, 1), 5)
place("shield_fill", 48, 12, framed_box((240, 250, 255), (150, 200, 250), (60, 90, 150), 5, 1), 5)
place("low_hp", 24, 24, disc((255, 60, 40), (140, 0, 0)))
# HUD icon frames by quality band, diamonds.
for band, colour in enumerate([(200, 200, 200), (90, 200, 80), (60, 130, 230), (170, 80, 230), (240, 160, 30),
                               (230, 50, 40)]):
    place("BattleFrame" + str(band), 40, 40, hollow_box(mix(colour, (255, 255, 255), 0.35), colour,
                                                        mix(colour, (0, 0, 0), 0.55), 8, 5), 12)
    place("Frame" + str(band), 40, 40, hollow_box(mix(colour, (255, 255, 255), 0.35), colour,
                                                  mix(colour, (0, 0, 0), 0.5), 8, 4), 12)
for n, colour in enumerate([(120, 230, 110), (90, 170, 255), (200, 120, 255), (255, 200, 60), (255, 90, 70),
                            (255, 255, 255)]):
    place("zuan" + str(n + 1), 12, 14, gem(colour))
for name, colour in [("bg6", (90, 90, 90)), ("bg7", (40, 100, 40)), ("bg8", (30, 70, 130)), ("bg9", (90, 40, 130)),
                     ("bg10", (130, 90, 20)), ("bg15", (130, 30, 20))]:
    place(name, 40, 40, framed_box(mix(colour, (255, 255, 255), 0.15), colour, colour, 8, 1), 12)
for camp, colour in enumerate([(190, 50, 40), (40, 110, 190), (200, 150, 30), (50, 150, 70)]):
    place("type" + str(camp), 20, 20, disc(colour, (250, 240, 210)))
place("star", 16, 16, star_paint((255, 208, 58)))
place("star_red", 16, 16, star_paint((255, 90, 60)))
place("icon_bg", 64, 64, framed_box((60, 50, 42), (30, 24, 20), (180, 140, 70), 10, 2), 14)
place("heti_mark", 18, 18, disc((255, 255, 255), (180, 180, 180)))
# Buttons and captions of the field.
place("btn_round", 56, 56, disc((230, 120, 60), (110, 40, 10)))
place("btn_round_blue", 56, 56, disc((110, 170, 240), (30, 60, 130)))
place("btn_frame", 48, 48, framed_box((210, 96, 56), (140, 44, 26), (250, 212, 124), 12, 2), 14)
place("btn_combo", 72, 72, layers(disc((130, 90, 250), (40, 20, 120)), star_paint((255, 240, 160))))
for level in "123":
    # "X" then the digit's segments moved right of it.
    segs = [((1, 3), (7, 14)), ((7, 3), (1, 14))]
    digit_segs = [((5.5, 2), (5.5, 14.5)), ((3, 4), (5.5, 2))] if level == "1" else \
        [SEGMENTS[k] for k in DIGITS[level]]
    segs += [((a[0] + 8, a[1]), (b[0] + 8, b[1])) for a, b in digit_segs]
    place("X" + level, 40, 24, strokes(segs, (255, 250, 220), (250, 200, 80), (80, 40, 10), 18, 16))
place("auto_off", 30, 30, framed_box((250, 246, 236), (224, 216, 196), (122, 90, 42), 6, 2))
place("auto_on", 30, 30, layers(framed_box((250, 246, 236), (224, 216, 196), (122, 90, 42), 6, 2),
                                strokes([((2, 8), (5, 12)), ((5, 12), (12, 3))], (60, 190, 70), (30, 130, 40),
                                        (10, 60, 10), 14, 16)))
place("vs", 40, 32, strokes([((1, 2), (4, 14)), ((4, 14), (7, 2)), ((15, 3), (10, 3)), ((10, 3), (10, 8)),
                              ((10, 8), (15, 8)), ((15, 8), (15, 13)), ((15, 13), (10, 13))],
                             (255, 240, 150), (240, 120, 30), (90, 20, 0), 16, 16))
place("side_bar_bg", 64, 20, framed_box((50, 36, 28), (24, 16, 12), (200, 160, 80), 8, 2), 9)
place("side_bar_fill", 48, 12, framed_box((255, 120, 90), (190, 30, 20), (90, 10, 5), 5, 1), 5)
place("panel_dark", 48, 48, framed_box((36, 30, 26, ), (20, 16, 14), (160, 120, 60), 10, 2), 14)
# Cut-in backgrounds: wide sweeps in the general's colour.
for name, colour in [("bg-red", (200, 40, 30)), ("bg-blue", (40, 90, 200)), ("bg-orange", (230, 140, 20)),
                     ("bg-green", (40, 150, 60))]:
    def sweep(px, py, w, h, c=colour):
        t = abs(py / h - 0.5) * 2
        light = 1.25 - 0.6 * t + 0.15 * math.sin(px / w * 9)
        return (*(min(255, v * light) for v in c), clamp01((1 - t) * 3) * 235)
    place(name, 64, 48, sweep, 8)
# Results: banners, grade letters, chests, the story box.
place("victory_banner", 200, 64, banner((255, 220, 110), (220, 130, 20), (110, 50, 10)))
place("defeat_banner", 200, 64, banner((170, 170, 180), (80, 80, 90), (30, 30, 40)))
LETTERS = {"S": [((12, 2), (3, 2)), ((3, 2), (3, 8)), ((3, 8), (12, 8)), ((12, 8), (12, 14)), ((12, 14), (3, 14))],
           "A": [((2, 14), (7.5, 2)), ((7.5, 2), (13, 14)), ((4.5, 9.5), (10.5, 9.5))],
           "B": [((3, 2), (3, 14)), ((3, 2), (10, 2)), ((10, 2), (11.5, 5)), ((11.5, 5), (3, 8)), ((3, 8), (12, 11)),
                 ((12, 11), (10, 14)), ((10, 14), (3, 14))],
           "C": [((12, 2), (3, 2)), ((3, 2), (3, 14)), ((3, 14), (12, 14))],
           "D": [((3, 2), (3, 14)), ((3, 2), (9, 2)), ((9, 2), (12, 6)), ((12, 6), (12, 10)), ((12, 10), (9, 14)),
                 ((9, 14), (3, 14))]}
for letter, segs in LETTERS.items():
    place(letter, 48, 48, strokes(segs, (255, 250, 200), (250, 160, 30), (100, 30, 0), 15, 16, width=1.9))
place("chapterGift", 40, 36, layers(framed_box((180, 110, 50), (110, 60, 20), (60, 30, 10), 4, 2)))
place("chapterGiftL", 40, 36, layers(framed_box((255, 220, 110), (220, 140, 30), (110, 60, 10), 4, 2),
                                     ellipse((255, 255, 220), (255, 240, 150), 200, soft=True)))
place("drop_bag", 32, 32, layers(ellipse((210, 150, 70), (120, 70, 20)), star_paint((255, 230, 120))))
place("dialog_bg", 64, 64, framed_box((250, 240, 215), (225, 205, 165), (110, 70, 30), 14, 3), 20)
place("name_plate", 48, 20, framed_box((30, 20, 16), (14, 10, 8), (200, 160, 80), 8, 1), 9)
# The tournament titles of the side plates (first, second, third place) and the skip button's lock.
for title, colour in enumerate([(255, 210, 70), (220, 225, 235), (215, 140, 80)]):
    place("chenghao" + str(title + 1), 60, 22, banner(mix(colour, (255, 255, 255), 0.4), colour,
                                                      mix(colour, (0, 0, 0), 0.6)))
place("lock", 22, 22, layers(framed_box((250, 210, 90), (190, 130, 30), (80, 40, 10), 4, 2),
                             disc((80, 40, 10), (40, 20, 5))))

out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/builtin/Interface/battle")
ATLAS.write(out_dir)

# The masks of the cut-in pictures (alpha of the picture; white shows): the full picture fades out at its foot and
# sides, the combination heads are slanted panels (left, right) and a diamond (middle).
mask_dir = os.path.join(os.path.dirname(__file__), "../../content/builtin/Image/Mask")


def write_mask(name, w, h, alpha):
    data = bytearray(w * h * 4)
    for j in range(h):
        for i in range(w):
            a = max(0, min(255, int(round(255 * clamp01(alpha((i + 0.5) / w, (j + 0.5) / h))))))
            data[(j * w + i) * 4:(j * w + i) * 4 + 4] = bytes((255, 255, 255, a))
    write_png(os.path.join(mask_dir, name + ".png"), w, h, data)


write_mask("charfull-mask", 64, 64, lambda u, v: min(u * 6, (1 - u) * 6, (1 - v) * 4, 1.0))
write_mask("heti-zhezhao-l", 64, 64, lambda u, v: (0.85 - 0.3 * v - u) * 20)
write_mask("heti-zhezhao-r", 64, 64, lambda u, v: (u - 0.15 - 0.3 * (1 - v)) * 20)
write_mask("heti-zhezhao-m", 64, 64, lambda u, v: (0.5 - abs(u - 0.5) - abs(v - 0.5)) * 20)
