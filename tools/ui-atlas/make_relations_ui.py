#!/usr/bin/env python3
"""Writes the relations view's templates (content/packages/Interface/generals): PanelPartnerRelations with its
title and the grid of six rows, and the row OneRelationDetail with its name, level, bonus, state, condition and next
texts and the head and item cells. The panels find their widgets by these paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, behaviour, button, collider, grid, obj, save, sprite, text)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "generals")

save(OUT, "OneRelationDetail", obj("OneRelationDetail", (0, 0, 0), [
    collider(760, 90), behaviour("OneRelationDetail"),
], [
    obj("Frame", (0, 0, 0), [sprite("row_bg", 760, 90, 1, "Sliced", "9A9A9A")]),
    text("Name", (-190, 28, 0), "", 20, 10, 110, 26, CREAM, "Left"),
    text("Level", (-190, 0, 0), "Lv.0", 18, 10, 110, 24, CREAM, "Left"),
    text("State", (-190, -28, 0), "", 16, 10, 110, 24, GREY, "Left"),
    text("Bonus", (170, 30, 0), "", 14, 10, 400, 22, CREAM, "Left"),
    text("Condition", (112, 9, 0), "", 16, 10, 250, 24, CREAM, "Left"),
    text("Next", (200, -26, 0), "", 15, 10, 300, 22, GOLD, "Left"),
    obj("Cells", (-300, 0, 0), [], [
        dict(grid("Heads", (-45, 0, 0), 90), scale=[0.7, 0.7, 1]),
        dict(grid("Items", (0, 0, 0), 80), scale=[0.8, 0.8, 1]),
    ]),
]))

# Over the general menu and over another player's general, both of which open it.
save(OUT, "PanelPartnerRelations", obj("PanelPartnerRelations", (0, 0, 0), [
    {"type": "Panel", "depth": 95}, collider(960, 640), behaviour("PanelPartnerRelations"),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 57, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 820, 620, 58, "Sliced")]),
    text("Caption", (-300, 280, 0), "MSG_RELATION_TITLE", 24, 61, 160, 32, GOLD),
    text("Title", (0, 280, 0), "", 26, 61, 240, 34, GOLD),
    dict(grid("Rows", (0, 215, 0), 100, 100, vertical=True), components=[
        {"type": "Panel", "depth": 96}, {"type": "UIGrid", "cellWidth": 100, "cellHeight": 94,
                                         "arrangement": "Vertical"}]),
    button("CloseButton", (340, 280, 0), "Close", "MSG_BOX_CLOSE", 90, 40, 18, 62),
]))
