// 订单明细查询, 订单花材统计, 订单报表 and 订单提成报表 over a small shop of two orders (a member's
// and a walk-in's) and a voided one: what each "查询" or "统计" lists and totals, its refusals, the
// commission settings it saves only with the modify right, and the exports read back by an
// independent reader.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "data/rows.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/kit/summary_table.h"
#include "ui/orders/commission_report.h"
#include "ui/orders/material_consumption_screen.h"
#include "ui/orders/order_line_query.h"
#include "ui/orders/order_report_dialog.h"

namespace {

// The day the tests log in on. Default ranges end on it; the commission title, for example, reads
// 2024-02-07 to 2024-03-07.
const QDate WorkDay(2024, 3, 7);

// Returns a QVariant, ready for insertRow columns.
QVariant yuan(const char* text) { return fv::Money::parse(QString::fromLatin1(text))->toVariant(); }

template <class T>
T* child(QWidget* w, const QString& name) {
    // A missing or renamed widget stops the run with its name, rather than failing later on a null
    // pointer.
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}

bool listAndCount(fv::ui::QueryScreen& s) {
    child<QPushButton>(&s, "btnQuery")->click();
    // Returns false if the totals are not ready within qWaitFor's default timeout.
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

QStringList column(QWidget* s, int c, const char* grid = "grid") {
    // Reads each row's display text in column c, from whichever grid is named.
    auto* model = child<QTableView>(s, grid)->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

void choose(QWidget* s, const QString& name, const QString& text) {
    auto* box = child<QComboBox>(s, name);
    // If the text is not in the box, findText gives -1 and the box is left with no selection.
    box->setCurrentIndex(box->findText(text));
}

}  // namespace

class OrderStatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        // 分店 exists only so the store boxes offer more than one store.
        fv::insertRow(db, "BStore", {{"theName", "分店"}}, true);
        for (const char* name : {"小王", "小李"})
            fv::insertRow(db, "BArtificer", {{"AName", name}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员", WorkDay);
        const qint64 zhang = fv::insertRow(db, "BCustom", {{"CName", "张三"}, {"theType", "会员"}, {"theDel", "否"}}, true);
        // The member's order pays 100 of 100. The walk-in's order pays 30 of 50 and owes 20. The
        // third order is voided and must not appear in any figure.
        order("2403050001", "2024-03-05", "会员", zhang, "张三", "小王", "100", "100", "0", "否");
        order("2403060001", "2024-03-06", "散客", 0, "王五", "小李", "50", "30", "20", "否");
        order("2403060002", "2024-03-06", "散客", 0, "赵六", "小王", "999", "999", "0", "是");
        // theJJ is a cost per unit, so the cost of a line is count × theJJ. The first rose line
        // costs 10 × 2 = 20.
        line("2403050001", "花材", "红玫瑰", 10, "6", "60", "2", "玫瑰", "是", "否");
        line("2403050001", "花艺", "花束", 1, "40", "40", "15", "花束", "否", "否");
        line("2403060001", "花材", "红玫瑰", 5, "10", "50", "2", "玫瑰", "是", "是");
        line("2403060002", "花材", "红玫瑰", 99, "10", "999", "2", "玫瑰", "是", "否");
        // Two materials with the same name but different units, which the statistics must keep
        // apart.
        const qint64 rose = material("支"), bunch = material("扎");
        for (auto [number, item, count] : {std::tuple{"2403050001", rose, 10}, {"2403050001", bunch, 2},
                                           {"2403060001", rose, 5}, {"2403060002", rose, 99}})
            fv::insertRow(db, "UO_HC", {{"theNum", number}, {"HCID", item}, {"theCount", count}}, true);
        receipt("2403050001", "现金", "100", "2024-03-05");
        receipt("2403060001", "支付宝", "30", "2024-03-06");
        // The write-off and the two expenses fall on the work date, so a report over that day
        // alone still has figures.
        fv::insertRow(db, "UOrder_Bad",
                      {{"theDate", "2024-03-07"}, {"theNum", "2403060001"}, {"theMoney", yuan("20")}}, true);
        expense("240307-001", "500", "否");
        expense("240307-002", "99", "是");
        fv::ui::setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    // Restores the default opener and forgets the recorded paths, so each test counts only its own
    // exports.
    void cleanup() {
        fv::ui::setSpreadsheetOpener({});
        opened.clear();
    }

    // The last month by default: the live orders' lines, newest first, with cost and profit;
    // "出库" and "退货" list again at once with only issued or returned lines.
    void lineQueryListsLiveLinesWithCostAndProfit() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_MX s(*home->db);
        QVERIFY(listAndCount(s));
        QCOMPARE(column(&s, 7), (QStringList{"红玫瑰", "花束", "红玫瑰"}));  // 名称
        // Profit is amount less cost: the rose line of 5 gives 50 - 5 × 2 = 40, the bouquet 40 -
        // 15 = 25, and the rose line of 10 gives 60 - 10 × 2 = 40.
        QCOMPARE(column(&s, 13), (QStringList{"40.00", "25.00", "40.00"}));  // 利润
        // 16 = 5 + 1 + 10. 150 = 50 + 40 + 60. 45 = 10 + 15 + 20. The voided order's line of 99 is
        // left out.
        QCOMPARE(s.totalsText(), QString("记录：3    数量：16    金额：150    成本：45    利润：105"));
        child<QCheckBox>(&s, "chkUO_Bill.theCK")->click();
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        // Only the two rose lines are issued, so the bouquet's 1, 40, 15 and 25 drop out of the
        // totals.
        QCOMPARE(s.totalsText(), QString("记录：2    数量：15    金额：110    成本：30    利润：80"));
        child<QCheckBox>(&s, "chkUO_Bill.theTH")->click();
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        // Both boxes are now ticked, leaving only the one line that is issued and returned.
        QCOMPARE(column(&s, 1), QStringList{"2403060001"});

        child<QPushButton>(&s, "btnExcel")->click();
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> sheet = fv::test::sheetRows(opened[0]);
        QVERIFY(sheet.value(0).value(0).endsWith("订单明细表"));
        QCOMPARE(sheet.value(1).mid(0, 3), (QStringList{"序号", "订单日期", "订单编号"}));
        // From the 名称 column on, the row reads: name, unit, count 5, price 10, amount 50, cost 10,
        // profit 40.
        QCOMPARE(sheet.value(2).mid(8, 7), (QStringList{"红玫瑰", "支", "5", "10", "50", "10", "40"}));
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
    }

    // Two materials of one name stay apart; the voided order's consumption is left out.
    void materialStatisticsSumPerMaterialAndExportTheLeftList() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_HC s(*home->db);
        QCOMPARE(child<QPushButton>(&s, "btnQuery")->text(), QString("统计"));
        QVERIFY(listAndCount(s));
        QCOMPARE(column(&s, 1, "materialGrid"), (QStringList{"支", "扎"}));
        // 支 sums 10 + 5 = 15 and leaves out the voided order's 99. 扎 has only the 2.
        QCOMPARE(column(&s, 2, "materialGrid"), (QStringList{"15", "2"}));
        QCOMPARE(child<QLabel>(&s, "materialKinds")->text(), QString("花材种类：2"));
        // Three consumption rows from live orders give 15 + 2 = 17.
        QCOMPARE(s.totalsText(), QString("记录：3    花材总数：17"));
        // Newest first: the walk-in order taken by 小李, then the member order's two rows.
        QCOMPARE(column(&s, 4), (QStringList{"小李", "小王", "小王"}));  // 接单人 of each row

        child<QPushButton>(&s, "btnExcel")->click();
        QCOMPARE(opened.size(), 1);
        // The export holds only the material list, with headings in the first row and no title
        // row.
        QCOMPARE(fv::test::sheetRows(opened[0]),
                 (QList<QStringList>{{"序号", "花材名称", "单位", "数量"}, {"1", "红玫瑰", "支", "15"}, {"2", "红玫瑰", "扎", "2"}}));
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
    }

    void orderReportRefusesIncompleteConditions_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("start after end") << "dates" << "起始日期不能大于截止日期，请重新选择日期！";
        QTest::newRow("store ticked, none chosen") << "chkMDName" << "请选择 门店名称！";
        QTest::newRow("order taker ticked, none chosen") << "chkUName" << "请选择 接单经办人！";
    }
    void orderReportRefusesIncompleteConditions() {
        QFETCH(QString, condition);
        QFETCH(QString, refusal);
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_BB s(*home->db);
        // Setting the start one day past the work date puts it after the default end date.
        if (condition == "dates") child<QDateEdit>(&s, "edFrom")->setDate(WorkDay.addDays(1));
        else child<QCheckBox>(&s, condition)->setChecked(true);
        child<QPushButton>(&s, "btnStat")->click();
        QCOMPARE(rec.messages, QStringList{refusal});
        // A refused run computes nothing, so the turnover stays at "0".
        QCOMPARE(child<QLabel>(&s, "turnover")->text(), QString("0"));
    }

