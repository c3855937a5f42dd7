#!/usr/bin/env python3
"""Draws the main screen's atlas (content/builtin/Interface/home/HomeUi.png) and writes its description: digit
sprites "0".."9" and "vip0".."vip9", the VIP badges "vip20".."vip29", panel and button frames, bars, badges, camp and side marks. Deterministic."""
import math
import os
import sys

from atlas_paint import DIGITS, SEGMENTS, Atlas, blend, clamp01, disc, framed_box, layered, rounded, segment_distance

SIZE = 512  # the width; rows go on down to HEIGHT
HEIGHT = 1024
ATLAS = Atlas("HomeUi", SIZE, HEIGHT)
place = ATLAS.place


def digit(ch, fill_top, fill_bottom, outline):
    # A one of two segments at the right edge reads poorly alone: it stands in the middle with a flag.
    segs = [((5.5, 2), (5.5, 14.5)), ((3, 4), (5.5, 2))] if ch == "1" else [SEGMENTS[s] for s in DIGITS[ch]]

    def paint(px, py, w, h):
        # Grid units: the digit fills the sprite with a pixel of margin.
        scale = (h - 2) / 16.0
        gx = (px - (w - 10 * scale) / 2) / scale
        gy = (py - 1) / scale
        d = min(segment_distance(gx, gy, s) for s in segs) * scale
        stroke = 1.45 * scale
        body = clamp01(stroke - d + 0.5)
        ring = clamp01(stroke + 1.6 - d + 0.5)
        t = py / h
        fill = tuple(fill_top[i] + (fill_bottom[i] - fill_top[i]) * t for i in range(3))
        out = (*outline, ring * 255)
        return blend(out, (*fill, body * 255))
    return paint


def star_paint(px, py, w, h):
    x, y = px - w / 2, py - h / 2 - 0.5
    angle = math.atan2(y, x) + math.pi / 2
    r = math.hypot(x, y)
    k = math.cos(math.pi / 5) / math.cos((angle % (2 * math.pi / 5)) - math.pi / 5)
    limit = (w / 2 - 1.5) * (0.5 + 0.5 * k * k * k)
    alpha = clamp01(limit - r + 0.5)
    return (255, 208, 58, alpha * 255)


def mark(colour, letter_segments):
    base = disc(colour, (250, 240, 210))

    def paint(px, py, w, h):
        b = base(px, py, w, h)
        scale = w / 16.0
        d = min(segment_distance(px / scale, py / scale, s) for s in letter_segments) * scale
        return blend(b, (255, 250, 235, clamp01(1.3 * scale - d + 0.5) * 255 * (b[3] / 255)))
    return paint


for ch in "0123456789":
    place(ch, 18, 26, digit(ch, (255, 244, 196), (242, 180, 60), (70, 36, 10)))
for ch in "0123456789":
    place("vip" + ch, 16, 22, digit(ch, (255, 236, 150), (232, 150, 40), (110, 30, 20)))
place("panel_bg", 48, 48, framed_box((74, 56, 44), (42, 31, 24), (214, 172, 88), 12, 3), 16)
place("bar_bg", 32, 14, framed_box((60, 48, 36), (40, 30, 20), (20, 14, 8), 6, 1), 6)
place("button", 40, 40, framed_box((206, 92, 56), (142, 44, 26), (250, 212, 124), 10, 2), 12)
place("button_blue", 40, 40, framed_box((140, 200, 248), (58, 120, 192), (26, 58, 106), 10, 2), 12)
place("bar_fill", 32, 14, framed_box((142, 240, 106), (58, 154, 42), (26, 90, 16), 6, 1), 6)
place("strip", 32, 32, framed_box((60, 40, 30), (30, 20, 14), (176, 138, 74), 8, 2), 10)
place("head_frame", 40, 40, framed_box((70, 60, 50), (40, 34, 28), (242, 193, 78), 8, 3), 12)
place("red_dot", 20, 20, disc((255, 106, 90), (208, 32, 10)))
place("badge", 28, 28, disc((230, 70, 50), (140, 20, 10)))
place("star", 24, 24, star_paint)
# Sides: a plain disc with a bar; camps: one colour each.
place("east", 32, 32, mark((40, 110, 190), [((5, 5), (11, 5)), ((5, 8), (11, 8)), ((5, 11), (11, 11))]))
place("west", 32, 32, mark((180, 50, 40), [((5, 5), (8, 11)), ((8, 11), (11, 5))]))
place("plate", 32, 24, framed_box((255, 255, 255), (226, 226, 226), (255, 255, 255), 8, 2), 9)
place("check_bg", 30, 30, framed_box((250, 246, 236), (224, 216, 196), (122, 90, 42), 6, 2))
place("check", 30, 30, mark((60, 170, 70), [((4.5, 8.5), (7, 11.5)), ((7, 11.5), (12, 4.5))]))
for camp, colour in enumerate([(190, 50, 40), (40, 110, 190), (200, 150, 30), (50, 150, 70)]):
    place("type" + str(camp), 24, 24, disc(colour, (250, 240, 210)))



