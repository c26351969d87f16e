// The crash round: a child process runs a random, seeded mix of the program's real writes on an
// SQLite database (shop_writes.h); the parent kills it with SIGKILL at a random moment, reopens
// the database and runs the integrity check (the full engine check included). A kill that leaves
// anything for the check to find fails the round.
//
//   crash_round [--kills N] [--seed S] [--keep DIR]
//
// Every run prints its seed; --seed S runs the same writes with the same kill delays again (where
// each kill lands still depends on the machine's timing). --keep leaves the database in DIR.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <random>

#include "app/startup/maintenance.h"
#include "data/schema/upgrade.h"
#include "reliability/shop_writes.h"

using namespace fv;

namespace {

// The child: writes until it is killed. It says "ready" once the database is open, so that the
// parent's delay counts from the first write.
int runChild(const QString& file, quint32 seed) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a round that was stopped
    Db db = Db::openSqlite(file);
    const test::Shop shop = test::readShop(db);
    std::mt19937 random(seed);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        try {
            test::randomWrite(db, shop, random);
        } catch (const DbError& e) {
            // A busy database or a refused statement: the write rolled back; go on.
            std::fprintf(stderr, "write failed: %s\n", qPrintable(e.message()));
        }
    }
}

struct Round {
    int kills = 0, survived = 0, findings = 0;
};

// One kill: start the child, let it write for a random moment, kill it, check the database.
bool killOnce(const QString& file, quint32 childSeed, int delayMicros, Round& round, QTextStream& out) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--child", file, "--seed", QString::number(childSeed)});
    if (!child.waitForStarted(30000) || !child.waitForReadyRead(30000)) {
        out << "the writer did not start\n";
        return false;
    }
    QThread::usleep(delayMicros);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    ++round.kills;

    QString report;
    QTextStream lines(&report);
    Db db = Db::openSqlite(file);
    const int findings = checkDatabase(db, lines, true);
    lines.flush();
    if (findings == 0) {
        ++round.survived;
        return true;
    }
    round.findings += findings;
    out << QString("kill %1 (writer seed %2, after %3 µs): %4 findings\n%5")
               .arg(round.kills)
               .arg(childSeed)
               .arg(delayMicros)
               .arg(findings)
               .arg(report);
    return false;
}

}  // namespace

int round(const QCoreApplication& app);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return round(app);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}

int round(const QCoreApplication& app) {
    QCommandLineParser cli;
    cli.addOptions({{"kills", "kills to make", "N", "50"},
                    {"seed", "seed of the round (or of the child's writes)", "S"},
                    {"keep", "keep the database in this folder", "DIR"},
                    {"child", "internal: write to the database FILE until killed", "FILE"}});
    cli.process(app);
    const quint32 seed = cli.isSet("seed") ? cli.value("seed").toUInt() : std::random_device{}();
    if (cli.isSet("child")) return runChild(cli.value("child"), seed);

    QTextStream out(stdout);
    out << "crash round seed " << seed << " (replay with --seed " << seed << ")\n";
    out.flush();
    QTemporaryDir temp;
    const QString folder = cli.isSet("keep") ? cli.value("keep") : temp.path();
    QDir().mkpath(folder);
    const QString file = folder + "/crash.ehb";
    QFile::remove(file);
    {
        Db db = Db::openSqlite(file);
        schema::ensureSchema(db);
        test::makeShop(db);
    }

    std::mt19937 random(seed);
    const int kills = cli.value("kills").toInt();
    Round round;
    for (int k = 0; k < kills; ++k) {
        const quint32 childSeed = random();
        const int delay = int(random() % 200000);  // up to 0.2 s of writing
        killOnce(file, childSeed, delay, round, out);
        out.flush();
    }
    const qint64 orders = Db::openSqlite(file).scalar("SELECT COUNT(*) FROM UOrder").toLongLong();
    out << QString("kills %1, survived %2, findings %3; %4 orders written\n")
               .arg(round.kills)
               .arg(round.survived)
               .arg(round.findings)
               .arg(orders);
    return round.findings == 0 && round.survived == kills ? 0 : 1;
}
