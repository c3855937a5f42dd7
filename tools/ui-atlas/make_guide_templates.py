#!/usr/bin/env python3
"""Writes the guide's UI templates (content/packages/Interface/campaign/): TutorialGuide (object 0 the step overlay
PanelTutorialGuide with hand, cut-out, message box and mask; object 1 the guide's mask layer), the story player
PanelStoryDialog with its dialogue line, PanelStoryDialogue, and PanelOpeningStory. Deterministic; run it again after
a change here (it rewrites only these templates)."""
import json
import os
import sys

from widget_parts import label, node, refs, sprite, texture

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/campaign")
C = "ChapterCommon"
H = "HomeUi"
T = {}


def blocker(name, depth, color):
    # One piece of a mask: a tinted square that takes the touches it covers.
    return sprite(name, (0, 0, 0), "white", 10, 10, depth, atlas=H, color=color, sliced=True,
                  extra=[{"type": "BoxCollider", "size": [10, 10, 0]}])


def mask(name, depth, color, active=False):
    return node(name, (0, 0, 0), [], [blocker(n, depth, color) for n in ("Top", "Bottom", "Left", "Right")],
                active=active)


def behaviour(script, lists, at=""):
    # A behaviour's widget paths are read from the template's root: a nested one names its own object first.
    b = {"type": "QoScirptBehaviour", "scriptFileName": script}
    for key in ("sprites", "labels", "texs", "grids", "gameObjects"):
        if lists.get(key):
            b[key] = refs([at + path for path in lists[key]])
    return b


def dialogue_line(name, pos, active, at=""):
    # A speaker's portrait sliding in beside a bubble with the name and the text.
    return node(name, pos, [behaviour("PanelStoryDialogue", {
        "gameObjects": ["Holder", "Bubble"], "texs": ["Holder/Portrait"], "labels": ["Bubble/Name", "Bubble/Text"]},
        at)],
        [node("Holder", (100, 0, 5), children=[
            sprite("PortraitFrame", (-260, 40, 0), "head_frame", 196, 196, 40, atlas=H),
            node("Portrait", (-260, 40, -1), [{"type": "UITexture", "width": 180, "height": 180, "depth": 41}])]),
         node("Bubble", (0, 0, 0), children=[
             sprite("BubbleBg", (60, -150, 0), "panel_bg", 720, 150, 42, atlas=H, sliced=True),
             sprite("NameBg", (-160, -82, -1), "strip", 220, 36, 43, atlas=H),
             label("Name", (-160, -82, -2), "", 22, 210, 32, 44, effect="3A1408"),
             label("Text", (70, -160, -2), "", 22, 640, 100, 44, align="Left", color="F0E6C8")])],
        active)


# ---- the guide ----
step = node("Step", (0, 0, 0), [behaviour("PanelTutorialGuide", {
    "gameObjects": ["Hand", "CutOut", "MessageBox", "StepMask"], "labels": ["MessageBox/Text"],
    "texs": ["MessageBox/Portrait", "Hand/Look/Pointer/Picture"]}, "Step/")], [
    # The step's dark layer around the cut-out: what the player sees dimmed while a row waits for its control.
    mask("StepMask", 1, "000000B4"),
    node("CutOut", (0, 0, 0), children=[node("Frame", (0, 0, 0), children=[
        sprite(n, (0, 0, 0), "white", 4, 4, 3, atlas=H, sliced=True, color="FFD040FF")
        for n in ("Top", "Bottom", "Left", "Right")])]),
    node("MessageBox", (0, -200, -10), children=[
        node("Frame", (0, 0, 0), children=[sprite("Box", (0, 0, 0), "panel_bg", 620, 150, 10, atlas=H, sliced=True)]),
        node("Portrait", (-310, 23, -15), [{"type": "UITexture", "width": 150, "height": 150, "depth": 12}]),
        node("Text", (-200, 5, -15), [{"type": "UILabel", "text": "", "fontSize": 22, "depth": 13, "width": 440,
                                       "height": 110, "alignment": "Left", "pivot": "Left", "color": "F0E6C8"}])]),
    node("Hand", (0, 0, 0), children=[
        node("Look", (0, 0, 0), children=[
            node("Pointer", (0, 48, 0), [{"type": "TweenPosition", "from": [0, 48, 0], "to": [0, 64, 0],
                                           "duration": 0.5, "style": "PingPong"}], [
                # The pointing hand's picture (content-gen draws it), its fingertip at the bottom edge.
                node("Picture", (0, 0, 0), [{"type": "UITexture", "width": 96, "height": 96, "depth": 21}])])])]),
], active=False)