def glyphs(strokes, colour, outline, grid_w, grid_h):
    # Thick segments on a grid_w x grid_h grid, filled with an outline ring (captions such as "VIP").
    def paint(px, py, w, h):
        scale = min(w / grid_w, h / grid_h)
        gx, gy = px / scale, py / scale
        d = min(segment_distance(gx, gy, s) for s in strokes) * scale
        body = clamp01(1.4 * scale - d + 0.5)
        ring = clamp01(1.4 * scale + 1.5 - d + 0.5)
        return blend((*outline, ring * 255), (*colour, body * 255))
    return paint


def gem(px, py, w, h):
    # A cut diamond: a crown over a pointed pavilion, lighter facets on the left.
    x, y = px / w, py / h
    inside = (0.35 <= y <= 0.95 and abs(x - 0.5) <= 0.45 * (0.95 - y) / 0.6) or \
             (0.1 <= y < 0.35 and abs(x - 0.5) <= 0.3 + 0.15 * (y - 0.1) / 0.25)
    if not inside:
        return (0, 0, 0, 0)
    light = 1.0 if x < 0.5 else 0.8
    if y < 0.35:
        light += 0.15
    return (min(255, 90 * light), min(255, 200 * light), min(255, 255 * light), 255)


def coin(px, py, w, h):
    r = math.hypot(px - w / 2, py - h / 2)
    alpha = clamp01(w / 2 - 1 - r + 0.5)
    rim = clamp01(r - (w / 2 - 4))
    hole = max(abs(px - w / 2), abs(py - h / 2)) < w * 0.12
    c = (250, 214, 90) if not hole else (150, 100, 30)
    c = tuple(c[i] + ((196, 140, 30)[i] - c[i]) * rim for i in range(3))
    return (*c, alpha * 255)


def bolt(px, py, w, h):
    segs = [((0.62 * w, 0.08 * h), (0.3 * w, 0.55 * h)), ((0.3 * w, 0.55 * h), (0.7 * w, 0.45 * h)),
            ((0.7 * w, 0.45 * h), (0.38 * w, 0.92 * h))]
    d = min(segment_distance(px, py, s) for s in segs)
    body = clamp01(2.2 - d + 0.5)
    ring = clamp01(3.6 - d + 0.5)
    return blend((40, 90, 20, ring * 255), (150, 240, 90, body * 255))


def box_shape(x0, y0, x1, y1, fill, edge, radius=3):
    def paint(px, py, w, h):
        fx, fy = px / w * 40, py / h * 40
        d = rounded(fx - x0, fy - y0, x1 - x0, y1 - y0, radius)
        inside = 0 <= fx - x0 <= x1 - x0 and 0 <= fy - y0 <= y1 - y0
        if not inside and d > 1.5:
            return (0, 0, 0, 0)
        alpha = clamp01(0.5 - d) if inside else 0
        e = clamp01(d + 2.5)
        return (*(fill[i] + (edge[i] - fill[i]) * e for i in range(3)), alpha * 255)
    return paint


def disc_shape(cx, cy, r, fill, edge):
    def paint(px, py, w, h):
        fx, fy = px / w * 40, py / h * 40
        d = math.hypot(fx - cx, fy - cy) - r
        e = clamp01(d + 2.5)
        return (*(fill[i] + (edge[i] - fill[i]) * e for i in range(3)), clamp01(0.5 - d) * 255)
    return paint


def line_shape(a, b, width, colour):
    def paint(px, py, w, h):
        fx, fy = px / w * 40, py / h * 40
        d = segment_distance(fx, fy, (a, b))
        return (*colour, clamp01(width / 2 - d + 0.5) * 255)
    return paint