    void orderReportFillsTheSummariesAndTotals() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_BB s(*home->db);
        const auto rows = [&](const char* grid) { return fv::ui::summaryRows(child<QTableWidget>(&s, grid)); };
        const auto stat = [&] {
            child<QPushButton>(&s, "btnStat")->click();
            // The report runs in the background, so the checks wait until it is no longer
            // reporting.
            QVERIFY(QTest::qWaitFor([&] { return !s.isReporting(); }));
        };
        stat();  // the work date alone: a write-off and an expense
        QCOMPARE(rows("gridMembers"), QList<QStringList>{});
        QCOMPARE(child<QLabel>(&s, "gridMembersTotal")->text(), QString("0    实收金额：0    应收金额：0"));
        // 520 = the live expense of 500 + the write-off of 20. The voided expense of 99 is left
        // out.
        QCOMPARE(child<QLabel>(&s, "spent")->text(), QString("520"));

        child<QDateEdit>(&s, "edFrom")->setDate(QDate(2024, 3, 1));
        child<QCheckBox>(&s, "chkMDName")->setChecked(true);
        choose(&s, "edMDName", "总店");
        stat();
        QCOMPARE(rows("gridMembers"), (QList<QStringList>{{"张三", "100.00", "100.00", "0.00"}}));
        QCOMPARE(rows("gridWalkIns"), (QList<QStringList>{{"王五", "50.00", "30.00", "20.00"}}));
        // By pattern: 玫瑰 is 60 + 50 = 110 and 花束 is 40. The voided order's 999 is absent.
        QCOMPARE(rows("gridAllPatterns"), (QList<QStringList>{{"玫瑰", "110.00"}, {"花束", "40.00"}}));
        QCOMPARE(rows("gridMethods"), (QList<QStringList>{{"现金", "100.00"}, {"支付宝", "30.00"}}));
        QCOMPARE(rows("gridBadDebts"), (QList<QStringList>{{"2403060001", "20.00"}}));
        QCOMPARE(rows("gridExpenses"), (QList<QStringList>{{"房租", "500.00"}}));
        QStringList totals;
        for (const char* label : {"turnover", "received", "owed", "spent", "balance"})
            totals << child<QLabel>(&s, label)->text();
        // Turnover 150 = 100 + 50. Received 130 = 100 + 30. Owed 20. Balance 130 - 520 = -390.
        QCOMPARE(totals, (QStringList{"150", "130", "20", "520", "-390"}));
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
    }

    // 取消 on the progress window drops the run: nothing of it is shown, and the next 统计 runs whole.
    void orderReportCancelledShowsNothing() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_BB s(*home->db);
        child<QDateEdit>(&s, "edFrom")->setDate(QDate(2024, 3, 1));
        child<QPushButton>(&s, "btnStat")->click();
        // The report is still running right after the click, so the progress window is open to
        // cancel.
        QVERIFY(s.isReporting());
        // An empty name matches any object in findChild, so this takes the progress window and its
        // first push button.
        child<QPushButton>(child<QProgressDialog>(&s, QString()), QString())->click();  // 取消
        QVERIFY(!s.isReporting());
        // The cancelled background work is let finish and its queued events are delivered. Only
        // then can the test show that no late result was displayed.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(child<QLabel>(&s, "turnover")->text(), QString("0"));
        child<QPushButton>(&s, "btnStat")->click();
        QVERIFY(QTest::qWaitFor([&] { return !s.isReporting(); }));
        QCOMPARE(child<QLabel>(&s, "turnover")->text(), QString("150"));
        QVERIFY(rec.messages.isEmpty());
    }

    void commissionReportRefusesAMissingStoreAndBoxes_data() {
        // "store=" unticks the store box. Any other entry sets that line edit's text after the
        // first '='.
        QTest::addColumn<QStringList>("typed");  // box=text, … over the defaults
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no store") << QStringList{"store="} << "请选择 门店名称！";
        // With two boxes emptied, only one refusal is shown, so checking stops at the first empty
        // box.
        QTest::newRow("the rates first") << QStringList{"edD_JD2=", "edD_HY1="} << "花艺师提成比例 不能为空！";
        QTest::newRow("a minimum") << QStringList{"edD_DS2="} << "递送人最低任务 不能为空！";
        // A lone "." is text that does not parse as a number.
        QTest::newRow("no number") << QStringList{"edD_DS1=."} << "递送人每单提成 不是有效的数字！请重新录入！";
    }
    void commissionReportRefusesAMissingStoreAndBoxes() {
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_TC s(*home->db);
        choose(&s, "edMDName", "总店");
        for (const QString& t : typed) {
            const QString box = t.section('=', 0, 0), text = t.section('=', 1);
            if (box == "store") child<QCheckBox>(&s, "chkMDName")->setChecked(false);
            else child<QLineEdit>(&s, box)->setText(text);
        }
        child<QPushButton>(&s, "btnStat")->click();
        QCOMPARE(rec.messages, QStringList{refusal});
        // Export stays disabled, and no settings row is written, when the run is refused.
        QVERIFY(!child<QPushButton>(&s, "btnExcel")->isEnabled());
        QCOMPARE(home->db->scalar("SELECT COUNT(*) FROM theTC").toInt(), 0);
    }

    // With the modify right the typed settings are saved for the store and loaded when it is chosen
    // again; without it they only compute the report.
    void commissionReportSavesSettingsOnlyWithTheModifyRight() {
        fv::ui::MessageRecorder rec;
        {
            fv::TfrmDD_TC s(*home->db);
            choose(&s, "edMDName", "总店");
            // Choosing a store ticks its box by itself.
            QVERIFY(child<QCheckBox>(&s, "chkMDName")->isChecked());
            child<QLineEdit>(&s, "edD_JD1")->setText("10");
            child<QLineEdit>(&s, "edD_DS2")->setText("2");
            child<QPushButton>(&s, "btnStat")->click();
            QCOMPARE(fv::ui::summaryRows(child<QTableWidget>(&s, "gridTakers")),
                     (QList<QStringList>{{"小李", "1", "50", "50", "5"}, {"小王", "1", "100", "100", "10"}}));
            QCOMPARE(fv::ui::summaryRows(child<QTableWidget>(&s, "gridDeliverers")),
                     (QList<QStringList>{{"", "2", "0", "0"}}));

            child<QPushButton>(&s, "btnExcel")->click();
            QCOMPARE(opened.size(), 1);
            const QList<QStringList> sheet = fv::test::sheetRows(opened[0]);
            QVERIFY(sheet.value(0).value(0).endsWith("总店 订单日期：2024-02-07 至：2024-03-07 订单提成报表"));
            QCOMPARE(sheet.value(1), (QStringList{"序号", "接单人", "订单数量", "订单金额", "提成金额", "提成", "花艺师",
                                                  "订单数量", "订单金额", "提成金额", "提成", "递送人", "订单数量",
                                                  "提成单数", "提成"}));
            // The taker, florist and deliverer parts stand side by side on each row. 小李 is the
            // florist on both live orders, with 150 in total. Parts with fewer rows are filled
            // with "-".
            QCOMPARE(sheet.value(2), (QStringList{"1", "小李", "1", "50", "50", "5", "小李", "2", "150", "150", "9", "-",
                                                  "2", "0", "0"}));
            QCOMPARE(sheet.value(3), (QStringList{"2", "小王", "1", "100", "100", "10", "-", "-", "-", "-", "-", "-", "-",
                                                  "-", "-"}));
        }
        // The first screen is gone before this read. The stored column holds 100000 for the 10
        // typed on it.
        QCOMPARE(home->db->column("SELECT D_JD1 FROM theTC WHERE MDName = '总店'"), QStringList{"100000"});

        // Withdrawing the modify right for the second screen.
        fv::Session().RightM = "否";
        fv::TfrmDD_TC s(*home->db);
        choose(&s, "edMDName", "总店");
        // The saved setting is loaded again when the store is chosen.
        QCOMPARE(child<QLineEdit>(&s, "edD_JD1")->text(), QString("10"));
        child<QLineEdit>(&s, "edD_JD1")->setText("20");
        child<QPushButton>(&s, "btnStat")->click();
        // Row 1 is 小王's: 20% of 100 gives 20, but the stored setting stays as it was.
        QCOMPARE(fv::ui::summaryRows(child<QTableWidget>(&s, "gridTakers")).value(1).value(4), QString("20"));
        QCOMPARE(home->db->column("SELECT D_JD1 FROM theTC"), QStringList{"100000"});
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
    }

