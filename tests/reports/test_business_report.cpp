// The business report over the fixture shop, against the figures worked out by hand from its
// documents (see reports/report_fixture.h).
#include "reports/business_report.h"
#include "reports/report_fixture.h"
#include "support/test_db.h"

namespace fv::reports {
namespace {

using fv::test::yuan;
using S = BusinessSection;

// Each test starts from a fresh database filled with the fixture shop, so no test sees documents
// written by another.
class BusinessReportTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The base set-up runs first; the shop is then written into the database that
        // freshDatabase returns, and the tests read it back through db.
        fv::test::makeReportShop(freshDatabase());
    }
    // A grid as "label: amount amount …" lines.
    static QStringList shown(const ReportGrid& g) {
        // Each row becomes its label followed by its amounts at two decimals, so a whole grid
        // compares as one list; the 会员 order row, for instance, reads total, received and owed as
        // "265.20 265.20 0.00".
        QStringList lines;
        for (int i = 0; i < g.rowCount(); ++i) {
            QStringList amounts;
            for (Money m : g.values[i]) amounts << m.toString2();
            lines << g.labels[i] + ": " + amounts.join(' ');
        }
        return lines;
    }
};

TEST_F(BusinessReportTest, WholeRangeOfAllStores) {
    // Empty store and handler leave those criteria open, so every document dated from 2026-03-01
    // to 2026-05-31 is read.
    const BusinessReport r = businessReport(*db, {{"2026-03-01", "2026-05-31"}, {}, {}});
    // O1 186/186/0 and O3 79.20 paid by card are the members'; O2 118/50/68, O4 264/100/164 after
    // its collection and O5 60 the walk-ins'; O6 is voided.
    EXPECT_EQ(shown(r.grid(S::Orders)), QStringList({"会员: 265.20 265.20 0.00", "散客: 442.00 210.00 232.00"}));
    EXPECT_EQ(shown(r.grid(S::MaterialSales)), QStringList({"喜来酒店: 60.00 40.00 20.00"}));  // the 30 is voided
    // Purchases: 120 + 60 = 180 in total, with 100 + 60 = 160 paid, leaving 20 owed.
    EXPECT_EQ(shown(r.grid(S::MaterialPurchases)), QStringList({"花卉批发: 180.00 160.00 20.00"}));
    EXPECT_EQ(shown(r.grid(S::Loss)), QStringList({"辅料: 2.00", "鲜花: 10.00"}));
    // The voided 50 counts nowhere.
    EXPECT_EQ(shown(r.grid(S::Expenses)), QStringList({"管理费用: 301.50 300.00 1.50", "销售费用: 80.00 80.00 0.00"}));
    // HY1 shows 500 with a 50 bonus because its voided 100 top-up is left out.
    EXPECT_EQ(shown(r.grid(S::TopUps)), QStringList({"HY1: 500.00 50.00", "HY2: 200.00 0.00"}));
    EXPECT_EQ(shown(r.grid(S::Receipts)), QStringList({"喜来酒店: 120.00"}));
    EXPECT_EQ(shown(r.grid(S::Payments)), QStringList({"花卉批发: 200.00"}));
    EXPECT_EQ(shown(r.grid(S::Overflow)), QStringList({"鲜花: 6.00"}));
    EXPECT_EQ(shown(r.grid(S::Returns)), QStringList({"2026-04-10: 80.00"}));
    EXPECT_EQ(shown(r.grid(S::Collections)), QStringList({"2026-05-02: 100.00"}));

    const BusinessTotals& t = r.totals;
    EXPECT_EQ(t.in, yuan("1593.2"));         // 707.2 + 60 + 700 + 120 + 6
    EXPECT_EQ(t.receivedIn, yuan("1341.2"));  // 475.2 + 40 + 700 + 120 + 6
    EXPECT_EQ(t.receivable, yuan("252"));     // 232 + 20
    EXPECT_EQ(t.out, yuan("853.5"));          // 180 + 12 + 381.5 + 200 + 80
    EXPECT_EQ(t.paidOut, yuan("833.5"));      // 160 + 12 + 381.5 + 200 + 80
    EXPECT_EQ(t.payable, yuan("20"));
    // balance is in minus out (1593.2 − 853.5 = 739.7); realBalance is receivedIn minus paidOut
    // (1341.2 − 833.5 = 507.7).
    EXPECT_EQ(t.balance(), yuan("739.7"));
    EXPECT_EQ(t.realBalance(), yuan("507.7"));
    // The 79.20 paid from the card is already inside the members' received amount; cardShareText
    // only reports it as a share.
    EXPECT_EQ(r.fromCard, yuan("79.2"));
    // The rental's 25 deposit is reported here but appears in none of the totals above.
    EXPECT_EQ(r.rentalDeposits, yuan("25"));
    EXPECT_EQ(r.arrangementSales, Money());
    EXPECT_EQ(cardShareText(r), "其中会员卡：79.20");
}

TEST_F(BusinessReportTest, OneStoreOneHandler) {
    // Only 总店 documents handled by 小王 up to April: O1, O3, the HY1 top-up, the purchase, the
    // return, the receipt and the rental.
    const BusinessReport r = businessReport(*db, {{"2026-03-01", "2026-04-30"}, "总店", "小王"});
    EXPECT_EQ(shown(r.grid(S::Orders)), QStringList({"会员: 265.20 265.20 0.00"}));
    EXPECT_EQ(shown(r.grid(S::MaterialPurchases)), QStringList({"花卉批发: 120.00 100.00 20.00"}));
    EXPECT_EQ(shown(r.grid(S::TopUps)), QStringList({"HY1: 500.00 50.00"}));
    for (S empty : {S::MaterialSales, S::Loss, S::Expenses, S::Payments, S::Overflow, S::Collections})
        EXPECT_EQ(r.grid(empty).rowCount(), 0) << r.grid(empty).caption.toStdString();
    const BusinessTotals& t = r.totals;
    EXPECT_EQ(t.in, yuan("885.2"));  // 265.2 + 500 + 120
    EXPECT_EQ(t.receivedIn, yuan("885.2"));
    EXPECT_EQ(t.out, yuan("200"));  // purchase 120 + return 80
    EXPECT_EQ(t.paidOut, yuan("180"));
    EXPECT_EQ(t.payable, yuan("20"));
    // realBalance is 885.2 received in minus 180 paid out (100 for the purchase plus the 80
    // return).
    EXPECT_EQ(t.realBalance(), yuan("705.2"));
    EXPECT_EQ(businessConditionText({{"2026-03-01", "2026-04-30"}, "总店", "小王"}),
              "营业日期：2026-03-01 至 2026-04-30,门店名称：总店,接单经办人：小王");
}

TEST_F(BusinessReportTest, RangeWithoutDataGivesEmptyGridsAndZeroTotals) {
    // A single day with no documents: every section's grid is empty, so in and balance both come
    // out zero.
    const BusinessReport r = businessReport(*db, {{"2026-06-01", "2026-06-01"}, {}, {}});
    for (const ReportGrid& g : r.grids) EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(r.totals.in, Money());
    EXPECT_EQ(r.totals.balance(), Money());
}

}  // namespace
}  // namespace fv::reports
