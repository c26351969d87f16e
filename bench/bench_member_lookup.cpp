// Speed of the member lookup on 1,000,000 persons (bench::addShopPersons: members, orderers and
// recipients), on SQLite and, when FLORVANE_BENCH_PG names a server, on PostgreSQL:
// - MemberLookup: for the texts a clerk types, the first screenful (30 rows) of the lookup's
//   statement, from building it to the 30th row, and the none/one/many decision that order entry
//   makes (lookupMembers). Goal: under 50 ms each. The label gives the rows of the first screenful,
//   how the statement found them ("index": through the search index, re-checked by the plain
//   LIKE; "scan": along the name index, when the text matches too many rows) and the plan.
// - MemberLookupPaged: the first screenful as the member picker reads it, the lookup read as a
//   list by keys (lookupList), its first page the size of a grid's first batch (256 rows).
// - PlainLike: the same first screenful and decision through the plain LIKE alone, the reference
//   of the same run.
// - InsertPersons: 50,000 persons inserted in one transaction into the 1,000,000, with and
//   without the search index present.
// - CreateSearchIndex: making the index on the existing 1,000,000 persons, as completing an
//   older database does once.
// The persons are generated once and kept (an SQLite file under the temporary folder, a schema on
// the server) for later runs; the benchmarks put back what they change.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "data/text_search.h"
#include "members/member_lookup.h"
#include "members/member_records.h"
#include "support/large_db.h"

using namespace fv;
using members::LookupBy;

