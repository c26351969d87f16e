/*
 * Derives pinyin letters from text by encoding it to GBK and walking the bytes. A compile-time
 * table gives each double-byte code a syllable number into kPinyinSyllables, while the
 * numbered-symbol, full-width and Greek leads get handling of their own. GetPY and GetPYFromGbk
 * both end in pinyinOfBytes, which collects the output bytes in a stack buffer up to maxLength.
 * pinyinSyllable reads the same table for a single code.
 */
#include "data/text/pinyin.h"

#include "data/text/gbk.h"

#include <QVarLengthArray>
#include <array>

namespace fv::text {

namespace {

#include "data/text/pinyin_table.inc"

constexpr int kLeadFirst = 0x81;
constexpr int kTrailFirst = 0x40;
constexpr int kRowSize = 191;
constexpr int kCodes = 126 * kRowSize;
// sizeof counts the terminating NUL, hence the + 1.
static_assert(sizeof kPinyinReadings == 2 * kCodes + 1, "126 rows of 191 two-digit entries");

// The reading table decoded at compile time to syllable numbers.
constexpr std::array<std::uint16_t, kCodes> decodeReadings() {
    // Characters that are not digits count as 0.
    std::array<int, 128> value{};
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kPinyinDigits[i])] = i;
    std::array<std::uint16_t, kCodes> out{};
    // Each pair is a base-64 number, first digit high: digits of value 1 and 2 give 66. Zero means
    // no reading, and n means kPinyinSyllables[n - 1].
    for (int i = 0; i < kCodes; ++i)
        out[i] = std::uint16_t(value[static_cast<unsigned char>(kPinyinReadings[2 * i])] * 64
                               + value[static_cast<unsigned char>(kPinyinReadings[2 * i + 1])]);
    return out;
}
constexpr std::array<std::uint16_t, kCodes> kReadings = decodeReadings();

// Numbered symbols of lead 0xA2: [first trail, last trail] gives 1 ... n.
struct NumberedRange {
    unsigned first, last;
};
// The number is trail - first + 1: 0xC4 in the second range gives 20. Trails between the ranges
// produce nothing, not even "?".
constexpr NumberedRange kNumbered[] = {
    {0xA1, 0xAA},  // ⅰ ... ⅹ
    {0xB1, 0xC4},  // ⒈ ... ⒛
    {0xC5, 0xD8},  // ⑴ ... ⒇
    {0xD9, 0xE2},  // ① ... ⑩
    {0xE5, 0xEE},  // ㈠ ... ㈩
    {0xF1, 0xFC},  // Ⅰ ... Ⅻ
};

// Greek letters of lead 0xA6 in alphabet order, capitals from trail 0xA1, small from 0xC1.
constexpr const char* kGreek[24] = {
    "A", "B", "G", "D", "E", "Z", "E", "TH", "I", "K", "L", "M",
    "N", "X", "O", "P", "R", "S", "T", "U", "PH", "KH", "PS", "O",
};

