#!/usr/bin/env python3
"""Writes the general cells and the general menu's pop-ups (content/packages/Interface/generals/*.prefab.json):
OneGeneralHead, OneGeneralCard, OneMainPartner, OneGeneralSlot, OneSkillIcon, GeneralModelView, OneSkillInfo,
PopupStarUpResult, PopupStarMaterial, PanelFragmentSource, PopupSkillTip, PopupStarSkillInfo, PopupBuySkillPoints,
PanelResetConfirm, PanelMainPartnerMenuFollower and its row OneMainPartnerFollower, and the menu's side panels
PanelPartnerExtraView, PanelPartnerSubMenu and PanelPartnerHighLevel, and the weapon looks PanelPartnerWeapon and
PanelHeroWeaponActivate. The behaviour lists are in the
positions the panels address (GeneralCells.cpp, GeneralPopups.cpp, GeneralRows.cpp). Deterministic."""
from generals_parts import (CREAM, GOLD, GREY, button, collider, digits, grid, label, message, obj, refs, save,
                            sprite, texture)

GREEN = "9CFF8A"


def stars(name, pos, size=16, depth=55):
    return grid(name, pos, size + 2, children=[obj("S%d" % i, (i * (size + 2), 0, 0), [sprite("star", size, size, depth)])
                                               for i in range(7)])


def behaviour(script, sprites=(), labels=(), texs=(), grids=(), objects=(), ticks=0):
    c = {"type": "QoScirptBehaviour", "scriptFileName": script}
    if ticks:
        c["scriptUpdateFPS"] = ticks
    for key, paths in [("sprites", sprites), ("labels", labels), ("texs", texs), ("grids", grids),
                       ("gameObjects", objects)]:
        if paths:
            c[key] = refs(paths)
    return c


def popup(name, w, h, depth, caption, children, lists, close_y=None, close_x=0, ticks=0):
    """A pop-up over a shade: its window, caption and close button, then its own children."""
    close_y = -h / 2 + 36 if close_y is None else close_y
    return obj(name, (0, 0, 0), [{"type": "Panel", "depth": depth}, collider(1280, 720),
                                 behaviour(name, ticks=ticks, **lists)], [
        obj("Shade", (0, 0, 0), [sprite("panel_bg", 1280, 720, depth - 1, "Sliced", "00000090")]),
        obj("Window", (0, 0, 0), [sprite("panel_bg", w, h, depth, "Sliced")]),
        obj("Caption", (0, h / 2 - 30, 0), [label(caption, 24, depth + 2, w - 40, 30, GOLD, "Center")]),
        *children,
        button("CloseButton", (close_x, close_y, 0), "Close", "MSG_BOX_CLOSE", 120, 40, 18, depth + 4),
    ])


# ---------------- cells ----------------
save("OneGeneralHead", obj("OneGeneralHead", (0, 0, 0), [
    collider(100, 120), behaviour("OneGeneralHead", sprites=["Type", *["Stars/S%d" % i for i in range(7)]],
                                  labels=["Name"], texs=["Head"], grids=["Stars"])], [
    obj("Frame", (0, 10, 0), [sprite("partnerBg0", 88, 88, 50, "Sliced")]),
    obj("Head", (0, 10, 0), [texture(80, 80, 51)]),
    obj("Type", (-34, 44, 0), [sprite("type1", 22, 22, 53)]),
    obj("Name", (0, -44, 0), [label("", 16, 53, 100, 22, CREAM, "Center")]),
    stars("Stars", (-54, -25, -20), 12, 54),
]))

save("OneGeneralCard", obj("OneGeneralCard", (0, 0, 0), [
    collider(160, 220), behaviour("OneGeneralCard", sprites=[*["Stars/S%d" % i for i in range(7)], "Aptitude", "Frame",
                                                             "Type"], labels=["Name"], texs=["Body"])], [
    obj("Frame", (0, 0, 0), [sprite("partnerBg0", 160, 220, 50, "Sliced")]),
    obj("Body", (0, 10, 0), [texture(140, 180, 51)]),
    obj("Type", (-60, 90, 0), [sprite("type1", 24, 24, 53)]),
    obj("Aptitude", (56, 90, 0), [sprite("r", 36, 20, 53)]),
    obj("Name", (0, -76, 0), [label("", 18, 53, 150, 24, GOLD, "Center")]),
    stars("Stars", (-54, -98, 0), 14, 54),
]))

