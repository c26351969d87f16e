// The order documents by the names the screens and the command line know them by: the order
// sign-off sheet, the order form, the anonymous sign-off sheet, the 80 mm form, the sign-off
// note and the delivery note (each by an order's number), and the delivery list (by a store's
// name: all its undelivered orders; the undelivered list gives its criteria through
// readDeliveryListDocument).
#pragma once

#include "print/order_document_rows.h"
#include "print/printed_documents.h"

namespace fv::print {

inline const QString OrderFormKind = QStringLiteral("order-form");
inline const QString OrderSignOffKind = QStringLiteral("order-signoff");
inline const QString AnonymousSignOffKind = QStringLiteral("signoff-anonymous");
inline const QString NarrowOrderKind = QStringLiteral("order-80");
inline const QString SignOffNoteKind = QStringLiteral("signoff-note");
inline const QString DeliveryNoteKind = QStringLiteral("delivery-note");
inline const QString DeliveryListKind = QStringLiteral("delivery-list");

// The delivery list of the undelivered orders matching the criteria; nothing when the store does
// not exist.
std::optional<Document> readDeliveryListDocument(Db& db, const DeliveryListCriteria& criteria,
                                                 const PrintMoment& moment);

}  // namespace fv::print
