#!/usr/bin/env python3
"""Writes the underground arena's templates (content/packages/Interface/generals): PanelUndergroundArena with the
leader, the floor track, digits, progress, sweep and reset areas and its buttons, and the floor row
PanelUndergroundTowerFloor. The panels find their widgets by these paths. Deterministic."""
import os

from template_parts import CREAM, GOLD, GREY, GREEN, behaviour, button, collider, obj, save, sprite, text, texture

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")

save(OUT, "PanelUndergroundArena", obj("PanelUndergroundArena", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PanelUndergroundArena"),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    text("Caption", (0, 290, 0), "MSG_UNDERGROUND_TITLE", 26, 50, 300, 34, GOLD),
    obj("Track", (-250, 0, 0), [{"type": "Panel", "depth": 72, "clipping": "SoftClip", "clipRange": [0, 0, 260, 520]},
                                sprite("strip", 260, 520, 1, "Sliced")], [obj("Rows", (0, 0, 0))]),
    obj("Leader", (60, -60, -20)),
    text("FloorCaption", (60, 220, 0), "MSG_UNDERGROUND_FLOOR", 20, 30, 120, 26, GREY),
    text("Floor", (60, 180, 0), "", 40, 30, 120, 50, GOLD),
    obj("Progress", (60, 130, 0), [], [obj("Back", (0, 0, 0), [sprite("bar_bg", 304, 22, 30, "Sliced")]),
                                      obj("Fill", (-150, 0, 0), [sprite("bar_fill", 1, 1, 31, "Sliced", pivot="Left")],
                                          scale=(1, 18, 1))]),
    text("CounterCaption", (300, 200, 0), "MSG_UNDERGROUND_COUNTER", 16, 30, 140, 22, GREY),
    text("Counter", (300, 176, 0), "", 18, 30, 140, 24, CREAM),
    text("PointsCaption", (300, 140, 0), "MSG_UNDERGROUND_POINTS", 16, 30, 140, 22, GREY),
    text("Points", (300, 116, 0), "", 18, 30, 140, 24, CREAM),
    text("Resets", (300, 60, 0), "", 16, 30, 220, 22, CREAM),
    text("PriceCaption", (300, 30, 0), "", 16, 30, 220, 22, GREY),
    obj("Free", (300, 4, 0), [], [text("Text", (0, 0, 0), "MSG_UNDERGROUND_FREE", 16, 30, 140, 22, GREEN)]),
    obj("Price", (300, 4, 0), [], [obj("Icon", (-40, 0, 0), [sprite("diamond", 22, 22, 31)]),
                                   text("Amount", (20, 0, 0), "", 18, 31, 80, 24, CREAM)], active=False),
    button("ResetButton", (300, -40, 0), "BuyReset", "MSG_UNDERGROUND_RESET", 150, 44, 18),
    button("SweepButton", (300, -100, 0), "StartSweep", "MSG_UNDERGROUND_SWEEP", 150, 44, 18, look="button_blue",
           active=False),
    text("SweepRunning", (300, -100, 0), "MSG_UNDERGROUND_SWEEPING", 16, 30, 200, 22, GOLD, active=False),
    text("SweepDone", (300, -125, 0), "MSG_UNDERGROUND_SWEEP_TOP", 14, 30, 200, 22, GREY, active=False),
    button("ShopButton", (-20, -250, 0), "OpenShop", "MSG_UNDERGROUND_SHOP", 110, 40, 16, look="button_blue"),
    button("ScoreButton", (100, -250, 0), "OpenScoreRewards", "MSG_UNDERGROUND_SCORE", 110, 40, 16,
           look="button_blue"),
    button("RankButton", (220, -250, 0), "OpenRanking", "MSG_UNDERGROUND_RANK", 110, 40, 16, look="button_blue"),
    button("RankRewardButton", (340, -250, 0), "OpenRankRewards", "MSG_UNDERGROUND_RANK_REWARD", 110, 40, 16,
           look="button_blue"),
    obj("RedDot", (385, -230, 0), [sprite("red_dot", 16, 16, 40)], active=False),
    button("RecommendButton", (60, 250, 0), "OpenRecommend", "MSG_UNDERGROUND_RECOMMEND", 120, 36, 14,
           look="button_blue"),
    button("CloseButton", (420, 290, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

save(OUT, "PanelUndergroundTowerFloor", obj("PanelUndergroundTowerFloor", (0, 0, 0), [
    collider(240, 300), behaviour("PanelUndergroundTowerFloor")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 240, 300, 10, "Sliced")]),
    # The track's clip shows the current floor's row from 60 above its centre down: the number stays in view.
    text("Floor", (0, 20, 0), "", 30, 12, 120, 40, GOLD),
    obj("Marker", (0, -60, 0), [sprite("badge", 40, 40, 12)], active=False),
]))

# The reset confirmation: why no reset can be bought, or the price and the button that buys it.
save(OUT, "PanelUndergroundResetConfirm", obj("PanelUndergroundResetConfirm", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640), behaviour("PanelUndergroundResetConfirm"),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 79, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 460, 260, 80, "Sliced")]),
    text("Caption", (0, 100, 0), "MSG_UNDERGROUND_RESET", 24, 82, 200, 32, GOLD),
    text("Message", (0, 30, 0), "", 20, 82, 400, 60, CREAM),
    obj("Price", (0, -25, 0), [], [
        obj("Icon", (-30, 0, 0), [sprite("diamond", 28, 28, 82)]),
        text("Amount", (20, 0, 0), "", 20, 82, 80, 26, GOLD),
    ]),
    button("OkButton", (-90, -85, 0), "OnOk", "MSG_UNDERGROUND_RESET", 140, 46, 20, 83),
    button("CancelButton", (90, -85, 0), "Close", "MSG_BOX_CLOSE", 140, 46, 20, 83, look="button_blue"),
]))
