/*
 * Builds the session record after a log-in and keeps one copy of it for the whole process.
 * loadSession reads the user's row, the store's warehouses and the stores the user may see, the
 * shop row with ID 1, and the store's defaults. It takes each of these only when the row is found,
 * so a missing row leaves its fields empty. Session() gives the shared instance that
 * currentActor() reads.
 */
#include "session/session.h"

#include <QSqlQuery>

#include "data/lunar/lunar.h"
#include "data/money.h"
#include "program_version.h"

namespace fv {

QString programVersion() { return QStringLiteral(FLORVANE_VERSION); }

namespace {

// Lists are kept as one text joined with "','", and splitList undoes the join.
const QString ListSeparator = QStringLiteral("','");

QStringList splitList(const QString& joined) {
    // An empty text gives an empty list; split would give a list of one empty name.
    if (joined.isEmpty()) return {};
    return joined.split(ListSeparator);
}

// Any non-zero number gives "True"; null or 0 gives "False".
QString switchText(const QVariant& v) { return v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QStringList SessionData::userStoreList() const { return splitList(UserStores); }
QStringList SessionData::storeWareList() const { return splitList(StoreWares); }
// Gives an invalid QDate when WorkDate is not in yyyy-MM-dd form.
QDate SessionData::workDate() const { return QDate::fromString(WorkDate, QStringLiteral("yyyy-MM-dd")); }

// A function-local static: one shared instance, made on first use.
SessionData& Session() {
    static SessionData session;
    return session;
}

Actor currentActor() {
    const SessionData& s = Session();
    return {s.WorkDate, s.UserName, s.StoreName};
}

SessionData loadSession(Db& db, const QString& userName, const QString& typedPassword, const QDate& workDate,
                        const QString& appDir) {
    SessionData s;
    s.AppDir = appDir;

    // The user row.
    s.UserName = userName;
    s.UserPass = typedPassword;
    s.WorkDate = workDate.toString(QStringLiteral("yyyy-MM-dd"));
    s.WorkDateLocal = s.WorkDate;
    {
        QSqlQuery q = db.exec("SELECT MDName, theM, theD, theE FROM SUser WHERE UName = ?", {userName});
        // Without a user row the store name stays empty, and the queries below then look up the
        // empty name.
        if (q.next()) {
            s.StoreName = q.value(0).toString();
            s.RightM = q.value(1).toString();
            s.RightD = q.value(2).toString();
            s.RightE = q.value(3).toString();
        }
    }

    // Warehouses of the store and the stores the user may see.
    s.StoreWares = db.column("SELECT theName FROM BWare WHERE MDName = ? ORDER BY ID", {s.StoreName})
                       .join(ListSeparator);
    // The user's own store comes first, followed by the stores of the MDLevel grants in ID order.
    QStringList stores{s.StoreName};
    stores += db.column("SELECT MDName FROM MDLevel WHERE UName = ? ORDER BY ID", {userName});
    s.UserStores = stores.join(ListSeparator);

    // The shop row.
    {
        QSqlQuery q = db.exec(
            "SELECT DName, DPhone, DAdd, DQQ, DMob, DMemo, DWeb, DMail, DWW, DMSN, theZK, theJF, "
            "DKC, DSJ, FKC, LDXS, theS1, theS2, theS3, theDJF FROM BDept WHERE ID = ?",
            {1});
        if (q.next()) {
            // These pointers must follow the order of the first twelve selected columns; i then
            // goes on at DKC.
            QString* texts[] = {&s.DName, &s.DPhone, &s.DAdd, &s.DQQ,  &s.DMob, &s.DMemo,
                                &s.DWeb,  &s.DMail,  &s.DWW,  &s.DMSN, &s.theZK, &s.theJF};
            int i = 0;
            for (QString* field : texts) *field = q.value(i++).toString();
            s.DKC = switchText(q.value(i++));
            s.DSJ = switchText(q.value(i++));
            s.FKC = switchText(q.value(i++));
            s.LDXS = switchText(q.value(i++));
            s.theS1 = q.value(i++).toString();
            s.theS2 = q.value(i++).toString();
            s.theS3 = q.value(i++).toString();
            // theDJF is read through Money, so the rate is kept in the program's money text.
            s.PointsRate = Money::fromVariant(q.value(i++)).toString();
        }
    }

    // The store's defaults, only when the store name picks out one row.
    {
        QSqlQuery q = db.exec(
            "SELECT theJDR, theHYJS, thePSR, theJSR, theQY, theDDLX, theDY, theYT, theDX, theSK, theCK, theBZ "
            "FROM BStore WHERE theName = ?",
            {s.StoreName});
        QStringList values;
        int rows = 0;
        while (q.next()) {
            // Values come from the first row only, but every row is counted, so a store name found
            // on several rows leaves the defaults empty.
            if (++rows == 1)
                for (int i = 0; i < 12; ++i) values << q.value(i).toString();
        }
        if (rows == 1) {
            QString* fields[] = {&s.theJDR, &s.theHYJS, &s.thePSR, &s.theJSR, &s.theQY, &s.theDDLX,
                                 &s.theDY,  &s.theYT,   &s.theDX,  &s.theSK,  &s.theCK, &s.theBZ};
            for (int i = 0; i < 12; ++i) *fields[i] = values[i];
        }
    }

    // The work date's lunar month and day, which mySum passes to the birthday count.
    s.LunarToday = lunar::lunarMonthDay(workDate);
    return s;
}

}  // namespace fv
