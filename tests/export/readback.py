#!/usr/bin/env python3
"""Reads a text export as a spreadsheet program would, with Python's csv module.

readback.py FILE DELIMITER QUOTE DECIMAL: every row has the header's field count, the first
two fields of a data row are a date and a time, and every other non-empty field is a number
with DECIMAL as its decimal separator. Prints the row count.
"""
import csv
import datetime
import sys


def main():
    path, delimiter, quote, decimal_sep = sys.argv[1:5]
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f, delimiter=delimiter, quotechar=quote or None))
    if len(rows) < 2:
        sys.exit(f"{path}: no data rows")
    width = len(rows[0])
    for n, row in enumerate(rows[1:], start=2):
        if len(row) != width:
            sys.exit(f"row {n}: {len(row)} fields, header has {width}")
        datetime.datetime.strptime(row[0] + " " + row[1].split(".")[0], "%d/%m/%Y %H:%M:%S")
        for field in row[2:]:
            if field:
                float(field.replace(decimal_sep, "."))
    print(f"{len(rows) - 1} rows of {width} fields")


if __name__ == "__main__":
    main()
