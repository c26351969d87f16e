// How long a window waits when the PostgreSQL server goes away mid-work: the network is cut (the
// loopback link of a private network namespace taken down, so no packet comes back, as with a
// pulled cable or a crashed server machine) while a statement waits for its answer, while the
// connection is idle before a save, and while connecting. Each figure is the time from the cut to
// the clear error. Then the link comes back and the same connection must save again.
//
// Needs root and a network namespace of its own, where it starts its own server:
//   unshare -n build/bench/bench_lost_server
#include <benchmark/benchmark.h>

#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <optional>
#include <thread>

#include "data/db.h"
#include "data/transaction.h"
#include "support/scratch_cluster.h"

using namespace fv;

namespace {

constexpr int Port = 55999;

// True in a network namespace whose only interface is the loopback (/proc/self/net/dev: two
// heading lines, then one line per interface).
bool inPrivateNetwork() {
    QFile dev("/proc/self/net/dev");
    if (!dev.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = dev.readAll().trimmed().split('\n');
    return lines.size() == 3 && lines[2].trimmed().startsWith("lo:");
}

void setLink(bool up) { QProcess::execute("ip", {"link", "set", "lo", up ? "up" : "down"}); }

// Milliseconds from the cut (made `delayMs` after the start, from another thread) to the end of
// `work`, which must fail; -1 when it succeeded.
qint64 msUntilFailure(int delayMs, const std::function<void()>& work) {
    QElapsedTimer clock;
    std::thread cutter([&] {
        QThread::msleep(delayMs);
        clock.start();
        setLink(false);
    });
    bool failed = false;
    try {
        work();
    } catch (const DbError&) {
        failed = true;
    }
    cutter.join();
    const qint64 ms = clock.elapsed();
    setLink(true);
    return failed ? ms : -1;
}

void BM_LostServer(benchmark::State& state) {
    if (!inPrivateNetwork()) {
        state.SkipWithError("run it as: unshare -n bench_lost_server (a network namespace of its own)");
        return;
    }
    setLink(true);
    std::optional<bench::ScratchCluster> server;
    try {
        server.emplace(Port);
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const ServerSettings settings = server->settings();
    for (auto _ : state) {
        Db db = Db::openPostgres(settings);
        db.exec("CREATE TABLE IF NOT EXISTS saves (id INTEGER PRIMARY KEY)");
        db.run("DELETE FROM saves");

        // A statement waiting for its answer when the network goes.
        const qint64 waiting = msUntilFailure(300, [&] {
            inTransaction(db, [&] {
                db.run("INSERT INTO saves (id) VALUES (?)", {1});
                db.scalar("SELECT pg_sleep(3)");
            });
        });
        // An idle connection, then a save after the cut.
        const qint64 idle = msUntilFailure(0, [&] {
            QThread::msleep(100);
            inTransaction(db, [&] { db.run("INSERT INTO saves (id) VALUES (?)", {2}); });
        });
        // Connecting while the network is away.
        const qint64 connecting = msUntilFailure(0, [&] {
            QThread::msleep(100);
            Db::openPostgres(settings, "bench_lost_server_new");
        });
        // The link is back: the same connection saves again.
        bool saved = false;
        try {
            inTransaction(db, [&] { db.run("INSERT INTO saves (id) VALUES (?)", {3}); });
            saved = db.column("SELECT id FROM saves ORDER BY id") == QStringList{"3"};
        } catch (const DbError&) {
        }
        state.counters["freeze_waiting_ms"] = double(waiting);
        state.counters["freeze_idle_save_ms"] = double(idle);
        state.counters["freeze_connect_ms"] = double(connecting);
        state.counters["saved_again_nothing_half_written"] = saved ? 1 : 0;
    }
}
BENCHMARK(BM_LostServer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
