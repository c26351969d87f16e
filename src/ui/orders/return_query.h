// 订单退货查询 (TfrmDD_TH_Q): every order return, newest first, by return date (the last month
// offered), store, warehouse, handler and item name; the count, the quantity and the refunded
// amount; exported as "订单退货表".
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmDD_TH_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmDD_TH_Q(Db& db, QWidget* parent = nullptr);
    static ListQuery query();
};

}  // namespace fv
