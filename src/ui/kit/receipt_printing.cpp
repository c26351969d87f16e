/*
 * Prints a receipt without a preview. sendReceipt reads the receipt lines for a kind and number,
 * headed with the counter's shop details from the session. It then reads this computer's printer
 * settings and sends the lines to the configured target: device file, raw queue, PDF folder or a
 * QPrinter. Every path returns an empty string when printed, or otherwise the reason. printReceipt
 * wraps it, logging and showing that reason, worded for a document that stays saved when `saved`
 * is given.
 */
#include "ui/kit/receipt_printing.h"

#include <QDateTime>
#include <QPrinter>

#include "print/printer_settings.h"
#include "print/receipt_output.h"
#include "session/session.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

// Every heading field comes from the session; only the time is read from the clock, while the date
// shown is the session's work date.
print::ReceiptShop counterShop(const QDateTime& now) {
    const SessionData& s = Session();
    print::ReceiptShop shop;
    shop.shopName = s.DName;
    shop.storeName = s.StoreName;
    shop.workDate = s.WorkDate;
    shop.time = now.toString("HH:mm:ss");
    shop.address = s.DAdd;
    shop.phone = s.DPhone;
    shop.mobile = s.DMob;
    shop.qq = s.DQQ;
    shop.web = s.DWeb;
    shop.mail = s.DMail;
    shop.wangwang = s.DWW;
    shop.msn = s.DMSN;
    shop.promotion = s.DMemo;
    return shop;
}

// An empty printer name leaves QPrinter on the system default, and the refusal then names it
// "（默认）". The same refusal covers an invalid printer and a failed render.
QString drawOnPrinter(const QString& printerName, const QStringList& lines) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    printer.setDocName("小票");
    if (!printer.isValid() || !print::render(print::receiptDocument(lines), printer))
        return QString("打印机 %1 无法使用，小票没有打印。").arg(printerName.isEmpty() ? "（默认）" : printerName);
    return {};
}

}  // namespace

QString sendReceipt(Db& db, print::ReceiptKind kind, const QString& number) {
    // Taken once, so the heading's time and the PDF writer get the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    std::optional<QStringList> lines;
    try {
        lines = print::readReceiptLines(db, kind, number, counterShop(now), print::HeadingStore::Given);
    } catch (const DbError& e) {
        return e.message();
    }
    // No lines means no live document of that number.
    if (!lines) return print::receiptMissing(number);
    const print::PrinterSettings settings = print::readPrinterSettings(Session().AppDir);
    switch (settings.receiptTarget) {
    case print::ReceiptTarget::DeviceFile:
        return print::writeToDevice(settings.receiptDevice, print::receiptPrinterBytes(*lines, settings.receiptCut));
    case print::ReceiptTarget::RawQueue:
        return print::sendToQueue(settings.receiptQueue, print::receiptPrinterBytes(*lines, settings.receiptCut));
    case print::ReceiptTarget::PdfFolder:
        return print::writeReceiptPdf(settings.receiptFolder, kind, number, *lines, now);
    // Printer breaks out of the switch, and so would any target not listed, to the QPrinter path
    // below.
    case print::ReceiptTarget::Printer: break;
    }
    return drawOnPrinter(settings.receiptPrinter, *lines);
}

bool printReceipt(Db& db, print::ReceiptKind kind, const QString& number, QWidget* parent, const QString& saved) {
    const QString problem = sendReceipt(db, kind, number);
    if (problem.isEmpty()) return true;
    logLine("小票 " + number + " 没有打印: " + problem);
    message(parent, saved.isEmpty() ? problem : saved + " 已保存，但小票没有打印：\n" + problem, {}, Icon::Warning);
    return false;
}

}  // namespace fv::ui
