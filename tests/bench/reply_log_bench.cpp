/*
 * Drives the board requests and the order pollers through sixty one-second steps of a test clock,
 * then measures the log files left in a fresh program folder. fillStore prepares the fake server,
 * changeOneOrder alters a list before it is requested, and BoardPost is handed the slot for that
 * board's last reply. Once the logs are flushed, logBytes sums the files and leftOutBytes works
 * out what the shortened entries dropped. The board number ties the kind, the changed order and
 * the reply slot together, so they must keep one order: reservation, takeout, waiting, delivery.
 */
#include "common/clock.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/settings_store.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_replies.h"
#include "orders/delivery/delivery_board.h"
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/waiting/waiting_board.h"
#include "printing/order_polling.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

// A minute of a store with 1,000 orders on each of the four boards, on the test clock: every
// board loads its settings and list at its least interval (15 s), one order changing before
// each load (the remaining minutes move on), and the takeout and delivery pollers run every
// 10 s, as the main timer runs them. Reports the bytes the day's logs grew by in that minute,
// what they would have grown by with every reply written whole (read back from the sizes
// the bounded entries name), and both as a day of 14 open hours.
namespace reply_log_bench {

// QCoreApplication keeps references to argc and argv, so they are static and live as long as the
// application. It is made on the first call and shared by later ones, since a process may have
// only one.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "reply_log_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Each sample list is copied before it is cleared, then repeated in turn under new numbers: with 3
// samples, i = 5 copies the third and becomes 10005. Waiting entries are made by their own helper.
void fillStore(FakeServer& server, int orders) {
    server.withStore([orders](FakeStore& s) {
        TakeoutFakeState& t = TakeoutFake(s);
        const std::vector<TakeoutFakeOrder> takeout = t.orders;
        t.orders.clear();
        for (int i = 0; i < orders; ++i) {
            TakeoutFakeOrder o = takeout[static_cast<size_t>(i) % takeout.size()];
            o.num = 10000 + i;
            t.orders.push_back(o);
        }
        DeliveryFakeState& d = DeliveryFake(s);
        const std::vector<DeliveryFakeOrder> delivery = d.orders;
        d.orders.clear();
        for (int i = 0; i < orders; ++i) {
            DeliveryFakeOrder o = delivery[static_cast<size_t>(i) % delivery.size()];
            o.num = 10000 + i;
            d.orders.push_back(o);
        }
        ReservationFakeState& r = ReservationFake(s);
        const std::vector<ReservationFakeRecord> reservations = r.reservations;
        r.reservations.clear();
        for (int i = 0; i < orders; ++i) {
            ReservationFakeRecord one = reservations[static_cast<size_t>(i) % reservations.size()];
            one.num = 10000 + i;
            r.reservations.push_back(one);
        }
        SetWaitingFakeEntries(s, orders);
    });
}

// One order of the board changes: the list differs from the one before.
void changeOneOrder(FakeServer& server, int board, int second) {
    // Index 500 needs more than 500 records on the board, which the registered 1,000 gives.
    // Writing the second into the field makes each change a new value, so two loads of a board 15
    // seconds apart never find the same text there.
    server.withStore([board, second](FakeStore& s) {
        const std::string mark = "메모 " + std::to_string(second);
        if (board == 0) ReservationFake(s).reservations[500].fields["table"] = "T" + std::to_string(second);
        if (board == 1) TakeoutFake(s).orders[500].fields["memo"] = mark;
        if (board == 2) WaitingFake(s).entries[500].fields["Table"] = "T" + std::to_string(second);
        if (board == 3) DeliveryFake(s).orders[500].fields["memo"] = mark;
    });
}

// Counts only *.log files directly in the folder, so the settings file and the print job folder do
// not add to the figure.
qint64 logBytes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) total += f.size();
    return total;
}

