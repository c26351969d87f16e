// A call reaching the program, to 来电弹屏 on screen with its caller found and the call counted,
// over 1,000,000 persons (bench::addShopPersons), on SQLite and (with FLORVANE_BENCH_PG)
// PostgreSQL. The number is written into the main window's incoming-number field, where every
// source hands it over; the time runs until the pop-up has been shown and its events processed.
// Cases: a member (found by the first lookup), a recipient (the third) and a new guest (three
// lookups that find nobody). Goal: under 100 ms.
#include <QApplication>
#include <QLineEdit>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/main_window.h"
#include "data/schema/upgrade.h"
#include "session/session.h"
#include "support/large_db.h"
#include "ui/comm/caller_popup.h"

using namespace fv;

namespace {

const QDate LastDay(2026, 12, 13);
constexpr int Persons = 1000000;

Db& personDatabase(int engine) {
    static std::unique_ptr<Db> dbs[2];
    static QString pgSchema;
    std::unique_ptr<Db>& db = dbs[engine];
    if (db) return *db;
    if (engine == 0) {
        db = std::make_unique<Db>(bench::newShopDatabase(bench::scratchFolder() + "/caller_popup.ehb"));
    } else {
        db = std::make_unique<Db>(Db::openPostgres(*bench::benchServer()));
        pgSchema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        db->exec("CREATE SCHEMA " + pgSchema);
        db->exec("SET search_path TO " + pgSchema);
        schema::ensureSchema(*db);
    }
    bench::addShopPersons(*db, Persons, LastDay);
    if (engine == 1) db->exec("ANALYZE");
    bench::atBenchmarksEnd([] {
        if (dbs[1]) dbs[1]->exec("DROP SCHEMA " + pgSchema + " CASCADE");
        for (auto& d : dbs) d.reset();
    });
    return *db;
}

const char* const Kinds[] = {"会员", "收花人", "新客人"};

// A number of the kind that no person of an earlier kind shares.
QString numberOf(Db& db, int kind) {
    if (kind == 2) return "17000000000";  // the generator gives no 170 phones
    for (const QVariantList& row :
         db.allRows("SELECT CPhoneDigits FROM BCustom WHERE theType = ? AND theDel = '否' ORDER BY CID LIMIT 50", {Kinds[kind]})) {
        const QString digits = row[0].toString();
        if (db.scalar("SELECT COUNT(*) FROM BCustom WHERE CPhoneDigits = ? AND theDel = '否'", {digits}).toInt() == 1)
            return digits;
    }
    return {};
}

void CallToPopup(benchmark::State& state) {
    const int engine = int(state.range(0));
    const int kind = int(state.range(1));
    Db& db = personDatabase(engine);
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    const QString number = numberOf(db, kind);
    TfrmMain window(db);
    window.playSound = [](const QString&) {};
    window.startSession();
    auto* field = window.findChild<QLineEdit*>("incomingNumber");
    QString shownKind;
    for (auto _ : state) {
        field->setText(number);
        QApplication::processEvents();
        state.PauseTiming();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<TfrmLDTP*>(w); popup && popup->isVisible()) {
                shownKind = popup->caller().kind;
                popup->close();
            }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const QString engineName = engine == 0 ? "SQLite" : "PostgreSQL";
    state.SetLabel(QString("%1 %2 %3").arg(engineName, QString::fromUtf8(Kinds[kind]), shownKind).toStdString());
}

void cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"postgres", "kind"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    for (int engine = 0; engine < (bench::benchServer() ? 2 : 1); ++engine)
        for (int kind = 0; kind < 3; ++kind) b->Args({engine, kind});
}

BENCHMARK(CallToPopup)->Apply(cases);

}  // namespace
