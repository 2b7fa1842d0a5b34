#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "fake_server/catalogue_sample.h"

#include <benchmark/benchmark.h>

// Reading the menu list into the table; the picker and the menu windows do this on every
// open, so it has to stay linear in the number of items.
static void BM_MenuLoad(benchmark::State& state) {
    const QString reply = fake_catalogue::MenuReplyOfSize(int(state.range(0)));
    for (auto _ : state) {
        ApplyMenuReply(reply);
        benchmark::DoNotOptimize(g_Catalogue.g_MenuTable.rowCount());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MenuLoad)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
