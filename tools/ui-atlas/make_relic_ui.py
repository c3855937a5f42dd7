#!/usr/bin/env python3
"""Writes the relic templates (content/packages/Interface/gear): the relic panel PanelRelic with its general list,
three tabs, the compose view with its weapon-type tabs and material strip, the relic list and the equip and
strengthen views; the relic row OneDressItem, the weapon-type tab OneWeaponName, the strengthen result
PopupRelicStrengthen and its relic card OneRelicCard. The panels find their widgets by path (src/game/gear).
Deterministic."""
import os

from template_parts import CREAM, GOLD, GREEN, GREY, button, collider, label, message, obj, save, sprite, text, texture

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "gear")


def behaviour(script):
    return {"type": "QoScirptBehaviour", "scriptFileName": script}


def frame(s, w, h, depth):
    # The item frames ("kuang1".."kuang6") are the items atlas's.
    return {"type": "UISprite", "atlas": "ItemsUi", "sprite": s, "width": w, "height": h, "depth": depth,
            "spriteType": "Sliced"}


def scroll_list(name, pos, w, h, cell_w, cell_h, depth, path, base=50):
    # A clipped vertical list with its scroll bar on the right; `path` is its path from the template's root.
    return obj(name, pos, [sprite("strip", w + 14, h + 10, depth, "Sliced")], [
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": base + depth, "clipping": "SoftClip",
                                 "clipRange": [0, 0, w, h]},
                                {"type": "UIScrollView", "movement": "Vertical",
                                 "verticalScrollBar": {"ref": path + "/ScrollBar"}}],
            [obj("Grid", (0, h // 2 - cell_h // 2 - 6, 0), [{"type": "UIGrid", "cellWidth": cell_w,
                                                             "cellHeight": cell_h, "arrangement": "Vertical",
                                                             "sorted": True}])]),
        obj("ScrollBar", (w // 2 + 2, 0, 0), [sprite("bar_bg", 8, h - 10, depth + 1, "Sliced"),
                                              {"type": "UIScrollBar", "foreground": {"ref": path + "/ScrollBar/Thumb"},
                                               "value": 0}],
            [obj("Thumb", (0, 0, 0), [sprite("bar_fill", 8, 60, depth + 2, "Sliced")])]),
    ])


def stars(name, pos, depth, spacing=26, size=24):
    # Ten level stars; the panels paint the reached ones white and the others black.
    return obj(name, pos, [], [obj("S%d" % i, ((i - 4.5) * spacing, 0, 0), [sprite("Star", size, size, depth)])
                               for i in range(10)])


def tab(name, x, caption):
    path = "Tabs/" + name
    return obj(name, (x, 0, 0), [sprite("tab", 130, 44, 30, "Sliced"), collider(130, 44),
                                 {"type": "UIToggle", "group": 52, "checkSprite": {"ref": path + "/On"},
                                  "value": name == "Compose"}],
               [obj("On", (0, 0, 0), [sprite("tab_on", 130, 44, 31, "Sliced")]),
                text("Text", (0, 0, 0), caption, 20, 33, 120, 34, CREAM),
                obj("Dot", (56, 16, 0), [sprite("red_dot", 18, 18, 34)], active=False)])


compose = obj("ComposeGroup", (150, -30, 0), [], [
    obj("Background", (0, 0, 0), [texture(600, 470, 10)]),
    # The weapon-type tabs are placed by the panel at (0, 35 x type).
    obj("WeaponTabs", (-235, -170, 0), []),
    text("Title", (40, 200, 0), "", 24, 32, 300, 32, GOLD),
    obj("Area", (40, 40, 0), []),
    obj("StripCaption", (40, -112, 0), [label("MSG_RELIC_COMPOSE_STRIP", 16, 32, 300, 22, GREY)]),
    # Six materials at most (one per tabbed weapon type), 78 pixels apart once scaled.
    obj("Strip", (-155, -150, 0), [{"type": "UIGrid", "cellWidth": 130}], scale=(0.6, 0.6, 1)),
    obj("Money", (-40, -212, 0), [], [obj("Icon", (-40, 0, 0), [texture(32, 32, 33)]),
                                      text("Value", (20, 0, 0), "0", 20, 34, 100, 26, CREAM, "Left")]),
    button("ComposeButton", (150, -212, 0), "OnCompose", "MSG_RELIC_COMPOSE", 140, 46, 20, 32),
])

relic_list = scroll_list("RelicList", (-105, -30, 0), 112, 460, 108, 104, 12, "DressGroup/RelicList")
dress = obj("DressGroup", (0, 0, 0), [], [relic_list])

