/*
 * Builds a three-table commission report for one store. Picking a store ticks it and loads that
 * store's saved settings into the six boxes. runReport checks the store and the boxes, saves the
 * settings when the user holds the modify right, then runs orders::commissionReport. The rows are
 * kept as text in listed_ for exportReport, whose button stays disabled until a report has run.
 * The date range applies only while 订单日期 is ticked, and editing either date ticks it.
 */
#include "ui/orders/commission_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/services.h"
#include "export/row_source.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/master_data_screen.h"
#include "ui/kit/number_field.h"
#include "ui/kit/query_screen.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/kit/summary_table.h"

namespace fv {

namespace {

// Captions that follow the person column. With the name cell, turnover rows hold 5 cells and
// delivery rows 4, the widths used to pad the export.
const QStringList TurnoverCaptions = {"订单数量", "订单金额", "提成金额", "提成"};
const QStringList DeliveryCaptions = {"订单数量", "提成单数", "提成"};

// The cells follow the captions: name, order count, order amount (turnover), commission base
// (base) and commission.
QList<QStringList> turnoverRows(const QList<orders::TurnoverCommission>& rows) {
    QList<QStringList> cells;
    for (const orders::TurnoverCommission& t : rows)
        cells << QStringList{t.name, QString::number(t.orders), t.turnover.toString(), t.base.toString(),
                             t.commission.toString()};
    return cells;
}

// Four cells: name, order count, counted orders and commission.
QList<QStringList> deliveryRows(const QList<orders::DeliveryCommission>& rows) {
    QList<QStringList> cells;
    for (const orders::DeliveryCommission& d : rows)
        cells << QStringList{d.name, QString::number(d.orders), d.counted.toString(), d.commission.toString()};
    return cells;
}

}  // namespace

TfrmDD_TC::TfrmDD_TC(Db& db, QWidget* parent) : QWidget(parent), db_(db) {
    setObjectName("TfrmDD_TC");
    setWindowTitle("订单提成报表");
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* conditions = new QGridLayout;
    top->addLayout(conditions);
    storeTick_ = new QCheckBox("门店名称");
    storeTick_->setObjectName("chkMDName");
    store_ = ui::choiceBox(this, "edMDName", {}, {});
    // A failed store lookup leaves the box empty. Index -1 then shows no store chosen, and because
    // loadStore is connected last, building the box loads nothing.
    ui::runGuarded(this, [&] { store_->addItems(lookup::DBComBStore(db)); });
    store_->setCurrentIndex(-1);
    conditions->addWidget(storeTick_, 0, 0);
    conditions->addWidget(store_, 0, 1, 1, 3);
    dateTick_ = new QCheckBox("订单日期");
    dateTick_->setObjectName("chkmyDate");
    from_ = new QDateEdit(work.addMonths(-1));
    to_ = new QDateEdit(work);
    from_->setObjectName("edFrom");
    to_->setObjectName("edTo");
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
        // Any change to either date ticks 订单日期, so the range is used without ticking it by hand.
        connect(d, &QDateEdit::dateChanged, dateTick_, [this] { dateTick_->setChecked(true); });
    }
    conditions->addWidget(dateTick_, 1, 0);
    conditions->addWidget(from_, 1, 1);
    conditions->addWidget(new QLabel("至："), 1, 2);
    conditions->addWidget(to_, 1, 3);

