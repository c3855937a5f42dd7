#!/usr/bin/env python3
"""Writes the equipment tables into content/packages/Csv/tables: ST_EquipMoney (coins and experience by level and
slot column, keyed "lv" and "Type"), the ST_Item rows of the six pieces, their materials and stones and the tally item, and ST_Char's
"equipsIds". The numbers are those of src/game/rules/EquipRules.h, which the stack applies; tests/game/generals
checks that both agree. Other rows and columns are kept. Deterministic."""
from table_io import item_row, joined, merged, read, write

TOP_LEVEL = 140
PIECES = [1101, 1102, 1103, 1104, 1105, 1106]
SLOT4, SLOT5 = [4201, 4202, 4203, 4204], [4211, 4212, 4213, 4214]
MATERIAL_EXP = [50, 200, 600, 2000]
STONE, RARE_STONE, AWAKEN, RARE_AWAKEN, TALLY = 4301, 4302, 4401, 4402, 4111


def level_money(level, column):
    return {0: 100 * level, 1: 80 * level, 2: 60 * level, 4: 50 * level + 50}[column]


write("ST_EquipMoney", ["lv", "Type", "money"],
      [[lv, col, level_money(lv, col)] for lv in range(1, TOP_LEVEL + 1) for col in (0, 1, 2, 4)])

# Promotion of slots 0..3 from grade g: four entries per grade; awakening step a: two entries per step.
promotion_ids, promotion_counts = [], []
for g in range(25):
    promotion_ids += [STONE, RARE_STONE if g >= 2 else 0, 0, 0]
    promotion_counts += [g + 1, g // 2, 0, 0]
awaken_ids, awaken_counts = [], []
for a in range(5):
    awaken_ids += [AWAKEN, RARE_AWAKEN if a >= 1 else 0]
    awaken_counts += [a + 1, a if a >= 1 else 0]

# Attribute types 1..10 (4 and 8 are not shown) and base values; the special slots' values are hundredths of a
# per cent.
PIECE_ROWS = {
    1101: ("青釭剑", "武器：提升物理攻击", [2, 6], [30, 20]),
    1102: ("明光铠", "铠甲：提升生命", [1, 3], [300, 25]),
    1103: ("兜鍪", "头盔：提升物理防御", [3, 5], [25, 20]),
    1104: ("战靴", "战靴：提升谋略防御", [5, 1], [25, 200]),
    1105: ("兵书", "兵书：提升暴击率", [7], [150]),
    1106: ("兵符", "兵符：提升格挡率", [9, 10], [150, 100]),
}
OTHER_ROWS = [
    (4201, "初级兵法残页", 2, 50), (4202, "中级兵法残页", 3, 200), (4203, "高级兵法残页", 4, 600),
    (4204, "兵法真解", 5, 2000), (4211, "初级兵符碎片", 2, 50), (4212, "中级兵符碎片", 3, 200),
    (4213, "高级兵符碎片", 4, 600), (4214, "兵符真解", 5, 2000), (STONE, "精炼石", 2, 0),
    (RARE_STONE, "高级精炼石", 4, 0), (AWAKEN, "觉醒石", 3, 0), (RARE_AWAKEN, "觉醒精华", 5, 0),
    (TALLY, "虎符", 4, 0),
]
EXTRA = ["addTypes", "addValues", "shengPinItemIds", "shengPinItemCounts", "jueXingItemIds", "jueXingItemCounts"]

header, rows = read("ST_Item")
for column in EXTRA:
    if column not in header:
        header.append(column)
        for row in rows:
            row.append("")
existing, rows = rows, []  # the equipment rows, merged into the table below
for item, (name, desc, types, values) in sorted(PIECE_ROWS.items()):
    rows.append(item_row(header, item, name, desc, 8, 3, 9999, "", {
        "addTypes": joined(types), "addValues": joined(values),
        "shengPinItemIds": joined(promotion_ids), "shengPinItemCounts": joined(promotion_counts),
        "jueXingItemIds": joined(awaken_ids), "jueXingItemCounts": joined(awaken_counts)}))
for item, name, quality, exp in OTHER_ROWS:
    desc = "装备养成材料" if item != TALLY else "可为武将佩戴的虎符"
    rows.append(item_row(header, item, name, desc, 9, quality, 9999, exp))

write("ST_Item", header, merged(existing, rows))

# Every general wears the same six pieces.
header, rows = read("ST_Char")
if "equipsIds" not in header:
    header.append("equipsIds")
    for row in rows:
        row.append("")
at = header.index("equipsIds")
for row in rows:
    while len(row) < len(header):
        row.append("")
    row[at] = joined(PIECES)
write("ST_Char", header, rows)
