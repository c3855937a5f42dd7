#!/usr/bin/env python3
"""Writes the alliance patrol's UI templates (content/packages/Interface/alliance/): the patrol PanelAllyPatrol (the
route's landscape where the members' figures walk, the phase title, hint and timer, the side panel with the route's
cost, drops and cheer progress, the cheer, dice, rules, chat and close buttons, and the quiz block's place), the
route selection PanelAllyPatrolRoutes with its entry OneAllyPatrolEntry, the rules popup PopupAllyPatrolInfo, the
dice popup OneDiceRoll and its reward popup PopupAllyDiceReward, a member's figure OneAllyEventAvatar, the quiz block
PanelAllyQuiz and its option OneQuizOption.
Deterministic; run it again after a change here."""
import os
import sys

from table_io import put_texts
from widget_parts import clicker, grid, label, node, panel, sprite, texture, write_templates

HERE = os.path.dirname(__file__)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../content/packages/Interface/alliance")
H = "HomeUi"
GOLD, CREAM, GREY = "FFE6A0", "FFEBC8", "B0A090"
T = {}


def hs(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas=H, **kw)


def text_button(name, pos, caption, function, w, h, depth, spr="button", size=20):
    return hs(name, pos, spr, w, h, depth, sliced=True, extra=clicker(w, h, function),
              children=[label(name + "Text", (0, 0, -1), caption, size, w - 10, h - 10, depth + 1,
                              effect="3A1408", color=GOLD)])


def close_button(pos, depth, function="Close"):
    return hs("CloseButton", pos, "button", 48, 48, depth, sliced=True, extra=clicker(48, 48, function),
              children=[label("X", (0, 0, -1), "X", 26, 40, 40, depth + 1, effect="3A1408")])


def dim(depth=0, colour="000000A0"):
    return hs("Dim", (0, 0, 6), "panel_bg", 1400, 900, depth, sliced=True, color=colour,
              extra=[{"type": "BoxCollider", "size": [1400, 900, 0]}])


