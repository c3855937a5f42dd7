#!/usr/bin/env python3
"""Writes the tables of general development into content/packages/Csv/tables: the aptitude rows of ST_Exp (the
player's and the battle's rows are kept), ST_SkillMoney and the development columns of ST_Char (stars, promotion,
followers, relations, the martial soul's title; its skills belong to the battle and are kept). The numbers are those of
src/game/rules/GeneralRules.h, which the stack applies; tests/game/generals checks that both agree. Deterministic:
a rerun over its own output changes nothing. "--tables DIR" writes another copy of the tables (the reproduction test)."""
import argparse
import csv
import io
import os

HERE = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("--tables", default=os.path.join(HERE, "..", "..", "content", "packages", "Csv", "tables"))
TABLES = parser.parse_args().tables
# The stages' bosses are NPC copies of the generals (id + this offset, added by the campaign tables): they keep their
# own picture and no soul title, carry no weapon glow, and share their general's followers and relations.
BOSS_OFFSET = 3000

APTITUDES = [12, 14, 16, 18, 20, 22]
MAX_LEVEL = 100
INITIAL_STARS = 1
STAR_STEPS = [3, 3, 4, 4, 5, 5, 5]
STAR_FRAGMENTS = [10, 20, 30, 40, 50, 60, 60]
STAR_COINS = [1000, 2000, 4000, 8000, 16000, 32000, 32000]
RECRUIT = 30
PROMOTION_MATERIAL, PROMOTION_RARE = 3901, 3902
SKILL_TYPES = [0, 1, 2, 3, 4, 5]  # the ST_Skill "Type" values ST_SkillMoney prices


def exp_to_next(level):
    return 60 * max(level, 1) * max(level, 1)


def promotion_level(grade):
    return max(1, 5 * grade)


# Destined followers, follower types and relation partners of the generals the stack gives or offers.
DEVELOPMENT = {
    1001: ("3|1|5", "1002|0|1004", "1002|1003|1004", "桃园|五虎|卧龙|勇武|忠义|神威"),
    1002: ("1|3|9", "1001|0|0", "1001|1003|1023", "桃园|五虎|燕人|勇武|忠义|神威"),
    1003: ("3|5|1", "1001|0|1002", "1001|1002|1004", "五虎|常山|卧龙|勇武|忠义|神威"),
    1004: ("7|9|1", "0|1003|0", "1001|1002|1003", "卧龙|三顾|隆中|智谋|忠义|神机"),
    1023: ("3|7|5", "0|0|1003", "1001|1003|1004", "弓腰|吴宫|结缘|勇武|巾帼|神威"),
}

# The martial soul each recruitable general carries: the title the martial-soul panel shows after the name.
SOUL_TITLES = {1001: "青龙", 1002: "白虎", 1003: "青龙", 1004: "朱雀", 1005: "白虎", 1006: "玄武", 1023: "朱雀"}


def write(name, header, rows):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(header)
    writer.writerows(rows)
    with open(os.path.join(TABLES, name + ".csv"), "w", encoding="utf-8") as f:
        f.write(out.getvalue())


# ST_Exp: rows keyed by level and "isChar"; the aptitude rows are the general menu's, the others are kept in place:
# the player's and the battle's rows before them, the skills' rows (keys above the aptitudes) after.
with open(os.path.join(TABLES, "ST_Exp.csv"), encoding="utf-8") as f:
    kept = [row for row in list(csv.reader(f))[1:] if row and int(row[1]) not in APTITUDES]
write("ST_Exp", ["lv", "isChar", "exp"],
      [row for row in kept if int(row[1]) < min(APTITUDES)] +
      [[lv, z, exp_to_next(lv)] for lv in range(1, MAX_LEVEL + 1) for z in APTITUDES] +
      [row for row in kept if int(row[1]) > min(APTITUDES)])
# ST_SkillMoney: the skills' level costs; the star skills' rows (their own types) are kept.
with open(os.path.join(TABLES, "ST_SkillMoney.csv"), encoding="utf-8") as f:
    kept_money = [row for row in list(csv.reader(f))[1:] if row and int(row[1]) not in SKILL_TYPES]
write("ST_SkillMoney", ["lv", "Type", "money"],
      [[lv, t, 100 * lv] for lv in range(1, MAX_LEVEL + 1) for t in sorted(set(SKILL_TYPES))] + kept_money)

# ST_Char: the development columns are rewritten, the others kept.
path = os.path.join(TABLES, "ST_Char.csv")
with open(path, encoding="utf-8") as f:
    rows = list(csv.reader(f))
