/*
 * Builds the 营业报表 in two steps. TfrmZHBB collects the date range, store and handler through
 * ReportCriteria, and on 生成 constructs a TfrmYYBB inside runGuarded. TfrmYYBB reads the whole
 * report once in its constructor into report_. It then fills the panel's grids, totals and chart
 * from that stored report. Excel later writes the same report_, so the export matches what is
 * shown without reading the database again.
 */
#include "ui/reports/business_report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reports/business_sheet.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/report_criteria.h"
#include "ui/kit/report_panel.h"
#include "ui/kit/spreadsheet_export.h"

namespace fv {

namespace {

using reports::BusinessSection;

// The chart: the sections that bring money in against those that take it out.
void chartSections(ui::ReportChart* chart, const reports::BusinessReport& r) {
    using S = BusinessSection;
    // Five sections count as income and five as outgo, which gives the chart ten categories with
    // the income ones first.
    const S in[] = {S::Orders, S::MaterialSales, S::TopUps, S::Receipts, S::Overflow};
    const S out[] = {S::MaterialPurchases, S::Loss, S::Expenses, S::Payments, S::Returns};
    QStringList categories;
    ui::ReportChart::Series income{"收入", {}, ui::ReportChart::Style::Bars};
    ui::ReportChart::Series outgo{"支出", {}, ui::ReportChart::Style::Bars};
    for (S s : in) {
        categories << r.grid(s).caption;
        // Takes the grid's first sum as this section's bar.
        income.values << r.grid(s).sums().value(0);
        // The opposite series gets a zero at the same index, so both series stay aligned with the
        // categories one to one and each bar sits under its own caption.
        outgo.values << Money();
    }
    for (S s : out) {
        categories << r.grid(s).caption;
        income.values << Money();
        outgo.values << r.grid(s).sums().value(0);
    }
    chart->setData(categories, {income, outgo});
}

}  // namespace

TfrmZHBB::TfrmZHBB(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmZHBB");
    setWindowTitle("营业报表");
    auto* layout = new QVBoxLayout(this);
    criteria_ = new ui::ReportCriteria(db, {"日期范围", "营业日期", "请选择 接单经办人！", false, 0}, this);
    layout->addWidget(criteria_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* make = ui::namedButton(this, "生成", "btnMake");
    QPushButton* exit = ui::namedButton(this, "退出", "btnExit");
    buttons->addWidget(make);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(make, &QPushButton::clicked, this, &TfrmZHBB::generate);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmZHBB::generate() {
    // When read() gives no value, nothing is opened.
    const std::optional<ui::ReportCriteria::Chosen> c = criteria_->read();
    if (!c) return;
    const reports::BusinessCriteria criteria{{c->from, c->to}, c->store, c->handler};
    TfrmYYBB* report = nullptr;
    // The report is read inside the TfrmYYBB constructor. If that read fails, runGuarded reports
    // it and this returns before exec, with report still null.
    if (!ui::runGuarded(this, [&] { report = new TfrmYYBB(db_, criteria, this); })) return;
    // Without this, each 生成 would leave a closed report window alive as a child of this dialog
    // until the dialog itself is destroyed.
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->exec();
}

TfrmYYBB::TfrmYYBB(Db& db, const reports::BusinessCriteria& criteria, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmYYBB");
    setWindowTitle("营业报表");
    resize(1100, 760);
    // The report is read before any widget is filled, because the grids, totals, chart and export
    // all use report_.
    report_ = reports::businessReport(db, criteria);
    auto* layout = new QVBoxLayout(this);
    auto* condition = new QLabel("统计条件：" + reports::businessConditionText(criteria), this);
    condition->setObjectName("lblCondition");
    layout->addWidget(condition);
    panel_ = new ui::ReportPanel(this, 2);
    layout->addWidget(panel_, 1);

    // The tables are indexed by int(BusinessSection) just below. This relies on the panel creating
    // its tables in the same order as report_.grids.
    panel_->showGrids(report_.grids);
    // The two write-off grids show both columns 80 wide.
    for (BusinessSection s : {BusinessSection::Loss, BusinessSection::Overflow})
        panel_->tables()[int(s)]->setColumnWidth(1, 80);
    const reports::BusinessTotals& t = report_.totals;
    panel_->showTotals({{"收款合计：", t.in.toStringGrouped()},
                        {"实收合计：", t.receivedIn.toStringGrouped() + "（" + reports::cardShareText(report_) + "）"},
                        {"应收合计：", t.receivable.toStringGrouped()},
                        {"付款合计：", t.out.toStringGrouped()},
                        {"实付合计：", t.paidOut.toStringGrouped()},
                        {"应付合计：", t.payable.toStringGrouped()},
                        {"合计结余：", t.balance().toStringGrouped()},
                        {"实际结余：", t.realBalance().toStringGrouped()},
                        {reports::unreadKindsText(report_), {}}});
    // The chart is drawn from the same report_ as the grids, so its bars match the grids' sums.
    chartSections(panel_->chart(), report_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* excel = ui::namedButton(this, "Excel", "btnExcel");
    QPushButton* exit = ui::namedButton(this, "退出", "btnExit");
    buttons->addWidget(excel);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(excel, &QPushButton::clicked, this, &TfrmYYBB::exportReport);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmYYBB::exportReport() {
    // Exports the report read at construction, headed with the session's DName.
    ui::exportDocument(this, reports::businessSheet(report_, Session().DName), "营业报表");
}

}  // namespace fv
