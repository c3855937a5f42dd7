#!/usr/bin/env python3
"""Writes the alliance's UI templates (content/packages/Interface/alliance/): the alliance list PanelAllyList with its
rows OneAllyRow and the creation panel OneAllyFlagRow, the main panel PanelAllyMain with its member rows
OneAllyMemberRow, the applications PanelAllyApplications with OneApplyRow, the confirmation PanelAllyConfirm, the
contact editor PanelAllyContactEdit and the log PanelAllyLogs with OneAllyLogRow; and adds the alliance button to
the main screen's MainCityPanel. Deterministic; run it again after a change here."""
import json
import os
import sys

from widget_parts import (CITY, city_button, clicker, grid, label, node, panel, put_children, sprite, texture,
                          write_templates)

HERE = os.path.dirname(__file__)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../content/packages/Interface/alliance")
H = "HomeUi"
GOLD, CREAM, BROWN, GREY = "FFE6A0", "FFEBC8", "5A3A1A", "B0A090"
T = {}


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def text_button(name, pos, caption, function, w, h, depth, spr="button", active=True, children=None):
    return hs(name, pos, spr, w, h, depth, sliced=True, extra=clicker(w, h, function), active=active,
              children=[label(name + "Text", (0, 0, -1), caption, 20, w - 10, h - 10, depth + 1,
                              effect="3A1408", color=GOLD)] + (children or []))


def dot(pos, depth):
    return hs("Dot", pos, "red_dot", 18, 18, depth, active=False)


def close_button(pos, depth):
    return hs("CloseButton", pos, "button", 48, 48, depth, sliced=True, extra=clicker(48, 48, "Close"),
              children=[label("X", (0, 0, -1), "X", 26, 40, 40, depth + 1, effect="3A1408")])


def frame(w, h, title, depth=2):
    return [hs("Dim", (0, 0, 2), "panel_bg", 1400, 900, 0, sliced=True, color="000000A0",
               extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}]),
            hs("Bg", (0, 0, 1), "panel_bg", w, h, depth, sliced=True),
            hs("TitlePlate", (0, h // 2 - 26, 0), "strip", 320, 46, depth + 2, sliced=True,
               children=[label("Title", (0, 0, -1), title, 26, 300, 36, depth + 3, effect="3A1408",
                               color=GOLD)])]


def input_box(name, pos, w, h, depth, limit, hint=""):
    return node(name, pos, [{"type": "UISprite", "atlas": H, "sprite": "bar_bg", "spriteType": "Sliced", "width": w,
                             "height": h, "depth": depth},
                            {"type": "BoxCollider", "size": [w, h, 0]},
                            {"type": "UIInput", "label": name + "/Text", "maxChars": limit}],
                [label("Text", (0, 0, -1), hint, 20, w - 16, h - 8, depth + 1, align="Left", color=CREAM)])


