// The integrity check: a shop after a seeded mix of the program's real writes has nothing to
// find; each kind of damage done on purpose afterwards is found, once, and named.
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/startup/checks/integrity_checks.h"
#include "app/startup/maintenance.h"
#include "members/introducers.h"
#include "members/points_exchange.h"
#include "reliability/shop_writes.h"
#include "support/test_db.h"

using namespace fv;

namespace {

// One kind of damage: a label, the SQL that does it, a text the report must contain, and how many
// findings the check must count.
struct Damage {
    const char* what;
    const char* sql;
    const char* finding;  // a text of the finding's line
    // An exact count, because one damage can upset more than one balance.
    int findings;
};

// Each test starts from a fresh database with a shop made by makeShop and 300 random writes. The
// fixed seed makes the mix the same on every run, so a failure repeats.
class IntegrityCheck : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        shop = test::makeShop(*db);
        std::mt19937 random(20260520);
        for (int i = 0; i < 300; ++i) test::randomWrite(*db, shop, random);
    }
    // Runs checkDatabase with its report going into report and returns the number of findings. The
    // flush puts all text written through the stream into the string before the caller reads it.
    int check(QString& report) {
        QTextStream out(&report);
        const int findings = checkDatabase(*db, out);
        out.flush();
        return findings;
    }
    // Reads the first value of a query as an int, for the counts below.
    int rows(const char* sql) { return db->scalar(sql).toInt(); }

    test::Shop shop;
};

TEST_F(IntegrityCheck, RealWritesLeaveNothingToFind) {
    // The mix did each kind of write, voids included, so the check had something to account for.
    EXPECT_GT(rows("SELECT COUNT(*) FROM UOrder WHERE theDel = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UOrder WHERE theDel = '否' AND theKC = '是' AND theState = '已送'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UO_YS"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UO_TH WHERE theKC = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UO_SK WHERE theType = '会员卡'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM HC_In WHERE theDel = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM HC_In WHERE theKC = '否'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM HC_BZ WHERE theDel = '是' AND theKC = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM HC_BZ WHERE theDel = '否' AND theKC = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM HC_BZ WHERE theDel = '否' AND theState = '回收'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM SP_ZZ WHERE theDel = '是' AND theKC = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM SP_ZZ WHERE theDel = '否' AND theKC = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UA_In"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UA_Out"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UAddMeony WHERE theDel = '是'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UOut WHERE theDel = '否'"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM UOut WHERE theDel = '是'"), 0);
    EXPECT_GT(rows("SELECT (SELECT COUNT(*) FROM HC_XS WHERE theKC = '是') + (SELECT COUNT(*) FROM HC_DB WHERE theKC = '是') + "
                   "(SELECT COUNT(*) FROM HC_BS WHERE theKC = '是') + (SELECT COUNT(*) FROM HC_BY WHERE theKC = '是')"),
              0);
    EXPECT_GT(rows("SELECT (SELECT COUNT(*) FROM HC_XS WHERE theDel = '是') + (SELECT COUNT(*) FROM HC_DB WHERE theDel = '是') + "
                   "(SELECT COUNT(*) FROM HC_BS WHERE theDel = '是') + (SELECT COUNT(*) FROM HC_BY WHERE theDel = '是')"),
              0);
    EXPECT_GT(rows("SELECT (SELECT COUNT(*) FROM SP_JH WHERE theDel = '否') + (SELECT COUNT(*) FROM SP_XS WHERE theDel = '否') + "
                   "(SELECT COUNT(*) FROM SP_DB WHERE theKC = '是')"),
              0);
    EXPECT_GT(rows("SELECT (SELECT COUNT(*) FROM SP_JH WHERE theDel = '是') + (SELECT COUNT(*) FROM SP_XS WHERE theDel = '是') + "
                   "(SELECT COUNT(*) FROM SP_DB WHERE theDel = '是') + (SELECT COUNT(*) FROM SP_BS WHERE theDel = '是') + "
                   "(SELECT COUNT(*) FROM SP_BY WHERE theDel = '是')"),
              0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM SP_BS_HC"), 0);
    QString report;
    EXPECT_EQ(check(report), 0) << report.toStdString();
    // An empty report shows that the check prints nothing at all when there is nothing to find,
    // not even a summary line.
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

// Points exchanges and introducer rewards, with their voids and withdrawals, stay explained: the
// points by the journal, the stored value by the live introducer records.
TEST_F(IntegrityCheck, ExchangesAndIntroducerRewardsLeaveNothingToFind) {
    const Actor& clerk = test::ShopClerk;
    // A second member is added straight into the database to be the one introduced; insert returns
    // its new CID.
    const qint64 introduced = db->insert(
        "INSERT INTO BCustom (CNum, CName, theType, theDel, AMoney, theJF, theZK, theJFType) "
        "VALUES ('HY9', '李四', '会员', '否', 0, 0, 100, 10)",
        {}, "CID");
    // The first reward is recorded and then withdrawn, and a second one with the money changed to
    // 20.5 stays live. Of two identical exchanges of 5.25 points, the first is voided. The
    // ASSERT_FALSE on withdrawIntroducer and voidExchange shows that both return a false value on
    // success.
    members::RewardEntry reward{introduced, shop.member, "30", "12.5", "小王", "小王", ""};
    const members::RewardSaved withdrawn = members::recordIntroducer(*db, reward, clerk);
    ASSERT_FALSE(withdrawn.problem) << withdrawn.problem.message.toStdString();
    ASSERT_FALSE(members::withdrawIntroducer(*db, withdrawn.id, clerk));
    reward.money = "20.5";
    ASSERT_FALSE(members::recordIntroducer(*db, reward, clerk).problem);
    const members::ExchangeEntry exchange{shop.member, "5.25", "礼品", "", "", "小王"};
    const members::ExchangeSaved voided = members::exchangePoints(*db, exchange, clerk);
    ASSERT_FALSE(voided.problem) << voided.problem.message.toStdString();
    ASSERT_FALSE(members::exchangePoints(*db, exchange, clerk).problem);
    ASSERT_FALSE(members::voidExchange(*db, voided.id, clerk));
    // A withdrawn reward and a voided exchange must leave the points and the stored value
    // explained, so nothing is found.
    QString report;
    EXPECT_EQ(check(report), 0) << report.toStdString();
}

TEST(EngineCheck, ReportsADamagedPageOfAnSqliteFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("damaged.ehb");
    {
        Db db = Db::openSqlite(file);
        // 2000 rows with 100 random bytes each fill many pages, so the table reaches well past its
        // third page.
        db.run("CREATE TABLE t (a INTEGER, b BLOB)");
        db.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
               "INSERT INTO t SELECT i, randomblob(100) FROM n");
        // The checkpoint moves everything from the write-ahead log into the main file and empties
        // the log. The bytes overwritten below are therefore the ones the engine reads.
        db.run("PRAGMA wal_checkpoint(TRUNCATE)");
        QString report;
        QTextStream out(&report);
        // Before the damage, the full engine check finds nothing.
        EXPECT_EQ(checks::checkEngine(db, out, true), 0) << report.toStdString();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(2 * 4096);  // the header of the table's third page
    f.write(QByteArray(8, '\0'));
    f.close();
    // Both the quick and the full engine check must report the damage, with a report that begins
    // with 数据库文件损坏 (database file damaged).
    for (const bool full : {false, true}) {
        Db db = Db::openSqlite(file);
        QString report;
        QTextStream out(&report);
        EXPECT_GT(checks::checkEngine(db, out, full), 0) << "full " << full;
        out.flush();
        EXPECT_TRUE(report.startsWith("数据库文件损坏：")) << report.toStdString();
    }
}

// Uses the same shop setup as IntegrityCheck, with one Damage per test.
class DamagedShop : public IntegrityCheck, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedShop, IsFoundAndNamed) {
    const Damage& d = GetParam();
    // Each damage must change at least one row, so a query that matched nothing cannot pass
    // unnoticed.
    ASSERT_GT(db->run(QString::fromUtf8(d.sql)), 0) << "the damage changed nothing";
    QString report;
    // The count must match exactly, and the report must contain the case's finding text.
    EXPECT_EQ(check(report), d.findings) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8(d.finding))) << report.toStdString();
}

