// Numbers keep their formats, count by the work date, and never repeat.
#include <QDate>
#include <QSet>
#include <thread>

#include "data/numbering.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::numbering;
using fv::test::DbTest;
using fv::test::onPostgres;

class NumberingTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    const QDate day{2024, 4, 5};
};

TEST_F(NumberingTest, FirstNumbersOfEachSeries) {
    EXPECT_EQ(NewDDNum(*db, day), "24040500001");
    EXPECT_EQ(NewTempNum(*db, day), "24040500001");
    EXPECT_EQ(myNewNum(*db, "HC_In", day), "240405-001");
    EXPECT_EQ(myNewNum(*db, "uout", day), "240405-001") << "table names are case-insensitive";
    EXPECT_EQ(NewHCNum(*db, day), "1240400001");
    EXPECT_EQ(NewSP_In(*db, day), "2240400001");
    EXPECT_EQ(NewNum_C(*db, day), "HY240400001");
    EXPECT_EQ(myNewNum(*db, "HC_In", day), "240405-002") << "each call takes the next counter";
    EXPECT_EQ(myNewNum(*db, "HC_In", day.addDays(1)), "240406-001") << "a new day starts again";
    EXPECT_THROW(myNewNum(*db, "BStore; DROP TABLE UOrder", day), DbError);
}

// What a screen shows before its save: the number the next draw gives, read without taking it.
TEST_F(NumberingTest, AProposalTakesNothingAndIsWhatTheNextDrawGives) {
    using Numbering = QString (*)(Db&, const QDate&);
    const struct {
        const char* series;
        Numbering propose, draw;
        QString table, column;
        QString first, second, third;
        QDate later;                  // in the next period
        QString storedLater, fromThere;  // a number stored there before its counter runs, and the next
    } cases[] = {
        {"orders", proposedDDNum, NewDDNum, "UOrder", "theNum", "24040500001", "24040500002", "24040500003",
         QDate(2024, 4, 6), "24040600007", "24040600008"},
        {"materials", proposedHCNum, NewHCNum, "BHC", "theNum", "1240400001", "1240400002", "1240400003",
         QDate(2024, 5, 6), "1240500007", "1240500008"},
        {"arrangements", proposedSP_In, NewSP_In, "BSP", "theNum", "2240400001", "2240400002", "2240400003",
         QDate(2024, 5, 6), "2240500007", "2240500008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        const int counters = db->scalar("SELECT COUNT(*) FROM SNumber").toInt();
        EXPECT_EQ(c.propose(*db, day), c.first);
        EXPECT_EQ(c.propose(*db, day), c.first) << "proposing again proposes the same";
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SNumber").toInt(), counters) << "no counter was written";
        EXPECT_EQ(c.draw(*db, day), c.first) << "the first number of the period is not used up";
        // A number stored by hand ahead of the counter is passed over by both.
        insertRow(*db, c.table, {{"theDate", "2024-04-05"}, {c.column, c.second}});
        EXPECT_EQ(c.propose(*db, day), c.third);
        EXPECT_EQ(c.draw(*db, day), c.third);
        // A new period starts after the highest number stored in it.
        insertRow(*db, c.table, {{"theDate", c.later.toString(Qt::ISODate)}, {c.column, c.storedLater}});
        EXPECT_EQ(c.propose(*db, c.later), c.fromThere);
        EXPECT_EQ(c.draw(*db, c.later), c.fromThere);
    }
}

TEST_F(NumberingTest, CountersFollowTheRowsAlreadyThere) {
    // 99,999 orders of the day already stored (as a count of rows with that date): the next one
    // takes a six-digit counter. Rows are inserted in one transaction to keep the test quick.
    {
        Transaction tx(*db);
        QSqlQuery q(db->handle());
        q.prepare("INSERT INTO UOrder (theDate, theNum) VALUES (?, ?)");
        for (int i = 1; i <= 99999; ++i) {
            q.addBindValue("2024-04-05");
            q.addBindValue(QString("240405%1").arg(i, 5, 10, QChar('0')));
            ASSERT_TRUE(q.exec());
        }
        for (int i = 1; i <= 999; ++i)
            insertRow(*db, "HC_XS", {{"theDate", "2024-04-05"}, {"theNum", QString("240405-%1").arg(i, 3, 10, QChar('0'))}});
        for (int i = 1; i <= 20; ++i)
            insertRow(*db, "BCustom", {{"theDate", QString("2024-%1-01").arg(i % 12 + 1, 2, 10, QChar('0'))},
                                       {"theType", "会员"}, {"CNum", QString("C%1").arg(i)}});
        insertRow(*db, "BCustom", {{"theDate", "2024-06-01"}, {"theType", "订花人"}, {"CNum", ""}});
        insertRow(*db, "BCustom", {{"theDate", "2023-06-01"}, {"theType", "会员"}, {"CNum", "X"}});
        tx.commit();
    }
    EXPECT_EQ(NewDDNum(*db, day), "240405100000");
    EXPECT_EQ(myNewNum(*db, "HC_XS", day), "240405-1000");
    EXPECT_EQ(NewNum_C(*db, QDate(2024, 12, 31)), "HY241200021") << "the member counter runs over the year";
}

TEST_F(NumberingTest, DeletedRowsDoNotBringANumberBack) {
    for (const char* n : {"240405-001", "240405-002", "240405-003"})
        insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", n}});
    db->exec("DELETE FROM UOut WHERE theNum = '240405-002'");
    EXPECT_EQ(myNewNum(*db, "UOut", day), "240405-004") << "two rows left, but 003 is taken";
    insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", "240405-004"}});
    db->exec("DELETE FROM UOut WHERE theNum = '240405-004'");
    EXPECT_EQ(myNewNum(*db, "UOut", day), "240405-005") << "the last number stays used after its row is deleted";
    // A row typed in with a number ahead of the counter is skipped over.
    insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", "240405-006"}});
    EXPECT_EQ(myNewNum(*db, "UOut", day), "240405-007");
}

TEST_F(NumberingTest, ANumberTakenInARolledBackSaveIsHandedOutAgain) {
    {
        Transaction tx(*db);
        EXPECT_EQ(NewDDNum(*db, day), "24040500001");
    }  // the save failed: nothing of it remains, not even the counter
    EXPECT_EQ(NewDDNum(*db, day), "24040500001");
}

TEST_F(NumberingTest, TwoClientsSavingAtOnceGetDifferentNumbers) {
    constexpr int perClient = 40;
    // Drawn at once, and drawn with the commit (where the second client's draw waits for the
    // first one's commit and must then count on from its number).
    for (const bool atCommit : {false, true}) {
        db->exec("DELETE FROM UOrder");
        db->exec("DELETE FROM SNumber");
        auto client = [this, atCommit](QStringList* out) {
            Db mine = connect();
            for (int i = 0; i < perClient; ++i) {
                QString drawn;
                Transaction tx(mine);
                const QString n = atCommit ? NewDDNumAtCommit(mine, day, {{"UOrder", {"theNum"}}},
                                                              [&](const QString& d) { drawn = d; })
                                           : NewDDNum(mine, day);
                insertRow(mine, "UOrder", {{"theDate", "2024-04-05"}, {"theNum", n}});
                try {
                    tx.commit();
                } catch (const DbError& e) {
                    out->append("refused: " + e.message());
                    continue;
                }
                out->append(drawn.isEmpty() ? n : drawn);
            }
        };
        QStringList a, b;
        std::thread first(client, &a), second(client, &b);
        first.join();
        second.join();
        const QSet<QString> all(a.begin(), a.end());
        const std::string how = atCommit ? "with the commit" : "at once";
        EXPECT_EQ(all.size() + QSet<QString>(b.begin(), b.end()).size(), 2 * perClient) << how;
        EXPECT_EQ((all & QSet<QString>(b.begin(), b.end())).size(), 0) << how;
        EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT theNum) FROM UOrder").toInt(), 2 * perClient) << how;
        EXPECT_EQ(db->scalar("SELECT MAX(theNum) FROM UOrder").toString(),
                  QString("240405%1").arg(2 * perClient, 5, 10, QChar('0')))
            << how;
    }
}

