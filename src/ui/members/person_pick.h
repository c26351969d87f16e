// Order entry's orderer, recipient and delivery address lookups: nobody found does nothing, one
// row is taken at once, several open the picker ("订花人 查找", "收花人 查找", "地址 查找").
// No value: nothing found, the picker closed without a choice, or a database error (shown).
#pragma once

#include <QString>
#include <optional>

#include "data/db.h"
#include "members/member_lookup.h"
#include "members/person_records.h"

class QWidget;

namespace fv {

// kind: members::OrdererKind or members::RecipientKind; by Name (name or initials) or Phone.
std::optional<members::PersonFields> pickPerson(Db& db, QWidget* parent, const QString& kind, members::LookupBy by,
                                                const QString& text);
std::optional<QString> pickAddress(Db& db, QWidget* parent, const QString& area, const QString& text);

}  // namespace fv
