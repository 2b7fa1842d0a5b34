/*
 * Times four text helpers over one shared set of forty mixed Korean and Latin lines; three of them
 * also take a width. The lines are built before the timed loop, so their making isn't counted. One
 * iteration is a pass over all forty, and the reported time is for the whole set, not for one
 * line.
 */
#include "common/text_utils.h"

#include <benchmark/benchmark.h>

namespace {

// A slip's worth of menu lines: Korean names, options, counts and prices.
QStringList slipLines() {
    const char* const names[] = {"아이스 아메리카노 (L) 샷추가", "Cafe Latte 핫", "■ 치즈 돈까스 정식 + 미니우동",
                                 "★ 오늘의 추천 메뉴: 김치찌개", "Coke 500ml", "떡볶이(매운맛) x2 / 순대 추가"};
    QStringList lines;
    // Names repeat after six lines and counts after three, while the price climbs from 4500 to
    // 24000.
    for (int i = 0; i < 40; ++i) {
        lines.append(QString::fromUtf8(names[i % 6]) + QStringLiteral(" ") + QString::number(1 + i % 3) +
                     QStringLiteral("개 ") + QString::number(4500 + 500 * i) + QStringLiteral("원 요청사항: 덜 맵게"));
    }
    return lines;
}

void BM_LenMbcs(benchmark::State& state) {
    const QStringList lines = slipLines();
    for (auto _ : state) {
        int total = 0;
        for (const QString& l : lines) total += LenMbcs(l);
        // Handing over the sum keeps the optimiser from dropping the calls.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LenMbcs);

void BM_PadRightB(benchmark::State& state) {
    const QStringList lines = slipLines();
    for (auto _ : state) {
        for (const QString& l : lines) benchmark::DoNotOptimize(PadRightB(l, 26));
    }
}
BENCHMARK(BM_PadRightB);

void BM_CenterB(benchmark::State& state) {
    const QStringList lines = slipLines();
    for (auto _ : state) {
        for (const QString& l : lines) benchmark::DoNotOptimize(CenterB(l, 42));
    }
}
BENCHMARK(BM_CenterB);

void BM_WrapMbcs(benchmark::State& state) {
    const QStringList lines = slipLines();
    for (auto _ : state) {
        for (const QString& l : lines) benchmark::DoNotOptimize(WrapMbcs(l, 42));
    }
}
BENCHMARK(BM_WrapMbcs);

}  // namespace
