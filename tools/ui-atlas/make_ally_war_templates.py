#!/usr/bin/env python3
"""Writes the alliance war's UI templates (content/packages/Interface/alliance/): the war map PanelAllyWarHome (the
land, the phase, the notice ticker, help, chat and war-shop buttons; its twelve area nodes are made at run time),
the area node OneAllyWarArea (plate, name, fighting and held marks, the holder's flag and name), the area info
popup PopupAllyWarAreaInfo, the static rules popup PopupAllyWarInfo, the battlefield PanelAllyWarBattlefield (the
field with its ground, bases and lines, the sides' names and strength bars, the minimap, the overview, the team
icons and the command panels), its troop OneAllyWarActor, team icon OneAllyWarTeamIcon and overview plate
OneFieldPlayerPlate, the bidding panel PanelJingBiao with its lots page PanelJingBiaoLots, lot row OneJingBiaoLot
and bidder row OneJingBiaoBidder, and the field's effects (Effect/effects: the activity marker, the victory and the
defeat).
Deterministic; run it again after a change here."""
import json
import os
import sys

from widget_parts import grid, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(__file__)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../content/packages/Interface/alliance")
H = "HomeUi"
GOLD, CREAM, GREY = "FFE6A0", "FFEBC8", "B0A090"
T = {}


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def clicker(w, h, function):
    return [{"type": "BoxCollider", "size": [w, h, 0]},
            {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}}]


def text_button(name, pos, caption, function, w, h, depth, spr="button"):
    return hs(name, pos, spr, w, h, depth, sliced=True, extra=clicker(w, h, function),
              children=[label(name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                              effect="3A1408", color=GOLD)])


def close_button(pos, depth):
    return hs("CloseButton", pos, "button", 48, 48, depth, sliced=True, extra=clicker(48, 48, "Close"),
              children=[label("X", (0, 0, -1), "X", 26, 40, 40, depth + 1, effect="3A1408")])


# The land: a parchment ground, two rivers and the hills, drawn with the common plates.
land = [
    hs("Ground", (0, 0, 3), "plate", 940, 560, 2, sliced=True, color="D8C08CFF"),
    hs("RiverNorth", (0, 150, 2), "plate", 900, 24, 3, sliced=True, color="6E9ED8FF"),
    hs("RiverSouth", (40, -140, 2), "plate", 860, 28, 3, sliced=True, color="6E9ED8FF"),
    hs("HillsWest", (-360, 180, 2), "plate", 160, 90, 3, sliced=True, color="7A9A5AB0"),
    hs("HillsEast", (360, -200, 2), "plate", 180, 80, 3, sliced=True, color="7A9A5AB0"),
    node("Areas", (0, 0, -1)),
]


# The areas' checkboxes down the right edge: ticking one selects its area; the label's colours follow the tick.
def area_tab(n):
    return hs("Tab%d" % n, (0, 198 - 36 * (n - 1), 0), "strip", 84, 32, 15, sliced=True, color="6A3A22FF",
              extra=[{"type": "BoxCollider", "size": [84, 32, 0]},
                     {"type": "UIToggle", "group": 36, "optionCanBeNone": True,
                      "checkSprite": {"ref": "AreaTabs/Tab%d/On" % n}}],
              children=[hs("On", (0, 0, -1), "strip", 88, 36, 16, sliced=True, color="C8462AFF"),
                        label("Label", (0, 0, -2), "", 16, 80, 28, 17, effect="531717", color="E1B180")])


# The map's entrance (group 1, played backwards when it closes): the land grows in, the title drops from above and
# the checkboxes come in from the right edge. The panel names the land's tween's end "OnFinishedArea" and the
# checkboxes' "OnFinishedCheckClose", and re-times the group once the map has opened.
def entrance(kind, start, end, duration):
    return {"type": kind, "from": list(start), "to": list(end), "duration": duration, "method": "EaseOut",
            "tweenGroup": 1}


