// Orderers and recipients: the BCustom rows of people who ordered or received flowers
// (theType '订花人' / '收花人'), and the contact details their edit dialog changes.
#pragma once

#include <QString>
#include <optional>

#include "data/db.h"
#include "members/member_records.h"

namespace fv::members {

struct PersonFields {
    QString CName, CSex, CPhone, CArea, CAddress;
};

// The person's contact details; no value when there is no such row.
std::optional<PersonFields> readPerson(Db& db, qint64 cid);
// The checks of the edit dialog in their order: name, sex, phone, area, address.
Problem checkPerson(const PersonFields& f);
// Writes the contact details (thePY from the name) in one statement.
void updatePerson(Db& db, qint64 cid, const PersonFields& f);

// The person's name and birthdays as stored ("mm-dd" or empty); no value without the row.
struct PersonBirthdays {
    QString CName, CBir, NLBir;
};
std::optional<PersonBirthdays> readBirthdays(Db& db, qint64 cid);
// Checks the typed birthdays (checkBirthdays) and writes them normalised ("6-5" → "06-05").
Problem saveBirthdays(Db& db, qint64 cid, const QString& solar, const QString& lunar);

}  // namespace fv::members
