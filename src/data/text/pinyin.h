// Pinyin initials of names: the `thePY` search field of members, users, stores, warehouses,
// materials, arrangements, partner units, staff and recipients holds GetPY(name) so that a
// clerk finds 玫瑰 by typing MG.
//
// The text is processed byte by byte in its GBK encoding:
// - a byte below 0x81, or one followed by a byte below 0x40, is a single-byte character:
//   ASCII letters and digits are kept upper-cased, everything else is dropped (kept,
//   upper-cased, with PinyinKeepAll);
// - lead 0xA2, numbered symbols: ①, ⑴, ⒈, ㈠, ⅰ and Ⅰ series give their number (Ⅻ -> "12");
// - lead 0xA3, full-width ASCII: letters and digits as the ASCII character, case unchanged;
// - lead 0xA6, Greek letters: a Latin transliteration (β -> "B", θ -> "TH");
// - any other double-byte character: the first letter of its Mandarin syllable, upper-cased
//   (the whole syllable with PinyinFullSyllables), "?" without a reading (PinyinQuestionMark).
// The result is cut to maxLength bytes.
//
// Each character has one reading, its most common one (tools/gen_pinyin_table.py), so a
// polyphonic surname may get the initial of its everyday reading (曾 -> C).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace fv::text {

enum PinyinOption : unsigned {
    PinyinFullSyllables = 0x1,  // whole syllables (upper-cased) instead of first letters
    PinyinQuestionMark = 0x2,   // "?" for a character without a reading
    PinyinKeepAll = 0x4,        // keep every single-byte character, not only letters and digits
};
using PinyinOptions = unsigned;

// What every `thePY` field is filled with: initials, "?" for characters without a reading,
// at most 255 characters.
inline constexpr PinyinOptions kPinyinDefault = PinyinQuestionMark;
inline constexpr int kPinyinMaxLength = 255;

// Pinyin of a text. maxLength <= 0 gives "".
QString GetPY(const QString& text, PinyinOptions options, int maxLength);
// The same over text already in GBK bytes.
QString GetPYFromGbk(const QByteArray& gbk, PinyinOptions options, int maxLength);

// GetPY(name, kPinyinDefault, kPinyinMaxLength): the pinyin initials of a name.
QString pinyinInitials(const QString& name);

// Toneless Mandarin syllable ("v" for ü) of a GBK double-byte code lead << 8 | trail, or
// nullptr when the code has no reading.
const char* pinyinSyllable(unsigned gbkCode);

}  // namespace fv::text