# "VIP" in thick strokes on a 22 x 10 grid.
place("vip_caption", 36, 18, glyphs([((2, 2), (4.5, 8)), ((4.5, 8), (7, 2)), ((10, 2), (10, 8)), ((13.5, 2), (13.5, 8)),
                                     ((13.5, 2), (17, 2.4)), ((17, 2.4), (18, 3.8)), ((18, 3.8), (17, 5.2)),
                                     ((17, 5.2), (13.5, 5.4))], (255, 226, 120), (110, 30, 20), 20, 10))
place("coin", 24, 24, coin)
place("diamond", 24, 24, gem)
place("stamina", 24, 24, bolt)
# Bottom menu: a helmet with a plume (generals), a bag with its flap (bag), a banner on a pole (formation).
place("menu_generals", 40, 40, layered([line_shape((20, 4), (20, 12), 4, (220, 40, 30)),
                                     disc_shape(20, 22, 12, (250, 210, 110), (120, 70, 20)),
                                     box_shape(6, 22, 34, 30, (200, 150, 60), (110, 60, 20), 2),
                                     box_shape(14, 24, 26, 34, (60, 40, 30), (30, 20, 10), 2)]))
place("menu_bag", 40, 40, layered([box_shape(6, 12, 34, 36, (190, 130, 70), (90, 50, 20), 5),
                                box_shape(6, 10, 34, 20, (220, 160, 90), (90, 50, 20), 4),
                                disc_shape(20, 20, 3, (250, 210, 90), (120, 80, 20)),
                                line_shape((14, 10), (16, 4), 2.5, (90, 50, 20)),
                                line_shape((26, 10), (24, 4), 2.5, (90, 50, 20))]))
place("menu_formation", 40, 40, layered([line_shape((10, 4), (10, 37), 3, (110, 70, 30)),
                                      box_shape(11, 5, 34, 22, (220, 50, 40), (120, 20, 10), 1),
                                      disc_shape(22, 13.5, 4, (250, 220, 120), (180, 140, 40))]))
# Welfare cards: a gift box with its ribbon (the panel tints it black while the card is not running).
place("gift", 40, 40, layered([box_shape(7, 17, 33, 36, (230, 80, 60), (130, 30, 20), 3),
                            box_shape(5, 11, 35, 19, (250, 110, 80), (130, 30, 20), 3),
                            box_shape(18, 11, 22, 36, (255, 220, 110), (170, 120, 30), 1),
                            line_shape((20, 11), (13, 5), 3, (255, 220, 110)),
                            line_shape((20, 11), (27, 5), 3, (255, 220, 110))]))



def vip_badge(number):
    # A golden plate with a red "V" and the VIP number: the badge of VIP levels from 20 up.
    plate = framed_box((255, 226, 120), (214, 140, 30), (120, 50, 10), 6, 2)
    letters = [digit(ch, (255, 255, 255), (255, 236, 200), (150, 30, 20)) for ch in str(number)]

    def paint(px, py, w, h):
        base = plate(px, py, w, h)
        # "V" on the left third.
        scale = h / 16.0
        d = min(segment_distance(px / scale, py / scale, s) for s in [((2, 3.5), (4.5, 12.5)), ((4.5, 12.5), (7, 3.5))])
        v = clamp01(1.2 * scale - d * scale + 0.5) * (base[3] / 255)
        colour = blend(base, (200, 30, 20, v * 255))
        # The digits share the rest, each in a cell of its own.
        left = w * 0.38
        cell = (w - left - 2) / len(letters)
        for i, paint_digit in enumerate(letters):
            cx = px - left - i * cell
            if 0 <= cx < cell:
                colour = blend(colour, paint_digit(cx, py, cell, h))
        return colour
    return paint


for number in range(20, 30):
    place("vip%d" % number, 44, 24, vip_badge(number))
# The general menu: rarity plates and frames, constellation points, follower and skill slots, tabs and badges.
for n, (top, bottom, edge) in enumerate([((120, 120, 120), (70, 70, 70), (200, 200, 200)),
                                         ((90, 160, 90), (40, 90, 40), (170, 230, 150)),
                                         ((80, 130, 210), (30, 60, 130), (150, 200, 255)),
                                         ((170, 90, 210), (90, 40, 130), (230, 170, 255)),
                                         ((230, 150, 50), (140, 70, 20), (255, 220, 130))]):
    place("partnerBg" + str(n), 40, 40, framed_box(top, bottom, edge, 8, 3), 12)
