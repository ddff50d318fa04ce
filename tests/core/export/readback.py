#!/usr/bin/python3
"""Reads an exported file back, independently of the program, and prints what it holds as JSON.

usage: readback.py txt|csv|csv-excel|xlsx FILE

txt:  {"lines": [...], "bom": bool, "endsWithCrLf": bool, "bareLineFeeds": int}
csv:  {"rows": [[...], ...], "bom": bool, "endsWithCrLf": bool}
csv-excel: the same as csv, decoded as "utf-8-sig" (a byte-order mark is dropped, not read as a
      character of the first title)
xlsx: {"rows": [[...], ...], "sheets": [...], "cells": [[ref, type], ...],
       "hasColumnWidths": bool, "hasPanes": bool}
Text is decoded as UTF-8, the encoding of the program's text files on this system.
"""
import csv
import io
import json
import re
import sys
import zipfile


def read_text(path, encoding="utf-8"):
    with open(path, "rb") as f:
        data = f.read()
    bom = data.startswith(b"\xef\xbb\xbf")
    text = data.decode(encoding)
    return text, {"bom": bom, "endsWithCrLf": text.endswith("\r\n")}


def read_txt(path):
    text, facts = read_text(path)
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    facts["lines"] = lines
    facts["bareLineFeeds"] = text.replace("\r\n", "").count("\n")
    return facts


def read_csv(path, encoding="utf-8"):
    text, facts = read_text(path, encoding)
    facts["rows"] = [row for row in csv.reader(io.StringIO(text, newline=""), strict=True)]
    return facts


def unescape_xstring(text):
    """Cell text may carry characters as _xHHHH_ (ECMA-376 ST_Xstring); openpyxl leaves them."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def read_xlsx(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = [["" if v is None else unescape_xstring(str(v)) for v in row]
            for row in sheet.iter_rows(values_only=True)]
    with zipfile.ZipFile(path) as z:
        xml = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
    cells = re.findall(r'<c r="([A-Z]+[0-9]+)"(?: s="\d+")?(?: t="(\w+)")?', xml)
    return {
        "rows": rows,
        "sheets": book.sheetnames,
        "cells": [[ref, kind] for ref, kind in cells],
        "hasColumnWidths": "<cols>" in xml,
        "hasPanes": "<pane" in xml,
    }


def main():
    kind, path = sys.argv[1], sys.argv[2]
    reader = {"txt": read_txt, "csv": read_csv,
              "csv-excel": lambda path: read_csv(path, "utf-8-sig"), "xlsx": read_xlsx}[kind]
    json.dump(reader(path), sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