save("OneMainPartner", obj("OneMainPartner", (0, 0, 0), [
    collider(200, 250), behaviour(
        "OneMainPartner",
        sprites=["Type", "Rarity", "Frame", *["Stars/S%d" % i for i in range(7)], "Owned/Lineup", "Recruit/RecruitMark",
                 "Hint"],
        labels=["Name", "Recruit/Fragments"], texs=["Head"], grids=["Owned/Level", "Owned/Power"],
        objects=["Owned", "Recruit"])], [
    obj("Frame", (0, 0, 0), [sprite("partnerBg0", 200, 250, 50, "Sliced")]),
    obj("Head", (0, 40, 0), [texture(120, 120, 51)]),
    obj("Type", (-78, 104, 0), [sprite("type1", 24, 24, 53)]),
    obj("Rarity", (72, 104, 0), [sprite("r", 36, 20, 53)]),
    obj("Name", (0, -40, 0), [label("", 18, 53, 180, 24, GOLD, "Center")]),
    stars("Stars", (-62, -64, 0), 16, 54),
    obj("Owned", (0, 0, 0), [], [
        obj("LevelText", (-70, -92, 0), [label("Lv", 16, 53, 30, 20, CREAM)]),
        digits("Level", (-50, -92, 0), 3, 14, 20, 53),
        obj("PowerText", (20, -92, 0), [label("MSG_MAIN_LEFT_POWER", 14, 53, 50, 20, GREY, "Right")]),
        digits("Power", (50, -92, 0), 7, 10, 16, 53),
        obj("Lineup", (80, 70, 0), [sprite("lineup_mark", 24, 24, 56)], active=False),
    ]),
    obj("Recruit", (0, 0, 0), [], [
        obj("FragmentsBg", (0, -96, 0), [sprite("bar_bg", 150, 22, 52, "Sliced")]),
        obj("Fragments", (0, -96, 0), [label("", 16, 54, 140, 20, "FFFFFF", "Center")]),
        obj("RecruitMark", (0, 0, 0), [sprite("badge", 28, 28, 56)], active=False),
    ], active=False),
    obj("Hint", (90, 116, 0), [sprite("red_dot", 18, 18, 57)], active=False),
]))

save("OneGeneralSlot", obj("OneGeneralSlot", (0, 0, 0), [behaviour("OneGeneralSlot", objects=["ModelHolder"])], [
    # The stand under the model's feet; the plate is a white sprite meant to be tinted, so it carries its colour.
    obj("Plate", (0, -6, 0), [sprite("plate", 150, 30, 10, "Sliced", "3A2A1AC0")]),
    obj("ModelHolder", (0, 0, -5)),
]))

save("OneSkillIcon", obj("OneSkillIcon", (0, 0, 0), [
    collider(90, 110), behaviour("OneSkillIcon", labels=["Name", "Level"], texs=["Icon"])], [
    obj("Frame", (0, 12, 0), [sprite("kuang2", 72, 72, 50, "Sliced")]),
    obj("Icon", (0, 12, 0), [texture(64, 64, 51)]),
    obj("Name", (0, -36, 0), [label("", 14, 53, 90, 20, CREAM, "Center")]),
    obj("Level", (0, -54, 0), [label("", 14, 53, 90, 20, GOLD, "Center")]),
    # The alliance skill panel's selection and its trainable mark.
    obj("Selected", (0, 12, 0), [sprite("kuang5", 84, 84, 49, "Sliced")], active=False),
    obj("Dot", (32, 42, 0), [sprite("red_dot", 18, 18, 54)], active=False),
]))

save("GeneralModelView", obj("GeneralModelView", (0, 0, 0), [
    behaviour("GeneralModelView", objects=["Holder0", "Holder1", "Holder2", "Holder3"])], [
    obj("Holder0", (-120, 0, 0)), obj("Holder1", (0, 0, 0)), obj("Holder2", (120, 0, 0)), obj("Holder3", (0, 0, 0)),
]))

save("OneSkillInfo", obj("OneSkillInfo", (0, 0, 0), [
    collider(290, 70), behaviour("OneSkillInfo", labels=["Name", "Level"], texs=["Icon"])], [
    obj("Bg", (0, 0, 0), [sprite("skillbg", 290, 70, 50, "Sliced")]),
    obj("Icon", (-108, 0, 0), [texture(56, 56, 52)]),
    # The texts start a little right of the icon (its right edge is at -80).
    obj("Name", (20, 14, 0), [label("", 18, 54, 180, 24, GOLD, "Left")]),
    obj("Level", (30, -14, 0), [label("", 14, 54, 200, 22, CREAM, "Left")]),
]))

