// What the .xls and .xlsx readers share: the grid that collects cells by position, the bounds of
// what a sheet may hold, the texts of numbers and dates, and the messages of a file that cannot
// be read.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "export/sheet_reader.h"

namespace fv::spreadsheet::detail {

// Non-empty cells a sheet may hold, and cells of the table made of it (rows × heading columns).
inline constexpr qint64 kMaxCells = 5'000'000;
// Bytes all the parts of an .xlsx read may unpack to, together.
inline constexpr qint64 kMaxUnpackedBytes = 200LL * 1024 * 1024;
// Characters of one cell (what a spreadsheet program itself allows).
inline constexpr qsizetype kMaxCellLength = 32767;

// Cells by zero-based row and column, in any order; later writes to a cell replace it. Only the
// cells with text are kept, so a row or column index read from a file never sizes anything.
class SheetGrid {
public:
    explicit SheetGrid(const QString& path) : path_(path) {}

    // An empty text is no cell. Throws SheetError past kMaxCells cells or kMaxCellLength.
    void set(int row, int column, const QString& text);
    // A formula cell the file holds no computed value for: its value is unknown.
    void setUncomputed(int row, int column);
    // The first row with text gives the headings, and the table's width: its last heading's
    // column. Cells past that column are ignored, and so are the rows left without any text.
    // Every row is padded to that width. Throws SheetError when the table would have more than
    // kMaxCells cells, or a formula without a computed value lies within the headings' columns.
    SheetTable take();

private:
    struct Cell {
        int column;
        QString text;
    };
    QString path_;
    std::map<int, std::vector<Cell>> rows_;
    std::vector<std::pair<int, int>> uncomputed_;  // (row, column)
    qint64 cells_ = 0;
};

// "B12" for zero-based row 11, column 1.
QString cellName(int row, int column);

// A number as typed: no exponent, no trailing zeros or ".0", 15 significant digits at most.
QString numberText(double value);
// A date serial of the 1900 (or 1904) date system: "yyyy-mm-dd", " hh:mm:ss" added when there
// is a time of day, "hh:mm:ss" alone below one day.
QString serialDateText(double serial, bool date1904);

[[noreturn]] void failNotSpreadsheet(const QString& path);
[[noreturn]] void failNoWorksheet(const QString& path);
[[noreturn]] void failTooManyCells(const QString& path);
[[noreturn]] void failTooLargeUnpacked(const QString& path);
[[noreturn]] void failCellTooLong(const QString& path, int row, int column);

SheetTable readXls(const QString& path);
SheetTable readXlsx(const QString& path);

}  // namespace fv::spreadsheet::detail
