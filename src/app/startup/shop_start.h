// What the shop program does before its first window, in this order: prepare the home folder
// (private to its user), take the single-instance lock, note that the program runs, remove what a
// killed backup or restore left and put a restore chosen in the last run in place
// (data/backup.h), open the database, check it for damage when the last run did not end cleanly,
// bring it up to date, open the log-in's write gate (session/check_gate.h), and write again the
// message documents an unclean stop may have lost (orders/message_recovery.h).
//
// An unclean stop is told by the note florvane.running in the home folder: written at start,
// removed by finish() at a clean exit. A refused start leaves the note, so that the next start
// checks again.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "app/startup/single_instance.h"
#include "data/db.h"

namespace fv {

struct StartRefusal {
    QString text;
    bool alreadyRunning = false;  // another copy holds the home folder (a warning, not an error)
};

class ShopStart {
public:
    ShopStart() = default;
    ~ShopStart();
    ShopStart(const ShopStart&) = delete;
    ShopStart& operator=(const ShopStart&) = delete;

    // Empty when the program may start; otherwise why it may not.
    std::optional<StartRefusal> open(const QString& commandLineHome);
    const QString& home() const { return home_; }
    Db& db() { return *db_; }

    // The program ends normally: removes the note and frees the lock, so that a new copy (a
    // restart) may start at once. The database stays open until this object goes.
    void finish();

private:
    QString runningNote() const;

    QString home_;
    std::unique_ptr<SingleInstance> lock_;
    std::unique_ptr<Db> db_;
};

}  // namespace fv
