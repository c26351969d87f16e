// Lunar calendar: the conversion against ICU's Chinese calendar for every convertible day, the
// text form, and today's lunar month-day.
#include "data/lunar/lunar.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

using namespace fv::lunar;

namespace {

// Parses yyyy-mm-dd text. Malformed text gives an invalid QDate, which every conversion below
// treats as out of range.
QDate iso(const char* s) {
    return QDate::fromString(QString::fromLatin1(s), Qt::ISODate);
}

// Wraps a UTF-16 literal so it can be compared with the QString results of the lunar functions.
QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

// One expected conversion: a Gregorian date in ISO text and the lunar year, month, day and leap
// flag it must give.
struct Expect {
    const char* date;
    int year, month, day;
    bool leap;
};

// ICU's Chinese calendar, read at noon UTC of a Gregorian day.
class IcuChinese {
public:
    // The adopting overload of createInstance takes ownership of the GMT zone. On a failed status
    // the calendar is dropped, so ok() turns false and the tests assert on it before calling at().
    IcuChinese() {
        UErrorCode status = U_ZERO_ERROR;
        cal_.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("GMT"),
                                                 icu::Locale("zh_CN@calendar=chinese"), status));
        if (U_FAILURE(status)) cal_.reset();
    }
    bool ok() const { return cal_ != nullptr; }

    // Example: 1970-01-02 gives unixDays 1, so 86400000 + 43200000 = 129600000 ms, which is noon
    // UTC. That instant lies in the middle of day d rather than at a midnight boundary.
    LunarDate at(const QDate& d) {
        UErrorCode status = U_ZERO_ERROR;
        const double unixDays = double(d.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
        cal_->setTime(unixDays * 86400000.0 + 43200000.0, status);
        LunarDate r;
        // ICU counts extended years from 2637 BC; the lunar year begins in Gregorian year
        // extended - 2637.
        r.year = cal_->get(UCAL_EXTENDED_YEAR, status) - 2637;
        // UCAL_MONTH is zero-based. A leap month keeps the number of the month it follows and is
        // told apart only by UCAL_IS_LEAP_MONTH.
        r.month = cal_->get(UCAL_MONTH, status) + 1;
        r.day = cal_->get(UCAL_DATE, status);
        r.leap = cal_->get(UCAL_IS_LEAP_MONTH, status) != 0;
        // The same status is threaded through all four get calls, so a failure in any of them
        // shows up here once.
        EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
        return r;
    }

private:
    // Null when creation failed. at() dereferences it without a check.
    std::unique_ptr<icu::Calendar> cal_;
};

// Months where ICU's astronomy puts a new moon that falls within a quarter of an hour of
// Beijing midnight on the wrong day; the calendar (and the table) start the month on the
// Beijing day of the new moon. In these ranges the conversion is checked against the dates
// in kIcuFaultFacts instead.
struct Range {
    const char* first;
    const char* last;
};
// Inclusive Gregorian ranges that the full sweep skips.
constexpr Range kIcuFaults[] = {
    {"1999-01-17", "1999-02-15"},  // new moon 1999-01-17 23:46 Beijing time
    {"2012-08-17", "2012-09-15"},  // 2012-08-17 23:54
    {"2018-11-07", "2018-12-06"},  // 2018-11-08 00:02
    {"2027-02-06", "2027-03-07"},  // 2027-02-06 23:56
    {"2030-02-02", "2030-03-03"},  // 2030-02-03 00:07
};
// Expected values taken from the lunar calendar itself. Each fault range is covered on the day
// before it, on its first and last days, and on the day after it, so both month boundaries are
// pinned.
constexpr Expect kIcuFaultFacts[] = {
    {"1999-01-16", 1998, 11, 29, false}, {"1999-01-17", 1998, 12, 1, false},
    {"1999-02-15", 1998, 12, 30, false}, {"1999-02-16", 1999, 1, 1, false},
    {"2012-08-16", 2012, 6, 29, false},  {"2012-08-17", 2012, 7, 1, false},
    {"2012-08-23", 2012, 7, 7, false},   {"2012-09-15", 2012, 7, 30, false},
    {"2018-11-07", 2018, 9, 30, false},  {"2018-11-08", 2018, 10, 1, false},
    {"2018-12-06", 2018, 10, 29, false}, {"2018-12-07", 2018, 11, 1, false},
    {"2027-02-05", 2026, 12, 29, false}, {"2027-02-06", 2027, 1, 1, false},
    {"2027-03-07", 2027, 1, 30, false},  {"2027-03-08", 2027, 2, 1, false},
    {"2030-02-02", 2029, 12, 30, false}, {"2030-02-03", 2030, 1, 1, false},
    {"2030-03-03", 2030, 1, 29, false},  {"2030-03-04", 2030, 2, 1, false},
};

