#!/usr/bin/env python3
"""Writes the repeatable modes' pop-ups and panels (content/packages/Interface/campaign/): the tower's sweep timer
PanelArenaTowerTimer and rank reward OneTowerRankReward, the challenge tiers PanelChallengeTiers with their
difficulty pop-up PopupChallengeLevels and rows OneChallengeLevel, the challenge result PanelChallengeResult, the
hall's score rewards PanelUndergroundHallRewards with rows OneUndergroundHallReward, the treasure seize's
PanelStoneBattle, OneStoneChapter, PanelStoneChapter, PanelStoneChapterMap, OneStoneLevel and PopupStoneChest, and
the shared PanelTitleTextPopup. Each widget list is in the order the panel's roles name.
Deterministic; run it again after a change here."""
import os
import sys

from widget_parts import write_templates, button, grid, label, node, panel, sprite, texture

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

C = "ChapterCommon"


def cs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=C, **kw)


# ---- the challenge tiers ----
def tier_button(t):
    # A checkbox: picture, frame, name, then the selected and unselected looks (children 3 and 4), its red dot.
    # The first tier starts ticked, so the tiers open on it.
    toggle = {"type": "UIToggle", "startsActive": True} if t == 1 else {"type": "UIToggle"}
    return node("Tier%d" % t, (0, 0, 0), [{"type": "BoxCollider", "size": [200, 90, 0]}, toggle], [
        cs("Icon", (-60, 0, -1), "boxH", 70, 70, 12),
        cs("Frame", (0, 0, 0), "row_bg", 200, 90, 10, sliced=True),
        label("Name", (30, 8, -2), "MSG_CHALLENGE_TIER_%d" % t, 22, 120, 30, 14, effect="2A1408"),
        cs("Selected", (0, 0, 1), "yellowlight", 220, 110, 9, active=False),
        hs("Unselected", (0, 0, 1), "strip", 200, 90, 9, sliced=True, color="FFFFFF40"),
        hs("RedDot", (90, 36, -3), "red_dot", 20, 20, 16, active=False),
    ])


T["PanelChallengeTiers"] = panel("PanelChallengeTiers", 55, (960, 640), tick=10, lists={
    "texs": ["Picture", "Band", "Background"],
    "grids": ["Tiers", "Drops"],
    "labels": ["Challenge/Tries/Value", "CoolDown/Value"] + ["Cover%d/Text" % t for t in range(1, 5)],
    "sprites": ["TitlePlate"] + ["Tiers/Tier%d/RedDot" % t for t in range(1, 5)]
               + ["Tiers/Tier%d/Icon" % t for t in range(1, 5)] + ["Tiers/Tier%d/Frame" % t for t in range(1, 5)],
    "gameObjects": ["Challenge", "CoolDown"] + ["Cover%d" % t for t in range(1, 5)],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Background", (0, 0, 1), 960, 640, 1),
    texture("Band", (110, -10, 0), 700, 520, 2),
    texture("Picture", (110, 60, -1), 640, 300, 3),
    hs("TitlePlate", (0, 286, 0), "strip", 320, 46, 40, sliced=True,
       children=[label("TitleText", (0, 0, -1), "MSG_CHALLENGE_TIERS", 28, 300, 36, 41, effect="3A1408",
                       color="FFE6A0")]),
    grid("Tiers", (-340, 165, -1), cell_h=110, vertical=True, children=[tier_button(t) for t in range(1, 5)]),
] + [node("Cover%d" % t, (-340, 165 - 110 * (t - 1), -4), children=[
    hs("Shade", (0, 0, 0), "panel_bg", 200, 90, 20, sliced=True, color="000000A0"),
    cs("Lock", (-60, 0, -1), "lock", 32, 32, 21),
    label("Text", (30, -30, -1), "", 16, 140, 22, 22, effect="2A1408", color="FFB0B0")], active=False)
    for t in range(1, 5)] + [
    label("DropsCaption", (110, -120, -1), "MSG_CHALLENGE_DROPS", 18, 200, 24, 30, effect="2A1408"),
    grid("Drops", (10, -175, -1), cell_w=90),
    node("Challenge", (330, -250, -2), children=[
        node("Tries", (-190, 0, 0), children=[
            label("Caption", (-50, 0, 0), "MSG_CHALLENGE_TRIES", 18, 100, 24, 30, effect="2A1408"),
            label("Value", (30, 0, 0), "", 20, 60, 24, 30, effect="2A1408", color="A0FFA0")]),
        button("ChallengeButton", (0, 0, 0), "MSG_CHALLENGE_GO", "OnChallenge", 150, 54, spr="btOrange", atlas=C)]),
    node("CoolDown", (330, -250, -2), active=False, children=[
        label("Caption", (-120, 0, 0), "MSG_CHALLENGE_COOLDOWN", 18, 100, 24, 30, effect="2A1408"),
        label("Value", (-30, 0, 0), "", 22, 80, 26, 30, effect="2A1408", color="FFB0B0")]),
    button("RankButton", (-120, -250, -2), "MSG_CHALLENGE_RANK", "OnRank", 110, 46),
    button("RuleButton", (10, -250, -2), "MSG_CHALLENGE_RULES", "OnRule", 110, 46),
    close_button((440, 286, -3)),
])

