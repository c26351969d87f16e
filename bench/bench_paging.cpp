// Long lists read a page at a time by keys, on SQLite and (with FLORVANE_BENCH_PG) PostgreSQL, at
// full scale, each beside the same-run reference of the way the lists were read before:
// - 资金流动记录 over 2,000,000 ledger rows: the first screenful, and scrolling on to row 25,600
//   (goals: under 100 ms and under 300 ms). Before: SQLite read one open statement on; PostgreSQL
//   ran the statement again for each further 256 rows with OFFSET.
// - 会员管理 opening over 1,000,000 persons (the store's live members, in card order): goal under
//   150 ms and under 50 MB more memory. Before: every member of the store went into the grid.
// - The SQLite write-ahead log while 资金流动记录 stays open and another connection posts
//   (goal: under 10 MB). Before: the open statement kept the log from restarting.
// - Whether an index serves the first page of each long list in its default order, under the
//   filters its screen ticks from the start (the engine sorts no rows for it): the lists whose page
//   would be sorted are named (goal: none).
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "data/list_query.h"
#include "data/money.h"
#include "data/schema/upgrade.h"
#include "funds/money_ledger.h"
#include "session/session.h"
#include "support/large_db.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/members/card_payments.h"
#include "ui/members/member_management.h"
#include "ui/members/member_query.h"
#include "ui/members/person_query.h"
#include "ui/members/top_up_list.h"
#include "ui/orders/order_management.h"
#include "ui/orders/order_query.h"
#include "ui/orders/order_reminders.h"
#include "ui/orders/receipt_and_bad_debt_queries.h"

using namespace fv;

