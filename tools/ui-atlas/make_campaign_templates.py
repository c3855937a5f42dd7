#!/usr/bin/env python3
"""Writes the campaign's UI templates (content/packages/Interface/campaign/*.prefab.json): the chapter selection and
its cards, the chapter pager with its pages and stage nodes, the two stage pop-ups, the sweep results and their row,
the chest pop-up, the new-chapter notice, the star-gift row, the three-pip stars, the talk bubble and the relic
dungeon. Each widget list is in the order the panel's roles name. Deterministic; run it again after a change here."""
import json
import os
import sys

from widget_parts import button, clicker, grid, label, node, panel, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/campaign")
C = "ChapterCommon"
H = "HomeUi"
T = {}


def cs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=C, **kw)


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def tween_position(start, end, duration):
    return {"type": "TweenPosition", "from": list(start), "to": list(end), "duration": duration, "enabled": False}


def closer(pos):
    return hs("CloseButton", pos, "button", 48, 48, 30, sliced=True, extra=clicker(48, 48, "Close"),
              children=[label("X", (0, 0, 0), "X", 26, 40, 40, 31, effect="3A1408")])


# ---- the entrance: a strip of chapter cards and the elite and hard buttons ----
T["PanelChapterSelect"] = panel("PanelChapterSelect", 30, (960, 640), {
    "texs": ["Background"],
    "grids": ["Strip/Cards"],
    "gameObjects": ["Strip", "Buttons", "Buttons/Elite", "Buttons/Hard"],
}, [
    texture("Background", (0, 0, 0), 960, 640, 1),
    hs("TitlePlate", (0, 282, 0), "strip", 300, 48, 3, sliced=True),
    label("Title", (0, 282, 0), "MSG_CAMPAIGN_TITLE", 30, 280, 40, 4, effect="3A1408", color="FFE6A0"),
    node("Strip", (0, 20, 0), [{"type": "Panel", "depth": 34, "clipping": "SoftClip", "clipRange": [0, 0, 940, 420]},
                               {"type": "UIScrollView", "movement": "Horizontal"}],
         [node("Cards", (-300, 0, 0), [{"type": "UIGrid", "cellWidth": 300}])]),
    node("Buttons", (0, -250, 0), children=[
        button("Elite", (-230, 0, -1), "MSG_CAMPAIGN_ELITE", "OnEliteButton", w=200, h=60, size=24),
        button("Hard", (0, 0, -1), "MSG_CAMPAIGN_HARD", "OnHardButton", w=200, h=60, spr="button_blue", size=24),
        button("Relic", (230, 0, -1), "MSG_CAMPAIGN_RELIC", "OnRelicButton", w=200, h=60, size=24),
    ]),
    closer((440, 282, 0)),
])

# ---- a chapter card ----
T["PanelChapterMap"] = panel("PanelChapterMap", 0, (260, 380), {
    "sprites": ["Body", "TitlePlate", "Line", "NumberBg", "Digits/Digit0", "Digits/Digit1", "StarIcon", "Frame",
                "NameLine", "Gift/Box"],
    "labels": ["ChapterText", "ChapterName", "BossName", "Stars"],
    "texs": ["Portrait"],
    "gameObjects": ["Gift"],
}, [
    cs("Body", (0, 0, 0), "chapter0", 250, 370, 21, sliced=True),
    # The portrait sits under the chapter's name and its line, which the card places over its upper half.
    cs("Frame", (0, -36, 0), "row_bg", 150, 150, 22, sliced=True, color="FFFFFF60"),
    texture("Portrait", (0, -36, 0), 130, 130, 23),
    cs("TitlePlate", (0, 150, 0), "title0", 210, 44, 24, sliced=True),
    label("ChapterText", (-10, 150, -30), "", 24, 190, 30, 26, effect="2A1408"),
    cs("NameLine", (-10, 89, -20), "title0", 180, 8, 24, sliced=True),
    label("ChapterName", (-10, -100, -30), "", 26, 220, 32, 26, effect="2A1408"),
    label("BossName", (0, -132, 0), "", 18, 220, 24, 26, effect="2A1408", color="F0E0C0"),
    cs("NumberBg", (-95, 150, 0), "numberBg0", 44, 44, 25),
    node("Digits", (-95, 150, 0), children=[hs("Digit0", (-8, 0, 0), "0", 14, 22, 27),
                                            hs("Digit1", (8, 0, 0), "1", 14, 22, 27)]),
    hs("Line", (0, -116, 0), "strip", 200, 4, 24, sliced=True),
    hs("StarIcon", (-50, -160, 0), "star", 22, 22, 26),
    label("Stars", (0, -160, 0), "0/15", 20, 90, 24, 26, effect="2A1408"),
    node("Gift", (66, -115, 0), children=[cs("Box", (0, -45, 0), "fubenGiftH", 48, 40, 27)]),
], script="PanelChapterMap", cell=True)
T["PanelChapterMap"]["root"]["components"].insert(1, {"type": "UIButtonMessage", "functionName": "OnPanelClick",
                                                      "target": {"ref": "."}})

