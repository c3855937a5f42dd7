#!/usr/bin/env python3
"""Writes the relic tables into content/packages/Csv/tables: ST_Relic (families 100..700, levels 0..10: the relic
item, compose and strengthen costs, the strengthen chance in hundredths of a percent, two attributes and the buff),
the ST_Item rows of the seven relics 4501..4507, their shards 4511..4517 and the whetstone 4520, and the ST_Buff
rows of the relic buffs 6320..6450. Other rows and columns are kept. Deterministic."""
from table_io import item_row, joined, merged, read, row_of, write

WEAPONS = ["剑", "刀", "枪", "弓", "扇", "杖", "戟"]
RELIC, SHARD, WHETSTONE = 4500, 4510, 4520
TOP = 10


def buff_id(weapon, level):
    return 6300 + 20 * weapon + level


relic_rows = []
for w in range(1, 8):
    for level in range(TOP + 1):
        top = level == TOP
        relic_rows.append([
            100 * w, level, RELIC + w,
            SHARD + w if level == 0 else "", 10 if level == 0 else "", 5000 if level == 0 else "",
            "" if top else WHETSTONE, "" if top else 2 * (level + 1), "" if top else 2000 * (level + 1),
            "" if top else 10000 - 800 * level,
            joined([1, 3]), joined([60 * (level + 1), 30 * (level + 1)]), buff_id(w, level),
            "%s之魂，强化%d级" % (WEAPONS[w - 1], level)])
write("ST_Relic", ["type", "lv", "item_id", "composeItemIds", "composeItemNums", "composeMoney", "strongItemIds",
                   "strongItemNums", "strongMoney", "probability", "attribTypes", "attribValues", "buffId", "dec"],
      relic_rows)

header, rows = read("ST_Item")
existing, rows = rows, []  # the relic rows, merged into the table below


def item(item_id, name, desc, quality, item_type):
    rows.append(item_row(header, item_id, name, desc, item_type, quality, 1 if item_type == 11 else 999))


for w in range(1, 8):
    item(RELIC + w, WEAPONS[w - 1] + "魂", "武将佩戴的%s类神器" % WEAPONS[w - 1], 5, 11)
    item(SHARD + w, WEAPONS[w - 1] + "魂碎片", "合成%s魂的材料" % WEAPONS[w - 1], 4, 0)
item(WHETSTONE, "神器磨石", "强化神器的材料", 4, 0)
write("ST_Item", header, merged(existing, rows))

header, rows = read("ST_Buff")
existing, rows = rows, []
for w in range(1, 8):
    for level in range(TOP + 1):
        name = "%s魂之力%d" % (WEAPONS[w - 1], level)
        rows.append(row_of(header, {"id": buff_id(w, level), "WuHunName": name, "turn": 0, "isBuff": 1, "Type": 0,
                                    "resetScaleOnRemove": 0, "name": name, "desc": "攻击提升%d%%" % (level + 1)}))
write("ST_Buff", header, merged(existing, rows))
