// Reads the first worksheet of a spreadsheet file into texts, for imports: an Excel 97-2003
// workbook (.xls, BIFF) or an Office Open XML workbook (.xlsx). The format is told by the file's
// content, not by its name.
//
// Every cell comes back as the text a user would type to get it:
// - numbers without exponent and without a trailing ".0", to 15 significant digits as the
//   spreadsheet shows them, so that card and phone numbers stored as numbers read back as
//   their digits ("13800138000", "12.5");
// - dates (cells with a date format) as "yyyy-mm-dd", with " hh:mm:ss" when there is a time
//   of day; times alone as "hh:mm:ss";
// - texts as they are (shared and inline texts alike); booleans of an .xlsx as "TRUE" /
//   "FALSE" (the .xls reader sees them as 1 / 0); formulas by their computed value.
// A number's display format is not applied: a number shown as "001234" reads as "1234".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace fv::spreadsheet {

struct SheetTable {
    // The first row that has any cell, and every later row that has one within the headings'
    // columns. All rows are as wide as the headings, up to the last one that is not empty
    // (missing cells are ""); cells past it are ignored, so formatting that reaches far to the
    // right or down takes no room. A column keeps its place in the sheet, so an empty column in
    // the middle stays in the table.
    QStringList headings;
    QList<QStringList> rows;
};

// A file that cannot be read as a spreadsheet; the message is for the user.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Reads the first worksheet (in the workbook's sheet order) of the file. Throws SheetError when
// the file is missing or unreadable, is not a spreadsheet, or holds no worksheet; when it passes
// a bound (more than 5,000,000 cells with text or in the table, an .xlsx unpacking to more than
// 200 MB, a cell of more than 32,767 characters); or when a formula within the headings' columns
// has no computed value in the file (its value is unknown, and reading it as empty would import
// something else). An empty sheet gives an empty table.
SheetTable readFirstSheet(const QString& path);

}  // namespace fv::spreadsheet
