// 1, 2, 4 and 8 clients posting orders on PostgreSQL at once, for --seconds=S (10) each, with the
// server behind a link of 0 and 10 ms one-way delay (support/slow_link.h: a throwaway server of
// the benchmark's own, the shop of bench_slow_link). Each client is a thread with a connection of
// its own and posts for members of its own, so that only the shared rows (the day's counters,
// the person-save lock) make the clients wait for each other.
//
// Counters: orders_per_s and ratio_to_one (to one client at the same delay); cpu_cores, the CPU
// time of this process (without the watcher) and of the server's processes (without the
// watcher's) per second of the run, and cpu_ms_per_order; at 10 ms the delaying proxy's threads,
// where they make the delay, count with this process. A watcher on a connection of its own,
// beside the link, samples pg_stat_activity and pg_locks every few milliseconds:
// lock_wait_share is the share of the clients' session time spent waiting for a lock,
// counter_wait_share the share waiting for a counter row (SNumber), longest_counter_wait_ms the
// longest such wait seen (from pg_locks.waitstart), beside commit_ms, the median time of a COMMIT
// over the link timed at the client before the run.
//
// Goal at 10 ms: 8 clients reach at least 6× one client's orders per second, and no session
// waits on a counter row for longer than its commit.
//   build/bench/bench_clients_posting [--seconds=S] [--sizes=o:p:m] [--port=P]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/slow_shop.h"

using namespace fv;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

double processCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// CPU seconds of a process from /proc/PID/stat: utime and stime, and with `reaped` its reaped
// children's as well; its parent's pid in `parent`.
double procCpuSeconds(const QString& pid, bool reaped, long* parent = nullptr) {
    QFile file("/proc/" + pid + "/stat");
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = file.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');  // from the state on
    if (f.size() < 15) return 0;
    if (parent) *parent = f[1].toLong();
    double ticks = f[11].toDouble() + f[12].toDouble();
    if (reaped) ticks += f[13].toDouble() + f[14].toDouble();
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// The server's CPU seconds: its main process, the children it reaped and those still running,
// but for the process `except`.
double serverCpuSeconds(pid_t main, long except) {
    double total = procCpuSeconds(QString::number(main), true);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        long parent = 0;
        if (pid.toLong() <= 0 || pid.toLong() == except) continue;
        const double cpu = procCpuSeconds(pid, false, &parent);
        if (parent == main) total += cpu;
    }
    return total;
}

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The median time of a COMMIT over the link: one update of a row of its own, then the commit.
double commitMs(const bench::SlowLink& link) {
    Db db = bench::openThroughLink(link);
    db.exec("CREATE TEMP TABLE commit_probe (n INTEGER)");
    db.exec("INSERT INTO commit_probe VALUES (0)");
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        db.begin();
        db.run("UPDATE commit_probe SET n = n + ?", {1});
        const auto t0 = Clock::now();
        db.commit();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return bench::median(ms);
}

