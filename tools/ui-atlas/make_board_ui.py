#!/usr/bin/env python3
"""Writes the dice board and the treasure bouts: the atlas "BoardUi" (content/builtin/Interface/minigames: the cell
plates "gezi1".."gezi4" of ST_Monopoly's kinds, the lap chests "bx1".."bx3" closed and open ("_2"), the dice, the
hands "stone", "shear", "cloth", the reward mark and the lap bar; whack-a-mole's mole frames "roleFrame" and
"redRoleFrame", sticks "shank" and "redShank", the hole and the hammer), the templates PanelMonopoly with its 22
OneMonopolyCell cells and ten OneChestRow chests, the chest pop-up PanelLapChest and the bout PanelYongDuoQiBao
(content/packages/Interface/minigames), and the effects Monopoly_dice1..6, Monopoly_finish and YongDuoQiBao_hand1..3
(content/packages/Effect/effects). The panels find their widgets by these paths. Deterministic."""
import json
import math
import os

from atlas_paint import clamp01, framed_box
from make_campaign_atlas import Atlas, chest, disc, polygon
from widget_parts import button, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
ATLAS_OUT = os.path.join(ROOT, "content", "builtin", "Interface", "minigames")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "minigames")
EFFECTS = os.path.join(ROOT, "content", "packages", "Effect", "effects")
GOLD, CREAM, OUTLINE = "F8D27A", "FFF2D0", "3A1408"


def pips(n):
    spots = {1: [(0.5, 0.5)], 2: [(0.3, 0.3), (0.7, 0.7)], 3: [(0.28, 0.28), (0.5, 0.5), (0.72, 0.72)],
             4: [(0.3, 0.3), (0.7, 0.3), (0.3, 0.7), (0.7, 0.7)],
             5: [(0.28, 0.28), (0.72, 0.28), (0.5, 0.5), (0.28, 0.72), (0.72, 0.72)],
             6: [(0.3, 0.25), (0.7, 0.25), (0.3, 0.5), (0.7, 0.5), (0.3, 0.75), (0.7, 0.75)]}[n]
    colour = (200, 30, 30) if n == 1 else (40, 30, 30)
    return [disc(x, y, 0.09, colour, colour) for x, y in spots]


def ring(inner, outer, colour, rays=0):
    # A glowing ring between the radii `inner` and `outer` (in halves of the side), brightest at its middle; with
    # `rays`, that many soft spokes of light out to the rim, so a turning ring is seen to turn.
    def paint(px, py, w, h):
        dx, dy = (px - w / 2) / (w / 2), (py - h / 2) / (h / 2)
        d = math.hypot(dx, dy)
        mid, half = (inner + outer) / 2, (outer - inner) / 2
        band = clamp01(1 - abs(d - mid) / half) if half > 0 else 0
        a = band ** 0.8
        if rays and d < outer:
            spoke = (math.cos(math.atan2(dy, dx) * rays) + 1) / 2
            a = max(a, spoke ** 12 * clamp01(d / inner) ** 2 * clamp01((outer - d) * 8) * 0.5)
        return (*colour, a * 255)
    return paint


