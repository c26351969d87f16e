// The eight reminder counters of the main window and the total that asks for the sound.
#include <functional>
#include <map>

#include "session/reminders.h"
#include "data/lunar/lunar.h"
#include "data/money.h"
#include "data/rows.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;
using R = fv::Reminder;

namespace {

// Every case runs as this store. Its warehouse 总店仓库 counts, while 分店仓库 from SetUp and 无主仓库 stand
// for the warehouses of others.
const QString Store = "总店";  // its warehouse is 总店仓库

// World writes the rows of one case through the shared connection.
struct World {
    Db& db;
    // Each call to order bumps this counter, so the numbers run O1, O2 and so on and never repeat
    // within a case.
    int orders = 0;

    // By default an order belongs to Store, is not voided, owes nothing and has no vase.
    void order(const QString& state, const QString& del = "否", const QString& store = Store,
               Money owed = Money(), const QString& vase = "否") {
        // MYE holds the amount still owed, and theHQ "是" marks a vase to collect.
        insertRow(db, "UOrder",
                  {{"theNum", QString("O%1").arg(++orders)}, {"MDName", store}, {"theState", state}, {"theDel", del},
                   {"MYE", owed.toVariant()}, {"theHQ", vase}},
                  true);
    }
    // Returns the BCustom id so anniversary can attach rows to this person. Either month-day may
    // be empty.
    qint64 person(const QString& bir, const QString& lunarBir = "", const QString& del = "否") {
        return insertRow(db, "BCustom", {{"CName", "客"}, {"CBir", bir}, {"NLBir", lunarBir}, {"theDel", del}}, true);
    }
    void anniversary(qint64 cid, const QString& day) {
        insertRow(db, "BC_JN", {{"CID", cid}, {"JNBir", day}}, true);
    }
    // Adds a material and its stock row. del voids the material row; the stock row itself has no
    // void flag here.
    void materialStock(int count, const QString& warehouse = "总店仓库", const QString& del = "否") {
        const qint64 id = insertRow(db, "BHC", {{"theName", "玫瑰"}, {"theDel", del}}, true);
        insertRow(db, "HCKC", {{"HCID", id}, {"HCCount", count}, {"HName", warehouse}});
    }
    // Adds an arrangement and its stock row, like materialStock does for materials.
    void arrangementStock(int count, const QString& warehouse = "总店仓库", const QString& del = "否") {
        const qint64 id = insertRow(db, "BSP", {{"theName", "花束"}, {"theDel", del}}, true);
        insertRow(db, "SPKC", {{"SPID", id}, {"SPCount", count}, {"WName", warehouse}});
    }
};

struct Case {
    const char* name;
    QDate workDate;
    std::function<void(World&)> setup;
    // Only nonzero counters are listed. The loop below reads every missing one as 0.
    std::map<R, int> expected;  // counters not named are 0
    int total;
    // If absent, the loop computes the lunar month-day from workDate. An empty string means there
    // is no lunar day.
    std::optional<QString> lunarToday = std::nullopt;  // default: the lunar month-day of the work date
};

}  // namespace

class RemindersTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // This second warehouse belongs to 分店, so the store filter on warehouses has a row to
        // exclude.
        insertRow(*db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
    }
};

