"""Reads and writes the CSV tables of content/packages/Csv/tables for the table scripts (no side effects)."""
import csv
import io
import os

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Csv", "tables")


def read(name):
    with open(os.path.join(TABLES, name + ".csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def write(name, header, rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows([header] + rows)
    with open(os.path.join(TABLES, name + ".csv"), "w", encoding="utf-8") as f:
        f.write(out.getvalue())


def joined(values):
    return "|".join(str(v) for v in values)


def row_of(header, values):
    # A row of a table with `header`: each named column holds its value as text, the other columns are empty.
    col = {name: i for i, name in enumerate(header)}
    row = [""] * len(header)
    for key, value in values.items():
        row[col[key]] = str(value)
    return row


def item_row(header, item, name, desc, kind, quality, max_stack, use_value=0, extra=None):
    # An ST_Item row of a writer's own item: its icon is "item<id>.png", it is not sold and it sorts by its id.
    values = {"id": item, "name": name, "desc1": desc, "Type": kind, "useType": 0, "quality": quality,
              "icon": "item%d.png" % item, "Lv": 1, "nosell": 1, "sellPrice": 0, "sort": item, "maxStack": max_stack,
              "useValue": use_value, "showItemEffect": 0, "showType": 0}
    values.update(extra or {})
    return row_of(header, values)


def merged(body, rows):
    # A writer's own rows merged into a table's body by key (first column): a row whose key is there already replaces
    # it where it stands, a new one goes last, the other rows are kept as they are, so that a second run changes
    # nothing.
    mine = {str(r[0]): [str(v) for v in r] for r in rows}
    kept = [mine.pop(r[0]) if r and r[0] in mine else r for r in body]
    return kept + [r for key, r in mine.items()]


def put_rows(name, header, rows):
    # Writes a writer's own rows into a table that other writers add rows to (see merged). The header must be the
    # table's.
    body = []
    if os.path.exists(os.path.join(TABLES, name + ".csv")):
        old_header, body = read(name)
        if old_header != list(header):
            raise SystemExit("%s: the table's header is not this writer's" % name)
    write(name, header, merged(body, rows))


def put_texts(texts):
    # Writes a writer's texts (key -> (Chinese, English)) into ST_Localization, which every screen adds its texts
    # to: a key that is there already has its line replaced where it stands, new keys go last in key order, the other
    # lines are kept as they are. The table is read line by line, so a text keeps no ASCII comma or quote.
    clean = {k: (zh.replace(",", "，"), en.replace(",", ";").replace('"', "'")) for k, (zh, en) in texts.items()}
    path = os.path.join(TABLES, "ST_Localization.csv")
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n") if line]
    line_of = {k: "%s,%s,%s" % (k, zh, en) for k, (zh, en) in clean.items()}
    placed = set()
    for i, line in enumerate(lines):
        key = line.split(",", 1)[0]
        if key in line_of and key not in placed:
            lines[i] = line_of[key]
            placed.add(key)
        elif key in line_of:
            lines[i] = None  # a second line of the same key
    lines = [line for line in lines if line is not None] + [line_of[k] for k in sorted(line_of) if k not in placed]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
