// Session: the one process-wide record of the logged-in user, store, business date, rights, shop
// settings and store defaults, filled at log-in and read everywhere. Field names follow the
// names every screen uses; all values are text, as they were always kept.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/actor.h"
#include "data/db.h"

namespace fv {

// The program's version ("0.1.0"), set in one place: the project's version in CMake.
QString programVersion();

struct SessionData {
    QString UserName, UserPass, WorkDate, WorkDateLocal, AppDir, StoreName;
    QString StoreWares;  // warehouse names of the store joined with "','"
    QString UserStores;  // the own store, then MDLevel stores, joined with "','"
    QString RightM, RightD, RightE;  // "是" / "否"
    QString PointsRate;  // BDept.theDJF
    QString DName, DPhone, DAdd, DQQ, DMob, DMemo, DWeb, DMail, DWW, DMSN;
    QString theZK, theJF;
    QString DKC, DSJ, FKC, LDXS;  // "True" / "False"
    QString theS1, theS2, theS3;
    QString theJDR, theHYJS, thePSR, theJSR, theQY, theDDLX, theDY, theYT, theDX, theSK, theCK, theBZ;
    QString LunarToday;  // "mm-dd", from the work date
    QString Version = programVersion();
    QString Edition = "单机版";

    QStringList userStoreList() const;  // UserStores split back into names
    QStringList storeWareList() const;
    QDate workDate() const;
};

// The process-wide record.
SessionData& Session();
// The logged-in user, store and business date, as written into documents.
Actor currentActor();

// Fills a record in the log-in order from the database: user row, warehouses, visible stores,
// shop row ID 1, the store's defaults (left empty unless exactly one store row matches), and
// LunarToday of the work date. `typedPassword` is kept for the change-password dialog.
SessionData loadSession(Db& db, const QString& userName, const QString& typedPassword, const QDate& workDate,
                        const QString& appDir);

}  // namespace fv
