// What the save, the void and the state actions of the stock documents share: a document's
// stored lines and the stock movement of lines.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "data/db.h"
#include "documents/document_kind.h"

namespace fv::documents {

// (item, count) of each stored line of the document, in line order.
QList<QPair<qint64, int>> storedLines(Db& db, const DocumentKind& kind, const QString& number);

// Moves the lines' stock in the warehouse the kind's way (in or out), and for a kind with a
// source warehouse (a transfer) the other way in `source`; all reversed when `reverse`. A kind
// with bill materials moves its lines in the warehouse only (its materials move apart).
// `notBelowZero` holds the movements out at zero (the shop allows no negative stock).
void moveLines(Db& db, const DocumentKind& kind, const QList<QPair<qint64, int>>& lines, const QString& warehouse,
               const QString& source, bool reverse, bool notBelowZero = false);

}  // namespace fv::documents
