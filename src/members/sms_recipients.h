// Recipients of a bulk SMS: a list screen writes the persons it lists into the scratch table
// STemp, and the sending screen reads them from there. Several copies of the program may share
// one database, so every row carries the copy that wrote it (theClient) and each copy reads and
// replaces only its own rows.
#pragma once

#include <QString>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv::members {

// This running copy of the program: "host:process id", at most 40 characters.
QString thisClient();

// Replaces this copy's recipients with the members of BCustom that `condition` (a WHERE
// condition over BCustom, with its bound values) selects: card number, member type, name, sex,
// phone and the kind '会员'. One transaction. Returns the number of recipients.
int prepareMemberRecipients(Db& db, const SqlFragment& condition);
// The same for orderers or recipients (kind '订花人' / '收花人'), in name order: name, sex and
// phone, with card number and member type empty.
int preparePersonRecipients(Db& db, const QString& kind, const SqlFragment& condition);
// The same for the rows of a reminder list, in list order: `from` is BCustom or a join holding
// it whose other tables share none of the person columns read (card number, member type, name,
// sex, phone, and the person's theType as the kind); one recipient per row.
int prepareListedRecipients(Db& db, const QString& from, const SqlFragment& condition);

}  // namespace fv::members