# ---------------- pop-ups ----------------
CAPTIONS = ["MSG_PARTNER_STAT1", "MSG_PARTNER_STAT3", "MSG_PARTNER_STAT5", "MSG_PARTNER_STAT7", "MSG_PARTNER_STAT9"]
result_rows = []
for i, caption in enumerate(CAPTIONS):
    y = 40 - i * 34
    result_rows += [obj("Caption%d" % i, (-170, y, 0), [label(caption, 18, 92, 90, 26, GREY, "Left")]),
                    obj("Before%d" % i, (-40, y, 0), [label("", 18, 92, 110, 26, CREAM, "Center")]),
                    obj("Arrow%d" % i, (40, y, 0), [label(">", 18, 92, 30, 26, GOLD, "Center")]),
                    obj("After%d" % i, (120, y, 0), [label("", 18, 92, 110, 26, GREEN, "Center")])]
save("PopupStarUpResult", popup("PopupStarUpResult", 460, 400, 90, "MSG_PARTNER_STAR_UP_RESULT", [
    obj("StarsText", (0, 116, 0), [label("", 20, 92, 300, 26, CREAM, "Center")]),
    stars("Stars", (-63, 86, 0), 16, 92),
    obj("SkillName", (0, -132, 0), [label("", 16, 92, 300, 22, GREEN, "Center")]),
    *result_rows,
], {"sprites": ["Stars/S%d" % i for i in range(7)],
    "labels": ["StarsText", "SkillName", *["Before%d" % i for i in range(5)], *["After%d" % i for i in range(5)]]}))

save("PopupStarMaterial", popup("PopupStarMaterial", 420, 300, 90, "MSG_PARTNER_STAR_MATERIAL", [
    obj("HeadFrame", (-120, 20, 0), [sprite("kuang3", 96, 96, 91, "Sliced")]),
    obj("Head", (-120, 20, 0), [texture(88, 88, 92)]),
    obj("Name", (60, 60, 0), [label("", 20, 92, 200, 26, GOLD, "Center")]),
    obj("FragmentsText", (20, 20, 0), [label("MSG_PARTNER_FRAGMENTS", 16, 92, 90, 22, GREY, "Right")]),
    obj("Fragments", (110, 20, 0), [label("", 18, 92, 100, 24, CREAM, "Left")]),
    obj("CoinIcon", (40, -20, 0), [sprite("coin", 22, 22, 92)]),
    obj("Coins", (110, -20, 0), [label("", 18, 92, 100, 24, CREAM, "Left")]),
], {"labels": ["Name", "Fragments", "Coins"], "texs": ["Head"]}))

save("PanelFragmentSource", popup("PanelFragmentSource", 460, 320, 90, "MSG_PARTNER_FRAGMENT_SOURCE", [
    obj("HeadFrame", (-140, 40, 0), [sprite("kuang4", 96, 96, 91, "Sliced")]),
    obj("Head", (-140, 40, 0), [texture(88, 88, 92)]),
    obj("Name", (60, 70, 0), [label("", 20, 92, 220, 26, GOLD, "Center")]),
    obj("Held", (60, 36, 0), [label("", 18, 92, 200, 24, CREAM, "Center")]),
    obj("Tip", (0, -30, 0), [label("MSG_PARTNER_FRAGMENT_SOURCE_TIP", 16, 92, 400, 44, CREAM, "Center")]),
    button("StagesButton", (-90, -80, 0), "OnStagesClick", "MSG_PARTNER_FRAGMENT_STAGES", 160, 40, 18, 94),
    button("ShardsButton", (90, -80, 0), "OnShardsClick", "MSG_PARTNER_FRAGMENT_SHARDS", 160, 40, 18, 94),
], {"labels": ["Name", "Held"], "texs": ["Head"]}, close_y=-128))

