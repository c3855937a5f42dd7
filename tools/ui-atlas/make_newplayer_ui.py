#!/usr/bin/env python3
"""Writes the new player's events: the atlas "NewPlayerUi" (content/builtin/Interface/activities: the seven-day
day buttons "button1" (selected) and "button2", the meal pictures "dining_1".."dining_4", the medals
"rank1".."rank3" and the missed stamp "cuoguo"), the seven-day banner picture Banner.png
(content/packages/Image/images; its title BannerTxt.png is drawn in the game's font by content-gen), the templates (content/packages/Interface/activities) of the seven-day event
PanelSevenDayEvent with its day tab OneSevenDayTab and task row OneServerOpenTask, the retention event
PanelRetentionEvent with its type tab OneRetentionTypeTab and entry row PanelRetentionEventPage, the ranking reward
lists PanelHuoDongRankReward and PanelHuoDongPersonalRankReward with their rows OneRankRewardLine and
OneRankRewardRow, and their texts in ST_Localization (rows of an earlier run are replaced in place, new ones
appended). Each widget list is in the order the panels' roles name (src/game/activities/SevenDayPanels.cpp,
RetentionPanels.cpp, RankRewardPanels.cpp). Deterministic; run it again after a change here."""
import math
import os

import table_io
from atlas_paint import clamp01, framed_box
from make_campaign_atlas import Atlas, disc, polygon, star
from pngfile import picture
from widget_parts import button, cell_panel, grid, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
ATLAS_OUT = os.path.join(ROOT, "content", "builtin", "Interface", "activities")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "activities")
A, H, I = "NewPlayerUi", "HomeUi", "ItemsUi"
GOLD, CREAM, OUTLINE = "F8D27A", "FFF2D0", "3A1408"


# ---- the atlas ----
def bowl(rice, rim):
    return [disc(0.5, 0.42, 0.3, (255, 255, 250), (230, 225, 210)),
            polygon([(0.1, 0.5), (0.9, 0.5), (0.75, 0.85), (0.25, 0.85)], rim, (90, 40, 20), 1.5),
            disc(0.5, 0.36, 0.12, rice, rice)]


def atlas():
    a = Atlas(A, 256)
    a.place("button1", 64, 40, [framed_box((255, 214, 120), (210, 140, 50), (255, 245, 200), 10, 3)], 14)
    a.place("button2", 64, 40, [framed_box((150, 70, 50), (100, 40, 30), (220, 170, 120), 10, 3)], 14)
    # Breakfast, lunch, supper and the late meal: the same bowl, a different dish and rim each.
    for n, (dish, rim) in enumerate([((250, 220, 120), (200, 80, 50)), ((230, 120, 60), (60, 120, 190)),
                                     ((140, 190, 90), (160, 60, 160)), ((250, 160, 170), (40, 40, 60))], 1):
        a.place("dining_%d" % n, 64, 64, bowl(dish, rim))
    for n, (inner, outer) in enumerate([((255, 230, 120), (210, 150, 30)), ((245, 245, 250), (160, 165, 180)),
                                        ((240, 170, 110), (160, 90, 40))], 1):
        a.place("rank%d" % n, 48, 48, [disc(0.5, 0.5, 0.46, inner, outer), star((255, 250, 225), outer)])

    def cross(px, py, w, h):
        u, v = px / w, py / h
        d = min(abs(u - v), abs(u + v - 1)) * w
        inside = 0.2 < u < 0.8 and 0.15 < v < 0.85
        return (255, 255, 255, 255 * clamp01(2.5 - d) if inside else 0)
    a.place("cuoguo", 72, 40, [framed_box((150, 140, 150), (90, 80, 90), (220, 210, 220), 8, 3), cross])
    a.write(ATLAS_OUT)


# ---- the seven-day banner ----
def banner(px, py, w, h):
    u, v = px / w, py / h
    c = [40 + 30 * v, 60 + 40 * v, 120 + 50 * (1 - v), 255]
    for k in range(7):
        ray = max(0.0, 1 - abs(u - 0.12 - k * 0.13 + 0.2 * v) * 18)
        c = [c[0] + 60 * ray, c[1] + 50 * ray, c[2] + 20 * ray, 255]
    if min(py, h - py) < 5 or min(px, w - px) < 5:
        c = [230, 180, 70, 255]
    return c


