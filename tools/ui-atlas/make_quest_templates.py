#!/usr/bin/env python3
"""Writes the quest panel's UI templates (content/packages/Interface/campaign/): PanelDailyQuest with its two tabs,
the activity bar and its four chests, OneDailyQuestRow, the chest preview PopupQuestChest, and the goals pop-up
PopupQuestGoals with its counter quest rows OneQuestClaimRow and bit quest rows OneQuestRewardRow. Each widget list is in
the order the panel's roles name. Deterministic; run it again after a change here."""
import os
import sys

from widget_parts import button, clicker, fill_from_left, grid, label, node, panel, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/campaign")
C = "ChapterCommon"
H = "HomeUi"
T = {}


def cs(name, pos, spr, w, h, depth, atlas=C, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=atlas, **kw)


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def closer(pos, depth=60):
    return hs("CloseButton", pos, "button", 48, 48, depth, sliced=True, extra=clicker(48, 48, "Close"),
              children=[label("X", (0, 0, 0), "X", 26, 40, 40, depth + 1, effect="3A1408")])


def list_view(name, pos, clip, rows_at, depth):
    return node(name, pos, [{"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": list(clip)},
                            {"type": "UIScrollView", "movement": "Vertical"}],
                [node("Rows", rows_at, [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 108,
                                         "cellWidth": 700, "sorted": True}])])


# ---- the quest panel ----
BAR_X, BAR_W = -40, 400
THRESHOLDS = (30, 60, 90, 120)
chests = [node("Chest%d" % n, (BAR_X - BAR_W / 2 + BAR_W * t / 120.0, 212, -2), children=[
    node("Glow", (0, 0, 1), active=False, children=[cs("GlowSprite", (0, 0, 0), "yellowlight", 84, 84, 55)]),
    cs("Box", (0, 0, 0), "greyH", 48, 40, 57, extra=clicker(56, 48, "OnChestPreview%d" % n)),
    hs("Mark", (18, 16, -1), "red_dot", 16, 16, 58, active=False),
    label("Threshold", (0, -30, 0), str(t), 16, 50, 20, 58, effect="2A1408")]) for n, t in enumerate(THRESHOLDS, 1)]

T["PanelDailyQuest"] = panel("PanelDailyQuest", 50, (960, 640), {
    "labels": ["Title", "ClaimButton/ClaimText", "PointsCaption", "ChestsCaption", "Bar/Points"] +
              ["Chest%d/Threshold" % n for n in (1, 2, 3, 4)],
    "texs": ["Background"],
    "grids": ["DailyContent/DailyView/Rows", "GrowthContent/GrowthView/Rows"],
    "gameObjects": ["DailyContent/DailyView", "ClaimButton", "Bar/Slider", "GrowthContent/GrowthView", "Tabs",
                    "DailyContent", "GrowthContent", "Tabs/DailyTab", "ClaimButton/Mark"] +
                   ["Chest%d/Glow" % n for n in (1, 2, 3, 4)],
    "sprites": ["Tabs/GrowthTab", "Tabs/DailyTab/Dot", "Tabs/DailyTab", "Tabs/GrowthTab/Dot"] +
               ["Chest%d/Box" % n for n in (1, 2, 3, 4)] + ["HiddenMark"] +
               ["Chest%d/Mark" % n for n in (1, 2, 3, 4)],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Background", (0, 0, 1), 940, 620, 1),
    hs("Plate", (60, -40, 0), "panel_bg", 760, 500, 2, sliced=True, color="F3E6C8F0"),
    hs("TitlePlate", (0, 286, 0), "strip", 320, 46, 40, sliced=True),
    label("Title", (0, 286, -1), "MSG_QUEST_TITLE", 28, 300, 36, 41, effect="3A1408", color="FFE6A0"),
    node("Tabs", (-390, 120, 0), children=[
        hs("DailyTab", (0, 0, 0), "button_blue", 150, 64, 42, sliced=True, extra=clicker(150, 64, "ShowDailyTab"),
           children=[label("DailyText", (0, 0, -1), "MSG_QUEST_TAB_DAILY", 24, 140, 32, 43, effect="2A1408"),
                     hs("Dot", (64, 24, -1), "red_dot", 18, 18, 44, active=False)]),
        hs("GrowthTab", (0, -84, 0), "button", 150, 64, 42, sliced=True, extra=clicker(150, 64, "ShowGrowthTab"),
           children=[label("GrowthText", (0, 0, -1), "MSG_QUEST_TAB_GROWTH", 24, 140, 32, 43, effect="2A1408"),
                     hs("Dot", (64, 24, -1), "red_dot", 18, 18, 44, active=False)])]),
    label("PointsCaption", (-370, 224, -1), "MSG_QUEST_POINTS", 20, 130, 26, 45, effect="2A1408",
          color="FFE6A0"),
    node("Bar", (BAR_X, 212, -1), children=[
        node("Slider", (0, 0, 0), [{"type": "UIProgressBar", "foreground": {"ref": "Bar/Slider/Fill"}, "value": 0}],
             [cs("Back", (0, 0, 0), "slider_bg", BAR_W, 18, 50, sliced=True),
              cs("Fill", (-BAR_W / 2, 0, 0), "slider_fill", BAR_W, 18, 51, sliced=True)]),
        label("Points", (-330 - BAR_X, -14, -1), "0", 22, 80, 26, 53, effect="2A1408", color="9CFF8A")]),
] + chests + [
    label("ChestsCaption", (180, 246, -1), "MSG_QUEST_CHESTS", 16, 160, 22, 45, effect="2A1408",
          color="FFE6A0"),
    hs("ClaimButton", (330, 212, -3), "button", 120, 46, 56, sliced=True, extra=clicker(120, 46, "OnClaimChests"),
       children=[label("ClaimText", (0, 0, -1), "MSG_QUEST_CHEST_CLAIM", 20, 110, 30, 57, effect="3A1408"),
                 hs("Mark", (52, 18, -1), "red_dot", 16, 16, 58, active=False)]),
    hs("HiddenMark", (0, 0, 0), "red_dot", 2, 2, 3, active=False),
    node("DailyContent", (60, 0, 0), children=[list_view("DailyView", (0, 20, -5), (-25, -72, 720, 355),
                                                           (-25, 52, 0), 52)]),
    node("GrowthContent", (60, -25, 0), active=False,
         children=[list_view("GrowthView", (0, 0, -5), (-25, -30, 720, 440), (-25, 136, 0), 52)]),
    hs("GoalsButton", (-390, -60, -3), "button", 150, 56, 42, sliced=True, extra=clicker(150, 56, "OpenGoals"),
       children=[label("GoalsText", (0, 0, -1), "MSG_QUEST_GOALS", 22, 140, 30, 43, effect="2A1408")]),
    closer((440, 286, -2)),
])

