"""Writes the country war's templates (content/packages/Interface/pvp): the camp pop-up OneCountryWarSides (the
player's own camp and the other side by side with their emblems, a caption by the player's camp, the change of camp
and two closes), the field PanelCountryWarField (the scrolling map with its ground, camps and actor layer, the camps'
bars and captions, the minimap, the team grid, the join, line and revive areas, the overview, the end overlay, the
chat badge and the activity mark), its actor row OneCountryWarActor and the war activity PanelWarActivity; the
camps' base row 40001 of ST_Char (run make_general_tables.py after it) and the field's texts in ST_Localization
(rows of an earlier run are replaced). The panels bind their widgets through the behaviour's lists in the order given
here. Deterministic."""
import os

from template_parts import (CREAM, GOLD, behaviour, button, collider, grid, obj, save, sprite, text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface", "pvp")


def camp(name, x, caption):
    return obj(name, (x, 40, 0), [], [
        obj("Plate", (0, 0, 0), [sprite("panel_bg", 200, 170, 2, "Sliced")]),
        text("Side", (0, 62, 0), caption, 16, 4, 180, 24, GOLD),
        obj("Emblem", (0, 6, 0), [sprite("east", 64, 64, 5)]),
        text("Name", (0, -52, 0), "", 22, 5, 180, 30, CREAM),
    ])


# Between the player info (60) and the typed confirmation it opens (70).
save(OUT, "OneCountryWarSides", obj("OneCountryWarSides", (0, 0, 0), [
    {"type": "Panel", "depth": 65}, collider(960, 640),
    behaviour("OneCountryWarSides", labels=["Own/Name", "Other/Name", "Caption"],
              sprites=["Own/Emblem", "Other/Emblem"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 560, 400, 1, "Sliced")]),
    text("Title", (0, 168, 0), "MSG_COUNTRY_SIDES_TITLE", 24, 4, 320, 32, GOLD),
    camp("Own", -130, "MSG_COUNTRY_SIDES_OWN"),
    camp("Other", 130, "MSG_COUNTRY_SIDES_OTHER"),
    text("Caption", (0, -88, 0), "", 17, 4, 480, 48, CREAM),
    button("ChangeButton", (-90, -160, 0), "OpenChangeSide", "MSG_PLAYER_INFO_SIDE", 150, 46, 20, depth=6),
    button("CloseButton", (90, -160, 0), "Close", "MSG_BOX_CLOSE", 130, 46, 20, depth=6),
    button("CornerClose", (250, 170, 0), "CloseSides", "X", 50, 44, 20, depth=6),
]))


# ---------------- the field ----------------
RED, GREEN = "FF5A4A", "6AD85A"
FIELD = "PanelCountryWarField"


def bar(name, pos, colour, depth):
    # The bar's fill is the object the field tweens.
    return obj(name, pos, [sprite("bar_bg", 310, 26, depth, "Sliced")], [
        obj("Fill", (0, 0, -1), [dict(sprite("bar_fill", 300, 18, depth + 1, color=colour), fillDirection="Horizontal",
                                      spriteType="Filled", fillAmount=1)]),
    ])


def plate(name, pos, w, h, depth, colour, caption):
    return obj(name, pos, [sprite("plate", w, h, depth, "Sliced", colour)],
               [text(name + "Text", (0, 0, -1), caption, 16, depth + 1, w - 10, h - 8)])


field_map = obj("Map", (0, 0, 0), [], [
    # The ground reaches past the field so that no screen edge shows the dark behind it.
    obj("Bg1", (0, 0, 6), [dict(texture(3000, 1300, 0), color="707070FF")]),
    obj("Bg0", (0, 0, 5), [texture(2500, 1000, 1)]),
    obj("Center", (0, 20, 4), [texture(180, 180, 2)]),
    # The east camp stands on the left in the server's frame; a west player sees the field mirrored.
    plate("OwnCamp", (-900, 130, 4), 150, 36, 2, "4A7AD8C0", "MSG_COUNTRYWAR_OWN_CAMP"),
    plate("OtherCamp", (900, 130, 4), 150, 36, 2, "D85A4AC0", "MSG_COUNTRYWAR_OTHER_CAMP"),
    obj("Actors", (0, 0, -1)),
])

