// The order statistics over one small shop whose every figure is worked out by hand below: the
// order report's eight summaries and totals, the materials orders consumed, the commissions and
// their settings.
#include <gtest/gtest.h>

#include "orders/commissions.h"
#include "orders/material_consumption.h"
#include "orders/order_report.h"
#include "support/test_db.h"

namespace fv::orders {

// Read in assertion failures as "name total/received/owed" and "name amount".
inline void PrintTo(const PersonSummary& p, std::ostream* os) {
    *os << p.name.toStdString() << " " << p.total.toString().toStdString() << "/"
        << p.received.toString().toStdString() << "/" << p.owed.toString().toStdString();
}
inline void PrintTo(const AmountSummary& a, std::ostream* os) {
    *os << a.name.toStdString() << " " << a.amount.toString().toStdString();
}
// EXPECT_EQ on a QList<PersonSummary> compares the lists element by element with this operator, so
// all four fields must match and the report's order matters too.
inline bool operator==(const PersonSummary& a, const PersonSummary& b) {
    return a.name == b.name && a.total == b.total && a.received == b.received && a.owed == b.owed;
}
inline bool operator==(const AmountSummary& a, const AmountSummary& b) { return a.name == b.name && a.amount == b.amount; }
// The unit is part of equality, so 红玫瑰 counted in 支 and in 扎 are different entries.
inline bool operator==(const ConsumedMaterial& a, const ConsumedMaterial& b) {
    return a.name == b.name && a.unit == b.unit && a.count == b.count;
}
inline void PrintTo(const ConsumedMaterial& m, std::ostream* os) {
    *os << m.name.toStdString() << "(" << m.unit.toStdString() << ") " << m.count;
}

namespace {

using fv::test::yuan;

// The shop: two members and walk-ins, orders of 总店 and 分店 in 2026-03-01 … 05, a voided
// order and one of February; lines of four patterns; receipts in 现金 and 支付宝; order 5's 40
// written off; expenses of two types (one voided, one of 分店); staff 小王 (takes orders), 小李
// (florist, took one order) and 小赵 (delivers; order 4 was picked up).
class OrderStatisticsTest : public fv::test::DbTest {
protected:
    // Builds the shop on a fresh database; every expected figure in the tests below is derived
    // from these rows.
    void SetUp() override {
        fv::test::DbTest::SetUp();
        freshDatabase();
        // The two members' generated CIDs; walk-in orders pass CID 0.
        const qint64 zhang = person("张三"), li = person("李四");
        //     number   date          kind    member  orderer  store   taker  florist deliverer total received owed voided
        order("O1", "2026-03-01", "会员", zhang, "张三", "总店", "小王", "小李", "小赵", "100", "100", "0");
        // Order 2 is the only member order with money owed: 50 total, 30 received, 20 owed.
        order("O2", "2026-03-02", "会员", zhang, "张三", "总店", "小王", "小李", "小赵", "50", "30", "20");
        order("O3", "2026-03-03", "会员", li, "李四", "总店", "小李", "小李", "小赵", "80", "80", "0");
        // Order 4 has no deliverer because it was picked up.
        order("O4", "2026-03-03", "散客", 0, "王五", "总店", "小王", "小李", "", "60", "60", "0");
        // Order 5 has nothing received; its 40 is the bad debt inserted below.
        order("O5", "2026-03-04", "散客", 0, "王五", "总店", "小王", "小李", "小赵", "40", "0", "40");
        order("O6", "2026-03-05", "散客", 0, "赵六", "分店", "小张", "小张", "小张", "70", "70", "0");
        // Order 7 is voided, and its 999 would show up in any total that counted it.
        order("O7", "2026-03-02", "会员", li, "李四", "总店", "小王", "小李", "小赵", "999", "999", "0", "是");
        // Order 8 lies in February, outside the tests' March range; only the commission report
        // without dates counts it.
        order("O8", "2026-02-20", "会员", zhang, "张三", "总店", "小王", "小李", "小赵", "10", "10", "0");
        // Each order's lines add up to its total, e.g. O1: 60 + 40 = 100.
        line("O1", "玫瑰", "60"), line("O1", "百合", "40"), line("O2", "玫瑰", "50"), line("O3", "百合", "80");
        line("O4", "玫瑰", "60"), line("O5", "混搭", "40"), line("O6", "玫瑰", "70"), line("O7", "玫瑰", "999");
        line("O8", "百合", "10");
        // Order 3 is paid in two methods, 50 in 现金 and 30 in 支付宝; order 5 has no receipt.
        receipt("O1", "现金", "100", "2026-03-01"), receipt("O2", "支付宝", "30", "2026-03-02");
        receipt("O3", "现金", "50", "2026-03-03"), receipt("O3", "支付宝", "30", "2026-03-03");
        receipt("O4", "现金", "60", "2026-03-03"), receipt("O6", "现金", "70", "2026-03-05");
        receipt("O7", "现金", "999", "2026-03-02"), receipt("O8", "现金", "10", "2026-02-20");
        // The written-off 40 of order 5, with no member number.
        db->run("INSERT INTO UOrder_Bad (theDate, theNum, CNum, CName, theMoney) VALUES ('2026-03-05', 'O5', '', '王五', ?)",
                {yuan("40").toVariant()});
        // E2's fee of 2 makes its theSum 102; E3 is voided and E4 belongs to 分店.
        expense("E1", "房租", "1000", "0", "2026-03-01", "总店", "小王", "否");
        expense("E2", "水电", "100", "2", "2026-03-02", "总店", "小李", "否");
        expense("E3", "房租", "500", "0", "2026-03-03", "总店", "小王", "是");
        expense("E4", "水电", "300", "0", "2026-03-04", "分店", "小张", "否");
        // Two materials share the name 红玫瑰 with different units, so consumption has to be grouped
        // by material, not by name.
        rose = material("红玫瑰", "支"), roseBunch = material("红玫瑰", "扎"), ribbon = material("丝带", "米");
        // Live and in range: 支 roses 10 + 5 + 7 = 22, 扎 roses 2 + 3 = 5 and 1 ribbon; order 7's
        // 100 roses and order 8's 9 ribbons fall away.
        consumed("O1", rose, 10), consumed("O1", roseBunch, 2), consumed("O2", rose, 5), consumed("O2", ribbon, 1);
        consumed("O3", roseBunch, 3), consumed("O6", rose, 7), consumed("O7", rose, 100), consumed("O8", ribbon, 9);
    }

