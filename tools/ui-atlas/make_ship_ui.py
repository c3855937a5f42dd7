#!/usr/bin/env python3
"""Writes the ship voyage's and the robbery's templates (content/packages/Interface/pvp): PanelShipVoyage with its
sea map of twelve slots in four rows, the paths between them, the exit and its chest, the four stage tabs with their
markers and connectors, the counters, step, reset, shop, help and close buttons; the slot figure OnePlayerMapFigure;
the stage reward popup PopupShipReward; PanelRobbery with its target list, counters and buttons, the target row
OneRobberyTarget, the rules popup PopupRobberyRules, and the robbery log row OneRobbedRecord (the log list's row).
The panels bind their widgets through the behaviour's lists in the order these scripts give. Deterministic."""
import json
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, label, message, obj, save, sprite,
                            text, texture)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface")
OUT = os.path.join(ROOT, "pvp")

SLOT_X = (-130, 60, 250)
ROW_Y = (-200, -80, 40, 160)  # row 1 (the first) at the bottom, the last row at the top
EXIT = (60, 262)


def slot_pos(slot):
    row, col = (slot - 1) // 3, (slot - 1) % 3
    return (SLOT_X[col], ROW_Y[row], 0)


def ticking(script, fps=10, **lists):
    c = behaviour(script, **lists)
    c["scriptUpdateFPS"] = fps
    return c


def bar(name, a, b, depth=6, thickness=10):
    # A path piece: a stretched strip from a to b (horizontal or vertical).
    (x0, y0), (x1, y1) = a, b
    horizontal = abs(x1 - x0) >= abs(y1 - y0)
    w = abs(x1 - x0) if horizontal else thickness
    h = thickness if horizontal else abs(y1 - y0)
    return obj(name, ((x0 + x1) / 2, (y0 + y1) / 2, 0), [sprite("white", int(w), int(h), depth, color="F2D27AFF")],
               active=False)


# ---- PanelShipVoyage ----
tabs = []
for t in range(4):
    y = 170 - 100 * t
    tabs.append(obj("Tab%d" % t, (-390, y, 0), [collider(130, 70), message("SelectStage%d" % t)], [
        obj("Chosen", (0, 0, 0), [sprite("tab_on", 130, 70, 20, "Sliced")]),
        obj("Normal", (0, 0, 0), [sprite("tab", 130, 70, 20, "Sliced")]),
        text("Caption", (10, 0, 0), "MSG_SHIP_STAGE_%d" % t, 20, 24, 100, 30, CREAM),
        obj("Marker", (-50, 0, 0), [sprite("ship_stage", 30, 30, 23)]),
    ]))
connectors = [obj("Connector%d" % t, (-440, 120 - 100 * (t - 1), 0), [sprite("white", 6, 40, 19, color="F2D27AFF")])
              for t in range(1, 4)]
paths = [
    bar("Path4", slot_pos(4)[:2], slot_pos(5)[:2]),
    bar("Path5", slot_pos(5)[:2], slot_pos(6)[:2]),
    bar("Path7", slot_pos(7)[:2], slot_pos(8)[:2]),
    bar("Path8", slot_pos(8)[:2], slot_pos(9)[:2]),
    bar("Path10", (slot_pos(10)[0], ROW_Y[3] + 50), (EXIT[0] - 40, ROW_Y[3] + 50)),
    bar("Path11", (EXIT[0] + 40, ROW_Y[3] + 50), (slot_pos(12)[0], ROW_Y[3] + 50)),
]
slots = []
for s in range(1, 13):
    slots.append(obj("Slot%d" % s, slot_pos(s), [], [
        obj("Face", (0, -36, 0), [sprite("ship_slot", 120, 44, 8)]),
        obj("Beaten", (0, -6, 0), [sprite("over", 56, 56, 40)], active=False),
        obj("Anchor", (0, 0, 0), []),
    ]))
counters = [("Figure56", 0), ("Figure57", 1), ("Figure59", 2), ("Figure58", 3), ("Figure60", 4)]
counter_objs = []
for name, i in counters:
    x = -200 + 110 * i
    counter_objs.append(obj(name, (x, -286, 0), [sprite("bar_bg", 100, 30, 30, "Sliced")], [
        obj("Icon", (-38, 0, 0), [sprite("coin" if i < 4 else "money", 22, 22, 31)]),
        obj("Value", (10, 0, 0), [label("0", 16, 32, 70, 24, CREAM)]),
    ]))
