#!/usr/bin/env python3
"""The server-opening event's own pages: the diamond rebate (its picture, five rollers, the tier's values, the claim
and the broadcasts), the daily gift pack (its texts, reward and content cells, the buy button), the level-recharge
gifts (level text, countdown, the gift rows) and the board game's entry (picture, countdown, enter button), and the
rebate's broadcast row OneRebateMessage; the plate of the rows those gifts share with the investment plan. make_event_templates.py places the pages in PanelServerOpenEvent; run as a
program this writes the broadcast row's template (content/packages/Interface/activities/) and the pages' pictures
(content/packages/Image/images/). Each widget list is in the order src/game/activities/OpeningPages.cpp names.
Deterministic; run both again after a change here."""
import math
import os
import sys

from pngfile import picture
from widget_parts import behaviour, cell_panel, grid, label, node, pressed_clicker, sprite, texture, write_templates

H = "HomeUi"
I = "ItemsUi"


def text_button(name, pos, caption, function, w, h, depth, target, active=True):
    return sprite(name, pos, "button", w, h, depth, atlas=H, sliced=True, extra=pressed_clicker(w, h, function, target),
                  active=active,
                  children=[label(name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                                  effect="3A1408")])


def roller(i):
    # A digit's label: a claim's roll counts it from its start to its end (the page adds the number tween).
    return node("D%d" % i, (120 - 60 * i, 0, -2), components=[
        {"type": "UILabel", "text": "0", "fontSize": 40, "depth": 14, "width": 44, "height": 52,
         "alignment": "Center", "color": "FFE070", "effect": "Outline", "effectColor": "3A1408"}])


