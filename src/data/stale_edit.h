// Saving what a screen read earlier. Such a save checks, inside its transaction, that nobody
// changed the record meanwhile: the record's version column is compared in the UPDATE's WHERE
// and moved by every write the save would otherwise overwrite. When it has moved, nothing is
// written and the user reads the refusal, then a line for each thing the screen showed that
// differs from the record now.
#pragma once

#include <QList>
#include <QString>

#include "data/problem.h"

namespace fv {

// One thing a screen shows of a record, as text ("订单状态", "未送").
struct ShownFact {
    QString caption, text;
};
using ShownFacts = QList<ShownFact>;

// What an edit screen read with a record: the version its save compares, and what it showed.
struct EditBase {
    int version = 0;
    ShownFacts shown;
};

// The refusal, then "caption：before → now" for each fact (matched by caption) whose text differs.
Problem staleEdit(const QString& refusal, const ShownFacts& read, const ShownFacts& now);

}  // namespace fv
