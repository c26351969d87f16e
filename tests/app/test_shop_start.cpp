// The program's start, in this process: the log-in's write gate opens once the start's check has
// passed, the check is owed after an unclean stop and at the first start of a day, a damaged file
// is refused with nothing written, and the start after an unclean stop writes again the message
// documents it lost.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/shop_start.h"
#include "data/rows.h"
#include "session/check_gate.h"
#include "session/login.h"

using namespace fv;

namespace {

const QDate Day(2026, 2, 14);

// Runs the start's due check and waits for its answer.
std::optional<StartRefusal> runCheck(ShopStart& run) {
    std::optional<std::optional<StartRefusal>> answer;
    run.checkInBackground([&](const std::optional<StartRefusal>& refusal) { answer = refusal; });
    const QDeadlineTimer giveUp(60000);
    while (!answer && !giveUp.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!answer) return StartRefusal{"(the check never answered)"};
    return *answer;
}

QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// A wrong password while the gate is closed: refused, and no try counted.
void wrongLogInWritesNothing(Db& db) {
    EXPECT_FALSE(session::databaseChecked());
    EXPECT_EQ(login::check(db, "系统管理员", "wrong").result, login::Result::WrongPassword);
    EXPECT_EQ(db.rowCount("SELECT ID FROM SAttempt"), 0);
}

class ShopStartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString home = QDir(dir.path()).absolutePath() + "/";
    QString runningNote() const { return home + "florvane.running"; }
    void SetUp() override { session::markDatabaseChecked(false); }
    void TearDown() override { session::markDatabaseChecked(false); }
};

}  // namespace

TEST_F(ShopStartTest, OpensTheLogInGateAndAfterAnUncleanStopWritesTheLostMessageDocuments) {
    const QString document = home + "Rtf/26021400001.rtf";
    {
        ShopStart run;
        ASSERT_FALSE(run.open(home, Day));
        ASSERT_FALSE(runCheck(run));
        EXPECT_TRUE(session::databaseChecked());
        // Saved, and the program killed before the order's document was written.
        insertRow(run.db(), "UOrder", {{"theNum", "26021400001"}, {"YLY", "祝福"}, {"theDel", "否"}}, true);
    }
    ASSERT_TRUE(QFile::exists(runningNote()));
    ASSERT_FALSE(QFile::exists(document));
    ShopStart next;
    ASSERT_FALSE(next.open(home, Day));
    EXPECT_FALSE(QFile::exists(document)) << "written once the file has passed";
    ASSERT_FALSE(runCheck(next));
    next.finish();
    EXPECT_TRUE(QFile::exists(document));
}

// Starts one after the other on one home folder. A due check keeps the gate closed until it
// passes; only a check that passed notes its day, so one left unfinished is owed again.
TEST_F(ShopStartTest, TheCheckIsOwedAfterAnUncleanStopAndAtTheFirstStartOfADay) {
    struct Step {
        const char* what;
        QDate day;
        bool due;
        bool runTheCheck;  // else the program is closed while the check would run
        bool killed;       // the run ends without finish(), as when the program is killed
    };
    const Step steps[] = {
        {"the first start", Day, true, true, false},
        {"a clean stop, the same day", Day, false, false, false},
        {"a clean stop, the next day", Day.addDays(1), true, false, false},
        {"the next day's check was never finished", Day.addDays(1), true, true, false},
        {"a clean stop, the same day again", Day.addDays(1), false, false, true},
        {"an unclean stop, the same day", Day.addDays(1), true, false, false},
        {"the unclean stop's check was never finished", Day.addDays(1), true, true, false},
        {"a clean stop after it", Day.addDays(1), false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        session::markDatabaseChecked(false);
        ShopStart run;
        ASSERT_FALSE(run.open(home, s.day));
        EXPECT_EQ(run.checkDue(), s.due);
        if (s.due) {
            wrongLogInWritesNothing(run.db());
            if (s.runTheCheck) EXPECT_FALSE(runCheck(run));
        }
        EXPECT_EQ(session::databaseChecked(), !s.due || s.runTheCheck);
        if (!s.killed) run.finish();
    }
}

TEST_F(ShopStartTest, ADamagedFileIsRefusedWithNothingWritten) {
    const QString file = home + "Data/db.ehb";
    qint64 offset = 0;
    {
        ShopStart run;
        ASSERT_FALSE(run.open(home, Day));
        ASSERT_FALSE(runCheck(run));
        offset = (run.db().scalar("SELECT rootpage FROM sqlite_master WHERE name = 'BDept'").toLongLong() - 1) *
                 run.db().scalar("PRAGMA page_size").toLongLong();
        run.db().run("PRAGMA wal_checkpoint(TRUNCATE)");
        run.finish();
    }
    {
        // A failing disk overwrites the table's root page header.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        f.write(QByteArray(12, '\xff'));
    }
    const QByteArray before = hashOf(file);
    session::markDatabaseChecked(false);
    ShopStart run;
    ASSERT_FALSE(run.open(home, Day.addDays(1)));
    ASSERT_TRUE(run.checkDue());
    wrongLogInWritesNothing(run.db());
    const std::optional<StartRefusal> refusal = runCheck(run);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->text.contains("已损坏") && refusal->text.contains(file)) << refusal->text.toStdString();
    EXPECT_FALSE(session::databaseChecked());
    wrongLogInWritesNothing(run.db());
    EXPECT_EQ(hashOf(file), before);
}
