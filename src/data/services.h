// Small shared services: amounts in Chinese capital numerals, receipt alignment, record states,
// document titles, and the lookup lists behind the drop-downs.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/money.h"

namespace fv {

// The amount in capital numerals, rounded half-even to the fen ("壹佰元整"; 0 gives "").
// Negative amounts get a leading "负"; amounts of 14 or more integer digits are refused (empty).
QString NumToChar(Money amount);

// Pads a text of 4 to 7 characters on the left with blanks to 8; other lengths pass unchanged.
QString myIAdd(const QString& text);

// Sets theState ("启用"/"停用") of one row. The table must be one of those with a state.
void myState(Db& db, const QString& table, const QString& state, qint64 id);

// Inserts a document title for a document kind unless that exact pair exists.
void mySaveDJ(Db& db, const QString& kind, const QString& title);

// Lookup lists: the names each drop-down offers, in the order the database returns them.
namespace lookup {

// One lookup list as a statement's parts: `column` of `table` (names from the code, never input)
// in key order, of the rows where `where` holds.
struct NameList {
    QString column, table, where;
    QVariantList values;
};
// Several lookup lists read by one statement, so that a screen filling many boxes waits for one
// answer from a server; the lists come back in the order asked, each as its DBCom… function reads it.
QList<QStringList> readLists(Db& db, const QList<NameList>& lists);
// The lists of the DBCom… functions of the same name below.
namespace lists {
NameList BWare();
NameList BWareMD(const QString& storeName);
NameList BSex();
NameList SDDState();
NameList STime();
NameList BType();
NameList YT();
NameList WP();
NameList Artificer(const QString& storeName);
NameList theArea();
}  // namespace lists

QStringList DBComBWare(Db& db);
QStringList DBComBWareMD(Db& db, const QString& storeName);  // warehouses of the user's store
QStringList DBComBWareCKMD(Db& db, const QString& storeName);
QStringList DBComBStore(Db& db);
QStringList DBComBStoreCKMD(Db& db, const QStringList& userStores);
QStringList DBComSPType(Db& db);
QStringList DBComHCType(Db& db);
QStringList DBComHXType(Db& db);
QStringList DBComCType(Db& db);
QStringList DBComBOutType(Db& db);
QStringList DBComBOutMX(Db& db, const QString& expenseType);
QStringList DBComBType(Db& db);
QStringList DBComAType(Db& db);
QStringList DBComBSex(Db& db);
QStringList DBComSDDState(Db& db);
QStringList DBComSHCUnit(Db& db);
QStringList DBComSSPUnit(Db& db);
QStringList DBComSTime(Db& db);
QStringList DBComSBZ(Db& db);
QStringList DBComBS(Db& db);
QStringList DBComYT(Db& db);
QStringList DBComWP(Db& db);
QStringList DBComUser(Db& db);
QStringList DBComArtificer(Db& db, const QString& storeName);
QStringList DBComtheArea(Db& db);
QStringList DBComSMS(Db& db);
}  // namespace lookup

}  // namespace fv
