/*
 * Writes the current order's sign-off sheet or goods list as a spreadsheet. Both public functions
 * hand exportOrderSheet a builder that reads the order by number; exportOrderSheet checks the
 * number and export right, runs the builder guarded, and exports what it returns.
 */
#include "ui/orders/order_sheets.h"

#include <functional>
#include <optional>

#include "orders/order_sheets.h"
#include "print/receipt_rows.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

namespace fv::ui {

namespace {

using Build = std::function<std::optional<spreadsheet::SheetDocument>()>;

// The right first (before anything is read), then the order as stored now: a number voided
// meanwhile is named as missing.
void exportOrderSheet(const QString& number, QWidget* parent, const Build& build) {
    // An empty number returns with no message.
    if (number.isEmpty()) return;
    if (!holdsExportRight()) {
        message(parent, kNoExportRightMessage, {}, Icon::Warning);
        return;
    }
    std::optional<spreadsheet::SheetDocument> sheet;
    if (!runGuarded(parent, [&] { sheet = build(); })) return;
    // An empty result means no order with that number was found.
    if (!sheet) {
        message(parent, print::receiptMissing(number), {}, Icon::Warning);
        return;
    }
    // The file is named by the sheet's title and the order number joined by an underscore.
    exportDocument(parent, *sheet, sheet->title + "_" + number);
}

}  // namespace

void exportSignOffSheet(Db& db, const QString& number, QWidget* parent) {
    exportOrderSheet(number, parent, [&] { return orders::signOffSheet(db, number, Session().AppDir); });
}

void exportGoodsList(Db& db, const QString& number, QWidget* parent) {
    exportOrderSheet(number, parent, [&] { return orders::goodsListSheet(db, number); });
}

}  // namespace fv::ui
