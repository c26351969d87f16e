/*
 * Reduces phone numbers to ASCII digits, and chooses whether a search or a match uses the digit
 * column or the text as typed.
 */
#include "data/phone_digits.h"

namespace fv {

namespace {
constexpr int PhoneLikeDigits = 3;
}

QString phoneDigits(const QString& phone) {
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit()) digits += QChar(u'0' + c.digitValue());
    return digits;
}

bool isPhoneLike(const QString& typed) {
    int digits = 0;
    for (const QChar c : typed) {
        if (c.isLetter()) return false;
        if (c.isDigit()) ++digits;
    }
    return digits >= PhoneLikeDigits;
}

PhoneSearch phoneSearch(const QString& typed, const QString& phoneColumn) {
    if (isPhoneLike(typed)) return {phoneColumn + "Digits", phoneDigits(typed)};
    return {phoneColumn, typed};
}

SqlFragment samePhone(const QString& phone) {
    const QString digits = phoneDigits(phone);
    if (digits.isEmpty()) return {"CPhone = ?", {phone}};
    return {"CPhoneDigits = ?", {digits}};
}

}  // namespace fv