// Samples the clients' sessions until stopped.
class Watcher {
public:
    Watcher(const ServerSettings& server, const QStringList& clientPids) {
        thread_ = std::thread([this, server, pids = clientPids.join(',')] { watch(server, pids); });
        while (pid_ == 0) std::this_thread::yield();
    }
    void stop() {
        stop_ = true;
        thread_.join();
    }
    long pid() const { return pid_; }
    double cpuSeconds() const { return cpu_; }
    double lockShare() const { return samples_ ? double(waiting_) / samples_ : 0; }
    double counterShare() const { return samples_ ? double(onCounter_) / samples_ : 0; }
    double longestCounterWaitMs() const { return longest_; }

private:
    void watch(const ServerSettings& server, const QString& pids) {
        Db db = Db::openPostgres(server, "watcher");
        pid_ = db.scalar("SELECT pg_backend_pid()").toLongLong();
        const double cpu0 = threadCpuSeconds();
        // A session waiting for a row holds, or waits for, the row's tuple lock meanwhile.
        const QString sample =
            "SELECT a.wait_event_type = 'Lock', EXISTS (SELECT 1 FROM pg_locks t WHERE t.pid = a.pid AND "
            "t.locktype = 'tuple' AND t.relation = 'snumber'::regclass), COALESCE(EXTRACT(EPOCH FROM "
            "clock_timestamp() - (SELECT MIN(w.waitstart) FROM pg_locks w WHERE w.pid = a.pid AND NOT w.granted)) "
            "* 1000, 0) FROM pg_stat_activity a WHERE a.pid = ANY (string_to_array(?, ',')::int[])";
        while (!stop_) {
            QSqlQuery q = db.exec(sample, {pids});
            while (q.next()) {
                ++samples_;
                if (!q.value(0).toBool()) continue;
                ++waiting_;
                if (!q.value(1).toBool()) continue;
                ++onCounter_;
                longest_ = std::max(longest_, q.value(2).toDouble());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        cpu_ = threadCpuSeconds() - cpu0;
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<long> pid_{0};
    double cpu_ = 0, longest_ = 0;
    long samples_ = 0, waiting_ = 0, onCounter_ = 0;
};

std::map<int, double> oneClientRate;  // orders per second of one client, by delay

void ClientsPosting(benchmark::State& state) {
    const int clients = int(state.range(0));
    const int delay = int(state.range(1));
    const auto duration = std::chrono::seconds(std::max(1, bench::commandLineNumber("seconds", 10)));
    bench::SlowShop& s = bench::slowShop();
    s.link.setDelayMs(delay);
    const double commit = commitMs(s.link);

    std::atomic<int> posted{0}, failures{0};
    std::vector<QString> pids(clients);
    // Four meetings of the clients and this thread: all connected; go; all done; the connections
    // may close (after the CPU was read, while the server's processes still serve them).
    std::barrier meet(clients + 1);
    Clock::time_point deadline;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::optional<Db> db;
            try {
                db.emplace(bench::openThroughLink(s.link));
                pids[c] = db->scalar("SELECT pg_backend_pid()").toString();
            } catch (const DbError& e) {
                std::fprintf(stderr, "client %d: %s\n", c, e.what());
            }
            meet.arrive_and_wait();
            meet.arrive_and_wait();
            std::mt19937 random(100 + c);
            const QList<bench::ShopMember>& members = s.orders.members;
            while (db && Clock::now() < deadline) {
                const bench::ShopMember& m =
                    members[(c + clients * (random() % (members.size() / clients))) % members.size()];
                try {
                    const orders::PostResult r =
                        orders::post(*db, bench::shopOrder(s.orders, m, random), bench::postingContext());
                    ++(r.saved() ? posted : failures);
                } catch (const DbError& e) {
                    if (++failures <= 3) std::fprintf(stderr, "client %d: %s\n", c, e.what());
                }
            }
            meet.arrive_and_wait();
            meet.arrive_and_wait();
        });
    }
    for (auto _ : state) {
        meet.arrive_and_wait();
        Watcher watcher(s.link.localSettings(), QStringList(pids.begin(), pids.end()));
        const pid_t server = s.link.cluster().mainProcess();
        const double client0 = processCpuSeconds(), server0 = serverCpuSeconds(server, watcher.pid());
        const auto t0 = Clock::now();
        deadline = t0 + duration;
        meet.arrive_and_wait();
        meet.arrive_and_wait();
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        const double serverCpu = serverCpuSeconds(server, watcher.pid()) - server0;
        watcher.stop();
        const double clientCpu = processCpuSeconds() - client0 - watcher.cpuSeconds();
        meet.arrive_and_wait();
        state.SetIterationTime(elapsed);

        const double rate = posted / elapsed;
        if (clients == 1) oneClientRate[delay] = rate;
        state.counters["orders_per_s"] = rate;
        state.counters["ratio_to_one"] = oneClientRate.count(delay) ? rate / oneClientRate[delay] : 0;
        state.counters["failures"] = failures.load();
        state.counters["cpu_cores"] = (clientCpu + serverCpu) / elapsed;
        state.counters["client_cpu_cores"] = clientCpu / elapsed;
        state.counters["cpu_ms_per_order"] = posted ? (clientCpu + serverCpu) * 1000 / posted : 0;
        state.counters["lock_wait_share"] = watcher.lockShare();
        state.counters["counter_wait_share"] = watcher.counterShare();
        state.counters["longest_counter_wait_ms"] = watcher.longestCounterWaitMs();
        state.counters["commit_ms"] = commit;
    }
    for (std::thread& t : threads) t.join();
    state.SetLabel(QString("%1 clients, %2").arg(clients).arg(s.link.description()).toStdString());
}
BENCHMARK(ClientsPosting)
    ->ArgNames({"clients", "delay_ms"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 10}})  // the clients vary first: one client leads each delay
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