    // Inserts a member and returns its CID, the key column passed to insert.
    qint64 person(const char* name) {
        return db->insert("INSERT INTO BCustom (CName, theType, theDel) VALUES (?, '会员', '否')", {QString::fromUtf8(name)},
                          "CID");
    }
    // Writes the date to both theDate and myDate, and the total, received and owed amounts to MHJ,
    // MSJ and MYE.
    void order(const char* number, const char* date, const char* kind, qint64 member, const char* orderer,
               const char* store, const char* taker, const char* florist, const char* deliverer, const char* total,
               const char* received, const char* owed, const char* voided = "否") {
        db->run("INSERT INTO UOrder (theNum, theDate, myDate, DDType, CID, DName, MDName, UName, AName, PSName, MHJ, MSJ, "
                "MYE, theDel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {number, date, date, QString::fromUtf8(kind), member, QString::fromUtf8(orderer), QString::fromUtf8(store),
                 QString::fromUtf8(taker), QString::fromUtf8(florist), QString::fromUtf8(deliverer),
                 yuan(total).toVariant(), yuan(received).toVariant(), yuan(owed).toVariant(), QString::fromUtf8(voided)});
    }
    // Each line is a single 花艺 item whose money is the line's amount.
    void line(const char* number, const char* pattern, const char* amount) {
        db->run("INSERT INTO UO_Bill (theNum, theHX, theMoney, theCount, theType) VALUES (?, ?, ?, 1, '花艺')",
                {number, QString::fromUtf8(pattern), yuan(amount).toVariant()});
    }
    void receipt(const char* number, const char* method, const char* amount, const char* date) {
        db->run("INSERT INTO UO_SK (theNum, theType, theMoney, theDate) VALUES (?, ?, ?, ?)",
                {number, QString::fromUtf8(method), yuan(amount).toVariant(), date});
    }
    // theSum is worked out here as amount plus fee: 100 + 2 = 102 for E2.
    void expense(const char* number, const char* type, const char* amount, const char* fee, const char* date,
                 const char* store, const char* handler, const char* voided) {
        db->run("INSERT INTO UOut (theNum, OutType, theMoney, theSXF, theSum, theDate, myDate, MDName, UName, theDel) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {number, QString::fromUtf8(type), yuan(amount).toVariant(), yuan(fee).toVariant(),
                 (yuan(amount) + yuan(fee)).toVariant(), date, date, QString::fromUtf8(store), QString::fromUtf8(handler),
                 QString::fromUtf8(voided)});
    }
    // Returns the new material's id for the consumption rows.
    qint64 material(const char* name, const char* unit) {
        return db->insert("INSERT INTO BHC (theName, theUnit, theDel) VALUES (?, ?, '否')",
                          {QString::fromUtf8(name), QString::fromUtf8(unit)});
    }
    void consumed(const char* number, qint64 material, int count) {
        db->run("INSERT INTO UO_HC (theNum, HCID, theCount) VALUES (?, ?, ?)", {number, material, count});
    }