hud = obj("Hud", (0, 0, -10), [], [
    obj("TopPlate", (0, 290, 1), [sprite("strip", 960, 64, 40, "Sliced", "2A1A10D0")]),
    text("OwnCaption", (-300, 302, -1), "", 18, 44, 300, 24, GOLD),
    text("OtherCaption", (300, 302, -1), "", 18, 44, 300, 24, GOLD),
    bar("OwnBar", (-300, 276, -1), GREEN, 42),
    bar("OtherBar", (300, 276, -1), RED, 42),
    text("Versus", (0, 288, -1), "MSG_COUNTRYWAR_VERSUS", 26, 44, 80, 34, GOLD),
    obj("Minimap", (380, 150, -1), [], [
        obj("MinimapBg", (0, 0, 1), [sprite("panel_bg", 240, 100, 41, "Sliced", "3A2A1AE0")]),
        obj("MinimapTop", (0, 37, 0), [sprite("line", 110, 4, 42, color="C4AA76FF")]),
        obj("MinimapMid", (0, 2, 0), [sprite("line", 154, 4, 42, color="C4AA76FF")]),
        obj("MinimapBottom", (0, -40, 0), [sprite("line", 110, 4, 42, color="C4AA76FF")]),
        obj("Dots", (0, 0, -1)),
    ]),
    button("OverviewButton", (380, 84, -2), "OpenOverview", "MSG_COUNTRYWAR_OVERVIEW", 120, 40, 18, 44,
           "button_blue"),
    grid("Team", (-390, -270, -2), 72, 90, per_line=6),
    button("HelpButton", (-420, 200, -2), "ShowHelp", "MSG_COUNTRYWAR_HELP", 100, 44, 18, 44, "button_blue"),
    button("ActivityButton", (-420, 150, -2), "OpenWarActivity", "MSG_COUNTRYWAR_ACTIVITY", 100, 44, 18, 44,
           "button_blue"),
    obj("ActivityMark", (-380, 166, -3), [sprite("red_dot", 22, 22, 47)], active=False),
    button("ChatButton", (420, -270, -2), "OpenChat", "MSG_COUNTRYWAR_CHAT", 100, 48, 18, 44, "button_blue"),
])

action = obj("Action", (0, 0, -20), [], [
    obj("Join", (0, -200, 0), [], [
        button("JoinButton", (0, 0, 0), "OpenFormation", "MSG_COUNTRYWAR_JOIN", 200, 60, 24, 70),
    ], active=False),
    obj("JoinHint", (110, -170, -2), active=False),
    obj("Lines", (0, -180, 0), [], [
        obj("LinesBg", (0, 0, 1), [sprite("panel_bg", 520, 120, 68, "Sliced")]),
        text("LinesTitle", (0, 36, -1), "MSG_COUNTRYWAR_CHOOSE_LINE", 20, 72, 480, 26, GOLD),
        button("Line1", (-160, -12, -2), "ChooseLine1", "MSG_COUNTRYWAR_LINE_1", 140, 50, 20, 72),
        button("Line2", (0, -12, -2), "ChooseLine2", "MSG_COUNTRYWAR_LINE_2", 140, 50, 20, 72),
        button("Line3", (160, -12, -2), "ChooseLine3", "MSG_COUNTRYWAR_LINE_3", 140, 50, 20, 72),
        text("Countdown", (0, -48, -1), "", 16, 72, 480, 22),
    ], active=False),
    obj("Revive", (0, -180, 0), [], [
        obj("ReviveBg", (0, 0, 1), [sprite("panel_bg", 420, 110, 68, "Sliced")]),
        text("ReviveTitle", (0, 30, -1), "MSG_COUNTRYWAR_OUT", 20, 72, 380, 26, GOLD),
        obj("ReviveCountdown", (0, -14, -1), [], [
            text("Seconds", (-30, 0, 0), "", 18, 72, 260, 26),
            obj("StepBg", (130, 0, 0), [sprite("red_dot", 34, 34, 72)]),
            text("Step", (130, 0, -1), "", 16, 73, 30, 24),
        ]),
        button("ReviveButton", (0, -18, -2), "RequestRevive", "MSG_COUNTRYWAR_REVIVE", 160, 50, 20, 72,
               active=False),
    ], active=False),
], active=False)

