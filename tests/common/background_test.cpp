#include "common/background.h"
#include "common/busy.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/settled_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace background_test {

const std::string kHeldPath = "/program/alramsavingLoading.php";

// Delivers this thread's events until done() holds or limitMs passed.
bool deliverUntil(const std::function<bool()>& done, int limitMs = 30000) {
    const QDeadlineTimer until(limitMs);
    while (!done()) {
        if (until.hasExpired()) return false;
        PumpOnce();
    }
    return true;
}

// A job that waits on a lane; left alone, its wait lasts ten minutes or an hour.
enum class Wait { HeldRequest, Pause };

class LaneStop : public ::testing::TestWithParam<Wait> {
protected:
    void SetUp() override {
        // The held request speaks for a store logged in: without one nothing would be sent.
        g_Shell.g_LoginID = QStringLiteral("store1");
        g_Shell.g_LoginPW = QStringLiteral("pw");
        ASSERT_TRUE(m_server.start());
        m_server.holdPath(kHeldPath, true);
        SetHttpTimeoutsOverride(HttpTimeouts{600000, 600000, 600000, 600000});
    }
    void TearDown() override {
        EndBackgroundWork();
        m_server.holdPath(kHeldPath, false);
        m_server.stop();
        g_Shell.g_LoginID.clear();
        g_Shell.g_LoginPW.clear();
    }
    // The job's wait, with waiting set once it is under way.
    std::function<void()> waitOf(Wait wait) {
        const QString address = m_server.baseUrl() + QString::fromStdString(kHeldPath);
        if (wait == Wait::HeldRequest) return [address] { GetWinHttp(address, RequestBody()); };
        return [this] {
            m_pausing = true;
            DelayMs(3600000);
        };
    }
    bool waiting(Wait wait) const {
        return wait == Wait::HeldRequest ? m_server.requestCount(kHeldPath) >= 1 : m_pausing.load();
    }

    FakeServer m_server;
    std::atomic<bool> m_pausing{false};
};

// The end of the program ends each kind of wait on a lane at once: the lanes are joined, and
// what the job found is never applied.
TEST_P(LaneStop, TheEndOfTheProgramEndsTheWaitAndAppliesNothing) {
    bool applied = false;
    std::function<void()> wait = waitOf(GetParam());
    RunJobOnLane(Lane(QStringLiteral("test")), [wait, &applied]() -> std::function<void()> {
        wait();
        return [&applied] { applied = true; };
    });
    ASSERT_TRUE(deliverUntil([&] { return waiting(GetParam()); }));
    EXPECT_EQ(StopAllLanes(30000), QStringList());
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
    EXPECT_FALSE(BackgroundWorkPending());
    // Nothing more is taken.
    RunJobOnLane(Lane(QStringLiteral("test")), [&applied]() -> std::function<void()> {
        applied = true;
        return {};
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
}

// A stop that one job watches (the start-up copy's, at a logout) ends that job's wait; the
// lane goes on with the next job, and both results are applied.
TEST_P(LaneStop, AJobsOwnStopEndsItsWaitAndTheLaneGoesOn) {
    auto stop = std::make_shared<WorkStop>();
    bool firstApplied = false;
    bool secondApplied = false;
    bool stoppedSeen = false;
    std::function<void()> wait = waitOf(GetParam());
    BackgroundLane& lane = Lane(QStringLiteral("test"));
    RunJobOnLane(lane, [stop, wait, &firstApplied, &stoppedSeen]() -> std::function<void()> {
        const WatchedStop watch(stop);
        wait();
        const bool stopped = WorkStopped();
        return [&firstApplied, &stoppedSeen, stopped] {
            firstApplied = true;
            stoppedSeen = stopped;
        };
    });
    RunJobOnLane(lane, [&secondApplied]() -> std::function<void()> {
        const bool stopped = WorkStopped();
        return [&secondApplied, stopped] { secondApplied = !stopped; };
    });
    ASSERT_TRUE(deliverUntil([&] { return waiting(GetParam()); }));
    stop->request();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(firstApplied);
    EXPECT_TRUE(stoppedSeen);
    EXPECT_TRUE(secondApplied);
}

// A logout ends the store's session: the job that waits for it ends its wait at once, sends
// nothing more, and nothing it found reaches the interface thread, its result included, while its
// busy flag is given back. A body made before the logout is not sent after it, and work handed
// over after it goes on as usual.
TEST_P(LaneStop, ALogoutEndsTheStoresJobAndNothingOfItActsAfterwards) {
    // Requests speak for a store session only where an account source is installed.
    if (CurrentServerAccount().session == 0)
        SetServerAccountSource([] { return ServerAccount{QString(), QStringLiteral("store1"), QStringLiteral("pw")}; });
    const std::string laterPath = "/program/later.php";
    const QString later = m_server.baseUrl() + QString::fromStdString(laterPath);
    std::function<void()> wait = waitOf(GetParam());
    BusyFlag busy;
    QObject context;
    bool applied = false;
    std::atomic<bool> handedMidway{false};
    std::atomic<bool> stoppedSeen{false};
    std::atomic<int> laterStatus{-1};
    ASSERT_TRUE(RunInBackground(
        Lane(QStringLiteral("test")), busy, &context,
        [&, wait, later] {
            wait();
            stoppedSeen = WorkStopped();
            laterStatus = GetWinHttp(later, RequestBody()).status;
            ToInterfaceThread([&handedMidway] { handedMidway = true; });
            return 1;
        },
        [&applied](int) { applied = true; }));
    const RequestBody madeBefore;
    ASSERT_TRUE(deliverUntil([&] { return waiting(GetParam()); }));
    EndStoreSession();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(stoppedSeen);
    EXPECT_EQ(laterStatus, 0);
    EXPECT_FALSE(handedMidway);
    EXPECT_FALSE(applied);
    EXPECT_FALSE(busy.isSet());
    const ServerReply notSent = GetWinHttp(later, madeBefore);
    EXPECT_FALSE(notSent.connected);
    EXPECT_EQ(m_server.requestCount(laterPath), 0);

    // The next session's work runs and is applied.
    ASSERT_TRUE(RunInBackground(
        Lane(QStringLiteral("test")), busy, &context, [later] { return GetWinHttp(later, RequestBody()).connected; },
        [&applied](bool connected) { applied = connected; }));
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(applied);
    EXPECT_EQ(m_server.requestCount(laterPath), 1);
}

INSTANTIATE_TEST_SUITE_P(EachWait, LaneStop, ::testing::Values(Wait::HeldRequest, Wait::Pause),
                         [](const ::testing::TestParamInfo<Wait>& info) {
                             return std::string(info.param == Wait::HeldRequest ? "HeldRequest" : "Pause");
                         });

}  // namespace background_test
