#include "members/card_password.h"

#include <QHash>
#include <QMutex>

#include "data/passwords.h"

namespace fv::members {

namespace {

using Clock = std::chrono::steady_clock;

struct Failures {
    int count = 0;
    Clock::time_point last;
};

QMutex guard;
QHash<qint64, Failures> failures;  // wrong tries in a row, per member
PasswordClock clock = [] { return Clock::now(); };

}  // namespace

void setPasswordClockForTests(PasswordClock c) {
    QMutexLocker lock(&guard);
    clock = c ? std::move(c) : PasswordClock([] { return Clock::now(); });
    failures.clear();
}

PasswordCheck checkCardPassword(Db& db, qint64 cid, const QString& typed) {
    {
        QMutexLocker lock(&guard);
        const Failures f = failures.value(cid);
        if (f.count >= MaxPasswordFailures) {
            const auto waited = std::chrono::duration_cast<std::chrono::seconds>(clock() - f.last).count();
            if (waited < PasswordWaitSeconds) return {PasswordVerdict::Wait, int(PasswordWaitSeconds - waited)};
        }
    }
    QSqlQuery q = db.exec("SELECT thePass FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return {PasswordVerdict::Wrong, 0};
    QString stored = q.value(0).toString();
    q.finish();
    if (stored.isEmpty()) stored = db.scalar("SELECT CPass FROM BDept WHERE ID = 1").toString();
    const bool right = !typed.isEmpty() && passwords::verifyPassword(typed, stored);

    QMutexLocker lock(&guard);
    if (right) {
        failures.remove(cid);
        return {PasswordVerdict::Right, 0};
    }
    Failures& f = failures[cid];
    ++f.count;  // after the wait, every further wrong try waits again
    f.last = clock();
    return {PasswordVerdict::Wrong, 0};
}

void setCardPassword(Db& db, qint64 cid, const QString& password) {
    db.run("UPDATE BCustom SET thePass = ? WHERE CID = ?",
           {password.isEmpty() ? QString() : passwords::hashPassword(password), cid});
}

void setDefaultCardPassword(Db& db, const QString& password) {
    db.run("UPDATE BDept SET CPass = ? WHERE ID = 1", {passwords::hashPassword(password)});
}

}  // namespace fv::members
