#!/usr/bin/env python3
"""Writes the promotion's and the draw's showcase templates (content/packages/Interface/generals):
OnePartnerGetNewWeapon with the old and the new look side by side, the weapon's effect, its note and skip button,
and PanelNewHeroShow with its stage, name, aptitude, type, stars and note. The panels find their widgets by these
paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREEN, behaviour, button, collider, obj, save, sprite, text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")


def pedestal(name, x, caption):
    return obj(name + "Pedestal", (x, -150, 0), [sprite("strip", 260, 54, 91, "Sliced", "3A2A1A")], [
        text("Caption", (0, -4, 0), caption, 20, 93, 220, 30, GOLD)])


save(OUT, "OnePartnerGetNewWeapon", obj("OnePartnerGetNewWeapon", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("OnePartnerGetNewWeapon"),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 89, color="000000C8")]),
    obj("Frame", (0, 10, 0), [sprite("panel_bg", 760, 470, 90, "Sliced")]),
    text("Title", (0, 205, 0), "MSG_WEAPON_NEW_TITLE", 30, 95, 400, 40, GOLD),
    text("Arrow", (0, -20, 0), ">>>", 40, 92, 120, 50, GOLD),
    pedestal("Old", -200, "MSG_WEAPON_BEFORE"), pedestal("New", 200, "MSG_WEAPON_AFTER"),
    obj("Stage", (0, 0, 0), [], [
        obj("Old", (-200, -125, -10), scale=(1.6, 1.6, 1)),
        obj("New", (200, -125, -10), scale=(1.6, 1.6, 1)),
        obj("Weapon", (200, 90, -12), scale=(1.4, 1.4, 1)),
    ]),
    text("Note", (0, -205, 0), "MSG_WEAPON_NEW_NOTE", 20, 95, 560, 30, GREEN, active=False),
    button("SkipButton", (360, -250, 0), "ShowClickEffectOnClick", "MSG_WEAPON_SKIP", 110, 44, 18, 96,
           look="button_blue"),
]))

stars = obj("Stars", (-66, 165, 0), [], [obj("S%d" % i, (i * 22, 0, 0), [sprite("StarBg", 20, 20, 93)])
                                          for i in range(7)])
save(OUT, "PanelNewHeroShow", obj("PanelNewHeroShow", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, behaviour("PanelNewHeroShow"),
], [
    # A soft round glow behind the general (the draw panels' own).
    obj("Glow", (0, -20, 0), [dict(sprite("resultGlow", 420, 420, 90), atlas="DrawUi")]),
    obj("Stage", (0, 0, 0), [], [
        obj("Pedestal", (0, -170, 0), [sprite("strip", 320, 60, 91, "Sliced", "3A2A1A")]),
        obj("Holder", (0, 0, -10)),
    ]),
    obj("Type", (-120, 200, 0), [sprite("type1", 28, 28, 93)]),
    text("Name", (0, 200, 0), "", 28, 93, 240, 36, GOLD),
    obj("Aptitude", (120, 200, 0), [sprite("r", 36, 20, 93)]),
    stars,
    text("Note", (0, -235, 0), "", 18, 93, 500, 26, CREAM, active=False),
]))
