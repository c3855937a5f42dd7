#!/usr/bin/env python3
"""Writes the martial-soul templates (content/packages/Interface/gear): the martial-soul panel PanelHeroWuHun with
its general list, four beast blocks, eight skill slots and the overview; the beast block OneWuHunBeast, the skill
cell OneSoulSkillCell, the rules pop-up PanelWuHunInfo, the skill-book panel PanelWuHunSkillBook, the catalogue
PanelSoulSkillBook and the compound panel PanelSoulSkillCompound. The panels find their widgets by path
(src/game/gear). Deterministic."""
import os

from template_parts import CREAM, GOLD, GREEN, GREY, button, collider, label, message, obj, save, sprite, text, texture

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "gear")


def behaviour(script):
    return {"type": "QoScirptBehaviour", "scriptFileName": script}


def scroll_list(name, pos, w, h, cell_w, cell_h, depth, path, per_line=0, base=50):
    # A clipped vertical list with its scroll bar on the right; `path` is its path from the template's root.
    g = {"type": "UIGrid", "cellWidth": cell_w, "cellHeight": cell_h, "sorted": True}
    if per_line:
        g["maxPerLine"] = per_line
    else:
        g["arrangement"] = "Vertical"
    grid_x = -w // 2 + cell_w // 2 + 4 if per_line else 0
    return obj(name, pos, [sprite("strip", w + 14, h + 10, depth, "Sliced")], [
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": base + depth, "clipping": "SoftClip",
                                 "clipRange": [0, 0, w, h]},
                                {"type": "UIScrollView", "movement": "Vertical",
                                 "verticalScrollBar": {"ref": path + "/ScrollBar"}}],
            [obj("Grid", (grid_x, h // 2 - cell_h // 2 - 4, 0), [g])]),
        obj("ScrollBar", (w // 2 + 2, 0, 0), [sprite("bar_bg", 8, h - 10, depth + 1, "Sliced"),
                                              {"type": "UIScrollBar", "foreground": {"ref": path + "/ScrollBar/Thumb"},
                                               "value": 0}],
            [obj("Thumb", (0, 0, 0), [sprite("bar_fill", 8, 60, depth + 2, "Sliced")])]),
    ])


def small_button(name, pos, fn, caption, w=100, depth=52, look="button"):
    return button(name, pos, fn, caption, w, 38, 17, depth, look=look)


# ---- the skill cell: a slot of the panels, or a catalogue book ----
save(OUT, "OneSoulSkillCell", obj("OneSoulSkillCell", (0, 0, 0), [
    # A tap during the martial-soul guide line moves the guide on (the cell's own toggle picks the book).
    collider(84, 84), {"type": "UIToggle", "checkSprite": {"ref": "Chosen"}}, message("GuideClick"),
    behaviour("OneSoulSkillCell")], [
    obj("Bg", (0, 0, 0), [sprite("skillbg", 78, 78, 59, "Sliced")]),
    obj("Chosen", (0, 0, 0), [sprite("row_on", 86, 86, 60, "Sliced")]),
    # The book's frame lies under its icon, its rim showing around it.
    obj("Frame", (0, 0, 0), [sprite("frame0", 78, 78, 61, "Sliced")]),
    obj("Icon", (0, 0, 0), [texture(64, 64, 62)], active=False),
    obj("LockIcon", (0, 0, 0), [sprite("btLock", 34, 34, 64)], active=False),
    text("SlotName", (0, -52, 0), "", 14, 65, 110, 20, CREAM),
    obj("NameBg", (0, -52, 0), [sprite("strip", 84, 22, 64, "Sliced")], [
        text("Name", (0, 0, 0), "", 14, 65, 84, 20, CREAM)], active=False),
    text("Count", (26, -26, 0), "", 14, 66, 40, 20, "FFFFFF"),
    obj("LockToggle", (0, 52, 0), [sprite("bt1", 66, 26, 64, "Sliced"), collider(66, 26), message("ToggleLock")], [
        text("Caption", (6, 0, 0), "MSG_WUHUN_SKILL_LOCK", 14, 66, 50, 20, CREAM),
        obj("LockMark", (-24, 0, 0), [sprite("btLock", 18, 18, 66)], active=False),
    ], active=False),
]))

# ---- the beast block ----
save(OUT, "OneWuHunBeast", obj("OneWuHunBeast", (0, 0, 0), [behaviour("OneWuHunBeast")], [
    # Under the cost cells, which draw from depth 20.
    obj("Bg", (0, 0, 0), [sprite("row_bg", 300, 134, 5, "Sliced")]),
    text("Name", (-96, 48, 0), "", 20, 33, 100, 26, GOLD),
    text("Level", (-20, 48, 0), "", 16, 33, 80, 24, CREAM),
    text("Value0", (-76, 18, 0), "", 15, 33, 150, 22, GREEN, "Left"),
    text("Value1", (-76, -4, 0), "", 15, 33, 150, 22, GREEN, "Left"),
    obj("Next", (70, 18, 0), [], [
        text("Caption", (0, 22, 0), "MSG_WUHUN_NEXT", 14, 33, 120, 20, GREY),
        text("Value0", (0, 0, 0), "", 15, 33, 140, 22, CREAM),
        text("Value1", (0, -22, 0), "", 15, 33, 140, 22, CREAM),
    ]),
    obj("Costs", (-80, -40, 0), [], [obj("Material", (-40, 0, 0), [], scale=(0.45, 0.45, 1)),
                                     obj("Spare", (10, 0, 0), [], scale=(0.45, 0.45, 1)),
                                     obj("Coin", (60, 0, 0), [], scale=(0.45, 0.45, 1))]),
    obj("Arrow", (44, -42, 0), [sprite("star", 18, 18, 33)]),
    obj("LevelUp", (106, -42, 0), [collider(100, 38), message("LevelUp"),
                                   {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}], [
        obj("Back", (0, 0, 0), [sprite("button", 100, 38, 33, "Sliced")]),
        obj("Face", (0, 0, 0), [sprite("levelUp", 92, 30, 34, "Sliced")]),
        text("Caption", (0, 0, 0), "MSG_WUHUN_LEVEL_UP", 16, 36, 90, 26, CREAM),
    ]),
    text("Max", (80, -42, 0), "MSG_WUHUN_MAX_LEVEL", 18, 33, 140, 26, GOLD, active=False),
]))

# ---- the rules pop-up ----
save(OUT, "PanelWuHunInfo", obj("PanelWuHunInfo", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640), behaviour("PanelWuHunInfo")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="00000090")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 560, 360, 1, "Sliced")]),
    text("Title", (0, 150, 0), "MSG_WUHUN_RULES", 24, 3, 300, 30, GOLD),
    text("Text", (0, 10, 0), "MSG_WUHUN_RULES_TEXT", 17, 3, 500, 220, CREAM, "Left"),
    small_button("CloseButton", (0, -140, 0), "Close", "MSG_BOX_CLOSE", 120, 4),
]))

