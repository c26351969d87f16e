// What the member forms let each text field hold: its length in GBK bytes and the characters it
// takes. The forms build their boxes from these rules and the member import checks a sheet's
// texts with them, so an imported member holds what a form could have saved.
#pragma once

#include <string_view>

#include "data/problem.h"
#include "members/member_records.h"

namespace fv::members {

struct TextRule {
    const char* column;  // BCustom column
    const char* label;   // the field's caption in messages
    int maxBytes;        // GBK bytes
    // The characters allowed, as a pattern of the whole text ("" for any text), and how a
    // message names them.
    const char* pattern = "";
    const char* characters = "";
};

// Birthdays are typed as month-day ("06-16", "6-5"): digits and '-'.
inline constexpr const char* MonthDayPattern = "[0-9\\-]*";
// A phone box takes digits, blanks, ',' between numbers and '-'.
inline constexpr const char* PhonePattern = "[0-9 ,\\-]*";
inline constexpr const char* DigitsPattern = "[0-9]*";

inline constexpr TextRule TextRules[] = {
    {"CNum", "卡号", 12},
    {"CName", "姓名", 20},
    {"CBir", "公历生日", 5, MonthDayPattern, "数字和“-”"},
    {"NLBir", "农历生日", 5, MonthDayPattern, "数字和“-”"},
    {"CPhone", "电话号码", 30, PhonePattern, "数字、空格、“,”和“-”"},
    {"CAddress", "联系地址", 40},
    {"CUnit", "工作单位", 20},
    {"CLove", "喜好", 10},
    {"theQQ", "QQ号码", 20, DigitsPattern, "数字"},
    {"theMSN", "MSN号码", 30},
    {"theMail", "电子邮箱", 30},
    {"Remark", "备注", 200},
};

// The rule of a text column; nullptr for another column.
constexpr const TextRule* textRule(std::string_view column) {
    for (const TextRule& r : TextRules)
        if (column == r.column) return &r;
    return nullptr;
}

// The member's texts (as typed, blanks around them ignored) against their rules, in the order of
// TextRules: "电话号码 太长！最多 30 个字节（一个汉字两个字节）。" or "QQ号码 只能录入数字！" for the
// first that breaks its rule; empty when all keep theirs.
Problem checkMemberTexts(const MemberFields& f);

}  // namespace fv::members
