#!/usr/bin/env python3
"""Writes the awakening box templates (content/packages/Interface/gear): the box panel PanelJueXingBox (the shop's
box tab: shards, showcase, the one and ten openings with their prices, the links and notes), the result panel
PanelAwakenReward, the quest row OneAwakenQuest with its list PanelAwakenQuestList, and the drop preview
PanelAwakenDropPreview. The panels find their widgets by path (src/game/gear/AwakenPanels.cpp). Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREEN, GREY, SHOP_DEPTH, button, collider, message, obj, save, sprite, text,
                            texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                   "gear")


def behaviour(script):
    return {"type": "QoScirptBehaviour", "scriptFileName": script}


def items_sprite(s, w, h, depth, kind="Sliced"):
    c = {"type": "UISprite", "atlas": "ItemsUi", "sprite": s, "width": w, "height": h, "depth": depth}
    if kind:
        c["spriteType"] = kind
    return c


def price(name, pos, depth):
    # An amount with its currency's icon on its left.
    return obj(name, pos, [], [obj("Icon", (-38, 0, 0), [texture(30, 30, depth)]),
                               text("Label", (14, 0, 0), "", 18, depth + 1, 80, 26, GOLD, "Left")])


def open_button(name, pos, fn, caption, depth):
    return obj(name, pos, [collider(170, 56), message(fn), {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
               [obj("Back", (0, 0, 0), [items_sprite("bt5", 170, 56, depth)]),
                text("Caption", (0, 0, 0), caption, 22, depth + 2, 150, 40, CREAM)])


def clipped_list(name, pos, w, h, cell_h, depth, base, per_line=0, cell_w=0):
    # `base`: the clip's panel depth, above the panel's own so its rows take the presses.
    g = {"type": "UIGrid", "cellHeight": cell_h, "sorted": False}
    if per_line:
        g["maxPerLine"] = per_line
        g["cellWidth"] = cell_w
    else:
        g["arrangement"] = "Vertical"
        g["cellWidth"] = w
    grid_x = -w // 2 + cell_w // 2 + 6 if per_line else 0
    return obj(name, pos, [sprite("strip", w + 12, h + 10, depth, "Sliced")], [
        obj("Clip", (0, 0, 0), [{"type": "Panel", "depth": base, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
                                {"type": "UIScrollView", "movement": "Vertical"}],
            [obj("Grid", (grid_x, h // 2 - cell_h // 2 - 4, 0), [g])]),
    ])


# ---- the box panel: the content of the shop's box tab ----
# At the shops' depth: in front of its shop by its place (100 nearer), so the shard shop and the charge shop it
# opens, nearer still, cover it.
save(OUT, "PanelJueXingBox", obj("PanelJueXingBox", (0, 0, 0), [{"type": "Panel", "depth": SHOP_DEPTH},
                                                                 behaviour("PanelJueXingBox")], [
    obj("Frame", (0, 0, 0), [items_sprite("panel_light", 724, 444, 0)]),
    obj("Background", (0, 0, 0), [texture(710, 430, 1)]),
    obj("Shards", (-240, 185, 0), [sprite("strip", 210, 36, 3, "Sliced")], [
        text("Caption", (-50, 0, 0), "MSG_AWAKEN_BOX_SHARDS", 17, 5, 100, 26, GREY),
        text("Label", (50, 0, 0), "", 20, 5, 90, 26, GOLD),
    ]),
    text("CounterNote", (200, 185, 0), "", 17, 5, 280, 26, CREAM),
    obj("ShowcaseBg", (0, 45, 0), [sprite("strip", 560, 110, 3, "Sliced")]),
    obj("Showcase", (-200, 45, 0), [{"type": "UIGrid", "cellWidth": 100, "cellHeight": 100}]),
    text("OneTitle", (-150, -50, 0), "", 20, 5, 200, 28, GOLD),
    price("OnePrice", (-150, -88, 0), 5),
    obj("OneHint", (-70, -110, 0), [sprite("red_dot", 18, 18, 12)], active=False),
    open_button("OpenOne", (-150, -145, 0), "OpenOne", "MSG_AWAKEN_BOX_OPEN_ONE", 6),
    text("TenTitle", (150, -50, 0), "MSG_AWAKEN_BOX_OPEN_TEN", 20, 5, 200, 28, GOLD),
    price("TenPrice", (150, -88, 0), 5),
    obj("TenHint", (230, -110, 0), [sprite("red_dot", 18, 18, 12)], active=False),
    open_button("OpenTen", (150, -145, 0), "OpenTen", "MSG_AWAKEN_BOX_OPEN_TEN", 6),
    button("PreviewButton", (-250, 138, 0), "ShowDropPreview", "MSG_AWAKEN_BOX_PREVIEW", 120, 38, 16, 6),
    button("ShardShopButton", (120, 138, 0), "OpenShardShop", "MSG_AWAKEN_BOX_SHARD_SHOP", 120, 38, 16, 6),
    obj("QuestButton", (260, 138, 0), [sprite("button_blue", 120, 38, 6, "Sliced"), collider(120, 38),
                                      message("OpenQuestList")],
        [text("Caption", (0, 0, 0), "MSG_AWAKEN_BOX_QUESTS", 16, 8, 110, 28, CREAM),
         obj("Hint", (54, 14, 0), [sprite("red_dot", 18, 18, 12)], active=False)]),
    obj("Note1Button", (-320, -40, 0), [sprite("badge", 26, 26, 6), collider(30, 30), message("ShowFirstNote")]),
    obj("Note2Button", (320, -40, 0), [sprite("badge", 26, 26, 6), collider(30, 30), message("ShowSecondNote")]),
    obj("Note1", (-200, -10, 0), [sprite("strip", 260, 40, 20, "Sliced")],
        [text("Text", (0, 0, 0), "MSG_AWAKEN_BOX_NOTE1", 16, 22, 250, 30, CREAM)], active=False),
    obj("Note2", (200, -10, 0), [sprite("strip", 300, 40, 20, "Sliced")],
        [text("Text", (0, 0, 0), "MSG_AWAKEN_BOX_NOTE2", 16, 22, 290, 30, CREAM)], active=False),
]))

# ---- the result panel ----
save(OUT, "PanelAwakenReward", obj("PanelAwakenReward", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("PanelAwakenReward")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="000000A0")]),
    obj("Background", (0, 0, 0), [texture(720, 460, 1)]),
    obj("Result", (0, 0, 0), [], [
        text("CountText", (0, 180, 0), "", 22, 5, 300, 30, GOLD),
        obj("One", (0, 40, 0), [], scale=(1.4, 1.4, 1)),
        obj("Ten", (-240, 90, 0), [{"type": "UIGrid", "cellWidth": 120, "cellHeight": 130, "maxPerLine": 5}]),
        price("Price", (-60, -160, 0), 5),
        obj("AgainButton", (60, -160, 0), [sprite("button", 170, 50, 5, "Sliced"), collider(170, 50),
                                           message("OpenAgain")],
            [text("Caption", (0, 0, 0), "", 20, 7, 150, 34, CREAM)]),
        button("CloseButton", (260, -160, 0), "Close", "MSG_AWAKEN_RESULT_CLOSE", 110, 44, 18, 5),
    ], active=False),
]))

# ---- a quest row ----
save(OUT, "OneAwakenQuest", obj("OneAwakenQuest", (0, 0, 0), [behaviour("OneAwakenQuest")], [
    obj("Bg1", (-150, 0, 0), [items_sprite("bgGrey1", 300, 96, 20)]),
    obj("Bg2", (150, 0, 0), [items_sprite("bgGrey2", 300, 96, 20)]),
    obj("Image", (-250, 0, 0), [texture(64, 64, 22)]),
    text("Name", (-130, 24, 0), "", 19, 23, 160, 26, "5A2A10", "Left"),
    obj("Bar", (-110, -10, 0), [sprite("bar_bg", 180, 16, 22, "Sliced"),
                                {"type": "UIProgressBar", "foreground": {"ref": "Bar/Fill"}, "value": 0}],
        [obj("Fill", (-90, 0, 0), [sprite("bar_fill", 180, 16, 23, "Sliced", pivot="Left")])]),
    text("Progress", (-110, -34, 0), "", 15, 24, 120, 20, "5A2A10"),
    obj("Rewards", (60, 0, 0), [{"type": "UIGrid", "cellWidth": 62, "cellHeight": 62}]),
    obj("Stamp", (235, 0, 0), [items_sprite("cantGet", 72, 40, 25, None)]),
    obj("ClaimButton", (235, 0, 0), [sprite("button", 100, 42, 25, "Sliced"), collider(100, 42), message("Claim")],
        [text("Caption", (0, 0, 0), "MSG_AWAKEN_QUEST_CLAIM", 18, 27, 90, 28, CREAM)], active=False),
]))

# ---- the quest list ----
save(OUT, "PanelAwakenQuestList", obj("PanelAwakenQuestList", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640), behaviour("PanelAwakenQuestList")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="00000090")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 680, 540, 1, "Sliced")]),
    text("Title", (0, 240, 0), "MSG_AWAKEN_QUEST_TITLE", 24, 3, 300, 30, GOLD),
    clipped_list("List", (0, -15, 0), 620, 440, 104, 2, 85),
    button("CloseButton", (300, 240, 0), "Close", "MSG_BOX_CLOSE", 90, 40, 16, 4),
]))

# ---- the drop preview ----
save(OUT, "PanelAwakenDropPreview", obj("PanelAwakenDropPreview", (0, 0, 0), [
    {"type": "Panel", "depth": 85}, collider(960, 640), behaviour("PanelAwakenDropPreview")], [
    obj("Shade", (0, 0, 0), [sprite("white", 960, 640, 0, "Sliced", color="00000090")]),
    obj("Bg", (0, 0, 0), [sprite("panel_bg", 600, 420, 1, "Sliced")]),
    text("Title", (0, 180, 0), "MSG_AWAKEN_PREVIEW_TITLE", 24, 3, 300, 30, GOLD),
    clipped_list("List", (0, -10, 0), 540, 300, 100, 2, 90, per_line=5, cell_w=104),
    button("CloseButton", (260, 180, 0), "Close", "MSG_BOX_CLOSE", 90, 40, 16, 4),
]))