def views():
    """The pages of PanelServerOpenEvent, each in the gameObjects place the panel gives it."""
    r = "RebatePage"
    rebate = node(r, (95, -40, 0), active=False, components=[behaviour("PanelOpeningDiamondRebate", {
        "texs": [r + "/Picture"],
        "labels": [r + "/TimeLeft", r + "/Spend", r + "/Diamonds", r + "/Rebate", r + "/AllUsed", r + "/VipNeeded"],
        "gameObjects": [r + "/Rollers/D0", r + "/Rollers/D1", r + "/Rollers/D2", r + "/Rollers/D3",
                        r + "/Rollers/D4", r + "/Rollers", r + "/Claim", r + "/ClaimNote", r + "/ClaimMark"],
        "grids": [r + "/Messages/Rows"]}, tick=2)], children=[
        texture("Picture", (0, 120, 0), 660, 120, 3),
        label("TimeLeft", (190, 72, -1), "", 16, 280, 24, 6, align="Right", color="FFF2D0", effect="3A1408"),
        node("Rollers", (0, 128, -1), children=[
            sprite("Plate%d" % i, (120 - 60 * i, 0, 0), "panel_light", 52, 64, 13, atlas=I, sliced=True)
            for i in range(5)] + [roller(i) for i in range(5)]),
        label("SpendCaption", (-230, 34, -1), "MSG_KAIFU_REBATE_SPEND", 18, 120, 26, 6, color="FFF2D0",
              effect="3A1408"),
        label("Spend", (-130, 34, -1), "", 20, 90, 26, 6, color="FFE070", effect="3A1408"),
        label("RebateCaption", (40, 34, -1), "MSG_KAIFU_REBATE_MOST", 18, 140, 26, 6, color="FFF2D0",
              effect="3A1408"),
        label("Rebate", (150, 34, -1), "", 20, 90, 26, 6, color="FFE070", effect="3A1408"),
        label("DiamondsCaption", (-230, 0, -1), "MSG_KAIFU_REBATE_HELD", 18, 120, 26, 6, color="FFF2D0",
              effect="3A1408"),
        sprite("Diamond", (-160, 0, -1), "diamond", 24, 24, 6, atlas=H),
        label("Diamonds", (-100, 0, -1), "", 20, 100, 26, 6, color="FFE070", effect="3A1408"),
        label("VipNeeded", (120, 0, -1), "", 18, 260, 26, 6, color="BFE4FF", effect="1A2A50"),
        text_button("Claim", (0, -48, -2), "MSG_KAIFU_REBATE_CLAIM", "Claim", 150, 46, 8, r),
        label("ClaimNote", (200, -48, -1), "MSG_KAIFU_REBATE_NOTE", 16, 220, 24, 6, color="D0C0A0"),
        sprite("ClaimMark", (64, -30, -4), "hot", 32, 22, 11, atlas=H),
        label("AllUsed", (0, -48, -1), "MSG_KAIFU_REBATE_ALL_USED", 20, 400, 28, 6, color="FFE070",
              effect="3A1408", active=False),
        sprite("MessagesBack", (0, -160, 0), "panel_light", 660, 110, 2, atlas=I, sliced=True),
        node("Messages", (0, -160, -1), components=[
            {"type": "Panel", "depth": 73, "clipping": "SoftClip", "clipRange": [0, 0, 650, 100]}], children=[
            node("Rows", (0, 36, 0), components=[
                {"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 24, "sorted": True}])])])

    d = "DailyGiftPage"
    daily = node(d, (95, -40, 0), active=False, components=[behaviour("PanelDailyGiftPack", {
        "texs": [d + "/Picture"],
        "labels": [d + "/Text0", d + "/Text1"],
        "grids": [d + "/Rewards", d + "/Contents"],
        "sprites": [d + "/Buy"]})], children=[
        texture("Picture", (0, 40, 0), 660, 320, 2),
        label("Text1", (0, 165, -1), "", 24, 600, 34, 6, color="FFE070", effect="3A1408"),
        label("Text0", (0, 128, -1), "", 18, 600, 26, 6, color="FFF2D0", effect="3A1408"),
        label("RewardsCaption", (-250, 70, -1), "MSG_KAIFU_GIFT_REWARDS", 18, 140, 26, 6, color="FFF2D0",
              effect="3A1408"),
        grid("Rewards", (-150, 70, -1), cell_w=74),
        label("ContentsCaption", (-250, -20, -1), "MSG_KAIFU_GIFT_CONTENTS", 18, 140, 26, 6, color="FFF2D0",
              effect="3A1408"),
        grid("Contents", (-150, -20, -1), cell_w=66),
        text_button("Buy", (0, -150, -2), "MSG_KAIFU_GIFT_BUY", "Buy", 170, 50, 8, d)])

    lv = "LevelGiftPage"
    level = node(lv, (95, -40, 0), active=False, components=[behaviour("PanelOpeningLevelGifts", {
        "texs": [lv + "/Picture"],
        "labels": [lv + "/Countdown", lv + "/Level"],
        "grids": [lv + "/Gifts"]}, tick=2)], children=[
        texture("Picture", (0, 120, 0), 660, 120, 2),
        label("Level", (0, 140, -1), "", 26, 600, 36, 6, color="FFE070", effect="3A1408"),
        label("Countdown", (0, 98, -1), "", 18, 600, 26, 6, color="FFF2D0", effect="3A1408"),
        node("Gifts", (0, 20, -2), components=[
            {"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 74}])])

    b = "BoardPage"
    board = node(b, (95, -40, 0), active=False, components=[behaviour("PanelLuckyDog", {
        "texs": [b + "/Picture"],
        "labels": [b + "/Countdown"],
        "gameObjects": [b + "/Enter"]}, tick=2)], children=[
        texture("Picture", (0, 20, 0), 660, 360, 2),
        label("Title", (0, 160, -1), "MSG_KAIFU_BOARD_TITLE", 28, 600, 38, 6, color="FFE070", effect="3A1408"),
        label("Countdown", (0, 120, -1), "", 18, 600, 26, 6, color="FFF2D0", effect="3A1408"),
        text_button("Enter", (0, -160, -2), "MSG_KAIFU_BOARD_ENTER", "Enter", 170, 50, 8, b, active=False)])
    return {"RebatePage": rebate, "DailyGiftPage": daily, "LevelGiftPage": level, "BoardPage": board}


def templates():
    return {"OneRebateMessage": cell_panel("OneRebateMessage", 0, None, {"labels": ["Text"]}, [
        label("Text", (0, 0, -1), "", 16, 640, 22, 4, color="6A3A18")])}


# ---- pictures ----

def rim(px, py, w, h, c, width=3):
    if min(px, py, w - px, h - py) < width:
        return [228, 182, 76, 255]
    return c


def rebate_paint(px, py, w, h):
    # Deep blue with gold coins scattered and a light sweep.
    u, v = px / w, py / h
    c = [24 + 30 * v, 40 + 40 * v, 90 + 50 * (1 - v), 255]
    for cx, cy, r in ((0.08, 0.4, 0.09), (0.9, 0.55, 0.11), (0.18, 0.8, 0.06), (0.8, 0.2, 0.05)):
        d = math.hypot((u - cx) * w / h, v - cy)
        if d < r:
            k = 1 - d / r
            c = [200 + 50 * k, 150 + 60 * k, 40 + 30 * k, 255]
    light = max(0.0, 1 - abs(u - 0.2 - 0.6 * v) * 5)
    c = [c[0] + 40 * light, c[1] + 40 * light, c[2] + 30 * light, 255]
    return rim(px, py, w, h, c)


def daily_paint(px, py, w, h):
    # A red gift box on warm light: ribbon cross and a glow.
    u, v = px / w, py / h
    c = [120 + 50 * (1 - v), 40 + 20 * v, 40, 255]
    glow = max(0.0, 1 - math.hypot(u - 0.82, (v - 0.45) * h / w) * 5)
    c = [c[0] + 100 * glow, c[1] + 90 * glow, c[2] + 40 * glow, 255]
    if 0.7 < u < 0.94 and 0.3 < v < 0.7:
        c = [190, 40, 40, 255]
        if abs(u - 0.82) < 0.015 or abs(v - 0.5) < 0.03:
            c = [240, 200, 80, 255]
    return rim(px, py, w, h, c)


def level_paint(px, py, w, h):
    # Green banner with rising steps.
    u, v = px / w, py / h
    c = [30 + 20 * v, 90 + 50 * (1 - v), 60, 255]
    step = int(u * 6)
    if v > 1 - (step + 1) / 8:
        c = [60 + 20 * step, 140 + 10 * step, 70, 255]
    return rim(px, py, w, h, c)


def board_paint(px, py, w, h):
    # A board of squares round a purple field, dice in the middle.
    u, v = px / w, py / h
    c = [70 + 40 * v, 30, 90 + 40 * (1 - v), 255]
    cells = 10
    if u < 0.1 or u > 0.9 or v < 0.12 or v > 0.88:
        k = (int(u * cells) + int(v * cells)) % 2
        c = [210, 170, 70, 255] if k else [170, 90, 40, 255]
    for cx in (0.45, 0.56):
        if abs(u - cx) < 0.04 and abs(v - 0.5) < 0.07:
            c = [245, 245, 235, 255]
            if math.hypot((u - cx) * w / h, v - 0.5) < 0.015:
                c = [200, 30, 30, 255]
    return rim(px, py, w, h, c)


PICTURES = (("kaifuzhuanshifan.png", 330, 60, rebate_paint), ("DailyGiftBG.png", 330, 160, daily_paint),
            ("LevelChongZhiBG.jpg", 330, 60, level_paint), ("LuckyDogBG20210317.png", 330, 180, board_paint))

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/packages/Interface/activities")
    write_templates(out, templates())
    images = os.path.join(os.path.dirname(__file__), "../../content/packages/Image/images")
    for name, w, h, paint in PICTURES:
        # Stored as PNG data under the names the pages ask for.
        picture(name, w, h, paint, folder=images)