def atlas():
    a = Atlas("BoardUi", 512)
    for n, (light, dark) in enumerate([((170, 160, 140), (110, 100, 86)), ((120, 190, 110), (60, 120, 50)),
                                       ((110, 160, 230), (50, 90, 170)), ((240, 180, 70), (180, 110, 20))], start=1):
        a.place("gezi%d" % n, 40, 40, [framed_box(light, dark, (250, 235, 190), 8, 3)], 12)
    styles = [((170, 110, 60), (210, 150, 80)), ((160, 170, 190), (210, 220, 235)), ((230, 170, 40), (250, 220, 90))]
    for n, (body, lid) in enumerate(styles, start=1):
        a.place("bx%d" % n, 48, 40, chest(body, lid, (200, 40, 30)))
        opened = chest(body, lid, (250, 230, 120))
        opened[1] = polygon([(0.05, 0.0), (0.95, 0.0), (0.9, 0.22), (0.1, 0.22)], lid, (60, 30, 10), 1.5)
        a.place("bx%d_2" % n, 48, 40, opened)
    a.place("die", 48, 48, [framed_box((255, 255, 250), (220, 215, 205), (120, 100, 80), 9, 2)] + pips(5))
    for n in range(1, 7):
        a.place("die%d" % n, 48, 48, [framed_box((255, 255, 250), (220, 215, 205), (120, 100, 80), 9, 2)] + pips(n))
    hands = {"stone": [disc(0.5, 0.55, 0.38, (170, 160, 150), (90, 84, 78))],
             "shear": [polygon([(0.2, 0.15), (0.45, 0.6), (0.35, 0.9), (0.55, 0.9), (0.55, 0.6), (0.8, 0.15),
                                (0.6, 0.15), (0.5, 0.5), (0.4, 0.15)], (240, 200, 160), (120, 80, 50), 1.5)],
             "cloth": [framed_box((250, 215, 175), (220, 180, 140), (120, 80, 50), 14, 2)]}
    for name, layers in hands.items():
        a.place(name, 56, 56, layers)
    a.place("cellmark", 20, 20, [disc(0.5, 0.5, 0.45, (255, 230, 120), (200, 120, 20))])
    a.place("lapbar", 8, 8, [framed_box((250, 210, 80), (220, 150, 30), (250, 230, 150), 2, 1)], 3)
    # Whack-a-mole: the head frames (gold, or red for a mole that costs), the sticks, the hole and the hammer.
    a.place("roleFrame", 32, 32, [framed_box((250, 220, 120), (200, 140, 40), (90, 50, 10), 8, 4)], 12)
    a.place("redRoleFrame", 32, 32, [framed_box((250, 120, 100), (190, 40, 30), (80, 10, 10), 8, 4)], 12)
    a.place("shank", 12, 48, [framed_box((200, 150, 90), (140, 90, 40), (70, 40, 15), 4, 2)], 5)
    a.place("redShank", 12, 48, [framed_box((220, 90, 80), (150, 30, 30), (70, 15, 15), 4, 2)], 5)
    a.place("hole", 96, 40, [framed_box((30, 20, 12), (70, 48, 28), (130, 96, 60), 18, 3)])
    a.place("hammer", 64, 64, [polygon([(0.05, 0.1), (0.6, 0.1), (0.6, 0.45), (0.05, 0.45)], (150, 150, 160),
                                       (60, 60, 70), 2),
                               polygon([(0.28, 0.45), (0.4, 0.45), (0.85, 0.95), (0.73, 0.95)], (170, 110, 50),
                                       (80, 50, 20), 1.5)])
    # The protection fee's collect titles and its opened chest.
    a.place("success", 64, 32, [framed_box((120, 200, 110), (50, 130, 50), (250, 240, 200), 10, 3)], 14)
    a.place("BigSuccess", 64, 32, [framed_box((250, 210, 90), (200, 120, 20), (255, 245, 210), 10, 3)], 14)
    a.place("box", 48, 40, chest((230, 170, 40), (250, 220, 90), (250, 230, 120)))
    # The effects' rings, drawn at the size they are shown: the hammer's hit and the board's finish.
    a.place("hitRing", 120, 120, ring(0.62, 0.95, (255, 236, 150)))
    a.place("finishRing", 300, 300, ring(0.7, 0.96, (255, 214, 110), rays=12))
    a.write(ATLAS_OUT)


def board(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="BoardUi", **kw)


