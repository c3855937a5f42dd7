#!/usr/bin/env python3
"""Writes the tally templates (content/packages/Interface/gear): the tally panel PanelHuFu (the worn tally, the list
of tallies, the equip and skill views), the skill cell OneHuFuSkills (a cell of the panel's grids, drawn in place),
the tally row OneHuFuItem, the reroll result pop-up PanelTallySkillReroll and the tally skill catalogue
PanelFixedIdGrid. The panels find their widgets by path
(src/game/gear/TallyPanels.cpp). Deterministic."""
import os

from template_parts import CREAM, GOLD, GREY, button, collider, message, obj, save, sprite, text, texture

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "gear")


def behaviour(script):
    return {"type": "QoScirptBehaviour", "scriptFileName": script}


def items_sprite(s, w, h, depth, kind=None):
    c = {"type": "UISprite", "atlas": "ItemsUi", "sprite": s, "width": w, "height": h, "depth": depth}
    if kind:
        c["spriteType"] = kind
    return c


def skill_cell(name, pos, depth, width=300, detailed=False):
    # One skill: its tier mark and description; the detailed form lies on its tier's background.
    children = [obj("Tier", (-width // 2 + 24, 0, 0), [items_sprite("skill0", 30, 30, depth + 2)]),
                text("Desc", (20, 0, 0), "", 15, depth + 3, width - 60, 24, CREAM, "Left")]
    if detailed:
        children.insert(0, obj("Background", (0, 0, 0), [texture(width, 50, depth)]))
    return obj(name, pos, [behaviour("OneHuFuSkills")], children)


def skills(name, pos, depth, width=300, detailed=False, step=36):
    return obj(name, pos, [{"type": "UIGrid", "arrangement": "Vertical", "cellWidth": width, "cellHeight": step}],
               [skill_cell("Skill%d" % i, (0, -i * step, 0), depth, width, detailed) for i in range(3)])


def tally_face(depth, pos):
    return [obj("Frame", pos, [items_sprite("frame4", 76, 76, depth)]),
            obj("Icon", pos, [texture(64, 64, depth + 1)])]


# ---- a tally of the list ----
save(OUT, "OneHuFuItem", obj("OneHuFuItem", (0, 0, 0), [
    collider(300, 84), {"type": "UIToggle", "group": 61, "checkSprite": {"ref": "On"}}, behaviour("OneHuFuItem")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 300, 84, 62, "Sliced")]),
    obj("On", (0, 0, 0), [sprite("row_on", 304, 88, 63, "Sliced")]),
    obj("Frame", (-110, 0, 0), [items_sprite("frame4", 66, 66, 64)]),
    obj("Icon", (-110, 0, 0), [texture(56, 56, 65)]),
    text("Owner", (10, 16, 0), "", 17, 66, 150, 24, GOLD, "Left"),
    obj("Skills", (30, -16, 0), [], [obj("S%d" % i, (-20 + 34 * i, 0, 0), [items_sprite("skill0", 28, 28, 66)])
                                     for i in range(3)]),
]))

# ---- the tally panel ----
list_w, list_h = 310, 330
tab = lambda name, pos, caption, on: obj(name, pos, [sprite("tab", 140, 40, 12, "Sliced"), collider(140, 40), {
    "type": "UIToggle", "group": 62, "checkSprite": {"ref": "Tabs/%s/On" % name}, "value": on}], [
    obj("On", (0, 0, 0), [sprite("tab_on", 140, 40, 13, "Sliced")]),
    text("Text", (0, 0, 0), caption, 18, 15, 130, 30, CREAM)])