T["TutorialGuide"] = {"root": {"name": "TutorialGuide", "components": [
    {"type": "Panel", "depth": 900}, behaviour("TutorialGuide", {"gameObjects": ["Step", "Mask"]})],
    # The guide's own mask only blocks: unseen, it stays over fights, stories and opening panels while a step is
    # hidden, and leaves the dimming to the step's layer.
    "children": [mask("Mask", 2, "00000000"), step]}}

# ---- the story player and its line ----
T["PanelStoryDialog"] = {"root": {"name": "PanelStoryDialog", "components": [
    {"type": "Panel", "depth": 910}, {"type": "BoxCollider", "size": [2400, 1400, 0]},
    behaviour("PanelStoryDialog", {"gameObjects": ["Line"], "labels": ["Hint"]})], "children": [
    dialogue_line("Line", (0, -60, -10), True, "Line/"),
    label("Hint", (330, -290, -20), "MSG_STORY_TAP_ON", 18, 260, 28, 50, effect="1A1008")]}}

T["PanelStoryDialogue"] = {"root": dialogue_line("PanelStoryDialogue", (0, 0, 0), True)}

# ---- the opening story ----
steps = []
for n in range(9):
    steps.append(node("Step%d" % n, (0, 0, -4), active=n == 0, children=[
        label("Note", (0, -250, -1), "MSG_OPENING_STORY_NOTE_%d" % n, 22, 800, 40, 33, effect="1A1008")]))
steps[6] = dialogue_line("Step6", (0, -40, -12), False, "Step6/")
T["PanelOpeningStory"] = {"root": {"name": "PanelOpeningStory", "components": [
    {"type": "Panel", "depth": 880}, {"type": "BoxCollider", "size": [2400, 1400, 0]},
    behaviour("PanelOpeningStory", {
        "labels": ["Typed", "Caption", "Fixed2", "Fixed3", "Fixed4"], "sprites": ["Cursor"],
        "texs": ["Picture", "FinalLeft", "FinalRight"], "gameObjects": ["Step%d" % n for n in range(9)]})],
    "children": [
        # Near black: an opaque pure-black tint is the greyed look, which would draw the white sprite white.
        sprite("Black", (0, 0, 2), "white", 2400, 1400, 0, atlas=H, color="020202"),
        node("Picture", (0, 0, 0), [{"type": "UITexture", "width": 1140, "height": 640, "depth": 1}], active=False),
        node("FinalLeft", (-240, 0, 0), [{"type": "UITexture", "width": 480, "height": 640, "depth": 2}],
             active=False),
        node("FinalRight", (240, 0, 0), [{"type": "UITexture", "width": 480, "height": 640, "depth": 2}],
             active=False),
        node("Typed", (-400, 100, -15), [{"type": "UILabel", "text": "", "fontSize": 28, "depth": 30, "width": 820,
                                          "height": 120, "alignment": "Left", "pivot": "Left",
                                          "color": "F0E6C8"}]),
        sprite("Cursor", (-396, 83, -15), "white", 4, 28, 31, atlas=H, color="F0E6C8"),
        label("Caption", (0, 250, -15), "", 30, 900, 44, 32, effect="1A1008", color="F0BF5F"),
        label("Fixed2", (0, -200, -15), "MSG_OPENING_STORY_FIXED_2", 24, 800, 36, 32, effect="1A1008"),
        label("Fixed3", (0, -280, -15), "MSG_OPENING_STORY_FIXED_3", 26, 800, 40, 32, active=False,
              effect="1A1008", color="F0BF5F"),
        label("Fixed4", (300, -290, -15), "MSG_OPENING_STORY_FIXED_4", 18, 300, 28, 32, effect="1A1008"),
    ] + steps}}

