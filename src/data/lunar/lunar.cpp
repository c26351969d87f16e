#include "data/lunar/lunar.h"

#include <array>
#include <iterator>
#include <utility>

namespace fv::lunar {

namespace {

constexpr int kYears = kLastYear - kFirstYear + 1;

// One lunar year unpacked from its word: the month lengths in calendar order, with the leap
// month (if any) right after the ordinary month of the same number.
struct YearLayout {
    int months = 0;                   // 12 or 13
    std::array<std::uint8_t, 13> length{};
    std::array<std::uint8_t, 13> number{};
    std::array<bool, 13> leap{};
    int days = 0;
};

constexpr YearLayout layoutOf(std::uint16_t word) {
    YearLayout y;
    const int leapCode = word >> 12;
    const bool special = leapCode > 12;
    const int leapMonth = special ? (leapCode & 7) : leapCode;
    for (int m = 1; m <= 12; ++m) {
        int len = 29 + ((word >> (m - 1)) & 1);
        if (special && m == leapMonth) --len;
        y.length[y.months] = std::uint8_t(len);
        y.number[y.months] = std::uint8_t(m);
        y.leap[y.months] = false;
        ++y.months;
        y.days += len;
        if (m == leapMonth) {
            const int leapLen = special ? 30 : 29;
            y.length[y.months] = std::uint8_t(leapLen);
            y.number[y.months] = std::uint8_t(m);
            y.leap[y.months] = true;
            ++y.months;
            y.days += leapLen;
        }
    }
    return y;
}

// Year words: bits 0-11 give the sizes of months 1-12 (bit 0 = month 1; 1 = 30 days,
// 0 = 29 days). Bits 12-15 give the leap month (0 = none, 1-12 = the leap month follows that
// month). A value above 12 marks a special year: the leap month is the value's low three bits
// and has 30 days, and the ordinary month of that number is one day shorter than its bit says.
// In every other leap year the leap month has 29 days.
constexpr std::uint16_t kYearWords[kYears] = {
    24402, 3730,  3366,  13614, 2647,  35542, 858,   1749,  23401, 1865,   // 1990-1999
    1683,  19099, 1323,  2651,  10926, 1386,  32213, 2980,  2889,  23891,  // 2000-2009
    2709,  1325,  17757, 2741,  39850, 1490,  3493,  61098, 3402,  3221,   // 2010-2019
    19102, 1366,  2773,  10970, 1746,  26469, 1829,  1611,  22103, 3243,   // 2020-2029
    1370,  13678, 2902,  48978, 2898,  2853,  60715, 2635,  1195,  21179,  // 2030-2039
    1453,  2922,  11690, 3474,  32421, 3365,  2645,  55901, 1206,  1461,   // 2040-2049
    14038,                                                                 // 2050
};

// Corrections to month lengths where the year words contradict the calendar. Within a year
// the changes add up to zero, so the years keep their lengths and every date outside the
// corrected months keeps its conversion. A lunar month starts on the Beijing day of its new
// moon; the new moons below (Beijing time) show the faults, and ICU's Chinese calendar agrees:
// - 2022: month 7 starts 2022-07-29 (new moon 01:55), so month 6 has 30 days and month 7 29;
//   the word has them the other way round.
// - 2032: months 2, 4 and 6 start 2032-03-12 (00:24), 05-09 (21:36) and 07-07 (22:41); the
//   word has the lengths of months 1-6 inverted (29,30,30,29,30,29 instead of
//   30,29,29,30,29,30).
// - 2050: the leap month after month 3 starts 2050-04-21 (18:25) and has 30 days, month 3 has
//   29. The word's layout cannot say so (a 30-day leap month is only expressible for leap
//   months 5-7), and it gives month 3 thirty days and the leap month 29.
struct MonthFix {
    int year;
    int month;
    bool leap;
    int delta;
};
constexpr MonthFix kMonthFixes[] = {
    {2022, 6, false, +1}, {2022, 7, false, -1},
    {2032, 1, false, +1}, {2032, 2, false, -1}, {2032, 3, false, -1},
    {2032, 4, false, +1}, {2032, 5, false, -1}, {2032, 6, false, +1},
    {2050, 3, false, -1}, {2050, 3, true, +1},
};

constexpr YearLayout correctedLayout(int year, std::uint16_t word) {
    YearLayout y = layoutOf(word);
    for (const MonthFix& f : kMonthFixes) {
        if (f.year != year) continue;
        for (int i = 0; i < y.months; ++i)
            if (y.number[i] == f.month && y.leap[i] == f.leap)
                y.length[i] = std::uint8_t(y.length[i] + f.delta);
    }
    return y;
}

struct Table {
    std::array<YearLayout, kYears> years{};
    std::array<int, kYears + 1> start{};  // day offset of each year's first day
};

constexpr Table buildTable() {
    Table t;
    for (int i = 0; i < kYears; ++i) {
        t.years[i] = correctedLayout(kFirstYear + i, kYearWords[i]);
        // The corrections only move days between months of one year.
        int days = 0;
        for (int m = 0; m < t.years[i].months; ++m) days += t.years[i].length[m];
        if (days != t.years[i].days) throw "a month correction changed a year's length";
        t.start[i + 1] = t.start[i] + t.years[i].days;
    }
    return t;
}

constexpr Table kTable = buildTable();
static_assert(kTable.start[kYears] == kTableDays, "the year words must hold 22295 days");
static_assert(layoutOf(24402).months == 13 && layoutOf(24402).days == 384);
static_assert(layoutOf(1746).months == 12 && layoutOf(1746).days == 354);

QString outOfRange() {
    return QStringLiteral("输入越界");
}
constexpr char16_t kDigits[] = u"零一二三四五六七八九十";

void appendMonth(QString& s, int month) {
    if (month <= 10) {
        s += QChar(kDigits[month]);
    } else {
        s += QChar(kDigits[10]);
        s += QChar(kDigits[month - 10]);
    }
}

void appendDay(QString& s, int day) {
    if (day <= 10) {
        s += QChar(u'初');
        s += QChar(kDigits[day]);
        return;
    }
    const int tens = day / 10;
    const int units = day % 10;
    if (tens > 1) s += QChar(kDigits[tens]);
    s += QChar(kDigits[10]);
    if (units != 0) s += QChar(kDigits[units]);
}

}  // namespace

int serialOf(const QDate& date) {
    return int(date.toJulianDay() - kSerialEpochJulianDay);
}

std::uint32_t convertSerial(int serial) {
    int d = serial - kOriginSerial;
    if (d < 0 || d >= kTableDays) return 0;
    // Find the year: the last one whose start is not after d.
    int lo = 0, hi = kYears - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (kTable.start[mid] <= d) lo = mid; else hi = mid - 1;
    }
    const YearLayout& y = kTable.years[lo];
    d -= kTable.start[lo];
    for (int i = 0; i < y.months; ++i) {
        if (d < y.length[i])
            return pack({kFirstYear + lo, y.number[i], d + 1, y.leap[i]});
        d -= y.length[i];
    }
    return 0;  // not reached: the year's months hold all its days
}

