#!/usr/bin/env python3
"""Writes the world boss screen's and the challenge hub's UI templates (content/packages/Interface/campaign/): PanelWorldBoss with its map,
progress, countdowns, the sliding rank list and its two sub-panels (PanelWorldBossEntry, PanelWorldBossInfo), the
boss dot OneWorldBossEntry, the rank row OneWorldBossRank, the boss chest PopupWorldBossChest, and PanelChallengeHub
with its cards OneChallengeEntry. Each widget list is
in the order the panel's roles name. Deterministic; run it again after a change here."""
import os
import sys

from widget_parts import clicker, fill_from_left, grid, label, node, panel, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/campaign")
C = "ChapterCommon"
H = "HomeUi"
T = {}


def cs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=C, **kw)


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def text_button(name, pos, caption, function, w, h, depth, spr="button", atlas=H, label_name=None, active=True,
                target="."):
    return sprite(name, pos, spr, w, h, depth, atlas=atlas, sliced=True, extra=clicker(w, h, function, target),
                  active=active,
                  children=[label(label_name or name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                                  effect="3A1408")])


def behaviour(script, lists, tick=0):
    b = {"type": "QoScirptBehaviour", "scriptFileName": script}
    if tick:
        b["scriptUpdateFPS"] = tick
    for key, paths in lists.items():
        b[key] = [{"ref": p} for p in paths]
    return b