header, body = rows[0], rows[1:]
columns = ["shengXing", "shengXingDuans", "shengXingCounts", "shengXingMoneys", "hpAdd", "wlgjAdd", "wlfyAdd",
           "nlgjAdd", "nlfyAdd", "shengPinItemIds", "shengPinItemCounts", "shengPinLvs", "followerTypes",
           "followerIds", "relationNames", "relationPartners", "WenshenSkill"]
for column in columns:
    if column not in header:
        header.append(column)
for row in body:
    row.extend([""] * (len(header) - len(row)))
index = {c: header.index(c) for c in header}
general_ids = {row[index["id"]] for row in body}


def is_boss(row):
    return str(int(row[index["id"]]) - BOSS_OFFSET) in general_ids


def joined(values):
    return "|".join(str(v) for v in values)


for row in body:
    general = int(row[index["id"]])
    own = general - BOSS_OFFSET if is_boss(row) else general  # a boss shares its general's followers and relations
    types, destined, partners, names = DEVELOPMENT.get(own, ("1|3|5", "0|0|0", "0|0|0", "|||||"))
    row[index["recruit"]] = str(RECRUIT)
    # The full picture: the head picture until a body is drawn.
    if not is_boss(row) and row[index["CharHead"]] and row[index["bodyicon"]] in ("", "char1001.png"):
        row[index["bodyicon"]] = row[index["CharHead"]]
    row[index["shengXing"]] = str(INITIAL_STARS)
    row[index["shengXingDuans"]] = joined(STAR_STEPS)
    row[index["shengXingCounts"]] = joined(STAR_FRAGMENTS)
    row[index["shengXingMoneys"]] = joined(STAR_COINS)
    for column, gain in [("hpAdd", 400), ("wlgjAdd", 40), ("wlfyAdd", 30), ("nlgjAdd", 35), ("nlfyAdd", 25)]:
        row[index[column]] = str(gain)
    ids, counts = [], []
    for grade in range(25):
        ids += [PROMOTION_MATERIAL, PROMOTION_RARE if grade // 2 > 0 else 0, 0, 0]
        counts += [grade + 1, grade // 2, 0, 0]
    row[index["shengPinItemIds"]] = joined(ids)
    row[index["shengPinItemCounts"]] = joined(counts)
    row[index["shengPinLvs"]] = joined(promotion_level(g) for g in range(25))
    row[index["followerTypes"]] = types
    row[index["followerIds"]] = destined
    row[index["relationPartners"]] = partners
    row[index["relationNames"]] = names
    row[index["WenshenSkill"]] = SOUL_TITLES.get(general, "")
write("ST_Char", header, body)

# ST_CharBoneLight: the glow that follows a general's weapon by promotion tier (from tier 2, grade 1) and by relic
# tier, two effects from tier 5 (grade 10) on; "|" lists of effect, bone, x, y, turn, and the two effects' scales.
LIGHT_TIERS, RELIC_TIERS = 8, 5


def bone_light(tier):
    if tier < 2:
        return "", ""
    first = "fx_bone_light|weapon|0|0|0"
    size = round(0.25 + 0.05 * tier, 2)
    if tier < 5:
        return first, joined([size, size, 1, 1, 1, 1])
    return first + "|fx_bone_aura|hip|0|10|0", joined([size, size, 1, round(0.5 + 0.05 * tier, 2), round(0.5 + 0.05 * tier, 2), 1])


def relic_light(tier):
    size = round(0.3 + 0.05 * tier, 2)
    return "fx_bone_relic|weapon|0|0|0", joined([size, size, 1, 1, 1, 1])


light_header = ["char_id"] + ["Char_BoneLight%d" % t for t in range(1, LIGHT_TIERS + 1)] + \
               ["Char_BoneLightScale%d" % t for t in range(1, LIGHT_TIERS + 1)] + \
               ["Char_BoneRelic%d" % t for t in range(1, RELIC_TIERS + 1)] + \
               ["Char_BoneRelicScale%d" % t for t in range(1, RELIC_TIERS + 1)]
light_rows = []
for row in (row for row in body if not is_boss(row)):
    lights = [bone_light(t) for t in range(1, LIGHT_TIERS + 1)]
    relics = [relic_light(t) for t in range(1, RELIC_TIERS + 1)]
    light_rows.append([row[index["id"]]] + [effect for effect, _ in lights] + [scale for _, scale in lights] +
                      [effect for effect, _ in relics] + [scale for _, scale in relics])
write("ST_CharBoneLight", light_header, light_rows)
