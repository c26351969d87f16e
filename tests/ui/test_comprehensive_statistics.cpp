// 综合统计: its refusals in order (table, then dimension, which a change of table clears), a run
// that fills the grid and the totals sorted as chosen, a range without data, and the export read
// back by an independent reader.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/kit/summary_table.h"
#include "ui/reports/comprehensive_statistics_screen.h"

namespace {

// The session's working date; the screen's default range runs from one month before it
// (2024-02-07) to it, so all three orders of 1, 5 and 6 March fall inside.
const QDate WorkDay(2024, 3, 7);

// Turns a decimal text such as "100" into the value the tables store for money; the optional from
// parse is dereferenced directly.
QVariant yuan(const char* text) { return fv::Money::parse(QString::fromLatin1(text))->toVariant(); }

template <class T>
T* child(QWidget* w, const QString& name) {
    // qFatal ends the whole run when no descendant of that type has the name, so a renamed widget
    // stops the test at once instead of crashing later on a null pointer.
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}

void choose(QWidget* s, const QString& name, const QString& text) {
    auto* box = child<QComboBox>(s, name);
    // findText gives -1 for a text the box lacks, which clears the selection, so a misspelt entry
    // leaves the box empty rather than failing here.
    box->setCurrentIndex(box->findText(text));
}

QString label(QWidget* s, const QString& name) { return child<QLabel>(s, name)->text(); }

}  // namespace

class ComprehensiveStatisticsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: a fresh home, logged in as 系统管理员 on WorkDay, the orders and receipts
    // below, and an opener that records each exported path instead of opening the file.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员", WorkDay);
        // Two live orders of the last month, one paid two ways, and a voided one.
        order("2403010001", "2024-03-01", "100", "否");
        order("2403050001", "2024-03-05", "60", "否");
        // The voided order: its 999 receipt must stay out of every total, which is why 现金 sums to
        // 120 and not 1119.
        order("2403060001", "2024-03-06", "999", "是");
        receipt("2403010001", "现金", "100");
        receipt("2403050001", "现金", "20");
        // The 60 order is split 20 in 现金 and 40 in 微信, so it counts once under each method.
        receipt("2403050001", "微信", "40");
        receipt("2403060001", "现金", "999");
        fv::ui::setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void cleanup() {
        // Puts back the default opener and forgets the paths, so one test's export cannot show up
        // in the next.
        fv::ui::setSpreadsheetOpener({});
        opened.clear();
    }

    void refusesWithoutTableThenWithoutDimension() {
        fv::ui::MessageRecorder rec;
        fv::TfrmZHTJ s(*home->db);
        QCOMPARE(child<QDateEdit>(&s, "edFrom")->date(), WorkDay.addMonths(-1));
        QCOMPARE(child<QDateEdit>(&s, "edTo")->date(), WorkDay);
        auto* run = child<QPushButton>(&s, "btnStat");
        run->click();
        choose(&s, "edTable", "订单");
        run->click();
        choose(&s, "edItem", "接单人");
        choose(&s, "edTable", "支出");
        // Changing the table clears the chosen item and reloads the item list for 支出, so the third
        // click repeats the second refusal.
        QCOMPARE(child<QComboBox>(&s, "edItem")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(&s, "edItem")->itemText(0), QString("支出类别"));
        run->click();
        QCOMPARE(rec.messages, (QStringList{"请选择 统计的表！", "请选择 统计的项！", "请选择 统计的项！"}));
        // No run has succeeded, so export stays off.
        QVERIFY(!child<QPushButton>(&s, "btnExcel")->isEnabled());
    }

    // Orders by receipt method, largest amount first: each receipt counts in its own method.
    void runListsGroupsWithTotalsAndExports() {
        fv::ui::MessageRecorder rec;
        fv::TfrmZHTJ s(*home->db);
        choose(&s, "edTable", "订单");
        choose(&s, "edItem", "收款方式");
        choose(&s, "edSort", "金额");
        choose(&s, "edSortDirection", "降序");
        child<QPushButton>(&s, "btnStat")->click();
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
        // Each row holds the method, its receipt count and its amount with two decimals: 现金 has
        // 100 + 20 over two receipts, 微信 has 40 over one, and the descending amount sort puts 120
        // first.
        QCOMPARE(fv::ui::summaryRows(child<QTableWidget>(&s, "grid")),
                 (QList<QStringList>{{"现金", "2", "120.00"}, {"微信", "1", "40.00"}}));
        // Records counts groups (2), 数量 sums the counts (2 + 1 = 3) and 金额 sums the amounts (120 +
        // 40 = 160).
        QCOMPARE(label(&s, "lblRecords"), QString("记录数：2"));
        QCOMPARE(label(&s, "lblCount"), QString("数量：3"));
        QCOMPARE(label(&s, "lblAmount"), QString("金额：160.00"));

        child<QPushButton>(&s, "btnExcel")->click();
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> sheet = fv::test::sheetRows(opened[0]);
        // Only the end of the title is fixed; what comes before the dimension and table is not
        // checked.
        QVERIFY(sheet.value(0).value(0).endsWith(" 按 收款方式 统计 订单"));
        // Below the title: headings, numbered rows with whole amounts and no decimals, and a 合计
        // row with "-" for the item.
        QCOMPARE(sheet.mid(1), (QList<QStringList>{{"序号", "统计的项", "数量", "金额"},
                                                   {"1", "现金", "2", "120"},
                                                   {"2", "微信", "1", "40"},
                                                   {"合计", "-", "3", "160"}}));
    }

    void rangeWithoutDataGivesEmptyGridAndZeroCount() {
        fv::ui::MessageRecorder rec;
        fv::TfrmZHTJ s(*home->db);
        child<QDateEdit>(&s, "edFrom")->setDate(QDate(2023, 1, 1));
        child<QDateEdit>(&s, "edTo")->setDate(QDate(2023, 12, 31));
        choose(&s, "edTable", "订单");
        choose(&s, "edItem", "接单人");
        child<QPushButton>(&s, "btnStat")->click();
        QVERIFY(fv::ui::summaryRows(child<QTableWidget>(&s, "grid")).isEmpty());
        QCOMPARE(label(&s, "lblRecords"), QString("记录数：0"));
        QCOMPARE(label(&s, "lblCount"), QString("数量：0"));
        // With no rows the amount label stays blank rather than showing 0.00, while the two counts
        // show 0.
        QCOMPARE(label(&s, "lblAmount"), QString("金额："));
        // Export is enabled after any run, even one that found nothing.
        QVERIFY(child<QPushButton>(&s, "btnExcel")->isEnabled());
    }

private:
    void order(const char* number, const char* date, const char* total, const char* voided) {
        // Writes a UOrder row with both date columns set to the same day, store 总店 and receiver
        // 小王; theDel carries the voided flag.
        fv::insertRow(*home->db, "UOrder",
                      {{"theNum", number}, {"theDate", date}, {"myDate", date}, {"MDName", "总店"}, {"UName", "小王"},
                       {"MHJ", yuan(total)}, {"theDel", voided}},
                      true);
    }
    void receipt(const char* number, const char* method, const char* amount) {
        fv::insertRow(*home->db, "UO_SK", {{"theNum", number}, {"theType", method}, {"theMoney", yuan(amount)}}, true);
    }

    std::unique_ptr<fv::test::ShellHome> home;
    QStringList opened;
};

QTEST_MAIN(ComprehensiveStatisticsTest)
#include "test_comprehensive_statistics.moc"
