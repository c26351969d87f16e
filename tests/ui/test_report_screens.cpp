// 营业报表 (TfrmZHBB, TfrmYYBB) and the day and month money summaries over the report fixture
// shop: the criteria refusals in their order, and a run filling the grids, totals and chart.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "modal_answers.h"
#include "reports/report_fixture.h"
#include "sheet_rows.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/report_chart.h"
#include "ui/kit/report_criteria.h"
#include "ui/kit/report_panel.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/kit/summary_table.h"
#include "ui/reports/business_report.h"
#include "ui/reports/money_summaries.h"

namespace {

// Runs the report criteria screens and the business report over the fixture shop built by
// makeReportShop, with the work date 2026-05-31. init replaces the spreadsheet opener with one
// that records the path, and cleanup restores the default and clears that record so later tests
// open nothing. Criteria are driven by object name: child() aborts the run on a missing name, and
// choose() both sets a combo box and emits textActivated as a user's pick would. Report amounts
// are compared as two-decimal strings.
template <class T>
T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}

// Programmatic index changes do not emit textActivated, so it is emitted by hand for screens that
// react to it; text that is not found gives index -1 and clears the box.
void choose(QWidget* s, const QString& name, const QString& text) {
    auto* box = child<QComboBox>(s, name);
    box->setCurrentIndex(box->findText(text));
    emit box->textActivated(text);
}

// Each amount is turned to text in the two-decimal form the expectations use, such as 707.20.
QStringList amounts(const fv::ui::ReportChart::Series& s) {
    QStringList out;
    for (fv::Money m : s.values) out << m.toString2();
    return out;
}

}  // namespace

class ReportScreensTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::test::makeReportShop(*home->db);
        home->logIn("系统管理员", QDate(2026, 5, 31));
        // Exports are recorded here instead of launching an application; true reports the opening
        // as done.
        fv::ui::setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void cleanup() {
        // An empty function puts the default opener back.
        fv::ui::setSpreadsheetOpener({});
        opened.clear();
        home.reset();
    }

    // Each refusal shows while the earlier criteria are right; correcting it reaches the next.
    void criteriaRefusalsInOrder() {
        // A screen, its run button, the refusals it must show in order, and a corrector for each.
        struct Case {
            QWidget* screen;
            const char* button;
            QStringList refusals;
            std::function<void(QWidget*, int)> correct;  // corrects refusal i
        };
        fv::TfrmZHBB business(*home->db);
        fv::TfrmBB_XS days(*home->db);
        const auto correct = [](QWidget* s, int i) {
            switch (i) {
            // Moving edFrom to March ends the inverted range.
            case 0: child<QDateEdit>(s, "edFrom")->setDate(QDate(2026, 3, 1)); break;
            case 1: choose(s, "edMDName", "总店"); break;
            case 2: choose(s, "edUName", "小王"); break;
            // Case 3 is reached only on the day summary, the one screen with a warehouse refusal.
            default: choose(s, "edWName", "总店仓库");
            }
        };
        const Case cases[] = {
            {&business, "btnMake", {fv::ui::InvertedRange, "请选择 门店名称！", "请选择 接单经办人！"}, correct},
            {&days, "btnStat", {fv::ui::InvertedRange, "请选择 门店名称！", "请选择 经手人！", "请选择 仓库名称！"}, correct},
        };
        for (const Case& c : cases) {
            // The dates are left inverted on purpose: edTo ends at 05-31, still before edFrom, so
            // the first click meets the range refusal.
            child<QDateEdit>(c.screen, "edFrom")->setDate(QDate(2026, 6, 2));
            child<QDateEdit>(c.screen, "edTo")->setDate(QDate(2026, 6, 1));
            // The business report has no warehouse box, so each box is ticked only where it
            // exists; ticking without choosing a value is what triggers each 请选择 refusal.
            for (const char* tick : {"chkMDName", "chkUName", "chkWName"})
                if (auto* box = c.screen->findChild<QCheckBox*>(tick)) box->setChecked(true);
            child<QDateEdit>(c.screen, "edTo")->setDate(QDate(2026, 5, 31));
            for (int i = 0; i < c.refusals.size(); ++i) {
                // A new recorder for each click, so each click must show exactly one message.
                fv::ui::MessageRecorder recorder;
                child<QPushButton>(c.screen, c.button)->click();
                QCOMPARE(recorder.messages, QStringList{c.refusals[i]});
                c.correct(c.screen, i);
            }
        }
        // All criteria right: the business report opens.
        fv::test::ModalAnswers answers([](QWidget* w) { w->close(); });
        child<QPushButton>(&business, "btnMake")->click();
        QCOMPARE(answers.shown, QStringList{"TfrmYYBB"});
    }

    void businessReportFillsGridsTotalsAndChart() {
        // Built directly with the date range and two empty criteria, skipping the criteria screen.
        fv::TfrmYYBB report(*home->db, {{"2026-03-01", "2026-05-31"}, {}, {}});
        QCOMPARE(child<QLabel>(&report, "lblCondition")->text(), QString("统计条件：营业日期：2026-03-01 至 2026-05-31"));
        const QList<QTableWidget*> tables = report.panel()->tables();
        QCOMPARE(tables.size(), 11);
        QCOMPARE(fv::ui::summaryRows(tables[0]),
                 QList<QStringList>({{"会员", "265.20", "265.20", "0.00"}, {"散客", "442.00", "210.00", "232.00"}}));
        QStringList totals;
        for (QLabel* l : report.panel()->totals()) totals << l->text();
        // 1,341.20 + 252.00 = 1,593.20; 833.50 + 20.00 = 853.50; 1,593.20 − 853.50 = 739.70;
        // 1,341.20 − 833.50 = 507.70.
        QCOMPARE(totals.mid(0, 8), QStringList({"收款合计：1,593.20", "实收合计：1,341.20（其中会员卡：79.20）",
                                                "应收合计：252.00", "付款合计：853.50", "实付合计：833.50",
                                                "应付合计：20.00", "合计结余：739.70", "实际结余：507.70"}));
        QCOMPARE(totals[8], QString("未计入本报表：花艺销售实收 0.00，花艺进货实付 0.00，摆租押金 25.00"));
        const fv::ui::ReportChart* chart = report.panel()->chart();
        QCOMPARE(chart->categories(), QStringList({"订单", "花材销售", "会员储值", "收款", "花材报溢", "花材进货",
                                                   "花材报损", "支出", "付款", "订单退货"}));
        // Series 0 is checked over the first five categories and series 1 over the last five.
        QCOMPARE(amounts(chart->series()[0]).mid(0, 5), QStringList({"707.20", "60.00", "700.00", "120.00", "6.00"}));
        QCOMPARE(amounts(chart->series()[1]).mid(5), QStringList({"180.00", "12.00", "381.50", "200.00", "80.00"}));
        // Rendering offscreen proves painting works without showing the window.
        QVERIFY(!report.grab().isNull());  // paints without failing
    }

    void monthSummaryFillsGridAndChart() {
        fv::TfrmBB_XSM months(*home->db);
        child<QDateEdit>(&months, "edFrom")->setDate(QDate(2026, 3, 15));
        child<QDateEdit>(&months, "edTo")->setDate(QDate(2026, 5, 10));
        // Export stays disabled until a run has produced figures.
        QVERIFY(!child<QPushButton>(&months, "btnExcel")->isEnabled());
        child<QPushButton>(&months, "btnStat")->click();
        const QList<QStringList> rows = fv::ui::summaryRows(months.panel()->tables().value(0));
        // From March 15 to May 10 spans three months, one row each.
        QCOMPARE(rows.size(), 3);
        // 236.00 + 68.00 = 304.00.
        QCOMPARE(rows[0].mid(0, 5), QStringList({"2026-03", "2", "304.00", "236.00", "68.00"}));
        auto* progress = child<QProgressBar>(&months, "progress");
        QCOMPARE(progress->value(), progress->maximum());
        QVERIFY(child<QPushButton>(&months, "btnExcel")->isEnabled());
        const fv::ui::ReportChart* chart = months.panel()->chart();
        QCOMPARE(chart->categories(), QStringList({"2026-03", "2026-04", "2026-05"}));
        QCOMPARE(amounts(chart->series()[0]), QStringList({"736.00", "564.20", "60.00"}));
        QCOMPARE(amounts(chart->series()[1]), QStringList({"401.50", "80.00", "340.00"}));
        QVERIFY(!months.grab().isNull());

        // The export: title with the conditions, the period as text, the figures as numbers.
        choose(&months, "edMDName", "分店");
        child<QPushButton>(&months, "btnStat")->click();
        child<QPushButton>(&months, "btnExcel")->click();
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> sheet = fv::test::sheetRows(opened[0]);
        QVERIFY(sheet.size() >= 5);
        QCOMPARE(sheet[0][0], fv::Session().DName + " 收款日期：2026-03-15 至 2026-05-10 门店名称：分店收款月报表");
        QCOMPARE(sheet[1].mid(0, 4), QStringList({"序号", "收款月份", "订单数量", "订单合计"}));
        // Figures come out as plain numbers, without two decimals: 50 + 68 = 118.
        QCOMPARE(sheet[2].mid(0, 6), QStringList({"1", "2026-03", "1", "118", "50", "68"}));
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    QStringList opened;  // the exports handed to the spreadsheet application
};

QTEST_MAIN(ReportScreensTest)
#include "test_report_screens.moc"
