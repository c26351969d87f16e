// Where a receipt's lines go, other than a printer driver: the raw bytes of a receipt printer
// (to its device file or a raw print queue) and a PDF file in a folder. Each send returns "" when
// done, otherwise the message to show; nothing here waits longer than the time-out given.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>

#include "print/document.h"
#include "print/receipt_rows.h"

namespace fv::print {

// The paper cut of receipt printers (GS V 66 0): feed the paper to the cutter and cut.
inline const QByteArray PaperCut = QByteArray("\x1d\x56\x42\x00", 4);

// What a receipt printer is sent: the receipt's bytes, then the cut when asked for.
QByteArray receiptPrinterBytes(const QStringList& lines, bool cut);

inline constexpr std::chrono::milliseconds ReceiptPrinterWait{15000};

// Writes the bytes to a device file (or any file that exists), waiting at most `wait` for the
// device to take them.
QString writeToDevice(const QString& device, const QByteArray& bytes,
                      std::chrono::milliseconds wait = ReceiptPrinterWait);
// Hands the bytes to the print queue with `lp -d QUEUE -o raw` (no -d for an empty queue: lp's
// default destination); an lp that has not ended after `wait` is stopped. `program` is lp's path.
QString sendToQueue(const QString& queue, const QByteArray& bytes, std::chrono::milliseconds wait = ReceiptPrinterWait,
                    const QString& program = QStringLiteral("lp"));

// The lines on a page as wide as a 58 mm roll and as long as the receipt, each character placed
// in its column (a Chinese character takes two) in a monospace CJK font at 9 points.
Document receiptDocument(const QStringList& lines);

// The kinds as the command line and the PDF file names call them: order, stored-value, arrangement.
QString receiptKindName(ReceiptKind kind);
std::optional<ReceiptKind> receiptKindNamed(const QString& name);

// Writes the receipt as a PDF into the folder, named by kind, number and time
// ("order-241205-001-20241205-143012.pdf"; characters of the number other than ASCII letters,
// digits, "-" and "_" percent-encoded); a second receipt of the same second gets "-2" and so on.
// `written` receives the file's path.
QString writeReceiptPdf(const QString& folder, ReceiptKind kind, const QString& number, const QStringList& lines,
                        const QDateTime& when, QString* written = nullptr);

}  // namespace fv::print
