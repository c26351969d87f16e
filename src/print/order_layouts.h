// The layouts of the order documents on A4 (the order sign-off sheet, the order form and the
// anonymous sign-off sheet) and on the 70 mm roll (the narrow order form). Amounts on A4 read
// 1,280.00 and quantities 2.00; the narrow form prints quantities and line amounts in the
// shortest form (2, 2.5).
#pragma once

#include "print/order_document_rows.h"
#include "print/printed_documents.h"

namespace fv::print {

// The order block, then the sign-off block dated with the business date ("营业日期：").
Document orderSignOffSheet(const OrderDocumentData& order, const PrintMoment& moment);
// The order block alone.
Document orderForm(const OrderDocumentData& order, const PrintMoment& moment);
// The sign-off block alone, dated with the order date ("订单日期："): no orderer, no prices and
// no money block.
Document anonymousSignOffSheet(const OrderDocumentData& order, const PrintMoment& moment);
// The order on a page 70 × 300 mm, one column 70 mm wide or two halves.
Document narrowOrderForm(const OrderDocumentData& order, const PrintMoment& moment);

// "制单：" with the moment's date and time, as every order document closes.
QString madeAt(const PrintMoment& moment);

}  // namespace fv::print
