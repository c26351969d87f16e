/*
 * Reads each requested printed document by kind name and number, and joins them into one preview
 * in the order asked for. A kind name that is not known is only logged. A document that is missing
 * or unreadable becomes a problem line, which is logged and shown in one warning while the rest
 * still previews.
 */
#include "ui/kit/document_printing.h"

#include <QDate>
#include <QStringList>

#include "print/printed_documents.h"
#include "print/receipt_rows.h"
#include "session/session.h"
#include "ui/kit/message.h"
#include "ui/kit/print_preview.h"

namespace fv::ui {

print::PrintMoment printMoment() {
    print::PrintMoment moment;
    // The work date is parsed as yyyy-MM-dd; an empty or malformed value leaves the moment's
    // default date.
    if (const QDate workDate = QDate::fromString(Session().WorkDate, "yyyy-MM-dd"); workDate.isValid())
        moment.workDate = workDate;
    return moment;
}

bool previewDocuments(QWidget* parent, Db& db, const std::vector<PrintRequest>& requests, const QString& saved) {
    const print::PrintMoment moment = printMoment();
    std::optional<print::Document> shown;
    QStringList problems;
    for (const PrintRequest& request : requests) {
        const print::PrintedKind* kind = print::printedKindNamed(request.kind);
        // An unknown kind is only written to the log, so the user sees no message about it.
        if (!kind) {
            logLine("没有这种单据: " + request.kind);
            continue;
        }
        try {
            if (const auto doc = kind->read(db, request.number, moment)) {
                // The first document read starts the preview, and each later one is appended after
                // it.
                if (shown) shown->append(*doc);
                else shown = doc;
            } else {
                problems << kind->caption + "：" + print::receiptMissing(request.number);
            }
        } catch (const DbError& e) {
            problems << kind->caption + "：" + e.message();
        }
    }
    if (!problems.isEmpty()) {
        logLine((saved.isEmpty() ? QString() : saved + " ") + "没有打印: " + problems.join("; "));
        // With `saved` given, the message says the saved document stays saved and only the listed
        // ones did not print.
        message(parent, (saved.isEmpty() ? QString() : saved + " 已保存，但以下单据没有打印：\n") + problems.join("\n"), {},
                Icon::Warning);
    }
    // False when nothing was read, even when problems were shown.
    if (!shown) return false;
    showPrintPreview(parent, *shown);
    return true;
}

}  // namespace fv::ui
