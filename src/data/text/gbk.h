// GBK text (code page 936): text limits, fixed-width columns of receipts, the SMS encoding and
// the pinyin initials all count and cut text in GBK bytes, where a Chinese character takes two
// bytes and an ASCII character one.
//
// The conversion follows glibc's iconv "GBK" converter exactly: the first call builds two
// lookup tables from it (UTF-16 code unit -> GBK code and GBK code -> UTF-16), which are then
// read without locks from any thread.
//
// A character GBK cannot represent (emoji, rare characters outside the BMP, ...) is encoded as
// "?" (one byte), as Windows' own conversion does; a surrogate pair becomes a single "?".
// Bytes that are not valid GBK decode to U+FFFD.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace fv::text {

// Number of bytes of the text in GBK.
qsizetype gbkLength(QStringView text);

// The longest prefix of the text of at most maxBytes GBK bytes; never splits a character
// (a two-byte character that does not fit whole is dropped). maxBytes <= 0 gives "".
QString gbkLeft(const QString& text, qsizetype maxBytes);

// The text padded with `fill` on the right (gbkPadRight) or the left (gbkPadLeft) to exactly
// `width` GBK bytes. A text already `width` bytes or longer is returned unchanged (cut it with
// gbkLeft first for a fixed column). A two-byte fill that cannot fill the last byte leaves it
// to a space.
QString gbkPadRight(const QString& text, qsizetype width, QChar fill = u' ');
QString gbkPadLeft(const QString& text, qsizetype width, QChar fill = u' ');

// GBK bytes of the text, and back.
QByteArray toGbk(QStringView text);
QString fromGbk(const char* data, qsizetype size);
inline QString fromGbk(const QByteArray& bytes) { return fromGbk(bytes.constData(), bytes.size()); }

// Low-level encoder: writes the GBK bytes of the text to `out`, which must have room for
// 2 * text.size() bytes, and returns the number of bytes written.
qsizetype encodeGbk(QStringView text, char* out);

// GBK code of one UTF-16 code unit: a value below 0x100 is a single byte, a larger one the
// two bytes lead << 8 | trail; kGbkNone when GBK has no such character.
inline constexpr unsigned kGbkNone = 0xFFFF;
unsigned gbkCodeOf(char16_t unit);

}  // namespace fv::text