# ---- the martial-soul panel ----
beast_positions = [(-25, 178), (290, 178), (-25, 36), (290, 36)]
overview = obj("OverviewHolder", (130, -10, -30), [], [
    obj("Shade", (0, 0, 0), [sprite("white", 620, 470, 70, "Sliced", color="000000B0")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 420, 440, 71, "Sliced")]),
    text("Title", (0, 196, 0), "MSG_WUHUN_OVERVIEW", 22, 73, 300, 28, GOLD),
    obj("Hint", (0, -196, 0), [sprite("red_dot", 16, 16, 73)]),
    obj("Overview", (0, 0, 0), [], [
        obj("Scroll", (10, 36, 0), [{"type": "Panel", "depth": 125, "clipping": "SoftClip",
                                     "clipRange": [0, 0, 360, 330]},
                                    {"type": "UIScrollView", "movement": "Vertical"}], [
            *[text("Value%d" % k, (0, 150 - 24 * k, 0), "", 16, 74, 340, 22, CREAM, "Left") for k in range(8)],
            obj("SkillTexts", (0, -60, 0), [{"type": "UIGrid", "cellWidth": 340, "cellHeight": 120,
                                             "arrangement": "Vertical"}],
                [text("Text", (0, 0, 0), "", 15, 74, 340, 120, GREEN, "Left")]),
        ]),
        small_button("CloseOverview", (0, -170, 0), "HideOverview", "MSG_BOX_CLOSE", 110, 74),
    ]),
], active=True)
panel = obj("PanelHeroWuHun", (0, 0, 0), [{"type": "Panel", "depth": 50}, collider(960, 640),
                                          behaviour("PanelHeroWuHun")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (130, -10, 0), [texture(620, 560, 1)]),
    obj("LevelBackground", (130, 108, 0), [texture(610, 300, 2)]),
    text("Caption", (0, 292, 0), "MSG_WUHUN_TITLE", 26, 50, 300, 34, GOLD),
    scroll_list("Generals", (-334, -10, 0), 262, 548, 250, 105, 10, "Generals"),
    text("Title", (130, 250, 0), "", 20, 32, 500, 28, GOLD),
    obj("Beasts", (0, 0, 0), [], [obj("Beast%d" % t, (x, y, 0)) for t, (x, y) in enumerate(beast_positions)]),
    text("LevelSum", (130, -46, 0), "", 18, 32, 300, 24, CREAM),
    obj("Skills", (-136, -118, 0), [{"type": "UIGrid", "cellWidth": 76, "maxPerLine": 8}]),
    obj("SkillBook", (-80, -226, 0), [collider(120, 40), message("OpenSkillBook"),
                                       {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}], [
        obj("Back", (0, 0, 0), [sprite("button_blue", 120, 40, 30, "Sliced")]),
        text("Caption", (0, 0, 0), "MSG_WUHUN_SKILL_ENTRY", 18, 32, 110, 28, CREAM)]),
    small_button("CatalogueButton", (50, -226, 0), "OpenBookCatalogue", "MSG_WUHUN_CATALOGUE"),
    small_button("CompoundButton", (160, -226, 0), "OpenCompound", "MSG_WUHUN_COMPOUND"),
    small_button("OverviewButton", (270, -226, 0), "ShowOverview", "MSG_WUHUN_OVERVIEW"),
    small_button("RulesButton", (380, -226, 0), "OpenInfo", "MSG_WUHUN_RULES", look="button_blue"),
    obj("Follower", (130, -270, 0), [], [obj("Marker", (-110, 0, 0), [sprite("lineup_mark", 22, 22, 32)]),
                                         text("Label", (0, 0, 0), "", 16, 32, 200, 22, GREY)]),
    small_button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 90, 52),
    obj("GuideAnchor0", (-25, 178, 0)), obj("GuideAnchor1", (130, -118, 0)), obj("GuideAnchor2", (-80, -226, 0)),
    overview,
])
save(OUT, "PanelHeroWuHun", panel)


