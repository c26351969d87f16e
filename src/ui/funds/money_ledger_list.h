// 资金流动记录: the money ledger, filtered by business date, payment method, operator, summary,
// store and handler, with the income and expense totals of the same rows and, within the income,
// what was paid with a member card ("其中会员卡：").
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmA_List : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmA_List(Db& db, QWidget* parent = nullptr);

    // The select list, condition, order and totals of the screen (also used by its benchmark).
    static ListQuery query();

private:
    void deleteSelectedRow();
};

}  // namespace fv