    qint64 rose = 0, roseBunch = 0, ribbon = 0;
};

// Builds an expected person row from yuan strings, in the order name, total, received, owed.
PersonSummary p(const char* name, const char* total, const char* received, const char* owed) {
    return {QString::fromUtf8(name), yuan(total), yuan(received), yuan(owed)};
}
AmountSummary a(const char* name, const char* amount) { return {QString::fromUtf8(name), yuan(amount)}; }

TEST_F(OrderStatisticsTest, TheOrderReportOfAllStoresSumsTheLiveOrdersOfTheRange) {
    // Empty store and taker take every store and taker. 张三 has 100 + 50 = 150 with 130 received
    // and 李四 has 80; the voided order 7 and February's order 8 do not count.
    const OrderReport r = orderReport(*db, {"2026-03-01", "2026-03-05", "", ""});
    EXPECT_EQ(r.members, QList<PersonSummary>({p("张三", "150", "130", "20"), p("李四", "80", "80", "0")}));
    // 百合 40 + 80 = 120 and 玫瑰 60 + 50 = 110, largest first.
    EXPECT_EQ(r.memberPatterns, QList<AmountSummary>({a("百合", "120"), a("玫瑰", "110")}));
    // Walk-in 玫瑰 is 60 + 70 = 130.
    EXPECT_EQ(r.walkInPatterns, QList<AmountSummary>({a("玫瑰", "130"), a("混搭", "40")}));
    EXPECT_EQ(r.allPatterns, QList<AmountSummary>({a("玫瑰", "240"), a("百合", "120"), a("混搭", "40")}));
    // 现金 100 + 50 + 60 + 70 = 280; 支付宝 30 + 30 = 60.
    EXPECT_EQ(r.receiptMethods, QList<AmountSummary>({a("现金", "280"), a("支付宝", "60")}));
    // 王五's two orders make 60 + 40 = 100, with 60 received and 40 owed.
    EXPECT_EQ(r.walkIns, QList<PersonSummary>({p("王五", "100", "60", "40"), p("赵六", "70", "70", "0")}));
    EXPECT_EQ(r.badDebts, QList<AmountSummary>({a("O5", "40")}));
    EXPECT_EQ(r.expenses, QList<AmountSummary>({a("房租", "1000"), a("水电", "402")}));  // 100 + fee 2 + 300

    // totalOf adds up each column under an empty name: 150 + 80, 130 + 80 and 20 + 0.
    EXPECT_EQ(OrderReport::totalOf(r.members), p("", "230", "210", "20"));
    EXPECT_EQ(OrderReport::totalOf(r.allPatterns), yuan("400"));
    // Turnover 100 + 50 + 80 + 60 + 40 + 70 = 400.
    EXPECT_EQ(r.turnover(), yuan("400"));
    EXPECT_EQ(r.received(), yuan("340"));
    EXPECT_EQ(r.owed(), yuan("60"));
    EXPECT_EQ(r.spent(), yuan("1442"));  // bad debt 40 + expenses 1402
    // Balance is what was received less what was spent: 340 − 1442 = −1102.
    EXPECT_EQ(r.balance(), yuan("-1102"));
}

