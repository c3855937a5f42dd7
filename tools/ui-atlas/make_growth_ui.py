#!/usr/bin/env python3
"""Writes the leader growth panel's and the growth result's templates (content/packages/Interface/generals):
PanelLeaderGrowth with its five stage tabs, quests, progress, bonus, preview and request button, and
PanelChengZhangSuccessMenu with the leader before and after. The panels find their widgets by these paths."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, obj, save, sprite, text,
                            texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")


def tab(i):
    return obj("Tab%d" % i, (0, 200 - (i - 1) * 95, 0),
               [sprite("tab", 150, 86, 40, "Sliced"), collider(150, 86),
                {"type": "UIToggle", "group": 43, "checkSprite": {"ref": "Tabs/Tab%d/On" % i}, "value": False}],
               [obj("On", (0, 0, 0), [sprite("tab_on", 150, 86, 41, "Sliced")], active=False),
                obj("Portrait", (-40, 0, 0), [texture(60, 60, 42)]),
                text("Text", (30, 0, 0), "MSG_LEADER_GROWTH_STAGE%d" % i, 18, 43, 80, 26, CREAM),
                obj("Reached", (60, 30, 0), [sprite("check", 22, 22, 44)], active=False)])


# The grid the panel makes its five quest rows under (82 apart); the rows are drawn smaller to fit beside the
# preview.
quests = obj("Quests", (205, 190, 0),
             [{"type": "UIGrid", "cellWidth": 660, "cellHeight": 82, "arrangement": "Vertical"}], [],
             scale=(0.78, 0.78, 1))

stage = obj("Stage", (130, -170, 0), [], [
    obj("Bg", (0, 0, 0), [texture(440, 130, 20)]),
    obj("Level", (-170, 40, 0), [sprite("level1", 40, 24, 31)]),
    obj("Color", (-120, 40, 0), [sprite("white", 20, 20, 31)]),
    text("Done", (150, 40, 0), "", 18, 31, 80, 24, GOLD),
    obj("Progress", (0, 10, 0), [{"type": "UIProgressBar", "foreground": {"ref": "Stage/Progress/Fill"}, "value": 0}],
        [obj("Back", (0, 0, 0), [sprite("bar_bg", 360, 18, 30, "Sliced")]),
         obj("Fill", (-180, 0, 0), [sprite("bar_fill", 360, 18, 31, "Sliced", pivot="Left")])]),
    text("Bonus", (0, -22, 0), "", 17, 31, 400, 24, GREEN),
    obj("AllDone", (190, -22, 0), [sprite("star", 20, 20, 31)]),
    text("Locked", (-110, -55, 0), "MSG_LEADER_GROWTH_LOCKED", 16, 31, 200, 24, GREY, active=False),
    text("Reached", (0, -55, 0), "MSG_LEADER_GROWTH_REACHED", 18, 31, 200, 24, GOLD),
    button("RequestButton", (110, -55, 0), "RequestGrowth", "MSG_LEADER_GROWTH_REQUEST", 150, 40, 18, 33,
           active=False),
])

save(OUT, "PanelLeaderGrowth", obj("PanelLeaderGrowth", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PanelLeaderGrowth", grids=["Quests"]),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (0, 270, 0), [texture(940, 60, 1)]),
    text("Caption", (0, 270, 0), "MSG_LEADER_GROWTH_TITLE", 26, 50, 300, 34, GOLD),
    obj("Tabs", (-380, -10, 0), [], [tab(i) for i in range(1, 6)]),
    obj("Preview", (-160, 0, 0), [], [obj("Dragon", (0, 20, 0), [texture(220, 220, 12)]),
                                      obj("Holder", (0, 0, -50)), obj("Effect", (0, 0, -40))]),
    quests, stage,
    button("TipButton", (200, 270, 0), "ShowLockedTip", "?", 40, 40, 20, look="button_blue"),
    button("CloseButton", (420, 270, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

CAPTIONS = ["MSG_PARTNER_STAT1", "MSG_PARTNER_STAT3", "MSG_PARTNER_STAT5", "MSG_PARTNER_STAT7", "MSG_PARTNER_STAT9"]


def side(name, x):
    return obj(name, (x, 0, 0), [sprite("strip", 300, 420, 91, "Sliced")], [
        obj("Holder", (115, 40, -20)),
        *[obj("V%d" % k, (60, -80 - (k - 1) * 26, 0), [label_value()]) for k in range(1, 6)],
        *[text("C%d" % k, (-60, -80 - (k - 1) * 26, 0), CAPTIONS[k - 1], 16, 93, 100, 22, GREY, "Left")
          for k in range(1, 6)],
    ])


def label_value():
    return {"type": "UILabel", "text": "", "fontSize": 16, "depth": 93, "width": 100, "height": 22, "color": CREAM,
            "alignment": "Right", "effect": "Outline"}


save(OUT, "PanelChengZhangSuccessMenu", obj("PanelChengZhangSuccessMenu", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("PanelChengZhangSuccessMenu"),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 89, color="000000B0")]),
    text("Title", (0, 250, 0), "MSG_LEADER_GROWTH_DONE", 28, 93, 300, 36, GOLD),
    side("Before", -170), text("Arrow", (0, 0, 0), ">>", 30, 93, 60, 40, GOLD), side("After", 170),
    text("Hint", (0, -250, 0), "MSG_TAP_TO_CLOSE", 16, 93, 300, 24, GREY),
]))
