// The message documents' rich text format: a small writer and reader of RTF for what a rich-text
// box holds (paragraphs with their alignment; font family, size, bold, italic, underline, strike
// and colour of each run of text).
//
// The writer makes files that word processors open: a {\rtf1\ansi\ansicpg936 ...} header with a
// font table and a colour table, every character outside ASCII as \uN? (UTF-16 code units, signed),
// font names in GBK. The reader reads what the writer writes and the common subset of the files
// word processors save: unknown destinations (style sheet, document information, pictures, every
// {\* ...} group) are skipped, and \'hh bytes are decoded in the code page of the run's font
// (\fcharset) or else of the header's \ansicpg.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace fv::print {

QByteArray toRtf(const QTextDocument& doc);
// The text as unformatted paragraphs (one per line) in the default font.
QByteArray plainTextToRtf(const QString& text);
// Replaces the document's content with the RTF's. Returns false, leaving the document untouched,
// when the bytes are not RTF.
bool fromRtf(const QByteArray& rtf, QTextDocument& doc);

}  // namespace fv::print