for tip in ["PopupSkillTip", "PopupStarSkillInfo"]:
    save(tip, popup(tip, 400, 240, 96, "MSG_PARTNER_SKILL_TIP" if tip == "PopupSkillTip" else "MSG_PARTNER_STAR_SKILL",
                    [obj("IconFrame", (-140, 30, 0), [sprite("kuang2", 72, 72, 97, "Sliced")]),
                     obj("Icon", (-140, 30, 0), [texture(64, 64, 98)]),
                     obj("Name", (20, 48, 0), [label("", 20, 98, 240, 26, GOLD, "Left")]),
                     obj("Level", (20, 18, 0), [label("", 16, 98, 240, 22, CREAM, "Left")]),
                     obj("Description", (0, -30, 0), [label("", 14, 98, 360, 48, CREAM, "Center")])],
                    {"labels": ["Name", "Level", "Description"], "texs": ["Icon"]}))

save("PopupBuySkillPoints", popup("PopupBuySkillPoints", 400, 220, 90, "MSG_PARTNER_SKILL_POINTS", [
    obj("Points", (0, 30, 0), [label("", 20, 92, 340, 26, CREAM, "Center")]),
    obj("Tip", (0, -10, 0), [label("MSG_PARTNER_SKILL_POINTS_TIP", 16, 92, 360, 44, GREY, "Center")]),
], {"labels": ["Points"]}, ticks=2))

save("PanelResetConfirm", popup("PanelResetConfirm", 640, 440, 80, "MSG_PARTNER_RESET", [
    obj("Title", (0, 154, 0), [label("", 18, 82, 400, 24, CREAM, "Center")]),
    obj("Grade", (0, 126, 0), [label("", 18, 82, 400, 24, GOLD, "Center")]),
    # The item cells draw in a panel of their own above the window.
    obj("Refund", (0, 60, 0), [sprite("strip", 580, 96, 81, "Sliced")],
        [obj("Cells", (0, 0, 0), [{"type": "Panel", "depth": 86}], [grid("Items", (-230, 0, 0), 90)])]),
    obj("Explain", (-290, -4, -30), [dict(label("MSG_PARTNER_RESET_EXPLAIN", 14, 82, 580, 22, GREY, "Left"),
                                          pivot="Left")]),
    obj("Count", (-120, -36, 0), [label("", 16, 82, 240, 22, CREAM, "Center")]),
    obj("Price", (120, -36, 0), [label("", 16, 82, 240, 22, CREAM, "Center")]),
    obj("WordInput", (0, -84, 0), [sprite("bar_bg", 200, 40, 82, "Sliced"), collider(200, 40),
                                   {"type": "UIInput", "label": "WordInput/Word", "maxChars": 8}],
        [obj("Word", (0, 0, 0), [label("", 20, 84, 180, 30, "FFFFFF", "Center")])]),
    obj("WordTip", (0, -116, 0), [label("MSG_PARTNER_RESET_TYPE_OK", 14, 82, 400, 20, GREY, "Center")]),
    button("ConfirmButton", (-90, -172, 0), "OnConfirm", "MSG_PARTNER_RESET", 140, 42, 20, 84),
], {"labels": ["Grade", "Count", "Price", "Title", "Explain"], "grids": ["Refund/Cells/Items"], "objects": ["WordInput"]},
    close_y=-172, close_x=90))

# ---------------- the menu's side panels ----------------
STAT_ROWS = [("Stat1", "MSG_PARTNER_STAT1"), ("Stat3", "MSG_PARTNER_STAT3"), ("Stat5", "MSG_PARTNER_STAT5"),
             ("Stat7", "MSG_PARTNER_STAT7"), ("Stat9", "MSG_PARTNER_STAT9"), ("Speed", "MSG_PARTNER_SPEED"),
             ("Level", "MSG_PARTNER_LEVEL"), ("Power", "MSG_MAIN_LEFT_POWER")]


def skill_rows(name, pos, depth):
    # Read-only skill rows draw in a panel of their own above the window.
    return obj(name, pos, [{"type": "Panel", "depth": depth}], [grid("Skills", (0, 0, 0), 290, 76, vertical=True)])


save("PanelPartnerExtraView", popup("PanelPartnerExtraView", 820, 520, 100, "MSG_PARTNER_EXTRA_VIEW", [
    obj("CardArea", (-280, 20, 0), [{"type": "Panel", "depth": 106}], [obj("Card", (0, 0, 0))]),
    obj("Stats", (-60, 20, 0), [], [
        item for i, (name, text) in enumerate(STAT_ROWS) for item in (
            obj(name + "Caption", (-60, 150 - i * 40, 0), [label(text, 16, 102, 90, 22, GREY, "Right")]),
            obj(name, (60, 150 - i * 40, 0), [label("", 18, 102, 100, 24, CREAM, "Left")]))
    ]),
    skill_rows("SkillArea", (220, 140, 0), 106),
], {}, close_y=-220))

