// The print switches (BPrint, row ID 1): one yes/no column per document kind; a switch that is
// on makes the entry screen print its document after saving. Column names come only from the
// fixed list below, never from a caller's text.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "data/db.h"

namespace fv::settings {

struct PrintSwitch {
    QString column;   // D_DD, D_QSD, …
    QString caption;  // check-box caption, "订单"
    QString group;    // "订单", "花材", "花艺", "会员", "往来单位"
};

// The 21 switches in screen order, grouped.
const QList<PrintSwitch>& printSwitches();
// The group captions in screen order.
const QStringList& printSwitchGroups();

using PrintSettings = QMap<QString, bool>;  // column → on

// Reads row ID 1, first writing the default row of a new database when there is none.
PrintSettings loadPrintSwitches(Db& db);
// Every switch of row ID 1 in one read, writing nothing; with no row every switch reads as off.
PrintSettings readPrintSwitches(Db& db);

// Writes all 21 switches of row ID 1 in one transaction; a switch the settings do not name is
// written as off. Names that are not switches are refused (DbError).
void savePrintSwitches(Db& db, const PrintSettings& settings);

// Whether the named switch is on. The name must be one of the 21 columns (DbError otherwise);
// with no row ID 1 every switch reads as off.
bool myPrintB(Db& db, const QString& name);

}  // namespace fv::settings
