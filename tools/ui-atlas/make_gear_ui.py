#!/usr/bin/env python3
"""Writes the gear templates (content/packages/Interface/gear): the general gem panel PanelHeroGems with its
general list, six slots around the star, tips, summary and bag; the slot view OneGemSlot and the gem row OneGemRow;
the equipment result pop-ups PopupEquipPromote and PopupEquipAwaken with their row OneEquipAttribRow; the material
cell OneEquipChoice and the experience picker PanelEquipMaterialSelect with its unit cell OneExpItem.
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


def scroll_list(name, pos, w, h, cell_w, cell_h, depth, per_line=0, path=None, base=50):
    # A clipped vertical list with its scroll bar on the right; `path` is its path from the template's root.
    path = path or name
    g = grid("Grid", (0, h // 2 - cell_h // 2 - 6, 0), cell_w, cell_h, vertical=per_line == 0, sorted_=True,
             per_line=per_line)
    if per_line:
        g["position"][0] = -w // 2 + cell_w // 2 + 6
    return obj(name, pos, [sprite("strip", w + 14, h + 10, depth, "Sliced")], [
        # The list's panel draws above its panel's own (depth `base`) backgrounds.
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": base + depth, "clipping": "SoftClip",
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
        button("TakeOff", (0, -34, 0), "TakeOff", "MSG_STONE_TAKE_OFF", 110, 34, 16, 62),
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
# The gem panels draw above the general menu they open over (its list's panel is at 44); the panels the gem panel
# opens draw above it.
panel = obj("PanelHeroGems", (0, 0, 0), [
    {"type": "Panel", "depth": 50}, collider(960, 640),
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
    *[obj("Amount%d" % e, (-46 + 38 * e, -16, 0), [label("x0", 15, 56, 38, 22, ELEMENT_COLOURS[e])])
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
    behaviour("PopupEquipAwaken", sprites=["Piece/Border", *["Piece/Diamonds/D%d" % i for i in range(5)]],
              labels=["Piece/BeforeName", "Piece/AfterName"], texs=["Piece/Icon"], grids=["Rows"],
              gameObjects=["Piece/BeforeStars", "Piece/AfterStars", "Hint", "Piece/Diamonds"])], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 480, 460, 1, "Sliced")]),
    text("Title", (0, 200, 0), "MSG_EQUIP_AWAKEN_RESULT", 26, 4, 300, 34, GOLD),
    obj("Piece", (0, 110, 0), [], [
        obj("Icon", (0, 0, 0), [texture(84, 84, 4)]),
        # The grade's border (items atlas) and diamonds (battle atlas).
        obj("Border", (0, 0, 0), [dict(sprite("kuang1", 96, 96, 5, "Sliced"), atlas="ItemsUi")]),
        obj("Diamonds", (0, 40, 0), [], [obj("D%d" % i, ((i - 2) * 14, 0, 0),
                                             [dict(sprite("zuan1", 12, 14, 7), atlas="BattleUi")], active=False)
                                         for i in range(5)], active=False),
        text("BeforeName", (-150, 20, 0), "", 18, 6, 130, 24, CREAM),
        diamonds("BeforeStars", (-150, -12, 0)),
        text("Arrow", (0, -60, 0), ">>", 22, 6, 50, 28, GOLD),
        text("AfterName", (150, 20, 0), "", 18, 6, 130, 24, GREEN),
        diamonds("AfterStars", (150, -12, 0)),
    ]),
    grid("Rows", (0, 20, 0), 400, 40, vertical=True),
    obj("Hint", (0, -190, 0), [], [button("CloseButton", (0, 0, 0), "Close", "MSG_BOX_CLOSE", 120, 40, 18, 8)]),
]))

# ---- the compose, decompose, refine and rules panels, the kind cell and the effects ----

save(OUT, "OneGemKindCell", obj("OneGemKindCell", (0, 0, 0), [
    collider(84, 100), behaviour("OneGemKindCell", sprites=["Normal", "Quality", "Chosen"], labels=["Caption"],
                                 texs=["Icon"])], [
    obj("Normal", (0, 6, 0), [sprite("row_bg", 84, 100, 50, "Sliced")]),
    obj("Chosen", (0, 6, 0), [sprite("row_on", 84, 100, 50, "Sliced")], active=False),
    obj("Quality", (0, 14, 0), [sprite("kuang2", 60, 60, 51, "Sliced")]),
    obj("Icon", (0, 14, 0), [texture(52, 52, 52)]),
    text("Caption", (0, -30, 0), "", 10, 54, 66, 18, CREAM),
]))


def tab_row(prefix, pos, width=48):
    return obj("Tabs", pos, [], [
        obj("Tab%d" % t, (-(width + 2) * 2.5 + (width + 2) * t, 0, 0),
            [sprite("tab", width, 34, 26, "Sliced"), collider(width, 34), message("Show%sTab" % name)],
            [obj("On", (0, 0, 0), [sprite("tab_on", width, 34, 27, "Sliced")], active=t == 0),
             text("Text", (0, 0, 0), "MSG_STONE_TAB_" + name.upper(), 15, 28, width - 2, 30, CREAM)])
        for t, name in enumerate(["All", "Metal", "Wood", "Water", "Fire", "Earth"])])


def frame_parts(caption):
    return [obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
            obj("Background", (0, 0, 0), [texture(940, 620, 1)]),
            text("Caption", (0, 300, 0), caption, 24, 50, 300, 30, GOLD),
            button("CloseButton", (420, 290, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18)]


compose_tabs = ["Bag/Tabs/Tab%d/On" % t for t in range(6)]
save(OUT, "PanelGemCompose", obj("PanelGemCompose", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640),
    behaviour("PanelGemCompose", tick=10, sprites=["AutoFill/Tick", "BatchButton"] + compose_tabs,
              labels=["Result/Cost", "BatchButton/BatchButtonText"],
              texs=["Background", "Middle/Star", "Middle/Shadow", "Result/Target"],
              grids=["Targets/Grid", "Bag/List/Clip/Grid"],
              gameObjects=["Middle/Slots", "Bag/List/ScrollBar", "Result", "Middle/Effect", "BatchButton"])],
    frame_parts("MSG_STONE_COMPOSE") + [
    obj("Targets", (-150, 234, 0), [sprite("strip", 610, 96, 10, "Sliced")],
        [grid("Grid", (-264, 0, 0), 66, 100)], scale=(1, 0.92, 1)),
    obj("Middle", (-170, -40, 0), [], [
        obj("Shadow", (6, -6, 0), [texture(260, 260, 12)]),
        obj("Star", (0, 0, 0), [texture(260, 260, 13)]),
        obj("Slots", (0, 0, -5)),
        obj("Effect", (0, 0, -30)),
    ]),
    obj("Result", (100, -40, 0), [], [
        obj("Frame", (0, 40, 0), [sprite("oneGemBg2", 90, 90, 20, "Sliced")]),
        obj("Target", (0, 40, 0), [texture(70, 70, 21)]),
        text("CostCaption", (-62, -30, 0), "MSG_STONE_COMPOSE_COST", 16, 22, 100, 24, GREY, "Right"),
        obj("Coin", (2, -30, 0), [sprite("coin", 22, 22, 22)]),
        text("Cost", (64, -30, 0), "", 16, 22, 90, 24, CREAM, "Left"),
    ], active=False),
    obj("AutoFill", (-260, -250, 0), [sprite("bar_bg", 34, 34, 20, "Sliced"), collider(160, 36),
                                      message("ToggleAutoFill")],
        [obj("Tick", (0, 0, 0), [sprite("yellow", 22, 22, 21)], active=False),
         text("Text", (70, 0, 0), "MSG_STONE_AUTO_FILL", 17, 22, 110, 26, CREAM, "Left")]),
    button("ComposeButton", (-60, -250, 0), "ComposeChosen", "MSG_STONE_COMPOSE_ONE", 120, 44, 18),
    button("BatchButton", (80, -250, 0), "ComposeAll", "MSG_STONE_COMPOSE_ALL", 120, 44, 18, look="button_blue"),
    obj("Bag", (310, -20, 0), [], [tab_row("Bag", (0, 200, 0), 46),
                                   scroll_list("List", (0, -50, 0), 286, 470, 284, 84, 21, path="Bag/List", base=80)]),
]))

decompose_tabs = ["Bag/Tabs/Tab%d/On" % t for t in range(6)]
save(OUT, "PanelGemDecompose", obj("PanelGemDecompose", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640),
    behaviour("PanelGemDecompose", tick=10, sprites=["SingleButton", "BatchButton"] + decompose_tabs,
              labels=["KindCaption", "SingleButton/SingleButtonText", "Yield", "BatchButton/BatchButtonText"],
              texs=["Background", "Middle/Star", "Middle/Icon"],
              grids=["Kinds/Grid", "Bag/List/Clip/Grid"],
              gameObjects=["Bag/List/ScrollBar", "SingleButton", "Gained/Cell", "Gained", "Balance", "Middle/Effect",
                           "BatchButton"])],
    frame_parts("MSG_STONE_DECOMPOSE") + [
    obj("Kinds", (-140, 234, 0), [sprite("strip", 676, 96, 10, "Sliced")], [grid("Grid", (-297, 0, 0), 66, 100)],
        scale=(1, 0.92, 1)),
    obj("Middle", (-170, -20, 0), [], [
        obj("Star", (0, 0, 0), [texture(260, 260, 13)]),
        obj("Frame", (0, 0, 0), [sprite("oneGemBg2", 96, 96, 14, "Sliced")]),
        obj("Icon", (0, 0, 0), [texture(76, 76, 15)]),
        obj("Effect", (0, 0, -30)),
    ]),
    text("KindCaption", (-170, 140, 0), "", 18, 22, 300, 26, GOLD),
    text("Yield", (-170, -150, 0), "", 18, 22, 300, 26, GREEN),
    obj("Gained", (60, -150, 0), [], [obj("Cell", (0, 0, 0), [], [], scale=(0.7, 0.7, 1))], active=False),
    obj("Balance", (-400, -250, 0), [], [], scale=(0.7, 0.7, 1)),
    button("SingleButton", (-230, -250, 0), "DecomposeChosen", "MSG_STONE_DECOMPOSE_ONE", 120, 44, 18),
    button("BatchButton", (-90, -250, 0), "DecomposeKind", "MSG_STONE_DECOMPOSE_ALL", 120, 44, 18, look="button_blue"),
    obj("Bag", (310, -20, 0), [], [tab_row("Bag", (0, 200, 0), 46),
                                   scroll_list("List", (0, -50, 0), 286, 470, 284, 84, 21, path="Bag/List", base=80)]),
]))

elements_now = ["Compare/Now/Value%d" % e for e in range(5)]
elements_rolled = ["Compare/Rolled/Value%d" % e for e in range(5)]


# A column of the refine comparison slides with its own position tween (set by the panel).
SLIDE = {"type": "TweenPosition", "duration": 0.3, "enabled": False}


def amount_column(name, x, active=True):
    return obj(name, (x, 0, 0), [dict(SLIDE)], [
        obj("Value%d" % e, (0, 80 - 36 * e, 0), [label("x0", 18, 24, 80, 26, ELEMENT_COLOURS[e])]) for e in range(5)
    ] + [text("Bonus", (0, -120, 0), "", 14, 24, 110, 40, GREEN)], active=active)


save(OUT, "PanelGemRefine", obj("PanelGemRefine", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640),
    behaviour("PanelGemRefine", labels=["GeneralName", "GemName"] + elements_now + ["Compare/Now/Bonus"] +
              elements_rolled + ["Compare/Rolled/Bonus", "Cost/Amount"],
              texs=["Background", "Middle/Star", "Middle/Shadow", "Cost/Dust"],
              grids=["Generals/Clip/Grid"],
              gameObjects=["Compare/Names", "Compare/Arrow", "Compare/Now", "Compare/Rolled", "Generals/ScrollBar",
                           "Middle/Slots", "KeepButtons", "RefineButton", "Balance", "Closed"])],
    frame_parts("MSG_STONE_REFINE") + [
    scroll_list("Generals", (-334, -10, 0), 262, 548, 250, 105, 10, base=80),
    obj("Middle", (-92, 60, 0), [], scale=(0.8, 0.8, 1), children=[
        obj("Shadow", (6, -6, 0), [texture(220, 220, 12)]),
        obj("Star", (0, 0, 0), [texture(220, 220, 13)]),
        obj("Slots", (0, 0, -5)),
    ]),
    text("GeneralName", (-92, 230, 0), "", 20, 24, 220, 28, GOLD),
    text("GemName", (-92, -96, 0), "", 18, 24, 220, 26, CREAM),
    # The comparison: closed, the names and the current amounts; a refine slides the names (55 left), the
    # current amounts (155 left) and the arrow (120 left, in from past the clipped edge), and the rolled amounts
    # come in 265 right of the current ones.
    obj("Compare", (255, 40, 0), [{"type": "Panel", "depth": 81, "clipping": "SoftClip", "clipRange": [0, 0, 440, 380]},
                                  sprite("strip", 440, 380, 20, "Sliced")], [
        obj("Names", (-130, 0, 0), [dict(SLIDE)], [
            text("E%d" % e, (0, 80 - 36 * e, 0), "MSG_STONE_TAB_" + n, 17, 24, 50, 26, ELEMENT_COLOURS[e])
            for e, n in enumerate(ELEMENTS)]),
        amount_column("Now", 45),
        obj("Arrow", (230, 0, 0), [label(">", 20, 24, 20, 26, GOLD), dict(SLIDE)]),
        amount_column("Rolled", 330, active=False),
    ]),
    obj("Closed", (255, -170, 0), [], [text("Text", (0, 0, 0), "MSG_STONE_SET_BONUS", 15, 24, 280, 22, GREY)]),
    obj("Cost", (-92, -136, 0), [], [
        text("Caption", (-50, 0, 0), "MSG_STONE_REFINE_COST", 16, 24, 100, 24, GREY, "Right"),
        obj("Dust", (20, 0, 0), [texture(30, 30, 24)]),
        text("Amount", (70, 0, 0), "", 16, 24, 80, 24, CREAM, "Left")]),
    obj("Balance", (-180, -250, 0), [], [], scale=(0.7, 0.7, 1)),
    button("RefineButton", (-92, -210, 0), "AskRefine", "MSG_STONE_REFINE_DO", 140, 46, 20),
    obj("KeepButtons", (255, -220, 0), [], [
        button("Keep", (-70, 0, 0), "AskApplyResult", "MSG_STONE_REFINE_KEEP", 120, 44, 18),
        button("Drop", (70, 0, 0), "AskDiscardResult", "MSG_STONE_REFINE_DROP", 120, 44, 18, look="button_blue"),
    ], active=False),
    button("DecomposeButton", (120, -262, 0), "OpenDecompose", "MSG_STONE_DECOMPOSE", 100, 40, 18,
           look="button_blue"),
]))

page_marks = ["Pages/Overview/On"] + ["Pages/E%d/On" % k for k in range(1, 6)]
save(OUT, "PanelGemRules", obj("PanelGemRules", (0, 0, -10), [
    {"type": "Panel", "depth": 100}, collider(960, 640),
    behaviour("PanelGemRules", sprites=page_marks, labels=["ElementPage/Caption"],
              texs=["Background", "Mesh"], grids=["ElementPage/Clip/Grid"],
              gameObjects=["Overview", "ElementPage"])], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 660, 520, 1, "Sliced")]),
    obj("Background", (0, -10, 0), [texture(620, 460, 2)]),
    obj("Mesh", (0, 200, 0), [texture(560, 60, 3)]),
    text("Title", (0, 200, 0), "MSG_STONE_RULES_TITLE", 24, 6, 300, 32, GOLD),
    obj("Overview", (0, 20, 0), [], [obj("Text", (0, 0, 0), [label("MSG_STONE_RULES_OVERVIEW", 18, 6, 520, 200,
                                                                   "3A2412", "Left", effect=None)])]),
    obj("ElementPage", (0, 10, 0), [], [
        obj("Caption", (0, 150, 0), [label("", 20, 6, 300, 28, "6A2A10", effect=None)]),
        obj("Clip", (0, -20, 0), [{"type": "Panel", "depth": 102, "clipping": "SoftClip", "clipRange": [0, 0, 600, 300]},
                                  {"type": "UIScrollView", "movement": "Vertical"}],
            [grid("Grid", (0, 125, 0), 580, 44, vertical=True)]),
    ], active=False),
    obj("Pages", (0, -215, 0), [], [
        obj("Overview", (-250, 0, 0), [sprite("tab", 90, 36, 6, "Sliced"), collider(90, 36), message("ShowOverview")],
            [obj("On", (0, 0, 0), [sprite("tab_on", 90, 36, 7, "Sliced")]),
             text("Text", (0, 0, 0), "MSG_STONE_BACK", 16, 8, 86, 30, CREAM)])] + [
        obj("E%d" % k, (-250 + 90 * k, 0, 0), [sprite("tab", 80, 36, 6, "Sliced"), collider(80, 36),
                                              message("Show%sRules" % n.capitalize())],
            [obj("On", (0, 0, 0), [sprite("tab_on", 80, 36, 7, "Sliced")], active=False),
             text("Text", (0, 0, 0), "MSG_STONE_TAB_" + n, 16, 8, 76, 30, CREAM)])
        for k, n in enumerate(ELEMENTS, start=1)]),
    button("CloseButton", (269, 227, 0), "Close", "MSG_BOX_CLOSE", 90, 38, 16, 10),
]))

# The compose and decompose effects: a burst that removes itself after its life.
EFFECTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Effect",
                       "effects")
for name, life, colour in [("Baoshihe.P", 1.0, "FFE890"), ("Baoshifen_1.P", 0.8, "E890FF"),
                           ("Baoshifen_2.P", 1.2, "90E8FF")]:
    save(EFFECTS, name, obj(name, (0, 0, 0), [{"type": "AnimationPerfabScript", "deadTime": life}], [
        obj("Glow", (0, 0, 0), [sprite("ShengXingState03", 140, 140, 80, color=colour),
                                {"type": "TweenScale", "from": [0.4, 0.4, 1], "to": [1.6, 1.6, 1], "duration": life},
                                {"type": "TweenAlpha", "from": 1, "to": 0, "duration": life}]),
    ]))

# ---- the development panel's material cell and the experience picker ----

save(OUT, "OneEquipChoice", obj("OneEquipChoice", (0, 0, 0), [
    collider(76, 76), behaviour("OneEquipChoice", sprites=["Border", "Plus"], labels=["Count"], texs=["Icon"])], [
    obj("Border", (0, 0, 0), [sprite("kuang1", 76, 76, 30, "Sliced")]),
    obj("Icon", (0, 0, 0), [texture(64, 64, 31)]),
    obj("Plus", (0, 0, 0), [sprite("btAdd", 30, 30, 32)]),
    text("Count", (0, -34, 0), "0", 14, 33, 96, 20),
]))

save(OUT, "OneExpItem", obj("OneExpItem", (0, 0, 0), [
    collider(96, 126), behaviour("OneExpItem", sprites=["Border", "Check"], labels=["Name", "Value"], texs=["Icon"])], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 96, 126, 70, "Sliced")]),
    obj("Border", (0, 14, 0), [sprite("kuang1", 70, 70, 71, "Sliced")]),
    obj("Icon", (0, 14, 0), [texture(60, 60, 72)]),
    obj("Check", (24, 38, 0), [sprite("check", 30, 30, 74)], active=False),
    text("Name", (0, -32, 0), "", 13, 73, 92, 18, GOLD),
    text("Value", (0, -50, 0), "", 13, 73, 92, 18, GREEN),
]))

save(OUT, "PanelEquipMaterialSelect", obj("PanelEquipMaterialSelect", (0, 0, 0), [
    {"type": "Panel", "depth": 60}, collider(960, 640),
    behaviour("PanelEquipMaterialSelect", labels=["CountLine"], grids=["Cells/Clip/Grid"])], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 620, 560, 1, "Sliced")]),
    text("Title", (0, 250, 0), "MSG_EQUIP_MATERIAL_TITLE", 24, 4, 400, 32, GOLD),
    scroll_list("Cells", (0, 10, 0), 540, 400, 104, 132, 5, per_line=5, base=60),
    text("CountLine", (0, -212, 0), "", 17, 4, 520, 24, CREAM),
    button("ClearButton", (-190, -252, 0), "ClearAll", "MSG_EQUIP_MATERIAL_CLEAR", 140, 44, 18, 4,
           look="button_blue"),
    button("ConfirmButton", (0, -252, 0), "Confirm", "MSG_EQUIP_MATERIAL_CONFIRM", 140, 44, 18, 4),
    button("CloseButton", (190, -252, 0), "Close", "MSG_BOX_CLOSE", 140, 44, 18, 4),
]))

# The awakening summary: the piece before and after, with a star marker (OneStateMarker, made by the cell) each.
save(OUT, "OneGeneralEquipSummary", obj("OneGeneralEquipSummary", (0, 0, 0), [
    behaviour("OneGeneralEquipSummary", labels=["Before/Name", "After/Name"], texs=["Before/Icon", "After/Icon"],
              gameObjects=["Before/Stars", "After/Stars"])], [
    obj("Bg", (0, 0, 0), [sprite("strip", 360, 150, 20, "Sliced")]),
    *[obj(side, (x, 0, 0), [], [
        obj("Border", (0, 18, 0), [sprite("kuang3", 84, 84, 21, "Sliced")]),
        obj("Icon", (0, 18, 0), [texture(72, 72, 22)]),
        text("Name", (0, -40, 0), "", 16, 23, 140, 22, GOLD if side == "Before" else GREEN),
        obj("Stars", (0, -62, 0)),
    ]) for side, x in (("Before", -100), ("After", 100))],
    text("Arrow", (0, 18, 0), ">>", 22, 23, 50, 28, GOLD),
]))
