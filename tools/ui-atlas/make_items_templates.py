#!/usr/bin/env python3
"""Writes the UI templates of the items and shops panels (content/packages/Interface/items/*.prefab.json): each
panel's widget tree and its behaviour's ordered widget lists. Deterministic; run it again after a change here."""
import json
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/items")


from template_parts import SHOP_DEPTH
from widget_parts import (backdrop, button, cell_panel, grid, label, node, panel, raise_depths, refs,  # noqa: F401
                            sprite, texture, write_templates)


def fading_in(n, seconds=0.3):
    # An alpha tween from 0 to 1, off until the panel restarts it.
    n["components"].append({"type": "TweenAlpha", "from": 0, "to": 1, "duration": seconds, "enabled": False})
    return n


def dim():
    return sprite("Dim", (0, 0, 0), "white", 2000, 1400, 0, atlas="HomeUi", color="00000099") if False else \
        sprite("Dim", (0, 0, 0), "panel_light", 1400, 900, 0, sliced=True, color="000000A0")


def title(text, y, size=30):
    return label("Title", (0, y, 0), text, size, 420, 40, 9, effect="3A1408")


def icon_block(prefix, pos, with_general=True):
    # An item icon inside its quality frame, with the general marker.
    x, y = pos
    parts = [texture(prefix + "Icon", (x, y, 0), 82, 82, 4),
             sprite(prefix + "Frame", (x, y, 0), "kuang1", 96, 96, 5)]
    if with_general:
        parts.append(sprite(prefix + "General", (x - 34, y + 34, 0), "general_mark", 24, 24, 6))
    return parts


T = {}

# The standard reward cell.
stars = [sprite("Star%d" % i, (-32 + 16 * i, -30, 0), "star", 16, 16, 7) for i in range(5)]
T["PanelItemShow"] = cell_panel("PanelItemShow", 20, (92, 92), {
    "texs": ["Icon"], "labels": ["Count", "Name", "Desc2Box/Desc2"],
    "sprites": ["Frame", "Recharge"] + ["Stars/Star%d" % i for i in range(5)],
    "gameObjects": ["GeneralMark", "Mark", "Desc2Box"]}, [
    sprite("Slot", (0, 0, 0), "slot_bg", 90, 90, 1, sliced=True),
    texture("Icon", (0, 0, 0), 82, 82, 2),
    sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
    sprite("Recharge", (34, 34, 0), "cloreff", 24, 24, 4, active=False),
    node("Stars", (0, 0, 0), children=stars),
    label("Count", (8, -30, 0), "", 18, 72, 22, 8, align="Right", effect="1A1008"),
    label("Name", (0, -60, 0), "", 18, 130, 24, 8, effect="1A1008"),
    sprite("GeneralMark", (-34, 34, 0), "general_mark", 24, 24, 5, active=False),
    sprite("Mark", (34, -34, 0), "open", 24, 24, 5, active=False),
    node("Desc2Box", (0, -70, 0), children=[label("Desc2", (0, 0, 0), "", 16, 130, 22, 8)], active=False),
])

T["RewardTipText"] = panel("RewardTipText", 300, None, {
    "sprites": ["Bg", "Frame", "General", "VipTitle"], "labels": ["Name", "Desc", "Caption", "Held"],
    "texs": ["Icon"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 400, 250, 1, atlas="HomeUi", sliced=True),
    texture("Icon", (-130, 55, 0), 82, 82, 4),
    sprite("Frame", (-130, 55, 0), "kuang1", 96, 96, 5, sliced=True),
    sprite("General", (-164, 89, 0), "general_mark", 24, 24, 6),
    sprite("VipTitle", (-110, 55, 0), "vip20", 80, 32, 6, active=False),
    label("Name", (40, 80, 0), "", 24, 220, 30, 8, align="Left", effect="1A1008"),
    label("Desc", (0, -45, 0), "", 18, 360, 80, 8, align="Left"),
    label("Caption", (40, 45, 0), "", 16, 220, 22, 8, align="Left"),
    label("Held", (0, -100, 0), "", 18, 360, 24, 8, color="FFE08A"),
])

T["PanelGetRewardsShow"] = panel("PanelGetRewardsShow", 150, (1400, 900), {
    "grids": ["Box/Cells"], "gameObjects": ["Box", "Box/Title", "Box/Effect", "Box/Hint"]}, [
    dim(),
    # Kept low and compact: its title stands under the guide's message box at the top of the screen.
    node("Box", (0, -15, 0), children=[
        # Its plate reaches down round the close button below the cells and the hint.
        sprite("Bg", (0, -40, 0), "panel_bg", 760, 340, 1, atlas="HomeUi", sliced=True),
        sprite("Banner", (0, 93, 0), "title6", 320, 52, 2, sliced=True),
        label("Title", (0, 93, 0), "MSG_GET_REWARDS_TITLE", 30, 300, 40, 9, effect="3A1408"),
        node("Effect", (0, 0, 0)),
        grid("Cells", (-195, 10, 0)),
        label("Hint", (0, -95, 0), "MSG_GET_REWARDS_HINT", 18, 500, 24, 9, active=False, color="FFE08A"),
    ]),
    button("CloseButton", (0, -190, 0), "MSG_BOX_OK", "OnCloseButton"),
])

T["PanelGetItems"] = panel("PanelGetItems", 140, (1400, 900), {
    "sprites": ["Box/Bg"], "grids": ["Rows"], "gameObjects": ["Box"]}, [
    dim(),
    # The plate on the box's origin reaches round the rows and the two buttons under them; more than five rows
    # only widen it where the box stands.
    node("Box", (0, 160, 0), children=[
        sprite("Bg", (0, 0, 0), "panel_bg", 760, 300, 1, atlas="HomeUi", sliced=True),
        label("Title", (0, 120, 0), "MSG_GET_ITEMS_TITLE", 26, 400, 34, 9, effect="3A1408"),
    ]),
    grid("Rows", (0, 190, 0), cell_w=130),
    button("ConfirmButton", (-110, 40, 0), "MSG_BOX_OK", "ConfirmChoice"),
    button("CloseButton", (110, 40, 0), "MSG_BOX_CANCEL", "Close"),
])

T["OneShowItemCell"] = cell_panel("OneShowItemCell", 25, (100, 100), {"sprites": ["Selected"], "gameObjects": ["Cell"]}, [
    node("Cell", (0, 0, 0)),
    sprite("Selected", (0, 0, -2), "mark_selected", 104, 104, 12, sliced=True, active=False),
])

