#!/usr/bin/env python3
"""Writes the general menu's templates (content/packages/Interface/generals/*.prefab.json): PanelPartnerMenu with
its list, header and five pages, the list row OnePartnerRow, the skill row OnePartnerSkill and
PopupAttributeCompare. The behaviour lists are in the positions the panels address (see PanelPartnerMenu.cpp);
unused positions hold empty placeholder objects. Run it after changing a layout here. Deterministic."""
import math
import os

from generals_parts import (CREAM, GOLD, GREY, OUT, button, collider, digits, grid, label, message, obj, refs,
                            save, sprite, texture)


# ---------------- PanelPartnerMenu ----------------
spare = [obj("Spare%d" % i, active=False) for i in range(24)]
spare_i = iter(range(24))


def spare_ref():
    return "Spares/Spare%d" % next(spare_i)


# Constellation: seven points (each with its glow, the child after it) and eleven lines between them.
POINTS = [(-150, -30), (-100, 20), (-50, -10), (0, 40), (50, 0), (100, 30), (150, -20)]
LINES = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (3, 5), (0, 2), (3, 6), (2, 6), (0, 6)]
point_children = []
for m, (px, py) in enumerate(POINTS):
    point_children.append(obj("P%02d" % (2 * m), (px, py, 0), [sprite("ShengXingState1", 26, 26, 34)]))
    point_children.append(obj("P%02d" % (2 * m + 1), (px, py, -1), [sprite("ShengXingState03", 30, 30, 35),
                                                                    {"type": "TweenScale", "from": [1.6, 1.6, 1],
                                                                     "to": [1, 1, 1], "duration": 0.3,
                                                                     "tweenGroup": 20}], active=False))
line_children = []
for k, (a, b) in enumerate(LINES):
    (ax, ay), (bx, by) = POINTS[a], POINTS[b]
    length = math.hypot(bx - ax, by - ay)
    angle = math.degrees(math.atan2(by - ay, bx - ax))
    line_children.append(obj("L%02d" % k, ((ax + bx) / 2, (ay + by) / 2, 0),
                             [sprite("line", int(length), 4, 32, "Sliced", "FFFFFF"),
                              {"type": "TweenColor", "from": "FFFFFF", "to": "FFE080", "duration": 0.3,
                               "tweenGroup": 20}],
                             rotation=(0, 0, round(angle, 2))))

header = obj("Header", (150, 170, 0), [], [
    obj("Type", (-300, 95, 0), [sprite("type1", 28, 28, 30)]),
    obj("Name", (-170, 95, 0), [label("", 26, 30, 220, 34, GOLD, "Left")]),
    obj("Stars", (-20, 95, 0), [], [obj("S%d" % i, (i * 26, 0, 0), [sprite("star", 24, 24, 30)]) for i in range(7)]),
    obj("Aptitude", (200, 95, 0), [sprite("r", 36, 20, 30)]),
    obj("Title", (250, 95, 0), [sprite("badge", 24, 24, 30)]),
    obj("LevelText", (-240, 55, 0), [label("", 20, 30, 160, 28, CREAM, "Left")]),
    obj("ExpBg", (-100, 55, 0), [sprite("bar_bg", 272, 24, 29, "Sliced")]),
    obj("ExpBar", (-234, 55, 0), [dict(sprite("bar_fill", 1, 1, 30, "Sliced"), pivot="Left")], scale=(1, 22, 1)),
    obj("ExpText", (-100, 55, 0), [label("", 16, 31, 260, 22, "FFFFFF", "Center")]),
    obj("PowerText", (120, 55, 0), [label("MSG_MAIN_LEFT_POWER", 20, 30, 70, 28, GOLD, "Right")]),
    digits("Power", (200, 55, 0), 8),
    obj("LevelCaption", (250, 55, 0), [label("Lv", 18, 30, 30, 24, GOLD)]),
    digits("Level", (270, 55, 0), 3, 16, 22),
])
# Above the general's head, below the power.
stats = obj("Attributes", (150, 145, 0), [], [
    obj("SpeedText", (-290, 0, 0), [label("MSG_PARTNER_SPEED", 18, 30, 60, 24, GREY, "Left")]),
    obj("Speed", (-220, 0, 0), [label("", 18, 30, 80, 24, CREAM, "Left")]),
    obj("Stat9Text", (-150, 0, 0), [label("MSG_PARTNER_STAT9", 18, 30, 60, 24, GREY, "Left")]),
    obj("Stat9", (-80, 0, 0), [label("", 18, 30, 80, 24, CREAM, "Left")]),
    obj("Stat1Text", (0, 0, 0), [label("MSG_PARTNER_STAT1", 18, 30, 60, 24, GREY, "Left")]),
    obj("Stat1", (70, 0, 0), [label("", 18, 30, 80, 24, CREAM, "Left")]),
    obj("Stat5Text", (150, 0, 0), [label("MSG_PARTNER_STAT5", 18, 30, 60, 24, GREY, "Left")]),
    obj("Stat5", (220, 0, 0), [label("", 18, 30, 80, 24, CREAM, "Left")]),
])
# The strip opens the relations view.
relations = obj("Relations", (150, -250, 0), [sprite("strip", 600, 60, 21, "Sliced"), collider(600, 60),
                                              message("OnRelationsClick")], [
    *[obj("Relation%d" % i, (-250 + i * 90, 8, 0), [label("", 18, 30, 86, 24, "808080", "Center")]) for i in range(6)],
    obj("RelationCount", (0, -16, 0), [label("", 16, 30, 80, 20, GOLD, "Center")]),
    obj("RelationDetail", (200, -16, 0), [label("MSG_RELATION_DETAIL", 14, 30, 90, 20, CREAM, "Center")]),
])