T["PanelAllyWarHome"] = panel("PanelAllyWarHome", 60, (960, 640), {}, [
    hs("Dim", (0, 0, 4), "panel_bg", 1400, 900, 0, sliced=True, color="1E140AFF",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    node("Map", (0, -20, 0), [entrance("TweenScale", (0.85, 0.85, 1), (1, 1, 1), 0.15)], children=land),
    hs("TitlePlate", (0, 288, 0), "strip", 340, 46, 10, sliced=True,
       extra=[entrance("TweenPosition", (0, 400, 0), (0, 288, 0), 0.25)],
       children=[label("Title", (0, 0, -1), "MSG_ALLYWAR_TITLE", 26, 320, 36, 11, effect="3A1408", color=GOLD)]),
    hs("TickerPlate", (0, 245, 0), "bar_bg", 700, 34, 10, sliced=True),
    label("Notice", (0, 245, -1), "", 18, 680, 28, 12, color=CREAM),
    hs("PhasePlate", (-360, 288, 0), "plate", 200, 40, 10, sliced=True),
    label("Phase", (-360, 288, -1), "", 18, 190, 30, 12, effect="3A1408", color=GOLD),
    text_button("Help", (-400, -270, -2), "MSG_ALLYWAR_HELP", "ShowHelp", 120, 48, 14, spr="button_blue"),
    text_button("Chat", (-260, -270, -2), "MSG_ALLYWAR_CHAT", "PanelAllyWarHome.OpenChat", 120, 48, 14,
                spr="button_blue"),
    text_button("Shop", (380, -270, -2), "MSG_ALLYWAR_SHOP", "PanelAllyWarHome.OpenWarShop", 160, 48, 14),
    node("AreaTabs", (430, -10, -2), [entrance("TweenPosition", (560, -10, -2), (430, -10, -2), 0.7)],
         children=[area_tab(n) for n in range(1, 13)]),
    close_button((450, 288, -3), 20),
], keep=True)

T["OneAllyWarArea"] = panel("OneAllyWarArea", 0, None, {}, [
    node("Visual", (0, 0, 0), children=[
        # The plate pulses while our alliance holds or attacks the area (the node runs the colour tween).
        hs("Base", (0, 0, 1), "plate", 112, 70, 1, sliced=True, color="B08A5AFF",
           extra=clicker(112, 70, "OnPanelClick") + [{"type": "TweenColor", "from": "B08A5A", "to": "FF995A",
                                                      "duration": 0.8, "style": "PingPong", "enabled": False}]),
        label("Name", (0, -10, -1), "", 20, 104, 26, 4, effect="3A1408", color=GOLD),
        hs("Fighting", (40, 26, -1), "red_dot", 22, 22, 5, active=False),
        hs("Ours", (0, 44, -1), "strip", 96, 18, 5, sliced=True, color="FF6A3AFF", active=False,
           children=[label("OursText", (0, 0, -1), "MSG_ALLYWAR_OURS", 13, 90, 16, 6, color=CREAM)]),
        hs("Held", (-42, 26, -1), "bar_bg", 20, 20, 5, sliced=True, color="FFD24AFF", active=False),
        node("Holder", (0, 14, -1), active=False, children=[
            texture("Flag", (-36, 0, 0), 26, 26, 6),
            label("Owner", (10, 0, -1), "", 14, 76, 20, 6, align="Left", effect="3A1408", color=CREAM),
        ]),
    ]),
], cell=True)

T["PopupAllyWarAreaInfo"] = panel("PopupAllyWarAreaInfo", 90, (960, 640), {}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Bg", (0, 0, 1), "panel_bg", 420, 300, 2, sliced=True),
    label("Name", (0, 110, -1), "", 26, 380, 34, 6, effect="3A1408", color=GOLD),
    label("HolderCaption", (-120, 50, -1), "MSG_ALLYWAR_HOLDER", 18, 120, 24, 6, align="Left", color=GREY),
    label("Holder", (60, 50, -1), "", 18, 220, 24, 6, align="Left", color=CREAM),
    label("AttackerCaption", (-120, 10, -1), "MSG_ALLYWAR_ATTACKER", 18, 120, 24, 6, align="Left", color=GREY),
    label("Attacker", (60, 10, -1), "", 18, 220, 24, 6, align="Left", color=CREAM),
    label("GradeCaption", (-120, -30, -1), "MSG_ALLYWAR_GRADE", 18, 120, 24, 6, align="Left", color=GREY),
    label("Grade", (60, -30, -1), "", 18, 220, 24, 6, align="Left", color=CREAM),
    label("DiscountCaption", (-120, -70, -1), "MSG_ALLYWAR_DISCOUNT", 18, 120, 24, 6, align="Left", color=GREY),
    label("Discount", (60, -70, -1), "", 18, 220, 24, 6, align="Left", color=CREAM),
    close_button((190, 130, -3), 10),
])

