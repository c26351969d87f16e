// The digits of a phone number. Phones are matched and searched by their digits, so that
// "137-0000-0004", "137 0000 0004" and "13700000004" are one number whatever separators were
// typed. BCustom keeps them beside the phone as typed (CPhoneDigits), written wherever CPhone is.
#pragma once

#include <QString>

#include "data/sql_fragment.h"

namespace fv {

// The phone's decimal digits in their order, as ASCII (full-width digits included).
QString phoneDigits(const QString& phone);

// Whether a typed search text is a phone: at least three digits and no letter (Latin or
// Chinese). Such a text searches the phones' digits with its own digits; any other text searches
// the phones as typed.
bool isPhoneLike(const QString& typed);

// What a typed text searches among phones: the column of the digits with the text's digits when
// the text is phone-like, else the phone column with the text as typed. phoneColumn names the
// phone (say "CPhone" or "c.CPhone"); its digits are in the column of that name followed by
// "Digits".
struct PhoneSearch {
    QString column;
    QString text;
};
PhoneSearch phoneSearch(const QString& typed, const QString& phoneColumn = QStringLiteral("CPhone"));

// "The BCustom row's phone is this one": the same digits, or for a phone without any digit the
// same text.
SqlFragment samePhone(const QString& phone);

}  // namespace fv