def scroll_list(name, pos, w, h, cell_h, depth, sorted_=False):
    g = grid("Rows", (0, h // 2 - cell_h // 2, 0), cell_w=w, cell_h=cell_h, vertical=True)
    if sorted_:
        g["components"][0]["sorted"] = True
    return node(name, pos, [{"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
                            {"type": "UIScrollView", "movement": "Vertical"}], [g])


def caption(name, pos, text, w=110):
    return label(name, pos, text, 18, w, 24, 8, align="Left", color=GREY)


# ---------------- the alliance list and creation ----------------
T["PanelAllyList"] = panel("PanelAllyList", 50, (960, 640), {}, frame(920, 600, "MSG_ALLY_LIST_TITLE") + [
    hs("ListPlate", (-170, -20, 0), "bar_bg", 560, 500, 4, sliced=True),
    label("HeadRank", (-405, 205, -1), "MSG_ALLY_HEAD_RANK", 16, 60, 22, 8, color=GREY),
    label("HeadName", (-300, 205, -1), "MSG_ALLY_HEAD_NAME", 16, 140, 22, 8, color=GREY),
    label("HeadLeader", (-170, 205, -1), "MSG_ALLY_HEAD_LEADER", 16, 120, 22, 8, color=GREY),
    label("HeadLevel", (-75, 205, -1), "MSG_ALLY_HEAD_LEVEL", 16, 60, 22, 8, color=GREY),
    label("HeadMembers", (-10, 205, -1), "MSG_ALLY_HEAD_MEMBERS", 16, 70, 22, 8, color=GREY),
    label("HeadJoin", (70, 205, -1), "MSG_ALLY_HEAD_JOIN", 16, 90, 22, 8, color=GREY),
    scroll_list("List", (-170, -40, -1), 540, 440, 56, 52, sorted_=True),
    label("Empty", (-170, 0, -1), "MSG_ALLY_LIST_EMPTY", 20, 400, 30, 8, color=GREY, active=False),
    node("Detail", (290, 40, -1), children=[
        hs("DetailPlate", (0, -20, 1), "bar_bg", 300, 400, 4, sliced=True),
        texture("Flag", (0, 110, 0), 110, 110, 9),
        label("Name", (0, 30, -1), "", 24, 280, 32, 10, effect="3A1408", color=GOLD),
        caption("LeaderCaption", (-80, -10, -1), "MSG_ALLY_LEADER"),
        label("Leader", (50, -10, -1), "", 18, 160, 24, 10, align="Left", color=CREAM),
        label("Notice", (0, -90, -1), "", 16, 260, 100, 10, align="Left", color=CREAM),
    ]),
    text_button("Join", (220, -230, -2), "MSG_ALLY_JOIN", "Join", 130, 50, 12),
    text_button("Card", (360, -230, -2), "MSG_ALLY_CARD", "Card", 130, 50, 12, spr="button_blue"),
    text_button("Create", (290, -170, -2), "MSG_ALLY_CREATE", "OpenCreate", 200, 50, 12),
    close_button((430, 270, -3), 20),
])

T["OneAllyRow"] = panel("OneAllyRow", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 530, 50, 1, sliced=True, extra=clicker(530, 50, "OnClick")),
    hs("Selected", (0, 0, 0), "strip", 534, 54, 2, sliced=True, color="FFD27080", active=False),
    label("Rank", (-235, 0, -1), "", 18, 50, 24, 4, color=GOLD),
    label("Name", (-130, 0, -1), "", 18, 140, 24, 4, color=CREAM),
    label("Leader", (0, 0, -1), "", 16, 120, 24, 4, color=CREAM),
    label("Level", (95, 0, -1), "", 18, 50, 24, 4, color=CREAM),
    label("Members", (160, 0, -1), "", 16, 70, 24, 4, color=CREAM),
    label("Join", (235, 0, -1), "", 14, 80, 24, 4, color=GREY),
], cell=True)

T["OneAllyFlagRow"] = panel("OneAllyFlagRow", 80, (960, 640), {}, frame(560, 460, "MSG_ALLY_CREATE_TITLE", 3) + [
    caption("NameCaption", (-200, 130, -1), "MSG_ALLY_NAME_CAPTION"),
    # Longer than a name may be: the panel's own rule tells a name that is too long.
    input_box("NameInput", (40, 130, -1), 320, 46, 10, 16),
    caption("NoticeCaption", (-200, 70, -1), "MSG_ALLY_NOTICE_CAPTION"),
    input_box("NoticeInput", (40, 70, -1), 320, 46, 10, 60),
    hs("FlagPlate", (0, -30, 0), "plate", 150, 130, 6, sliced=True),
    texture("Flag", (0, -30, -1), 100, 100, 9),
    text_button("PrevFlag", (-120, -30, -2), "<", "PrevFlag", 50, 50, 12),
    text_button("NextFlag", (120, -30, -2), ">", "NextFlag", 50, 50, 12),
    label("FlagNumber", (0, -110, -1), "", 18, 200, 24, 10, color=CREAM),
    label("StyleNumber", (0, -136, -1), "", 14, 200, 20, 10, color=GREY, active=False),
    hs("Diamond", (-60, -175, -1), "diamond", 34, 34, 10),
    label("Cost", (-10, -175, -1), "500", 22, 80, 30, 10, align="Left", color=GOLD),
    text_button("Create", (120, -175, -2), "MSG_ALLY_CREATE", "OnCreate", 150, 50, 12),
    close_button((250, 200, -3), 20),
])

# ---------------- the main panel ----------------
HEADERS = [("Header1", -150, "MSG_ALLY_HEAD_LEVEL"), ("Header2", -60, "MSG_ALLY_HEAD_POSITION"),
           ("Header3", 30, "MSG_ALLY_HEAD_WEEK"), ("Header4", 120, "MSG_ALLY_HEAD_TOTAL"),
           ("Header5", 210, "MSG_ALLY_HEAD_POWER"), ("Header6", 310, "MSG_ALLY_HEAD_ONLINE")]
headers = [hs(name, (x, 0, 0), "strip", 86, 34, 8, sliced=True, extra=clicker(86, 34, "SortHeader" + name[-1]),
              children=[label(name + "Text", (-8, 0, -1), text, 15, 70, 24, 9, color=GOLD),
                        hs("Arrow", (34, 0, -1), "star", 12, 12, 10)])
           for name, x, text in HEADERS]
banner = node("Banner", (0, 190, -1), children=[
    hs("BannerPlate", (0, 0, 1), "bar_bg", 900, 130, 4, sliced=True),
    texture("Bar", (0, 0, 0.5), 896, 126, 5),
    texture("FlagFrame", (-390, 0, 0.2), 112, 112, 7),
    texture("Flag", (-390, 0, 0), 100, 100, 8),
    label("Name", (-200, 36, -1), "", 24, 240, 30, 9, align="Left", effect="3A1408", color=GOLD),
    caption("LevelCaption", (-265, 0, -1), "MSG_ALLY_LEVEL"),
    label("Level", (-220, 0, -1), "", 18, 60, 24, 9, align="Left", color=CREAM),
    caption("MembersCaption", (-115, 0, -1), "MSG_ALLY_MEMBERS"),
    label("Members", (-60, 0, -1), "", 18, 80, 24, 9, align="Left", color=CREAM),
    caption("LeaderCaption", (-265, -34, -1), "MSG_ALLY_LEADER"),
    label("Leader", (-180, -34, -1), "", 18, 140, 24, 9, align="Left", color=CREAM),
    caption("ProgressCaption", (-35, -34, -1), "MSG_ALLY_PROGRESS"),
    label("Progress", (30, -34, -1), "", 18, 100, 24, 9, align="Left", color=CREAM),
    caption("NoticeCaption", (115, 40, -1), "MSG_ALLY_INNER_NOTICE"),
    label("InnerNotice", (160, 12, -1), "", 16, 200, 30, 9, align="Left", color=CREAM),
    caption("QQCaption", (90, -20, -1), "MSG_ALLY_QQ", 60),
    label("QQ", (180, -20, -1), "", 16, 120, 22, 9, align="Left", color=CREAM),
    caption("WXCaption", (90, -46, -1), "MSG_ALLY_WX", 60),
    label("WX", (180, -46, -1), "", 16, 120, 22, 9, align="Left", color=CREAM),
    text_button("Contacts", (310, 30, -2), "MSG_ALLY_CONTACTS", "OpenContacts", 120, 42, 12),
    text_button("Logs", (310, -20, -2), "MSG_ALLY_LOGS", "OpenLogs", 120, 42, 12, spr="button_blue"),
    hs("Leave", (420, 5, -2), "button", 70, 92, 12, sliced=True, extra=clicker(70, 92, "Leave"),
       children=[label("Caption", (0, 0, -1), "MSG_ALLY_LEAVE", 18, 60, 80, 13, effect="3A1408", color=GOLD)]),
])
members_page = node("Members", (0, -70, -1), children=[
    node("Headers", (0, 125, 0), children=[
        label("NameHead", (-330, 0, -1), "MSG_ALLY_HEAD_NAME", 15, 140, 24, 9, color=GREY)] + headers),
    scroll_list("List", (0, -45, -1), 880, 300, 44, 52),
    text_button("Applications", (-360, -215, -2), "MSG_ALLY_APPLICATIONS", "OpenApplications", 150, 44, 12,
                children=[dot((66, 16, -2), 15)]),
    text_button("Notice", (-200, -215, -2), "MSG_ALLY_NOTICE_BUTTON", "OpenNotice", 130, 44, 12, spr="button_blue"),
    text_button("Rename", (-60, -215, -2), "MSG_ALLY_RENAME", "OpenRename", 130, 44, 12, spr="button_blue"),
    text_button("Takeover", (100, -215, -2), "MSG_ALLY_TAKEOVER", "Takeover", 150, 44, 12, spr="button_blue"),
])
def card(name, x, text, function, icon):
    # An activity card: its picture (a texture the panel loads, or a badge sprite), caption and badge.
    picture = texture("Icon", (0, 20, -1), 96, 96, 7) if icon == "texture" else hs("Icon", (0, 20, -1), icon, 90, 90, 7)
    return hs(name, (x, 0, 0), "bar_bg", 160, 200, 6, sliced=True, extra=clicker(160, 200, function),
              children=[picture, label("Caption", (0, -70, -1), text, 22, 150, 30, 8, effect="3A1408", color=GOLD),
                        dot((64, 84, -2), 10)])


ACTIVITIES = [("Boss", -270, "MSG_ALLY_BOSS", "OpenBoss"), ("Skill", -90, "MSG_ALLY_SKILL", "OpenSkill"),
              ("Quest", 90, "MSG_ALLY_QUEST", "OnClickDailyQuest"), ("Shop", 270, "MSG_ALLY_SHOP", "OpenShop")]
activities_page = node("Activities", (0, -70, -1), active=False, children=[
    card(name, x, text, function, "texture") for name, x, text, function in ACTIVITIES] + [
    grid("Cells", (-285, -170, 0), cell_w=190),
])
EVENTS = [("War", -200, "MSG_ALLY_WAR", "OpenWar", "fight"), ("King", 0, "MSG_ALLY_KING", "OpenKing", "badge"),
          ("CountryWar", 200, "MSG_ALLY_COUNTRY_WAR", "OpenCountryWar", "east")]
events_page = node("Events", (0, -70, -1), active=False, children=[
    card(name, x, text, function, icon) for name, x, text, function, icon in EVENTS] + [
    # The three held-city slots (OneAllyWarCity rows, made by the panel).
    label("CitiesTitle", (0, -124, -1), "MSG_ALLYWAR_CITIES", 18, 300, 24, 8, effect="3A1408", color=GOLD),
    node("Cities", (0, -180, -1)),
])
T["PanelAllyMain"] = panel("PanelAllyMain", 50, (960, 640), {}, frame(940, 620, "MSG_ALLY_MAIN_TITLE") + [
    banner,
    node("Tabs", (-300, 102, -1), children=[
        hs("MembersTab", (0, 0, 0), "button", 150, 40, 10, sliced=True, extra=clicker(150, 40, "PageMembers"),
           children=[label("Text", (0, 0, -1), "MSG_ALLY_TAB_MEMBERS", 20, 140, 30, 11, effect="3A1408",
                           color=GOLD),
                     hs("On", (0, -22, -1), "bar_fill", 140, 6, 12), dot((66, 14, -2), 13)]),
        hs("ActivitiesTab", (170, 0, 0), "button", 150, 40, 10, sliced=True,
           extra=clicker(150, 40, "PageActivities"),
           children=[label("Text", (0, 0, -1), "MSG_ALLY_TAB_ACTIVITIES", 20, 140, 30, 11, effect="3A1408",
                           color=GOLD),
                     hs("On", (0, -22, -1), "bar_fill", 140, 6, 12, active=False), dot((66, 14, -2), 13)]),
        hs("EventsTab", (340, 0, 0), "button", 150, 40, 10, sliced=True, extra=clicker(150, 40, "PageEvents"),
           children=[label("Text", (0, 0, -1), "MSG_ALLY_TAB_EVENTS", 20, 140, 30, 11, effect="3A1408",
                           color=GOLD),
                     hs("On", (0, -22, -1), "bar_fill", 140, 6, 12, active=False)]),
        hs("RankingTab", (510, 0, 0), "button", 150, 40, 10, sliced=True, extra=clicker(150, 40, "PressRankingTab"),
           children=[label("Text", (0, 0, -1), "MSG_ALLY_TAB_RANKING", 20, 140, 30, 11, effect="3A1408",
                           color=GOLD)]),
    ]),
    texture("TitleStrip", (0, 284, 0.5), 900, 60, 3),
    members_page,
    activities_page,
    events_page,
    close_button((440, 280, -3), 30),
])

T["OneAllyMemberRow"] = panel("OneAllyMemberRow", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 870, 40, 1, sliced=True, extra=clicker(870, 40, "OnClick")),
    hs("Shade", (0, 0, 0), "bar_bg", 870, 40, 2, sliced=True, color="FFFFFF40", active=False),
    hs("Selected", (0, 0, 0), "strip", 874, 44, 3, sliced=True, active=False),
    label("Name", (-330, 0, -1), "", 17, 170, 24, 5),
    label("Level", (-150, 0, -1), "", 17, 60, 24, 5),
    label("Position", (-60, 0, -1), "", 17, 80, 24, 5),
    label("StatA", (30, 0, -1), "", 17, 80, 24, 5),
    label("StatB", (120, 0, -1), "", 17, 80, 24, 5),
    label("StatC", (210, 0, -1), "", 17, 80, 24, 5),
    label("Online", (310, 0, -1), "", 15, 100, 24, 5),
], cell=True)

