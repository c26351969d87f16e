// The number a caller-ID source reports, checked before anything uses it.
//
// A report is a phone number only when, once spaces are trimmed and a leading +86 or 0086 (the
// country code of a call from a mobile network) is removed, it holds nothing but 1 to 20 ASCII
// digits. Anything else (a modem's "P" for a private number, a damaged line, a text far too long)
// is dropped with the reason, for the device log. Only numbers of 7, 8, 11 or 12 digits (a local
// number, a local number with a longer exchange, a mobile number, a number with its area code)
// open the caller pop-up.
#pragma once

#include <QString>
#include <variant>

namespace fv::comm {

inline constexpr int MaxCallerDigits = 20;

struct DroppedReport {
    QString reason;  // in Chinese, for the device log
};

// The digits of a report, or why it was dropped.
std::variant<QString, DroppedReport> checkCallerNumber(const QString& reported);

// Whether a checked number opens the caller pop-up.
bool opensCallerPopup(const QString& digits);

// A report as the device log may show it: printable, at most 40 characters.
QString reportForLog(const QString& reported);

}  // namespace fv::comm
