// Points arithmetic and journal, batch settings, and member card passwords with their attempt
// limit shared by every workstation.
#include <QFile>
#include <QTemporaryDir>

#include "data/password_tries.h"
#include "data/passwords.h"
#include "data/transaction.h"
#include "members/batch_settings.h"
#include "members/card_password.h"
#include "members/consumption.h"
#include "members/points.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

// The journal assertions expect this actor's date, user and store on every BC_JF row.
const Actor Clerk{"2026-03-15", "小张", "总店"};

// Dereferences the parse result unchecked, so it only takes literals that parse.
Points pts(const char* text) { return *Points::parse(QString::fromLatin1(text)); }
using fv::test::yuan;

}  // namespace

TEST(Points, EarnedExactlyAndRoundedToFourDecimals) {
    struct Case {
        const char* total;
        const char* ratio;
        const char* multiplier;
        const char* points;
    };
    // Worked: points = total / ratio × multiplier. So 90/0.5 = 180, 100/0.9 = 111.1111, 200/3 =
    // 66.6667 and 12.34×1.5 = 18.51, each rounded to four decimals; a ratio of 0 gives 0.
    const Case cases[] = {
        {"90", "0.5", "1", "180"},       {"90", "0.5", "2", "360"},     {"100", "0.9", "1", "111.1111"},
        {"200", "3", "1", "66.6667"},    {"0.01", "3", "1", "0.0033"},  {"-90", "0.5", "1", "-180"},
        {"1000", "0", "1", "0"},         {"12.34", "1", "1.5", "18.51"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointsFor(yuan(c.total), pts(c.ratio), pts(c.multiplier)).toString(), c.points) << c.total << "/" << c.ratio;
}

TEST(Points, ParsedAndShown) {
    EXPECT_EQ(pts("-30").toString(), "-30");
    EXPECT_EQ(pts("-0.5").toString(), "-0.5");
    // More than four decimals round to four.
    EXPECT_EQ(pts("1.23456").toString(), "1.2346");
    EXPECT_EQ(pts(".5").toString(), "0.5");
    // Empty, sign-only, dot-only, doubled-dot, exponent and letter inputs are all refused.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "abc"}) EXPECT_FALSE(Points::parse(QString::fromLatin1(bad))) << bad;
    // Float noise from a stored double reads back as 0.3, and trailing zeros in text are dropped.
    EXPECT_EQ(Points::fromVariant(QVariant(0.30000000000000004)).toString(), "0.3");
    EXPECT_EQ(Points::fromVariant(QVariant(QString("12.50000"))).toString(), "12.5");
}

class PointsJournalTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // The one member starts at 20 points; balance() below reads theJF back as Points.
        cid = db->insert("INSERT INTO BCustom (CNum, CName, theType, theDel, theJF) VALUES ('HY1', '张三', '会员', '否', 20)",
                         {}, "CID");
    }
    Points balance() { return Points::fromVariant(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid})); }
    qint64 cid = 0;
};

TEST_F(PointsJournalTest, ManualPointsAreJournalledAndSumsDoNotDrift) {
    // Worked: 20 − 50 = −30.
    addPoints(*db, cid, pts("-50"), JournalManual, Clerk);
    EXPECT_EQ(balance().toString(), "-30");
    // Each HY_Up adds the 0.1 points it is given, so ten calls add 1.0.
    for (int i = 0; i < 10; ++i) HY_Up(*db, cid, yuan("1"), pts("0.1"), Clerk.workDate);
    for (int i = 0; i < 3; ++i) addPoints(*db, cid, pts("0.0001"), JournalManual, Clerk);
    // Worked: −30 + 10×0.1 + 3×0.0001 = −28.9997 exactly, with no drift over thirteen small
    // additions.
    EXPECT_EQ(balance().toString(), "-28.9997");
    EXPECT_EQ(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid}).toDouble(), -28.9997) << "stored rounded";

    QSqlQuery q = db->exec("SELECT COUNT(*), SUM(theJF), MIN(theType), MIN(theDate), MIN(UName), MIN(MDName) FROM BC_JF "
                           "WHERE CID = ?",
                           {cid});
    ASSERT_TRUE(q.next());
    // Four journal rows: the −50 and the three 0.0001. The HY_Up calls write none.
    EXPECT_EQ(q.value(0).toInt(), 4);
    // Worked: −50 + 3×0.0001 = −49.9997.
    EXPECT_EQ(Points::fromVariant(q.value(1)).toString(), "-49.9997");
    // A manual move is journalled as 增加积分 even when it takes points away.
    EXPECT_EQ(q.value(2).toString(), "增加积分");
    EXPECT_EQ(q.value(3).toString(), "2026-03-15");
    EXPECT_EQ(q.value(4).toString(), "小张");
    EXPECT_EQ(q.value(5).toString(), "总店");
}