# ---- the screen ----
entry = node("Entry", (70, -225, -2), [behaviour("PanelWorldBossEntry", tick=10, lists={
    "texs": ["Entry/Head", "Entry/Map"],
    "gameObjects": ["Entry/Pay", "Entry/Challenge"],
    "sprites": ["Entry/Pay", "Entry/Claimed"],
    "labels": ["Entry/Pay/PayText"]})], [
    hs("Plate", (0, 0, 1), "panel_bg", 360, 150, 2, sliced=True),
    texture("Map", (-80, 0, 0), 180, 120, 45),
    texture("Head", (-80, 0, -1), 90, 90, 46),
    text_button("Pay", (90, 0, -2), "", "AskPayWait", 140, 46, 48, spr="btRed", atlas=C, active=False,
                target="Entry"),
    text_button("Challenge", (90, 0, -2), "MSG_BOSS_CHALLENGE", "OnChallenge", 140, 46, 48, spr="btOrange",
                atlas=C, active=False, target="Entry"),
    hs("Claimed", (90, 0, -2), "strip", 140, 40, 48, sliced=True, active=False,
       children=[label("ClaimedText", (0, 0, -1), "MSG_BOSS_CLAIMED", 18, 130, 30, 49, color="A0FFA0",
                       effect="2A1408")]),
])
info = node("Info", (-300, -225, -2), [behaviour("PanelWorldBossInfo", lists={
    "labels": ["Info/Percent", "Info/Name"],
    "gameObjects": ["Info/Health", "Info/Rewards"]})], [
    hs("Plate", (0, 0, 1), "panel_bg", 300, 150, 2, sliced=True),
    label("Name", (0, 52, -1), "", 24, 280, 30, 46, effect="3A1408", color="FFE6A0"),
    node("Health", (0, 20, -1), [{"type": "UIProgressBar", "foreground": {"ref": "Info/Health/Fill"}, "value": 0}],
         [cs("Back", (0, 0, 0), "slider_bg", 260, 20, 46, sliced=True),
          cs("Fill", (-130, 0, 0), "slider_fill", 260, 20, 47, sliced=True)]),
    label("Percent", (0, 20, -2), "0 %", 16, 120, 20, 48, effect="2A1408"),
    node("Rewards", (-100, -38, -1)),
])
T["PanelWorldBoss"] = panel("PanelWorldBoss", 50, (960, 640), tick=10, lists={
    "texs": ["Background"],
    "gameObjects": ["Title", "MapFrame/Map", "RankList", "Progress", "Info", "Progress/Slider", "MyDamage",
                    "EventTime", "Entry", "NextMark"],
    "grids": ["RankList/Rows"],
    "labels": ["RankList/Page", "Progress/Count", "MyDamage", "EventTime", "NextMark/Countdown"],
    "sprites": ["RankList/Arrow"],
}, children=[
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Background", (0, 0, 1), 960, 640, 1),
    hs("Title", (0, 286, 0), "strip", 320, 46, 40, sliced=True,
       children=[label("TitleText", (0, 0, -1), "MSG_BOSS_TITLE", 28, 300, 36, 41, effect="3A1408",
                       color="FFE6A0")]),
    node("MapFrame", (0, 60, 0), children=[node("Map", (0, 0, -2))]),
    node("Progress", (0, 240, -1), children=[
        node("Slider", (0, 0, 0), [{"type": "UIProgressBar", "foreground": {"ref": "Progress/Slider/Fill"},
                                    "value": 0}],
             [cs("Back", (0, 0, 0), "slider_bg", 360, 20, 42, sliced=True),
              cs("Fill", (-180, 0, 0), "slider_fill", 360, 20, 43, sliced=True)]),
        label("Count", (0, 0, -1), "0/7", 16, 80, 20, 44, effect="2A1408")]),
    label("EventTime", (380, 240, -1), "", 18, 180, 48, 44, effect="2A1408", color="FFE6A0"),
    label("MyDamage", (370, -270, -1), "", 18, 200, 50, 44, effect="2A1408", color="FFE6A0"),
    node("NextMark", (370, -200, -1), active=False, children=[
        label("NextCaption", (-60, 0, 0), "MSG_BOSS_NEXT", 16, 160, 22, 44, effect="2A1408"),
        label("Countdown", (50, 0, 0), "", 18, 80, 22, 44, effect="2A1408")]),
    info,
    entry,
    node("RankList", (270, 0, -5), children=[
        hs("Plate", (300, 20, 1), "panel_bg", 300, 420, 46, sliced=True),
        label("RankTitle", (300, 206, -1), "MSG_BOSS_RANKS", 20, 260, 26, 48, effect="3A1408", color="FFE6A0"),
        cs("Arrow", (140, 20, -1), "arrow_left", 40, 60, 48, extra=clicker(60, 80, "ToggleRankList")),
        grid("Rows", (300, 160, -1), cell_w=280, cell_h=64, vertical=True),
        text_button("First", (200, -160, -2), "MSG_BOSS_FIRST", "FirstPage", 56, 40, 49),
        text_button("Prev", (255, -160, -2), "<", "PrevPage", 44, 40, 49),
        label("Page", (300, -160, -1), "0/0", 18, 60, 24, 48, effect="2A1408"),
        text_button("Next", (345, -160, -2), ">", "NextPage", 44, 40, 49),
        text_button("Last", (400, -160, -2), "MSG_BOSS_LAST", "LastPage", 56, 40, 49)]),
    text_button("Rewards", (-420, 240, -2), "MSG_BOSS_REWARDS", "ShowRewardsPopup", 100, 44, 50),
    text_button("RankRewards", (-305, 240, -2), "MSG_BOSS_RANK_REWARDS", "ShowRankRewards", 120, 44, 50),
    hs("CloseButton", (440, 286, -2), "button", 48, 48, 60, sliced=True, extra=clicker(48, 48, "Close"),
       children=[label("X", (0, 0, 0), "X", 26, 40, 40, 61, effect="3A1408")]),
])

# ---- a boss dot on the map ----
T["OneWorldBossEntry"] = panel("OneWorldBossEntry", 0, None, {
    "texs": ["Head", "Mini"],
    "labels": ["Name"],
    "sprites": ["Beaten", "Mark", "Locked", "Unclaimed"],
}, [
    cs("Ring", (0, 0, 1), "boxH", 86, 86, 20),
    texture("Mini", (0, 0, 0), 72, 72, 21),
    texture("Head", (0, 0, -1), 64, 64, 22),
    cs("Selected", (0, 0, 2), "yellowlight", 120, 120, 19),
    label("Name", (0, -52, -2), "", 16, 140, 22, 26, effect="2A1408", color="FFE6A0"),
    cs("Beaten", (0, 0, -2), "lock", 28, 28, 24, color="FF8080", active=False),
    # Sprite 1 dims a boss with nothing left to do: finished by the player, or still to come.
    cs("Mark", (0, 0, -2), "dot", 84, 84, 23, color="000000A0", active=False),
    cs("Locked", (0, 0, -3), "lock", 32, 32, 25, active=False),
    hs("Unclaimed", (-26, 26, -2), "red_dot", 16, 16, 25, active=False),
], cell=True)
root = T["OneWorldBossEntry"]["root"]
root["components"] = [{"type": "BoxCollider", "size": [90, 90, 0]},
                      {"type": "UIToggle", "checkSprite": {"ref": "Selected"}}] + root["components"]

