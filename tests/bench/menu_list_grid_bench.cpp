#include "bench/window_bench.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "menu_settings/ui/frm_menu_list.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

// The full menu list with 2,000 items: building and sorting the grid (the catalogue request
// left out) must stay under 500 ms, a word search over the rows under 50 ms.
namespace {

frm메뉴설정_전체리스트* MenuListOf(int items) {
    WindowBenchApplication("menu_list_grid_bench");
    ApplyMenuReply(fake_catalogue::MenuReplyOfSize(items));
    auto* form = new frm메뉴설정_전체리스트();
    form->show();
    return form;
}

}  // namespace

static void BM_MenuListFill(benchmark::State& state) {
    frm메뉴설정_전체리스트* form = MenuListOf(int(state.range(0)));
    for (auto _ : state) {
        form->fillGrid();
        benchmark::DoNotOptimize(form->SPR->maxRows());
    }
    delete form;
}
BENCHMARK(BM_MenuListFill)->Arg(2000)->Unit(benchmark::kMillisecond);

static void BM_MenuListWordSearch(benchmark::State& state) {
    frm메뉴설정_전체리스트* form = MenuListOf(int(state.range(0)));
    form->fillGrid();
    int flip = 0;
    for (auto _ : state) {
        // Alternately narrow the list and show every row again.
        form->txt단어검색->setText((flip++ % 2) ? QString() : QStringLiteral("메뉴 10"));
        form->CMD_Click(2);
    }
    delete form;
}
BENCHMARK(BM_MenuListWordSearch)->Arg(2000)->Unit(benchmark::kMillisecond);
