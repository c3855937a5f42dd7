#!/usr/bin/env python3
"""Writes whack-a-mole: the templates PanelWhackAMole with its nine holes, the mole cell OneWhackMole (its hit clip
"DaDiShu", masked below its hole), the rank row OneWhackRankRow and the run log row OneWhackAMoleLog
(content/packages/Interface/minigames), and the effects Dishu_Hit and
Dishu_ReadyGo (content/packages/Effect/effects). Sprites come from the board atlas "BoardUi" and "HomeUi". The panels
find their widgets by these paths. Deterministic."""
import json
import os

from widget_parts import button, grid, label, node, panel, sprite, texture

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "minigames")
EFFECTS = os.path.join(ROOT, "content", "packages", "Effect", "effects")
GOLD, CREAM, GREEN, OUTLINE = "F8D27A", "FFF2D0", "9CFF8A", "3A1408"

# The hammer's targets; the holes stand under them (the board's centre is the hammer root's hole 4).
PUNCH = [(-657, 447), (-457, 447), (-240, 447), (-675, 287), (-457, 287), (-240, 287), (-675, 109), (-457, 109),
         (-240, 109)]
HAMMER_ROOT = (609, -287)
BOARD_AT = (152, 0)
# A hole's pit stands at RIM_Y under the hole's centre; a mole shows above it, up to MASK_TOP. The moles draw in a
# panel above the whack panel's own (68), the hammer and the speed-up notice in one above the moles.
RIM_Y, MASK_TOP = -60, 150
MOLE_DEPTH, OVER_MOLES_DEPTH = 69, 70


def board(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="BoardUi", **kw)


