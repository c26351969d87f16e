/*
 * Implements GBK conversion by tabulating glibc's iconv once. tables() builds, on first use, one
 * array from UTF-16 code unit to GBK code, one decode array for single bytes and one for every
 * lead/trail pair, and every public function then reads only those arrays. encodeGbk writes one or
 * two bytes per unit, or "?" for an unmapped unit. fromGbk takes two bytes as a pair when lead and
 * trail are in range. gbkLength, gbkLeft and the padding helpers count bytes through charBytes,
 * which gives the same widths encodeGbk writes.
 */
#include "data/text/gbk.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace fv::text {

namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFE;
// Trails 0x40 to 0xFE, 0x7F included, although fromGbk never reads 0x7F as a trail.
constexpr int kRowSize = kTrailLast - kTrailFirst + 1;  // 191
constexpr int kRows = 0xFE - kLeadFirst + 1;            // 126
constexpr char16_t kReplacement = 0xFFFD;

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == iconv_t(-1))
            throw std::runtime_error(std::string("iconv_open failed: ") + from + " -> " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input; returns the number of output bytes, or -1 when rejected.
    int convert(const void* in, size_t inSize, void* out, size_t outSize) {
        // Resets the converter's shift state, so that one call's leftovers never affect the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inp = static_cast<char*>(const_cast<void*>(in));
        char* outp = static_cast<char*>(out);
        size_t inLeft = inSize, outLeft = outSize;
        // An error, or input left unconverted, counts as a rejection, and the callers then treat
        // that unit or byte sequence as unmapped.
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) return -1;
        return int(outSize - outLeft);
    }

private:
    iconv_t cd_;
};

// Both directions of glibc's GBK converter, tabulated once.
struct Tables {
    std::array<std::uint16_t, 0x10000> encode;          // UTF-16 unit -> GBK code or kGbkNone
    std::array<char16_t, 0x100> single;                 // single byte -> unit or U+FFFD
    std::array<char16_t, kRows * kRowSize> pair;        // double byte -> unit or U+FFFD

    Tables() {
        Iconv enc("GBK", "UTF-16LE");
        for (unsigned u = 0; u < 0x10000; ++u) {
            encode[u] = std::uint16_t(kGbkNone);
            // A lone surrogate has no conversion, so surrogates stay kGbkNone and encodeGbk writes
            // "?" for them.
            if (u >= 0xD800 && u <= 0xDFFF) continue;  // surrogates are handled by the callers
            // UTF-16LE takes the low byte first.
            const unsigned char in[2] = {static_cast<unsigned char>(u & 0xFF),
                                         static_cast<unsigned char>(u >> 8)};
            unsigned char out[8];
            const int n = enc.convert(in, 2, out, sizeof out);
            // Two output bytes combine as lead << 8 | trail: 0xB0, 0xA1 give 0xB0A1.
            if (n == 1) encode[u] = out[0];
            else if (n == 2) encode[u] = std::uint16_t(out[0] << 8 | out[1]);
        }
        Iconv dec("UTF-16LE", "GBK");
        auto decodeOne = [&dec](const unsigned char* in, size_t size) -> char16_t {
            unsigned char out[8];
            const int n = dec.convert(in, size, out, sizeof out);
            // Only output of exactly one UTF-16 unit (two little-endian bytes) counts, so any
            // other output becomes U+FFFD.
            return n == 2 ? char16_t(out[0] | out[1] << 8) : kReplacement;
        };
        // A lead byte decoded alone is incomplete, so it gets U+FFFD here.
        for (unsigned b = 0; b < 0x100; ++b) {
            const unsigned char in[1] = {static_cast<unsigned char>(b)};
            single[b] = decodeOne(in, 1);
        }
        for (int lead = 0; lead < kRows; ++lead)
            for (int trail = 0; trail < kRowSize; ++trail) {
                const unsigned char in[2] = {static_cast<unsigned char>(lead + kLeadFirst),
                                             static_cast<unsigned char>(trail + kTrailFirst)};
                // Index (lead - 0x81) * 191 + (trail - 0x40): 0xB0, 0xA1 give 47 * 191 + 97 =
                // 9074.
                pair[lead * kRowSize + trail] = decodeOne(in, 2);
            }
    }
};