ship_lists = {
    "texs": ["Background"],
    "sprites": (["Tabs/Tab%d/%s" % (t, f) for t in range(4) for f in ("Chosen", "Normal")] +
                ["Tabs/Tab%d/Marker" % t for t in range(4)] +
                ["Tabs/Connector%d" % t for t in range(1, 4)] +
                ["Map/Exit/Chest"] +
                ["Map/%s" % p["name"] for p in paths] +
                ["Map/Exit/GateLeft", "Map/Exit/GateRight"] +
                ["Map/Slot%d/Face" % s for s in range(1, 13)] +
                ["Map/Exit/Face", "StepButton"]),
    "labels": ["Counters/Figure56/Value", "Counters/Figure57/Value", "Counters/Figure59/Value",
               "Counters/Figure58/Value", "Title", "Steps", "ResetState", "Counters/Figure60/Value"],
    "gameObjects": (["."] * 12 + ["Map/Exit"] + ["Tabs/Tab%d" % t for t in range(4)] + ["."] * 4 +
                    ["Map/Slot%d/Beaten" % s for s in range(1, 13)] +
                    ["Map/Slot%d/Anchor" % s for s in range(1, 13)]),
}
assert len(ship_lists["sprites"]) == 38 and len(ship_lists["gameObjects"]) == 45
# Depths: over the challenge hub (50), under the formation screen (75) and the log list (60).
save(OUT, "PanelShipVoyage", obj("PanelShipVoyage", (0, 0, 0), [
    {"type": "Panel", "depth": 58}, collider(960, 640), ticking("PanelShipVoyage", **ship_lists)], [
    obj("Background", (0, 0, 0), [texture(960, 640, 0)]),
    obj("TitleBar", (0, 292, 0), [sprite("strip", 420, 44, 2, "Sliced")]),
    text("Title", (0, 292, 0), "MSG_SHIP_TITLE", 24, 4, 380, 32, GOLD),
    obj("Tabs", (0, 0, 0), [], tabs + connectors),
    obj("Map", (0, 0, 0), [], paths + slots + [
        obj("Exit", EXIT, [collider(120, 70), message("OpenRewardPopup")], [
            obj("GateLeft", (-48, -4, 0), [sprite("white", 12, 60, 9, color="8A5A2AFF")], active=False),
            obj("GateRight", (48, -4, 0), [sprite("white", 12, 60, 9, color="8A5A2AFF")], active=False),
            obj("Face", (0, 0, 0), [sprite("ship_exit", 70, 56, 10)]),
            obj("Chest", (90, 0, 0), [sprite("box1", 56, 48, 11)]),
        ]),
    ]),
    obj("Counters", (0, 0, 0), [], counter_objs),
    text("Steps", (370, -180, 0), "", 18, 30, 200, 26, CREAM),
    obj("StepButton", (370, -220, 0), [sprite("button", 150, 46, 30, "Sliced"), collider(150, 46),
                                      message("StageStep"), {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
        [text("Text", (0, 0, 0), "MSG_SHIP_STEP", 20, 32, 140, 30, CREAM)]),
    text("ResetState", (370, -80, 0), "", 16, 30, 220, 24, GREEN),
    button("ResetButton", (370, -120, 0), "AskReset", "MSG_SHIP_RESET", 150, 46, 20, depth=30, look="button_blue"),
    button("ShopButton", (370, 40, 0), "OpenShop", "MSG_SHIP_SHOP", 150, 46, 20, depth=30, look="button_blue"),
    button("HelpButton", (370, 100, 0), "ShowHelp", "MSG_SHIP_RULES", 150, 46, 20, depth=30, look="button_blue"),
    button("CloseButton", (420, 292, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18, depth=30),
]))

save(OUT, "OnePlayerMapFigure", obj("OnePlayerMapFigure", (0, 0, 0), [
    behaviour("OnePlayerMapFigure", texs=["ModelFrame/Model"], labels=["Name", "Level", "Power"],
              gameObjects=["ModelFrame/Model", "Mark"]),
    collider(110, 130), message("OnPanelClick")], [
    # The figure stands on its slot's plate, clear of the name and figures written on the plate.
    obj("ModelFrame", (0, 28, 0), [], [obj("Model", (0, 0, 0), [texture(96, 96, 12)], active=False)]),
    obj("Mark", (46, 34, 0), [sprite("ship_mark", 24, 24, 16)], active=False),
    text("Name", (0, -22, 0), "", 15, 18, 130, 20, CREAM),
    text("Level", (0, -38, 0), "", 12, 18, 110, 15, GREY),
    text("Power", (0, -52, 0), "", 12, 18, 110, 15, GREY),
]))

save(OUT, "PopupShipReward", obj("PopupShipReward", (0, 0, 0), [
    {"type": "Panel", "depth": 72}, collider(960, 640),
    behaviour("PopupShipReward", labels=["Caption", "Amount", "State"], sprites=["Chest", "TakeButton"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 420, 300, 1, "Sliced")]),
    text("Caption", (0, 116, 0), "MSG_SHIP_REWARD_CAPTION", 22, 4, 320, 30, GOLD),
    obj("Chest", (0, 40, 0), [sprite("box1", 96, 82, 4)]),
    text("Amount", (0, -24, 0), "", 18, 4, 320, 26, CREAM),
    text("State", (0, -54, 0), "", 16, 4, 320, 24, GREY),
    obj("TakeButton", (-80, -108, 0), [sprite("button", 130, 44, 5, "Sliced"), collider(130, 44), message("Take"),
                                      {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
        [text("Text", (0, 0, 0), "MSG_SHIP_REWARD_BUTTON", 18, 7, 120, 28, CREAM)]),
    button("CloseButton", (80, -108, 0), "Close", "MSG_BOX_CLOSE", 130, 44, 18, depth=5, look="button_blue"),
]))

# ---- the robbery ----
save(OUT, "PanelRobbery", obj("PanelRobbery", (0, 0, 0), [
    {"type": "Panel", "depth": 58}, collider(960, 640),
    behaviour("PanelRobbery", labels=["Attempts", "RobbedCount", "RobbedMoney", "CollectButton/Caption"],
              sprites=["CollectButton"], texs=["Background", "Wanted/Icon"], grids=["Rows/Grid"],
              gameObjects=["EffectHolder"])], [
    obj("Background", (0, 0, 0), [texture(960, 640, 0)], active=False),
    obj("Frame", (0, -20, 0), [sprite("panel_bg", 900, 560, 1, "Sliced", color="FFFFFFD0")]),
    obj("TitleBar", (0, 280, 0), [sprite("strip", 420, 44, 2, "Sliced")]),
    text("Title", (0, 280, 0), "MSG_ROBBERY_TITLE", 24, 4, 380, 32, GOLD),
    obj("EffectHolder", (0, 280, 0), []),
    obj("Wanted", (-340, 190, 0), [sprite("kuang2", 84, 84, 3, "Sliced")], [
        obj("Icon", (0, 0, 0), [texture(76, 76, 4)]),
        text("Caption", (0, -56, 0), "MSG_ROBBERY_WANTED", 16, 4, 140, 22, CREAM),
    ]),
    text("Attempts", (-340, 80, 0), "", 18, 4, 200, 26, CREAM),
    text("RobbedCount", (-340, 30, 0), "", 16, 4, 200, 24, GREY),
    text("RobbedMoney", (-340, -6, 0), "", 16, 4, 200, 24, GREY),
    obj("CollectButton", (-340, -56, 0), [sprite("buttonH", 150, 44, 4, "Sliced"), collider(150, 44),
                                         message("CollectRobbedMoney"),
                                         {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
        [obj("Caption", (0, 0, 0), [label("", 18, 6, 140, 28, GREY)])]),
    button("BuyButton", (-340, -116, 0), "OnBuyAttemptClicked", "MSG_ROBBERY_BUY", 150, 44, 18, depth=4),
    button("LogButton", (-340, -176, 0), "ShowLogs", "MSG_ROBBERY_LOGS", 150, 44, 18, depth=4, look="button_blue"),
    button("HelpButton", (-340, -236, 0), "ShowHelp", "MSG_ROBBERY_RULES", 150, 44, 18, depth=4, look="button_blue"),
    button("RefreshButton", (120, -256, 0), "RefreshTargets", "MSG_ROBBERY_REFRESH", 160, 44, 18, depth=4),
    obj("Rows", (120, 0, 0), [], [obj("Grid", (0, 190, 0), [{"type": "UIGrid", "cellWidth": 600, "cellHeight": 92,
                                                             "arrangement": "Vertical", "sorted": True}])]),
    button("CloseButton", (410, 280, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18, depth=6),
]))

save(OUT, "OneRobberyTarget", obj("OneRobberyTarget", (0, 0, 0), [
    behaviour("OneRobberyTarget", labels=["Name", "Level", "Power"],
              texs=["Head/Picture"] + ["Team/H%d/Picture" % k for k in range(6)])], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 600, 86, 10, "Sliced")]),
    obj("Head", (-250, 0, 0), [sprite("head_frame", 72, 72, 11, "Sliced")],
        [obj("Picture", (0, 0, 0), [texture(64, 64, 12)])]),
    text("Name", (-110, 22, 0), "", 18, 13, 180, 26, CREAM, "Left"),
    text("Level", (-130, -2, 0), "", 14, 13, 140, 20, GREY, "Left"),
    text("Power", (-120, -24, 0), "", 14, 13, 160, 20, GOLD, "Left"),
    obj("Team", (-20, 0, 0), [], [obj("H%d" % k, (k * 36, 0, 0), [sprite("head_frame", 36, 36, 13, "Sliced")],
                                     [obj("Picture", (0, 0, 0), [texture(32, 32, 14)])], active=False)
                                 for k in range(6)]),
    button("RobButton", (240, 0, 0), "Rob", "MSG_ROBBERY_ROB", 100, 44, 18, depth=15),
]))

save(OUT, "PopupRobberyRules", obj("PopupRobberyRules", (0, 0, 0), [
    {"type": "Panel", "depth": 85}, collider(960, 640), behaviour("PopupRobberyRules")], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 520, 360, 1, "Sliced")]),
    text("Caption", (0, 146, 0), "MSG_ROBBERY_RULES", 22, 4, 320, 30, GOLD),
    text("Text", (0, 10, 0), "MSG_ROBBERY_RULES_TEXT", 17, 4, 460, 220, CREAM, "Left"),
    button("CloseButton", (0, -140, 0), "Close", "MSG_BOX_CLOSE", 130, 44, 18, depth=5),
]))

