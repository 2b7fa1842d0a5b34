#include "login_fixture.h"

#include "analysis/analysis_loaders.h"
#include "analysis/ui/frm_stats.h"
#include "common/background.h"
#include "common/ui/click_label.h"
#include "common/ui/child_form.h"
#include "fake_server/endpoints_analysis.h"
#include "orders/board/ui/order_board_form.h"
#include "state/main_surface.h"
#include "support/settled_window.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

#include <tuple>

namespace frm_login_test {

// Each of `wanted` appears in `all` after the one before it, whatever stands between them.
bool ContainsInOrder(const QStringList& all, const QStringList& wanted) {
    qsizetype from = 0;
    for (const QString& w : wanted) {
        from = all.indexOf(w, from);
        if (from < 0) return false;
        ++from;
    }
    return true;
}

class LoginWindow_ : public LoginFixture {};

TEST_F(LoginWindow_, PasswordWithFormCharactersArrivesIntactAndIsKeptOutOfTheProgramFolder) {
    const QString password = QStringLiteral("a&b+c%d=e f");
    setStorePassword(password.toStdString());
    ScopedMessageBox boxes;
    frmLogin* w = openLogin(false);
    ASSERT_TRUE(w->loginAvailable());
    typeAndClick(w, QStringLiteral("sample"), password);
    flushDeletes();
    // The credit ends the login's requests. On a busy machine its exchange may run out of time
    // while the main window's first activation runs under it: the labels show 0 then, until the
    // main timer's work asks again.
    frmMainMDI* main = MainMDI();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return paths().contains(QStringLiteral("/program/alramsavingLoading.php")) &&
                   main->lbl남은문자[0]->text() == QStringLiteral("1,500");
        },
        60000));

    EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join('|').toStdString();
    const std::vector<FakeRequest> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().path, "/program/logins.php");
    EXPECT_EQ(requests.front().qfield("PassWord"), password);
    EXPECT_TRUE(server.violations().empty());
    // The login's own requests in their order. The main window's first activation may run
    // while the last of them wait, and its boards and the main timer's lane send their
    // requests in between, whenever they come.
    EXPECT_TRUE(ContainsInOrder(paths(), {"/program/logins.php", "/bestAdmin/memberloading.php", "/bestAdmin/memberstate.php",
                                          "/vbPHP/couponload.php", "/Admin/categoryloading.php",
                                          "/Admin/menuloading1.php", "/vbPHP/deliveryorderloadkitchen.php",
                                          "/Admin/functioncheck.php", "/program/alramsavingLoading.php"}))
        << paths().join(' ').toStdString();

    EXPECT_EQ(g_Shell.g_LoginID, QStringLiteral("sample"));
    EXPECT_EQ(g_Shell.g_LoginPW, password);
    EXPECT_EQ(g_Shell.g_StoreNo, QStringLiteral("1"));
    EXPECT_EQ(g_Shell.g_StoreName, QStringLiteral("샘플매장"));
    EXPECT_EQ(g_Shell.g_OrderLinkURL, server.baseUrl() + QStringLiteral("/S1234"));
    EXPECT_EQ(g_Shell.g_MemberSrl, QStringLiteral("501"));
    EXPECT_EQ(g_Shell.g_StoreTel, QStringLiteral("02-1234-5678"));
    EXPECT_TRUE(g_Shell.g_MenuTitleCustom);
    EXPECT_EQ(g_Points.g_CouponList.size(), 2);

    EXPECT_TRUE(main->isVisible());
    // Shown at the end of the login and activated while the login's requests wait.
    EXPECT_FALSE(main->m_FirstActivated);
    EXPECT_EQ(main->lbl상호->text(), QStringLiteral("샘플매장"));
    EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그아웃"));
    EXPECT_EQ(main->lbl남은문자[0]->text(), QStringLiteral("1,500"));
    EXPECT_EQ(main->lbl남은문자[2]->text(), QStringLiteral("500"));
    EXPECT_FALSE(LoginWindowLoaded());

    // Neither the store's password nor the administrator's reaches a log or any other
    // file of the program folder; the traces carry the masked form.
    EXPECT_TRUE(filesHolding(password).isEmpty()) << filesHolding(password).join(' ').toStdString();
    EXPECT_TRUE(filesHolding(QStringLiteral("a%26b")).isEmpty());
    EXPECT_TRUE(filesHolding(QStringLiteral("plum4xe")).isEmpty());
    EXPECT_FALSE(filesHolding(QStringLiteral("logins() ... ") + server.baseUrl() +
                              QStringLiteral("/program/logins.php?ID=sample&PassWord=***"))
                     .isEmpty());
    EXPECT_FALSE(filesHolding(QStringLiteral("Load_포스종류() ... ResponseStr: 생략.")).isEmpty());
}

