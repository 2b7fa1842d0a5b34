/*
 * Measures two depths of the same work on generated delivery data: one benchmark only parses the
 * records, the other fills a table in a file on disk. Both build the directory and the reply text
 * before their timed loops, so generating that input is not counted. The index 3 picks the kind
 * and also the generated list, so the two must change together.
 */
#include "analysis/analysis_db.h"
#include "analysis/analysis_records.h"
#include "common/paths.h"
#include "fake_server/endpoints_analysis.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

// The start-up copy of the order history: reading a kind's list against the member
// directory, and the whole table work (reading, inserting, deriving) on a real file.
namespace {

// Fills the rows from both generated lists first, because the phone index is built from them; rows
// added later would not be in it.
MemberDirectory members(int count) {
    MemberDirectory d;
    for (int list = 0; list < 2; ++list)
        d.rows << ReadMemberRecords(QString::fromStdString(AnalysisMemberListText(count, list)),
                                    list == 0 ? QStringLiteral("birthdays") : QStringLiteral("birthday"),
                                    list == 0 ? QStringLiteral("정회원") : QStringLiteral("준회원"));
    BuildPhoneIndex(d);
    return d;
}

}  // namespace

static void BM_ReadDeliveryRecords(benchmark::State& state) {
    const int orders = int(state.range(0));
    // One fifth as many members as orders, so 25,000 orders give 5,000. The reply below takes the
    // same count.
    const MemberDirectory directory = members(orders / 5);
    const QString reply = QString::fromStdString(AnalysisOrderListText(3, orders, orders / 5));
    for (auto _ : state) {
        // A fresh reader for each pass, so no reader state carries over between iterations.
        OrderRecordReader reader(AnalysisKinds()[3], directory);
        int kept = 0;
        ForEachListRecord(reply, [&](QStringView record) {
            kept += reader.read(record).has_value();
            return true;
        });
        // Uses the count so that the compiler cannot drop the parsing as dead work.
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(BM_ReadDeliveryRecords)->Arg(25000)->Unit(benchmark::kMillisecond);

static void BM_FillDeliveryTable(benchmark::State& state) {
    int argc = 0;
    static QCoreApplication app(argc, nullptr);
    const int orders = int(state.range(0));
    const MemberDirectory directory = members(orders / 5);
    const QString reply = QString::fromStdString(AnalysisOrderListText(3, orders, orders / 5));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kalVopOrder.mdb"));
    // Prepared once, outside the timing; every iteration then fills this same file.
    EnsureAnalysisTemplate(path);
    FillControl control;
    for (auto _ : state) {
        const TableFillResult r = FillAnalysisTable(AnalysisKinds()[3], path, reply, directory, control);
        // Assigned, not summed, so the reported counters are those of the last iteration.
        state.counters["read_insert_ms"] = double(r.parseInsertMs);
        state.counters["index_derive_ms"] = double(r.deriveMs);
        std::printf("delivery table of %d orders: reading and inserting %lld ms, indexes and derived counts %lld ms\n",
                    orders, static_cast<long long>(r.parseInsertMs), static_cast<long long>(r.deriveMs));
    }
    state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(BM_FillDeliveryTable)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
