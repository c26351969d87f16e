// The grid model of the list screens and pickers: batches in the statement's order on both
// engines, every row exactly once, column names from the statement, amounts shown as amounts.
#include <QSet>
#include <QSqlQuery>

#include "data/money.h"
#include "support/test_db.h"
#include "ui/kit/query_model.h"

using namespace fv;
using fv::test::DbTest;
using fv::ui::QueryModel;

class QueryModelTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        Transaction t(*db);
        for (int i = 1; i <= Rows; ++i)
            db->run("INSERT INTO UAList (theDate, InMoney, Remark) VALUES (?, ?, ?)",
                    {QString("2026-01-%1").arg(i % 28 + 1, 2, 10, QChar('0')), Money::fen(i).toVariant(),
                     QString("第%1行").arg(i)});
        t.commit();
    }
    static constexpr int Rows = 2 * QueryModel::BatchRows + 37;
};

TEST_F(QueryModelTest, FetchesEveryRowOnceInOrderBatchByBatch) {
    QueryModel model(nullptr, {ColumnKind::Number, ColumnKind::Money, ColumnKind::Text});
    model.run(*db, {"SELECT ID AS 编号, InMoney AS 收入金额, Remark AS 摘要 FROM UAList WHERE ID > ? ORDER BY ID DESC",
                    {0}});
    EXPECT_EQ(model.rowCount(), QueryModel::BatchRows);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "收入金额");
    int batches = 1;
    while (model.canFetchMore({})) {
        model.fetchMore({});
        ++batches;
    }
    EXPECT_EQ(batches, 3);
    ASSERT_EQ(model.rowCount(), Rows);
    for (int row = 0; row < Rows; ++row) ASSERT_EQ(model.value(row, 0).toInt(), Rows - row) << "row " << row;
    EXPECT_EQ(model.index(Rows - 1, 1).data().toString(), "0.01");
    EXPECT_EQ(model.index(0, 2).data().toString(), QString("第%1行").arg(Rows));
    EXPECT_EQ(model.record(0).value("摘要").toString(), QString("第%1行").arg(Rows));
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // A new run starts over; an empty result still names its columns.
    model.run(*db, {"SELECT ID AS 编号, Remark AS 摘要 FROM UAList WHERE ID < ? ORDER BY ID", {0}});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.record().fieldName(1), "摘要");
}

TEST_F(QueryModelTest, AFailingStatementLeavesAnEmptyModel) {
    QueryModel model(nullptr);
    model.run(*db, {"SELECT ID FROM UAList ORDER BY ID", {}});
    EXPECT_THROW(model.run(*db, {"SELECT NoSuchColumn FROM UAList", {}}), DbError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
}

// A list read by keys holds nothing between batches: a row inserted meanwhile never repeats or
// hides an earlier one, and on SQLite the write-ahead log can restart while the grid waits.
TEST_F(QueryModelTest, AListReadByKeysHoldsNothingBetweenBatches) {
    QueryModel model(nullptr);
    model.runList(*db, {"ID AS 编号, Remark AS 摘要", "UAList", {"ID > ?", {0}}, orderTerms("theDate DESC")});
    ASSERT_EQ(model.rowCount(), QueryModel::BatchRows);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.record().fieldName(1), "摘要");
    if (!fv::test::onPostgres()) {
        QSqlQuery checkpoint = db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(checkpoint.next());
        EXPECT_EQ(checkpoint.value(0).toInt(), 0) << "the log could not restart";
    }
    db->run("INSERT INTO UAList (theDate, Remark) VALUES (?, ?)", {"2026-01-15", "新行"});
    while (model.canFetchMore({})) model.fetchMore({});
    QSet<int> ids;
    for (int row = 0; row < model.rowCount(); ++row) ids << model.value(row, 0).toInt();
    EXPECT_EQ(ids.size(), model.rowCount()) << "a row came twice";
    for (int id = 1; id <= Rows; ++id) EXPECT_TRUE(ids.contains(id)) << "row " << id << " missing";
}