# ---- the goals pop-up and its rows ----
T["PopupQuestGoals"] = panel("PopupQuestGoals", 95, (960, 640), {
    "grids": ["CounterView/Rows", "BitView/Rows"],
    "labels": ["Title"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Bg", (0, 0, 1), "panel_bg", 900, 580, 1, sliced=True),
    hs("TitlePlate", (0, 262, 0), "strip", 300, 44, 3, sliced=True),
    label("Title", (0, 262, -1), "MSG_QUEST_GOALS_TITLE", 26, 280, 34, 4, effect="3A1408", color="FFE6A0"),
    label("CounterCaption", (-210, 218, -1), "MSG_QUEST_GOALS_COUNTERS", 20, 300, 26, 4, effect="2A1408",
          color="FFE6A0"),
    label("BitCaption", (230, 218, -1), "MSG_QUEST_GOALS_FIRSTS", 20, 300, 26, 4, effect="2A1408", color="FFE6A0"),
    node("CounterView", (-210, -20, -5), [{"type": "Panel", "depth": 97, "clipping": "SoftClip",
                                           "clipRange": [0, 0, 440, 440]},
                                          {"type": "UIScrollView", "movement": "Vertical"}],
         [node("Rows", (0, 170, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 104,
                                      "cellWidth": 430, "sorted": True}])]),
    node("BitView", (230, -20, -5), [{"type": "Panel", "depth": 97, "clipping": "SoftClip",
                                       "clipRange": [0, 0, 420, 440]},
                                      {"type": "UIScrollView", "movement": "Vertical"}],
         [node("Rows", (0, 170, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 104,
                                      "cellWidth": 410, "sorted": True}])]),
    closer((430, 262, -2), depth=10),
])