TEST_F(OrderStatisticsTest, AStoreAndAnOrderTakerNarrowOrdersReceiptsDebtsAndExpenses) {
    // Only the 总店 orders taken by 小王 remain: O1, O2, O4 and O5.
    const OrderReport r = orderReport(*db, {"2026-03-01", "2026-03-05", "总店", "小王"});
    EXPECT_EQ(r.members, QList<PersonSummary>({p("张三", "150", "130", "20")}));
    EXPECT_EQ(r.memberPatterns, QList<AmountSummary>({a("玫瑰", "110"), a("百合", "40")}));
    EXPECT_EQ(r.walkInPatterns, QList<AmountSummary>({a("玫瑰", "60"), a("混搭", "40")}));
    EXPECT_EQ(r.allPatterns, QList<AmountSummary>({a("玫瑰", "170"), a("混搭", "40"), a("百合", "40")}));  // ties by name
    // 现金 100 + 60 = 160 and 支付宝 30, from those orders only.
    EXPECT_EQ(r.receiptMethods, QList<AmountSummary>({a("现金", "160"), a("支付宝", "30")}));
    EXPECT_EQ(r.walkIns, QList<PersonSummary>({p("王五", "100", "60", "40")}));
    EXPECT_EQ(r.badDebts, QList<AmountSummary>({a("O5", "40")}));
    // Only E1 remains: E2 was handled by 小李, E3 is voided and E4 belongs to 分店.
    EXPECT_EQ(r.expenses, QList<AmountSummary>({a("房租", "1000")}));
    // Received 100 + 30 + 60 = 190, against the bad debt of 40 plus rent of 1000.
    EXPECT_EQ(r.balance(), yuan("190") - yuan("1040"));
}

TEST_F(OrderStatisticsTest, ARangeWithoutOrdersGivesEmptySummariesAndZeroTotals) {
    const OrderReport r = orderReport(*db, {"2026-04-01", "2026-04-30", "", ""});
    for (const auto* rows : {&r.members, &r.walkIns}) EXPECT_TRUE(rows->isEmpty());
    for (const auto* rows : {&r.memberPatterns, &r.walkInPatterns, &r.allPatterns, &r.receiptMethods, &r.badDebts,
                             &r.expenses})
        EXPECT_TRUE(rows->isEmpty());
    // A default Money is the zero that each total falls back to.
    EXPECT_EQ(r.turnover(), Money());
    EXPECT_EQ(r.balance(), Money());
}

TEST_F(OrderStatisticsTest, ConsumptionIsSummedPerMaterialNotPerName) {
    // The caller passes the order filter as SQL text with its bound values: live orders from 1 to
    // 5 March.
    SqlFragment live{"UOrder.theDel = ? AND UOrder.myDate >= ? AND UOrder.myDate <= ?", {"否", "2026-03-01", "2026-03-05"}};
    EXPECT_EQ(consumedMaterials(*db, live),
              QList<ConsumedMaterial>({{"红玫瑰", "支", 22}, {"红玫瑰", "扎", 5}, {"丝带", "米", 1}}));
    // += appends both the condition and its value; leaving out 分店's order 6 removes its 7 roses:
    // 22 − 7 = 15.
    live += {" AND UOrder.MDName = ?", {"总店"}};
    EXPECT_EQ(consumedMaterials(*db, live),
              QList<ConsumedMaterial>({{"红玫瑰", "支", 15}, {"红玫瑰", "扎", 5}, {"丝带", "米", 1}}));
}

