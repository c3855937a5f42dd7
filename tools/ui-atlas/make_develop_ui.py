#!/usr/bin/env python3
"""Writes the development panel's templates (content/packages/Interface/generals): PanelPartnerDevelop with its list,
model, six slot rows, the strengthening and awakening views and the side slots; the slot row OnePartnerEquip, the
general row OneDevelopPartnerRow and the strengthening effect OneEquipLevelUpEffect. The panel finds its widgets by
these paths (PanelPartnerDevelop.cpp). Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREEN, GREY, behaviour, button, collider, dot, grid, item_cell, label,
                            message, obj, save, sprite, stars, text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")


def tab(name, pos, caption, on, lock=False):
    children = [obj("On", (0, 0, 0), [sprite("tab_on", 120, 44, 41, "Sliced")]),
                text("Text", (0, 0, 0), caption, 18, 42, 110, 40),
                dot("Dot", (52, 16, 0), 43)]
    if lock:
        children.append(obj("Lock", (44, 0, 0), [sprite("btLock", 26, 26, 44)], active=False))
    return obj(name, pos, [sprite("tab", 120, 44, 40, "Sliced"), collider(120, 44),
                           {"type": "UIToggle", "group": 41, "checkSprite": {"ref": "Tabs/%s/On" % name},
                            "value": on}], children)


def attr_rows(names):
    out = []
    for r, y in enumerate((84, 52)):
        out += [text("Attr%dName" % r, (-140, y, 0), "", 17, 32, 110, 24, GREY, "Left"),
                text("Attr%d%s" % (r, names[0]), (-20, y, 0), "", 17, 32, 110, 24, CREAM),
                text("Attr%dArrow" % r, (50, y, 0), ">", 17, 32, 20, 24, GOLD),
                text("Attr%d%s" % (r, names[1]), (120, y, 0), "", 17, 32, 110, 24, GREEN)]
    return out


def exp_bar():
    return obj("Exp", (0, -70, 0), [], [
        obj("Bg", (0, 0, 0), [sprite("bar_bg", 244, 24, 31, "Sliced")]),
        obj("Fill", (-120, 0, 0), [sprite("bar_fill", 1, 1, 32, "Sliced", pivot="Left")], scale=(1, 22, 1)),
        text("Text", (0, 0, 0), "", 15, 34, 230, 22, "FFFFFF"),
        text("Full", (160, 0, 0), "MSG_EQUIP_EXP_FULL", 15, 34, 60, 22, GOLD, active=False),
    ])


# The views' buttons (depth 24) draw above their backdrop texture (depth 20).
strengthen_view = obj("StrengthenView", (240, -20, 0), [], [
    obj("Bg", (0, 0, 0), [texture(440, 500, 20)]),
    obj("Card", (-140, 175, 0), [], [
        obj("Picture", (0, 0, 0), [texture(76, 76, 30)]),
        obj("Frame", (0, 0, 0), [dict(sprite("kuang1", 86, 86, 31, "Sliced"), atlas="ItemsUi")]),
        obj("Diamonds", (0, 34, 0), [], [obj("D%d" % i, ((i - 2) * 13, 0, 0),
                                             [dict(sprite("zuan1", 12, 14, 34), atlas="BattleUi")], active=False)
                                         for i in range(5)], active=False),
        stars("Stars", (-40, -54, 0), 5, 20, 33, "star", 16),
    ]),
    text("Card/Name", (-140, 228, 0), "", 17, 33, 160, 24, GOLD),
    text("LevelCaption", (-20, 190, 0), "MSG_EQUIP_LEVEL", 17, 32, 80, 24, GREY, "Left"),
    text("LevelText", (40, 190, 0), "", 18, 32, 90, 24, CREAM),
    text("LevelArrow", (95, 190, 0), ">", 18, 32, 20, 24, GOLD),
    text("NextLevelText", (150, 190, 0), "", 18, 32, 90, 24, GREEN),
    *attr_rows(("Now", "Next")),
    obj("Cost", (0, -4, 0), [], [
        text("Caption", (-110, 0, 0), "", 18, 32, 140, 26, GREY, "Right"),
        obj("Coin", (-20, 0, 0), [sprite("coin", 24, 24, 32)]),
        text("Amount", (50, 0, 0), "", 18, 32, 110, 26, CREAM, "Left"),
    ]),
    # Holders of the equipment feature's material cells (OneEquipChoice), made by the panel.
    obj("Materials", (0, 0, 0), [], [obj("M%d" % m, (-150 + 100 * m, 0, 0)) for m in range(4)], active=False),
    exp_bar(),
    # Below the attribute rows, which keep showing the values before and after the promotion.
    obj("Promotion", (0, 20, 0), [], [
        text("Caption", (0, -5, 0), "MSG_EQUIP_PROMOTE_NEEDS", 18, 32, 300, 26, GOLD),
        obj("Requirements", (0, -60, 0), [], [item_cell("Req%d" % k, (-150 + 100 * k, 0, 0), 32, 60)
                                              for k in range(4)]),
        obj("Coin", (-80, -125, 0), [sprite("coin", 24, 24, 32)]),
        text("Price", (0, -125, 0), "", 18, 32, 130, 26, CREAM, "Left"),
        obj("PointIcon", (-80, -155, 0), [sprite("fight", 26, 26, 32)], active=False),
        text("Points", (0, -155, 0), "", 18, 32, 130, 26, CREAM, "Left", active=False),
    ], active=False),
    button("StrengthenButton", (-100, -200, 0), "OnStrengthenClick", "MSG_EQUIP_STRENGTHEN", 160, 50, depth=24),
    button("OneClickButton", (90, -200, 0), "OnOneClickStrengthenClick", "MSG_EQUIP_ONE_CLICK", 160, 50,
           depth=24, look="button_blue"),
    button("AutoFillButton", (-100, -200, 0), "AutoSelectMaterials", "MSG_EQUIP_AUTO_FILL", 160, 50,
           depth=24, look="button_blue", active=False),
    button("FeedButton", (90, -200, 0), "OnStrengthenWithMaterialsClick", "MSG_EQUIP_FEED", 160, 50, depth=24, active=False),
    button("Promotion/PromoteButton", (0, -200, 0), "OnPromoteClick", "MSG_EQUIP_PROMOTE", 180, 50, depth=24),
])
# A button named with a path is a child of that object: move it there.
promote = strengthen_view["children"].pop()
promote["name"] = "PromoteButton"
promote["position"] = [0, -220, 0]
promote["children"][0]["name"] = "PromoteButtonText"
for child in strengthen_view["children"]:
    if child["name"] == "Promotion":
        child["children"].append(promote)
card_name = next(c for c in strengthen_view["children"] if c["name"] == "Card/Name")
strengthen_view["children"].remove(card_name)
card_name["name"] = "Name"
card_name["position"] = [0, 54, 0]
strengthen_view["children"][1]["children"].append(card_name)


def awaken_side(name, x):
    return obj(name, (x, 160, 0), [], [
        obj("Picture", (0, 0, 0), [texture(76, 76, 30)]),
        obj("Frame", (0, 0, 0), [dict(sprite("kuang1", 86, 86, 31, "Sliced"), atlas="ItemsUi")]),
        obj("Diamonds", (0, 34, 0), [], [obj("D%d" % i, ((i - 2) * 13, 0, 0),
                                             [dict(sprite("zuan1", 12, 14, 34), atlas="BattleUi")], active=False)
                                         for i in range(5)], active=False),
        obj("State", (34, 34, 0), [sprite("ShengXingState03", 22, 22, 33)]),
        text("Name", (0, 58, 0), "", 17, 33, 170, 24, GOLD),
        stars("Stars", (-44, -56, 0), 5, 22, 33, "Star", 18),
    ])


awaken_view = obj("AwakenView", (240, -20, 0), [], [
    obj("Bg", (0, 0, 0), [texture(440, 500, 20)]),
    awaken_side("Now", -110),
    text("Arrow", (0, 160, 0), ">>", 24, 32, 50, 30, GOLD),
    awaken_side("After", 110),
    *[dict(o, position=[o["position"][0], o["position"][1] - 54, 0]) for o in attr_rows(("Now", "After"))],
    obj("Requirements", (0, -80, 0), [], [item_cell("Req0", (-60, 0, 0), 32, 60), item_cell("Req1", (60, 0, 0), 32, 60)]),
    button("RobberyButton", (170, -80, 0), "OnRobberySourceClick", "MSG_EQUIP_ROBBERY", 90, 40, 16,
           depth=24, look="button_blue", active=False),
    text("TopMark", (0, -80, 0), "MSG_EQUIP_AWAKEN_TOP", 22, 34, 300, 30, GOLD, active=False),
    button("AwakenButton", (-90, -200, 0), "OnAwakenClick", "MSG_EQUIP_AWAKEN", 160, 50, depth=24),
    button("ResetAwakenButton", (100, -200, 0), "OnResetAwakenClick", "MSG_EQUIP_RESET_AWAKEN", 160, 50,
           depth=24, look="button_blue"),
], active=False)
awaken_view["children"][-2]["children"].append(dot("Dot", (70, 20, 0), 40))

slot_side = obj("Side", (-130, -215, 0), [], [
    text("FollowerLabel", (0, 26, 0), "", 16, 30, 260, 22, GREY),
    obj("TallySlot", (-70, -20, 0), [sprite("kuang4", 56, 56, 28, "Sliced"), collider(56, 56), message("OnTallyClick")], [
        obj("Empty", (0, 0, 0), [sprite("btAdd", 30, 30, 29)]),
        obj("Worn", (0, 0, 0), [], active=False),
        obj("Picture", (0, 0, 0), [texture(48, 48, 29)], active=False),
        dot("Dot", (24, 24, 0), 31),
    ], active=False),
    obj("RelicSlot", (70, -20, 0), [sprite("kuang5", 56, 56, 28, "Sliced"), collider(56, 56), message("OnRelicClick")], [
        obj("Empty", (0, 0, 0), [sprite("btAdd", 30, 30, 29)]),
        obj("Worn", (0, 0, 0), [], active=False),
        obj("Picture", (0, 0, 0), [texture(48, 48, 29)], active=False),
        obj("Badge", (20, -20, 0), [sprite("yellow", 22, 22, 31)], [text("Text", (0, 0, 0), "", 13, 32, 22, 20)],
            active=False),
        dot("Dot", (24, 24, 0), 31),
    ], active=False),
])

list_area = obj("ListArea", (-372, -10, 0), [sprite("strip", 204, 560, 10, "Sliced")], [
    obj("ListPanel", (0, 0, 0), [{"type": "Panel", "depth": 44, "clipping": "SoftClip", "clipRange": [0, 0, 196, 548]},
                                 {"type": "UIScrollView", "movement": "Vertical"}],
        [grid("List", (0, 222, 0), 190, 105, vertical=True, sorted_=True)]),
])

panel = obj("PanelPartnerDevelop", (0, 0, 0), [
    {"type": "Panel", "depth": 40}, collider(960, 640), behaviour("PanelPartnerDevelop"),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (0, 0, 0), [texture(940, 620, 1)]),
    obj("TitleBar", (0, 296, 0), [sprite("strip", 320, 44, 49, "Sliced")]),  # the title's plate
    text("Caption", (0, 296, 0), "MSG_DEVELOP_TITLE", 26, 50, 300, 34, GOLD),
    list_area,
    obj("ModelArea", (-130, 30, 0), [], [obj("Dragon", (0, 30, 0), [texture(240, 240, 12)]),
                                        obj("ModelHolder", (0, -90, -50))]),
    obj("Header", (-130, 250, 0), [], [
        obj("Type", (-110, 0, 0), [sprite("type1", 26, 26, 30)]),
        text("Name", (0, 0, 0), "", 24, 30, 170, 32, GOLD),
        obj("Aptitude", (106, 0, 0), [sprite("r", 36, 20, 30)]),
        obj("Title", (-110, -34, 0), [sprite("badge", 22, 22, 30)]),
    ]),
    text("Header/AttributeText", (-130, -278, 0), "", 14, 30, 300, 20, CREAM),
    obj("Slots", (-130, 40, -10)),
    slot_side,
    button("ResetEquipButton", (-130, -236, 0), "OnResetEquipClick", "MSG_EQUIP_RESET", 80, 34, 14,
           look="button_blue"),
    obj("Tabs", (240, 262, 0), [], [tab("TabStrengthen", (-65, 0, 0), "MSG_EQUIP_TAB_STRENGTHEN", True),
                                    tab("TabAwaken", (65, 0, 0), "MSG_EQUIP_TAB_AWAKEN", False, lock=True)]),
    strengthen_view, awaken_view,
    button("CloseButton", (420, 290, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
])
# The attribute text is the header's: it is found under Header by the panel.
attr = next(c for c in panel["children"] if c["name"] == "Header/AttributeText")
panel["children"].remove(attr)
attr["name"] = "AttributeText"
attr["position"] = [0, -528, 0]
next(c for c in panel["children"] if c["name"] == "Header")["children"].append(attr)
save(OUT, "PanelPartnerDevelop", panel)

# The grade's border comes from the items atlas and its diamonds from the battle atlas (the quality bands' sprites).
def atlas_sprite(atlas, name, w, h, depth, kind=None):
    return dict(sprite(name, w, h, depth, kind), atlas=atlas)


save(OUT, "OnePartnerEquip", obj("OnePartnerEquip", (0, 0, 0), [collider(96, 100), behaviour("OnePartnerEquip")], [
    obj("Selected", (0, 0, 0), [sprite("row_on", 100, 104, 50, "Sliced")], active=False),
    obj("Icon", (0, 6, 0), [texture(68, 68, 51)]),
    obj("Frame", (0, 6, 0), [atlas_sprite("ItemsUi", "kuang1", 76, 76, 52, "Sliced")]),
    obj("Diamonds", (0, 36, 0), [], [obj("D%d" % i, ((i - 2) * 12, 0, 0),
                                         [atlas_sprite("BattleUi", "zuan1", 11, 13, 55)], active=False)
                                     for i in range(5)], active=False),
    obj("Stars", (-24, -22, 0), [], [obj("S%d" % i, (i * 12, 0, 0), [sprite("star", 12, 12, 55)], active=False)
                                     for i in range(5)]),
    obj("Level", (20, -30, -10), [{"type": "UIGrid", "cellWidth": 10}],
        [obj("D%d" % i, (i * 10, 0, 0), [sprite("0", 10, 14, 56)], active=False) for i in range(3)]),
    obj("LevelText", (-6, -30, 0), [label("Lv", 13, 56, 24, 16, CREAM)]),
    text("Name", (0, 50, 0), "", 13, 54, 96, 18, GREY, active=False),
    # The hint leaves the icon visible: the arrow is a badge on the frame's top-right corner, the text a tag
    # under the level.
    obj("Hint", (0, 0, 0), [], [obj("Arrow", (38, 44, 0), [sprite("arrow3", 24, 28, 57)]),
                                obj("Tag", (0, -48, 0), [sprite("white", 56, 17, 57, color="00000099")]),
                                text("Text", (0, -48, 0), "", 12, 58, 56, 17, GREEN)], active=False),
]))

save(OUT, "OneDevelopPartnerRow", obj("OneDevelopPartnerRow", (0, 0, 0), [collider(186, 98),
                                                                         behaviour("OneDevelopPartnerRow")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 186, 98, 50, "Sliced")]),
    obj("On", (0, 0, 0), [sprite("row_on", 186, 98, 51, "Sliced")], active=False),
    obj("Head", (-52, 0, 0), [texture(70, 70, 53)]),
    obj("Type", (-80, 30, 0), [sprite("type1", 20, 20, 55)]),
    text("Name", (34, 18, 0), "", 18, 55, 110, 24, GOLD),
    text("Level", (34, -14, 0), "", 15, 55, 110, 22, CREAM),
    obj("Lineup", (76, 34, 0), [sprite("lineup_mark", 20, 20, 56)], active=False),
    dot("Hint", (84, 40, 0), 57),
]))

save(OUT, "OneEquipLevelUpEffect", obj("OneEquipLevelUpEffect", (0, 0, 0), [], [
    obj("Glow", (0, 0, 0), [sprite("ShengXingState03", 90, 90, 60),
                            {"type": "TweenScale", "from": [0.6, 0.6, 1], "to": [1.4, 1.4, 1], "duration": 0.4},
                            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.5}]),
    obj("Text", (0, 0, 0), [label("+1", 26, 62, 60, 30, GREEN),
                            {"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 60, 0], "duration": 0.5}]),
]))
