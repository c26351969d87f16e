// The gate the log-in's writes wait behind. Until this run has found the database sound, the
// log-in writes nothing: wrong tries are not counted (a wait already counted still holds), a hash
// of fewer iterations is not renewed, and a user who must choose a password cannot log in yet.
//
// The start-up opens the gate once its check has passed: the check of the database file after
// a run that did not end cleanly, made before the log-in shows (after a clean stop there is
// nothing to wait for). A check that runs in the background while the log-in is already shown
// opens the gate when it passes instead. The gate starts closed in every process.
#pragma once

namespace fv::session {

// The database has passed this run's check (or, with false, the gate closes again: for tests).
void markDatabaseChecked(bool passed = true);
bool databaseChecked();

}  // namespace fv::session
