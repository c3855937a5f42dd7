#!/usr/bin/env python3
"""Writes the campaign's tables into content/packages/Csv/tables: ST_Chapter (chapters 1000-1029 with their stage
lists in the three modes, star thresholds, levels, names, gifts and chests), KT_Chapter (made from ST_Chapter's
lists: one source), ST_Battle (every stage of those lists, keeping the story stages' battle columns), ST_NpcTeam
(the enemy teams with their drops), ST_WorldBoss (the world boss's seven battles), ST_QuestReward (the quests),
ST_DiXiaQuanGuanReward (the tower's score rewards), ST_DiXiaQuanGuan (the tower's floors and their battles) and
ST_TiaoZhan (the challenge levels of four tiers and their battles). The activities' reward table, whose stage-clear
row names the second chapter's last stage, is kept by hand beside them. Deterministic."""
import csv
import io
import os
import sys

import table_io

TABLES = os.path.join(os.path.dirname(__file__), "..", "..", "content", "packages", "Csv", "tables")

CHAPTERS = 30
NORMAL_PER_CHAPTER, ELITE_PER_CHAPTER, HARD_PER_CHAPTER = 5, 3, 2
NAMES = ["黄巾之乱", "讨伐董卓", "群雄割据", "官渡之战", "三顾茅庐", "赤壁之战", "荆州风云", "入主西川", "汉中争夺",
         "水淹七军", "夷陵之战", "南征蛮夷", "北伐中原", "街亭之失", "陈仓之围", "五丈秋风", "姜维北伐", "邓艾伐蜀",
         "钟会之乱", "三分归晋", "江东猛虎", "小霸王", "白衣渡江", "合肥之战", "濡须之战", "石亭之战", "东兴之战",
         "寿春之乱", "淮南三叛", "天下归一"]
HARD_NAMES = ["噩梦·" + n for n in NAMES]
# The first chapter's star gift: the thirty fragments that summon 张飞 (ST_Char "recruit" of 1002).
FIRST_GIFT_ITEMS, FIRST_GIFT_NUMS = "1002|2102|2103", "30|2|1"
STAGE_NAMES = ["前哨", "营寨", "关隘", "城下", "决战"]
ELITE_NAMES = ["奇袭", "夜战", "强攻"]
HARD_STAGE_NAMES = ["死斗", "绝境"]
# Story stages the battle scene is built around: their battle columns stay as they were written. The guided first
# and second stages fight two waves: the guide's ultimate and combination steps come as the second enters. Each
# guided stage opens with a line, whose end moves the guide on to its fight's step.
STORY = {
    10001: dict(name="黄巾之乱", map="battlemap1.png", maxTurn=30, showBossEffect=0, saystart=1, sayend=5, skip=1,
                skipTime=20, Boss_id=0, showBossName="", NPCpzhi=0, npcteam="1001|1002"),
    10002: dict(name="颍川之战", map="battlemap2.png", maxTurn=30, showBossEffect=0, saystart=6, sayend=0, skip=1,
                skipTime=20, Boss_id=0, showBossName="", NPCpzhi=0, npcteam="1001|1002"),
    10003: dict(name="广宗决战", map="battlemap2.png", maxTurn=30, showBossEffect=2, saystart=7, sayend=0, skip=1,
                skipTime=20, Boss_id=2201, showBossName="天公将军张角", NPCpzhi=12, npcteam=1003),
    10004: dict(name="黄巾余党", map="battlemap2.png", maxTurn=20, showBossEffect=0, saystart=8, sayend=0, skip=1,
                skipTime=20, Boss_id=0, showBossName="", NPCpzhi=0, npcteam=1005),
}
BOSSES = [1001, 1002, 1003, 1004, 1023]  # generals with head pictures stand as the chapters' bosses
# Places of the five normal nodes on a page (x, y), and the elite and hard nodes.
NORMAL_POS = [(-330, -120), (-160, 40), (10, -90), (180, 60), (340, -60)]
ELITE_POS = [(-260, -40), (0, 60), (260, -40)]
HARD_POS = [(-160, 0), (160, 0)]
# The world boss's seven dots on its map, in the order they are fought.
ALLY_BOSSES = 5
WORLD_BOSSES = 7
TOWER_FLOORS = 100
# The challenge tiers: title, unlock level, drop preview.
TIERS = [("铜钱试炼", 18, "1|3805|3801"), ("经验试炼", 25, "4213|3805|4201"), ("兵符试炼", 30, "3902|4213|4202"),
         ("宝石试炼", 35, "3902|3802|4203")]