# ---- the chapter pager ----
gift_groups = [node("Gift%d" % n, (150 + 110 * (n - 1), -268, 0), children=[
    cs("GiftSprite%d" % n, (0, 0, -1), "chapterGiftH", 52, 44, 40, extra=clicker(56, 48, ["OpenGift1", "OpenGift2",
                                                                                           "OpenLastGift"][n - 1])),
    label("Threshold%d" % n, (0, -30, 0), "", 18, 60, 22, 41, effect="2A1408")]) for n in (1, 2, 3)]
T["PanelCampaignChapters"] = panel("PanelCampaignChapters", 38, None, {
    "sprites": ["Back/Background", "Gift1/GiftSprite1", "Gift2/GiftSprite2", "Gift3/GiftSprite3", "Clearance/Dot",
                "EliteGift/EliteGiftSprite", "Prev/Dot", "Next/Dot"],
    "labels": ["Title", "Lock/LockText", "Gift1/Threshold1", "Gift2/Threshold2", "Gift3/Threshold3",
               "NormalBar/Stars", "NextLock", "EliteBar/Stars", "Clearance/Progress"],
    "texs": ["Clearance/Icon", "Back/Frame"],
    "gameObjects": ["Prev", "Next", "Lock", "NormalBar/Slider", "Drag", "Gift1", "Gift2", "Gift3", "Modes",
                    "Clearance", "Drag/Pages", "EliteBar/Slider", "EliteGift", "NormalBar", "EliteBar", "ChestDot"],
}, [
    # Backgrounds under the pages, the pages under the pager's own widgets.
    # The backgrounds take the presses the pages and widgets leave, so nothing under the screen is reached.
    node("Back", (0, 0, 0), [{"type": "Panel", "depth": 36}, {"type": "BoxCollider", "size": [960, 640, 0]}], [
        cs("Background", (0, 0, 0), "jybg", 960, 640, 1, sliced=True, active=False),
        texture("Frame", (0, 0, 0), 960, 640, 2)]),
    # Above the chapter selection's strip (34), which stays open under the pager.
    node("Drag", (0, 10, 0), [{"type": "Panel", "depth": 37, "clipping": "SoftClip", "clipRange": [0, 0, 940, 520]}],
         [node("Pages", (0, 0, 0))]),
    hs("TitlePlate", (0, 288, 0), "strip", 360, 46, 40, sliced=True),
    label("Title", (0, 288, 0), "", 28, 340, 36, 41, effect="3A1408", color="FFE6A0"),
    cs("Prev", (-440, 10, 0), "arrow_left", 40, 60, 40, extra=clicker(60, 80, "PrevChapter"),
       children=[hs("Dot", (14, 24, 0), "red_dot", 16, 16, 42, active=False)]),
    cs("Next", (440, 10, 0), "arrow_right", 40, 60, 40, extra=clicker(60, 80, "NextChapter"),
       children=[hs("Dot", (-14, 24, 0), "red_dot", 16, 16, 42, active=False)]),
    node("Lock", (440, -50, 0), active=False, children=[
        label("LockText", (0, 0, 0), "", 16, 120, 40, 41, effect="2A1408", color="FF8080")]),
    label("NextLock", (380, 60, 0), "", 16, 160, 24, 41, effect="2A1408", color="FFC080", active=False),
    hs("BarPlate", (-160, -268, 0), "panel_bg", 560, 62, 38, sliced=True),
    node("NormalBar", (-250, -268, 0), children=[
        node("Slider", (0, 0, 0), [{"type": "UIProgressBar", "foreground": {"ref": "NormalBar/Slider/Fill"},
                                    "value": 0.1}],
             [cs("Back", (0, 0, 0), "slider_bg", 300, 20, 40, sliced=True),
              cs("Fill", (-150, 0, 0), "slider_fill", 300, 20, 41, sliced=True, pivot="Left")]),
        hs("StarIcon", (-170, 0, 0), "star", 26, 26, 42),
        label("Stars", (0, 0, 0), "0/0", 18, 120, 22, 43, effect="2A1408")]),
    node("EliteBar", (-250, -268, 0), active=False, children=[
        node("Slider", (0, 0, 0), [{"type": "UIProgressBar", "foreground": {"ref": "EliteBar/Slider/Fill"},
                                    "value": 0.1}],
             [cs("Back", (0, 0, 0), "slider_bg", 300, 20, 40, sliced=True),
              cs("Fill", (-150, 0, 0), "slider_fill", 300, 20, 41, sliced=True, pivot="Left")]),
        hs("StarIcon", (-170, 0, 0), "star", 26, 26, 42),
        label("Stars", (0, 0, 0), "0/0", 18, 120, 22, 43, effect="2A1408")]),
] + gift_groups + [
    node("EliteGift", (150, -268, 0), active=False, children=[
        cs("EliteGiftSprite", (0, 0, -1), "chapterGiftH", 52, 44, 40, extra=clicker(56, 48, "OpenLastGift"))]),
    node("ChestDot", (-420, -236, 0), active=False, children=[
        hs("Dot", (0, 0, 0), "red_dot", 18, 18, 44),
        cs("Chest", (0, -26, -1), "fubenGiftH", 44, 36, 43, extra=clicker(50, 44, "ClaimChapterChest"))]),
    node("Clearance", (-400, 240, 0), children=[
        texture("Icon", (0, 0, -1), 56, 56, 40),
        node("Hit", (0, 0, -2), clicker(60, 60, "OpenClearanceReward")),
        hs("Dot", (22, 22, 0), "red_dot", 16, 16, 42, active=False),
        label("Progress", (0, -36, 0), "", 16, 100, 20, 41, effect="2A1408")]),
    node("Modes", (300, 240, 0), active=False, children=[
        button("NormalMode", (-60, 0, -1), "MSG_CAMPAIGN_NORMAL", "SwitchToNormal", w=110, h=44, size=20),
        button("EliteMode", (60, 0, -1), "MSG_CAMPAIGN_ELITE", "SwitchToElite", w=110, h=44, spr="button_blue",
               size=20)]),
    closer((440, 288, 0)),
])

