// Log-in: who may log in, password checks, wrong tries counted for every workstation, the initial
// password of a new user, nothing written before the database check, password storage and the
// granted menu codes.
#include "session/login.h"
#include "data/password_tries.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "session/check_gate.h"
#include "support/test_db.h"

using namespace fv;
using fv::login::Result;
using fv::test::DbTest;

namespace {

const QString Admin = "系统管理员";
constexpr int Fast = 1000;  // iterations of the hashes these tests make, but one

int iterationsOf(const QString& stored) { return stored.section('$', 1, 1).toInt(); }

void addUser(Db& db, const QString& name, const QString& state, const QString& store = "总店") {
    insertRow(db, "SUser", {{"UName", name}, {"MDName", store}, {"theState", state}, {"theM", "否"},
                            {"theD", "否"}, {"theE", "否"}},
              true);
}

}  // namespace

class LoginTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session::markDatabaseChecked();
        freshDatabase();
        addUser(*db, "bob", "启用");
        login::setPassword(*db, "bob", "abc123", Fast);
        addUser(*db, "carol", "停用");
        login::setPassword(*db, "carol", "pw", Fast);
    }
    void TearDown() override {
        tries::setClockForTests({});
        DbTest::TearDown();
    }
    QString storedPass(const QString& user) {
        return db->scalar("SELECT UPass FROM SUser WHERE UName = ?", {user}).toString();
    }
    Result check(Db& on, const QString& user, const QString& password) {
        return login::check(on, user, password, Fast).result;
    }
    void addUserWithInitialPassword(const QString& name, const QString& password) {
        Fields row{{"UName", name}, {"MDName", "总店"}, {"theState", "启用"}};
        insertRow(*db, "SUser", row + login::initialPassword(password, Fast), true);
    }
};

TEST_F(LoginTest, CheckGivesTheResultForEachCase) {
    struct Case {
        QString user, password;
        Result expected;
    };
    const Case cases[] = {
        {"", "", Result::NoUserChosen},
        {"   ", "abc123", Result::NoUserChosen},
        {"nobody", "", Result::WrongPassword},
        {"nobody", "abc123", Result::WrongPassword},
        {Admin, "", Result::MustSetPassword},
        {Admin, "x", Result::WrongPassword},
        {"bob", "abc123", Result::Ok},
        {"bob", "abc124", Result::WrongPassword},
        {"bob", "ABC123", Result::WrongPassword},
        {"bob", "abc123 ", Result::WrongPassword},
        {"bob", "", Result::WrongPassword},
        {"carol", "pw", Result::WrongPassword},  // disabled users are refused even with the right password
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(*db, c.user, c.password), c.expected) << c.user.toStdString() << " / "
                                                                      << c.password.toStdString();
}

TEST_F(LoginTest, UserListHoldsEnabledUsersInNameOrder) {
    addUser(*db, "alice", "启用");
    EXPECT_EQ(login::userNames(*db), QStringList({"alice", "bob", Admin}));
}

TEST_F(LoginTest, AfterSettingAPasswordOnlyThatPasswordLogsIn) {
    login::setPassword(*db, Admin, "新密码1", Fast);
    EXPECT_EQ(check(*db, Admin, "新密码1"), Result::Ok);
    EXPECT_EQ(check(*db, Admin, ""), Result::WrongPassword);
    EXPECT_EQ(check(*db, Admin, "新密码"), Result::WrongPassword);
    EXPECT_THROW(login::setPassword(*db, "nobody", "x", Fast), DbError);
}

TEST_F(LoginTest, StoredValueIsASaltedHashNotThePassword) {
    const QString stored = storedPass("bob");
    EXPECT_FALSE(stored.contains("abc123"));
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    EXPECT_LE(stored.size(), 200) << "fits the UPass column";
    login::setPassword(*db, "bob", "abc123", Fast);
    EXPECT_NE(storedPass("bob"), stored) << "each hash has its own salt";
    EXPECT_TRUE(login::verifyPassword("abc123", stored));
    EXPECT_TRUE(login::verifyPassword("abc123", storedPass("bob")));
}

