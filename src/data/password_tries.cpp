#include "data/password_tries.h"

#include <algorithm>

namespace fv::tries {

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::function<QDateTime()>& testClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime now(Db& db) { return testClock() ? testClock()().toUTC() : db.clockUtc(); }

QString kindText(Kind kind) { return kind == Kind::UserLogIn ? QStringLiteral("user") : QStringLiteral("card"); }

// The wait left at `at` after `count` wrong tries, the last at `last`.
int waitLeft(int count, const QString& last, const QDateTime& at) {
    if (count < MaxWrongTries) return 0;
    QDateTime lastTry = QDateTime::fromString(last, TimeFormat);
    lastTry.setTimeSpec(Qt::UTC);
    if (!lastTry.isValid()) return 0;
    const qint64 waited = lastTry.secsTo(at);
    if (waited < 0 || waited >= WaitSeconds) return 0;
    return int(WaitSeconds - waited);
}

int waitLeft(Db& db, Kind kind, const QString& key, const QDateTime& at) {
    QSqlQuery q = db.exec("SELECT theCount, theLast FROM SAttempt WHERE theKind = ? AND theKey = ?",
                          {kindText(kind), key});
    if (!q.next()) return 0;
    return waitLeft(q.value(0).toInt(), q.value(1).toString(), at);
}

}  // namespace

int take(Db& db, Kind kind, const QString& key) {
    const QDateTime at = now(db);
    const QString atText = at.toString(TimeFormat);
    const QString waitStart = at.addSecs(-WaitSeconds).toString(TimeFormat);
    // Texts of this format order as the times they name.
    const int counted = db.run(
        "INSERT INTO SAttempt (theKind, theKey, theCount, theLast) VALUES (?, ?, 1, ?) "
        "ON CONFLICT (theKind, theKey) DO UPDATE SET theCount = SAttempt.theCount + 1, theLast = excluded.theLast "
        "WHERE SAttempt.theCount < ? OR SAttempt.theLast <= ? OR SAttempt.theLast > ?",
        {kindText(kind), key, atText, MaxWrongTries, waitStart, atText});
    if (counted > 0) return 0;
    // Refused: another workstation's right password may have cleared the count since; the try
    // still waits a moment rather than go uncounted.
    return std::max(1, waitLeft(db, kind, key, at));
}

int secondsToWait(Db& db, Kind kind, const QString& key) { return waitLeft(db, kind, key, now(db)); }

void clear(Db& db, Kind kind, const QString& key) {
    db.run("DELETE FROM SAttempt WHERE theKind = ? AND theKey = ?", {kindText(kind), key});
}

QString waitMessage(int seconds) { return QString("密码错误次数过多，请 %1 秒后再试！").arg(seconds); }

void setClockForTests(std::function<QDateTime()> clock) { testClock() = std::move(clock); }

}  // namespace fv::tries
