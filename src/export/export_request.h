// What a spreadsheet export writes: the title, the columns (heading, width, text or number) and
// the optional totals row, in one of the two layouts every list screen uses. The rows themselves
// come from a RowSource (row_source.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fv::spreadsheet {

// Formatted: title row, bold headings, borders, widths, landscape page with a footer.
// Plain: the heading row and the rows, nothing else.
enum class Layout { Formatted, Plain };

// Text cells keep exactly what the grid shows (dates, codes, phone and card numbers).
// Number cells become numeric spreadsheet cells, so the sheet can sum them.
enum class CellKind { Text, Number };

struct ExportColumn {
    QString heading;                 // the grid's column caption
    double width = 0;                // character widths, formatted layout only; 0 keeps the default
    CellKind kind = CellKind::Text;
};

struct ExportRequest {
    QString shopName;                // put in front of the title in the sheet's title row
    QString title;                   // the screen's title, e.g. "资金流动记录信息报表"
    QList<ExportColumn> columns;     // in grid order, without the running number
    double numberWidth = 4;          // width of the running-number column "序号" (formatted layout)
    // Values of the "合计" row, one per column ("" under columns without a total). No totals row
    // when absent; an empty result still gets the row, directly under the headings.
    std::optional<QStringList> totals;
    Layout layout = Layout::Formatted;

    // The text of the merged title row: shop name immediately followed by the screen's title.
    QString sheetTitle() const { return shopName + title; }
};

}  // namespace fv::spreadsheet
