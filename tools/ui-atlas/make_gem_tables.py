#!/usr/bin/env python3
"""Writes the gem tables into content/packages/Csv/tables: the ST_Item rows of the ten gem kinds 4250..4259
(quality 1..10, as src/game/rules/GemRules.h counts them), ST_StoneBuff (the seven set bonuses of each element: the
ST_Buff row and the element total, "dot", that reaches it) and the ST_Buff rows of those bonuses with their "name"
and "desc"; ST_StoneChapter, the ten stone chapters with their positions, game rewards, chests, map pictures and
the generals shown at their positions. Other rows
and columns are kept. Deterministic."""
from table_io import item_row, joined, merged, read, row_of, write

ELEMENTS = [("金", "物理攻击"), ("木", "生命"), ("水", "谋略攻击"), ("火", "暴击"), ("土", "物理防御")]
DOTS = [2, 4, 6, 9, 12, 16, 20]
NUMERALS = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]
STEPS = ["Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ"]
FIRST_KIND = 4250


def buff_id(element, step):
    return 6000 + 10 * element + step


header, existing = read("ST_Item")
rows = [item_row(header, FIRST_KIND + q - 1, NUMERALS[q - 1] + "品五行石", "镶嵌于武将，提升五行之力", 10, q, 1)
        for q in range(1, 11)]  # the gem rows, merged into the table below
write("ST_Item", header, merged(existing, rows))

write("ST_StoneBuff", ["id", "buffId", "dot"],
      [[100 * k + i, buff_id(k, i), DOTS[i]] for k in range(1, 6) for i in range(7)])

header, rows = read("ST_Buff")
for column in ("name", "desc"):
    if column not in header:
        header.append(column)
for row in rows:
    while len(row) < len(header):
        row.append("")
existing, rows = rows, []
for k, (element, attribute) in enumerate(ELEMENTS, start=1):
    for i in range(7):
        rows.append(row_of(header, {
            "id": buff_id(k, i), "WuHunName": element + "之力" + STEPS[i], "turn": 0, "isBuff": 1, "Type": 0,
            "resetScaleOnRemove": 0, "name": element + "之力" + STEPS[i],
            "desc": "%s五行达到%d：%s提升%d%%" % (element, DOTS[i], attribute, 2 * (i + 1))}))
write("ST_Buff", header, merged(existing, rows))

# The stone chapters 301000..310000: five positions each (fights, a rock-paper-scissors game at the second, a dice
# game at the fourth), the games' rewards and the chest's. Fights are stage numbers of the chapter (10 and above).
CHAPTER_NAMES = ["金石初探", "木石林间", "水石寒潭", "火石熔谷", "土石旧垒", "五行交汇", "玄石秘境", "星石高台",
                 "天石云阙", "圣石之巅"]
PARTNERS = [1001, 1002, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011]
chapter_rows = []
for n in range(1, 11):
    chapter = 300000 + 1000 * n
    fights = [chapter + k for k in (1, 3, 5)]
    chapter_rows.append([
        chapter, CHAPTER_NAMES[n - 1], n, joined(["stoneChapter%d.png" % n, "stoneChapterBg.jpg"]),
        PARTNERS[n - 1], joined([fights[0], 1, fights[1], 2, fights[2]]),
        joined([1, 3801]), joined([2000 * n, n]), joined([1, 4201]), joined([3000 * n, 2 * n]),
        joined([1, 4202, 3802]), joined([10000 * n, n + 1, 2 * n]),
        "stoneMap%d.png" % n, joined([PARTNERS[n - 1], 2001, 2002, 2003, 2004])])
write("ST_StoneChapter", ["Chapter_ID", "Chapter_Name", "Chapter_Pos", "Chapter_Img", "Chapter_partner", "Battle",
                          "RewardIds1", "RewardNums1", "RewardIds2", "RewardNums2", "ChestIds", "ChestNums",
                          "Chapter_Map", "Battle_Char"],
      chapter_rows)
