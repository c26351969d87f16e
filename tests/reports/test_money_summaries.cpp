// The day and month summaries over the fixture shop, against figures worked out by hand from its
// documents (see reports/report_fixture.h).
#include "reports/money_summaries.h"
#include "reports/report_fixture.h"
#include "support/test_db.h"

namespace fv::reports {
namespace {

using fv::test::yuan;

// Each test starts from a fresh database holding the fixture shop.
class MoneySummaryTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        fv::test::makeReportShop(freshDatabase());
    }
    // A summary that stops early comes back empty; turning that into an exception makes the test
    // fail instead of reading a missing value.
    static Summary run(Db& db, SummarySide side, const SummaryCriteria& c) {
        std::optional<Summary> s = runSummary(db, side, c);
        if (!s) throw std::runtime_error("summary stopped");
        return *s;
    }
    // One row as "heading=amount" for its non-zero columns.
    static QStringList row(const Summary& s, const QString& period) {
        // An unknown period yields a marker line, so the comparison fails and names the period.
        const int i = int(s.grid.labels.indexOf(period));
        if (i < 0) return {"no row " + period};
        QStringList cells;
        // Column 0 of the grid is the period heading, so measure k sits in column k + 1; count
        // columns hold whole numbers stored as money, and raw() / Scale prints them without
        // decimals.
        for (int k = 0; k < s.counts.size(); ++k)
            if (!s.grid.values[i][k].isZero())
                cells << s.grid.columns[k + 1] + "=" +
                             (s.counts[k] ? QString::number(s.grid.values[i][k].raw() / Money::Scale)
                                          : s.grid.values[i][k].toString2());
        return cells;
    }
};

// Month mode spans the start month through the end month, even across a year (2026-11 to 2027-02
// gives 4); day mode lists every day, both ends included. A reversed range gives no periods at
// all.
TEST_F(MoneySummaryTest, PeriodsCoverTheRangeInclusive) {
    const struct {
        const char *from, *to;
        bool byMonth;
        QStringList first, last;
        int count;
    } cases[] = {
        {"2026-05-10", "2026-06-10", true, {"2026-05"}, {"2026-06"}, 2},  // start month to end month, no more
        {"2026-11-15", "2027-02-01", true, {"2026-11"}, {"2027-02"}, 4},
        {"2026-03-01", "2026-03-31", false, {"2026-03-01"}, {"2026-03-31"}, 31},
        {"2026-03-01", "2026-03-01", false, {"2026-03-01"}, {"2026-03-01"}, 1},
        {"2026-03-02", "2026-03-01", false, {}, {}, 0},
    };
    for (const auto& c : cases) {
        const QStringList p = summaryPeriods({{c.from, c.to}, c.byMonth, {}, {}, {}});
        EXPECT_EQ(p.size(), c.count) << c.from << " " << c.to;
        // On an empty list both slices are empty, so the reversed case also matches its empty
        // first and last.
        EXPECT_EQ(p.mid(0, 1), c.first);
        EXPECT_EQ(p.mid(p.size() - 1), c.last);
    }
}

TEST_F(MoneySummaryTest, DaySummariesOfMoneyInAndOut) {
    const Summary in = run(*db, SummarySide::MoneyIn, {{"2026-04-01", "2026-04-30"}, false, {}, {}, {}});
    // Every day of April has a row, days without documents included (see 2026-04-11 below); the
    // columns are the date heading plus 23 measures.
    EXPECT_EQ(in.grid.rowCount(), 30);
    EXPECT_EQ(in.grid.columns.first(), "收款日期");
    EXPECT_EQ(in.grid.columns.size(), 24);
    EXPECT_EQ(row(in, "2026-04-10"), QStringList({"订单数量=1", "订单合计=79.20", "订单实收=79.20", "花材摆租数量=1",
                                                  "花材摆租合计=30.00", "花材摆租押金=25.00", "花材摆租租金=20.00",
                                                  "往来单位收款数量=1", "往来单位收款金额=120.00"}));
    // O4 sits under its own date, with the 100 collected on 2026-05-02 already counted as received
    // there. The HY2 top-up's zero bonus is hidden because row lists non-zero columns only.
    EXPECT_EQ(row(in, "2026-04-18"), QStringList({"订单数量=1", "订单合计=264.00", "订单实收=100.00", "订单应收=164.00",
                                                  "花材销售数量=1", "花材销售合计=60.00", "花材销售实收=40.00",
                                                  "花材销售应收=20.00", "会员储值数量=1", "会员储值金额=200.00"}));
    EXPECT_EQ(row(in, "2026-04-11"), QStringList());  // a day without documents

    const Summary out = run(*db, SummarySide::MoneyOut, {{"2026-04-10", "2026-04-10"}, false, {}, {}, {}});
    EXPECT_EQ(out.grid.columns.first(), "付款日期");
    EXPECT_EQ(out.grid.columns.size(), 17);
    // The voided expense of the day counts nowhere.
    EXPECT_EQ(row(out, "2026-04-10"), QStringList({"订单退货数量=1", "订单退货金额=80.00"}));
}

