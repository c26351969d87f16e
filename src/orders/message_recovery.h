// Message documents lost by a stop of the program. An order's Rtf/<number>.rtf is written after
// its save has committed, so a program killed in between leaves a saved order without one. A
// missing document is written again from the order's stored message (UOrder.YLY, as plain text,
// as the save writes it) when it is next needed (the message editor, the print after a save);
// and the start after an unclean stop does so at once for the orders saved since the last point
// at which every document was in place.
//
// That point is the highest order ID at the last start, kept in the home folder
// (florvane.documents) beside its Rtf folder: the documents are the home folder's own, and on a
// shared server every workstation has its own. Without a kept point (a home folder of an earlier
// version) the start rewrites nothing, and each document is written when it is next needed.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"

namespace fv::orders {

// Writes the order's message document again when it is missing. Returns what could not be
// written; '' when the document is there, was written, or no saved order has this number (a
// number shown before the save, a refused number).
[[nodiscard]] QString restoreMessageDocument(Db& db, const QString& homeDir, const QString& number);

struct DocumentRecovery {
    int written = 0;
    QStringList problems;  // one line per document that could not be written
};

// At start, with the database up to date: after an unclean stop, writes the missing documents of
// the orders after the kept point. Then keeps the highest order ID as the point, unless a
// document could not be written (the next unclean start tries again from the same point).
DocumentRecovery recoverMessageDocuments(Db& db, const QString& homeDir, bool uncleanStop);

}  // namespace fv::orders
