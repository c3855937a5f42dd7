#!/usr/bin/env python3
"""Writes the gear templates (content/packages/Interface/gear): the general gem panel PanelHeroGems with its
general list, six slots around the star, tips, summary and bag; the slot view OneGemSlot and the gem row OneGemRow;
the equipment result pop-ups PopupEquipPromote and PopupEquipAwaken with their row OneEquipAttribRow.
The panels find their widgets by the behaviour's lists in this order (src/game/gear). Deterministic."""
import math
import os

from template_parts import (CREAM, GOLD, GREEN, GREY, button, collider, grid, label, message, obj, save, sprite,
                            text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "gear")
ELEMENTS = ["METAL", "WOOD", "WATER", "FIRE", "EARTH"]
ELEMENT_COLOURS = ["F0E0A0", "9CFF8A", "8AC8FF", "FF8A6A", "D8B070"]


def refs(paths):
    return [{"ref": p} for p in paths]


def behaviour(script, tick=0, **lists):
    c = {"type": "QoScirptBehaviour", "scriptFileName": script}
    if tick:
        c["scriptUpdateFPS"] = tick
    for key in ("sprites", "labels", "texs", "grids", "gameObjects"):
        if lists.get(key):
            c[key] = refs(lists[key])
    return c


def scroll_list(name, pos, w, h, cell_w, cell_h, depth, per_line=0, path=None):
    # A clipped vertical list with its scroll bar on the right; `path` is its path from the template's root.
    path = path or name
    g = grid("Grid", (0, h // 2 - cell_h // 2 - 6, 0), cell_w, cell_h, vertical=per_line == 0, sorted_=True,
             per_line=per_line)
    if per_line:
        g["position"][0] = -w // 2 + cell_w // 2 + 6
    return obj(name, pos, [sprite("strip", w + 14, h + 10, depth, "Sliced")], [
        # The list's panel draws above the panel's own (depth 40) backgrounds.
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": 40 + depth, "clipping": "SoftClip",
                                 "clipRange": [0, 0, w, h]},
                                {"type": "UIScrollView", "movement": "Vertical",
                                 "verticalScrollBar": {"ref": path + "/ScrollBar"}}], [g]),
        obj("ScrollBar", (w // 2 + 2, 0, 0), [sprite("bar_bg", 8, h - 10, depth + 1, "Sliced"),
                                              {"type": "UIScrollBar", "foreground": {"ref": path + "/ScrollBar/Thumb"},
                                               "value": 0}],
            [obj("Thumb", (0, 0, 0), [sprite("bar_fill", 8, 60, depth + 2, "Sliced")])]),
    ])


# The slot view; the panels place six of them on a circle around the star (slot 1 at the top, clockwise).
save(OUT, "OneGemSlot", obj("OneGemSlot", (0, 0, 0),
                            [collider(84, 84), behaviour("OneGemSlot", sprites=["Frame"], texs=["Filled/Icon"],
                                                         gameObjects=["Filled/Icon", "Empty", "Filled"])],
                            [obj("Frame", (0, 0, 0), [sprite("oneGemBg1", 84, 84, 50, "Sliced")]),
                             obj("Empty", (0, 0, 0), [], [obj("Plus", (0, 0, 0), [sprite("btAdd", 30, 30, 51)])]),
                             obj("Filled", (0, 0, 0), [], [obj("Icon", (0, 0, 0), [texture(66, 66, 52)])],
                                 active=False)]))


def tip(i):
    a = math.radians(90 - 60 * i)
    x, y = round(150 * math.cos(a)), round(150 * math.sin(a))
    return obj("Tip%d" % i, (x + (120 if x <= 0 else -120), y - 30, -20), [], [
        obj("Bg", (0, 0, 0), [sprite("panel_bg", 220, 120, 60, "Sliced")]),
        text("Name", (0, 38, 0), "", 18, 62, 200, 24, GOLD),
        text("Amounts", (0, 8, 0), "", 14, 62, 206, 40, CREAM),
        button("TakeOff", (0, -34, 0), "TakeOffShownGem", "MSG_STONE_TAKE_OFF", 110, 34, 16, 62),
    ], active=False)