# ---- a chapter's page: the stage nodes of the three modes ----
T["PanelChapterWorldMap"] = panel("PanelChapterWorldMap", 0, None, {
    "texs": ["NormalBg", "EliteLayer/EliteBg", "HardLayer/HardBg"],
    "gameObjects": ["Normal", "EliteLayer", "EliteLayer/Nodes", "EliteLayer/Dots", "Decoration", "HardLayer",
                    "HardLayer/Nodes", "HardLayer/Dots"],
}, [
    texture("NormalBg", (0, 0, 0), 940, 520, 1),
    node("Decoration", (0, 0, 0), children=[
        hs("Ribbon", (0, 230, 0), "strip", 400, 10, 2, sliced=True)]),
    node("Normal", (0, 0, -5)),
    node("EliteLayer", (0, 0, -5), [tween_position((0, 640, 5), (0, 0, 5), 0.3)], [
        texture("EliteBg", (0, 0, 0), 940, 520, 3),
        node("Dots", (0, 0, -1)),
        node("Nodes", (0, 0, -2))], active=False),
    node("HardLayer", (0, 0, -5), [tween_position((0, 640, 5), (0, 0, 5), 0.3)], [
        texture("HardBg", (0, 0, 0), 940, 520, 3),
        node("Dots", (0, 0, -1)),
        node("Nodes", (0, 0, -2))], active=False),
], cell=True)

# ---- three stars ----
T["OneThreePipIndicator"] = panel("OneThreePipIndicator", 0, None, {
    "sprites": ["Pip0", "Pip1", "Pip2"]}, [
    cs("Pip%d" % i, (-22 + 22 * i, 0, 0), "pip_off", 20, 20, 12) for i in range(3)], cell=True)

