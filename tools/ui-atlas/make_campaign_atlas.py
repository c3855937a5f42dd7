#!/usr/bin/env python3
"""Draws the campaign's atlases and pictures: "ChapterCommon" (chapter card bodies, title plates and number discs in
three styles, chests, node frames, glow, stars, stage pictures "1".."4", arrows, dots, the slider, marks) and
"Chapter1" (the first chapter's own stage pictures "FuBen10001".."FuBen10005") under content/builtin/Interface/
campaign, and the chapter map, entrance, elite and hard backgrounds, the battle maps' miniatures and the clearance
icon under content/packages/Image/images. Deterministic."""
import math
import os
import sys

from atlas_paint import Atlas, blend, clamp01, framed_box, rounded
from pngfile import IMAGES, picture

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ATLAS_OUT = os.path.join(ROOT, "content", "builtin", "Interface", "campaign")


def disc(cx, cy, r, inner, outer, alpha=255):
    def paint(px, py, w, h):
        d = math.hypot(px / w - cx, py / h - cy) * min(w, h)
        a = clamp01(r * min(w, h) - d + 0.5)
        t = clamp01(d / (r * min(w, h)))
        c = tuple(inner[i] + (outer[i] - inner[i]) * t for i in range(3))
        return (*c, a * alpha)
    return paint


def glow(colour):
    def paint(px, py, w, h):
        d = math.hypot(px - w / 2, py - h / 2) / (w / 2)
        return (*colour, clamp01(1 - d) ** 1.5 * 220)
    return paint


