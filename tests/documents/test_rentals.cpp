// Material rentals: the save in each state, the 已摆 and 回收 actions and the void, against
// stock, the document's record of what is out, the money ledger and the partner balances; the
// checks; a failure at any statement; two workstations acting on one rental at once.
#include <QSqlQuery>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "data/money.h"
#include "documents/document_states.h"
#include "documents/documents.h"
#include "stock/stock_ledger.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::documents;

namespace {

const Actor Clerk{"2026-03-15", "小张", "总店"};
// Later's work date differs from Clerk's, so the header checks can show which actor's date a step
// records.
const Actor Later{"2026-04-02", "小李", "总店"};
const QString Warehouse = "总店仓库";
const int OnHand = 30;  // roses in the warehouse before each rental
const int Rented = 10;  // roses on the rental

using fv::test::yuan;

// Finds a rental state action by its name. An unknown name throws, which fails the test instead of
// running a wrong action.
const StateAction& action(const QString& name) {
    for (const StateAction& a : materialRental().states->actions)
        if (a.name == name) return a;
    throw std::logic_error("no such action");
}

// Each test starts fresh with one customer whose balances are zero and 30 roses at cost 1.8 and
// price 3.
class RentalsTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // theYS and theYF start at zero, and expectBooks demands that they stay at "0/0". No
        // rental step may touch the partner's balances.
        customer = db->insert("INSERT INTO Units (UName, MDName, theDel, theYS, theYF) VALUES ('喜来酒店', '总店', '否', 0, 0)",
                              {});
        rose = db->insert("INSERT INTO BHC (theNum, theName, theUnit, theJJ, theFJ, theDel, theState) "
                          "VALUES ('1001', '红玫瑰', '支', ?, ?, '否', '启用')",
                          {yuan("1.8").toVariant(), yuan("3").toVariant()});
        stock::HCKC_Up(*db, rose, OnHand, Warehouse);
    }
    // 10 roses at 3: 合计 30, the deposit 30 and a rent of 5.
    Document rental(const QString& state) const {
        // The deposit goes where a purchase keeps the paid amount. The state is set by the caller,
        // and until is stored as HSDate.
        Document d{"2026-03-14", customer, "30", "现金", "小王", Warehouse, "大堂", {{rose, Rented, yuan("3"), yuan("30"), ""}}};
        d.state = state, d.rent = "5", d.until = "2026-04-14";
        return d;
    }
    qint64 onHand() { return stock::onHand(*db, stock::StockKind::Material, rose, Warehouse); }
    // State, record of what is out, voided, placement and recovery dates.
    QStringList header(qint64 id) {
        QStringList row;
        for (const QVariant& v : db->firstRow("SELECT theState, theKC, theDel, BZDate, HSDate FROM HC_BZ WHERE ID = ?", {id}))
            row << v.toString();
        return row;
    }
    // Stock, ledger, journal and partner balances as a live or voided rental must leave them.
    void expectBooks(qint64 id, const QString& number) {
        // live means not voided, and out means live with theKC set. Worked: an out rental leaves
        // 30 − 10 = 20 on hand.
        const QStringList h = header(id);
        const bool live = h.value(2) == "否";
        const bool out = live && h.value(1) == "是";
        EXPECT_EQ(onHand(), OnHand - (out ? Rented : 0)) << "the stock is what the rental's record says is out";
        // The deposit is compared with its raw integer as text, since column() returns the stored
        // value. A voided rental must leave no row.
        EXPECT_EQ(db->column("SELECT InMoney FROM UAList WHERE theT = 'HC_BZ' AND theNum = ?", {number}),
                  live ? QStringList{QString::number(yuan("30").raw())} : QStringList{})
            << "the deposit is money in while the rental lives";
        // KC_JL must stay empty through every save, action and void.
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM KC_JL").toInt(), 0);
        EXPECT_EQ(db->column("SELECT theYS || '/' || theYF FROM Units WHERE ID = ?", {customer}), QStringList{"0/0"});
    }

    qint64 customer = 0, rose = 0;
};

