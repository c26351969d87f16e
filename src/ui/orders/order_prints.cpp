/*
 * Decides which prints follow the save of an order and runs them. documentsSwitchedOn turns the
 * print switches into A4 requests and serves both documentsAfterSave and printAfterSave.
 * printAfterSave reads the switches once, then previews the documents, prints the receipt and
 * prints the message document. printMessage does the printer work for the message.
 */
#include "ui/orders/order_prints.h"

#include <QPrinter>
#include <QTextDocument>

#include "orders/message_document.h"
#include "orders/message_recovery.h"
#include "orders/order.h"
#include "print/order_documents.h"
#include "session/session.h"
#include "settings/print_switches.h"
#include "ui/kit/message.h"
#include "ui/kit/printer.h"
#include "ui/kit/receipt_printing.h"

namespace fv {

namespace {

// The push order sets the print order. For example, with D_A and D_QSD on but a state other than
// orders::ToDeliver, only the order sign-off sheet is returned.
std::vector<ui::PrintRequest> documentsSwitchedOn(const settings::PrintSettings& on, const QString& number,
                                                  const QString& state) {
    std::vector<ui::PrintRequest> documents;
    if (on.value("D_A")) documents.push_back({print::OrderSignOffKind, number});
    if (on.value("D_DD")) documents.push_back({print::OrderFormKind, number});
    if (state == orders::ToDeliver && on.value("D_QSD")) documents.push_back({print::AnonymousSignOffKind, number});
    return documents;
}

}  // namespace

std::vector<ui::PrintRequest> documentsAfterSave(Db& db, const QString& number, const QString& state) {
    return documentsSwitchedOn(settings::readPrintSwitches(db), number, state);
}

void printAfterSave(Db& db, const QString& number, const QString& state, QWidget* parent) {
    // This caption labels the previews and the receipt, and starts the warning if the switches
    // cannot be read.
    const QString saved = "订单 " + number;
    try {
        // The switches in one read: after a save on a far server each read is a round trip.
        const settings::PrintSettings on = settings::readPrintSwitches(db);
        // When no switch asks for a document, no empty preview is opened.
        if (const auto documents = documentsSwitchedOn(on, number, state); !documents.empty())
            ui::previewDocuments(parent, db, documents, saved);
        if (on.value("D_XP")) ui::printReceipt(db, print::ReceiptKind::Order, number, parent, saved);
        if (on.value("D_LY")) {
            // The restore runs before the load, so the load reads the rewritten file. A failed
            // restore is only logged, and the load is still tried.
            if (const QString problem = orders::restoreMessageDocument(db, Session().AppDir, number); !problem.isEmpty())
                logLine("订单 " + number + " 的留言文件无法重新写入: " + problem);
            QTextDocument message;
            if (orders::loadMessageDocument(Session().AppDir, number, message)) printMessage(message, parent);
        }
    } catch (const DbError& e) {
        logLine("订单 " + number + " 的打印设置无法读取: " + e.message());
        ui::message(parent, saved + " 已保存，但打印设置无法读取，没有打印：\n" + e.message(), {},
                    ui::Icon::Warning);
    }
}

bool printMessage(const QTextDocument& message, QWidget* parent) {
    QPrinter& printer = ui::sharedPrinter();
    if (printer.isValid()) {
        // The printer is shared, so its earlier document name is put back after this job.
        const QString earlierName = printer.docName();
        printer.setDocName(message.toPlainText());
        message.print(&printer);
        printer.setDocName(earlierName);
        // Both an invalid printer and an error state after printing end in the same warning and a
        // false result.
        if (printer.printerState() != QPrinter::Error) return true;
    }
    ui::message(parent, "打印机无法使用，留言没有打印！", {}, ui::Icon::Warning);
    return false;
}

}  // namespace fv
