// Large generated databases for the benchmarks.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/db.h"

namespace fv::bench {

// A folder under /tmp that lives as long as the benchmark process.
QString scratchFolder();

// Runs `cleanup` once the benchmarks have run, while the application object still stands: a
// database closed after the program's end (by a static's destructor or an atexit handler) finds
// Qt SQL gone and crashes it.
void atBenchmarksEnd(std::function<void()> cleanup);
// The program's last step before its application object ends: the cleanups, last added first.
void runBenchmarksEnd();

// The PostgreSQL server FLORVANE_BENCH_PG names ("host:port:user", database "postgres"); none
// when it is not set.
std::optional<ServerSettings> benchServer();

// A new SQLite database with the full schema and default rows.
Db newShopDatabase(const QString& file);

// One step of building a generated shop: what it adds (printed with its time) and the work.
struct GenerationStep {
    const char* what;
    std::function<void(Db&)> work;
};
// A shop generated once into the temp folder under `name` and kept between runs: built as
// `name`.part with journaling off, each step timed on stderr, then analysed, switched to WAL and
// renamed into place, so that an interrupted build is never taken for a finished one.
QString generatedShopFile(const QString& name, const std::vector<GenerationStep>& steps);

// Appends `total` orders spread over the days before `day`, `onDay` of them dated `day`, each
// numbered as the shop numbers them. Rows go in by one prepared statement in one transaction.
void addOrders(Db& db, int total, int onDay, const QDate& day);

// Appends `total` orders as a working chain of stores has them: spread over the days before
// `day`, a third of them in the store "分店", most delivered and paid; about one in 200 is still
// to deliver, one in 300 to be picked up, one in 60 owes money, one in 80 has a vase out, and
// one in 100 is voided. One in four is a member's (of the first 3,000 persons); six staff take,
// arrange and deliver them (a pick-up has no delivery person).
void addShopOrders(Db& db, int total, const QDate& day);

// Gives every order there is what its save would have written beside it: three lines (an
// arrangement and two materials among `materials` items, eight patterns, issued, one in 500
// returned), two material consumption rows, a receipt of what it received (four methods); and
// writes off one owed order in seven, and adds an expense for every 50 orders (four types, one in
// 20 voided). Rows go in by a few INSERT … SELECT statements in one transaction.
void addShopOrderDetails(Db& db, int materials);

// Appends `n` persons with solar and lunar birthdays spread over the year (one in five has none,
// one in 100 is voided) and an anniversary for every tenth person.
void addPersons(Db& db, int n);

// Appends `n` persons as a shop's database holds them after years of orders (the generator of
// the member lookup and member query benchmarks): a third members, a third orderers and a third
// recipients, one in 100 voided, in the stores "总店" and "分店". Names are Chinese, of two
// characters (a third) or three: a surname of personSurnames() and one or two characters of
// personGivenNames(), the more common ones first drawn more often (the first surname about one
// name in eleven); thePY holds their pinyin initials. Each person has an 11-digit mobile phone
// (13x, 15x or 18x). Members joined on a day of the ten years up to `lastDay` (theDate) and
// carry the card number "HY" + yymm of that day + a five-digit counter of the month, a member
// type, a discount, consumption totals and a balance; those who bought last bought on a day of
// the five years up to `lastDay` (UseDate), the others never did (1900-12-31); orderers and
// recipients have no card number. Four persons in five have a solar and a lunar birthday spread
// over the year, and every fifth person an anniversary (200,000 of 1,000,000). The same `n` and
// `seed` give the same rows. Rows go in by one prepared statement in one
// transaction.
void addShopPersons(Db& db, int n, const QDate& lastDay, unsigned seed = 7);
// The surnames and given-name characters of addShopPersons, most common first.
const QStringList& personSurnames();
const QStringList& personGivenNames();

// Appends `items` materials and as many arrangements, each stocked in the default warehouse and
// in a warehouse of "分店"; about one stock row in 50 is negative.
void addStock(Db& db, int items);

// Gives every arrangement a bill of `parts` materials (SPList), drawn spread over the materials,
// quantities 1 … parts. Rows go in by one prepared statement in one transaction.
void addArrangementBills(Db& db, int parts);

// Appends `rows` material stock rows (HCKC): items 1, 2, … each stocked in ten warehouses
// "仓库01" … "仓库10", one row per pair, counts from -20 to 179. No catalogue rows: the ledger is
// read and written by item id alone.
void addStockLedger(Db& db, int rows);
inline constexpr int StockLedgerWarehouses = 10;
QString stockLedgerWarehouse(int index);  // 0 … 9 → "仓库01" … "仓库10"

// Appends `materials` materials and `arrangements` arrangements (codes in order, twenty
// categories, prices from 1 to 50 yuan; one in 100 deleted) and `warehouses` warehouses "库房01" …
// alternately of the stores 总店 and 分店, each item stocked in every one of them with counts from
// -20 to 179: the stock queries' ledgers. A few statements of their own, on either engine.
void addStockQueryRows(Db& db, int materials, int arrangements, int warehouses);

// Appends `rows` money-ledger rows (UAList) spread evenly over the 1,095 days up to `lastDay`,
// in date order as a shop posts them: half order payments, the rest sales, rentals, top-ups,
// receipts, purchases, payments and expenses with their numbers and summaries; five payment
// methods, three stores, six handlers and four users.
void addMoneyLedger(Db& db, int rows, const QDate& lastDay);

// Appends `rentals` material rentals of `linesEach` lines each, numbered "R" + a counter, placed
// on the days before `lastDay` at the partner unit `customer`, over the materials 1 … `materials`
// from the default warehouse: a third waiting (未摆), a third placed (已摆, their goods out), a
// third taken back (回收), one in 100 voided. Headers and lines only: the stock and the money
// ledger are not moved.
void addRentals(Db& db, int rentals, int linesEach, int materials, qint64 customer, const QDate& lastDay);

// The large shop of the order posting benchmark (FLORVANE_BENCH_SIZES "orders:persons:items",
// by default 5,000,000 orders, 1,000,000 persons and 100,000 materials with as many
// arrangements), as a copy brought to the current schema that the benchmarks may read and open
// but never write to. Both files are made once and kept under the temporary folder: the
// posting benchmark's file is generated here as that benchmark does when it is missing, and is
// never opened itself.
QString largeShopCopy();

}  // namespace fv::bench
