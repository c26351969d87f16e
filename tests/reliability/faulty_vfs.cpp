#include "reliability/faulty_vfs.h"

#include <fcntl.h>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fv::test::faulty_vfs {

namespace {

// What a file holds beyond its last completed sync: the bytes each write or truncation since then
// replaced (within the synced size), so that undoing them newest first gives back the synced file.
struct Unsynced {
    sqlite3_int64 syncedSize = 0;
    std::vector<std::pair<sqlite3_int64, std::string>> replaced;
};

struct State {
    int writes = 0;
    int syncs = 0;
    Operation faultOp = Operation::Write;
    int faultAt = 0;  // 0: no fault armed
    int faultCode = SQLITE_OK;
    bool faultInjected = false;
    int powerCutAt = -1;  // -1: the power stays on
    bool powerOff = false;
    int openFiles = 0;
    // By path: the database files, their write-ahead logs and journals (temporary files are not
    // kept across a power loss anyway).
    std::map<std::string, Unsynced> files;
};

State g;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped file, in the same allocation right after this struct
    Unsynced* unsynced;  // nullptr for temporary files
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return fileOf(f)->real; }

// Counts a write or sync; true when the power fails at it.
bool powerFailsNow() {
    if (g.powerCutAt > 0 && g.writes + g.syncs == g.powerCutAt) g.powerOff = true;
    return g.powerOff;
}

bool faultHere(Operation op, int count) {
    if (g.faultAt == 0 || g.faultOp != op || count != g.faultAt) return false;
    g.faultInjected = true;
    return true;
}

// Keeps the synced bytes of [offset, offset + amount) that a write or truncation is about to replace.
int keepReplaced(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    Unsynced* u = fileOf(f)->unsynced;
    if (!u || offset >= u->syncedSize) return SQLITE_OK;
    const sqlite3_int64 length = std::min(offset + amount, u->syncedSize) - offset;
    std::string bytes(static_cast<size_t>(length), '\0');
    // A short read (the file was truncated meanwhile) fills zeros; the older entry that kept the
    // truncated bytes is undone after this one and puts them back.
    const int rc = realOf(f)->pMethods->xRead(realOf(f), bytes.data(), static_cast<int>(length), offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    u->replaced.emplace_back(offset, std::move(bytes));
    return SQLITE_OK;
}

int xClose(sqlite3_file* f) {
    const int rc = realOf(f)->pMethods->xClose(realOf(f));
    // The last connection to close has checkpointed and synced: nothing of it waits for a sync.
    if (--g.openFiles == 0 && !g.powerOff) g.files.clear();
    return rc;
}

int xRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}

int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (g.powerOff) return SQLITE_IOERR_WRITE;
    ++g.writes;
    if (powerFailsNow()) return SQLITE_IOERR_WRITE;
    if (faultHere(Operation::Write, g.writes)) return g.faultCode;
    if (const int rc = keepReplaced(f, offset, amount); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g.powerOff) return SQLITE_IOERR_TRUNCATE;
    if (Unsynced* u = fileOf(f)->unsynced; u && size < u->syncedSize) {
        if (const int rc = keepReplaced(f, size, u->syncedSize - size); rc != SQLITE_OK) return rc;
    }
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

int xSync(sqlite3_file* f, int flags) {
    if (g.powerOff) return SQLITE_IOERR_FSYNC;
    ++g.syncs;
    if (powerFailsNow()) return SQLITE_IOERR_FSYNC;
    if (faultHere(Operation::Sync, g.syncs)) return g.faultCode;
    // What survives a power loss is this VFS's business, so the real disk needs no flush. A sync
    // makes durable what every handle of the file wrote, like fsync.
    if (Unsynced* u = fileOf(f)->unsynced) {
        if (const int rc = realOf(f)->pMethods->xFileSize(realOf(f), &u->syncedSize); rc != SQLITE_OK) return rc;
        u->replaced.clear();
    }
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// The shared-memory index of the write-ahead log is rebuilt from the log by the first connection
// after a restart, so it needs no power-loss model.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page); }

const sqlite3_io_methods Methods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
    xFetch, xUnfetch,
};

constexpr int KeptAcrossPowerLoss = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = fileOf(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->unsynced = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->base.pMethods = &Methods;
    ++g.openFiles;
    if (name && (flags & KeptAcrossPowerLoss)) {
        const auto [it, added] = g.files.try_emplace(name);
        // A file met for the first time counts as synced as it is.
        if (added) file->real->pMethods->xFileSize(file->real, &it->second.syncedSize);
        file->unsynced = &it->second;
    }
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g.powerOff) return SQLITE_IOERR_DELETE;
    g.files.erase(name);
    return g_real->xDelete(g_real, name, syncDir);
}

// Undoes, newest first, what was written to the file since its last sync, and cuts it to its
// synced size.
void putBack(const std::string& path, const Unsynced& u) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) throw std::runtime_error("faulty VFS: cannot reopen " + path);
    bool ok = true;
    for (auto it = u.replaced.rbegin(); it != u.replaced.rend(); ++it)
        ok = ok && ::pwrite(fd, it->second.data(), it->second.size(), it->first) == static_cast<ssize_t>(it->second.size());
    ok = ok && ::ftruncate(fd, u.syncedSize) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error("faulty VFS: cannot put back " + path);
}

}  // namespace

void install() {
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;  // time, randomness, paths and libraries as the default VFS has them
    g_vfs.pNext = nullptr;
    g_vfs.zName = Name;
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK) throw std::runtime_error("faulty VFS: cannot register");
}

void reset() {
    g.writes = g.syncs = 0;
    failAt(Operation::Write, 0, SQLITE_OK);
    g.powerCutAt = -1;
}

int writes() { return g.writes; }
int syncs() { return g.syncs; }

void failAt(Operation op, int n, int code) {
    g.faultOp = op;
    g.faultAt = n;
    g.faultCode = code;
    g.faultInjected = false;
}

bool faultInjected() { return g.faultInjected; }

void cutPowerAt(int n) {
    g.powerCutAt = n;
    if (n == 0) g.powerOff = true;
}

bool powerIsOff() { return g.powerOff; }

void restorePower() {
    if (g.openFiles != 0) throw std::logic_error("faulty VFS: power restored with files still open");
    for (const auto& [path, unsynced] : g.files) putBack(path, unsynced);
    g.files.clear();
    g.powerOff = false;
    reset();
}

}  // namespace fv::test::faulty_vfs
