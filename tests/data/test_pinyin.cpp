// Pinyin initials: names, the symbol rows, the three switches and the length cut.
#include "data/text/gbk.h"
#include "data/text/pinyin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "support/text_literals.h"

using namespace fv::text;
using fv::test::bytes;
using fv::test::text;

namespace {

struct Case {
    const char16_t* name;
    const char* py;
};

void expectInitials(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(pinyinInitials(text(c.name)).toStdString(), c.py)
            << text(c.name).toStdString();
}

}  // namespace

TEST(Pinyin, NamesOfFlowersAndPeople) {
    expectInitials({
        {u"玫瑰", "MG"},     {u"百合", "BH"},     {u"康乃馨", "KNX"},  {u"满天星", "MTX"},
        {u"向日葵", "XRK"},  {u"郁金香", "YJX"},  {u"勿忘我", "WWW"},  {u"马蹄莲", "MTL"},
        {u"红掌", "HZ"},     {u"绣球花", "XQH"},  {u"蓝色妖姬", "LSYJ"}, {u"中国", "ZG"},
        {u"鱼", "Y"},
        // Common surnames and full names; 吕 reads lǚ, written lv.
        {u"王李张刘陈杨黄赵吴周", "WLZLCYHZWZ"},
        {u"徐孙胡朱高林何郭马罗", "XSHZGLHGML"},
        {u"张伟", "ZW"},     {u"欧阳娜娜", "OYNN"}, {u"诸葛亮", "ZGL"},  {u"吕秀兰", "LXL"},
        {u"", ""},
    });
}

TEST(Pinyin, LatinDigitsAndMixedNames) {
    expectInitials({
        {u"A-12 花", "A12H"},
        {u"Rose玫瑰 No.1", "ROSEMGNO1"},
        {u"vip会员b", "VIPHYB"},
        {u"99朵红玫瑰", "99DHMG"},
        {u"(特价)", "TJ"},
    });
}

