#include "bench/window_bench.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "state/program_state.h"
#include "support/thread_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Opening an order's takeout detail as the board does: the window made, shown and its first
// load (the order's request on a lane, its reply read, the form filled) run to its end. What
// the interface thread spends on it is what staff wait for after the double click; the
// fake server runs in this process but on threads of its own, outside that count.
namespace takeout_detail_bench {

// Two figures of one opening, in milliseconds.
struct Opening {
    double first = 0;
    double second = 0;
};

// The interface thread's time and the time on the clock until the detail showed its load.
Opening openOnce(qint32 orderNo) {
    Opening cost;
    QElapsedTimer wall;
    wall.start();
    const qint64 cpu = ThreadCpuUs();
    frm포장_수정* detail = Form<frm포장_수정>();
    detail->m_FirstActivated = true;
    detail->g_MemberID = orderNo;
    detail->show();
    detail->Form_Activate();
    const qint64 until = wall.elapsed() + 30000;
    while ((detail->m_FirstActivated || UserRequestScope::isBlocked(detail)) && wall.elapsed() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The paint of what the load filled in.
    QCoreApplication::processEvents();
    cost.first = (ThreadCpuUs() - cpu) / 1000.0;
    cost.second = wall.nsecsElapsed() / 1e6;
    detail->hide();
    UnloadForm<frm포장_수정>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return cost;
}

// The program folder and the sample store logged in on a fake server of this process; the
// number of the store's first takeout order.
qint32 logIn(const QTemporaryDir& dir, FakeServer& server) {
    WindowBenchApplication("takeout_detail_bench");
    SetProgramFolder(dir.path());
    g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
    for (const char* d : {"LINK", "Print", "prn_job"}) QDir(dir.path()).mkpath(QString::fromLatin1(d));
    server.start();
    qint32 orderNo = 0;
    server.withStore([&](FakeStore& s) { orderNo = TakeoutFake(s).orders.front().num; });
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    g_Shell.g_LinkFolder = dir.filePath(QStringLiteral("LINK"));
    g_Shell.g_PrintFolder = dir.filePath(QStringLiteral("Print"));
    g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
    return orderNo;
}

// The opening from the board, as a double click on the order's row makes it: the interface
// thread's time until the detail showed its load, and in all, with the board's own work after
// the detail closed (its row of the order read again).
Opening openFromBoard(frm포장* board, qint32 orderNo) {
    Opening cost;
    const qint64 cpu = ThreadCpuUs();
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!FormLoaded<frm포장_수정>()) return;
        frm포장_수정* detail = Form<frm포장_수정>();
        if (!detail->isVisible() || detail->m_FirstActivated || UserRequestScope::isBlocked(detail)) return;
        look.stop();
        QCoreApplication::processEvents();
        cost.first = (ThreadCpuUs() - cpu) / 1000.0;
        detail->reject();
    });
    look.start();
    const int row = board->SPR->findRow(1, QString::number(orderNo));
    board->SPR_DblClick(TakeoutCol::Num, row);
    look.stop();
    QCoreApplication::processEvents();
    cost.second = (ThreadCpuUs() - cpu) / 1000.0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return cost;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The openings the benchmark asks for, after one that makes what every later one finds made
// (fonts, styles, pictures); the medians of both figures are reported under their names.
void measureOpenings(benchmark::State& state, const std::function<Opening()>& open, const char* what,
                     const char* first, const char* second) {
    open();
    std::vector<double> a, b;
    for (auto _ : state) {
        const Opening c = open();
        a.push_back(c.first);
        b.push_back(c.second);
    }
    state.counters[first] = median(a);
    state.counters[second] = median(b);
    std::printf("%s, %zu openings (medians): %s %.2f ms, %s %.2f ms\n", what, a.size(), first, median(a), second,
                median(b));
}

}  // namespace takeout_detail_bench

static void BM_TakeoutDetailOpening(benchmark::State& state) {
    using namespace takeout_detail_bench;
    QTemporaryDir dir;
    FakeServer server;
    const qint32 orderNo = logIn(dir, server);
    measureOpenings(state, [orderNo] { return openOnce(orderNo); }, "takeout detail opened alone", "ui_ms",
                    "shown_loaded_ms");
    server.stop();
}
BENCHMARK(BM_TakeoutDetailOpening)->Iterations(40)->Unit(benchmark::kMillisecond);

static void BM_TakeoutDetailOpeningFromTheBoard(benchmark::State& state) {
    using namespace takeout_detail_bench;
    QTemporaryDir dir;
    FakeServer server;
    const qint32 orderNo = logIn(dir, server);
    BoardForm::SetRefreshSwitch([] { return true; });
    frm포장* board = new frm포장(nullptr);
    board->resize(1022, 654);
    board->show();
    board->forceLoad(0);
    QCoreApplication::processEvents();
    measureOpenings(state, [board, orderNo] { return openFromBoard(board, orderNo); },
                    "takeout detail opened from the board", "ui_ms_until_loaded", "ui_ms_with_board_after_close");
    delete board;
    BoardForm::SetRefreshSwitch(nullptr);
    server.stop();
}
BENCHMARK(BM_TakeoutDetailOpeningFromTheBoard)->Iterations(40)->Unit(benchmark::kMillisecond);