# ---- the difficulty pop-up and its rows ----
T["PopupChallengeLevels"] = panel("PopupChallengeLevels", 95, (560, 600), lists={
    "labels": ["TitlePlate/Title"],
    "grids": ["Rows"],
}, children=popup_frame(560, 600, "") + [
    label("Hint", (0, 236, -1), "MSG_CHALLENGE_LEVELS", 18, 300, 24, 4, effect="2A1408"),
    grid("Rows", (0, 185, -1), cell_h=78, vertical=True),
    close_button((256, 276, -3)),
])
T["OneChallengeLevel"] = panel("OneChallengeLevel", 0, (520, 72), lists={
    "texs": ["Difficulty", "DifficultyName", "Frame", "Kind"],
    "labels": ["Drop"],
    "sprites": ["Lock", "Next"],
    "gameObjects": ["SweepButton"],
}, children=[
    cs("Back", (0, 0, 1), "row_bg", 520, 72, 1, sliced=True),
    texture("Frame", (0, 0, 0), 1, 1, 2),
    texture("Difficulty", (-200, 0, 0), 64, 64, 3),
    texture("DifficultyName", (-110, 0, 0), 100, 40, 4),
    texture("Kind", (-20, 0, 0), 48, 48, 4),
    label("Drop", (90, 0, -1), "", 18, 170, 26, 5, effect="2A1408", color="FFE6A0"),
    cs("Lock", (-200, 0, -2), "lock", 32, 32, 6, active=False),
    cs("Next", (230, 24, -2), "star_on", 22, 22, 6, active=False),
    node("SweepButton", (205, 0, -2), active=False, children=[
        button("Button", (0, 0, 0), "MSG_CHALLENGE_SWEEP", "", 90, 44, size=18)]),
], cell=True)
sweep = T["OneChallengeLevel"]["root"]["children"][-1]["children"][0]
sweep["components"].append({"type": "UIButtonMessage", "functionName": "Sweep", "target": {"ref": "."}})
T["OneChallengeLevel"]["root"]["components"].insert(1, {"type": "UIButtonMessage", "functionName": "OnPanelClick",
                                                        "target": {"ref": "."}})

# ---- the shared title-and-text pop-up ----
T["PanelTitleTextPopup"] = panel("PanelTitleTextPopup", 100, (520, 400), lists={
    "labels": ["TitlePlate/Title", "Text"],
}, children=popup_frame(520, 400, "") + [
    label("Text", (0, -10, -1), "", 18, 460, 280, 4, align="Left", effect="2A1408"),
    close_button((236, 176, -3)),
])

