// Saves and screen openings on PostgreSQL over a slow link: the server (a throwaway one of the
// benchmark's own, see support/slow_link.h) behind a one-way delay of 0, 1, 10 and 30 ms, on a
// generated shop (bench::generateShop; 10,000 orders, 10,000 persons and 1,000 materials unless
// --sizes=orders:persons:materials says otherwise). Each action is timed --runs=N times (5), on
// a connection made through the link; round_trips are those of one run, counted at the client
// (RoundTripCount, on the action's own connection: the totals a list computes off the window's
// thread go over connections of their own), and median_ms is the median of the runs. The label
// names how the delay was made (netem or the delaying proxy).
//
// - post: orders::post of a member's order (bench::shopOrder);
// - void: orders::voidOrder of an order just posted (the post untimed);
// - edit: orders::saveEdit of an order just posted and read back (untimed): a line's count, the
//   recipient's phone and the cash receipt changed;
// - delivery: orders::deliver of a stock-taking order posted 未送 (untimed), its lines issued;
// - collection: orders::collect of 100 yuan by card on an order posted to be paid on delivery (untimed);
// - purchase: a 20-line material purchase saved with its stock;
// - top-up: members::topUp of a member;
// - 订单录入: the screen built, shown and ready for the first key;
// - 订单管理: the screen built and shown, then "查询" until its first screenful and the first
//   order's lines are in.
//
// Goal for the order post: at most 6 round trips, under 150 ms at 10 ms one-way.
//   build/bench/bench_slow_link [--runs=N] [--sizes=o:p:m] [--port=P] [--benchmark_filter=…]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <random>

#include "data/round_trips.h"
#include "documents/documents.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "session/session.h"
#include "support/large_db.h"
#include "support/screens/screen_actions.h"
#include "support/slow_shop.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_management.h"

using namespace fv;

