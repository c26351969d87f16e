// Counts set by hand and ledger rows deleted from the stock queries: the change is made only on
// the count the user saw, and the same transaction journals it, so that the journal still
// explains every count; the listed rows are deleted as the criteria select them at the delete.
#include <QRegularExpression>

#include "../support/failure_injection.h"
#include "stock/stock_counts.h"
#include "stock/stock_journal.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

namespace {

const QString Ware = "总店仓库";
const Actor Clerk{"2024-03-07", "张三", "总店"};

}  // namespace

class StockCountsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    // A ledger row of the item with this count, explained by an opening journal row; its ID.
    qint64 stocked(StockKind kind, qint64 item, qint64 count, const QString& warehouse = Ware) {
        moveStockWithJournal(*db, kind, item, count, warehouse, Clerk, JournalOpeningStock);
        const LedgerNames& l = ledgerNames(kind);
        return db->scalar("SELECT ID FROM " + l.table + " WHERE " + l.item + " = ? AND " + l.warehouse + " = ?",
                          {item, warehouse})
            .toLongLong();
    }
    std::optional<qint64> countOf(StockKind kind, qint64 rowId) {
        const LedgerNames& l = ledgerNames(kind);
        const QVariant v = db->scalar("SELECT " + l.count + " FROM " + l.table + " WHERE ID = ?", {rowId});
        return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    }
    // The journal's rows of the kind other than the opening stock: "item warehouse change user reason".
    QStringList journal(StockKind kind) {
        QStringList out;
        for (const QVariantList& r :
             db->allRows("SELECT ItemID, WName, theCount, UName, theType, theDate FROM KC_JL WHERE theKind = ? "
                         "AND theType <> ? ORDER BY ID",
                         {kind == StockKind::Material ? "花材" : "花艺", JournalOpeningStock}))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                               r[5].toString()}
                       .join(' ');
        return out;
    }
    // Every (item, warehouse) of the kind: the ledger's count equals the sum of its journal rows
    // (the only movements of these tests), a missing row counting 0.
    void expectExplained(StockKind kind) {
        const LedgerNames& l = ledgerNames(kind);
        const QString kindText = kind == StockKind::Material ? "花材" : "花艺";
        const int unexplained = db->rowCount(
            "SELECT j.ItemID FROM (SELECT ItemID, WName, SUM(theCount) AS n FROM KC_JL WHERE theKind = ? "
            "GROUP BY ItemID, WName) j LEFT JOIN " + l.table + " k ON k." + l.item + " = j.ItemID AND k." +
                l.warehouse + " = j.WName WHERE COALESCE(k." + l.count + ", 0) <> j.n",
            {kindText});
        EXPECT_EQ(unexplained, 0);
    }
};

TEST_F(StockCountsTest, ACountIsSetOnlyOnTheCountShownAndJournalled) {
    for (const StockKind kind : {StockKind::Material, StockKind::Arrangement}) {
        SCOPED_TRACE(kind == StockKind::Material ? "material" : "arrangement");
        const qint64 row = stocked(kind, 7, 10);
        const qint64 neighbour = stocked(kind, 8, 3);

        // Set as the user saw it: 10 → 4, journalled -4 + ... = -6.
        EXPECT_EQ(setStockCount(*db, kind, row, 10, 4, Clerk).outcome, CountOutcome::Done);
        EXPECT_EQ(countOf(kind, row), 4);

        // A sale moved the count meanwhile (another client): nothing written, the count now told.
        Db other = connect();
        moveStock(other, kind, 7, -1, Ware);
        const CountAnswer stale = setStockCount(*db, kind, row, 4, 9, Clerk);
        EXPECT_EQ(stale.outcome, CountOutcome::Changed);
        EXPECT_EQ(stale.count, 3);
        EXPECT_EQ(countOf(kind, row), 3);
        // Asked again on the new count: the change is taken from it.
        EXPECT_EQ(setStockCount(*db, kind, row, 3, 9, Clerk).outcome, CountOutcome::Done);
        EXPECT_EQ(countOf(kind, row), 9);
        // The same count again changes nothing and journals nothing.
        EXPECT_EQ(setStockCount(*db, kind, row, 9, 9, Clerk).outcome, CountOutcome::Done);

        EXPECT_EQ(journal(kind), (QStringList{"7 总店仓库 -6 张三 库存修改 2024-03-07", "7 总店仓库 6 张三 库存修改 2024-03-07"}));
        EXPECT_EQ(countOf(kind, neighbour), 3);
        const QString time = db->scalar("SELECT theTime FROM KC_JL WHERE theType = ? ORDER BY ID DESC", {JournalCountSet})
                                 .toString();
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch()) << time.toStdString();

        // With the other client's movement explained (a document would), the journal explains the rest.
        writeJournal(*db, kind, 7, Ware, -1, Clerk, "销售");
        expectExplained(kind);
    }
}

