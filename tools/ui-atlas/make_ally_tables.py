#!/usr/bin/env python3
"""Writes the alliance skills' rows into content/packages/Csv/tables: ST_Skill rows 801..808 (name, icon and the
bonus kind "addTypes") and their ST_Exp rows (key level and skill id: the experience that leaves the level), and the ST_Item row of
the contribution item 4105 that trains them."""
import csv
import io
import os

from table_io import item_row, merged

TABLES = os.path.join(os.path.dirname(__file__), "..", "..", "content", "packages", "Csv", "tables")
SKILLS = [(801, "铁壁", 1), (802, "锐锋", 2), (803, "坚甲", 3), (804, "灵识", 4),
          (805, "疾行", 5), (806, "聚气", 6), (807, "破军", 7), (808, "长生", 8)]
MAX_LEVEL = 30


def rows_of(name):
    with open(os.path.join(TABLES, name + ".csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return rows[0], [r for r in rows[1:] if r]


def write(name, header, rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows([header] + rows)
    with open(os.path.join(TABLES, name + ".csv"), "w", encoding="utf-8") as f:
        f.write(out.getvalue())


ids = {str(s[0]) for s in SKILLS}
header, body = rows_of("ST_Skill")
if "addTypes" not in header:
    header.append("addTypes")
column = {c: header.index(c) for c in header}
kept = [r + [""] * (len(header) - len(r)) for r in body if r[0] not in ids]
for skill_id, name, add_type in SKILLS:
    row = [""] * len(header)
    row[column["id"]], row[column["name"]] = str(skill_id), name
    row[column["icon"]] = "skill%d.png" % skill_id
    row[column["desc3"]] = name + "：提升全军属性"
    row[column["addTypes"]] = str(add_type)
    kept.append(row)
write("ST_Skill", header, kept)

header, body = rows_of("ST_Exp")
kept = [r for r in body if r[1] not in ids]
write("ST_Exp", header, kept + [[lv, s[0], 20 * (lv + 1)] for s in SKILLS for lv in range(0, MAX_LEVEL + 1)])

# The alliance contribution item that trains the skills.
header, body = rows_of("ST_Item")
contribution = item_row(header, 4105, "联盟贡献", "用于修炼联盟技能，每个提供5点经验", 2, 3, 9999)
write("ST_Item", header, merged(body, [contribution]))
