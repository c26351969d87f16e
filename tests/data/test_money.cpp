#include <gtest/gtest.h>

#include "data/money.h"
#include "data/services.h"
#include "support/test_db.h"

using fv::Money;
using fv::Rounding;

TEST(Money, ParsesTypedAmountsExactlyAndRefusesTheRest) {
    struct Case { const char* text; std::optional<int64_t> raw; };
    const Case cases[] = {
        {"12.5", 125000},      {"-3", -30000},  {" 0.0001 ", 1},   {"100.", 1000000}, {".5", 5000},
        {"+7.25", 72500},      {"0", 0},        {"1.23456", {}},   {"12a", {}},       {"1.2.3", {}},
        {"", {}},              {"-", {}},       {"1e5", {}},       {"1,000", {}},     {"'; DROP TABLE x; --", {}},
        {"999999999999999", 9999999999999990000}, {"1000000000000000", {}},
    };
    for (const Case& c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.text;
        if (m) EXPECT_EQ(m->raw(), *c.raw) << c.text;
    }
}

TEST(Money, FormatsAndRoundsAsNamed) {
    EXPECT_EQ(Money::fromRaw(125000).toString(), "12.5");
    EXPECT_EQ(Money::fromRaw(-500).toString(), "-0.05");
    EXPECT_EQ(Money::yuan(100).toString(), "100");
    EXPECT_EQ(Money::fromRaw(12345678901).toStringGrouped(), "1,234,567.89");  // .8901 → .89
    EXPECT_EQ(Money::fromRaw(-12345).toString2(), "-1.23");                    // -1.2345 → -1.23
    // Half-even to the fen: 0.0050 → 0.00, 0.0150 → 0.02; half-up always away from zero.
    EXPECT_EQ(Money::fromRaw(50).toFen(Rounding::HalfEven), 0);
    EXPECT_EQ(Money::fromRaw(150).toFen(Rounding::HalfEven), 2);
    EXPECT_EQ(Money::fromRaw(-50).toFen(Rounding::HalfUp), -1);
    EXPECT_EQ(Money::fromRaw(199).toFen(Rounding::TowardZero), 1);
    // 33.33 × 95 % = 31.6635 exactly; one third of 100 yuan rounds at the fourth decimal.
    EXPECT_EQ(Money::fromRaw(333300).percent(95, Rounding::HalfUp).raw(), 316635);
    EXPECT_EQ(Money::yuan(100).mulDiv(1, 3, Rounding::HalfEven).raw(), 333333);
    EXPECT_EQ(Money::yuan(-100).mulDiv(2, 3, Rounding::HalfUp).raw(), -666667);
}

TEST(Money, ReadsDatabaseValuesWithoutLoss) {
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue<qlonglong>(9007199254740993LL)).raw(), 9007199254740993LL);
    EXPECT_EQ(Money::fromVariant(QString("9007199254740993")).raw(), 9007199254740993LL);
    EXPECT_EQ(Money::fromVariant(QString("42.0000")).raw(), 42);
    EXPECT_THROW(Money::fromVariant(QString("42.5")), std::runtime_error);
    EXPECT_THROW(Money::fromVariant(QVariant(0.1)), std::runtime_error);
}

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
    EXPECT_EQ(fv::NumToChar(Money::yuan(10000000000000)), "") << "beyond 13 integer digits";
}

TEST(MyIAdd, RightAlignsFourToSevenCharacters) {
    EXPECT_EQ(fv::myIAdd("12.5"), "    12.5");
    EXPECT_EQ(fv::myIAdd("1234.50"), " 1234.50");
    EXPECT_EQ(fv::myIAdd("1.5"), "1.5");
    EXPECT_EQ(fv::myIAdd("12345.50"), "12345.50");
    EXPECT_EQ(fv::myIAdd(""), "");
}
