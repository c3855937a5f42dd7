#!/usr/bin/env python3
"""Draws the general menu's pictures of image group "Partner" into content/packages/Image/images: the menu's
background (PartnerBg), the dragon behind the model (PartnerDragon) and the star page's dragon (shengxingDragon).
Written as PNG under their short names (the loader looks pictures up without their extension). Deterministic."""
import math
import os

from pngfile import IMAGES, picture



def background(x, y, w, h):
    # Dark lacquer red fading to brown, with faint vertical screen panels and a gold rim.
    t = y / h
    base = (92 - 40 * t, 34 - 10 * t, 26 - 6 * t)
    panel = 6 if (x // 60) % 2 == 0 else 0
    rim = 1.0 if x < 6 or y < 6 or x >= w - 6 or y >= h - 6 else 0.0
    r, g, b = (base[0] + panel, base[1] + panel * 0.6, base[2] + panel * 0.4)
    if rim:
        r, g, b = 200, 160, 80
    return (r, g, b, 255)


def dragon(colour, glow):
    def paint(x, y, w, h):
        cx, cy = w / 2, h / 2
        # A coiled body: a thick sine band wound around the centre, with a halo.
        a = math.atan2(y - cy, x - cx)
        r = math.hypot(x - cx, y - cy) / (min(w, h) / 2)
        band = abs(r - (0.55 + 0.18 * math.sin(3 * a)))
        body = max(0.0, 1 - band / 0.08)
        halo = max(0.0, 1 - r) * 0.35
        alpha = max(body, halo) * 255
        mix = body / (body + halo + 1e-6)
        return tuple(colour[i] * mix + glow[i] * (1 - mix) for i in range(3)) + (alpha,)
    return paint


os.makedirs(IMAGES, exist_ok=True)
picture("PartnerBg.png", 480, 320, background)
picture("PartnerDragon.png", 160, 160, dragon((230, 180, 70), (250, 230, 160)))
picture("shengxingDragon.png", 160, 160, dragon((120, 170, 240), (200, 220, 255)))
