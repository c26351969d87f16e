// GBK text helpers: byte lengths, cutting, padding and the conversion both ways.
#include "data/text/gbk.h"

#include <gtest/gtest.h>

#include "support/text_literals.h"
#include <iconv.h>

using namespace fv::text;
using fv::test::bytes;
using fv::test::text;

namespace {

// The whole text through glibc's iconv in one call (no fallback: the text must be encodable).
QByteArray iconvGbk(const QString& s) {
    iconv_t cd = iconv_open("GBK", "UTF-16LE");
    QByteArray out(s.size() * 2 + 8, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(
        reinterpret_cast<const char16_t*>(s.utf16())));
    char* o = out.data();
    size_t inLeft = size_t(s.size()) * 2, outLeft = size_t(out.size());
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1)) return "iconv failed";
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

}  // namespace

TEST(Gbk, ByteLengths) {
    const struct {
        const char16_t* s;
        qsizetype bytes;
    } cases[] = {
        {u"", 0},
        {u"abc 12", 6},
        {u"玫瑰", 4},
        {u"A-12 花", 7},
        {u"ｍ１", 4},             // full-width letters are double-byte
        {u"①Ⅻβ、", 8},
        {u"€", 1},                // code page 936 has the euro sign at 0x80
        {u"é", 2},                // pinyin letters row
        {u"😀", 1},               // not in GBK: one "?" for the surrogate pair
        {u"a\U0002A6A5b", 3},     // a character beyond the BMP
        {u"\xD800x", 2},          // a lone surrogate is one "?"
    };
    for (const auto& c : cases) EXPECT_EQ(gbkLength(text(c.s)), c.bytes) << text(c.s).toStdString();
}

TEST(Gbk, EncodesAsGlibcIconv) {
    EXPECT_EQ(toGbk(text(u"玫瑰")), bytes({0xC3, 0xB5, 0xB9, 0xE5}));
    EXPECT_EQ(toGbk(text(u"中国")), bytes({0xD6, 0xD0, 0xB9, 0xFA}));
    EXPECT_EQ(toGbk(text(u"①β，、")), bytes({0xA2, 0xD9, 0xA6, 0xC2, 0xA3, 0xAC, 0xA1, 0xA2}));
    EXPECT_EQ(toGbk(text(u"A😀€")), QByteArray("A?\x80"));

    const QString mixed = text(u"花店 Florvane：康乃馨×12，满天星（白）€3.5 ￥ ①② αβγ ㄅㄆ ぁ ア 丂 龥 〇");
    EXPECT_EQ(toGbk(mixed), iconvGbk(mixed));
}

TEST(Gbk, DecodesAndRoundTrips) {
    EXPECT_EQ(fromGbk(bytes({0xC3, 0xB5, 0xB9, 0xE5, 0x41})), text(u"玫瑰A"));
    EXPECT_EQ(fromGbk(QByteArray()), QString());

    // Every character GBK can hold comes back unchanged, except where glibc maps two
    // characters to one code.
    QString all;
    for (unsigned u = 1; u < 0x10000; ++u)
        if (gbkCodeOf(char16_t(u)) != kGbkNone) all += QChar(char16_t(u));
    ASSERT_GT(all.size(), 21000);
    const QString back = fromGbk(toGbk(all));
    ASSERT_EQ(back.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (back[i] == all[i]) continue;
        // A one-way mapping: the code it encodes to decodes to a different character that
        // encodes to the same code.
        EXPECT_EQ(gbkCodeOf(back[i].unicode()), gbkCodeOf(all[i].unicode()))
            << std::hex << unsigned(all[i].unicode());
    }
}

TEST(Gbk, InvalidBytesDecodeToReplacement) {
    const QString r(QChar(0xFFFD));
    EXPECT_EQ(fromGbk(bytes({0x41, 0x81})), "A" + r);                   // lead at the end
    EXPECT_EQ(fromGbk(bytes({0x81, 0x30})), r + "0");                   // trail below 0x40
    EXPECT_EQ(fromGbk(bytes({0xFF, 0x41})), r + "A");
    EXPECT_EQ(fromGbk(bytes({0xA2, 0xA0, 0x42})), r + "B");             // unassigned pair
}

TEST(Gbk, CutsWithoutSplittingACharacter) {
    const struct {
        const char16_t* s;
        qsizetype max;
        const char16_t* cut;
    } cases[] = {
        {u"玫瑰花", 6, u"玫瑰花"},
        {u"玫瑰花", 5, u"玫瑰"},
        {u"玫瑰花", 4, u"玫瑰"},
        {u"玫瑰花", 1, u""},
        {u"a玫b", 2, u"a"},
        {u"a玫b", 3, u"a玫"},
        {u"a玫b", 100, u"a玫b"},
        {u"a😀b", 2, u"a😀"},   // the pair is one character of one byte
        {u"a😀b", 1, u"a"},
        {u"abc", 0, u""},
        {u"abc", -3, u""},
    };
    for (const auto& c : cases) {
        const QString got = gbkLeft(text(c.s), c.max);
        EXPECT_EQ(got, text(c.cut)) << text(c.s).toStdString() << " " << c.max;
        if (c.max > 0) {
            EXPECT_LE(gbkLength(got), c.max);
        }
    }
}

TEST(Gbk, PadsToAByteWidth) {
    EXPECT_EQ(gbkPadRight(text(u"玫瑰"), 7), text(u"玫瑰   "));
    EXPECT_EQ(gbkPadLeft(text(u"12.50"), 8), text(u"   12.50"));
    EXPECT_EQ(gbkPadLeft(text(u"花"), 4, u'0'), text(u"00花"));
    EXPECT_EQ(gbkPadRight(text(u"康乃馨"), 6), text(u"康乃馨"));
    EXPECT_EQ(gbkPadRight(text(u"康乃馨"), 4), text(u"康乃馨"));  // too long: unchanged
    EXPECT_EQ(gbkPadRight(text(u""), 3), text(u"   "));
    // A two-byte fill leaves an odd last byte to a space.
    EXPECT_EQ(gbkPadRight(text(u"a"), 6, u'　'), text(u"a　　 "));
    EXPECT_EQ(gbkLength(gbkPadRight(text(u"a"), 6, u'　')), 6);
    // A fixed column: cut, then pad.
    EXPECT_EQ(gbkPadRight(gbkLeft(text(u"满天星花束"), 7), 7), text(u"满天星 "));
}
