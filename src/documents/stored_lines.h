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

// Moves the lines' stock in the warehouse the kind's way (in or out), or the other way when
// `reverse`.
void moveLines(Db& db, const DocumentKind& kind, const QList<QPair<qint64, int>>& lines, const QString& warehouse,
               bool reverse);

}  // namespace fv::documents
