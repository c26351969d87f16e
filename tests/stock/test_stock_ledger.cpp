// Stock movements on HCKC and SPKC: rows created by the first movement, kept at zero, negative
// counts, movements out held at zero, the caller's transaction, the path for older databases without
// the unique index, and two clients moving the same new item at once.
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "data/rows.h"
#include "data/schema/ddl.h"
#include "stock/quantity.h"
#include "stock/stock_ledger.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

namespace {

const QString Ware = "总店仓库";
const QString OtherWare = "O'Neil 仓";  // a quote in a bound value

using Operation = void (*)(Db&, qint64, int, const QString&);

}  // namespace

class StockLedgerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    void seed(StockKind kind, qint64 item, int count, const QString& warehouse = Ware) {
        const LedgerNames n = ledgerNames(kind);
        insertRow(*db, n.table, {{n.item, item}, {n.count, count}, {n.warehouse, warehouse}});
    }

    // The counts of the pair's rows, oldest row first.
    QList<int> rows(StockKind kind, qint64 item, const QString& warehouse = Ware) {
        return rowsOn(*db, kind, item, warehouse);
    }
    static QList<int> rowsOn(Db& c, StockKind kind, qint64 item, const QString& warehouse) {
        const LedgerNames n = ledgerNames(kind);
        QList<int> out;
        for (const QString& v : c.column("SELECT " + n.count + " FROM " + n.table + " WHERE " + n.item + " = ? AND " +
                                             n.warehouse + " = ? ORDER BY ID",
                                         {item, warehouse}))
            out << v.toInt();
        return out;
    }

    // What an older database has: the (item, warehouse) index exists but is not unique.
    static void makeIndexPlain(Db& c, StockKind kind) {
        const LedgerNames n = ledgerNames(kind);
        const QString name = ("ix_" + n.table + "_" + n.item + "_" + n.warehouse).toLower();
        c.exec("DROP INDEX " + name);
        c.exec("CREATE INDEX " + name + " ON " + n.table + " (" + n.item + ", " + n.warehouse + ")");
    }
};

TEST_F(StockLedgerTest, EachOperationMovesOnlyItsOwnPair) {
    using K = StockKind;
    struct Case {
        const char* name;
        Operation op;
        K kind;
        std::optional<int> start;  // none: the pair has no row
        int quantity;
        int expected;
    };
    const Case cases[] = {
        {"first purchase creates the row", HCKC_Up, K::Material, std::nullopt, 5, 5},
        {"a second purchase adds to it", HCKC_Up, K::Material, 5, 4, 9},
        {"a sale from no row leaves -3", HCKC_Down, K::Material, std::nullopt, 3, -3},
        {"a count reaching 0 keeps its row", HCKC_Down, K::Material, 3, 3, 0},
        {"a negative count goes further down", HCKC_Down, K::Material, -3, 2, -5},
        {"zero quantity still creates the row", HCKC_Up, K::Material, std::nullopt, 0, 0},
        {"first arrangement in", HYKC_Up, K::Arrangement, std::nullopt, 2, 2},
        {"arrangement added", HYKC_Up, K::Arrangement, 2, 3, 5},
        {"arrangement sale from no row", HYKC_Down, K::Arrangement, std::nullopt, 3, -3},
        {"arrangement back to 0", HYKC_Down, K::Arrangement, 1, 1, 0},
    };
    // Every case has its own item; each item also sits in another warehouse, and the next item
    // in the same warehouse, as neighbours that must not move.
    qint64 item = 100;
    for (const Case& c : cases) {
        item += 10;
        if (c.start) seed(c.kind, item, *c.start);
        seed(c.kind, item, 7, OtherWare);
        seed(c.kind, item + 1, 7);
        c.op(*db, item, c.quantity, Ware);
        EXPECT_EQ(rows(c.kind, item), QList<int>{c.expected}) << c.name;
        EXPECT_EQ(onHand(*db, c.kind, item, Ware), c.expected) << c.name;
        EXPECT_EQ(rows(c.kind, item, OtherWare), QList<int>{7}) << c.name;
        EXPECT_EQ(rows(c.kind, item + 1), QList<int>{7}) << c.name;
    }
    EXPECT_EQ(db->rowCount("SELECT ID FROM HCKC WHERE HCID = 110"), 2);
    EXPECT_EQ(db->rowCount("SELECT ID FROM SPKC WHERE SPID = 110"), 0) << "materials never touch SPKC";
    EXPECT_EQ(onHand(*db, K::Material, 999, Ware), 0) << "no row means 0";
}