save("PanelPartnerSubMenu", popup("PanelPartnerSubMenu", 700, 460, 100, "MSG_PARTNER_SUBMENU", [
    obj("Title", (0, 170, 0), [label("", 18, 102, 400, 24, CREAM, "Center")]),
    obj("CellArea", (0, 0, 0), [{"type": "Panel", "depth": 106}], [
        obj("Head", (-220, 40, 0)),
        grid("Skills", (40, 110, 0), 290, 76, vertical=True),
    ]),
    obj("ModelArea", (60, -20, 0), [{"type": "Panel", "depth": 106}], [obj("Slot", (0, -60, 0))], active=False),
], {}, close_y=-190))

heads = grid("Heads", (-360, 150, 0), 120, 140)
heads["components"][0]["maxPerLine"] = 7
save("PanelPartnerHighLevel", popup("PanelPartnerHighLevel", 900, 560, 100, "MSG_PARTNER_HIGH_LEVEL", [
    obj("HeadArea", (0, 10, 0), [{"type": "Panel", "depth": 106, "clipping": "SoftClip",
                                  "clipRange": [0, 0, 860, 420]}, {"type": "UIScrollView", "movement": "Vertical"}],
        [heads]),
], {}, close_y=-240))

# ---------------- weapon looks ----------------
def stage_slot(name, pos, group, ref, text_w=100):
    # A stage's place: its toggle and name at the bottom; the pedestal, look and marker stand above it (code).
    return obj(name, pos, [collider(text_w, 44), {"type": "UIToggle", "group": group, "checkSprite": {"ref": ref}}], [
        obj("On", (0, -10, 0), [sprite("tab_on", text_w, 40, 117, "Sliced")]),
        obj("Label", (0, -10, 0), [label("", 15, 118, text_w - 6, 36, CREAM, "Center")]),
    ])


save("PanelPartnerWeapon", popup("PanelPartnerWeapon", 920, 600, 110, "MSG_PARTNER_WEAPON", [
    obj("ModelArea", (0, 30, 0), [{"type": "Panel", "depth": 116}], [obj("ModelHolder", (0, -40, 0))]),
    obj("Stages", (0, -190, 0), [{"type": "Panel", "depth": 116, "clipping": "SoftClip",
                                   "clipRange": [0, 0, 880, 300]}],
        [stage_slot("Stage%d" % i, (-385 + i * 110, 0, 0), 34, "Stages/Stage%d/On" % i) for i in range(8)]),
    button("TitleButton", (350, 230, 0), "OpenTitleWeapons", "MSG_PARTNER_TITLE_WEAPONS", 140, 40, 16, 114,
           look="button_blue"),
], {"labels": ["Stages/Stage%d/Label" % i for i in range(8)], "objects": ["ModelArea/ModelHolder", "Stages"]},
    close_y=250, close_x=-370))

title_slots = []
for i in range(3):
    slot = stage_slot("Slot%d" % i, (-220, 130 - i * 130, 0), 35, "Slots/Slot%d/On" % i, 180)
    slot["children"].append(obj("InfoButton", (110, -10, 0), [sprite("button_blue", 30, 30, 119, "Sliced"),
                                                              collider(30, 30), message("ShowInfo%d" % (i + 1))],
                                [obj("Mark", (0, 0, 0), [label("?", 16, 120, 24, 24, "FFF2D0", "Center")])]))
    title_slots.append(slot)
save("PanelHeroWeaponActivate", popup("PanelHeroWeaponActivate", 720, 560, 130, "MSG_PARTNER_TITLE_WEAPONS", [
    obj("ModelArea", (150, 0, 0), [{"type": "Panel", "depth": 136}], [obj("ModelHolder", (0, -60, 0))]),
    obj("Slots", (0, 0, 0), [{"type": "Panel", "depth": 136}], title_slots),
    *[obj("Info%d" % n, (0, 60 - (n - 1) * 130, -10), [sprite("panel_bg", 260, 50, 140, "Sliced")],
          [obj("Text", (0, 0, 0), [label("MSG_PARTNER_WANZHE_WEAPON_INFO_%d" % n, 15, 141, 240, 40, CREAM, "Center")])],
          active=False) for n in (1, 2, 3)],
], {"labels": ["Slots/Slot%d/Label" % i for i in range(3)],
    "objects": ["ModelArea/ModelHolder", "Slots", "Info1", "Info2", "Info3"]}, close_y=-240))