summary = obj("Summary", (305, 40, 0), [], [
    obj("Bg", (0, 0, 0), [sprite("strip", 300, 420, 20, "Sliced")]),
    text("Title", (0, 180, 0), "MSG_STONE_TOTALS", 20, 24, 300, 28, GOLD),
    *[obj("Total%d" % e, (-110 + 55 * e, 140, 0), [], [
        obj("Mark", (0, 0, 0), [sprite("yellow", 26, 26, 23, color=ELEMENT_COLOURS[e])]),
        text("Value", (0, -26, 0), "x0", 16, 25, 50, 22, CREAM)]) for e in range(5)],
    *[text("Bonus%d" % k, (0, 70 - 30 * k, 0), "", 17, 24, 250, 26, CREAM, "Left") for k in range(5)],
    text("SetTitle", (0, -90, 0), "MSG_STONE_SET_BONUS", 18, 24, 300, 26, GOLD),
    text("SetNames", (0, -130, 0), "", 15, 24, 260, 56, GREEN),
])
bag = obj("Bag", (305, 10, 0), [], [
    text("Title", (0, 250, 0), "MSG_STONE_BAG_TITLE", 20, 24, 300, 28, GOLD),
    obj("Tabs", (0, 214, 0), [], [
        obj("Tab%d" % t, (-125 + 50 * t, 0, 0), [sprite("tab", 48, 36, 26, "Sliced"), collider(48, 36),
                                                 message("Show%sTab" % name)],
            [obj("On", (0, 0, 0), [sprite("tab_on", 48, 36, 27, "Sliced")], active=t == 0),
             text("Text", (0, 0, 0), "MSG_STONE_TAB_" + name.upper(), 15, 28, 50, 30, CREAM)])
        for t, name in enumerate(["All", "Metal", "Wood", "Water", "Fire", "Earth"])]),
    scroll_list("List", (0, -30, 0), 286, 440, 284, 84, 21, path="Bag/List"),
], active=False)

buttons = [
    button("RulesButton", (-40, -262, 0), "OpenRules", "MSG_STONE_RULES", 100, 40, 18, look="button_blue"),
    button("ComposeButton", (200, -262, 0), "OpenCompose", "MSG_STONE_COMPOSE", 100, 40, 18),
    button("RefineButton", (305, -262, 0), "OpenRefine", "MSG_STONE_REFINE", 100, 40, 18),
    button("DecomposeButton", (410, -262, 0), "OpenDecompose", "MSG_STONE_DECOMPOSE", 100, 40, 18),
    button("CloseButton", (420, 290, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]

tab_marks = ["Bag/Tabs/Tab%d/On" % t for t in range(6)]
bonus_labels = ["Summary/Bonus%d" % k for k in range(5)]
total_labels = ["Summary/Total%d/Value" % e for e in range(5)]
panel = obj("PanelHeroGems", (0, 0, 0), [
    {"type": "Panel", "depth": 40}, collider(960, 640),
    behaviour("PanelHeroGems", tick=10, sprites=tab_marks, labels=bonus_labels + total_labels + ["Summary/SetNames"],
              texs=["Background", "Middle/Star", "Middle/Shadow"], grids=["Generals/Clip/Grid", "Bag/List/Clip/Grid"],
              gameObjects=["Middle/Slots", "Generals/ScrollBar", "Middle", "Summary", "Bag", "Bag/List/ScrollBar",
                           "Middle/Tips", "Dust"]),
], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (0, 0, 0), [texture(940, 620, 1)]),
    text("Caption", (0, 296, 0), "MSG_STONE_TITLE", 26, 50, 300, 34, GOLD),
    scroll_list("Generals", (-334, -10, 0), 262, 548, 250, 105, 10),
    obj("Middle", (-40, 10, 0), [], [
        obj("Shadow", (6, -6, 0), [texture(300, 300, 12)]),
        obj("Star", (0, 0, 0), [texture(300, 300, 13)]),
        obj("Slots", (0, 0, -5)),
        obj("Tips", (0, 0, -20), [], [tip(i) for i in range(6)]),
    ]),
    summary, bag,
    obj("Dust", (-150, -258, 0), [], [], scale=(0.7, 0.7, 1)),
    *buttons,
])
save(OUT, "PanelHeroGems", panel)

