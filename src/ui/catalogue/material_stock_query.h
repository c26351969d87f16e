// 花材库存查询: the material ledger rows (HCKC) of live materials in the warehouses of the user's
// stores, with the catalogue's data and the stock valued at the purchase and the sale price,
// filtered by warehouse (of the store picked), category, name or initials, the stock radios,
// store and code, ordered by key or by the 排序方式 chosen, totalled, exported as "花材库存表".
// Its pop-up edits the material (also on a double click), sets a count (TfrmHC_KC_M), deletes a
// row and deletes the listed rows (stock_query.h).
//
// TfrmHC_KC_M: the material's data in the disabled group "花材信息" and the count box; an empty
// box saves 0.
#pragma once

#include "ui/catalogue/stock_count_dialog.h"
#include "ui/catalogue/stock_query.h"

namespace fv {

class TfrmHC_KC_M : public ui::StockCountDialog {
    Q_OBJECT
public:
    // `shown`: the material's data as the list shows it, caption and text in order.
    TfrmHC_KC_M(Db& db, qint64 rowId, qint64 count, const QList<QPair<QString, QString>>& shown, QWidget* parent);
};

class TfrmHC_BJD : public ui::StockQuery {
    Q_OBJECT
public:
    explicit TfrmHC_BJD(Db& db, QWidget* parent = nullptr);

private:
    void editMaterial();
};

}  // namespace fv
