// The documents besides orders that the reports read, for the large generated databases: every
// day of the `days` up to `lastDay`, `perDay` of each kind spread over the stores 总店, 分店 and
// 东门店 and six handlers — material purchases, sales, losses and overflows (with two lines each,
// over the materials 1 … `materials`), arrangement purchases and sales, top-ups, receipts from and
// payments to partner units (1 … 20), order returns and collections of receivables. One in 50 of
// the voidable ones is voided. Rows go in by prepared statements in one transaction.
#pragma once

#include <QDate>

#include "data/db.h"

namespace fv::bench {

void addReportDocuments(Db& db, int perDay, int days, const QDate& lastDay, int materials);

}  // namespace fv::bench
