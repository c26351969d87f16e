// Returning one line of an order (退货): the return dialog's checks and its save.
//
// A line is returned once, and only after it was issued. The save is one transaction: the order
// is read and locked as stored, a voided order is refused, the line is marked returned by a
// guarded update (of two workstations returning it at the same moment, one marks it and the other
// is told it is returned already), the goods come back into the chosen warehouse when the order
// took them out of stock (UOrder.theKC '是'; a line of an order that never touched stock restocks
// nothing), and the return row records the item, the warehouse and whether stock moved. The
// return moves the order's version, so that an edit opened before it is refused. It changes
// neither the order's amounts nor the money ledger nor the member's totals: the refund is recorded
// in the return row only. A partial return closes the whole line.
#pragma once

#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/problem.h"

namespace fv::orders {

inline const QString ReturnsBlockVoid = QStringLiteral("该订单已有退货，不能注销！");
inline const QString ReturnSaved = QStringLiteral("退货 保存成功！");

// A line (UO_Bill) as the return dialog shows it.
struct ReturnableLine {
    qint64 id = 0, itemId = 0;
    QString number, kind, name, unit, remark;
    int count = 0;  // the bought quantity
    Money price;    // the line's unit price
    bool issued = false, returned = false;
};
std::optional<ReturnableLine> readReturnableLine(Db& db, qint64 lineId);

// Why the dialog does not open for the line: its name + " 未出库！" or + " 已经 退货！".
Problem whyNotReturnable(const ReturnableLine& line);

// What the return dialog holds when "保存" is pressed (the boxes as typed).
struct LineReturn {
    qint64 lineId = 0;
    QString date;          // 退货日期 (myDate), "yyyy-MM-dd"
    QString count, price;  // 退货数量, 退货单价
    QString method, handler, warehouse, remark;
};

// Field names a refusal focuses.
namespace returnField {
inline const QString Count = QStringLiteral("count");
inline const QString Price = QStringLiteral("price");
inline const QString Method = QStringLiteral("method");
inline const QString Handler = QStringLiteral("handler");
inline const QString Warehouse = QStringLiteral("warehouse");
}  // namespace returnField

// 退货金额: 退货数量 × 退货单价, an empty or unreadable box counting 0.
Money returnAmount(const QString& count, const QString& price);

// The dialog's checks in their order, against the line as shown: 退货数量 given, a whole number
// above 0; 退货单价 given and a number not below 0; a refund method, a handler, a warehouse; the
// quantity at most the bought one and the price at most the line's.
Problem checkReturn(const LineReturn& r, const ReturnableLine& line);

// Saves the return as described above, checking it again against the line as stored.
Problem returnLine(Db& db, const LineReturn& r, const Actor& actor);

}  // namespace fv::orders
