// First the delivery board's service switch while the server holds its save, and the takeout
// board opened meanwhile: the delivery board goes under its own request, whose busy flag is the
// board's and is given back as the request ends. Then a delivery detail opened while the server
// holds its load, and staff pressing on meanwhile: Escape, another double click on the board,
// the detail's close label and a logout answered 예. The logout ends the board and its detail
// under the load's wait. Each window goes only once the waits are over, and nothing after a wait
// reads it. The test command runs this case against the program built under AddressSanitizer
// too (build-fuzz/kvorder): a read or write of a gone window there ends the program with the
// sanitizer's report.
#include "fake_server/fake_server.h"
#include "support/program_child.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace detail_unload_test {

const std::string kDetailPath = "/Admin/deliveryorderload.php";
const std::string kCreditPath = "/program/alramsavingLoading.php";
const std::string kSwitchPath = "/Admin/functionedit.php";
// The detail's own load as its trace lines begin.
const QString kDetailLoad = QStringLiteral("Load_배달데이터() ... ");

TEST(DetailUnload, ALogoutUnderTheDetailsLoadEndsItOnceTheWaitIsOver) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeServer server;
    ASSERT_TRUE(server.start());
    ProgramChild p(folder.path());
    p.logInAsSampleStore(server.baseUrl());
    p.answerBox(QStringLiteral("로그아웃 하시겠습니까?"), QStringLiteral("예"));
    ASSERT_TRUE(p.start()) << p.describe().toStdString();
    ASSERT_TRUE(p.waitForLog(ProgramChild::kRunning)) << p.describe().toStdString();
    // The first activation opens the boards one after the other, then starts the main timer's
    // work (its message credit among it): from then on no board is switched but by staff.
    ASSERT_TRUE(p.waitFor([&] { return server.requestCount(kCreditPath) > 0; })) << p.describe().toStdString();

    const auto openDeliveryBoard = [&p] {
        if (!p.click(QStringLiteral("TopCMD_3"))) return false;
        return p.waitFor([&] {
            return p.drive(QStringLiteral("rows frm배달/SPR")).toInt() > 0 &&
                   p.drive(QStringLiteral("enabled frm배달/cmdOnOff")) == QStringLiteral("yes");
        });
    };
    ASSERT_TRUE(openDeliveryBoard()) << p.describe().toStdString();

    // The switch's save waits at the server while the takeout board replaces the delivery board.
    server.holdPath(kSwitchPath, true);
    ASSERT_TRUE(p.click(QStringLiteral("frm배달/cmdOnOff"))) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return server.requestCount(kSwitchPath) > 0; })) << p.describe().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("TopCMD_1"))) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.drive(QStringLiteral("shown frm포장/SPR")) == QStringLiteral("yes"); }))
        << p.describe().toStdString();
    EXPECT_EQ(p.drive(QStringLiteral("shown frm배달/SPR")), QStringLiteral("no"));
    server.holdPath(kSwitchPath, false);
    ASSERT_TRUE(p.waitForLog(QStringLiteral("Save_OnOff() ... ResponseStr"), 60000, QStringLiteral("_WinHttp")))
        << p.describe().toStdString();
    ASSERT_TRUE(openDeliveryBoard()) << p.describe().toStdString();

    // The server holds the order's loads (the print spool's too, which wait on their own lane),
    // after the board's check of the row, which goes before the detail opens.
    server.holdPath(kDetailPath, true, 1);
    const auto traced = [&p](const QString& what) { return p.log(QStringLiteral("_WinHttp")).count(kDetailLoad + what); };
    ASSERT_EQ(p.drive(QStringLiteral("dclick frm배달/SPR\t1")), QStringLiteral("ok"));
    // The board's check of the row, then the detail's own load.
    ASSERT_TRUE(p.waitFor([&] { return traced(QStringLiteral("http")) == 2; })) << p.describe().toStdString();
    ASSERT_EQ(p.drive(QStringLiteral("shown frm배달_수정")), QStringLiteral("yes"));

    // Staff press on while the load waits.
    EXPECT_EQ(p.drive(QStringLiteral("key frm배달_수정\tEscape")), QStringLiteral("ok"));
    EXPECT_EQ(p.drive(QStringLiteral("dclick frm배달/SPR\t1")), QStringLiteral("ok"));
    EXPECT_TRUE(p.click(QStringLiteral("frm배달_수정/lblTerminate")));
    EXPECT_TRUE(p.click(QStringLiteral("lbl로그아웃")));
    ASSERT_TRUE(p.waitFor([&] { return p.drive(QStringLiteral("text lbl로그아웃")) == QStringLiteral("로그인"); }))
        << p.describe().toStdString();
    EXPECT_EQ(p.drive(QStringLiteral("shown frm배달_수정")), QStringLiteral("no"));
    // The load is still held: the logout did not wait for it (the check's reply came before).
    EXPECT_EQ(traced(QStringLiteral("ResponseStr")), 1);

    // The reply reaches a detail that the logout ended: its trace is written, and the program
    // goes on without the window.
    server.holdPath(kDetailPath, false);
    EXPECT_TRUE(p.waitFor([&] { return traced(QStringLiteral("ResponseStr")) == 2; })) << p.describe().toStdString();
    ASSERT_EQ(p.drive(QStringLiteral("text lbl로그아웃")), QStringLiteral("로그인")) << p.describe().toStdString();
    EXPECT_EQ(p.drive(QStringLiteral("shown frm배달_수정")), QStringLiteral("no"));
    EXPECT_EQ(p.drive(QStringLiteral("shown frm배달/SPR")), QStringLiteral("no"));
    // Nothing was asked of the server once the login was gone: the board's check and the
    // detail loaded the order once each.
    EXPECT_EQ(traced(QStringLiteral("http")), 2);
    for (const FakeRequest& r : server.requests())
        EXPECT_TRUE(!r.has("ID") || !r.field("ID").empty()) << r.path << " " << r.rawBody;

    p.sendSignal(SIGTERM);
    ASSERT_TRUE(p.waitForEnd()) << p.describe().toStdString();
    EXPECT_FALSE(p.crashed()) << p.describe().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.describe().toStdString();
    EXPECT_FALSE(p.errorOutput().contains(QStringLiteral("AddressSanitizer"))) << p.errorOutput().toStdString();
    server.stop();
}

}  // namespace detail_unload_test
