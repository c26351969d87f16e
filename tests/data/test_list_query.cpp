// List statements built from a declaration: Chinese aliases, the fixed condition, the filter's
// bound values, the order (declared or by a clicked column) and the totals over the same rows.
#include <QSqlQuery>
#include <QSqlRecord>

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