TEST_F(RemindersTest, CountsOnSmallShops) {
    const QDate dec25(2026, 12, 25);
    // With work date 12-25 the window runs from 12-25 to 12-31. With 12-21 it runs to 12-27, so
    // 12-21 and 12-27 count while 12-20 and 12-28 do not. With lunar 03-03, the days 03-03, 03-05
    // and 03-09 count but 03-10 does not.
    const Case cases[] = {
        {"nothing to remind", dec25, [](World&) {}, {}, 0},
        {"one undelivered order", dec25, [](World& w) { w.order("未送"); }, {{R::Undelivered, 1}}, 1},
        {"delivered orders are not reminded", dec25, [](World& w) { w.order("已送"); w.order("已取"); }, {}, 0},
        {"not picked up and receivable", dec25,
         [](World& w) {
             // 未取 counts once as NotPickedUp. Among the 已送 orders, 50 yuan and 1 fen owed count as
             // receivable, and a negative balance does not, which makes 2.
             w.order("未取");
             w.order("已送", "否", Store, Money::yuan(50));
             w.order("已送", "否", Store, Money::fen(1));
             w.order("已送", "否", Store, -Money::yuan(5));
         },
         {{R::NotPickedUp, 1}, {R::Receivable, 2}}, 3},
        {"an undelivered order still owing counts twice", dec25,
         [](World& w) { w.order("未送", "否", Store, Money::yuan(10)); }, {{R::Undelivered, 1}, {R::Receivable, 1}}, 2},
        {"vases and negative stock ask for no sound", dec25,
         [](World& w) {
             // Only stock below zero counts: -3 and -1 count, 0 and 5 do not. The vase, material
             // and arrangement counters stay out of the total, so it is 0 and no sound is asked.
             w.order("已送", "否", Store, Money(), "是");
             w.materialStock(-3);
             w.materialStock(0);
             w.materialStock(5);
             w.arrangementStock(-1);
             w.arrangementStock(2);
         },
         {{R::Vases, 1}, {R::MaterialStock, 1}, {R::ArrangementStock, 1}}, 0},
        {"voided rows are not counted", dec25,
         [](World& w) {
             // Every row with theDel "是" is ignored. This includes the anniversary of a voided
             // person, even though the anniversary row itself is not voided.
             w.order("未送", "是");
             w.order("未取", "是");
             w.order("已送", "是", Store, Money::yuan(9), "是");
             const qint64 gone = w.person("12-26", "", "是");
             w.anniversary(gone, "12-26");
             w.materialStock(-1, "总店仓库", "是");
             w.arrangementStock(-1, "总店仓库", "是");
         },
         {}, 0},
        {"other stores are not counted, except persons", dec25,
         [](World& w) {
             // Orders of 分店, its warehouse and an unknown warehouse are all excluded. The birthday
             // counts because persons are not filtered by store.
             w.order("未送", "否", "分店");
             w.order("未取", "否", "分店");
             w.order("已送", "否", "分店", Money::yuan(9), "是");
             w.materialStock(-1, "分店仓库");
             w.arrangementStock(-1, "分店仓库");
             w.materialStock(-1, "无主仓库");
             w.person("12-25");
         },
         {{R::Birthdays, 1}}, 1},
        {"a birthday three days ahead", dec25, [](World& w) { w.person("12-28"); }, {{R::Birthdays, 1}}, 1},
        {"the window is the work date and six days", QDate(2026, 12, 21),
         [](World& w) { w.person("12-28"); w.person("12-20"); w.person("12-21"); w.person("12-27"); },
         {{R::Birthdays, 2}}, 2},
        {"the window runs into January", QDate(2026, 12, 26),
         [](World& w) { w.person("12-31"); w.person("01-01"); w.person("01-02"); w.person("12-25"); },
         {{R::Birthdays, 2}}, 2},
        {"a lunar birthday through the lunar month-day", dec25,
         [](World& w) { w.person("", "03-05"); w.person("", "03-10"); w.person("", "03-03"); w.person("", "03-09"); },
         {{R::Birthdays, 3}}, 3, QString("03-03")},
        {"a person with both birthdays in the window counts once", dec25,
         [](World& w) { w.person("12-26", "03-04"); }, {{R::Birthdays, 1}}, 1, QString("03-03")},
        {"the lunar window runs over the year end too", dec25,
         [](World& w) { w.person("", "01-02"); w.person("", "12-30"); }, {{R::Birthdays, 2}}, 2, QString("12-29")},
        {"without a lunar month-day only solar birthdays count", dec25,
         [](World& w) { w.person("", "03-03"); w.person("12-25", ""); w.person("", ""); }, {{R::Birthdays, 1}}, 1,
         QString("")},
        {"anniversaries of live persons in the window", dec25,
         [](World& w) {
             // The person's own birthday, 06-01, is outside the window. 12-30 and 12-31 count.
             // 01-01 falls after 12-31, and the row of the missing person 999999 is ignored.
             const qint64 p = w.person("06-01");
             w.anniversary(p, "12-31");
             w.anniversary(p, "12-30");
             w.anniversary(p, "01-01");
             w.anniversary(999999, "12-26");  // person gone
         },
         {{R::Anniversaries, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction tx(*db);  // each case starts from the bare shop
        World w{*db};
        c.setup(w);
        SessionData s;
        s.StoreName = Store;
        s.WorkDate = c.workDate.toString("yyyy-MM-dd");
        // The lunar month-day is computed from the work date unless the case gives one. The empty
        // string given in one case is passed through unchanged.
        s.LunarToday = c.lunarToday ? *c.lunarToday : lunar::lunarMonthDay(c.workDate);
        const ReminderCounts r = mySum(*db, s);
        // The eight counters are indexed 0 to 7, and R(i) turns an index into the enum used as a
        // key in expected.
        for (int i = 0; i < 8; ++i) {
            const auto it = c.expected.find(R(i));
            EXPECT_EQ(r.count[i], it == c.expected.end() ? 0 : it->second) << "counter " << i;
        }
        EXPECT_EQ(r.total, c.total);
        // Sound is wanted exactly when the total is above zero.
        EXPECT_EQ(r.soundWanted(), c.total > 0);
    }
}

TEST_F(RemindersTest, LunarBirthdayOfTheRealWorkDate) {
    // 2024-02-10 is lunar 01-01: a member whose lunar birthday is 01-05 is reminded, one on 01-08 not.
    World w{*db};
    w.person("", "01-05");
    w.person("", "01-08");
    SessionData s;
    s.StoreName = Store;
    s.WorkDate = "2024-02-10";
    s.LunarToday = lunar::lunarMonthDay(QDate(2024, 2, 10));
    // With the real conversion, 2024-02-10 gives lunar 01-01, so the window is 01-01 to 01-07.
    EXPECT_EQ(mySum(*db, s)[R::Birthdays], 1);
}
