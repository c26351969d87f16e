// A receipt printed straight to this computer's receipt destination (打印设置), without a
// preview: the receipt printer's device file or raw queue, any printer, or the PDF folder. The
// heading names the user's store and the date-time line the work date, as at the counter.
#pragma once

#include <QString>

#include "data/db.h"
#include "print/receipt_rows.h"

class QWidget;

namespace fv::ui {

// Prints the receipt of the kind and number. Returns "" when printed, otherwise why not ("单号 …
// 不存在" for a number of no live document).
QString sendReceipt(Db& db, print::ReceiptKind kind, const QString& number);

// Prints the receipt; when it cannot, says why and returns false. After a save, `saved` names the
// saved document ("订单 241205-001") so that the message says it stays saved.
bool printReceipt(Db& db, print::ReceiptKind kind, const QString& number, QWidget* parent,
                  const QString& saved = {});

}  // namespace fv::ui