def detail(pos, desc_w):
    return obj("Detail", pos, [], [
        obj("Frame", (0, 120, 0), [sprite("frame0", 96, 96, 31, "Sliced")]),
        obj("Icon", (0, 120, 0), [texture(84, 84, 32)]),  # over the frame's filled middle
        text("Name", (0, 56, 0), "", 22, 32, 260, 28, GOLD),
        text("Desc0", (0, 10, 0), "", 16, 32, desc_w, 50, CREAM),
        text("Desc1", (0, -40, 0), "", 15, 32, desc_w, 40, GREY),
    ])


# ---- the skill-book panel of the general shown and the catalogue ----
book_panel = obj("PanelWuHunSkillBook", (0, 0, 0), [{"type": "Panel", "depth": 70}, collider(960, 640),
                                                    behaviour("PanelWuHunSkillBook")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (-160, -10, 0), [texture(600, 560, 1)]),
    obj("SlotBackground", (300, 110, 0), [texture(300, 320, 1)]),
    text("Caption", (0, 292, 0), "MSG_WUHUN_SKILL_ENTRY", 26, 50, 300, 34, GOLD),
    scroll_list("Catalogue", (-160, -10, 0), 560, 540, 92, 112, 10, "Catalogue", per_line=6, base=70),
    obj("Slots", (189, 212, 0), [{"type": "UIGrid", "cellWidth": 74, "cellHeight": 124, "maxPerLine": 4}]),
    detail((300, -140, 0), 280),
    obj("UseButton", (300, -262, 0), [collider(130, 42), message("UseBook"),
                                      {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}], [
        obj("Back", (0, 0, 0), [sprite("button", 130, 42, 30, "Sliced")]),
        text("Caption", (0, 0, 0), "MSG_WUHUN_USE_BOOK", 18, 32, 120, 30, CREAM)]),
    obj("LockCost", (300, -225, 0), [], [text("Label", (0, 0, 0), "", 16, 32, 280, 22, CREAM)], active=False),
    small_button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 90, 52),
])
save(OUT, "PanelWuHunSkillBook", book_panel)

