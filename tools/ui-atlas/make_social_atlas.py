#!/usr/bin/env python3
"""Draws the chat's atlas (content/builtin/Interface/social/SocialUi.png) and writes its description: the 27
emoticon faces "face01".."face27" (three skin colours, three eye and three mouth shapes), the chat rows' bubble and
the own row's bubble, the input field, the title plates "chenghao1".."chenghao6", the channel tabs and the
mailbox's envelopes, stamp and ornament, the rankings' medals and first row. Deterministic."""
import math
import os
import sys

from atlas_paint import DIGITS, SEGMENTS, Atlas, blend, clamp01, disc, framed_box, segment_distance

SIZE = 512
ATLAS = Atlas("SocialUi", SIZE)
place = ATLAS.place


def strokes(base, lines, colour, width):
    # Lines on a 16 x 16 grid over the base paint.
    def paint(px, py, w, h):
        b = base(px, py, w, h)
        scale = w / 16.0
        d = min(segment_distance(px / scale, py / scale, s) for s in lines) * scale
        return blend(b, (*colour, clamp01(width * scale - d + 0.5) * 255 * (b[3] / 255)))
    return paint


def arc(cx, cy, r, start, end, steps=6):
    points = [(cx + r * math.cos(start + (end - start) * i / steps), cy + r * math.sin(start + (end - start) * i / steps))
              for i in range(steps + 1)]
    return list(zip(points, points[1:]))


SKINS = [((255, 214, 90), (214, 150, 30)), ((255, 170, 150), (200, 90, 70)), ((170, 215, 255), (70, 130, 200))]
EYES = [
    [((5, 6), (5, 7.5)), ((11, 6), (11, 7.5))],                     # dots
    arc(5, 7.5, 1.6, math.pi, 2 * math.pi, 3) + arc(11, 7.5, 1.6, math.pi, 2 * math.pi, 3),  # happy arches
    [((4, 6), (6.5, 7)), ((12, 6), (9.5, 7))],                      # frowning brows
]
MOUTHS = [
    arc(8, 9, 3.5, 0.3, math.pi - 0.3),                             # smile
    arc(8, 13.5, 3, math.pi + 0.5, 2 * math.pi - 0.5),              # frown
    [((6, 11.5), (10, 11.5)), ((10, 11.5), (10, 12)), ((6, 12), (10, 12))],  # flat, wide
]

n = 0
for skin in SKINS:
    for eyes in EYES:
        for mouth in MOUTHS:
            n += 1
            place("face%02d" % n, 32, 32, strokes(disc(*skin), eyes + mouth, (70, 36, 20), 0.9))

place("chat_bubble", 40, 40, framed_box((98, 72, 54), (70, 50, 36), (176, 138, 74), 10, 2), 12)
place("chat_bubble_own", 40, 40, framed_box((60, 84, 54), (40, 60, 36), (140, 180, 100), 10, 2), 12)
place("chat_input", 32, 32, framed_box((255, 255, 255), (236, 232, 222), (130, 110, 80), 6, 2), 8)
place("chat_tab", 40, 40, framed_box((120, 60, 40), (70, 30, 20), (200, 150, 90), 8, 2), 12)
place("chat_tab_on", 40, 40, framed_box((220, 110, 50), (150, 50, 20), (255, 220, 150), 8, 2), 12)
for t, colour in enumerate([(230, 180, 40), (200, 80, 60), (90, 150, 220), (150, 90, 210), (70, 170, 90),
                            (230, 120, 40)], start=1):
    place("chenghao%d" % t, 48, 24, framed_box(colour, tuple(c * 0.6 for c in colour), (255, 240, 200), 6, 2), 8)

# The mailbox: a sealed envelope, an opened one, the taken stamp and the title's ornament.
PAPER = framed_box((250, 236, 200), (226, 204, 160), (150, 110, 60), 3, 2)
place("mail_closed", 40, 32, strokes(PAPER, [((1, 2), (8, 9)), ((8, 9), (15, 2))], (150, 110, 60), 0.8))
place("mail_open", 40, 32, strokes(framed_box((236, 226, 204), (214, 200, 170), (150, 130, 100), 3, 2),
                                   [((1, 9), (8, 3)), ((8, 3), (15, 9))], (150, 130, 100), 0.8))
place("mail_seal", 16, 16, disc((220, 60, 50), (150, 30, 20)))
place("mail_taken", 48, 24, framed_box((90, 160, 80), (50, 110, 40), (220, 250, 200), 6, 2), 8)
place("mail_ornament", 32, 16, strokes(lambda px, py, w, h: (0, 0, 0, 0),
                                       [((1, 8), (15, 8)), ((4, 5), (8, 8)), ((4, 11), (8, 8))], (230, 190, 90), 1.2))

# The rankings: the medals of the first three ("1".."3"), the unranked plate ("0") and the first row's band.
def numbered(base, ch, colour):
    # The plate with its place in seven-segment strokes at its middle, lit inside a dark rim so it reads on the metal.
    segs = [((5.5, 2), (5.5, 14.5)), ((3, 4), (5.5, 2))] if ch == "1" else [SEGMENTS[s] for s in DIGITS[ch]]

    def paint(px, py, w, h):
        b = base(px, py, w, h)
        scale = (h - 6) / 16.0
        gx = (px - (w - 10 * scale) / 2) / scale
        gy = (py - 3) / scale
        d = min(segment_distance(gx, gy, s) for s in segs) * scale
        rim = blend(b, (60, 30, 10, clamp01(2.6 - d + 0.5) * b[3]))
        return blend(rim, (*colour, clamp01(1.3 - d + 0.5) * b[3]))
    return paint


for name, colour in [("0", (130, 120, 110)), ("1", (240, 200, 60)), ("2", (200, 205, 215)), ("3", (210, 140, 80))]:
    plate = framed_box(colour, tuple(c * 0.6 for c in colour), (255, 245, 220), 8, 2)
    place(name, 48, 20, plate if name == "0" else numbered(plate, name, (255, 250, 230)), 8)
place("ban2_paihangbang", 40, 40, framed_box((150, 96, 40), (100, 60, 24), (250, 210, 120), 8, 2), 12)

out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/builtin/Interface/social")
ATLAS.write(out_dir)
