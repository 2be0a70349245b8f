#!/usr/bin/python3
"""Turns the translation workbook into the game's data assets (the JSON table and the same rows in the compact form
the game reads without parsing), or with --check fails when they disagree with the workbook."""
import argparse
import json
import struct
import sys
from pathlib import Path

import openpyxl

# LanguageType order: the column of each language in the workbook and in every row of the asset.
LANGUAGES = ["En", "ID", "PT", "JP", "Thai", "Ru", "My", "Vi", "Ar", "Tr", "Phi", "CN", "De", "IDN", "Es", "Fr", "TW", "Kr"]

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_WORKBOOK = ROOT / "resources" / "Authoring" / "LanguageConfig.xlsx"
DEFAULT_ASSET = ROOT / "resources" / "DataAssets" / "LanguageConfig.json"
DEFAULT_TABLE = ROOT / "resources" / "DataAssets" / "LanguageTable.bytes"
TABLE_MAGIC = b"BRXLT001"


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def read_rows(workbook_path):
    """The first sheet's rows after the header, each as 18 texts; raises ValueError on a malformed sheet."""
    workbook = openpyxl.load_workbook(workbook_path, read_only=True, data_only=True)
    try:
        sheet = workbook.worksheets[0]
        rows = list(sheet.iter_rows(values_only=True))
    finally:
        workbook.close()
    if not rows:
        raise ValueError("the first sheet is empty")
    header = [cell_text(v) for v in rows[0][: len(LANGUAGES)]]
    if header != LANGUAGES:
        raise ValueError(f"header {header} is not the language order {LANGUAGES}")
    items, seen = [], set()
    for number, row in enumerate(rows[1:], start=2):
        cells = [cell_text(v) for v in row[: len(LANGUAGES)]]
        cells += [""] * (len(LANGUAGES) - len(cells))
        if not any(cells):
            continue
        key = cells[0]
        if not key:
            raise ValueError(f"row {number} has translations but no English key")
        if key in seen:
            print(f"row {number}: duplicate key {key!r}; the game uses the first", file=sys.stderr)
        seen.add(key)
        for language, text in zip(LANGUAGES, cells):
            if text and text.count("*") != key.count("*"):
                raise ValueError(f"row {number} ({language}): {text!r} does not keep the '*' of {key!r}")
        items.append(cells)
    return items


def asset_text(items):
    data = {"_dataArray": [{"Items": cells} for cells in items]}
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def table_bytes(items):
    """services/localization/LanguageTable.h: rows sorted by the UTF-8 bytes of their key, the first of a key kept;
    then rows, columns and the cell offsets as little-endian u32, then the cells' text."""
    first = {}
    for cells in items:
        first.setdefault(cells[0].encode("utf-8"), cells)
    text, offsets = bytearray(), [0]
    for key in sorted(first):
        for cell in first[key]:
            text += cell.encode("utf-8")
            offsets.append(len(text))
    head = TABLE_MAGIC + struct.pack("<II", len(first), len(LANGUAGES))
    return head + struct.pack(f"<{len(offsets)}I", *offsets) + bytes(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--workbook", type=Path, default=DEFAULT_WORKBOOK)
    parser.add_argument("--asset", type=Path, default=DEFAULT_ASSET)
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE)
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 when an asset is stale")
    args = parser.parse_args()
    try:
        items = read_rows(args.workbook)
    except (OSError, ValueError) as error:
        print(f"{args.workbook}: {error}", file=sys.stderr)
        return 2
    expected = {args.asset: asset_text(items).encode("utf-8"), args.table: table_bytes(items)}
    if args.check:
        stale = [path for path, content in expected.items() if not path.exists() or path.read_bytes() != content]
        for path in stale:
            print(f"{path} does not match {args.workbook}; run tools/localization/convert_language.py",
                  file=sys.stderr)
        return 1 if stale else 0
    for path, content in expected.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
    print(f"wrote {len(items)} rows to {args.asset} and {args.table}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