TEST_F(RentalsTest, EachPathMovesStockOnceAndItsVoidReversesWhatIsOut) {
    struct Step {
        const char* what;  // an action's name, or "注销"
        int onHand;        // roses in the warehouse after it
    };
    struct Case {
        const char* savedAs;
        bool stockAtSave;
        int onHandAfterSave;
        std::vector<Step> steps;
        const char* finalState;
    };
    // Each case lists the stock after the save and after each step, then the state the rental must
    // end in. For example, saving as 未摆 and then placing it drops the stock to 20, and taking it
    // back restores 30.
    const Case cases[] = {
        {"未摆", true, 30, {{"已摆", 20}, {"回收", 30}}, "回收"},
        {"未摆", true, 30, {{"已摆", 20}, {"回收", 30}, {"注销", 30}}, "回收"},  // back already: the void moves none
        {"未摆", true, 30, {{"注销", 30}}, "未摆"},
        {"未摆", true, 30, {{"已摆", 20}, {"注销", 30}}, "已摆"},  // out: the void brings them back once
        {"已摆", true, 20, {{"注销", 30}}, "已摆"},
        {"已摆", true, 20, {{"回收", 30}, {"注销", 30}}, "回收"},
        {"已摆", false, 30, {{"回收", 30}, {"注销", 30}}, "回收"},  // never lowered: 回收 raises nothing
        {"未摆", false, 30, {{"已摆", 20}, {"回收", 30}}, "回收"},  // the actions do not ask the switch
        {"回收", true, 30, {{"注销", 30}}, "回收"},
    };
    // The cases share one database. Each one voids its rental at the end, so the next case begins
    // with 30 on hand.
    for (const Case& c : cases) {
        std::string trace = std::string(c.savedAs) + (c.stockAtSave ? "" : " (no stock kept)");
        for (const Step& s : c.steps) trace += std::string(" → ") + s.what;
        SCOPED_TRACE(trace);
        const SaveResult saved = saveDocument(*db, materialRental(), rental(c.savedAs), c.stockAtSave, Clerk);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        EXPECT_EQ(onHand(), c.onHandAfterSave);
        expectBooks(saved.id, saved.number);
        EXPECT_TRUE(db->column("SELECT theT || '|' || theNum || '|' || theName || '|' || Remark FROM UAList WHERE theNum = ?",
                               {saved.number})
                        .contains("HC_BZ|" + saved.number + "|现金|花材摆租录入，单号：" + saved.number));
        for (const Step& s : c.steps) {
            if (QString(s.what) == "注销") {
                ASSERT_FALSE(voidDocument(*db, materialRental(), saved.id));
            } else {
                // Steps run as Later. The first test only checks the outcome; the save test checks
                // the dates each step writes.
                const StateActionOutcome o = applyStateAction(*db, materialRental(), action(s.what), saved.id, Later);
                ASSERT_FALSE(o.problem) << o.problem.message.toStdString();
                EXPECT_EQ(o.result, StateActionResult::Done);
            }
            EXPECT_EQ(onHand(), s.onHand) << "after " << s.what;
            // After every step, stock and ledger must agree with the header's own record of what
            // is out.
            expectBooks(saved.id, saved.number);
        }
        EXPECT_EQ(header(saved.id).value(0), c.finalState);
        // Every further action and void of the finished rental changes nothing.
        const QStringList done = header(saved.id);
        const qint64 stock = onHand();
        // A voided rental refuses both actions. A live one refuses any action whose from state
        // differs from its own; an action still allowed from its state is skipped here.
        for (const char* name : {"已摆", "回收"}) {
            const StateActionOutcome o = applyStateAction(*db, materialRental(), action(name), saved.id, Later);
            if (done.value(2) == "是") EXPECT_EQ(o.problem.message, "花材摆租 已注销！");
            else if (done.value(0) != action(name).from) EXPECT_EQ(o.result, StateActionResult::NotInState);
            else continue;
            EXPECT_EQ(header(saved.id), done);
            EXPECT_EQ(onHand(), stock);
        }
        if (done.value(2) == "是") EXPECT_EQ(voidDocument(*db, materialRental(), saved.id).message, "花材摆租 已注销！");
        // A rental still live is voided here, so stock returns to 30 for the next case.
        if (done.value(2) != "是") ASSERT_FALSE(voidDocument(*db, materialRental(), saved.id));  // for the next case
        EXPECT_EQ(onHand(), OnHand);
    }
}

