// Speed of working with saved orders on a shop's SQLite database of 5,000,000 orders
// (bench::addShopOrders: 400 a day up to the work day, a third in "分店", a store the user may
// also see), 1,000,000 persons and 100,000 materials with as many arrangements (bills of five
// materials): the shop of the order posting benchmark.
//
// - VoidOrder / EditSave: orders::voidOrder and orders::saveEdit. Each iteration first posts,
//   untimed, a member order of two arrangements and two materials, paid 50 yuan by card and the
//   rest in cash: the void takes it back whole (delivered, stock taken: every line goes back); the
//   edit delivers a waiting order (every line leaves stock), changes its recipient and a quantity.
//   durable:1 runs with the engine's own synchronous setting (WAL; shown in the label), durable:0
//   with synchronous OFF: the code's own cost. Goal: under 3 ms each, durable.
// - DurableCommitFloor: what the disk asks of any durable transaction, one update by key.
// - OrderQueryFirstScreenful / OrderQueryTotals: 订单查询 over the year up to the work day
//   (about 146,000 orders), "查询" until the first screenful is in the grid (goal: under 100 ms),
//   and until the totals line, computed off the window's thread, is shown (goal: under 1 s).
// - FirstScreenful<screen>: 订单管理 with its default filter (the month up to today by the
//   computer's clock) and each reminder list as it opens (no filter): "查询" until the first
//   screenful and the current order's lines are in. Goal: under 100 ms.
//
// The generated file is kept between runs under the temporary folder, named by its sizes; orders
// posted by a run stay in it. FLORVANE_BENCH_ORDERS replaces the number of orders (say 1000000
// on a busy machine). Generation prints its time on stderr.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <random>

#include "data/schema/upgrade.h"
#include "data/transaction.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/posting.h"
#include "session/session.h"
#include "support/large_db.h"
#include "support/screens/screen_actions.h"
#include "ui/orders/order_management.h"
#include "ui/orders/order_query.h"
#include "ui/orders/order_reminders.h"

using namespace fv;

namespace {

const QDate WorkDay(2026, 12, 13);
const Actor Clerk{WorkDay.toString(Qt::ISODate), "系统管理员", "总店"};
// The orders the benchmark posts to void or edit are dated a day of 2000 to 2009 each, in turn,
// so that the runs do not pile them up in the days the screens list.
Actor postingClerk() {
    static int posted = 0;
    return {QDate(2000, 1, 1).addDays(posted++ % 3650).toString(Qt::ISODate), "系统管理员", "总店"};
}
const QString Warehouse = "总店仓库";
constexpr int Persons = 1000000;
constexpr int Materials = 100000;
constexpr int MembersUsed = 500;

int orderCount() {
    const int n = qEnvironmentVariableIntValue("FLORVANE_BENCH_ORDERS");
    return n > 0 ? n : 5000000;
}

// The shop's file, generated once and kept.
QString shopFile() {
    const QString file = QString("%1/florvane-bench-order-management-%2_%3_%4.ehb")
                             .arg(QDir::tempPath())
                             .arg(orderCount())
                             .arg(Persons)
                             .arg(Materials);
    if (QFile::exists(file)) return file;
    const QString part = file + ".part";
    {
        QElapsedTimer timer;
        timer.start();
        Db db = bench::newShopDatabase(part);
        bench::addShopOrders(db, orderCount(), WorkDay);
        bench::addShopPersons(db, Persons, WorkDay);
        bench::addStock(db, Materials);
        bench::addArrangementBills(db, 5);
        db.exec("ANALYZE");
        std::fprintf(stderr, "generated %d orders in %.1f s\n", orderCount(), timer.elapsed() / 1000.0);
    }
    if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    return file;
}

Db& shopDb() {
    static Db db = [] {
        Db d = Db::openSqlite(shopFile());
        // A kept file gets the indexes added to the schema since it was generated, and the
        // planner's statistics of the orders' indexes, as the generation left them.
        schema::completeSchema(d);
        if (d.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'UOrder' AND sql IS "
                     "NOT NULL AND name NOT IN (SELECT idx FROM sqlite_stat1 WHERE idx IS NOT NULL)")
                .toInt() > 0)
            d.exec("ANALYZE UOrder");
        if (!d.scalar("SELECT 1 FROM MDLevel WHERE UName = '系统管理员' AND MDName = '分店'").isValid())
            d.run("INSERT INTO MDLevel (UName, MDName) VALUES ('系统管理员', '分店')");
        return d;
    }();
    return db;
}

