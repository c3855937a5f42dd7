#!/usr/bin/env python3
"""Writes the alliance war's, the patrol's and the quiz's tables into content/packages/Csv/tables: ST_AllyWar (the
twelve areas: name, size, the war shop's discount, grade "lv" and the main city's bonus "attrib"),
ST_AllyHuoDongXunLuo (the patrol routes), ST_AllyHuoDongAnswer (the quiz's table questions and the right key the
stack judges by), the two base troops' ST_Char rows 30001 and 30002, and their texts into ST_Localization (rows of
an earlier run are replaced). Run make_general_tables.py after it (it fills the new ST_Char rows' development
columns). Deterministic."""
import os

from table_io import TABLES, read, write

AREAS = [("洛阳", "大"), ("长安", "大"), ("许昌", "中"), ("邺城", "中"), ("建业", "中"), ("成都", "中"),
         ("襄阳", "小"), ("江陵", "小"), ("汉中", "小"), ("宛城", "小"), ("下邳", "小"), ("寿春", "小")]
AREAS_EN = ["Luoyang", "Chang'an", "Xuchang", "Ye", "Jianye", "Chengdu", "Xiangyang", "Jiangling", "Hanzhong",
            "Wancheng", "Xiapi", "Shouchun"]
rows = []
for n, (name, size) in enumerate(AREAS, start=1):
    grade = 6 if n <= 2 else 4 if n <= 6 else 2
    discount = {6: 70, 4: 80, 2: 90}[grade]
    rows.append([n, name, size, discount, grade, grade * 10])
write("ST_AllyWar", ["id", "name", "size", "discount", "lv", "attrib"], rows)

ROUTES = [(1, "城郊巡逻", "沿城外官道巡视一周", "route1.png", 1, 2000, 0, 10, 1000, 10000, "2201|3001"),
          (2, "关隘巡逻", "巡视险要关隘，收获更丰", "route2.png", 3, 0, 50, 20, 1500, 15000, "2201|3002|4105"),
          (3, "边境巡逻", "远赴边境，需要强大的联盟", "route3.png", 5, 0, 100, 30, 2000, 20000, "3002|4105")]
write("ST_AllyHuoDongXunLuo",
      ["id", "name", "desc", "ico", "lv", "money", "gmoney", "useGMoney", "addValue", "maxValue", "items"],
      [list(r) for r in ROUTES])

QUESTIONS = [(1, "桃园结义的三人中，谁年纪最长？", "刘备", "关羽", "张飞", "赵云", 1),
             (2, "“温酒斩华雄”说的是哪位将军？", "张飞", "关羽", "吕布", "典韦", 2),
             (3, "诸葛亮被称为什么？", "凤雏", "幼麟", "卧龙", "冢虎", 3),
             (4, "赤壁之战中火攻曹军的是哪一方？", "袁绍", "刘表", "马腾", "孙刘联军", 4),
             (5, "“单骑救主”的是哪位将军？", "赵云", "马超", "黄忠", "魏延", 1),
             (6, "三国中定都建业的是哪一国？", "魏", "蜀", "吴", "晋", 3),
             # The questions made of the alliance's own records: their answers come from the alliance, judged by it.
             (10000, "本联盟的盟主是谁？", "", "", "", "", 0),
             (10001, "本联盟现在是几级？", "", "", "", "", 0),
             (10002, "以下哪位是本联盟的成员？", "", "", "", "", 0),
             (10003, "本联盟现在有多少名成员？", "", "", "", "", 0)]
write("ST_AllyHuoDongAnswer", ["id", "quest", "A", "B", "C", "D", "answer"], [list(q) for q in QUESTIONS])

# The base troops of an area: the attackers' camp and the defenders' gate.
header, body = read("ST_Char")
index = {c: header.index(c) for c in header}
# Each is a copy of the first soldier's row (its equipment and skills) under its own id, name and scale.
soldier = next(r for r in body if r and r[0] == "2001")
body = [r for r in body if not (r and r[0] in ("30001", "30002"))]
for troop, name in [("30001", "攻方大营"), ("30002", "守方城门")]:
    row = list(soldier) + [""] * (len(header) - len(soldier))
    for column, value in [("id", troop), ("name", name), ("desc", ""), ("dingwei", "大营"), ("scale", "1.4")]:
        row[index[column]] = value
    body.append(row)