TEST_F(LoginTest, DamagedOrForeignStoredValuesNeverVerify) {
    const QString good = storedPass("bob");
    QStringList parts = good.split('$');
    QString tamperedHash = parts[3];
    tamperedHash[0] = tamperedHash[0] == 'A' ? 'B' : 'A';
    QString tamperedSalt = parts[2];
    tamperedSalt[0] = tamperedSalt[0] == 'A' ? 'B' : 'A';
    const QStringList bad = {
        parts[0] + "$" + parts[1] + "$" + parts[2] + "$" + tamperedHash,
        parts[0] + "$" + parts[1] + "$" + tamperedSalt + "$" + parts[3],
        parts[0] + "$" + "1" + "$" + parts[2] + "$" + parts[3],  // fewer iterations
        parts[0] + "$" + parts[1] + "$" + parts[2],
        parts[0] + "$x$" + parts[2] + "$" + parts[3],
        parts[0] + "$" + parts[1] + "$$" + parts[3],
        "",
    };
    for (const QString& stored : bad) EXPECT_FALSE(login::verifyPassword("abc123", stored)) << stored.toStdString();
}

TEST_F(LoginTest, ClearTextPasswordOfAnOldDatabaseLogsInOnceAndIsThenHashed) {
    db->exec("UPDATE SUser SET UPass = ? WHERE UName = ?", {"old", "bob"});
    EXPECT_EQ(check(*db, "bob", "ol"), Result::WrongPassword);
    EXPECT_EQ(storedPass("bob"), "old");
    EXPECT_EQ(check(*db, "bob", "old"), Result::Ok);
    EXPECT_TRUE(storedPass("bob").startsWith("pbkdf2-sha256$"));
    EXPECT_EQ(check(*db, "bob", "old"), Result::Ok);
}

// Two workstations share one count per user: five wrong tries on one make every try on the other
// wait 30 s, measured on one clock; a wrong try after the wait waits again, a right one clears.
TEST_F(LoginTest, WrongTriesOnOneWorkstationMakeTheOtherWait) {
    Db other = connect();
    QDateTime now(QDate(2026, 2, 14), QTime(9, 0), Qt::UTC);
    tries::setClockForTests([&] { return now; });
    for (int i = 0; i < tries::MaxWrongTries; ++i) ASSERT_EQ(check(*db, "bob", "nope"), Result::WrongPassword);

    const login::Outcome refused = login::check(other, "bob", "abc123", Fast);
    EXPECT_EQ(refused.result, Result::MustWait) << "even the right password waits";
    EXPECT_EQ(refused.waitSeconds, 30);
    EXPECT_EQ(check(other, Admin, ""), Result::MustSetPassword) << "other users are not held up";
    now = now.addSecs(29);
    EXPECT_EQ(login::check(*db, "bob", "abc123", Fast).waitSeconds, 1);
    now = now.addSecs(1);
    EXPECT_EQ(check(other, "bob", "nope"), Result::WrongPassword) << "after the wait a try is taken";
    EXPECT_EQ(login::check(*db, "bob", "abc123", Fast).waitSeconds, 30) << "and a wrong one waits again";
    now = now.addSecs(-3600);  // a clock set back holds nobody out
    EXPECT_EQ(check(other, "bob", "abc123"), Result::Ok);
    for (int i = 1; i < tries::MaxWrongTries; ++i) EXPECT_EQ(check(*db, "bob", "nope"), Result::WrongPassword);
    EXPECT_EQ(check(other, "bob", "abc123"), Result::Ok) << "the right password started the count again";
}

// Without a test clock the wait is measured on the database's own clock.
TEST_F(LoginTest, TheWaitRunsOnTheDatabaseClock) {
    Db other = connect();
    for (int i = 0; i < tries::MaxWrongTries; ++i) ASSERT_EQ(check(*db, "bob", "nope"), Result::WrongPassword);
    const login::Outcome refused = login::check(other, "bob", "abc123", Fast);
    EXPECT_EQ(refused.result, Result::MustWait);
    EXPECT_GE(refused.waitSeconds, 1);
    EXPECT_LE(refused.waitSeconds, tries::WaitSeconds);
}

TEST_F(LoginTest, ANewUserReplacesTheInitialPasswordAtTheFirstLogIn) {
    addUserWithInitialPassword("dave", "init1");
    EXPECT_EQ(check(*db, "dave", "init2"), Result::WrongPassword);
    EXPECT_EQ(check(*db, "dave", "init1"), Result::MustChangePassword);
    EXPECT_EQ(check(*db, "dave", "init1"), Result::MustChangePassword) << "until it is replaced";
    login::setPassword(*db, "dave", "mine", Fast);
    EXPECT_EQ(check(*db, "dave", "mine"), Result::Ok);
    EXPECT_EQ(check(*db, "dave", "init1"), Result::WrongPassword);
    EXPECT_EQ(db->scalar("SELECT theFirst FROM SUser WHERE UName = ?", {"dave"}).toString(), "否");
}

