// Numbers of orders, documents, catalogue codes and member cards.
//
// Each keeps its historical format: orders yymmdd + 5 digits, documents yymmdd-NNN, material
// codes "1" + yymm + 5 digits, arrangement codes "2" + yymm + 5 digits, member cards "HY" + yymm
// + 5 digits (counted over the whole year). A counter that outgrows its width is written whole.
//
// Numbers never repeat: the counter of each series and period lives in SNumber and is advanced
// inside the caller's transaction (or a transaction of its own when there is none), so a second
// client waits for the first to commit. A number already present in the table is skipped. The
// first number of a period starts after both the count of that period's rows and the highest
// counter already used, so deleted rows and databases from older versions cannot cause a repeat.
//
// A screen shows a proposal before its save: the number the next draw would give, read without
// taking it, so that opening and closing a screen uses up nothing. Two screens open at once show
// the same proposal; each save draws its own number, which is the proposal unless another save
// took it first.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv::numbering {

QString NewDDNum(Db& db, const QDate& workDate);    // orders, e.g. 24040500001
QString NewTempNum(Db& db, const QDate& workDate);  // temporary order numbers, same format
// Documents of a table (HC_In, SP_ZZ, UA_In, UOut, UAddMeony, …), e.g. 240405-001.
QString myNewNum(Db& db, const QString& table, const QDate& workDate);
QString NewHCNum(Db& db, const QDate& workDate);  // material codes, e.g. 1240400001
QString NewSP_In(Db& db, const QDate& workDate);  // arrangement codes, e.g. 2240400001
QString NewNum_C(Db& db, const QDate& workDate);  // member card numbers, e.g. HY240400001

// Numbers drawn in the commit's own round trip, so that on PostgreSQL the counter row stays locked
// only for the commit itself, not for the whole save. Inside a transaction on PostgreSQL the save
// writes its rows with the returned text, a placeholder unique to the transaction that fits every
// number column; the last statements before the COMMIT draw the number and write it over the
// placeholder in each of `places`, and `drawn` receives the number once the commit is done. The
// numbers are the same as those drawn at once. Elsewhere (SQLite, whose one writer waits for
// nothing, or outside a transaction) the number is drawn at once, returned, and given to `drawn`.
struct Place {
    QString table;
    QStringList columns;  // set to the number
    // Which rows: by default those whose first column holds the placeholder; a condition for a
    // column without an index of its own.
    SqlFragment rows = {};
    QStringList texts = {};  // text columns where the placeholder stands inside, replaced by the number
};
using Drawn = std::function<void(const QString& number)>;
// `stand`, when given, is the placeholder to use (see placeholder()).
QString NewDDNumAtCommit(Db& db, const QDate& workDate, const QList<Place>& places, Drawn drawn = {},
                         const QString& stand = {});
QString NewTempNumAtCommit(Db& db, const QDate& workDate, const QList<Place>& places, Drawn drawn = {});
QString myNewNumAtCommit(Db& db, const QString& table, const QDate& workDate, const QList<Place>& places,
                         Drawn drawn = {}, const QString& stand = {});
// A new placeholder, for a save that must name a number's rows in another number's places before
// drawing it: letters only, so that it never reads as a number of any series, and short enough for
// every number column.
QString placeholder();

// Proposals of the series screens show before their save; nothing is taken or written.
QString proposedDDNum(Db& db, const QDate& workDate);
QString proposedHCNum(Db& db, const QDate& workDate);
QString proposedSP_In(Db& db, const QDate& workDate);

// The tables myNewNum numbers.
const QStringList& documentTables();

}  // namespace fv::numbering
