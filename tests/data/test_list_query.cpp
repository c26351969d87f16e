// List statements built from a declaration: Chinese aliases, the fixed condition, the filter's
// bound values, the order (declared or by a clicked column) and the totals over the same rows;
// the totals run on a second connection off the calling thread, and a run that is dropped is
// interrupted and never delivers.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QThreadPool>

#include "data/background_query.h"
#include "data/money.h"
#include "data/list_query.h"
#include "data/rows.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

namespace {

ListQuery ledgerList() {
    return {.from = "UAList",
            .columns = {{"ID", "ID", 0, true}, {"theDate", "营业日期"}, {"InMoney", "收入金额", 0, false, ColumnKind::Money}},
            .where = "ID > 0",
            .orderBy = "theDate DESC, ID DESC",
            .totals = {{"收入合计：", "SUM(InMoney)", ColumnKind::Money, "收入金额"}}};
}

// Runs the event loop until `done` holds, for at most a minute (a hang, not a measure).
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// A statement that never ends by itself (and holds nothing while it runs).
SqlFragment endless() {
    if (fv::test::onPostgres()) return {"SELECT pg_sleep(3600)", {}};
    return {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", {}};
}

QStringList dates(Db& db, const SqlFragment& select) {
    QStringList out;
    QSqlQuery q = db.exec(select.sql, select.values);
    while (q.next()) out << q.value("营业日期").toString();
    return out;
}

}  // namespace

class ListQueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        for (const auto& [day, amount] : {std::pair{"2024-12-01", "0.1"}, {"2024-12-03", "0.2"}, {"2024-12-02", "7"},
                                          {"2024-11-30", "1000000"}})
            insertRow(*db, "UAList",
                      {{"theDate", day}, {"InMoney", Money::parse(QString::fromUtf8(amount))->toVariant()}}, true);
    }
};

TEST_F(ListQueryTest, SelectsUnderTheFilterInTheDeclaredOrClickedOrder) {
    const SqlFragment december{" AND (theDate >= ? AND theDate <= ?)", {"2024-12-01", "2024-12-31"}};
    EXPECT_EQ(dates(*db, selectStatement(ledgerList(), december)), QStringList({"2024-12-03", "2024-12-02", "2024-12-01"}));
    EXPECT_EQ(dates(*db, selectStatement(ledgerList(), december, 2)), QStringList({"2024-12-01", "2024-12-03", "2024-12-02"}));
    EXPECT_EQ(dates(*db, selectStatement(ledgerList(), december, 2, true)),
              QStringList({"2024-12-02", "2024-12-03", "2024-12-01"}));
    EXPECT_EQ(dates(*db, selectStatement(ledgerList(), {})).size(), 4);
}

TEST_F(ListQueryTest, TotalsCountAndSumTheSameRowsExactly) {
    const SqlFragment december{" AND (theDate >= ?)", {"2024-12-01"}};
    const SqlFragment t = totalsStatement(ledgerList(), december);
    QSqlQuery q = db->exec(t.sql, t.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 3);
    EXPECT_EQ(Money::fromVariant(q.value(1)).toString(), "7.3");

    // No row: a count of 0 and an empty (null) total.
    const SqlFragment none = totalsStatement(ledgerList(), {" AND (theDate > ?)", {"2025"}});
    QSqlQuery e = db->exec(none.sql, none.values);
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toLongLong(), 0);
    EXPECT_TRUE(e.value(1).isNull());
}

// A total with values of its own binds them before the filter's: here the income of one payment
// method within the filtered rows.
TEST_F(ListQueryTest, TotalsBindTheirOwnValuesBeforeTheFilter) {
    db->run("UPDATE UAList SET theName = CASE WHEN theDate = ? THEN ? ELSE ? END", {"2024-12-02", "会员卡", "现金"});
    ListQuery list = ledgerList();
    list.totals << QueryTotal{"其中会员卡：", "SUM(CASE WHEN theName = ? THEN InMoney ELSE 0 END)", ColumnKind::Money, {},
                              {"会员卡"}};
    const SqlFragment t = totalsStatement(list, {" AND (theDate >= ?)", {"2024-12-01"}});
    QSqlQuery q = db->exec(t.sql, t.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 3);
    EXPECT_EQ(Money::fromVariant(q.value(1)).toString(), "7.3");
    EXPECT_EQ(MoneySum::fromVariant(q.value(2)).toString(), "7");
}