    auto* settings = new QGridLayout;
    top->addLayout(settings);
    // Each box takes two grid columns, the caption at column*2 and the edit at column*2+1. Column
    // 1 therefore puts its label in grid column 2 and its edit in grid column 3.
    const auto box = [&](const QString& caption, const char* name, int row, int column) {
        QLineEdit* edit = ui::amountEdit(this, name);
        settings->addWidget(new QLabel(caption), row, column * 2);
        settings->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    takerPercent_ = box("接单人提成比例 (%)", "edD_JD1", 0, 0);
    takerMinimum_ = box("接单人最低任务 (元)", "edD_JD2", 0, 1);
    floristPercent_ = box("花艺师提成比例 (%)", "edD_HY1", 1, 0);
    floristMinimum_ = box("花艺师最低任务 (元)", "edD_HY2", 1, 1);
    deliveryPerOrder_ = box("递送人每单提成 (元)", "edD_DS1", 2, 0);
    deliveryMinimum_ = box("递送人最低任务 (单)", "edD_DS2", 2, 1);
    // The defaults stay shown until a store with saved settings is chosen.
    showSettings(orders::CommissionSettings::defaults());
    top->addStretch(1);

    auto* buttons = new QVBoxLayout;
    top->addLayout(buttons);
    QPushButton* run = ui::namedButton(this, "统计", "btnStat");
    excel_ = ui::namedButton(this, "Excel", "btnExcel");
    QPushButton* exit = ui::namedButton(this, "退出", "btnExit");
    for (QPushButton* b : {run, excel_, exit}) buttons->addWidget(b);
    excel_->setEnabled(false);
    connect(run, &QPushButton::clicked, this, &TfrmDD_TC::runReport);
    connect(excel_, &QPushButton::clicked, this, &TfrmDD_TC::exportReport);
    connect(exit, &QPushButton::clicked, this, [this] { ui::closeScreen(this); });

    auto* tables = new QHBoxLayout;
    takers_ = ui::summaryTable(this, "gridTakers", QStringList{"接单人"} + TurnoverCaptions);
    florists_ = ui::summaryTable(this, "gridFlorists", QStringList{"花艺师"} + TurnoverCaptions);
    deliverers_ = ui::summaryTable(this, "gridDeliverers", QStringList{"递送人"} + DeliveryCaptions);
    for (QTableWidget* t : {takers_, florists_, deliverers_}) tables->addWidget(t, 1);
    layout->addLayout(tables, 1);

    // Connected after the store box is filled and cleared, so building the screen triggers no
    // load.
    connect(store_, &QComboBox::currentTextChanged, this, &TfrmDD_TC::loadStore);
}

void TfrmDD_TC::showSettings(const orders::CommissionSettings& s) {
    takerPercent_->setText(s.takerPercent.toString());
    takerMinimum_->setText(s.takerMinimum.toString());
    floristPercent_->setText(s.floristPercent.toString());
    floristMinimum_->setText(s.floristMinimum.toString());
    deliveryPerOrder_->setText(s.deliveryPerOrder.toString());
    deliveryMinimum_->setText(s.deliveryMinimum.toString());
}

void TfrmDD_TC::loadStore(const QString& store) {
    // Empty text (no store chosen) is ignored. A store with no saved settings leaves the current
    // boxes as they are.
    if (store.isEmpty()) return;
    storeTick_->setChecked(true);
    std::optional<orders::CommissionSettings> saved;
    if (!ui::runGuarded(this, [&] { saved = orders::storedCommissionSettings(db_, store); })) return;
    if (saved) showSettings(*saved);
}

std::optional<orders::CommissionSettings> TfrmDD_TC::typedSettings() {
    struct Box {
        QLineEdit* edit;
        QString caption;
        // A pointer to member lets one loop fill each setting from its box.
        Money orders::CommissionSettings::*field;
    };
    using S = orders::CommissionSettings;
    // In the order the boxes are checked: the three rates, then the three minimums.
    const Box boxes[] = {{takerPercent_, "接单人提成比例", &S::takerPercent},
                         {floristPercent_, "花艺师提成比例", &S::floristPercent},
                         {deliveryPerOrder_, "递送人每单提成", &S::deliveryPerOrder},
                         {takerMinimum_, "接单人最低任务", &S::takerMinimum},
                         {floristMinimum_, "花艺师最低任务", &S::floristMinimum},
                         {deliveryMinimum_, "递送人最低任务", &S::deliveryMinimum}};
    S settings;
    for (const Box& b : boxes) {
        // Boxes are read in array order and the first bad one stops the read. An empty box gives
        // the "不能为空" message, other unreadable text the problem from readAmountField, and that box
        // gets focus.
        const Typed<Money> typed = readAmountField(b.edit->text(), b.caption);
        if (!typed.value) {
            ui::message(this, typed.isEmpty() ? b.caption + " 不能为空！" : typed.problem);
            b.edit->setFocus();
            return std::nullopt;
        }
        settings.*b.field = *typed.value;
    }
    return settings;
}

void TfrmDD_TC::runReport() {
    const QString store = store_->currentText();
    // Both the tick and a non-empty store are required.
    if (!storeTick_->isChecked() || store.isEmpty()) {
        ui::message(this, "请选择 门店名称！");
        store_->setFocus();
        return;
    }
    const std::optional<orders::CommissionSettings> settings = typedSettings();
    if (!settings) return;
    // With the date tick off, both ends are passed as empty strings.
    const orders::CommissionConditions c{store, dateTick_->isChecked() ? from_->date().toString("yyyy-MM-dd") : QString(),
                                         dateTick_->isChecked() ? to_->date().toString("yyyy-MM-dd") : QString()};
    orders::CommissionReport r;
    const bool done = ui::runGuarded(this, [&] {
        // Saving runs inside the same guard before the report, so a failed save also skips the
        // report. Without the modify right the typed settings are used and nothing is saved.
        if (ui::holds(ui::Right::Modify)) orders::saveCommissionSettings(db_, store, *settings);
        r = orders::commissionReport(db_, c, *settings);
    });
    if (!done) return;
    // The tables and listed_ are replaced only after the guarded step succeeded; on failure the
    // previous report and its export stay.
    listed_ = {turnoverRows(r.takers), turnoverRows(r.florists), deliveryRows(r.deliverers)};
    ui::showSummaryRows(takers_, listed_[0]);
    ui::showSummaryRows(florists_, listed_[1]);
    ui::showSummaryRows(deliverers_, listed_[2]);
    exportTitle_ = store + " 订单日期：" + from_->date().toString("yyyy-MM-dd") + " 至：" +
                   to_->date().toString("yyyy-MM-dd") + " 订单提成报表";
    excel_->setEnabled(true);
}

void TfrmDD_TC::exportReport() {
    // Nothing to export until a report has run.
    if (exportTitle_.isEmpty()) return;
    using spreadsheet::CellKind;
    spreadsheet::ExportRequest request;
    request.title = exportTitle_;
    // Five columns each for takers and florists, then four for delivery persons, 14 in all.
    for (const QString& person : {"接单人", "花艺师"}) {
        request.columns.append({person, 10});
        for (const QString& c : TurnoverCaptions) request.columns.append({c, 10, CellKind::Number});
    }
    request.columns.append({"递送人", 10});
    for (const QString& c : DeliveryCaptions) request.columns.append({c, 10, CellKind::Number});
    // The three tables side by side: row i holds the i-th row of each, blank where one is shorter.
    const int widths[] = {5, 5, 4};
    qsizetype longest = 0;
    for (const auto& part : listed_) longest = std::max(longest, part.size());
    QList<QStringList> rows;
    for (qsizetype i = 0; i < longest; ++i) {
        QStringList row;
        // With 3 takers, 1 florist and 2 delivery persons there are 3 rows. The third holds the
        // third taker's 5 cells followed by 5 and 4 blanks. The second holds the second taker, 5
        // blanks and the second delivery person.
        for (int p = 0; p < 3; ++p) row += i < listed_[p].size() ? listed_[p][i] : QStringList(widths[p], QString());
        rows << row;
    }
    spreadsheet::ListRowSource source(rows);
    ui::exportSheet(this, request, source);
}

}  // namespace fv