save(OUT, "PanelSoulSkillBook", obj("PanelSoulSkillBook", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PanelSoulSkillBook")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (-130, -10, 0), [texture(640, 560, 1)]),
    text("Caption", (0, 292, 0), "MSG_WUHUN_CATALOGUE", 26, 50, 300, 34, GOLD),
    scroll_list("Catalogue", (-130, -10, 0), 600, 540, 98, 112, 10, "Catalogue", per_line=6, base=70),
    detail((330, 40, 0), 240),
    obj("Action", (330, -200, 0), [sprite("button", 130, 42, 30, "Sliced"), collider(130, 42),
                                   message("GuideStep")],
        [text("Caption", (0, 0, 0), "MSG_WUHUN_SKILL_ENTRY", 18, 32, 120, 30, CREAM)]),
    small_button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 90, 52),
]))

# ---- the compound panel ----
save(OUT, "PanelSoulSkillCompound", obj("PanelSoulSkillCompound", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PanelSoulSkillCompound")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (-250, -10, 0), [texture(420, 560, 1)]),
    obj("CompoundBackground", (210, 10, 0), [texture(480, 500, 1)]),
    text("Caption", (0, 292, 0), "MSG_WUHUN_COMPOUND", 26, 50, 300, 34, GOLD),
    obj("Types", (-250, 236, 0), [], [
        obj("Type%d" % t, (-80 + 160 * t, 0, 0), [sprite("tab", 150, 40, 30, "Sliced"), collider(150, 40),
                                                   {"type": "UIToggle", "group": 53,
                                                    "checkSprite": {"ref": "Types/Type%d/On" % t},
                                                    "value": t == 0}],
            [obj("On", (0, 0, 0), [sprite("tab_on", 150, 40, 31, "Sliced")]),
             text("Text", (0, 0, 0), "MSG_WUHUN_COMPOUND_TYPE_%d" % t, 18, 33, 140, 30, CREAM)])
        for t in range(2)]),
    obj("Lists", (-250, -30, 0), [], [
        scroll_list("List0", (0, 0, 0), 380, 460, 370, 92, 10, "Lists/List0", base=70),
        scroll_list("List1", (0, 0, 0), 380, 460, 370, 92, 10, "Lists/List1", base=70),
    ]),
    # The five input cells (OneItemIconSimple) are made by the panel.
    obj("Inputs", (26, 130, 0), [{"type": "UIGrid", "cellWidth": 92}]),
    text("Status", (210, 50, 0), "MSG_WUHUN_COMPOUND_NOT_READY", 18, 32, 400, 26, CREAM),
    obj("Result", (210, -60, 0), [], [
        obj("Marker", (0, 0, 0), [sprite("frame2", 96, 96, 31, "Sliced")], active=False),
        obj("Icon", (0, 0, 0), [texture(84, 84, 30)], active=False),
        text("Name", (0, -62, 0), "", 20, 32, 260, 26, GOLD, active=False),
    ]),
    obj("CompoundButton", (290, -200, 0), [sprite("compoundBlack", 140, 46, 30, "Sliced"), collider(140, 46),
                                           message("Compound"), {"type": "UIButtonScale",
                                                                 "pressedScale": [0.95, 0.95, 1]}],
        [text("Caption", (0, 0, 0), "MSG_WUHUN_COMPOUND", 20, 32, 130, 34, CREAM)]),
    small_button("AutoFillButton", (130, -200, 0), "AutoFill", "MSG_WUHUN_AUTO_FILL", 130, look="button_blue"),
    small_button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 90, 52),
]))
