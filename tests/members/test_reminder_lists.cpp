// Who the member reminder lists hold, as a table of work dates: the birthday window across the
// year end, N = 1, a lunar birthday on its lunar day, a lunar today that no solar month has
// (02-30), orderers, voided members and members who never bought; the counts the main window's
// counters read equal the lists' lengths.
#include <QSqlQuery>

#include "data/rows.h"
#include "members/reminder_lists.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

namespace {

// One BCustom row to insert, with an optional BC_JN anniversary; bir and lunarBir are month-day
// strings, and an empty anniversary means no BC_JN row is written.
struct Person {
    const char* name;
    const char* type;
    const char* bir;
    const char* lunarBir;
    const char* useDate;
    const char* store = "总店";
    const char* del = "否";
    const char* anniversary = "";
};

// A few persons around the year end and the lunar days the cases look at.
const Person People[] = {
    {"元旦前", "会员", "12-28", "", "2026-12-01", "总店", "否", "12-31"},
    {"跨年", "会员", "01-03", "", "2026-09-01"},
    {"第八天", "会员", "01-04", "", "2026-12-27"},
    {"订花人生日", "订花人", "12-30", "", "1900-12-31", "", "否", "01-02"},
    {"已注销", "会员", "12-28", "", "2026-01-01", "总店", "是", "12-28"},
    {"从未消费", "会员", "", "08-15", "1900-12-31", "分店"},
    {"闰二月", "会员", "", "02-30", "2026-12-28"},
    {"三月初一", "会员", "", "03-01", "2026-12-28"},
    {"外店", "会员", "", "", "1900-12-31", "外店"},
};

// Selects CName from the given FROM text using the fragment's SQL and bound values, then sorts the
// result, so the comparison does not depend on the order rows come back in; from may be the joined
// source that anniversariesFrom() returns.
QStringList names(Db& db, const QString& from, const SqlFragment& where) {
    QStringList out;
    QSqlQuery q = db.exec("SELECT CName FROM " + from + " WHERE " + where.sql, where.values);
    while (q.next()) out << q.value(0).toString();
    out.sort();
    return out;
}

// Sorts a copy of the expected names the same way names() sorts the actual ones.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

class ReminderListsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Db& d = freshDatabase();
        for (const Person& p : People) {
            const qint64 cid = insertRow(d, "BCustom",
                                         {{"CName", p.name}, {"theType", p.type}, {"CBir", p.bir}, {"NLBir", p.lunarBir},
                                          {"UseDate", p.useDate}, {"MDName", p.store}, {"theDel", p.del}},
                                         true);
            // Only persons with a non-empty anniversary get a BC_JN row, linked by the CID just
            // inserted.
            if (*p.anniversary) insertRow(d, "BC_JN", {{"CID", cid}, {"JNBir", p.anniversary}}, true);
        }
    }
};

// Worked case: from 2026-12-28 with n = 7 the solar window is 12-28 to 01-03, so 跨年 (01-03) is in
// and 第八天 (01-04) is out; 已注销 stays out, though its birthday is 12-28, because it is voided. The
// lunar today is passed in as text beside the work date rather than computed from it.
TEST_F(ReminderListsTest, BirthdaysAndAnniversariesByWorkDate) {
    const struct {
        const char* name;
        QDate workDate;
        const char* lunarToday;
        int n;
        QStringList birthdays, anniversaries;
    } cases[] = {
        {"the window across the year end", QDate(2026, 12, 28), "11-19", 7, {"元旦前", "订花人生日", "跨年"},
         {"元旦前", "订花人生日"}},
        {"N = 1 lists only today", QDate(2026, 12, 28), "11-19", 1, {"元旦前"}, {}},
        {"a lunar birthday on its lunar day", QDate(2026, 9, 25), "08-15", 1, {"从未消费"}, {}},
        {"a lunar birthday in the days before it", QDate(2026, 9, 19), "08-09", 7, {"从未消费"}, {}},
        {"a lunar today of 02-30", QDate(2026, 4, 16), "02-30", 1, {"闰二月"}, {}},
        {"a lunar today of 02-30 and the day after", QDate(2026, 4, 16), "02-30", 2, {"三月初一", "闰二月"}, {}},
        {"02-29 outside a leap year", QDate(2026, 4, 15), "02-29", 2, {"三月初一"}, {}},
        {"no lunar month-day: solar birthdays only", QDate(2026, 12, 28), "", 1, {"元旦前"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SqlFragment birthdays = members::birthdayCondition(c.workDate, c.lunarToday, c.n);
        EXPECT_EQ(names(*db, "BCustom", birthdays), sorted(c.birthdays));
        EXPECT_EQ(members::countBirthdays(*db, c.workDate, c.lunarToday, c.n), c.birthdays.size());
        const SqlFragment anniversaries = members::anniversaryCondition(c.workDate, c.n);
        EXPECT_EQ(names(*db, members::anniversariesFrom(), anniversaries), sorted(c.anniversaries));
        EXPECT_EQ(members::countAnniversaries(*db, c.workDate, c.n), c.anniversaries.size());
    }
}

// The expectations show a lunar list starting at the month-day as given, even 02-30, then stepping
// by solar calendar days of the given year: 2024 has 02-29, and 12-31 rolls over to 01-01. Empty
// or impossible input gives an empty list instead of failing.
TEST(ReminderDays, LunarDaysFollowTheSolarMonthsAndNeverFail) {
    EXPECT_EQ(members::lunarDays("02-30", 2026, 3), (QStringList{"02-30", "03-01", "03-02"}));
    EXPECT_EQ(members::lunarDays("02-28", 2024, 3), (QStringList{"02-28", "02-29", "03-01"}));
    EXPECT_EQ(members::lunarDays("12-30", 2026, 3), (QStringList{"12-30", "12-31", "01-01"}));
    EXPECT_EQ(members::lunarDays("", 2026, 3), QStringList{});
    EXPECT_EQ(members::lunarDays("13-01", 2026, 3), QStringList{});
    EXPECT_EQ(members::solarDays(QDate(2026, 12, 28), 7),
              (QStringList{"12-28", "12-29", "12-30", "12-31", "01-01", "01-02", "01-03"}));
}

// At work date 2026-12-28 the cases keep members whose UseDate lies at least n days back: n = 1
// includes 第八天 (12-27) but not 闰二月 (12-28), n = 90 drops 元旦前 (12-01) and keeps 跨年 (09-01), and n =
// 1000 leaves only the 1900 date. 外店 and the orderer stay out in every case.
TEST_F(ReminderListsTest, NoConsumptionIncludesVoidedAndNeverBoughtOfTheUsersStores) {
    const QDate workDate(2026, 12, 28);
    const QStringList stores{"总店", "分店"};
    const struct {
        int n;
        QStringList expected;
    } cases[] = {
        {1, {"元旦前", "从未消费", "已注销", "第八天", "跨年"}},
        {90, {"从未消费", "已注销", "跨年"}},
        {1000, {"从未消费"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(names(*db, "BCustom", members::noConsumptionCondition(workDate, c.n, stores)), sorted(c.expected));
    }
    // An empty store list selects nobody rather than every store.
    EXPECT_EQ(names(*db, "BCustom", members::noConsumptionCondition(workDate, 1, {})), QStringList{});
}