# ---------------- applications, confirmation, contacts, log ----------------
T["PanelAllyApplications"] = panel("PanelAllyApplications", 80, (960, 640), {}, frame(700, 500,
                                                                                      "MSG_ALLY_APPLICATIONS") + [
    hs("AutoAccept", (-240, 180, -1), "check_bg", 34, 34, 8, extra=clicker(200, 40, "ToggleAutoAccept"),
       children=[hs("On", (0, 0, -1), "check", 30, 30, 9, active=False),
                 label("Caption", (90, 0, -1), "MSG_ALLY_AUTO_ACCEPT", 18, 140, 24, 9, align="Left", color=CREAM)]),
    scroll_list("List", (0, -20, -1), 660, 330, 60, 82),
    text_button("RefuseAll", (0, -210, -2), "MSG_ALLY_REFUSE_ALL", "RefuseAll", 160, 46, 12),
    close_button((320, 220, -3), 20),
])
T["OneApplyRow"] = panel("OneApplyRow", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 650, 56, 1, sliced=True),
    label("Name", (-230, 10, -1), "", 18, 160, 24, 5, align="Left", color=CREAM),
    label("Vip", (-230, -14, -1), "", 14, 160, 20, 5, align="Left", color=GOLD),
    label("Level", (-90, 0, -1), "", 17, 60, 24, 5, color=CREAM),
    label("Power", (0, 0, -1), "", 17, 90, 24, 5, color=CREAM),
    label("Camp", (90, 0, -1), "", 17, 70, 24, 5, color=CREAM),
    text_button("Accept", (190, 0, -2), "MSG_ALLY_ACCEPT", "OnAccept", 90, 40, 8),
    text_button("Refuse", (280, 0, -2), "MSG_ALLY_REFUSE", "OnRefuse", 80, 40, 8, spr="button_blue"),
], cell=True)
T["PanelAllyConfirm"] = panel("PanelAllyConfirm", 120, (960, 640), {}, frame(480, 300, "") + [
    label("Text", (0, 10, -1), "", 20, 420, 120, 8, color=CREAM),
    text_button("Ok", (-90, -100, -2), "MSG_BOX_OK", "Ok", 140, 48, 12),
    text_button("Cancel", (90, -100, -2), "MSG_BOX_CANCEL", "Close", 140, 48, 12, spr="button_blue"),
])
T["PanelAllyContactEdit"] = panel("PanelAllyContactEdit", 100, (960, 640), {}, frame(560, 440, "MSG_ALLY_CONTACTS") + [
    caption("NoticeCaption", (-220, 120, -1), "MSG_ALLY_INNER_NOTICE"),
    input_box("NoticeInput", (40, 100, -1), 360, 90, 10, 60),
    label("Counter", (180, 40, -1), "0/60", 16, 100, 22, 10, align="Right", color=GREY),
    caption("WXCaption", (-220, -10, -1), "MSG_ALLY_WX"),
    input_box("WXInput", (40, -10, -1), 360, 46, 10, 20),
    caption("QQCaption", (-220, -70, -1), "MSG_ALLY_QQ"),
    input_box("QQInput", (40, -70, -1), 360, 46, 10, 20),
    text_button("Submit", (-90, -160, -2), "MSG_BOX_OK", "Submit", 140, 48, 12),
    text_button("Cancel", (90, -160, -2), "MSG_BOX_CANCEL", "Close", 140, 48, 12, spr="button_blue"),
    close_button((250, 190, -3), 20),
], tick=10)
T["PanelAllyLogs"] = panel("PanelAllyLogs", 100, (960, 640), {}, frame(640, 500, "MSG_ALLY_LOGS") + [
    scroll_list("List", (0, -20, -1), 600, 390, 40, 102, sorted_=True),
    close_button((290, 220, -3), 20),
])
T["OneAllyLogRow"] = panel("OneAllyLogRow", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 590, 36, 1, sliced=True),
    label("Date", (-230, 0, -1), "", 16, 120, 22, 5, color=GOLD),
    label("Text", (70, 0, -1), "", 16, 440, 22, 5, align="Left", color=CREAM),
], cell=True)