# ---------------- the patrol ----------------
slider = hs("Slider", (0, -34, -1), "bar_bg", 230, 18, 34, sliced=True, children=[
    dict(hs("Fill", (0, 0, -1), "bar_fill", 226, 14, 35),
         components=[{"type": "UISprite", "atlas": H, "sprite": "bar_fill", "width": 226, "height": 14, "depth": 35,
                      "spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 0}])])

side = node("Side", (0, 0, -5), [{"type": "TweenPosition", "from": [300, 0, 0], "to": [0, 0, 0], "duration": 0.3,
                                  "enabled": False}], children=[
    # Below the drop cells (an item cell draws at 21..27).
    hs("SideBg", (335, -10, 1), "panel_bg", 270, 480, 12, sliced=True),
    label("RouteCaption", (335, 210, -1), "MSG_ALLY_PATROL_ROUTE", 16, 240, 22, 32, color=GREY),
    label("Name", (335, 186, -1), "", 22, 240, 28, 32, effect="3A1408", color=GOLD),
    node("Cost", (335, 152, -1), children=[
        hs("CostSprite", (-80, 0, 0), "money", 24, 24, 33),
        label("CostText", (20, 0, -1), "", 16, 170, 22, 33, align="Left", color=CREAM),
    ]),
    label("Value", (335, 124, -1), "", 15, 240, 22, 32, color=CREAM),
    label("DropsCaption", (335, 98, -1), "MSG_ALLY_PATROL_DROPS", 16, 240, 22, 32, color=GREY),
    label("DropNames", (335, 76, -1), "", 15, 240, 22, 32, color=CREAM),
    # Up to three item cells, drawn at four fifths.
    dict(grid("Drops", (258, 24, -1), cell_w=96, per_line=3), scale=[0.8, 0.8, 1]),
    node("Counter", (335, -56, -1), children=[
        label("CounterCaption", (-40, 0, 0), "MSG_ALLY_PATROL_CHEERS", 15, 150, 22, 32, align="Left", color=GREY),
        label("CounterText", (80, 0, 0), "0", 16, 60, 22, 32, color=GOLD),
    ]),
    node("Progress", (335, -84, -1), children=[
        label("ProgressCaption", (-60, 0, 0), "MSG_ALLY_PATROL_PROGRESS", 15, 110, 22, 33, align="Left", color=GREY),
        label("Percent", (80, 0, 0), "0%", 16, 80, 22, 33, color=GOLD),
        slider,
        label("Count", (0, -56, 0), "", 14, 230, 20, 33, color=CREAM),
    ]),
    label("CheerCost", (335, -168, -1), "", 14, 240, 20, 32, color=CREAM),
    text_button("Cheer", (335, -206, -2), "MSG_ALLY_PATROL_CHEER", "PanelAllyPatrol.Cheer", 150, 48, 36),
    text_button("SideClose", (192, -10, -2), ">", "PanelAllyPatrol.HideSidePanel", 30, 80, 36, spr="button_blue"),
])

T["PanelAllyPatrol"] = panel("PanelAllyPatrol", 64, (960, 640), {}, [
    dim(0, "1E140AFF"),
    # The route's landscape (texture 0), the members' figures walking on it.
    texture("Landscape", (-90, -10, 5), 760, 500, 1),
    hs("LandscapeFrame", (-90, -10, 4), "strip", 776, 516, 2, sliced=True, color="FFFFFF60"),
    node("Figures", (30, -170, -1)),
    hs("TitlePlate", (-90, 282, 0), "strip", 460, 48, 10, sliced=True,
       children=[label("Title", (0, 0, -1), "", 22, 440, 36, 11, effect="3A1408", color=GOLD)]),
    hs("HintPlate", (-90, 220, 0), "strip", 560, 40, 10, sliced=True, color="2A1A10C0",
       children=[label("Hint", (0, 0, -1), "", 17, 540, 30, 11, color=CREAM)]),
    node("Timer", (-90, 180, -1), children=[
        hs("TimerBg", (0, 0, 0), "bar_bg", 120, 32, 12, sliced=True),
        label("TimerText", (0, 0, -1), "", 20, 110, 28, 13, color=GOLD),
    ]),
    node("Waiting", (-90, 40, -1), children=[
        hs("WaitingBg", (0, 0, 0), "strip", 380, 56, 12, sliced=True, color="2A1A10B0"),
        label("WaitingText", (0, 0, -1), "MSG_ALLY_PATROL_WAITING", 18, 360, 46, 13, color=CREAM),
    ]),
    node("Result", (-90, 130, -1), active=False, children=[
        hs("ResultBg", (0, 0, 0), "strip", 300, 34, 12, sliced=True, color="2A1A10B0"),
        label("ResultText", (0, 0, -1), "MSG_ALLY_PATROL_UNDER_WAY", 16, 290, 28, 13, color="8AE08AFF"),
    ]),
    side,
    text_button("SideOpen", (455, 0, -2), "<", "PanelAllyPatrol.ShowSidePanel", 30, 80, 36, spr="button_blue"),
    text_button("Dice", (-400, -270, -2), "MSG_ALLY_PATROL_DICE", "PanelAllyPatrol.RollDice", 120, 46, 20),
    text_button("Info", (-270, -270, -2), "MSG_ALLYWAR_HELP", "PanelAllyPatrol.OpenInfo", 110, 46, 20,
                spr="button_blue"),
    text_button("Chat", (-150, -270, -2), "MSG_ALLYWAR_CHAT", "PanelAllyPatrol.OpenChat", 110, 46, 20,
                spr="button_blue"),
    hs("ChatBadge", (-104, -252, -4), "red_dot", 24, 24, 24, active=False,
       children=[label("Count", (0, 0, -1), "", 13, 22, 18, 25)]),
    # The quiz block: the board (texture 1) and the quiz made inside it.
    node("Quiz", (-90, 20, -20), active=False, children=[
        texture("AnswerBg", (0, 0, 1), 600, 330, 40),
        node("Block", (0, 0, -1)),
        hs("QuizClose", (282, 148, -3), "button", 40, 40, 60, sliced=True,
           extra=clicker(40, 40, "PanelAllyPatrol.CloseQuizBlock"),
           children=[label("X", (0, 0, -1), "X", 22, 34, 34, 61, effect="3A1408")]),
    ]),
    close_button((450, 288, -3), 40, "PanelAllyPatrol.AskClose"),
], tick=10)

T["OneAllyEventAvatar"] = panel("OneAllyEventAvatar", 0, None, {}, [
    hs("Shadow", (0, -4, 1), "plate", 50, 14, 3, sliced=True, color="00000060"),
    node("Figure", (0, 0, 0)),
    node("Plate", (0, -18, -1), children=[
        hs("PlateBg", (0, 0, 0), "strip", 84, 20, 10, sliced=True, color="00000090"),
        label("Name", (0, 0, -1), "", 13, 80, 18, 11),
    ]),
    node("Speech1", (40, 110, -2), active=False, children=[
        hs("Bubble", (0, 0, 0), "strip", 150, 44, 12, sliced=True, color="FFF6E0FF"),
        label("Text", (0, 0, -1), "", 13, 140, 38, 13, color="3A2A1AFF"),
    ]),
    node("Speech2", (-40, 110, -2), active=False, children=[
        hs("Bubble", (0, 0, 0), "strip", 150, 44, 12, sliced=True, color="FFF6E0FF"),
        label("Text", (0, 0, -1), "", 13, 140, 38, 13, color="3A2A1AFF"),
    ]),
], cell=True)

# ---------------- the route selection ----------------
T["PanelAllyPatrolRoutes"] = panel("PanelAllyPatrolRoutes", 63, (960, 640), {}, [
    dim(0, "1E140AF0"),
    hs("Plate", (0, 0, 3), "panel_bg", 860, 500, 1, sliced=True),
    hs("TitlePlate", (0, 232, 0), "strip", 340, 46, 10, sliced=True,
       children=[label("Title", (0, 0, -1), "MSG_ALLY_PATROL_ROUTES_TITLE", 24, 320, 34, 11, effect="3A1408",
                       color=GOLD)]),
    label("Hint", (0, 190, -1), "MSG_ALLY_PATROL_ROUTES_HINT", 16, 760, 22, 8, color=CREAM),
    grid("Routes", (-270, 10, -1), cell_w=270),
    text_button("Start", (0, -200, -2), "MSG_ALLY_PATROL_START", "PanelAllyPatrolRoutes.Confirm", 180, 52, 20),
    close_button((410, 230, -3), 20),
])

T["OneAllyPatrolEntry"] = panel("OneAllyPatrolEntry", 0, None, {}, [
    hs("Bg", (0, 0, 2), "bg1", 250, 300, 1, sliced=True, extra=clicker(250, 300, "OnPanelClick")),
    texture("Picture", (0, 60, 1), 220, 146, 3),
    hs("Frame", (0, 60, 0), "strip", 226, 152, 2, sliced=True, color="FFFFFF80"),
    label("Name", (0, -40, -1), "", 20, 230, 28, 5, effect="3A1408", color=GOLD),
    label("Desc", (0, -90, -1), "", 15, 220, 60, 5, color=CREAM),
    hs("Lock", (90, 116, -2), "locked", 36, 36, 6, active=False),
    hs("Check", (-96, 116, -2), "check", 30, 30, 6, active=False),
], cell=True)

T["PopupAllyPatrolInfo"] = panel("PopupAllyPatrolInfo", 90, (960, 640), {}, [
    dim(),
    hs("Bg", (0, 0, 1), "panel_bg", 560, 380, 2, sliced=True),
    label("Title", (0, 150, -1), "MSG_ALLY_PATROL_RULES_TITLE", 26, 400, 34, 6, effect="3A1408", color=GOLD),
    label("Rules", (0, -10, -1), "MSG_ALLY_PATROL_RULES", 17, 500, 260, 6, align="Left", color=CREAM),
    close_button((260, 170, -3), 10),
])

# ---------------- the dice ----------------
T["OneDiceRoll"] = panel("OneDiceRoll", 92, (960, 640), {}, [
    dim(),
    hs("Bg", (0, 0, 1), "panel_bg", 420, 320, 2, sliced=True),
    label("Title", (0, 120, -1), "MSG_ALLY_PATROL_DICE_TITLE", 24, 380, 32, 6, effect="3A1408", color=GOLD),
    label("Hint", (0, 80, -1), "MSG_ALLY_PATROL_DICE_HINT", 16, 380, 22, 6, color=CREAM),
    hs("Face", (0, 0, -1), "sz1", 96, 96, 7),
    text_button("Roll", (0, -110, -2), "MSG_ALLY_PATROL_ROLL", "OneDiceRoll.Roll", 160, 50, 10),
    close_button((190, 140, -3), 12),
], tick=30)

T["PopupAllyDiceReward"] = panel("PopupAllyDiceReward", 94, (960, 640), {}, [
    dim(),
    hs("Bg", (0, 0, 1), "panel_bg", 440, 300, 2, sliced=True),
    label("Title", (0, 110, -1), "MSG_ALLY_PATROL_REWARD_TITLE", 24, 380, 32, 6, effect="3A1408", color=GOLD),
    label("Score", (0, 66, -1), "", 18, 380, 26, 6, color=CREAM),
    grid("Rewards", (-80, 0, -1), cell_w=80),
    text_button("Ok", (0, -100, -2), "MSG_BOX_OK", "Close", 140, 48, 10),
])

# ---------------- the quiz ----------------
T["PanelAllyQuiz"] = panel("PanelAllyQuiz", 0, None, {}, [
    label("Number", (-180, 130, -1), "", 20, 200, 28, 44, align="Left", effect="3A1408", color=GOLD),
    node("Countdown", (200, 130, -1), active=False, children=[
        hs("CountdownBg", (0, 0, 0), "red_dot", 40, 40, 44),
        label("Seconds", (0, 0, -1), "", 18, 36, 28, 45, effect="3A1408"),
    ]),
    label("Question", (0, 76, -1), "", 19, 540, 60, 44, color=CREAM),
    node("Option1", (-140, 0, -1)),
    node("Option2", (140, 0, -1)),
    node("Option3", (-140, -64, -1)),
    node("Option4", (140, -64, -1)),
    text_button("Submit", (0, -132, -2), "MSG_ALLY_QUIZ_SUBMIT", "PanelAllyQuiz.SubmitAnswer", 160, 46, 50),
], cell=True, tick=10)

T["OneQuizOption"] = panel("OneQuizOption", 0, None, {}, [
    hs("Bg", (0, 0, 1), "bar_bg", 260, 52, 46, sliced=True, extra=clicker(260, 52, "OnPanelClick")),
    label("Letter", (-108, 0, -1), "", 18, 36, 28, 48, effect="3A1408"),
    label("Text", (20, 0, -1), "", 17, 210, 40, 48, align="Left"),
    hs("Mark", (112, 0, -2), "check", 26, 26, 49, active=False),
], cell=True)

write_templates(OUT, T)

# ---------------- the texts (ST_Localization; rows of an earlier run are replaced) ----------------
TEXTS = {
    "MSG_ALLY_PATROL_ROUTE": ("巡逻路线", "Route"),
    "MSG_ALLY_PATROL_DROPS": ("巡逻掉落", "Drops"),
    "MSG_ALLY_PATROL_CHEERS": ("鼓舞次数", "Cheers"),
    "MSG_ALLY_PATROL_PROGRESS": ("鼓舞进度", "Morale"),
    "MSG_ALLY_PATROL_CHEER": ("鼓舞", "Cheer"),
    "MSG_ALLY_PATROL_WAITING": ("等待盟友集结", "Waiting for the members"),
    "MSG_ALLY_PATROL_UNDER_WAY": ("巡逻进行中", "The patrol is under way"),
    "MSG_ALLY_PATROL_DICE": ("掷骰子", "Dice"),
    "MSG_ALLY_PATROL_ROUTES_TITLE": ("选择巡逻路线", "Choose a route"),
    "MSG_ALLY_PATROL_ROUTES_HINT": ("盟主或副盟主选择路线后，全体盟友一同巡逻", "The leader or a deputy chooses; the whole alliance walks it"),
    "MSG_ALLY_PATROL_START": ("开始巡逻", "Start the patrol"),
    "MSG_ALLY_PATROL_RULES_TITLE": ("巡逻规则", "Patrol rules"),
    "MSG_ALLY_PATROL_RULES": ("1. 盟主或副盟主选择路线并支付消耗。 2. 集结、行军之后进入答题，每题60秒，55秒内作答。"
                              "3. 盟友可花费元宝鼓舞，提升巡逻掉落。 4. 答题结束后每人可掷骰子一次领取奖励。",
                              "1. The leader or a deputy picks a route and pays for it. 2. After the gathering and the "
                              "march comes the quiz: a minute a question; answers within 55 seconds. 3. Members cheer "
                              "with gold for richer drops. 4. After the quiz each member throws the dice once."),
    "MSG_ALLY_PATROL_DICE_TITLE": ("巡逻骰子", "The patrol's dice"),
    "MSG_ALLY_PATROL_DICE_HINT": ("点数越高奖励越多", "The higher the throw the richer the reward"),
    "MSG_ALLY_PATROL_ROLL": ("掷骰子", "Throw"),
    "MSG_ALLY_PATROL_REWARD_TITLE": ("骰子奖励", "Dice reward"),
    "MSG_ALLY_PATROL_MONEY": ("消耗铜币：{0}", "Costs {0} coins"),
    "MSG_ALLY_PATROL_GOLD": ("消耗元宝：{0}", "Costs {0} gold"),
    "MSG_ALLY_PATROL_VALUE": ("每次鼓舞+{0}%，上限{1}%", "+{0}% a cheer, {1}% at most"),
    "MSG_ALLY_PATROL_CHEER_COST": ("鼓舞一次消耗{0}元宝", "A cheer costs {0} gold"),
    "MSG_ALLY_PATROL_TITLE_1": ("盟友集结中", "The members gather"),
    "MSG_ALLY_PATROL_HINT_1": ("集结结束后开始行军", "The march starts when the gathering ends"),
    "MSG_ALLY_PATROL_PHASE_2": ("行军中，{0}秒后开始答题", "Marching: the quiz starts in {0} seconds"),
    "MSG_ALLY_PATROL_QUIZ": ("联盟答题进行中", "The alliance quiz is on"),
    "MSG_ALLY_PATROL_TITLE_4": ("答题结束", "The quiz is over"),
    "MSG_ALLY_PATROL_HINT_4": ("掷骰子领取巡逻奖励", "Throw the dice for your reward"),
    "MSG_ALLY_PATROL_END": ("本次巡逻已结束", "This patrol is over"),
    "MSG_ALLY_PATROL_PHASE_OVER": ("本阶段已结束，请稍候", "This phase is over; the next one comes"),
    "MSG_ALLY_PATROL_NO_DIAMONDS": ("元宝不足，无法鼓舞", "Not enough gold to cheer"),
    "MSG_ALLY_PATROL_FULL": ("鼓舞进度已满", "The cheers are full"),
    "MSG_ALLY_PATROL_CLOSE_CONFIRM": ("巡逻进行中，确定离开吗？", "The patrol goes on. Leave it?"),
    "MSG_ALLY_PATROL_LEVEL": ("联盟{0}级开启", "Opens at alliance level {0}"),
    "MSG_ALLY_PATROL_LEVEL_LOW": ("联盟等级不足", "Your alliance's level is too low"),
    "MSG_ALLY_PATROL_CHOOSE_ROUTE": ("请先选择一条路线", "Choose a route first"),
    "MSG_ALLY_PATROL_SCORE": ("本次巡逻积分：{0}", "Patrol score: {0}"),
    "MSG_ALLY_HUODONG_ACCOUNT_TIPS_1": ("大家加油！", "Come on, all!"),
    "MSG_ALLY_HUODONG_ACCOUNT_TIPS_2": ("这题我会！", "I know this one!"),
    "MSG_ALLY_HUODONG_ACCOUNT_TIPS_3": ("巡逻辛苦了", "Well walked"),
    "MSG_ALLY_QUIZ_SUBMIT": ("提交答案", "Answer"),
    "MSG_ALLY_QUIZ_NUMBER": ("第{0}题", "Question {0}"),
    "MSG_ALLY_QUIZ_SUFFIX": ("（单选）", " (one answer)"),
    "MSG_ALLY_QUIZ_RUNNING": ("答题进行中，请在倒计时结束前作答", "Answer before the countdown ends"),
    "MSG_ALLY_QUIZ_OVER": ("本题作答时间已过", "The time for this question is over"),
    "MSG_ALLY_QUIZ_CHOOSE": ("请先选择一个答案", "Choose an answer first"),
    "MSG_ALLY_QUIZ_WRONG": ("回答错误", "Wrong answer"),
    "MSG_ALLY_QUIZ_RIGHT": ("回答正确，当前积分{0}", "Right! Your score: {0}"),
    "MSG_ALLY_QUIZ_ANSWERED": ("本题已经作答", "You answered this question"),
}
put_texts(TEXTS)