# ---- a stage node ----
pips = node("Pips", (0, -70, -1), [{"type": "QoScirptBehaviour", "scriptFileName": "OneThreePipIndicator",
                                    "sprites": [{"ref": "Pips/Pip0"}, {"ref": "Pips/Pip1"}, {"ref": "Pips/Pip2"}]}],
            [cs("Pip%d" % i, (-22 + 22 * i, 0, 0), "pip_off", 20, 20, 32) for i in range(3)])
T["PanelFuBenStageMap"] = panel("PanelFuBenStageMap", 0, (110, 110), {
    "sprites": ["Frame", "Glow", "Chest/ChestSprite", "Target/Mark", "Shadow", "Pips/Pip0", "Pips/Pip1", "Pips/Pip2",
                "Badge", "Picture", "HardBg"],
    "labels": ["NameWithPos", "Target/TargetText", "StageName", "Badge/Ordinal"],
    "texs": ["Head/HeadTexture"],
    "gameObjects": ["Pips", "Head", "Chest", "Target", "Route", "New"],
}, [
    cs("Glow", (0, 0, 2), "yellowlight", 150, 150, 21),
    cs("HardBg", (5, -20, 0), "dyBG", 110, 110, 22, active=False),
    cs("Shadow", (0, -38, 1), "dot", 60, 14, 22, color="00000060"),
    cs("Frame", (0, 0, 0), "boxLJY", 96, 96, 23),
    cs("Picture", (0, 0, -1), "1", 100, 80, 24),
    node("Head", (0, 0, -2), [tween_position((-4, 65, 0), (-4, 50, 0), 0.8)],
         [texture("HeadTexture", (0, 0, 0), 72, 72, 25)]),
    pips,
    cs("Badge", (-62, 0, -3), "numberBadge", 32, 32, 33,
       children=[label("Ordinal", (0, 0, 0), "", 16, 30, 20, 34, effect="3A1408")]),
    label("StageName", (0, -100, -3), "", 18, 160, 24, 34, effect="2A1408"),
    label("NameWithPos", (0, -92, -3), "", 17, 170, 24, 34, effect="2A1408", active=False),
    node("Target", (20, -45, -3), active=False, children=[
        cs("Mark", (0, 0, 0), "targetMark", 130, 26, 35, sliced=True),
        label("TargetText", (0, 0, -1), "", 14, 124, 20, 36)]),
    node("Route", (0, 0, 0)),
    cs("New", (40, 48, -3), "new", 44, 24, 36, active=False,
       children=[label("NewText", (0, 0, -1), "NEW", 14, 40, 20, 37)]),
    node("Chest", (50, 50, -5), active=False, children=[
        cs("ChestSprite", (0, 0, 0), "fubenGiftH", 48, 40, 38, extra=clicker(52, 44, "OnChestClick"))]),
], cell=True)

T["OneChapterDot"] = panel("OneChapterDot", 0, None, {}, [cs("Dot", (0, 0, 0), "dot", 12, 12, 4)], cell=True)
T["OneNpcTalk"] = panel("OneNpcTalk", 0, None, {"labels": ["Text"]}, [
    cs("Bubble", (0, 0, 0), "bubble", 160, 48, 40, sliced=True),
    label("Text", (0, 0, -1), "", 16, 150, 40, 41, color="3A2A1A")], cell=True)

