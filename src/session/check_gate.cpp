#include "session/check_gate.h"

#include <atomic>

namespace fv::session {

namespace {

// Set by whichever thread runs the check; read by the log-in.
std::atomic<bool> checked = false;

}  // namespace

void markDatabaseChecked(bool passed) { checked = passed; }

bool databaseChecked() { return checked; }

}  // namespace fv::session
