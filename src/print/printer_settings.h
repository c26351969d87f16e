// The printers of this computer (each counter has its own), kept in the home folder's settings
// file beside the last user: the document printer for A4 documents and where receipts go.
//
// A receipt goes to one of
// - a receipt printer, as its GBK bytes followed (when chosen) by the paper cut, written raw to a
//   device file (/dev/usb/lp0: the user must belong to the lp group) or to a raw print queue
//   (lp -d QUEUE -o raw);
// - any printer, the same lines drawn in a monospace CJK font at 9 points on a roll-wide page;
// - a PDF folder, one file per receipt.
#pragma once

#include <QString>

namespace fv::print {

enum class ReceiptTarget { Printer, DeviceFile, RawQueue, PdfFolder };

struct PrinterSettings {
    QString documentPrinter;  // empty: the system's default printer
    ReceiptTarget receiptTarget = ReceiptTarget::Printer;
    QString receiptPrinter;   // Printer: its name; empty: the system's default printer
    QString receiptDevice = QStringLiteral("/dev/usb/lp0");
    QString receiptQueue;     // RawQueue: empty is lp's default destination
    bool receiptCut = true;   // DeviceFile and RawQueue: cut the paper after the receipt
    QString receiptFolder;    // PdfFolder

    bool operator==(const PrinterSettings&) const = default;
};

// The settings of the home folder's file; the defaults for what it does not hold (or when it
// cannot be read).
PrinterSettings readPrinterSettings(const QString& home);
// Writes every setting, keeping the rest of the file. Returns false, writing nothing, when the
// settings file is damaged; throws DbError when it cannot be written.
bool writePrinterSettings(const QString& home, const PrinterSettings& settings);

}  // namespace fv::print