TEST_F(RentalsTest, SaveWritesTheRentalAsEnteredAndTheActionsDateTheirStep) {
    const SaveResult saved = saveDocument(*db, materialRental(), rental("未摆"), true, Clerk);
    ASSERT_FALSE(saved.problem);
    EXPECT_TRUE(saved.number.startsWith("260315-"));
    // Indices 4 to 10 are text fields; the first four are money and the customer's ID.
    QSqlQuery h = db->exec("SELECT theHJ, theYJ, theZJ, CID, WName, theJSR, ACName, Remark, UName, MDName, theDate "
                           "FROM HC_BZ WHERE ID = ?",
                           {saved.id});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(Money::fromVariant(h.value(0)), yuan("30"));
    EXPECT_EQ(Money::fromVariant(h.value(1)), yuan("30"));
    EXPECT_EQ(Money::fromVariant(h.value(2)), yuan("5"));
    EXPECT_EQ(h.value(3).toLongLong(), customer);
    QStringList texts;
    for (int i = 4; i <= 10; ++i) texts << h.value(i).toString();
    // UName and MDName come from Clerk. theDate is Clerk's work date, while BZDate keeps the
    // document's 2026-03-14.
    EXPECT_EQ(texts, QStringList({Warehouse, "小王", "现金", "大堂", "小张", "总店", "2026-03-15"}));
    // A rental saved as 未摆 has nothing out, so theKC stays 否 even with the stock switch on.
    EXPECT_EQ(header(saved.id), QStringList({"未摆", "否", "否", "2026-03-14", "2026-04-14"}));
    EXPECT_EQ(db->column("SELECT HCID || ':' || HCCount || ':' || theBH FROM HC_BZ_List WHERE theNum = ?", {saved.number}),
              QStringList({QString("%1:10:1").arg(rose)}));
    // Rentals leave theFJ at 3, as they leave theJJ.
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT theFJ FROM BHC WHERE ID = ?", {rose})), yuan("3"))
        << "no price changes";

    applyStateAction(*db, materialRental(), action("已摆"), saved.id, Later);
    // Placing it sets theKC and replaces BZDate with the acting Later's work date.
    EXPECT_EQ(header(saved.id), QStringList({"已摆", "是", "否", "2026-04-02", "2026-04-14"}));
    applyStateAction(*db, materialRental(), action("回收"), saved.id, Clerk);
    // Taking it back with Clerk sets HSDate to 2026-03-15, which is before BZDate. The step takes
    // the actor's date as it is.
    EXPECT_EQ(header(saved.id), QStringList({"回收", "否", "否", "2026-04-02", "2026-03-15"}));
}

