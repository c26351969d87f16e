// What the shop program does before its first window, in this order: prepare the home folder
// (private to its user), take the single-instance lock, note that the program runs, remove what a
// killed backup or restore left and put a restore chosen in the last run in place
// (data/backup.h), open the database and bring it up to date. Then, once the database file is
// known to be sound, open the log-in's write gate (session/check_gate.h) and write again the
// message documents an unclean stop may have lost (orders/message_recovery.h).
//
// An SQLite file is checked for damage (SQLite's quick check) after a run that did not end
// cleanly and at the first start of each business day (app/startup/checked_day.h); otherwise it
// counts as sound at once. The check takes seconds on a large file, so it runs in a thread of its
// own while the splash and the log-in show, and the gate stays closed until it has passed. A
// PostgreSQL server checks its own storage: nothing is owed there.
//
// An unclean stop is told by the note florvane.running in the home folder: written at start,
// removed by finish() at a clean exit. A refused start leaves the note, so that the next start
// checks again; so does a program closed before the check it owed after an unclean stop passed.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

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

    // Empty when the program may start; otherwise why it may not. `today` is the business day
    // (the machine's date), which tells the first start of a day.
    std::optional<StartRefusal> open(const QString& commandLineHome, const QDate& today = QDate::currentDate());
    const QString& home() const { return home_; }
    Db& db() { return *db_; }

    // Whether the database still owes this start its check. open() leaves a due check to
    // checkInBackground(); without one, the gate is open when open() returns.
    bool checkDue() const { return checkDue_; }

    // Called once the due check has ended: with nothing when the file passed (the gate is open by
    // then, the day noted and the lost message documents written again), else with the refusal
    // (the file was not written; the program ends as for a refused start).
    using CheckDone = std::function<void(const std::optional<StartRefusal>& refusal)>;
    // Runs the due check in a thread of its own, on a read-only connection of its own; `done` is
    // called later in this thread (through its event loop). Destroying this object or finish()
    // stops a check still running, and `done` is not called then.
    void checkInBackground(CheckDone done);

    // The program ends normally: removes the note and frees the lock, so that a new copy (a
    // restart) may start at once. The database stays open until this object goes.
    void finish();

private:
    QString runningNote() const;
    // The database has passed (or owed no check): the log-in may write, lost documents are
    // written again. Returns why the start must stop instead.
    std::optional<StartRefusal> databaseSound();
    void stopCheck();

    QString home_;
    std::unique_ptr<SingleInstance> lock_;
    std::unique_ptr<Db> db_;
    QString sqliteFile_;  // empty on PostgreSQL
    QDate today_;
    bool uncleanStop_ = false;
    bool checkDue_ = false;
    // The running check: its thread, the flag that stops it and the object its answer is
    // delivered to (in the thread that made this object).
    std::atomic<bool> stopCheck_ = false;
    std::thread checkThread_;
    std::unique_ptr<QObject> checkReceiver_;
};

}  // namespace fv
