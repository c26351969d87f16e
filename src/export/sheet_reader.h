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
    // The first row that has any cell, and every later row that has one. All rows, headings
    // included, are as wide as the widest row of the sheet (missing cells are ""); a column
    // keeps its place in the sheet, so an empty column in the middle stays in the table.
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
// the file is missing or unreadable, is not a spreadsheet, or holds no worksheet. An empty sheet
// gives an empty table.
SheetTable readFirstSheet(const QString& path);

}  // namespace fv::spreadsheet