// Until the database has passed this run's check, wrong tries are not counted, old hashes stay,
// and a user who must choose a password is told to come back; a wait counted before still holds.
TEST_F(LoginTest, BeforeTheDatabaseCheckHasPassedTheLogInWritesNothing) {
    db->exec("UPDATE SUser SET UPass = ? WHERE UName = ?", {"old", "bob"});  // clear text, due for a hash
    addUserWithInitialPassword("dave", "init1");
    session::markDatabaseChecked(false);
    for (int i = 0; i <= tries::MaxWrongTries; ++i) ASSERT_EQ(check(*db, "bob", "nope"), Result::WrongPassword);
    EXPECT_EQ(db->rowCount("SELECT ID FROM SAttempt"), 0);
    EXPECT_EQ(check(*db, "bob", "old"), Result::Ok);
    EXPECT_EQ(storedPass("bob"), "old");
    EXPECT_EQ(check(*db, Admin, ""), Result::CheckPending);
    EXPECT_EQ(check(*db, "dave", "init1"), Result::CheckPending);

    session::markDatabaseChecked();
    for (int i = 0; i < tries::MaxWrongTries; ++i) ASSERT_EQ(check(*db, "dave", "nope"), Result::WrongPassword);
    session::markDatabaseChecked(false);
    EXPECT_EQ(check(*db, "dave", "init1"), Result::MustWait);
}

// New hashes take the full work factor; an older hash keeps its own count, still logs in, and is
// replaced by one with the current count at that log-in (and only then).
TEST_F(LoginTest, HashesKeepTheirIterationCountAndLowerOnesAreReplacedAtLogIn) {
    const QString full = login::hashPassword("pw");
    EXPECT_GE(iterationsOf(full), 600000);
    EXPECT_EQ(iterationsOf(full), passwords::Iterations);
    EXPECT_TRUE(login::verifyPassword("pw", full));

    const QString old = storedPass("bob");
    EXPECT_EQ(iterationsOf(old), Fast);
    EXPECT_EQ(login::check(*db, "bob", "wrong", 2 * Fast).result, Result::WrongPassword);
    EXPECT_EQ(storedPass("bob"), old) << "a failed log-in changes nothing";
    EXPECT_EQ(login::check(*db, "bob", "abc123", 2 * Fast).result, Result::Ok);
    const QString renewed = storedPass("bob");
    EXPECT_EQ(iterationsOf(renewed), 2 * Fast);
    EXPECT_EQ(login::check(*db, "bob", "abc123", 2 * Fast).result, Result::Ok);
    EXPECT_EQ(storedPass("bob"), renewed) << "a current hash is kept";
}

// The upgrade hashes clear-text passwords at once; hashes and empty passwords stay as they are.
TEST_F(LoginTest, UpgradeHashesClearTextPasswordsOnly) {
    db->exec("UPDATE SUser SET UPass = ? WHERE UName = ?", {"旧密码", "bob"});
    const QString carol = storedPass("carol");
    db->exec("UPDATE SVersion SET theVersion = ?", {schema::CurrentVersion - 1});
    EXPECT_EQ(schema::ensureSchema(*db).action, schema::SchemaAction::Upgraded);
    EXPECT_TRUE(storedPass("bob").startsWith("pbkdf2-sha256$"));
    EXPECT_TRUE(login::verifyPassword("旧密码", storedPass("bob")));
    EXPECT_EQ(storedPass("carol"), carol);
    EXPECT_EQ(storedPass(Admin), "");
}

TEST_F(LoginTest, GrantedCodesAreTheUsersOwnInCodeOrder) {
    for (const QString code : {"700", "000", "104", "000"})
        insertRow(*db, "theLevel", {{"User_Name", "bob"}, {"Menu", code}});
    insertRow(*db, "theLevel", {{"User_Name", "ghost"}, {"Menu", "900"}});  // no such user
    EXPECT_EQ(login::grantedCodes(*db, "bob"), QStringList({"000", "104", "700"}));
    EXPECT_TRUE(login::grantedCodes(*db, "carol").isEmpty());
    EXPECT_TRUE(login::grantedCodes(*db, "ghost").isEmpty());
    EXPECT_EQ(login::grantedCodes(*db, Admin), db->column("SELECT Menu FROM theMenu ORDER BY Menu"));
}
