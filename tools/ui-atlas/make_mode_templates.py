#!/usr/bin/env python3
"""Writes the repeatable modes' pop-ups and panels (content/packages/Interface/campaign/): the tower's sweep timer
PanelArenaTowerTimer and rank reward OneTowerRankReward. Each widget list is in the order the panel's roles name.
Deterministic; run it again after a change here."""
import os
import sys

from widget_parts import write_templates, button, grid, label, node, panel, sprite

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/campaign")
H = "HomeUi"
T = {}


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def popup_frame(w, h, title):
    # A dimmed screen that swallows presses, the framed plate and its title strip.
    return [hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090",
               extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
            hs("Bg", (0, 0, 0), "panel_bg", w, h, 1, sliced=True),
            hs("TitlePlate", (0, h // 2 - 24, -1), "strip", 260, 44, 3, sliced=True,
               children=[label("Title", (0, 0, -1), title, 24, 240, 32, 4, effect="3A1408", color="FFE6A0")])]


def close_button(pos):
    return button("CloseButton", pos, "X", "Close", 48, 48, size=26)


# ---- the tower's sweep timer ----
T["PanelArenaTowerTimer"] = panel("PanelArenaTowerTimer", 90, (440, 300), tick=10, lists={
    "labels": ["Rate/Value", "Time", "FloorsLeft/Value"],
}, children=popup_frame(440, 300, "MSG_TOWER_SWEEP_TITLE") + [
    node("Rate", (0, 70, -1), children=[
        label("Caption", (-80, 0, 0), "MSG_TOWER_SWEEP_RATE", 20, 150, 28, 4, effect="2A1408"),
        label("Value", (70, 0, 0), "", 22, 140, 28, 4, effect="2A1408", color="FFE6A0")]),
    label("Time", (0, 24, -1), "", 22, 400, 30, 4, effect="2A1408", color="A0FFA0"),
    node("FloorsLeft", (0, -22, -1), children=[
        label("Caption", (-80, 0, 0), "MSG_TOWER_FLOORS_LEFT", 20, 150, 28, 4, effect="2A1408"),
        label("Value", (70, 0, 0), "", 22, 140, 28, 4, effect="2A1408", color="FFE6A0")]),
    button("FinishNowButton", (0, -95, -2), "MSG_TOWER_FINISH_NOW", "FinishNow", 180, 50),
    close_button((196, 126, -3)),
])

# ---- the tower's rank reward ----
T["OneTowerRankReward"] = panel("OneTowerRankReward", 90, (460, 560), lists={
    "labels": ["Rank", "Reward"],
    "grids": ["Items"],
    "gameObjects": ["Foot"],
}, children=popup_frame(460, 560, "MSG_TOWER_RANK_TITLE") + [
    label("Rank", (0, 190, -1), "", 22, 420, 30, 4, effect="2A1408", color="FFE6A0"),
    label("Reward", (0, 140, -1), "", 20, 420, 28, 4, effect="2A1408"),
    grid("Items", (-55, 40, -1), cell_w=110),
    node("Foot", (0, -230, -1), children=[
        button("OkButton", (0, 0, -1), "MSG_BOX_OK", "Close", 160, 50)]),
    close_button((206, 256, -3)),
])

write_templates(OUT, T)
