// 订单查询, 订单收款查询 and 坏帐查询 over orders saved by the posting code: the order query lists
// only live orders of the stores the user may see, newest first, with the totals of what it
// lists and the lines of the current order; a title click sorts by its column; choosing a store
// offers its staff and warehouses.
// The receipt query lists receipts of live orders of every store; the bad-debt query every
// write-off, by date only when asked.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/rows.h"
#include "orders/order_actions.h"
#include "orders/posting.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/orders/order_query.h"
#include "ui/orders/receipt_and_bad_debt_queries.h"

namespace {

// The login date; the default "last month" filters and the bad-debt date filter are measured from
// it.
const QDate WorkDay(2024, 3, 7);

// Dereferences the parse result unchecked, so only literals known to parse belong here.
fv::Money yuan(const char* text) { return *fv::Money::parse(QString::fromLatin1(text)); }

// A walk-in order of one material line, received in cash as given.
struct Seed {
    // All fields are literals: price and cost are for a single unit, and received may be "0" for
    // an unpaid order.
    const char* store;
    const char* date;
    const char* orderer;
    const char* price;
    const char* cost;
    const char* received;
};

// Posts a one-unit order at the seed's store and date, stopping the run if it is not saved; it
// returns the row id, not the order number.
qint64 post(fv::Db& db, const Seed& s) {
    using namespace fv::orders;
    Order o;
    o.walkIn = true;
    o.orderDate = s.date;
    o.DName = QString::fromUtf8(s.orderer), o.DSex = "女", o.DPhone = "13800000001";
    o.SName = "李四", o.SSex = "男", o.SPhone = "13900000002", o.SArea = "东城", o.SAdd = "花园路 1 号";
    o.YYt = "生日", o.YDate = s.date, o.timeSlot = "上午";
    o.orderTaker = "小王", o.florist = "小李", o.deliverer = "小赵", o.BType = "电话订单";
    o.warehouse = "总店仓库";
    o.lines = {{MaterialLine, 1, "红玫瑰", "支", 1, yuan(s.price), "", yuan(s.cost), "玫瑰", "总店仓库", "1001", ""}};
    o.received = s.received;
    // A receipt row is added only when something was received, so an unpaid order has none.
    if (yuan(s.received) > fv::Money()) o.receipts = {{0, "现金", yuan(s.received), "", ""}};
    const fv::Actor actor{s.date, "系统管理员", s.store};
    const PostResult r = fv::orders::post(db, o, {actor, {"100", "1"}, fv::members::Points::whole(1), false});
    if (!r.saved()) qFatal("order not saved: %s", qPrintable(r.problem.message));
    return r.orderId;
}

QCheckBox* tick(QWidget* s, const QString& column) { return s->findChild<QCheckBox*>("chk" + column); }

void choose(QWidget* s, const QString& column, const QString& text) {
    // findText gives -1 for unknown text, which leaves the box with no current item.
    auto* box = s->findChild<QComboBox*>("ed" + column);
    box->setCurrentIndex(box->findText(text));
}

void type(QWidget* s, const QString& column, const QString& text) {
    auto* edit = s->findChild<QLineEdit*>("ed" + column);
    // setText does not emit textEdited, so the signal is sent by hand to run what the screen does
    // on a user's edit.
    edit->setText(text);
    emit edit->textEdited(text);
}

bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    // False if the totals are not ready within qWaitFor's default timeout.
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// A column of the listed rows, in order.
QStringList listed(QWidget* s, int column, const char* grid = "grid") {
    auto* model = s->findChild<QTableView*>(grid)->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, column).data().toString();
    return out;
}

}  // namespace