# ---------------- the boss chain and its damage rewards ----------------
def filled_bar(name, pos, w, h, depth):
    bar = hs(name, pos, "bar_fill", w, h, depth)
    bar["components"][0].update({"spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 1})
    return bar


def mark_claimed(name, pos, depth, active=False):
    return hs(name, pos, "strip", 120, 44, depth, sliced=True, color="80FF80FF", active=active,
              children=[hs("Tick", (-38, 0, -1), "check", 30, 30, depth + 1),
                        label("Text", (14, 0, -1), "MSG_ALLY_CLAIMED", 18, 80, 26, depth + 1, color=GOLD)])


T["PanelAllyBoss"] = panel("PanelAllyBoss", 60, (960, 640), {}, frame(940, 620, "MSG_ALLY_BOSS") + [
    hs("ListPlate", (-340, -20, 0), "bar_bg", 230, 520, 4, sliced=True),
    scroll_list("List", (-340, -20, -1), 220, 510, 104, 62),
    hs("StagePlate", (120, 70, 0), "plate", 660, 340, 4, sliced=True, color="5A4030FF"),
    texture("Map", (120, 70, -1), 650, 330, 5),
    node("Detail", (120, 0, -2), children=[
        hs("PictureFrame", (-190, 80, 1), "head_frame", 196, 196, 7, sliced=True),
        texture("Picture", (-190, 80, 0), 180, 180, 8),
        hs("RoleType", (-30, 200, 0), "type1", 28, 28, 9),
        label("Name", (60, 200, 0), "", 28, 150, 36, 9, align="Left", effect="3A1408", color=GOLD),
        label("Role", (240, 200, 0), "", 18, 90, 26, 9, color=CREAM),
        hs("DescPlate", (120, 130, 1), "bar_bg", 330, 70, 6, sliced=True, color="FFFFFFC0"),
        label("Desc", (120, 130, 0), "", 17, 310, 60, 9, align="Left", color=CREAM),
        caption("HpCaption", (-40, 62, 0), "MSG_ALLY_BOSS_HP", 80),
        hs("HpBack", (140, 62, 1), "bar_bg", 300, 26, 7, sliced=True),
        filled_bar("HpBar", (140, 62, 0), 294, 20, 8),
        label("Hp", (140, 62, -1), "", 17, 200, 22, 10, effect="1A3A10", color="FFFFFF"),
        caption("AttemptsCaption", (-40, 20, 0), "MSG_ALLY_BOSS_ATTEMPTS", 120),
        label("Attempts", (100, 20, 0), "", 20, 80, 26, 9, align="Left", color=GOLD),
        hs("RewardPlate", (-20, -175, 1), "bar_bg", 560, 150, 6, sliced=True),
        label("RewardsCaption", (-230, -115, 0), "MSG_ALLY_BOSS_KILL_REWARD", 18, 140, 24, 9, color=GOLD),
        grid("Rewards", (-220, -185, 0), cell_w=104),
        text_button("KillReward", (190, -150, -1), "MSG_ALLY_BOSS_CLAIM", "PanelAllyBoss.ClaimKillReward", 140, 48,
                    12),
        mark_claimed("Claimed", (190, -150, -1), 12),
        text_button("Challenge", (190, -210, -1), "MSG_ALLY_BOSS_CHALLENGE", "PanelAllyBoss.Challenge", 160, 52, 12),
    ]),
    text_button("DamageRewards", (-110, -275, -2), "MSG_ALLY_BOSS_DAMAGE_REWARDS", "PanelAllyBoss.OpenDamageRewards",
                170, 46, 12, children=[dot((76, 16, -2), 15)]),
    text_button("Ranking", (80, -275, -2), "MSG_ALLY_BOSS_RANKING", "PanelAllyBoss.ShowDamageRanking", 170, 46, 12,
                spr="button_blue"),
    text_button("Rules", (360, 280, -3), "?", "PanelAllyBoss.ShowRules", 48, 48, 30, spr="button_blue"),
    close_button((440, 280, -3), 30),
], tick=10)

T["OneAllyBossCheckbox"] = panel("OneAllyBossCheckbox", 0, (210, 96), {}, [
    hs("Frame", (0, 0, 1), "strip", 210, 96, 1, sliced=True),
    hs("On", (0, 0, 0), "strip", 214, 100, 2, sliced=True, color="FFD27080"),
    hs("HeadFrame", (-62, 0, 0), "head_frame", 80, 80, 3, sliced=True),
    texture("Head", (-62, 0, -1), 72, 72, 4),
    label("Name", (36, 12, -1), "", 20, 110, 28, 5, color="DFAA98"),
    hs("State", (36, -20, -2), "locked", 40, 40, 6, active=False),
    dot((92, 36, -2), 7),
], cell=True)
T["OneAllyBossCheckbox"]["root"]["components"].insert(
    1, {"type": "UIToggle", "checkSprite": {"ref": "On"}, "optionCanBeNone": False})

T["PanelAllyBossDamageReward"] = panel("PanelAllyBossDamageReward", 110, (960, 640), {}, frame(720, 540,
                                                                                          "MSG_ALLY_BOSS_DAMAGE_REWARDS") + [
    caption("DamageCaption", (-250, 205, -1), "MSG_ALLY_BOSS_MY_DAMAGE", 140),
    label("Damage", (-120, 205, -1), "", 20, 160, 26, 8, align="Left", color=GOLD),
    scroll_list("List", (0, -10, -1), 680, 360, 120, 112),
    text_button("ClaimAll", (0, -230, -2), "MSG_ALLY_BOSS_CLAIM_ALL", "PanelAllyBossDamageReward.ClaimAll", 170, 48,
                12, active=False),
    close_button((340, 240, -3), 20),
])
T["OneAllyBossReward"] = panel("OneAllyBossReward", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 670, 112, 1, sliced=True),
    caption("ThresholdCaption", (-290, 30, -1), "MSG_ALLY_BOSS_THRESHOLD", 100),
    label("Threshold", (-235, -6, -1), "", 22, 110, 28, 5, color=GOLD),
    grid("Rewards", (-120, 0, -1), cell_w=100),
    text_button("Claim", (260, 0, -2), "MSG_ALLY_BOSS_CLAIM", "OneAllyBossReward.Claim", 120, 46, 8),
    mark_claimed("Claimed", (260, 0, -2), 8),
], cell=True)

