// The member lookup of order entry, stored value and points exchange: live members whose card
// number, name (or its pinyin initials) or phone holds the typed text. A phone-like text finds the
// phones whose digits hold its digits, whatever separators either was typed with.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv::members {

enum class LookupBy { Card, Name, Phone };

// The BCustom columns a lookup searches, and the text it looks for in them: card number;
// initials and name; the phone's digits with the typed digits when the text is phone-like
// (data/phone_digits.h), else the phone as typed.
struct SearchTerms {
    QStringList columns;
    QString text;
};
SearchTerms searchTerms(LookupBy by, const QString& typed);

// The lookup's SELECT with its values: the member's id (FindID) and the columns the picker shows
// under their captions, of live members (theDel '否', theType '会员') whose card number (Card),
// name or initials (Name) or phone (Phone) holds the text, ordered by name, then id. Read it
// row by row: a short text matches many members, and the order comes from the name's index.
SqlFragment lookupStatement(Db& db, LookupBy by, const QString& text);

struct LookupResult {
    int found = 0;   // 0 none, 1 one, 2 more than one
    qint64 cid = 0;  // the member when exactly one
};

// Runs the lookup and reads at most two rows. emptyMatchesNobody: the caller-ID pop-up's rule
// (a call without a number finds nobody); elsewhere an empty text matches every live member.
LookupResult lookupMembers(Db& db, LookupBy by, const QString& text, bool emptyMatchesNobody = false);

}  // namespace fv::members
