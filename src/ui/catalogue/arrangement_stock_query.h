// 花艺库存查询: the arrangement ledger rows (SPKC) of live arrangements (enabled or not) in the
// warehouses of the user's stores, with the catalogue's data and the stock valued at the cost and
// the sale price, filtered by unit, category, name or initials, remark, code, flower language,
// store, warehouse (of the store picked) and the stock radios, ordered by store, warehouse and
// code, totalled, exported as "花艺库存表" (without 花语 and 状态). Its pop-up edits the
// arrangement, sets a count (TfrmSP_KC_M) and deletes a row (stock_query.h); no delete-all.
//
// TfrmSP_KC_M: captioned with the warehouse and the arrangement; an empty box is refused.
#pragma once

#include "ui/catalogue/stock_count_dialog.h"
#include "ui/catalogue/stock_query.h"

namespace fv {

class TfrmSP_KC_M : public ui::StockCountDialog {
    Q_OBJECT
public:
    TfrmSP_KC_M(Db& db, qint64 rowId, qint64 count, const QString& warehouse, const QString& arrangement,
                QWidget* parent);
};

class TfrmSP_KC : public ui::StockQuery {
    Q_OBJECT
public:
    explicit TfrmSP_KC(Db& db, QWidget* parent = nullptr);

private:
    void editArrangement();
};

}  // namespace fv
