#!/usr/bin/env python3
"""Writes the martial-soul tables into content/packages/Csv/tables: ST_WuHun (beast levels 1..10: the material and
coins to reach the level and the two values of each of the four beasts) and the ST_Item rows of the 33 skill books
(tiers 5001..5011, 5101..5111, 5201..5211). Other rows and columns are kept. Deterministic."""
from table_io import item_row, merged, read, write

LEVELS = 10
rows = []
for level in range(1, LEVELS + 1):
    rows.append([level, 5 * level, 1000 * level,
                 10 * level, 2 * level,       # qingLong: attack factor (x the general's wlgjAdd), piercing
                 150 * level, 3 * level,      # baiHu: critical damage, critical chance
                 12 * level, 2 * level,       # xuanWu: HP factor (x hpAdd), block
                 10 * level, 2 * level])      # zhuQue: strategy factor (x nlgjAdd), resistance
write("ST_WuHun", ["lv", "wuHun", "money", "qingLongWLGJ", "qingLongPD", "baiHuBJSH", "baiHuBJ", "xuanWuHP",
                   "xuanWuGD", "zhuQueNLGJ", "zhuQueKB"], rows)

SKILLS = [("破军", "攻击时有几率无视目标部分防御"), ("铁壁", "受到攻击时有几率减免伤害"),
          ("回春", "每回合恢复少量生命"), ("疾风", "提升出手速度"), ("烈焰", "攻击附带灼烧"),
          ("寒冰", "攻击有几率减速目标"), ("雷霆", "暴击时追加雷击"), ("坚韧", "生命低于三成时防御提升"),
          ("嗜血", "造成伤害时回复生命"), ("神佑", "战斗开始时获得护盾"), ("震慑", "攻击有几率使目标眩晕")]
TIERS = [(5000, "初级", 3), (5100, "中级", 4), (5200, "高级", 5)]
# A book's "desc1" is its effect, then a bracketed note of 14 characters: the overview lists the text before the
# bracket, the book panel shows the effect in its first line and the note in its second (the last 16 characters).
NOTE = "武魂技能，学习后在战斗中生效"
assert len(NOTE) == 14
header, existing = read("ST_Item")
items = [item_row(header, base + k, "%s%s" % (tier_name, name), "%s[%s]" % (effect, NOTE), 12, quality, 999)
         for base, tier_name, quality in TIERS
         for k, (name, effect) in enumerate(SKILLS, start=1)]  # the skill books, merged into the table below
write("ST_Item", header, merged(existing, items))
