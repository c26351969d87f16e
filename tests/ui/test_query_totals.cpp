// The totals line of the query family: a query that lists nothing reads its sums as 0.00 on every
// screen (never blank); the money ledger's income names, within it, what member cards paid; and
// a screen with few filters or none keeps its filter rows and buttons at their own width.
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "funds/money_ledger.h"
#include "members/stored_value.h"
#include "shell_fixture.h"
#include "ui/documents/document_lists.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/kit/message.h"
#include "ui/orders/order_history.h"
#include "ui/orders/receipt_and_bad_debt_queries.h"

using namespace fv;
using Make = std::function<QWidget*(Db&)>;
Q_DECLARE_METATYPE(Make)

namespace {

// The query screen itself: the window, or the list inside a dialog.
ui::QueryScreen* screenOf(QWidget* w) {
    auto* s = qobject_cast<ui::QueryScreen*>(w);
    return s ? s : w->findChild<ui::QueryScreen*>();
}

bool query(ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

void post(Db& db, const QString& method, const char* in, const char* out) {
    const funds::LedgerEntry e{*Money::parse(QString::fromUtf8(in ? in : out)), method, "240307-001", "UOrder", "小王",
                               "订单 收款录入，订单编号：240307-001"};
    const Actor actor{"2024-03-07", "系统管理员", "总店"};
    if (in) funds::AccountUp(db, actor, e);
    else funds::AccountDown(db, actor, e);
}

}  // namespace

class QueryTotalsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<test::ShellHome>();
        home->logIn("系统管理员");
    }

    void noRowsReadZero_data() {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("totals");
        QTest::newRow("资金流动记录") << Make([](Db& db) { return new TfrmA_List(db); })
                                << "记录：0    收入合计：0.00    其中会员卡：0.00    支出合计：0.00";
        QTest::newRow("坏帐查询") << Make([](Db& db) { return new TfrmBad_Q(db); }) << "当前坏帐数：0    坏帐金额：0.00";
        QTest::newRow("花材进货查询") << Make([](Db& db) { return new TfrmHC_In_Q(db); })
                                << "记录：0    合计：0.00    实付：0.00    应付：0.00";
        QTest::newRow("历史订单") << Make([](Db& db) { return new TfrmDD_List(db, 1, nullptr); })
                              << "记录：0    鲜花：0.00    速递：0.00    其它：0.00    折让：0.00    金额：0.00    实收：0.00    "
                                 "应收：0.00";
    }
    void noRowsReadZero() {
        QFETCH(Make, make);
        QFETCH(QString, totals);
        ui::MessageRecorder rec;
        std::unique_ptr<QWidget> w(make(*home->db));
        ui::QueryScreen* s = screenOf(w.get());
        QVERIFY(s);
        QVERIFY(query(*s));
        QCOMPARE(s->rowCount(), 0);
        QCOMPARE(s->totalsText(), totals);
        QVERIFY(rec.messages.isEmpty());
    }

    // A card payment spends stored value already counted at its top-up: the income says how much.
    void theLedgerNamesCardPaymentsWithinTheIncome() {
        Db& db = *home->db;
        post(db, members::CardMethod, "50", nullptr);
        post(db, "现金", "30.5", nullptr);
        post(db, "现金", nullptr, "10");
        ui::MessageRecorder rec;
        TfrmA_List s(db);
        QVERIFY(query(s));
        QCOMPARE(s.totalsText(), QString("记录：3    收入合计：80.5    其中会员卡：50    支出合计：10"));
        QVERIFY(rec.messages.isEmpty());
    }

    // 坏帐查询's one filter row and 历史订单's buttons (no filters at all) are not stretched across
    // the window.
    void fewFiltersKeepTheirWidth() {
        ui::MessageRecorder rec;
        TfrmBad_Q badDebts(*home->db);
        TfrmDD_List history(*home->db, 1, nullptr);
        for (QWidget* w : {static_cast<QWidget*>(&badDebts), static_cast<QWidget*>(&history)}) {
            w->resize(1200, 600);
            w->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        for (auto* date : badDebts.findChildren<QDateEdit*>())
            QVERIFY2(date->width() < 2 * date->sizeHint().width(), qPrintable(QString::number(date->width())));
        for (auto* button : history.findChildren<QPushButton*>())
            if (button->isVisible())
                QVERIFY2(button->width() < 2 * button->sizeHint().width(), qPrintable(button->text()));
    }

private:
    std::unique_ptr<test::ShellHome> home;
};

QTEST_MAIN(QueryTotalsTest)
#include "test_query_totals.moc"
