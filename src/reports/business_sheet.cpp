/*
 * Lays a BusinessReport out as one sheet: a merged, centred title, then five money-in sections
 * stacked in the left block and five money-out sections in the right block. Each writeSection call
 * returns the next free row, so sections chain down their block. The totals start below whichever
 * block ends lower, and the balances go under the money-out totals at the row writeFigures
 * returns. The Collections grid is not laid out here.
 */
#include "reports/business_sheet.h"

#include <algorithm>

#include "export/workbook_writer.h"

namespace fv::reports {

namespace {

using spreadsheet::CellRange;
using spreadsheet::CellStyle;
using spreadsheet::SheetDocument;

// The title is merged and styled over columns 0 through RightBlock + BlockWidth - 1, that is 0 to
// 10; column 5 stays empty between the blocks.
constexpr int LeftBlock = 0, RightBlock = 6, BlockWidth = 5;

double number(Money m) { return m.toString().toDouble(); }

void bold(SheetDocument& sheet, int row, int column, int columns) {
    sheet.format({row, column, row, column + columns - 1}, [](CellStyle& s) { s.bold = true; });
}

void frame(SheetDocument& sheet, const CellRange& range) {
    sheet.format(range, [](CellStyle& s) { s.border = true; });
}

// Writes a section from `row` on; returns the row after it and a blank row.
int writeSection(SheetDocument& sheet, const ReportGrid& g, int row, int column) {
    sheet.setText(row, column, g.caption);
    bold(sheet, row, column, 1);
    const int heading = row + 1;
    sheet.setText(heading, column, "序号");
    // Captions start one column right of 序号, so columns[0] sits over the labels and columns[1…]
    // over values[c], which start at column + 2.
    for (int c = 0; c < g.columns.size(); ++c) sheet.setText(heading, column + 1 + c, g.columns[c]);
    bold(sheet, heading, column, int(g.columns.size()) + 1);
    int r = heading + 1;
    for (int i = 0; i < g.rowCount(); ++i, ++r) {
        sheet.setNumber(r, column, i + 1);
        sheet.setText(r, column + 1, g.labels[i]);
        for (int c = 0; c < g.values[i].size(); ++c) sheet.setNumber(r, column + 2 + c, number(g.values[i][c]));
    }
    // The loop leaves r one past the last data row; with an empty grid the 合计 row falls right
    // under the heading.
    sheet.setText(r, column + 1, "合计");
    const QList<Money> sums = g.sums();
    for (int c = 0; c < sums.size(); ++c) sheet.setNumber(r, column + 2 + c, number(sums[c]));
    frame(sheet, {heading, column, r, column + int(g.columns.size())});
    // With the caption at row 2 and three rows, the heading is row 3, the data rows 4–6 and 合计 row
    // 7, and the next caption goes at row 9.
    return r + 2;
}

// A title row, a bold heading row and a value row of figures.
int writeFigures(SheetDocument& sheet, const QString& title, const QStringList& headings, const QList<Money>& values,
                 int row, int column) {
    sheet.setText(row, column, title);
    bold(sheet, row, column, 1);
    for (int c = 0; c < headings.size(); ++c) {
        sheet.setText(row + 1, column + c, headings[c]);
        sheet.setNumber(row + 2, column + c, number(values[c]));
    }
    bold(sheet, row + 1, column, int(headings.size()));
    frame(sheet, {row + 1, column, row + 2, column + int(headings.size()) - 1});
    return row + 4;
}

}  // namespace

SheetDocument businessSheet(const BusinessReport& r, const QString& shopName) {
    using S = BusinessSection;
    SheetDocument sheet;
    sheet.title = shopName + "营业报表";
    sheet.footerCentre = QString("Florvane %1 共&N页，第&P页").arg(QString::fromLatin1(spreadsheet::kFooterWebAddress));
    sheet.setText(0, 0, sheet.title);
    sheet.merge({0, 0, 0, RightBlock + BlockWidth - 1});
    sheet.format({0, 0, 0, RightBlock + BlockWidth - 1}, [](CellStyle& s) {
        s.fontSize = 16;
        s.bold = true;
        s.horizontal = spreadsheet::HorizontalAlign::Center;
    });
    sheet.setColumnWidth(LeftBlock, 4);
    sheet.setColumnWidth(RightBlock, 4);
    for (int c : {LeftBlock + 1, RightBlock + 1}) sheet.setColumnWidth(c, 14);

    int left = 2, right = 2;
    for (S s : {S::Orders, S::MaterialSales, S::TopUps, S::Receipts, S::Overflow})
        left = writeSection(sheet, r.grid(s), left, LeftBlock);
    for (S s : {S::MaterialPurchases, S::Loss, S::Expenses, S::Payments, S::Returns})
        right = writeSection(sheet, r.grid(s), right, RightBlock);
    // Both blocks started at row 2; taking the lower end keeps either side's sections from being
    // overwritten.
    const int totals = std::max(left, right);
    const BusinessTotals& t = r.totals;
    writeFigures(sheet, "收入合计", {"金额合计", "实收合计", "应收合计"}, {t.in, t.receivedIn, t.receivable}, totals,
                 LeftBlock);
    // The balances start at the row after the money-out totals, so they sit under 支出合计 in the
    // right block.
    const int balance = writeFigures(sheet, "支出合计", {"金额合计", "实付合计", "应付合计"},
                                     {t.out, t.paidOut, t.payable}, totals, RightBlock);
    writeFigures(sheet, "结余", {"结余", "实际结余"}, {t.balance(), t.realBalance()}, balance, RightBlock);
    return sheet;
}

}  // namespace fv::reports
