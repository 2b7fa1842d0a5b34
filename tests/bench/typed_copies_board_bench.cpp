#include "bench/bench_process.h"
#include "bench/window_bench.h"
#include "common/reset.h"
#include "fake_server/endpoints_takeout.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "printing/order_polling.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"
#include "support/list_forms.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KV_CALLGRIND_ZERO() CALLGRIND_ZERO_STATS
#define KV_CALLGRIND_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define KV_CALLGRIND_ZERO()
#define KV_CALLGRIND_DUMP(name)
#endif

// A takeout list of 1,000 orders, each record with the customer's memo written first, in which
// one customer typed 1,000 whole records into a memo they never closed (the last copy ends with a
// typed end tag; the rest of the typer's record, its number too, spills after it), against the
// same list with plain memos. Measured: a later refresh of the open board, and a poll of the same
// list (the first after the program's start, or a later one). The list's size grows by the copies;
// what they may cost beyond reading it is own replies loaded: a later refresh over an unchanged
// list loads none, whatever the customer typed.
//
// The fake server runs in a child process, so the figures are the client's. Under callgrind the
// measured part alone is dumped (callgrind.out.<pid>.<n>, named after the case), without the
// process's start and the loads before it: `valgrind --tool=callgrind typed_copies_board_bench
// --benchmark_min_time=0`. A dump's `totals:` line is its part's count (its `summary:` line counts
// everything since the previous dump).
namespace typed_copies_board_bench {

constexpr int kOrders = 1000;
constexpr int kCopies = 1000;
constexpr size_t kTyperAt = 500, kCopiedAt = 507;
const std::string kOwnReply = "/Admin/TOstateload.php";

// What the one customer's memo holds: plain text, copies of another order's record (its number
// too), or copies in numbers no order holds.
enum class Typed { Plain, HonestCopies, UnheldNumbers };
const char* const kTypedNames[] = {"plain memos", "copies of an honest order", "copies in numbers no order holds"};

// The list's orders in the samples' states and the memo first in every record, the number after it.
void fillList(FakeStore& s, Typed typed) {
    TakeoutFakeState& t = TakeoutFake(s);
    const std::vector<TakeoutFakeOrder> samples = t.orders;
    t.orders.clear();
    for (int i = 0; i < kOrders; ++i) {
        TakeoutFakeOrder o = samples[size_t(i) % samples.size()];
        o.num = 10000 + i;
        o.day = samples[0].day;
        o.fields["memo"] = "부탁해요";
        o.listOrder = {"memo", "num", "day", "YN"};
        t.orders.push_back(o);
    }
    if (typed == Typed::Plain) return;
    const TakeoutFakeOrder& copied = t.orders[kCopiedAt];
    const std::string record = TakeoutFakeRecord(copied);
    std::string memo = "부탁해요";
    for (int i = 0; i < kCopies; ++i) {
        const std::string copy = typed == Typed::UnheldNumbers ? RecordInNumber(record, copied.num, 90000 + i) : record;
        memo += "</menurzzs><menurzzs>" + copy;
    }
    t.orders[kTyperAt].fields["memo"] = memo + "</menurzzs>";
}

// The three lists' servers, all made at the first use, before the application and any thread.
FakeServerProcess& server(Typed typed) {
    static const std::array<std::unique_ptr<FakeServerProcess>, 3> servers = [] {
        std::array<std::unique_ptr<FakeServerProcess>, 3> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = std::make_unique<FakeServerProcess>([i](FakeStore& s) { fillList(s, Typed(i)); });
        return made;
    }();
    return *servers[size_t(typed)];
}

// The program as it starts, logged in to the list's store, with nothing to print and automatic
// acceptance off (an accepted order would change the list between cases).
struct Program {
    QTemporaryDir dir;
    explicit Program(const FakeServerProcess& list) {
        ResetAllGlobals();
        LogInToTheSampleStore(dir, list.url);
        g_Printer.g_OrderSheetTiming = 0;
        g_Printer.g_BillTiming = 0;
        kTOTakeToAccept.write(0);
    }
    ~Program() { ResetAllGlobals(); }
};

// The own replies loaded in each measured run.
void reportOwnLoads(benchmark::State& state, int loads, int runs) {
    state.counters["own_loads"] = runs > 0 ? double(loads) / runs : 0;
}

}  // namespace typed_copies_board_bench

// A refresh of the takeout board after its first looks settled what the list gave.
static void BM_TypedCopiesBoardRefresh(benchmark::State& state) {
    using namespace typed_copies_board_bench;
    const Typed typed = Typed(state.range(0));
    const FakeServerProcess& list = server(typed);
    WindowBenchApplication("typed_copies_board_bench");
    Program program(list);
    BoardForm::SetRefreshSwitch([] { return true; });
    auto form = std::make_unique<frm포장>(nullptr);
    form->resize(1022, 654);
    form->show();
    const int beforeFirst = list.requestCount(kOwnReply);
    form->forceLoad(0);
    const int firstLoads = list.requestCount(kOwnReply) - beforeFirst;
    form->forceLoad(0);
    QCoreApplication::processEvents();
    const int before = list.requestCount(kOwnReply);
    int refreshes = 0;
    for (auto _ : state) {
        KV_CALLGRIND_ZERO();
        form->ForceNextLoad();
        form->Timer_Refresh_Timer();
        while (form->loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The paint of what changed.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        KV_CALLGRIND_DUMP("a later refresh");
        ++refreshes;
    }
    const int loads = list.requestCount(kOwnReply) - before;
    state.counters["first_own_loads"] = firstLoads;
    reportOwnLoads(state, loads, refreshes);
    std::printf("takeout board of %d orders, %s: %d own loads at the first look, %d over %d later refreshes\n", kOrders,
                kTypedNames[int(typed)], firstLoads, loads, refreshes);
    if (loads > 0) state.SkipWithError("a later refresh of an unchanged list loaded own replies");
}
BENCHMARK(BM_TypedCopiesBoardRefresh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One poll of the list: the first after the program's start (arg 1 = 0), which knows nothing of it
// yet, or the one after it (1).
static void BM_TypedCopiesPoll(benchmark::State& state) {
    using namespace typed_copies_board_bench;
    const Typed typed = Typed(state.range(0));
    const bool later = state.range(1) == 1;
    const FakeServerProcess& list = server(typed);
    WindowBenchApplication("typed_copies_board_bench");
    int loads = 0, polls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(list);
        if (later) {
            PollTakeoutOrders();
            QCoreApplication::processEvents();
        }
        const int before = list.requestCount(kOwnReply);
        state.ResumeTiming();
        KV_CALLGRIND_ZERO();
        PollTakeoutOrders();
        QCoreApplication::processEvents();
        KV_CALLGRIND_DUMP(later ? "a later poll" : "the first poll");
        state.PauseTiming();
        loads += list.requestCount(kOwnReply) - before;
        ++polls;
        program.reset();
        state.ResumeTiming();
    }
    reportOwnLoads(state, loads, polls);
    std::printf("takeout poll of %d orders, %s, %s: %d own loads over %d polls\n", kOrders, kTypedNames[int(typed)],
                later ? "a later poll" : "the first poll", loads, polls);
}
BENCHMARK(BM_TypedCopiesPoll)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
