// Text and calendar helpers called on every save and every list row: pinyin initials of a
// name (target under 2 us for 10 characters), GBK byte length, lunar conversion of one date
// (target under 1 us).
#include "data/lunar/lunar.h"
#include "data/text/gbk.h"
#include "data/text/pinyin.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QString kName = QString::fromUtf16(u"欧阳玫瑰百合康乃馨花");  // 10 characters
const QString kMixed = QString::fromUtf16(u"Rose 红玫瑰 No.11 束");

void BM_GetPY_10Chinese(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fv::text::GetPY(kName, fv::text::kPinyinDefault, 255));
}
BENCHMARK(BM_GetPY_10Chinese);

void BM_GetPY_Mixed(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fv::text::GetPY(kMixed, fv::text::kPinyinDefault, 255));
}
BENCHMARK(BM_GetPY_Mixed);

void BM_GbkLength_10Chinese(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fv::text::gbkLength(kName));
}
BENCHMARK(BM_GbkLength_10Chinese);

void BM_ToGbk_10Chinese(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fv::text::toGbk(kName));
}
BENCHMARK(BM_ToGbk_10Chinese);

// Dates spread over the whole table, so the year search is not always the same.
std::vector<QDate> spreadDates() {
    std::vector<QDate> dates;
    for (QDate d(1990, 1, 27); d <= QDate(2051, 2, 10); d = d.addDays(97)) dates.push_back(d);
    return dates;
}

void BM_LunarConvert(benchmark::State& state) {
    const std::vector<QDate> dates = spreadDates();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fv::lunar::convert(dates[i]));
        if (++i == dates.size()) i = 0;
    }
}
BENCHMARK(BM_LunarConvert);

void BM_LunarText(benchmark::State& state) {
    const std::vector<QDate> dates = spreadDates();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fv::lunar::lunarText(dates[i]));
        if (++i == dates.size()) i = 0;
    }
}
BENCHMARK(BM_LunarText);

void BM_LunarMonthDay(benchmark::State& state) {
    const std::vector<QDate> dates = spreadDates();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fv::lunar::lunarMonthDay(dates[i]));
        if (++i == dates.size()) i = 0;
    }
}
BENCHMARK(BM_LunarMonthDay);

}  // namespace

