#!/usr/bin/env python3
"""Writes the new-server events' UI templates (content/packages/Interface/activities/): the daily login's list
PanelDayLoginList (title, a grid of day rows two weeks wide, the close button) and its day row PanelDayLogin (plate,
quality frame, icon, count, day number, VIP badge, claimed marks, the VIP second-claim mark and the effect's place).
The server-opening event PanelServerOpenEvent (tab column, time and information labels, the content views
of its sub-events) and its tab row OneServerOpenTab. Each widget list is in the order the panels' roles name
(src/game/activities/DayLoginPanels.cpp, ServerOpenPanels.cpp). Deterministic;
run it again after a change here."""
import json
import os
import sys

from pngfile import picture
from make_opening_pages import views as opening_pages
from widget_parts import button, cell_panel, grid, label, node, panel, refs, sprite, texture, write_templates

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                         "../../content/packages/Interface/activities")
H = "HomeUi"
I = "ItemsUi"
T = {}

# ---- the daily login: seven days a line ----
T["PanelDayLoginList"] = panel("PanelDayLoginList", 70, (780, 470), {
    "labels": ["Title"],
    "grids": ["Days"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 780, 470, 1, atlas=H, sliced=True),
    sprite("Band", (0, 200, 0), "panel_light", 740, 50, 2, atlas=I, sliced=True),
    label("Title", (0, 200, -1), "MSG_DAYLOGIN_TITLE", 26, 600, 36, 6, effect="3A1408"),
    grid("Days", (-318, 110, 0), cell_w=106, cell_h=150, per_line=7),
    button("Close", (360, 205, -3), "X", "Close", 50, 44, spr="bt_red")])

T["PanelDayLogin"] = cell_panel("PanelDayLogin", 0, (100, 140), {
    "labels": ["Count", "Day"],
    "texs": ["Icon"],
    "sprites": ["VipBadge", "Plate", "Frame", "Claimed", "ClaimedShade", "Plate", "CardMark"],
    "gameObjects": ["VipMark", "EffectHolder"]}, [
    sprite("Plate", (0, 0, 0), "row_bg", 100, 140, 1, atlas=H, sliced=True),
    label("Day", (0, 52, -1), "", 20, 90, 26, 4, effect="3A1408"),
    sprite("IconBack", (0, 4, -1), "panel_light", 64, 64, 2, atlas=I, sliced=True),
    texture("Icon", (0, 4, -1), 64, 64, 3),
    sprite("Frame", (0, 4, -2), "kuang1", 74, 74, 4, atlas=I, sliced=True),
    sprite("CardMark", (26, 30, -3), "hot", 24, 16, 5, atlas=H, active=False),
    label("Count", (0, -46, -3), "", 18, 90, 24, 6, color="FFF2D0", effect="3A1408"),
    # The VIP level a second claim needs, as a tag on the icon's corner: the level's digit after a "VIP" caption.
    sprite("VipBadge", (-14, 34, -3), "vip1", 12, 17, 6, atlas=H, active=False,
           children=[sprite("VipCaption", (-19, 0, 0), "vip_caption", 26, 13, 6, atlas=H)]),
    sprite("ClaimedShade", (0, -46, -4), "tuceng4", 92, 26, 7, atlas=H, sliced=True, active=False),
    sprite("Claimed", (0, 4, -5), "wasGet", 90, 56, 8, atlas=I, active=False),
    node("VipMark", (0, -20, -5), active=False, children=[
        label("VipMarkText", (0, 0, 0), "MSG_DAYLOGIN_VIP_AGAIN", 16, 96, 22, 9, color="BFE4FF", effect="1A2A50")]),
    node("EffectHolder", (0, 4, -6))])

