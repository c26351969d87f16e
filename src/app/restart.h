// Starting the program again for a new log-in, after a setting saved in this one ends it.
#pragma once

namespace fv {

// Starts a new copy of the program, detached, with the same executable and arguments, when
// ui::endProgram() asked for it; does nothing otherwise. main() calls it after the shop program
// has returned, once the single-instance lock and the database are let go of, so that the new
// copy finds the lock free. Returns whether a new copy was started.
bool startAgainIfAsked();

}  // namespace fv