# The robbery log list's row: three layouts (a failed attack; money; items), the outcome, the player's own name,
# level, VIP digits and head, and the age.
save(os.path.join(ROOT, "pvp"), "OneRobbedRecord", obj("OneRobbedRecord", (0, 0, 0), [
    behaviour("OneRobbedRecord",
              labels=["Name", "Level", "Age", "Failed/Text", "Money/Text", "Items/Text"],
              sprites=["Vip/Tens", "Vip/Units", "Outcome"], texs=["Head/Picture"],
              gameObjects=["Failed", "Money", "Items", "Money/Cells"])], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 620, 90, 10, "Sliced")]),
    obj("Outcome", (-270, 0, 0), [sprite("win", 70, 24, 12)]),
    obj("Head", (-190, 0, 0), [sprite("head_frame", 64, 64, 11, "Sliced")],
        [obj("Picture", (0, 0, 0), [texture(56, 56, 12)])]),
    text("Name", (-90, 22, 0), "", 16, 13, 130, 22, CREAM, "Left"),
    text("Level", (-110, 0, 0), "", 14, 13, 90, 20, GREY, "Left"),
    obj("Vip", (-60, 0, 0), [], [obj("Tens", (0, 0, 0), [sprite("vip1", 12, 16, 13)], active=False),
                                 obj("Units", (12, 0, 0), [sprite("vip0", 12, 16, 13)])]),
    text("Age", (-90, -26, 0), "", 13, 13, 170, 20, GREY, "Left"),
    obj("Failed", (120, 0, 0), [], [text("Text", (0, 0, 0), "", 15, 13, 340, 60, CREAM, "Left")], active=False),
    obj("Money", (120, 0, 0), [], [text("Text", (-40, 0, 0), "", 15, 13, 260, 60, CREAM, "Left"),
                                   obj("Cells", (140, 0, 0), [{"type": "UIGrid", "cellWidth": 56}])], active=False),
    obj("Items", (120, 0, 0), [],
        [text("Text", (-40, 24, 0), "", 15, 13, 260, 24, CREAM, "Left"),
         obj("Cells", (60, -12, 0), [{"type": "UIGrid", "cellWidth": 56}])], active=False),
]))