# ---- the challenge result ----
T["PanelChallengeResult"] = panel("PanelChallengeResult", 120, (1400, 900), lists={
    "texs": ["Circle"],
    "labels": ["Percent", "Score/Value", "Caption", "Level/Value"],
    "grids": ["Letters", "Rewards"],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000B0"),
    hs("Bg", (0, 0, 0), "panel_bg", 700, 460, 1, sliced=True),
    texture("Circle", (-180, 40, -1), 220, 220, 3),
    label("Percent", (-180, 40, -2), "", 40, 200, 50, 5, effect="3A1408", color="FFE6A0"),
    label("Caption", (0, 200, -1), "MSG_CHALLENGE_RESULT", 30, 400, 40, 5, effect="3A1408", color="FFE6A0"),
    node("Score", (120, 110, -1), children=[
        label("Caption", (-60, 0, 0), "MSG_CHALLENGE_SCORE", 20, 100, 26, 5, effect="2A1408"),
        label("Value", (40, 0, 0), "", 22, 120, 26, 5, effect="2A1408", color="FFE6A0")]),
    node("Level", (120, 70, -1), children=[
        label("Caption", (-60, 0, 0), "MSG_CHALLENGE_LEVEL", 20, 100, 26, 5, effect="2A1408"),
        label("Value", (40, 0, 0), "", 22, 120, 26, 5, effect="2A1408", color="FFE6A0")]),
    grid("Letters", (270 - 320, 0, -1), cell_w=64, children=[
        texture("Letter%d" % i, (0, 0, 0), 60, 60, 6) for i in range(3)]),
    label("RewardsCaption", (0, -90, -1), "MSG_CHALLENGE_REWARDS", 18, 200, 24, 5, effect="2A1408"),
    grid("Rewards", (-200, -150, -1), cell_w=80),
    label("TapHint", (0, -210, -1), "MSG_CHALLENGE_TAP_CLOSE", 16, 300, 22, 5, effect="2A1408", color="C0C0C0"),
])
T["PanelChallengeResult"]["root"]["components"].insert(1, {"type": "UIButtonMessage", "functionName": "OnPanelClick",
                                                           "target": {"ref": "."}})

# ---- the hall's score rewards ----
T["OneUndergroundHallReward"] = panel("OneUndergroundHallReward", 0, None, lists={
    "labels": ["Score"],
    "grids": ["Items"],
    "gameObjects": ["ClaimButton", "Claimed", "NotReached"],
}, children=[
    cs("Back", (0, 0, 1), "row_bg", 170, 340, 1, sliced=True),
    label("Score", (0, 146, -1), "", 18, 160, 24, 3, effect="2A1408", color="FFE6A0"),
    grid("Items", (0, 100, -1), cell_h=62, vertical=True),
    node("ClaimButton", (0, -140, -2), active=False, children=[
        button("Button", (0, 0, 0), "MSG_CHEST_CLAIM", "", 120, 44, spr="btOrange", atlas=C, size=18)]),
    label("Claimed", (0, -140, -2), "MSG_BOSS_CLAIMED", 18, 140, 26, 4, effect="2A1408", color="A0FFA0",
          active=False),
    label("NotReached", (0, -140, -2), "MSG_HALL_REWARD_NOT_REACHED", 16, 150, 24, 4, effect="2A1408",
          color="C0C0C0", active=False),
], cell=True)
claim = T["OneUndergroundHallReward"]["root"]["children"][3]["children"][0]
claim["components"].append({"type": "UIButtonMessage", "functionName": "Claim", "target": {"ref": "."}})

digits = [hs("D%d" % i, (22 * i, 0, 0), "0", 22, 30, 8) for i in range(6)]
T["PanelUndergroundHallRewards"] = panel("PanelUndergroundHallRewards", 80, (960, 640), lists={
    "grids": ["Scroll/Rows", "Detail/Totals"],
    "gameObjects": ["ScrollBar", "Detail", "Points/Digits"],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Bg", (0, 0, 1), "panel_bg", 900, 560, 1, sliced=True),
    hs("TitlePlate", (0, 256, 0), "strip", 300, 46, 40, sliced=True,
       children=[label("Title", (0, 0, -1), "MSG_UNDERGROUND_SCORE", 26, 280, 34, 41, effect="3A1408",
                       color="FFE6A0")]),
    node("Points", (-380, 200, -1), children=[
        label("Caption", (0, 0, 0), "MSG_UNDERGROUND_POINTS", 20, 120, 26, 10, effect="2A1408"),
        node("Digits", (70, 0, 0), children=digits)]),
    node("Scroll", (0, -10, -1), [{"type": "Panel", "depth": 82, "clipping": "SoftClip",
                                   "clipRange": [0, 0, 860, 350]}],
         [grid("Rows", (-345, 0, 0), cell_w=175)]),
    node("ScrollBar", (0, -210, -1), [{"type": "UIScrollBar", "foreground": {"ref": "ScrollBar/Thumb"},
                                       "value": 0}],
         [hs("Track", (0, 0, 0), "strip", 860, 14, 10, sliced=True),
          hs("Thumb", (0, 0, -1), "button", 120, 14, 11, sliced=True)]),
    button("DetailButton", (300, 200, -2), "MSG_HALL_REWARD_CLAIMED", "ShowDetail", 150, 44),
    node("Detail", (0, 0, -10), active=False, children=[
        hs("Shade", (0, 0, 0), "panel_bg", 700, 300, 3, sliced=True),
        label("Caption", (0, 110, -1), "MSG_HALL_REWARD_CLAIMED", 22, 300, 30, 5, effect="2A1408",
              color="FFE6A0"),
        grid("Totals", (-240, 20, -1), cell_w=96),
        button("HideButton", (0, -100, -2), "MSG_BOX_OK", "HideDetail", 140, 44)]),
    close_button((430, 256, -3)),
])