# ---- templates ----
def clip_view(name, pos, w, h, grid_name, cell_h, scroll_bar=None, grid_x=0, depth=72):
    # The list's panel draws above the panel it is in (its depth higher).
    view = {"type": "UIScrollView", "movement": "Vertical"}
    if scroll_bar:
        view["verticalScrollBar"] = {"ref": scroll_bar}
    return node(name, pos, components=[
        {"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, w, h]}, view], children=[
        grid(grid_name, (grid_x, h / 2 - cell_h / 2, 0), cell_w=w - 10, cell_h=cell_h, vertical=True)])


def scroll_bar(holder, pos, h):
    return sprite("ScrollBar", pos, "bar_bg", 10, h, 11, atlas=H, sliced=True,
                  extra=[{"type": "UIScrollBar", "foreground": {"ref": holder + "/ScrollBar/Thumb"}, "value": 0}],
                  children=[sprite("Thumb", (0, 0, 0), "bar_fill", 10, 80, 12, atlas=H, sliced=True)])


def pressable(function, w, h):
    return [{"type": "BoxCollider", "size": [w, h, 0]},
            {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}},
            {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}]


def task_tab(n, x):
    return node("Tab%d" % n, (x, 0, 0), components=[
        {"type": "BoxCollider", "size": [150, 42, 0]},
        {"type": "UIToggle", "group": 73, "checkSprite": {"ref": "TaskTabs/Tab%d/On" % n}, "value": n == 0}],
        children=[sprite("Plate", (0, 0, 0), "tab", 150, 42, 3, atlas=I, sliced=True),
                  sprite("On", (0, 0, -1), "tab_on", 150, 42, 4, atlas=I, sliced=True),
                  label("Title", (0, 0, -2), "", 19, 140, 30, 6, effect=OUTLINE),
                  sprite("Dot", (66, 14, -3), "red_dot", 20, 20, 7, atlas=H, active=False)])