private:
    // Inserts the order row directly, without posting. Every order is for 总店, with 小李 as florist
    // and an empty deliverer.
    void order(const char* number, const char* date, const char* kind, qint64 member, const char* orderer,
               const char* taker, const char* total, const char* received, const char* owed, const char* voided) {
        fv::insertRow(*home->db, "UOrder",
                      {{"theNum", number}, {"theDate", date}, {"myDate", date}, {"DDType", kind}, {"CID", member},
                       {"DName", orderer}, {"MDName", "总店"}, {"UName", taker}, {"AName", "小李"}, {"PSName", ""},
                       {"MHJ", yuan(total)}, {"MSJ", yuan(received)}, {"MYE", yuan(owed)}, {"theDel", voided}},
                      true);
    }
    // Every line is given unit 支 and the same SNum; only the arguments vary between lines.
    void line(const char* number, const char* kind, const char* name, int count, const char* price, const char* amount,
              const char* cost, const char* pattern, const char* issued, const char* returned) {
        fv::insertRow(*home->db, "UO_Bill",
                      {{"theNum", number}, {"theType", kind}, {"theName", name}, {"theUnit", "支"}, {"theCount", count},
                       {"thePrice", yuan(price)}, {"theMoney", yuan(amount)}, {"theJJ", yuan(cost)}, {"theHX", pattern},
                       {"theCK", issued}, {"theTH", returned}, {"SNum", "1001"}},
                      true);
    }
    // Every call gives the same name, so the two materials differ only in unit.
    qint64 material(const char* unit) {
        return fv::insertRow(*home->db, "BHC", {{"theName", "红玫瑰"}, {"theUnit", unit}, {"theDel", "否"}}, true);
    }
    void receipt(const char* number, const char* method, const char* amount, const char* date) {
        fv::insertRow(*home->db, "UO_SK",
                      {{"theNum", number}, {"theType", method}, {"theMoney", yuan(amount)}, {"theDate", date}}, true);
    }
    // Every expense is rent for 总店 on the work date, with a fee of 0, so theSum equals the amount.
    void expense(const char* number, const char* amount, const char* voided) {
        fv::insertRow(*home->db, "UOut",
                      {{"theNum", number}, {"OutType", "房租"}, {"theMoney", yuan(amount)}, {"theSXF", yuan("0")},
                       {"theSum", yuan(amount)}, {"myDate", "2024-03-07"}, {"theDate", "2024-03-07"},
                       {"MDName", "总店"}, {"UName", "小王"}, {"theDel", voided}},
                      true);
    }

    std::unique_ptr<fv::test::ShellHome> home;
    // Paths of the exported files, collected by the opener that init() installs.
    QStringList opened;
};

QTEST_MAIN(OrderStatisticsTest)
#include "test_order_statistics.moc"