// Linear scan over the ranges with inclusive bounds. It parses the range strings again on every
// call.
bool inIcuFault(const QDate& d) {
    for (const Range& r : kIcuFaults)
        if (d >= iso(r.first) && d <= iso(r.last)) return true;
    return false;
}

}  // namespace

// Walks every day from the table's first date, which is lunar 1990-01-01, to its last, which is
// lunar 2050-12-29. It compares the unpacked conversion with ICU and reports the differences after
// the loop.
TEST(Lunar, AgreesWithIcuOnEveryDayOfTheTable) {
    IcuChinese icu;
    ASSERT_TRUE(icu.ok());
    // Holds at most 20 messages so a broken table does not flood the output. Any mismatch has
    // already filled a slot before later ones are dropped, so the test still fails.
    std::vector<QString> mismatches;
    const QDate last = iso("2051-02-10");
    int days = 0;
    for (QDate d = iso("1990-01-27"); d <= last; d = d.addDays(1), ++days) {
        // A skipped day is still counted, because continue runs the loop's increment, which adds
        // one to days.
        if (inIcuFault(d)) continue;
        const LunarDate want = icu.at(d);
        const LunarDate got = unpack(convert(d));
        if (got != want && mismatches.size() < 20)
            mismatches.push_back(QStringLiteral("%1: got %2-%3-%4%5, ICU %6-%7-%8%9")
                                     .arg(d.toString(Qt::ISODate))
                                     .arg(got.year).arg(got.month).arg(got.day)
                                     .arg(got.leap ? "L" : "")
                                     .arg(want.year).arg(want.month).arg(want.day)
                                     .arg(want.leap ? "L" : ""));
    }
    // Every day is counted, including skipped ones, so this checks that 1990-01-27 through
    // 2051-02-10 is exactly the table's length.
    EXPECT_EQ(days, kTableDays);
    for (const QString& m : mismatches) ADD_FAILURE() << m.toStdString();
}

// Checks the conversion against fixed dates wherever the sweep trusts ICU less than the table.
TEST(Lunar, MonthsWhereIcuMissesTheBeijingDayOfTheNewMoon) {
    for (const Expect& e : kIcuFaultFacts) {
        const LunarDate got = unpack(convert(iso(e.date)));
        // The braced LunarDate needs parentheses because its commas would otherwise split the
        // macro arguments.
        EXPECT_EQ(got, (LunarDate{e.year, e.month, e.day, e.leap})) << e.date;
    }
}

