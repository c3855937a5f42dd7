#!/usr/bin/env python3
"""Writes the character table's weapon and relation-bonus columns (content/packages/Csv/tables/ST_Char.csv):
"weaponType" (1..8, the weapon the promotion shows; 0 keeps a general on its one model) and, for the six relations,
"relationDescs", "relationAddTypes", "relationAddValues" and "relationAddValuesUp" (two entries per relation, in
hundredths; a second type of 0 is no second bonus). Other columns are kept. Deterministic."""
import csv
import io
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, "..", "..", "content", "packages", "Csv", "tables", "ST_Char.csv")

# Weapons: 1 blade, 2 whip, 3 staff, 4 twin swords, 5 spear, 6 halberd, 7 bow, 8 fan.
WEAPONS = {1001: 1, 1002: 5, 1003: 3, 1004: 8, 1006: 5, 1023: 7}
# Per relation: (type, value, value per level) for the first bonus and the second (type 0: none).
BONUSES = [((1, 500, 100), (2, 300, 60)), ((3, 400, 80), (0, 0, 0)), ((4, 300, 60), (5, 300, 60)),
           ((1, 200, 40), (0, 0, 0)), ((2, 200, 40), (3, 150, 30)), ((4, 250, 50), (0, 0, 0))]
DESCS = {1001: "义薄云天，", 1002: "勇冠三军，", 1003: "一身是胆，", 1004: "运筹帷幄，", 1023: "巾帼英豪，"}

with open(PATH, encoding="utf-8") as f:
    rows = list(csv.reader(f))
header, body = rows[0], rows[1:]
for column in ["relationDescs", "relationAddTypes", "relationAddValues", "relationAddValuesUp"]:
    if column not in header:
        header.append(column)
for row in body:
    row.extend([""] * (len(header) - len(row)))
index = {c: header.index(c) for c in header}


def joined(values):
    return "|".join(str(v) for v in values)


for row in body:
    general = int(row[index["id"]])
    own = general - 3000 if 4000 < general < 5000 else general  # the battle's copies of the table generals
    row[index["weaponType"]] = str(WEAPONS.get(own, 0))
    related = own in DESCS
    row[index["relationDescs"]] = DESCS.get(own, "")
    pairs = [entry for relation in BONUSES for entry in relation] if related else []
    row[index["relationAddTypes"]] = joined(t for t, _, _ in pairs)
    row[index["relationAddValues"]] = joined(v for _, v, _ in pairs)
    row[index["relationAddValuesUp"]] = joined(u for _, _, u in pairs)

out = io.StringIO()
csv.writer(out, lineterminator="\n").writerow(header)
csv.writer(out, lineterminator="\n").writerows(body)
with open(PATH, "w", encoding="utf-8", newline="") as f:
    f.write(out.getvalue())
