#!/usr/bin/env python3
"""Writes the formation screen's templates (content/packages/Interface/generals): PanelFormation with the slots'
holder, the remove zone past the remove line, the drag layer, the picker and the detail tip; the slot row
OneFormationSlot, the hint arrows over a slot's model OneHintArrows and the picker card OneFormatPartner. The panels find their widgets by these paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, grid, obj, save, sprite, text,
                            texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")

save(OUT, "PanelFormation", obj("PanelFormation", (0, 0, 0), [
    # Above every screen that opens it (the underground hall stands at 70).
    {"type": "Panel", "depth": 75}, collider(960, 640), behaviour("PanelFormation"),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Field", (-195, 15, 0), [sprite("strip", 380, 440, 2, "Sliced")]),
    text("Caption", (0, 296, 0), "MSG_FORMATION_TITLE", 26, 50, 300, 34, GOLD),
    text("Hint", (-195, -240, 0), "MSG_FORMATION_HINT", 16, 30, 380, 24, GREY),
    text("Count", (-195, 258, 0), "", 20, 30, 120, 26, CREAM),
    obj("RemoveZone", (-430, 15, 0), [sprite("strip", 80, 440, 3, "Sliced")], [
        text("Text", (0, 0, 0), "MSG_FORMATION_REMOVE", 18, 31, 30, 200, GREY),
        obj("Active", (0, 0, 0), [sprite("white", 76, 436, 4, color="D03A2A80")], active=False),
    ]),
    obj("Slots", (0, 0, -10)),
    obj("Picker", (275, 0, 0), [sprite("strip", 330, 520, 10, "Sliced")], [
        text("Caption", (0, 240, 0), "MSG_FORMATION_PICKER", 20, 30, 300, 26, GOLD),
        obj("Scroll", (0, -20, 0), [{"type": "Panel", "depth": 79, "clipping": "SoftClip",
                                     "clipRange": [0, 0, 320, 460]},
                                    {"type": "UIScrollView", "movement": "Vertical"}],
            [grid("Grid", (0, 185, 0), 300, 90, vertical=True, sorted_=True)]),
    ]),
    obj("Detail", (-195, 220, 0), [sprite("plate", 200, 34, 70, "Sliced", "3A2A1ACC")],
        [text("Text", (0, 0, 0), "", 16, 71, 190, 26, CREAM)], active=False),
    obj("DragLayer", (0, 0, -80), [{"type": "Panel", "depth": 115}]),
    button("CloseButton", (420, 290, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
    button("FightButton", (-195, -283, 0), "Fight", "MSG_FORMATION_FIGHT", 160, 44, 20, look="button_blue",
           active=False),
]))

# The slot takes the drags itself (its behaviour's switch), so the picker's scroll view does not.
slot_behaviour = dict(behaviour("OneFormationSlot"), enableOnDrag=True)
save(OUT, "OneFormationSlot", obj("OneFormationSlot", (0, 0, 0), [collider(150, 130), slot_behaviour], [
    obj("Bg", (0, 0, 0), [sprite("kuang3", 150, 130, 20, "Sliced")]),
    obj("Highlight", (0, 0, 0), [sprite("row_on", 154, 134, 21, "Sliced")], active=False),
    obj("Base", (0, -48, 0), [sprite("plate", 110, 18, 22, "Sliced", "00000060")]),
    obj("ModelGrid", (0, -50, 0), [{"type": "UIGrid", "cellWidth": 10}]),
    obj("TypeIcon", (-58, 48, 0), [sprite("type1", 22, 22, 70)], active=False),
    obj("ComboMark", (58, 48, 0), [sprite("heTi", 22, 22, 70)], active=False),
    obj("Lock", (0, 0, 0), [sprite("white", 146, 126, 72, color="00000090")],
        [text("Text", (0, 0, 0), "", 16, 73, 140, 40, CREAM)], active=False),
]))

# Up to three bobbing arrows, one per development kind a general's record flags.
save(OUT, "OneHintArrows", obj("OneHintArrows", (0, 0, 0), [behaviour("OneHintArrows")], [
    obj("Arrows", (0, 0, 0), [{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 6, 0], "duration": 0.6,
                               "style": "PingPong"}],
        [obj("A%d" % i, (i * 18, 0, 0), [sprite("hint_arrow", 18, 22, 75)], active=False) for i in range(3)]),
]))

save(OUT, "OneFormatPartner", obj("OneFormatPartner", (0, 0, 0), [collider(290, 84), behaviour("OneFormatPartner")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 290, 84, 50, "Sliced")]),
    obj("Selected", (0, 0, 0), [sprite("row_on", 290, 84, 51, "Sliced")], active=False),
    # The promotion grade's background and diamonds (battle atlas) around the head.
    obj("QualityBg", (-110, 0, 0), [dict(sprite("bg6", 68, 68, 51, "Sliced"), atlas="BattleUi")]),
    obj("Head", (-110, 0, 0), [texture(64, 64, 52)]),
    obj("Diamonds", (-110, 34, 0), [], [obj("D%d" % i, ((i - 2) * 12, 0, 0),
                                            [dict(sprite("zuan1", 11, 13, 55), atlas="BattleUi")], active=False)
                                        for i in range(5)], active=False),
    obj("Type", (-136, 28, 0), [sprite("type1", 18, 18, 54)]),
    text("Name", (-10, 16, 0), "", 18, 54, 140, 24, GOLD, "Left"),
    text("LevelText", (-10, -14, 0), "Lv", 15, 54, 30, 22, CREAM, "Left"),
    obj("LevelDigits", (28, -14, 0), [{"type": "UIGrid", "cellWidth": 16}],
        [obj("D%d" % i, (i * 16, 0, 0), [sprite("0", 18, 26, 54)], active=False) for i in range(3)]),
    obj("Stars", (70, -14, 0), [], [obj("S%d" % i, (i * 14, 0, 0), [sprite("star", 12, 12, 54)]) for i in range(7)]),
    obj("InLineup", (120, 22, 0), [sprite("lineup_mark", 22, 22, 55)], active=False),
]))
