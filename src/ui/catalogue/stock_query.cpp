/*
 * Adds stock filtering and ledger-row actions to the shared query screen. The radio group feeds
 * buildFilter, which appends a comparison on the configured count column, and a click on any radio
 * reruns the query. Row actions read the current grid row through the hidden key column and the
 * 库存数量 column. A single delete uses the same expected-count retry as the count dialog, and every
 * action that changes data ends with refresh().
 */
#include "ui/catalogue/stock_query.h"

#include <QAbstractItemModel>
#include <iterator>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>

#include "session/session.h"
#include "stock/stock_counts.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

// The header caption that selectedCount looks up to read the listed count.
const QString CountAlias = QStringLiteral("库存数量");
const QString DeleteQuestion = QStringLiteral("确认要删除吗？该删除将不可恢复！");

// The radios in order, with their object names and the condition each adds to the count.
struct StockRadio {
    const char* caption;
    const char* objectName;
    const char* condition;  // after the count column; empty: none
};
// The index in this array is the button id. Id 0 (全部) carries no condition, which is why
// buildFilter only acts on ids above 0.
constexpr StockRadio Radios[] = {
    {"全部", "rbAll", ""}, {"负库存", "rbNegative", " < 0"}, {"零库存", "rbZero", " = 0"}, {"正库存", "rbPositive", " > 0"}};

}  // namespace

StockQuery::StockQuery(Db& db, QueryScreenDef def, StockQueryDef stock, QWidget* parent)
    : QueryScreen(db, std::move(def), parent), stock_(std::move(stock)) {}

void StockQuery::addStockRadios() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    radios_ = new QButtonGroup(box);
    for (int i = 0; i < int(std::size(Radios)); ++i) {
        auto* radio = new QRadioButton(Radios[i].caption);
        radio->setObjectName(Radios[i].objectName);
        radio->setChecked(i == 0);
        radios_->addButton(radio, i);
        layout->addWidget(radio);
    }
    connect(radios_, &QButtonGroup::idClicked, this, [this] { runQuery(); });
    addFilterWidget(box);
}

SqlFragment StockQuery::buildFilter() {
    SqlFragment filter = QueryScreen::buildFilter();
    // radios_ stays null on screens that never call addStockRadios, so their filter is just the
    // base one. Example: with 负库存 checked (id 1) and countColumn "HCKC.HCCount", the fragment
    // gains " AND HCKC.HCCount < 0".
    if (radios_ && radios_->checkedId() > 0)
        filter.sql += " AND " + stock_.countColumn + Radios[radios_->checkedId()].condition;
    return filter;
}

qint64 StockQuery::selectedCount() const { return selectedValue(CountAlias).toLongLong(); }

// Scans the horizontal header labels for one equal to alias and reads that column in the current
// row. With no current row, or no matching header, the result is an empty string.
QString StockQuery::selectedText(const QString& alias) const {
    const QModelIndex current = grid()->currentIndex();
    const QAbstractItemModel* model = grid()->model();
    for (int c = 0; current.isValid() && c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == alias)
            return model->index(current.row(), c).data().toString();
    return {};
}

void StockQuery::addCountActions(std::function<std::unique_ptr<QDialog>()> countDialog) {
    addPopupAction("修改库存 &K", "actCount", Right::Modify, [this, countDialog] {
        // A fresh dialog is made for each use and freed when the unique_ptr temporary ends. Only
        // an Accepted result (saved, or the row is gone) reruns the list.
        if (countDialog()->exec() == QDialog::Accepted) refresh();
    });
    addPopupAction("删除 &D", "actDelete", Right::Delete, [this] { deleteRow(); });
    if (stock_.deleteAll) addPopupAction("全部删除 &A", "actDeleteAll", Right::Delete, [this] { deleteListed(); });
}

void StockQuery::deleteRow() {
    if (!ask(this, DeleteQuestion, "删除")) return;
    // Starts from the count the grid lists. If the row changed meanwhile, deleteStockRow answers
    // Changed with the new count, the user is asked again, and the retry uses that count as
    // expected. Any other answer ends the loop.
    qint64 expected = selectedCount();
    const qint64 rowId = selectedRowId();
    for (;;) {
        stock::CountAnswer answer;
        if (!runGuarded(this, [&] { answer = stock::deleteStockRow(db(), stock_.kind, rowId, expected, currentActor()); }))
            return;
        if (answer.outcome != stock::CountOutcome::Changed) break;
        expected = answer.count;
        if (!ask(this, QString("库存数量 已被其他操作改为 %1，确认要删除吗？该删除将不可恢复！").arg(answer.count), "删除"))
            break;
    }
    // The list reruns however the loop ends, including a declined second question, but not after a
    // failed guarded call, which returns early.
    refresh();
}

void StockQuery::deleteListed() {
    if (!ask(this, DeleteQuestion, "删除")) return;
    // The rows to delete are passed as listedKeys over the ledger key of the list's join. The list
    // reruns only when the guarded call succeeds.
    if (runGuarded(this, [&] { stock::deleteStockRows(db(), stock_.kind, listedKeys(stock_.rowKey), currentActor()); }))
        refresh();
}

}  // namespace fv::ui
