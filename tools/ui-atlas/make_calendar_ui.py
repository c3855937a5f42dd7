#!/usr/bin/env python3
"""Writes the weekly calendar's UI: the atlas "WeekEventsUi" (weekday badges "week1".."week7" with their highlighted
"week<n>s", the activities' pictures "huodong1".."huodong7", the day tags "todayTag"/"tomorrowTag" and the current
activity's tags "today"/"tomorrow") under content/builtin/Interface/activities, the detail backdrop previewBg.png,
the templates PanelWeeklyEvents, its day row OneWeekHuoDongDay and the bidding notice OneTimedNotice under
content/packages/Interface/activities, and their texts and the target race's reward views' texts (the views are
in make_event_templates.py) in ST_Localization (rows of an earlier run replaced in place,
new ones appended). Each widget list is in the order the panels' roles name (src/game/activities/
WeeklyEventsPanels.cpp). Deterministic; run it again after a change here."""
import math
import os

import table_io
from atlas_paint import DIGITS, SEGMENTS, clamp01, framed_box, segment_distance
from make_campaign_atlas import Atlas, disc, polygon, star
from pngfile import picture
from widget_parts import button, cell_panel, grid, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
ATLAS_OUT = os.path.join(ROOT, "content", "builtin", "Interface", "activities")
OUT = os.path.join(ROOT, "content", "packages", "Interface", "activities")
W, H, I = "WeekEventsUi", "HomeUi", "ItemsUi"
GOLD, CREAM, OUTLINE = "F8D27A", "FFF2D0", "3A1408"

# Each activity's colours: world boss, hunt, alliance war, bidding, tournament, (second war), country war.
COLOURS = {1: ((200, 60, 50), (110, 20, 20)), 2: ((90, 160, 70), (30, 80, 30)), 3: ((70, 110, 200), (20, 40, 110)),
           4: ((220, 170, 60), (130, 80, 20)), 5: ((160, 80, 190), (70, 30, 100)), 6: ((70, 110, 200), (20, 40, 110)),
           7: ((200, 120, 60), (110, 50, 20))}


def digit(ch, ink, box):
    # A seven-segment digit in the box (x0, y0, x1, y1) of the sprite, in 0..1.
    def paint(px, py, w, h):
        x0, y0, x1, y1 = box
        u, v = (px / w - x0) / (x1 - x0) * 10, (py / h - y0) / (y1 - y0) * 16
        if not (-1 < u < 11 and -1 < v < 17):
            return (0, 0, 0, 0)
        d = min(segment_distance(u, v, SEGMENTS[s]) for s in DIGITS[ch])
        scale = (x1 - x0) * w / 10
        return (*ink, clamp01(1.4 - d * scale / 1.6) * 255)
    return paint


def emblem(kind, colour):
    # The activity's sign on its picture: a skull-like mask, a bow, crossed swords, a hammer, a banner, a castle.
    white = (255, 245, 220)
    shapes = {
        1: [polygon([(0.3, 0.3), (0.7, 0.3), (0.75, 0.6), (0.6, 0.75), (0.4, 0.75), (0.25, 0.6)], white, colour, 1.5),
            disc(0.42, 0.5, 0.06, colour, colour), disc(0.58, 0.5, 0.06, colour, colour)],
        2: [polygon([(0.3, 0.2), (0.38, 0.5), (0.3, 0.8), (0.34, 0.8), (0.44, 0.5), (0.34, 0.2)], white),
            polygon([(0.32, 0.49), (0.75, 0.47), (0.75, 0.53), (0.32, 0.51)], white)],
        3: [polygon([(0.25, 0.25), (0.3, 0.22), (0.78, 0.72), (0.72, 0.78)], white),
            polygon([(0.75, 0.25), (0.7, 0.22), (0.22, 0.72), (0.28, 0.78)], white)],
        4: [polygon([(0.3, 0.28), (0.62, 0.28), (0.62, 0.46), (0.3, 0.46)], white),
            polygon([(0.44, 0.46), (0.5, 0.46), (0.66, 0.8), (0.6, 0.82)], white)],
        5: [polygon([(0.32, 0.2), (0.36, 0.2), (0.36, 0.82), (0.32, 0.82)], white),
            polygon([(0.36, 0.22), (0.72, 0.3), (0.36, 0.5)], white)],
        7: [polygon([(0.25, 0.45), (0.25, 0.8), (0.75, 0.8), (0.75, 0.45), (0.65, 0.45), (0.65, 0.35), (0.58, 0.35),
                     (0.58, 0.45), (0.42, 0.45), (0.42, 0.35), (0.35, 0.35), (0.35, 0.45)], white)],
    }
    return shapes[kind]