inline bool isAsciiAlnum(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Only a to z change, so bytes of 0x80 and above pass through untouched.
inline char asciiUpper(unsigned c) {
    return char((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

using Buffer = QVarLengthArray<char, 512>;

void appendUpper(Buffer& out, const char* s) {
    for (; *s; ++s) out.append(asciiUpper(static_cast<unsigned char>(*s)));
}

void appendNumber(Buffer& out, unsigned n) {
    // Handles values below 100, which covers the largest here, 20.
    if (n >= 10) out.append(char('0' + n / 10));
    out.append(char('0' + n % 10));
}

QString pinyinOfBytes(const unsigned char* b, qsizetype n, PinyinOptions options, int maxLength) {
    if (maxLength <= 0) return {};
    const bool full = options & PinyinFullSyllables;
    const bool mark = options & PinyinQuestionMark;
    const bool keepAll = options & PinyinKeepAll;
    Buffer out;
    for (qsizetype i = 0; i < n && out.size() < maxLength;) {
        const unsigned lead = b[i];
        if (lead < 0x81 || i + 1 >= n || b[i + 1] < 0x40) {
            // With PinyinKeepAll every such byte is kept, a lone trailing lead byte included.
            if (isAsciiAlnum(lead) || keepAll) out.append(asciiUpper(lead));
            ++i;
            continue;
        }
        const unsigned trail = b[i + 1];
        // Both bytes are consumed before the branches, so each continue moves on to the next
        // character.
        i += 2;
        if (lead == 0xA2) {
            // Trails up to 0xA0 give only a "?", and only with the mark option.
            if (trail <= 0xA0) {
                if (mark) out.append('?');
                continue;
            }
            for (const NumberedRange& r : kNumbered)
                if (trail >= r.first && trail <= r.last) appendNumber(out, trail - r.first + 1);
        } else if (lead == 0xA3) {
            // Full-width ASCII: trail - 0x80 is the character. Anything below 0xA1 is not one.
            const unsigned c = trail - 0x80;
            // Trail 0xC1 gives 0x41, "A"; with PinyinKeepAll full-width punctuation becomes its
            // ASCII form too.
            if (trail >= 0xA1 && (isAsciiAlnum(c) || keepAll)) out.append(char(c));
        } else if (lead == 0xA6) {
            if (trail >= 0xA1 && trail <= 0xB8) {
                // Capitals and small letters share the 24 names; other trails of this lead give
                // "?" only with the mark option.
                appendUpper(out, kGreek[trail - 0xA1]);
            } else if (trail >= 0xC1 && trail <= 0xD8) {
                appendUpper(out, kGreek[trail - 0xC1]);
            } else if (mark) {
                out.append('?');
            }
        } else {
            // Same row and column layout as the GBK pair table.
            const unsigned syllable = kReadings[(lead - kLeadFirst) * kRowSize + (trail - kTrailFirst)];
            if (syllable == 0) {
                if (mark) out.append('?');
            } else if (full) {
                appendUpper(out, kPinyinSyllables[syllable - 1]);
            } else {
                out.append(asciiUpper(static_cast<unsigned char>(kPinyinSyllables[syllable - 1][0])));
            }
        }
    }
    // Trims any overshoot: maxLength 3 with the full syllable ZHANG gives "ZHA".
    if (out.size() > maxLength) out.resize(maxLength);
    // Bytes of 0x80 and above arise only with PinyinKeepAll and are read back as GBK; otherwise
    // the bytes are ASCII.
    for (char c : out)
        if (static_cast<unsigned char>(c) >= 0x80) return fromGbk(out.constData(), out.size());
    return QString::fromLatin1(out.constData(), out.size());
}

}  // namespace

QString GetPY(const QString& text, PinyinOptions options, int maxLength) {
    if (maxLength <= 0) return {};
    // Two bytes per unit, the room encodeGbk requires.
    QVarLengthArray<char, 512> gbk(text.size() * 2);
    const qsizetype n = encodeGbk(text, gbk.data());
    return pinyinOfBytes(reinterpret_cast<const unsigned char*>(gbk.constData()), n, options,
                         maxLength);
}

QString GetPYFromGbk(const QByteArray& gbk, PinyinOptions options, int maxLength) {
    return pinyinOfBytes(reinterpret_cast<const unsigned char*>(gbk.constData()), gbk.size(),
                         options, maxLength);
}

QString pinyinInitials(const QString& name) {
    return GetPY(name, kPinyinDefault, kPinyinMaxLength);
}

const char* pinyinSyllable(unsigned gbkCode) {
    const unsigned lead = gbkCode >> 8, trail = gbkCode & 0xFF;
    // Single-byte codes (lead 0) and codes outside the table's rows and trails give nullptr.
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return nullptr;
    const unsigned syllable = kReadings[(lead - kLeadFirst) * kRowSize + (trail - kTrailFirst)];
    return syllable ? kPinyinSyllables[syllable - 1] : nullptr;
}

}  // namespace fv::text
