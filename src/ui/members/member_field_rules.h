// What the member forms accept in each field: the length in GBK bytes and the characters
// allowed. The new-member dialog, the edit dialog and the management screen's record panel build
// their fields from these, so the rules live in one place.
#pragma once

#include <QString>
#include <array>

#include "members/member_texts.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/number_field.h"

namespace fv::ui {

// The last-purchase date as the lists show it: empty for a person who never bought, whose
// stored date is the placeholder 1900-12-31 (members::NeverUsed).
inline const QString kUseDateShown = QStringLiteral("CASE WHEN UseDate = '1900-12-31' THEN '' ELSE UseDate END");

// The texts' lengths and characters are the member records' (members/member_texts.h), which the
// import checks too.
constexpr int memberTextBytes(const char* column) { return members::textRule(column)->maxBytes; }

// Birthdays and anniversaries are typed as month-day ("06-16", "6-5"): digits and '-'.
inline const QString kMonthDayPattern = QString::fromLatin1(members::MonthDayPattern);
inline constexpr int kMonthDayLength = memberTextBytes("CBir");
inline const QString kMonthDaySample = QStringLiteral("06-16");
// The member phone box also takes ',' between numbers (the edit dialog uses kPhonePattern).
inline const QString kMemberPhonePattern = QString::fromLatin1(members::PhonePattern);
inline const QString kDigitsPattern = QString::fromLatin1(members::DigitsPattern);
struct MemberFieldRule {
    const char* column;  // BCustom column
    int maxBytes;
    const QString& pattern;  // empty: any text
    std::optional<NumberRule> number = {};  // set: a number field of this rule instead
};

inline const QString kAnyText;

inline const std::array<MemberFieldRule, 14> kMemberFieldRules{{
    {"CNum", memberTextBytes("CNum"), kAnyText},
    {"CName", memberTextBytes("CName"), kAnyText},
    {"CBir", kMonthDayLength, kMonthDayPattern},
    {"NLBir", memberTextBytes("NLBir"), kMonthDayPattern},
    {"CPhone", memberTextBytes("CPhone"), kMemberPhonePattern},
    {"CAddress", memberTextBytes("CAddress"), kAnyText},
    {"CUnit", memberTextBytes("CUnit"), kAnyText},
    {"CLove", memberTextBytes("CLove"), kAnyText},
    {"theQQ", memberTextBytes("theQQ"), kDigitsPattern},
    {"theMSN", memberTextBytes("theMSN"), kAnyText},
    {"theMail", memberTextBytes("theMail"), kAnyText},
    {"Remark", memberTextBytes("Remark"), kAnyText},
    {"theZK", 0, kAnyText, NumberRule{NumberKind::Discount}},
    {"theJFType", 0, kAnyText, NumberRule{NumberKind::PointsRatio}},
}};

// The rule of a column of kMemberFieldRules (nullptr for another column).
inline const MemberFieldRule* memberFieldRule(const QString& column) {
    for (const MemberFieldRule& r : kMemberFieldRules)
        if (column == QLatin1String(r.column)) return &r;
    return nullptr;
}

}  // namespace fv::ui