def atlas():
    a = Atlas(W, 512)
    for n in range(1, 8):
        top, bottom = COLOURS[n]
        # The weekday badge, and its lit version on the current activity's row.
        a.place("week%d" % n, 56, 56, [disc(0.5, 0.5, 0.47, top, bottom), digit(str(n), (255, 248, 230),
                                                                                (0.33, 0.22, 0.67, 0.78))])
        a.place("week%ds" % n, 64, 64, [disc(0.5, 0.5, 0.48, (255, 230, 120), (220, 150, 30), alpha=150),
                                        disc(0.5, 0.5, 0.4, top, bottom),
                                        digit(str(n), (255, 248, 230), (0.35, 0.26, 0.65, 0.74))])
        if n != 6:
            a.place("huodong%d" % n, 96, 72, [framed_box(top, bottom, (240, 200, 110), 10, 3)] +
                    emblem(n, bottom))
    # Day tags: gold for today, silver-blue for tomorrow, a star on each.
    a.place("todayTag", 48, 48, [polygon([(0.1, 0.0), (0.9, 0.0), (0.9, 0.95), (0.5, 0.75), (0.1, 0.95)],
                                         (230, 70, 50), (255, 220, 120), 2), star((255, 230, 120), (200, 140, 40))])
    a.place("tomorrowTag", 48, 48, [polygon([(0.1, 0.0), (0.9, 0.0), (0.9, 0.95), (0.5, 0.75), (0.1, 0.95)],
                                            (70, 110, 190), (200, 220, 255), 2), star((220, 235, 255), (120, 150, 200))])
    a.place("today", 110, 36, [framed_box((250, 110, 60), (190, 50, 30), (255, 220, 140), 12, 3)], 12)
    a.place("tomorrow", 110, 36, [framed_box((110, 150, 230), (50, 80, 170), (210, 225, 255), 12, 3)], 12)
    a.write(ATLAS_OUT)


def preview_bg(px, py, w, h):
    # Old paper with a darker rim and faint ruled lines.
    u, v = px / w, py / h
    edge = min(u, 1 - u, v, 1 - v)
    shade = 0.75 + 0.25 * clamp01(edge * 8)
    line = 0.06 if int(py) % 40 in (0, 1) else 0.0
    base = (232, 210, 170)
    return [c * (shade - line) for c in base] + [255]