TEST_F(StockCountsTest, ARowIsDeletedOnlyOnTheCountShown) {
    const StockKind kind = StockKind::Arrangement;
    const qint64 row = stocked(kind, 5, -2);
    EXPECT_EQ(deleteStockRow(*db, kind, row, 0, Clerk).outcome, CountOutcome::Changed);
    EXPECT_EQ(countOf(kind, row), -2);
    EXPECT_EQ(deleteStockRow(*db, kind, row, -2, Clerk).outcome, CountOutcome::Done);
    EXPECT_EQ(countOf(kind, row), std::nullopt);
    EXPECT_EQ(journal(kind), QStringList{"5 总店仓库 2 张三 库存删除 2024-03-07"});
    expectExplained(kind);

    // Gone meanwhile: nothing to do, for a delete as for a count.
    EXPECT_EQ(deleteStockRow(*db, kind, row, -2, Clerk).outcome, CountOutcome::Gone);
    EXPECT_EQ(setStockCount(*db, kind, row, -2, 1, Clerk).outcome, CountOutcome::Gone);
    EXPECT_EQ(journal(kind).size(), 1);
}

TEST_F(StockCountsTest, ACountBeyondTheLedgersBoundIsRefused) {
    const qint64 row = stocked(StockKind::Material, 1, 1);
    EXPECT_THROW(setStockCount(*db, StockKind::Material, row, 1, MaxStockCount + 1, Clerk), DbError);
    EXPECT_THROW(setStockCount(*db, StockKind::Material, row, 1, -MaxStockCount - 1, Clerk), DbError);
    EXPECT_EQ(countOf(StockKind::Material, row), 1);
    EXPECT_EQ(setStockCount(*db, StockKind::Material, row, 1, MaxStockCount, Clerk).outcome, CountOutcome::Done);
}

TEST_F(StockCountsTest, DeletingListedRowsTakesWhatTheCriteriaSelectAtTheDelete) {
    const StockKind kind = StockKind::Material;
    const qint64 negative = stocked(kind, 1, -3);
    const qint64 turnsPositive = stocked(kind, 2, -1);
    const qint64 positive = stocked(kind, 3, 5);
    const qint64 otherWare = stocked(kind, 1, -4, "分店仓库");
    // The list showed items 1 and 2 of 总店仓库 under 负库存; item 2 has since been bought.
    moveStockWithJournal(*db, kind, 2, 2, Ware, Clerk, JournalOpeningStock);
    const SqlFragment listed{"SELECT HCKC.ID FROM HCKC WHERE HCKC.HName = ? AND HCKC.HCCount < 0", {Ware}};

    EXPECT_EQ(deleteStockRows(*db, kind, listed, Clerk), 1);
    EXPECT_EQ(countOf(kind, negative), std::nullopt);
    EXPECT_EQ(countOf(kind, turnsPositive), 1);
    EXPECT_EQ(countOf(kind, positive), 5);
    EXPECT_EQ(countOf(kind, otherWare), -4);
    EXPECT_EQ(journal(kind), QStringList{"1 总店仓库 3 张三 库存删除 2024-03-07"});
    expectExplained(kind);
}

TEST_F(StockCountsTest, AFailedStatementLeavesNothingHalfDone) {
    const StockKind kind = StockKind::Material;
    const qint64 row = stocked(kind, 1, 6);
    stocked(kind, 2, 4);
    const auto unchanged = [&](int n, const DbError&) {
        EXPECT_EQ(countOf(kind, row), 6) << "statement " << n;
        EXPECT_EQ(db->rowCount("SELECT ID FROM HCKC"), 2) << "statement " << n;
        EXPECT_TRUE(journal(kind).isEmpty()) << "statement " << n;
    };
    EXPECT_GT(test::failEachStatementInTurn(*db, [&] { setStockCount(*db, kind, row, 6, 2, Clerk); }, unchanged), 0);
    EXPECT_EQ(countOf(kind, row), 2);
    setStockCount(*db, kind, row, 2, 6, Clerk);
    db->exec("DELETE FROM KC_JL WHERE theType = ?", {JournalCountSet});

    const SqlFragment all{"SELECT ID FROM HCKC", {}};
    EXPECT_GT(test::failEachStatementInTurn(*db, [&] { deleteStockRows(*db, kind, all, Clerk); }, unchanged), 0);
    EXPECT_EQ(db->rowCount("SELECT ID FROM HCKC"), 0);
    EXPECT_EQ(journal(kind).size(), 2);
    expectExplained(kind);
}