# ---- a rank row ----
T["OneWorldBossRank"] = panel("OneWorldBossRank", 0, None, {"labels": ["Rank", "Name", "Damage", "Level"]}, [
    cs("Back", (0, 0, 0), "row_bg", 276, 58, 1, sliced=True),
    label("Rank", (-118, 0, -1), "", 20, 36, 26, 3, color="5A3A1A"),
    label("Name", (-40, 12, -1), "", 16, 120, 22, 3, align="Left", color="5A3A1A"),
    label("Level", (90, 12, -1), "", 14, 60, 20, 3, color="5A3A1A"),
    label("Damage", (20, -12, -1), "", 14, 220, 20, 3, color="8A2A1A"),
], cell=True)

# ---- a beaten boss's chest ----
T["PopupWorldBossChest"] = panel("PopupWorldBossChest", 90, (480, 320), {
    "labels": ["Title", "Condition"],
    "grids": ["Items"],
    "gameObjects": ["Claim"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="00000090",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    hs("Bg", (0, 0, 0), "panel_bg", 460, 300, 1, sliced=True),
    hs("TitlePlate", (0, 124, 0), "strip", 260, 44, 3, sliced=True),
    label("Title", (0, 124, -1), "", 24, 240, 32, 4, effect="3A1408", color="FFE6A0"),
    label("Condition", (0, 80, -1), "", 18, 420, 28, 4, effect="2A1408"),
    grid("Items", (-100, 0, -1), 100, 100, 3),
    text_button("Claim", (0, -100, -1), "MSG_CHEST_CLAIM", "Claim", 160, 50, 5),
    hs("CloseButton", (210, 130, -2), "button", 48, 48, 10, sliced=True, extra=clicker(48, 48, "Close"),
       children=[label("X", (0, 0, 0), "X", 26, 40, 40, 11, effect="3A1408")]),
])

# ---- the challenge hub and its cards ----
T["PanelChallengeHub"] = panel("PanelChallengeHub", 50, (960, 640), {
    "texs": ["Background", "Band"],
    "grids": ["Cards"],
}, [
    hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
       extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
    texture("Background", (0, 0, 1), 960, 640, 1),
    texture("Band", (0, -20, 0), 940, 420, 2),
    hs("Title", (0, 286, 0), "strip", 320, 46, 40, sliced=True,
       children=[label("TitleText", (0, 0, -1), "MSG_CHALLENGE_TITLE", 28, 300, 36, 41, effect="3A1408",
                       color="FFE6A0")]),
    grid("Cards", (-300, -10, -1), cell_w=300),
    text_button("SeizeButton", (-380, 286, -2), "MSG_CHALLENGE_SEIZE", "OpenTreasureSeize", 140, 46, 60),
    hs("CloseButton", (440, 286, -2), "button", 48, 48, 60, sliced=True, extra=clicker(48, 48, "Close"),
       children=[label("X", (0, 0, 0), "X", 26, 40, 40, 61, effect="3A1408")]),
])
T["OneChallengeEntry"] = panel("OneChallengeEntry", 0, (280, 440), {
    "texs": ["Picture"],
    "sprites": ["RedDot", "TitlePlate"],
    "labels": ["TitlePlate/Title"],
    "grids": ["Preview"],
}, [
    cs("Frame", (0, 0, 1), "row_bg", 280, 440, 1, sliced=True),
    texture("Picture", (0, 40, 0), 256, 300, 2),
    hs("TitlePlate", (0, 160, -1), "strip", 240, 50, 3, sliced=True,
       children=[label("Title", (0, 0, -1), "", 26, 230, 36, 4, effect="3A1408", color="FFFFFF")]),
    label("PreviewCaption", (0, -140, -1), "MSG_CHALLENGE_PREVIEW", 16, 200, 22, 4, effect="2A1408"),
    grid("Preview", (-70, -180, -1), cell_w=70),
    hs("RedDot", (120, 200, -2), "red_dot", 22, 22, 6, active=False),
], tick=5, cell=True)
# A card's tap reaches its behaviour's own click; a button message besides would run it twice.


for doc in T.values():
    fill_from_left(doc["root"])
write_templates(OUT, T)
