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


def put_rows(name, header, rows):
    # Writes a writer's own rows into a table that other writers add rows to: a row whose key (first column) is
    # there already is replaced where it stands, a new one goes last, the others are kept as they are. The header
    # must be the table's.
    path = os.path.join(TABLES, name + ".csv")
    if os.path.exists(path):
        old_header, body = read(name)
        if old_header != list(header):
            raise SystemExit("%s: the table's header is not this writer's" % name)
    else:
        body = []
    rows = [[str(v) for v in r] for r in rows]
    mine = {r[0]: r for r in rows}
    kept = [mine.pop(r[0], r) if r else r for r in body]
    write(name, header, kept + [r for r in rows if r[0] in mine])