write("ST_Char", header, body)

texts = {}
for n, (name, en) in enumerate(zip([a[0] for a in AREAS], AREAS_EN), start=1):
    texts["MSG_ALLYWAR_AREA_%02d" % n] = (name, en)
texts["MSG_ALLYWAR_AREA_RESULT"] = ("{0}之战已分胜负", "The fight for {0} is decided")
texts["MSG_ALLYWAR_NEW_HOLDER"] = ("{0}占领了该城", "{0} now holds the city")
texts["MSG_ALLYWAR_REPLACE_ASK"] = ("你的部队正在其他城池作战，是否调来此城？", "Your troop fights for another city. Move it here?")
texts["MSG_JINGBIAO_OUTBID_TITLE"] = ("竞拍被超出", "You were outbid")
texts["MSG_JINGBIAO_OUTBID_TEXT"] = ("你的出价已被超出，元宝如数退还。", "Another bid passed yours; your gold comes back.")
texts["MSG_JINGBIAO_WON_TITLE"] = ("竞拍成功", "Lot won")
texts["MSG_JINGBIAO_WON_TEXT"] = ("恭喜你竞拍成功，拍品随信附上。", "You won the lot; it comes with this mail.")
texts["MSG_ALLYWAR_TITLE"] = ("联盟战", "Alliance war")
texts["MSG_ALLYWAR_HELP"] = ("规则", "Rules")
texts["MSG_ALLYWAR_CHAT"] = ("聊天", "Chat")
texts["MSG_ALLYWAR_SHOP"] = ("盟战商店", "War shop")
texts["MSG_ALLYWAR_OURS"] = ("我方参战", "Our fight")
texts["MSG_ALLYWAR_HOLDER"] = ("占领者", "Holder")
texts["MSG_ALLYWAR_ATTACKER"] = ("进攻方", "Attacker")
texts["MSG_ALLYWAR_GRADE"] = ("城池等级", "Grade")
texts["MSG_ALLYWAR_DISCOUNT"] = ("商店折扣", "Shop price")
texts["MSG_ALLYWAR_NOBODY"] = ("无", "Nobody")
texts["MSG_ALLYWAR_SHOP_NOT_AVAILABLE"] = ("占领城池后开放", "Opens with a held city")
texts["MSG_ALLYWAR_PHASE_0"] = ("未开战", "No war")
texts["MSG_ALLYWAR_PHASE_1"] = ("备战中", "Preparing")
texts["MSG_ALLYWAR_PHASE_2"] = ("激战中", "At war")
texts["MSG_ALLYWAR_HELD_NOTICE"] = ("{0}已被{1}占领", "{0} is held by {1}")
texts["MSG_ALLYWAR_CLOSING_NOTICE"] = ("战斗仍在继续，各盟奋勇杀敌！", "The fighting goes on: to arms!")
texts["MSG_ALLYWAR_DEFAULT_NOTICE"] = ("每天20:00开战，开战前一小时确定进攻城池", "The war starts at 20:00; the attacks are set an hour before")
texts["MSG_ALLYWAR_RULES_TITLE"] = ("盟战规则", "War rules")
texts["MSG_ALLYWAR_RULES"] = ("每天20:00至21:00为盟战时间。开战前一小时各联盟获得进攻城池。成员派出部队沿三路进军，与敌军相遇即交战。攻入敌方大营可削减其兵力，兵力归零或时间结束时兵力占优的一方占领城池，占领的城池使盟战商店打折。",
                              "The war runs from 20:00 to 21:00. An hour before, each alliance gets a city to attack. Members send troops along three lines; foes that meet fight. Reaching the enemy base cuts its strength; the side left stronger holds the city, and held cities lower the war shop's prices.")
