// Speed of expenses on a shop with 1,000,000 of them (three stores, the 1,095 days up to the work
// day, one in twenty voided, each live one with its ledger row), on SQLite:
// - SaveExpense: one expense with its ledger row and its number, committed durably.
// - VoidExpense: one live expense marked voided and its ledger row removed, committed durably.
// - StoreYearByType: what the order report's 支出 reads, the live expenses of one store's year
//   summed by type. The label shows SQLite's plan.
// - ManageListFirstPage / ManageListTotals: 支出管理's first screenful (256 rows, newest first)
//   and its totals line over one store's month, the list's default date range. Plans in labels.
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "data/transaction.h"
#include "funds/expenses.h"
#include "funds/posting_kinds.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int Expenses = 1000000;
constexpr int Days = 1095;
const QDate WorkDay(2026, 12, 13);
const Actor Clerk{WorkDay.toString(Qt::ISODate), "系统管理员", "总店"};
const QString Stores[] = {"总店", "分店", "东门店"};
const QString Types[][2] = {{"管理费用", "工资"}, {"管理费用", "房租"}, {"管理费用", "水费"},
                            {"销售费用", "广告费"}, {"成本费用", "进货费"}, {"其它费用", "其它费用"}};

// Expenses in date order, a day's numbered as the shop numbers them, with the ledger rows of the
// live ones.
void addExpenses(Db& db) {
    const int perDay = (Expenses + Days - 1) / Days;
    Transaction tx(db);
    QSqlQuery out(db.handle()), ledger(db.handle());
    out.prepare("INSERT INTO UOut (theDate, myDate, theNum, OutType, theMX, theMoney, theSXF, theSum, ACName, Remark, "
                "InName, UName, MDName, theDel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '现金', '', '系统管理员', '小王', ?, ?)");
    ledger.prepare("INSERT INTO UAList (theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum, "
                   "SKID) VALUES (?, '现金', 0, ?, ?, '系统管理员', ?, '小王', 'UOut', ?, 0)");
    for (int i = 0; i < Expenses; ++i) {
        const QDate d = WorkDay.addDays(i / perDay - Days);
        const QString day = d.toString(Qt::ISODate);
        const QString number = d.toString("yyMMdd") + "-" + QString::number(i % perDay + 1).rightJustified(3, u'0');
        const QString(&type)[2] = Types[i / 3 % 6];  // every store has every type
        const Money amount = Money::yuan(10 + (i * 37) % 990), fee = Money::fen(i % 3 * 50);
        const bool voided = i % 20 == 7;
        for (const QVariant& v : {QVariant(day), QVariant(day), QVariant(number), QVariant(type[0]), QVariant(type[1]),
                                  amount.toVariant(), fee.toVariant(), (amount + fee).toVariant(),
                                  QVariant(Stores[i % 3]), QVariant(voided ? "是" : "否")})
            out.addBindValue(v);
        if (!out.exec()) throw DbError("cannot generate expenses");
        if (voided) continue;
        for (const QVariant& v : {QVariant(day), (amount + fee).toVariant(),
                                  QVariant(funds::expenseSummary(type[0], type[1], number)), QVariant(Stores[i % 3]),
                                  QVariant(number)})
            ledger.addBindValue(v);
        if (!ledger.exec()) throw DbError("cannot generate expense ledger rows");
    }
    tx.commit();
    db.exec("ANALYZE");
}

Db& shop() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/expenses.ehb");
        addExpenses(d);
        return d;
    }();
    return db;
}

// SQLite's plan for a statement, its steps joined.
std::string plan(Db& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.exec("EXPLAIN QUERY PLAN " + sql, values);
    QStringList steps;
    while (q.next()) steps << q.value(3).toString();
    return steps.join("; ").toStdString();
}

void SaveExpense(benchmark::State& state) {
    Db& db = shop();
    for (auto _ : state) {
        const funds::ExpenseSaved saved =
            funds::saveExpense(db, {"管理费用", "水费", "86.5", "0.5", "现金", "小王", "十二月水费", Clerk.workDate}, Clerk);
        if (saved.problem) state.SkipWithError(saved.problem.message.toStdString().c_str());
    }
}
BENCHMARK(SaveExpense)->Unit(benchmark::kMicrosecond);

void VoidExpense(benchmark::State& state) {
    Db& db = shop();
    qint64 k = 0;
    for (auto _ : state) {
        const qint64 id = (k++ * 7919) % Expenses + 1;  // a voided one is refused at once, as it would be
        benchmark::DoNotOptimize(funds::voidExpense(db, id));
    }
}
BENCHMARK(VoidExpense)->Unit(benchmark::kMicrosecond);

void StoreYearByType(benchmark::State& state) {
    Db& db = shop();
    const SqlFragment live = funds::liveExpenses();
    const QString sql = "SELECT OutType, SUM(theSum) FROM UOut WHERE " + live.sql +
                        " AND MDName = ? AND myDate >= ? AND myDate <= ? GROUP BY OutType";
    const QVariantList values = live.values + QVariantList{"分店", "2026-01-01", "2026-12-31"};
    for (auto _ : state) {
        QSqlQuery q = db.exec(sql, values);
        int types = 0;
        while (q.next()) ++types;
        if (types != 4) state.SkipWithError("expected the four types");
    }
    state.SetLabel(plan(db, sql, values));
}
BENCHMARK(StoreYearByType)->Unit(benchmark::kMillisecond);

const QString ManageCondition =
    "ID > 0 AND " + funds::liveExpenses().sql + " AND MDName = ? AND myDate >= ? AND myDate <= ?";
QVariantList manageValues() {
    return funds::liveExpenses().values +
           QVariantList{"总店", WorkDay.addMonths(-1).toString(Qt::ISODate), WorkDay.toString(Qt::ISODate)};
}

void ManageListFirstPage(benchmark::State& state) {
    Db& db = shop();
    const QString sql = "SELECT ID, MDName, myDate, theNum, OutType, theMX, theMoney, theSXF, theSum, ACName, UName, "
                        "Remark FROM UOut WHERE " + ManageCondition + " ORDER BY ID DESC LIMIT 256";
    for (auto _ : state) {
        QSqlQuery q = db.exec(sql, manageValues());
        int rows = 0;
        while (q.next()) ++rows;
        if (rows != 256) state.SkipWithError("expected a full page");
    }
    state.SetLabel(plan(db, sql, manageValues()));
}
BENCHMARK(ManageListFirstPage)->Unit(benchmark::kMillisecond);

void ManageListTotals(benchmark::State& state) {
    Db& db = shop();
    const QString sql = "SELECT COUNT(*), SUM(theMoney), SUM(theSXF), SUM(theSum) FROM UOut WHERE " + ManageCondition;
    for (auto _ : state) benchmark::DoNotOptimize(db.scalar(sql, manageValues()));
    state.SetLabel(plan(db, sql, manageValues()));
}
BENCHMARK(ManageListTotals)->Unit(benchmark::kMillisecond);

}  // namespace