equip = obj("EquipGroup", (215, -30, 0), [], [
    obj("Background", (0, 0, 0), [texture(440, 470, 10)]),
    obj("Light", (0, 90, 0), [texture(260, 260, 11)]),
    obj("Icon", (0, 90, 0), [texture(110, 110, 14)]),
    text("Name", (0, 200, 0), "", 24, 32, 300, 30, GOLD),
    stars("Stars", (0, -22, 0), 33),
    obj("Plate", (0, -100, 0), [sprite("strip", 380, 120, 12, "Sliced")], [
        text("Name", (0, 42, 0), "", 18, 33, 340, 24, GOLD),
        text("Attr0", (0, 14, 0), "", 17, 33, 340, 24, CREAM),
        text("Attr1", (0, -12, 0), "", 17, 33, 340, 24, CREAM),
        text("Buff", (0, -40, 0), "", 16, 33, 340, 24, GREEN),
    ]),
    button("ActionButton", (0, -202, 0), "OnEquipAction", "", 140, 46, 20, 32, look="dress"),
])

strengthen = obj("StrengthenGroup", (215, -30, 0), [], [
    obj("Background", (0, 0, 0), [sprite("strip", 440, 470, 10, "Sliced")]),
    obj("Frame", (0, 170, 0), [frame("kuang1", 96, 96, 13)]),
    obj("Icon", (0, 170, 0), [texture(84, 84, 12)]),
    text("Name", (0, 106, 0), "", 22, 32, 300, 28, GOLD),
    stars("Stars", (0, 78, 0), 33, 22),
    obj("TopMark", (0, -60, 0), [sprite("tab_on", 220, 50, 32, "Sliced")],
        [text("Text", (0, 0, 0), "MSG_RELIC_TOP_LEVEL", 22, 34, 210, 40, CREAM)], active=False),
    obj("Info", (-105, 10, 0), [], [
        text("Attr", (0, 0, 0), "", 16, 33, 200, 80, CREAM),
        text("Buff", (0, -52, 0), "", 15, 33, 200, 22, GREEN),
        text("Desc", (0, -76, 0), "", 14, 33, 200, 22, GREY),
    ], active=False),
    text("Next", (105, 10, 0), "", 16, 33, 200, 80, GREEN),
    obj("Block", (0, -130, 0), [], [
        obj("Materials", (-60, 10, 0), [{"type": "UIGrid", "cellWidth": 70}]),
        text("Chance", (-40, -50, 0), "", 17, 33, 220, 24, CREAM, "Left"),
        obj("Money", (-40, -78, 0), [], [obj("Icon", (-10, 0, 0), [sprite("coin", 24, 24, 33)]),
                                         text("Value", (70, 0, 0), "0", 18, 34, 120, 24, CREAM, "Left")]),
        button("StrengthenButton", (140, -64, 0), "OnStrengthen", "MSG_RELIC_STRENGTHEN", 130, 46, 20, 32),
    ], active=False),
])

overlay = obj("Overlay", (150, -10, -40), [collider(600, 420)], [
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 600, 420, 60, "Sliced")]),
    text("Title", (0, 170, 0), "MSG_RELIC_RULES_TITLE", 22, 62, 400, 30, GOLD),
    text("Text", (0, 0, 0), "MSG_RELIC_RULES", 17, 62, 540, 280, CREAM, "Left"),
    button("CloseOverlay", (0, -170, 0), "HideOverlay", "MSG_BOX_CLOSE", 120, 40, 18, 62),
], active=False)

panel = obj("PanelRelic", (0, 0, 0), [{"type": "Panel", "depth": 50}, collider(960, 640), behaviour("PanelRelic")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 0, "Sliced")]),
    obj("Top", (0, 290, 0), [texture(940, 56, 1)]),
    text("Caption", (0, 292, 0), "MSG_RELIC_TITLE", 26, 50, 300, 34, GOLD),
    obj("LeftBackground", (-334, -10, 0), [texture(274, 562, 2)]),
    scroll_list("Generals", (-334, -10, 0), 262, 548, 250, 105, 10, "Generals"),
    obj("Tabs", (40, 236, 0), [], [tab("Compose", 0, "MSG_RELIC_TAB_COMPOSE"), tab("Equip", 140, "MSG_RELIC_TAB_EQUIP"),
                                   tab("Strengthen", 280, "MSG_RELIC_TAB_STRENGTHEN")]),
    compose, dress, equip, strengthen,
    button("RulesButton", (300, 292, 0), "ToggleOverlay", "MSG_RELIC_RULES_TITLE", 90, 36, 16, 52,
           look="button_blue"),
    button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 90, 36, 16, 52),
    button("CatalogueButton", (190, 292, 0), "OpenExtraPanel", "MSG_RELIC_CATALOGUE", 110, 36, 16, 52,
           look="button_blue"),
    overlay,
])
save(OUT, "PanelRelic", panel)