TIER_NAMES = [title for title, _, _ in TIERS]
TIER_RULE = "每日可挑战3次，每次挑战后需冷却10分钟。难度越高，掉落越丰厚。"
WORLD_BOSS_POS = [(-380, -150), (-250, 40), (-100, -110), (30, 90), (170, -80), (290, 100), (400, -40)]


def normal_ids(c):
    return [10001 + c * NORMAL_PER_CHAPTER + i for i in range(NORMAL_PER_CHAPTER)]


def elite_ids(c):
    return [20001 + c * ELITE_PER_CHAPTER + i for i in range(ELITE_PER_CHAPTER)]


def hard_ids(c):
    return [35001 + c * HARD_PER_CHAPTER + i for i in range(HARD_PER_CHAPTER)]


def bar(values):
    return "|".join(str(v) for v in values)


def write(name, header, rows):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(header)
    for r in rows:
        w.writerow([r.get(h, "") for h in header])
    with open(os.path.join(TABLES, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        f.write(out.getvalue())


def dots(points):
    # Dotted path between the nodes: four dots on each leg.
    path = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for k in range(1, 5):
            t = k / 5.0
            path.append("%d:%d" % (round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)))
    return bar(path)


def main():
    chapters, battles, teams = [], [], []
    for c in range(CHAPTERS):
        cid = 1000 + c
        pos = c + 1
        normal, elite, hard = normal_ids(c), elite_ids(c), hard_ids(c)
        chapters.append({
            "Chapter_ID": cid, "Chapter_Pos": pos, "Chapter_Name": NAMES[c], "Chapter_DYName": HARD_NAMES[c],
            "Chapter_Lv": 1 + 3 * c, "Chapter_DYLv": 80 + c,
            "Chapter_PTBattles": bar(normal), "Chapter_JYBattles": bar(elite), "Chapter_DYBattles": bar(hard),
            "Chapter_PTStar": "5" if c == 0 else "5|10|15", "Chapter_JYStar": "9", "Chapter_DYStar": "6",
            "Chapter_PT_Count": 1 if c == 0 else 3, "Chapter_JY_Count": 1,
            "Chapter_JYImg": "chapterJYBg.png", "Chapter_DYImg": "chapterDYBg.png",
            "JYDotPos": dots(ELITE_POS), "DYDotPos": dots(HARD_POS),
            # The first chapter's one star gift holds the fragments the guide's next line summons a general from.
            "Chapter_GiftItems": FIRST_GIFT_ITEMS if c == 0 else "2201|2102|2103",
            "Chapter_GiftNums": FIRST_GIFT_NUMS if c == 0 else "1|2|1",
            # Elite's and hard's one star gift each have their own: forging materials, more in hard.
            "Chapter_JYGiftItems": "2102", "Chapter_JYGiftNums": 3 + c,
            "Chapter_DYGiftItems": "2103", "Chapter_DYGiftNums": 2 + c,
            "Chapter_ChestItems": "1|2201", "Chapter_ChestNums": "%d|1" % (2000 * pos),
            # kept for the battle scene's readers of the first table
            "name": NAMES[c], "battleIds": bar(normal), "background": "battlemap1",
        })
        boss = BOSSES[c % len(BOSSES)]
        level = 5 + 3 * c

        def team_of(sid, lv, coins, exp):
            tid = 5000 + (sid % 100000)
            teams.append({"id": tid, "name": "敌军", "mianShangPercent": 0,
                          "charIds": "2001|2002|2003|2004|2005|2006", "positions": "11|12|13|14|15|16", "level": lv,
                          "pos1": "2001|2002", "pos2": "2003|2004", "pos3": "2005|2006", "pos4": "", "pos5": "",
                          "dropItemIds": "3001|3003|2101", "dropFragment": 0, "dropCoins": coins, "dropExp": exp,
                          "dropRate": 60})
            return tid

        def stage(sid, mode, i, count, names, places):
            story = STORY.get(sid, {})
            row = {"id": sid, "name": story.get("name", NAMES[c] + "·" + names[i]), "chapter": cid,
                   "map": story.get("map", "battlemap%d.png" % (1 + (sid % 2))), "maxTurn": story.get("maxTurn", 30),
                   "showBossEffect": story.get("showBossEffect", 0), "saystart": story.get("saystart", 0),
                   "sayend": story.get("sayend", 0), "skip": story.get("skip", 1),
                   "skipTime": story.get("skipTime", 20), "Map_Type": mode,
                   # Elite and hard stages all show a head; the normal chapters' bosses stand at their ends.
                   "Boss_id": story.get("Boss_id", boss + 3000 if i == count - 1 or mode != 1
                                        else 0) if mode == 1 else BOSSES[(c + i) % len(BOSSES)] + 3000,
                   "showBossName": story.get("showBossName", ""), "NPCpzhi": story.get("NPCpzhi", 0)}
            lv = level + (mode - 1) * 5
            coins, exp = 100 * pos + 20 * i, 20 + 5 * i
            row["npcteam"] = story.get("npcteam") or team_of(sid, lv, coins * mode, exp * mode)
            if sid in STORY:  # the story teams get the campaign's drops too
                story_teams = [int(n) for n in str(row["npcteam"]).split("|")]
                for t in teams_story:
                    if t["id"] in story_teams and "dropCoins" not in t:  # a team keeps its first stage's
                        t.update({"dropItemIds": "3001|3003", "dropFragment": 0, "dropCoins": coins,
                                  "dropExp": exp, "dropRate": 60})
            x, y = places[i]
            fb_type = 3 if i == count - 1 else (2 if i % 2 else 1)
            prev = sid - 1 if i > 0 else 0
            chest = i == count - 1 or (mode == 1 and i == 0)
            row.update({
                "desc": "%s的第%d战，敌军严阵以待。" % (NAMES[c], i + 1), "targetDesc": "击败全部敌人",
                "costVp": 6 * mode, "pos": i + 1, "lv": 1 + 3 * c,
                "FB_minImage_rec": "0|0|1|0.8", "FB_Type": fb_type, "preBattleID": prev,
                "reward_Items": "2201|1" if chest else "0", "reward_Nums": "1|%d" % (500 * pos) if chest else "0",
                "reward_Pos": "50|50|-5" if chest else "", "Image_Pos": "%d|%d|0" % (x, y),
                "Star_pos": "0|-47|0", "FuBenName_pos": "0|-70|0|0",
                "AtlasType": 0 if c == 0 and mode == 1 else 1 + (i % 4),
                "SpriteNew_pos": 1 if i % 2 == 0 else 0,
                "npctalk": "来者何人！" if mode != 1 and i == 0 else "",
            })
            battles.append(row)

        for i, sid in enumerate(normal):
            stage(sid, 1, i, len(normal), STAGE_NAMES, NORMAL_POS)
        for i, sid in enumerate(elite):
            stage(sid, 2, i, len(elite), ELITE_NAMES, ELITE_POS)
        for i, sid in enumerate(hard):
            stage(sid, 3, i, len(hard), HARD_STAGE_NAMES, HARD_POS)
    # The player-versus-player fights' fields (the scene's map and turn limit): the arena, the duel, the ranked season,
    # the king's tournament.
    for pid, pname, pmap in ((102, "竞技场", "battlemap2.png"), (103, "切磋", "battlemap1.png"),
                             (104, "排位赛", "battlemap2.png"), (105, "王者大会", "battlemap2.png")):
        battles.insert(0, dict(id=pid, name=pname, chapter=0, map=pmap, maxTurn=30, showBossEffect=0, saystart=0,
                               sayend=0, skip=1, skipTime=0, Map_Type=7, Boss_id=0, showBossName="", NPCpzhi=0,
                               npcteam=1001, costVp=0, pos=0))
    battles.insert(0, dict(id=101, name="测试之战", chapter=1000, map="battlemap1.png", maxTurn=30, showBossEffect=2,
                           saystart=0, sayend=0, skip=1, skipTime=0, Map_Type=1, Boss_id=0, showBossName="",
                           NPCpzhi=0, npcteam=1001, costVp=0, pos=0))

    # The world boss's seven battles (their heads and dots on the boss map) and ST_WorldBoss.
    world_bosses = []
    for j in range(1, WORLD_BOSSES + 1):
        sid, tid = 60000 + j, 6000 + j
        x, y = WORLD_BOSS_POS[j - 1]
        general = BOSSES[(j - 1) % len(BOSSES)] + 3000
        teams.append({"id": tid, "name": "世界首领", "mianShangPercent": 1, "charIds": str(general), "positions": "12",
                      "level": 30 + 10 * j, "pos1": str(general), "pos2": "", "pos3": "", "pos4": "", "pos5": "",
                      "dropItemIds": "", "dropFragment": 0, "dropCoins": 0, "dropExp": 0, "dropRate": 0})
        battles.append({"id": sid, "name": "世界首领·第%d关" % j, "chapter": 0, "map": "battlemap2.png",
                        "maxTurn": 20, "showBossEffect": 2, "saystart": 0, "sayend": 0, "skip": 1, "skipTime": 0,
                        "Map_Type": 4, "Boss_id": general, "showBossName": "", "NPCpzhi": 12, "npcteam": tid,
                        "costVp": 0, "pos": j, "lv": 20, "Image_Pos": "%d|%d|-5" % (x, y)})
        world_bosses.append({"id": j, "battleId": sid, "rewardIds": "1|2201|3001", "rewardCounts": "%d|%d|%d" % (
            5000 * j, j, 2 * j), "bossHp": 200000 * j})
    write("ST_WorldBoss", ["id", "battleId", "rewardIds", "rewardCounts", "bossHp"], world_bosses)

    # The alliance boss chain: five battles fought in order, each boss's kill reward, and the damage rewards.
    ally_bosses = []
    for j in range(1, ALLY_BOSSES + 1):
        sid, tid = 61000 + j, 6100 + j
        general = BOSSES[(j + 2) % len(BOSSES)] + 3000
        teams.append({"id": tid, "name": "联盟首领", "mianShangPercent": 1, "charIds": str(general), "positions": "12",
                      "level": 20 + 8 * j, "pos1": str(general), "pos2": "", "pos3": "", "pos4": "", "pos5": "",
                      "dropItemIds": "", "dropFragment": 0, "dropCoins": 0, "dropExp": 0, "dropRate": 0})
        battles.append({"id": sid, "name": "联盟首领·第%d关" % j, "chapter": 0, "map": "battlemap2.png",
                        "maxTurn": 20, "showBossEffect": 2, "saystart": 0, "sayend": 0, "skip": 1, "skipTime": 0,
                        "Map_Type": 4, "Boss_id": general, "showBossName": "", "NPCpzhi": 12, "npcteam": tid,
                        "costVp": 0, "pos": j, "lv": 20})
        ally_bosses.append({"id": j, "battleId": sid, "rewardIds": "1|2201|4105", "rewardCounts": "%d|%d|%d" % (
            3000 * j, j, 5 * j), "bossHp": 3000 * j * j})
    write("ST_AllyBoss", ["id", "battleId", "rewardIds", "rewardCounts", "bossHp"], ally_bosses)
    write("ST_AllyBossDamageReward", ["damage", "itemIds", "itemCounts", "money", "gmoney", "Contribution"],
          [{"damage": damage, "itemIds": "2201", "itemCounts": str(i + 1), "money": 2000 * (i + 1),
            "gmoney": 5 * (i + 1), "Contribution": 10 * (i + 1)}
           for i, damage in enumerate([1000, 5000, 20000, 50000, 100000])])

    # The tower's hundred floors, one boss battle each, the enemy stronger every floor.
    floors = []
    for floor in range(1, TOWER_FLOORS + 1):
        sid, tid = 70000 + floor, 7000 + floor
        general = BOSSES[(floor - 1) % len(BOSSES)] + 3000
        teams.append({"id": tid, "name": "守关者", "mianShangPercent": 0, "charIds": "%d|2001|2002" % general,
                      "positions": "12|11|13", "level": 5 + 2 * floor, "pos1": "%d|2001" % general, "pos2": "2002",
                      "pos3": "", "pos4": "", "pos5": "", "dropItemIds": "", "dropFragment": 0, "dropCoins": 0,
                      "dropExp": 0, "dropRate": 0})
        battles.append({"id": sid, "name": "地下关·第%d层" % floor, "chapter": 0, "map": "battlemap2.png",
                        "maxTurn": 20, "showBossEffect": 0, "saystart": 0, "sayend": 0, "skip": 1, "skipTime": 0,
                        "Map_Type": 5, "Boss_id": general, "showBossName": "", "NPCpzhi": 0, "npcteam": tid,
                        "costVp": 0, "pos": floor, "lv": 1})
        floors.append({"floor": floor, "battleId": sid, "score": 10 * floor})
    write("ST_DiXiaQuanGuan", ["floor", "battleId", "score"], floors)
    # The challenge mode: four tiers (coins, experience, breakthrough and growth items) of six difficulties; a level
    # is tier x 10 + difficulty and pays its drops once won or swept.
    levels = []
    for tier in range(1, 5):
        for difficulty in range(6):
            lid = tier * 10 + difficulty
            sid, tid = 71000 + lid, 7100 + lid
            # Two waves: a vanguard of two, then the main team of four.
            for team, chars, places in ((tid + 50, "2005|2006", "12|14"), (tid, "2001|2002|2003|2004", "11|12|13|14")):
                teams.append({"id": team, "name": "挑战者", "mianShangPercent": 0, "charIds": chars,
                              "positions": places, "level": 10 + 8 * difficulty + 2 * tier, "pos1": chars,
                              "pos2": "", "pos3": "", "pos4": "", "pos5": "", "dropItemIds": "", "dropFragment": 0,
                              "dropCoins": 0, "dropExp": 0, "dropRate": 0})
            battles.append({"id": sid, "name": "%s·难度%d" % (TIER_NAMES[tier - 1], difficulty + 1), "chapter": 0,
                            "map": "battlemap1.png", "maxTurn": 20, "showBossEffect": 0, "saystart": 0, "sayend": 0,
                            "skip": 1, "skipTime": 0, "Map_Type": 6, "Boss_id": 0, "showBossName": "", "NPCpzhi": 0,
                            "npcteam": "%d|%d" % (tid + 50, tid), "costVp": 0, "pos": difficulty + 1, "lv": 1})
            # Row tier x 10 carries the tier's unlock level, title and rules, row tier x 10 + 5 its drop preview
            # (what every difficulty of the tier drops).
            title, unlock, drops = TIERS[tier - 1]
            levels.append({"id": lid, "lv": unlock + 5 * difficulty, "name": title if difficulty == 0 else "",
                           "rule": TIER_RULE if difficulty == 0 else "",
                           "dropItemIds": drops if difficulty == 5 else "", "dropValue": 1000 * tier * (difficulty + 1),
                           "battleId": sid})
    write("ST_TiaoZhan", ["id", "lv", "name", "rule", "dropItemIds", "dropValue", "battleId"], levels)
    # The treasure seize's fights: positions 1, 3 and 5 of chapters 301000..310000 (chapter id + position), one
    # enemy team each that grows with the chapter.
    for n in range(1, 11):
        for k in (1, 3, 5):
            sid, tid = 300000 + 1000 * n + k, 7300 + 10 * n + k
            teams.append({"id": tid, "name": "守宝者", "mianShangPercent": 0, "charIds": "2001|2002",
                          "positions": "12|14", "level": 3 * n + k, "pos1": "2001|2002", "pos2": "", "pos3": "",
                          "pos4": "", "pos5": "", "dropItemIds": "", "dropFragment": 0, "dropCoins": 500 * n,
                          "dropExp": 20 * n, "dropRate": 0})
            battles.append({"id": sid, "name": "夺宝·第%d章·%d" % (n, k), "chapter": 0, "map": "battlemap1.png",
                            "maxTurn": 20, "showBossEffect": 0, "saystart": 0, "sayend": 0, "skip": 1,
                            "skipTime": 0, "Map_Type": 6, "Boss_id": 0, "showBossName": "", "NPCpzhi": 0,
                            "npcteam": tid, "costVp": 0, "pos": k, "lv": 1})

    write("ST_QuestReward", QUEST_HEADER, quest_rows())
    # The underground tower's score rewards (claimed once each when the tower score reaches the row's key).
    write("ST_DiXiaQuanGuanReward", ["score", "itemIds", "itemCounts", "money", "gmoney"],
          [{"score": score, "itemIds": "2201|3001", "itemCounts": "%d|%d" % (1 + i, 2 * (i + 1)),
            "money": 5000 * (i + 1), "gmoney": 10 * (i + 1)} for i, score in enumerate([100, 300, 600, 1000, 2000])])


    battle_header = ["id", "name", "chapter", "map", "maxTurn", "showBossEffect", "saystart", "sayend", "skip",
                     "skipTime", "Map_Type", "Boss_id", "showBossName", "NPCpzhi", "npcteam", "desc", "targetDesc",
                     "costVp", "pos", "lv", "FB_minImage_rec", "FB_Type", "preBattleID", "reward_Items",
                     "reward_Nums", "reward_Pos", "Image_Pos", "Star_pos", "FuBenName_pos", "AtlasType",
                     "SpriteNew_pos", "npctalk"]
    # The table holds other modes' fights too (their writers' rows): only the campaign's are written here.
    table_io.put_rows("ST_Battle", battle_header, [[r.get(h, "") for h in battle_header] for r in battles])
    team_header = ["id", "name", "mianShangPercent", "charIds", "positions", "level", "pos1", "pos2", "pos3", "pos4",
                   "pos5", "dropItemIds", "dropFragment", "dropCoins", "dropExp", "dropRate"]
    write("ST_NpcTeam", team_header, teams_story + teams)
    chapter_header = ["Chapter_ID", "Chapter_Pos", "Chapter_Name", "Chapter_DYName", "Chapter_Lv", "Chapter_DYLv",
                      "Chapter_PTBattles", "Chapter_JYBattles", "Chapter_DYBattles", "Chapter_PTStar",
                      "Chapter_JYStar", "Chapter_DYStar", "Chapter_PT_Count", "Chapter_JY_Count", "Chapter_JYImg",
                      "Chapter_DYImg", "JYDotPos", "DYDotPos", "Chapter_GiftItems", "Chapter_GiftNums",
                      "Chapter_JYGiftItems", "Chapter_JYGiftNums", "Chapter_DYGiftItems", "Chapter_DYGiftNums",
                      "Chapter_ChestItems", "Chapter_ChestNums", "name", "battleIds", "background"]
    write("ST_Chapter", chapter_header, chapters)
    # KT_Chapter: the thresholds one column each, from ST_Chapter's lists.
    kt = []
    for ch in chapters:
        row = {"Chapter_ID": ch["Chapter_ID"]}
        pt = ch["Chapter_PTStar"].split("|")
        jy = ch["Chapter_JYStar"].split("|")
        row["Chapter_PT_Count"] = len(pt)
        row["Chapter_JY_Count"] = len(jy)
        for i in range(5):
            row["Chapter_PTStar%d" % (i + 1)] = pt[i] if i < len(pt) else ""
            row["Chapter_JYStar%d" % (i + 1)] = jy[i] if i < len(jy) else ""
        kt.append(row)
    kt_header = ["Chapter_ID", "Chapter_PT_Count", "Chapter_JY_Count"] + ["Chapter_PTStar%d" % i for i in range(1, 6)] \
        + ["Chapter_JYStar%d" % i for i in range(1, 6)]
    write("KT_Chapter", kt_header, kt)


QUEST_HEADER = ["QuestID", "Quest_Type01", "Quest_Type02", "min_id", "max_id", "Quest_Num", "Quest_Numlv", "Quest_Name",
                "Quest_Descropt", "Quest_Image", "Quest_Activity", "Quest_Awards", "Quest_Values", "Quest_GoID",
                "Quest_Go", "Quest_Lv"]


def quest_rows():
    """The quests: the daily list (family 1, one row each, its kind 10000 + type), the chains of the growth list
    (family 2: the level's rows 301-305, kind 20003, and those of types 4 to 8), the counter quests (family 3), one
    bit quest, the leader's growth quests and the awakening quests."""
    daily = [(101, 1, "招财进宝", "购买1次铜币", 1, 10, 2), (102, 2, "体力充沛", "购买1次体力", 1, 10, 2),
             (104, 4, "征战四方", "挑战3次普通关卡", 3, 20, 1), (105, 5, "精英之路", "挑战2次精英关卡", 2, 20, 1),
             (108, 8, "竞技高手", "挑战1次竞技场", 1, 10, 2), (110, 10, "商店采购", "在商店购买1次物品", 1, 10, 2),
             (111, 11, "过关斩将", "挑战1次过关斩将", 1, 20, 2), (118, 18, "噩梦试炼", "挑战1次噩梦关卡", 1, 20, 1), (119, 19, "讨伐首领", "挑战1次世界首领", 1, 20, 1),
             (123, 23, "王者争霸", "参加1次王者大会", 1, 20, 1), (127, 27, "分享有礼", "分享1次游戏给好友", 1, 10, 2)]
    rows = []
    for rid, qtype, name, desc, target, activity, go in daily:
        rows.append({"QuestID": rid, "Quest_Type01": 1, "Quest_Type02": qtype, "min_id": rid, "max_id": rid,
                     "Quest_Num": target, "Quest_Numlv": 0, "Quest_Name": name, "Quest_Descropt": desc,
                     "Quest_Image": "quest%d.png" % qtype, "Quest_Activity": activity, "Quest_Awards": "1|2201",
                     "Quest_Values": "%d|1" % (2000 * target), "Quest_GoID": 0, "Quest_Go": go, "Quest_Lv": 1})
    for i, level in enumerate([5, 10, 20, 30, 40]):
        rid = 301 + i
        rows.append({"QuestID": rid, "Quest_Type01": 2, "Quest_Type02": 3, "min_id": 301, "max_id": 305,
                     "Quest_Num": level, "Quest_Numlv": 0, "Quest_Name": "主公成长",
                     "Quest_Descropt": "主公等级达到%d级" % level, "Quest_Image": "quest3.png", "Quest_Activity": 0,
                     "Quest_Awards": "1|3001", "Quest_Values": "%d|%d" % (1000 * level, 2 + i), "Quest_GoID": 0,
                     "Quest_Go": 0, "Quest_Lv": 1 + i})
    # Growth chains counted on the account: generals owned (type 4), stamina bought (5, "questType5Value"), generals
    # promoted (6: "Quest_Numlv" generals to grade "Quest_Num"), stages won (7, counter 1), coins bought (8, counter 2).
    chains = [(311, 4, "广纳贤才", "拥有%d名武将", "quest3.png", [(3, 0), (5, 0), (8, 0)]),
              (321, 5, "体力储备", "累计购买%d次体力", "quest2.png", [(1, 0), (5, 0), (10, 0)]),
              (331, 6, "精兵强将", "%d名武将进阶到+%d", "quest3.png", [(1, 1), (2, 2), (3, 3)]),
              (341, 7, "百战百胜", "累计通关%d次关卡", "quest4.png", [(10, 0), (30, 0), (60, 0)]),
              (351, 8, "富甲一方", "累计购买%d铜币", "quest1.png", [(100000, 0), (500000, 0), (2000000, 0)])]
    for first, qtype, name, desc, image, steps in chains:
        for i, (target, second) in enumerate(steps):
            text = desc % ((second, target) if qtype == 6 else (target,))
            rows.append({"QuestID": first + i, "Quest_Type01": 2, "Quest_Type02": qtype, "min_id": first,
                         "max_id": first + len(steps) - 1, "Quest_Num": target, "Quest_Numlv": second,
                         "Quest_Name": name, "Quest_Descropt": text, "Quest_Image": image, "Quest_Activity": 0,
                         "Quest_Awards": "1|2201", "Quest_Values": "%d|%d" % (5000 * (i + 1), i + 1),
                         "Quest_GoID": 0, "Quest_Go": 0, "Quest_Lv": 1 + i})
    # The counter quests (family 3, the goals pop-up): type 1 to 7 count quest counters 31 to 37, type 8 counter 51;
    # they pay coins and name the alliance's experience (5) and the member's own (6).
    counters = [(1, "征战天下", "普通关卡胜利%d次", 20), (2, "扫荡千军", "扫荡关卡%d次", 10),
                (3, "精英讨伐", "精英关卡胜利%d次", 10), (4, "武将进阶", "武将进阶%d次", 3),
                (5, "武将升星", "武将升星%d次", 2), (6, "技能精进", "技能升级%d次", 5),
                (7, "招贤纳士", "招募武将%d次", 1), (8, "噩梦征途", "噩梦关卡胜利%d次", 5)]
    for qtype, name, desc, target in counters:
        rows.append({"QuestID": 500 + qtype, "Quest_Type01": 3, "Quest_Type02": qtype, "min_id": 500 + qtype,
                     "max_id": 500 + qtype, "Quest_Num": target, "Quest_Numlv": 0, "Quest_Name": name,
                     "Quest_Descropt": desc % target, "Quest_Image": "quest4.png", "Quest_Activity": 0,
                     "Quest_Awards": "1|5|6", "Quest_Values": "%d|%d|%d" % (3000 * qtype, 10 * qtype, 5 * qtype),
                     "Quest_GoID": 0, "Quest_Go": 0, "Quest_Lv": 1 + (qtype - 1) % 5})
    # A bit quest (family 11, bit 0): completed and claimed are bits of the account's quest counters 102 and 103.
    rows.append({"QuestID": 401, "Quest_Type01": 11, "Quest_Type02": 0, "min_id": 401, "max_id": 401, "Quest_Num": 1,
                 "Quest_Numlv": 0, "Quest_Name": "首次登顶", "Quest_Descropt": "完成一次登顶", "Quest_Image": "quest3.png",
                 "Quest_Activity": 0, "Quest_Awards": "1", "Quest_Values": "8000", "Quest_GoID": 0, "Quest_Go": 0,
                 "Quest_Lv": 1})
    # The leader's growth quests: five a stage, row (stage + 3) x 10000 + n, family stage + 3; a row's kind
    # ("Quest_Type02") says what it counts: 1 the level, 2 generals promoted to a grade, 6 generals of a star count,
    # 5 the underground tower's highest floor, 4 an alliance joined.
    for stage in range(1, 6):
        base = (stage + 3) * 10000
        level = 10 * stage
        grade, graded = [1, 3, 6, 9, 12][stage - 1], stage + 1
        stars, starred = stage, stage + 1
        floor = [5, 10, 20, 30, 50][stage - 1]
        growth = [(1, level, 0, "主公历练", "主公等级达到%d级" % level, "quest3.png", 0),
                  (2, grade, graded, "武将进阶", "%d名武将进阶到+%d" % (graded, grade), "quest4.png", 2),
                  (6, stars, starred, "武将升星", "%d名武将升到%d星" % (starred, stars), "quest5.png", 2),
                  (5, floor, 0, "地下城闯关", "地下城到达第%d层" % floor, "quest18.png", 2)]
        if stage == 1:
            growth.append((4, 1, 0, "结交盟友", "加入一个联盟", "quest19.png", 2))
        else:
            top = [5, 8, 11, 14][stage - 2]
            growth.append((2, top, 1, "名将之路", "1名武将进阶到+%d" % top, "quest4.png", 2))
        for n, (kind, num, num_lv, name, desc, image, go) in enumerate(growth, start=1):
            rid = base + n
            rows.append({"QuestID": rid, "Quest_Type01": stage + 3, "Quest_Type02": kind, "min_id": rid, "max_id": rid,
                         "Quest_Num": num, "Quest_Numlv": num_lv, "Quest_Name": name, "Quest_Descropt": desc,
                         "Quest_Image": image, "Quest_Activity": 0, "Quest_Awards": "1|2201",
                         "Quest_Values": "%d|%d" % (5000 * stage, stage), "Quest_GoID": 0, "Quest_Go": go,
                         "Quest_Lv": 1})
    # The awakening quests (family 9): claimable once the boxes opened in all reach the target.
    awaken = [(901, 1, "初启宝箱", "1|4104", "5000|1"), (902, 10, "十连觉醒", "1|4104", "20000|2"),
              (903, 30, "觉醒之路", "5101|4104", "1|3"), (904, 60, "觉醒大师", "5201|4104", "1|5"),
              (905, 100, "觉醒宗师", "5202|4104", "1|10")]
    for k, (rid, target, name, awards, values) in enumerate(awaken, start=1):
        rows.append({"QuestID": rid, "Quest_Type01": 9, "Quest_Type02": k, "min_id": rid, "max_id": rid,
                     "Quest_Num": target, "Quest_Numlv": 0, "Quest_Name": name,
                     "Quest_Descropt": "累计开启%d次觉醒宝箱" % target, "Quest_Image": "questbox%d.png" % k,
                     "Quest_Activity": 0, "Quest_Awards": awards, "Quest_Values": values, "Quest_GoID": 0,
                     "Quest_Go": 0, "Quest_Lv": 1})
    return rows


teams_story = [
    {"id": 1001, "name": "黄巾前军", "mianShangPercent": 0, "charIds": "2001|2002|2003|2004|2005|2006",
     "positions": "11|12|13|14|15|16", "level": 5},
    # the second wave of the first two stages, with the second stage's drops
    {"id": 1002, "name": "黄巾中军", "mianShangPercent": 0, "charIds": "2101|2102|2103|2104|2105|2106",
     "positions": "11|12|13|14|15|16", "level": 6, "dropItemIds": "3001|3003", "dropFragment": 0, "dropCoins": 120,
     "dropExp": 25, "dropRate": 60},
    {"id": 1003, "name": "黄巾主力", "mianShangPercent": 0, "charIds": "2201|2202|2203|2204|2205|2206",
     "positions": "11|12|13|14|15|16", "level": 8},
    {"id": 1004, "name": "巨兽", "mianShangPercent": 1, "charIds": "2201", "positions": "12", "level": 20},
    {"id": 1005, "name": "张角亲卫", "mianShangPercent": 0, "charIds": "2201|2202|2203|2204|2205|2206",
     "positions": "11|12|13|14|15|16", "level": 30},
]
for t in teams_story:
    ids = t["charIds"].split("|")
    t.update({"pos1": "|".join(ids[:2]), "pos2": "|".join(ids[2:4]), "pos3": "|".join(ids[4:6]), "pos4": "",
              "pos5": ""})

def boss_rows():
    # The bosses are NPC rows of the generals (id + 3000): the stage panels show their heads.
    path = os.path.join(TABLES, "ST_Char.csv")
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    ids = {r[0] for r in rows[1:]}
    for general in BOSSES:
        if str(general + 3000) in ids:
            continue
        source = next(r for r in rows[1:] if r[0] == str(general))
        rows.append([str(general + 3000)] + source[1:])
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(out.getvalue())


if __name__ == "__main__":
    main()
    boss_rows()
