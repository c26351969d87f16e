// The rows each receipt prints, read by the document's number (an arrangement's code), and the
// whole receipt in one call. Only the columns a receipt prints are read. A document that does not
// exist or has been voided reads as nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/db.h"
#include "print/receipts.h"

namespace fv::print {

enum class ReceiptKind { Order, TopUp, Arrangement };

// The message for a number that names no live document: "单号 … 不存在".
QString receiptMissing(const QString& number);

std::optional<OrderReceipt> readOrderReceipt(Db& db, const QString& number);
// With the member's card, name and current stored value.
std::optional<TopUpReceipt> readTopUpReceipt(Db& db, const QString& number);
// The live arrangement of the code, with its bill of materials (names from the material catalogue).
std::optional<ArrangementTicket> readArrangementTicket(Db& db, const QString& code);

// The shop's name and contact lines from the shop row (nothing is written when there is none);
// the store, date and time are the caller's.
ReceiptShop readReceiptShop(Db& db);

// Which store a receipt's heading names: the one given in the shop (the user's, as printed at the
// counter), or the document's own (a reprint from the command line).
enum class HeadingStore { Given, Document };

// The lines of the receipt of the kind and number; nothing when there is no such document.
std::optional<QStringList> readReceiptLines(Db& db, ReceiptKind kind, const QString& number, ReceiptShop shop,
                                            HeadingStore store);

}  // namespace fv::print
