// Control characters: never typed on purpose, and not storable on every engine (PostgreSQL
// refuses NUL). The data layer refuses them in bound text (memo text may hold tab and line
// breaks), the settings file in any value, and text fields drop them as they are typed or pasted.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace fv::text {

// C0 and C1 controls and DEL.
inline bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

inline bool isLineBreakOrTab(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

// Whether the text holds a control character; tab and line breaks count only when not allowed.
inline bool hasControlCharacter(QStringView text, bool lineBreaksAndTabsAllowed = false) {
    return std::any_of(text.begin(), text.end(), [&](QChar c) {
        return isControl(c) && !(lineBreaksAndTabsAllowed && isLineBreakOrTab(c));
    });
}

// The text as a one-line field holds it, trimmed: line breaks and tabs become blanks, other
// control characters are dropped (a spreadsheet cell may hold several lines).
inline QString oneLine(const QString& text) {
    if (!hasControlCharacter(text)) return text.trimmed();
    QString line;
    for (const QChar c : text) {
        if (isLineBreakOrTab(c)) line += u' ';
        else if (!isControl(c)) line += c;
    }
    return line.trimmed();
}

}  // namespace fv::text
