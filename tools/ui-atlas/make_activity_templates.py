#!/usr/bin/env python3
"""Writes the activities panel's UI templates (content/packages/Interface/activities/): PanelHuoDongSystem with its
tab column, title, period, description band, the clipped list of reward rows, the claim-all button and its views;
the tab OneHuoDongTab, the reward row OneHuoDongSystemInfo and the event view OneEventGotoRow. Each widget list is in
the order the panel's roles name. Deterministic; run it again after a change here."""
import os
import sys

from make_activity_pages import views as page_views
from widget_parts import cell_panel, grid, label, node, panel, pressed_clicker, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/activities")
H = "HomeUi"
I = "ItemsUi"
T = {}


def text_button(name, pos, caption, function, w, h, depth, spr="button", atlas=H, active=True, target="."):
    return sprite(name, pos, spr, w, h, depth, atlas=atlas, sliced=True, extra=pressed_clicker(w, h, function, target),
                  active=active,
                  children=[label(name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                                  effect="3A1408")])


# ---- the panel ----
# The scroll view sits at its holder's origin: each selection puts it back there.
rows_scroll = node("Scroll", (0, 0, 0), components=[
    {"type": "Panel", "depth": 66, "clipping": "SoftClip", "clipRange": [0, 0, 630, 350]},
    {"type": "UIScrollView", "movement": "Vertical"}], children=[
    grid("Rows", (0, 115, 0), cell_w=620, cell_h=118, vertical=True)])

views = {
    2: node("InfoView", (120, 150, 0)),
    3: node("RowsView", (120, -40, 0), children=[rows_scroll]),
    4: node("DailyChargeView", (120, -40, 0), active=False),
    5: node("FundOfferView", (120, 40, 0), active=False, children=[
        texture("Banner", (0, 0, 0), 600, 120, 6),
        label("Offer", (-80, 0, -1), "MSG_HUODONG_FUND_OFFER", 22, 360, 60, 9, effect="3A1408"),
        node("Cell", (140, 0, -2)),
        text_button("Buy", (240, 0, -2), "MSG_HUODONG_FUND_BUY", "BuyGrowthFund", 120, 44, 12)]),
    7: node("VipPacksView", (120, -40, 0), active=False),
    8: node("DiscountView", (120, -40, 0), active=False),
    9: node("EventView", (120, -20, 0), active=False),
    10: node("FooterView", (120, -230, 0)),
    12: node("NoteView", (120, -230, 0), active=False),
    13: node("TodayChargeView", (120, -70, 0), active=False, components=[
        {"type": "QoScirptBehaviour", "scriptFileName": "PanelHuoDongTimedGift", "scriptUpdateFPS": 2,
         "labels": [{"ref": "TodayChargeView/Countdown"}, {"ref": "TodayChargeView/Button/ButtonText"},
                    {"ref": "TodayChargeView/Target"}, {"ref": "TodayChargeView/Progress"},
                    {"ref": "TodayChargeView/Period"}],
         "texs": [{"ref": "TodayChargeView/Picture"}],
         "sprites": [{"ref": "TodayChargeView/Button"}],
         "grids": [{"ref": "TodayChargeView/Cells"}]}], children=[
        sprite("Frame", (0, 0, 0), "panel_light", 620, 290, 5, atlas=I, sliced=True),
        texture("Picture", (0, 70, 0), 600, 120, 6),
        label("Period", (0, 115, -1), "", 18, 560, 26, 10, effect="3A1408"),
        label("TargetCaption", (-170, 40, -1), "MSG_HUODONG_TODAY_TARGET", 20, 160, 28, 10, effect="3A1408"),
        label("Target", (-60, 40, -1), "", 22, 120, 28, 10, color="FFE070", effect="3A1408"),
        label("Progress", (150, 40, -1), "", 18, 260, 28, 10, effect="3A1408"),
        grid("Cells", (-120, -30, -1), cell_w=80),
        label("Countdown", (-200, -115, -1), "", 18, 200, 26, 10, color="7A3010"),
        text_button("Button", (180, -110, -2), "", "OnButtonClick", 150, 48, 12, target="TodayChargeView")]),
    14: node("InvestView", (120, -40, 0), active=False, components=[
        {"type": "QoScirptBehaviour", "scriptFileName": "PanelInvestFund",
         "labels": [{"ref": "InvestView/Status"}, {"ref": "InvestView/Recharge/RechargeText"}],
         "texs": [{"ref": "InvestView/Picture"}],
         "grids": [{"ref": "InvestView/Rows"}]}], children=[
        texture("Picture", (0, -40, 0), 620, 390, 5),
        # By name: a claimed day's row is renamed past the others.
        grid("Rows", (0, 140, -1), cell_w=600, cell_h=50, vertical=True, sorted_=True),
        label("Status", (-110, -205, -1), "", 18, 400, 28, 10, effect="3A1408"),
        text_button("Recharge", (230, -205, -2), "", "OnRechargeClick", 140, 40, 12, target="InvestView")]),
    15: node("GiftPackView", (120, -40, 0), active=False, components=[
        {"type": "QoScirptBehaviour", "scriptFileName": "PanelHuoDongGiftPack"}]),
    16: node("WeekWelfareView", (120, -40, 0), active=False),
}
# The pages of the daily recharge gift, the VIP packs, the daily discount and the weekly welfare.
views.update(page_views())
# Twelve tabs fit the column; more scroll inside it, clipped to it.
tabs_scroll = node("TabScroll", (-330, 0, 0), components=[
    {"type": "Panel", "depth": 64, "clipping": "SoftClip", "clipRange": [0, 0, 200, 510]},
    {"type": "UIScrollView", "movement": "Vertical"}], children=[
    grid("Tabs", (0, 232, 0), cell_w=190, cell_h=42, vertical=True)])