# ---- the normal stage pop-up ----
stars3 = [hs("Star%d" % i, (-40 + 40 * i, 0, 0), "star", 34, 34, 45) for i in range(3)]
T["PanelStageDetail"] = panel("PanelStageDetail", 60, (760, 520), {
    "labels": ["Name", "Desc", "Target", "Cost/CostValue", "Pos", "Recommend", "RecommendCompanion"],
    "sprites": ["Stars/Star0", "Stars/Star1", "Stars/Star2"],
    "texs": ["MiniMap", "Portrait", "Paper", "Frame"],
    "grids": ["Drops"],
    "gameObjects": ["SweepOnce", "SweepTen"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090"),
    texture("Frame", (0, 0, 1), 760, 520, 1),
    texture("Paper", (0, 0, 0), 720, 480, 2),
    hs("Plate", (0, 0, 0), "panel_bg", 720, 480, 3, sliced=True, color="F3E6C8FF"),
    hs("NamePlate", (0, 222, 0), "strip", 320, 46, 40, sliced=True),
    label("Name", (0, 222, -1), "", 28, 300, 36, 42, effect="3A1408", color="FFE6A0"),
    cs("PosBadge", (-300, 222, 0), "numberBadge", 36, 36, 41),
    label("Pos", (-300, 222, -1), "", 20, 80, 28, 42, effect="3A1408"),
    texture("MiniMap", (-200, 100, 0), 300, 160, 41),
    texture("Portrait", (-260, -60, 0), 110, 110, 42),
    node("Stars", (-200, 190, 0), children=stars3),
    label("Desc", (150, 150, 0), "", 18, 380, 80, 43, align="Left", effect="2A1408"),
    label("TargetTitle", (150, 90, 0), "MSG_STAGE_TARGET", 18, 380, 24, 43, align="Left", color="FFD080",
          effect="2A1408"),
    label("Target", (150, 64, 0), "", 18, 380, 24, 43, align="Left", effect="2A1408"),
    node("Cost", (150, 30, 0), children=[
        label("CostTitle", (-110, 0, 0), "MSG_STAGE_COST", 18, 160, 24, 43, align="Left", effect="2A1408"),
        hs("StaminaIcon", (0, 0, 0), "stamina", 24, 24, 43),
        label("CostValue", (40, 0, 0), "", 18, 60, 24, 43, align="Left", effect="2A1408")]),
    label("DropsTitle", (150, -4, 0), "MSG_STAGE_DROPS", 18, 380, 24, 43, align="Left", color="FFD080",
          effect="2A1408"),
    grid("Drops", (-20, -60, 0), 96, 96, 5),
    label("Recommend", (-50, -150, 0), "", 16, 560, 40, 43, align="Left", effect="2A1408", color="C0F0FF"),
    label("RecommendCompanion", (-171, 10, -15), "MSG_STAGE_RECOMMEND_TITLE", 16, 200, 24, 43, align="Left",
          effect="2A1408", active=False),
    button("Fight", (250, -200, -1), "MSG_STAGE_FIGHT", "OnFight", w=160, h=56, size=24),
    button("SweepOnce", (-200, -200, -1), "MSG_STAGE_SWEEP_ONCE", "OnSweepOnce", w=160, h=56, spr="button_blue",
           size=22),
    button("SweepTen", (20, -200, -1), "MSG_STAGE_SWEEP_TEN", "OnSweepTen", w=160, h=56, spr="button_blue", size=22),
    closer((350, 230, -2)),
])

# ---- the elite and hard stage pop-up ----
T["PanelChapterStages"] = panel("PanelChapterStages", 60, (760, 520), {
    "labels": ["Info/Name", "Info/Cost/CostValue", "Info/Attempts", "Info/PrevHint", "Info/Unused", "Info/Kind"],
    "texs": ["MiniMap", "Head", "Frame"],
    "sprites": ["Info/Stars/Star0", "Info/Stars/Star1", "Info/Stars/Star2", "Info/LockA", "Info/LockB",
                "Info/OpenMark"],
    "grids": ["Info/Drops"],
    "gameObjects": ["Prev", "Next", "BossBadge", "Info/Open/SweepOnce", "Info/Open/SweepMany", "Info/Open",
                    "Info/Locked", "Info", "BossGlow"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090"),
    texture("Frame", (0, 0, 1), 760, 520, 1),
    hs("Paper", (0, 0, 0), "panel_bg", 720, 480, 2, sliced=True),
    cs("BossGlow", (-200, 60, 0), "yellowlight", 240, 240, 39, active=False),
    texture("Head", (-200, 60, 0), 140, 140, 41),
    texture("MiniMap", (-200, -120, 0), 260, 120, 41),
    hs("BossBadge", (-280, 150, -1), "badge", 60, 30, 43, active=False,
       children=[label("BossText", (0, 0, -1), "BOSS", 16, 56, 24, 44)]),
    cs("Prev", (-350, 0, -1), "arrow_left", 40, 60, 44, extra=clicker(60, 80, "ShowPrevStage")),
    cs("Next", (350, 0, -1), "arrow_right", 40, 60, 44, extra=clicker(60, 80, "ShowNextStage")),
    node("Info", (150, 0, -1), [tween_position((0, -200, -1), (0, 0, -1), 0.25)], [
        label("Name", (0, 210, 0), "", 26, 320, 34, 45, effect="3A1408", color="FFE6A0"),
        label("Kind", (0, 178, 0), "", 16, 320, 22, 45, effect="2A1408", color="FFD080"),
        node("Stars", (0, 146, 0), children=[hs("Star%d" % i, (-40 + 40 * i, 0, 0), "star", 30, 30, 45)
                                             for i in range(3)]),
        cs("LockA", (-120, 146, 0), "lock", 28, 28, 45),
        cs("LockB", (120, 146, 0), "lock", 28, 28, 45),
        cs("OpenMark", (120, 146, 0), "star_on", 24, 24, 45, active=False),
        node("Cost", (0, 110, 0), children=[
            label("CostTitle", (-90, 0, 0), "MSG_STAGE_COST", 18, 140, 24, 45, align="Left", effect="2A1408"),
            hs("StaminaIcon", (0, 0, 0), "stamina", 24, 24, 45),
            label("CostValue", (40, 0, 0), "", 18, 60, 24, 45, align="Left", effect="2A1408")]),
        label("AttemptsTitle", (-60, 80, 0), "MSG_STAGE_ATTEMPTS", 18, 160, 24, 45, align="Left", effect="2A1408"),
        label("Attempts", (80, 80, 0), "", 18, 100, 24, 45, align="Left", effect="2A1408"),
        label("PrevHint", (0, 50, 0), "", 16, 320, 24, 45, effect="2A1408"),
        label("Unused", (0, 30, 0), "", 14, 10, 10, 45, active=False),
        label("DropsTitle", (0, 20, 0), "MSG_STAGE_DROPS", 18, 320, 24, 45, color="FFD080", effect="2A1408"),
        grid("Drops", (-96, -40, 0), 96, 96, 3),
        node("Open", (0, -190, 0), children=[
            button("Fight", (110, 0, -1), "MSG_STAGE_FIGHT", "OnFight", w=110, h=52, size=22),
            button("SweepOnce", (-110, 0, -1), "MSG_STAGE_SWEEP_ONCE", "OnSweepOnce", w=110, h=52, spr="button_blue",
                   size=20),
            button("SweepMany", (0, 0, -1), "MSG_STAGE_SWEEP_MANY", "OnSweepMany", w=110, h=52, spr="button_blue",
                   size=20),
            button("Reset", (110, 60, -1), "MSG_STAGE_RESET", "OfferReset", w=110, h=44, size=18)]),
        node("Locked", (0, -190, 0), active=False, children=[
            label("LockedText", (0, 0, 0), "MSG_STAGE_LOCKED", 20, 320, 30, 45, color="FF8080", effect="2A1408")]),
    ]),
    closer((350, 230, -2)),
])

# ---- sweep results ----
T["PanelStageSweep"] = panel("PanelStageSweep", 80, (700, 560), {
    "labels": ["Title"],
    "grids": ["List/Rows"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0"),
    hs("Bg", (0, 0, 0), "panel_bg", 680, 560, 1, sliced=True),
    hs("TitlePlate", (0, 250, 0), "strip", 300, 44, 3, sliced=True),
    label("Title", (0, 250, -1), "", 26, 280, 34, 4, effect="3A1408", color="FFE6A0"),
    node("List", (0, 20, 0), [{"type": "Panel", "depth": 84, "clipping": "SoftClip", "clipRange": [0, 0, 640, 400]}],
         [node("Rows", (0, 80, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 175, "cellWidth": 620},
                                     tween_position((0, 80, 0), (0, 255, 0), 0.3)])]),
    button("SpeedUp", (-220, -235, -1), "MSG_SWEEP_SPEED_UP", "SpeedUp", w=150, h=50, spr="button_blue", size=20),
    button("Again", (0, -235, -1), "MSG_SWEEP_AGAIN", "SweepAgain", w=150, h=50, size=20),
    button("Done", (220, -235, -1), "MSG_SWEEP_CLOSE", "Close", w=150, h=50, size=20),
])

T["OneSweepRow"] = panel("OneSweepRow", 0, None, {
    "labels": ["Round", "Coins", "Exp"],
    "grids": ["Items"],
}, [
    cs("Bg", (0, 0, 0), "row_bg", 620, 165, 1, sliced=True),
    label("Round", (0, 60, -1), "", 22, 300, 28, 3, effect="3A1408", color="FFE6A0"),
    hs("CoinIcon", (-260, 24, -1), "coin", 24, 24, 3),
    label("Coins", (-180, 24, -1), "", 18, 120, 24, 3, align="Left", color="5A3A1A"),
    label("Exp", (60, 24, -1), "", 18, 220, 24, 3, align="Left", color="5A3A1A"),
    grid("Items", (-240, -40, -1), 96, 96, 6),
], cell=True)

# ---- chest and star-gift pop-up ----
T["PopupChestRewards"] = panel("PopupChestRewards", 90, (520, 380), {
    "labels": ["Title", "Condition", "Claim/ClaimText"],
    "grids": ["Items"],
    "gameObjects": ["Claim", "Claimed"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090"),
    hs("Bg", (0, 0, 0), "panel_bg", 500, 360, 1, sliced=True),
    hs("TitlePlate", (0, 150, 0), "strip", 280, 44, 3, sliced=True),
    label("Title", (0, 150, -1), "", 24, 260, 32, 4, effect="3A1408", color="FFE6A0"),
    label("Condition", (0, 100, -1), "", 18, 440, 28, 4, effect="2A1408"),
    grid("Items", (-96, 10, -1), 96, 96, 3),
    button("Claim", (0, -130, -1), "MSG_CHEST_CLAIM", "Claim", w=160, h=52, size=22),
    label("Claimed", (0, -130, -1), "MSG_CHEST_CLAIMED", 20, 200, 30, 4, color="A0FFA0", effect="2A1408",
          active=False),
    closer((230, 160, -2)),
])

# ---- the new chapter notice ----
T["PanelNewChapterOpen"] = panel("PanelNewChapterOpen", 95, (960, 640), {"labels": ["Banner/Name"]}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000070"),
    node("Banner", (0, 40, 0), [{"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.35,
                                  "enabled": False}], [
        cs("Glow", (0, 0, 1), "yellowlight", 600, 300, 3),
        cs("Plate", (0, 0, 0), "chapter1", 520, 90, 4, sliced=True),
        label("Caption", (0, 70, -1), "MSG_NEW_CHAPTER_OPEN", 24, 400, 30, 6, effect="3A1408", color="FFE6A0"),
        label("Name", (0, 0, -1), "", 32, 500, 44, 6, effect="3A1408", color="FFFFFF")]),
], script="PanelNewChapterOpen")
T["PanelNewChapterOpen"]["root"]["components"].insert(2, {"type": "UIButtonMessage", "functionName": "Close",
                                                          "target": {"ref": "."}})

T["OneChapterStarGift"] = panel("OneChapterStarGift", 0, None, {
    "labels": ["Slot%d/Text" % i for i in range(5)],
    "gameObjects": ["Slot%d" % i for i in range(5)],
}, [node("Slot%d" % i, (-160 + 80 * i, 0, 0), children=[
    cs("Chest", (0, 10, 0), "chapterGiftH", 44, 36, 12),
    label("Text", (0, -20, -1), "", 16, 70, 20, 13, effect="2A1408")]) for i in range(5)], cell=True)

# ---- the relic dungeon: the relic chapter rows on the left, the chosen chapter and its battles on the right ----
RELIC_BATTLES = 3  # the stack's battles of a weapon type


def relic_battle(n):
    # One battle of the chosen chapter: its name, the shards a fight wins and its fight button.
    return node("Battle%d" % n, (0, 40 - 70 * (n - 1), 0), children=[
        cs("Plate", (0, 0, 0), "bgGrey1", 296, 64, 5, sliced=True),
        label("Name", (-95, 0, -1), "", 20, 100, 28, 7, effect="2A1408", color="FFE6A0"),
        hs("ShardFrame", (-12, 0, -1), "head_frame", 54, 54, 6, sliced=True),
        texture("Shard", (-12, 0, -1), 46, 46, 7),
        label("Reward", (42, 0, -1), "", 18, 56, 26, 8, effect="2A1408"),
        button("Fight", (106, 0, -1), "MSG_RELIC_DUNGEON_FIGHT", "OnFight", w=80, h=44, size=20)])


T["PanelRelicDungeon"] = panel("PanelRelicDungeon", 60, (760, 520), {
    "labels": ["Title", "Choice/Name", "Choice/OpenTime", "Choice/State", "Pick", "Choice/Count"],
    "texs": ["Choice/Relic"],
    "grids": ["Rows"],
    "gameObjects": ["Choice", "Choice/Battles"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090"),
    hs("Bg", (0, 0, 0), "panel_bg", 740, 500, 1, sliced=True),
    hs("TitlePlate", (0, 222, 0), "strip", 320, 46, 3, sliced=True),
    label("Title", (0, 222, -1), "MSG_RELIC_DUNGEON_TITLE", 28, 300, 36, 4, effect="3A1408", color="FFE6A0"),
    cs("ListBg", (-180, -20, 0), "bgGrey1", 340, 400, 2, sliced=True),
    grid("Rows", (-180, 120, -1), 300, 100, vertical=True, sorted_=True),
    hs("ChoiceBg", (190, -20, 0), "plate", 320, 400, 2, sliced=True, color="F3E6C8E8"),
    node("Choice", (190, 0, -1), children=[
        hs("RelicFrame", (-95, 130, 0), "head_frame", 96, 96, 5, sliced=True),
        texture("Relic", (-95, 130, -1), 80, 80, 6),
        label("Name", (45, 155, -1), "", 24, 190, 32, 6, effect="3A1408", color="FFE6A0"),
        label("OpenTime", (45, 122, -1), "", 16, 190, 24, 6, effect="2A1408"),
        label("State", (45, 92, -1), "", 20, 190, 28, 6, effect="2A1408"),
        node("Battles", (0, 0, 0), children=[relic_battle(n) for n in range(1, RELIC_BATTLES + 1)]),
        label("CountText", (-95, -180, -1), "MSG_RELIC_DUNGEON_COUNT", 20, 90, 28, 6, effect="2A1408",
              color="FFE6A0"),
        button("Minus", (-20, -180, -1), "-", "OnCountDown", w=48, h=44, spr="button_blue", size=26),
        label("Count", (40, -180, -1), "1", 24, 60, 30, 7, effect="2A1408"),
        button("Plus", (100, -180, -1), "+", "OnCountUp", w=48, h=44, spr="button_blue", size=26)], active=False),
    label("Pick", (190, -20, -1), "MSG_RELIC_DUNGEON_PICK", 22, 280, 30, 6, effect="2A1408", color="FFE6A0"),
    closer((350, 230, -2)),
])

# ---- the campaign's effects (their names are localised texts; the current chapter's is named by the code) ----
EFFECTS = {}


def pulse(name, spr, w, h, scale, seconds, depth, color=None, pos=(0, 0, 0)):
    return {"root": {"name": name, "position": list(pos), "children": [
        cs("Glow", (0, 0, 0), spr, w, h, depth, color=color,
           extra=[{"type": "TweenScale", "from": [1, 1, 1], "to": [scale, scale, 1], "duration": seconds,
                   "style": "PingPong"}])]}}


EFFECTS["UI_Chapter_eff.P"] = pulse("UI_Chapter_eff.P", "yellowlight", 300, 420, 1.06, 0.8, 20, color="FFE08080")
EFFECTS["UI_ChapterGift_eff"] = pulse("UI_ChapterGift_eff", "yellowlight", 90, 90, 1.25, 0.5, 39)
EFFECTS["UI_StageChest_eff"] = pulse("UI_StageChest_eff", "yellowlight", 70, 70, 1.3, 0.5, 37)
EFFECTS["UI_GuideArrow_eff"] = {"root": {"name": "UI_GuideArrow_eff", "children": [
    cs("Arrow", (0, 0, 0), "arrow_left", 40, 60, 60,
       extra=[{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 16, 0], "duration": 0.5, "style": "PingPong"}])]}}
EFFECTS["UI_GuidedFight_eff"] = pulse("UI_GuidedFight_eff", "yellowlight", 140, 140, 1.6, 0.4, 40)
EFFECT_OUT = os.path.join(os.path.dirname(__file__), "../../content/packages/Effect/effects")
for name, doc in EFFECTS.items():
    with open(os.path.join(EFFECT_OUT, name + ".prefab.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")

write_templates(OUT, T)
