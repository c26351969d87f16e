// The order save on a failing disk, through a test SQLite VFS (SQLite only):
// - every write and every sync of one save failing in turn with a full disk or an I/O error: the
//   save reports the error, leaves every table as it was, and the next save on the same
//   connection goes through;
// - the power lost at random points of a run of saves: after the restart every order whose save
//   returned is there, no other, and the integrity check finds nothing.
// FLORVANE_IO_FAULT_ROUNDS=N runs N power-loss rounds instead of the short run's 40 and
// FLORVANE_IO_FAULT_SEED=S replays a run; both tests print what they injected and what survived.
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>
#include <random>
#include <sqlite3.h>

#include "app/startup/maintenance.h"
#include "members/stored_value.h"
#include "orders/order_fixture.h"
#include "reliability/faulty_vfs.h"
#include "stock/stock_journal.h"

using namespace fv;
using namespace fv::orders;
using namespace fv::orders::test;
namespace vfs = fv::test::faulty_vfs;

namespace {

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class IoFaultTest : public OrderTest {
protected:
    void SetUp() override {
        if (fv::test::onPostgres()) GTEST_SKIP() << "a VFS is SQLite's";
        OrderTest::SetUp();
        vfs::install();
        // Stock and stored value as the program writes them, so that the check can account for
        // them, and enough of both for thousands of orders.
        db->run("UPDATE HCKC SET HCCount = 0");
        db->run("UPDATE SPKC SET SPCount = 0");
        db->run("DELETE FROM UAddMeony");
        db->run("UPDATE BCustom SET AMoney = 0");
        for (const auto& [kind, item] : {std::pair{stock::StockKind::Material, rose}, {stock::StockKind::Material, ribbon},
                                         {stock::StockKind::Arrangement, bouquet}})
            stock::moveStockWithJournal(*db, kind, item, 1000000, Warehouse, Clerk, stock::JournalOpeningStock);
        const members::TopUpSaved topUp =
            members::topUp(*db, {member, "", "10000000", "0", "现金", "小张", ""}, Clerk);
        ASSERT_FALSE(topUp.problem) << topUp.problem.message.toStdString();
        file_ = db->handle().databaseName();
        ASSERT_EQ(findings(), "");
        db.reset();  // the last connection checkpoints: the file alone is the database
        ASSERT_TRUE(QFile::copy(file_, file_ + ".start"));
    }

    // The database as the fixture left it, opened through the faulty VFS.
    void openFresh() {
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file_ + suffix);
        ASSERT_TRUE(QFile::copy(file_ + ".start", file_));
        openThroughVfs();
    }
    void openThroughVfs() { db = std::make_unique<Db>(Db::openSqliteThroughVfs(file_, vfs::Name)); }
    void openNormally() { db = std::make_unique<Db>(Db::openSqlite(file_)); }

    // Every row of every table.
    QStringList everyRow() {
        QStringList rows;
        for (const QString& table : db->tables()) {
            QSqlQuery q = db->exec("SELECT * FROM " + table);
            while (q.next()) {
                QString row = table;
                for (int i = 0; i < q.record().count(); ++i) row += u'|' + q.value(i).toString();
                rows << row;
            }
        }
        return rows;
    }

    QString findings() {
        QString text;
        QTextStream out(&text);
        checkDatabase(*db, out);
        return text;
    }

    // A save that touches every kind of record: stock moved, a card and a cash receipt with their
    // ledger rows, the member's totals and balance, a reminder for next year. Every third order is
    // a plain one to deliver and pay in cash.
    Order order(int i = 0) const {
        Order o = memberOrder();
        if (i % 3 == 2) return o;
        o.state = Delivered, o.takeStock = true, o.nextYearReminder = true;
        o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
        return o;
    }

    QString file_;
};

struct Fault {
    const char* name;
    vfs::Operation operation;
    int code;
    int autoCheckpoint;  // pages; 1: the save's commit checkpoints the log into the file at once
    const char* says;    // the plain reason the user reads
};