# ---- the treasure seize ----
T["PanelStoneBattle"] = panel("PanelStoneBattle", 60, (960, 640), tick=10, lists={
    "texs": ["Portrait", "Background"],
    "labels": ["Rank/Value", "Count/Value", "Reset/Price/Value", "Reset/Left"],
    "grids": ["Line/Nodes"],
    "gameObjects": ["TitlePlate", "Hidden", "Line"],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Background", (0, 0, 1), 960, 640, 1),
    hs("TitlePlate", (0, 286, 0), "strip", 320, 46, 40, sliced=True,
       children=[label("TitleText", (0, 0, -1), "MSG_STONE_TITLE_SEIZE", 28, 300, 36, 41, effect="3A1408",
                       color="FFE6A0")]),
    node("Hidden", (0, 0, 0), active=False),
    node("Line", (0, 20, -1), [{"type": "Panel", "depth": 62, "clipping": "SoftClip",
                               "clipRange": [0, 0, 940, 380]}, {"type": "UIScrollView", "movement": "Horizontal"}],
         [grid("Nodes", (-360, 0, 0), cell_w=240)]),
    hs("Info", (0, -250, 0), "panel_bg", 940, 110, 3, sliced=True),
    texture("Portrait", (-410, -250, -1), 80, 80, 5),
    node("Rank", (-270, -230, -1), children=[
        label("Caption", (-50, 0, 0), "MSG_STONE_MY_RANK", 18, 100, 24, 6, effect="2A1408"),
        label("Value", (40, 0, 0), "", 20, 100, 24, 6, effect="2A1408", color="FFE6A0")]),
    node("Count", (-270, -270, -1), children=[
        label("Caption", (-50, 0, 0), "MSG_STONE_COUNT", 18, 100, 24, 6, effect="2A1408"),
        label("Value", (40, 0, 0), "", 20, 100, 24, 6, effect="2A1408", color="FFE6A0")]),
    node("Reset", (170, -250, -1), children=[
        node("Price", (-110, 20, 0), children=[
            label("Caption", (-40, 0, 0), "MSG_STONE_RESET_PRICE", 18, 100, 24, 6, effect="2A1408"),
            label("Value", (50, 0, 0), "", 20, 80, 24, 6, effect="2A1408", color="FFE6A0")]),
        label("Left", (-110, -20, 0), "", 18, 220, 24, 6, effect="2A1408"),
        button("ResetButton", (60, 0, -1), "MSG_STONE_RESET", "ResetAttempts", 110, 46)]),
    button("RankButton", (330, -250, -2), "MSG_STONE_RANK", "ShowRank", 90, 46),
    button("RulesButton", (420, -250, -2), "MSG_CHALLENGE_RULES", "ShowRules", 80, 46),
    close_button((440, 286, -3)),
])
T["OneStoneChapter"] = panel("OneStoneChapter", 0, (220, 340), lists={
    "texs": ["Portrait", "Base"],
    "labels": ["Name"],
    "sprites": ["Stars/S0", "Stars/S1", "Stars/S2", "Stars/S3", "Stars/S4", "Cleared", "Current"],
    "gameObjects": ["Chest"],
}, children=[
    texture("Base", (0, -110, 1), 200, 80, 1),
    texture("Portrait", (0, 20, 0), 180, 260, 2),
    label("Name", (0, -140, -1), "", 18, 210, 24, 5, effect="2A1408", color="FFE6A0"),
    node("Stars", (-60, -110, -1), children=[cs("S%d" % i, (30 * i, 0, 0), "star_on", 26, 26, 6, active=False)
                                            for i in range(5)]),
    cs("Cleared", (60, 120, -2), "star_on", 40, 40, 7, active=False),
    cs("Current", (0, 0, 1), "yellowlight", 230, 330, 0, active=False),
    node("Chest", (0, 150, -2), active=False, children=[cs("Box", (0, 0, 0), "fubenGiftH", 60, 52, 8)]),
], cell=True)
T["OneStoneChapter"]["root"]["components"].insert(1, {"type": "UIButtonMessage", "functionName": "OnTap",
                                                      "target": {"ref": "."}})