# ---- the server-opening event: tabs on the left, the selected sub-event on the right ----
PAGES = opening_pages()  # the pages of its own sub-events (make_opening_pages.py)
def clip_view(name, pos, w, h, grid_name, cell_h, active=True):
    return node(name, pos, active=active, components=[
        {"type": "Panel", "depth": 72, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
        {"type": "UIScrollView", "movement": "Vertical"}], children=[
        grid(grid_name, (0, h / 2 - cell_h / 2, 0), cell_w=w - 10, cell_h=cell_h, vertical=True)])


T["PanelServerOpenEvent"] = panel("PanelServerOpenEvent", 70, (900, 540), {
    "labels": ["TimeLeft", "Info", "RankPart/MyRank"],
    "texs": ["Top", "Band"],
    "grids": ["TabView/Tabs", "TaskHolder/TaskView/Tasks", "RankHolder/RankView/Ranks"],
    "gameObjects": ["TaskHolder/TaskView", "TaskPart", "RebatePage", "RankPart", "LevelRankPart", "PowerRankPart",
                    "RankHolder/RankView",
                    "DailyGiftPage", "BoardPage", "LevelGiftPage"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 900, 540, 1, atlas=H, sliced=True),
    sprite("TabBack", (-345, -20, -1), "panel_light", 190, 500, 2, atlas=I, sliced=True),
    node("TabView", (-345, -20, -2), components=[
        {"type": "Panel", "depth": 71, "clipping": "SoftClip", "clipRange": [0, 0, 186, 490]},
        {"type": "UIScrollView", "movement": "Vertical"}], children=[
        grid("Tabs", (0, 220, 0), cell_w=180, cell_h=48, vertical=True)]),
    texture("Top", (95, 215, -1), 690, 90, 2),
    label("TimeLeft", (95, 232, -2), "", 20, 660, 28, 6, effect="3A1408"),
    label("Info", (95, 196, -2), "", 18, 660, 28, 6, color="FFF2D0", effect="3A1408"),
    texture("Band", (95, 160, -1), 690, 16, 3),
    node("TaskPart", (95, -30, 0), active=False),
    # Each list view sits at its holder's origin (the rank list 30 left of it): a tab change puts it back there.
    node("TaskHolder", (95, -25, -1), children=[clip_view("TaskView", (0, 0, 0), 680, 400, "Tasks", 96, active=False)]),
    node("RankPart", (95, -30, 0), active=False, children=[
        label("MyRank", (-180, -200, -1), "", 20, 300, 28, 6, effect="3A1408"),
        button("Ranking", (230, -200, -2), "MSG_KAIFU_RANKING", "RequestRanking", 140, 40)]),
    node("LevelRankPart", (95, 140, 0), active=False, children=[
        label("LevelRankTitle", (0, 0, -1), "MSG_KAIFU_LEVEL_RANK", 20, 600, 26, 6, color="FFE08A")]),
    node("PowerRankPart", (95, 140, 0), active=False, children=[
        label("PowerRankTitle", (0, 0, -1), "MSG_KAIFU_POWER_RANK", 20, 600, 26, 6, color="FFE08A")]),
    node("RankHolder", (125, -45, -1), children=[clip_view("RankView", (-30, 0, 0), 650, 300, "Ranks", 96, active=False)]),
    PAGES["RebatePage"], PAGES["DailyGiftPage"], PAGES["BoardPage"], PAGES["LevelGiftPage"],
    button("Close", (425, 245, -3), "X", "Close", 50, 44, spr="bt_red")], tick=2)
# Closed, it stays cached: its tabs and the selected one survive to the next opening.
next(c for c in T["PanelServerOpenEvent"]["root"]["components"] if c["type"] == "QoScirptBehaviour")[
    "keepInMemory"] = True

T["OneServerOpenTab"] = cell_panel("OneServerOpenTab", 0, (180, 50), {
    "labels": ["Name"],
    "sprites": ["Plate", "Selected", "Dot"]}, [
    sprite("Plate", (0, 0, 0), "tab", 176, 44, 1, atlas=H, sliced=True,
           extra=[{"type": "BoxCollider", "size": [176, 44, 0]},
                  {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": "."}},
                  {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}]),
    sprite("Selected", (0, 0, -1), "tab_on", 176, 44, 2, atlas=H, sliced=True, active=False),
    label("Name", (0, 0, -2), "", 19, 160, 30, 4, effect="3A1408"),
    sprite("Dot", (78, 16, -3), "red_dot", 20, 20, 5, atlas=H, active=False)])

# The rank reward row: medal or rank text on the tier's background, reward cells.
T["OneKaiFuRankRow"] = cell_panel("OneKaiFuRankRow", 0, (640, 92), {
    "labels": ["RankHolder/Rank"],
    "sprites": ["Medal", "Bg"],
    "grids": ["Cells"],
    "gameObjects": ["RankHolder"]}, [
    sprite("Bg", (0, 0, 0), "bg4", 640, 90, 1, atlas=I, sliced=True),
    sprite("Medal", (-270, 0, -1), "1", 56, 56, 3, atlas=H, active=False),
    node("RankHolder", (-270, 0, -1), active=False, children=[
        label("Rank", (0, 0, 0), "", 24, 120, 34, 4, effect="3A1408")]),
    grid("Cells", (-150, 0, -1), cell_w=62)])

# The task row: target, progress, reward cells, the claim button or its stamp.
T["PanelKaiFuReward"] = cell_panel("PanelKaiFuReward", 0, (670, 92), {
    "labels": ["Text", "Progress", "Button/ButtonText", "Note"],
    "sprites": ["Stamp", "Button"],
    "grids": ["Cells"],
    "gameObjects": ["Button"]}, [
    sprite("Plate", (0, 0, 0), "row_bg", 670, 90, 1, atlas=H, sliced=True),
    label("Text", (-110, 26, -1), "", 20, 420, 28, 4, align="Left", effect="3A1408"),
    grid("Cells", (-260, -14, -1), cell_w=62),
    label("Progress", (220, 28, -1), "", 18, 140, 24, 4, color="FFF2D0", effect="3A1408"),
    sprite("Stamp", (220, -10, -2), "swdc", 72, 40, 5, atlas=I, active=False),
    sprite("Button", (220, -10, -2), "button", 120, 44, 5, atlas=H, sliced=True,
           extra=[{"type": "BoxCollider", "size": [120, 44, 0]},
                  {"type": "UIButtonMessage", "functionName": "Claim", "target": {"ref": "."}},
                  {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
           active=False, children=[
               label("ButtonText", (0, 0, -1), "MSG_KAIFU_CLAIM", 20, 110, 34, 6, effect="3A1408")]),
    label("Note", (220, -10, -1), "", 18, 140, 24, 4, color="BFE4FF", active=False)])

# ---- the target race: description, the podium of places 1 to 3, the two bands, the own block, the countdown ----
def place_view(name, pos, w, h, caption, clickable=False):
    comps = [{"type": "QoScirptBehaviour", "scriptFileName": "OneDaBiaoPlace",
              "labels": [{"ref": name + "/Name"}, {"ref": name + "/Value"}, {"ref": name + "/Relation"}],
              "grids": [{"ref": name + "/Cells"}, {"ref": name + "/Digits"}]}]
    if clickable:
        comps += [{"type": "BoxCollider", "size": [w, h, 0]},
                  {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": name}},
                  {"type": "UIButtonScale", "pressedScale": [0.97, 0.97, 1]}]
    return node(name, pos, comps, [
        sprite("Plate", (0, 0, 0), "row_bg", w, h, 3, atlas=H, sliced=True),
        label("Caption", (0, h / 2 - 16, -1), caption, 18, w - 20, 24, 6, color="FFE08A", effect="3A1408"),
        label("Name", (0, h / 2 - 42, -1), "", 20, w - 20, 26, 6, effect="3A1408"),
        label("Value", (0, -h / 2 + 18, -1), "", 18, w - 20, 24, 6, color="FFF2D0", effect="3A1408"),
        label("Relation", (0, -h / 2 + 40, -1), "", 16, w - 20, 22, 6, color="BFE4FF", active=False),
        grid("Cells", (-(w / 2) + 46, -6, -1), cell_w=80),
        grid("Digits", (0, -6, -1), cell_w=22, children=[
            sprite("D%d" % i, (0, 0, 0), "0", 20, 28, 7, atlas=H, active=False) for i in range(6)])])


def scaled(n, k):
    n["scale"] = [k, k, 1]
    return n


def targeted(n, target):
    # A button whose message goes to the view's own script instead of the panel's.
    for c in n["components"]:
        if c["type"] == "UIButtonMessage":
            c["target"] = {"ref": target}
    return n


def first_place_view(name, pos, w, h):
    # The first place: its two rewards, and while a first player exists its name, model and race entry.
    comps = [{"type": "QoScirptBehaviour", "scriptFileName": "PanelTargetReward",
              "labels": refs([name + "/Body/Name", name + "/Body/Value", name + "/Body/Relation"]),
              "grids": refs([name + "/Body/Cells", name + "/Body/Digits/Grid"]),
              "gameObjects": refs([name + "/Body", name + "/Reward1", name + "/Reward2", name + "/Body/Digits",
                                   name + "/Body/Model"])}]
    return node(name, pos, comps, [
        sprite("Plate", (0, 0, 0), "row_bg", w, h, 3, atlas=H, sliced=True),
        label("Caption", (0, h / 2 - 16, -1), "MSG_DABIAO_PLACE1", 18, w - 20, 24, 6, color="FFE08A",
              effect="3A1408"),
        scaled(node("Reward1", (w / 2 - 36, 30, -2)), 0.55),
        scaled(node("Reward2", (w / 2 - 36, -25, -2)), 0.55),
        targeted(button("Preview", (w / 2 - 40, -h / 2 + 22, -3), "MSG_DABIAO_PREVIEW", "PreviewReward", 70, 32,
                        size=16), name),
        node("Body", (0, 0, -1), active=False, children=[
            node("Model", (-90, 0, -1)),
            label("Name", (0, h / 2 - 42, -1), "", 20, w - 100, 26, 6, effect="3A1408"),
            label("Value", (0, -h / 2 + 18, -1), "", 18, w - 100, 24, 6, color="FFF2D0", effect="3A1408"),
            label("Relation", (0, -h / 2 + 40, -1), "", 16, w - 100, 22, 6, color="BFE4FF", active=False),
            # The race entry's cells beside the figure, three a line, small enough to leave the rewards clear.
            scaled(grid("Cells", (-10, 25, -1), cell_w=80, cell_h=80, per_line=3), 0.45),
            node("Digits", (0, -6, -1), active=False, children=[
                grid("Grid", (0, 0, 0), cell_w=22, children=[
                    sprite("D%d" % i, (0, 0, 0), "0", 20, 28, 7, atlas=H, active=False) for i in range(6)])])])])


def own_view(name, pos, w, h):
    # The player's own block: the race entry and rank, the personal tier to reach or claim, and its reward.
    comps = [{"type": "QoScirptBehaviour", "scriptFileName": "PanelDaBiaoRankReward",
              "labels": refs([name + "/" + n for n in ("Title", "Tier", "TierDesc", "State", "EntryText",
                                                      "EntryValue", "AllClaimed", "Rank")]),
              "sprites": refs([name + "/Claim/Mark"]),
              "grids": refs([name + "/Cells", name + "/Digits/Grid"]),
              "gameObjects": refs([name + "/Reward", name + "/Digits", name + "/TierFrame"])}]
    return node(name, pos, comps, [
        sprite("Plate", (0, 0, 0), "row_bg", w, h, 3, atlas=H, sliced=True),
        label("Title", (0, h / 2 - 14, -1), "", 17, w - 20, 22, 6, color="FFE08A", effect="3A1408"),
        label("RankCaption", (-w / 2 + 36, h / 2 - 38, -1), "MSG_DABIAO_OWN_RANK", 15, 60, 20, 6, color="FFF2D0"),
        label("Rank", (-w / 2 + 80, h / 2 - 38, -1), "-", 18, 40, 22, 6, effect="3A1408"),
        label("EntryText", (30, h / 2 - 38, -1), "", 15, 150, 20, 6, color="BFE4FF", active=False),
        label("EntryValue", (40, h / 2 - 38, -1), "", 16, 170, 20, 6, color="FFF2D0", effect="3A1408"),
        scaled(grid("Cells", (-w / 2 + 30, 4, -1), cell_w=80), 0.6),
        node("Digits", (60, 4, -1), active=False, children=[
            grid("Grid", (0, 0, 0), cell_w=22, children=[
                sprite("D%d" % i, (0, 0, 0), "0", 20, 28, 7, atlas=H, active=False) for i in range(6)])]),
        sprite("TierFrame", (-36, -h / 2 + 28, -1), "panel_light", w - 100, 48, 4, atlas=I, sliced=True),
        # The tier's caption and its goal inside the tier frame, clear of the reward cell on its right.
        label("Tier", (-w / 2 + 40, -h / 2 + 40, -2), "", 13, 48, 20, 6, effect="3A1408"),
        label("TierDesc", (-23, -h / 2 + 38, -2), "", 12, 90, 28, 6),
        label("State", (-56, -h / 2 + 17, -2), "", 14, 120, 20, 6, effect="3A1408"),
        label("AllClaimed", (-30, -h / 2 + 28, -2), "", 18, 200, 24, 6, effect="3A1408", active=False),
        scaled(node("Reward", (w / 2 - 90, -h / 2 + 28, -2)), 0.45),
        node("Claim", (w / 2 - 34, -h / 2 + 28, -3), [
            {"type": "BoxCollider", "size": [56, 48, 0]},
            {"type": "UIButtonMessage", "functionName": "ClaimTier", "target": {"ref": name}},
            {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}], [
            sprite("Button", (0, 0, 0), "button", 56, 44, 6, atlas=H, sliced=True),
            label("ClaimText", (0, 0, -1), "MSG_DABIAO_CLAIM", 16, 50, 22, 9, effect="3A1408"),
            sprite("Mark", (22, 18, -2), "red_dot", 16, 16, 10, atlas=H, active=False)]),
        node("PreviewButton", (w / 2 - 90, -h / 2 + 28, -4), [
            {"type": "BoxCollider", "size": [50, 50, 0]},
            {"type": "UIButtonMessage", "functionName": "PreviewReward", "target": {"ref": name}}])])


T["PanelDaBiao"] = panel("PanelDaBiao", 70, (900, 540), {
    "labels": ["Countdown", "Desc"],
    "texs": ["Bg", "Bg", "Bg", "Entry"],
    "gameObjects": ["Place1", "Place2", "Place3", "Place4", "Place5", "Own"]}, [
    sprite("Frame", (0, 0, 0), "panel_bg", 900, 540, 1, atlas=H, sliced=True),
    texture("Bg", (0, 10, -1), 860, 470, 2),
    texture("Entry", (-330, -215, -1), 190, 60, 3),
    label("Title", (0, 240, -2), "MSG_DABIAO_TITLE", 26, 500, 36, 6, effect="3A1408"),
    label("Desc", (0, 200, -2), "", 19, 800, 28, 6, color="FFF2D0", effect="3A1408"),
    label("Countdown", (240, -215, -2), "", 19, 380, 28, 6, effect="3A1408"),
    first_place_view("Place1", (0, 70, -2), 300, 190),
    place_view("Place2", (-300, 50, -2), 270, 170, "MSG_DABIAO_PLACE2"),
    place_view("Place3", (300, 50, -2), 270, 170, "MSG_DABIAO_PLACE3"),
    place_view("Place4", (-300, -100, -2), 270, 100, "MSG_DABIAO_BAND1", clickable=True),
    place_view("Place5", (0, -100, -2), 270, 100, "MSG_DABIAO_BAND2", clickable=True),
    own_view("Own", (300, -110, -2), 270, 150),
    button("TopRanks", (-330, -215, -3), "MSG_DABIAO_RANKING", "ShowTopRanks", 170, 46),
    button("Calendar", (-130, -215, -3), "MSG_DABIAO_CALENDAR", "OpenServerDayList", 170, 46),
    button("Close", (425, 245, -3), "X", "Close", 50, 44, spr="bt_red")], tick=2)

# The race calendar: one row a race, its opening date, name, running mark and the five place tiers' rewards.
T["PanelServerOpenDayList"] = panel("PanelServerOpenDayList", 90, (860, 520), {
    "grids": ["RowView/Rows"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 860, 520, 1, atlas=H, sliced=True),
    label("Title", (0, 230, -1), "MSG_DABIAO_CALENDAR", 26, 500, 36, 6, effect="3A1408"),
    node("Heads", (0, 192, -1), children=[
        label("H%d" % k, (-150 + 100 * k, 0, 0), "MSG_DABIAO_TIER%d" % k, 16, 96, 22, 6, color="FFE08A",
              effect="3A1408") for k in range(1, 6)]),
    node("RowView", (0, -30, -1), components=[
        {"type": "Panel", "depth": 91, "clipping": "SoftClip", "clipRange": [0, 0, 820, 400]},
        {"type": "UIScrollView", "movement": "Vertical"}], children=[
        node("Rows", (0, 165, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 70,
                                    "sorted": True}])]),
    button("Close", (405, 235, -3), "X", "Close", 50, 44, spr="bt_red")])

T["OneDaBiaoRewardRow"] = cell_panel("OneDaBiaoRewardRow", 0, (810, 66), {
    "labels": ["Date", "Name"],
    "sprites": ["Running"],
    "gameObjects": ["Tier1", "Tier2", "Tier3", "Tier4", "Tier5"]}, [
    sprite("Plate", (0, 0, 0), "bg4", 810, 64, 1, atlas=I, sliced=True),
    label("Date", (-350, 12, -1), "", 17, 100, 22, 4, color="FFF2D0", effect="3A1408"),
    label("Name", (-300, -14, -1), "", 18, 190, 24, 4, effect="3A1408"),
    sprite("Running", (-380, -14, -2), "red_dot", 18, 18, 5, atlas=H, active=False)] + [
    node("Tier%d" % k, (-170 + 100 * k, 0, -1)) for k in range(1, 6)])

T["PanelDaBiaoDetailRank"] = panel("PanelDaBiaoDetailRank", 80, (820, 520), {
    "labels": ["First/Side", "First/Name", "First/Level", "First/Text"],
    "sprites": ["First/SideMark", "First/VipTens", "First/VipOnes"],
    "texs": ["First/Head"],
    "grids": ["RowView/Rows"]}, [
    sprite("Bg", (0, 0, 0), "panel_bg", 820, 520, 1, atlas=H, sliced=True),
    label("Title", (0, 230, -1), "MSG_DABIAO_RANKING", 26, 500, 36, 6, effect="3A1408"),
    node("First", (-270, 0, -1), children=[
        sprite("Plate", (0, 0, 0), "panel_light", 240, 420, 2, atlas=I, sliced=True),
        texture("Head", (0, 120, -1), 110, 110, 3),
        sprite("HeadButton", (0, 120, -2), "kuang1", 118, 118, 4, atlas=I, sliced=True,
               extra=[{"type": "BoxCollider", "size": [118, 118, 0]},
                      {"type": "UIButtonMessage", "functionName": "ViewFirstPlayer", "target": {"ref": "."}}]),
        sprite("SideMark", (-80, 170, -2), "east", 40, 40, 5, atlas=H),
        label("Side", (-80, 130, -2), "", 16, 70, 22, 6, effect="3A1408"),
        label("Name", (0, 40, -2), "", 22, 220, 30, 6, effect="3A1408"),
        label("Level", (0, 5, -2), "", 18, 220, 24, 6, color="FFF2D0", effect="3A1408"),
        label("Text", (0, -30, -2), "", 18, 220, 24, 6, color="FFE08A", effect="3A1408"),
        label("VipBadge", (-32, -70, -2), "VIP", 18, 44, 24, 6, color="FFD040", effect="3A1408"),
        sprite("VipTens", (2, -70, -2), "0", 16, 22, 6, atlas=H),
        sprite("VipOnes", (18, -70, -2), "0", 16, 22, 6, atlas=H)]),
    node("RowView", (115, -20, -1), components=[
        {"type": "Panel", "depth": 81, "clipping": "SoftClip", "clipRange": [0, 0, 540, 420]},
        {"type": "UIScrollView", "movement": "Vertical"}], children=[
        node("Rows", (0, 165, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 85}])]),
    button("Close", (385, 235, -3), "X", "Close", 50, 44, spr="bt_red")])

T["OneDaBiaoDetailRow"] = cell_panel("OneDaBiaoDetailRow", 0, (530, 82), {
    "labels": ["Rank", "Name", "Level"],
    "sprites": ["Medal"],
    "grids": ["Cells"]}, [
    sprite("Plate", (0, 0, 0), "bg4", 530, 80, 1, atlas=I, sliced=True),
    sprite("Medal", (-230, 0, -1), "1", 50, 50, 3, atlas=H, active=False),
    label("Rank", (-230, 0, -1), "", 24, 60, 32, 4, effect="3A1408"),
    label("Name", (-120, 14, -1), "", 20, 150, 26, 4, effect="3A1408"),
    label("Level", (-120, -16, -1), "", 17, 150, 24, 4, color="FFF2D0", effect="3A1408"),
    # Six generals fit the row.
    scaled(grid("Cells", (-20, 2, -1), cell_w=80), 0.65)])

T["OneDaBiaoGeneralCell"] = cell_panel("OneDaBiaoGeneralCell", 0, (76, 76), {
    "labels": ["Name", "Value"],
    "texs": ["Head"]}, [
    sprite("Back", (0, 4, 0), "panel_light", 62, 62, 1, atlas=I, sliced=True),
    texture("Head", (0, 4, -1), 58, 58, 2),
    sprite("Frame", (0, 4, -2), "kuang3", 66, 66, 3, atlas=I, sliced=True),
    label("Value", (0, -14, -3), "", 14, 70, 18, 5, color="FFF2D0", effect="3A1408"),
    label("Name", (0, -38, -3), "", 14, 76, 18, 5, effect="3A1408")])

write_templates(OUT, T)

# The glow of the day to claim today, pulsing round its row.
EFFECT_OUT = os.path.join(os.path.dirname(__file__), "../../content/packages/Effect/effects")
effect = {"root": {"name": "UI_DayLogin_eff", "position": [0, 0, 0], "children": [
    sprite("Glow", (0, 0, 0), "yellowlight", 110, 150, 29, atlas="ChapterCommon", color="FFE08080",
           extra=[{"type": "TweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.6,
                   "style": "PingPong"}])]}}
with open(os.path.join(EFFECT_OUT, "UI_DayLogin_eff.prefab.json"), "w", encoding="utf-8") as f:
    json.dump(effect, f, ensure_ascii=False, indent=1)
    f.write("\n")


# The server-opening panel's head picture (a red banner with gold rims and a sweep of light).


def banner(px, py, w, h):
    u, v = px / w, py / h
    c = [150 - 60 * v, 30 + 10 * v, 28, 255]
    light = max(0.0, 1 - abs(u - 0.3 - 0.4 * v) * 6)
    c = [c[0] + 90 * light, c[1] + 70 * light, c[2] + 30 * light, 255]
    if min(py, h - py) < 5:
        c = [230, 180, 70, 255]
    return c


picture("kaifuTop20210317.png", 345, 45, banner)


def race_floor(px, py, w, h):
    u, v = px / w, py / h
    glow = max(0.0, 1 - ((u - 0.5) ** 2 * 3 + (v - 0.45) ** 2 * 5))
    c = [60 + 120 * glow, 28 + 70 * glow, 40 + 20 * glow, 255]
    if min(px, w - px, py, h - py) < 4:
        c = [220, 170, 70, 255]
    return c


picture("dabiao_di.png", 430, 235, race_floor)