namespace {

const QDate LastDay(2026, 12, 13);
constexpr int LedgerRows = 2000000;
constexpr int Persons = 1000000;
constexpr int PageRows = 256;
constexpr int ScrollRows = 25600;

// A database of the engine (0 SQLite, 1 PostgreSQL) filled once by `fill`, closed (and its
// PostgreSQL schema dropped) when the benchmarks end.
Db& filledDatabase(int engine, const QString& name, const std::function<void(Db&)>& fill) {
    static std::map<QString, std::unique_ptr<Db>> dbs;
    static std::vector<std::pair<Db*, QString>> schemas;
    std::unique_ptr<Db>& db = dbs[name + QString::number(engine)];
    if (db) return *db;
    if (dbs.size() == 1)
        bench::atBenchmarksEnd([] {
            for (auto& [pg, s] : schemas) pg->exec("DROP SCHEMA " + s + " CASCADE");
            schemas.clear();
            dbs.clear();
        });
    if (engine == 0) {
        db = std::make_unique<Db>(bench::newShopDatabase(bench::scratchFolder() + "/" + name + ".ehb"));
    } else {
        db = std::make_unique<Db>(Db::openPostgres(*bench::benchServer()));
        const QString schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        db->exec("CREATE SCHEMA " + schema);
        db->exec("SET search_path TO " + schema);
        schema::ensureSchema(*db);
        schemas.emplace_back(db.get(), schema);
    }
    fill(*db);
    if (engine == 1) db->exec("ANALYZE");
    return *db;
}

Db& ledgerDatabase(int engine) {
    return filledDatabase(engine, "paging_ledger", [](Db& d) { bench::addMoneyLedger(d, LedgerRows, LastDay); });
}

Db& personDatabase(int engine) {
    return filledDatabase(engine, "paging_members", [](Db& d) { bench::addShopPersons(d, Persons, LastDay); });
}

void logIn(Db& db) { Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/"); }

// The resident memory of this process, in bytes.
double residentBytes() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toDouble() * 4096;
}

const char* engineName(int engine) { return engine == 0 ? "SQLite" : "PostgreSQL"; }

void engines(benchmark::internal::Benchmark* b) {
    b->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Arg(0);
    if (bench::benchServer()) b->Arg(1);
}

// The ledger list's rows up to `rows` as they were read before: SQLite from one open statement,
// PostgreSQL by pages of the whole statement with OFFSET.
int readTheOldWay(Db& db, int rows) {
    const SqlFragment select = selectStatement(TfrmA_List::query(), {});
    int read = 0;
    if (db.engine() == Engine::SQLite) {
        QSqlQuery q = db.exec(select.sql, select.values);
        while (read < rows && q.next()) {
            benchmark::DoNotOptimize(q.value(1));
            ++read;
        }
        return read;
    }
    while (read < rows) {
        QSqlQuery q = db.exec(select.sql + " LIMIT ? OFFSET ?", select.values + QVariantList{PageRows, read});
        int page = 0;
        while (q.next()) ++page;
        read += page;
        if (page < PageRows) break;
    }
    return read;
}

// 资金流动记录's "查询" until the grid holds `rows` rows (its first screenful: one page).
void MoneyLedgerListScrolledTo(benchmark::State& state, int rows) {
    const int engine = int(state.range(0));
    Db& db = ledgerDatabase(engine);
    logIn(db);
    TfrmA_List screen(db);
    auto* model = screen.findChild<QTableView*>("grid")->model();
    for (auto _ : state) {
        screen.runQuery();
        while (model->rowCount() < rows && model->canFetchMore({})) model->fetchMore({});
        state.PauseTiming();
        while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
    state.SetLabel(engineName(engine));
    state.counters["fetched"] = model->rowCount();
}

void MoneyLedgerListFirstScreenful(benchmark::State& state) { MoneyLedgerListScrolledTo(state, 1); }
BENCHMARK(MoneyLedgerListFirstScreenful)->Apply(engines);

void MoneyLedgerListToRow25600(benchmark::State& state) { MoneyLedgerListScrolledTo(state, ScrollRows); }
BENCHMARK(MoneyLedgerListToRow25600)->Apply(engines);

void MoneyLedgerListFirstScreenfulBefore(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = ledgerDatabase(engine);
    for (auto _ : state) benchmark::DoNotOptimize(readTheOldWay(db, PageRows));
    state.SetLabel(std::string(engineName(engine)) + ", reference: the statement read on");
}
BENCHMARK(MoneyLedgerListFirstScreenfulBefore)->Apply(engines);

void MoneyLedgerListToRow25600Before(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = ledgerDatabase(engine);
    int read = 0;
    for (auto _ : state) read = readTheOldWay(db, ScrollRows);
    state.SetLabel(std::string(engineName(engine)) +
                   (engine == 0 ? ", reference: one open statement" : ", reference: OFFSET pages"));
    state.counters["fetched"] = read;
}
BENCHMARK(MoneyLedgerListToRow25600Before)->Apply(engines)->Iterations(1);

// 会员管理 built and its first screenful read, with the memory it holds.
void MemberManagementOpening(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = personDatabase(engine);
    logIn(db);
    double grown = 0;
    int listed = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        auto screen = std::make_unique<TfrmCustom>(db);
        listed = screen->findChild<QTableView*>("grid")->model()->rowCount();
        state.PauseTiming();
        grown = std::max(grown, residentBytes() - before);
        screen.reset();
        state.ResumeTiming();
    }
    state.SetLabel(engineName(engine));
    state.counters["rows"] = listed;
    state.counters["MB"] = grown / 1e6;
}
BENCHMARK(MemberManagementOpening)->Apply(engines);

// The same list as it was read before: every member of the store into the grid's items.
void MemberManagementOpeningBefore(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = personDatabase(engine);
    logIn(db);
    const QString columns = "CID, CType, CNum, CName, CSex, CBir, NLBir, CPhone, CAddress, CUnit, CLove, theQQ, "
                            "theMSN, theMail, Remark, theZK, theJFType, theVer";
    double grown = 0;
    int listed = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        QStandardItemModel model;
        QSqlQuery q = db.exec("SELECT " + columns +
                                  " FROM BCustom WHERE MDName = ? AND (theDel = ? AND theType = ?) ORDER BY CNum",
                              {Session().StoreName, "否", "会员"});
        const int n = q.record().count();
        while (q.next()) {
            QList<QStandardItem*> row;
            for (int i = 0; i < n; ++i) {
                auto* item = new QStandardItem(q.value(i).toString());
                item->setData(q.value(i).toString(), Qt::UserRole + 2);
                item->setData(q.value(i).toString(), Qt::UserRole + 1);
                row << item;
            }
            model.appendRow(row);
        }
        listed = model.rowCount();
        state.PauseTiming();
        grown = std::max(grown, residentBytes() - before);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(engineName(engine)) + ", reference: the whole store into the grid");
    state.counters["rows"] = listed;
    state.counters["MB"] = grown / 1e6;
}
BENCHMARK(MemberManagementOpeningBefore)->Apply(engines)->Iterations(1);