overview = obj("Overview", (0, 0, -40), [], [
    obj("OverviewDim", (0, 0, 2), [sprite("panel_bg", 1600, 1000, 90, "Sliced", "000000C0"), collider(1600, 1000)]),
    obj("OverviewFrame", (0, 0, 1), [sprite("panel_bg", 1030, 440, 91, "Sliced")]),
    obj("OverviewMap", (0, 0, 0), [texture(1000, 400, 92)]),
    obj("Markers", (0, 0, -1)),
    button("OverviewClose", (500, 210, -3), "CloseOverview", "X", 44, 44, 24, 99),
], active=False)

save(OUT, FIELD, obj(FIELD, (0, 0, 0), [
    {"type": "Panel", "depth": 55}, collider(960, 640),
    dict(behaviour(FIELD,
                   gameObjects=["Map/Actors", "Hud/Minimap/Dots", "Hud/OwnBar/Fill", "Hud/OtherBar/Fill", "Action",
                                "Action/Join", "Action/Lines", "Action/Revive", "Action/JoinHint", "Map",
                                "EndOverlay", "Hud", "Action/Revive/ReviveButton", "Action/Revive/ReviveCountdown",
                                "Overview/Markers", "Overview", "ChatBadge"],
                   labels=["Hud/OwnCaption", "Hud/OtherCaption", "Action/Lines/Countdown",
                           "Action/Revive/ReviveCountdown/Seconds", "Action/Revive/ReviveCountdown/Step",
                           "ChatBadge/Count"],
                   sprites=["Hud/ActivityMark"],
                   texs=["Map/Bg0", "Map/Bg1", "Overview/OverviewMap", "Map/Center"],
                   grids=["Hud/Team"]), scriptUpdateFPS=30)], [
    obj("Dim", (0, 0, 8), [sprite("panel_bg", 1600, 1000, 0, "Sliced", "1E2A14FF"), collider(1600, 1000)]),
    field_map,
    hud,
    action,
    obj("EndOverlay", (0, 200, -30), [], [
        obj("EndBg", (0, 0, 1), [sprite("strip", 420, 50, 80, "Sliced", "2A1A10D0")]),
        text("EndText", (0, 0, -1), "MSG_COUNTRYWAR_OVER", 24, 82, 400, 34, GOLD),
    ], active=False),
    obj("ChatBadge", (452, -246, -12), [sprite("red_dot", 26, 26, 50)],
        [text("Count", (0, 0, -1), "", 14, 51, 24, 20)], active=False),
    button("CloseButton", (450, 296, -3), "Close", "X", 44, 44, 24, 48),
    overview,
]))

# An actor: its figure's holder (scale gives size and facing), the two marks and the caption plate.
ACTOR = "OneCountryWarActor"
save(OUT, ACTOR, obj(ACTOR, (0, 0, 0), [
    behaviour(ACTOR, gameObjects=["Figure", "Halted", "MarchingOn", "Overlay"], labels=["Overlay/Caption"])], [
    obj("Shadow", (0, -4, 1), [sprite("plate", 60, 16, 23, "Sliced", "00000060")]),
    obj("Figure", (0, 0, 0)),
    obj("Halted", (0, 96, -1), [sprite("fight", 36, 36, 32)], active=False),
    obj("MarchingOn", (-30, 80, -1), [sprite("hint_arrow", 24, 24, 32)], active=False),
    obj("Overlay", (0, -18, -1), [], [
        obj("OverlayBg", (0, 0, 0), [sprite("strip", 110, 22, 30, "Sliced", "00000090")]),
        text("Caption", (0, 0, -1), "", 14, 31, 106, 20),
    ]),
]))

