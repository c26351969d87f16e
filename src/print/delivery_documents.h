// The delivery documents: the sign-off note and the delivery note (one A4 page per order, with
// the order number as a Code 128 barcode, the recipient, address, delivery date and time,
// message and a signature line), and the delivery list of a store's undelivered orders (one row
// per order grouped by area, its heading and "第 n 页 共 m 页" on every page).
#pragma once

#include "print/order_document_rows.h"
#include "print/printed_documents.h"

namespace fv::print {

// For the recipient to sign: the delivery block and the goods (no prices).
Document signOffNote(const OrderDocumentData& order, const PrintMoment& moment);
// For the deliverer: the delivery block, the orderer, the deliverer and what is left to collect.
Document deliveryNote(const OrderDocumentData& order, const PrintMoment& moment);
// The list: area, recipient, phone, address, delivery date and time, message, a signature column.
// No orders: one page that says so under the heading.
Document deliveryList(const DeliveryListData& list, const PrintMoment& moment);

}  // namespace fv::print
