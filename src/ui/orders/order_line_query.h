// 订单明细查询: the lines of live orders, newest first (by order date, then order number), with
// each line's cost (quantity × cost price) and profit, filtered by order date (the last month of
// the work date by default), store, goods name, kind, customer type, order number, pattern, code,
// remark and issue date. "出库" and "退货" list only issued or returned lines and list again when
// clicked. The totals line counts the lines and sums quantity, amount, cost and profit off the
// window's thread. Exported as "订单明细表".
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmDD_MX : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmDD_MX(Db& db, QWidget* parent = nullptr);

    static ListQuery query();
};

}  // namespace fv