children = [
    # The backdrop takes the presses that miss every control (its "Noop"), below them all.
    sprite("Bg", (0, 0, 0), "panel_bg", 920, 560, 1, atlas=H, sliced=True,
           extra=[{"type": "BoxCollider", "size": [920, 560, 0]},
                  {"type": "UIButtonMessage", "functionName": "Noop", "target": {"ref": "."}}]),
    texture("Background", (120, 0, 0), 660, 520, 2),
    sprite("TabColumn", (-330, 0, 0), "panel_bg", 210, 520, 3, atlas=H, sliced=True),
    tabs_scroll,
    # The band is a unit texture the panel scales and places per kind (604 x 74 at (0, 4), or 604 x 56 at (0, 16)).
    node("BandHolder", (120, 201, 0), children=[texture("Band", (0, 4, 0), 1, 1, 4)]),
    label("Title", (120, 222, -1), "", 26, 600, 34, 10, effect="3A1408"),
    label("Period", (120, 190, -1), "", 16, 620, 24, 10, color="FFE8A0"),
    node("DescHolder", (120, 150, 0), children=[
        label("Desc", (0, -15, -15), "", 16, 600, 44, 10, color="FFF2D0")]),
    texture("FundBanner", (120, 40, 0), 600, 120, 5),
    text_button("ClaimAll", (330, -245, -3), "MSG_HUODONG_CLAIM_ALL", "ClaimAll", 140, 44, 14, active=False),
    text_button("CloseButton", (430, 255, -3), "X", "Close", 50, 44, 14, spr="bt_red"),
]
for index in sorted(views):
    children.append(views[index])
# The event view's script sits on its node.
children[children.index(views[9])] = node("EventView", (120, -70, 0), active=False, components=[
    {"type": "QoScirptBehaviour", "scriptFileName": "OneEventGotoRow", "scriptUpdateFPS": 2,
     "texs": [{"ref": "EventView/Picture"}],
     "labels": [{"ref": "EventView/EventTitle"}, {"ref": "EventView/Countdown"}, {"ref": "EventView/TextHolder/Text"}],
     "gameObjects": [{"ref": "EventView/Go"}]}], children=[
    sprite("Frame", (0, 0, 0), "panel_light", 620, 290, 5, atlas=I, sliced=True),
    texture("Picture", (0, 70, 0), 600, 120, 6),
    label("EventTitle", (0, 115, -1), "", 22, 560, 30, 10, effect="3A1408"),
    label("Countdown", (-200, -115, -1), "", 18, 200, 26, 10, color="7A3010"),
    # The text's own place (80 or 100 above this holder) is set by the view.
    node("TextHolder", (0, -120, 0), children=[label("Text", (0, 80, -15), "", 18, 560, 80, 10, color="5A3A1A")]),
    text_button("Go", (0, -115, -2), "MSG_HUODONG_GO", "Go", 150, 48, 12, target="EventView")])

