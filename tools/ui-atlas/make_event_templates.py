#!/usr/bin/env python3
"""Writes the new-server events' UI templates (content/packages/Interface/activities/): the daily login's list
PanelDayLoginList (title, a grid of day rows two weeks wide, the close button) and its day row PanelDayLogin (plate,
quality frame, icon, count, day number, VIP badge, claimed marks, the VIP second-claim mark and the effect's place).
Each widget list is in the order the panels' roles name (src/game/activities/DayLoginPanels.cpp). Deterministic;
run it again after a change here."""
import json
import os
import sys

from widget_parts import button, cell_panel, grid, label, node, panel, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/activities")
H = "HomeUi"
I = "ItemsUi"
T = {}

# ---- the daily login: seven days a line ----
T["PanelDayLoginList"] = panel("PanelDayLoginList", 70, (780, 470), {
    "labels": ["Title"],
    "grids": ["Days"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 780, 470, 1, atlas=H, sliced=True),
    sprite("Band", (0, 200, 0), "panel_light", 740, 50, 2, atlas=I, sliced=True),
    label("Title", (0, 200, -1), "MSG_DAYLOGIN_TITLE", 26, 600, 36, 6, effect="3A1408"),
    grid("Days", (-318, 110, 0), cell_w=106, cell_h=150, per_line=7),
    button("Close", (360, 205, -3), "X", "Close", 50, 44, spr="bt_red")])

T["PanelDayLogin"] = cell_panel("PanelDayLogin", 0, (100, 140), {
    "labels": ["Count", "Day"],
    "texs": ["Icon"],
    "sprites": ["VipBadge", "Plate", "Frame", "Claimed", "ClaimedShade", "Plate", "CardMark"],
    "gameObjects": ["VipMark", "EffectHolder"]}, [
    sprite("Plate", (0, 0, 0), "row_bg", 100, 140, 1, atlas=H, sliced=True),
    label("Day", (0, 52, -1), "", 20, 90, 26, 4, effect="3A1408"),
    sprite("IconBack", (0, 4, -1), "panel_light", 64, 64, 2, atlas=I, sliced=True),
    texture("Icon", (0, 4, -1), 64, 64, 3),
    sprite("Frame", (0, 4, -2), "kuang1", 74, 74, 4, atlas=I, sliced=True),
    sprite("CardMark", (26, 30, -3), "hot", 24, 16, 5, atlas=H, active=False),
    label("Count", (0, -46, -3), "", 18, 90, 24, 6, color="FFF2D0", effect="3A1408"),
    sprite("VipBadge", (-28, 56, -3), "vip1", 36, 20, 6, atlas=H, active=False),
    sprite("ClaimedShade", (0, -46, -4), "tuceng4", 92, 26, 7, atlas=H, sliced=True, active=False),
    sprite("Claimed", (0, 4, -5), "wasGet", 90, 56, 8, atlas=I, active=False),
    node("VipMark", (0, -20, -5), active=False, children=[
        label("VipMarkText", (0, 0, 0), "MSG_DAYLOGIN_VIP_AGAIN", 16, 96, 22, 9, color="BFE4FF", effect="1A2A50")]),
    node("EffectHolder", (0, 4, -6))])

write_templates(OUT, T)

# The glow of the day to claim today, pulsing round its row.
EFFECT_OUT = os.path.join(os.path.dirname(__file__), "../../content/packages/Effect/effects")
effect = {"root": {"name": "UI_DayLogin_eff", "position": [0, 0, 0], "children": [
    sprite("Glow", (0, 0, 0), "yellowlight", 110, 150, 29, atlas="ChapterCommon", color="FFE08080",
           extra=[{"type": "TweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.6,
                   "style": "PingPong"}])]}}
with open(os.path.join(EFFECT_OUT, "UI_DayLogin_eff.prefab.json"), "w", encoding="utf-8") as f:
    json.dump(effect, f, ensure_ascii=False, indent=1)
    f.write("\n")
