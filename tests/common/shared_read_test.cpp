#include "common/background.h"
#include "common/server_request.h"
#include "common/shared_read.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/settled_window.h"
#include "support/fake_server_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>

namespace shared_read_test {

const std::string kPath = "/Admin/TOstateload.php";

class SharedRead : public FakeServerFolder {
protected:
    void TearDown() override {
        server.holdPath(kPath, false);
        EndBackgroundWork();
        FakeServerFolder::TearDown();
        g_Shell = ShellGlobals{};
    }
    // Delivers this thread's events until done() holds (or a minute passed).
    static bool until(const std::function<bool()>& done) {
        const QDeadlineTimer limit(60000);
        while (!done() && !limit.hasExpired()) PumpOnce();
        return done();
    }
};

// Two roads read one order's own reply at the same moment (a board's list load and the poll): the
// server is asked once, and both take its reply; a read of another order, or one asked after the
// first came back, goes by itself.
TEST_F(SharedRead, TwoRoadsReadingOneReplyAtOnceAskTheServerOnce) {
    server.holdPath(kPath, true);
    const auto read = [](const QString& number) {
        RequestBody body;
        body.add(QStringLiteral("TONum"), number);
        return SharedServerRead(QStringLiteral("test"), QString::fromStdString(kPath), body, QStringLiteral("_test"));
    };
    std::array<std::atomic<int>, 2> status{-1, -1};
    std::atomic<bool> firstAsked{false};
    RunJobOnLane(Lane(QStringLiteral("road 0")), [&]() -> std::function<void()> {
        status[0] = read(QStringLiteral("1101")).status;
        return {};
    });
    ASSERT_TRUE(until([&] { return server.requestCount(kPath) == 1; }));
    RunJobOnLane(Lane(QStringLiteral("road 1")), [&]() -> std::function<void()> {
        firstAsked = true;
        status[1] = read(QStringLiteral("1101")).status;
        return {};
    });
    ASSERT_TRUE(until([&] { return SharedReadsWaiting() == 1; }));
    server.holdPath(kPath, false);
    ASSERT_TRUE(until([&] { return status[0] >= 0 && status[1] >= 0; }));
    EXPECT_EQ(status[0].load(), 200);
    EXPECT_EQ(status[1].load(), 200);
    EXPECT_EQ(server.requestCount(kPath), 1);
    // Asked again now, or for another order: asked.
    std::atomic<int> later{0};
    RunJobOnLane(Lane(QStringLiteral("road 0")), [&]() -> std::function<void()> {
        later += read(QStringLiteral("1101")).status == 200;
        later += read(QStringLiteral("1102")).status == 200;
        return {};
    });
    ASSERT_TRUE(until([&] { return later == 2; }));
    EXPECT_EQ(server.requestCount(kPath), 3);
}

// A read of a list takes a mark when it begins. A whole reply the other road asked for after that
// mark is this read's too: the server is asked once. A read that began after it asks again, and so
// do an empty answer (asked again by the rule for those) and a press's check (no mark).
TEST_F(SharedRead, AWholeReplyTheOtherRoadAskedForDuringAReadServesThatRead) {
    const auto read = [](const QString& number, quint64 since) {
        std::atomic<int> status{-1};
        RunJobOnLane(Lane(QStringLiteral("road")), [&]() -> std::function<void()> {
            RequestBody body;
            body.add(QStringLiteral("TONum"), number);
            status = SharedServerRead(QStringLiteral("test"), QString::fromStdString(kPath), body, QStringLiteral("_test"), since).status;
            return {};
        });
        EXPECT_TRUE(until([&] { return status >= 0; }));
        return status.load();
    };
    const QString whole = QStringLiteral("101"), empty = QStringLiteral("1101");
    const quint64 boardBegan = SharedReadMark();
    EXPECT_EQ(read(whole, SharedReadMark()), 200);  // the poll, its read begun after the board's
    EXPECT_EQ(read(empty, SharedReadMark()), 200);
    EXPECT_EQ(server.requestCount(kPath), 2);
    EXPECT_EQ(read(whole, boardBegan), 200);  // the board takes the poll's whole reply
    EXPECT_EQ(server.requestCount(kPath), 2);
    EXPECT_EQ(read(empty, boardBegan), 200);  // but asks again for an empty one
    EXPECT_EQ(server.requestCount(kPath), 3);
    EXPECT_EQ(read(whole, SharedReadMark()), 200);  // a read begun after the reply asks again
    EXPECT_EQ(server.requestCount(kPath), 4);
    EXPECT_EQ(read(whole, 0), 200);  // as a press's check always does
    EXPECT_EQ(server.requestCount(kPath), 5);
}

}  // namespace shared_read_test
