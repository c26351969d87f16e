/*
 * Builds the order-material statistics screen on QueryScreen. The main grid lists every
 * consumption row from query(), filtered by the date, store and customer-type filters added in the
 * constructor. After each run, the queried signal calls listMaterials. It reads the summed
 * materials for that run into materials_ and into the left-hand model. exportRows writes only that
 * left list, and only after a listing has succeeded.
 */
#include "ui/orders/material_consumption_screen.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "data/services.h"
#include "orders/order.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/spreadsheet_export.h"

namespace fv {

// Only orders with theDel = '否' are listed. Rows are sorted newest first by date, then by number,
// then by row ID. UO_HC.ID is the key, and a single totals line sums the counts.
ListQuery TfrmDD_HC::query() {
    return {.from = orders::ConsumptionRows,
            .columns = {{"UOrder.myDate", "订单日期"},
                        {"UOrder.theNum", "订单编号", 100},
                        {"UOrder.MDName", "门店名称"},
                        {"UOrder.DDType", "客户类型"},
                        {"UOrder.UName", "接单人"},
                        {"UOrder.AName", "花艺师"},
                        {"UOrder.PSName", "递送人"},
                        {"UOrder.BType", "订单类型"},
                        {"BHC.theName", "花材名称", 120},
                        {"BHC.theUnit", "单位"},
                        {"UO_HC.theCount", "数量", 60, false, ColumnKind::Number}},
            .where = "UOrder.theDel = '否'",
            .orderBy = "UOrder.myDate DESC, UOrder.theNum DESC, UO_HC.ID DESC",
            .key = "UO_HC.ID",
            .totals = {{"花材总数：", "SUM(UO_HC.theCount)", ColumnKind::Number, "数量"}}};
}

TfrmDD_HC::TfrmDD_HC(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "订单花材统计",
                   .query = query(),
                   .queryCaption = "统计",
                   .exportTitle = "订单花材统计报表",
                   .exportLayout = spreadsheet::Layout::Plain},
                  parent) {
    setObjectName("TfrmDD_HC");
    // Uses the session work date when it is valid, otherwise today. The date filter is switched on
    // and covers the month ending on that day; a work date on the 15th gives the 15th of the
    // previous month up to it.
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    addFilter(new ui::DateRangeFilter("订单日期：", "UOrder.myDate", work.addMonths(-1), work))->setOn(true);
    addFilter(new ui::ChoiceFilter("门店名称：", "UOrder.MDName", lookup::DBComBStore(db)));
    // Customer type offers only the member and walk-in order kinds.
    addFilter(new ui::ChoiceFilter("客户类型：", "UOrder.DDType", {orders::MemberOrder, orders::WalkInOrder}));

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    materialModel_ = new QStandardItemModel(0, 3, left);
    materialModel_->setHorizontalHeaderLabels({"花材名称", "单位", "数量"});
    QTableView* materials = ui::listGrid(materialModel_);
    materials->setObjectName("materialGrid");
    materials->setColumnWidth(0, 120);
    kinds_ = new QLabel("花材种类：0");
    kinds_->setObjectName("materialKinds");
    column->addWidget(materials, 1);
    column->addWidget(kinds_);
    left->setMinimumWidth(280);
    addBesideGrid(left);
    // Runs listMaterials after every query, so the left list follows the right grid.
    connect(this, &QueryScreen::queried, this, &TfrmDD_HC::listMaterials);
}

void TfrmDD_HC::listMaterials() {
    // listed_ is cleared and the model emptied before the read. A failed read therefore leaves an
    // empty list that cannot be exported.
    listed_ = false;
    materialModel_->removeRows(0, materialModel_->rowCount());
    // listedCondition() supplies the condition for the sums. If the guarded read fails, listing
    // stops here with listed_ still false.
    if (!ui::runGuarded(this, [&] { materials_ = orders::consumedMaterials(db(), listedCondition()); })) return;
    for (const orders::ConsumedMaterial& m : materials_) {
        auto* count = new QStandardItem(QString::number(m.count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        materialModel_->appendRow({new QStandardItem(m.name), new QStandardItem(m.unit), count});
    }
    // The kind count is the number of summed rows, one per material.
    kinds_->setText("花材种类：" + QString::number(materials_.size()));
    listed_ = true;
}

void TfrmDD_HC::exportRows() {
    // Export is refused until a listing has succeeded.
    if (!listed_) return;
    spreadsheet::ExportRequest request;
    request.title = "订单花材统计报表";
    request.layout = spreadsheet::Layout::Plain;
    request.columns = {{"花材名称", 16}, {"单位", 6}, {"数量", 10, spreadsheet::CellKind::Number}};
    QList<QStringList> rows;
    // Rows come from materials_, not from the model, in the same order as the three request
    // columns.
    for (const orders::ConsumedMaterial& m : materials_) rows << QStringList{m.name, m.unit, QString::number(m.count)};
    spreadsheet::ListRowSource source(rows);
    ui::exportSheet(this, request, source);
}

}  // namespace fv
