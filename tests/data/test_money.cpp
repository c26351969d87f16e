/*
 * Tests Money, a fixed-point amount with four decimal places, where raw 125000 stands for 12.5.
 * The tests cover parsing typed text, text output and the rounding modes, reading database values,
 * checking entry fields against a format, refusing overflow, writing capital numerals and
 * right-aligning short amounts. Overflow and bad database values throw fv::DbError. Entry fields
 * report their problems as text that names the field instead.
 */
#include <gtest/gtest.h>

#include "data/db.h"
#include "data/money.h"
#include "data/services.h"
#include "support/test_db.h"

using fv::Money;
using fv::Rounding;

// An empty raw in a case means the text must be refused.
TEST(Money, ParsesTypedAmountsExactlyAndRefusesTheRest) {
    struct Case { const char* text; std::optional<int64_t> raw; };
    // Raw is the amount times 10000. Surrounding spaces are trimmed, while exponents, thousands
    // separators and more than four decimals are refused.
    const Case cases[] = {
        {"12.5", 125000},      {"-3", -30000},  {" 0.0001 ", 1},   {"100.", 1000000}, {".5", 5000},
        {"+7.25", 72500},      {"0", 0},        {"1.23456", {}},   {"12a", {}},       {"1.2.3", {}},
        {"", {}},              {"-", {}},       {"1e5", {}},       {"1,000", {}},     {"'; DROP TABLE x; --", {}},
        // The 64-bit edge: the largest raw value parses, one ten-thousandth more no longer wraps
        // to a negative amount but gives none.
        {"922337203685477.5807", INT64_MAX}, {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.5808", {}}, {"999999999999999.9999", {}}, {"1000000000000000", {}},
    };
    // ASSERT stops the test on a mismatch, before *c.raw could be read from an empty optional.
    for (const Case& c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.text;
        if (m) EXPECT_EQ(m->raw(), *c.raw) << c.text;
    }
}

TEST(Money, FormatsAndRoundsAsNamed) {
    // Trailing zeros of the fraction are dropped, so 12.5000 prints as 12.5 and 100 yuan as 100.
    EXPECT_EQ(Money::fromRaw(125000).toString(), "12.5");
    EXPECT_EQ(Money::fromRaw(-500).toString(), "-0.05");
    EXPECT_EQ(Money::yuan(100).toString(), "100");
    EXPECT_EQ(Money::fromRaw(12345678901).toStringGrouped(), "1,234,567.89");  // .8901 → .89
    EXPECT_EQ(Money::fromRaw(-12345).toString2(), "-1.23");                    // -1.2345 → -1.23
    // Half-even to the fen: 0.0050 → 0.00, 0.0150 → 0.02; half-up always away from zero.
    EXPECT_EQ(Money::fromRaw(50).toFen(Rounding::HalfEven), 0);
    EXPECT_EQ(Money::fromRaw(150).toFen(Rounding::HalfEven), 2);
    EXPECT_EQ(Money::fromRaw(-50).toFen(Rounding::HalfUp), -1);
    // Raw 199 is 1.99 fen, and toward zero drops the fraction to 1.
    EXPECT_EQ(Money::fromRaw(199).toFen(Rounding::TowardZero), 1);
    // 33.33 × 95 % = 31.6635 exactly; one third of 100 yuan rounds at the fourth decimal.
    EXPECT_EQ(Money::fromRaw(333300).percent(95, Rounding::HalfUp).raw(), 316635);
    // 1000000 × 1 / 3 = 333333.33 raw, which rounds to 333333. In the next line, -1000000 × 2 / 3
    // = -666666.67 rounds away from zero to -666667.
    EXPECT_EQ(Money::yuan(100).mulDiv(1, 3, Rounding::HalfEven).raw(), 333333);
    EXPECT_EQ(Money::yuan(-100).mulDiv(2, 3, Rounding::HalfUp).raw(), -666667);
}

TEST(Money, ReadsDatabaseValuesWithoutLoss) {
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a read through floating point
    // would be off by one.
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue<qlonglong>(9007199254740993LL)).raw(), 9007199254740993LL);
    EXPECT_EQ(Money::fromVariant(QString("9007199254740993")).raw(), 9007199254740993LL);
    // Database text holds the raw value. A fraction of zeros is accepted, any other fraction
    // throws, and a double is refused outright.
    EXPECT_EQ(Money::fromVariant(QString("42.0000")).raw(), 42);
    EXPECT_THROW(Money::fromVariant(QString("42.5")), fv::DbError);
    EXPECT_THROW(Money::fromVariant(QVariant(0.1)), fv::DbError);
    // A sum past 64 bits is refused by Money and read exactly as a MoneySum.
    EXPECT_THROW(Money::fromVariant(QString("9223372036854775808")), fv::DbError);
    EXPECT_EQ(fv::MoneySum::fromVariant(QString("184467440737095516150000")).toString(), "18446744073709551615");
    EXPECT_EQ(fv::MoneySum::fromVariant(QString("-20000000000000000000.0000")).toString2(), "-2000000000000000.00");
    EXPECT_EQ(fv::MoneySum::fromVariant(QVariant::fromValue<qlonglong>(125000)).toString(), "12.5");
    EXPECT_TRUE(fv::MoneySum::fromVariant(QVariant()).raw() == 0);
    EXPECT_THROW(fv::MoneySum::fromVariant(QString("12abc")), fv::DbError);
}