TEST_F(LoginWindow_, FirstStartWithoutRememberedValueWaitsForTheUser) {
    frmLogin* w = openLogin(false);
    EXPECT_FALSE(w->chkLoadValue[0]->isChecked());
    EXPECT_FALSE(w->chkLoadValue[1]->isChecked());
    EXPECT_TRUE(w->ID->text().isEmpty());
    EXPECT_TRUE(w->PW->text().isEmpty());
    EXPECT_TRUE(w->loginAvailable());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(w->size(), QSize(450, 515));
    EXPECT_EQ(w->PW->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWindow_, RememberedValuesDecideFillingAndAutomaticLogin) {
    struct Case {
        const char* value;
        bool remember, autoLogin;
        const char* id;
        bool logsIn;
    };
    const Case cases[] = {
        {"True◈False◈sample◈sample", true, false, "sample", false},
        {"True◈True◈sample◈sample", true, true, "sample", true},
        // Automatic login without the remember switch would post empty boxes: not done.
        {"False◈True◈◈", false, true, "", false},
        {"True◈True◈◈", true, true, "", false},
        {"True◈True◈sample", false, false, "", false},
        {"True◈True◈sample◈sample◈", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteRememberedLoginValue(QString::fromUtf8(c.value));
        // The previous case's main window may still have requests of its timers under way.
        UnloadMainMDI();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        server.clearRequests();
        delays.clear();
        frmLogin* w = openLogin(false);
        EXPECT_EQ(w->chkLoadValue[0]->isChecked(), c.remember);
        EXPECT_EQ(w->chkLoadValue[1]->isChecked(), c.autoLogin);
        flushDeletes();
        if (c.logsIn) {
            EXPECT_EQ(delays, QList<qint64>{100});
            EXPECT_EQ(server.requestCount("/program/logins.php"), 1);
            EXPECT_FALSE(LoginWindowLoaded());
            EXPECT_TRUE(MainMDI()->isVisible());
        } else {
            EXPECT_TRUE(server.requests().empty());
            ASSERT_TRUE(LoginWindowLoaded());
            EXPECT_EQ(w->ID->text(), QString::fromUtf8(c.id));
            EXPECT_TRUE(w->loginAvailable());
            EXPECT_TRUE(w->ID->isEnabled());
            delete w;
        }
    }
}

TEST_F(LoginWindow_, LoginWritesTheRememberedValueOwnerOnlyAndReLoginLeavesItAlone) {
    frmLogin* w = openLogin(false);
    QTest::mouseClick(w->chkLoadValue[1], Qt::LeftButton);  // switches remember on as well
    EXPECT_TRUE(w->chkLoadValue[0]->isChecked());
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("True◈True◈sample◈sample"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(RememberedLoginFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Remember off, automatic login on: five fields without id or password.
    WriteRememberedLoginValue(QString());
    w = openLogin(false);
    w->chkLoadValue[1]->setChecked(true);
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("False◈True◈◈◈"));

    // After a logout: empty boxes, switches off, nothing read or written. The earlier logins'
    // background counts end first, so what they write is not taken for the re-login's.
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    WriteRememberedLoginValue(QStringLiteral("True◈False◈other◈pw"));
    w = openLogin(true);
    EXPECT_TRUE(w->ID->text().isEmpty());
    EXPECT_FALSE(w->chkLoadValue[0]->isChecked());
    MainMDI()->lbl남은문자[0]->setText(QStringLiteral("x"));
    server.clearRequests();
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("True◈False◈other◈pw"));
    EXPECT_EQ(MainMDI()->lbl버전->text(), QStringLiteral("NuvO v"));
    EXPECT_EQ(MainMDI()->lbl남은문자[0]->text(), QStringLiteral("x"));
    EXPECT_EQ(server.requestCount("/program/alramsavingLoading.php"), 0);
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
}

// Staff log out while the start-up copy downloads and log in again at once: the stopped
// copy ends its download, the copy runs again to its end, and the statistics open.
TEST_F(LoginWindow_, LoggingInAgainDuringAStoppedCopyRunsTheCopyToItsEndAndTheStatisticsOpen) {
    ScopedMessageBox boxes;
    const auto deliverUntil = [](const std::function<bool()>& done) {
        const QDeadlineTimer until(60000);
        while (!done() && !until.hasExpired()) PumpOnce();
        return done();
    };
    const auto copyRequests = [this] {
        int n = 0;
        for (const FakeRequest& r : server.requests()) n += r.path == "/vbPHP/zzimorderload.php" && IsAnalysisListRequest(r);
        return n;
    };
    // The reservation list of the copy stalls half-way; the server would hold it for ten minutes.
    SetHttpTimeoutsOverride(HttpTimeouts{600000, 600000, 600000, 600000});
    server.withStore([](FakeStore& s) {
        AnalysisFake(s).members = 50;
        AnalysisFake(s).ordersPerKind = 2000;
        PrepareAnalysisReplies(s);
        AnalysisFake(s).orderStallAfterBytes[0] = int(AnalysisFake(s).generatedOrders[0].size() / 2);
    });
    typeAndClick(openLogin(false), QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    frmMainMDI* main = MainMDI();
    main->Start_Timer_Timer();
    ASSERT_TRUE(deliverUntil([&] { return copyRequests() == 1; }));
    ASSERT_TRUE(AnalysisFillRunning());

    boxes.box.answers = {MsgResult::Yes};
    main->lbl로그아웃_Click();
    ASSERT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그인"));
    server.withStore([](FakeStore& s) { AnalysisFake(s).orderStallAfterBytes[0] = -1; });
    WhenReady([] { return LoginWindowLoaded() && LoginWindow()->isVisible(); },
              [] {
                  // Its activation, which no window system gives here.
                  LoginWindow()->Form_Activate();
                  typeAndClick(LoginWindow(), QStringLiteral("sample"), QStringLiteral("sample"));
              });
    main->lbl로그아웃_Click();
    EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그아웃"));

    ASSERT_TRUE(deliverUntil([] { return g_Timers.g_StatsReady; })) << copyRequests();
    EXPECT_EQ(copyRequests(), 2);
    bool statsShown = false;
    WhenReady([] { return FormLoaded<frm통계>() && Form<frm통계>()->isVisible(); },
              [&statsShown] {
                  statsShown = true;
                  Form<frm통계>()->reject();
              });
    OpenOrderStatistics(QStringLiteral("예약"));
    EXPECT_TRUE(statsShown);
    EXPECT_FALSE(boxes.box.texts().contains(QStringLiteral("아직 준비되지 않았습니다!")));
    UnloadForm<frm통계>();
}

TEST_F(LoginWindow_, ThirdFailureOfTheRunEndsTheProgramEvenAcrossASuccess) {
    ScopedMessageBox boxes;
    frmLogin* w = openLogin(false);
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("wrong"));
    ASSERT_EQ(boxes.box.texts(), QStringList{QStringLiteral("로그인에 실패했습니다.")});
    EXPECT_TRUE(w->loginAvailable());
    EXPECT_TRUE(w->ID->isEnabled() && w->PW->isEnabled());
    EXPECT_TRUE(g_Shell.g_StoreName.isEmpty());
    EXPECT_TRUE(g_Shell.g_LoginID.isEmpty());

    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    ASSERT_FALSE(LoginWindowLoaded());

    // Logged out; the re-login fails twice.
    w = openLogin(true);
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("wrong"));
    EXPECT_EQ(MainMDI()->lbl로그아웃->text(), QStringLiteral("로그인"));
    EXPECT_TRUE(endings.isEmpty());
    typeAndClick(w, QStringLiteral("Sample"), QStringLiteral("sample"));
    ASSERT_EQ(boxes.box.shown.size(), 3);
    EXPECT_EQ(boxes.box.shown[2].text, QStringLiteral("로그인에 3번 실패하여 종료합니다."));
    EXPECT_EQ(boxes.box.shown[2].icon, MsgIcon::Critical);
    EXPECT_EQ(endings, QList<int>{0});
}

TEST_F(LoginWindow_, EnterMovesOnInTheIdBoxAndLogsInFromThePasswordBox) {
    frmLogin* w = openLogin(false);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->ID->setFocus();
    QTest::keyClicks(w->ID, QStringLiteral("sample"));
    QTest::keyClick(w->ID, Qt::Key_Return);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(QApplication::focusWidget(), w->PW);
    QTest::keyClicks(w->PW, QStringLiteral("sample"));
    QTest::keyClick(w->PW, Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(server.requestCount("/program/logins.php"), 1);
    EXPECT_FALSE(LoginWindowLoaded());
}

TEST_F(LoginWindow_, AFailedUpdateCheckGoesOnAndAnEndingOneStopsTheLoads) {
    QStringList order;
    // While its login runs the window takes no input: a second click sends nothing.
    g_LoginLoads.NUV_자동_업그레이드 = [&order] {
        order << "update";
        frmLogin* w = LoginWindow();
        EXPECT_FALSE(w->loginAvailable());
        EXPECT_FALSE(w->ID->isEnabled());
        w->lblLogin_Click();
        return true;
    };
    g_LoginLoads.Read_대분류_전체 = [&order] { order << "categories"; return true; };
    g_LoginLoads.Read_메뉴 = [&order](const QString& c) { order << "menu " + c; return true; };
    g_LoginLoads.Load_프린터설정 = [&order] { order << "printers"; return true; };
    frmLogin* w = openLogin(false);
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    flushDeletes();
    // What the slips need is there before the update check's box can hold the login.
    EXPECT_EQ(order, (QStringList{"categories", "menu 전체", "printers", "update"}));
    EXPECT_EQ(server.requestCount("/program/logins.php"), 1);
    EXPECT_TRUE(MainMDI()->isVisible());

    UnloadMainMDI();
    server.clearRequests();
    g_LoginLoads.NUV_자동_업그레이드 = [] { EndProgram(); return true; };
    w = openLogin(false);
    typeAndClick(w, QStringLiteral("sample"), QStringLiteral("sample"));
    EXPECT_EQ(endings, QList<int>{0});
    EXPECT_FALSE(MainMDI()->isVisible());
}

TEST_F(LoginWindow_, PlainLookCaptionsFitAboveTheirBoxesAndTheButtonStaysInsideTheWindow) {
    frmLogin* w = openLogin(false);
    const LoginSkinLayout l = PlainLoginSkinLayout();
    QFont captionFont(QStringLiteral("나눔고딕"));
    captionFont.setPointSize(l.captionPointSize);
    captionFont.setBold(true);
    const QFontMetrics fm(captionFont);
    const QImage skin = PlainLoginSkin().toImage();
    const QColor paper = skin.pixelColor(5, 300);
    for (const auto& [rect, text, box] : {std::tuple{l.idCaption, QStringLiteral("아이디"), w->ID},
                                          std::tuple{l.pwCaption, QStringLiteral("비밀번호"), w->PW}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(rect.height(), box->height());
        EXPECT_LE(fm.height(), rect.height());
        EXPECT_LE(fm.horizontalAdvance(text), rect.width());
        EXPECT_FALSE(rect.intersects(w->ID->geometry()));
        EXPECT_FALSE(rect.intersects(w->PW->geometry()));
        EXPECT_LE(rect.bottom(), box->geometry().top());
        // Something is drawn there.
        bool inked = false;
        for (int y = rect.top(); y <= rect.bottom() && !inked; ++y)
            for (int x = rect.left(); x < rect.left() + fm.horizontalAdvance(text) && !inked; ++x)
                inked = skin.pixelColor(x, y) != paper;
        EXPECT_TRUE(inked);
    }
    // The boxes show no caption text of their own.
    EXPECT_TRUE(w->ID->placeholderText().isEmpty());
    EXPECT_TRUE(w->PW->placeholderText().isEmpty());

    // The drawn button lies wholly inside the rounded window shape.
    const QRect button = w->lblLogin->geometry().marginsRemoved(l.buttonMargins);
    const QRegion shape = w->mask();
    ASSERT_FALSE(shape.isEmpty());
    for (const QPoint& corner : {button.topLeft(), button.topRight(), button.bottomLeft(), button.bottomRight()})
        EXPECT_TRUE(shape.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(w->lblLogin->styleSheet().contains(QStringLiteral("margin")));

    // And the program has an icon of its own.
    EXPECT_FALSE(QIcon(QStringLiteral(":/icons/kvorder.png")).isNull());
}

}  // namespace frm_login_test