TEST_F(RentalsTest, ChecksRefuseInTheirOrderAndWriteNothing) {
    struct Case {
        std::function<void(Document&)> change;
        const char* message;
        const char* field;
    };
    // Each case breaks two fields, so the refusal shows the order of the checks: partner, lines,
    // state, deposit, rent, method, handler, warehouse.
    const Case cases[] = {
        {[](Document& d) { d.partner = 0, d.state.clear(); }, "客户名称 不能为空！请重新选择", "CID"},
        {[](Document& d) { d.lines.clear(), d.state.clear(); }, "花材明细 不能为空！请重新选择", "lines"},
        {[](Document& d) { d.state.clear(), d.paid.clear(); }, "请选择 摆租状态！", "theState"},
        {[](Document& d) { d.paid = "0.", d.rent.clear(); }, "押金 不能为空，请重新录入！", "theMoney"},
        {[](Document& d) { d.rent = ".0", d.method.clear(); }, "租金 不能为空，请重新录入！", "theZJ"},
        {[](Document& d) { d.method.clear(), d.handler.clear(); }, "请选择 收款方式！", "ACName"},
        {[](Document& d) { d.handler.clear(), d.warehouse.clear(); }, "请选择 经手人！", "theJSR"},
        {[](Document& d) { d.warehouse.clear(); }, "请选择 仓库名称！", "WName"},
    };
    for (const Case& c : cases) {
        Document d = rental("已摆");
        c.change(d);
        const SaveResult r = saveDocument(*db, materialRental(), d, true, Clerk);
        EXPECT_EQ(r.problem.message, c.message);
        EXPECT_EQ(r.problem.field, c.field);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HC_BZ").toInt() + db->scalar("SELECT COUNT(*) FROM HC_BZ_List").toInt(), 0);
    EXPECT_EQ(onHand(), OnHand);
    // A deposit and rent of "0" both save.
    Document free = rental("已摆");
    free.paid = "0", free.rent = "0";
    EXPECT_FALSE(saveDocument(*db, materialRental(), free, true, Clerk).problem) << "a rental without deposit or rent";
    // Saving a rental never asks a question first.
    EXPECT_EQ(questionBeforeSave(materialRental(), rental("未摆")), "");
}

TEST_F(RentalsTest, AFailureAtAnyStatementOfASaveActionOrVoidWritesNothing) {
    // The three rentals are saved up front as 未摆, 已摆 and 已摆, one for each action run under
    // failure.
    const qint64 toPlace = saveDocument(*db, materialRental(), rental("未摆"), true, Clerk).id;
    const qint64 toTakeBack = saveDocument(*db, materialRental(), rental("已摆"), true, Clerk).id;
    const qint64 toVoid = saveDocument(*db, materialRental(), rental("已摆"), true, Clerk).id;
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"HC_BZ_List", "UAList", "SNumber"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        // The header state joins number, state, theKC, theDel and both dates, so any partly
        // written step shows up.
        s << db->column("SELECT theNum || theState || theKC || theDel || BZDate || HSDate FROM HC_BZ ORDER BY ID");
        s << db->column("SELECT HCID || ':' || HCCount FROM HCKC ORDER BY HCID");
        return s;
    };
    const std::function<Problem()> actions[] = {
        [&] { return saveDocument(*db, materialRental(), rental("已摆"), true, Clerk).problem; },
        [&] { return applyStateAction(*db, materialRental(), action("已摆"), toPlace, Later).problem; },
        [&] { return applyStateAction(*db, materialRental(), action("回收"), toTakeBack, Later).problem; },
        [&] { return voidDocument(*db, materialRental(), toVoid); },
    };
    for (const auto& act : actions) {
        const QStringList before = snapshot();
        Problem p;
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = act(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; }, 100);
        EXPECT_FALSE(p) << p.message.toStdString();
        EXPECT_NE(snapshot(), before);
        // Each action must span at least three statements to be failed.
        EXPECT_GE(failures, 3);
    }
}

// Two workstations act on one rental at the same moment: each action reads the other's result,
// so the goods move once.
TEST_F(RentalsTest, TwoWorkstationsActingOnOneRentalMoveItsStockOnce) {
    struct Race {
        const char* savedAs;
        std::function<Problem(Db&, qint64)> first, second;
        int onHand;  // after both
    };
    // act(name) makes a client that runs the named action on its own connection as Later.
    const auto act = [](const char* name) {
        return [name](Db& own, qint64 id) { return applyStateAction(own, materialRental(), action(name), id, Later).problem; };
    };
    const auto voiding = [](Db& own, qint64 id) { return voidDocument(own, materialRental(), id); };
    // In the first race, taking back and voiding an out rental returns the roses once, whichever
    // runs first. In the second, two placements lower the stock once.
    const Race races[] = {
        {"已摆", act("回收"), voiding, OnHand},  // back once, whichever comes first
        {"未摆", act("已摆"), act("已摆"), OnHand - Rented},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.savedAs);
        const SaveResult saved = saveDocument(*db, materialRental(), rental(race.savedAs), true, Clerk);
        ASSERT_FALSE(saved.problem);
        // The latch holds both threads until each has its own connection, so the two actions start
        // together.
        std::latch start(2);
        QString errors;
        std::mutex errorLock;
        // Each thread opens its own Db. Only a thrown DbError counts as an error; a returned
        // refusal is ignored.
        const auto client = [&](const std::function<Problem(Db&, qint64)>& work) {
            try {
                Db own = connect();
                start.arrive_and_wait();
                work(own, saved.id);  // a refusal (voided meanwhile) is an answer, not an error
            } catch (const DbError& e) {
                std::lock_guard guard(errorLock);
                errors += e.message();
            }
        };
        std::thread a(client, race.first), b(client, race.second);
        a.join();
        b.join();
        EXPECT_EQ(errors, "");
        EXPECT_EQ(onHand(), race.onHand);
        expectBooks(saved.id, saved.number);
        // In the first race the rental may already be voided, and this refusal is ignored too.
        // Either way the stock must end at 30.
        voidDocument(*db, materialRental(), saved.id);
        EXPECT_EQ(onHand(), OnHand);
    }
}

}  // namespace