# The battlefield.
texts["MSG_ALLYWAR_ATTACKER_BASE"] = ("攻方大营", "Attackers' camp")
texts["MSG_ALLYWAR_DEFENDER_BASE"] = ("守方城门", "Defenders' gate")
texts["MSG_ALLYWAR_VERSUS"] = ("VS", "VS")
texts["MSG_ALLYWAR_OVERVIEW"] = ("全景", "Overview")
texts["MSG_ALLYWAR_INFO"] = ("说明", "Guide")
texts["MSG_ALLYWAR_JOIN"] = ("派出部队", "Send a troop")
texts["MSG_ALLYWAR_CHOOSE_LINE"] = ("选择进军路线", "Choose your line")
texts["MSG_ALLYWAR_LINE_1"] = ("上路", "Top")
texts["MSG_ALLYWAR_LINE_2"] = ("中路", "Middle")
texts["MSG_ALLYWAR_LINE_3"] = ("下路", "Bottom")
texts["MSG_ALLYWAR_LINE_COUNTDOWN"] = ("{0}秒后自动选择路线", "A line is chosen for you in {0} s")
texts["MSG_ALLYWAR_FALLEN"] = ("部队已溃散", "Your troop has fallen")
texts["MSG_ALLYWAR_REVIVE"] = ("重整部队", "Rally")
texts["MSG_ALLYWAR_REVIVE_COUNTDOWN"] = ("{0}秒后可重整", "Rally in {0} s")
texts["MSG_ALLYWAR_LEAVE_CONFIRM"] = ("战斗仍在进行，确定离开战场吗？", "The fight goes on. Leave the battlefield?")
texts["MSG_ALLYWAR_FIGHT_OVER"] = ("战斗结束", "The fight is over")
texts["MSG_ALLYWAR_END_1"] = ("时间已到，兵力占优的一方获胜", "Time is up: the stronger side wins")
texts["MSG_ALLYWAR_END_2"] = ("一方兵力耗尽，战斗结束", "One side's strength ran out: the fight is over")
texts["MSG_ALLYWAR_CONQUERED"] = ("恭喜！你的联盟攻占了{0}，盟战商店享受折扣", "Your alliance took {0}: the war shop is cheaper now")
texts["MSG_ALLYWAR_TO_SHOP"] = ("前往商店", "To the shop")
texts["MSG_ALLYWAR_JOIN_ARROW_EFFECT"] = ("UI_GuideArrow_eff", "UI_GuideArrow_eff")
texts["MSG_ALLYWAR_WIN_EFFECT"] = ("UI_AllyWarWin_eff", "UI_AllyWarWin_eff")
texts["MSG_ALLYWAR_LOSE_EFFECT"] = ("UI_AllyWarLose_eff", "UI_AllyWarLose_eff")
texts["MSG_ALLYWAR_HELD_EFFECT"] = ("UI_AllyWarHeld_eff", "UI_AllyWarHeld_eff")
texts["MSG_ALLYWAR_ATTACK_EFFECT"] = ("UI_AllyWarAttack_eff", "UI_AllyWarAttack_eff")
# The bidding's screens.
texts["MSG_JINGBIAO_TITLE"] = ("每周竞拍", "Weekly bidding")
texts["MSG_JINGBIAO_EVENT_A"] = ("每周四12:00至21:00竞拍三件拍品，出价最高者获得拍品与主城加成", "Thursdays 12:00 to 21:00: three lots; the highest bid takes the lot and a city bonus")
texts["MSG_JINGBIAO_EVENT_B"] = ("被超出的出价以邮件退还", "An outbid bid comes back by mail")
texts["MSG_JINGBIAO_LOT_OPEN"] = ("竞拍中", "Open for bids")
texts["MSG_JINGBIAO_LOT_CLOSED"] = ("已成交", "Sold")
texts["MSG_JINGBIAO_LOT_ENDED"] = ("本轮已结束", "This round is over")
texts["MSG_JINGBIAO_LOT_EVENT"] = ("开服第二天与每周四开放", "Opens on the server's second day and on Thursdays")
texts["MSG_JINGBIAO_LOTS_TITLE"] = ("拍品详情", "The lot")
texts["MSG_JINGBIAO_TOP_PRICE"] = ("当前最高价", "Top bid")
texts["MSG_JINGBIAO_BIDDERS"] = ("出价排行", "Bidders")
texts["MSG_JINGBIAO_MAIL"] = ("邮件", "Mail")
texts["MSG_JINGBIAO_PRICE"] = ("底价：{0}元宝", "Base price: {0} gold")
texts["MSG_JINGBIAO_BIDDER_PRICE"] = ("出价：{0}元宝", "Bid: {0} gold")
texts["MSG_JINGBIAO_OPENS_AT"] = ("竞拍截止：{0}", "Bids close at {0}")
texts["MSG_JINGBIAO_RUNNING"] = ("竞拍进行中", "Bidding runs")
texts["MSG_JINGBIAO_HOLD"] = ("领先剩余 {0}", "Leading for {0}")
texts["MSG_JINGBIAO_NOT_OPEN"] = ("竞拍尚未开始", "The bidding has not started")
texts["MSG_JINGBIAO_OUT_OF_WINDOW"] = ("今日不是竞拍日", "Today is no bidding day")
# The held cities on the alliance main panel.
texts["MSG_ALLYWAR_CITIES"] = ("联盟城池", "Our cities")
texts["MSG_ALLYWAR_CITY_TITLE"] = ("太守", " governor")
texts["MSG_ALLYWAR_CITY_UNLOCK"] = ("联盟{0}级开放", "Opens at alliance level {0}")
texts["MSG_ALLYWAR_CITY_RECALL"] = ("确定撤回驻守该城的部队吗？", "Call your troop back from this city?")
texts["MSG_ALLYWAR_CITY_NOT_HELD"] = ("联盟尚未占领该城池", "Your alliance does not hold this city")
texts["MSG_ALLYWAR_CITY_NO_RIGHT"] = ("你没有权限任命该城太守", "You cannot appoint this city's governor")
texts["MSG_ALLYWAR_CITY_EMPTY"] = ("在盟战中攻占城池后可在此驻守", "Take a city in the alliance war to post members here")
texts["MSG_ALLYWAR_CITY_POST_HINT"] = ("暂无驻守", "Nobody posted")
texts["MSG_ALLYWAR_CITY_EMPTY_SLOT"] = ("空闲城池位", "Free city slot")
texts["MSG_ALLY_PATROL_CHEERED"] = ("鼓舞成功，巡逻进度提升", "Cheered: the patrol moves on")
# The stack's refusals of the war, the bidding and the patrol.
REFUSALS = {
    423: ("盟战尚未开战或已经结束", "The alliance war is not being fought now"),
    424: ("该城池没有战斗", "Nobody fights for that city"),
    425: ("你的联盟没有参与该城池的战斗", "Your alliance neither holds nor attacks that city"),
    426: ("你在该战场没有部队", "You have no troop on that battlefield"),
    427: ("出战武将不符合要求", "The team is not one of your own generals, or too large"),
    428: ("请选择上中下三路之一", "Choose the top, middle or bottom line"),
    429: ("部队当前状态不能这样做", "Your troop cannot do that now"),
    430: ("复活时间未到", "Your troop cannot rise yet"),
    431: ("没有需要确认的调兵", "There is no troop move to answer"),
    432: ("没有这件拍品", "There is no such lot"),
    433: ("该拍品现在不能竞拍", "That lot is not open for bids now"),
    434: ("出价不符合加价档位", "The bid is none of the lot's steps"),
    435: ("元宝不足", "Not enough gold"),
    438: ("联盟没有进行中的巡逻", "Your alliance runs no patrol"),
    439: ("只有盟主和副盟主可以选择巡逻路线", "Only the leader and deputies choose the route"),
    440: ("联盟等级不足或路线不存在", "The route is unknown or above your alliance's level"),
    441: ("巡逻正在进行中", "A patrol is running already"),
    442: ("消耗不足", "You cannot pay for that"),
    443: ("答题时间已过", "The time to answer is over"),
    444: ("本题已经作答", "You answered this question"),
    445: ("鼓舞进度已满", "The cheers are full"),
    446: ("现在不能掷骰子", "The dice cannot be thrown now"),
    447: ("巡逻不在该阶段", "The patrol is not in that phase"),
    448: ("你没有驻守任何城池", "You are posted to no city"),
}
for code, text in REFUSALS.items():
    texts["MSG_CB_SENDCOMMAN_ERROR%d" % code] = text
# The table is read line by line: a text keeps no ASCII comma or quote.
texts = {k: (zh.replace(",", "，"), en.replace(",", ";").replace('"', "'")) for k, (zh, en) in texts.items()}

path = os.path.join(TABLES, "ST_Localization.csv")
with open(path, encoding="utf-8") as f:
    lines = f.read().split("\n")
kept = [line for line in lines if line and line.split(",", 1)[0] not in texts]
with open(path, "w", encoding="utf-8") as f:
    f.write("\n".join(kept + ["%s,%s,%s" % (key, texts[key][0], texts[key][1]) for key in sorted(texts)]) + "\n")
