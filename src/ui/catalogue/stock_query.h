// The stock queries (花材库存查询, 花艺库存查询): ledger rows with their catalogue data, on the
// query family. Besides a screen's own filter rows they share the stock radios 全部 / 负库存 /
// 零库存 / 正库存 (a click lists at once) and the pop-up actions on ledger rows:
//
// - 修改库存 &K: the screen's count dialog (stock_count_dialog.h) for the current row; the list runs
//   again after its save.
// - 删除 &D: asks, then deletes the current row while it holds the count listed (told the count now
//   and asked again otherwise), with its journal row (stock::deleteStockRow).
// - 全部删除 &A, where the screen has it: asks, then deletes the rows the list shows, under the
//   criteria of the last "查询" as they hold at the delete, each with its journal row
//   (stock::deleteStockRows): never a row of a store the user may not see or of a deleted item.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "stock/stock_ledger.h"
#include "ui/kit/query_screen.h"

class QButtonGroup;

namespace fv::ui {

struct StockQueryDef {
    stock::StockKind kind = stock::StockKind::Material;
    QString rowKey;      // the ledger's key in the list's join ("HCKC.ID")
    QString rowAlias;    // the hidden column of that key ("myID")
    QString countColumn; // the count in the list's join ("HCKC.HCCount"), for the radios
    bool deleteAll = false;
};

class StockQuery : public QueryScreen {
    Q_OBJECT
public:
    // The count listed in the current row's 库存数量.
    qint64 selectedCount() const;
    qint64 selectedRowId() const { return selectedValue(stock_.rowAlias).toLongLong(); }
    // A column of the current row as the grid shows it.
    QString selectedText(const QString& alias) const;

protected:
    StockQuery(Db& db, QueryScreenDef def, StockQueryDef stock, QWidget* parent);

    // Places the stock radios among the filter rows.
    void addStockRadios();
    // Adds 修改库存, 删除 and (when declared) 全部删除; `countDialog` makes the dialog for the
    // current row.
    void addCountActions(std::function<std::unique_ptr<QDialog>()> countDialog);

    SqlFragment buildFilter() override;

private:
    void deleteRow();
    void deleteListed();

    StockQueryDef stock_;
    QButtonGroup* radios_ = nullptr;
};

}  // namespace fv::ui
