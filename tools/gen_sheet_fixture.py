#!/usr/bin/python3
"""Writes tests/export/fixtures/first_sheet.xls, the small Excel 97-2003 workbook the spreadsheet
reader tests read. Run with Debian's python3 and python3-xlwt:

    /usr/bin/python3 tools/gen_sheet_fixture.py

The first sheet has headings, card and phone numbers stored as numbers, decimals, a small
integer, a date, a boolean, Chinese text, an empty column and an empty row; a second sheet must
not be read.
"""
import datetime
import os

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "export", "fixtures", "first_sheet.xls")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("会员")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
rows = [
    ["卡号", "姓名", "金额", None, "生日", "备注"],
    [1234567890123, "张三", 12.5, None, datetime.date(2024, 6, 5), "0012"],
    [13800138000, None, -3, None, None, "花语&<小店>·\"长\"备注"],
    [],
    ["HY2401", "李四", 0.1, True, None, 100],
]
for r, cells in enumerate(rows):
    for c, value in enumerate(cells):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date_style)
        else:
            sheet.write(r, c, value)
book.add_sheet("Sheet1").write(0, 0, "不应读到")
book.save(OUT)