TEST_F(StockLedgerTest, ANegativeQuantityIsRefused) {
    EXPECT_THROW(HCKC_Up(*db, 1, -2, Ware), DbError);
    EXPECT_THROW(HYKC_Down(*db, 1, -2, Ware), DbError);
    EXPECT_EQ(db->rowCount("SELECT ID FROM HCKC"), 0);
    EXPECT_EQ(db->rowCount("SELECT ID FROM SPKC"), 0);
}

TEST_F(StockLedgerTest, ARolledBackCallerLeavesNoTrace) {
    for (bool uniqueIndex : {true, false}) {
        SCOPED_TRACE(uniqueIndex ? "with the unique index" : "older database without it");
        if (!uniqueIndex) {
            makeIndexPlain(*db, StockKind::Material);
            makeIndexPlain(*db, StockKind::Arrangement);
        }
        db->exec("DELETE FROM HCKC");
        db->exec("DELETE FROM SPKC");
        seed(StockKind::Material, 1, 10);
        seed(StockKind::Arrangement, 1, 4);
        {
            Transaction save(*db);
            HCKC_Up(*db, 2, 5, Ware);
            HCKC_Down(*db, 1, 4, Ware);
            HYKC_Down(*db, 1, 4, Ware);
            HYKC_Up(*db, 3, 1, Ware);
            EXPECT_EQ(onHand(*db, StockKind::Material, 1, Ware), 6) << "the caller sees its own movements";
        }  // not committed
        EXPECT_EQ(db->transactionDepth(), 0);
        EXPECT_EQ(rows(StockKind::Material, 1), QList<int>{10});
        EXPECT_EQ(rows(StockKind::Arrangement, 1), QList<int>{4});
        EXPECT_EQ(db->rowCount("SELECT ID FROM HCKC"), 1);
        EXPECT_EQ(db->rowCount("SELECT ID FROM SPKC"), 1);
    }
}

TEST_F(StockLedgerTest, OlderDatabaseWithoutTheUniqueIndexMovesOneRowOfThePair) {
    for (StockKind kind : {StockKind::Material, StockKind::Arrangement}) {
        const LedgerNames n = ledgerNames(kind);
        SCOPED_TRACE(n.table.toStdString());
        EXPECT_TRUE(hasUniqueStockIndex(*db, kind)) << "a new database has the unique index";

        // An old database repeats a pair; building its indexes then keeps a plain one.
        db->exec("DROP INDEX ix_" + n.table.toLower() + "_" + n.item.toLower() + "_" + n.warehouse.toLower());
        seed(kind, 1, 4);
        seed(kind, 1, 6);
        const QStringList warnings = schema::createIndexes(*db, *schema::findTable(n.table.toStdString()));
        EXPECT_EQ(warnings.size(), 1);
        ASSERT_FALSE(hasUniqueStockIndex(*db, kind));

        moveStock(*db, kind, 1, 5, Ware);
        EXPECT_EQ(rows(kind, 1), QList<int>({9, 6})) << "only the first row of the pair moves";
        EXPECT_EQ(onHand(*db, kind, 1, Ware), 15);

        moveStock(*db, kind, 2, -3, Ware);
        EXPECT_EQ(rows(kind, 2), QList<int>{-3}) << "a first movement out inserts -n";
        moveStock(*db, kind, 2, 3, Ware);
        EXPECT_EQ(rows(kind, 2), QList<int>{0}) << "and later movements update that row";
        moveStock(*db, kind, 2, 1, OtherWare);
        EXPECT_EQ(rows(kind, 2, OtherWare), QList<int>{1});
    }
}

