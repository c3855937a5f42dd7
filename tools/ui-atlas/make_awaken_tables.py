#!/usr/bin/env python3
"""Writes the awakening box's table into content/packages/Csv/tables: ST_JueXingBox (the showcase row 999 and the
drop tiers, each counting while its "lv" is below the player level). The awakening quests are rows of
ST_QuestReward, written by make_campaign_tables.py. Deterministic."""
from table_io import joined, write

SHOWCASE = [(5201, 1), (5101, 1), (4104, 5), (912, 20), (2201, 2)]
TIERS = [
    (1, 0, [(912, 5), (913, 5), (914, 5), (915, 5), (3801, 2), (2201, 1)]),
    (2, 20, [(5001, 1), (5002, 1), (5003, 1), (4104, 1), (3801, 5)]),
    (3, 40, [(5101, 1), (5102, 1), (5201, 1), (4104, 3)]),
]
rows = [[tid, lv, joined(i for i, _ in drops), joined(n for _, n in drops)] for tid, lv, drops in TIERS]
rows.append([999, 0, joined(i for i, _ in SHOWCASE), joined(n for _, n in SHOWCASE)])
write("ST_JueXingBox", ["id", "lv", "dropItemIds", "dropItemCounts"], rows)
