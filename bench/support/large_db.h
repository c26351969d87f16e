// Large generated databases for the benchmarks.
#pragma once

#include <QDate>
#include <QString>

#include "data/db.h"

namespace fv::bench {

// A folder under /tmp that lives as long as the benchmark process.
QString scratchFolder();

// A new SQLite database with the full schema and default rows.
Db newShopDatabase(const QString& file);

// Appends `total` orders spread over the days before `day`, `onDay` of them dated `day`, each
// numbered as the shop numbers them. Rows go in by one prepared statement in one transaction.
void addOrders(Db& db, int total, int onDay, const QDate& day);

}  // namespace fv::bench