def home(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HomeUi", **kw)


def text(name, pos, value, size, w, h, depth=12, color=CREAM, align="Center", active=True):
    return label(name, pos, value, size, w, h, depth, align=align, effect=OUTLINE, color=color, active=active)


def behaviour(script):
    return {"type": "QoScirptBehaviour", "scriptFileName": script}


def cell_positions():
    # Walking order: the bottom row to the right (1..8), up the right side (9..12), the top row to the left
    # (13..19), down the left side (20..22); the turning cells 8, 12 and 19 stand at three corners, 1 at the fourth.
    out = [(-315 + 90 * i, -190) for i in range(8)]
    out += [(315, -190 + 95 * k) for k in range(1, 5)]
    out += [(315 - 90 * k, 190) for k in range(1, 8)]
    out += [(-315, 190 - 95 * k) for k in range(1, 4)]
    return out


def board_cell(n, pos):
    return node("Cell%d" % n, (pos[0], pos[1], 0), [behaviour("OneMonopolyCell")], [
        board("Plate", (0, 0, 0), "gezi1", 82, 82, 4, sliced=True),
        texture("Icon", (0, 4, 0), 52, 52, 6),
        text("Count", (0, -28, 0), "", 16, 80, 20, 8),
        board("Mark", (28, 28, 0), "cellmark", 20, 20, 8),
        text("Number", (-28, 30, 0), str(n), 12, 24, 16, 8, "C0B090"),
    ])


# The lap chests and the lap bar stand between the side columns (cells 9..12 and 20..22, inner edges at x = +-274).
CHEST_STEP, LAP_BAR_WIDTH = 52, 520


def chest_row(n):
    return node("Chest%d" % n, (-CHEST_STEP * 4.5 + CHEST_STEP * (n - 1), 70, 0), [
        behaviour("OneChestRow"), {"type": "BoxCollider", "size": [CHEST_STEP - 2, 70, 0]},
        {"type": "UIButtonMessage", "functionName": "OpenPreview", "target": {"ref": "Chests/Chest%d" % n}}], [
        board("Box", (0, 6, 0), "bx1", 48, 40, 8),
        node("Glow", (0, 6, -2)),
        text("Caption", (0, -26, 0), "", 14, CHEST_STEP - 2, 18, 9),
    ])


def left_pivot(n):
    n["components"][0]["pivot"] = "Left"
    return n


def main_panel():
    cells = [board_cell(n, p) for n, p in enumerate(cell_positions(), start=1)]
    return panel("PanelMonopoly", 60, (960, 640), {}, [
        home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="000000B0"),
        texture("Bg", (0, 0, 0), 960, 640, 1),
        text("Title", (0, 270, 0), "MSG_BOARD_TITLE", 30, 300, 40, 12, GOLD),
        node("Cells", (0, 0, 0), children=cells),
        node("Token", (0, 0, 0), [{"type": "TweenPosition", "duration": 0.5, "from": [0, 33, -5], "to": [0, 33, -5],
                                   "enabled": False}]),
        node("Chests", (0, 0, 0), children=[chest_row(n) for n in range(1, 11)]),
        left_pivot(home("LapBarBack", (-LAP_BAR_WIDTH / 2, 20, 0), "bar_bg", LAP_BAR_WIDTH, 17, 5, sliced=True)),
        left_pivot(board("LapBar", (-LAP_BAR_WIDTH / 2 + 2, 20, 0), "lapbar", 1, 1, 6)),
        node("RollEffect", (0, -60, -20)),
        node("Info", (0, 0, 0), children=[
            home("GoldIcon", (-250, -80, 0), "diamond", 26, 26, 10),
            text("Gold", (-175, -80, 0), "", 18, 120, 24, 12, CREAM, "Left"),
            home("CoinIcon", (-250, -115, 0), "coin", 26, 26, 10),
            text("Coins", (-175, -115, 0), "", 18, 120, 24, 12, CREAM, "Left"),
            text("DiceCaption", (150, -80, 0), "MSG_BOARD_DICE", 18, 90, 24, 12, CREAM, "Right"),
            text("Dice", (215, -80, 0), "", 18, 60, 24, 12, GOLD, "Left"),
        ]),
        text("FreeText", (0, -130, 0), "MSG_BOARD_FREE_ROLL", 18, 240, 24, 12, "9CFF8A"),
        node("FreeUsed", (0, -130, 0), children=[
            board("DieIcon", (-30, 0, 0), "die", 24, 24, 10),
            text("Count", (10, 0, 0), "", 18, 60, 24, 12, GOLD, "Left")], active=False),
        button("Roll", (0, -60, 0), "", "RollDice", w=110, h=90),
        board("Die", (0, -52, 0), "die", 56, 56, 14),
        text("RollText", (0, -96, 0), "MSG_BOARD_ROLL", 16, 100, 20, 14, GOLD),
        button("BuyCoins", (-150, 135, 0), "MSG_BOARD_BUY_COINS", "OpenBuyCoins", w=120, h=40, spr="button_blue",
               size=18),
        button("Charge", (0, 135, 0), "MSG_BOARD_CHARGE", "OpenChargeShop", w=120, h=40, spr="button_blue", size=18),
        button("DiceSource", (150, 135, 0), "MSG_BOARD_DICE_SOURCE", "OpenDiceSource", w=120, h=40,
               spr="button_blue", size=18),
        button("Help", (-400, 270, 0), "?", "ShowHelp", w=50, h=40, spr="button_blue"),
        button("CloseButton", (440, 280, 0), "X", "Close", w=56, h=48, spr="bt_red"),
    ])


def chest_popup():
    return panel("PanelLapChest", 90, (480, 320), {}, [
        home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="00000080"),
        home("Frame", (0, 0, 0), "panel_bg", 480, 320, 1, sliced=True),
        text("Title", (0, 125, 0), "MSG_BOARD_CHEST_TITLE", 26, 300, 34, 12, GOLD),
        text("Caption", (0, 85, 0), "", 20, 300, 26, 12),
        node("Rewards", (0, 10, -5)),
        text("State", (0, -70, 0), "", 18, 400, 24, 12, "C0B090"),
        button("Claim", (0, -115, 0), "MSG_BOARD_CHEST_CLAIM", "Claim", w=150, h=48),
        button("CloseButton", (215, 135, 0), "X", "Close", w=48, h=40, spr="bt_red"),
    ])