T["PopupAllyWarInfo"] = panel("PopupAllyWarInfo", 90, (960, 640), {}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Bg", (0, 0, 1), "panel_bg", 560, 380, 2, sliced=True),
    label("Title", (0, 150, -1), "MSG_ALLYWAR_RULES_TITLE", 26, 400, 34, 6, effect="3A1408", color=GOLD),
    label("Rules", (0, -10, -1), "MSG_ALLYWAR_RULES", 18, 500, 260, 6, align="Left", color=CREAM),
    close_button((260, 170, -3), 10),
], script="PopupAllyWarInfo")

I = "ItemsUi"


def goods(n, x):
    # One goods of a war shop row: frame, icon, name, price in the war currency, selection and its tap.
    function = "OneAllyWarShopItem.BuyFirst" if n == 1 else "OneAllyWarShopItem.BuySecond"
    return node("Goods%d" % n, (x, 0, -1), children=[
        sprite("Frame", (-70, 0, 0), "kuang1", 72, 72, 6, atlas=I),
        texture("Icon", (-70, 0, -1), 60, 60, 5),
        label("Name", (44, 22, -1), "", 18, 130, 24, 7, align="Left", effect="3A1408"),
        node("Price", (44, -18, -1), children=[
            sprite("Currency", (-50, 0, 0), "allyWar", 28, 28, 7, atlas=I),
            label("Value", (10, 0, -1), "", 18, 90, 24, 7, align="Left", color=GOLD),
        ]),
        sprite("Selected", (-70, 0, -2), "mark_selected", 80, 80, 8, atlas=I, active=False),
        node("Button", (0, 0, -3), [{"type": "BoxCollider", "size": [220, 96, 0]},
                                    {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}},
                                    {"type": "UIButtonMessage", "trigger": "OnPress",
                                     "functionName": "OneAllyWarShopItem.PressOn", "target": {"ref": "."}},
                                    {"type": "UIButtonMessage", "trigger": "OnRelease",
                                     "functionName": "OneAllyWarShopItem.PressOff", "target": {"ref": "."}}]),
    ])


T["OneAllyWarShopItem"] = panel("OneAllyWarShopItem", 0, None, {}, [
    hs("Plate", (0, 0, 2), "bar_bg", 640, 110, 1, sliced=True),
    texture("Bg", (0, 0, 1), 636, 106, 2),
    sprite("Press", (0, 0, 0), "mark_selected", 640, 110, 3, atlas=I, sliced=True, active=False),
    sprite("Grade", (-270, 10, -1), "building3", 56, 56, 5, atlas=I),
    label("AreaName", (-270, -34, -1), "", 18, 90, 24, 6, effect="3A1408", color=GOLD),
    label("AreaSize", (-226, 36, -1), "", 14, 40, 20, 6, color=GREY),
    goods(1, -40),
    goods(2, 200),
    label("NotAvailable", (80, 0, -1), "MSG_ALLYWAR_SHOP_NOT_AVAILABLE", 22, 400, 30, 9, color=GREY, active=False),
], cell=True)

# ---------------- the battlefield ----------------
RED, GREEN = "FF5A4AFF", "6AD85AFF"