# Shops.
goods_grids = [grid("Goods%d" % g, (-305, 172, 0), cell_w=250, cell_h=125, per_line=3) for g in range(1, 8)]
T["PanelShop"] = panel("PanelShop", SHOP_DEPTH, (960, 640), {
    "labels": ["CountdownArea/Countdown", "RefreshArea/RefreshLeft", "Currency/Balance", "Currency/Caption",
               "AllyCoins", "ThirdCoin", "Score"],
    "sprites": ["Currency/IconHolder/Icon"], "texs": ["Goods/Background", "Header"],
    "grids": ["Tabs"] + ["Goods/Scroll/Goods%d" % g for g in range(1, 8)],
    "gameObjects": ["Goods/Scroll", "Goods", "BoxHolder", "Currency", "Currency/IconHolder", "RefreshArea",
                    "CountdownArea"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 960, 640, 1, atlas="HomeUi", sliced=True),
    texture("Header", (0, 290, 0), 960, 60, 2),
    sprite("Banner", (0, 290, 0), "title6", 300, 48, 3, sliced=True),
    label("Title", (0, 290, 0), "MSG_SHOP_TITLE", 28, 280, 36, 9, effect="3A1408"),
    grid("Tabs", (-390, 200, 0), cell_h=64, vertical=True),
    node("Goods", (70, -10, 0), children=[
        # The plate holds the three columns of goods and stays inside the window's right edge.
        sprite("Frame", (20, 0, 0), "panel_light", 760, 470, 2, sliced=True),
        texture("Background", (40, 0, 0), 437, 242, 2),
        node("Scroll", (80, -2, 0), components=[{"type": "Panel", "depth": SHOP_DEPTH + 5}], children=goods_grids),
    ]),
    node("BoxHolder", (60, 0, 0)),
    node("Currency", (-120, -280, 0), children=[
        node("IconHolder", (-110, 6, 0), children=[sprite("Icon", (0, 0, 0), "money", 36, 36, 8)]),
        # Left-aligned from just right of the icon, whose widest scaled size reaches x = -92.
        label("Balance", (-8, 4, 0), "", 22, 160, 28, 8, align="Left", effect="1A1008"),
        label("Caption", (-200, 4, 0), "MSG_SHOP_BALANCE", 20, 100, 28, 8, align="Right"),
        node("TipButton", (-60, 4, 0), components=[{"type": "BoxCollider", "size": [160, 40, 0]},
                                                   {"type": "UIButtonMessage", "functionName": "ShowCurrencyNameTip",
                                                    "target": {"ref": "."}}]),
    ]),
    label("AllyCoins", (120, -280, 0), "", 20, 140, 26, 8, active=False),
    label("ThirdCoin", (260, -280, 0), "", 20, 140, 26, 8, active=False),
    label("Score", (360, 290, 0), "", 18, 160, 24, 8, active=False),
    node("RefreshArea", (250, -280, 0), children=[
        label("RefreshLeft", (-120, 0, 0), "", 20, 220, 26, 8, align="Right"),
        button("RefreshButton", (60, 0, 0), "MSG_SHOP_REFRESH", "OnRefreshClicked", w=130, h=44),
    ]),
    node("CountdownArea", (120, 240, 0), children=[label("Countdown", (0, 0, 0), "", 20, 360, 26, 8,
                                                         color="FFE08A")]),
    button("CloseButton", (430, 290, 0), "X", "Close", w=54, h=46),
], tick=10)

T["ShopGoodsRow"] = cell_panel("ShopGoodsRow", 50, (230, 120), {
    "texs": ["Icon"], "labels": ["Name", "Price", "Stock"],
    "sprites": ["Bg", "Frame", "Currency", "SoldOut", "General"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 230, 120, 1, sliced=True),
    texture("Icon", (-62, 8, 0), 82, 82, 3),
    sprite("Frame", (-62, 8, 0), "kuang1", 92, 92, 4, sliced=True),
    sprite("General", (-94, 40, 0), "general_mark", 22, 22, 5, active=False),
    label("Name", (44, 30, 0), "", 18, 130, 24, 6, color="5A3A1A"),
    label("Stock", (44, 2, 0), "", 16, 130, 22, 6, color="7A5A3A"),
    sprite("Currency", (10, -30, 0), "money", 28, 28, 5),
    label("Price", (78, -30, 0), "", 20, 90, 24, 6, align="Left", color="B03A20"),
    sprite("SoldOut", (0, 0, 0), "sold_out", 110, 44, 8, sliced=True, active=False,
           children=[label("SoldOutText", (0, 0, 0), "MSG_SHOP_SOLD_OUT", 20, 100, 30, 9)]),
])

T["ShopTabButton"] = cell_panel("ShopTabButton", 50, (150, 56), {"sprites": ["Bg"], "labels": ["Name"]}, [
    sprite("Bg", (0, 0, 0), "tab", 150, 56, 1, sliced=True),
    label("Name", (0, 0, 0), "", 22, 140, 30, 5, effect="3A1408"),
])

T["PanelRefreshShop"] = panel("PanelRefreshShop", SHOP_DEPTH, (960, 640), {
    "sprites": ["Currency/Icon", "Banner"], "labels": ["Currency/Balance", "Caption", "Countdown", "Score"],
    "grids": ["Scroll/Goods"], "gameObjects": ["BoxOnly", "DiamondOnly"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 900, 600, 1, atlas="HomeUi", sliced=True),
    sprite("Banner", (0, 270, 0), "title6", 300, 48, 3, sliced=True),
    label("Caption", (0, 270, 0), "MSG_REFRESH_SHOP_TITLE", 26, 280, 34, 9, effect="3A1408"),
    node("Scroll", (-240, 160, 0), components=[{"type": "Panel", "depth": SHOP_DEPTH + 5}],
         children=[grid("Goods", (0, 0, 0), cell_w=250, cell_h=125, per_line=3)]),
    node("Currency", (-200, -260, 0), children=[sprite("Icon", (0, 0, 0), "money", 36, 36, 8),
                                                label("Balance", (70, 0, 0), "", 22, 120, 28, 8, align="Left")]),
    label("Countdown", (150, -260, 0), "", 20, 360, 26, 8, color="FFE08A"),
    label("Score", (300, 270, 0), "", 18, 160, 24, 8),
    node("BoxOnly", (0, 0, 0), active=False),
    node("DiamondOnly", (0, 0, 0), active=False),
    button("CloseButton", (410, 270, 0), "X", "Close", w=54, h=46),
], tick=10)

# Buy dialogs.
def count_buttons(y, plus="OnPlus", minus="OnMinus", ten="OnPlusTen", most="OnMax", hold=True):
    return [
        button("MinusButton", (-150, y, 0), "-1", minus, w=60, h=44, press="OnHoldMinus" if hold else None,
               release="OnRelease" if hold else None),
        button("PlusButton", (70, y, 0), "+1", plus, w=60, h=44, press="OnHoldPlus" if hold else None,
               release="OnRelease" if hold else None),
        button("PlusTenButton", (140, y, 0), "+10", ten, w=70, h=44),
        button("MaxButton", (215, y, 0), "MSG_BUY_MAX", most, w=70, h=44, size=18),
    ]