def clip_view(name, pos, w, h, children, depth=72):
    return node(name, pos, components=[
        {"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
        {"type": "UIScrollView", "movement": "Vertical"}], children=children)


def scaled(n, k):
    n["scale"] = [k, k, 1]
    return n


def text_box(name, pos, w, h):
    # A text from its top edge down, left-aligned.
    n = label(name, pos, "", 17, w, h, 6, align="Left", color="4A2A10")
    n["components"][0]["pivot"] = "Top"
    return n


def templates():
    t = {}
    t["PanelWeeklyEvents"] = panel("PanelWeeklyEvents", 70, (900, 560), {
        "labels": ["Detail/DetailView/Title", "Detail/DetailView/Info", "Detail/DetailView/Time", "Status",
                   "CurrentName", "CurrentTime", "Detail/DetailView/Block/Extra"],
        "sprites": ["DayTag"],
        "texs": ["DetailBg", "Header"],
        "grids": ["Detail/DetailView/Block/Rewards", "RowView/Rows"],
        "gameObjects": ["Detail/DetailView/Block", "Detail/DetailView"]}, [
        sprite("Frame", (0, 0, 0), "panel_bg", 900, 560, 1, atlas=H, sliced=True),
        texture("Header", (0, 238, -1), 860, 60, 2),
        label("Title", (0, 238, -2), "MSG_WEEKLY_TITLE", 26, 500, 36, 6, effect=OUTLINE),
        sprite("RowsPlate", (-250, -20, -1), "panel_light", 360, 450, 2, atlas=I, sliced=True),
        clip_view("RowView", (-250, -20, -2), 350, 440, [
            grid("Rows", (0, 180, 0), cell_w=340, cell_h=80, vertical=True)]),
        texture("DetailBg", (180, 10, -1), 480, 390, 2),
        # The detail view (back at (0, -12) in its holder on each activity): the title, time and text at its top,
        # the block of rank rows or the item below the text, moved by the activity (the text's height differs).
        node("Detail", (180, 22, -2), children=[clip_view("DetailView", (0, -12, 0), 470, 380, [
            label("Title", (0, 170, 0), "", 24, 440, 32, 6, color="8A3010"),
            label("Time", (0, 140, 0), "", 18, 440, 26, 6, color="7A3A10"),
            text_box("Info", (0, 125, 0), 440, 100),
            node("Block", (-167, -115, 0), children=[
                label("Extra", (167, 130, 0), "", 17, 440, 26, 6, color="A03010", active=False),
                scaled(node("Rewards", (180, 110, 0), [{"type": "UIGrid", "arrangement": "Vertical",
                                                       "cellHeight": 84}]), 0.78)])], depth=73)]),
        sprite("DayTag", (-10, -210, -2), "today", 110, 36, 5, atlas=W, children=[
            label("Text", (0, 0, -1), "MSG_WEEKLY_TAG_TODAY", 16, 100, 24, 7, effect=OUTLINE)]),
        label("CurrentName", (160, -210, -2), "", 22, 200, 30, 6, color=GOLD, effect=OUTLINE),
        label("CurrentTime", (160, -238, -2), "", 16, 260, 22, 6, color=CREAM, effect=OUTLINE),
        label("Status", (-10, -240, -2), "", 17, 150, 24, 6, color="7CFF8A", effect=OUTLINE),
        button("Go", (360, -222, -3), "MSG_WEEKLY_GO", "OnGoClick", 130, 48),
        button("Close", (425, 255, -3), "X", "Close", 50, 44, spr="bt_red")], tick=2)
    t["OneWeekHuoDongDay"] = cell_panel("OneWeekHuoDongDay", 0, (340, 76), {
        "labels": ["Name"],
        "sprites": ["Weekday", "Current", "Picture", "DayTag"]}, [
        sprite("Plate", (0, 0, 0), "row_bg", 340, 76, 1, atlas=H, sliced=True),
        # The chosen row's light is gold: the white outlined name stays readable on it (on cream it fades).
        sprite("On", (0, 0, -1), "panel_light", 336, 72, 2, atlas=I, sliced=True, color="F0B448"),
        sprite("Weekday", (-135, 0, -2), "week1", 56, 56, 3, atlas=W),
        sprite("Current", (-135, 0, -3), "week1s", 64, 64, 4, atlas=W, active=False),
        sprite("Picture", (-40, 0, -2), "huodong1", 96, 68, 3, atlas=W),
        label("Name", (90, 0, -2), "", 21, 150, 30, 5, effect=OUTLINE),
        sprite("DayTag", (150, 18, -3), "todayTag", 34, 34, 6, atlas=W, active=False)])
    # The row is the radio button: its light is the check mark; a press selects the activity.
    root = t["OneWeekHuoDongDay"]["root"]
    root["components"][1:1] = [
        {"type": "UIToggle", "checkSprite": {"ref": "On"}, "value": False},
        {"type": "UIButtonMessage", "functionName": "OnPanelClick", "target": {"ref": "."}}]
    t["OneTimedNotice"] = panel("OneTimedNotice", 90, (460, 260), {
        "labels": ["Text1", "Text2"]}, [
        sprite("Bg", (0, 0, 0), "panel_bg", 460, 260, 1, atlas=H, sliced=True),
        label("Text1", (0, 60, -1), "MSG_WEEKLY_NOTICE_1", 22, 400, 60, 6, color=GOLD, effect=OUTLINE),
        label("Text2", (0, -10, -1), "MSG_WEEKLY_NOTICE_2", 18, 400, 70, 6, color=CREAM, effect=OUTLINE),
        button("Close", (0, -90, -2), "MSG_WEEKLY_OK", "Close", 140, 46)])
    return t


NAMES = {1: ("世界BOSS", "World boss"), 2: ("全民缉凶", "All-server hunt"), 3: ("联盟战", "Alliance war"),
         4: ("竞标", "Bidding"), 5: ("武者大会", "Tournament"), 6: ("联盟战", "Alliance war"),
         7: ("国战", "Country war")}
# The time texts: their first eight characters are a caption the current activity's line leaves out.
TIMES = {1: ("开启时间为每周一20:00-20:40）", "Opening Mondays 20:00-20:40)"),
         2: ("开启时间为每周二21:00-22:00）", "Opening Tuesdays 21:00-22:00)"),
         3: ("开启时间为每周三20:00-21:00）", "Opening Wednesdays 20:00-21:00)"),
         4: ("开启时间为每周四12:00-21:00）", "Opening Thursdays 12:00-21:00)"),
         5: ("开启时间为每周五全天进行中）", "Opening Fridays all day)"),
         6: ("开启时间为每周六20:00-21:00）", "Opening Saturdays 20:00-21:00)"),
         7: ("开启时间为每周日21:00-22:00）", "Opening Sundays 21:00-22:00)")}
TEXTS = {
    "MSG_WEEKLY_TITLE": ("每周活动", "Weekly events"),
    "MSG_WEEKLY_TAG_TODAY": ("今日", "Today"),
    "MSG_WEEKLY_TAG_TOMORROW": ("明日", "Tomorrow"),
    "MSG_WEEKLY_GO": ("前往", "Go"),
    "MSG_WEEKLY_OK": ("确定", "OK"),
    "MSG_WEEKLY_NOTICE_1": ("竞标进行中", "The bidding is on"),
    "MSG_WEEKLY_NOTICE_2": ("今日可参与联盟竞标", "Your alliance may bid today"),
    "MSG_MAIN_WEEKLY_ENTRY": ("周历", "Weekly"),
    "_ugPr": ("即将开启", "Starts soon"),
    "_59X_": ("进行中", "Running now"),
    "_WalQ": ("今日开启", "Today"),
    "_iwtL": ("活动尚未开启", "The event is not running now"),
    "_4qZn": ("该功能尚未开放", "This feature is not open yet"),
    "_9fid": ("20级开启武者大会", "The tournament opens at level 20"),
    "_Ff4n": ("20级开启国战", "The country war opens at level 20"),
    "_fvBU": ("20级开启联盟战", "The alliance war opens at level 20"),
    "_A0ad": ("世界BOSS降临！全服玩家共同挑战，按伤害排名发放奖励。",
              "The world boss descends! Fight it with the whole server; rewards go by damage rank."),
    "_iACd": ("全民缉凶：追捕凶徒，按积分排名领取奖励。",
              "All-server hunt: track the outlaw down; rewards go by points rank."),
    "_mDl4": ("联盟竞标：盟主出价竞拍城池，价高者得。",
              "Alliance bidding: leaders bid for the cities; the highest bid wins."),
    "_crdX": ("武者大会：报名参加，逐轮淘汰，决出最强武者。",
              "Tournament: sign up and fight round by round to find the strongest."),
    "_fHju": ("全天进行，请留意各轮开始时间", "It runs all day: mind each round's start"),
    "_RJnR": ("国战：东西两国交战，争夺城池。", "Country war: east and west fight for the cities."),
    "_ZxwZ": ("击败敌军获得战功，战功越高奖励越丰厚。", "Beat enemies for merit: more merit brings better rewards."),
    "_icPb": ("参与即可获得奖励。", "Everyone who takes part is rewarded."),
    "_g4dJ": ("联盟战：联盟之间攻城略地，胜者获得丰厚奖励。",
              "Alliance war: alliances take each other's ground; the winners are richly rewarded."),
    "_bGwH": ("竞标尚未开始", "The bidding has not started"),
    "_KTi4": ("竞标于每周四开启，请届时参与", "The bidding opens on Thursdays; come back then"),
}
# The target race's reward views and calendar.
TEXTS.update({
    "MSG_DABIAO_ENTRY": ("冲榜", "Race"),
    "MSG_DABIAO_PREVIEW": ("预览", "View"),
    "MSG_DABIAO_OWN_RANK": ("排名", "Rank"),
    "MSG_DABIAO_CLAIM": ("领取", "Claim"),
    "MSG_DABIAO_TIER1": ("第一名", "1st"),
    "MSG_DABIAO_TIER2": ("第二名", "2nd"),
    "MSG_DABIAO_TIER3": ("第三名", "3rd"),
    "MSG_DABIAO_TIER4": ("4-20名", "4th-20th"),
    "MSG_DABIAO_TIER5": ("21-50名", "21st-50th"),
    "_hvPy": ("档位", "Tier "),
    "_tnUs": ("未达成", "Not reached"),
    "_66s8": ("奖励已全部领取", "All rewards claimed"),
    "_qmbE": ("可领取", "Ready to claim"),
    "_lA8p": ("尚未达成目标", "The target is not reached yet"),
    "_srDf": ("{0}月{1}日", "{0}/{1}"),
})
header, rows = table_io.read("ST_DaBiaoReward")
for row in rows:
    n = int(row[0])
    TEXTS["MSG_DABIAO_RANK_PERSONAL_TYPE_%d" % n] = (row[1] + "个人奖励", "Personal rewards: race %d" % n)
for n in range(1, 8):
    TEXTS["MSG_MAIN_WEEKHUODONG%d" % n] = NAMES[n]
    TEXTS["MSG_HUODONG_PRE_TIMETIPS_0%d" % n] = TIMES[n]


def main():
    atlas()
    picture("previewBg.png", 480, 390, preview_bg)
    write_templates(OUT, templates())
    table_io.put_texts(TEXTS)


if __name__ == "__main__":
    main()
