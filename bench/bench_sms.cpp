// A sending of 1,000 SMS to a local gateway (on a thread of its own, answering "success:" at
// once), with each accepted message logged into an SQLite database on the window's thread. The
// window's thread is watched by a 5 ms timer: the longest gap between its ticks is the longest
// the window would not have responded (goal: no stall over 50 ms), and the number of ticks that
// saw the count of finished persons change shows the progress bar moving along. A second
// benchmark gives the same watch's floor on an idle loop (the machine's own scheduling delays).
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "comm/sms_sending.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int People = 1000;

// The gateway: answers every request with success and closes the connection.
class Gateway : public QObject {
public:
    Gateway() : server_(this) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nsuccess:1");
                    s->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

void BM_Send1000Sms(benchmark::State& state) {
    Db db = bench::newShopDatabase(bench::scratchFolder() + "/sms.ehb");
    QThread gatewayThread;
    auto* gateway = new Gateway;
    gateway->moveToThread(&gatewayThread);
    gatewayThread.start();
    const comm::SmsGateway g{QString("http://127.0.0.1:%1/sms").arg(gateway->port()), "shop1", "Secret42"};
    QList<comm::SmsRecipient> people;
    for (int i = 0; i < People; ++i)
        people.append({0, "会员", QString("C%1").arg(i), "金卡", QString("客人%1").arg(i), "女",
                       QString("139%1").arg(i, 8, 10, QChar(u'0'))});
    const comm::SmsMessage message{"您订的鲜花已送达，祝您生活愉快！", true, "尊敬的：", "，"};

    qint64 maxGapMs = 0, movingTicks = 0, sent = 0;
    for (auto _ : state) {
        db.run("DELETE FROM SMSList");
        comm::SmsRun run(db, {"2026-12-14", "店长", "送达"}, g, people, message);
        int done = 0, lastSeen = 0;
        QObject::connect(&run, &comm::SmsRun::personDone, [&](const comm::SmsResult& r) {
            ++done;
            if (r.outcome == comm::SmsOutcome::Sent) ++sent;
        });
        QElapsedTimer sinceTick;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, sinceTick.restart());
            if (done != lastSeen) ++movingTicks;
            lastSeen = done;
        });
        QEventLoop loop;
        QObject::connect(&run, &comm::SmsRun::finished, &loop, &QEventLoop::quit);
        sinceTick.start();
        watch.start();
        run.start();
        loop.exec();
        watch.stop();
    }
    state.counters["max_stall_ms"] = static_cast<double>(maxGapMs);
    state.counters["progress_ticks"] = static_cast<double>(movingTicks) / state.iterations();
    state.counters["sent"] = static_cast<double>(sent) / state.iterations();
    state.counters["logged"] = db.scalar("SELECT COUNT(*) FROM SMSList").toDouble();
    gatewayThread.quit();
    gatewayThread.wait();
    delete gateway;
}
BENCHMARK(BM_Send1000Sms)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The floor of the measure: the same 5 ms watch over an idle event loop for 3 s. On a loaded
// machine the window's thread waits for a core now and then whatever it does; a sending's stall
// is to be read against this one.
void BM_IdleLoopBaseline(benchmark::State& state) {
    qint64 maxGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] { maxGapMs = std::max(maxGapMs, sinceTick.restart()); });
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        sinceTick.start();
        watch.start();
        loop.exec();
    }
    state.counters["max_stall_ms"] = static_cast<double>(maxGapMs);
}
BENCHMARK(BM_IdleLoopBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