# The war activity: the activity's title and what it asks of the player, by the war that opens it.
ACTIVITY = "PanelWarActivity"
save(OUT, ACTIVITY, obj(ACTIVITY, (0, 0, 0), [
    {"type": "Panel", "depth": 75}, collider(960, 640),
    behaviour(ACTIVITY, labels=["Frame/Title", "Frame/Text"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 540, 360, 1, "Sliced")], [
        obj("TitlePlate", (0, 150, -1), [sprite("strip", 320, 44, 3, "Sliced")]),
        text("Title", (0, 150, -2), "", 24, 5, 300, 32, GOLD),
        text("Text", (0, 30, -1), "", 18, 5, 460, 160, CREAM),
        button("CloseButton", (0, -140, -2), "Close", "MSG_BOX_CLOSE", 150, 46, 20, 6),
        button("CornerClose", (245, 155, -2), "Close", "X", 44, 44, 20, 6),
    ]),
]))

# The war menu: the two camps with the player's own marked, the player's camp, the time to the start or the end,
# the rules and the way in.
MENU = "PanelCountryWarMenu"


def menu_camp(name, x, emblem, caption):
    return obj(name, (x, 50, -1), [], [
        obj("Plate", (0, 0, 0), [sprite("panel_bg", 200, 170, 3, "Sliced")]),
        text("Side", (0, 62, -1), caption, 18, 5, 180, 26, GOLD),
        obj("Emblem", (0, 2, -1), [sprite(emblem, 64, 64, 5)]),
        obj("Own", (0, -58, -1), [sprite("strip", 120, 28, 5, "Sliced")], [
            text("OwnText", (0, 0, -1), "MSG_COUNTRY_SIDES_OWN", 16, 6, 110, 24, CREAM)]),
    ])


# Opened over the weekly calendar (70 to 73 with its row and detail views), below the war activity its rules open
# (75).
save(OUT, MENU, obj(MENU, (0, 0, 0), [
    {"type": "Panel", "depth": 74}, collider(960, 640),
    behaviour(MENU, labels=["Frame/OwnCamp", "Frame/Status"], gameObjects=["Frame/East/Own", "Frame/West/Own"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 600, 440, 1, "Sliced")], [
        obj("TitlePlate", (0, 190, -1), [sprite("strip", 320, 44, 3, "Sliced")]),
        text("Title", (0, 190, -2), "MSG_COUNTRYWAR_MENU_TITLE", 24, 5, 300, 32, GOLD),
        menu_camp("East", -140, "east", "MSG_COUNTRYWAR_MENU_EAST"),
        menu_camp("West", 140, "west", "MSG_COUNTRYWAR_VERSUS_WEST"),
        text("Versus", (0, 50, -1), "MSG_COUNTRYWAR_VERSUS", 28, 5, 60, 36, GOLD),
        text("OwnCamp", (0, -60, -1), "", 18, 5, 520, 26, CREAM),
        text("Status", (0, -94, -1), "", 18, 5, 520, 26, GOLD),
        button("RulesButton", (-110, -170, -2), "OpenRules", "MSG_COUNTRYWAR_HELP", 150, 46, 20, 6),
        button("EnterButton", (110, -170, -2), "Enter", "MSG_COUNTRYWAR_MENU_ENTER", 150, 46, 20, 6),
        button("CornerClose", (275, 195, -2), "Close", "X", 44, 44, 20, 6),
    ]),
]))


# ---------------- tables ----------------
from table_io import merged, put_texts, read, write  # noqa: E402

# The camps' base figure: a copy of the alliance war's camp row under its own id, at the field's own scale.
header, body = read("ST_Char")
camp_row = next(r for r in body if r and r[0] == "30001")
row = list(camp_row) + [""] * (len(header) - len(camp_row))
for column, value in [("id", "40001"), ("name", "国战大营"), ("scale", "1")]:
    row[header.index(column)] = value
write("ST_Char", header, merged(body, [row]))