const Tables& tables() {
    // A function-local static is initialised once, even when first calls run concurrently; the
    // roughly 176 KB of tables are kept on the heap.
    static const std::unique_ptr<const Tables> t = std::make_unique<const Tables>();
    return *t;
}

inline bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Bytes of the character starting at text[i], and how many code units it spans.
inline int charBytes(const Tables& t, const char16_t* s, qsizetype i, qsizetype n, int& units) {
    const char16_t u = s[i];
    // A surrogate pair counts as one byte, matching the single "?" that encodeGbk writes for it.
    if (isHigh(u) && i + 1 < n && isLow(s[i + 1])) {
        units = 2;
        return 1;  // "?"
    }
    units = 1;
    const unsigned code = t.encode[u];
    return (code != kGbkNone && code > 0xFF) ? 2 : 1;
}

QString pad(const QString& text, qsizetype width, QChar fill, bool left) {
    const qsizetype have = gbkLength(text);
    if (have >= width) return text;
    qsizetype missing = width - have;
    // Never zero, since charBytes returns at least 1, so the loop below ends.
    const qsizetype fillBytes = gbkLength(QStringView(&fill, 1));
    QString padding;
    padding.reserve(missing);
    while (missing >= fillBytes) {
        padding += fill;
        missing -= fillBytes;
    }
    // An odd remainder left by a two-byte fill becomes a space: text "ab", width 5, two-byte fill
    // gives one fill and one space.
    if (missing > 0) padding += QChar(u' ');
    return left ? padding + text : text + padding;
}

}  // namespace

unsigned gbkCodeOf(char16_t unit) {
    return tables().encode[unit];
}

qsizetype encodeGbk(QStringView text, char* out) {
    const Tables& t = tables();
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    char* o = out;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        const unsigned code = t.encode[u];
        // kGbkNone is above 0xFF, so it never takes the single-byte branch.
        if (code <= 0xFF) {
            *o++ = char(code);
        } else if (code != kGbkNone) {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        } else {
            // A pair is consumed whole and gives one "?"; a lone surrogate gives "?" too.
            if (isHigh(u) && i + 1 < n && isLow(s[i + 1])) ++i;
            *o++ = '?';
        }
    }
    return o - out;
}

QByteArray toGbk(QStringView text) {
    // Each unit yields at most two bytes, the room encodeGbk requires.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    out.truncate(encodeGbk(text, out.data()));
    return out;
}

QString fromGbk(const char* data, qsizetype size) {
    const Tables& t = tables();
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    // Each byte yields at most one unit.
    QString out(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = o;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned lead = b[i];
        // A lead byte that has no valid trail after it is decoded alone through the single table.
        if (lead >= unsigned(kLeadFirst) && lead <= 0xFE && i + 1 < size && b[i + 1] >= kTrailFirst
            && b[i + 1] <= kTrailLast && b[i + 1] != 0x7F) {
            *o++ = t.pair[(lead - kLeadFirst) * kRowSize + (b[i + 1] - kTrailFirst)];
            ++i;
        } else {
            *o++ = t.single[lead];
        }
    }
    out.truncate(o - start);
    return out;
}

qsizetype gbkLength(QStringView text) {
    const Tables& t = tables();
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < n;) {
        int units;
        bytes += charBytes(t, s, i, n, units);
        i += units;
    }
    return bytes;
}

QString gbkLeft(const QString& text, qsizetype maxBytes) {
    if (maxBytes <= 0) return {};
    const Tables& t = tables();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype bytes = 0, i = 0;
    while (i < n) {
        int units;
        const int b = charBytes(t, s, i, n, units);
        // Stops at the first character that does not fit: "a中" with maxBytes 2 gives "a".
        if (bytes + b > maxBytes) break;
        bytes += b;
        i += units;
    }
    // Returns the text itself when it all fits.
    return i == n ? text : text.left(i);
}

QString gbkPadRight(const QString& text, qsizetype width, QChar fill) {
    return pad(text, width, fill, false);
}

QString gbkPadLeft(const QString& text, qsizetype width, QChar fill) {
    return pad(text, width, fill, true);
}

}  // namespace fv::text
