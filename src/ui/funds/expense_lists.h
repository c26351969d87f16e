// 支出管理 and 支出查询: the live expenses, filtered by date, type, detail, method, handler,
// summary, number and store, newest first, with the count and the sums of amount, fee and total.
// The manage screen lists the user's store and voids an expense from the pop-up (delete right);
// the query screen lists the user's stores and exports.
#pragma once

#include "data/list_query.h"
#include "ui/kit/query_screen.h"

namespace fv {

// The select list, order and totals of both lists (the live rows come with their scope).
ListQuery expenseQuery();

class TfrmBOut_GL : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmBOut_GL(Db& db, QWidget* parent = nullptr);

private:
    void voidSelected();
};

class TfrmBOut_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmBOut_Q(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