def polygon(points, colour, outline=None, width=2.0):
    # Points in 0..1 of the sprite; filled by the even-odd rule, with an optional outline.
    def inside(x, y, pts):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    def seg(px, py, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = clamp01(((px - a[0]) * dx + (py - a[1]) * dy) / max(1e-9, dx * dx + dy * dy))
        return math.hypot(px - a[0] - t * dx, py - a[1] - t * dy)

    def paint(px, py, w, h):
        pts = [(x * w, y * h) for x, y in points]
        if outline:
            d = min(seg(px, py, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))
            if d < width:
                return (*outline, clamp01(width - d + 0.5) * 255)
        return (*colour, 255) if inside(px, py, pts) else (0, 0, 0, 0)
    return paint


# Grade letters as strokes on a 16 x 16 grid.
GRADE_STROKES = {
    "s": [((12, 3), (4, 3)), ((4, 3), (4, 8)), ((4, 8), (12, 8)), ((12, 8), (12, 13)), ((12, 13), (4, 13))],
    "a": [((3, 13), (8, 3)), ((8, 3), (13, 13)), ((5.5, 9.5), (10.5, 9.5))],
    "b": [((4, 3), (4, 13)), ((4, 3), (10, 3)), ((10, 3), (11.5, 5.5)), ((11.5, 5.5), (4, 8)), ((4, 8), (12, 10.5)),
          ((12, 10.5), (10, 13)), ((10, 13), (4, 13))],
    "c": [((12, 3), (4, 3)), ((4, 3), (4, 13)), ((4, 13), (12, 13))],
    "d": [((4, 3), (4, 13)), ((4, 3), (9, 3)), ((9, 3), (12, 6)), ((12, 6), (12, 10)), ((12, 10), (9, 13)),
          ((9, 13), (4, 13))],
}


def lettered(base, strokes, ink):
    # The base picture with the strokes drawn over it in `ink`.
    def seg(px, py, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = clamp01(((px - a[0]) * dx + (py - a[1]) * dy) / max(1e-9, dx * dx + dy * dy))
        return math.hypot(px - a[0] - t * dx, py - a[1] - t * dy)

    def paint(px, py, w, h):
        r, g, b, a = base(px, py, w, h)
        scale = w / 16.0
        d = min(seg(px, py, (x0 * scale, y0 * scale), (x1 * scale, y1 * scale)) for (x0, y0), (x1, y1) in strokes)
        k = clamp01(scale * 1.1 - d + 0.5)
        return (r + (ink[0] - r) * k, g + (ink[1] - g) * k, b + (ink[2] - b) * k, a)
    return paint


def star(colour, rim):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 0.48 if k % 2 == 0 else 0.2
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    return polygon(pts, colour, rim, 1.2)


def chest(body, lid, band):
    return [framed_box(body, tuple(c * 0.7 for c in body), (60, 30, 10), 4, 2),
            polygon([(0.05, 0.1), (0.95, 0.1), (0.95, 0.42), (0.05, 0.42)], lid, (60, 30, 10), 1.5),
            polygon([(0.42, 0.3), (0.58, 0.3), (0.58, 0.62), (0.42, 0.62)], band, (60, 30, 10), 1.0)]


STYLES = [((90, 140, 230), (40, 70, 160)), ((220, 70, 60), (140, 30, 30)), ((240, 150, 60), (170, 80, 20))]


def stage_picture(kind):
    # A small scene on a ground: 1 fort, 2 camp tents, 3 mountain pass, 4 boss palace.
    ground = framed_box((150, 200, 110), (90, 140, 60), (50, 80, 30), 12, 2)
    if kind == 1:
        shapes = [polygon([(0.2, 0.75), (0.2, 0.35), (0.35, 0.35), (0.35, 0.25), (0.65, 0.25), (0.65, 0.35),
                           (0.8, 0.35), (0.8, 0.75)], (170, 150, 120), (70, 50, 30), 1.5),
                  polygon([(0.43, 0.75), (0.43, 0.52), (0.57, 0.52), (0.57, 0.75)], (80, 50, 30))]
    elif kind == 2:
        shapes = [polygon([(0.1, 0.75), (0.3, 0.35), (0.5, 0.75)], (230, 220, 180), (110, 80, 40), 1.5),
                  polygon([(0.45, 0.75), (0.68, 0.28), (0.9, 0.75)], (240, 230, 190), (110, 80, 40), 1.5)]
    elif kind == 3:
        shapes = [polygon([(0.0, 0.8), (0.3, 0.2), (0.55, 0.8)], (140, 130, 120), (60, 50, 40), 1.5),
                  polygon([(0.45, 0.8), (0.75, 0.25), (1.0, 0.8)], (120, 110, 100), (60, 50, 40), 1.5)]
    else:
        shapes = [polygon([(0.15, 0.75), (0.15, 0.45), (0.85, 0.45), (0.85, 0.75)], (200, 60, 50), (90, 20, 10), 1.5),
                  polygon([(0.08, 0.47), (0.5, 0.18), (0.92, 0.47)], (240, 190, 60), (120, 70, 10), 1.5)]
    return [ground] + shapes


def common():
    a = Atlas("ChapterCommon", 512)
    for s, (light, dark) in enumerate(STYLES):
        a.place("chapter%d" % s, 64, 64, [framed_box(light, dark, (250, 230, 180), 12, 3)], 20)
        # A light plate in the card's colour rim: the card writes its chapter number in the card's own colour.
        a.place("title%d" % s, 64, 32, [framed_box((255, 248, 232), (236, 220, 190), dark, 8, 2)], 12)
        a.place("numberBg%d" % s, 40, 40, [disc(0.5, 0.5, 0.48, (255, 240, 200), dark)])
    a.place("fubenGiftH", 48, 40, chest((220, 160, 60), (250, 210, 90), (200, 40, 30)))
    a.place("fubenGiftL", 48, 40, chest((130, 120, 110), (170, 160, 150), (90, 90, 90)))
    a.place("fubenJYGiftH", 48, 40, chest((160, 90, 220), (210, 150, 250), (250, 210, 90)))
    a.place("fubenJYGiftL", 48, 40, chest((120, 110, 130), (160, 150, 170), (90, 90, 90)))
    a.place("chapterGiftH", 48, 40, chest((230, 80, 60), (250, 150, 90), (250, 220, 90)))
    a.place("chapterGiftL", 48, 40, chest((130, 120, 110), (170, 160, 150), (90, 90, 90)))
    a.place("boxLJY", 96, 96, [framed_box((120, 70, 170), (70, 30, 110), (240, 210, 120), 18, 4)])
    a.place("boxLDY", 96, 96, [framed_box((170, 40, 40), (90, 20, 20), (250, 200, 90), 18, 4)])
    a.place("boxH", 96, 96, [framed_box((230, 170, 50), (160, 90, 20), (255, 240, 170), 18, 4)])
    a.place("dyBG", 110, 110, [disc(0.5, 0.5, 0.48, (120, 20, 20), (40, 0, 0), 200)])
    a.place("yellowlight", 120, 120, [glow((255, 230, 120))])
    a.place("star_on", 24, 24, [star((255, 208, 58), (140, 80, 10))])
    a.place("star_off", 24, 24, [star((90, 90, 90), (40, 40, 40))])
    for k in range(1, 5):
        a.place(str(k), 100, 80, stage_picture(k))
    a.place("arrow_left", 40, 60, [polygon([(0.85, 0.05), (0.1, 0.5), (0.85, 0.95)], (250, 210, 90), (110, 60, 10))])
    a.place("arrow_right", 40, 60, [polygon([(0.15, 0.05), (0.9, 0.5), (0.15, 0.95)], (250, 210, 90), (110, 60, 10))])
    a.place("dot", 10, 10, [disc(0.5, 0.5, 0.45, (255, 240, 180), (200, 140, 40))])
    a.place("lock", 32, 32, [framed_box((200, 200, 200), (120, 120, 120), (60, 60, 60), 5, 2)])
    a.place("new", 44, 24, [framed_box((250, 80, 60), (200, 30, 20), (255, 240, 200), 8, 2)], 8)
    a.place("numberBadge", 36, 36, [disc(0.5, 0.5, 0.48, (250, 230, 160), (180, 110, 30))])
    a.place("targetMark", 64, 26, [framed_box((40, 40, 60), (20, 20, 30), (120, 200, 255), 8, 2)], 8)
    a.place("jybg", 64, 64, [framed_box((70, 40, 110), (30, 15, 60), (200, 160, 250), 10, 3)], 20)
    a.place("dybg", 64, 64, [framed_box((110, 30, 30), (50, 10, 10), (250, 160, 120), 10, 3)], 20)
    a.place("slider_bg", 32, 16, [framed_box((60, 45, 30), (30, 20, 10), (20, 10, 5), 6, 1)], 6)
    a.place("slider_fill", 32, 16, [framed_box((255, 220, 90), (220, 140, 30), (120, 60, 10), 6, 1)], 6)
    a.place("row_bg", 64, 64, [framed_box((250, 240, 220), (230, 210, 170), (150, 110, 60), 10, 2)], 18)
    a.place("bubble", 64, 40, [framed_box((255, 255, 255), (235, 235, 235), (90, 90, 90), 10, 2)], 14)
    a.place("pip_on", 20, 20, [star((255, 208, 58), (140, 80, 10))])
    a.place("pip_off", 20, 20, [star((80, 80, 80), (30, 30, 30))])
    # The quest panel: activity chests, row buttons and row backgrounds.
    a.place("greyH", 48, 40, chest((90, 170, 220), (150, 210, 250), (250, 220, 90)))
    a.place("greyL", 48, 40, chest((130, 120, 110), (170, 160, 150), (90, 90, 90)))
    a.place("btRed", 48, 32, [framed_box((220, 70, 50), (150, 30, 20), (255, 210, 150), 10, 2)], 10)
    a.place("btOrange", 48, 32, [framed_box((250, 170, 50), (210, 110, 20), (255, 240, 180), 10, 2)], 10)
    a.place("bgGrey1", 48, 48, [framed_box((120, 105, 90), (85, 72, 60), (60, 45, 30), 10, 2)], 12)
    a.place("bgGrey2", 32, 32, [framed_box((95, 82, 70), (70, 60, 50), (50, 40, 30), 8, 2)], 8)
    a.place("bgLight1", 48, 48, [framed_box((250, 235, 200), (225, 200, 150), (170, 120, 60), 10, 2)], 12)
    a.place("bgLight2", 32, 32, [framed_box((255, 225, 150), (240, 190, 100), (170, 110, 40), 8, 2)], 8)
    return a


def chapter_one():
    a = Atlas("Chapter1", 256)
    for i, kind in enumerate([1, 2, 3, 1, 4]):
        a.place("FuBen%d" % (10001 + i), 100, 80, stage_picture(kind))
    return a


def land(base, river, hills):
    # A map: ground with soft patches, a river winding across, a few hills.
    def paint(px, py, w, h):
        u, v = px / w, py / h
        n = 0.5 + 0.25 * math.sin(u * 13 + v * 7) + 0.25 * math.sin(u * 5 - v * 11)
        c = tuple(base[i] * (0.85 + 0.25 * n) for i in range(3))
        ry = 0.5 + 0.18 * math.sin(u * 6.3)
        if abs(v - ry) < 0.035:
            c = river
        for hx, hy in ((0.2, 0.25), (0.75, 0.2), (0.6, 0.8)):
            d = math.hypot((u - hx) * w / h, v - hy)
            if d < 0.09:
                c = tuple(hills[i] * (1 - d * 3) for i in range(3))
        return (*c, 255)
    return paint


def panel_picture(top, bottom, rim):
    def paint(px, py, w, h):
        t = py / h
        c = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
        edge = min(px, py, w - px, h - py)
        if edge < 6:
            c = rim
        return (*c, 255)
    return paint


def clearance_medal():
    # The clearance reward's icon: a gold medal with a red star, hung on two ribbon tails.
    dark = (90, 40, 10)
    centre, outer, inner = (0.5, 0.4), 0.2, 0.085
    points = [(centre[0] + (outer if k % 2 == 0 else inner) * math.cos(-math.pi / 2 + k * math.pi / 5),
               centre[1] + (outer if k % 2 == 0 else inner) * math.sin(-math.pi / 2 + k * math.pi / 5))
              for k in range(10)]
    layers = [polygon([(0.3, 0.5), (0.46, 0.58), (0.36, 0.97), (0.24, 0.86)], (200, 50, 40), dark, 1.2),
              polygon([(0.7, 0.5), (0.54, 0.58), (0.64, 0.97), (0.76, 0.86)], (200, 50, 40), dark, 1.2),
              disc(0.5, 0.4, 0.37, (120, 60, 10), (120, 60, 10)),
              disc(0.5, 0.4, 0.33, (255, 236, 140), (214, 140, 30)),
              polygon(points, (210, 40, 30), dark, 1.0)]

    def paint(px, py, w, h):
        rgba = (0, 0, 0, 0)
        for layer in layers:
            rgba = blend(rgba, layer(px, py, w, h))
        return rgba
    return paint


def main():
    common().write(ATLAS_OUT)
    chapter_one().write(ATLAS_OUT)
    os.makedirs(IMAGES, exist_ok=True)
    picture("chapterBg.png", 480, 320, land((150, 190, 110), (80, 140, 210), (110, 130, 80)))
    picture("chapterJYBg.png", 480, 320, land((120, 100, 150), (90, 110, 200), (80, 60, 110)))
    picture("chapterDYBg.png", 480, 320, land((150, 90, 70), (120, 60, 60), (90, 40, 30)))
    picture("battlemap1_Mini.png", 200, 120, land((170, 180, 120), (90, 150, 210), (120, 120, 90)))
    picture("battlemap2_Mini.png", 200, 120, land((190, 170, 110), (90, 140, 200), (140, 110, 70)))
    # The world boss screen: its backdrop and the bosses' battle map.
    picture("WorldBossBg.png", 480, 320, land((90, 60, 50), (150, 40, 30), (60, 40, 30)))
    picture("battlemap_011.png", 280, 140, land((140, 110, 80), (160, 60, 40), (100, 70, 50)))
    picture("battlemap_011_Mini.png", 72, 72, land((140, 110, 80), (160, 60, 40), (100, 70, 50)))
    # The challenge hub: its band and the three cards' pictures.
    picture("bandi.png", 470, 210, panel_picture((70, 45, 35), (35, 22, 15), (150, 110, 60)))
    picture("HuoDongRuKou20210317_0.png", 128, 150, land((170, 110, 70), (200, 80, 40), (120, 70, 40)))
    picture("HuoDongRuKou20210317_1.png", 128, 150, land((60, 90, 130), (40, 60, 120), (40, 50, 80)))
    picture("HuoDongRuKou20210317_2.png", 128, 150, land((110, 80, 160), (70, 120, 200), (80, 50, 110)))
    # The challenge tiers: a picture per tier, a badge and a name plate per difficulty, a kind mark per tier.
    tier_lands = [((170, 140, 60), (210, 170, 60), (120, 90, 40)), ((80, 130, 90), (70, 150, 200), (60, 90, 60)),
                  ((150, 70, 60), (200, 90, 60), (90, 40, 40)), ((90, 80, 150), (140, 110, 220), (60, 50, 100))]
    for t, colours in enumerate(tier_lands):
        picture("TiaoZhanBg20180324_%d.png" % t, 320, 150, land(*colours))
    for d in range(6):
        heat = (120 + 27 * d, 200 - 30 * d, 80)
        picture("TiaoZhanNanDu%d.png" % d, 64, 64, disc(0.5, 0.5, 0.46, (255, 240, 200), heat))
        picture("TiaoZhanNanDuZi%d.png" % d, 100, 40, panel_picture(heat, (60, 40, 30), (230, 200, 140)))
    for name, colour in (("Money2", (240, 200, 60)), ("JY2", (90, 200, 120)), ("BT2", (220, 90, 70)),
                         ("GT2", (150, 120, 240))):
        picture("ZhiYinMuBiao_%s.png" % name, 48, 48, star(colour, (90, 60, 30)))
    # The treasure seize: the line's backdrop, a node's base, each chapter's portrait and map.
    picture("battlemap_004.png", 480, 320, land((120, 100, 80), (200, 160, 60), (90, 70, 50)))
    picture("YongDuoQiBaoDiZuo.png", 100, 40, panel_picture((150, 110, 60), (80, 50, 30), (220, 180, 110)))
    for n in range(1, 11):
        hue = (60 + 17 * n, 150 - 8 * n, 90 + 11 * n)
        picture("stoneChapter%d.png" % n, 90, 130, disc(0.5, 0.4, 0.38, (240, 220, 190), hue))
        picture("stoneMap%d.png" % n, 450, 240, land(hue, (200, 170, 80), (90, 70, 60)))
    # The challenge result: its ring and the grade letters' badges.
    picture("yuan.png", 110, 110, disc(0.5, 0.5, 0.48, (90, 50, 30), (230, 170, 70)))
    for letter, colour in (("s", (250, 200, 60)), ("a", (230, 120, 60)), ("b", (90, 170, 230)),
                           ("c", (120, 200, 120)), ("d", (160, 160, 160))):
        picture(letter + ".png", 60, 60,
                lettered(disc(0.5, 0.5, 0.48, (255, 255, 240), colour), GRADE_STROKES[letter], (90, 30, 10)))
    picture("tongGuanJianLi_Ico2.png", 64, 64, clearance_medal())


if __name__ == "__main__":
    sys.exit(main())