// A blank field gives neither a value nor a problem. Every other refusal names the field in its
// text.
TEST(Money, FieldsKeepTheBoundAndNameTheField) {
    using fv::AmountFormat;
    struct Case {
        const char* text;
        AmountFormat format;
        std::optional<int64_t> raw;
        const char* problem;
    };
    // Two decimals with sign allowed, and four decimals unsigned. A default AmountFormat still
    // refuses past the 64-bit bound.
    const AmountFormat twoDecimals{.decimals = 2, .negative = true}, unsignedPrice{.decimals = 4, .negative = false};
    const Case cases[] = {
        {"999999999.99", twoDecimals, 9999999999900, ""},
        {"-999999999.99", twoDecimals, -9999999999900, ""},
        {"1234.50", twoDecimals, 12345000, ""},
        {"1000000", twoDecimals, 10000000000, ""},
        {"999999999.991", twoDecimals, {}, "金额 最多 2 位小数！请重新录入！"},
        {"1000000000", twoDecimals, {}, "金额 超出范围"},
        {"999999999999999.9999", AmountFormat{}, {}, "金额 超出范围"},
        {"99999999999999999999999", AmountFormat{}, {}, "金额 超出范围"},
        {"-5abc1e12", unsignedPrice, {}, "金额 不是有效的数字！请重新录入！"},
        {"abc1e12", AmountFormat{}, {}, "金额 不是有效的数字！请重新录入！"},
        {"-", AmountFormat{}, {}, "金额 不是有效的数字！请重新录入！"},
        {"-3", unsignedPrice, {}, "金额 不能为负数！请重新录入！"},
        {"12.5", AmountFormat{.decimals = 0, .negative = false}, {}, "金额 只能录入整数！请重新录入！"},
        {"  ", AmountFormat{}, {}, ""},
    };
    for (const Case& c : cases) {
        const fv::Typed<Money> read = fv::readAmountField(QString::fromUtf8(c.text), "金额", c.format);
        EXPECT_EQ(read.value.has_value(), c.raw.has_value()) << c.text;
        if (read.value && c.raw) EXPECT_EQ(read.value->raw(), *c.raw) << c.text;
        EXPECT_EQ(read.problem, QString::fromUtf8(c.problem)) << c.text;
    }
    // The longest text a format admits: -999999999.99 is 13 characters.
    EXPECT_EQ(fv::amountTextLength(twoDecimals), int(QString("-999999999.99").size()));
}

// Overflowing arithmetic throws DbError instead of wrapping around.
TEST(Money, ArithmeticRefusesToWrap) {
    const Money top = Money::fromRaw(INT64_MAX);
    EXPECT_THROW(top + Money::fromRaw(1), fv::DbError);
    EXPECT_THROW(Money::fromRaw(INT64_MIN) - Money::fromRaw(1), fv::DbError);
    EXPECT_THROW(Money::yuan(999999999999LL) * 1000, fv::DbError);
    EXPECT_THROW(top.mulDiv(3, 2, Rounding::HalfUp), fv::DbError);
    // A line of 999,999 at the largest price passes the bound, one at the bound's share does not.
    EXPECT_FALSE(fv::MaxAmount.timesWithinBound(999999).has_value());
    EXPECT_FALSE(Money::yuan(1000).timesWithinBound(1000000).has_value());
    EXPECT_EQ(Money::yuan(1000).timesWithinBound(999999)->toString(), "999999000");
    EXPECT_TRUE(fv::MaxAmount.withinBound());
    EXPECT_FALSE((fv::MaxAmount + Money::fromRaw(1)).withinBound());
}

// Rounds to the fen half-even before writing. Zero, and amounts that round to no fen, give an
// empty string.
TEST(NumToChar, WritesCapitalNumerals) {
    struct Case { int64_t raw; const char* text; };
    const Case cases[] = {
        {1234500, "壹佰贰拾叁元肆角伍分"},
        {1000000, "壹佰元整"},
        {1005000, "壹佰元伍角"},
        {1000500, "壹佰元零伍分"},
        {10010000, "壹仟零壹元整"},
        {5000, "伍角"},
        {0, ""},
        {49, ""},                                  // 0.0049 rounds to no fen
        {1000000000000, "壹亿元整"},
        {10001000000000, "壹拾亿零壹拾万元整"},     // 1,000,100,000
        {1000000000000000, "壹仟亿元整"},          // 100,000,000,000: the zero run collapses
        {12345678901234500, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分"},
        {-1005000, "负壹佰元伍角"},
        {125, "壹分"},                              // 0.0125 → 0.01 (half-even)
        {150, "贰分"},                              // 0.0150 → 0.02
    };
    for (const Case& c : cases)
        EXPECT_EQ(fv::NumToChar(Money::fromRaw(c.raw)), QString::fromUtf8(c.text)) << c.raw;
    // 10^13 yuan has 14 integer digits, one more than the writer handles, so the result is empty.
    EXPECT_EQ(fv::NumToChar(Money::yuan(10000000000000)), "") << "beyond 13 integer digits";
}

// Texts of 4 to 7 characters are left-padded to 8. Shorter, longer and empty texts come back
// unchanged.
TEST(MyIAdd, RightAlignsFourToSevenCharacters) {
    EXPECT_EQ(fv::myIAdd("12.5"), "    12.5");
    EXPECT_EQ(fv::myIAdd("1234.50"), " 1234.50");
    EXPECT_EQ(fv::myIAdd("1.5"), "1.5");
    EXPECT_EQ(fv::myIAdd("12345.50"), "12345.50");
    EXPECT_EQ(fv::myIAdd(""), "");
}
