// Backup and restore of the whole database, on either engine.
//
// SQLite: a backup is a consistent copy of the live file taken with SQLite's online backup while
// the program runs. A restore checks the chosen file before touching anything, copies it beside
// the live file as "<live>.restore" and asks for a restart: the next start, holding the home
// folder's lock before any connection is open, keeps the current file as
// "<live>.before-restore-<yyyyMMdd-HHmmss>.bak" and renames the copy over the live file. The
// running program never swaps the file under its own open connections.
//
// PostgreSQL: pg_dump's custom format, and pg_restore into the connected database in one
// transaction after a dump of the current database has been kept. The pg_trgm extension is left
// as the server has it (another role may own it).
//
// A restore takes only a backup of this program's own schema (data/backup_check.h). Copies are
// written as "<name>.part" and renamed when complete; what a killed copy left is removed at the
// next start and before the next backup.
#pragma once

#include <QString>
#include <functional>

#include "data/db.h"

namespace fv::backup {

// Called now and then during long work with a line saying what is being done; returning false
// stops the work.
using Progress = std::function<bool(const QString& status)>;

// The suffix of a backup file: "ehb" (an SQLite database) or "dump" (pg_dump's custom format).
QString fileSuffix(Engine engine);
// "<folder>/<work date>.<suffix>", with one separator whatever the folder ends with.
QString targetFile(const QString& folder, const QString& workDate, Engine engine);

// Writes a backup of db to target. A file already there is replaced only when replaceExisting;
// otherwise nothing is written and the answer is false. Throws DbError with the reason when the
// backup fails; a failed backup leaves no partial file at target.
bool backupDatabase(Db& db, const QString& target, bool replaceExisting, const Progress& progress = {});

// Checks file, then restores it (see above); the program must restart afterwards. On PostgreSQL
// the current database is first dumped into keepFolder. Throws DbError with the reason, and
// nothing is changed, when the file is not a backup this program can restore into db's engine:
// not a database or dump, damaged, made by a newer version of the program, or with objects this
// program does not make or without ones it needs (named in the message), or when the restore
// fails.
void restoreDatabase(Db& db, const QString& file, const QString& keepFolder, const Progress& progress = {});

// Before the SQLite file is opened at start: puts a restore made by restoreDatabase in place.
// Returns the name under which the replaced file was kept, empty when there was nothing to do.
// The steps are noted first in "<live>.restore-apply" and each can be done again, so a start
// after one killed half-way finishes it with exactly one kept copy. `afterStep` is called with
// each step's number when it is done (tests stop the work there as a kill would).
QString applyStagedRestore(const QString& sqliteFile, const std::function<void(int step)>& afterStep = {});

// At start, with the home folder's lock held: removes the unfinished copies (".part" files, with
// an SQLite copy's journal) that a killed backup, restore or upgrade left in the Data folder.
void removeUnfinishedCopies(const QString& dataFolder);

}  // namespace fv::backup
