// Many clients on one PostgreSQL database: N processes run the random, seeded mix of the
// program's real writes (shop_writes.h: orders posted, edited, voided, delivered and collected,
// top-ups, purchases, material sales, transfers, losses and overflows, the arrangement documents,
// productions, receipts and payments) on the same member, items and partner units for a while.
// Deadlocks and serialization failures must be
// retried inside the saves and never reach the user; afterwards the integrity check must find
// nothing (it includes numbers unique per series).
//
//   FLORVANE_TEST_PG=host:port:user pg_clients [--clients N] [--seconds S] [--seed S]
//
// Prints the seed, the writes and orders per second, the retries and any error a user would have
// seen. Without the variable it says so and succeeds (the SQLite run has no server).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QUuid>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "app/startup/maintenance.h"
#include "data/scratch_server.h"
#include "data/schema/upgrade.h"
#include "data/transaction.h"
#include "reliability/shop_writes.h"

using namespace fv;

namespace {

const char* const ServerVariable = "FLORVANE_TEST_PG";

Db openShop(const QString& schemaName) {
    Db db = Db::openPostgres(*scratchServer(ServerVariable));
    db.exec("CREATE SCHEMA IF NOT EXISTS " + schemaName);
    db.exec("SET search_path TO " + schemaName);
    return db;
}

// One client: writes for `seconds`, then prints "writes W orders O retries R errors E". Every
// DbError that escapes a write is one a user would have seen; the first few are printed.
int runClient(const QString& schemaName, quint32 seed, int seconds) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (const QString log = qEnvironmentVariable("FLORVANE_CLIENTS_LOG"); !log.isEmpty()) setLogFile(log);
    Db db = openShop(schemaName);
    const test::Shop shop = test::readShop(db);
    std::mt19937 random(seed);
    int writes = 0, orders = 0, errors = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        try {
            const QString name = test::randomWrite(db, shop, random);
            ++writes;
            if (name == "post") ++orders;
        } catch (const DbError& e) {
            if (++errors <= 5) std::fprintf(stderr, "client %u: %s\n", seed, qPrintable(e.message()));
        }
    }
    std::printf("writes %d orders %d retries %d errors %d\n", writes, orders, transactionRetries(), errors);
    return 0;
}

struct Totals {
    int writes = 0, orders = 0, retries = 0, errors = 0;
};

bool addReport(const QString& line, Totals& totals) {
    const QStringList w = line.simplified().split(' ');
    if (w.size() != 8 || w[0] != "writes") return false;
    totals.writes += w[1].toInt();
    totals.orders += w[3].toInt();
    totals.retries += w[5].toInt();
    totals.errors += w[7].toInt();
    return true;
}

}  // namespace

int clients(const QCoreApplication& app);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return clients(app);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}

int clients(const QCoreApplication& app) {
    QCommandLineParser cli;
    cli.addOptions({{"clients", "client processes", "N", "8"},
                    {"seconds", "how long each client writes", "S", "10"},
                    {"seed", "seed of the run", "S"},
                    {"child", "internal: write into this schema", "SCHEMA"}});
    cli.process(app);
    const quint32 seed = cli.isSet("seed") ? cli.value("seed").toUInt() : std::random_device{}();
    const int seconds = cli.value("seconds").toInt();
    if (cli.isSet("child")) return runClient(cli.value("child"), seed, seconds);

    QTextStream out(stdout);
    if (!scratchServer(ServerVariable)) {
        out << ServerVariable << " is not set: no PostgreSQL server to run the clients on.\n";
        return 0;
    }
    const int count = cli.value("clients").toInt();
    out << QString("%1 clients for %2 s, seed %3 (replay with --seed %3)\n").arg(count).arg(seconds).arg(seed);
    out.flush();

    const QString schemaName = "clients_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    Db db = openShop(schemaName);
    schema::ensureSchema(db);
    test::makeShop(db);

    std::mt19937 random(seed);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {"--child", schemaName, "--seed", QString::number(random()), "--seconds", QString::number(seconds)});
        children.push_back(std::move(child));
    }
    Totals totals;
    int reported = 0;
    for (auto& child : children) {
        child->waitForFinished(seconds * 1000 + 120000);
        if (addReport(QString::fromUtf8(child->readAllStandardOutput()), totals)) ++reported;
    }

    QString findingsText;
    QTextStream findingsOut(&findingsText);
    const int findings = checkDatabase(db, findingsOut);
    findingsOut.flush();
    db.exec("RESET search_path");
    db.exec("DROP SCHEMA " + schemaName + " CASCADE");

    out << findingsText;
    out << QString("clients reporting %1 of %2; writes %3 (%4/s), orders posted %5 (%6/s), retries %7, "
                   "errors shown %8, findings %9\n")
               .arg(reported).arg(count)
               .arg(totals.writes).arg(double(totals.writes) / seconds, 0, 'f', 1)
               .arg(totals.orders).arg(double(totals.orders) / seconds, 0, 'f', 1)
               .arg(totals.retries).arg(totals.errors).arg(findings);
    return reported == count && totals.errors == 0 && findings == 0 ? 0 : 1;
}
