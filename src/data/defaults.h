// The default rows of a new database, and the fixed lists the schema upgrade also seeds.
#pragma once

#include <QStringList>

#include "data/db.h"

namespace fv {

// Empties every table of the database (key numbering restarts at 1), rebuilds the menu codes
// and inserts the default rows: the shop and print-switch rows with ID 1, the head store and its
// warehouse, the administrator with every grant and no password yet, and the dictionaries.
void initialiseDatabase(Db& db);

// The shop row and the print-switch row as a new database gets them (the settings screens write
// them again when they are missing). Each returns the new row's key.
qint64 insertDefaultShopRow(Db& db);

// The salted hash of the member card password every shop has started with, as the shop row holds
// it (BDept.CPass) until the owner changes it. Members on the default keep thePass ''.
inline const QString DefaultCardPasswordHash =
    QStringLiteral("pbkdf2-sha256$600000$CCY03SXh0Nd6ZMhnfFUgHw==$yh5I4KI8OLbqaC31Rzzc7yrS88bMzD5lMTLBmHxUI/U=");
qint64 insertDefaultPrintSwitches(Db& db);

// Rebuilds theMenu from the main menu: one row per position, separators included.
void rebuildMenuCodes(Db& db);

// Fixed lists, each inserted in its order (used by initialisation and by the upgrade steps
// that create these tables).
void seedRentalStates(Db& db);   // SBZ
void seedTimesOfDay(Db& db);     // STime
void seedOrderStates(Db& db);    // SDDState
void seedMaterialUnits(Db& db);  // SHCUnit
void seedArrangementUnits(Db& db);  // SSPUnit
void seedDocumentTitles(Db& db);    // SDJ
void seedPrintCaptions(Db& db);     // SZD
// The captions F01 … F39 of the SZD row "订单" as a new database gets them (F35 … F39 empty).
const QStringList& orderPrintCaptions();

// The title a new database gives the document kind (SDJ.theT, "HC_In" → "花材进货单"); "" for a
// kind it has none for.
QString defaultDocumentTitle(const QString& kind);

}  // namespace fv
