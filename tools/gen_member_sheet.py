#!/usr/bin/python3
"""Writes an Excel 97-2003 workbook (.xls) of ROWS members in the columns of the member import,
for the import benchmark. Needs Debian's python3 with python3-xlwt:

    /usr/bin/python3 tools/gen_member_sheet.py ROWS OUT.xls

The rows are those the benchmark writes to its .xlsx: card numbers as text, phone and QQ
numbers, discount, points ratio and points as numbers, birthdays as "m-d" texts.
"""
import sys

import xlwt

HEADINGS = ["卡号", "姓名", "性别", "公历生日", "农历生日", "电话号码", "联系地址", "工作单位", "喜好",
            "QQ号码", "MSN号码", "电子邮箱", "折扣", "积分比例", "备注", "积分"]
SURNAMES = "王李张刘陈杨黄赵吴周"
GIVEN = "伟芳娜敏静丽强磊军洋"


def member_row(i):
    return [
        "HY26%07d" % i,
        SURNAMES[i % 10] + GIVEN[(i // 10) % 10] + GIVEN[(i // 100) % 10],
        "女士" if i % 2 else "先生",
        "%d-%d" % (i % 12 + 1, i % 28 + 1),
        "" if i % 3 else "%d-%d" % ((i + 5) % 12 + 1, (i + 7) % 30 + 1),
        13800000000 + i,
        "花城市东区玫瑰路%d号" % i,
        "花语公司",
        "玫瑰",
        10000000 + i,
        "",
        "m%d@example.com" % i,
        95,
        1,
        "",
        i % 500,
    ]


def main():
    rows, out = int(sys.argv[1]), sys.argv[2]
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    for c, heading in enumerate(HEADINGS):
        sheet.write(0, c, heading)
    for i in range(rows):
        for c, value in enumerate(member_row(i)):
            if value != "":
                sheet.write(i + 1, c, value)
    book.save(out)


if __name__ == "__main__":
    main()