object_list = [None] * 17
object_list[1] = "RowsView/Scroll"
object_list[11] = "ClaimAll"
object_list[6] = "FundOfferView/Cell"
names = {2: "InfoView", 3: "RowsView", 4: "DailyChargeView", 5: "FundOfferView", 7: "VipPacksView",
         8: "DiscountView", 9: "EventView", 10: "FooterView", 12: "NoteView", 13: "TodayChargeView",
         14: "InvestView", 15: "GiftPackView", 16: "WeekWelfareView"}
for k, v in names.items():
    object_list[k] = v
# Entries the panel does not use point at the tab column.
object_list = [o or "TabColumn" for o in object_list]

T["PanelHuoDongSystem"] = panel("PanelHuoDongSystem", 60, None, {
    "labels": ["Title", "Period", "DescHolder/Desc"],
    "texs": ["Background", "FundBanner", "BandHolder/Band"],
    "grids": ["TabScroll/Tabs", "RowsView/Scroll/Rows"],
    "gameObjects": object_list}, children, tick=2)

# ---- a tab ----
T["OneHuoDongTab"] = cell_panel("OneHuoDongTab", 0, None, {
    "labels": ["Name"],
    "texs": ["Icon"],
    "sprites": ["Badge", "Selected", "Dot"]}, [
    sprite("Plate", (0, 0, 0), "tab", 180, 40, 1, atlas=H, sliced=True, extra=pressed_clicker(180, 40, "OnPanelClick")),
    sprite("Selected", (0, 0, -1), "tab_on", 180, 40, 2, atlas=H, sliced=True, active=False),
    texture("Icon", (-64, 0, -2), 34, 34, 3),
    label("Name", (18, 0, -3), "", 18, 120, 26, 4, effect="3A1408"),
    # The badge's word (new or hot) is written by the tab over the plain pill.
    sprite("Badge", (-78, 11, -3), "hot", 28, 18, 5, atlas=H,
           children=[label("Text", (0, 0, -1), "", 14, 28, 18, 6, effect="3A1408")]),
    sprite("Dot", (82, 12, -4), "red_dot", 16, 16, 6, atlas=H, active=False)])

# ---- a reward row ----
T["OneHuoDongSystemInfo"] = cell_panel("OneHuoDongSystemInfo", 0, None, {
    "labels": ["Target", "Progress", "Claim/ClaimText"],
    "grids": ["Cells"],
    "gameObjects": ["Claim", "Claimed"]}, [
    sprite("Plate", (0, 0, 0), "row_bg", 610, 110, 1, atlas=H, sliced=True),
    label("Target", (-200, 30, -1), "", 18, 200, 26, 4, align="Left", color="FFE8A0"),
    label("Progress", (-200, -25, -1), "", 16, 200, 24, 4, align="Left", color="FFF2D0"),
    grid("Cells", (-40, 0, -1), cell_w=72),
    text_button("Claim", (230, 0, -2), "MSG_HUODONG_ROW_CLAIM", "OnClaimClick", 120, 44, 8),
    sprite("Claimed", (230, 0, -2), "wasGet", 100, 60, 8, atlas=I, active=False)])

# ---- a day of the investment plan ----
T["PanelInvestPlan"] = cell_panel("PanelInvestPlan", 0, None, {
    "labels": ["Button/ButtonText", "Day"],
    "texs": ["Plate", "DayPicture"],
    "grids": ["Cells"],
    "sprites": ["Button"]}, [
    texture("Plate", (0, 0, 0), 600, 46, 1),
    texture("DayPicture", (-250, 0, -1), 80, 40, 2),
    label("Day", (-250, 0, -2), "", 18, 80, 26, 4, effect="3A1408"),
    grid("Cells", (-140, 0, -1), cell_w=52),
    text_button("Button", (230, 0, -2), "MSG_HUODONG_ROW_CLAIM", "OnClaimClick", 110, 38, 6)])

write_templates(OUT, T)