TEST(Lunar, CorrectedMonthsOfTheYearTable) {
    // The year words put these month starts a day off; the conversion corrects them.
    constexpr Expect kFacts[] = {
        {"2022-07-28", 2022, 6, 30, false}, {"2022-07-29", 2022, 7, 1, false},
        {"2022-08-04", 2022, 7, 7, false},  {"2022-08-26", 2022, 7, 29, false},
        {"2022-08-27", 2022, 8, 1, false},
        {"2032-03-11", 2032, 1, 30, false}, {"2032-03-12", 2032, 2, 1, false},
        {"2032-04-09", 2032, 2, 29, false}, {"2032-04-10", 2032, 3, 1, false},
        {"2032-05-08", 2032, 3, 29, false}, {"2032-05-09", 2032, 4, 1, false},
        {"2032-06-07", 2032, 4, 30, false}, {"2032-06-08", 2032, 5, 1, false},
        {"2032-07-06", 2032, 5, 29, false}, {"2032-07-07", 2032, 6, 1, false},
        {"2032-08-05", 2032, 6, 30, false}, {"2032-08-06", 2032, 7, 1, false},
        {"2050-04-20", 2050, 3, 29, false}, {"2050-04-21", 2050, 3, 1, true},
        {"2050-05-20", 2050, 3, 30, true},  {"2050-05-21", 2050, 4, 1, false},
    };
    for (const Expect& e : kFacts) {
        const LunarDate got = unpack(convert(iso(e.date)));
        EXPECT_EQ(got, (LunarDate{e.year, e.month, e.day, e.leap})) << e.date;
    }
}