# ---------------- skills and quests ----------------
T["PanelAllySkill"] = panel("PanelAllySkill", 60, (960, 640), {}, frame(940, 620, "MSG_ALLY_SKILL") + [
    hs("SkillPlate", (-230, 40, 0), "bar_bg", 420, 300, 4, sliced=True),
    node("Skills", (-380, 110, -1), [{"type": "UIGrid", "cellWidth": 100, "cellHeight": 130, "maxPerLine": 4}]),
    node("Detail", (230, 40, -1), children=[
        hs("DetailPlate", (0, 0, 1), "bar_bg", 420, 300, 4, sliced=True),
        hs("IconFrame", (-150, 90, 0), "kuang5", 90, 90, 8, sliced=True),
        texture("Icon", (-150, 90, -1), 80, 80, 9),
        label("Title", (10, 110, -1), "", 26, 200, 32, 10, align="Left", effect="3A1408", color=GOLD),
        label("Level", (10, 74, -1), "", 18, 200, 24, 10, align="Left", color=CREAM),
        label("Kind", (10, 46, -1), "", 16, 220, 22, 10, align="Left", color=GREY),
        caption("CurrentCaption", (-180, 5, -1), "MSG_ALLY_SKILL_CURRENT", 120),
        label("Current", (-40, 5, -1), "", 18, 180, 24, 10, align="Left", color=CREAM),
        caption("NextCaption", (-180, -25, -1), "MSG_ALLY_SKILL_NEXT", 120),
        label("Next", (-40, -25, -1), "", 18, 180, 24, 10, align="Left", color=CREAM),
        label("NeedPlayer", (0, -62, -1), "", 16, 380, 22, 10, color=CREAM),
        label("NeedAlly", (0, -86, -1), "", 16, 380, 22, 10, color=CREAM),
        label("AllyLevel", (0, -110, -1), "", 15, 380, 22, 10, color=GREY),
        label("Name", (0, 140, -1), "", 14, 10, 10, 10, active=False),
        label("Summary", (0, 140, -1), "", 14, 10, 10, 10, active=False),
    ]),
    node("ExpLine", (0, -150, -1), children=[
        hs("ExpBack", (0, 0, 1), "bar_bg", 450, 40, 6, sliced=True),
    ]),
    label("ExpCaption", (-300, -150, -1), "MSG_ALLY_SKILL_EXP", 18, 90, 26, 9, color=GREY),
    hs("ContributionPlate", (-330, -215, 0), "bar_bg", 200, 40, 5, sliced=True),
    texture("ContributionIcon", (-400, -215, -1), 40, 40, 8),
    label("Contribution", (-320, -215, -1), "", 18, 120, 26, 9, align="Left", color=GOLD),
    hs("MoneyPlate", (-330, -260, 0), "bar_bg", 200, 40, 5, sliced=True),
    hs("Coin", (-400, -260, -1), "coin", 32, 32, 8),
    label("Money", (-320, -260, -1), "", 18, 120, 26, 9, align="Left", color=GOLD),
    text_button("TrainContribution", (-110, -238, -2), "MSG_ALLY_SKILL_TRAIN_CONTRIBUTION",
                "PanelAllySkill.TrainWithContribution", 150, 50, 12),
    text_button("TrainOnce", (50, -238, -2), "MSG_ALLY_SKILL_TRAIN_ONCE", "PanelAllySkill.TrainOnce", 150, 50, 12,
                spr="button_blue"),
    text_button("TrainTen", (210, -238, -2), "MSG_ALLY_SKILL_TRAIN_TEN", "PanelAllySkill.TrainTen", 150, 50, 12,
                spr="button_blue"),
    text_button("TrainMax", (370, -238, -2), "MSG_ALLY_SKILL_TRAIN_MAX", "PanelAllySkill.AskTrainMax", 150, 50, 12),
    close_button((440, 280, -3), 30),
])
# The experience bar grows by its scale: one unit wide and tall, as wide as the experience's share of 446.
exp_bar = hs("ExpBar", (-223, 0, -1), "bar_fill", 1, 1, 8)
exp_bar["components"][0]["pivot"] = "Left"
for child in T["PanelAllySkill"]["root"]["children"]:
    if child["name"] == "ExpLine":
        child["children"] += [exp_bar, label("Exp", (0, 0, -3), "", 18, 200, 26, 12, effect="1A3A10", color="FFFFFF")]

