// The integrity audit behind `florvane --check`: every check reads the stored data, never
// changes it, writes one line per finding (in the shop's language) and returns how many it
// found. A finding is for a person to look into; nothing here repairs anything.
//
// Each check compares a stored running value with what the records that move it give:
// - the engine's own check of the file (SQLite);
// - document numbers unique per series;
// - order receipts and the money ledger: one ledger row per receipt, every ledger row of a
//   document naming a live document, and each document's rows adding up to its amount;
// - stock per (item, warehouse) against the live documents and orders that moved it, the order
//   returns that put goods back and the stock movement journal;
// - each member's consumption count and total, points and stored value against the live
//   orders, the points journal, top-ups, card receipts and introducer credits;
// - each partner unit's receivable and payable against its live documents;
// - discounts and points ratios of live members, member types and the shop's defaults against
//   their rules (a discount a whole number from 1 to 100, a ratio above 0 and at most 1,000).
// Sums are read exactly whatever their size (MoneySum), so a database holding huge amounts is
// reported, never wrapped.
#pragma once

#include <QTextStream>

#include "data/db.h"

namespace fv::checks {

// PRAGMA quick_check, or the much slower full integrity_check; nothing on PostgreSQL, whose
// server checks its own pages.
int checkEngine(Db& db, QTextStream& out, bool full);
int checkNumbers(Db& db, QTextStream& out);
int checkLedger(Db& db, QTextStream& out);
int checkStock(Db& db, QTextStream& out);
int checkMembers(Db& db, QTextStream& out);
int checkPartners(Db& db, QTextStream& out);
int checkTerms(Db& db, QTextStream& out);

}  // namespace fv::checks
