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
#include <QString>

#include "data/db.h"

namespace fv::numbering {

QString NewDDNum(Db& db, const QDate& workDate);    // orders, e.g. 24040500001
QString NewTempNum(Db& db, const QDate& workDate);  // temporary order numbers, same format
// Documents of a table (HC_In, SP_ZZ, UA_In, UOut, UAddMeony, …), e.g. 240405-001.
QString myNewNum(Db& db, const QString& table, const QDate& workDate);
QString NewHCNum(Db& db, const QDate& workDate);  // material codes, e.g. 1240400001
QString NewSP_In(Db& db, const QDate& workDate);  // arrangement codes, e.g. 2240400001
QString NewNum_C(Db& db, const QDate& workDate);  // member card numbers, e.g. HY240400001

// Proposals of the series screens show before their save; nothing is taken or written.
QString proposedDDNum(Db& db, const QDate& workDate);
QString proposedHCNum(Db& db, const QDate& workDate);
QString proposedSP_In(Db& db, const QDate& workDate);

// The tables myNewNum numbers.
const QStringList& documentTables();

}  // namespace fv::numbering
