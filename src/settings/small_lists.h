// The four small name lists the user edits on one screen: sexes (BSex), material units
// (SHCUnit), arrangement units (SSPUnit) and delivery times (STime). A name is added once;
// rows are deleted by key.
#pragma once

#include <QList>
#include <QString>

#include "data/db.h"

namespace fv::settings {

enum class SmallList { Sex, MaterialUnit, ArrangementUnit, TimeOfDay };

struct SmallListInfo {
    SmallList kind;
    QString table;    // BSex, SHCUnit, SSPUnit, STime
    QString caption;  // 性别, 花材单位, 花艺单位, 时间
};

// The four lists in screen order.
const QList<SmallListInfo>& smallLists();
const SmallListInfo& smallListInfo(SmallList kind);

struct NameRow {
    qint64 id = 0;
    QString name;
};

// The rows of a list in the order they were added.
QList<NameRow> listNames(Db& db, SmallList kind);

enum class AddResult { Added, Empty, Exists };

// Adds a name (blanks around it removed) unless it is empty or already listed. Throws DbError
// when the name is longer than the column.
AddResult addName(Db& db, SmallList kind, const QString& name);

// Deletes the row with this key (nothing when there is none).
void deleteName(Db& db, SmallList kind, qint64 id);

}  // namespace fv::settings
