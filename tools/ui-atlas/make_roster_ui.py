#!/usr/bin/env python3
"""Writes the roster's and the obtained showcase's templates (content/packages/Interface/generals): PanelPartnerList
with its header, type tabs and the two grids of general cells, and PanelGeneralObtained with its stage, name,
stars and buttons. The panels find their widgets by these paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, grid, obj, save, sprite, text,
                            texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")

TABS = ["MSG_ROSTER_TAB_ALL", "MSG_ROSTER_TAB_TYPE0", "MSG_ROSTER_TAB_TYPE2", "MSG_ROSTER_TAB_TYPE1",
        "MSG_ROSTER_TAB_TYPE3"]
tabs = obj("Tabs", (-300, 205, 0), [], [
    obj("Tab%d" % i, (i * 112, 0, 0),
        [sprite("tab", 106, 44, 40, "Sliced"), collider(106, 44),
         {"type": "UIToggle", "group": 42, "checkSprite": {"ref": "Tabs/Tab%d/On" % i}, "value": i == 0}],
        [obj("On", (0, 0, 0), [sprite("tab_on", 106, 44, 41, "Sliced")]),
         text("Text", (0, 0, 0), TABS[i], 18, 42, 100, 40)])
    for i in range(5)])


def resource(name, x, icon, fn):
    return obj(name + "Box", (x, 0, 0), [sprite("strip", 170, 40, 30, "Sliced")], [
        obj("Icon", (-64, 0, 0), [sprite(icon, 28, 28, 31)]),
        button("Add", (68, 0, 0), fn, "+", 32, 32, 18, 32, look="button_blue"),
    ])


header = obj("Header", (150, 270, 0), [], [
    resource("Coins", -180, "coin", "OnBuyCoins"), resource("Diamonds", 0, "diamond", "OnChargeShop"),
    resource("Stamina", 180, "stamina", "OnBuyStamina"),
    text("Coins", (-180, 0, 0), "", 18, 33, 100, 26, CREAM), text("Diamonds", (0, 0, 0), "", 18, 33, 100, 26, CREAM),
    text("Stamina", (180, 0, 0), "", 18, 33, 100, 26, CREAM),
])

scroll = obj("Scroll", (0, -40, 0), [{"type": "Panel", "depth": 44, "clipping": "SoftClip",
                                      "clipRange": [0, 0, 920, 440]},
                                     {"type": "UIScrollView", "movement": "Horizontal"}], [
    dict(grid("Owned", (-340, 105, 0), 250, 230, vertical=True, per_line=2, sorted_=True), scale=[0.88, 0.88, 1]),
    obj("Divider", (-330, 0, 0), [sprite("line", 4, 420, 45, "Sliced", "F8D27A")]),
    dict(grid("NotOwned", (-180, 105, 0), 250, 230, vertical=True, per_line=2, sorted_=True), scale=[0.88, 0.88, 1]),
])

save(OUT, "PanelPartnerList", obj("PanelPartnerList", (0, 0, 0), [
    {"type": "Panel", "depth": 40}, collider(960, 640), behaviour("PanelPartnerList"),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (0, 270, 0), [texture(940, 60, 1)]),
    text("Caption", (-380, 270, 0), "MSG_ROSTER_TITLE", 26, 50, 160, 34, GOLD),
    header, tabs, scroll,
    button("ArenaButton", (250, 205, 0), "OnUndergroundArena", "MSG_UNDERGROUND_TITLE", 90, 40, 14,
           look="button_blue"),
    button("GrowthButton", (342, 205, 0), "OnLeaderGrowth", "MSG_LEADER_GROWTH_TITLE", 90, 40, 14,
           look="button_blue"),
    button("CloseButton", (430, 205, 0), "Close", "MSG_BOX_CLOSE", 80, 40, 18),
]))

stars = obj("Stars", (-66, 165, 0), [], [obj("S%d" % i, (i * 22, 0, 0), [sprite("StarBg", 20, 20, 93)])
                                          for i in range(7)])
save(OUT, "PanelGeneralObtained", obj("PanelGeneralObtained", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("PanelGeneralObtained"),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 89, color="000000C0")]),
    obj("Background", (0, 0, 0), [texture(960, 640, 90)]),
    text("Title", (0, 260, 0), "MSG_GENERAL_OBTAINED", 30, 95, 400, 40, GOLD),
    obj("Stage", (0, 0, 0), [], [
        obj("Pedestal", (0, -170, 0), [texture(420, 160, 91)]),
        obj("Holder", (0, 0, -10)),
    ]),
    obj("Type", (-120, 200, 0), [sprite("type1", 28, 28, 93)]),
    text("Name", (0, 200, 0), "", 28, 93, 240, 36, GOLD),
    obj("Aptitude", (120, 200, 0), [sprite("r", 36, 20, 93)]),
    stars,
    text("Note", (0, -235, 0), "", 18, 93, 500, 26, GREEN, active=False),
    obj("NewMark", (150, 230, 0), [sprite("badge", 26, 26, 94)], active=False),
    button("ShareButton", (-110, -270, 0), "Share", "MSG_SHARE", 150, 46, 20, 95, look="button_blue", active=False),
    button("CloseButton", (110, -270, 0), "Close", "MSG_BOX_CLOSE", 150, 46, 20, 95, active=False),
]))
