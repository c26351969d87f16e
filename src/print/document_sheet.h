// The layout family of the document sheets (A4, margins 10 mm): the shop name and the document's
// title across the page, the header fields, the line table, the footer lines. Each kind of
// document is a declaration (SheetDeclaration): the statement of its header and that of its lines,
// both on the document's number as their one bound value, and which of their columns print where.
// A declaration without lines prints no line table (the money documents).
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/db.h"
#include "print/document.h"
#include "print/printed_documents.h"

namespace fv::print {

// A header or footer field: a caption and a column of the header statement (by its alias).
struct SheetField {
    QString caption{};  // "供货商：" on a plain row, "客户名称" in a ruled grid
    QString column{};   // the alias in the header statement; PrintedAt: the moment of printing; "": none
    bool money = false;  // printed as 1,280.00
    int span = 1;        // the share of the row's width it takes
};

// The column of a field that prints the moment of printing ("yyyy-MM-dd HH:mm:ss").
inline const QString PrintedAt = QStringLiteral("@printed");

// A column of the line table, in the order of the line statement's columns.
struct SheetColumn {
    enum class Kind { Text, Count, Money };
    QString caption{};
    double width = 0;  // millimetres; the widths of a table add up to the printable width
    Kind kind = Kind::Text;
};

using SheetRow = std::vector<SheetField>;

struct SheetDeclaration {
    QString name{};     // the command line's KIND ("purchase")
    QString caption{};  // what messages call it ("花材进货单")
    QString table{};    // the table whose documents it prints: the screens look their sheet up by it
    QString titleKind{};  // the SDJ kind whose title prints after the shop name; "": `title` prints
    QString title{};      // the title of a kind without an SDJ row of its own
    // Reads the document's header from its number (one bound value): no row, no document.
    // Reads only the columns the sheet prints.
    QString headerSql{};
    // The header rows under the title: plain rows ("caption value" side by side) or, `ruled`, a
    // grid of caption cells 15 mm wide beside their values.
    std::vector<SheetRow> header{};
    bool ruled = false;
    // The lines in the order they print, their columns those of `columns`; "": no line table.
    QString linesSql{};
    std::vector<SheetColumn> columns{};
    std::vector<SheetRow> footer{};  // plain rows under the line table
};

// The line table of priced documents: 序号, *word*编号, *word*名称, 单位, 数量, 单价, 金额, 备注,
// where word is 花材 or 花艺.
std::vector<SheetColumn> pricedLineColumns(const QString& itemWord);

// The sheet of the number; nothing when the header statement finds no row.
std::optional<Document> readDocumentSheet(Db& db, const SheetDeclaration& sheet, const QString& number,
                                          const PrintMoment& moment);

}  // namespace fv::print
