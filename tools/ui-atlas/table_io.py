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