def seven_day():
    t = {}
    t["PanelSevenDayEvent"] = panel("PanelSevenDayEvent", 70, (900, 560), {
        "labels": ["TaskTabs/Tab0/Title", "TaskTabs/Tab1/Title", "TaskTabs/Tab2/Title", "TaskTabs/Tab3/Title",
                   "Countdown"],
        "texs": ["Banner", "BannerTxt"],
        "grids": ["DayTabs", "TaskHolder/TaskView/Tasks"],
        "sprites": ["TaskTabs/Tab0/Dot", "TaskTabs/Tab1/Dot", "TaskTabs/Tab2/Dot", "TaskTabs/Tab3/Dot"],
        "gameObjects": ["TaskTabs/Tab0", "TaskTabs/Tab1", "TaskTabs/Tab2", "TaskTabs/Tab3",
                        "TaskHolder/ScrollBar", "TaskHolder/TaskView"]}, [
        sprite("Bg", (0, 0, 0), "panel_bg", 900, 560, 1, atlas=H, sliced=True),
        sprite("DayBack", (-362, -40, -1), "panel_light", 160, 440, 2, atlas=I, sliced=True),
        texture("Banner", (85, 212, -1), 700, 110, 2),
        texture("BannerTxt", (-60, 222, -2), 320, 56, 3),
        label("Title", (-360, 232, -2), "MSG_KAIFUSEVENDAY_PANEL_TITLE", 24, 150, 34, 6, color=GOLD, effect=OUTLINE),
        label("Countdown", (215, 178, -2), "", 18, 420, 26, 6, color=CREAM, effect=OUTLINE),
        grid("DayTabs", (-362, 150, -2), cell_w=150, cell_h=60, vertical=True),
        node("TaskTabs", (-140, 124, -2), children=[task_tab(n, n * 156) for n in range(4)]),
        # The task list sits at its holder's origin shifted as the panel resets it.
        node("TaskHolder", (-14, 10, 0), children=[
            clip_view("TaskView", (128, -116, -2), 650, 330, "Tasks", 112, "TaskHolder/ScrollBar"),
            scroll_bar("TaskHolder", (452, -116, -3), 330)]),
        button("Close", (425, 255, -4), "X", "Close", 50, 44, spr="bt_red")], tick=2)
    next(c for c in t["PanelSevenDayEvent"]["root"]["components"] if c["type"] == "QoScirptBehaviour")[
        "keepInMemory"] = True
    t["OneSevenDayTab"] = cell_panel("OneSevenDayTab", 0, (146, 56), {
        "labels": ["Title"],
        "sprites": ["Button", "Dot"]}, [
        sprite("Button", (0, 0, 0), "button2", 146, 52, 1, atlas=A, sliced=True,
               extra=[{"type": "BoxCollider", "size": [146, 52, 0]},
                      {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": "."}},
                      {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}]),
        label("Title", (0, 0, -1), "", 20, 130, 30, 4, effect=OUTLINE),
        sprite("Dot", (62, 18, -2), "red_dot", 20, 20, 5, atlas=H, active=False)])
    t["OneServerOpenTask"] = cell_panel("OneServerOpenTask", 0, (640, 110), {
        "labels": ["Text", "Progress", "Button/ButtonText"],
        "sprites": ["Stamp", "Button"],
        "grids": ["Cells"],
        "gameObjects": ["Button"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 640, 108, 1, atlas=H, sliced=True),
        label("Text", (-100, 36, -1), "", 20, 420, 28, 4, align="Left", effect=OUTLINE),
        grid("Cells", (-262, -16, -1), cell_w=80),
        label("Progress", (222, 30, -1), "", 18, 140, 24, 4, color=CREAM, effect=OUTLINE),
        sprite("Stamp", (222, -10, -2), "swdc", 72, 40, 5, atlas=I, active=False),
        sprite("Button", (222, -10, -2), "button", 120, 44, 5, atlas=H, sliced=True, extra=pressable("Claim", 120, 44),
               active=False, children=[
                   label("ButtonText", (0, 0, -1), "MSG_KAIFU_CLAIM", 20, 110, 34, 6, effect=OUTLINE)])])
    return t


def retention():
    t = {}
    t["PanelRetentionEvent"] = panel("PanelRetentionEvent", 70, (900, 560), {
        "labels": ["Head/Title", "Head/Info"],
        "texs": ["Back", "Band"],
        "grids": ["TypeTabs", "EntryHolder/EntryView/Entries"],
        "gameObjects": ["EntryHolder/EntryView", "Head/Dot", "EntryHolder/ScrollBar"]}, [
        sprite("Bg", (0, 0, 0), "panel_bg", 900, 560, 1, atlas=H, sliced=True),
        texture("Back", (0, 0, -1), 880, 540, 2),
        sprite("TabBack", (-350, -20, -2), "panel_light", 180, 480, 3, atlas=I, sliced=True),
        label("PanelTitle", (-350, 240, -3), "MSG_LIUCUN_PANEL_TITLE", 24, 170, 34, 6, color=GOLD, effect=OUTLINE),
        grid("TypeTabs", (-350, 180, -3), cell_w=170, cell_h=58, vertical=True),
        node("Head", (-100, 250, -3), children=[
            label("Title", (160, -20, 0), "", 24, 300, 32, 6, color=GOLD, effect=OUTLINE),
            label("Info", (160, -72, -15), "", 18, 600, 40, 6, color=CREAM, effect=OUTLINE),
            sprite("Dot", (330, -20, -1), "red_dot", 20, 20, 7, atlas=H, active=False)]),
        texture("Band", (90, 150, -3), 680, 10, 4),
        node("EntryHolder", (90, -70, -3), children=[
            clip_view("EntryView", (0, 0, -5), 660, 400, "Entries", 104, "EntryHolder/ScrollBar"),
            scroll_bar("EntryHolder", (340, 0, -1), 400)]),
        button("TypeReward", (320, 232, -4), "MSG_LIUCUN_TYPE_REWARD", "OnClaimTypeClick", 150, 44),
        button("Close", (425, 255, -4), "X", "Close", 50, 44, spr="bt_red")], tick=10)
    next(c for c in t["PanelRetentionEvent"]["root"]["components"] if c["type"] == "QoScirptBehaviour")[
        "keepInMemory"] = True
    t["OneRetentionTypeTab"] = cell_panel("OneRetentionTypeTab", 0, (166, 54), {
        "labels": ["Name"],
        "sprites": ["Plate", "Selected", "Dot"]}, [
        sprite("Plate", (0, 0, 0), "tab", 166, 50, 1, atlas=H, sliced=True, extra=pressable("OnPanelClick", 166, 50)),
        sprite("Selected", (0, 0, -1), "tab_on", 166, 50, 2, atlas=H, sliced=True, active=False),
        label("Name", (0, 0, -2), "", 20, 150, 30, 4, effect=OUTLINE),
        sprite("Dot", (72, 16, -3), "red_dot", 20, 20, 5, atlas=H, active=False)])
    t["PanelRetentionEventPage"] = cell_panel("PanelRetentionEventPage", 0, (650, 100), {
        "labels": ["OnlineTarget/Minutes", "MealTarget/Hours", "LevelTarget/Level", "ValueTarget/Value"],
        "sprites": ["LoginTarget/Day", "MealTarget/Meal", "Button", "Claimed", "Missed"],
        "grids": ["Cells"],
        "gameObjects": ["LoginTarget", "OnlineTarget", "MealTarget", "LevelTarget", "ValueTarget", "Button"]}, tick=2, children=[
        sprite("Plate", (0, 0, 0), "row_bg", 650, 98, 1, atlas=H, sliced=True),
        node("LoginTarget", (-250, 0, -1), active=False, children=[
            label("Caption", (0, 26, 0), "MSG_LIUCUN_LOGIN_DAY", 18, 120, 24, 4, color=CREAM, effect=OUTLINE),
            sprite("Day", (0, -12, 0), "1", 30, 40, 5, atlas=H)]),
        node("OnlineTarget", (-250, 0, -1), active=False, children=[
            label("Caption", (0, 22, 0), "MSG_LIUCUN_ONLINE", 18, 120, 24, 4, color=CREAM, effect=OUTLINE),
            label("Minutes", (0, -12, 0), "", 24, 120, 30, 4, color=GOLD, effect=OUTLINE)]),
        node("MealTarget", (-250, 0, -1), active=False, children=[
            sprite("Meal", (-34, 0, 0), "dining_1", 56, 56, 5, atlas=A),
            label("Hours", (34, 0, 0), "", 16, 100, 24, 4, color=CREAM, effect=OUTLINE)]),
        node("LevelTarget", (-250, 0, -1), active=False, children=[
            label("Caption", (0, 22, 0), "MSG_LIUCUN_LEVEL", 18, 120, 24, 4, color=CREAM, effect=OUTLINE),
            label("Level", (0, -12, 0), "", 24, 120, 30, 4, color=GOLD, effect=OUTLINE)]),
        node("ValueTarget", (-250, 0, -1), active=False, children=[
            label("Caption", (0, 22, 0), "MSG_LIUCUN_VALUE", 18, 120, 24, 4, color=CREAM, effect=OUTLINE),
            label("Value", (0, -12, 0), "", 24, 120, 30, 4, color=GOLD, effect=OUTLINE)]),
        grid("Cells", (-130, 0, -1), cell_w=66),
        sprite("Button", (230, 0, -2), "button", 120, 44, 5, atlas=H, sliced=True,
               extra=pressable("OnClaimClick", 120, 44) + [
                   {"type": "LoadEffect", "effectName": "UI_DayLogin_eff", "effectScale": 0.5,
                    "effectDestroyAfterDisable": True}],
               children=[label("ButtonText", (0, 0, -1), "MSG_KAIFU_CLAIM", 20, 110, 34, 6, effect=OUTLINE)]),
        sprite("Claimed", (230, 0, -3), "yilingqu", 72, 40, 6, atlas=I, active=False),
        # A missed meal is still claimed late from its stamp.
        sprite("Missed", (230, 0, -3), "cuoguo", 72, 40, 6, atlas=A, active=False,
               extra=pressable("OnClaimClick", 72, 40))])
    return t


def rank_rewards():
    t = {}
    t["PanelHuoDongRankReward"] = panel("PanelHuoDongRankReward", 90, (640, 500), {
        "labels": ["Title"],
        "grids": ["RowView/Rows"]}, [
        sprite("Bg", (0, 0, 0), "panel_bg", 640, 500, 1, atlas=H, sliced=True),
        sprite("Band", (0, 214, -1), "panel_light", 600, 48, 2, atlas=I, sliced=True),
        label("Title", (0, 214, -2), "", 24, 520, 34, 6, color=GOLD, effect=OUTLINE),
        clip_view("RowView", (0, -24, -2), 600, 400, "Rows", 84, depth=92),
        button("Close", (296, 226, -3), "X", "Close", 50, 44, spr="bt_red")])
    next(c for c in t["PanelHuoDongRankReward"]["root"]["components"] if c["type"] == "QoScirptBehaviour")[
        "keepInMemory"] = True
    t["PanelHuoDongPersonalRankReward"] = cell_panel("PanelHuoDongPersonalRankReward", 0, (600, 460), {
        "labels": ["Title", "Info"],
        "grids": ["RowView/Rows"]}, [
        sprite("Bg", (0, 0, 0), "panel_light", 600, 460, 1, atlas=I, sliced=True),
        label("Title", (0, 206, -1), "", 22, 500, 30, 6, color=GOLD, effect=OUTLINE),
        label("Info", (0, 176, -1), "", 17, 560, 26, 6, color=CREAM, effect=OUTLINE),
        clip_view("RowView", (0, -30, -1), 580, 380, "Rows", 84),
        button("Close", (276, 206, -2), "X", "Close", 44, 40, spr="bt_red")])
    t["OneRankRewardLine"] = cell_panel("OneRankRewardLine", 0, (580, 80), {
        "labels": ["Caption"],
        "grids": ["Cells"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 580, 78, 1, atlas=H, sliced=True),
        label("Caption", (-200, 0, -1), "", 20, 160, 30, 4, color=GOLD, effect=OUTLINE),
        grid("Cells", (-70, 0, -1), cell_w=64)])
    t["OneRankRewardRow"] = cell_panel("OneRankRewardRow", 0, (580, 90), {
        "labels": ["Name", "Value", "Rank"],
        "sprites": ["Medal"],
        "grids": ["Cells"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 580, 88, 1, atlas=H, sliced=True),
        sprite("Medal", (-250, 0, -1), "rank1", 52, 52, 3, atlas=A),
        label("Rank", (-250, 0, -2), "", 20, 40, 26, 5, effect=OUTLINE),
        label("Name", (-120, 16, -1), "", 20, 180, 28, 4, align="Left", effect=OUTLINE),
        label("Value", (-120, -18, -1), "", 18, 180, 24, 4, align="Left", color=CREAM, effect=OUTLINE),
        grid("Cells", (60, 0, -1), cell_w=66)])
    return t


# ---- texts ----
TEXTS = {
    # The seven-day event.
    "MSG_KAIFUSEVENDAY_PANEL_TITLE": ("七日狂欢", "Seven Days"),
    "_Z5qL": ("每日福利", "Daily Perks"),
    "MSG_KAIFUSEVENDAY_TITLE_0": ("敬请期待", "Coming Soon"),
    "MSG_KAIFUSEVENDAY_TITLE_1": ("主公等级", "Lord Level"),
    "MSG_KAIFUSEVENDAY_TITLE_5": ("累计充值", "Recharge"),
    "MSG_KAIFUSEVENDAY_TITLE_11": ("累计登录", "Log-ins"),
    "MSG_KAIFUSEVENDAY_TITLE_32": ("联盟首领", "Alliance Boss"),
    "MSG_KAIFUSEVENDAY_TITLE_34": ("武将进阶", "Promotions"),
    "MSG_KAIFUSEVENDAY_TITLE_36": ("武将升星", "General Stars"),
    "MSG_KAIFUSEVENDAY_TITLE_37": ("招募武将", "Recruiting"),
    "_9EU_": ("活动已结束", "The event has ended"),
    "_dzAc": ("活动剩余：{0}", "Ends in {0}"),
    "_driE": ("第{0}天后开启第{1}天的活动", "Day {1} opens after day {0}"),
    "_sKxU": ("去充值", "Recharge"),
    "_Tocw": ("单笔充值{0}元宝", "Recharge {0} gold at once"),
    "_1YGo": ("主公等级达到{0}级", "Reach lord level {0}"),
    "_0KQh": ("累计充值{0}元宝", "Recharge {0} gold in total"),
    "_8mdV": ("累计登录{0}天", "Log in on {0} days"),
    "_u_T4": ("未开启", "Locked"),
    "_AgiL": ("{0}/{1}", "{0}/{1}"),
    # The activity bar's entries.
    "MSG_SEVENDAY_ENTRY": ("七日狂欢", "7 Days"),
    "MSG_RETENTION_ENTRY": ("留存豪礼", "Welcome"),
    # The retention event.
    "MSG_LIUCUN_PANEL_TITLE": ("留存豪礼", "Welcome Back"),
    "MSG_LIUCUN_TYPE_REWARD": ("领取全部奖", "Full Reward"),
    "MSG_LIUCUN_LOGIN_DAY": ("登录天数", "Login day"),
    "MSG_LIUCUN_ONLINE": ("在线时长", "Online"),
    "MSG_LIUCUN_LEVEL": ("主公等级", "Lord level"),
    "MSG_LIUCUN_VALUE": ("活跃度", "Activity"),
    "_81ge": ("补领午饭", "Late Meal"),
    "_TNaF": ("已经错过了开饭时间，确定现在补领吗？", "The meal time is over. Claim it late now?"),
    "_ov0b": ("登录天数不足", "Not enough login days yet"),
    "_uPWn": ("该奖励已领取", "This reward is already claimed"),
    "_aXVy": ("在线时长不足", "Not online long enough yet"),
    "_PxpQ": ("该奖励已领取", "This reward is already claimed"),
    "_zTfC": ("还没到开饭时间", "It is not meal time yet"),
    "_jKdp": ("这顿饭已经吃过了", "This meal is already eaten"),
    "_ZatS": ("主公等级不足", "Your lord level is too low"),
    "_HLwf": ("该奖励已领取", "This reward is already claimed"),
    "_cROb": ("活跃度不足", "Not enough activity yet"),
    "_NSm8": ("该奖励已领取", "This reward is already claimed"),
    # The ranking reward lists.
    "_HdMK": ("全服狩猎排名奖励", "All-server hunt rank rewards"),
    "_yilq": ("世界首领排名奖励", "World boss rank rewards"),
    "_8wE9": ("个人排名奖励", "Personal rank rewards"),
    "_0shW": ("活动结束后按排名发放奖励", "Rewards are sent by rank when the event ends"),
    "_bKLJ": ("第{0}名", "Rank {0}"),
    "_Lp1Q": ("第{0}-{1}名", "Ranks {0}-{1}"),
    "MSG_BOSS_RANK_REWARDS": ("排名奖励", "Rank Rewards"),
}
for day, zh in enumerate(["一", "二", "三", "四", "五", "六", "七"], 1):
    TEXTS["MSG_KAIFU_HUODONG_TITLE_BY_DAY_%d" % day] = ("第%s天" % zh, "Day %d" % day)
for n, (tab, title, info) in enumerate([
        (("登录有礼", "Log-in"), ("累计登录领奖励", "Log in day after day"),
         ("每天登录游戏即可领取当天的奖励", "Log in every day to claim that day's reward")),
        (("在线有礼", "Online"), ("在线时长奖励", "Time online"),
         ("今日在线达到指定时长即可领取", "Stay online long enough today to claim")),
        (("开饭啦", "Meals"), ("按时吃饭", "Meal times"),
         ("每天6点、12点、18点、21点开饭，错过可补领", "Meals at 6:00 / 12:00 / 18:00 / 21:00; late claims allowed")),
        (("等级奖励", "Levels"), ("等级目标", "Level goals"),
         ("主公等级达到目标即可领取", "Reach the lord level to claim")),
        (("活跃奖励", "Activity"), ("活跃目标", "Activity goals"),
         ("活跃度达到目标即可领取", "Reach the activity to claim"))], 1):
    TEXTS["MSG_LIUCUN_TAB_%d" % n] = tab
    TEXTS["MSG_LIUCUN_CONTENT_TITLE_%d" % n] = title
    TEXTS["MSG_LIUCUN_INFO_%d" % n] = info


def main():
    atlas()
    picture("Banner.png", 350, 55, banner)
    templates = {}
    for part in (seven_day(), retention(), rank_rewards()):
        templates.update(part)
    write_templates(OUT, templates)
    table_io.put_texts(TEXTS)


if __name__ == "__main__":
    main()