promotion_page = obj("PromotionPage", (150, -110, 0), [{"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                                          "tweenGroup": 1}], [
    obj("Promotion", (0, 0, 0), [], [
        grid("Materials", (-150, 30, 0), 100),
        obj("PromoteLevel", (0, -40, 0), [label("", 20, 30, 400, 26, "FF8A6A", "Center")]),
        obj("CoinIcon", (-60, -40, 0), [sprite("coin", 24, 24, 30)]),
        obj("PromoteCoins", (30, -40, 0), [label("", 20, 30, 160, 26, CREAM, "Left")]),
    ]),
    button("PromoteButton", (0, -90, 0), "OnPromoteClick", "MSG_PARTNER_PROMOTE"),
    obj("PromoteHint", (70, -70, 0), [sprite("red_dot", 20, 20, 40)], active=False),
    button("ResetButton", (230, -90, 0), "OnResetClick", "MSG_PARTNER_RESET", 120, 44, 20, look="button_blue"),
])
level_page = obj("LevelPage", (150, -110, 0), [{"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                                  "tweenGroup": 1}], [
    grid("ExpItems", (-260, 30, 0), 90),
    button("AutoLevelButton", (0, -90, 0), "OnAutoLevelClick", "MSG_PARTNER_AUTO_LEVEL", 180),
])
# At the star cap the three star skills: a tab each, tapped to choose it, with a mark held down for its info; and
# rising one level or as far as coins and shards pay.
star_skill_tabs = [
    obj("Tab%d" % k, (-250 + k * 112, 0, 0),
        [sprite("tab", 106, 48, 40, "Sliced"), collider(106, 48),
         {"type": "UIToggle", "group": 33, "checkSprite": {"ref": "StarPage/StarSkills/Tabs/Tab%d/On" % k},
          "value": k == 0}],
        [obj("On", (0, 0, 0), [sprite("tab_on", 106, 48, 41, "Sliced")]),
         obj("Name", (-6, 0, 0), [label("", 15, 42, 88, 44, CREAM, "Center")]),
         obj("Info", (42, 13, -2), [sprite("button_blue", 22, 22, 44, "Sliced"), collider(24, 24),
                                    {"type": "UIButtonMessage", "functionName": "ShowStarSkillInfo%d" % k,
                                     "trigger": "OnPress", "target": {"ref": "."}},
                                    {"type": "UIButtonMessage", "functionName": "HideStarSkillInfo",
                                     "trigger": "OnRelease", "target": {"ref": "."}}],
             [obj("Mark", (0, 0, 0), [label("?", 14, 45, 18, 18, "FFF2D0", "Center")])])])
    for k in range(3)
]
star_skills = obj("StarSkills", (0, -120, 0), [], [
    obj("Tabs", (0, 0, 0), [], star_skill_tabs),
    button("StarSkillUp", (145, 0, 0), "OnStarSkillUpClick0", "MSG_PARTNER_STAR_SKILL_UP", 100, 44, 16),
    button("StarSkillUpAll", (255, 0, 0), "OnStarSkillUpClick1", "MSG_PARTNER_STAR_SKILL_UP_ALL", 110, 44, 16,
           look="button_blue"),
], active=False)
star_page = obj("StarPage", (150, -100, 0), [{"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                                "tweenGroup": 1}], [
    obj("StarDragon", (0, 40, 0), [texture(160, 160, 22)]),
    obj("StarPicture", (-250, 40, 0), [texture(80, 80, 31)]),
    obj("StarFrame", (-250, 40, 0), [sprite("kuang2", 88, 88, 30, "Sliced")]),
    obj("StarPoints", (40, 60, 0), [], point_children),
    obj("StarLines", (40, 60, 0), [], line_children),
    obj("StarBlock", (0, 0, 0), [], [
        obj("FragmentsBg", (-120, -40, 0), [sprite("bar_bg", 273, 24, 29, "Sliced")]),
        obj("StarBar", (-255, -40, 0), [dict(sprite("bar_fill", 1, 1, 30, "Sliced"), pivot="Left")],
            scale=(1, 22, 1)),
        obj("Fragments", (-120, -40, 0), [label("", 16, 31, 260, 22, "FFFFFF", "Center")]),
        obj("StarMax", (-120, -40, 0), [label("", 18, 31, 260, 24, GOLD, "Center")], active=False),
    ]),
    obj("StarCost", (160, -40, 0), [], [
        obj("NeedText", (-40, 0, 0), [label("MSG_PARTNER_STAR_NEED", 16, 30, 60, 22, GREY, "Left")]),
        obj("StepNeed", (10, 0, 0), [label("", 16, 30, 60, 22, CREAM, "Left")]),
        obj("CostIcon", (60, 0, 0), [sprite("coin", 22, 22, 30)]),
        obj("StepCoins", (110, 0, 0), [label("", 16, 30, 80, 22, CREAM, "Left")]),
    ]),
    obj("Gains", (0, -75, 0), [], [obj("Gain%d" % i, (-240 + i * 120, 0, 0), [label("", 16, 30, 110, 22, "9CFF8A",
                                                                                     "Center")]) for i in range(5)]),
    button("StarUpButton", (0, -120, 0), "OnStarUpClick", "MSG_PARTNER_STAR_UP"),
    obj("StarUpHint", (70, -100, 0), [sprite("red_dot", 20, 20, 40)], active=False),
    star_skills,
])
skill_page = obj("SkillPage", (110, -60, 0), [{"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                                "tweenGroup": 1}], [
    obj("SkillPointsText", (-230, 150, 0), [label("MSG_PARTNER_SKILL_POINTS", 18, 30, 120, 24, GREY, "Left")]),
    obj("SkillPoints", (-80, 150, 0), [label("", 18, 30, 240, 24, CREAM, "Left")]),
    button("SkillUpButton", (230, 150, 0), "OnSkillUpClick", "MSG_PARTNER_SKILL_UP", 140, 40, 18),
    obj("SkillArea", (0, -20, 0), [{"type": "Panel", "depth": 45, "clipping": "SoftClip",
                                     "clipRange": [0, 0, 600, 300]}, {"type": "UIScrollView", "movement": "Vertical"}],
        [grid("SkillRows", (-148, 110, 0), 296, 76, vertical=False)]),
])
skill_page["children"][-1]["children"][0]["components"][0]["maxPerLine"] = 2


def follower_slot(i):
    # A row per slot: the follower's cell at the left (a lock there while closed), the slot's button in the middle,
    # its attribute share, and the destined follower at the right.
    return [
        obj("Slot%d" % i, (0, 95 - i * 95, 0), [sprite("followerBg0", 560, 86, 22, "Sliced"), collider(560, 86),
                                               message("OnFollowerSlotClick%d" % i)], [
            obj("Lock%d" % i, (0, 0, -1), [sprite("white", 556, 82, 33, color="00000090")], active=False),
            obj("Empty%d" % i, (-190, 0, 0), [label("MSG_PARTNER_FOLLOWER_EMPTY", 18, 30, 160, 24, GREY, "Center")]),
            obj("Filled%d" % i, (0, 0, 0), [], [
                obj("Holder%d" % i, (-190, 0, 0), scale=(0.8, 0.8, 1)),
                button("Remove%d" % i, (-60, 26, 0), "OnFollowerRemoveClick%d" % i, "X", 34, 30, 16, 36,
                       look="button_blue"),
            ], active=False),
            obj("Button%d" % i, (0, 0, -20), [sprite("btAdd", 40, 40, 36)]),
            obj("AddType%d" % i, (80, 14, 0), [label("", 16, 30, 110, 22, GREY, "Center")]),
            obj("AddValue%d" % i, (80, -12, 0), [label("", 16, 30, 110, 22, "9CFF8A", "Center")]),
            obj("FollowerName%d" % i, (80, -34, 0), [label("", 14, 30, 140, 20, CREAM, "Center")]),
            obj("DestinedHolder%d" % i, (210, -10, 0), [], [
                obj("Destined%d" % i, (0, 0, 0), [], [
                    obj("DestinedName%d" % i, (0, 0, 0), [label("", 16, 30, 120, 22, CREAM, "Center")]),
                    obj("DestinedTag%d" % i, (0, -22, 0), [label("MSG_PARTNER_FOLLOWER_DESTINED_TAG", 14, 30, 120, 20,
                                                                 "9CFF8A", "Center")]),
                    obj("DestinedMark%d" % i, (56, 0, 0), [sprite("star", 18, 18, 31)], active=False),
                ]),
            ]),
            obj("DestinedTip%d" % i, (210, -10, 0), [label("", 14, 36, 150, 40, GOLD, "Center")], active=False),
        ]),
    ]


follower_children = [obj("FollowerBg", (0, 0, 0), [sprite("followerBg0", 580, 300, 20, "Sliced")])]
for i in range(3):
    follower_children += follower_slot(i)
follower_page = obj("FollowerPage", (110, -85, 0), [{"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                                      "tweenGroup": 1}], follower_children)

TAB_TEXTS = ["MSG_PARTNER_TAB_PROMOTION", "MSG_PARTNER_TAB_LEVEL", "MSG_PARTNER_TAB_STAR", "MSG_PARTNER_TAB_SKILL",
             "MSG_PARTNER_TAB_FOLLOWER"]
tabs = obj("Tabs", (445, 120, 0), [], [
    obj("Tab%d" % i, (0, -i * 64, 0),
        [sprite("tab", 58, 60, 40, "Sliced"), collider(58, 60),
         {"type": "UIToggle", "group": 31, "checkSprite": {"ref": "Tabs/Tab%d/On" % i}, "value": i == 0}],
        [obj("On", (0, 0, 0), [sprite("tab_on", 58, 60, 41, "Sliced")]),
         obj("Text", (0, 0, 0), [label(TAB_TEXTS[i], 16, 42, 50, 56, CREAM, "Center")]),
         obj("TabHint%d" % i, (22, 22, 0), [sprite("red_dot", 16, 16, 43)], active=False)])
    for i in range(5)
])
tab_mark = obj("TabMarkHolder", (445, -210, 0), [], [obj("TabMark", (0, 0, 0), [sprite("badge", 20, 20, 43)])],
               active=False)

list_area = obj("ListArea", (-330, -10, 0), [sprite("strip", 270, 570, 10, "Sliced")], [
    obj("ListPanel", (0, 0, 0), [{"type": "Panel", "depth": 44, "clipping": "SoftClip", "clipRange": [0, 0, 250, 550]},
                                 {"type": "UIScrollView", "movement": "Vertical",
                                  "verticalScrollBar": {"ref": "ListArea/ScrollBar"}}],
        [grid("List", (0, 220, 0), 240, 105, vertical=True, sorted_=True)]),
    obj("ScrollBar", (128, 0, 0), [sprite("bar_bg", 10, 540, 11, "Sliced"),
                                  {"type": "UIScrollBar", "foreground": {"ref": "ListArea/ScrollBar/Thumb"},
                                   "value": 0}],
        [obj("Thumb", (0, 0, 0), [sprite("bar_fill", 10, 80, 12, "Sliced")])]),
])

model_area = obj("ModelArea", (150, 0, 0), [], [
    obj("Dragon", (0, 40, 0), [texture(220, 220, 12)]),
    obj("ModelHolder", (0, -40, -50)),
    # The weapon, gem and soul buttons in a row above the attributes, where no page's content reaches.
    obj("WeaponButtonHolder", (-290, 183, 0), [], [
        obj("WeaponButton", (0, 0, 0), [sprite("button_blue", 90, 40, 20, "Sliced"), collider(90, 40),
                                        message("OnWeaponClick")],
            [obj("WeaponText", (0, 0, 0), [label("MSG_PARTNER_WEAPON", 16, 22, 80, 30, CREAM, "Center")])]),
        obj("NewWeapon", (40, 16, 0), [sprite("red_dot", 16, 16, 24)], active=False),
    ]),
    obj("GemButton", (-194, 183, 0), [sprite("button_blue", 90, 40, 20, "Sliced"), collider(90, 40),
                                      message("OpenGemPanel")],
        [obj("GemText", (0, 0, 0), [label("MSG_PARTNER_GEMS", 16, 22, 80, 30, CREAM, "Center")])]),
    obj("SoulButton", (-98, 183, 0), [sprite("button_blue", 90, 40, 20, "Sliced"), collider(90, 40),
                                       message("OpenSoulPanel")],
        [obj("SoulText", (0, 0, 0), [label("MSG_WUHUN_TITLE", 16, 22, 80, 30, CREAM, "Center")])]),
    obj("NewMark", (60, 60, 0), [sprite("badge", 24, 24, 30)], active=False),
])

children = [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (0, 0, 0), [texture(940, 620, 1)]),
    obj("Caption", (0, 295, 0), [label("MSG_PARTNER_MENU_TITLE", 26, 50, 300, 34, GOLD, "Center")]),
    list_area, model_area, header, stats, relations, promotion_page, level_page, star_page, skill_page,
    follower_page, tabs, tab_mark,
    obj("StarTab", (445, -260, 0), [sprite("shengxingBlack", 48, 32, 40, "Sliced")], [
        obj("StarTabSelect", (0, 0, 0), [sprite("shengxingChioce", 48, 32, 41, "Sliced")])]),
    obj("FollowerOf", (150, 240, 0), [label("", 16, 30, 300, 22, GREY, "Center")]),
    obj("FollowerTypeMark", (300, 240, 0), active=False),
    obj("Blocker", (0, 0, -200), [sprite("white", 960, 640, 90, color="00000001"), collider(960, 640)],
        active=False),
    button("CloseButton", (400, 290, 0), "Close", "MSG_BOX_CLOSE", 110, 44, 20),
    # The side panels: the general's details, its skills and its look, and the high-level panel.
    obj("SideButtons", (90, 292, 0), [], [
        button(name, (i * 62, 0, 0), fn, text, 58, 32, 15, 20, look="button_blue")
        for i, (name, fn, text) in enumerate([
            ("ExtraViewButton", "OnExtraViewClick", "MSG_PARTNER_EXTRA_VIEW"),
            ("SubMenuButton0", "OpenSubMenuMode0", "MSG_PARTNER_SUBMENU_BUTTON_0"),
            ("SubMenuButton1", "OpenSubMenuMode1", "MSG_PARTNER_SUBMENU_BUTTON_1"),
            ("HighLevelButton", "OpenHighLevelPanel", "MSG_PARTNER_HIGH_LEVEL")])]),
    obj("Spares", (0, 0, 0), [], spare, active=False),
]

slots = lambda f: ["FollowerPage/Slot%d/%s%d" % (i, f, i) for i in range(3)]
sprites = [
    "Header/Type", *["Header/Stars/S%d" % i for i in range(7)], "Header/ExpBar", "StarPage/StarBlock/StarBar",
    *slots("Button"), "ModelArea/WeaponButtonHolder/WeaponButton", "Blocker", "Header/Aptitude",
    "StarPage/StarFrame", "PromotionPage/Promotion/CoinIcon", "FollowerPage/FollowerBg",
    *["FollowerPage/Slot%d/DestinedHolder%d/Destined%d/DestinedMark%d" % (i, i, i, i) for i in range(3)],
    "Header/Title", "StarTab",
    "StarTab/StarTabSelect", spare_ref(), "TabMarkHolder/TabMark",
]
follower_labels = []
for i in range(3):
    follower_labels += ["FollowerPage/Slot%d/FollowerName%d" % (i, i), "FollowerPage/Slot%d/AddType%d" % (i, i),
                        "FollowerPage/Slot%d/AddValue%d" % (i, i)]
labels = [
    "Header/Name", spare_ref(), "Header/LevelText", "Header/ExpText", "Attributes/Speed", "Attributes/Stat9",
    "Attributes/Stat1", "Attributes/Stat5", *["Relations/Relation%d" % i for i in range(6)], "Relations/RelationCount",
    "StarPage/StarBlock/Fragments", spare_ref(), "StarPage/StarCost/StepNeed", "StarPage/StarCost/StepCoins",
    "StarPage/StarBlock/StarMax", "FollowerOf", spare_ref(), *follower_labels, "SkillPage/SkillPoints",
    "PromotionPage/Promotion/PromoteLevel", "PromotionPage/Promotion/PromoteCoins",
    *["StarPage/Gains/Gain%d" % i for i in range(5)],
    *["FollowerPage/Slot%d/DestinedHolder%d/Destined%d/DestinedName%d" % (i, i, i, i) for i in range(3)],
    *["FollowerPage/Slot%d/DestinedHolder%d/Destined%d/DestinedTag%d" % (i, i, i, i) for i in range(3)],
    *["FollowerPage/Slot%d/DestinedTip%d" % (i, i) for i in range(3)],
]
objects = ["Spares"] * 58
fixed = {
    1: "ModelArea/ModelHolder", 2: "PromotionPage", 3: "LevelPage", 4: "Header", 5: "StarPage", 7: "StarPage/StarPoints",
    8: "StarPage/StarLines", 9: "Relations", 10: "StarPage/StarCost", 23: "FollowerPage", 24: "SkillPage",
    36: "ModelArea/WeaponButtonHolder/NewWeapon", 37: "Attributes", 41: "ModelArea/NewMark",
    42: "PromotionPage/PromoteButton", 46: "PromotionPage/PromoteHint", 47: "StarPage/StarUpHint",
    48: "PromotionPage/Promotion", 50: "StarPage/StarUpButton", 52: "StarPage/StarSkills",
    53: "StarPage/StarBlock", 56: "FollowerTypeMark", 57: "Tabs",
}
for i in range(3):
    fixed[12 + 3 * i] = "FollowerPage/Slot%d" % i
    fixed[13 + 3 * i] = "FollowerPage/Slot%d/Lock%d" % (i, i)
    fixed[14 + 3 * i] = "FollowerPage/Slot%d/Empty%d" % (i, i)
    fixed[32 + i] = "FollowerPage/Slot%d/Filled%d" % (i, i)
    fixed[38 + i] = "FollowerPage/Slot%d/Filled%d/Holder%d" % (i, i, i)
    fixed[43 + i] = "FollowerPage/Slot%d/DestinedHolder%d/Destined%d" % (i, i, i)
for i in range(5):
    fixed[26 + i] = "Tabs/Tab%d/TabHint%d" % (i, i)
for k in range(58):
    objects[k] = fixed[k] if k in fixed else spare_ref()
grids = ["ListArea/ListPanel/List", "PromotionPage/Promotion/Materials", "LevelPage/ExpItems",
         "SkillPage/SkillArea/SkillRows", "Header/Level", "Header/Power"]
texs = ["StarPage/StarPicture", "Background", "ModelArea/Dragon", "StarPage/StarDragon"]

assert len(sprites) == 27 and len(labels) == 48, (len(sprites), len(labels))
menu = obj("PanelPartnerMenu", (0, 0, 0), [
    {"type": "Panel", "depth": 40}, collider(960, 640),
    {"type": "QoScirptBehaviour", "scriptFileName": "PanelPartnerMenu", "scriptUpdateFPS": 10, "sprites": refs(sprites),
     "labels": refs(labels), "gameObjects": refs(objects), "grids": refs(grids), "texs": refs(texs)},
], children)
save("PanelPartnerMenu", menu)

# ---------------- OnePartnerRow ----------------
# The quality frame, its background and diamonds come from the battle atlas (the promotion grade's bands).
def battle_sprite(name, w, h, depth, kind=None):
    return dict(sprite(name, w, h, depth, kind), atlas="BattleUi")


row = obj("OnePartnerRow", (0, 0, 0), [
    collider(236, 98), {"type": "UIToggle", "group": 32, "checkSprite": {"ref": "On"}},
    {"type": "QoScirptBehaviour", "scriptFileName": "OnePartnerCell",
     "sprites": refs(["Bg", "On", "Type", *["Stars/S%d" % i for i in range(7)], "Lineup", "Hint", "Frame",
                      "QualityBg", *["Diamonds/D%d" % i for i in range(5)], "Arrow"]),
     "labels": refs(["Name"]), "texs": refs(["Head"]), "grids": refs(["Level"]), "gameObjects": refs(["Diamonds"])},
], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 236, 98, 50, "Sliced")]),
    obj("On", (0, 0, 0), [sprite("row_on", 236, 98, 51, "Sliced"),
                          {"type": "TweenScale", "from": [1, 1, 1], "to": [1.03, 1.06, 1], "duration": 0.6,
                           "style": "PingPong"}]),
    obj("QualityBg", (-70, 0, 0), [battle_sprite("bg6", 80, 80, 52, "Sliced")]),
    obj("Head", (-70, 0, 0), [texture(76, 76, 53)]),
    obj("Frame", (-70, 0, 0), [battle_sprite("Frame0", 86, 86, 54, "Sliced")]),
    obj("Diamonds", (-70, -36, 0), [], [obj("D%d" % i, ((i - 2) * 13, 0, 0), [battle_sprite("zuan1", 12, 14, 58)],
                                            active=False) for i in range(5)], active=False),
    obj("Arrow", (100, -2, 0), [sprite("select_arrow", 26, 26, 58)], active=False),
    obj("Type", (-100, 30, 0), [sprite("type1", 22, 22, 55)]),
    # The name ends left of the line-up mark at the top right; a long one (with its grade) shrinks to fit.
    obj("Name", (28, 24, 0), [label("", 20, 55, 104, 26, GOLD, "Center")]),
    obj("LevelText", (-12, 2, 0), [label("Lv", 16, 55, 30, 20, CREAM)]),
    digits("Level", (10, 2, 0), 3, 14, 20, 55),
    obj("Stars", (-6, -32, 0), [], [obj("S%d" % i, (i * 18, 0, 0), [sprite("star", 16, 16, 55)]) for i in range(7)]),
    obj("Lineup", (98, 34, 0), [sprite("active", 28, 28, 56)], active=False),
    obj("Hint", (108, 40, 0), [sprite("red_dot", 16, 16, 57)], active=False),
])
save("OnePartnerRow", row)

# ---------------- OnePartnerSkill ----------------
skill = obj("OnePartnerSkill", (0, 0, 0), [
    collider(290, 70),
    {"type": "QoScirptBehaviour", "scriptFileName": "OnePartnerSkill",
     "sprites": refs(["Badge", "Bg"]), "texs": refs(["Icon", "EffectPicture"]),
     "labels": refs(["Name", "Spare", "Level", "UpgradeBlock/Cost/CostText", "LockText", "Combined"]),
     "gameObjects": refs(["Lock", "Combined", "UpgradeBlock", "UpgradeBlock/UpgradeButton", "UpgradeBlock/Cost"])},
], [
    obj("Bg", (0, 0, 0), [sprite("skillbg", 290, 70, 50, "Sliced")]),
    obj("Icon", (-108, 0, 0), [texture(56, 56, 52)]),
    obj("Badge", (-130, 24, 0), [sprite("OuYi", 28, 28, 54)]),
    # The upgrade effect seen through the particle render texture: its window is the picture's scale.
    obj("EffectPicture", (-108, 0, 0), [texture(1, 1, 58)], active=False, scale=(160, 120, 1)),
    # The texts start a little right of the icon (its right edge is at -80), the combined level after the name.
    obj("Name", (0, 16, 0), [label("", 18, 54, 140, 24, GOLD, "Left")]),
    obj("Spare", (0, 0, 0), [label("", 12, 54, 10, 10)], active=False),
    obj("Level", (-30, -12, 0), [label("", 16, 54, 80, 22, CREAM, "Left")]),
    obj("Lock", (-108, 0, 0), [sprite("btLock", 28, 28, 55)], active=False),
    obj("LockText", (20, -12, 0), [label("", 14, 54, 180, 20, GREY, "Left")]),
    obj("Combined", (76, 16, 0), [label("", 14, 54, 120, 20, "9CC8FF", "Left")], active=False),
    obj("UpgradeBlock", (92, 0, 0), [], [
        obj("Cost", (0, -20, 0), [sprite("coin", 18, 18, 54)], [
            obj("CostText", (44, 0, 0), [label("", 14, 54, 60, 20, CREAM, "Left")])]),
        # A tap rises one level; held, the row goes on rising every half second until released.
        obj("UpgradeButton", (20, 12, 0), [sprite("button", 70, 32, 54, "Sliced"), collider(70, 32),
                                           message("Upgrade"),
                                           {"type": "UIButtonMessage", "functionName": "StartRepeatUpgrade",
                                            "trigger": "OnPress", "target": {"ref": "."}},
                                           {"type": "UIButtonMessage", "functionName": "StopRepeatUpgrade",
                                            "trigger": "OnRelease", "target": {"ref": "."}}],
            [obj("UpgradeText", (0, 0, 0), [label("MSG_PARTNER_SKILL_UPGRADE", 14, 56, 64, 26, CREAM, "Center")])]),
    ]),
])
save("OnePartnerSkill", skill)

# ---------------- OneSkillFloatText ----------------
# A risen skill's effect in words: rises from its row and fades.
save("OneSkillFloatText", obj("OneSkillFloatText", (0, 0, 0), [], [
    obj("Text", (0, 0, 0), [label("", 16, 70, 260, 24, "7CFC7C", "Center"),
                            {"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 50, 0], "duration": 1.2},
                            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.6, "delay": 0.9}]),
]))

# ---------------- PopupAttributeCompare ----------------
NAMES = ["MSG_PARTNER_STAT1", "MSG_PARTNER_STAT3", "MSG_PARTNER_STAT5", "MSG_PARTNER_STAT7", "MSG_PARTNER_STAT9"]
rows = []
for i, caption in enumerate(NAMES):
    y = 80 - i * 36
    rows += [obj("Caption%d" % i, (-170, y, 0), [label(caption, 18, 92, 90, 26, GREY, "Left")]),
             obj("Before%d" % i, (-40, y, 0), [label("", 18, 92, 110, 26, CREAM, "Center")]),
             obj("Arrow%d" % i, (40, y, 0), [label(">", 18, 92, 30, 26, GOLD, "Center")]),
             obj("After%d" % i, (120, y, 0), [label("", 18, 92, 110, 26, "9CFF8A", "Center")])]
compare = obj("PopupAttributeCompare", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640),
    {"type": "QoScirptBehaviour", "scriptFileName": "PopupAttributeCompare",
     "labels": refs(["Before%d" % i for i in range(5)] + ["After%d" % i for i in range(5)] +
                    ["GradeBefore", "GradeAfter", "TextBefore", "TextAfter"])},
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 89, color="00000090")]),
    obj("Window", (0, 0, 0), [sprite("panel_bg", 460, 360, 90, "Sliced")]),
    obj("Caption", (0, 150, 0), [label("MSG_PARTNER_PROMOTE_RESULT", 24, 92, 300, 30, GOLD, "Center")]),
    obj("GradeBefore", (-40, 116, 0), [label("", 20, 92, 90, 26, CREAM, "Center")]),
    obj("GradeAfter", (120, 116, 0), [label("", 20, 92, 90, 26, "9CFF8A", "Center")], active=False),
    *rows,
    obj("TextBefore", (0, -110, 0), [label("", 12, 92, 420, 18, GREY, "Center")], active=False),
    obj("TextAfter", (0, -128, 0), [label("", 12, 92, 420, 18, GREY, "Center")], active=False),
    button("CloseButton", (0, -150, 0), "Close", "MSG_BOX_CLOSE", 120, 40, 18, 94),
])
save("PopupAttributeCompare", compare)
with open(os.path.join(OUT, "package.json"), "w") as f:
    f.write('{"version": 1}\n')