// The newest receipt of a live order, and the newest live purchase.
#define LIVE_RECEIPT "(SELECT MAX(k.ID) FROM UO_SK k JOIN UOrder o ON o.theNum = k.theNum WHERE o.theDel = '否')"

// The undamaged mix has nothing to find, so each count covers only what its SQL causes. Repointing
// a receipt's ledger row to 0 gives two findings: the receipt lacks its row, and the row names no
// receipt. The 64-bit cases show amounts read as ten-thousandths of a yuan, so adding 10000 adds
// one yuan. 9223372036854775807 reads as 922337203685477.5807 and is shown as 922337203685477.58.
// Two such order totals add to 18446744073709551614, whose leading digits are the text sought.
const Damage Damages[] = {
    {"a receipt's ledger row deleted", "DELETE FROM UAList WHERE SKID = " LIVE_RECEIPT, "收款与资金台账不符", 1},
    {"a receipt's ledger row booking no receipt", "UPDATE UAList SET SKID = 0 WHERE SKID = " LIVE_RECEIPT,
     "资金台账记录没有对应的收款", 2},
    {"a ledger row of a document that does not exist",
     "INSERT INTO UAList (theT, theNum, InMoney, OutMoney, SKID) VALUES ('UA_Out', '991231-999', 0, 10000, 0)",
     "资金台账记录没有有效单据", 1},
    {"a purchase's ledger row changed",
     "UPDATE UAList SET OutMoney = OutMoney + 10000 WHERE ID = (SELECT MAX(ID) FROM UAList WHERE theT = 'HC_In')",
     "单据金额与资金台账不符", 1},
    {"a live expense's ledger row deleted", "DELETE FROM UAList WHERE theT = 'UOut'", "单据金额与资金台账不符：UOut", 1},
    {"a live expense's total changed", "UPDATE UOut SET theSum = theSum + 10000 WHERE theDel = '否'",
     "单据金额与资金台账不符：UOut", 1},
    {"a voided expense keeping a ledger row",
     "INSERT INTO UAList (theT, theNum, InMoney, OutMoney, SKID) SELECT 'UOut', theNum, 0, theSum, 0 FROM UOut "
     "WHERE theDel = '是'", "资金台账记录没有有效单据：台账 ID", 1},
    {"a voided rental's deposit left in the ledger",
     "INSERT INTO UAList (theT, theNum, InMoney, OutMoney, SKID) SELECT 'HC_BZ', theNum, theYJ, 0, 0 FROM HC_BZ "
     "WHERE ID = (SELECT MAX(ID) FROM HC_BZ WHERE theDel = '是')",
     "资金台账记录没有有效单据", 1},
    {"a live rental's record of what is out flipped",
     "UPDATE HC_BZ SET theKC = CASE theKC WHEN '是' THEN '否' ELSE '是' END "
     "WHERE ID = (SELECT MAX(ID) FROM HC_BZ WHERE theDel = '否')",
     "库存不符", 1},
    {"a stock count off by one",
     "UPDATE HCKC SET HCCount = HCCount + 1 WHERE HCID = (SELECT MIN(ID) FROM BHC) AND HName = '总店仓库'",
     "库存不符", 1},
    {"a stock change without its journal row", "DELETE FROM KC_JL WHERE theKind = '花艺'", "库存不符", 1},
    {"a duplicate number", "INSERT INTO UAddMeony (CID, theNum, AMoney, ZMoney, theDel) "
                           "SELECT CID, theNum, AMoney, ZMoney, '是' FROM UAddMeony WHERE ID = (SELECT MIN(ID) FROM UAddMeony)",
     "单据编号重复", 1},
    {"a member's total changed", "UPDATE BCustom SET theMoney = theMoney + 10000 WHERE CNum = 'HY1'", "会员消费不符", 1},
    {"a member's order count changed", "UPDATE BCustom SET theCount = theCount - 1 WHERE CNum = 'HY1'", "会员消费不符", 1},
    {"a member's points changed", "UPDATE BCustom SET theJF = theJF + 0.5 WHERE CNum = 'HY1'", "会员积分不符", 1},
    {"a member's stored value changed", "UPDATE BCustom SET AMoney = AMoney - 10000 WHERE CNum = 'HY1'", "储值余额不符", 1},
    {"a supplier's payable changed", "UPDATE Units SET theYF = theYF + 10000 WHERE UName = '花卉批发'", "应付", 1},
    {"a customer's receivable changed", "UPDATE Units SET theYS = theYS - 10000 WHERE UName = '喜来酒店'", "应收", 1},
    {"an issued line of a stock-taking order marked not issued", "UPDATE UO_Bill SET theCK = '否' WHERE ID = "
     "(SELECT MAX(b.ID) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum WHERE o.theDel = '否' AND o.theKC = '是' "
     "AND b.theCK = '是')", "库存不符", 1},
    // Terms outside their rules, wherever they are stored.
    {"a member's discount above 100", "UPDATE BCustom SET theZK = 150 WHERE CNum = 'HY1'", "折扣超出范围：会员 HY1", 1},
    {"a member's points ratio 0", "UPDATE BCustom SET theJFType = 0 WHERE CNum = 'HY1'", "积分比例超出范围：会员 HY1", 1},
    {"the shop's default discount above 100", "UPDATE BDept SET theZK = 150 WHERE ID = 1",
     "新会员或散客默认折扣 150", 1},
    // Huge amounts: sums past 64 bits are read exactly, neither wrapped nor stopping the check.
    {"two orders of a member whose totals pass 64 bits together",
     "UPDATE UOrder SET MHJ = 9223372036854775807 WHERE ID IN (SELECT ID FROM UOrder WHERE theDel = '否' AND CID = "
     "(SELECT CID FROM BCustom WHERE CNum = 'HY1') ORDER BY ID LIMIT 2)",
     "、184467440737", 1},  // the count of live orders after the mix differs by engine
    {"a stored value at the 64-bit edge", "UPDATE BCustom SET AMoney = 9223372036854775807 WHERE CNum = 'HY1'",
     "账户余额 922337203685477.58", 1},
};

// Cases are named case0, case1 and so on by index, because the labels hold spaces, which gtest
// test names cannot.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedShop, ::testing::ValuesIn(Damages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return "case" + std::to_string(info.index); });

// Lets gtest show a case by its label, rather than its raw bytes, in failure messages.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

}  // namespace