T["PanelBuyCount"] = panel("PanelBuyCount", 80, (600, 440), {
    "labels": ["CountInput/Count", "Name", "Held", "Desc", "PriceCaption", "Price"],
    "sprites": ["Frame", "General", "PriceIcon"], "texs": ["Icon"], "gameObjects": ["CountInput"]}, [
    dim(), backdrop(600, 440), title("MSG_BUY_TITLE", 180),
    *icon_block("", (-200, 90)),
    label("Name", (10, 115, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Held", (10, 80, 0), "", 18, 300, 24, 8, align="Left"),
    label("Desc", (0, 20, 0), "", 18, 520, 60, 8, align="Left"),
    node("CountInput", (-40, -45, 0), components=[
        {"type": "UISprite", "atlas": "HomeUi", "sprite": "bar_bg", "spriteType": "Sliced", "width": 140,
         "height": 44, "depth": 6},
        {"type": "BoxCollider", "size": [140, 44, 0]},
        {"type": "UIInput", "label": "CountInput/Count", "maxChars": 12}],
         children=[label("Count", (0, 0, 0), "1", 24, 130, 34, 8)]),
    *count_buttons(-45),
    label("PriceCaption", (-150, -110, 0), "MSG_BUY_TOTAL", 20, 120, 26, 8, align="Right"),
    sprite("PriceIcon", (-60, -110, 0), "money", 31, 31, 8),
    label("Price", (35, -110, 0), "", 22, 140, 28, 8, align="Left"),
    button("BuyButton", (-100, -175, 0), "MSG_BUY_BUTTON", "OnBuy", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (100, -175, 0), "MSG_BOX_CANCEL", "Close"),
], tick=30)

T["PanelBuyConfirm"] = panel("PanelBuyConfirm", 80, (560, 380), {
    "labels": ["Count", "Name", "Held", "Desc", "PriceCaption", "Price"],
    "sprites": ["PriceHolder/PriceIcon", "Frame", "General"], "texs": ["Icon"]}, [
    dim(), backdrop(560, 380), title("MSG_CONFIRM_TITLE", 150),
    *icon_block("", (-180, 60)),
    label("Name", (30, 85, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Held", (30, 50, 0), "", 18, 300, 24, 8, align="Left"),
    label("Count", (30, 20, 0), "", 18, 300, 24, 8, align="Left"),
    label("Desc", (0, -30, 0), "", 18, 480, 50, 8, align="Left"),
    label("PriceCaption", (-100, -90, 0), "MSG_BUY_TOTAL", 20, 120, 26, 8, align="Right"),
    node("PriceHolder", (-20, -90, 0), children=[sprite("PriceIcon", (0, 0, 0), "money", 31, 31, 8)]),
    label("Price", (80, -90, 0), "", 22, 140, 28, 8, align="Left"),
    button("ConfirmButton", (-100, -150, 0), "MSG_BUY_BUTTON", "OnConfirm", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (100, -150, 0), "MSG_BOX_CANCEL", "Close"),
])

# Item use, sale and experience items.
T["PanelItemUse"] = panel("PanelItemUse", 80, (600, 420), {
    "texs": ["Icon", "KeySection/KeyIcon"], "sprites": ["Frame", "UseButton"],
    "labels": ["Held", "Name", "Desc", "CountPlate/Chosen", "KeySection/KeyLine"], "gameObjects": ["KeySection"]}, [
    dim(), backdrop(600, 420), title("MSG_ITEM_USE_TITLE", 170),
    *icon_block("", (-200, 80), with_general=False),
    label("Name", (10, 105, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Held", (10, 70, 0), "", 18, 300, 24, 8, align="Left"),
    label("Desc", (0, 10, 0), "", 18, 520, 50, 8, align="Left"),
    node("CountPlate", (-40, -55, 0), components=[{"type": "UISprite", "atlas": "HomeUi", "sprite": "bar_bg",
                                                   "spriteType": "Sliced", "width": 120, "height": 44, "depth": 6}],
         children=[label("Chosen", (0, 0, 0), "1", 24, 110, 34, 8)]),
    *count_buttons(-55, "AddOne", "SubtractOne", "AddTen", "SetMax", hold=False),
    node("KeySection", (-150, -115, 0), active=False, children=[
        texture("KeyIcon", (0, 0, 0), 40, 40, 7), node("KeyCost", (0, 0, 0)),
        label("KeyLine", (100, 0, 0), "", 20, 140, 26, 8, align="Left")]),  # clear of the 40-wide key icon
    node("UseButton", (-100, -170, 0), components=[
        {"type": "UISprite", "atlas": "ItemsUi", "sprite": "use2", "spriteType": "Sliced", "width": 140, "height": 46,
         "depth": 6}, {"type": "BoxCollider", "size": [140, 46, 0]},
        {"type": "UIButtonMessage", "functionName": "OnUse", "target": {"ref": "."}}],
         children=[label("UseText", (0, 0, 0), "MSG_ITEM_USE_BUTTON", 22, 130, 36, 9, effect="1A3A10")]),
    button("CloseButton", (100, -170, 0), "MSG_BOX_CANCEL", "Close"),
])

T["PanelItemUseConfirm"] = panel("PanelItemUseConfirm", 85, (520, 300), {"labels": ["Text", "Cost"]}, [
    dim(), backdrop(520, 300), title("MSG_SKILL_REFRESH_TITLE", 110),
    label("Text", (0, 30, 0), "", 20, 460, 60, 8),
    label("Cost", (0, -30, 0), "", 20, 460, 30, 8, color="FFE08A"),
    button("ConfirmButton", (-100, -100, 0), "MSG_BOX_OK", "Confirm"),
    button("CloseButton", (100, -100, 0), "MSG_BOX_CANCEL", "Close"),
])

T["PanelItemSellOne"] = panel("PanelItemSellOne", 80, (600, 420), {
    "texs": ["Icon"], "sprites": ["Frame"], "labels": ["Held", "Name", "Desc", "Value", "CountPlate/Chosen"]}, [
    dim(), backdrop(600, 420), title("MSG_ITEM_SELL_TITLE", 170),
    *icon_block("", (-200, 80), with_general=False),
    label("Name", (10, 105, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Held", (10, 70, 0), "", 18, 300, 24, 8, align="Left"),
    label("Desc", (0, 10, 0), "", 18, 520, 50, 8, align="Left"),
    node("CountPlate", (-40, -55, 0), components=[{"type": "UISprite", "atlas": "HomeUi", "sprite": "bar_bg",
                                                   "spriteType": "Sliced", "width": 120, "height": 44, "depth": 6}],
         children=[label("Chosen", (0, 0, 0), "1", 24, 110, 34, 8)]),
    *count_buttons(-55, "AddOne", "SubtractOne", "AddTen", "SetMax", hold=False),
    label("Value", (0, -115, 0), "", 20, 400, 26, 8, color="FFE08A"),
    button("SellButton", (-100, -170, 0), "MSG_ITEM_SELL_BUTTON", "Sell", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (100, -170, 0), "MSG_BOX_CANCEL", "Close"),
])

T["PanelBatchSell"] = panel("PanelBatchSell", 80, (700, 480), {"labels": ["Total"], "grids": ["Scroll/Rows"]}, [
    dim(), backdrop(700, 480), title("MSG_BATCH_SELL_TITLE", 200),
    node("Scroll", (-250, 120, 0), components=[{"type": "Panel", "depth": 85}],
         children=[grid("Rows", (0, 0, 0), cell_w=125, cell_h=150, per_line=5)]),
    label("TotalCaption", (-80, -150, 0), "MSG_BATCH_SELL_TOTAL", 20, 160, 26, 8, align="Right"),
    sprite("CoinIcon", (20, -150, 0), "money", 30, 30, 8),
    label("Total", (110, -150, 0), "0", 22, 140, 28, 8, align="Left"),
    button("SellButton", (-100, -205, 0), "MSG_ITEM_SELL_BUTTON", "Sell", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (100, -205, 0), "MSG_BOX_CANCEL", "Close"),
])

T["OneSellItemIcon"] = cell_panel("OneSellItemIcon", 90, (110, 140), {
    "labels": ["Name", "Count"], "sprites": ["Frame"], "texs": ["Icon"], "gameObjects": ["Fragment"]}, [
    sprite("Slot", (0, 10, 0), "slot_bg", 96, 96, 1, sliced=True),
    texture("Icon", (0, 10, 0), 82, 82, 2),
    sprite("Frame", (0, 10, 0), "kuang1", 96, 96, 3, sliced=True),
    sprite("Fragment", (-34, 44, 0), "general_mark", 22, 22, 4, active=False),
    label("Count", (10, -20, 0), "", 18, 70, 22, 6, align="Right", effect="1A1008"),
    label("Name", (0, -52, 0), "", 16, 110, 22, 6),
])

T["OneItemInfoRow"] = panel("OneItemInfoRow", 80, (600, 400), {
    "labels": ["Name", "Desc", "Price", "CountPlate/Chosen", "Total"], "sprites": ["Frame"], "texs": ["Icon"],
    "gameObjects": ["BuyButton"]}, [
    dim(), backdrop(600, 400), title("MSG_EXP_ITEM_TITLE", 160),
    *icon_block("", (-200, 70), with_general=False),
    label("Name", (-20, 95, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Desc", (-20, 55, 0), "", 18, 340, 40, 8, align="Left"),
    sprite("PriceIcon", (-150, 0, 0), "gmoney", 30, 30, 8),
    label("Price", (-80, 0, 0), "", 20, 100, 26, 8, align="Left"),
    node("CountPlate", (-40, -55, 0), components=[{"type": "UISprite", "atlas": "HomeUi", "sprite": "bar_bg",
                                                   "spriteType": "Sliced", "width": 120, "height": 44, "depth": 6}],
         children=[label("Chosen", (0, 0, 0), "1", 24, 110, 34, 8)]),
    *count_buttons(-55, "AddOne", "SubtractOne", "AddTen", "SetMax", hold=False),
    label("Total", (0, -110, 0), "", 20, 300, 26, 8, color="FFE08A"),
    button("BuyButton", (-100, -160, 0), "MSG_BUY_BUTTON", "Buy", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (100, -160, 0), "MSG_BOX_CANCEL", "Close"),
])

# Item sources.
T["PanelItemSource"] = panel("PanelItemSource", 90, (620, 520), {
    "grids": ["Scroll/Rows"], "labels": ["Name", "Held", "None"], "sprites": ["Frame"], "texs": ["Icon"]}, [
    dim(), backdrop(620, 520), title("MSG_SOURCE_TITLE", 220),
    *icon_block("", (-220, 140), with_general=False),
    label("Name", (-40, 160, 0), "", 24, 300, 30, 8, align="Left", effect="1A1008"),
    label("Held", (-40, 125, 0), "", 18, 300, 24, 8, align="Left"),
    node("Scroll", (0, 50, 0), components=[{"type": "Panel", "depth": 95}],
         children=[grid("Rows", (0, 0, 0), cell_h=80, vertical=True)]),
    label("None", (0, -60, 0), "MSG_SOURCE_NONE", 20, 400, 26, 8, active=False),
    button("CloseButton", (0, -220, 0), "MSG_BOX_CANCEL", "Close"),
])

T["OneItemSourceRow"] = cell_panel("OneItemSourceRow", 100, None, {
    "labels": ["Main", "State", "Title"], "sprites": ["Bg"], "gameObjects": ["GoButton"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 540, 72, 1, sliced=True),
    label("Title", (-125, 16, 0), "", 20, 260, 26, 4, align="Left", color="8A2A1A"),
    label("Main", (-125, -14, 0), "", 18, 260, 24, 4, align="Left", color="5A3A1A"),
    label("State", (90, 0, 0), "", 18, 160, 24, 4, color="3A7A2A"),
    button("GoButton", (210, 0, 0), "MSG_SOURCE_GO", "OnGo", w=100, h=44),
])

# The small cells of the family. The name pill under a cell is a dark plate tinted by the quality, so the name in
# the quality's colour reads on it.
for name, lists, kids in [
    ("OneRewardIcon", {"texs": ["Icon"], "labels": ["Count", "Name"], "sprites": ["Frame", "General", "Tint"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      sprite("General", (-34, 34, 0), "general_mark", 22, 22, 4, active=False),
      sprite("Tint", (0, -60, 0), "bg4", 110, 24, 1, sliced=True),
      label("Count", (8, -30, 0), "", 18, 72, 22, 6, align="Right", effect="1A1008"),
      label("Name", (0, -60, 0), "", 16, 110, 22, 6, effect="1A1008")]),
    ("OneItemNameIcon", {"texs": ["Icon"], "labels": ["Name", "Count"], "sprites": ["Frame", "Tint"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      sprite("Tint", (0, -60, 0), "bg4", 110, 24, 1, sliced=True),
      label("Name", (0, -60, 0), "", 16, 110, 22, 6, effect="1A1008"),
      label("Count", (8, -30, 0), "", 18, 72, 22, 6, align="Right", effect="1A1008")]),
    ("OneItemCost", {"texs": ["Icon"], "labels": ["Name", "Count"], "sprites": ["Frame"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      label("Name", (0, -60, 0), "", 16, 120, 22, 6), label("Count", (8, -30, 0), "", 18, 80, 22, 6,
                                                           align="Right", effect="1A1008")]),
    ("OneItemIconQuality", {"texs": ["Icon"], "labels": ["Count"], "sprites": ["Frame"], "gameObjects": ["General"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      sprite("General", (-34, 34, 0), "general_mark", 22, 22, 4, active=False),
      label("Count", (8, -30, 0), "", 18, 72, 22, 6, align="Right", effect="1A1008")]),
    ("OneItemIconClick", {"texs": ["Icon"]}, [texture("Icon", (0, 0, 0), 60, 60, 2)]),
    ("OneItemIconSimple", {"texs": ["Icon"], "sprites": ["Frame", "Bg"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      sprite("Bg", (0, 0, 0), "slot_bg", 90, 90, 1, sliced=True)]),
    ("OneItemCell", {"texs": ["Icon"], "labels": ["Count", "Name"], "sprites": ["Frame"], "gameObjects": ["Empty"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "frame1", 96, 96, 3, sliced=True),
      label("Count", (8, -30, 0), "", 18, 72, 22, 6, align="Right", effect="1A1008"),
      label("Name", (0, -60, 0), "", 16, 110, 22, 6), sprite("Empty", (0, 0, 0), "not", 28, 28, 5, active=False)]),
    ("OneMaterialRow", {"labels": ["Name", "Level", "Exp", "Count", "Power"]},
     [fading_in(sprite("Bg", (0, 0, 0), "slot_bg", 400, 50, 1, sliced=True))] +
     [fading_in(label(n, (-150 + 75 * i, 0, 0), "", 18, 80, 24, 4))
      for i, n in enumerate(["Name", "Level", "Exp", "Count", "Power"])]),
    ("OneRewardItemCell", {"texs": ["Icon"], "labels": ["Number", "Level", "Name", "Fixed"],
                           "sprites": ["Frame", "Border"] + ["Star%d" % i for i in range(3)] +
                           ["Stars/Star%d" % i for i in range(7)], "grids": ["Digits", "ItemDigits"]},
     [texture("Icon", (0, 0, 0), 82, 82, 2), sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      sprite("Border", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
      *[sprite("Star%d" % i, (0, 0, 0), "star", 1, 1, 0, active=False) for i in range(3)],
      node("Stars", (0, 40, 0), children=[sprite("Star%d" % i, (-36 + 12 * i, 0, 0), "star", 12, 12, 5,
                                                 active=False) for i in range(7)]),
      grid("Digits", (11, -20, 0), cell_w=10, children=[sprite("D%d" % i, (0, 0, 0), "0_small", 12, 16, 6)
                                                         for i in range(4)]),
      grid("ItemDigits", (11, -20, 0), cell_w=10, children=[sprite("D%d" % i, (0, 0, 0), "0_small", 12, 16, 6)
                                                             for i in range(4)]),
      label("Number", (0, -40, 0), "", 16, 80, 22, 6), label("Level", (0, 40, 0), "", 16, 80, 22, 6),
      label("Name", (0, -60, 0), "", 16, 110, 22, 6), label("Fixed", (0, -80, 0), "", 14, 110, 20, 6)]),
]:
    T[name] = cell_panel(name, 30, (96, 96), lists, kids)

T["OneCostItemRow"] = cell_panel("OneCostItemRow", 30, None, {
    "sprites": ["Frame"], "labels": ["Name", "Need", "Gained"], "texs": ["Icon"], "gameObjects": ["General"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 520, 100, 1, sliced=True),
    texture("Icon", (-200, 0, 0), 82, 82, 2), sprite("Frame", (-200, 0, 0), "kuang1", 96, 96, 3, sliced=True),
    sprite("General", (-234, 34, 0), "general_mark", 22, 22, 4, active=False),
    label("Name", (-40, 20, 0), "", 22, 240, 28, 4, align="Left"),
    label("Need", (-40, -15, 0), "", 18, 240, 24, 4, align="Left"),
    label("Gained", (160, 0, 0), "", 18, 160, 24, 4),
])

T["OneVipOpenTip"] = cell_panel("OneVipOpenTip", 30, None, {
    "sprites": ["State", "Bg"], "labels": ["Text"], "gameObjects": ["Digits"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 560, 50, 1, sliced=True),
    sprite("State", (-250, 0, 0), "open", 28, 28, 3),
    node("Digits", (-210, 0, 0), children=[sprite("D%d" % i, (12 * i, 0, 0), "0_small", 12, 16, 3)
                                           for i in range(2)]),
    label("Text", (30, 0, 0), "", 18, 440, 24, 4, align="Left"),
])

# The bag: three tabs over one clipped grid of cells, the chosen item's detail beside it.
def bag_tab(name, x, text, on):
    return node(name, (x, 0, 0), [
        {"type": "BoxCollider", "size": [150, 52, 0]},
        {"type": "UIToggle", "value": on, "radioRoot": {"ref": "Tabs"}, "checkSprite": {"ref": "Tabs/%s/On" % name}},
    ], [sprite("Bg", (0, 0, 0), "tab", 150, 52, 4, sliced=True),
        sprite("On", (0, 0, 0), "tab_on", 150, 52, 5, sliced=True),
        label("Text", (0, 0, 0), text, 22, 140, 30, 6, effect="3A1408")])


T["PanelBag"] = panel("PanelBag", 40, (960, 640), {
    "grids": ["Scroll/Grid"], "gameObjects": ["DetailHolder", "Tabs/UseTab", "Scroll"], "sprites": ["NewDot"],
    "texs": ["Background", "Header"]}, [
    sprite("Frame", (0, 0, 0), "panel_bg", 940, 620, 1, atlas="HomeUi", sliced=True),
    texture("Background", (0, -20, 0), 900, 540, 2),
    texture("Header", (0, 275, 0), 900, 56, 2),
    label("Title", (0, 275, 0), "MSG_BAG_TITLE", 28, 300, 36, 9, effect="3A1408"),
    node("Tabs", (-300, 215, 0), children=[bag_tab("UseTab", 0, "MSG_BAG_TAB_USE", True),
                                           bag_tab("MaterialTab", 160, "MSG_BAG_TAB_MATERIAL", False),
                                           bag_tab("FragmentTab", 320, "MSG_BAG_TAB_FRAGMENT", False)]),
    sprite("NewDot", (-235, 235, 0), "red_dot", 20, 20, 9, atlas="HomeUi", active=False),
    node("Scroll", (-9, 0, 0), components=[{"type": "Panel", "depth": 45, "clipping": "SoftClip",
                                            "clipRange": [-190, -30, 500, 420]},
                                           {"type": "UIScrollView", "movement": "Vertical"}],
         children=[grid("Grid", (-370, 120, 0), cell_w=120, cell_h=130, per_line=4)]),
    node("DetailHolder", (250, -30, 0)),
    button("CloseButton", (430, 275, 0), "X", "Close", w=54, h=46),
])
for c in T["PanelBag"]["root"]["children"]:
    if c["name"] == "Scroll":
        c["children"][0]["components"][0].update({"sorted": True, "hideInactive": True})

T["OneBagItemCell"] = cell_panel("OneBagItemCell", 50, (110, 110), {
    "texs": ["Icon"], "sprites": ["Frame", "New"], "labels": ["Count"], "gameObjects": ["Fragment"]}, [
    sprite("Slot", (0, 0, 0), "slot_bg", 104, 104, 1, sliced=True),
    texture("Icon", (0, 0, 0), 82, 82, 2),
    sprite("Frame", (0, 0, 0), "kuang1", 96, 96, 3, sliced=True),
    sprite("On", (0, 0, 0), "mark_selected", 108, 108, 4, sliced=True),
    sprite("Fragment", (-34, 34, 0), "general_mark", 24, 24, 5, active=False),
    sprite("New", (38, 38, 0), "red_dot", 20, 20, 6, atlas="HomeUi", active=False),
    label("Count", (8, -32, 0), "", 18, 80, 22, 6, align="Right", effect="1A1008"),
])
T["OneBagItemCell"]["root"]["components"].insert(1, {"type": "UIToggle", "checkSprite": {"ref": "On"}})

T["PanelItemDetail"] = cell_panel("PanelItemDetail", 50, None, {
    "texs": ["Icon"], "sprites": ["Frame"], "labels": ["Name", "Owned", "Desc", "Desc2", "PriceGroup/Sale", "Count"],
    "gameObjects": ["Fragment", "UseButton", "SellButton", "PriceGroup"]}, [
    sprite("Bg", (0, 0, 0), "panel_light", 370, 480, 1, sliced=True),
    texture("Icon", (-110, 160, 0), 82, 82, 3),
    sprite("Frame", (-110, 160, 0), "kuang1", 96, 96, 4, sliced=True),
    sprite("Fragment", (-144, 194, 0), "general_mark", 24, 24, 5, active=False),
    label("Name", (50, 185, 0), "", 24, 200, 30, 6, align="Left", effect="1A1008"),
    label("Owned", (50, 150, 0), "", 18, 200, 24, 6, align="Left", color="5A3A1A"),
    label("Count", (-80, 130, 0), "", 16, 60, 20, 6, align="Right", effect="1A1008"),
    label("Desc", (0, 60, 0), "", 18, 320, 90, 6, align="Left", color="5A3A1A"),
    label("Desc2", (0, -40, 0), "", 16, 320, 60, 6, align="Left", color="8A5A2A"),
    node("PriceGroup", (0, -110, 0), children=[sprite("Coin", (-120, 0, 0), "money", 28, 28, 6),
                                                label("Sale", (10, 0, 0), "", 18, 230, 24, 6, align="Left",
                                                      color="5A3A1A")]),
    button("UseButton", (-80, -190, 0), "MSG_BAG_USE", "OnUse", spr="button_green", atlas="ItemsUi"),
    button("SellButton", (-80, -190, 0), "MSG_BAG_SELL", "OpenSell"),
    button("SourceButton", (90, -190, 0), "MSG_BAG_SOURCE", "OpenSources"),
])

# The charge shop: a shared VIP header over the charge view (the pack rows) and the VIP view (one page a level).
def digits(prefix, pos, small=False, w=24, h=32):
    # A level's two digit sprites: the large ones of the home atlas, the small of this one.
    spr, atlas = ("0_small", "ItemsUi") if small else ("0", "HomeUi")
    x, y = pos
    return [sprite(prefix + "1", (x - w // 2, y, 0), spr, w, h, 7, atlas=atlas),
            sprite(prefix + "2", (x + w // 2, y, 0), spr, w, h, 7, atlas=atlas)]


def dot(name, pos, active=False):
    return sprite(name, pos, "red_dot", 20, 20, 12, atlas="HomeUi", active=active)


T["PanelChargeShop"] = panel("PanelChargeShop", SHOP_DEPTH, (960, 640), {
    "labels": ["Header/Exp", "Header/Missing", "Unused/Text", "Unused/Text", "VipView/OldPrice", "VipView/NewPrice",
               "VipView/DescScroll/Desc", "Unused/Text", "Unused/Text", "Switch/SwitchText"],
    "sprites": ["Header/Frame", "Header/Vip1", "Header/Vip2", "Header/NextMarker/Next1", "Header/NextMarker/Next2",
                "VipView/Small1", "VipView/Small2", "VipView/GiftButton", "VipView/Bought", "Switch/Dot",
                "VipView/GiftButton/GiftDot", "VipView/PrevArrow/PrevDot", "VipView/NextArrow/NextDot",
                "VipView/Large1", "VipView/Large2", "VipView/WelfareCard", "VipView/SupremeCard", "VipView/Badge"],
    "gameObjects": ["ChargeView", "VipView", "Header/Bar", "VipView/PrevArrow", "VipView/NextArrow",
                    "Header/NextMarker", "VipView/GiftButton", "VipView/PageBg", "VipView/Rewards", "Unused",
                    "VipView/DescScroll"],
    "grids": ["ChargeView/Scroll/Packs"], "texs": ["Header/Background"]}, [
    sprite("Frame", (0, 0, 0), "panel_bg", 940, 620, 1, atlas="HomeUi", sliced=True),
    label("Title", (0, 278, 0), "MSG_CHARGE_TITLE", 28, 300, 36, 9, effect="3A1408"),
    node("Header", (0, 200, 0), children=[
        texture("Background", (0, 0, 0), 880, 90, 2),
        sprite("Frame", (0, 0, 0), "plate", 880, 90, 3, atlas="HomeUi", sliced=True, color="FFFFFF60"),
        sprite("Badge", (-380, 0, 0), "vip_caption", 60, 30, 5, atlas="HomeUi"),
        ] + digits("Vip", (-320, 0)) + [
        node("Bar", (-40, 6, 0), components=[{"type": "UIProgressBar", "foreground": {"ref": "Header/Bar/Fill"}}],
             children=[sprite("Track", (0, 0, 0), "bar_bg", 420, 26, 4, atlas="HomeUi", sliced=True),
                       sprite("Fill", (-210, 0, 0), "bar_fill", 420, 26, 5, atlas="HomeUi", sliced=True,
                              pivot="Left")]),
        label("Exp", (-40, 6, 0), "", 18, 400, 24, 7),
        label("Missing", (-40, -28, 0), "", 18, 420, 24, 6, color="FFE08A"),
        node("NextMarker", (240, 6, 0), children=[sprite("Caption", (-30, 0, 0), "vip_caption", 50, 26, 5,
                                                         atlas="HomeUi")] + digits("Next", (20, 0), w=20, h=28)),
    ]),
    node("Switch", (360, 200, 0), [{"type": "BoxCollider", "size": [150, 50, 0]},
                                   {"type": "UIButtonMessage", "functionName": "ToggleView", "target": {"ref": "."}}],
         [sprite("Bg", (0, 0, 0), "button", 150, 50, 6, atlas="HomeUi", sliced=True),
          label("SwitchText", (0, 0, 0), "MSG_CHARGE_TO_VIP", 20, 140, 28, 8, effect="3A1408"),
          dot("Dot", (66, 18, 0))]),
    node("ChargeView", (0, 0, 0), children=[
        node("Scroll", (0, -60, 0), components=[{"type": "Panel", "depth": SHOP_DEPTH + 5, "clipping": "SoftClip",
                                                 "clipRange": [0, 0, 880, 400]},
                                                {"type": "UIScrollView", "movement": "Vertical"}],
             children=[grid("Packs", (-290, 130, 0), cell_w=290, cell_h=130, per_line=3)])]),
    node("VipView", (0, 0, 0), active=False, children=[
        sprite("PageBg", (0, -70, 0), "panel_light", 860, 380, 2, sliced=True),
        sprite("Badge", (-330, 90, 0), "vip20", 80, 32, 5, active=False),
        sprite("PageCaption", (-40, 90, 0), "vip_caption", 60, 30, 5, atlas="HomeUi"),
        ] + digits("Large", (20, 90)) + digits("Small", (-345, 40), small=True, w=12, h=16) + [
        sprite("SmallCaption", (-380, 40, 0), "vip_caption", 40, 20, 5, atlas="HomeUi"),
        node("DescScroll", (114, 0, 0), components=[{"type": "Panel", "depth": SHOP_DEPTH + 6, "clipping": "SoftClip",
                                                     "clipRange": [-190, 20, 520, 90]},
                                                    {"type": "UIScrollView", "movement": "Vertical"}],
             children=[label("Desc", (-190, 20, 0), "", 18, 500, 300, 6, align="Left", color="5A3A1A")]),
        node("Rewards", (-340, -70, 0)),
        sprite("OldCoin", (120, -160, 0), "gmoney", 24, 24, 6),
        label("OldPrice", (165, -160, 0), "", 18, 70, 24, 6, color="8A7A6A"),
        sprite("NewCoin", (220, -160, 0), "gmoney", 28, 28, 6),
        label("NewPrice", (270, -160, 0), "", 22, 80, 28, 6, color="B03A20"),
        node("GiftButton", (-150, -190, 0), [
            {"type": "UISprite", "atlas": "ItemsUi", "sprite": "button_green", "spriteType": "Sliced", "width": 150,
             "height": 46, "depth": 6},
            {"type": "BoxCollider", "size": [150, 46, 0]},
            {"type": "UIButtonMessage", "functionName": "BuyVipGift", "target": {"ref": "."}}],
            [label("GiftButtonText", (0, 0, 0), "MSG_CHARGE_GIFT", 22, 140, 36, 9, effect="3A1408"),
             dot("GiftDot", (66, 18, 0))]),
        sprite("Bought", (-150, -190, 0), "open", 40, 40, 6, active=False),
        node("PrevArrow", (-400, -70, 0), [
            {"type": "UISprite", "atlas": "HomeUi", "sprite": "button", "spriteType": "Sliced", "width": 50,
             "height": 60, "depth": 6},
            {"type": "BoxCollider", "size": [50, 60, 0]},
            {"type": "UIButtonMessage", "functionName": "PrevVipPage", "target": {"ref": "."}}],
            [label("PrevText", (0, 0, 0), "<", 22, 40, 50, 9, effect="3A1408"), dot("PrevDot", (18, 24, 0))]),
        node("NextArrow", (400, -70, 0), [
            {"type": "UISprite", "atlas": "HomeUi", "sprite": "button", "spriteType": "Sliced", "width": 50,
             "height": 60, "depth": 6},
            {"type": "BoxCollider", "size": [50, 60, 0]},
            {"type": "UIButtonMessage", "functionName": "NextVipPage", "target": {"ref": "."}}],
            [label("NextText", (0, 0, 0), ">", 22, 40, 50, 9, effect="3A1408"), dot("NextDot", (18, 24, 0))]),
        # The two welfare cards, each named on its face.
        sprite("WelfareCard", (120, -205, 0), "fl", 72, 48, 6,
               extra=[{"type": "BoxCollider", "size": [72, 48, 0]},
                      {"type": "UIButtonMessage", "functionName": "OpenWelfareCard", "target": {"ref": "."}}],
               children=[label("WelfareCardName", (0, -12, 0), "MSG_WELFARE_CARD_TITLE_1", 13, 70, 18, 7,
                               effect="3A1408")]),
        sprite("SupremeCard", (200, -205, 0), "zzfl", 72, 48, 6,
               extra=[{"type": "BoxCollider", "size": [72, 48, 0]},
                      {"type": "UIButtonMessage", "functionName": "OpenSupremeCard", "target": {"ref": "."}}],
               children=[label("SupremeCardName", (0, -12, 0), "MSG_WELFARE_CARD_TITLE_2", 13, 70, 18, 7,
                               effect="3A1408")]),
        button("UnlocksButton", (320, -205, 0), "MSG_CHARGE_UNLOCKS", "OpenVipUnlocks", w=130, h=44, size=20),
    ]),
    node("Unused", (0, 0, 0), active=False, children=[label("Text", (0, 0, 0), "", 10, 10, 10, 1)]),
    button("CoinsButton", (250, 278, 0), "MSG_CHARGE_BUY_COINS", "OpenBuyCoins", w=130, h=40, size=18),
    button("CloseButton", (430, 278, 0), "X", "Close", w=54, h=46),
])

T["OneChargePackRow"] = cell_panel("OneChargePackRow", 50, None, {"labels": ["Name", "Diamonds", "Price"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 280, 120, 1, sliced=True),
    sprite("Gem", (-95, 10, 0), "gmoney", 56, 56, 3),
    label("Name", (30, 32, 0), "", 22, 170, 28, 4, color="5A3A1A"),
    label("Diamonds", (30, 4, 0), "", 18, 170, 24, 4, color="7A5A3A"),
    button("BuyButton", (30, -34, 0), "MSG_CHARGE_BUY", "OnBuy", w=150, h=40, spr="button_green", atlas="ItemsUi"),
    label("Price", (-95, -34, 0), "", 18, 80, 24, 4, color="B03A20"),
])

T["PanelUniversalShardUse"] = panel("PanelUniversalShardUse", 80, (600, 400), {
    "labels": ["Shards", "Fragments", "Progress", "Title"], "sprites": ["BarHolder/Bar", "ShardFrame", "HeadFrame"],
    "texs": ["ShardIcon", "Head"], "gameObjects": ["Unused", "Head"]}, [
    dim(), backdrop(600, 400),
    label("Title", (0, 160, 0), "", 26, 420, 34, 9, effect="3A1408"),
    texture("ShardIcon", (-150, 60, 0), 82, 82, 4), sprite("ShardFrame", (-150, 60, 0), "kuang1", 96, 96, 5, sliced=True),
    label("Shards", (-120, 30, 0), "", 18, 60, 22, 6, align="Right", effect="1A1008"),
    sprite("Arrow", (0, 60, 0), "open", 28, 28, 5),
    texture("Head", (150, 60, 0), 82, 82, 4), sprite("HeadFrame", (150, 60, 0), "kuang1", 96, 96, 5, sliced=True),
    label("Fragments", (180, 30, 0), "", 18, 60, 22, 6, align="Right", effect="1A1008"),
    node("BarHolder", (-150, -40, 0), children=[
        sprite("Track", (150, 0, 0), "bar_bg", 300, 22, 5, atlas="HomeUi", sliced=True),
        sprite("Bar", (150, 0, 0), "bar_fill", 1, 1, 6, atlas="HomeUi", sliced=True)]),
    label("Progress", (0, -40, 0), "", 18, 200, 22, 7),
    node("Unused", (0, 0, 0), active=False),
    button("UseOneButton", (-170, -140, 0), "MSG_SHARD_USE_ONE", "UseOne", spr="button_green", atlas="ItemsUi"),
    button("UseManyButton", (0, -140, 0), "MSG_SHARD_USE_MANY", "UseMany", spr="button_green", atlas="ItemsUi"),
    button("CloseButton", (170, -140, 0), "MSG_BOX_CANCEL", "Close"),
])

# The first charge: the first unclaimed tier's picture, gift and what is still to charge, one button.
def face_button(name, pos, spr, function, text, w=180, h=60):
    # A button whose face is one picture of the items atlas; face and caption change with its state (the panel
    # sets both).
    return node(name, pos, [
        {"type": "UISprite", "atlas": "ItemsUi", "sprite": spr, "width": w, "height": h, "depth": 8},
        {"type": "BoxCollider", "size": [w, h, 0]},
        {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}}],
        [label("Text", (0, 0, 0), text, 26, w - 20, h - 12, 9, effect="3A1408")])


T["PanelFirstCharge"] = panel("PanelFirstCharge", 70, (760, 480), {
    "labels": ["Title", "Missing"], "texs": ["Background", "TitlePicture", "Threshold"],
    "gameObjects": ["Tier2Badge", "Tier1Banner", "Tier2Banner", "ThresholdPlate", "GiftGlow"],
    "sprites": ["Button"], "grids": ["Rewards"]}, [
    dim(), backdrop(760, 480),
    texture("Background", (0, 10, 0), 720, 400, 2),
    texture("TitlePicture", (-150, 150, 0), 320, 64, 3),
    label("Title", (-150, 150, 0), "MSG_FIRST_CHARGE_TITLE", 30, 300, 40, 9, effect="3A1408"),
    sprite("Tier1Banner", (-150, 90, 0), "title1", 180, 40, 4),
    sprite("Tier2Banner", (-150, 90, 0), "title2", 180, 40, 4, active=False),
    sprite("Tier2Badge", (-300, 150, 0), "title2_1", 60, 60, 5, active=False),
    sprite("ThresholdPlate", (154, 65, 0), "panel_light", 250, 130, 3, sliced=True, active=False),
    texture("Threshold", (154, 65, 0), 239, 124, 4),
    sprite("GiftGlow", (0, -60, 0), "panel_light", 600, 130, 2, sliced=True, color="FFE8A0"),
    label("Missing", (105, 90, 0), "", 22, 360, 30, 9, color="FFE08A", effect="3A1408"),
    grid("Rewards", (-240, -60, 0), cell_w=110),
    face_button("Button", (0, -180, 0), "chongzhi", "ClaimOrCharge", "MSG_FIRST_CHARGE_GO_CHARGE"),
    button("CloseButton", (350, 210, 0), "X", "Close", w=54, h=46),
])


# The first-charge tiers: a tab a tier over the tier's gift and its one button.
def tier_tab(n, on):
    return node("Tier%d" % n, (0, -70 * (n - 1), 0), [
        {"type": "BoxCollider", "size": [150, 60, 0]},
        {"type": "UIToggle", "value": on, "radioRoot": {"ref": "TabBar"}, "checkSprite": {"ref": "TabBar/Tier%d/On" % n}},
    ], [sprite("Bg", (0, 0, 0), "tab", 150, 60, 4, sliced=True),
        sprite("On", (0, 0, 0), "tab_on", 150, 60, 5, sliced=True),
        label("Text", (0, 0, 0), "MSG_FIRST_CHARGE_TIER_%d" % n, 18, 140, 30, 6)])


T["PanelFirstChargeTiers"] = panel("PanelFirstChargeTiers", 70, (820, 520), {
    "texs": ["Background", "Portrait"], "sprites": ["ButtonHolder/Button", "TitleSmall", "Title"],
    "gameObjects": ["Unused", "Unused", "Unused", "Unused", "ButtonHolder", "ClaimedHint", "TabBar", "Glow",
                    "RewardBand"], "grids": ["RewardBand/Rewards"]}, [
    dim(), backdrop(820, 520),
    texture("Background", (60, 0, 0), 660, 480, 2),
    texture("Portrait", (-170, 20, 0), 240, 360, 3),
    sprite("Title", (120, 190, 0), "title1", 220, 48, 6),
    sprite("TitleSmall", (-20, 190, 0), "title1_1", 60, 60, 7),
    label("Heading", (120, 130, 0), "MSG_FIRST_CHARGE_TIERS_HEADING", 20, 380, 28, 8, color="FFF2D0",
          effect="3A1408"),
    node("TabBar", (-330, 120, 0), children=[tier_tab(n, n == 1) for n in range(1, 5)]),
    node("RewardBand", (120, 0, 0), children=[
        sprite("Band", (0, 0, 0), "panel_light", 420, 130, 3, sliced=True, color="FFE8A0"),
        grid("Rewards", (-150, 0, 0), cell_w=100)]),
    sprite("Glow", (120, 0, 0), "panel_light", 440, 150, 2, sliced=True, active=False),
    label("ClaimedHint", (120, -160, 0), "MSG_FIRST_CHARGE_CLAIMED", 22, 300, 30, 8, active=False),
    node("ButtonHolder", (120, -160, 0), children=[face_button("Button", (0, 0, 0), "chongzhi", "ClaimOrCharge", "MSG_FIRST_CHARGE_GO_CHARGE")]),
    node("Unused", (0, 0, 0), active=False),
    button("CloseButton", (380, 230, 0), "X", "Close", w=54, h=46),
])


# The welfare cards' block: each card's picture, its state pill and text and its button.
def card_block(name, x, picture_y, text, function, card):
    return node(name, (x, 0, 0), children=[
        sprite("Frame", (0, 0, 0), "panel_light", 300, 300, 2, sliced=True),
        texture("Picture", (0, 60, 0), 260, 150, 3),
        sprite("Card", (-100, 110, 0), card, 72, 48, 5),
        sprite("State", (100, 110, 0), "activen", 64, 24, 5),
        label("Text", (0, -50, 0), "", 18, 270, 50, 6, color="5A3A1A"),
        sprite("Seal", (0, -105, 0), "gmoney", 36, 36, 5),
        button("BuyButton", (0, -105, 0), text, function, w=170, h=46, spr="button_green", atlas="ItemsUi"),
    ])


T["PanelWelfareCard"] = panel("PanelWelfareCard", 60, (720, 420), {
    "texs": ["WelfareBlock/Picture", "SupremeBlock/Picture", "Band"],
    "gameObjects": ["WelfareBlock", "SupremeBlock"],
    "sprites": ["WelfareBlock/State", "SupremeBlock/State", "WelfareBlock/Seal", "SupremeBlock/Seal"],
    "labels": ["WelfareBlock/Text", "SupremeBlock/Text"]}, [
    backdrop(720, 420),
    texture("Band", (0, 175, 0), 700, 50, 2),
    label("Title", (0, 175, 0), "MSG_WELFARE_CARD_HEADING", 26, 400, 34, 9, effect="3A1408"),
    card_block("WelfareBlock", -170, 0, "MSG_WELFARE_CARD_BUY_1", "BuyOrShowWelfareCard", "fl"),
    card_block("SupremeBlock", 170, 0, "MSG_WELFARE_CARD_BUY_2", "BuyOrShowSupremeCard", "zzfl"),
    button("CloseButton", (330, 175, 0), "X", "Close", w=54, h=46),
])

T["PanelVipWelfare"] = panel("PanelVipWelfare", 300, (480, 300), {
    "labels": ["Title", "Text"], "sprites": ["State", "Card"]}, [
    dim(), backdrop(480, 300),
    label("Title", (0, 110, 0), "", 26, 400, 34, 9, effect="3A1408"),
    sprite("Card", (-120, 20, 0), "fl", 72, 48, 5),
    sprite("State", (130, 20, 0), "wjh", 48, 48, 5),
    label("Text", (0, -50, 0), "", 22, 420, 60, 6, color="5A3A1A"),
    button("OkButton", (0, -115, 0), "MSG_BOX_OK", "Close", w=150, h=46),
])

T["PanelVipUnlocks"] = panel("PanelVipUnlocks", 300, (640, 520), {"gameObjects": ["Scroll/Rows"]}, [
    dim(), backdrop(640, 520),
    label("Title", (0, 225, 0), "MSG_VIP_UNLOCKS_TITLE", 26, 400, 34, 9, effect="3A1408"),
    node("Scroll", (0, -10, 0), components=[{"type": "Panel", "depth": 310, "clipping": "SoftClip",
                                            "clipRange": [0, 0, 600, 400]},
                                           {"type": "UIScrollView", "movement": "Vertical"}],
         children=[node("Rows", (-280, 190, 0))]),
    button("CloseButton", (290, 230, 0), "X", "Close", w=54, h=46),
])

T["OneVipUnlockRow"] = cell_panel("OneVipUnlockRow", 320, None, {
    "labels": ["Text"], "sprites": ["Reached", "Band"]}, [
    sprite("Band", (280, -14, 0), "panel_light", 560, 28, 1, sliced=True, color="FFF0C8"),
    sprite("Reached", (12, -14, 0), "open", 22, 22, 3),
    label("Text", (300, -14, 0), "", 17, 520, 26, 4, align="Left", color="5A3A1A"),
])

# The catalogue: six tabs over the generals' star groups (a header, a background sized to its rows and a grid
# each) and the items' grid.
def catalogue_tab(t, text, on):
    return node("Tab%d" % t, (-350 + 140 * t, 0, 0), [
        {"type": "BoxCollider", "size": [130, 46, 0]},
        {"type": "UIToggle", "value": on, "radioRoot": {"ref": "Tabs"}, "checkSprite": {"ref": "Tabs/Tab%d/On" % t}},
    ], [sprite("Bg", (0, 0, 0), "tab", 130, 46, 4, sliced=True),
        sprite("On", (0, 0, 0), "tab_on", 130, 46, 5, sliced=True),
        label("Text", (0, 0, 0), text, 20, 120, 28, 6, effect="3A1408")])


def star_group(s):
    background = sprite("Bg", (0, 0, 0), "panel_light", 890, 255, 2, sliced=True, color="FFF4DC")
    background["components"][0]["pivot"] = "Top"
    return node("Header%d" % s, (0, 110, 0), active=False, children=[
        background,
        sprite("Band", (0, -18, 0), "title%d" % min(4, s), 260, 34, 3),
        label("Title", (0, -18, 0), "", 20, 240, 28, 5, effect="3A1408"),
        grid("Grid", (-330, -140, 0), cell_w=220, cell_h=255, per_line=4)])


T["PanelTreasureCatalog"] = panel("PanelTreasureCatalog", 60, (960, 640), {
    "gameObjects": ["GeneralScroll", "ItemScroll"] + ["Tabs/Tab%d" % t for t in range(6)] +
                   ["GeneralScroll/Header%d" % s for s in range(1, 8)],
    "grids": ["ItemScroll/Items"] + ["GeneralScroll/Header%d/Grid" % s for s in range(1, 8)],
    "sprites": ["GeneralScroll/Header%d/Bg" % s for s in range(1, 8)]}, [
    sprite("Frame", (0, 0, 0), "panel_bg", 940, 620, 1, atlas="HomeUi", sliced=True),
    label("Title", (0, 282, 0), "MSG_CATALOGUE_TITLE", 28, 300, 36, 9, effect="3A1408"),
    node("Tabs", (0, 225, 0), children=[catalogue_tab(t, "MSG_CATALOGUE_TAB_%d" % t, t == 0) for t in range(6)]),
    node("GeneralScroll", (0, 0, -5), components=[{"type": "Panel", "depth": 65, "clipping": "SoftClip",
                                                   "clipRange": [0, -70, 910, 400]},
                                                  {"type": "UIScrollView", "movement": "Vertical"}],
         children=[star_group(s) for s in range(1, 8)]),
    node("ItemScroll", (0, 0, -5), active=False,
         components=[{"type": "Panel", "depth": 65, "clipping": "SoftClip", "clipRange": [0, -60, 910, 410]},
                     {"type": "UIScrollView", "movement": "Vertical"}],
         children=[node("Items", (-360, 60, 0))]),
    button("PrevButton", (-440, 225, 0), "<", "PrevTab", w=40, h=46),
    button("NextButton", (440, 225, 0), ">", "NextTab", w=40, h=46),
    button("CloseButton", (430, 282, 0), "X", "Close", w=54, h=46),
])
# The items grid holds cells placed by the panel itself.
for c in T["PanelTreasureCatalog"]["root"]["children"]:
    if c["name"] == "ItemScroll":
        c["children"][0]["components"] = [{"type": "UIGrid", "cellWidth": 0}]

T["OneCatalogueGeneral"] = cell_panel("OneCatalogueGeneral", 70, None, {
    "texs": ["Head"], "sprites": ["Frame"], "labels": ["Name", "Lock/Level"], "gameObjects": ["Lock"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 200, 240, 1, sliced=True),
    texture("Head", (0, 25, 0), 150, 150, 2),
    sprite("Frame", (0, 25, 0), "kuang1", 164, 164, 3, sliced=True),
    label("Name", (0, -85, 0), "", 24, 190, 32, 4, color="5A3A1A"),
    node("Lock", (0, 25, 0), active=False, children=[
        sprite("Shade", (0, 0, 0), "panel_light", 150, 150, 5, sliced=True, color="00000080"),
        label("Level", (0, 0, 0), "", 20, 140, 60, 6, color="FFE08A", effect="1A1008")]),
])

T["OneCatalogueItem"] = cell_panel("OneCatalogueItem", 70, (160, 170), {
    "texs": ["Icon"], "sprites": ["Frame", "Mark"], "labels": ["Name"]}, [
    sprite("Bg", (0, 0, 0), "slot_bg", 160, 170, 1, sliced=True),
    texture("Icon", (0, 15, 0), 96, 96, 2),
    sprite("Frame", (0, 15, 0), "kuang1", 110, 110, 3, sliced=True),
    sprite("Mark", (38, 52, 0), "hot", 28, 18, 5, atlas="HomeUi", active=False),
    label("Name", (0, -62, 0), "", 20, 150, 28, 4),
])

write_templates(OUT, T)