// What the bounded entries left out, by the sizes they name.
qint64 leftOutBytes(const QString& folder) {
    // The first capture is the full size of the reply and the second the size that was kept, both
    // in bytes. The match takes in the closing line break, so the whole note can be subtracted
    // below.
    static const QRegularExpression bounded(QStringLiteral("\\(전체 (\\d+)바이트, SHA-1 [0-9a-f]+, 앞 (\\d+)바이트만 기록\\)\r\n"));
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(f.filePath());
        // A file that cannot be opened adds nothing to the total.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = bounded.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The note itself would not be there if the reply were written whole, so its bytes
            // come off too: 300,000 in full, 2,000 kept and a note of 80 bytes give 297,920. It is
            // measured as UTF-8 because its Korean letters take three bytes each in the file but
            // count as one in a QString.
            total += m.captured(1).toLongLong() - m.captured(2).toLongLong() - m.captured(0).toUtf8().size();
        }
    }
    return total;
}

}  // namespace reply_log_bench

static void BM_ReplyLogBytesPerMinute(benchmark::State& state) {
    using namespace reply_log_bench;
    application();
    const int orders = int(state.range(0));
    qint64 minuteBytes = 0, wholeBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetAllGlobals();
        // A new folder for each iteration, so the log files found there at the end hold only this
        // iteration's entries and no starting size has to be subtracted.
        QTemporaryDir dir;
        SetProgramFolder(dir.path());
        g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
        g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
        QDir().mkpath(g_Shell.g_PrintJobFolder);
        FakeServer server;
        server.start();
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        fillStore(server, orders);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        // The loop moves this clock on by hand, so the minute passes without waiting for real
        // time.
        TestClock clock(QDateTime::currentDateTime());
        // A kind's position here is the board number that changeOneOrder and the reply slots are
        // indexed by; reordering it would change one board's order and load another's list.
        const std::array<const BoardKind*, 4> kinds{&ReservationBoardKind(), &TakeoutBoardKind(), &WaitingBoardKind(),
                                                     &DeliveryBoardKind()};
        state.ResumeTiming();

        for (int second = 0; second < 60; ++second) {
            // The offsets are 0, 4, 8 and 12 seconds. Takeout, board 1, loads at 4, 19, 34 and 49,
            // so the minute holds four loads of each board, and no two boards share a second.
            for (int board = 0; board < 4; ++board) {
                // Each board at its own second of its 15 s.
                if (second % 15 != board * 4) continue;
                const BoardKind& kind = *kinds[static_cast<size_t>(board)];
                changeOneOrder(server, board, second);
                // A kind with an empty settings path has no settings request, and only its list is
                // loaded.
                if (!kind.settingsPath.isEmpty())
                    BoardPost(kind.formName, QStringLiteral("Load_설정(1)"), kind.settingsPath, RequestBody(),
                              g_BoardReplies.g_LastStateReply[static_cast<size_t>(board)]);
                BoardPost(kind.formName, QStringLiteral("Load_검색(1)"), kind.listPath, BoardListBody(kind, BoardFilter{}),
                          g_BoardReplies.g_LastListReply[static_cast<size_t>(board)]);
            }
            // Runs at seconds 0, 10, 20, 30, 40 and 50, so each poller runs six times, directly on
            // this thread.
            if (second % 10 == 0) {
                PollTakeoutOrders();
                PollDeliveryOrders();
            }
            clock.advanceMs(1000);
        }
        // Must come before the sizes are read, or entries not yet written out would be missing
        // from both figures.
        FlushLogs();

        state.PauseTiming();
        minuteBytes = logBytes(dir.path());
        wholeBytes = minuteBytes + leftOutBytes(dir.path());
        // The day is the minute times 60 times 14, that is 840 minutes: 1.5 MB a minute becomes
        // 1,260 MB.
        std::printf("%d orders per board: logs grew %.2f MB in a minute (%.0f MB in a day of 14 hours); "
                    "every reply whole: %.2f MB (%.0f MB a day)\n",
                    orders, minuteBytes / 1e6, minuteBytes * 60.0 * 14 / 1e6, wholeBytes / 1e6,
                    wholeBytes * 60.0 * 14 / 1e6);
        server.stop();
        state.ResumeTiming();
    }
    state.counters["log_MB_per_minute"] = minuteBytes / 1e6;
    state.counters["whole_replies_MB_per_minute"] = wholeBytes / 1e6;
}
BENCHMARK(BM_ReplyLogBytesPerMinute)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
