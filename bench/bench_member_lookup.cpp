// Speed of the member lookup on 1,000,000 persons (bench::addShopPersons: members, orderers and
// recipients), on SQLite (the benchmarks have no PostgreSQL server):
// - MemberLookup: the first screenful (30 rows) of the lookup's statement, from building it to
//   the 30th row, for the texts a clerk types. Goal: under 50 ms each, except the single common
//   surname, shown for what it costs. The label gives the rows of the first screenful and how the
//   condition found them: "index" (the search index's rows, re-checked) or "scan" (the name
//   order read until the screenful is full, when the text matches too many rows for the index).
// - InsertPersons: 50,000 persons inserted in one transaction into the 1,000,000, with and
//   without the search index (its triggers) present.
// - CreateSearchIndex: making the index on the existing 1,000,000 persons, as completing an
//   older database does once.
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "data/text/pinyin.h"
#include "data/text_search.h"
#include "members/member_lookup.h"
#include "support/large_db.h"

using namespace fv;
using members::LookupBy;

namespace {

constexpr int Persons = 1000000;
constexpr int Screenful = 30;
const QDate LastDay(2026, 12, 13);

Db& personDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/persons.ehb");
        // The rows go in before the index, which is then made in one go.
        dropPersonSearch(d);
        bench::addShopPersons(d, Persons, LastDay);
        Transaction tx(d);
        ensurePersonSearch(d);
        tx.commit();
        return d;
    }();
    return db;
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
            {"2-character name", LookupBy::Name, surname[0] + given[0]},
            {"initials", LookupBy::Name, text::pinyinInitials(surname[2] + given[1])},
            {"4-digit phone fragment", LookupBy::Phone, "5678"},
            {"card-number fragment", LookupBy::Card, "0123"},
            {"rare 2-character name", LookupBy::Name, surname.last() + given.last()},
            {"3-character name", LookupBy::Name, surname[1] + given[0] + given[1]},
            {"a year's card numbers", LookupBy::Card, "HY25"},
            {"common surname alone", LookupBy::Name, surname[0]},
            {"phone fragment typed with a dash", LookupBy::Phone, "138-1234"},
        };
    }();
    return list;
}

void MemberLookup(benchmark::State& state) {
    Db& db = personDatabase();
    ensurePersonSearch(db);
    const Case& c = cases()[state.range(0)];
    int rows = 0;
    for (auto _ : state) {
        const SqlFragment s = members::lookupStatement(db, c.by, c.text);
        QSqlQuery q = db.exec(s.sql, s.values);
        rows = 0;
        while (rows < Screenful && q.next()) ++rows;
    }
    const SqlFragment s = members::lookupStatement(db, c.by, c.text);
    const bool indexed = s.sql.contains("NOT INDEXED");
    QSqlQuery plan = db.exec("EXPLAIN QUERY PLAN " + s.sql, s.values);
    QStringList steps;
    while (plan.next()) steps << plan.value(3).toString();
    state.SetLabel(QString("%1 \"%2\": %3 rows, %4 (%5)")
                       .arg(c.what, c.text)
                       .arg(rows)
                       .arg(indexed ? "index" : "scan", steps.join("; "))
                       .toStdString());
}
BENCHMARK(MemberLookup)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// range(0): 1 with the search index, 0 without. The inserted rows are rolled back afterwards.
void InsertPersons(benchmark::State& state) {
    Db& db = personDatabase();
    if (state.range(0)) ensurePersonSearch(db);
    else dropPersonSearch(db);
    for (auto _ : state) {
        {
            Transaction tx(db);
            bench::addShopPersons(db, 50000, LastDay, 11);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(InsertPersons)->ArgName("withIndex")->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);

void CreateSearchIndex(benchmark::State& state) {
    Db& db = personDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        dropPersonSearch(db);
        state.ResumeTiming();
        Transaction tx(db);
        ensurePersonSearch(db);
        tx.commit();
    }
}
BENCHMARK(CreateSearchIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