struct Item {
    qint64 id;
    QString code, name;
};
struct Member {
    qint64 id;
    QString card, type, discount, pointsRatio;
};

// What the posted orders are made of, read once; the members used get a balance no run spends.
struct Shop {
    QList<Member> members;
    QList<Item> materials, arrangements;

    explicit Shop(Db& db) {
        QSqlQuery m = db.exec("SELECT CID, CNum, CType, theZK, theJFType FROM BCustom WHERE theType = '会员' AND "
                              "theDel = '否' ORDER BY CID LIMIT ?",
                              {MembersUsed});
        while (m.next())
            members.append({m.value(0).toLongLong(), m.value(1).toString(), m.value(2).toString(),
                            m.value(3).toString(), m.value(4).toString()});
        materials = items(db, "BHC");
        arrangements = items(db, "BSP");
        Transaction tx(db);
        for (const Member& member : members)
            db.run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {Money::yuan(100000000).toVariant(), member.id});
        tx.commit();
    }
    static QList<Item> items(Db& db, const QString& table) {
        QList<Item> list;
        QSqlQuery q = db.exec("SELECT ID, theNum, theName FROM " + table + " WHERE theDel = '否' ORDER BY ID");
        while (q.next()) list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
        return list;
    }
};

orders::Order makeOrder(const Shop& shop, std::mt19937& random, const QString& state, const Actor& clerk) {
    const Member& member = shop.members[random() % shop.members.size()];
    orders::Order o;
    o.orderDate = clerk.workDate;
    o.memberId = member.id;
    o.cardNumber = member.card;
    o.memberType = member.type;
    o.discount = member.discount;  // as order entry takes them from the member
    o.pointsRatio = member.pointsRatio;
    o.DName = "王芳", o.DSex = "女士", o.DPhone = "13900000001";
    o.SName = "李明", o.SSex = "先生", o.SPhone = "13900000002";
    o.SArea = "城区", o.SAdd = "幸福路8号", o.YYt = "生日", o.YWP = "朋友";
    o.YDate = clerk.workDate;
    o.timeSlot = "上午";
    o.deliveryFee = "20";
    o.orderTaker = "小李", o.florist = "小王", o.deliverer = "小张", o.BType = "电话订单";
    o.state = state;
    o.warehouse = Warehouse;
    o.takeStock = true;
    auto line = [&](const QString& kind, const QList<Item>& items, int count, Money price) {
        const Item& item = items[random() % items.size()];
        o.lines.append({kind, item.id, item.name, "枝", count, price, "", price - Money::yuan(1), "主花", Warehouse,
                        item.code, "小王"});
    };
    for (int i = 0; i < 2; ++i) line(orders::ArrangementLine, shop.arrangements, 1, Money::yuan(199));
    for (int i = 0; i < 2; ++i) line(orders::MaterialLine, shop.materials, 3 + i, Money::fen(550));
    const Money sum = orders::total(o);
    const Money byCard = Money::yuan(50);
    o.received = sum.toString();
    o.receipts = {{0, members::CardMethod, byCard, "", ""}, {0, "现金", sum - byCard, "", ""}};
    return o;
}

orders::PostingContext context(const Actor& clerk) { return {clerk, {"100", "1"}, members::Points::whole(1), false}; }

// Posts one order of the state; 0 (the benchmark stopped with the reason) when it was not saved.
qint64 postOne(benchmark::State& state, Db& db, const Shop& shop, std::mt19937& random, const QString& orderState) {
    const Actor clerk = postingClerk();
    try {
        const orders::PostResult r = orders::post(db, makeOrder(shop, random, orderState, clerk), context(clerk));
        if (r.saved()) return r.orderId;
        state.SkipWithError(r.problem.message.toStdString().c_str());
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
    }
    return 0;
}