std::uint32_t convert(const QDate& date) {
    if (!date.isValid()) return 0;
    return convertSerial(serialOf(date));
}

QString textOf(std::uint32_t packed) {
    if (packed == 0) return outOfRange();
    QString s;
    s.reserve(16);
    s += u"农历";
    for (QChar c : QString::number(yearOf(packed))) s += QChar(kDigits[c.unicode() - u'0']);
    s += QChar(u'年');
    appendMonth(s, monthOf(packed));
    s += QChar(u'月');
    if (isLeap(packed)) s += u"(闰)";
    appendDay(s, dayOf(packed));
    return s;
}

QString lunarText(const QDate& date) {
    return textOf(convert(date));
}

QString monthDayFromText(const QString& lunarText) {
    if (!lunarText.startsWith(u"农历")) return {};  // "输入越界"
    QString s = lunarText;
    s.remove(QStringLiteral("(闰)"));
    s = s.mid(7);  // drop "农历", the four year digits and "年"
    // The month words with 十 go first, so that 十一月 does not become 十01-.
    static const char16_t* const kReplacements[][2] = {
        {u"十一月", u"11-"}, {u"十二月", u"12-"}, {u"一月", u"01-"},   {u"二月", u"02-"},
        {u"三月", u"03-"},   {u"四月", u"04-"},   {u"五月", u"05-"},   {u"六月", u"06-"},
        {u"七月", u"07-"},   {u"八月", u"08-"},   {u"九月", u"09-"},   {u"十月", u"10-"},
        {u"二十一", u"21"},  {u"二十二", u"22"},  {u"二十三", u"23"},  {u"二十四", u"24"},
        {u"二十五", u"25"},  {u"二十六", u"26"},  {u"二十七", u"27"},  {u"二十八", u"28"},
        {u"二十九", u"29"},  {u"初一", u"01"},    {u"初二", u"02"},    {u"初三", u"03"},
        {u"初四", u"04"},    {u"初五", u"05"},    {u"初六", u"06"},    {u"初七", u"07"},
        {u"初八", u"08"},    {u"初九", u"09"},    {u"初十", u"10"},    {u"十一", u"11"},
        {u"十二", u"12"},    {u"十三", u"13"},    {u"十四", u"14"},    {u"十五", u"15"},
        {u"十六", u"16"},    {u"十七", u"17"},    {u"十八", u"18"},    {u"十九", u"19"},
        {u"二十", u"20"},    {u"三十", u"30"},
    };
    static const auto replacements = [] {
        std::array<std::pair<QString, QString>, std::size(kReplacements)> r;
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = {QString::fromUtf16(kReplacements[i][0]), QString::fromUtf16(kReplacements[i][1])};
        return r;
    }();
    for (const auto& [from, to] : replacements) s.replace(from, to);
    // Read later as a month-day of a Gregorian year, where these two do not exist.
    if (s == u"02-29" || s == u"02-30") s = QStringLiteral("03-01");
    return s;
}

QString lunarMonthDay(const QDate& date) {
    return monthDayFromText(lunarText(date));
}

}  // namespace fv::lunar