T["PanelAllyQuest"] = panel("PanelAllyQuest", 60, (960, 640), {}, frame(760, 560, "MSG_ALLY_QUEST") + [
    label("Remaining", (-250, 215, -1), "", 18, 240, 26, 8, align="Left", color=CREAM),
    scroll_list("List", (0, 0, -1), 700, 380, 100, 72),
    label("DoneToday", (0, 0, -2), "MSG_ALLY_QUEST_DONE_LABEL", 24, 500, 40, 9, color=GOLD, active=False),
    hs("Refresh", (200, -235, -2), "button", 220, 52, 12, sliced=True, extra=clicker(220, 52, "PanelAllyQuest.AskRefresh"),
       children=[label("Text", (-40, 0, -1), "MSG_ALLY_QUEST_REFRESH", 20, 110, 30, 13, effect="3A1408", color=GOLD),
                 hs("Coin", (30, 0, -1), "coin", 26, 26, 13),
                 label("Price", (82, 0, -1), "", 18, 64, 26, 13, align="Left", color="FFFFFF")]),
    close_button((360, 260, -3), 30),
])
T["OneAllyQuestInfo"] = panel("OneAllyQuestInfo", 0, None, {}, [
    hs("Back", (0, 0, 1), "bar_bg", 690, 92, 1, sliced=True),
    hs("Badge", (-300, 0, 0), "badge", 56, 56, 3),
    label("Name", (-80, 14, -1), "", 20, 360, 28, 5, align="Left", color=GOLD),
    label("Progress", (-80, -18, -1), "", 16, 360, 24, 5, align="Left", color=CREAM),
], cell=True)

