// The gate the log-in's writes wait behind. Until this run has found the database sound, the
// log-in writes nothing: wrong tries are not counted (a wait already counted still holds), a hash
// of fewer iterations is not renewed, and a user who must choose a password cannot log in yet.
//
// The start-up opens the gate once its check has passed: the check of the database file after
// a run that did not end cleanly or at the first start of a day, which runs in the background
// while the log-in is already shown (app/startup/shop_start.h); when no check is owed, the gate
// opens before the log-in shows. The gate starts closed in every process.
#pragma once

namespace fv::session {

// The database has passed this run's check (or, with false, the gate closes again: for tests).
void markDatabaseChecked(bool passed = true);
bool databaseChecked();

}  // namespace fv::session
