#!/usr/bin/env python3
"""Writes the tallies' skills into content/packages/Csv/tables/ST_Buff: the buffs a tally's three skills draw from,
in three tiers (6001-6008, 6101-6108, 6203-6207), each with its name and description. Other rows are kept.
Deterministic."""
from table_io import read, row_of, write

STATS = [("攻击", "攻击"), ("防御", "防御"), ("生命", "生命"), ("速度", "速度"), ("暴击", "暴击率"),
         ("闪避", "闪避率"), ("命中", "命中率"), ("韧性", "韧性")]
TIERS = [(6000, "初级", 3, range(1, 9)), (6100, "中级", 6, range(1, 9)), (6200, "高级", 10, range(3, 8))]
header, rows = read("ST_Buff")
ids = {base + k for base, _, _, ks in TIERS for k in ks}
rows = [row for row in rows if row and int(row[0]) not in ids]
for base, tier_name, percent, ks in TIERS:
    for k in ks:
        name, stat = STATS[(k - 1) % len(STATS)]
        rows.append(row_of(header, {"id": base + k, "WuHunName": "", "turn": 0, "isBuff": 1, "Type": 0,
                                    "Value1": percent, "resetScaleOnRemove": 0, "name": "%s%s" % (tier_name, name),
                                    "desc": "佩戴武将%s提升%d%%" % (stat, percent)}))
write("ST_Buff", header, rows)
