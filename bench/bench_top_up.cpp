// Speed of stored value on a shop of 1,000,000 persons (bench::addShopPersons, a third of them
// members) with 2,000,000 top-ups spread over the members and the ten years before the work day,
// each balance equal to its member's top-ups, on SQLite:
// - TopUp/1: one top-up of a member, with its row, its document number, its money-ledger row and
//   the balance, committed durably (WAL, the program's synchronous setting). Goal: under 2 ms.
//   TopUp/0 runs the same with synchronous OFF: without the disk's flush, what remains is the
//   code's own cost (the flush alone is what bench_data_layer's PostingSideBySide shows).
// - BalanceCheck: recomputing every balance from the records and listing the differences.
//   Goal: under 5 s. The label gives the mismatches found (0: the top-ups stayed consistent).
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <random>

#include "data/transaction.h"
#include "members/stored_value.h"
#include "support/large_db.h"
#include "support/shop_actions.h"

using namespace fv;

namespace {

constexpr int Persons = 1000000;
constexpr int TopUps = 2000000;
const QDate WorkDay(2026, 12, 13);
const Actor Clerk{WorkDay.toString(Qt::ISODate), "系统管理员", "总店"};

struct Shop {
    Db db;
    QList<qint64> members;
};

// Top-ups of random members, a day's rows numbered as the shop numbers them.
void addTopUps(Db& db, const QList<qint64>& members) {
    std::mt19937 random(11);
    std::uniform_int_distribution<qsizetype> member(0, members.size() - 1);
    std::uniform_int_distribution<int> hundreds(1, 20);
    const int days = 3650;
    Transaction tx(db);
    for (int i = 0; i < TopUps; ++i) {
        const int dayIndex = int(qint64(i) * days / TopUps);
        const QString day = WorkDay.addDays(dayIndex - days).toString(Qt::ISODate);
        const int counter = i - int(qint64(dayIndex) * TopUps / days) + 1;
        const QString number = QDate::fromString(day, Qt::ISODate).toString("yyMMdd") + "-" +
                               QString::number(counter).rightJustified(3, u'0');
        db.run("INSERT INTO UAddMeony (theDate, myDate, CID, AMoney, ZMoney, ZType, UName, Remark, theCount, MDName, "
               "theNum, theDel, ACName) VALUES (?, ?, ?, ?, ?, '现金', '小李', '', 0, '总店', ?, '否', '')",
               {day, day, members[member(random)], Money::yuan(100 * hundreds(random)).toVariant(),
                Money::yuan(i % 5 == 0 ? 50 : 0).toVariant(), number});
    }
    db.run("UPDATE BCustom SET AMoney = COALESCE((SELECT SUM(t.AMoney + t.ZMoney) FROM UAddMeony t "
           "WHERE t.CID = BCustom.CID AND t.theDel = '否'), 0)");
    tx.commit();
}

Shop& shop() {
    static Shop s = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/stored_value.ehb");
        bench::addShopPersons(d, Persons, WorkDay);
        QList<qint64> members;
        QSqlQuery q = d.exec("SELECT CID FROM BCustom WHERE theType = '会员' AND theDel = '否'");
        while (q.next()) members << q.value(0).toLongLong();
        q.finish();
        addTopUps(d, members);
        d.exec("ANALYZE");
        return Shop{std::move(d), members};
    }();
    return s;
}

void TopUp(benchmark::State& state) {
    Shop& s = shop();
    std::mt19937 random(5);
    std::uniform_int_distribution<qsizetype> member(0, s.members.size() - 1);
    const QVariant synchronous = s.db.scalar("PRAGMA synchronous");
    if (state.range(0) == 0) s.db.exec("PRAGMA synchronous = OFF");
    for (auto _ : state) {
        const members::TopUpSaved saved = members::topUp(s.db, bench::topUpOf(s.members[member(random)]), Clerk);
        if (saved.problem) state.SkipWithError(saved.problem.message.toStdString().c_str());
    }
    state.SetLabel(QString("synchronous=%1").arg(s.db.scalar("PRAGMA synchronous").toInt()).toStdString());
    s.db.exec("PRAGMA synchronous = " + QString::number(synchronous.toInt()));
}
BENCHMARK(TopUp)->ArgName("durable")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BalanceCheck(benchmark::State& state) {
    Shop& s = shop();
    qsizetype mismatches = 0;
    for (auto _ : state) mismatches = members::checkBalances(s.db).size();
    state.SetLabel(QString("%1 mismatches").arg(mismatches).toStdString());
}
BENCHMARK(BalanceCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
