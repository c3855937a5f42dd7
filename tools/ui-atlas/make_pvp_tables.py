#!/usr/bin/env python3
"""Writes the arena's and the ranked season's reward tables into content/packages/Csv/tables: ST_JingJiChang (the
day's score rewards under their score 2..20, and the best-rank rewards under 100000 + the rank threshold) and
ST_PaiWeiSai (a season's rewards by its final rank 1..10). The client draws them and the stack pays them.
Deterministic."""
from table_io import joined, write

SCORES = [2, 4, 6, 8, 10, 12, 14, 16, 18, 20]
TOPS = [1, 3, 6, 10, 20, 30, 40, 50, 70, 100, 200, 300, 400, 500, 600, 800, 1000, 1500, 2000, 3000]
STAMINA, IRON, COIN_BAG = 2201, 3001, 2001

rows = []
for score in SCORES:
    items = [STAMINA] if score % 10 == 0 else []
    rows.append([score, joined(items), joined([1] * len(items)), 500 * score, 0, 10 * score])
for i, top in enumerate(TOPS):
    weight = len(TOPS) - i
    items = [IRON, STAMINA] if i < 10 else [IRON]
    counts = [1 + weight // 4, 1 + weight // 8][:len(items)]
    rows.append([100000 + top, joined(items), joined(counts), 2000 * weight, 5 * weight if i < 10 else 0,
                 50 * weight])
write("ST_JingJiChang", ["id", "itemIds", "itemCounts", "money", "gmoney", "JingJiChangMoney"], rows)

season = []
for rank in range(1, 11):
    weight = 11 - rank
    season.append([rank, joined([IRON, STAMINA, COIN_BAG]), joined([1 + weight // 2, 1 + weight // 4, weight])])
write("ST_PaiWeiSai", ["id", "itemIds", "itemCounts"], season)