for n, edge in [(2, (120, 220, 120)), (3, (110, 170, 255)), (4, (200, 120, 255)), (5, (255, 190, 80))]:
    place("kuang" + str(n), 40, 40, framed_box((50, 40, 34), (30, 24, 20), edge, 8, 4), 12)
place("ShengXingState0", 26, 26, disc((255, 240, 170), (200, 150, 40)))   # the next step
place("ShengXingState1", 26, 26, disc((90, 90, 100), (40, 40, 50)))       # a step still to come
place("ShengXingState03", 26, 26, disc((255, 210, 60), (255, 250, 210)))  # a step done
place("line", 8, 8, framed_box((255, 255, 255), (255, 255, 255), (255, 255, 255), 1, 0), 2)
for n, (top, bottom) in [(0, ((80, 60, 44), (50, 36, 26))), (1, ((120, 50, 40), (70, 24, 18))),
                         (2, ((60, 80, 110), (30, 44, 70)))]:
    place("followerBg" + str(n), 40, 40, framed_box(top, bottom, (214, 172, 88), 10, 2), 12)
place("btAdd", 40, 40, mark((60, 150, 70), [((4, 8), (12, 8)), ((8, 4), (8, 12))]))
place("btChange", 40, 40, mark((60, 110, 190), [((4, 6), (12, 6)), ((12, 6), (10, 4)), ((12, 10), (4, 10)),
                                               ((4, 10), (6, 12))]))
place("btLock", 40, 40, mark((110, 100, 90), [((5, 8), (11, 8)), ((5, 8), (5, 12)), ((11, 8), (11, 12)),
                                             ((5, 12), (11, 12)), ((6, 8), (6, 5)), ((10, 8), (10, 5)),
                                             ((6, 5), (10, 5))]))
place("shengxingBlack", 48, 32, framed_box((60, 56, 50), (36, 32, 28), (140, 120, 90), 8, 2), 12)
place("shengxingChioce", 48, 32, framed_box((230, 180, 80), (170, 110, 30), (255, 230, 150), 8, 2), 12)
place("potentialBg", 48, 32, framed_box((90, 50, 130), (50, 24, 80), (200, 150, 255), 8, 2), 12)
place("potentialSelect", 48, 32, framed_box((170, 100, 230), (110, 50, 160), (240, 200, 255), 8, 2), 12)
place("skillbg", 48, 48, framed_box((70, 60, 50), (40, 34, 28), (176, 138, 74), 10, 2), 14)
place("skillbg_heti", 48, 48, framed_box((60, 80, 120), (30, 40, 70), (150, 190, 255), 10, 2), 14)
for name, colour, strokes in [
        ("OuYi", (200, 60, 40), [((4, 4), (12, 12)), ((12, 4), (4, 12))]),
        ("heTi", (60, 120, 200), [((4, 8), (12, 8)), ((6, 4), (6, 12)), ((10, 4), (10, 12))]),
        ("jueJi", (150, 70, 200), [((4, 12), (8, 4)), ((8, 4), (12, 12))]),
        ("biSha", (220, 150, 30), [((8, 3), (8, 13)), ((4, 7), (12, 7))])]:
    place(name, 28, 28, mark(colour, strokes))
