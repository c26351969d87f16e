/*
 * Collects a sheet's cells by position and turns them into a SheetTable, and builds the user
 * messages for files that cannot be read. set and setUncomputed count every call against kMaxCells
 * and keep cells per row in a map ordered by row. take then sorts each row, uses the lowest row
 * for the headings and the width, and pads or drops the later rows. The fail functions throw
 * SheetError with the path in native separators.
 */
#include "export/sheet_grid.h"

#include <QDir>
#include <algorithm>

namespace fv::spreadsheet::detail {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// Every accepted call counts, so writing one cell twice uses two of the kMaxCells; negative
// positions and empty texts are dropped without counting.
void SheetGrid::set(int row, int column, const QString& text) {
    if (text.isEmpty() || row < 0 || column < 0) return;
    if (text.size() > kMaxCellLength) failCellTooLong(path_, row, column);
    if (++cells_ > kMaxCells) failTooManyCells(path_);
    rows_[row].push_back({column, text});
}

void SheetGrid::setUncomputed(int row, int column) {
    if (row < 0 || column < 0) return;
    if (++cells_ > kMaxCells) failTooManyCells(path_);
    uncomputed_.emplace_back(row, column);
}

SheetTable SheetGrid::take() {
    SheetTable table;
    // A row's cells in column order, the last write to a column winning.
    auto sorted = [](std::vector<Cell>& cells) {
        // stable_sort keeps writes to one column in call order: (3,"a"),(1,"b"),(3,"c") sorts to
        // (1,"b"),(3,"a"),(3,"c") and keeps (1,"b"),(3,"c").
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.column < b.column; });
        std::vector<Cell> kept;
        for (Cell& c : cells) {
            if (!kept.empty() && kept.back().column == c.column) kept.back() = std::move(c);
            else kept.push_back(std::move(c));
        }
        cells.swap(kept);
    };
    auto row = rows_.begin();
    // Only set adds entries to rows_, and each entry gets a cell, so front() and back() below are
    // valid.
    if (row == rows_.end()) return table;
    sorted(row->second);
    const int width = row->second.back().column + 1;
    // Checked over every row, including rows that are dropped from the table later: an uncomputed
    // cell anywhere left of the width throws.
    for (const auto& [r, c] : uncomputed_) {
        if (c < width)
            throw SheetError(QStringLiteral("EXCEL文件中单元格 %1 的公式没有计算结果，请用 EXCEL 打开并保存后再导入：%2")
                                 .arg(cellName(r, c), shown(path_)));
    }
    auto padded = [width](const std::vector<Cell>& cells) {
        QStringList texts(width, QString());
        for (const Cell& c : cells)
            if (c.column < width) texts[c.column] = c.text;
        return texts;
    };
    table.headings = padded(row->second);
    // Counts padded cells, heading row included: with width 10, 499,999 data rows fit and one more
    // throws.
    qint64 tableCells = width;
    for (++row; row != rows_.end(); ++row) {
        sorted(row->second);
        if (row->second.front().column >= width) continue;  // text only past the headings
        tableCells += width;
        if (tableCells > kMaxCells) failTooManyCells(path_);
        table.rows.append(padded(row->second));
    }
    rows_.clear();
    return table;
}

QString cellName(int row, int column) {
    QString letters;
    // Bijective base 26, prepending letters: column 27 gives c=28, so 'B', then c=1, so 'A',
    // making "AB"; the row is widened to qint64 before +1.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(qint64(row) + 1);
}

void failNotSpreadsheet(const QString& path) {
    throw SheetError(QStringLiteral("不是有效的EXCEL文件：%1").arg(shown(path)));
}

void failNoWorksheet(const QString& path) {
    throw SheetError(QStringLiteral("EXCEL文件中没有工作表：%1").arg(shown(path)));
}

void failTooManyCells(const QString& path) {
    throw SheetError(
        QStringLiteral("EXCEL文件的数据太多（超过 %1 个单元格），不能导入：%2").arg(kMaxCells).arg(shown(path)));
}

void failTooLargeUnpacked(const QString& path) {
    throw SheetError(QStringLiteral("EXCEL文件解压后超过 %1 MB，不能导入：%2")
                         .arg(kMaxUnpackedBytes / (1024 * 1024))
                         .arg(shown(path)));
}

void failCellTooLong(const QString& path, int row, int column) {
    throw SheetError(QStringLiteral("EXCEL文件中单元格 %1 的内容超过 %2 个字符，不能导入：%3")
                         .arg(cellName(row, column))
                         .arg(kMaxCellLength)
                         .arg(shown(path)));
}

}  // namespace fv::spreadsheet::detail
