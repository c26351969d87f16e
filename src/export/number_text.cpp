#include "export/number_text.h"

#include <QString>

namespace fv::spreadsheet {

namespace {
constexpr int kMaxSignificantDigits = 15;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

std::optional<NumberText> readNumberText(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    QString plain;  // the number without separators, for the C-locale conversion
    plain.reserve(text.size());
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) plain += text[i++];

    // Integer part: digits, or groups of three after a first group of one to three.
    NumberText n;
    int groupLength = 0;
    int integerDigits = 0;
    // Leading zeros are not significant. Once a nonzero digit appears, every later digit counts,
    // decimals included: "0.0012" has 2.
    bool leadingZeros = true;
    int significant = 0;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == u','); ++i) {
        if (text[i] == u',') {
            // A comma needs digits before it. The first group may have one to three digits and
            // each later group exactly three. For example, "1234,567" fails here (group of 4), and
            // "12,34" fails at the check after the loop.
            if (integerDigits == 0 || (n.grouped ? groupLength != 3 : groupLength > 3)) return std::nullopt;
            n.grouped = true;
            groupLength = 0;
            continue;
        }
        plain += text[i];
        ++groupLength;
        ++integerDigits;
        if (text[i] != u'0') leadingZeros = false;
        if (!leadingZeros) ++significant;
    }
    // No integer digits (".5") or a short last group ("1,23") refuses the text.
    if (integerDigits == 0 || (n.grouped && groupLength != 3)) return std::nullopt;

    if (i < text.size() && text[i] == u'.') {
        plain += u'.';
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            plain += text[i];
            ++n.decimals;
            if (text[i] != u'0') leadingZeros = false;
            if (!leadingZeros) ++significant;
        }
        // A point with no digit after it, as in "12.", is refused.
        if (n.decimals == 0) return std::nullopt;
    }
    // Any text left after the number makes the whole text non-numeric.
    if (i != text.size() || significant > kMaxSignificantDigits) return std::nullopt;

    bool ok = false;
    n.value = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace fv::spreadsheet