namespace {

enum Action { Post, Void, Edit, Delivery, Collection, Purchase, TopUp, OrderEntry, OrderManagement };
const char* const ActionNames[] = {"post",     "void",   "edit",     "delivery", "collection",
                                   "purchase", "top-up", "订单录入", "订单管理"};
constexpr int PurchaseLines = 20;

// One run of an action: `prepare` untimed, then `timed`, then `after` untimed.
struct Run {
    std::function<void()> prepare = [] {}, timed, after = [] {};
};

void check(const Problem& p) {
    if (p) throw DbError(p.message);
}

Run runOf(Action action, Db& db, std::mt19937& random) {
    bench::SlowShop& s = bench::slowShop();
    const Actor& clerk = bench::shopClerk();
    auto member = [&s, &random] { return s.orders.members[random() % s.orders.members.size()]; };
    // Posts the shop's order as `change` makes it.
    auto postAs = [&db, &s, &random, member](const std::function<void(orders::Order&)>& change) {
        orders::Order o = bench::shopOrder(s.orders, member(), random);
        change(o);
        const orders::PostResult r = orders::post(db, o, bench::postingContext());
        check(r.problem);
        return r.orderId;
    };
    auto post = [postAs] { return postAs([](orders::Order&) {}); };
    auto id = std::make_shared<qint64>();
    switch (action) {
    case Post: return {.timed = [post] { post(); }};
    case Void:
        return {.prepare = [post, id] { *id = post(); },
                .timed = [&db, id, &clerk] { check(orders::voidOrder(db, *id, clerk)); }};
    case Edit: {
        auto edited = std::make_shared<orders::Order>();
        return {.prepare = [&db, post, id, edited] {
                    *id = post();
                    *edited = *orders::readOrder(db, *id);
                    orders::Order& o = *edited;
                    o.lines.last().count += 1;
                    o.SPhone = "139" + o.SPhone.right(8);
                    o.receipts.removeLast();  // the cash receipt, replaced by one of the new rest
                    o.received = orders::total(o).toString();
                    o.receipts.append({0, "现金", orders::total(o) - orders::receiptsSum(o), "", ""});
                },
                .timed = [&db, id, edited] {
                    check(orders::saveEdit(db, *id, *edited, bench::postingContext()).problem);
                }};
    }
    case Delivery:
        return {.prepare = [postAs, id] { *id = postAs([](orders::Order& o) { o.state = orders::ToDeliver; }); },
                .timed = [&db, id, &clerk] {
                    check(orders::deliver(db, *id, {bench::shopClerk().workDate, 10, 30, "小张", "小王"}, clerk));
                }};
    case Collection:
        return {.prepare = [postAs, id] {
                    *id = postAs([](orders::Order& o) {
                        o.state = orders::ToDeliver, o.payOnDelivery = true, o.received = "0", o.receipts.clear();
                    });
                },
                .timed = [&db, id, &clerk] {
                    check(orders::collect(db, *id, {"100", "", true, false, "", "小李", ""}, clerk));
                }};
    case Purchase: {
        const qint64 supplier = db.scalar("SELECT MIN(ID) FROM Units").toLongLong();
        const QString warehouse = db.scalar("SELECT MIN(HName) FROM HCKC").toString();
        return {.timed = [&db, &s, &random, &clerk, supplier, warehouse] {
            const documents::Document d =
                bench::materialPurchase(supplier, warehouse, random(), s.sizes.materials, PurchaseLines);
            check(documents::saveDocument(db, documents::materialPurchase(), d, true, clerk).problem);
        }};
    }
    case TopUp:
        return {.timed = [&db, member, &clerk] { check(members::topUp(db, bench::topUpOf(member().id), clerk).problem); }};
    case OrderEntry: {
        auto screen = std::make_shared<std::unique_ptr<TfrmF_In>>();
        return {.timed = [&db, screen] { *screen = bench::openOrderEntry(db); },
                .after = [screen] {
                    if (bench::focusedBox(**screen).isEmpty()) throw DbError("no box has the focus after opening");
                    screen->reset();
                    QCoreApplication::processEvents();
                }};
    }
    case OrderManagement: {
        auto screen = std::make_shared<std::unique_ptr<TfrmDDGL>>();
        return {.timed = [&db, screen] {
                    *screen = std::make_unique<TfrmDDGL>(db);
                    (*screen)->show();
                    QCoreApplication::processEvents();
                    bench::listFirstScreenful(**screen);
                },
                .after = [screen] {
                    bench::waitForTotals(**screen);
                    screen->reset();
                    QCoreApplication::processEvents();
                }};
    }
    }
    return {};
}

void SlowLink(benchmark::State& state) {
    const auto action = Action(state.range(0));
    const int delay = int(state.range(1));
    const int runs = std::max(1, bench::commandLineNumber("runs", 5));
    bench::SlowShop& s = bench::slowShop();
    s.link.setDelayMs(delay);
    Db db = bench::openThroughLink(s.link);
    Session() = loadSession(db, "系统管理员", QString(), bench::ShopDay, bench::scratchFolder() + "/");
    std::mt19937 random(action * 100 + delay);
    const Run run = runOf(action, db, random);
    int roundTrips = 0;
    std::vector<double> ms;
    try {
        for (auto _ : state) {
            // The first run is counted, the further ones timed without the trace.
            run.prepare();
            {
                RoundTripCount trips(db);
                run.timed();
                roundTrips = trips.count();
            }
            run.after();
            for (int i = 0; i < runs; ++i) {
                run.prepare();
                const auto t0 = std::chrono::steady_clock::now();
                run.timed();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                run.after();
            }
            state.SetIterationTime(bench::median(ms) / 1000);
        }
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["round_trips"] = roundTrips;
    state.counters["median_ms"] = bench::median(ms);
    state.SetLabel((ActionNames[action] + QString(", ") + s.link.description()).toStdString());
}
BENCHMARK(SlowLink)
    ->ArgNames({"action", "delay_ms"})
    ->ArgsProduct({{Post, Void, Edit, Delivery, Collection, Purchase, TopUp, OrderEntry, OrderManagement},
                   {0, 1, 10, 30}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