# The robbery log list: its frame, title, the rows (one a frame) and the close button.
save(os.path.join(ROOT, "home"), "PanelLogList", obj("PanelLogList", (0, 0, 0), [
    {"type": "Panel", "depth": 60}, collider(960, 640), behaviour("PanelLogList", grids=["Rows"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 700, 520, 1, "Sliced")]),
    text("Title", (0, 228, 0), "MSG_ROBBERY_LOGS", 22, 4, 300, 30, GOLD),
    obj("Rows", (0, 160, 0), [{"type": "UIGrid", "cellWidth": 640, "cellHeight": 96, "arrangement": "Vertical",
                               "sorted": True}]),
    button("CloseButton", (300, 228, 0), "Close", "MSG_BOX_CLOSE", 90, 36, 16, depth=6),
]))

# The robbery fight's result: the simple result pop-up's look under its own name and script.
with open(os.path.join(ROOT, "battle", "PopupBattleResultSimple.prefab.json"), encoding="utf-8") as simple:
    kind9 = json.load(simple)["root"]
kind9["name"] = "PanelKind9Result"
for c in kind9["components"]:
    if c["type"] == "QoScirptBehaviour":
        c["scriptFileName"] = "PanelKind9Result"
save(os.path.join(ROOT, "battle"), "PanelKind9Result", kind9)