// Serials count days from 1899-12-30. convertSerial covers only kOriginSerial through
// kOriginSerial + kTableDays - 1, and gives 0 on either side of that range and for an invalid
// date.
TEST(Lunar, RangeAndPacking) {
    EXPECT_EQ(serialOf(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(serialOf(iso("1990-01-27")), kOriginSerial);
    EXPECT_EQ(convertSerial(kOriginSerial), pack({1990, 1, 1, false}));
    EXPECT_EQ(convertSerial(kOriginSerial + kTableDays - 1), pack({2050, 12, 29, false}));
    // 0 can mark "out of range" because every table year is at least 1990, so the year bits of a
    // real packing are never all zero.
    EXPECT_EQ(convertSerial(kOriginSerial - 1), 0u);
    EXPECT_EQ(convertSerial(kOriginSerial + kTableDays), 0u);
    EXPECT_EQ(convert(iso("1990-01-26")), 0u);
    EXPECT_EQ(convert(iso("2051-02-11")), 0u);
    EXPECT_EQ(convert(QDate()), 0u);

    // Bits 0-4 day, 5-8 month, 9-20 year, 21 leap.
    EXPECT_EQ(convert(iso("2024-04-05")), 27u | 2u << 5 | 2024u << 9);
    // 2023-03-22 is the first day of the leap second month, so bit 21 (2097152) is set as well.
    EXPECT_EQ(convert(iso("2023-03-22")), 1u | 2u << 5 | 2023u << 9 | 1u << 21);
    // 2023-04-19 is the last day of that leap month and 2023-04-20 starts month 3. This pins where
    // the leap bit stops.
    EXPECT_TRUE(isLeap(convert(iso("2023-04-19"))));
    EXPECT_FALSE(isLeap(convert(iso("2023-04-20"))));
}

// Out-of-range and invalid dates give a fixed error text rather than an empty string. The cases
// sit on the table's edges, leap months, a short month 6, and the tens in day and month words.
TEST(Lunar, TextOfADate) {
    const struct {
        const char* date;
        const char16_t* text;
    } cases[] = {
        {"1990-01-27", u"农历一九九零年一月初一"},
        {"1990-01-26", u"输入越界"},
        {"2024-02-10", u"农历二零二四年一月初一"},
        {"2024-04-05", u"农历二零二四年二月二十七"},
        {"2023-03-22", u"农历二零二三年二月(闰)初一"},
        {"2023-04-19", u"农历二零二三年二月(闰)二十九"},
        {"2017-07-23", u"农历二零一七年六月(闰)初一"},
        {"2017-08-21", u"农历二零一七年六月(闰)三十"},
        {"2017-07-22", u"农历二零一七年六月二十九"},  // special year: month 6 one day short
        {"2051-02-10", u"农历二零五零年十二月二十九"},
        {"2051-02-11", u"输入越界"},
        // Day words around 10, 20 and 30, month words 10-12.
        {"2024-02-19", u"农历二零二四年一月初十"},
        {"2024-02-20", u"农历二零二四年一月十一"},
        {"2024-02-29", u"农历二零二四年一月二十"},
        {"2024-03-01", u"农历二零二四年一月二十一"},
        {"2024-11-01", u"农历二零二四年十月初一"},
        {"2024-12-01", u"农历二零二四年十一月初一"},
        {"2024-12-30", u"农历二零二四年十一月三十"},
        {"2025-01-19", u"农历二零二四年十二月二十"},
    };
    // Compared as whole strings, so any change to the prefix, the year digits or the leap marker
    // fails here.
    for (const auto& c : cases) EXPECT_EQ(lunarText(iso(c.date)), text(c.text)) << c.date;
}

// Reads the text form back as MM-DD. The leap marker is ignored, day 29 or 30 of month 2 becomes
// 03-01, and the error text gives an empty string.
TEST(Lunar, MonthDayFromText) {
    const struct {
        const char16_t* lunar;
        const char* monthDay;
    } cases[] = {
        {u"农历二零二四年二月二十七", "02-27"},
        {u"农历二零二三年二月(闰)二十九", "03-01"},
        {u"农历二零二三年二月(闰)初五", "02-05"},  // leap month reads as the ordinary one
        {u"农历二零二三年二月初五", "02-05"},
        {u"农历二零二四年二月二十八", "02-28"},
        {u"农历二零二四年二月二十九", "03-01"},
        {u"农历二零二四年二月三十", "03-01"},
        {u"农历二零二四年十一月初一", "11-01"},
        {u"农历二零二四年十二月二十", "12-20"},
        {u"农历二零二四年十月十一", "10-11"},
        {u"农历二零二四年一月十二", "01-12"},
        {u"农历二零一七年六月(闰)三十", "06-30"},
        {u"输入越界", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthDayFromText(text(c.lunar)), QString::fromLatin1(c.monthDay))
            << text(c.lunar).toStdString();
}

// Stops after ten failures, because one wrong replacement would otherwise fail on thousands of
// days.
TEST(Lunar, MonthDayOfEveryDayMatchesItsLunarDate) {
    // The word replacements are order-sensitive; check them against the numbers for every
    // month and day the table produces.
    const QDate last = iso("2051-02-10");
    int failures = 0;
    for (QDate d = iso("1990-01-27"); d <= last && failures < 10; d = d.addDays(1)) {
        const std::uint32_t p = convert(d);
        // The expected value is built from the packed month and day fields, zero-padded to two
        // digits, independently of the text.
        QString want = QStringLiteral("%1-%2").arg(monthOf(p), 2, 10, QChar('0'))
                                              .arg(dayOf(p), 2, 10, QChar('0'));
        // Applies the same month-2 rule as monthDayFromText: days 29 and 30 of the second month
        // become 03-01.
        if (want == u"02-29" || want == u"02-30") want = QStringLiteral("03-01");
        const QString got = lunarMonthDay(d);
        if (got != want) {
            ++failures;
            ADD_FAILURE() << d.toString(Qt::ISODate).toStdString() << " "
                          << lunarText(d).toStdString() << " gives " << got.toStdString();
        }
    }
}

// lunarMonthDay gives MM-DD for a table day and an empty string outside the table or for an
// invalid date.
TEST(Lunar, MonthDayOutsideTheTableIsEmpty) {
    EXPECT_EQ(lunarMonthDay(iso("2024-04-05")), QStringLiteral("02-27"));
    // 2023-04-19 is day 29 of the leap second month, so the month-2 rule turns it into 03-01.
    EXPECT_EQ(lunarMonthDay(iso("2023-04-19")), QStringLiteral("03-01"));
    EXPECT_TRUE(lunarMonthDay(iso("1990-01-26")).isEmpty());
    EXPECT_TRUE(lunarMonthDay(iso("2051-02-11")).isEmpty());
    EXPECT_TRUE(lunarMonthDay(QDate()).isEmpty());
}