class OrderQueriesTest : public QObject {
    Q_OBJECT

private slots:
    // The admin may see 总店 and, through MDLevel, 分店, but not 西店. Two staff belong to 分店 and one to
    // 总店.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        fv::insertRow(db, "BStore", {{"theName", "分店"}}, true);
        fv::insertRow(db, "BStore", {{"theName", "西店"}}, true);
        fv::insertRow(db, "MDLevel", {{"UName", "系统管理员"}, {"MDName", "分店"}}, true);
        fv::insertRow(db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
        for (auto [name, store] : {std::pair{"小王", "总店"}, {"小李", "分店"}, {"小周", "分店"}})
            fv::insertRow(db, "BArtificer", {{"AName", name}, {"MDName", store}, {"theState", "启用"}}, true);
        home->logIn("系统管理员", WorkDay);

        a = post(db, {"总店", "2024-03-01", "张三", "100", "40", "100"});
        b = post(db, {"分店", "2024-03-05", "王五", "50", "20", "30"});
        post(db, {"西店", "2024-03-06", "赵六", "10", "4", "10"});  // a store the user may not see
        // January and unpaid: outside the last month, and 80 still due.
        old = post(db, {"总店", "2024-01-10", "张三", "80", "32", "0"});
        // Voided straight away, so no query below should count it.
        const qint64 voided = post(db, {"总店", "2024-03-02", "张三", "70", "28", "70"});
        const fv::Actor clerk{WorkDay.toString(Qt::ISODate), "系统管理员", "总店"};
        QVERIFY(!fv::orders::voidOrder(db, voided, clerk));
    }