def home(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HomeUi", **kw)


def text(name, pos, value, size, w, h, depth=12, color=CREAM, align="Center", active=True):
    return label(name, pos, value, size, w, h, depth, align=align, effect=OUTLINE, color=color, active=active)


def hole_position(i):
    x, y = PUNCH[i]
    return (x + HAMMER_ROOT[0] - BOARD_AT[0], y + HAMMER_ROOT[1] - BOARD_AT[1], 0)


def mole():
    head = node("Head", (0, 40, -2), [
        {"type": "BoxCollider", "size": [96, 96, 0]},
        {"type": "UIButtonMessage", "functionName": "OnTap", "target": {"ref": "."}},
        {"type": "Animation", "playAutomatically": False, "defaultClip": "DaDiShu", "clips": [
            {"name": "DaDiShu", "length": 0.35, "curves": [
                {"path": "Face", "property": "scale.x", "keys": [[0, 1], [0.1, 1.25], [0.35, 0.6]]},
                {"path": "Face", "property": "scale.y", "keys": [[0, 1], [0.1, 0.7], [0.35, 0.6]]},
                {"path": "Face", "property": "alpha", "keys": [[0, 1], [0.2, 1], [0.35, 0]]}]}]}], [
        board("Frame", (0, 0, 0), "roleFrame", 96, 96, 4, sliced=True),
        texture("Face", (0, 0, -1), 84, 84, 5),
        text("Bonus", (0, 58, -2), "", 20, 120, 26, 8, GOLD)])
    # The mole rises out of its hole: a clipping panel whose lower edge is the pit's rim hides what is below it
    # (the sunk head, the stick's foot), and takes no tap there.
    doc = panel("OneWhackMole", 0, None, {}, [
        node("Holder", (0, -150, 0), children=[board("Stick", (0, -30, 0), "shank", 14, 70, 2), head])], cell=True)
    doc["root"]["components"].insert(0, {"type": "Panel", "depth": MOLE_DEPTH, "clipping": "SoftClip",
                                         "clipRange": [0, (MASK_TOP + RIM_Y) // 2, 170, MASK_TOP - RIM_Y]})
    return doc


def log_row():
    # One run of the player's: when, the score and the chests.
    return panel("OneWhackAMoleLog", 0, None, {}, [
        home("Back", (0, 0, 0), "row_bg", 400, 56, 1, sliced=True),
        board("Chest", (-168, 0, -1), "bx1", 40, 34, 3),
        text("Time", (-45, 12, -1), "", 16, 200, 22, 4, CREAM, "Left"),
        text("Score", (-45, -13, -1), "", 18, 200, 24, 4, GOLD, "Left"),
        text("Chests", (118, 0, -1), "", 18, 140, 24, 4, GREEN, "Right")], cell=True)


def rank_row():
    return panel("OneWhackRankRow", 0, None, {}, [
        home("Back", (0, 0, 0), "row_bg", 230, 40, 1, sliced=True),
        text("Place", (-95, 0, -1), "", 20, 30, 26, 4, GOLD),
        text("Name", (-10, 0, -1), "", 18, 120, 26, 4, CREAM, "Left"),
        text("Score", (95, 0, -1), "", 18, 60, 26, 4, GREEN, "Right")], cell=True)


def rank_row_node(place):
    doc = rank_row()["root"]
    doc["name"] = "Row%d" % place
    doc["active"] = False
    return doc


def main_panel():
    holes = [node("Hole%d" % i, hole_position(i), children=[board("Pit", (0, -60, 2), "hole", 130, 50, 3)])
             for i in range(9)]
    digits = [home(n, (x, 0, 0), "0", 18, 26, 14) for n, x in
              [("H", -52), ("M1", -20), ("M2", 0), ("S1", 32), ("S2", 52)]]
    colons = [text("C%d" % k, (x, 0, 0), ":", 22, 10, 26, 14, GOLD) for k, x in [(1, -36), (2, 16)]]
    return panel("PanelWhackAMole", 68, (960, 640), {}, [
        home("Backdrop", (0, 0, 0), "panel_bg", 960, 640, 0, sliced=True),
        texture("Bg", (0, 0, 0), 960, 640, 1),
        text("Title", (-330, 285, 0), "MSG_WHACK_TITLE", 28, 260, 36, 12, GOLD),
        node("EventTime", (-330, 245, 0), children=digits + colons),
        text("BestCaption", (-400, 200, 0), "MSG_WHACK_BEST", 18, 110, 24, 12, CREAM, "Left"),
        text("Best", (-290, 200, 0), "0", 18, 80, 24, 12, GREEN, "Left"),
        text("TriesCaption", (-400, 170, 0), "MSG_WHACK_TRIES", 18, 110, 24, 12, CREAM, "Left"),
        text("Tries", (-290, 170, 0), "3/3", 18, 80, 24, 12, GREEN, "Left"),
        text("ScoreCaption", (-400, 130, 0), "MSG_WHACK_SCORE", 18, 110, 24, 12, CREAM, "Left"),
        text("Score", (-290, 130, 0), "0", 22, 80, 28, 12, GOLD, "Left"),
        text("CoinsCaption", (-400, 100, 0), "MSG_WHACK_COINS", 18, 110, 24, 12, CREAM, "Left"),
        text("Coins", (-290, 100, 0), "0", 18, 80, 24, 12, GOLD, "Left"),
        text("RunTime", (152, 285, 0), "01:00", 28, 160, 36, 12, GOLD),
        text("MolesLeft", (152, 250, 0), "", 18, 220, 24, 12, CREAM, active=False),
        node("Chests", (-330, 62, 0), children=[
            board("C%d" % k, (-60 + 60 * (k - 1), 0, 0), "bx%d" % k, 48, 40, 14, active=False) for k in (1, 2, 3)]),
        text("RankCaption", (-330, 25, 0), "MSG_WHACK_RANKS", 20, 230, 26, 12, GOLD),
        node("Ranks", (-330, -10, -5), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 40}],
             [rank_row_node(p) for p in (1, 2, 3)]),
        node("RankRewards", (-330, -180, 0), children=[
            text("Caption", (0, 58, 0), "MSG_WHACK_RANK_REWARDS", 18, 230, 24, 12, CREAM),
            node("Places", (0, 0, 0)),
            grid("Cells", (-96, 0, -5), cell_w=96, cell_h=88, per_line=3)]),
        node("Board", (-255, 0, -2), children=holes, active=False),
        node("HammerRoot", (HAMMER_ROOT[0], HAMMER_ROOT[1], -20), [{"type": "Panel", "depth": OVER_MOLES_DEPTH}], [
            board("Hammer", (0, 0, 0), "hammer", 110, 110, 40, active=False)]),
        node("StartGroup", (152, 0, -4), children=[
            home("Plate", (0, 0, 0), "panel_bg", 420, 300, 4, sliced=True),
            text("Rules", (0, 80, -1), "MSG_WHACK_RULES", 18, 380, 110, 8, CREAM),
            node("Controls", (0, -60, -1), children=[
                button("StartButton", (0, 0, 0), "MSG_WHACK_START", "OnStartClick", w=160, h=54),
                button("BuyTryButton", (-140, -70, 0), "MSG_WHACK_BUY", "OnBuyTryClick", w=120, h=44,
                       spr="button_blue"),
                button("LogsButton", (0, -70, 0), "MSG_WHACK_LOGS", "OnLogsClick", w=120, h=44, spr="button_blue"),
                button("InfoButton", (140, -70, 0), "MSG_WHACK_INFO", "ToggleInfo", w=120, h=44, spr="button_blue"),
            ])]),
        node("ReadyGo", (152, 0, -30)),
        node("SpeedUp", (0, -400, -30), [{"type": "Panel", "depth": OVER_MOLES_DEPTH}], [
            text("Text", (0, 0, 0), "MSG_WHACK_SPEED_UP", 30, 400, 40, 50, GOLD)]),
        node("Info", (152, 0, -40), children=[
            home("Back", (0, 0, 0), "panel_bg", 460, 260, 44, sliced=True),
            text("Text", (0, 0, -1), "MSG_WHACK_INFO_TEXT", 18, 420, 220, 46, CREAM)], active=False),
        button("HelpButton", (365, 280, 0), "?", "ShowHelp", w=50, h=46, spr="button_blue"),
        button("LeaveButton", (430, 280, 0), "X", "OnLeaveClick", w=56, h=48, spr="bt_red"),
    ], tick=30)


def effects():
    docs = {
        "Dishu_Hit": {"root": {"name": "Dishu_Hit", "components": [
            {"type": "Animation", "playAutomatically": True, "defaultClip": "hit", "clips": [
                {"name": "hit", "length": 0.4, "curves": [
                    {"path": "Ring", "property": "scale.x", "keys": [[0, 0.3], [0.4, 1.4]]},
                    {"path": "Ring", "property": "scale.y", "keys": [[0, 0.3], [0.4, 1.4]]},
                    {"path": "Ring", "property": "alpha", "keys": [[0, 1], [0.4, 0]]}]}]}], "children": [
            board("Ring", (0, 40, 0), "hitRing", 120, 120, 30)]}},
        "Dishu_ReadyGo": {"root": {"name": "Dishu_ReadyGo", "components": [
            {"type": "Animation", "playAutomatically": True, "defaultClip": "go", "clips": [
                {"name": "go", "length": 2.0, "curves": [
                    {"path": "Ready", "property": "alpha", "keys": [[0, 1], [0.9, 1], [1.0, 0]]},
                    {"path": "Go", "property": "alpha", "keys": [[0, 0], [1.0, 0], [1.1, 1], [1.9, 1], [2.0, 0]]},
                    {"path": "Go", "property": "scale.x", "keys": [[1.0, 0.4], [1.3, 1.2], [1.5, 1.0]]},
                    {"path": "Go", "property": "scale.y", "keys": [[1.0, 0.4], [1.3, 1.2], [1.5, 1.0]]}]}]}],
            "children": [text("Ready", (0, 0, 0), "MSG_WHACK_READY", 48, 400, 60, 50, GOLD),
                         text("Go", (0, 0, 0), "MSG_WHACK_GO", 60, 400, 70, 50, GREEN)]}},
    }
    for name, doc in docs.items():
        with open(os.path.join(EFFECTS, name + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


def main():
    for name, doc in {"PanelWhackAMole": main_panel(), "OneWhackMole": mole(), "OneWhackRankRow": rank_row(),
                      "OneWhackAMoleLog": log_row()}.items():
        with open(os.path.join(OUT, name + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    effects()


if __name__ == "__main__":
    main()