namespace {

constexpr int Persons = 1000000;
constexpr int Screenful = 30;
const QDate LastDay(2026, 12, 13);

// The persons, in a new database whose search index is made after the rows, in one go.
void generate(Db& db) {
    dropPersonSearch(db);
    bench::addShopPersons(db, Persons, LastDay);
    Transaction tx(db);
    ensurePersonSearch(db);
    tx.commit();
}

Db openSqlite() {
    const QString file = QDir::tempPath() + "/florvane-bench-member-lookup-" + QString::number(Persons) + ".ehb";
    if (!QFile::exists(file)) {
        const QString part = file + ".part";
        {
            Db db = bench::newShopDatabase(part);
            generate(db);
        }
        if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    }
    return Db::openSqlite(file);
}

Db openPostgres() {
    const QString schemaName = "bench_member_lookup_" + QString::number(Persons);
    Db db = Db::openPostgres(*bench::benchServer());
    if (!db.scalar("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'bench_ready'",
                   {schemaName})
             .isValid()) {
        db.exec("DROP SCHEMA IF EXISTS " + schemaName + " CASCADE");
        db.exec("CREATE SCHEMA " + schemaName);
        db.exec("SET search_path TO " + schemaName);
        schema::ensureSchema(db);
        generate(db);
        db.exec("CREATE TABLE bench_ready (done INT)");
    }
    db.exec("SET search_path TO " + schemaName);
    return db;
}

// The persons on the engine (0 SQLite, 1 PostgreSQL), brought to the current schema.
Db& personDatabase(int engine) {
    static auto* dbs = new std::map<int, Db>;  // kept to the end: closed by the process's exit
    auto it = dbs->find(engine);
    if (it == dbs->end()) {
        it = dbs->emplace(engine, engine == 0 ? openSqlite() : openPostgres()).first;
        schema::ensureSchema(it->second);
        ensurePersonSearch(it->second);
        if (engine == 1) it->second.exec("ANALYZE BCustom");
    }
    return it->second;
}

struct Case {
    const char* what;
    LookupBy by;
    QString text;
};

const QList<Case>& cases() {
    static const QList<Case> list = [] {
        const QStringList& surname = bench::personSurnames();
        const QStringList& given = bench::personGivenNames();
        return QList<Case>{
            {"common surname alone", LookupBy::Name, surname[0]},
            {"rare surname alone", LookupBy::Name, surname.last()},
            {"common 2-character name", LookupBy::Name, surname[0] + given[0]},
            {"rare 2-character name", LookupBy::Name, surname.last() + given.last()},
            {"common given-name character", LookupBy::Name, given[0]},
            {"2 digits of a phone", LookupBy::Phone, "56"},
            {"initials", LookupBy::Name, text::pinyinInitials(surname[2] + given[1])},
            {"one initial", LookupBy::Name, "w"},
            {"3-character name", LookupBy::Name, surname[1] + given[0] + given[1]},
            {"4-digit phone fragment", LookupBy::Phone, "5678"},
            {"card-number fragment", LookupBy::Card, "0123"},
            {"a year's card numbers", LookupBy::Card, "HY25"},
            {"phone fragment typed with a dash", LookupBy::Phone, "138-1234"},
        };
    }();
    return list;
}

const char* engineName(int engine) { return engine == 0 ? "SQLite" : "PostgreSQL"; }

// The lookup's statement through the plain LIKE alone, in the lookup's order.
SqlFragment plainStatement(const Case& c) {
    const members::SearchTerms terms = members::searchTerms(c.by, c.text);
    SqlFragment s{"SELECT CID, CName FROM BCustom WHERE theDel = ? AND theType = ? AND ",
                  {QStringLiteral("否"), members::MemberKind}};
    s += containsAny(terms.columns, terms.text);
    s.sql += " ORDER BY CName, CID";
    return s;
}

// The first screenful as the picker reads it: SQLite row by row from the open statement,
// PostgreSQL by the statement's first batch of 256 rows.
int firstScreenful(Db& db, SqlFragment s) {
    if (db.engine() == Engine::PostgreSQL) {
        s.sql += " LIMIT ?";
        s.values << 256;
    }
    QSqlQuery q = db.exec(s.sql, s.values);
    int rows = 0;
    while (rows < Screenful && q.next()) ++rows;
    return rows;
}

// SQLite's plan of the statement (PostgreSQL cannot prepare an EXPLAIN).
QString plan(Db& db, const SqlFragment& s) {
    if (db.engine() != Engine::SQLite) return {};
    QSqlQuery q = db.exec("EXPLAIN QUERY PLAN " + s.sql, s.values);
    QStringList steps;
    while (q.next()) steps << q.value(3).toString();
    return steps.join("; ");
}

// range(0): the case; range(1): the engine; range(2): 0 the first screenful, 1 the decision.
void MemberLookup(benchmark::State& state) {
    const int engine = int(state.range(1));
    Db& db = personDatabase(engine);
    const Case& c = cases()[state.range(0)];
    int rows = 0;
    for (auto _ : state) {
        rows = state.range(2) ? members::lookupMembers(db, c.by, c.text).found
                              : firstScreenful(db, members::lookupStatement(db, c.by, c.text));
    }
    const SqlFragment s = members::lookupStatement(db, c.by, c.text);
    const members::SearchTerms terms = members::searchTerms(c.by, c.text);
    const bool indexed = personsContaining(db, terms.columns, terms.text).throughIndex();
    state.SetLabel(QString("%1 %2 \"%3\": %4 %5, %6 (%7)")
                       .arg(engineName(engine), c.what, c.text)
                       .arg(rows)
                       .arg(state.range(2) ? "found" : "rows", indexed ? "index" : "scan", plan(db, s).left(400))
                       .toStdString());
}

void MemberLookupPaged(benchmark::State& state) {
    const int engine = int(state.range(1));
    Db& db = personDatabase(engine);
    const Case& c = cases()[state.range(0)];
    int rows = 0;
    for (auto _ : state) {
        KeysetPager pager(db.engine(), members::lookupList(db, c.by, c.text));
        rows = int(pager.next(db, 256).size());
    }
    state.SetLabel(QString("%1 %2 \"%3\": %4 rows").arg(engineName(engine), c.what, c.text).arg(rows).toStdString());
}

void PlainLike(benchmark::State& state) {
    const int engine = int(state.range(1));
    Db& db = personDatabase(engine);
    const Case& c = cases()[state.range(0)];
    const SqlFragment s = plainStatement(c);
    int rows = 0;
    for (auto _ : state) {
        if (state.range(2)) {
            // The decision as it was read: the first two rows in name order.
            QSqlQuery q = db.exec(s.sql + " LIMIT 2", s.values);
            for (rows = 0; rows < 2 && q.next();) ++rows;
        } else {
            rows = firstScreenful(db, s);
        }
    }
    state.SetLabel(QString("%1 %2 \"%3\": %4 %5")
                       .arg(engineName(engine), c.what, c.text)
                       .arg(rows)
                       .arg(state.range(2) ? "found" : "rows")
                       .toStdString());
}

void lookupCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"case", "postgres", "decision"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int engine = 0; engine < (bench::benchServer() ? 2 : 1); ++engine)
        for (int i = 0; i < cases().size(); ++i)
            for (int decision : {0, 1}) b->Args({i, engine, decision});
}
BENCHMARK(MemberLookup)->Apply(lookupCases);
BENCHMARK(MemberLookupPaged)->Apply([](benchmark::internal::Benchmark* b) {
    b->ArgNames({"case", "postgres"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int engine = 0; engine < (bench::benchServer() ? 2 : 1); ++engine)
        for (int i = 0; i < cases().size(); ++i) b->Args({i, engine});
});
BENCHMARK(PlainLike)->Apply(lookupCases);

void engines(benchmark::internal::Benchmark* b) {
    b->ArgName("postgres");
    for (int engine = 0; engine < (bench::benchServer() ? 2 : 1); ++engine) b->Arg(engine);
}

// range(0): the engine; range(1): 1 with the search index, 0 without. The inserted rows are
// rolled back afterwards.
void InsertPersons(benchmark::State& state) {
    Db& db = personDatabase(int(state.range(0)));
    if (state.range(1)) ensurePersonSearch(db);
    else dropPersonSearch(db);
    for (auto _ : state) {
        {
            Transaction tx(db);
            bench::addShopPersons(db, 50000, LastDay, 11);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    ensurePersonSearch(db);
}
BENCHMARK(InsertPersons)->Apply([](benchmark::internal::Benchmark* b) {
    b->ArgNames({"postgres", "withIndex"})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int engine = 0; engine < (bench::benchServer() ? 2 : 1); ++engine) b->Args({engine, 1})->Args({engine, 0});
});

void CreateSearchIndex(benchmark::State& state) {
    Db& db = personDatabase(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        dropPersonSearch(db);
        state.ResumeTiming();
        Transaction tx(db);
        ensurePersonSearch(db);
        tx.commit();
    }
}
BENCHMARK(CreateSearchIndex)->Apply(engines)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