TEST(Pinyin, SymbolRows) {
    expectInitials({
        {u"ｍ１", "m1"},                 // full-width keeps its case
        {u"ＡＢｃ１２", "ABc12"},
        {u"！＃，", ""},                 // full-width punctuation gives nothing
        {u"①②", "12"},
        {u"Ⅻ", "12"},
        {u"ⅰⅹ⒈⒛⑴⒇①⑩㈠㈩ⅠⅫ", "110120120110110112"},
        {u"、", "?"},                    // no reading
        {u"β", "B"},
        {u"θ", "TH"},
        {u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", "ABGDEZETHIKLMNXOPRSTUPHKHPSO"},
        {u"αβγδεζηθικλμνξοπρστυφχψω", "ABGDEZETHIKLMNXOPRSTUPHKHPSO"},
        {u"︵", "?"},                    // lead 0xA6 outside the Greek letters
        {u"玫😀瑰", "MG"},              // not in GBK: encoded "?", a dropped single byte
    });
}

TEST(Pinyin, RawGbkBytes) {
    const struct {
        QByteArray gbk;
        const char* py;
    } cases[] = {
        {bytes({0x81, 0x30}), "0"},             // lead before a byte below 0x40: two single bytes
        {bytes({0x41, 0xB0}), "A"},             // lead at the end: a single byte, dropped
        {bytes({0xA2, 0xAB}), ""},              // unassigned numbered symbol: nothing
        {bytes({0xA2, 0xA0}), "?"},             // numbered row below 0xA1
        {bytes({0xA3, 0x50}), ""},              // full-width row below 0xA1
        {bytes({0xA1, 0x7F}), "?"},             // no such code
        {bytes({0xC3, 0xB5, 0xB9, 0xE5}), "MG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPYFromGbk(c.gbk, kPinyinDefault, kPinyinMaxLength).toStdString(), c.py)
            << c.gbk.toHex().toStdString();
}

// A polyphonic common character reads as GB2312 files it: 长 among the chang (长寿花 is typed
// "CSH"), 茄 among the qie, while 调 and 弹 are filed under diao and dan.
TEST(Pinyin, CommonCharactersReadAsGb2312FilesThem) {
    expectInitials({
        {u"长寿花", "CSH"}, {u"茄子", "QZ"},  {u"湖泊", "HB"},  {u"伺候", "SH"},
        {u"调", "D"},       {u"弹", "D"},     {u"厦门", "XM"},  {u"曾", "Z"},
        {u"佛", "F"},       {u"乐", "L"},     {u"重", "Z"},     {u"行", "X"},
    });
}

// GB2312 rows 0xB0 up to 0xD7F9 are sorted by reading (ü just after u: nu, nü, nuan, nüe, nuo).
TEST(Pinyin, CommonCharactersFollowGb2312Order) {
    const auto order = [](const char* syllable) {
        std::string plain = syllable;
        std::replace(plain.begin(), plain.end(), 'v', 'u');
        return std::make_pair(plain, std::string(syllable));
    };
    std::pair<std::string, std::string> last;
    unsigned lastCode = 0;
    for (unsigned code = 0xB0A1; code <= 0xD7F9; ++code) {
        if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE) continue;
        const char* syllable = pinyinSyllable(code);
        ASSERT_NE(syllable, nullptr) << std::hex << code;
        const auto here = order(syllable);
        EXPECT_LE(last, here) << std::hex << lastCode << " reads " << last.second << ", " << code << " reads "
                              << syllable;
        last = here;
        lastCode = code;
    }
}

TEST(Pinyin, Switches) {
    const struct {
        const char16_t* name;
        PinyinOptions options;
        const char* py;
    } cases[] = {
        {u"玫瑰", PinyinFullSyllables, "MEIGUI"},
        {u"吕女", PinyinFullSyllables, "LVNV"},
        {u"创庄", PinyinFullSyllables | PinyinQuestionMark, "CHUANGZHUANG"},
        {u"A-12 花", PinyinFullSyllables, "A12HUA"},
        {u"、玫", 0, "M"},                       // without the question mark: nothing
        {u"、玫", PinyinQuestionMark, "?M"},
        {u"︵", 0, ""},
        {u"A-12 花", PinyinKeepAll, "A-12 H"},
        {u"a b.c", PinyinKeepAll, "A B.C"},      // kept and upper-cased
        {u"！ｂ", PinyinKeepAll, "!b"},          // full-width: the ASCII character as is
        {u"玫😀瑰", PinyinKeepAll, "M?G"},
        {u"€玫", PinyinKeepAll, "€M"},           // the single byte 0x80 comes back as €
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPY(text(c.name), c.options, kPinyinMaxLength).toStdString(), c.py)
            << text(c.name).toStdString() << " options " << c.options;
}

TEST(Pinyin, CutAtTheMaximumLength) {
    const QString letters(300, QChar('a'));
    EXPECT_EQ(pinyinInitials(letters), QString(255, QChar('A')));

    QString flowers;
    for (int i = 0; i < 100; ++i) flowers += text(u"满天星");
    ASSERT_EQ(flowers.size(), 300);
    QString want;
    for (int i = 0; i < 100; ++i) want += u"MTX";
    EXPECT_EQ(pinyinInitials(flowers), want.left(255));

    EXPECT_EQ(GetPY(text(u"玫瑰"), PinyinFullSyllables, 5), QStringLiteral("MEIGU"));
    EXPECT_EQ(GetPY(text(u"玫瑰"), kPinyinDefault, 1), QStringLiteral("M"));
    EXPECT_EQ(GetPY(text(u"玫瑰"), kPinyinDefault, 0), QString());
}

TEST(Pinyin, ReadingTable) {
    const struct {
        const char16_t* ch;
        const char* syllable;
    } cases[] = {
        {u"中", "zhong"}, {u"鱼", "yu"},  {u"绿", "lv"},  {u"略", "lve"},
        {u"女", "nv"},    {u"〇", "ling"}, {u"郎", "lang"},  // compatibility ideograph F92C
        {u"丂", "kao"},   {u"齄", "zha"},
    };
    for (const auto& c : cases) {
        const QByteArray gbk = toGbk(text(c.ch));
        ASSERT_EQ(gbk.size(), 2);
        const unsigned code = unsigned(uchar(gbk[0])) << 8 | uchar(gbk[1]);
        const char* got = pinyinSyllable(code);
        EXPECT_STREQ(got ? got : "(none)", c.syllable) << text(c.ch).toStdString();
    }
    EXPECT_EQ(pinyinSyllable(0xA1A2), nullptr);
    EXPECT_EQ(pinyinSyllable(0x4141), nullptr);

    // Every GB2312 character (rows 0xB0-0xF7, trails 0xA1-0xFE, but for the five empty codes
    // at the end of row 0xD7) has a reading.
    int missing = 0;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead)
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA) continue;
            if (!pinyinSyllable(lead << 8 | trail) && ++missing <= 10)
                ADD_FAILURE() << std::hex << (lead << 8 | trail) << " has no reading";
        }
    EXPECT_EQ(missing, 0);
}