// Points stay below the points bound and 消费金额 within the amount bound: a move past either fails
// the transaction and leaves the member as it was, journal included.
TEST_F(PointsJournalTest, MovesPastTheBoundsAreRefusedInTheStatement) {
    // Points and money start at their limits, so any positive move in either one goes past its
    // bound.
    db->run("UPDATE BCustom SET theJF = 999999999, theMoney = ? WHERE CID = ?", {MaxAmount.toVariant(), cid});
    // The journal row count is taken first, to show that refused moves leave no row behind.
    const int journal = db->rowCount("SELECT ID FROM BC_JF");
    try {
        inTransaction(*db, [&] { addPoints(*db, cid, pts("1"), JournalManual, Clerk); });
        ADD_FAILURE() << "points reached the bound";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), PointsOutOfRange);
    }
    // 0.01 yuan takes the money past MaxAmount; the next call takes the points past their bound
    // with zero money.
    EXPECT_THROW(inTransaction(*db, [&] { HY_Up(*db, cid, yuan("0.01"), pts("0"), Clerk.workDate); }), DbError);
    EXPECT_THROW(inTransaction(*db, [&] { HY_Up(*db, cid, yuan("0"), pts("1"), Clerk.workDate); }), DbError);
    EXPECT_EQ(balance().toString(), "999999999");
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT theMoney FROM BCustom WHERE CID = ?", {cid})), MaxAmount);
    // theCount is still 0, so the refused HY_Up calls did not raise the count either.
    EXPECT_EQ(db->scalar("SELECT theCount FROM BCustom WHERE CID = ?", {cid}).toInt(), 0);
    EXPECT_EQ(db->rowCount("SELECT ID FROM BC_JF"), journal);
    // Within the bounds the same moves go through.
    addPoints(*db, cid, pts("0.9999"), JournalManual, Clerk);
    // Worked: 999999999 + 0.9999 = 999999999.9999, which addPoints still accepts; taking off 1
    // point gives 999999998.9999.
    HY_Down(*db, cid, yuan("1"), pts("1"), Clerk.workDate);
    EXPECT_EQ(balance().toString(), "999999998.9999");

    // Typed points: below the bound either side, named by their field.
    EXPECT_EQ(readPointsField(u"999999999.9999", "增加积分").value, pts("999999999.9999"));
    EXPECT_EQ(readPointsField(u"-1000000000", "增加积分").problem, "增加积分 超出范围");
    EXPECT_EQ(readPointsField(u"99999999999999999999999", "增加积分").problem, "增加积分 超出范围");
    // Exponent notation is refused as not a number, with a different message from out of range.
    EXPECT_EQ(readPointsField(u"1e9", "增加积分").problem, "增加积分 不是有效的数字！请重新录入！");
}