def bout_panel():
    def choice(name, x, hand, member):
        return node(name, (x, 0, 0), [{"type": "BoxCollider", "size": [80, 80, 0]},
                                      {"type": "UIToggle", "group": 61, "checkSprite": {"ref": "Hands/Choices/%s/On" % name}}],
                    [board("Hand", (0, 0, 0), hand, 56, 56, 10),
                     home("On", (0, 0, 0), "quan2", 76, 76, 11),
                     text("Text", (0, -42, 0), "MSG_TREASURE_" + hand.upper(), 16, 80, 20, 12)])
    return panel("PanelYongDuoQiBao", 95, (720, 480), {}, [
        home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="000000B0"),
        home("Frame", (0, 0, 0), "panel_bg", 720, 480, 1, sliced=True),
        texture("Bg", (0, 0, 0), 700, 460, 2),
        text("Title", (-230, 205, 0), "", 28, 240, 36, 12, GOLD),
        texture("Opponent", (-230, 30, 0), 200, 280, 4),
        # The reward cells stand in a row from (6, 7) of this holder; two fit over the prompt.
        node("Rewards", (80, 150, -5)),
        # Each view's texts sit at (-5, 50) of it, where the result text is put as well.
        node("Hands", (135, 35, 0), children=[
            text("Prompt", (-5, 50, 0), "", 20, 380, 40, 12),
            node("Answer", (-5, -25, 0), children=[
                text("VersusText", (0, 0, 0), "VS", 26, 60, 32, 12, GOLD),
                board("Mine", (90, 0, 0), "stone", 64, 64, 14),
                node("Theirs", (-90, 0, -5))], active=False),
            node("Choices", (-5, -115, 0), children=[choice("Stone", -100, "stone", "PickStone"),
                                                     choice("Shear", 0, "shear", "PickShear"),
                                                     choice("Cloth", 100, "cloth", "PickCloth")])]),
        node("Dice", (135, 35, 0), children=[
            text("Prompt", (-5, 50, 0), "", 20, 380, 40, 12),
            node("Answer", (-5, -25, 0), children=[
                text("VersusText", (0, 0, 0), "VS", 26, 60, 32, 12, GOLD),
                node("Theirs", (-90, 0, -5)), node("Mine", (90, 0, -5))], active=False)], active=False),
        button("Challenge", (130, -180, 0), "MSG_TREASURE_CHALLENGE", "Challenge", w=160, h=50),
        button("CloseButton", (335, 215, 0), "X", "Close", w=48, h=40, spr="bt_red"),
    ])


def effects():
    os.makedirs(EFFECTS, exist_ok=True)
    pop = {"type": "Animation", "playAutomatically": True, "defaultClip": "pop", "clips": [
        {"name": "pop", "length": 1.2, "curves": [
            {"path": "Die", "property": "rotation.z", "keys": [[0, 0], [0.8, -720], [1.0, -720]]},
            {"path": "Die", "property": "scale.x", "keys": [[0, 0.4], [0.8, 1.4], [1.0, 1.0]]},
            {"path": "Die", "property": "scale.y", "keys": [[0, 0.4], [0.8, 1.4], [1.0, 1.0]]}]}]}
    docs = {}
    for n in range(1, 7):
        docs["Monopoly_dice%d" % n] = {"root": {"name": "Monopoly_dice%d" % n, "components": [pop], "children": [
            board("Die", (0, 8, 0), "die%d" % n, 72, 72, 30)]}}
    docs["Monopoly_finish"] = {"root": {"name": "Monopoly_finish", "components": [
        {"type": "Animation", "playAutomatically": True, "defaultClip": "shine", "clips": [
            {"name": "shine", "length": 2.0, "curves": [
                {"path": "Ring", "property": "rotation.z", "keys": [[0, 0], [2, -360]]}]}]}], "children": [
        board("Ring", (0, 0, 0), "finishRing", 300, 300, 40),
        text("Text", (0, 0, 0), "MSG_BOARD_FINISHED", 30, 420, 40, 42, GOLD)]}}
    for n, hand in enumerate(["stone", "shear", "cloth"], start=1):
        docs["YongDuoQiBao_hand%d" % n] = {"root": {"name": "YongDuoQiBao_hand%d" % n, "components": [pop],
                                                     "children": [board("Die", (0, 0, 0), hand, 72, 72, 30)]}}
    for name, doc in docs.items():
        with open(os.path.join(EFFECTS, name + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


def main():
    atlas()
    templates = {}
    for name in sorted(os.listdir(OUT)):
        if name.endswith(".prefab.json"):
            with open(os.path.join(OUT, name), encoding="utf-8") as f:
                templates[name[:-len(".prefab.json")]] = json.load(f)
    templates["PanelMonopoly"] = main_panel()
    templates["PanelLapChest"] = chest_popup()
    templates["PanelYongDuoQiBao"] = bout_panel()
    write_templates(OUT, templates)
    effects()


if __name__ == "__main__":
    main()
