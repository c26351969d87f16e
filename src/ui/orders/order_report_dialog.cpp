/*
 * Builds the 订单报表 dialog and runs it. The constructor lays out the conditions, eight summary
 * groups placed in a grid by the row and column each group carries, and the line of five totals.
 * "统计" checks the conditions, then turns every step from orders::orderReportSteps into a
 * SteppedRun step whose fill writes into one shared OrderReport, and the report is shown when run_
 * calls back after the steps. Choosing another store reloads the order takers offered.
 */
#include "ui/orders/order_report_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/stepped_run.h"
#include "ui/kit/summary_table.h"

namespace fv {

namespace {

// Appended after the name column of the two per-person summaries, in the order show() writes each
// row: total, received, owed.
const QStringList PersonCaptions = {"合计金额", "实收金额", "应收金额"};

// Every figure starts at "0", so the totals read zero before the first 统计.
QLabel* namedLabel(const QString& objectName) {
    auto* label = new QLabel("0");
    label->setObjectName(objectName);
    return label;
}

}  // namespace

TfrmDD_BB::TfrmDD_BB(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmDD_BB");
    setWindowTitle("订单报表");
    run_ = new ui::SteppedRun(db, this, "正在统计订单报表…");
    const SessionData& s = Session();
    // Falls back to today when the session has no valid work date; both ends start on the same
    // day, so the default range is one day.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    auto* layout = new QVBoxLayout(this);

    auto* conditions = new QHBoxLayout;
    from_ = new QDateEdit(work);
    to_ = new QDateEdit(work);
    from_->setObjectName("edFrom");
    to_->setObjectName("edTo");
    conditions->addWidget(new QLabel("订单日期："));
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    conditions->addWidget(from_);
    conditions->addWidget(new QLabel("至："));
    conditions->addWidget(to_);
    storeTick_ = new QCheckBox("门店名称");
    storeTick_->setObjectName("chkMDName");
    store_ = ui::choiceBox(this, "edMDName", {}, {});
    takerTick_ = new QCheckBox("接单人");
    takerTick_->setObjectName("chkUName");
    taker_ = ui::choiceBox(this, "edUName", {}, {});
    ui::runGuarded(this, [&] { store_->addItems(lookup::DBComBStore(db)); });
    // No store is chosen at first, even when the list holds some, so the store condition needs a
    // pick.
    store_->setCurrentIndex(-1);
    // Before any store is picked, the order takers offered are those of the session's store.
    offerOrderTakers(s.StoreName);
    connect(store_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // Empty text is skipped, so clearing the store box keeps the takers already offered.
        if (!name.isEmpty()) offerOrderTakers(name);
    });
    // The explicit type is needed because a braced list of QCheckBox* and QComboBox* cannot deduce
    // one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{storeTick_, store_, takerTick_, taker_}) conditions->addWidget(w);
    conditions->addStretch(1);
    QPushButton* run = ui::namedButton(this, "统计", "btnStat");
    QPushButton* exit = ui::namedButton(this, "退出", "btnExit");
    conditions->addWidget(run);
    conditions->addWidget(exit);
    layout->addLayout(conditions);
    connect(run, &QPushButton::clicked, this, &TfrmDD_BB::runReport);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QGridLayout;
    layout->addLayout(groups, 1);
    // Row 0 holds the four pattern and member groups, row 1 the methods, walk-ins, bad debts and
    // expenses; the numbers are only stored here and read back below.
    members_ = addSummary("会员订单 按姓名", "gridMembers", QStringList{"会员姓名"} + PersonCaptions, 0, 0);
    memberPatterns_ = addSummary("会员订单 按花型", "gridMemberPatterns", {"花型", "金额"}, 0, 1);
    walkInPatterns_ = addSummary("散客订单 按花型", "gridWalkInPatterns", {"花型", "金额"}, 0, 2);
    allPatterns_ = addSummary("全部订单 按花型", "gridAllPatterns", {"花型", "金额"}, 0, 3);
    methods_ = addSummary("全部订单 按收款方式", "gridMethods", {"收款方式", "实收金额"}, 1, 0);
    walkIns_ = addSummary("散客订单 按订花人", "gridWalkIns", QStringList{"订花人"} + PersonCaptions, 1, 1);
    badDebts_ = addSummary("全部订单 坏账", "gridBadDebts", {"订单编号", "坏账金额"}, 1, 2);
    expenses_ = addSummary("支出", "gridExpenses", {"支出项目", "金额"}, 1, 3);
    const QList<QGroupBox*> boxes = findChildren<QGroupBox*>();
    for (QGroupBox* box : boxes) groups->addWidget(box, box->property("row").toInt(), box->property("column").toInt());

    auto* totals = new QHBoxLayout;
    turnover_ = namedLabel("turnover");
    received_ = namedLabel("received");
    owed_ = namedLabel("owed");
    spent_ = namedLabel("spent");
    balance_ = namedLabel("balance");
    const QList<std::pair<QString, QLabel*>> labels = {
        {"营业总计：", turnover_}, {"实收总计：", received_}, {"应收总计：", owed_}, {"支出总计：", spent_}, {"结余总计：", balance_}};
    for (const auto& [caption, label] : labels) {
        totals->addWidget(new QLabel(caption));
        totals->addWidget(label);
        totals->addSpacing(24);
    }
    totals->addStretch(1);
    layout->addLayout(totals);
    resize(1100, 650);
}