T["PanelStoneChapter"] = panel("PanelStoneChapter", 65, (960, 640), lists={
    "labels": ["Bar/Stars", "TitlePlate/Title"],
    "sprites": ["Bar/Fill", "ChestAnim/Chest"],
    "gameObjects": ["ChestAnim", "NextButton", "Page", "Slide", "NewMarker"],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000C0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("TitlePlate", (0, 286, 0), "strip", 320, 46, 40, sliced=True,
       children=[label("Title", (0, 0, -1), "", 26, 300, 36, 41, effect="3A1408", color="FFE6A0")]),
    node("Page", (0, 0, -1)),
    node("Slide", (0, 0, -1)),
    node("Bar", (-300, -270, -2), children=[
        hs("Back", (55, 0, 0), "strip", 120, 30, 30, sliced=True),
        cs("Fill", (0, 0, -1), "slider_fill", 1, 1, 31),
        label("Stars", (140, 0, -1), "", 20, 60, 26, 32, effect="2A1408", color="FFE6A0")]),
    node("ChestAnim", (300, -260, -2), children=[
        cs("Chest", (0, 0, 0), "fubenGiftH", 70, 60, 33,
           extra=[{"type": "BoxCollider", "size": [80, 70, 0]},
                  {"type": "UIButtonMessage", "functionName": "ShowChestPreview", "target": {"ref": "."}}])]),
    button("NextButton", (420, -260, -3), "MSG_STONE_NEXT", "NextChapter", 110, 46),
    hs("NewMarker", (0, 230, -3), "red_dot", 22, 22, 34, active=False),
    close_button((440, 286, -3)),
])
for n in T["PanelStoneChapter"]["root"]["children"]:
    if n["name"] == "Bar":
        n["children"][1]["components"][0]["pivot"] = "Left"
T["PanelStoneChapterMap"] = panel("PanelStoneChapterMap", 0, None, lists={
    "texs": ["Map"],
    "sprites": ["Paths/P0", "Paths/P1", "Paths/P2", "Paths/P3"],
    "gameObjects": ["Anchors"] + ["Anchors/A%d" % i for i in range(1, 6)],
}, children=[
    texture("Map", (0, 0, 0), 900, 480, 1),
    node("Paths", (0, 0, -1), children=[
        cs("P%d" % i, (-300 + 150 * i + 75, (-60 if i % 2 else 60), 0), "slider_fill", 120, 10, 3, active=False)
        for i in range(4)]),
    node("Anchors", (0, 0, -2), children=[
        node("A%d" % (i + 1), (-300 + 150 * i, (60 if i % 2 else -60) + 0, 0)) for i in range(5)]),
], cell=True)
T["OneStoneLevel"] = panel("OneStoneLevel", 0, (110, 130), lists={
    "texs": ["Head"],
    "labels": ["Name"],
    "sprites": ["Done", "Next", "Game"],
}, children=[
    cs("Ring", (0, 10, 1), "boxH", 96, 96, 1),
    texture("Head", (0, 10, 0), 80, 80, 2),
    label("Name", (0, -52, -1), "", 16, 140, 22, 5, effect="2A1408", color="FFE6A0"),
    cs("Done", (30, 40, -2), "star_on", 30, 30, 6, active=False),
    cs("Next", (0, 10, 2), "yellowlight", 130, 130, 0, active=False),
    cs("Game", (-30, 40, -2), "lock", 24, 24, 6, active=False),
], cell=True)
T["OneStoneLevel"]["root"]["components"].insert(1, {"type": "UIButtonMessage", "functionName": "OnPanelClick",
                                                    "target": {"ref": "."}})
T["PopupStoneChest"] = panel("PopupStoneChest", 95, (480, 320), lists={
    "labels": ["TitlePlate/Title", "Condition"],
    "grids": ["Items"],
    "gameObjects": ["Claim"],
}, children=popup_frame(480, 320, "") + [
    label("Condition", (0, 80, -1), "", 18, 420, 28, 4, effect="2A1408"),
    grid("Items", (-100, 0, -1), cell_w=100),
    node("Claim", (0, -100, -1), children=[button("ClaimButton", (0, 0, 0), "MSG_CHEST_CLAIM", "Claim", 160, 50)]),
    close_button((216, 136, -3)),
])

write_templates(OUT, T)