# ---------------- the editors and the activity cells ----------------
T["PanelAllyNoticeEdit"] = panel("PanelAllyNoticeEdit", 100, (960, 640), {}, frame(560, 360, "MSG_ALLY_NOTICE_TITLE") + [
    input_box("NoticeInput", (0, 30, -1), 460, 120, 10, 60),
    text_button("Submit", (-90, -110, -2), "MSG_BOX_OK", "Submit", 140, 48, 12),
    text_button("Cancel", (90, -110, -2), "MSG_BOX_CANCEL", "Close", 140, 48, 12, spr="button_blue"),
    close_button((250, 150, -3), 20),
])
T["PanelAllyRename"] = panel("PanelAllyRename", 100, (960, 640), {}, frame(520, 300, "MSG_ALLY_RENAME_TITLE") + [
    caption("NameCaption", (-200, 20, -1), "MSG_ALLY_NAME_CAPTION"),
    input_box("NameInput", (40, 20, -1), 320, 46, 10, 16),
    text_button("Submit", (-90, -80, -2), "MSG_BOX_OK", "Submit", 140, 48, 12),
    text_button("Cancel", (90, -80, -2), "MSG_BOX_CANCEL", "Close", 140, 48, 12, spr="button_blue"),
    close_button((230, 120, -3), 20),
])
OFFICES = [hs("Office%d" % n, (-210 + 140 * ((n - 1) % 4), 90 - 70 * ((n - 1) // 4), 0), "strip", 130, 56, 8,
              sliced=True, extra=clicker(130, 56, "Choose%d" % n),
              children=[hs("On", (0, 0, 1), "strip", 134, 60, 7, sliced=True, color="FFD270C0", active=False),
                        label("Text", (0, 0, -1), "", 18, 120, 30, 9, color=GOLD)]) for n in range(1, 13)]
T["PanelAllyOfficeChooser"] = panel("PanelAllyOfficeChooser", 100, (960, 640), {},
                                    frame(640, 420, "MSG_ALLY_OFFICE_TITLE") + [
    node("Offices", (0, 10, -1), children=OFFICES),
    label("Hint", (0, -170, -1), "", 18, 560, 26, 9, color=CREAM),
    close_button((290, 180, -3), 20),
])
T["AllyActivityCell"] = panel("AllyActivityCell", 0, (180, 50), {}, [
    hs("Back", (0, 0, 1), "strip", 180, 50, 1, sliced=True),
    hs("Open", (-70, 0, 0), "badge", 30, 30, 3),
    label("Name", (15, 0, -1), "", 18, 130, 26, 4, color=GOLD),
], cell=True)
T["AllyActivityCell"]["root"]["components"].append(
    {"type": "UIButtonMessage", "functionName": "OnClick", "target": {"ref": "."}})

write_templates(OUT, T)

# The main screen's alliance button, at its place among the city's feature buttons.
put_children(CITY, [city_button("Alliance", "OpenAlliance", "MSG_MAIN_CITY_ALLIANCE", children=[
    {"name": "Dot", "position": [42, 16, 0], "active": False, "components": [
        {"type": "UISprite", "atlas": H, "sprite": "red_dot", "width": 18, "height": 18, "depth": 8}]}])])