// A total past 64 bits (a damaged or hostile database) is read exactly, neither wrapped nor refused
// with SQLite's "integer overflow": on both connections the totals may run on.
TEST_F(ListQueryTest, TotalsOfHugeAmountsAreExact) {
    for (int i = 0; i < 2; ++i)
        insertRow(*db, "UAList", {{"theDate", "2030-01-01"}, {"InMoney", QVariant::fromValue<qlonglong>(INT64_MAX)}}, true);
    const SqlFragment t = totalsStatement(ledgerList(), {" AND (theDate >= ?)", {"2030-01-01"}});
    QSqlQuery q = db->exec(t.sql, t.values);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(MoneySum::fromVariant(q.value(1)).toString(), "1844674407370955.1614");

    BackgroundQuery totals(*db);
    std::optional<QVariantList> got;
    totals.start(t, [&](const std::optional<QVariantList>& row) { got = row; });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(MoneySum::fromVariant(got->at(1)).toString(), "1844674407370955.1614");

    // Sums that fit keep the engine's own types, REAL included.
    EXPECT_EQ(db->scalar("SELECT SUM(x) FROM (SELECT 1 AS x UNION ALL SELECT 2) t").toLongLong(), 3);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT SUM(x) FROM (SELECT 1.5 AS x UNION ALL SELECT 2) t").toDouble(), 3.5);
    EXPECT_TRUE(db->scalar("SELECT SUM(x) FROM (SELECT 1 AS x) t WHERE x > 1").isNull());
}

TEST_F(ListQueryTest, TotalsRunOnASecondConnectionAndComeBackToTheCaller) {
    BackgroundQuery totals(*db);
    std::optional<QVariantList> got;
    int calls = 0;
    totals.start(totalsStatement(ledgerList(), {" AND (theDate >= ?)", {"2024-12-01"}}),
                 [&](const std::optional<QVariantList>& row) {
                     got = row;
                     ++calls;
                 });
    EXPECT_TRUE(totals.isRunning());
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 2);
    EXPECT_EQ(got->at(0).toLongLong(), 3);
    EXPECT_EQ(Money::fromVariant(got->at(1)).toString(), "7.3");
    EXPECT_FALSE(totals.isRunning());

    // A failing statement delivers no row.
    totals.start({"SELECT COUNT(*) FROM NoSuchTable", {}}, [&](const std::optional<QVariantList>& row) {
        got = row;
        ++calls;
    });
    ASSERT_TRUE(waitFor([&] { return calls > 1; }));
    EXPECT_FALSE(got.has_value());
}

TEST_F(ListQueryTest, ADroppedRunIsInterruptedAndNeverDelivers) {
    int endlessCalls = 0, calls = 0;
    {
        BackgroundQuery totals(*db);
        // Dropped by a new start: the new run delivers, the endless one ends without a word.
        totals.start(endless(), [&](const std::optional<QVariantList>&) { ++endlessCalls; });
        QThread::msleep(300);  // lets the run reach its statement, so that the interrupt is what ends it
        totals.start(totalsStatement(ledgerList(), {}), [&](const std::optional<QVariantList>&) { ++calls; });
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));

        // Dropped by cancel() and by going away.
        totals.start(endless(), [&](const std::optional<QVariantList>&) { ++endlessCalls; });
        QThread::msleep(300);
        totals.cancel();
        EXPECT_FALSE(totals.isRunning());
        totals.start(endless(), [&](const std::optional<QVariantList>&) { ++endlessCalls; });
        QThread::msleep(300);
    }
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60000)) << "a dropped run was not interrupted";
    QCoreApplication::processEvents();
    EXPECT_EQ(endlessCalls, 0);
    EXPECT_EQ(calls, 1);
}