# ---- the small campaign rows ----
T["OneQuestRow"] = {"root": {"name": "OneQuestRow", "components": [
    {"type": "BoxCollider", "size": [660, 76, 0]},
    behaviour("OneQuestRow", {"labels": ["Name", "Description"], "texs": ["Picture"],
                              "sprites": ["Go/GoBg", "Claim/ClaimBg", "Claimed"], "gameObjects": ["Reward", "NoJump"]})],
    "children": [
        # A brown row: the name is light with a dark outline and its progress is white or green, which the
        # campaign's cream row would wash out.
        sprite("Bg", (0, 0, 0), "row_bg", 660, 76, 21, atlas=C, sliced=True, color="8A6644"),
        node("Picture", (-290, 0, -1), [{"type": "UITexture", "width": 60, "height": 60, "depth": 22}]),
        label("Name", (-110, 16, -1), "", 20, 280, 26, 23, align="Left", effect="2A1408", color="FFF2D0"),
        label("Description", (-110, -14, -1), "", 16, 280, 24, 23, align="Left", color="E8D8B8"),
        # The item cell is taller than the row: drawn smaller, it stays inside it.
        dict(node("Reward", (110, 0, -1)), scale=[0.72, 0.72, 1]),
        node("Go", (250, 0, -1), [{"type": "BoxCollider", "size": [110, 46, 0]},
                                  {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": "."}}],
             [sprite("GoBg", (0, 0, 0), "button", 110, 46, 24, atlas=H, sliced=True),
              label("GoText", (0, 0, -1), "MSG_GROWTH_QUEST_GO", 20, 100, 36, 25, effect="3A1408")]),
        node("Claim", (250, 0, -1), [{"type": "BoxCollider", "size": [110, 46, 0]},
                                     {"type": "UIButtonMessage", "functionName": "OnPanelClick",
                                      "target": {"ref": "."}}],
             [sprite("ClaimBg", (0, 0, 0), "button_blue", 110, 46, 24, atlas=H, sliced=True),
              label("ClaimText", (0, 0, -1), "MSG_GROWTH_QUEST_CLAIM", 20, 100, 36, 25, effect="3A1408")],
             active=False),
        sprite("Claimed", (250, 0, -1), "star_on", 44, 44, 24, atlas=C, active=False),
        node("NoJump", (250, 0, -1), active=False,
             children=[label("NoJumpText", (0, 0, 0), "MSG_GROWTH_QUEST_NO_JUMP", 18, 110, 30, 24)])]}}

T["PanelStageInfo"] = {"root": {"name": "PanelStageInfo", "components": [
    {"type": "BoxCollider", "size": [420, 110, 0]},
    {"type": "UIButtonMessage", "functionName": "OnTap", "target": {"ref": "."}},
    behaviour("PanelStageInfo", {"labels": ["Body/Description", "Body/Cost"], "grids": ["Body/Drops"],
                                 "gameObjects": ["Body/Level", "Available", "Body"]})],
    "children": [
        sprite("Bg", (0, 0, 0), "row_bg", 420, 110, 21, atlas=C, sliced=True),
        node("Body", (0, 0, -1), children=[
            label("Description", (-60, 30, 0), "", 18, 260, 26, 23, align="Left"),
            sprite("Stamina", (150, 30, 0), "stamina", 26, 26, 23, atlas=C),
            label("Cost", (180, 30, 0), "", 18, 50, 26, 23),
            node("Level", (-170, 30, 0)),
            node("Drops", (-120, -20, 0), [{"type": "UIGrid", "cellWidth": 60}])]),
        sprite("Available", (190, -30, -2), "new", 40, 22, 24, atlas=C)]}}

T["OneRelicChapterRow"] = {"root": {"name": "OneRelicChapterRow", "components": [
    {"type": "BoxCollider", "size": [300, 90, 0]},
    {"type": "UIToggle", "group": 7},
    behaviour("OneRelicChapterRow", {"labels": ["Name", "OpenTime"], "sprites": ["Weekday", "Icon", "Frame"],
                                     "texs": ["Relic"]})],
    "children": [
        sprite("Frame", (0, 0, 0), "row_bg", 300, 90, 21, atlas=C, sliced=True),
        sprite("Icon", (-150, 0, -1), "yellowlight", 20, 20, 22, atlas=C, active=False),
        node("Relic", (-105, 0, -1), [{"type": "UITexture", "width": 64, "height": 64, "depth": 22}]),
        label("Name", (20, 16, -1), "", 20, 180, 26, 23, align="Left", effect="463335"),
        label("OpenTime", (20, -16, -1), "", 16, 180, 24, 23, align="Left", effect="463335"),
        sprite("Weekday", (120, 16, -1), "badge", 40, 40, 23, atlas=C)]}}

for name, doc in T.items():
    with open(os.path.join(OUT, name + ".prefab.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