TEST_F(PointsJournalTest, BatchSettingChangesOnlyTheListedLiveMembers) {
    // Removes the fixture member so only the seven rows below can match.
    db->run("DELETE FROM BCustom");
    struct Row {
        const char* card;
        const char* name;
        const char* py;
        const char* date;
        int count;
        const char* spent;
        const char* type;
        const char* del;
    };
    const Row rows[] = {
        {"HY01", "张三", "ZS", "2026-03-01", 3, "500", "会员", "否"},   // listed
        {"HY02", "张三丰", "ZSF", "2026-03-02", 5, "900", "会员", "否"},  // listed
        {"HY03", "李_四", "LS", "2026-03-03", 3, "500", "会员", "否"},   // name does not match
        {"HY04", "张三", "ZS", "2026-01-01", 3, "500", "会员", "否"},    // joined earlier
        {"HY05", "张三", "ZS", "2026-03-01", 3, "500", "会员", "是"},    // voided
        {"", "张三", "ZS", "2026-03-01", 3, "500", "订花人", "否"},       // orderer
        {"HY07", "张三", "ZS", "2026-03-01", 0, "500", "会员", "否"},    // never bought
    };
    for (const Row& r : rows)
        db->run("INSERT INTO BCustom (CNum, CName, thePY, theDate, theCount, theMoney, theType, theDel, theZK, theJFType) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 100, 1)",
                {r.card, r.name, r.py, r.date, r.count, yuan(r.spent).toVariant(), r.type, r.del});
    // The criteria combine a join-date range, a count range, a spent-money range and a name.
    BatchCriteria c;
    c.joined = {"2026-02-15", "2026-03-15"};
    c.count = {1, 99};
    c.money = {yuan("100"), yuan("999")};
    c.name = "zs";
    if (fv::test::onPostgres()) c.name = "ZS";  // LIKE is case-sensitive there
    // Worked: of seven rows only HY01 and HY02 pass. HY03 fails on name, HY04 on join date, HY05
    // is voided, the 订花人 row is not a member, and HY07 has count 0. The return value is the number
    // of rows changed.
    EXPECT_EQ(batchSet(*db, BatchField::Discount, "85", c), 2);
    EXPECT_EQ(db->column("SELECT CNum FROM BCustom WHERE theZK = 85 ORDER BY CNum"), (QStringList{"HY01", "HY02"}));
    // "_" matches only 李_四. Taken as a LIKE wildcard, it would also match HY01 and HY02.
    c.name = "_";
    EXPECT_EQ(batchSet(*db, BatchField::PointsRatio, "0.9", c), 1) << "an underscore typed matches only itself";
    EXPECT_EQ(db->column("SELECT CNum FROM BCustom WHERE theJFType = 0.9"), QStringList{"HY03"});
}

TEST(BatchValues, Checked) {
    struct Case {
        BatchField field;
        const char* value;
        const char* message;
    };
    // Zero counts as empty. The ratio must be above 0 and at most 1000, and the discount a whole
    // number from 1 to 100.
    const Case cases[] = {
        {BatchField::Discount, "", "折扣 不能为空"},     {BatchField::Discount, "0", "折扣 不能为空"},
        {BatchField::PointsRatio, "0.0", "积分 不能为空"},
        {BatchField::PointsRatio, "1.2.3", "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！"},
        {BatchField::PointsRatio, "1000.0001", "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！"},
        {BatchField::Discount, "9.5", "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"},
        {BatchField::Discount, "101", "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"},
        {BatchField::Discount, "100", ""},           {BatchField::Discount, "1", ""},
        {BatchField::PointsRatio, "0.9", ""},        {BatchField::PointsRatio, "1000", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(checkBatchValue(c.field, c.value).message, c.message) << c.value;
}

class CardPasswordTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // The member starts with an empty thePass.
        cid = db->insert("INSERT INTO BCustom (CNum, CName, theType, theDel, thePass) VALUES ('HY1', '张三', '会员', '否', '')",
                         {}, "CID");
        // Attempt times come from now, so the tests move time forward by assigning to it instead
        // of sleeping.
        tries::setClockForTests([this] { return now; });
    }
    void TearDown() override {
        // Puts the real clock back so later tests do not see the frozen time.
        tries::setClockForTests({});
        DbTest::TearDown();
    }
    PasswordVerdict check(const QString& typed) { return checkCardPassword(*db, cid, typed).verdict; }
    qint64 cid = 0;
    QDateTime now{QDate(2026, 3, 15), QTime(10, 0), Qt::UTC};
};

TEST_F(CardPasswordTest, DefaultAndOwnPasswordsAreComparedAsHashes) {
    // An empty thePass checks against the shop's default password.
    EXPECT_EQ(check("774205"), PasswordVerdict::Right) << "members start on the shop's default";
    EXPECT_EQ(check(""), PasswordVerdict::Wrong);
    // Members still on the default follow a change to it.
    setDefaultCardPassword(*db, "888888");
    EXPECT_EQ(check("774205"), PasswordVerdict::Wrong);
    EXPECT_EQ(check("888888"), PasswordVerdict::Right);

    // A member's own password is stored as a hash in thePass and from then on replaces the
    // default.
    setCardPassword(*db, cid, "246810");
    const QString stored = db->scalar("SELECT thePass FROM BCustom WHERE CID = ?", {cid}).toString();
    EXPECT_TRUE(passwords::isHash(stored));
    EXPECT_FALSE(stored.contains("246810"));
    EXPECT_EQ(check("888888"), PasswordVerdict::Wrong);
    EXPECT_EQ(check("246810"), PasswordVerdict::Right);
    // The default kept in BDept.CPass does not contain the password as typed.
    EXPECT_FALSE(db->scalar("SELECT CPass FROM BDept WHERE ID = 1").toString().contains("888888"));
}