texts = {
    "MSG_COUNTRYWAR_OWN_CAMP": ("我方大营", "Our camp"),
    "MSG_COUNTRYWAR_OTHER_CAMP": ("敌方大营", "Enemy camp"),
    "MSG_COUNTRYWAR_EAST_BASE": ("魏国大营 {0}", "Wei camp {0}"),
    "MSG_COUNTRYWAR_WEST_BASE": ("蜀国大营 {0}", "Shu camp {0}"),
    "MSG_COUNTRYWAR_VERSUS": ("VS", "VS"),
    "MSG_COUNTRYWAR_OVERVIEW": ("全景", "Overview"),
    "MSG_COUNTRYWAR_HELP": ("说明", "Help"),
    "MSG_COUNTRYWAR_ACTIVITY": ("活动", "Activity"),
    "MSG_COUNTRYWAR_CHAT": ("聊天", "Chat"),
    "MSG_COUNTRYWAR_JOIN": ("参战", "Join"),
    "MSG_COUNTRYWAR_CHOOSE_LINE": ("选择进军路线", "Choose a line"),
    "MSG_COUNTRYWAR_LINE_1": ("上路", "Top"),
    "MSG_COUNTRYWAR_LINE_2": ("中路", "Middle"),
    "MSG_COUNTRYWAR_LINE_3": ("下路", "Bottom"),
    "MSG_COUNTRYWAR_LINE_COUNTDOWN": ("{0}秒后自动选择路线", "A line is chosen for you in {0} s"),
    "MSG_COUNTRYWAR_OUT": ("你的部队已被击退", "Your team was driven back"),
    "MSG_COUNTRYWAR_REVIVE": ("重返战场", "Return"),
    "MSG_COUNTRYWAR_REVIVE_COUNTDOWN": ("{0}秒后可重返战场", "Back in {0} s"),
    "MSG_COUNTRYWAR_OVER": ("国战结束", "The war is over"),
    "MSG_COUNTRYWAR_LEAVE_CONFIRM": ("国战仍在进行，确定离开战场吗？", "The war goes on. Leave the field?"),
    "MSG_COUNTRYWAR_JOIN_EFFECT": ("UI_GuideArrow_eff", "UI_GuideArrow_eff"),
    "MSG_COUNTRYWAR_WIN_EFFECT": ("UI_AllyWarWin_eff", "UI_AllyWarWin_eff"),
    "MSG_COUNTRYWAR_LOSE_EFFECT": ("UI_AllyWarLose_eff", "UI_AllyWarLose_eff"),
    "MSG_COUNTRYWAR_MENU_TITLE": ("国战", "Country war"),
    "MSG_COUNTRYWAR_MENU_EAST": ("魏国", "Wei"),
    "MSG_COUNTRYWAR_VERSUS_WEST": ("蜀国", "Shu"),
    "MSG_COUNTRYWAR_MENU_OWN_EAST": ("你属于魏国阵营", "You fight for Wei"),
    "MSG_COUNTRYWAR_MENU_OWN_WEST": ("你属于蜀国阵营", "You fight for Shu"),
    "MSG_COUNTRYWAR_MENU_STARTS": ("距离开战 {0}", "Starts in {0}"),
    "MSG_COUNTRYWAR_MENU_ENDS": ("国战进行中 剩余 {0}", "The war is on: {0} left"),
    "MSG_COUNTRYWAR_MENU_NOT_SET": ("开战时间未定", "No war is set yet"),
    "MSG_COUNTRYWAR_MENU_ENTER": ("进入战场", "Enter"),
    "MSG_WAR_ACTIVITY_TITLE_11": ("盟战活动", "Alliance war activity"),
    "MSG_WAR_ACTIVITY_TEXT_11": ("盟战期间派出部队作战，每日首次参战可获得活跃度。",
                                 "Send a troop into the alliance war: the day's first fight earns activity."),
    "MSG_WAR_ACTIVITY_TITLE_12": ("竞标活动", "Bidding activity"),
    "MSG_WAR_ACTIVITY_TEXT_12": ("竞标期间为联盟出价，每日首次出价可获得活跃度。",
                                 "Bid for your alliance: the day's first bid earns activity."),
    "MSG_WAR_ACTIVITY_TITLE_14": ("国战活动", "Country war activity"),
    "MSG_WAR_ACTIVITY_TEXT_14": ("国战期间加入战场，沿三路进军攻打敌方大营。每日首次参战可获得活跃度。",
                                 "Join the country war and march on the enemy camp along three lines: the day's first "
                                 "fight earns activity."),
}
put_texts(texts)
