// Chinese lunar calendar for the lunar years 1990 ... 2050.
//
// A Gregorian date converts to a packed lunar date through a table of 61 sixteen-bit words,
// one per lunar year (see lunar.cpp for its layout). The table covers the Gregorian days
// 1990-01-27 (lunar 1990-01-01) to 2051-02-10 (lunar 2050-12-29); every other date converts
// to 0 ("out of range").
//
// Packed lunar date: bits 0-4 day (1-30), bits 5-8 month (1-12), bits 9-20 year,
// bit 21 set when the day lies in the year's leap month. 0 means out of range.
//
// The text form is "农历" + year digits + "年" + month + "月" + "(闰)" for a leap month + day,
// for example 农历二零二四年二月二十七, and "输入越界" for a date outside the table.
//
// Today's lunar month-day ("mm-dd", the value the birthday reminders compare with a member's
// lunar birthday) is derived from that text. For a date outside the table there is no lunar
// date, so lunarMonthDay() returns an empty string; the birthday reminders then form an empty
// lunar list and their lunar-birthday terms match nobody (solar birthdays are still counted).
// Guessing a lunar day there would remind the shop of the wrong customers.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace fv::lunar {

// Day serial of the platform's date-time type: whole days since 1899-12-30.
inline constexpr int kSerialEpochJulianDay = 2415019;  // QDate(1899, 12, 30).toJulianDay()
// Serial of 1990-01-27, lunar 1990-01-01.
inline constexpr int kOriginSerial = 32900;
// Number of days the table holds; offsets 0 ... kTableDays - 1 convert.
inline constexpr int kTableDays = 22295;
inline constexpr int kFirstYear = 1990;
inline constexpr int kLastYear = 2050;

struct LunarDate {
    int year = 0;
    int month = 0;   // 1 ... 12
    int day = 0;     // 1 ... 30
    bool leap = false;

    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// Whole-day serial of a date (days since 1899-12-30).
int serialOf(const QDate& date);

// Packed lunar date of the day `serial` days after 1899-12-30; 0 when out of range.
std::uint32_t convertSerial(int serial);
// Packed lunar date of a Gregorian date; 0 when out of range or invalid.
std::uint32_t convert(const QDate& date);

// Fields of a packed lunar date.
constexpr int dayOf(std::uint32_t packed) { return int(packed & 0x1F); }
constexpr int monthOf(std::uint32_t packed) { return int((packed >> 5) & 0x0F); }
constexpr int yearOf(std::uint32_t packed) { return int((packed >> 9) & 0x0FFF); }
// The leap flag (bit 21).
constexpr bool isLeap(std::uint32_t packed) { return (packed >> 21) & 1; }
constexpr std::uint32_t pack(const LunarDate& d) {
    return std::uint32_t(d.day) | std::uint32_t(d.month) << 5 | std::uint32_t(d.year) << 9
           | (d.leap ? 1u << 21 : 0u);
}
constexpr LunarDate unpack(std::uint32_t packed) {
    return {yearOf(packed), monthOf(packed), dayOf(packed), isLeap(packed)};
}

// Lunar date text of a Gregorian date: 农历二零二四年二月二十七, or "输入越界".
QString lunarText(const QDate& date);
// Text of a packed lunar date (0 gives "输入越界").
QString textOf(std::uint32_t packed);

// Month-day "mm-dd" from a lunar date text: drops "(闰)", the prefix and the year, turns the
// month and day words into digits, and moves 02-29 and 02-30 to 03-01 (the value is later read
// as a month-day of a Gregorian year). Returns an empty string for "输入越界".
QString monthDayFromText(const QString& lunarText);
// Today's lunar month-day for a work date: monthDayFromText(lunarText(date)); empty when the
// date lies outside the table.
QString lunarMonthDay(const QDate& date);

}  // namespace fv::lunar
