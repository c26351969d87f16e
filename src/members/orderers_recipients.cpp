#include "members/orderers_recipients.h"

#include <QSqlQuery>

#include "data/bounded_update.h"
#include "data/phone_digits.h"
#include "data/text/pinyin.h"
#include "data/text_search.h"
#include "data/transaction.h"
#include "members/member_records.h"
#include "members/points.h"

namespace fv::members {

namespace {

// A person is matched by the name as typed without blanks around it and the phone's digits (a
// phone without digits by its text); an order that names nobody (either one empty) makes no row
// and counts nothing.
struct PersonKey {
    QString name, phone;
    bool isEmpty() const { return name.isEmpty() || phone.isEmpty(); }
    // The phone as persons are told apart by it.
    QString matchedPhone() const {
        const QString digits = phoneDigits(phone);
        return digits.isEmpty() ? phone : digits;
    }
};
PersonKey keyOf(const QString& name, const QString& phone) { return {name.trimmed(), phone.trimmed()}; }

// The person's rows of the kind.
SqlFragment samePerson(const PersonKey& key, const QString& kind) {
    SqlFragment f{"CName = ? AND theType = ? AND ", {key.name, kind}};
    return f += samePhone(key.phone);
}

QVariant terms(const QString& text) { return Points::parse(text).value_or(Points()).toVariant(); }

// The first two rows of a lookup: none, one or more.
template <class Read>
int firstTwo(Db& db, const SqlFragment& s, Read read) {
    QSqlQuery q = db.exec(s.sql + " LIMIT 2", s.values);
    int found = 0;
    while (found < 2 && q.next()) {
        if (++found == 1) read(q);
    }
    return found;
}

// Serialises the saves of one person (PostgreSQL; SQLite runs one writer at a time anyway), so that
// orders for different persons do not wait for each other.
void lockPerson(Db& db, const PersonKey& key, const QString& kind) {
    constexpr int PersonSaveLock = 0x50657273;  // "Pers"
    if (db.engine() == Engine::PostgreSQL)
        db.write(QString("SELECT pg_advisory_xact_lock(%1, hashtext(?))").arg(PersonSaveLock),
                 {kind + "|" + key.name + "|" + key.matchedPhone()});
}

}  // namespace

void lockPersonSave(Db& db, const QString& name, const QString& phone, const QString& kind) {
    const PersonKey key = keyOf(name, phone);
    if (!key.isEmpty()) lockPerson(db, key, kind);
}

namespace {

// The person's row, inserted only where the same name, phone and kind have none.
SqlFragment insertIfNew(const PersonKey& key, const PersonFields& person, const QString& kind, const Actor& actor,
                        const NewPersonTerms& shop) {
    SqlFragment insert{
        "INSERT INTO BCustom (CName, CSex, CPhone, CPhoneDigits, CArea, CAddress, theType, thePY, theDate, MDName, "
        "theZK, theJFType, CNum, CBir, NLBir, CLove, CUnit, Remark, theQQ, theMSN, theMail, CType, UseDate, CMob, "
        "thePass, theCount, theJF, theMoney, AMoney, theLD, theDel) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "'', '', '', '', '', '', '', '', '', '', '', '', '', 0, 0, 0, 0, 0, '否' "
        "WHERE NOT EXISTS (SELECT 1 FROM BCustom WHERE ",
        {key.name, person.CSex, key.phone, phoneDigits(key.phone), person.CArea, person.CAddress, kind,
         text::pinyinInitials(key.name), actor.workDate, actor.storeName, terms(shop.theZK), terms(shop.theJFType)}};
    insert += samePerson(key, kind);
    insert.sql += ")";
    return insert;
}

}  // namespace

bool SaveCustom_All(Db& db, const PersonFields& person, const QString& kind, const Actor& actor,
                    const NewPersonTerms& shop) {
    const PersonKey key = keyOf(person.CName, person.CPhone);
    if (key.isEmpty()) return false;
    return inTransaction(db, [&] {
        // Two workstations saving orders for the same new person must not both insert it.
        lockPerson(db, key, kind);
        const SqlFragment insert = insertIfNew(key, person, kind, actor, shop);
        return db.run(insert.sql, insert.values) > 0;
    });
}

void addPersonIfNew(Db& db, const PersonFields& person, const QString& kind, const Actor& actor,
                    const NewPersonTerms& shop) {
    const PersonKey key = keyOf(person.CName, person.CPhone);
    if (key.isEmpty()) return;
    inTransaction(db, [&] {
        lockPerson(db, key, kind);
        const SqlFragment insert = insertIfNew(key, person, kind, actor, shop);
        db.write(insert.sql, insert.values);
    });
}

void SDhr_Up(Db& db, const QString& name, const QString& phone, Money amount, const QString& kind,
             const QString& workDate) {
    const PersonKey key = keyOf(name, phone);
    if (key.isEmpty()) return;
    const SqlFragment same = samePerson(key, kind);
    SqlFragment update{"UPDATE BCustom SET UseDate = ?, theCount = theCount + 1, theMoney = theMoney + ? WHERE ",
                       {workDate, amount.toVariant()}};
    update += same;
    update += staysWithin("theMoney", amount.toVariant(), MaxAmount.toVariant());
    writeBounded(db, update, {"SELECT 1 FROM BCustom WHERE " + same.sql, same.values}, outOfRange(kind + " 消费金额"));
}

void SDhr_Down(Db& db, const QString& name, const QString& phone, Money amount, const QString& kind) {
    const PersonKey key = keyOf(name, phone);
    if (key.isEmpty()) return;
    const SqlFragment same = samePerson(key, kind);
    SqlFragment update{"UPDATE BCustom SET theCount = theCount - 1, theMoney = theMoney - ? WHERE ", {amount.toVariant()}};
    update += same;
    update += staysWithin("theMoney", (-amount).toVariant(), MaxAmount.toVariant());
    writeBounded(db, update, {"SELECT 1 FROM BCustom WHERE " + same.sql, same.values}, outOfRange(kind + " 消费金额"));
}

namespace {

const QString PersonColumns =
    QStringLiteral("CName AS \"姓名\", CSex AS \"性别\", CPhone AS \"电话号码\", CArea AS \"区域\", CAddress AS \"联系地址\"");

// The lookup's rows in name order, or in whatever order comes first (for none, one or many).
SqlFragment personLookupSelect(Db& db, const QString& kind, LookupBy by, const QString& text, bool ordered) {
    const SearchTerms terms = searchTerms(by, text);
    return personsContaining(db, terms.columns, terms.text).select(PersonColumns, {"theType = ?", {kind}}, ordered);
}

}  // namespace

SqlFragment personLookupStatement(Db& db, const QString& kind, LookupBy by, const QString& text) {
    return personLookupSelect(db, kind, by, text, true);
}

PagedSelect personLookupList(Db& db, const QString& kind, LookupBy by, const QString& text) {
    const SearchTerms terms = searchTerms(by, text);
    return personsContaining(db, terms.columns, terms.text).paged(PersonColumns, {"theType = ?", {kind}});
}

PagedSelect addressLookupList(const QString& area, const QString& text) {
    // One row per address: the address is the key.
    SqlFragment where{"SArea = ? AND ", {area}};
    where += containsAny({"SAdd"}, text);
    return {"DISTINCT SArea AS \"区域\", SAdd AS \"地址\"", "UOrder", where, {}, "SAdd"};
}

SqlFragment addressLookupStatement(const QString& area, const QString& text) {
    return orderedSelect(addressLookupList(area, text));
}

PersonFields personFromRow(const QVariantMap& row) {
    return {row.value("姓名").toString(), row.value("性别").toString(), row.value("电话号码").toString(),
            row.value("区域").toString(), row.value("联系地址").toString(), {}};
}

PersonLookup lookupPersons(Db& db, const QString& kind, LookupBy by, const QString& text) {
    PersonLookup r;
    r.found = firstTwo(db, personLookupSelect(db, kind, by, text, false), [&](const QSqlQuery& q) {
        r.person = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), {}};
    });
    if (r.found != 1) r.person = {};
    return r;
}

AddressLookup lookupAddresses(Db& db, const QString& area, const QString& text) {
    AddressLookup r;
    r.found = firstTwo(db, addressLookupStatement(area, text), [&](const QSqlQuery& q) { r.address = q.value(1).toString(); });
    if (r.found != 1) r.address.clear();
    return r;
}

}  // namespace fv::members
