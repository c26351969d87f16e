// The two spreadsheet documents of an order, laid out cell by cell for writeDocument: the sign-off
// sheet that travels with the flowers (recipient, delivery, lines, the order picture's thumbnail,
// the recipient's feedback and signature, the deliverer's rules) and the goods list (the lines,
// each arrangement followed by its bill of materials). Both read the live order of the number,
// its lines in line-number order and the shop row; only the columns they print.
#pragma once

#include <QString>
#include <optional>

#include "data/db.h"
#include "export/sheet_document.h"

namespace fv::orders {

// The sign-off sheet; its picture is the order's thumbnail in the home folder when there is one
// that reads. Nothing when the number names no live order.
std::optional<spreadsheet::SheetDocument> signOffSheet(Db& db, const QString& number, const QString& homeDir);

// The goods list: after each arrangement line ("花艺") one "明细" row per material of the
// arrangement's bill, with the quantity one arrangement takes, whatever the line's quantity.
// Nothing when the number names no live order.
std::optional<spreadsheet::SheetDocument> goodsListSheet(Db& db, const QString& number);

}  // namespace fv::orders