# ---------------- follower picker ----------------
TABS = [("OnTabAll", "MSG_PARTNER_TYPE_ALL")] + [("OnTabType%d" % t, "MSG_PARTNER_TYPE_%d" % t) for t in range(4)]
picker_tabs = obj("Tabs", (-300, 150, 0), [], [
    obj("Tab%d" % i, (i * 110, 0, 0), [sprite("tab", 100, 44, 92, "Sliced"), collider(100, 44),
                                       {"type": "UIToggle", "group": 41, "checkSprite": {"ref": "Tabs/Tab%d/On" % i},
                                        "value": i == 0},
                                       message(fn)],
        [obj("On", (0, 0, 0), [sprite("tab_on", 100, 44, 93, "Sliced")]),
         obj("Text", (0, 0, 0), [label(text, 16, 94, 90, 40, CREAM, "Center")])])
    for i, (fn, text) in enumerate(TABS)
])
save("PanelMainPartnerMenuFollower", obj("PanelMainPartnerMenuFollower", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(1280, 720),
    behaviour("PanelMainPartnerMenuFollower", grids=["ListArea/ListPanel/List"])], [
    obj("Shade", (0, 0, 0), [sprite("panel_bg", 1280, 720, 89, "Sliced", "00000090")]),
    obj("Window", (0, 0, 0), [sprite("panel_bg", 900, 560, 90, "Sliced")]),
    obj("Caption", (0, 250, 0), [label("MSG_PARTNER_FOLLOWER_PICK", 24, 92, 400, 30, GOLD, "Center")]),
    picker_tabs,
    obj("ListArea", (0, -40, 0), [], [
        obj("ListPanel", (-19, -30, -5), [{"type": "Panel", "depth": 94, "clipping": "SoftClip",
                                            "clipRange": [0, 0, 860, 420]},
                                           {"type": "UIScrollView", "movement": "Horizontal"}],
            [grid("List", (-330, 100, 0), 220, 210, vertical=False, sorted_=True)]),
    ]),
    button("CloseButton", (400, 250, 0), "Close", "MSG_BOX_CLOSE", 110, 40, 18, 96),
]))

save("OneMainPartnerFollower", obj("OneMainPartnerFollower", (0, 0, 0), [
    collider(200, 200), behaviour(
        "OneMainPartnerFollower",
        sprites=["Type", "Rarity", "Frame", "Owned/Destined", "Owned/FollowingMark", *["Stars/S%d" % i for i in range(7)]],
        labels=["Name", "Owned/BonusType", "Owned/Bonus", "Owned/Following"], texs=["Body"],
        grids=["Owned/Level", "Owned/PowerHolder/Power"], objects=["Owned"])], [
    obj("Frame", (0, 0, 0), [sprite("partnerBg0", 200, 200, 95, "Sliced")]),
    obj("Body", (0, 30, 0), [texture(110, 110, 96)]),
    obj("Type", (-78, 82, 0), [sprite("type1", 22, 22, 98)]),
    obj("Rarity", (72, 82, 0), [sprite("r", 34, 18, 98)]),
    obj("Name", (0, -34, 0), [label("", 16, 98, 180, 22, GOLD, "Center")]),
    stars("Stars", (-54, -54, 0), 14, 98),
    obj("Owned", (0, 0, 0), [], [
        obj("LevelText", (-88, -76, 0), [label("Lv", 14, 98, 24, 18, CREAM)]),
        digits("Level", (-72, -76, 0), 3, 12, 18, 98),
        obj("PowerHolder", (50, -71, 0), [], [digits("Power", (0, -5, 0), 7, 10, 16, 98)]),
        obj("BonusType", (-40, -96, 0), [label("", 14, 98, 90, 20, GREY, "Center")]),
        obj("Bonus", (50, -96, 0), [label("", 14, 98, 80, 20, GREEN, "Center")]),
        obj("Destined", (80, 54, 0), [sprite("star", 20, 20, 99)], active=False),
        obj("FollowingMark", (-80, 54, 0), [sprite("lineup_mark", 20, 20, 99)], active=False),
        obj("Following", (0, 66, 0), [label("", 12, 99, 180, 18, CREAM, "Center")], active=False),
    ]),
]))
