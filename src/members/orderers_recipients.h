// What orders do to their orderers and recipients: order posting remembers each person once as a
// BCustom row (theType '订花人' / '收花人', identified by name, phone and kind) and counts the
// person's orders on it; order entry finds them again by name, initials or phone, and finds
// delivery addresses used before. Everything runs on the caller's connection, inside the order's
// own transaction; counts move relatively (theCount + 1), never by writing back a value read
// earlier, so that two workstations posting at once both count.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/sql_fragment.h"
#include "members/member_lookup.h"
#include "members/person_records.h"

namespace fv::members {

inline const QString OrdererKind = QStringLiteral("订花人");
inline const QString RecipientKind = QStringLiteral("收花人");

// The shop's terms a new person row starts with (the session's theZK and theJF).
struct NewPersonTerms {
    QString theZK, theJFType;
};

// Inserts the person (kind OrdererKind or RecipientKind) unless name or phone is empty or a row
// with that name, phone and kind already exists, voided or not. The new row has the person's
// sex, area and address, its initials, zero totals, the shop's terms, the default card password
// and theDate / MDName from the actor. Returns whether a row was inserted.
bool SaveCustom_All(Db& db, const PersonFields& person, const QString& kind, const Actor& actor,
                    const NewPersonTerms& terms);
// The same insert for a save that needs no answer: it goes with the transaction's next round trip.
void addPersonIfNew(Db& db, const PersonFields& person, const QString& kind, const Actor& actor,
                    const NewPersonTerms& terms);
// Takes, for the rest of the transaction, the lock SaveCustom_All takes for the person (PostgreSQL;
// nothing on SQLite). An order save takes it before any row lock, so that two saves never wait
// for each other's person and rows crosswise.
void lockPersonSave(Db& db, const QString& name, const QString& phone, const QString& kind);
// One order of the person: UseDate := workDate, theCount + 1, theMoney + amount on the rows of
// that name, phone and kind. Nothing when name or phone is empty.
void SDhr_Up(Db& db, const QString& name, const QString& phone, Money amount, const QString& kind,
             const QString& workDate);
// Undoes one order: theCount − 1, theMoney − amount (UseDate stays). Nothing when name or phone
// is empty.
void SDhr_Down(Db& db, const QString& name, const QString& phone, Money amount, const QString& kind);

// Order entry's orderer or recipient lookup: the persons of the kind (voided or not) whose name
// or initials (Name) or phone (Phone) holds the text, with the picker's columns 姓名, 性别,
// 电话号码, 区域, 联系地址, ordered by name (then CID): a list read by keys (the picker's), and the
// same as one SELECT with its values.
PagedSelect personLookupList(Db& db, const QString& kind, LookupBy by, const QString& text);
SqlFragment personLookupStatement(Db& db, const QString& kind, LookupBy by, const QString& text);
// The delivery addresses of earlier orders in the area that hold the text, each once, with the
// columns 区域 and 地址, ordered by address: a list read by keys, and the same as one SELECT.
PagedSelect addressLookupList(const QString& area, const QString& text);
SqlFragment addressLookupStatement(const QString& area, const QString& text);

struct PersonLookup {
    int found = 0;        // 0 none, 1 one, 2 more than one
    PersonFields person;  // the person when exactly one
};
PersonLookup lookupPersons(Db& db, const QString& kind, LookupBy by, const QString& text);

struct AddressLookup {
    int found = 0;    // 0 none, 1 one, 2 more than one
    QString address;  // the address when exactly one
};
AddressLookup lookupAddresses(Db& db, const QString& area, const QString& text);

// The person as a lookup row gives it (values by the captions above).
PersonFields personFromRow(const QVariantMap& row);

}  // namespace fv::members
