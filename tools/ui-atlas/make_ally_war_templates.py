#!/usr/bin/env python3
"""Writes the alliance war's UI templates (content/packages/Interface/alliance/): the war map PanelAllyWarHome (the
land, the phase, the notice ticker, help, chat and war-shop buttons; its twelve area nodes are made at run time),
the area node OneAllyWarArea (plate, name, fighting and held marks, the holder's flag and name), the area info
popup PopupAllyWarAreaInfo and the static rules popup PopupAllyWarInfo. Deterministic; run it again after a change
here."""
import os
import sys

from widget_parts import label, node, panel, sprite, texture, write_templates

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
T["PanelAllyWarHome"] = panel("PanelAllyWarHome", 60, (960, 640), {}, [
    hs("Dim", (0, 0, 4), "panel_bg", 1400, 900, 0, sliced=True, color="1E140AFF",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    node("Map", (0, -20, 0), children=land),
    hs("TitlePlate", (0, 288, 0), "strip", 340, 46, 10, sliced=True,
       children=[label("Title", (0, 0, -1), "MSG_ALLYWAR_TITLE", 26, 320, 36, 11, effect="3A1408", color=GOLD)]),
    hs("TickerPlate", (0, 245, 0), "bar_bg", 700, 34, 10, sliced=True),
    label("Notice", (0, 245, -1), "", 18, 680, 28, 12, color=CREAM),
    hs("PhasePlate", (-360, 288, 0), "plate", 200, 40, 10, sliced=True),
    label("Phase", (-360, 288, -1), "", 18, 190, 30, 12, effect="3A1408", color=GOLD),
    text_button("Help", (-400, -270, -2), "MSG_ALLYWAR_HELP", "ShowHelp", 120, 48, 14, spr="button_blue"),
    text_button("Chat", (-260, -270, -2), "MSG_ALLYWAR_CHAT", "PanelAllyWarHome.OpenChat", 120, 48, 14,
                spr="button_blue"),
    text_button("Shop", (380, -270, -2), "MSG_ALLYWAR_SHOP", "PanelAllyWarHome.OpenWarShop", 160, 48, 14),
    close_button((450, 288, -3), 20),
])

T["OneAllyWarArea"] = panel("OneAllyWarArea", 0, None, {}, [
    node("Visual", (0, 0, 0), children=[
        hs("Base", (0, 0, 1), "plate", 112, 70, 1, sliced=True, color="B08A5AFF", extra=clicker(112, 70, "OnPanelClick")),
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
        label("Name", (30, 22, -1), "", 18, 130, 24, 7, align="Left", effect="3A1408"),
        node("Price", (30, -18, -1), children=[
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
    label("AreaSize", (-200, 34, -1), "", 14, 40, 20, 6, color=GREY),
    goods(1, -40),
    goods(2, 200),
    label("NotAvailable", (80, 0, -1), "MSG_ALLYWAR_SHOP_NOT_AVAILABLE", 22, 400, 30, 9, color=GREY, active=False),
], cell=True)

write_templates(OUT, T)