stars = [cs("Star%d" % i, (-180 + 20 * i, -36, -2), "star_on", 20, 20, 5) for i in range(5)]
T["OneQuestClaimRow"] = panel("OneQuestClaimRow", 0, None, {
    "labels": ["Name", "Desc", "Progress", "Reward5", "Reward6", "Button/Caption"],
    "sprites": ["Star%d" % i for i in range(5)] + ["Button/Face", "Claimed", "Bar/Fill"],
    "gameObjects": ["Button"],
}, [
    cs("Back", (0, 0, 0), "bgLight1", 420, 96, 1, sliced=True),
    label("Name", (-90, 30, -2), "", 20, 200, 26, 4, align="Left", effect="2A1408", color="FFE6A0"),
    label("Desc", (-80, 6, -2), "", 15, 220, 22, 4, align="Left", effect="2A1408"),
] + stars + [
    node("Bar", (-20, -14, -2), children=[
        cs("Back", (0, 0, 0), "slider_bg", 180, 14, 4, sliced=True),
        node("Fill", (-90, 0, -1), [{"type": "UISprite", "atlas": C, "sprite": "slider_fill", "width": 180,
                                   "height": 14, "depth": 5, "spriteType": "Filled", "fillDirection": "Horizontal",
                                   "fillAmount": 0}])]),
    label("Progress", (-20, -14, -3), "", 14, 160, 18, 6, effect="2A1408"),
    label("Reward5", (0, -36, -2), "", 14, 110, 18, 4, align="Left", effect="2A1408", color="9CFF8A"),
    label("Reward6", (110, -36, -2), "", 14, 110, 18, 4, align="Left", effect="2A1408", color="9CFF8A"),
    cs("Claimed", (150, 0, -3), "wasGet", 72, 40, 7, atlas="ItemsUi", active=False),
    node("Button", (150, 8, -3), [{"type": "BoxCollider", "size": [110, 46, 0]},
                                   {"type": "UIButtonMessage", "functionName": "OnButton", "target": {"ref": "."}},
                                   {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
         [cs("Face", (0, 0, 0), "bt3", 110, 40, 5, atlas="ItemsUi", sliced=True),
          label("Caption", (0, 0, -1), "", 18, 100, 26, 6, effect="2A1408")]),
], cell=True)

T["OneQuestRewardRow"] = panel("OneQuestRewardRow", 0, None, {
    "labels": ["Name", "Desc"],
    "texs": ["Icon"],
    "grids": ["Rewards"],
    "sprites": ["Stamp"],
    "gameObjects": ["ClaimButton"],
}, [
    cs("Back", (0, 0, 0), "bgLight1", 400, 96, 1, sliced=True),
    cs("IconBack", (-160, 0, -1), "bgLight2", 72, 72, 2, sliced=True),
    texture("Icon", (-160, 0, -2), 60, 60, 3),
    label("Name", (-10, 30, -2), "", 20, 180, 26, 4, align="Left", effect="2A1408", color="FFE6A0"),
    label("Desc", (0, 6, -2), "", 15, 200, 22, 4, align="Left", effect="2A1408"),
    grid("Rewards", (-95, -26, -2), 44),
    cs("Stamp", (140, 0, -3), "cantGet", 72, 40, 7, atlas="ItemsUi"),
    node("ClaimButton", (140, 0, -3), [{"type": "BoxCollider", "size": [100, 44, 0]},
                                       {"type": "UIButtonMessage", "functionName": "OnClaim",
                                        "target": {"ref": "."}},
                                       {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
         [cs("Face", (0, 0, 0), "bt5", 100, 44, 5, atlas="ItemsUi", sliced=True),
          label("Caption", (0, 0, -1), "MSG_QUEST_CAPTION_CLAIM", 18, 90, 26, 6, effect="2A1408")], active=False),
], cell=True)

# ---- a quest row ----
T["OneDailyQuestRow"] = panel("OneDailyQuestRow", 0, None, {
    "sprites": ["Button/ButtonSprite", "ClaimEffect/Glow", "Back1", "Back2"],
    "labels": ["Name", "Desc", "Activity", "Progress", "Button/Caption"],
    "texs": ["Icon"],
    "grids": ["Rewards"],
    "gameObjects": ["ClaimEffect", "Button"],
}, [
    cs("Back1", (0, 0, 0), "bgGrey1", 700, 100, 1, sliced=True),
    cs("Back2", (-300, 0, -1), "bgGrey2", 84, 84, 2, sliced=True),
    texture("Icon", (-300, 0, -2), 72, 72, 3),
    label("Name", (-148, 28, -2), "", 22, 200, 28, 4, align="Left", effect="2A1408", color="FFE6A0"),
    label("Desc", (-118, 0, -2), "", 16, 260, 24, 4, align="Left", effect="2A1408"),
    label("Activity", (-148, -28, -2), "", 16, 200, 22, 4, align="Left", effect="2A1408", color="9CFF8A"),
    label("Progress", (160, 30, -2), "", 18, 120, 24, 4, effect="2A1408"),
    grid("Rewards", (20, -14, -2), 70),
    node("ClaimEffect", (270, 0, -1), active=False,
         children=[cs("Glow", (0, 0, 0), "yellowlight", 170, 90, 3)]),
    node("Button", (270, 0, -3), [{"type": "BoxCollider", "size": [130, 51, 0]},
                                   {"type": "UIButtonMessage", "functionName": "OnButton", "target": {"ref": "."}},
                                   {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
         [cs("ButtonSprite", (0, 0, 0), "btRed", 130, 51, 5, sliced=True),
          label("Caption", (0, 0, -1), "", 20, 120, 30, 6, effect="2A1408")]),
], cell=True)

# ---- an activity chest's contents ----
T["PopupQuestChest"] = panel("PopupQuestChest", 90, (480, 320), {
    "labels": ["Title", "Condition"],
    "grids": ["Items"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090",
       extra=clicker(1400, 900, "Close")),
    hs("Bg", (0, 0, 0), "panel_bg", 460, 300, 1, sliced=True),
    hs("TitlePlate", (0, 124, 0), "strip", 260, 44, 3, sliced=True),
    label("Title", (0, 124, -1), "", 24, 240, 32, 4, effect="3A1408", color="FFE6A0"),
    label("Condition", (0, 76, -1), "", 18, 420, 28, 4, effect="2A1408"),
    grid("Items", (-50, -10, -1), 100, 100, 3),
    closer((210, 130, -2), depth=10),
])


for doc in T.values():
    fill_from_left(doc["root"])
write_templates(OUT, T)