// A count that would pass MaxStockCount either way is refused in the movement's statement, on the
// upsert and on an older database's update alike; the whole movement rolls back.
TEST_F(StockLedgerTest, CountsPastTheBoundAreRefused) {
    for (bool plainIndex : {false, true}) {
        SCOPED_TRACE(plainIndex ? "plain index" : "unique index");
        if (plainIndex) makeIndexPlain(*db, StockKind::Material);
        const qint64 item = plainIndex ? 20 : 10;
        seed(StockKind::Material, item, int(MaxStockCount) - 1);
        seed(StockKind::Material, item + 1, -int(MaxStockCount));
        moveStock(*db, StockKind::Material, item, 1, Ware);
        try {
            moveStocks(*db, StockKind::Material, {{item + 2, Ware, 5}, {item, Ware, 1}});
            ADD_FAILURE() << "a count passed the bound";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), StockCountOutOfRange);
        }
        EXPECT_THROW(moveStock(*db, StockKind::Material, item + 1, -1, Ware), DbError);
        EXPECT_EQ(rows(StockKind::Material, item), QList<int>{int(MaxStockCount)});
        EXPECT_EQ(rows(StockKind::Material, item + 1), QList<int>{-int(MaxStockCount)});
        EXPECT_TRUE(rows(StockKind::Material, item + 2).isEmpty()) << "the batch's other line rolled back";
    }
}

// Where no negative stock is allowed, a movement out is refused by its own statement when the
// count is short (or the pair has no row), and the batch rolls back; a movement in is never held.
TEST_F(StockLedgerTest, AMovementHeldAtZeroIsRefusedWhereTheCountIsShort) {
    for (bool plainIndex : {false, true}) {
        SCOPED_TRACE(plainIndex ? "plain index" : "unique index");
        if (plainIndex) makeIndexPlain(*db, StockKind::Material);
        const qint64 item = plainIndex ? 20 : 10;
        seed(StockKind::Material, item, 5);
        moveStocks(*db, StockKind::Material, {{item, Ware, -5, true}});
        EXPECT_EQ(rows(StockKind::Material, item), QList<int>{0});
        try {
            moveStocks(*db, StockKind::Material, {{item + 1, Ware, 3, true}, {item, Ware, -1, true}});
            ADD_FAILURE() << "a count went below zero";
        } catch (const NotEnoughStock& e) {
            EXPECT_EQ(e.itemId, item);
            EXPECT_EQ(e.warehouse, Ware);
        }
        EXPECT_EQ(rows(StockKind::Material, item), QList<int>{0});
        EXPECT_TRUE(rows(StockKind::Material, item + 1).isEmpty()) << "the batch's other line rolled back";
        EXPECT_THROW(moveStocks(*db, StockKind::Material, {{item + 2, Ware, -1, true}}), NotEnoughStock);
        EXPECT_TRUE(rows(StockKind::Material, item + 2).isEmpty());
        moveStocks(*db, StockKind::Material, {{item + 2, Ware, 2, true}});
        EXPECT_EQ(rows(StockKind::Material, item + 2), QList<int>{2});
    }
}

// Two clients move the same new items into the same warehouse at the same time: each pair
// ends with one row holding both movements.
TEST_F(StockLedgerTest, TwoClientsMovingTheSameNewItemsLeaveOneRowEach) {
    constexpr int Items = 60;
    for (bool uniqueIndex : {true, false}) {
        SCOPED_TRACE(uniqueIndex ? "with the unique index" : "older database without it");
        if (!uniqueIndex) makeIndexPlain(*db, StockKind::Material);
        db->exec("DELETE FROM HCKC");

        std::atomic<int> ready{0};
        std::string failures[2];
        auto client = [&](int which) {
            try {
                Db c = connect();
                ++ready;
                while (ready < 2) std::this_thread::yield();
                for (int i = 1; i <= Items; ++i) HCKC_Up(c, i, which == 0 ? 1 : 10, Ware);
            } catch (const std::exception& e) {
                failures[which] = e.what();
            }
        };
        std::thread a(client, 0), b(client, 1);
        a.join();
        b.join();
        EXPECT_EQ(failures[0], "");
        EXPECT_EQ(failures[1], "");
        for (int i = 1; i <= Items; ++i) ASSERT_EQ(rows(StockKind::Material, i), QList<int>{11}) << "item " << i;
    }
}

