// The order's message document: Rtf/<number>.rtf in the home folder, the card message as rich
// text. The order save writes the message box into it as plain text; the message editor writes
// the formatted message; the print after the save prints it.
//
// An order number becomes part of the file name only when it is made of letters, digits, "_"
// and "-", so nothing is ever written outside Rtf/.
#pragma once

#include <QString>

class QTextDocument;

namespace fv::orders {

// Why the number cannot name a message document, or '' when it can.
QString messageNumberProblem(const QString& number);

// homeDir + "Rtf/" + number + ".rtf" (homeDir ends with a separator); '' when the number is refused.
QString messageDocumentPath(const QString& homeDir, const QString& number);

// Write the document, replacing any earlier one (written aside, then renamed over it); return the
// message to show, '' on success.
[[nodiscard]] QString saveMessageDocument(const QString& homeDir, const QString& number, const QTextDocument& doc);
[[nodiscard]] QString saveMessageText(const QString& homeDir, const QString& number, const QString& plainText);

// Loads the document when it exists; false when there is none or it cannot be read.
bool loadMessageDocument(const QString& homeDir, const QString& number, QTextDocument& doc);

}  // namespace fv::orders