// Every write and every sync of one save fails in turn: the save throws and nothing of it stays,
// or (only for a failure in the checkpoint after a durable commit) the save is complete. Either
// way the next save on the same connection goes through, and after a restart the file holds what
// was reported saved and passes the check.
TEST_F(IoFaultTest, EveryWriteAndSyncOfASaveFailingInTurnLeavesNothingHalfWritten) {
    const Fault faults[] = {
        {"disk full on a write", vfs::Operation::Write, SQLITE_FULL, 1000, "磁盘已满"},
        {"I/O error on a write", vfs::Operation::Write, SQLITE_IOERR_WRITE, 1000, "读写磁盘出错"},
        {"I/O error on a sync", vfs::Operation::Sync, SQLITE_IOERR_FSYNC, 1000, "读写磁盘出错"},
        {"disk full on a write, checkpoint at commit", vfs::Operation::Write, SQLITE_FULL, 1, "磁盘已满"},
        {"I/O error on a sync, checkpoint at commit", vfs::Operation::Sync, SQLITE_IOERR_FSYNC, 1, "读写磁盘出错"},
    };
    int injected = 0, refused = 0, savedDespite = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        openFresh();
        db->exec(QString("PRAGMA wal_autocheckpoint=%1").arg(fault.autoCheckpoint));
        const QStringList before = everyRow();
        vfs::reset();
        ASSERT_TRUE(post(*db, order(), context()).saved());
        const int operations = fault.operation == vfs::Operation::Write ? vfs::writes() : vfs::syncs();
        ASSERT_GT(operations, 0);
        std::printf("%s: the save makes %d such calls, each failed in turn\n", fault.name, operations);
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(QString("operation %1 of %2").arg(n).arg(operations).toStdString());
            openFresh();
            db->exec(QString("PRAGMA wal_autocheckpoint=%1").arg(fault.autoCheckpoint));
            vfs::reset();
            vfs::failAt(fault.operation, n, fault.code);
            QString savedNumber;
            try {
                const PostResult r = post(*db, order(), context());
                ASSERT_TRUE(r.saved()) << r.problem.message.toStdString();
                savedNumber = r.number;
                ++savedDespite;
            } catch (const DbError& e) {
                EXPECT_EQ(e.code().toInt() & 0xff, fault.code & 0xff) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(fault.says))) << e.message().toStdString();
                ++refused;
            }
            ASSERT_TRUE(vfs::faultInjected());
            ++injected;
            vfs::reset();
            if (savedNumber.isEmpty()) {
                ASSERT_EQ(everyRow(), before);
            } else {
                // Only the checkpoint after the commit may fail without the save failing.
                EXPECT_EQ(fault.autoCheckpoint, 1);
            }
            const PostResult next = post(*db, order(), context());
            ASSERT_TRUE(next.saved()) << next.problem.message.toStdString();
            QStringList saved{next.number};
            if (!savedNumber.isEmpty()) saved << savedNumber;
            saved.sort();
            db.reset();
            openNormally();
            EXPECT_EQ(db->column("SELECT theNum FROM UOrder ORDER BY theNum"), saved);
            EXPECT_EQ(findings(), "");
        }
    }
    std::printf("I/O faults injected into saves: %d; refused with nothing written: %d; "
                "saved (the fault in the checkpoint after the commit): %d\n",
                injected, refused, savedDespite);
}

// The power fails at a random write or sync of a few saves (or right after them), round after
// round on one database; every restart finds exactly the orders whose save returned.
TEST_F(IoFaultTest, PowerLostAtRandomPointsKeepsEveryCommittedOrder) {
    const int rounds = fromEnvironment("FLORVANE_IO_FAULT_ROUNDS", 40);
    const unsigned seed = static_cast<unsigned>(fromEnvironment("FLORVANE_IO_FAULT_SEED", std::random_device{}()));
    std::printf("power-loss rounds: %d, seed %u (FLORVANE_IO_FAULT_SEED replays it)\n", rounds, seed);
    std::mt19937 random(seed);

    openFresh();
    // How many writes and syncs a save takes, to spread the power cuts over the saves.
    vfs::reset();
    ASSERT_TRUE(post(*db, order(), context()).saved());
    const int perSave = vfs::writes() + vfs::syncs();
    const QStringList first = db->column("SELECT theNum FROM UOrder");
    QSet<QString> committed(first.begin(), first.end());

    int duringSave = 0, betweenSaves = 0, saveCalls = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(QString("round %1 of seed %2").arg(round).arg(seed).toStdString());
        const int saves = 1 + static_cast<int>(random() % 3);
        // Now and then the log is checkpointed after (nearly) every commit, so that the power also
        // fails while the file itself is written.
        const int checkpointEvery[] = {1, 4, 1000};
        db->exec(QString("PRAGMA wal_autocheckpoint=%1").arg(checkpointEvery[random() % 3]));
        vfs::reset();
        vfs::cutPowerAt(1 + static_cast<int>(random() % (saves * perSave + perSave / 2)));
        for (int i = 0; i < saves && !vfs::powerIsOff(); ++i, ++saveCalls) {
            try {
                const PostResult r = post(*db, order(saveCalls), context());
                ASSERT_TRUE(r.saved()) << r.problem.message.toStdString();
                committed.insert(r.number);
            } catch (const DbError&) {
                ASSERT_TRUE(vfs::powerIsOff()) << "a save failed with the power on";
            }
        }
        ++(vfs::powerIsOff() ? duringSave : betweenSaves);
        vfs::cutPowerAt(0);
        db.reset();
        vfs::restorePower();

        openNormally();
        const QStringList found = db->column("SELECT theNum FROM UOrder");
        ASSERT_EQ(QSet<QString>(found.begin(), found.end()), committed);
        ASSERT_EQ(findings(), "");
        db.reset();
        openThroughVfs();
    }
    std::printf("power losses: %d (during a save %d, after the saves %d); orders saved %lld, all found "
                "after the restarts; findings of the check: 0\n",
                rounds, duringSave, betweenSaves, static_cast<long long>(committed.size()));
}

// The program's connections keep the synchronous setting that makes a commit durable in WAL mode.
TEST_F(IoFaultTest, ConnectionsCommitDurably) {
    openNormally();
    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(db->scalar("PRAGMA synchronous").toInt(), 2) << "FULL: the log is synced at every commit";
}

}  // namespace
