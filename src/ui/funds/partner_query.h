// 往来单位查询: the live partner units of every store, filtered by any of their fields, with the
// row count; "Excel" exports the listed units.
// 应收应付查询: the live units of the user's store under the same filters, with their receivable
// and payable and the totals of both over the listed units; "Excel" exports name and balances;
// the pop-up enters a receipt or payment of the selected unit.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmUnits_Q1 : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmUnits_Q1(Db& db, QWidget* parent = nullptr);
};

class TfrmYSYF_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmYSYF_Q(Db& db, QWidget* parent = nullptr);

private:
    // Opens the receipt (payment) entry with the selected unit; after a save the list runs again.
    template <class Entry>
    void enter();
};

}  // namespace fv
