#!/usr/bin/python3
"""Describes the first worksheet of an .xlsx file as JSON, read with openpyxl, so that the export
tests compare what an independent reader sees: cell values and types, fonts, alignment, borders,
number formats, merged ranges, column widths and custom row heights, page orientation, footer and
bottom margin, the pictures (their place and size, read from the drawing without decoding
them) and the charts (their kind, title and series' cell references)."""
import json
import sys
from zipfile import ZipFile

import openpyxl
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
from openpyxl.packaging.relationship import get_dependents, get_rels_path
from openpyxl.xml.functions import fromstring

EMU_PER_POINT = 12700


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


def pictures_of(path, sheet_path="xl/worksheets/sheet1.xml"):
    """Each picture's top left cell (from 1) and its place and size in points."""
    archive = ZipFile(path)
    rels_path = get_rels_path(sheet_path)
    if rels_path not in archive.namelist():
        return []
    pictures = []
    for rel in get_dependents(archive, rels_path).find(SpreadsheetDrawing._rel_type):
        drawing = SpreadsheetDrawing.from_tree(fromstring(archive.read(rel.target)))
        for anchor in drawing.twoCellAnchor + drawing.oneCellAnchor + drawing.absoluteAnchor:
            if anchor.pic is None:
                continue
            xfrm = anchor.pic.spPr.xfrm
            start = getattr(anchor, "_from", None)
            pictures.append({
                "row": start.row + 1 if start else None,
                "column": start.col + 1 if start else None,
                "left": xfrm.off.x / EMU_PER_POINT,
                "top": xfrm.off.y / EMU_PER_POINT,
                "width": xfrm.ext.width / EMU_PER_POINT,
                "height": xfrm.ext.height / EMU_PER_POINT,
            })
    return pictures


CHART_NS = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
DRAWING_NS = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def charts_of(path):
    """Each chart part's kind (barChart, lineChart…), title and series as cell references."""
    archive = ZipFile(path)
    charts = []
    for name in sorted(n for n in archive.namelist() if n.startswith("xl/charts/chart")):
        root = fromstring(archive.read(name))
        plot = root.find(f"{CHART_NS}chart/{CHART_NS}plotArea")
        kinds = [child.tag.replace(CHART_NS, "") for child in plot if child.tag.endswith("Chart")]
        title = "".join(t.text or "" for t in root.iter(f"{DRAWING_NS}t"))
        series = []
        for ser in root.iter(f"{CHART_NS}ser"):
            def ref(tag):
                f = ser.find(f"{CHART_NS}{tag}//{CHART_NS}f")
                return f.text if f is not None else None
            series.append({"name": ref("tx"), "categories": ref("cat"), "values": ref("val")})
        charts.append({"kind": kinds, "title": title, "series": series})
    return charts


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
        "heights": {str(key): dim.height for key, dim in sheet.row_dimensions.items() if dim.customHeight},
        "margin_bottom": sheet.page_margins.bottom,
        "pictures": pictures_of(path),
        "charts": charts_of(path),
        "rows": [[describe(c) for c in row] for row in sheet.iter_rows()],
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