std::string durabilityLabel(Db& db) {
    return QString("%1 orders, journal_mode=%2 synchronous=%3")
        .arg(orderCount())
        .arg(db.scalar("PRAGMA journal_mode").toString(), db.scalar("PRAGMA synchronous").toString())
        .toStdString();
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// durable:1 keeps the engine's synchronous setting; durable:0 turns it OFF for the run, leaving
// the code's own cost without the disk's flush.
class Durability {
public:
    Durability(Db& db, benchmark::State& state) : db_(db), was_(db.scalar("PRAGMA synchronous").toInt()) {
        if (state.range(0) == 0) db_.exec("PRAGMA synchronous = OFF");
    }
    ~Durability() { db_.exec("PRAGMA synchronous = " + QString::number(was_)); }

private:
    Db& db_;
    int was_;
};

void VoidOrder(benchmark::State& state) {
    Db& db = shopDb();
    const Shop shop(db);
    const Durability durability(db, state);
    std::mt19937 random(11);
    for (auto _ : state) {
        const qint64 id = postOne(state, db, shop, random, orders::Delivered);
        if (!id) break;
        const auto t0 = Clock::now();
        const Problem p = orders::voidOrder(db, id, Clerk);
        state.SetIterationTime(secondsSince(t0));
        if (p) {
            state.SkipWithError(p.message.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(durabilityLabel(db));
}
BENCHMARK(VoidOrder)->ArgName("durable")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void EditSave(benchmark::State& state) {
    Db& db = shopDb();
    const Shop shop(db);
    const Durability durability(db, state);
    std::mt19937 random(12);
    for (auto _ : state) {
        const qint64 id = postOne(state, db, shop, random, orders::ToDeliver);
        if (!id) break;
        orders::Order edited = *orders::readOrder(db, id);
        edited.state = orders::Delivered;
        edited.SName = "赵强", edited.SPhone = "13900000003";
        edited.lines[2].count += 1;
        const auto t0 = Clock::now();
        const orders::PostResult r = orders::saveEdit(db, id, edited, context(Clerk));
        state.SetIterationTime(secondsSince(t0));
        if (!r.saved()) {
            state.SkipWithError(r.problem.message.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(durabilityLabel(db));
}
BENCHMARK(EditSave)->ArgName("durable")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// The disk's floor under the two: a transaction of one update by key, committed durably.
void DurableCommitFloor(benchmark::State& state) {
    Db& db = shopDb();
    qint64 n = 0;
    for (auto _ : state) {
        Transaction tx(db);
        db.run("UPDATE BStore SET thePhone = ? WHERE ID = 1", {QString::number(++n)});
        tx.commit();
    }
    state.SetLabel(durabilityLabel(db));
}
BENCHMARK(DurableCommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void logIn(Db& db) { Session() = loadSession(db, "系统管理员", QString(), WorkDay, bench::scratchFolder() + "/"); }

// 订单查询 with its order-date range set to the year up to the work day.
void setOneYear(TfrmDD_Q& screen) {
    screen.findChild<QDateEdit*>("edmyDateFrom")->setDate(WorkDay.addYears(-1).addDays(1));
    screen.findChild<QDateEdit*>("edmyDateTo")->setDate(WorkDay);
    screen.findChild<QCheckBox*>("chkmyDate")->setChecked(true);
}

// "查询" until the grid has its first screenful (and the first order's lines); the totals still
// run meanwhile and are let finish, untimed, before the next "查询".
void OrderQueryFirstScreenful(benchmark::State& state) {
    Db& db = shopDb();
    logIn(db);
    TfrmDD_Q screen(db);
    setOneYear(screen);
    auto* grid = screen.findChild<QTableView*>("grid");
    for (auto _ : state) {
        bench::listFirstScreenful(screen);
        state.PauseTiming();
        bench::waitForTotals(screen);
        state.ResumeTiming();
    }
    state.SetLabel("one year");
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}
BENCHMARK(OrderQueryFirstScreenful)->Unit(benchmark::kMillisecond)->UseRealTime();

void OrderQueryTotals(benchmark::State& state) {
    Db& db = shopDb();
    logIn(db);
    TfrmDD_Q screen(db);
    setOneYear(screen);
    for (auto _ : state) {
        screen.runQuery();
        bench::waitForTotals(screen);
    }
    state.SetLabel("one year");
    state.counters["rows"] = double(screen.rowCount());
}
BENCHMARK(OrderQueryTotals)->Unit(benchmark::kMillisecond)->UseRealTime();

// "查询" as the screen runs it when it opens (the reminder lists) or with its default filter.
template <class Screen>
void FirstScreenful(benchmark::State& state) {
    Db& db = shopDb();
    logIn(db);
    Screen screen(db);
    auto* grid = screen.template findChild<QTableView*>("grid");
    for (auto _ : state) {
        bench::listFirstScreenful(screen);
        state.PauseTiming();
        bench::waitForTotals(screen);
        state.ResumeTiming();
    }
    state.SetLabel(screen.windowTitle().toStdString());
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}
BENCHMARK_TEMPLATE(FirstScreenful, TfrmDDGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(FirstScreenful, TfrmWS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(FirstScreenful, TfrmWQ)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(FirstScreenful, TfrmHS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(FirstScreenful, TfrmWF)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