save(OUT, "PanelHuFu", obj("PanelHuFu", (0, 0, 0), [
    {"type": "Panel", "depth": 55}, collider(960, 640), behaviour("PanelHuFu")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Background", (160, -30, 0), [texture(560, 460, 1)]),
    text("Title", (0, 292, 0), "MSG_HUFU_TITLE", 26, 20, 300, 34, GOLD),
    button("CloseButton", (430, 290, 0), "Close", "X", 54, 46, 22, 20),
    obj("Worn", (-300, 190, 0), [sprite("strip", 320, 150, 3, "Sliced")], [
        text("None", (0, 0, 0), "MSG_HUFU_NO_TALLY", 18, 5, 280, 26, GREY),
        obj("Tally", (0, 0, 0), [], [
            obj("Icon", (-120, 30, 0), [texture(56, 56, 6)]),
            text("Name", (-120, -20, 0), "", 16, 7, 100, 24, GOLD),
            skills("Skills", (40, 40, 0), 6, 220, step=34),
        ], active=False),
    ]),
    obj("List", (-300, -95, 0), [sprite("strip", list_w + 12, list_h + 10, 3, "Sliced")], [
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": 60, "clipping": "SoftClip",
                                 "clipRange": [0, 0, list_w, list_h]},
                                {"type": "UIScrollView", "movement": "Vertical"}],
            [obj("Grid", (0, list_h // 2 - 46, 0), [{"type": "UIGrid", "arrangement": "Vertical",
                                                     "cellWidth": list_w, "cellHeight": 90, "sorted": True}])]),
        text("Empty", (0, 0, 0), "MSG_HUFU_EMPTY_LIST", 18, 8, 280, 26, GREY, active=False),
    ]),
    obj("Tabs", (90, 230, 0), [], [tab("TabEquip", (0, 0, 0), "MSG_HUFU_TAB_EQUIP", True),
                                   tab("TabSkill", (150, 0, 0), "MSG_HUFU_TAB_SKILL", False)]),
    obj("EquipPage", (160, -30, 0), [], [
        text("Message", (0, 40, 0), "", 20, 10, 460, 30, CREAM),
        obj("Details", (0, 0, 0), [], tally_face(10, (-120, 120, 0)) + [
            text("OwnerCaption", (40, 140, 0), "", 17, 12, 120, 24, GREY),
            text("OwnerName", (40, 105, 0), "", 19, 12, 160, 26, GOLD),
        ] + [skills("Skills", (0, 20, 0), 12, 420, step=44)] + [
            button("EquipButton", (-90, -150, 0), "Equip", "", 150, 46, 20, 12),
            button("TakeOffButton", (90, -150, 0), "Unequip", "MSG_HUFU_TAKE_OFF", 150, 46, 20, 12),
        ], active=False),
    ]),
    obj("SkillPage", (160, -30, 0), [], [
        text("Nothing", (0, 40, 0), "MSG_HUFU_NONE_SELECTED", 20, 10, 460, 30, CREAM),
        obj("Details", (0, 0, 0), [], [
            obj("Frame", (-180, 150, 0), [items_sprite("frame4", 76, 76, 10)]),
            obj("Icon", (-180, 150, 0), [texture(64, 64, 11)]),
            text("Owner", (40, 165, 0), "", 18, 12, 300, 26, GOLD, "Left"),
            text("Second", (40, 135, 0), "", 16, 12, 300, 24, GREY, "Left"),
            skills("Skills", (0, 70, 0), 11, 480, detailed=True, step=58),
            obj("RerollIcon", (-160, -150, 0), [texture(40, 40, 12)]),
            text("RerollCost", (-40, -150, 0), "", 17, 12, 200, 26, CREAM, "Left"),
            button("RerollButton", (150, -150, 0), "Reroll", "MSG_HUFU_REROLL", 140, 46, 20, 12),
        ], active=False),
    ], active=False),
    button("SourceButton", (-380, -282, 0), "ShowTallySource", "MSG_HUFU_SOURCE", 120, 40, 18, 12),
    button("CatalogueButton", (-230, -282, 0), "ShowSkillCatalogue", "MSG_HUFU_CATALOGUE", 150, 40, 18, 12),
]))

# ---- the reroll result ----
save(OUT, "PanelTallySkillReroll", obj("PanelTallySkillReroll", (0, 0, 0), [
    {"type": "Panel", "depth": 95}, collider(960, 640), behaviour("PanelTallySkillReroll")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="000000A0")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 700, 420, 1, "Sliced")]),
    text("Title", (0, 170, 0), "MSG_HUFU_REROLL_TITLE", 24, 3, 300, 30, GOLD),
    text("BeforeCaption", (-170, 120, 0), "MSG_HUFU_REROLL_BEFORE", 18, 3, 200, 26, GREY),
    text("AfterCaption", (170, 120, 0), "MSG_HUFU_REROLL_AFTER", 18, 3, 200, 26, GOLD),
    skills("Before", (-170, 70, 0), 4, 310, detailed=True, step=58),
    skills("After", (170, 70, 0), 4, 310, detailed=True, step=58),
    button("ApplyButton", (-90, -160, 0), "Apply", "MSG_HUFU_APPLY", 150, 46, 20, 6),
    button("KeepButton", (90, -160, 0), "Close", "MSG_HUFU_KEEP", 150, 46, 20, 6),
]))

# ---- the catalogue of tally skills: 24 cells, numbered by the panel in child order ----
columns, rows, cell_w, cell_h = 3, 8, 290, 40
cells = [skill_cell("Cell%02d" % k, ((k % columns) * cell_w, -(k // columns) * cell_h, 0), 6, cell_w)
         for k in range(columns * rows)]
for cell in cells:
    cell["children"].insert(0, obj("Bg", (0, 0, 0), [sprite("row_bg", cell_w - 6, cell_h - 4, 5, "Sliced")]))
save(OUT, "PanelFixedIdGrid", obj("PanelFixedIdGrid", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640),
    {"type": "QoScirptBehaviour", "scriptFileName": "PanelFixedIdGrid", "grids": [{"ref": "Grid"}]}], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="000000A0")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 920, 460, 1, "Sliced")]),
    text("Title", (0, 195, 0), "MSG_HUFU_CATALOGUE_TITLE", 24, 3, 300, 30, GOLD),
    button("CloseButton", (420, 195, 0), "Close", "X", 54, 46, 22, 4),
    obj("Grid", (-cell_w, 145, 0), [{"type": "UIGrid", "arrangement": "Horizontal", "maxPerLine": columns,
                                     "cellWidth": cell_w, "cellHeight": cell_h}], cells),
]))
