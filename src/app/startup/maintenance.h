// Maintenance without a window: create or upgrade the home folder's database and describe it.
#pragma once

#include <QTextStream>

#include "data/db.h"

namespace fv {

// Brings the database up to date and writes what was done to out.
void prepareDatabase(Db& db, QTextStream& out);
// Writes the engine, the schema version and the row count of every table.
void describeDatabase(Db& db, QTextStream& out);

}  // namespace fv
