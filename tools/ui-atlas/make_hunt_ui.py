#!/usr/bin/env python3
"""Writes the all-server hunt: the atlas "HuntUi" (content/builtin/Interface/minigames: the tier chest closed
"boxClose" and open "boxOpen", the attack buttons "go" and "addCount", the beast frame, the health bar and the
claimed stamp), the templates PanelAllServerHunt with its beast-change clips "QuanmingJiXionAni1" and
"QuanmingJiXionAni2", the tier box PanelNationalCollectBox, the tier pop-up OneQuanMingRewardRow, the rank view
OneHuntRankView and the evidence pop-up PanelHuntEvidence (content/packages/Interface/minigames), and the box glow
effect Hunt_BoxGlow (content/packages/Effect/effects). The panels find their widgets by these paths.
Deterministic."""
import json
import os

from atlas_paint import framed_box
from make_campaign_atlas import Atlas, chest, disc, polygon
from widget_parts import button, grid, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
ATLAS_OUT = os.path.join(ROOT, "content", "builtin", "Interface", "minigames")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "minigames")
EFFECTS = os.path.join(ROOT, "content", "packages", "Effect", "effects")
GOLD, CREAM, GREEN, RED, OUTLINE = "F8D27A", "FFF2D0", "9CFF8A", "FF6A5A", "3A1408"


def atlas():
    a = Atlas("HuntUi", 256)
    a.place("boxClose", 64, 52, chest((150, 60, 40), (200, 90, 50), (250, 210, 80)))
    opened = chest((150, 60, 40), (200, 90, 50), (255, 240, 150))
    opened[1] = polygon([(0.05, 0.0), (0.95, 0.0), (0.9, 0.22), (0.1, 0.22)], (200, 90, 50), (60, 30, 10), 1.5)
    a.place("boxOpen", 64, 52, opened)
    a.place("go", 54, 32, [framed_box((250, 120, 60), (200, 60, 20), (255, 220, 140), 10, 3)], 12)
    a.place("addCount", 72, 20, [framed_box((90, 180, 90), (40, 120, 40), (200, 250, 180), 8, 3)], 9)
    a.place("beastFrame", 48, 48, [framed_box((120, 40, 30), (60, 20, 10), (250, 200, 90), 12, 5)], 16)
    a.place("hpBack", 24, 12, [framed_box((40, 20, 16), (20, 10, 8), (120, 80, 40), 4, 2)], 5)
    a.place("hpFill", 24, 12, [framed_box((230, 60, 40), (160, 20, 10), (250, 140, 100), 4, 1)], 5)
    a.place("stamp", 48, 48, [disc(0.5, 0.5, 0.45, (200, 40, 30), (250, 120, 90))])
    a.place("glow", 64, 64, [disc(0.5, 0.5, 0.48, (255, 230, 120), (255, 200, 60))])
    a.write(ATLAS_OUT)


