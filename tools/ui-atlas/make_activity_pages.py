#!/usr/bin/env python3
"""The activities panel's own pages and their rows: the daily recharge gift (its view with the day rows and the
reward preview), the VIP weekly packs, the daily discount with its day buttons and two packs, the weekly welfare with
its day rows; the luxury pack panel, the stage-clear reward pop-up and the voting panel's pack row. make_activity_
templates.py places the views in PanelHuoDongSystem; run as a program this writes the row and panel templates
(content/packages/Interface/activities/). Deterministic; run both again after a change here."""
import os
import sys

from widget_parts import (behaviour, cell_panel, grid, label, node, panel, pressed_clicker, sprite, texture,
                          write_templates)

H = "HomeUi"
I = "ItemsUi"


def text_button(name, pos, caption, function, w, h, depth, target=".", active=True):
    return sprite(name, pos, "button", w, h, depth, atlas=H, sliced=True, extra=pressed_clicker(w, h, function, target),
                  active=active,
                  children=[label(name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                                  effect="3A1408")])


def clipped(name, pos, w, h, depth, inner, horizontal=False):
    return node(name, pos, components=[
        {"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
        {"type": "UIScrollView", "movement": "Horizontal" if horizontal else "Vertical"}], children=[inner])


def discount_pack(view, name, pos):
    p = view + "/" + name
    return node(name, pos, components=[behaviour("OneEventDiscountItem", {
        "labels": [p + "/Name", p + "/OldPrice", p + "/Price", p + "/Left"],
        "gameObjects": [p + "/Cell", p + "/SecondMark", p + "/Buy", p + "/Bought"]})], children=[
        label("Name", (0, 95, -1), "", 20, 260, 28, 12, effect="3A1408"),
        node("Cell", (0, 35, -2)),
        label("OldCaption", (-60, -20, -1), "MSG_HUODONG_PACK_OLD_PRICE", 16, 90, 24, 12, color="D0C0A0"),
        label("OldPrice", (20, -20, -1), "", 16, 70, 24, 12, color="D0C0A0"),
        label("PriceCaption", (-60, -48, -1), "MSG_HUODONG_PACK_PRICE", 18, 90, 26, 12, color="FFE070"),
        sprite("Diamond", (0, -48, -1), "diamond", 22, 22, 12, atlas=H),
        label("Price", (40, -48, -1), "", 18, 70, 26, 12, color="FFE070", effect="3A1408"),
        label("Left", (0, -76, -1), "", 16, 240, 24, 12, color="FFF2D0"),
        sprite("SecondMark", (100, 95, -2), "hot", 32, 22, 13, atlas=H, active=False),
        text_button("Buy", (0, -108, -2), "MSG_HUODONG_FUND_BUY", "OnBuyClick", 120, 40, 14, target=p),
        sprite("Bought", (0, -108, -2), "wasGet", 90, 50, 14, atlas=I, active=False)])


def preview_body(pos, target):
    # The reward preview's popup body: a plate that closes it when clicked, and the item cells.
    return node("Body", pos, children=[
        sprite("Plate", (0, 0, 0), "panel_bg", 330, 120, 1, atlas=H, sliced=True,
               extra=pressed_clicker(330, 120, "OnPanelClick", target)),
        grid("Cells", (-110, 0, -1), cell_w=72)])


def views():
    """The views of PanelHuoDongSystem this file owns, by their gameObjects entry."""
    v = {}
    v[4] = node("DailyChargeView", (120, -40, 0), active=False, components=[behaviour("PanelDailyChargeGift", {
        "labels": ["DailyChargeView/Days"],
        "grids": ["DailyChargeView/RowScroll/Rows"],
        "gameObjects": ["DailyChargeView/Preview"]})], children=[
        # Below the panel's description band.
        sprite("Frame", (0, -15, 0), "panel_light", 620, 320, 5, atlas=I, sliced=True),
        label("Days", (0, 125, -1), "", 20, 560, 28, 10, effect="3A1408"),
        clipped("RowScroll", (0, -35, 0), 610, 270, 67,
                grid("Rows", (0, 95, 0), cell_w=600, cell_h=78, vertical=True)),
        node("Preview", (0, 0, -30), active=False, components=[
            {"type": "Panel", "depth": 80},
            behaviour("PanelHuoDongRewardPreview", {"gameObjects": ["DailyChargeView/Preview/Body"],
                                                 "grids": ["DailyChargeView/Preview/Body/Cells"]})], children=[
            preview_body((0, -100, 0), "DailyChargeView/Preview")])])
    v[7] = node("VipPacksView", (120, -40, 0), active=False, components=[behaviour("PanelWeeklyGiftPack", {
        "labels": ["VipPacksView/Period"],
        "texs": ["VipPacksView/Picture"],
        "grids": ["VipPacksView/Digits", "VipPacksView/PackScroll/Packs"]}, tick=2)], children=[
        texture("Picture", (0, 100, 0), 600, 110, 5),
        label("Period", (-110, 100, -1), "", 16, 360, 50, 10, color="FFF2D0", effect="3A1408"),
        sprite("VipCaption", (160, 102, -1), "vip_caption", 56, 26, 10, atlas=H),
        grid("Digits", (209, 102, -1), cell_w=18, children=[
            sprite("D%d" % i, (18 * i, 0, 0), "0", 18, 26, 11, atlas=H) for i in range(3)]),
        clipped("PackScroll", (0, -60, 0), 620, 250, 67,
                grid("Packs", (-225, 0, 0), cell_w=150), horizontal=True)])
    days = "DiscountView/DayScroll/Days"
    v[8] = node("DiscountView", (120, -40, 0), active=False, components=[behaviour("PanelDailyDiscount", {
        "texs": ["DiscountView/Blue", "DiscountView/Red"],
        "grids": [days],
        "gameObjects": ["DiscountView/First", "DiscountView/Second", "DiscountView/DayScroll"]})], children=[
        texture("Blue", (-155, 30, 0), 300, 250, 5),
        texture("Red", (155, 30, 0), 300, 250, 5),
        discount_pack("DiscountView", "First", (-155, 30, 0)),
        discount_pack("DiscountView", "Second", (155, 30, 0)),
        clipped("DayScroll", (0, -140, 0), 620, 70, 67, grid("Days", (-260, 0, 0), cell_w=88), horizontal=True)])
    v[16] = node("WeekWelfareView", (120, -40, 0), active=False, components=[behaviour("PanelWeekFuLi", {
        "labels": ["WeekWelfareView/Title", "WeekWelfareView/CountdownBlock/Countdown"],
        "texs": ["WeekWelfareView/Top"],
        "grids": ["WeekWelfareView/DayScroll/Days"],
        "gameObjects": ["WeekWelfareView/CountdownBlock", "WeekWelfareView/Buy"]}, tick=2)], children=[
        texture("Top", (0, 125, 0), 600, 100, 5),
        label("Title", (-90, 140, -1), "", 22, 400, 30, 10, effect="3A1408"),
        node("CountdownBlock", (-90, 105, 0), children=[
            label("CountdownCaption", (-110, 0, -1), "MSG_HUODONG_TIME_LEFT", 16, 60, 24, 10, color="FFF2D0"),
            label("Countdown", (40, 0, -1), "", 16, 220, 24, 10, color="FFE070")]),
        text_button("Buy", (220, 120, -2), "MSG_HUODONG_WEEK_WELFARE_BUY", "BuyWeekPack", 140, 44, 12,
                    target="WeekWelfareView"),
        clipped("DayScroll", (0, -65, 0), 620, 260, 67,
                grid("Days", (0, 95, 0), cell_w=600, cell_h=74, vertical=True))])
    return v


def templates():
    T = {}
    T["OneHuoDongRewardRow"] = cell_panel("OneHuoDongRewardRow", 0, None, {
        "labels": ["Day"],
        "sprites": ["Plate", "NextMark"],
        "grids": ["Cells"],
        "gameObjects": ["Claim", "Claimed", "BonusCell"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 596, 72, 1, atlas=H, sliced=True,
               extra=pressed_clicker(596, 72, "OnPanelClick")),
        label("Day", (-240, 0, -1), "", 20, 100, 28, 4, effect="3A1408"),
        # Cells at 0.7 are 67 wide with their quality frame: one cell step holds the frame.
        grid("Cells", (-130, 0, -1), cell_w=72),
        node("BonusCell", (-130, 0, -1)),
        sprite("NextMark", (-240, 24, -2), "xs", 30, 20, 6, atlas=H, active=False),
        text_button("Claim", (230, 0, -2), "MSG_HUODONG_ROW_CLAIM", "OnClaimClick", 110, 40, 6, active=False),
        sprite("Claimed", (230, 0, -2), "wasGet", 90, 50, 6, atlas=I, active=False)])
    T["OneWeekFuLiDay"] = cell_panel("OneWeekFuLiDay", 0, None, {
        "labels": ["Day", "Claim/ClaimText"],
        "grids": ["Cells"],
        "gameObjects": ["Claim", "Claimed"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 596, 70, 1, atlas=H, sliced=True),
        label("Day", (-240, 0, -1), "", 20, 100, 28, 4, effect="3A1408"),
        grid("Cells", (-130, 0, -1), cell_w=72),
        text_button("Claim", (230, 0, -2), "MSG_HUODONG_ROW_CLAIM", "OnClaimClick", 110, 40, 6),
        sprite("Claimed", (230, 0, -2), "wasGet", 90, 50, 6, atlas=I, active=False)])
    T["PanelHuoDongWeekGift"] = cell_panel("PanelHuoDongWeekGift", 0, None, {
        "labels": ["OldPrice", "Price"],
        "texs": ["Plate"],
        "grids": ["Digits", "Cells"],
        "gameObjects": ["Buy", "Bought"]}, [
        texture("Plate", (0, 0, 0), 140, 236, 1),
        sprite("Vip", (-14, 106, -1), "vip_caption", 46, 22, 3, atlas=H),
        grid("Digits", (22, 106, -1), cell_w=12, children=[
            sprite("D%d" % i, (12 * i, 0, 0), "0_small", 12, 16, 4, atlas=I) for i in range(3)]),
        grid("Cells", (0, 70, -1), cell_w=70),
        label("OldCaption", (-30, -10, -1), "MSG_HUODONG_PACK_OLD_PRICE", 14, 60, 22, 4, color="D0C0A0"),
        label("OldPrice", (30, -10, -1), "", 14, 60, 22, 4, color="D0C0A0"),
        sprite("Diamond", (-30, -40, -1), "diamond", 20, 20, 4, atlas=H),
        label("Price", (20, -40, -1), "", 18, 70, 24, 4, color="FFE070", effect="3A1408"),
        text_button("Buy", (0, -85, -2), "MSG_HUODONG_FUND_BUY", "OnBuyClick", 110, 40, 6),
        sprite("Bought", (0, -85, -2), "wasGet", 90, 50, 6, atlas=I, active=False)])
    T["OneDailyDiscountDay"] = cell_panel("OneDailyDiscountDay", 0, None, {
        "labels": ["Caption"],
        "sprites": ["Button", "Dot"]}, [
        sprite("Button", (0, 0, 0), "goldBT", 84, 52, 1, atlas=I, extra=pressed_clicker(84, 52, "OnPanelClick")),
        label("Caption", (0, 0, -1), "", 18, 76, 26, 3),
        sprite("Dot", (34, 20, -2), "red_dot", 16, 16, 4, atlas=H, active=False)])
    T["PanelLuxuryGiftPack"] = panel("PanelLuxuryGiftPack", 70, (640, 420), {
        "labels": ["Desc", "Countdown"],
        "texs": ["Bg", "Top1", "Top2"],
        "sprites": ["Buy"],
        "grids": ["Cells"]}, [
        # The framed plate behind the picture: the picture alone has no edge over the city.
        sprite("Frame", (0, 0, 1), "panel_bg", 664, 444, 0, atlas=H, sliced=True),
        texture("Bg", (0, 0, 0), 640, 420, 1),
        texture("Top1", (0, 160, -1), 420, 80, 2),
        texture("Top2", (0, 110, -1), 300, 40, 3),
        label("Desc", (0, 60, -2), "", 18, 560, 50, 6, color="FFF2D0", effect="3A1408"),
        grid("Cells", (-150, -20, -2), cell_w=90),
        label("CountdownCaption", (-150, -110, -2), "MSG_HUODONG_TIME_LEFT", 16, 60, 24, 6, color="FFF2D0"),
        label("Countdown", (-40, -110, -2), "", 16, 180, 24, 6, color="FFE070"),
        sprite("Buy", (170, -150, -2), "button", 150, 48, 6, atlas=H, sliced=True,
               extra=pressed_clicker(150, 48, "OnBuyClick"),
               children=[label("BuyText", (0, 0, -1), "MSG_HUODONG_LUXURY_BUY", 20, 140, 38, 7, effect="3A1408")]),
        sprite("CloseButton", (295, 185, -3), "bt_red", 44, 40, 8, atlas=H, extra=pressed_clicker(44, 40, "Close"),
               children=[label("X", (0, 0, -1), "X", 20, 30, 30, 9)])], tick=2)
    T["OneStageClearReward"] = panel("OneStageClearReward", 90, (420, 260), {
        "labels": ["Progress"],
        "texs": ["Bg"],
        "gameObjects": ["BarFrame/Bar", "Claim"]}, [
        texture("Bg", (0, 0, 0), 420, 260, 1),
        label("Title", (0, 95, -1), "MSG_HUODONG_STAGE_CLEAR_TITLE", 22, 380, 30, 4, effect="3A1408"),
        node("BarFrame", (0, 0, -1), children=[
            sprite("BarBg", (0, 0, 0), "bar_bg", 256, 22, 3, atlas=H, sliced=True),
            sprite("Bar", (0, 0, -1), "bar_fill", 1, 1, 4, atlas=H)]),
        label("Progress", (0, -35, -1), "", 18, 200, 26, 5, color="FFE070"),
        text_button("Claim", (0, 0, -2), "MSG_HUODONG_ROW_CLAIM", "OnClaimClick", 120, 44, 6, active=False),
        sprite("CloseButton", (185, 105, -3), "bt_red", 40, 36, 8, atlas=H,
               extra=pressed_clicker(40, 36, "OnCloseClick"), children=[label("X", (0, 0, -1), "X", 18, 28, 28, 9)])])
    T["OneEventDiscountRow"] = cell_panel("OneEventDiscountRow", 0, None, {
        "labels": ["Name", "OldPrice", "Price", "Count", "TimeLeft"],
        "texs": ["Picture"],
        "sprites": ["Highlight"],
        "gameObjects": ["Sprite_mask", "Buy"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 300, 100, 1, atlas=H, sliced=True),
        sprite("Highlight", (0, 0, -1), "row_on", 300, 100, 2, atlas=H, sliced=True),
        texture("Picture", (-110, 0, -1), 64, 64, 3),
        label("Name", (0, 30, -1), "", 18, 140, 24, 4, effect="3A1408"),
        label("OldPrice", (0, 5, -1), "", 14, 140, 22, 4, color="D0C0A0"),
        label("Price", (0, -20, -1), "", 16, 140, 22, 4, color="FFE070"),
        label("Count", (-90, -30, -2), "", 14, 40, 20, 5),
        label("TimeLeft", (0, -42, -1), "", 14, 140, 20, 4, color="FFF2D0"),
        text_button("Buy", (105, 0, -2), "MSG_HUODONG_FUND_BUY", "OnBuyClick", 70, 40, 6),
        sprite("Sprite_mask", (0, 0, -3), "panel_bg", 300, 100, 8, atlas=H, sliced=True,
               active=False)])
    # The preview opened on its own, over panels outside the activities panel.
    T["PanelHuoDongRewardPreview"] = panel("PanelHuoDongRewardPreview", 95, None, {
        "gameObjects": ["Body"], "grids": ["Body/Cells"]}, [preview_body((0, 0, 0), ".")])
    return T


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "../../content/packages/Interface/activities")
    write_templates(out, templates())
