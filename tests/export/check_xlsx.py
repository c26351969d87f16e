#!/usr/bin/python3
"""Describes the first worksheet of an .xlsx file as JSON, read with openpyxl, so that the export
tests compare what an independent reader sees: cell values and types, fonts, alignment, borders,
number formats, merged ranges, column widths, page orientation and footer."""
import json
import sys

import openpyxl


def border_of(cell):
    sides = [cell.border.left.style, cell.border.right.style, cell.border.top.style, cell.border.bottom.style]
    if all(s is None for s in sides):
        return None
    if len(set(sides)) == 1:
        return sides[0]
    return "mixed"


def describe(cell):
    return {
        "v": cell.value,
        "t": cell.data_type,
        "font": cell.font.name,
        "size": cell.font.sz,
        "bold": bool(cell.font.b),
        "h": cell.alignment.horizontal,
        "vc": cell.alignment.vertical,
        "border": border_of(cell),
        "fmt": cell.number_format,
    }


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.customWidth}
    print(json.dumps({
        "sheets": len(book.worksheets),
        "title": book.properties.title,
        "max_row": sheet.max_row,
        "max_column": sheet.max_column,
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "orientation": sheet.page_setup.orientation,
        "footer_center": sheet.oddFooter.center.text,
        "widths": widths,
        "rows": [[describe(c) for c in row] for row in sheet.iter_rows()],
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