save(OUT, "OneDressItem", obj("OneDressItem", (0, 0, 0), [
    collider(100, 100), {"type": "UIToggle", "checkSprite": {"ref": "On"}}, behaviour("OneDressItem")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 104, 100, 50, "Sliced")]),
    obj("On", (0, 0, 0), [sprite("row_on", 104, 100, 51, "Sliced")]),
    obj("Icon", (0, 4, 0), [texture(76, 76, 52)]),
    obj("Frame", (0, 4, 0), [frame("kuang1", 86, 86, 53)]),
    obj("Colour", (32, -32, 0), [sprite("yellow", 28, 28, 54)]),
    obj("Level", (32, -32, 0), [label("0", 16, 55, 30, 22, "FFFFFF")]),
    obj("WornMark", (-34, 34, 0), [sprite("lineup_mark", 26, 26, 56)], active=False),
    obj("RemoveButton", (34, 34, 0), [sprite("bt_red", 30, 30, 56, "Sliced"), collider(30, 30), message("OnRemove")],
        [text("Text", (0, 0, 0), "MSG_RELIC_REMOVE_MARK", 12, 57, 26, 20, CREAM)], active=False),
]))

save(OUT, "OneWeaponName", obj("OneWeaponName", (0, 0, 0), [
    collider(110, 32), message("OnSelect"), behaviour("OneWeaponName")], [
    obj("Bg", (0, 0, 0), [sprite("tab", 110, 32, 34, "Sliced")]),
    text("Name", (0, 0, 0), "", 17, 36, 100, 26, CREAM),
]))

save(OUT, "OneRelicCard", obj("OneRelicCard", (0, 0, 0), [behaviour("OneRelicCard")], [
    obj("Bg", (0, 0, 0), [sprite("strip", 200, 230, 61, "Sliced")]),
    obj("Icon", (0, 60, 0), [texture(84, 84, 62)]),
    obj("Frame", (0, 60, 0), [frame("kuang4", 94, 94, 63)]),
    stars("Stars", (0, 2, 0), 63, 17, 16),
    text("Attributes", (0, -62, 0), "", 16, 63, 190, 90, CREAM),
]))

save(OUT, "PopupRelicStrengthen", obj("PopupRelicStrengthen", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PopupRelicStrengthen")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 58, "Sliced", color="000000A0")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 540, 400, 59, "Sliced")]),
    obj("Success", (0, 160, 0), [], [text("Text", (0, 0, 0), "MSG_RELIC_STRENGTHEN_SUCCESS", 26, 64, 400, 34, GREEN)],
        active=False),
    obj("Failure", (0, 160, 0), [], [text("Text", (0, 0, 0), "MSG_RELIC_STRENGTHEN_FAILURE", 26, 64, 400, 34,
                                          "FF8A6A")], active=False),
    obj("Before", (-130, 0, 0), []),
    text("Arrow", (0, 10, 0), ">>", 28, 64, 60, 34, GOLD),
    obj("After", (130, 0, 0), []),
    button("CloseButton", (0, -164, 0), "Close", "MSG_BOX_CLOSE", 130, 42, 18, 64),
]))

# ---- the relic catalogue: one row per weapon family ----
catalogue_rows = [obj("Row%d" % t, (0, 180 - 62 * (t - 1), 0), [sprite("row_bg", 620, 58, 62, "Sliced")], [
    obj("Icon", (-270, 0, 0), [texture(48, 48, 63)]),
    text("Name", (-190, 0, 0), "", 18, 64, 100, 26, GOLD, "Left"),
    text("Desc", (20, 0, 0), "", 15, 64, 260, 24, CREAM, "Left"),
    text("Held", (220, 0, 0), "", 15, 64, 160, 24, GREEN),
], active=False) for t in range(1, 8)]
save(OUT, "PanelRelicCatalogue", obj("PanelRelicCatalogue", (0, 0, 0), [
    {"type": "Panel", "depth": 100}, collider(960, 640), behaviour("PanelRelicCatalogue")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 60, "Sliced", color="00000090")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 680, 560, 61, "Sliced")]),
    text("Title", (0, 245, 0), "MSG_RELIC_CATALOGUE", 24, 64, 300, 30, GOLD),
    obj("Rows", (0, -10, 0), [], catalogue_rows),
    button("CloseButton", (300, 245, 0), "Close", "MSG_BOX_CLOSE", 90, 40, 16, 64),
]))