    void orderQueryListsLiveVisibleOrdersWithTheirTotals_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("filter");
        QTest::addColumn<QStringList>("orderers");  // newest number first
        QTest::addColumn<QString>("totals");
        const auto none = [](QWidget*) {};
        // a and b only, since old is too early: goods 100 + 50 = 150, received 100 + 30 = 130, due
        // 20, cost 40 + 20 = 60, profit 150 − 60 = 90.
        QTest::newRow("the last month") << std::function<void(QWidget*)>(none) << QStringList{"王五", "张三"}
                                        << "记录：2    商品：150    速递：0    其它：0    折让：0    合计：150    "
                                           "实收：130    应收：20    进货：60    利润：90";
        QTest::newRow("one store") << std::function<void(QWidget*)>([](QWidget* s) { choose(s, "MDName", "分店"); })
                                   << QStringList{"王五"}
                                   << "记录：1    商品：50    速递：0    其它：0    折让：0    合计：50    "
                                      "实收：30    应收：20    进货：20    利润：30";
        // Without the date a and old match "张": 100 + 80 = 180, received 100, due 80, cost 40 + 32
        // = 72, profit 108.
        QTest::newRow("orderer, any date") << std::function<void(QWidget*)>([](QWidget* s) {
            tick(s, "myDate")->setChecked(false);
            type(s, "DName", "张");
        }) << QStringList{"张三", "张三"}
                                           << "记录：2    商品：180    速递：0    其它：0    折让：0    合计：180    "
                                              "实收：100    应收：80    进货：72    利润：108";
    }
    void orderQueryListsLiveVisibleOrdersWithTheirTotals() {
        QFETCH(std::function<void(QWidget*)>, filter);
        QFETCH(QStringList, orderers);
        QFETCH(QString, totals);
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_Q s(*home->db);
        filter(&s);
        QVERIFY(query(s));
        QCOMPARE(listed(&s, 7), orderers);  // 订花人
        QCOMPARE(s.totalsText(), totals);
        // The first order is current and its line is listed under the orders.
        QCOMPARE(listed(&s, 2, "lineGrid"), QStringList{"红玫瑰"});
        QVERIFY(rec.messages.isEmpty());
    }

    void aTitleClickSortsByItsColumn() {
        fv::TfrmDD_Q s(*home->db);
        QVERIFY(query(s));
        auto* header = s.findChild<QTableView*>("grid")->horizontalHeader();
        emit header->sectionClicked(3);  // 订单编号, ascending
        // The older number first once sorted ascending.
        QCOMPARE(listed(&s, 7), (QStringList{"张三", "王五"}));
        emit header->sectionClicked(3);  // and again, descending
        QCOMPARE(listed(&s, 7), (QStringList{"王五", "张三"}));
    }

    void choosingAStoreOffersItsStaffAndWarehouses() {
        fv::TfrmDD_Q s(*home->db);
        auto items = [&](const char* column) {
            auto* box = s.findChild<QComboBox*>(QString("ed") + column);
            QStringList out;
            for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
            return out;
        };
        QCOMPARE(items("UName"), QStringList{"小王"});  // the user's store to begin with
        QCOMPARE(items("WName"), QStringList{"总店仓库"});
        choose(&s, "MDName", "分店");
        // The 分店 staff fill all three staff boxes.
        for (const char* staff : {"UName", "AName", "PSName"}) QCOMPARE(items(staff), (QStringList{"小李", "小周"}));
        QCOMPARE(items("WName"), QStringList{"分店仓库"});
        QVERIFY(!tick(&s, "UName")->isChecked());  // refilling is no choice of the user's
    }

    void receiptQueryListsReceiptsOfLiveOrders() {
        fv::Db& db = *home->db;
        // A zero-amount card receipt added to a, to exercise the 金额不为零 filter.
        fv::insertRow(db, "UO_SK",
                      {{"theNum", db.scalar("SELECT theNum FROM UOrder WHERE ID = ?", {a})}, {"theType", "刷卡"},
                       {"theMoney", fv::Money().toVariant()}, {"theDate", "2024-03-01"}, {"UName", "系统管理员"},
                       {"theMD", "总店"}},
                      true);
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_SK_Q s(db);
        QVERIFY(query(s));  // the last month, every store, not the voided order's
        // a's 100, b's 30, 西店's 10 and the zero receipt: four records totalling 140; old has no
        // receipt and the voided order is left out.
        QCOMPARE(s.totalsText(), QString("记录：4    金额：140"));
        tick(&s, "UO_SK.theMoney")->setChecked(true);  // 金额不为零
        QVERIFY(query(s));
        // Dropping the zero receipt leaves three records and the same 140.
        QCOMPARE(s.totalsText(), QString("记录：3    金额：140"));
        choose(&s, "UOrder.MDName", "分店");
        QVERIFY(query(s));
        QCOMPARE(listed(&s, 0), QStringList{"分店"});
        QCOMPARE(s.totalsText(), QString("记录：1    金额：30"));
        QVERIFY(rec.messages.isEmpty());
    }

    void badDebtQueryListsWriteOffsByDateOnlyWhenAsked() {
        fv::Db& db = *home->db;
        // b is written off on the work date with its 20 still due; old on January 20 with all 80
        // due.
        QVERIFY(!fv::orders::writeOff(db, b, "跑单", {WorkDay.toString(Qt::ISODate), "系统管理员", "分店"}));
        QVERIFY(!fv::orders::writeOff(db, old, "", {"2024-01-20", "系统管理员", "总店"}));
        fv::ui::MessageRecorder rec;
        fv::TfrmBad_Q s(db);
        QVERIFY(query(s));
        // Column 4 shows the written-off amounts with two decimals.
        QCOMPARE(listed(&s, 4), (QStringList{"20.00", "80.00"}));  // newest first
        QCOMPARE(s.totalsText(), QString("当前坏帐数：2    坏帐金额：100"));
        tick(&s, "theDate")->setChecked(true);  // the month up to the work date
        QVERIFY(query(s));
        // Only b's write-off falls in the month up to the work date.
        QCOMPARE(s.totalsText(), QString("当前坏帐数：1    坏帐金额：20"));
        QVERIFY(rec.messages.isEmpty());
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    // Ids of the seeded orders from init, used by the receipt and bad-debt tests.
    qint64 a = 0, b = 0, old = 0;
};

QTEST_MAIN(OrderQueriesTest)
#include "test_order_queries.moc"
