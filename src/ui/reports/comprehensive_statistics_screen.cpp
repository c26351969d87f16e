/*
 * Groups the records of one table over a business-date range by one dimension. The criteria
 * widgets feed a StatisticsCriteria to reports::runStatistics, and the result fills the grid and
 * the three total labels. A run also keeps the rows, totals and title exactly as listed, so Excel
 * writes the last shown result. Excel stays disabled until the first successful run. Choosing a
 * table refills the dimension list and clears that choice.
 */
#include "ui/reports/comprehensive_statistics_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "export/row_source.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/master_data_screen.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/kit/summary_table.h"

namespace fv {

namespace {

// An absent amount gives empty text, so a group or total without an amount shows a blank cell
// rather than zero.
QString amountText(const std::optional<reports::Sum>& amount) { return amount ? reports::amountText2(*amount) : QString(); }

// Index -1 leaves nothing chosen; runStatistics checks for it on the table and dimension boxes.
QComboBox* emptyChoice(QWidget* parent, const char* name, const QStringList& choices) {
    QComboBox* box = ui::choiceBox(parent, name, choices, {});
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

TfrmZHTJ::TfrmZHTJ(Db& db, QWidget* parent) : QWidget(parent), db_(db) {
    setObjectName("TfrmZHTJ");
    setWindowTitle("综合统计");
    // When the session's work date is invalid, today is used instead. The range starts one month
    // back; addMonths lands on the last day of a shorter month when the day doesn't exist there.
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* criteria = new QGridLayout;
    top->addLayout(criteria);
    from_ = new QDateEdit(work.addMonths(-1));
    to_ = new QDateEdit(work);
    from_->setObjectName("edFrom");
    to_->setObjectName("edTo");
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    criteria->addWidget(new QLabel("营业日期"), 0, 0);
    criteria->addWidget(from_, 0, 1);
    criteria->addWidget(new QLabel("至"), 0, 2);
    criteria->addWidget(to_, 0, 3);
    table_ = emptyChoice(this, "edTable", reports::statisticsTables());
    dimension_ = emptyChoice(this, "edItem", {});
    criteria->addWidget(new QLabel("统计的表"), 1, 0);
    criteria->addWidget(table_, 1, 1);
    criteria->addWidget(new QLabel("统计的项"), 1, 2);
    criteria->addWidget(dimension_, 1, 3);
    sort_ = emptyChoice(this, "edSort", reports::statisticsSortCaptions());
    // With no direction chosen the text is empty, so the statistics sort ascending.
    direction_ = emptyChoice(this, "edSortDirection", {"降序", "升序"});
    criteria->addWidget(new QLabel("排序"), 2, 0);
    criteria->addWidget(sort_, 2, 1);
    criteria->addWidget(direction_, 2, 3);
    top->addStretch(1);

    auto* buttons = new QVBoxLayout;
    top->addLayout(buttons);
    QPushButton* run = ui::namedButton(this, "统计", "btnStat");
    excel_ = ui::namedButton(this, "Excel", "btnExcel");
    QPushButton* exit = ui::namedButton(this, "退出", "btnExit");
    for (QPushButton* b : {run, excel_, exit}) buttons->addWidget(b);
    excel_->setEnabled(false);
    connect(run, &QPushButton::clicked, this, &TfrmZHTJ::runStatistics);
    connect(excel_, &QPushButton::clicked, this, &TfrmZHTJ::exportStatistics);
    connect(exit, &QPushButton::clicked, this, [this] { ui::closeScreen(this); });
    // This is connected after emptyChoice has set index -1, so building the screen doesn't call
    // tableChosen.
    connect(table_, &QComboBox::currentIndexChanged, this, &TfrmZHTJ::tableChosen);

    grid_ = ui::summaryTable(this, "grid", {"统计的项", "数量", "金额"});
    layout->addWidget(grid_, 1);
    auto* totals = new QHBoxLayout;
    records_ = new QLabel("记录数：");
    count_ = new QLabel("数量：");
    amount_ = new QLabel("金额：");
    records_->setObjectName("lblRecords");
    count_->setObjectName("lblCount");
    amount_->setObjectName("lblAmount");
    for (QLabel* l : {records_, count_, amount_}) totals->addWidget(l);
    totals->addStretch(1);
    layout->addLayout(totals);
}

void TfrmZHTJ::tableChosen() {
    // The dimension list is cleared and then left unchosen, so runStatistics refuses until a
    // dimension of the new table is picked.
    dimension_->clear();
    dimension_->addItems(reports::statisticsDimensions(table_->currentText()));
    dimension_->setCurrentIndex(-1);
}

void TfrmZHTJ::runStatistics() {
    if (table_->currentIndex() < 0) {
        ui::message(this, "请选择 统计的表！");
        table_->setFocus();
        return;
    }
    if (dimension_->currentIndex() < 0) {
        ui::message(this, "请选择 统计的项！");
        dimension_->setFocus();
        return;
    }
    reports::StatisticsCriteria c;
    c.table = table_->currentText();
    c.dimension = dimension_->currentText();
    c.from = from_->date().toString("yyyy-MM-dd");
    c.to = to_->date().toString("yyyy-MM-dd");
    // The shift by one maps combo rows onto the enum: row 0 becomes StatisticsSort(1), and no
    // choice (-1) becomes 0.
    c.sort = reports::StatisticsSort(sort_->currentIndex() + 1);  // none chosen (-1): None
    // Only 降序 gives descending order; 升序 or no choice gives ascending.
    c.descending = direction_->currentText() == "降序";
    reports::Statistics s;
    // On a database error this returns before any widget or listed_ field changes, so the previous
    // listing and its export stay as they were.
    if (!ui::runGuarded(this, [&] { s = reports::runStatistics(db_, c); })) return;

    QList<QStringList> rows;
    for (const reports::StatisticsGroup& g : s.groups)
        rows << QStringList{g.item, QString::number(g.count), amountText(g.amount)};
    ui::showSummaryRows(grid_, rows);
    // 记录数 is the number of groups, not the number of underlying records.
    records_->setText("记录数：" + QString::number(s.groups.size()));
    count_->setText("数量：" + QString::number(s.count));
    amount_->setText("金额：" + amountText(s.amount));
    // The listing is saved as shown, so the export repeats the same texts.
    listedRows_ = rows;
    // The first cell is empty so the totals line up under 数量 and 金额.
    listedTotals_ = {"", QString::number(s.count), amountText(s.amount)};
    listedTitle_ = " 按 " + c.dimension + " 统计 " + c.table;
    excel_->setEnabled(true);
}

void TfrmZHTJ::exportStatistics() {
    // An empty title means nothing has been listed yet.
    if (listedTitle_.isEmpty()) return;
    using spreadsheet::CellKind;
    spreadsheet::ExportRequest request;
    request.title = listedTitle_;
    // 数量 and 金额 are typed as numbers, so the spreadsheet can treat them as numbers rather than
    // text.
    request.columns = {{"统计的项", 40}, {"数量", 10, CellKind::Number}, {"金额", 20, CellKind::Number}};
    request.totals = listedTotals_;
    spreadsheet::ListRowSource source(listedRows_);
    ui::exportSheet(this, request, source);
}

}  // namespace fv
