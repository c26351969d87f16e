/*
 * Checks a member's text fields against the TextRules table before saving or importing. Each rule
 * limits the field's GBK byte length and, optionally, its characters. Rules are applied in table
 * order and the first broken rule is reported with the field's column.
 */
#include "members/member_texts.h"

#include <QRegularExpression>
#include <vector>

#include "data/text/gbk.h"

namespace fv::members {

namespace {

// Every column in TextRules has an entry here, so the loop below always finds its field; a new
// rule needs a matching entry.
const QString MemberFields::*fieldOf(std::string_view column) {
    static const std::pair<std::string_view, const QString MemberFields::*> fields[] = {
        {"CNum", &MemberFields::CNum},       {"CName", &MemberFields::CName},   {"CBir", &MemberFields::CBir},
        {"NLBir", &MemberFields::NLBir},     {"CPhone", &MemberFields::CPhone}, {"CAddress", &MemberFields::CAddress},
        {"CUnit", &MemberFields::CUnit},     {"CLove", &MemberFields::CLove},   {"theQQ", &MemberFields::theQQ},
        {"theMSN", &MemberFields::theMSN},   {"theMail", &MemberFields::theMail}, {"Remark", &MemberFields::Remark},
    };
    for (const auto& [name, field] : fields)
        if (name == column) return field;
    return nullptr;
}

}  // namespace

Problem checkMemberTexts(const MemberFields& f) {
    // The patterns compiled once: an import checks every row with them.
    static const auto patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const TextRule& rule : TextRules)
            compiled.emplace_back(QRegularExpression::anchoredPattern(QString::fromUtf8(rule.pattern)));
        return compiled;
    }();
    for (size_t i = 0; i < std::size(TextRules); ++i) {
        const TextRule& rule = TextRules[i];
        const QString text = (f.*fieldOf(rule.column)).trimmed();
        // Length is counted in GBK bytes: "张三" counts as 4, so 姓名's 20 allows ten Chinese
        // characters.
        if (text::gbkLength(text) > rule.maxBytes)
            return {QStringLiteral("%1 太长！最多 %2 个字节（一个汉字两个字节）。").arg(rule.label).arg(rule.maxBytes),
                    rule.column};
        if (*rule.pattern && !patterns[i].match(text).hasMatch())
            return {QStringLiteral("%1 只能录入%2！").arg(rule.label, rule.characters), rule.column};
    }
    return {};
}

}  // namespace fv::members