def hunt(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HuntUi", **kw)


def home(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HomeUi", **kw)


def text(name, pos, value, size, w, h, depth=12, color=CREAM, align="Center", active=True):
    return label(name, pos, value, size, w, h, depth, align=align, effect=OUTLINE, color=color, active=active)


def clip(name, length, curves):
    return {"name": name, "length": length, "curves": curves,
            "events": [{"time": length, "function": "ResetBeastColour"}]}


def shown(path, at):
    return {"path": path, "property": "active", "keys": [[0, 0], [at, 1]]}


def scaled(path, start, end, length):
    return [{"path": path, "property": "scale.%s" % axis, "keys": [[0, start], [length, end]]} for axis in "xy"]


def main_panel():
    heads = node("Heads", (120, 120, 0), children=[
        texture("PrevBgDi", (-260, 0, 0), 170, 170, 3),
        texture("PrevBgTop", (-260, 0, -1), 170, 170, 4),
        hunt("PrevFrame", (-260, 0, -2), "beastFrame", 180, 180, 5, sliced=True),
        texture("Prev", (-260, 0, -3), 150, 150, 6),
        hunt("PrevFrameTop", (-260, -95, -3), "hpBack", 120, 14, 7, sliced=True),
        hunt("CurFrame", (0, 0, -2), "beastFrame", 240, 240, 5, sliced=True),
        texture("Cur", (0, 0, -3), 210, 210, 6),
        texture("Extra", (-260, 0, -4), 150, 150, 8),
        hunt("ExtraMark", (-260, 90, -5), "stamp", 30, 30, 9, active=False),
    ])
    next_block = node("NextBlock", (380, 120, 0), children=[
        hunt("Frame", (0, 0, -2), "beastFrame", 160, 160, 5, sliced=True),
        text("Caption", (0, 100, -3), "MSG_HUNT_NEXT", 18, 140, 24, 12, CREAM)])
    # The next head lives under Heads so the clips move it with the others.
    heads["children"].append(texture("Next", (260, 0, -3), 130, 130, 6))
    health = node("HealthBlock", (120, -35, 0), children=[
        text("Caption", (-190, 0, 0), "MSG_HUNT_HEALTH", 18, 110, 24, 12, GOLD, "Left"),
        hunt("Back", (40, 0, 0), "hpBack", 300, 22, 10, sliced=True),
        {"name": "Bar", "position": [40, 0, -1], "components": [
            {"type": "UISprite", "atlas": "HuntUi", "sprite": "hpFill", "width": 296, "height": 18, "depth": 11,
             "spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 1}]},
        text("Percent", (40, 0, -2), "100 %", 16, 200, 22, 13, CREAM)])
    attack = node("AttackBlock", (120, -95, 0), children=[
        text("Count", (-150, 0, 0), "", 20, 200, 26, 12, CREAM),
        {"name": "Button", "position": [80, 0, 0], "scale": [81, 48, 1], "components": [
            {"type": "UISprite", "atlas": "HuntUi", "sprite": "go", "width": 1, "height": 1, "depth": 12,
             "spriteType": "Sliced"},
            {"type": "BoxCollider", "size": [1, 1, 0]},
            {"type": "UIButtonMessage", "functionName": "Attack", "target": {"ref": "."}}]},
        text("ButtonText", (80, 0, -1), "MSG_HUNT_ATTACK", 20, 120, 26, 14, CREAM)])
    top = node("Top", (-340, 160, 0), children=[
        text("Caption", (0, 60, 0), "MSG_HUNT_TOP", 20, 200, 26, 12, GOLD)] + [
        node("P%d" % p, (0, 20 - 56 * (p - 1), 0), children=[
            home("Back", (0, 0, 0), "row_bg", 230, 48, 2, sliced=True),
            text("Place", (-95, 0, -1), str(p), 20, 24, 26, 6, GOLD),
            texture("Flag", (-55, 0, -1), 40, 40, 5),
            text("Name", (25, 0, -1), "", 18, 120, 26, 6, CREAM, "Left")], active=False) for p in (1, 2, 3)])
    rank_view = {"name": "RankView", "position": [-340, -70, 0], "components": [
        {"type": "QoScirptBehaviour", "scriptFileName": "OneHuntRankView"}], "children": [
        home("Back", (0, 0, 0), "panel_bg", 240, 150, 2, sliced=True),
        text("MyRankCaption", (-60, 50, -1), "MSG_HUNT_MY_RANK", 16, 110, 22, 6, CREAM, "Left"),
        text("MyRank", (70, 50, -1), "-", 16, 90, 22, 6, GREEN, "Left"),
        text("AllyRankCaption", (-60, 20, -1), "MSG_HUNT_ALLY_RANK", 16, 110, 22, 6, CREAM, "Left"),
        text("AllyRank", (70, 20, -1), "-", 16, 90, 22, 6, GREEN, "Left"),
        text("MyEvidenceCaption", (-60, -10, -1), "MSG_HUNT_MY_EVIDENCE", 16, 110, 22, 6, CREAM, "Left"),
        text("MyEvidence", (70, -10, -1), "0", 16, 90, 22, 6, GOLD, "Left"),
        text("AllyEvidenceCaption", (-60, -40, -1), "MSG_HUNT_ALLY_EVIDENCE", 16, 110, 22, 6, CREAM, "Left"),
        text("AllyEvidence", (70, -40, -1), "0", 16, 90, 22, 6, GOLD, "Left")]}
    progress = {"name": "Progress", "position": [0, -200, 0],
                "components": [{"type": "UIProgressBar", "foreground": {"ref": "Progress/Fill"}, "value": 0}],
                "children": [hunt("Back", (0, 0, 0), "hpBack", 940, 16, 3, sliced=True),
                             {"name": "Fill", "position": [-468, 0, -1], "components": [
                                 {"type": "UISprite", "atlas": "HuntUi", "sprite": "addCount", "width": 936,
                                  "height": 12, "depth": 4, "pivot": "Left", "spriteType": "Sliced"}]}]}
    clips = {"type": "Animation", "playAutomatically": False, "defaultClip": "QuanmingJiXionAni1", "clips": [
        clip("QuanmingJiXionAni1", 0.8, [shown("Heads/Prev", 0.4), shown("Heads/PrevBgDi", 0.4),
                                         shown("Heads/PrevBgTop", 0.4), shown("Heads/Cur", 0.5),
                                         shown("Heads/Next", 0.6)] + scaled("Heads/Cur", 0.6, 1.0, 0.8)),
        clip("QuanmingJiXionAni2", 1.0, [shown("Heads/Extra", 0.0), shown("Heads/Prev", 0.5),
                                         shown("Heads/PrevBgDi", 0.5), shown("Heads/PrevBgTop", 0.5),
                                         shown("Heads/Cur", 0.6), shown("Heads/Next", 0.7),
                                         {"path": "Heads/Extra", "property": "alpha",
                                          "keys": [[0, 1], [0.5, 0]]}] + scaled("Heads/Cur", 0.6, 1.0, 1.0))]}
    doc = panel("PanelAllServerHunt", 60, (960, 640), {}, [
        home("Backdrop", (0, 0, 0), "panel_bg", 960, 640, 0, sliced=True),
        texture("Bg", (0, 0, 0), 956, 636, 1),
        texture("Dark", (0, -235, -1), 956, 160, 2),
        texture("General", (-340, -20, -1), 220, 320, 2),
        text("Title", (0, 290, -1), "MSG_HUNT_TITLE", 30, 300, 38, 12, GOLD),
        node("Running", (0, 0, 0)), heads, next_block, health, attack,
        node("AllFallen", (120, 0, -6), children=[
            text("Text", (0, -60, 0), "MSG_HUNT_ALL_FALLEN", 24, 400, 30, 14, GOLD)], active=False),
        top, rank_view, progress,
        dict(grid("Boxes", (-418, -255, -5), cell_w=155, cell_h=0, per_line=0), scale=[0.6, 0.6, 1]),
        button("RankRewardsButton", (380, -140, 0), "MSG_HUNT_RANK_REWARDS", "OpenRankRewards", w=150, h=44,
               spr="button_blue"),
        button("CloseButton", (440, 285, 0), "X", "OnCloseClick", w=56, h=48, spr="bt_red"),
    ])
    doc["root"]["components"].append(clips)
    return doc


def box():
    return panel("PanelNationalCollectBox", 0, None, {}, [
        {"name": "Box", "position": [0, 0, 0], "components": [
            {"type": "UISprite", "atlas": "HuntUi", "sprite": "boxClose", "width": 64, "height": 52, "depth": 6},
            {"type": "BoxCollider", "size": [70, 60, 0]},
            {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": "."}}]},
        text("Need", (0, -36, -1), "0", 16, 80, 22, 8, GOLD)], cell=True)


def tier_popup():
    return panel("OneQuanMingRewardRow", 90, (480, 320), {}, [
        home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="00000080"),
        home("Frame", (0, 0, 0), "panel_bg", 480, 320, 1, sliced=True),
        text("Title", (0, 125, -1), "MSG_HUNT_TIER_TITLE", 26, 300, 34, 12, GOLD),
        text("NeedCaption", (-60, 85, -1), "MSG_HUNT_NEED", 18, 120, 24, 12, CREAM, "Left"),
        text("Need", (80, 85, -1), "0", 18, 100, 24, 12, GOLD, "Left"),
        grid("Rewards", (-100, 10, -2), cell_w=100, cell_h=90, per_line=4),
        hunt("Stamp", (170, 100, -3), "stamp", 60, 60, 14, active=False),
        node("Claim", (0, -110, -1), [
            {"type": "UISprite", "atlas": "HomeUi", "sprite": "button", "width": 160, "height": 50, "depth": 6,
             "spriteType": "Sliced"},
            {"type": "BoxCollider", "size": [160, 50, 0]},
            {"type": "UIButtonMessage", "functionName": "Claim", "target": {"ref": "."}}],
             [text("State", (0, 0, -1), "", 22, 150, 40, 9, CREAM)]),
        button("CloseButton", (215, 135, -1), "X", "Close", w=44, h=40, spr="bt_red"),
    ])


def evidence():
    return panel("PanelHuntEvidence", 95, None, {}, [
        home("Back", (0, 0, 0), "panel_bg", 300, 110, 1, sliced=True),
        text("Caption", (0, 25, -1), "MSG_HUNT_EVIDENCE_GAINED", 22, 260, 30, 12, GOLD),
        text("Count", (0, -18, -1), "0", 30, 260, 36, 12, GREEN)])


def effects():
    doc = {"root": {"name": "Hunt_BoxGlow", "components": [
        {"type": "Animation", "playAutomatically": True, "defaultClip": "glow", "clips": [
            {"name": "glow", "length": 1.2, "wrapMode": "Loop", "curves": [
                {"path": "Ring", "property": "alpha", "keys": [[0, 0.3], [0.6, 0.9], [1.2, 0.3]]}]}]}],
        "children": [hunt("Ring", (0, 0, 1), "glow", 96, 96, 3)]}}
    with open(os.path.join(EFFECTS, "Hunt_BoxGlow.prefab.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    atlas()
    templates = {}
    for name in sorted(os.listdir(OUT)):
        if name.endswith(".prefab.json"):
            with open(os.path.join(OUT, name), encoding="utf-8") as f:
                templates[name[:-len(".prefab.json")]] = json.load(f)
    templates.update({"PanelAllServerHunt": main_panel(), "PanelNationalCollectBox": box(),
                      "OneQuanMingRewardRow": tier_popup(), "PanelHuntEvidence": evidence()})
    write_templates(OUT, templates)
    effects()


if __name__ == "__main__":
    main()
