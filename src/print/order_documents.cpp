/*
 * Registers the order documents as printed kinds. Each kind pairs a name and a caption with a
 * reader that fetches the data and lays out the document, or gives nothing when the data is
 * missing.
 */
#include "print/order_documents.h"

#include "print/delivery_documents.h"
#include "print/order_layouts.h"

namespace fv::print {

namespace {

using OrderLayout = Document (*)(const OrderDocumentData&, const PrintMoment&);

// Wraps an order layout so that it reads the live order of the given number first; a missing or
// voided order yields nothing.
PrintedKind orderKind(const QString& name, const QString& caption, OrderLayout layout) {
    return {name, caption, [layout](Db& db, const QString& number, const PrintMoment& moment) -> std::optional<Document> {
                if (const auto order = readOrderDocument(db, number)) return layout(*order, moment);
                return std::nullopt;
            }};
}

}  // namespace

std::optional<Document> readDeliveryListDocument(Db& db, const DeliveryListCriteria& criteria,
                                                 const PrintMoment& moment) {
    if (const auto list = readDeliveryList(db, criteria)) return deliveryList(*list, moment);
    return std::nullopt;
}

std::vector<PrintedKind> orderDocumentKinds() {
    return {orderKind(OrderFormKind, "订单", orderForm),
            orderKind(OrderSignOffKind, "订单签收单", orderSignOffSheet),
            orderKind(AnonymousSignOffKind, "签收单（匿名）", anonymousSignOffSheet),
            orderKind(NarrowOrderKind, "80订单", narrowOrderForm),
            orderKind(SignOffNoteKind, "签收单", signOffNote),
            orderKind(DeliveryNoteKind, "送货单", deliveryNote),
            {DeliveryListKind, "全部送货单", [](Db& db, const QString& store, const PrintMoment& moment) {
                 return readDeliveryListDocument(
                     db, {.store = store, .deliveryDates = {}, .customerKind = {}, .contains = {}}, moment);
             }}};
}

}  // namespace fv::print