def bar(name, pos, colour, depth):
    fill = hs("Fill", (0, 0, -1), "bar_fill", 300, 18, depth + 1, color=colour)
    fill["components"][0].update({"spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 1})
    return hs(name, pos, "bar_bg", 310, 26, depth, sliced=True, children=[fill])


field = node("Field", (0, 0, 0), children=[
    # The ground reaches past the field so that no screen edge shows the dark behind it.
    node("Bg1", (0, 0, 6), [{"type": "UITexture", "width": 3000, "height": 1300, "depth": 0,
                             "color": "707070FF"}]),
    texture("Bg0", (0, 0, 5), 2500, 1000, 1),
    texture("Center", (0, 20, 4), 180, 180, 2),
    # The attackers set out from the left and march to the defenders' gate on the right.
    hs("BaseLeft", (-645, 110, 4), "plate", 150, 36, 2, sliced=True, color="D85A4AC0",
       children=[label("BaseLeftText", (0, 0, -1), "MSG_ALLYWAR_ATTACKER_BASE", 16, 140, 26, 3, color=CREAM)]),
    hs("BaseRight", (645, 110, 4), "plate", 150, 36, 2, sliced=True, color="5A7AD8C0",
       children=[label("BaseRightText", (0, 0, -1), "MSG_ALLYWAR_DEFENDER_BASE", 16, 140, 26, 3, color=CREAM)]),
    node("Troops", (0, 0, -1)),
])

command = node("Command", (0, 0, -20), active=False, children=[
    node("Join", (0, -200, 0), active=False, children=[
        text_button("JoinButton", (0, 0, 0), "MSG_ALLYWAR_JOIN", "PanelAllyWarBattlefield.OpenFormation", 200, 60, 70),
    ]),
    node("JoinHint", (110, -170, -2), active=False),
    node("Lines", (0, -180, 0), active=False, children=[
        hs("LinesBg", (0, 0, 1), "panel_bg", 520, 120, 68, sliced=True),
        label("LinesTitle", (0, 36, -1), "MSG_ALLYWAR_CHOOSE_LINE", 20, 480, 26, 72, effect="3A1408", color=GOLD),
        text_button("Line1", (-160, -12, -2), "MSG_ALLYWAR_LINE_1", "PanelAllyWarBattlefield.ChooseLine1", 140, 50,
                    72),
        text_button("Line2", (0, -12, -2), "MSG_ALLYWAR_LINE_2", "PanelAllyWarBattlefield.ChooseLine2", 140, 50, 72),
        text_button("Line3", (160, -12, -2), "MSG_ALLYWAR_LINE_3", "PanelAllyWarBattlefield.ChooseLine3", 140, 50,
                    72),
        label("Countdown", (0, -48, -1), "", 16, 480, 22, 72, color=CREAM),
    ]),
    node("Fallen", (0, -180, 0), active=False, children=[
        hs("FallenBg", (0, 0, 1), "panel_bg", 420, 110, 68, sliced=True),
        label("FallenTitle", (0, 30, -1), "MSG_ALLYWAR_FALLEN", 20, 380, 26, 72, effect="3A1408", color=GOLD),
        node("ReviveCountdown", (0, -14, -1), children=[
            label("Seconds", (-30, 0, 0), "", 18, 260, 26, 72, color=CREAM),
            hs("FigureBg", (130, 0, 0), "red_dot", 34, 34, 72),
            label("Figure", (130, 0, -1), "", 16, 30, 24, 73, effect="3A1408"),
        ]),
        text_button("ReviveButton", (0, -18, -2), "MSG_ALLYWAR_REVIVE", "PanelAllyWarBattlefield.Revive", 160, 50, 72),
    ]),
])

hud = node("Hud", (0, 0, -10), children=[
    hs("TopPlate", (0, 290, 1), "strip", 960, 64, 40, sliced=True, color="2A1A10D0"),
    label("AttackerName", (-300, 300, -1), "", 20, 300, 26, 44, effect="3A1408", color=GOLD),
    label("DefenderName", (300, 300, -1), "", 20, 300, 26, 44, effect="3A1408", color=GOLD),
    bar("AttackerBar", (-300, 274, -1), RED, 42),
    bar("DefenderBar", (300, 274, -1), GREEN, 42),
    label("Versus", (0, 286, -1), "MSG_ALLYWAR_VERSUS", 26, 80, 34, 44, effect="3A1408", color=GOLD),
    node("Minimap", (380, 150, -1), children=[
        hs("MinimapBg", (0, 0, 1), "panel_bg", 240, 100, 41, sliced=True, color="3A2A1AE0"),
        hs("MinimapTop", (0, 37, 0), "line", 110, 4, 42, color="C4AA76FF"),
        hs("MinimapMid", (0, 2, 0), "line", 126, 4, 42, color="C4AA76FF"),
        hs("MinimapBottom", (0, -40, 0), "line", 110, 4, 42, color="C4AA76FF"),
        node("Dots", (0, 0, -1)),
    ]),
    text_button("OverviewButton", (380, 84, -2), "MSG_ALLYWAR_OVERVIEW", "PanelAllyWarBattlefield.OpenOverview", 120,
                40, 44, spr="button_blue"),
    grid("Team", (-390, -270, -2), cell_w=72, cell_h=90, per_line=6),
    text_button("RulesButton", (-420, 200, -2), "MSG_ALLYWAR_HELP", "PanelAllyWarBattlefield.ShowRules", 100, 44, 44,
                spr="button_blue"),
    text_button("InfoButton", (-420, 150, -2), "MSG_ALLYWAR_INFO", "ShowHelp", 100, 44, 44, spr="button_blue"),
    text_button("ChatButton", (420, -270, -2), "MSG_ALLYWAR_CHAT", "PanelAllyWarBattlefield.OpenChat", 100, 48, 44,
                spr="button_blue"),
    hs("ActivityMark", (-420, 100, -2), "red_dot", 22, 22, 46, active=False),
])

T["PanelAllyWarBattlefield"] = panel("PanelAllyWarBattlefield", 55, (960, 640), {}, [
    hs("Dim", (0, 0, 8), "panel_bg", 1600, 1000, 0, sliced=True, color="1E2A14FF",
       extra=[{"type": "BoxCollider", "size": [1600, 1000, 0]}]),
    field,
    hud,
    command,
    node("Panning", (0, 200, -30), active=False, children=[
        hs("PanningBg", (0, 0, 1), "strip", 420, 50, 80, sliced=True, color="2A1A10D0"),
        label("PanningText", (0, 0, -1), "MSG_ALLYWAR_FIGHT_OVER", 24, 400, 34, 82, effect="3A1408", color=GOLD),
    ]),
    # Outside the HUD, which the fight's end hides: closing the ended field goes back to the map.
    hs("CloseButton", (450, 296, -13), "button", 44, 44, 48, sliced=True, extra=clicker(44, 44, "Close"),
       children=[label("X", (0, 0, -1), "X", 24, 36, 36, 49, effect="3A1408")]),
    hs("ChatBadge", (452, -246, -12), "red_dot", 26, 26, 50, active=False,
       children=[label("Count", (0, 0, -1), "", 14, 24, 20, 51)]),
    node("Overview", (0, 0, -40), active=False, children=[
        hs("OverviewDim", (0, 0, 2), "panel_bg", 1600, 1000, 90, sliced=True, color="000000C0",
           extra=[{"type": "BoxCollider", "size": [1600, 1000, 0]}]),
        hs("OverviewFrame", (0, 0, 1), "panel_bg", 1030, 440, 91, sliced=True),
        texture("Map", (0, 0, 0), 1000, 400, 92),
        node("Plates", (0, 0, -1)),
        hs("OverviewClose", (500, 210, -3), "button", 44, 44, 99, sliced=True,
           extra=clicker(44, 44, "PanelAllyWarBattlefield.CloseOverview"),
           children=[label("X", (0, 0, -1), "X", 24, 36, 36, 100, effect="3A1408")]),
    ]),
], tick=30, keep=True)

T["OneAllyWarActor"] = panel("OneAllyWarActor", 0, None, {}, [
    hs("Shadow", (0, -4, 1), "plate", 60, 16, 3, sliced=True, color="00000060"),
    node("Model", (0, 0, 0)),
    hs("Fighting", (0, 96, -1), "fight", 36, 36, 12, active=False),
    hs("MarchOn", (-30, 80, -1), "hint_arrow", 24, 24, 12, active=False),
    node("Plate", (0, -18, -1), children=[
        hs("PlateBg", (0, 0, 0), "strip", 110, 22, 10, sliced=True, color="00000090"),
        label("Name", (0, 0, -1), "", 14, 106, 20, 11),
    ]),
], cell=True)

T["OneAllyWarTeamIcon"] = panel("OneAllyWarTeamIcon", 0, None, {}, [
    hs("QualityBg", (0, 10, 1), "partnerBg1", 64, 64, 1),
    texture("Head", (0, 10, 0), 58, 58, 2),
    hs("Frame", (0, 10, -1), "frame1", 66, 66, 3),
    hs("Type", (-22, 32, -2), "type1", 20, 20, 4),
    node("Stars", (0, -16, -2), children=[
        hs("Star%d" % i, (-24 + 8 * (i - 1), 0, 0), "star", 10, 10, 4, active=False) for i in range(1, 8)
    ]),
    hs("Strength", (0, -28, -1), "bar_bg", 62, 8, 3, sliced=True,
       children=[dict(hs("Fill", (0, 0, -1), "bar_fill", 60, 6, 4, color=RED),
                      components=[{"type": "UISprite", "atlas": H, "sprite": "bar_fill", "width": 60, "height": 6,
                                   "depth": 4, "color": RED, "spriteType": "Filled",
                                   "fillDirection": "Horizontal", "fillAmount": 1}])]),
    hs("Morale", (0, -37, -1), "bar_bg", 62, 8, 3, sliced=True,
       children=[dict(hs("Fill", (0, 0, -1), "bar_fill", 60, 6, 4),
                      components=[{"type": "UISprite", "atlas": H, "sprite": "bar_fill", "width": 60, "height": 6,
                                   "depth": 4, "color": "FFD24AFF", "spriteType": "Filled",
                                   "fillDirection": "Horizontal", "fillAmount": 1}])]),
    hs("Fallen", (0, 10, -3), "killed", 48, 48, 6, active=False),
    hs("Highlight", (0, 10, -3), "row_on", 70, 70, 5, sliced=True, active=False),
], cell=True)

# The overview's frame sprites are the plate's side: red for the enemy, green for the player's own side.
# Drawn above the overview's map (depth 92).
T["OneFieldPlayerPlate"] = panel("OneFieldPlayerPlate", 0, None, {}, [
    texture("Head", (0, 0, 0), 30, 30, 74),
    hs("Frame", (0, 0, -1), "head_frame", 34, 34, 75),
    label("Name", (0, -24, -1), "", 12, 90, 16, 76, effect="000000"),
    label("Level", (14, 12, -1), "", 11, 24, 14, 76, effect="000000"),
], cell=True)

# A held city on the alliance main panel: the building, its name and posted member; the empty slot; the lock.
T["OneAllyWarCity"] = panel("OneAllyWarCity", 0, None, {}, [
    hs("Base", (0, 0, 2), "bar_bg", 240, 90, 1, sliced=True),
    sprite("Building", (-80, 0, 1), "building3", 56, 60, 3, atlas=I, extra=clicker(220, 84, "OneAllyWarCity.OnBuildingClick")),
    label("CityName", (30, 16, -1), "", 16, 150, 22, 5, align="Left", effect="3A1408", color=GOLD),
    label("Member", (30, -14, -1), "", 16, 150, 22, 5, align="Left", color=CREAM),
    label("PostHint", (30, -14, -1), "MSG_ALLYWAR_CITY_POST_HINT", 14, 150, 20, 5, align="Left", color=GREY),
    hs("Empty", (0, 0, 1), "bar_bg", 240, 90, 2, sliced=True, color="8A7A6AFF", active=False,
       extra=clicker(240, 90, "OneAllyWarCity.OnEmptySlotClick"),
       children=[label("EmptyText", (0, 0, -1), "MSG_ALLYWAR_CITY_EMPTY_SLOT", 16, 220, 24, 5, color=CREAM)]),
    hs("Lock", (0, 0, 1), "bar_bg", 240, 90, 2, sliced=True, color="5A5050FF", active=False,
       extra=clicker(240, 90, "OneAllyWarCity.OnEmptySlotClick"),
       children=[hs("LockIcon", (-90, 0, -1), "locked", 36, 36, 4),
                 label("Text", (20, 0, -1), "", 15, 170, 40, 5, color=GREY)]),
], cell=True)

# ---------------- the bidding ----------------
def press_messages(press, release):
    return [{"type": "UIButtonMessage", "trigger": "OnPress", "functionName": press, "target": {"ref": "."}},
            {"type": "UIButtonMessage", "trigger": "OnRelease", "functionName": release, "target": {"ref": "."}}]


# The card's picture has a border of a 32nd of its height (12 of 380): every line stays inside 178 of the middle.
T["OneJingBiaoLot"] = panel("OneJingBiaoLot", 0, None, {}, [
    texture("Bg", (0, 0, 2), 270, 380, 1),
    # The card's tap (its picture's object is renamed when the picture loads).
    hs("Card", (0, 0, 1), "plate", 270, 380, 2, sliced=True, color="FFFFFF00",
       extra=clicker(270, 380, "OneJingBiaoLot.SelectLot")),
    hs("Marker", (-100, 150, -1), "star", 40, 40, 4),
    label("ItemName", (0, 150, -1), "", 22, 160, 28, 5, effect="3A1408", color=GOLD),
    node("ItemCell", (0, 80, -1)),
    label("Price", (0, -4, -1), "", 16, 240, 22, 5, color=CREAM),
    hs("BuffIcon", (100, 150, -2), "gift", 40, 40, 6,
       extra=[{"type": "BoxCollider", "size": [44, 44, 0]}] + press_messages("OneJingBiaoLot.ShowBuffText",
                                                                          "OneJingBiaoLot.HideBuffText")),
    node("Bidder", (0, -56, -1), active=False, children=[
        hs("BidderPlate", (0, 0, 1), "strip", 240, 76, 3, sliced=True, color="2A1A10C0"),
        texture("Head", (-85, 4, 0), 56, 56, 4),
        label("Name", (20, 22, -1), "", 16, 150, 22, 5, align="Left", color=CREAM),
        label("Ally", (20, 1, -1), "", 14, 150, 20, 5, align="Left", color=GREY),
        label("Price", (20, -20, -1), "", 15, 150, 20, 5, align="Left", color=GOLD),
        node("Vip", (-90, -30, -1), children=[hs("Digit%d" % i, (12 * i, 0, 0), "0", 12, 16, 6) for i in range(2)]),
    ]),
    label("Ended", (0, -106, -1), "MSG_JINGBIAO_LOT_ENDED", 16, 240, 22, 5, color=GREY, active=False),
    label("Running", (0, -106, -1), "", 15, 240, 22, 5, color="FFD24AFF"),
    label("Open", (0, -128, -1), "MSG_JINGBIAO_LOT_OPEN", 16, 240, 22, 5, color="8AE08AFF"),
    label("Closed", (0, -128, -1), "MSG_JINGBIAO_LOT_CLOSED", 16, 240, 22, 5, color=GREY, active=False),
    label("Timer", (0, -150, -1), "", 15, 240, 20, 5, color=CREAM),
    label("Event", (0, -169, -1), "MSG_JINGBIAO_LOT_EVENT", 13, 240, 18, 5, color=GREY),
], cell=True)

T["OneJingBiaoBidder"] = panel("OneJingBiaoBidder", 0, None, {}, [
    hs("RowBg", (0, 0, 1), "row_bg", 380, 32, 1, sliced=True),
    label("Rank", (-165, 0, -1), "", 16, 30, 22, 3, color=GOLD),
    label("Name", (-70, 0, -1), "", 15, 140, 22, 3, align="Left", color=CREAM),
    label("Ally", (60, 0, -1), "", 14, 110, 22, 3, align="Left", color=GREY),
    label("Price", (150, 0, -1), "", 15, 70, 22, 3, color=GOLD),
], cell=True)


def bid_button(n, x):
    name = "Bid%d" % n
    return hs(name, (x, 0, 0), "button", 150, 52, 20, sliced=True,
              extra=clicker(150, 52, "PanelJingBiaoLots.BidWithPrice%d" % n),
              children=[hs("Coin", (-52, 0, -1), "diamond", 24, 24, 21),
                        label("Text", (12, 0, -1), "", 20, 100, 34, 21, effect="3A1408", color=GOLD)])


T["PanelJingBiaoLots"] = panel("PanelJingBiaoLots", 75, (960, 640), {}, [
    hs("Dim", (0, 0, 4), "panel_bg", 1400, 900, 0, sliced=True, color="000000B0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Plate", (0, 0, 3), "panel_bg", 860, 540, 1, sliced=True),
    texture("Bg", (0, 0, 2), 840, 520, 2),
    label("Title", (0, 240, -1), "MSG_JINGBIAO_LOTS_TITLE", 26, 400, 34, 6, effect="3A1408", color=GOLD),
    node("LotRow", (-250, -10, -1)),
    label("TopCaption", (60, 190, -1), "MSG_JINGBIAO_TOP_PRICE", 18, 120, 24, 6, align="Left", color=GREY),
    label("TopPrice", (180, 190, -1), "", 20, 120, 26, 6, align="Left", color=GOLD),
    label("WindowText", (160, 220, -1), "", 14, 380, 20, 6, color=GREY),
    label("BiddersCaption", (150, 150, -1), "MSG_JINGBIAO_BIDDERS", 18, 380, 24, 6, color=GOLD),
    grid("Bidders", (150, 115, -1), cell_h=36, vertical=True),
    node("BidArea", (150, -210, -2), children=[bid_button(1, -160), bid_button(2, 0), bid_button(3, 160)]),
    close_button((410, 250, -3), 30),
])

T["PanelJingBiao"] = panel("PanelJingBiao", 62, (960, 640), {}, [
    hs("Dim", (0, 0, 6), "panel_bg", 1400, 900, 0, sliced=True, color="1E140AFF",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Bg", (0, 0, 5), 960, 640, 1),
    texture("Frame", (0, -20, 4), 920, 500, 2),
    texture("Frame2", (0, 262, 4), 920, 60, 2),
    hs("Title", (0, 280, 0), "strip", 360, 50, 10, sliced=True,
       children=[label("TitleText", (0, 0, -1), "MSG_JINGBIAO_TITLE", 26, 340, 38, 11, effect="3A1408", color=GOLD)]),
    label("EventA", (0, 236, -1), "MSG_JINGBIAO_EVENT_A", 16, 700, 22, 12, color=CREAM),
    label("EventB", (0, -248, -1), "MSG_JINGBIAO_EVENT_B", 15, 700, 22, 12, color=GREY),
    node("Lots", (0, -10, -1)),
    node("LotsPageRoot", (0, 0, -30)),
    node("Notice", (0, 200, -20), active=False, children=[
        hs("NoticeBg", (0, 0, 0), "strip", 420, 60, 40, sliced=True, color="2A1A10E0"),
        label("Text", (0, 0, -1), "", 18, 400, 50, 41, color=CREAM),
    ]),
    hs("Overlay", (0, 0, -10), "panel_bg", 1400, 900, 35, sliced=True, color="00000080", active=False),
    text_button("MailButton", (-400, -275, -2), "MSG_JINGBIAO_MAIL", "PanelJingBiao.OpenMail", 120, 46, 14,
                spr="button_blue"),
    text_button("HelpButton", (-270, -275, -2), "MSG_ALLYWAR_HELP", "ShowHelp", 110, 46, 14, spr="button_blue"),
    text_button("NoticeButton", (-140, -275, -2), "MSG_JINGBIAO_NOTICE", "PanelJingBiao.OpenTimedNotice", 110, 46, 14,
                spr="button_blue"),
    hs("ActivityMark", (360, 280, -2), "red_dot", 22, 22, 16, active=False),
    close_button((450, 288, -3), 20),
])
# The mail button's badge.
next(c for c in T["PanelJingBiao"]["root"]["children"] if c["name"] == "MailButton")["children"].append(
    hs("Badge", (52, 18, -2), "red_dot", 24, 24, 16, active=False,
       children=[label("Count", (0, 0, -1), "", 13, 22, 18, 17)]))

write_templates(OUT, T)


# ---------------- the field's effects ----------------
def effect(name, children):
    return {"root": {"name": name, "position": [0, 0, 0], "children": children}}


def pulse(node_, scale, seconds):
    node_["components"].append({"type": "TweenScale", "from": [1, 1, 1], "to": [scale, scale, 1],
                                "duration": seconds, "style": "PingPong"})
    return node_


EFFECTS = {
    "UI_huoyue": effect("UI_huoyue", [pulse(hs("Glow", (0, 0, 0), "red_dot", 30, 30, 60, color="FFE68CFF"), 1.3,
                                            0.6)]),
    "UI_AllyWarWin_eff": effect("UI_AllyWarWin_eff", [
        pulse(sprite("Ray", (0, 0, 1), "panel_light", 520, 200, 120, atlas=I, color="FFE68CC0"), 1.1, 0.8),
        pulse(hs("Banner", (0, 0, 0), "win", 270, 90, 121), 1.08, 0.5),
    ]),
    # On the war map: a held area's golden glow, an area under attack's red pulse.
    "UI_AllyWarHeld_eff": effect("UI_AllyWarHeld_eff", [
        pulse(hs("Glow", (0, 0, 0), "red_dot", 26, 26, 7, color="FFD24AC0"), 1.4, 0.9)]),
    "UI_AllyWarAttack_eff": effect("UI_AllyWarAttack_eff", [
        pulse(hs("Pulse", (0, 0, 0), "red_dot", 24, 24, 7, color="FF4A2AE0"), 1.5, 0.4)]),
    "UI_AllyWarLose_eff": effect("UI_AllyWarLose_eff", [
        hs("Shade", (0, 0, 1), "strip", 520, 140, 120, sliced=True, color="20202AD0"),
        pulse(hs("Banner", (0, 0, 0), "lose", 270, 90, 121), 1.05, 0.9),
    ]),
}
EFFECT_OUT = os.path.join(HERE, "../../content/packages/Effect/effects")
for effect_name, doc in EFFECTS.items():
    with open(os.path.join(EFFECT_OUT, effect_name + ".prefab.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