save(OUT, "OneGemRow", obj("OneGemRow", (0, 0, 0), [collider(280, 80),
                                                  behaviour("OneGemRow", sprites=["Bg", "On", "Bg", "Bg", "Bg",
                                                                                 "IconHolder/Quality"],
                                                            labels=["Name"] + ["Amount%d" % e for e in range(5)],
                                                            texs=["IconHolder/Icon"],
                                                            gameObjects=["IconHolder", "On"])], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 280, 80, 50, "Sliced")]),
    obj("On", (0, 0, 0), [sprite("row_on", 280, 80, 51, "Sliced")], active=False),
    obj("IconHolder", (-100, 0, 0), [], [obj("Quality", (0, 0, 0), [sprite("kuang2", 66, 66, 51, "Sliced")]),
                                         obj("Icon", (0, 0, 0), [texture(58, 58, 52)])]),
    text("Name", (50, 20, 0), "", 18, 55, 180, 24, GOLD, "Left"),
    *[obj("Amount%d" % e, (-30 + 40 * e, -16, 0), [label("x0", 15, 56, 40, 22, ELEMENT_COLOURS[e])])
      for e in range(5)],
]))

# The equipment result pop-ups and their attribute row (name, before, after).
save(OUT, "OneEquipAttribRow", obj("OneEquipAttribRow", (0, 0, 0), [
    behaviour("OneEquipAttribRow", labels=["Name", "Before", "After"])], [
    text("Name", (-130, 0, 0), "", 18, 66, 120, 26, GREY, "Left"),
    text("Before", (0, 0, 0), "", 18, 66, 110, 26, CREAM),
    text("Arrow", (70, 0, 0), ">", 18, 66, 20, 26, GOLD),
    text("After", (140, 0, 0), "", 18, 66, 110, 26, GREEN),
]))

save(OUT, "PopupEquipPromote", obj("PopupEquipPromote", (0, 0, 0), [
    {"type": "Panel", "depth": 60}, collider(960, 640), behaviour("PopupEquipPromote", grids=["Rows"])], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 440, 340, 1, "Sliced")]),
    text("Title", (0, 140, 0), "MSG_EQUIP_PROMOTE_RESULT", 26, 4, 300, 34, GOLD),
    grid("Rows", (0, 80, 0), 400, 40, vertical=True),
    text("Hint", (0, -140, 0), "MSG_EQUIP_RESULT_CLOSE", 15, 4, 300, 22, GREY),
]))


def diamonds(name, pos):
    return obj(name, pos, [], [obj("D%d" % i, (-44 + 22 * i, 0, 0), [sprite("Star", 18, 18, 6)]) for i in range(5)])


save(OUT, "PopupEquipAwaken", obj("PopupEquipAwaken", (0, 0, 0), [
    {"type": "Panel", "depth": 60}, collider(960, 640),
    behaviour("PopupEquipAwaken", sprites=["Piece/Border"], labels=["Piece/BeforeName", "Piece/AfterName"],
              texs=["Piece/Icon"], grids=["Rows"], gameObjects=["Piece/BeforeStars", "Piece/AfterStars", "Hint"])], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 480, 460, 1, "Sliced")]),
    text("Title", (0, 200, 0), "MSG_EQUIP_AWAKEN_RESULT", 26, 4, 300, 34, GOLD),
    obj("Piece", (0, 110, 0), [], [
        obj("Border", (0, 0, 0), [sprite("kuang3", 96, 96, 4, "Sliced")]),
        obj("Icon", (0, 0, 0), [texture(84, 84, 5)]),
        text("BeforeName", (-150, 20, 0), "", 18, 6, 130, 24, CREAM),
        diamonds("BeforeStars", (-150, -12, 0)),
        text("Arrow", (0, -60, 0), ">>", 22, 6, 50, 28, GOLD),
        text("AfterName", (150, 20, 0), "", 18, 6, 130, 24, GREEN),
        diamonds("AfterStars", (150, -12, 0)),
    ]),
    grid("Rows", (0, 20, 0), 400, 40, vertical=True),
    obj("Hint", (0, -190, 0), [], [button("CloseButton", (0, 0, 0), "Close", "MSG_BOX_CLOSE", 120, 40, 18, 8)]),
]))
