#include "members/member_lookup.h"

#include <QSqlQuery>

#include "data/phone_digits.h"
#include "data/text_search.h"
#include "members/member_records.h"

namespace fv::members {

SearchTerms searchTerms(LookupBy by, const QString& typed) {
    switch (by) {
    case LookupBy::Card: return {{"CNum"}, typed};
    case LookupBy::Name: return {{"thePY", "CName"}, typed};
    case LookupBy::Phone: {
        const PhoneSearch phone = phoneSearch(typed);
        return {{phone.column}, phone.text};
    }
    }
    return {};
}

SqlFragment lookupStatement(Db& db, LookupBy by, const QString& text) {
    SqlFragment s{"SELECT CID AS \"FindID\", CType AS \"会员类别\", CNum AS \"卡号\", CName AS \"姓名\", CSex AS \"性别\", "
                  "CPhone AS \"电话号码\", CArea AS \"区域\", CAddress AS \"联系地址\", theCount AS \"消费次数\", "
                  "theMoney AS \"消费额\", UseDate AS \"最近消费日期\", AMoney AS \"账户余额\", theZK AS \"折扣\", "
                  "theJFType AS \"积分比例\", theJF AS \"积分\" FROM ",
                  {}};
    // A text that matches many members is read along the index of live members by name, and the
    // first screenful comes after a few of them.
    const SearchTerms terms = searchTerms(by, text);
    const PersonSearch search = personsContaining(db, terms.columns, terms.text);
    s.sql += search.from + " WHERE theDel = ? AND theType = ? AND ";
    s.values << QStringLiteral("否") << MemberKind;
    s += search.condition;
    s.sql += " ORDER BY CName, CID";
    return s;
}

LookupResult lookupMembers(Db& db, LookupBy by, const QString& text, bool emptyMatchesNobody) {
    if (text.isEmpty() && emptyMatchesNobody) return {};
    const SqlFragment s = lookupStatement(db, by, text);
    // Two rows tell one from many; PostgreSQL would otherwise send every match.
    QSqlQuery q = db.exec(s.sql + " LIMIT 2", s.values);
    LookupResult r;
    while (r.found < 2 && q.next()) {
        if (++r.found == 1) r.cid = q.value(0).toLongLong();
    }
    if (r.found != 1) r.cid = 0;
    return r;
}

}  // namespace fv::members
