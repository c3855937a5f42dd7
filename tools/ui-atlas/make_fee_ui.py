#!/usr/bin/env python3
"""Writes the protection fee's templates (content/packages/Interface/minigames): the chapter list
PanelProtectionFeeList, the chapter entry PanelProtectionFeeChapter, the guard map PanelProtectionFee with its seven
OneProtectionFeeSlot slots, the general card OneProtectionFeeGeneral and the collect result PanelProtectionFeeResult.
Sprites come from "HomeUi", "ItemsUi", "ChapterCommon" and "BoardUi". The panels find their widgets by these paths.
Deterministic."""
import os

from widget_parts import button, grid, label, node, panel, sprite, texture

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "minigames")
GOLD, CREAM, GREEN, OUTLINE = "F8D27A", "FFF2D0", "9CFF8A", "3A1408"


def home(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HomeUi", **kw)


def text(name, pos, value, size, w, h, depth=12, color=CREAM, align="Center", active=True):
    return label(name, pos, value, size, w, h, depth, align=align, effect=OUTLINE, color=color, active=active)


def filled(n):
    n["components"][0].update({"spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 0})
    return n


def close(member="Close"):
    return button("CloseButton", (440, 280, -2), "X", member, w=56, h=48, spr="bt_red")


def chapter_list():
    rows = []
    for n in range(1, 6):
        rows.append(node("Chapter%d" % n, (0, 190 - 95 * (n - 1), -1), [
            {"type": "BoxCollider", "size": [560, 84, 0]},
            {"type": "UIButtonMessage", "functionName": "OpenChapter%d" % n, "target": {"ref": "."}}], [
            home("Back", (0, 0, 0), "row_bg", 560, 84, 4, sliced=True),
            texture("Icon", (-220, 0, -1), 100, 70, 5),
            text("Name", (-60, 14, -1), "", 24, 200, 30, 8, GOLD, "Left"),
            text("State", (-60, -18, -1), "", 18, 320, 26, 8, CREAM, "Left")]))
    return panel("PanelProtectionFeeList", 60, (960, 640), {}, [
        home("Backdrop", (0, 0, 0), "panel_bg", 960, 640, 0, sliced=True),
        text("Title", (0, 270, 0), "MSG_FEE_TITLE", 30, 400, 40, 12, GOLD),
        node("Chapters", (0, -20, 0), children=rows),
        close()], tick=2)


def chapter_entry():
    return panel("PanelProtectionFeeChapter", 62, (960, 640), {}, [
        home("Backdrop", (0, 0, 0), "panel_bg", 960, 640, 0, sliced=True),
        texture("Bg", (0, 0, 0), 940, 620, 1),
        node("Picture", (-200, 20, 0), children=[texture("Icon", (0, 0, 0), 420, 300, 3)]),
        texture("Partner", (-200, -170, -1), 120, 120, 4),
        sprite("Next", (410, 0, -2), "arrow_right", 60, 80, 8, atlas="ChapterCommon",
               extra=[{"type": "BoxCollider", "size": [60, 80, 0]},
                      {"type": "UIButtonMessage", "functionName": "ShowNext", "target": {"ref": "."}}]),
        sprite("Previous", (-410, 0, -2), "arrow_left", 60, 80, 8, atlas="ChapterCommon",
               extra=[{"type": "BoxCollider", "size": [60, 80, 0]},
                      {"type": "UIButtonMessage", "functionName": "ShowPrevious", "target": {"ref": "."}}]),
        home("Plate", (220, 20, -1), "panel_bg", 380, 440, 2, sliced=True),
        text("Name", (220, 210, -2), "", 30, 340, 40, 12, GOLD),
        text("Desc", (220, 140, -2), "", 18, 340, 80, 12, CREAM),
        text("ItemDesc", (220, 70, -2), "", 18, 340, 50, 12, GREEN),
        text("Caption", (220, 20, -2), "MSG_FEE_CHAPTER_CAPTION", 18, 340, 30, 12, GOLD),
        text("ItemDescEx", (220, -25, -2), "", 18, 340, 50, 12, CREAM),
        text("Guards", (220, -80, -2), "", 20, 340, 30, 12, CREAM),
        text("State", (220, -115, -2), "", 20, 340, 30, 12, GREEN),
        button("EnterButton", (220, -175, -2), "MSG_FEE_ENTER", "EnterMap", w=180, h=56),
        button("HelpButton", (380, 250, -2), "?", "ShowHelp", w=50, h=46, spr="button_blue"),
        close()], tick=2)


def slot():
    return panel("OneProtectionFeeSlot", 0, None, {}, [
        home("Back", (0, 0, 0), "row_bg", 90, 36, 2, sliced=True),
        text("Power", (0, 0, -1), "", 16, 90, 24, 6, GOLD),
        node("Model", (0, 18, -1), children=[]),
        node("Share", (0, -34, -1), children=[
            texture("Icon", (-32, 0, 0), 28, 28, 6),
            text("Value", (14, 0, 0), "", 16, 60, 24, 6, GREEN, "Left")]),
        node("Tap", (0, 70, -3), [{"type": "BoxCollider", "size": [90, 150, 0]},
                                  {"type": "UIButtonMessage", "functionName": "OnTap", "target": {"ref": "."}}])],
        cell=True)


def general_card():
    stars = [home("S%d" % k, (-30 + 10 * k, -30, -1), "star", 12, 12, 8, active=False) for k in range(7)]
    digits = [home("D%d" % k, (7.5 * k, 0, -1), "0", 10, 14, 9, active=False) for k in range(3)]
    return panel("OneProtectionFeeGeneral", 0, (88, 88), {"texs": ["Head", "ShareRow/ItemIcon"]}, [
        home("Roster", (0, 0, 1), "row_bg", 92, 92, 1, sliced=True),
        texture("Head", (0, 0, 0), 76, 76, 3),
        # The promotion grade's background behind the head and its diamonds in a row above it.
        sprite("QualityBg", (0, 0, 0), "bg6", 84, 84, 2, atlas="BattleUi", sliced=True),
        node("Quality", (-28, 48, 0), children=[sprite("D%d" % k, (14 * k, 0, -1), "zuan1", 12, 14, 9, atlas="BattleUi")
                                                for k in range(5)]),
        node("Stars", (0, 0, -1), children=stars),
        grid("Level", (0, -12, -1), cell_w=7.5, children=digits),
        sprite("Marked", (0, 0, -2), "mark_selected", 40, 40, 10, atlas="ItemsUi", active=False),
        home("MarkedGlow", (0, 0, -2), "potentialSelect", 92, 92, 9, active=False),
        text("Power", (0, -56, -1), "", 16, 110, 22, 10, GOLD, active=False),
        node("ShareRow", (0, -78, -1), children=[
            texture("ItemIcon", (-28, 0, 0), 22, 22, 10),
            text("Share", (10, 0, 0), "", 16, 70, 22, 10, GREEN, "Left", active=False)])], cell=True)


def guard_map():
    tiers = []
    for m in range(5):
        y = 190 - 62 * m
        tiers.append(node("Tier%d" % m, (360, y, -1), children=[
            home("Back", (0, 0, 0), "row_bg", 200, 56, 3, sliced=True),
            node("Cell", (-70, 0, -1)),
            text("Power", (20, 12, -1), "", 16, 120, 22, 8, CREAM, "Left"),
            text("Count", (20, -12, -1), "", 16, 120, 22, 8, GOLD, "Left")]))
    return panel("PanelProtectionFee", 64, (960, 640), {}, [
        home("Backdrop", (0, 0, 0), "panel_bg", 960, 640, 0, sliced=True),
        texture("Map", (-110, 60, 0), 700, 400, 1),
        text("Name", (-110, 285, -1), "", 28, 300, 36, 12, GOLD),
        node("Figure", (-120, -40, -5), children=[
            home("Flag", (0, 0, 0), "hint_arrow", 60, 60, 6),
            text("Featured", (-19, 13, -30), "", 16, 12, 2, 14, GOLD)]),
        texture("Chest", (-110, 150, -3), 64, 54, 7),
        node("Slots", (-110, -40, -3)),
        node("Tiers", (0, 0, 0), children=tiers),
        node("Bar", (360, -140, -1), children=[
            home("Back", (0, 0, 0), "bar_bg", 200, 18, 3, sliced=True),
            filled(sprite("Fill", (0, 0, -1), "bar_fill", 196, 14, 4, atlas="HomeUi")),
            texture("MainIcon", (-118, 0, -1), 30, 30, 5)]),
        text("Income", (360, -170, -1), "", 18, 220, 24, 12, GOLD),
        text("GuardCount", (360, -195, -1), "", 16, 220, 22, 12, CREAM),
        text("Power", (360, -218, -1), "", 16, 220, 22, 12, CREAM),
        text("State", (360, -241, -1), "", 16, 220, 22, 12, GREEN),
        text("Count", (360, 250, -1), "", 16, 220, 22, 12, CREAM),
        node("Hint", (-110, -110, -2), children=[
            home("Plate", (0, 0, 0), "row_bg", 420, 30, 3, sliced=True),
            text("Text", (0, 0, -1), "MSG_FEE_PICK_HINT", 16, 400, 24, 8, CREAM)]),
        home("RosterBack", (-110, -220, 0), "panel_bg", 720, 150, 2, sliced=True),
        grid("Roster", (-410, -210, -2), cell_w=100, cell_h=110, per_line=7),
        button("StationButton", (190, -270, -2), "MSG_FEE_STATION", "OnStationClick", w=130, h=48),
        button("CollectButton", (360, -275, -2), "MSG_FEE_COLLECT", "OnCollectClick", w=130, h=48),
        button("HelpButton", (-420, 280, -2), "?", "ShowHelp", w=50, h=46, spr="button_blue"),
        close()], tick=10)


def result():
    return panel("PanelProtectionFeeResult", 80, (960, 640), {}, [
        home("Shade", (0, 0, 0), "panel_bg", 760, 440, 0, sliced=True),
        sprite("Title", (0, 170, -1), "success", 260, 70, 6, atlas="BoardUi"),
        text("TitleText", (0, 170, -2), "", 30, 260, 40, 10, OUTLINE),
        texture("MainIcon", (-60, 100, -1), 48, 48, 6),
        text("MainCount", (10, 100, -1), "0", 24, 120, 30, 10, GOLD, "Left"),
        grid("Guards", (-280, 34, -2), cell_w=110, cell_h=120, per_line=5),
        node("Extra", (0, -150, -2), children=[
            sprite("Chest", (0, 0, 0), "bx3", 64, 54, 8, atlas="BoardUi"),
            node("Items", (60, 0, -1), [{"type": "UIGrid", "cellWidth": 70}])], active=False),
        button("CloseButton", (0, -190, -2), "MSG_FEE_OK", "Close", w=140, h=48)])


def main():
    import json
    docs = {"PanelProtectionFeeList": chapter_list(), "PanelProtectionFeeChapter": chapter_entry(),
            "PanelProtectionFee": guard_map(), "OneProtectionFeeGeneral": general_card(),
            "OneProtectionFeeSlot": slot(),
            "PanelProtectionFeeResult": result()}
    for name, doc in docs.items():
        with open(os.path.join(OUT, name + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
