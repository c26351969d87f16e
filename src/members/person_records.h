// Orderers and recipients: the BCustom rows of people who ordered or received flowers
// (theType '订花人' / '收花人'), and the contact details and birthdays their dialogs change. Each
// dialog's save writes over what it read: a person changed since keeps what it has, and the
// refusal ("该收花人已被其他操作修改…") says what changed.
#pragma once

#include <QString>
#include <optional>

#include "data/db.h"
#include "members/member_records.h"

namespace fv::members {

struct PersonFields {
    QString CName, CSex, CPhone, CArea, CAddress;
    EditBase read;  // set by readPerson
};

// "该订花人已被其他操作修改，请重新打开后再修改。", naming the person's kind (theType).
QString personChangedMeanwhile(const QString& kind);

// The person's contact details; no value when there is no such row.
std::optional<PersonFields> readPerson(Db& db, qint64 cid);
// The checks of the edit dialog in their order: name, sex, phone, area, address.
Problem checkPerson(const PersonFields& f);
// Writes the contact details (thePY from the name) in one statement, over what f.read read.
Problem updatePerson(Db& db, qint64 cid, const PersonFields& f);

// The person's name and birthdays as stored ("mm-dd" or empty); no value without the row.
struct PersonBirthdays {
    QString CName, CBir, NLBir;
    EditBase read;
};
std::optional<PersonBirthdays> readBirthdays(Db& db, qint64 cid);
// Checks the typed birthdays (checkBirthdays) and writes them normalised ("6-5" → "06-05") over
// what `read` read.
Problem saveBirthdays(Db& db, qint64 cid, const QString& solar, const QString& lunar, const EditBase& read);

}  // namespace fv::members