for name, colour in [("r", (90, 160, 220)), ("sr", (170, 90, 220)), ("ssr", (240, 160, 40)), ("xr", (230, 60, 60))]:
    place(name, 36, 20, framed_box(colour, tuple(c // 2 for c in colour), (255, 240, 200), 6, 2), 8)
place("tab", 40, 40, framed_box((110, 80, 56), (70, 50, 34), (214, 172, 88), 10, 2), 12)
place("tab_on", 40, 40, framed_box((230, 170, 80), (170, 100, 30), (255, 230, 150), 10, 2), 12)
place("row_bg", 40, 40, framed_box((90, 70, 54), (60, 44, 32), (160, 126, 70), 8, 2), 12)
place("row_on", 40, 40, framed_box((140, 100, 50), (90, 60, 28), (255, 214, 110), 8, 3), 12)
place("lineup_mark", 28, 28, mark((200, 60, 40), [((5, 4), (5, 12)), ((5, 12), (11, 12))]))

# The development, roster and formation panels: shades, badges, point icons, showcase stars and growth stages.
place("white", 8, 8, framed_box((255, 255, 255), (255, 255, 255), (255, 255, 255), 1, 0), 2)
place("n", 36, 20, framed_box((150, 150, 150), (75, 75, 75), (255, 240, 200), 6, 2), 8)
for name, colour in [("yellow", (240, 200, 40)), ("green", (70, 190, 80)), ("red", (220, 60, 50))]:
    place(name, 24, 24, disc(colour, tuple(c // 2 for c in colour)))
place("fight", 28, 28, mark((200, 80, 40), [((4, 12), (12, 4)), ((4, 4), (7, 7))]))
place("quanguan", 28, 28, mark((60, 120, 200), [((4, 6), (12, 6)), ((4, 10), (12, 10)), ((8, 4), (8, 12))]))
place("Star", 24, 24, star_paint)
place("StarBg", 24, 24, disc((80, 76, 70), (40, 36, 32)))
for stage in range(1, 6):
    place("level%d" % stage, 40, 24, framed_box((200, 150, 60), (120, 80, 20), (255, 230, 150), 6, 2), 8)

# The gem panels: slot frames (normal, chosen, filled for a compose) and the high-quality frame.
place("oneGemBg1", 40, 40, framed_box((46, 36, 60), (24, 18, 34), (150, 130, 190), 10, 3), 12)
place("oneGemBg2", 40, 40, framed_box((70, 56, 40), (40, 30, 20), (255, 220, 110), 10, 4), 12)
place("oneGemBg3", 40, 40, framed_box((40, 70, 50), (20, 40, 28), (130, 230, 150), 10, 4), 12)
place("kuang6", 40, 40, framed_box((60, 30, 26), (34, 16, 12), (255, 110, 80), 8, 4), 12)
# The arena: its action buttons, the podium rows' frames, rings and badges, and the result words' plates.
place("bt", 40, 40, framed_box((230, 170, 70), (170, 100, 30), (255, 236, 170), 10, 2), 12)
place("bt_red", 40, 40, framed_box((220, 70, 60), (140, 24, 20), (255, 200, 150), 10, 2), 12)
podium = [((250, 210, 90), (170, 120, 30), (255, 244, 190)), ((220, 224, 232), (130, 136, 150), (250, 250, 255)),
          ((214, 140, 90), (130, 70, 36), (250, 200, 160))]
for n, (top, bottom, edge) in enumerate(podium, start=1):
    place("JingJiChangBg%d" % n, 40, 40, framed_box(tuple(c // 2 for c in top), tuple(c // 3 for c in bottom), edge,
                                                     8, 3), 12)
    place("quan%d" % n, 36, 36, disc(top, bottom))
    place("top%d" % n, 32, 32, mark(top, [((8, 4), (8, 12))] if n == 1 else
                                   [((5, 5), (11, 5)), ((11, 5), (5, 12)), ((5, 12), (11, 12))] if n == 2 else
                                   [((5, 4), (11, 4)), ((11, 4), (8, 8)), ((8, 8), (11, 12)), ((11, 12), (5, 12))]))
# "WIN" and "LOSE" in thick strokes on a 30 x 10 grid.
place("win", 90, 30, glyphs([((2, 2), (4, 8)), ((4, 8), (6, 4)), ((6, 4), (8, 8)), ((8, 8), (10, 2)),
                             ((14, 2), (14, 8)), ((18, 8), (18, 2)), ((18, 2), (23, 8)), ((23, 8), (23, 2))],
                            (255, 222, 100), (120, 50, 10), 26, 10))
place("lose", 90, 30, glyphs([((2, 2), (2, 8)), ((2, 8), (6, 8)), ((9, 2.5), (12, 2.5)), ((12, 2.5), (12, 7.5)),
                              ((12, 7.5), (9, 7.5)), ((9, 7.5), (9, 2.5)), ((19, 2), (15, 2)), ((15, 2), (15, 5)),
                              ((15, 5), (19, 5)), ((19, 5), (19, 8)), ((19, 8), (15, 8)), ((26, 2), (22, 2)),
                              ((22, 2), (22, 8)), ((22, 8), (26, 8)), ((22, 5), (25, 5))],
                             (200, 204, 214), (50, 50, 60), 28, 10))
# The relic panel's action buttons: put on (green), take off (grey), replace (blue).
place("dress", 40, 40, framed_box((90, 190, 100), (30, 110, 40), (200, 255, 190), 10, 2), 12)
place("demount", 40, 40, framed_box((150, 140, 130), (80, 72, 64), (230, 220, 200), 10, 2), 12)
place("tihuan", 40, 40, framed_box((110, 160, 230), (40, 80, 160), (200, 230, 255), 10, 2), 12)
# The arena's reward rows by rank band (4 the best three ... 1 the last), and the ranked season's eight titles.
for n, colour in enumerate([(90, 80, 70), (60, 110, 90), (70, 90, 160), (170, 120, 40)], start=1):
    place("bgcolor_%d" % n, 40, 40, framed_box(colour, tuple(c // 2 for c in colour), (230, 200, 140), 8, 2), 12)
title_colours = [(150, 110, 80), (170, 170, 180), (230, 190, 70), (90, 190, 200), (120, 160, 250), (200, 110, 240),
                 (250, 120, 70), (255, 220, 90)]
for n, colour in enumerate(title_colours, start=1):
    place("title%d" % n, 40, 40, mark(colour, [((8, 3), (13, 8)), ((13, 8), (8, 13)), ((8, 13), (3, 8)),
                                               ((3, 8), (8, 3))][:min(4, 1 + n // 2)]))
# The martial-soul panels: the beast's level-up and activation faces, the lock toggle's two states, the skill
# books' frames by tier and the compound button's two looks.
place("levelUp", 40, 40, framed_box((240, 180, 70), (180, 100, 20), (255, 240, 180), 10, 2), 12)
place("beActive", 40, 40, framed_box((90, 190, 230), (30, 100, 170), (210, 240, 255), 10, 2), 12)
place("bt1", 40, 40, framed_box((120, 100, 80), (70, 56, 44), (220, 200, 160), 10, 2), 12)
place("bt2", 40, 40, framed_box((200, 80, 60), (120, 30, 20), (255, 200, 170), 10, 2), 12)
for n, edge in enumerate([(195, 152, 125), (202, 100, 255), (255, 216, 110)]):
    place("frame%d" % n, 40, 40, framed_box((44, 36, 30), (26, 20, 16), edge, 8, 4), 12)
place("compound", 40, 40, framed_box((230, 120, 60), (160, 60, 24), (255, 220, 160), 10, 2), 12)
place("compoundBlack", 40, 40, framed_box((90, 84, 78), (50, 46, 42), (150, 140, 130), 10, 2), 12)
# The development lists' general cell: the line-up and follower marks, the martial-soul panel's selection arrow;
# the formation models' hint arrows.
place("active", 28, 28, mark((60, 160, 70), [((4.5, 8.5), (7, 11.5)), ((7, 11.5), (12, 4.5))]))
place("yibeiyong", 28, 28, mark((80, 110, 170), [((4, 8), (12, 8)), ((9, 5), (12, 8)), ((9, 11), (12, 8))]))
place("select_arrow", 28, 28, mark((230, 170, 50), [((5, 4), (11, 8)), ((11, 8), (5, 12))]))
place("hint_arrow", 24, 28, mark((70, 190, 80), [((8, 12), (8, 4)), ((5, 7), (8, 4)), ((11, 7), (8, 4))]))
# The equipment rows' hints: strengthening (green) and awakening (violet) up arrows.
place("arrow3", 24, 28, mark((60, 180, 70), [((8, 12), (8, 4)), ((5, 7), (8, 4)), ((11, 7), (8, 4))]))
place("arrow5", 24, 28, mark((170, 80, 220), [((8, 12), (8, 4)), ((5, 7), (8, 4)), ((11, 7), (8, 4))]))
# The tournament's stage rows: not open yet (a grey bar) and over (a gold tick), and its stake icons.
place("notopen", 40, 40, mark((120, 116, 110), [((4, 8), (12, 8))]))
place("over", 40, 40, mark((220, 170, 60), [((4.5, 8.5), (7, 11.5)), ((7, 11.5), (12, 4.5))]))
place("money", 24, 24, coin)
place("jifenQuan", 24, 24, framed_box((150, 110, 220), (90, 50, 160), (230, 210, 255), 5, 2))
place("zhibo", 36, 36, mark((210, 50, 40), [((6, 4), (12, 8)), ((12, 8), (6, 12)), ((6, 12), (6, 4))]))
place("replayer", 36, 36, mark((50, 110, 200), [((10, 4), (4, 8)), ((4, 8), (10, 12)), ((10, 12), (10, 4))]))
place("buttonH", 40, 40, framed_box((230, 170, 80), (170, 100, 30), (255, 230, 150), 10, 2), 12)
place("buttonL", 40, 40, framed_box((110, 80, 56), (70, 50, 34), (214, 172, 88), 10, 2), 12)
# The alliance boss rows' states: a locked boss and a killed one.
place("locked", 40, 40, mark((110, 100, 90), [((5, 8), (11, 8)), ((5, 8), (5, 12)), ((11, 8), (11, 12)),
                                             ((5, 12), (11, 12)), ((6, 8), (6, 5)), ((10, 8), (10, 5)),
                                             ((6, 5), (10, 5))]))
place("killed", 56, 56, mark((190, 40, 30), [((4, 4), (12, 12)), ((12, 4), (4, 12))]))
# The activity tabs' corner badges: a new activity (green) and a hot one (red).
place("xs", 28, 18, framed_box((120, 220, 90), (40, 140, 40), (230, 255, 200), 5, 2))
place("hot", 28, 18, framed_box((255, 120, 80), (200, 40, 20), (255, 220, 150), 5, 2))
# The ship voyage: the stage markers, a slot's plank, the exit's mooring, the open slot's mark and the stages'
# chests (wood, silver, gold, jade).
place("ship_stage", 30, 30, mark((40, 130, 190), [((5, 11), (8, 5)), ((8, 5), (11, 11)), ((4, 11), (12, 11))]))
place("ship_slot", 60, 22, framed_box((150, 110, 70), (96, 64, 36), (230, 196, 130), 8, 2), 9)
place("ship_exit", 70, 56, layered([disc_shape(20, 20, 17, (60, 150, 200), (20, 60, 110)),
                                 line_shape((20, 8), (20, 32), 4, (250, 240, 210)),
                                 line_shape((11, 26), (29, 26), 4, (250, 240, 210))]))
place("ship_mark", 24, 24, mark((230, 80, 50), [((8, 12), (8, 4)), ((5, 7), (8, 4)), ((11, 7), (8, 4))]))
for n, (top, edge) in enumerate([((170, 110, 60), (90, 50, 20)), ((210, 214, 224), (110, 114, 130)),
                                 ((250, 210, 90), (150, 100, 20)), ((110, 210, 150), (30, 110, 60))], 1):
    place("box%d" % n, 56, 48, layered([box_shape(4, 14, 36, 36, top, edge), box_shape(4, 6, 36, 16, top, edge),
                                     box_shape(17, 12, 23, 22, (250, 240, 200), edge, 1)]))
# The daily login's day plates: a claimed day (grey), today's day to claim (gold), a VIP's second claim (blue).
place("tuceng4", 40, 40, framed_box((120, 112, 104), (80, 74, 68), (160, 150, 140), 10, 2), 12)
place("tuceng7", 40, 40, framed_box((250, 200, 100), (190, 120, 40), (255, 240, 180), 10, 2), 12)
place("tuceng8", 40, 40, framed_box((90, 150, 220), (40, 80, 160), (190, 220, 255), 10, 2), 12)


def coloured_star(fill, outline):
    # A five-pointed star with an outline ring: the bidding lots' markers in the war window.
    def paint(px, py, w, h):
        x, y = px - w / 2, py - h / 2 - 0.5
        angle = math.atan2(y, x) + math.pi / 2
        r = math.hypot(x, y)
        k = math.cos(math.pi / 5) / math.cos((angle % (2 * math.pi / 5)) - math.pi / 5)
        limit = (w / 2 - 1.5) * (0.5 + 0.5 * k * k * k)
        return blend((*outline, clamp01(limit - r + 0.5) * 255), (*fill, clamp01(limit - 2.2 - r + 0.5) * 255))
    return paint


def pips(count, colour, y):
    # count small discs in a row on the 40 grid: which of the numbered lots or titles an icon stands for.
    return [disc_shape(20 + (i - (count - 1) / 2) * 7, y, 2.6, colour, (90, 40, 10)) for i in range(count)]


def banner(px, py, w, h):
    # The auction's title: a red banner with a gold frame and a gold lozenge at each end.
    out = framed_box((200, 56, 40), (120, 24, 16), (250, 210, 110), 12, 3)(px, py, w, h)
    for cx in (22, w - 22):
        d = abs(px - cx) + abs(py - h / 2) - 11
        out = blend(out, (255, 220, 110, clamp01(0.5 - d) * 255 * (out[3] / 255)))
    return out


# The alliance war: the battlefield minimap's dots (our own troop red, the others green); the main screen's buff
# icons (0 the held territory's flag, 1..4 the titles with their rank in pips, 5 the camp's crossed blades); the
# three bidding lots' markers in the war window (stars) and out of it (auction plates); the auction's title banner.
place("dotRed", 12, 12, disc((255, 110, 90), (190, 30, 10)))
place("DotGreen", 12, 12, disc((140, 240, 110), (30, 130, 40)))
place("MainBuffIcon0", 40, 40, layered([disc_shape(20, 20, 18, (70, 120, 190), (20, 40, 90)),
                                     line_shape((13, 8), (13, 33), 3, (240, 220, 170)),
                                     box_shape(14, 9, 30, 21, (220, 60, 40), (120, 20, 10), 1)]))
for n in range(1, 5):
    place("MainBuffIcon%d" % n, 40, 40, layered([disc_shape(20, 20, 18, (190, 120, 40), (100, 50, 10)),
                                              line_shape((10, 24), (11, 12), 3, (255, 230, 120)),
                                              line_shape((11, 12), (16, 19), 3, (255, 230, 120)),
                                              line_shape((16, 19), (20, 9), 3, (255, 230, 120)),
                                              line_shape((20, 9), (24, 19), 3, (255, 230, 120)),
                                              line_shape((24, 19), (29, 12), 3, (255, 230, 120)),
                                              line_shape((29, 12), (30, 24), 3, (255, 230, 120)),
                                              line_shape((10, 24), (30, 24), 3, (255, 230, 120))] +
                                             pips(n, (250, 250, 240), 30)))
place("MainBuffIcon5", 40, 40, layered([disc_shape(20, 20, 18, (170, 50, 40), (90, 20, 10)),
                                     line_shape((10, 10), (30, 30), 3.5, (230, 230, 240)),
                                     line_shape((30, 10), (10, 30), 3.5, (230, 230, 240)),
                                     line_shape((9, 26), (14, 31), 3, (200, 150, 60)),
                                     line_shape((31, 26), (26, 31), 3, (200, 150, 60))]))
LOT_COLOURS = [((230, 150, 90), (110, 50, 20)), ((225, 228, 238), (90, 94, 110)), ((255, 214, 70), (140, 80, 10))]
for n, (fill, edge) in enumerate(LOT_COLOURS, 1):
    place("xing%d" % n, 40, 40, coloured_star(fill, edge))
for n, (fill, edge) in enumerate(LOT_COLOURS, 1):
    place("paimai%d" % n, 44, 44, layered([box_shape(3, 3, 37, 37, fill, edge, 6),
                                        line_shape((12, 26), (24, 14), 4, (110, 60, 30)),
                                        box_shape(19, 7, 33, 17, (150, 90, 40), (70, 36, 14), 2),
                                        box_shape(9, 30, 25, 34, (90, 50, 24), (50, 26, 10), 1)]))
place("paimaihuiTitle", 360, 50, banner)
# The patrol's cost in gold.
place("gmoney", 24, 24, gem)
# The patrol's route cards: open, chosen, locked.
place("bg1", 40, 40, framed_box((120, 84, 52), (74, 50, 30), (214, 172, 88), 10, 2), 12)
place("bg2", 40, 40, framed_box((170, 120, 60), (110, 70, 30), (255, 226, 120), 10, 3), 12)
place("bg3", 40, 40, framed_box((90, 86, 82), (56, 54, 52), (140, 134, 128), 10, 2), 12)
# The patrol's dice: faces "sz1".."sz6", ivory with dark pips (the one red).
PIPS = {1: [(20, 20)], 2: [(12, 12), (28, 28)], 3: [(11, 11), (20, 20), (29, 29)],
        4: [(12, 12), (28, 12), (12, 28), (28, 28)], 5: [(11, 11), (29, 11), (20, 20), (11, 29), (29, 29)],
        6: [(12, 10), (28, 10), (12, 20), (28, 20), (12, 30), (28, 30)]}
for face, pips in PIPS.items():
    pip = (200, 30, 30) if face == 1 else (40, 30, 30)
    place("sz%d" % face, 48, 48, layered([box_shape(2, 2, 38, 38, (250, 244, 226), (150, 130, 100), 7)] +
                                      [disc_shape(cx, cy, 5.5 if face == 1 else 3.6, pip, (20, 10, 10))
                                       for cx, cy in pips]))

out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/builtin/Interface/home")
ATLAS.write(out_dir)
