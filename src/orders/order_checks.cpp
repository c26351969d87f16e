/*
 * Gives the bodies of the entry, receipt and payment checks; as written, each returns an empty
 * Problem.
 */
#include "orders/order_checks.h"

namespace fv::orders {

Problem checkForPayment(const Order&) { return {}; }
Problem checkReceipt(const Order&, const ReceiptInput&) { return {}; }
Problem checkPayment(const Order&, PaymentOrigin) { return {}; }

}  // namespace fv::orders
