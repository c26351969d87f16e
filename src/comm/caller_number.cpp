/*
 * Checks a reported caller number. The report is trimmed and a +86 or 0086 prefix is removed, and
 * then it yields either the digits or a DroppedReport. reportForLog makes any report printable and
 * short enough for the device log.
 */
#include "comm/caller_number.h"

namespace fv::comm {

std::variant<QString, DroppedReport> checkCallerNumber(const QString& reported) {
    QString number = reported.trimmed();
    // This first limit, twice the digit maximum, rejects very long texts before any other work;
    // the exact limit is checked after the prefix is gone.
    if (number.size() > 2 * MaxCallerDigits) return DroppedReport{"来电号码过长，已丢弃"};
    if (number.startsWith("+86")) number.remove(0, 3);
    else if (number.startsWith("0086")) number.remove(0, 4);
    if (number.isEmpty()) return DroppedReport{"来电号码为空，已丢弃"};
    for (const QChar c : number)
        if (c < '0' || c > '9') return DroppedReport{"来电号码无法识别，已丢弃"};
    if (number.size() > MaxCallerDigits) return DroppedReport{"来电号码过长，已丢弃"};
    return number;
}

bool opensCallerPopup(const QString& digits) {
    const auto n = digits.size();
    return n == 7 || n == 8 || n == 11 || n == 12;
}

QString reportForLog(const QString& reported) {
    QString shown;
    for (const QChar c : reported.left(40)) shown += c.isPrint() ? c : QChar('?');
    return reported.size() > 40 ? shown + "…" : shown;
}

}  // namespace fv::comm