// A number drawn with the commit: the rows carry a placeholder until then, and the number is the
// one a draw at once would give, from the start of a new period to a counter that outgrows its width.
TEST_F(NumberingTest, ANumberDrawnWithTheCommitIsTheOneDrawnAtOnce) {
    insertRow(*db, "UOut", {{"theDate", "2024-04-05"}});
    insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", "240405-005"}});
    auto save = [&](bool commit) {
        QString drawn;
        Transaction tx(*db);
        const QString stand = myNewNumAtCommit(*db, "UOut", day, {{"UOut", {"theNum"}}},
                                               [&](const QString& n) { drawn = n; });
        const qint64 id = insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", stand}});
        if (!commit) return drawn;
        tx.commit();
        EXPECT_EQ(db->scalar("SELECT theNum FROM UOut WHERE ID = ?", {id}).toString(), drawn) << "the row has it";
        return drawn;
    };
    EXPECT_EQ(save(true), "240405-006") << "a new day starts after its rows and its highest number";
    insertRow(*db, "UOut", {{"theDate", "2024-04-05"}, {"theNum", "240405-007"}});
    EXPECT_EQ(save(true), "240405-008") << "a number stored ahead of the counter is passed over";
    EXPECT_EQ(save(false), onPostgres() ? QString() : QString("240405-009")) << "nothing is drawn before the commit";
    EXPECT_EQ(save(true), "240405-009") << "a save rolled back uses up nothing";
    db->exec("UPDATE SNumber SET theValue = 999");
    EXPECT_EQ(save(true), "240405-1000") << "a counter that outgrows its width is written whole";
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM UOut WHERE theNum NOT LIKE '240405-%'").toInt(), 0)
        << "no placeholder is left";
}

// The counter row is locked only by the commit's own round trip: a second client saves through
// while the first one's save is still open with its rows written.
TEST_F(NumberingTest, ASecondClientDoesNotWaitForTheFirstOnesCounterUntilItsCommit) {
    if (!onPostgres()) GTEST_SKIP() << "SQLite has one writer: the second client waits for the first at BEGIN";
    EXPECT_EQ(NewDDNum(*db, day), "24040500001");  // the day's counter row exists
    Db other = connect();
    // Without the change a wait would be endless here: let it fail instead.
    other.exec("SET lock_timeout TO '10s'");
    auto open = [&](Db& client, QString& drawn) {
        const QString stand = NewDDNumAtCommit(client, day, {{"UOrder", {"theNum"}}},
                                               [&](const QString& n) { drawn = n; });
        insertRow(client, "UOrder", {{"theDate", "2024-04-05"}, {"theNum", stand}});  // reaches the server
    };
    QString first, second;
    Transaction firstSave(*db);
    open(*db, first);
    {
        Transaction secondSave(other);
        open(other, second);
        ASSERT_NO_THROW(secondSave.commit());
    }
    firstSave.commit();
    EXPECT_EQ(second, "24040500002");
    EXPECT_EQ(first, "24040500003");
    EXPECT_EQ(db->column("SELECT theNum FROM UOrder ORDER BY theNum"), QStringList({"24040500002", "24040500003"}));
}
