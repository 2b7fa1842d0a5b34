// A fixture's tear-down puts the program-wide state back (the program folder, the login, the
// settings file) only once its test's background work has ended: a job still waiting at the
// server when the test ends never goes on against what the reset left.
#include "login_fixture.h"

#include "common/background.h"
#include "fake_server/fake_server.h"
#include "orders/board/ui/order_board_form.h"
#include "support/settled_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace fixture_tear_down_test {

const std::string kDeliveryList = "/vbPHP/deliveryorderload.php";
const std::string kCredit = "/program/alramsavingLoading.php";

// The login fixture with its set-up and tear-down run by the test, as gtest runs them.
class HandRunLogin : public LoginFixture {
public:
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }
    // Logged in on the fixture's server, the main window up and its first work done; its timers
    // and the boards' refreshes are left to the test.
    frmMainMDI* loggedIn() {
        typeAndClick(openLogin(false), QStringLiteral("sample"), QStringLiteral("sample"));
        flushDeletes();
        frmMainMDI* main = MainMDI();
        EXPECT_TRUE(PumpUntil([main] { return main->isVisible(); }));
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        BoardForm::SetRefreshSwitch([] { return false; });
        EXPECT_TRUE(WaitForBackgroundWork(60000));
        return main;
    }
};

// The files beside the test program, where a job writes whose program folder was put back, that
// `before` did not hold.
QStringList newBesideTheProgram(const QStringList& before) {
    QStringList added;
    for (const QString& file : QDir(QCoreApplication::applicationDirPath()).entryList(QDir::Files))
        if (!before.contains(file)) added << file;
    return added;
}

// The main window's loop waits for its delivery list at a server that outlives the test's
// fixture; the fixture is torn down meanwhile, and only then the list comes. The job reads
// nothing of what the tear-down reset: no print-once database, day log or request log lands
// beside the test program, and the loop asks the server nothing after its list.
TEST(FixtureTearDown, AJobWaitingAtTheServerAcrossTheTearDownGoesNoFurther) {
    FakeServer held;
    ASSERT_TRUE(held.start());
    held.holdPath(kDeliveryList, true);
    const QStringList before = newBesideTheProgram({});
    {
        HandRunLogin fixture;
        fixture.setUp();
        frmMainMDI* main = fixture.loggedIn();
        ASSERT_NE(main, nullptr);
        g_Shell.g_ServerURL = held.baseUrl();
        main->Loop_Timer_Timer();
        ASSERT_TRUE(PumpUntil([&held] { return held.requestCount(kDeliveryList) == 1; }));
        fixture.tearDown();
    }
    held.holdPath(kDeliveryList, false);
    // A job that went on would end here, having met the reset state.
    ASSERT_TRUE(WaitForBackgroundWork(60000));
    EXPECT_EQ(newBesideTheProgram(before), QStringList());
    EXPECT_EQ(held.requestCount(kCredit), 0);
    held.stop();
}

}  // namespace fixture_tear_down_test