TEST_F(MoneySummaryTest, MonthSummariesWithCriteria) {
    const Summary in = run(*db, SummarySide::MoneyIn, {{"2026-03-15", "2026-05-10"}, true, {}, {}, {}});
    EXPECT_EQ(in.grid.labels, QStringList({"2026-03", "2026-04", "2026-05"}));
    EXPECT_EQ(in.grid.columns.first(), "收款月份");
    // The voided order, sale and top-up of May count nowhere; the dates beyond the range's days
    // still belong to its months.
    EXPECT_EQ(row(in, "2026-05"), QStringList({"订单数量=1", "订单合计=60.00", "订单实收=60.00", "应收已收数量=1",
                                               "应收已收金额=100.00"}));
    // March: O1 186 + O2 118 = 304, received 186 + 50 = 236, owed 68.
    EXPECT_EQ(row(in, "2026-03"), QStringList({"订单数量=2", "订单合计=304.00", "订单实收=236.00", "订单应收=68.00",
                                               "会员储值数量=1", "会员储值金额=500.00", "会员赠送金额=50.00"}));

    // Criteria are range, by month, store, handler and warehouse; here only 分店 is fixed. 分店's
    // March loss appears in none of the money-out columns.
    const Summary out = run(*db, SummarySide::MoneyOut, {{"2026-03-01", "2026-05-31"}, true, "分店", {}, {}});
    EXPECT_EQ(row(out, "2026-03"), QStringList({"支出数量=1", "支出金额=300.00", "手续费=1.50", "支出合计=301.50"}));
    EXPECT_EQ(row(out, "2026-05"), QStringList({"花材进货数量=1", "花材进货合计=60.00", "花材进货实付=60.00", "支出数量=1",
                                                "支出金额=80.00", "支出合计=80.00"}));
    // Handler and warehouse: 小王's orders from 总店仓库 (O1 and O3).
    const Summary taker = run(*db, SummarySide::MoneyIn, {{"2026-03-01", "2026-05-31"}, true, {}, "小王", "总店仓库"});
    // 小王's material purchase in 总店仓库 is money out, so it does not appear on this side.
    EXPECT_EQ(row(taker, "2026-03"), QStringList({"订单数量=1", "订单合计=186.00", "订单实收=186.00", "会员储值数量=1",
                                                  "会员储值金额=500.00", "会员赠送金额=50.00"}));
    EXPECT_EQ(row(taker, "2026-05"), QStringList());  // O5 is 小王's, from 分店仓库
}

TEST_F(MoneySummaryTest, FlowPerPeriodForTheChart) {
    const SummaryCriteria months{{"2026-03-01", "2026-05-31"}, true, {}, {}, {}};
    // In: March 186 + 50 orders + 500 top-up; April 79.2 + 100 (O4 as collected since) orders,
    // 40 sale, 25 deposit, 200 top-up, 120 receipt; May 60 order.
    EXPECT_EQ(periodFlow(run(*db, SummarySide::MoneyIn, months)),
              QList<Money>({yuan("736"), yuan("564.2"), yuan("60")}));
    // Out: March 100 purchase + 301.5 expense; April 80 return; May 60 purchase + 200 payment + 80.
    EXPECT_EQ(periodFlow(run(*db, SummarySide::MoneyOut, months)),
              QList<Money>({yuan("401.5"), yuan("80"), yuan("340")}));
}

TEST_F(MoneySummaryTest, ProgressStepsBySourceAndCancelStops) {
    QList<int> steps;
    EXPECT_TRUE(runSummary(*db, SummarySide::MoneyOut, {{"2026-03-01", "2026-03-31"}, false, {}, {}, {}},
                           [&](int done, int total) {
                               steps << done;
                               // The money-out side reports five steps, one per source, and each
                               // callback receives that same total; returning true lets the run go
                               // on.
                               EXPECT_EQ(total, summarySteps(SummarySide::MoneyOut));
                               return true;
                           }));
    EXPECT_EQ(steps, QList<int>({1, 2, 3, 4, 5}));
    int calls = 0;
    EXPECT_FALSE(runSummary(*db, SummarySide::MoneyIn, {{"2026-03-01", "2026-03-31"}, false, {}, {}, {}},
                            [&](int, int) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace fv::reports
