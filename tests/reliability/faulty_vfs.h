// A test SQLite VFS that wraps the default one and makes the disk misbehave on request:
// - it fails the n-th write or sync with a chosen result code (a full disk, an I/O error), the
//   failed operation changing nothing;
// - it loses power: from a chosen write or sync on, nothing reaches the disk any more, and when
//   power comes back every file is as it was at its last completed sync (bytes and size), as a
//   disk that kept only what was synced.
// Registered in this process under Name, never as the default: a connection uses it only when its
// URI names it (Db::openSqliteThroughVfs). One thread at a time.
#pragma once

namespace fv::test::faulty_vfs {

inline constexpr char Name[] = "florvane-faulty";

enum class Operation { Write, Sync };

// Registers the VFS once; later calls do nothing.
void install();

// Restarts the counts and disarms the fault and the power cut.
void reset();

// Writes and syncs through the VFS since reset().
int writes();
int syncs();

// Fails the n-th write or sync counted since reset() with `code` (SQLITE_FULL, SQLITE_IOERR_…).
void failAt(Operation op, int n, int code);
bool faultInjected();

// Power fails at the n-th write or sync (counted together since reset()), or at once for n = 0:
// that operation and every later write, truncation, sync and deletion fail with an I/O error.
void cutPowerAt(int n);
bool powerIsOff();
// Power comes back: every file written through the VFS is put back as it was at its last
// completed sync, and the VFS works normally again (counts restarted). Every connection through
// the VFS must be closed first. (Closing the last connection with the power on checkpoints and
// syncs: from then on the files count as synced.)
void restorePower();

}  // namespace fv::test::faulty_vfs
