// What the .xls and .xlsx readers share: the grid that collects cells by position, the texts of
// numbers and dates, and the messages of a file that cannot be read.
#pragma once

#include <QString>
#include <vector>

#include "export/sheet_reader.h"

namespace fv::spreadsheet::detail {

// Cells by zero-based row and column, in any order; later writes to a cell replace it.
class SheetGrid {
public:
    void set(int row, int column, const QString& text);
    // Drops the rows without any text and pads the others to the widest row.
    SheetTable take();

private:
    std::vector<QStringList> rows_;
    qsizetype width_ = 0;
};

// A number as typed: no exponent, no trailing zeros or ".0", 15 significant digits at most.
QString numberText(double value);
// A date serial of the 1900 (or 1904) date system: "yyyy-mm-dd", " hh:mm:ss" added when there
// is a time of day, "hh:mm:ss" alone below one day.
QString serialDateText(double serial, bool date1904);

[[noreturn]] void failNotSpreadsheet(const QString& path);
[[noreturn]] void failNoWorksheet(const QString& path);

SheetTable readXls(const QString& path);
SheetTable readXlsx(const QString& path);

}  // namespace fv::spreadsheet::detail