// 资金流动记录 open with its first screenful while another connection posts `Posts` ledger rows,
// each in its own transaction (a busy hour of a chain's store); the log's size at the end. Range
// 1: the reference, the list's statement held open as before.
void WriteAheadLogWhileTheLedgerListIsOpen(benchmark::State& state) {
    constexpr int Posts = 5000;
    const bool heldOpen = state.range(0) == 1;
    Db& db = ledgerDatabase(0);
    logIn(db);
    const QString file = db.handle().databaseName();
    Db poster = Db::openSqlite(file, "paging-poster");
    const Actor clerk{LastDay.toString("yyyy-MM-dd"), "收银一", "总店"};
    double walBytes = 0;
    for (auto _ : state) {
        poster.exec("PRAGMA wal_checkpoint(TRUNCATE)");  // the log as a new day starts it
        TfrmA_List screen(db);
        std::optional<QSqlQuery> open;
        if (heldOpen) {
            const SqlFragment select = selectStatement(TfrmA_List::query(), {});
            open = db.exec(select.sql, select.values);
            for (int i = 0; i < PageRows && open->next(); ++i) {}
        } else {
            screen.runQuery();
            // The totals' own read ends before the hour's posting starts.
            while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        for (int i = 0; i < Posts; ++i) {
            Transaction t(poster);
            funds::AccountUp(poster, clerk, {Money::yuan(88), "现金", QString("WAL%1").arg(i), "UOrder", "小王", "订单 收款录入"});
            t.commit();
        }
        walBytes = QFile(file + "-wal").size();
        state.PauseTiming();
        open.reset();
        poster.run("DELETE FROM UAList WHERE theNum LIKE 'WAL%'");
        state.ResumeTiming();
    }
    state.SetLabel(heldOpen ? "reference: the list's statement held open" : "lists read by keys");
    state.counters["posts"] = Posts;
    state.counters["walMB"] = walBytes / 1e6;
}
BENCHMARK(WriteAheadLogWhileTheLedgerListIsOpen)
    ->ArgName("heldOpen")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whether the engine sorts rows for the statement rather than reading them along an index in
// its order. PostgreSQL plans it as a prepared statement's generic plan (EXPLAIN takes no bound
// values), with sorting priced out, so that a sort shows only where no index serves the order.
bool sortsRows(Db& db, const SqlFragment& statement) {
    bool sorts = false;
    if (db.engine() == Engine::SQLite) {
        QSqlQuery q = db.exec("EXPLAIN QUERY PLAN " + statement.sql, statement.values);
        while (q.next()) sorts |= q.value(3).toString().contains("ORDER BY");
        return sorts;
    }
    QString sql;
    QStringList parameters;
    for (const QChar c : statement.sql) {
        if (c != '?') {
            sql += c;
            continue;
        }
        parameters << "NULL";
        sql += "$" + QString::number(parameters.size());
    }
    db.exec("SET enable_sort = off");
    db.exec("SET plan_cache_mode = force_generic_plan");
    db.exec("PREPARE listed_page AS " + sql);
    QSqlQuery q = db.exec("EXPLAIN EXECUTE listed_page(" + parameters.join(", ") + ")");
    while (q.next()) sorts |= q.value(0).toString().contains("Sort");
    db.exec("DEALLOCATE listed_page");
    db.exec("RESET plan_cache_mode");
    db.exec("RESET enable_sort");
    return sorts;
}

// Each long list as its screen lists it on "查询" (or on opening) with the filters ticked from the
// start and the user's scope, and whether its first page is read along an index. The database is
// one of its own without rows: SQLite plans without statistics, and PostgreSQL's sorting is priced
// out, so the plans show what the indexes allow whatever the rows.
void ListOrdersServedByIndexes(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = filledDatabase(engine, "paging_plans", [](Db&) {});
    logIn(db);
    using Screen = std::function<std::unique_ptr<ui::QueryScreen>()>;
    const QList<std::pair<const char*, Screen>> lists = {
        {"TfrmA_List", [&] { return std::make_unique<TfrmA_List>(db); }},
        {"TfrmDD_Q", [&] { return std::make_unique<TfrmDD_Q>(db); }},
        {"TfrmDDGL", [&] { return std::make_unique<TfrmDDGL>(db); }},
        {"TfrmDD_SK_Q", [&] { return std::make_unique<TfrmDD_SK_Q>(db); }},
        {"TfrmBad_Q", [&] { return std::make_unique<TfrmBad_Q>(db); }},
        {"TfrmWS", [&] { return std::make_unique<TfrmWS>(db); }},
        {"TfrmWQ", [&] { return std::make_unique<TfrmWQ>(db); }},
        {"TfrmHS", [&] { return std::make_unique<TfrmHS>(db); }},
        {"TfrmWF", [&] { return std::make_unique<TfrmWF>(db); }},
        {"TfrmC_CZXFJL", [&] { return std::make_unique<TfrmC_CZXFJL>(db); }},
        {"TopUpList", [&] { return std::make_unique<TfrmAddMoney_G>(db); }},
        {"TfrmCustom_Q", [&] { return std::make_unique<TfrmCustom_Q>(db); }},
        {"PersonQuery", [&] { return std::make_unique<TfrmDhr_Q>(db); }},
    };
    QStringList sorted;
    for (auto _ : state) {
        sorted.clear();
        for (const auto& [name, open] : lists) {
            const std::unique_ptr<ui::QueryScreen> screen = open();
            screen->runQuery();
            if (sortsRows(db, KeysetPager(db.engine(), screen->listedPages()).nextStatement(PageRows)))
                sorted << name;
            while (!screen->totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.SetLabel(QString("%1, %2 lists; sorted: %3")
                       .arg(engineName(engine))
                       .arg(lists.size())
                       .arg(sorted.isEmpty() ? QStringLiteral("none") : sorted.join(" "))
                       .toStdString());
    state.counters["sorted"] = sorted.size();
}
BENCHMARK(ListOrdersServedByIndexes)->Apply(engines)->Iterations(1);

}  // namespace