// 4 % above 100 for order takers, 6 % of everything for florists, 5 per order above 5 orders for
// delivery persons: below a minimum the commission goes negative.
TEST_F(OrderStatisticsTest, CommissionsOfAStoreMayGoBelowZero) {
    // Rates and minimums as the comment above gives them: takers 4 % above 100, florists 6 % above
    // 0, 5 per delivery above 5 orders.
    const CommissionSettings s{yuan("4"), yuan("100"), yuan("6"), yuan("0"), yuan("5"), yuan("5")};
    const CommissionReport r = commissionReport(*db, {"总店", "2026-03-01", "2026-03-05"}, s);
    // Takers come in name order; 小李 took only order 3.
    ASSERT_EQ(r.takers.size(), 2);
    const auto turnover = [](const TurnoverCommission& t) {
        return QStringList{t.name, QString::number(t.orders), t.turnover.toString(), t.base.toString(),
                           t.commission.toString()};
    };
    // 小李: 80 − 100 = −20, and 4 % of that is −0.8.
    EXPECT_EQ(turnover(r.takers[0]), QStringList({"小李", "1", "80", "-20", "-0.8"}));
    // 小王: orders 1, 2, 4 and 5 make 100 + 50 + 60 + 40 = 250; 250 − 100 = 150, and 4 % of that is
    // 6.
    EXPECT_EQ(turnover(r.takers[1]), QStringList({"小王", "4", "250", "150", "6"}));
    ASSERT_EQ(r.florists.size(), 1);
    // 小李 arranged orders 1 to 5, which make 330, and 6 % of that is 19.8.
    EXPECT_EQ(turnover(r.florists[0]), QStringList({"小李", "5", "330", "330", "19.8"}));
    // Order 4's empty deliverer forms its own row: 1 − 5 = −4 orders, times 5 is −20; 小赵 delivered
    // orders 1, 2, 3 and 5: 4 − 5 = −1, so −5.
    QList<QStringList> deliveries;
    for (const DeliveryCommission& d : r.deliverers)
        deliveries << QStringList{d.name, QString::number(d.orders), d.counted.toString(), d.commission.toString()};
    // Order 4 was picked up: no delivery person, one order below the minimum all the same.
    EXPECT_EQ(deliveries, QList<QStringList>({{"", "1", "-4", "-20"}, {"小赵", "4", "-1", "-5"}}));

    // Without dates: February's order too.
    const CommissionReport all = commissionReport(*db, {"总店", "", ""}, s);
    // Without dates order 8 is added: 5 orders, 260, base 160, commission 6.4.
    EXPECT_EQ(turnover(all.takers[1]), QStringList({"小王", "5", "260", "160", "6.4"}));
}

TEST_F(OrderStatisticsTest, SavingSettingsTwiceKeepsTheStoresOneRow) {
    // Nothing is stored for a store before its first save.
    EXPECT_FALSE(storedCommissionSettings(*db, "总店"));
    const CommissionSettings first = CommissionSettings::defaults();
    CommissionSettings second{yuan("3.5"), yuan("1000"), yuan("7"), yuan("200"), yuan("4"), yuan("2")};
    saveCommissionSettings(*db, "总店", first);
    saveCommissionSettings(*db, "分店", second);
    // The second save for 总店 replaces its row instead of adding one.
    saveCommissionSettings(*db, "总店", second);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM theTC WHERE MDName = '总店'").toInt(), 1);
    EXPECT_EQ(storedCommissionSettings(*db, "总店"), second);
    EXPECT_EQ(storedCommissionSettings(*db, "分店"), second);
    // The defaults keep the three rates but leave every minimum at zero, unlike the settings in
    // the commission test.
    EXPECT_EQ(first, CommissionSettings({yuan("4"), Money(), yuan("6"), Money(), yuan("5"), Money()}));
}

}  // namespace
}  // namespace fv::orders