// On PostgreSQL the second client provably waits for the first one's open transaction and then
// adds to the row that transaction created.
TEST_F(StockLedgerTest, ASecondClientWaitsForTheFirstOnesNewRow) {
    if (!fv::test::onPostgres()) GTEST_SKIP() << "SQLite serialises writers before the statement runs";
    for (bool uniqueIndex : {true, false}) {
        SCOPED_TRACE(uniqueIndex ? "with the unique index" : "older database without it");
        if (!uniqueIndex) makeIndexPlain(*db, StockKind::Arrangement);
        const qint64 item = uniqueIndex ? 1 : 2;

        Transaction first(*db);
        HYKC_Up(*db, item, 2, Ware);
        db->scalar("SELECT 1");  // a statement held for the next round trip reaches the server

        std::atomic<int> secondPid{0};
        std::string failure;
        std::thread second([&] {
            try {
                Db c = connect();
                secondPid = c.scalar("SELECT pg_backend_pid()").toInt();
                HYKC_Up(c, item, 3, Ware);
            } catch (const std::exception& e) {
                failure = e.what();
                secondPid = -1;
            }
        });
        Db observer = connect();
        bool waited = false;
        for (int i = 0; i < 1000 && !waited && secondPid >= 0; ++i) {
            if (secondPid > 0)
                waited = observer.scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?", {int(secondPid)})
                             .toString() == "Lock";
            if (!waited) QThread::msleep(10);
        }
        EXPECT_TRUE(waited) << "the second client should wait for the first transaction";
        first.commit();
        second.join();
        EXPECT_EQ(failure, "");
        EXPECT_EQ(rows(StockKind::Arrangement, item), QList<int>{5});
    }
}

// Two clients save documents over the same items with their lines in opposite order. The batch
// applies them in key order, so neither waits for the other in a cycle: no deadlock, no retry.
TEST_F(StockLedgerTest, BatchesInOppositeLineOrderNeverDeadlock) {
    constexpr int Items = 10, Rounds = 15;
    QTemporaryDir logDir;
    setLogFile(logDir.filePath("florvane.log"));
    std::string failures[2];
    auto client = [&](int which) {
        try {
            Db c = connect();
            QList<StockMove> lines;
            for (int i = 1; i <= Items; ++i) lines.append({i, i % 2 ? Ware : OtherWare, 1});
            if (which == 1) std::reverse(lines.begin(), lines.end());
            for (int r = 0; r < Rounds; ++r) moveStocks(c, StockKind::Material, lines);
        } catch (const std::exception& e) {
            failures[which] = e.what();
        }
    };
    std::thread a(client, 0), b(client, 1);
    a.join();
    b.join();
    setLogFile({});
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    for (int i = 1; i <= Items; ++i) EXPECT_EQ(onHand(*db, StockKind::Material, i, i % 2 ? Ware : OtherWare), 2 * Rounds);
    QFile log(logDir.filePath("florvane.log"));
    EXPECT_FALSE(log.open(QIODevice::ReadOnly) && log.readAll().contains("重试"));
}

TEST(StockQuantity, DigitsOnlyUpToTheBound) {
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* error;
    };
    const Case cases[] = {
        {"12", 12, ""},
        {"0", 0, ""},
        {"007", 7, ""},
        {" 5 ", 5, ""},
        {"999999", 999999, ""},
        {"1000000", std::nullopt, "数量 超出范围"},
        {"99999999999999999999999", std::nullopt, "数量 超出范围"},
        {"99999999x", std::nullopt, "数量只能输入数字！"},
        {"", std::nullopt, "数量不能为空！"},
        {"  ", std::nullopt, "数量不能为空！"},
        {"-3", std::nullopt, "数量只能输入数字！"},
        {"+3", std::nullopt, "数量只能输入数字！"},
        {"1.5", std::nullopt, "数量只能输入数字！"},
        {"1 2", std::nullopt, "数量只能输入数字！"},
        {"3'", std::nullopt, "数量只能输入数字！"},
        {"１２", std::nullopt, "数量只能输入数字！"},  // full-width digits
        {"٣", std::nullopt, "数量只能输入数字！"},     // Arabic-Indic three
    };
    for (const Case& c : cases) {
        const ParsedQuantity q = parseQuantity(QString::fromUtf8(c.text));
        EXPECT_EQ(q.value, c.value) << c.text;
        EXPECT_EQ(q.ok(), c.value.has_value()) << c.text;
        EXPECT_EQ(q.error, QString::fromUtf8(c.error)) << c.text;
    }
}