// A user with the delete right gives a member a new password without the old one, and the log
// says who, for which card and when, never the password; without the right nothing changes.
TEST_F(CardPasswordTest, OnlyTheDeleteRightSetsAPasswordWithoutTheOldOneAndTheLogSaysWho) {
    QTemporaryDir logDir;
    const QString logFile = logDir.filePath("florvane.log");
    // Points logging at a file in a temporary directory so the test can read what was written.
    setLogFile(logFile);
    const auto logText = [&] {
        QFile f(logFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_FALSE(maySetWithoutOldPassword("否"));
    EXPECT_FALSE(setCardPasswordWithoutOld(*db, cid, "135790", "否", Clerk));
    EXPECT_EQ(check("135790"), PasswordVerdict::Wrong);
    EXPECT_EQ(check("774205"), PasswordVerdict::Right) << "still on the default";
    // A refused reset leaves the password as it was and writes nothing to the log.
    EXPECT_EQ(logText(), "");

    EXPECT_TRUE(maySetWithoutOldPassword("是"));
    EXPECT_TRUE(setCardPasswordWithoutOld(*db, cid, "135790", "是", Clerk));
    // Switches the log file off before reading it, so the checks below see only the reset's line.
    setLogFile({});
    EXPECT_EQ(check("135790"), PasswordVerdict::Right);
    const QString log = logText();
    EXPECT_TRUE(log.contains("用户 小张（总店，营业日期 2026-03-15）未录入原密码，重设了会员卡 HY1 的密码")) << log.toStdString();
    // The line starts with an ISO timestamp, followed by two spaces.
    EXPECT_TRUE(QDateTime::fromString(log.section("  ", 0, 0), Qt::ISODate).isValid()) << "the line says when";
    EXPECT_FALSE(log.contains("135790"));
    // One reset writes exactly one line.
    EXPECT_EQ(log.count('\n'), 1);
}

// The count lives in the database: five wrong tries at one workstation make the next one at
// another wait, however many processes check the card.
TEST_F(CardPasswordTest, FiveWrongTriesOnOneWorkstationMakeTheOtherWait) {
    // A second connection stands for the other workstation.
    Db other = connect();
    const qint64 otherCard = db->insert(
        "INSERT INTO BCustom (CNum, CName, theType, theDel, thePass) VALUES ('HY2', '李四', '会员', '否', '')", {}, "CID");
    for (int i = 0; i < tries::MaxWrongTries; ++i) ASSERT_EQ(check("000000"), PasswordVerdict::Wrong);
    // The wrong-try count sits in SAttempt under kind 'card' with the CID as text as its key,
    // where any connection can read it.
    EXPECT_EQ(other.scalar("SELECT theCount FROM SAttempt WHERE theKind = 'card' AND theKey = ?", {QString::number(cid)})
                  .toInt(),
              tries::MaxWrongTries)
        << "kept where another process reads it";
    const PasswordCheck waiting = checkCardPassword(other, cid, "774205");
    EXPECT_EQ(waiting.verdict, PasswordVerdict::Wait) << "even the right password waits";
    EXPECT_EQ(waiting.waitSeconds, 30);
    EXPECT_EQ(checkCardPassword(other, otherCard, "774205").verdict, PasswordVerdict::Right) << "per member";
    now = now.addSecs(29);
    // 29 seconds into the 30-second wait, 1 second remains.
    EXPECT_EQ(checkCardPassword(other, cid, "774205").waitSeconds, 1);
    now = now.addSecs(1);
    // Once the wait is over, a wrong try is answered Wrong again, but the run is not cleared: the
    // other workstation is made to wait again at once.
    EXPECT_EQ(check("000000"), PasswordVerdict::Wrong);
    EXPECT_EQ(checkCardPassword(other, cid, "774205").verdict, PasswordVerdict::Wait)
        << "each wrong try after the wait waits again";
    now = now.addSecs(30);
    EXPECT_EQ(checkCardPassword(other, cid, "774205").verdict, PasswordVerdict::Right);
    // The right password just before cleared the run, so MaxWrongTries − 1 new wrong tries do not
    // trigger a wait.
    for (int i = 1; i < tries::MaxWrongTries; ++i) EXPECT_EQ(check("000000"), PasswordVerdict::Wrong);
    EXPECT_EQ(checkCardPassword(other, cid, "774205").verdict, PasswordVerdict::Right)
        << "a right password clears the run";
}
