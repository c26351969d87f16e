// Opening the home folder's database at start-up.
#pragma once

#include <QString>

#include "data/db.h"

namespace fv {

// Opens the home folder's database. When the server its settings name cannot be reached, the
// message names the server and says how to go back to the local database.
Db openHomeDatabaseExplained(const QString& home);

}  // namespace fv
