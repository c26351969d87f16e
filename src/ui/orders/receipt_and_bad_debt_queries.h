// Two queries over the money of orders:
// - 订单收款查询: every receipt of a live order (in any store), newest first, by receipt date
//   (the last month by default), the order's store, its number, the method, who entered it and
//   whether its amount is not zero; the count and the sum; exported as "订单收款表".
// - 坏帐查询: every write-off, newest first, optionally by date; the count and the sum; exported
//   as "订单坏帐信息报表".
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmDD_SK_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmDD_SK_Q(Db& db, QWidget* parent = nullptr);
    static ListQuery query();
};

class TfrmBad_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmBad_Q(Db& db, QWidget* parent = nullptr);
    static ListQuery query();
};

}  // namespace fv