// The group is parented to the dialog so findChildren finds it; its total label is named after the
// table, for example "gridMembersTotal".
TfrmDD_BB::Summary TfrmDD_BB::addSummary(const QString& title, const QString& objectName, const QStringList& captions,
                                         int row, int column) {
    auto* box = new QGroupBox(title, this);
    box->setProperty("row", row);
    box->setProperty("column", column);
    auto* layout = new QVBoxLayout(box);
    Summary s{ui::summaryTable(box, objectName, captions), namedLabel(objectName + "Total")};
    layout->addWidget(s.table, 1);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("金额合计："));
    line->addWidget(s.total, 1);
    layout->addLayout(line);
    return s;
}

// Reads the staff first: if the lookup fails the old list stays; on success the list is replaced
// and left without a choice, so a taker of another store is never kept selected.
void TfrmDD_BB::offerOrderTakers(const QString& store) {
    QStringList staff;
    if (!ui::runGuarded(this, [&] { staff = lookup::DBComArtificer(db_, store); })) return;
    taker_->clear();
    taker_->addItems(staff);
    taker_->setCurrentIndex(-1);
}

// Rows use toString2 while the total line uses toString; the line also carries the received and
// owed sums, e.g. "300    实收金额：200    应收金额：100" after the 金额合计 caption.
void TfrmDD_BB::show(const Summary& s, const QList<orders::PersonSummary>& rows) {
    QList<QStringList> cells;
    for (const orders::PersonSummary& p : rows)
        cells << QStringList{p.name, p.total.toString2(), p.received.toString2(), p.owed.toString2()};
    ui::showSummaryRows(s.table, cells);
    const orders::PersonSummary total = orders::OrderReport::totalOf(rows);
    s.total->setText(QString("%1    实收金额：%2    应收金额：%3")
                         .arg(total.total.toString(), total.received.toString(), total.owed.toString()));
}

// Two columns per row, with the group's total computed by OrderReport::totalOf over the same rows.
void TfrmDD_BB::show(const Summary& s, const QList<orders::AmountSummary>& rows) {
    QList<QStringList> cells;
    for (const orders::AmountSummary& a : rows) cells << QStringList{a.name, a.amount.toString2()};
    ui::showSummaryRows(s.table, cells);
    s.total->setText(orders::OrderReport::totalOf(rows).toString());
}

void TfrmDD_BB::runReport() {
    // Equal dates pass; only a start after the end is refused.
    if (from_->date() > to_->date()) {
        ui::message(this, "起始日期不能大于截止日期，请重新选择日期！");
        from_->setFocus();
        return;
    }
    // Each refusal shows its message, focuses the box at fault and starts nothing.
    if (storeTick_->isChecked() && store_->currentText().isEmpty()) {
        ui::message(this, "请选择 门店名称！");
        store_->setFocus();
        return;
    }
    if (takerTick_->isChecked() && taker_->currentText().isEmpty()) {
        ui::message(this, "请选择 接单经办人！");
        taker_->setFocus();
        return;
    }
    // Unticked conditions go as empty strings, and dates as yyyy-MM-dd text.
    const orders::OrderReportConditions c{from_->date().toString("yyyy-MM-dd"), to_->date().toString("yyyy-MM-dd"),
                                          storeTick_->isChecked() ? store_->currentText() : QString(),
                                          takerTick_->isChecked() ? taker_->currentText() : QString()};
    // The statements run off the window's thread, filling one report shown when all are in.
    auto report = std::make_shared<orders::OrderReport>();
    // Each step's fill is moved into a lambda that also holds the shared report, so all steps
    // write into the same OrderReport, which stays alive while any step or the finishing callback
    // still holds it.
    QList<ui::SteppedRun::Step> steps;
    for (orders::OrderReportStep& step : orders::orderReportSteps(c))
        steps.append({std::move(step.statement),
                      [report, fill = std::move(step.fill)](const QList<QVariantList>& rows) { fill(*report, rows); }});
    run_->start(std::move(steps), [this, report] { show(*report); });
}

bool TfrmDD_BB::isReporting() const { return run_->isRunning(); }

// The eight summaries first, then the five totals, each computed by OrderReport from what the
// steps filled.
void TfrmDD_BB::show(const orders::OrderReport& r) {
    show(members_, r.members);
    show(memberPatterns_, r.memberPatterns);
    show(walkInPatterns_, r.walkInPatterns);
    show(allPatterns_, r.allPatterns);
    show(methods_, r.receiptMethods);
    show(walkIns_, r.walkIns);
    show(badDebts_, r.badDebts);
    show(expenses_, r.expenses);
    turnover_->setText(r.turnover().toString());
    received_->setText(r.received().toString());
    owed_->setText(r.owed().toString());
    spent_->setText(r.spent().toString());
    balance_->setText(r.balance().toString());
}

}  // namespace fv
