// A failed login at start, tried as staff would: the real start-up, real message boxes
// that are closed again, inside the application's own event loop, where closing the last
// window would end the program.
#include "login_fixture.h"

#include "common/server_request.h"
#include "common/ui/click_label.h"
#include "shell/startup.h"
#include "shell/ui/startup_main.h"
#include "support/ended_background.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace login_failure_test {

// Shows each box for real and closes it, as staff pressing OK would.
class ClosingRealBoxes : public MessageBoxHandler {
public:
    // Keeps the text for the test's checks, then runs a modal box whose nested event loop spins
    // inside the application's own, so closing that box can be the closing of a last window.
    MsgResult show(const MsgRequest& r) override {
        texts.append(r.text);
        QMessageBox box;
        box.setText(r.text);
        // Has to be queued before exec, which blocks until the box is closed: the zero timer fires
        // once the box's own loop runs. With the box as its context the call cannot outlive it.
        QTimer::singleShot(0, &box, [&box] { box.accept(); });
        box.exec();
        return MsgResult::Ok;
    }
    QStringList texts;
};

// Counts requests to leave the application.
class QuitWatch : public QObject {
public:
    // Installed on the application object, it sees the events of the other objects too. Returning
    // false lets each event go on, so a quit is counted but not held back.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Quit) ++quits;
        return false;
    }
    int quits = 0;
};

// Runs the work inside QApplication::exec, the way the program runs.
void insideApplicationLoop(const std::function<void()>& work) {
    // A failed ASSERT inside the work returns from the work alone, so exit is still reached and
    // exec comes back. The reference to the work stays valid because this function waits in exec.
    QTimer::singleShot(0, qApp, [&work] {
        work();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
}

class FailedLoginAtStart : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The earlier handler is kept for TearDown, since the boxes are a member and go with the
        // fixture.
        m_before = SetMessageBoxHandler(&boxes);
        qApp->installEventFilter(&watch);
    }
    void TearDown() override {
        EndBackgroundWork();
        qApp->removeEventFilter(&watch);
        SetMessageBoxHandler(m_before);
        SetHttpTimeoutsOverride(std::nullopt);
        server.setDelayMs(0);
        ReleaseSingleInstance();
        // This switch belongs to the whole application and outlives the test, so it goes back to
        // Qt's default for the tests that follow.
        QGuiApplication::setQuitOnLastWindowClosed(true);
        LoginFixture::TearDown();
    }
    void tryLogin(frmLogin* w, const QString& password) {
        w->ID->setText(QStringLiteral("sample"));
        w->PW->setText(password);
        QTest::mouseClick(w->lblLogin, Qt::LeftButton);
    }

    ClosingRealBoxes boxes;
    QuitWatch watch;
    MessageBoxHandler* m_before = nullptr;
};

TEST_F(FailedLoginAtStart, EachKindOfFailureKeepsTheWindowOpenForAnotherTry) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        QString password;
    };
    // The stall case delays the reply by 3000 ms, longer than each of these waits, so the request
    // gives up before the reply comes.
    const HttpTimeouts shortWait{2000, 2000, 2000, 1000};
    const std::vector<Case> cases{
        {"wrong password", [] {}, [] {}, QStringLiteral("wrong")},
        {"stall", [&] { SetHttpTimeoutsOverride(shortWait); server.setDelayMs(3000); },
         [&] { server.setDelayMs(0); SetHttpTimeoutsOverride(std::nullopt); }, QStringLiteral("sample")},
        {"dropped connection", [&] { server.dropConnections(1); }, [] {}, QStringLiteral("sample")},
        {"status 500", [&] { server.setForcedStatus(500); }, [&] { server.setForcedStatus(0); }, QStringLiteral("sample")},
        {"reply of blanks", [&] { editFake([](LoginFakeState& s) { s.loginReply = "    "; }); },
         [&] { editFake([](LoginFakeState& s) { s.loginReply.clear(); }); }, QStringLiteral("sample")},
    };
    insideApplicationLoop([&] {
        ASSERT_TRUE(Main({}));
        frmLogin* w = LoginWindow();
        w->Form_Activate();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The third failure in a row ends the program, so five cases on one count would reach
            // that end; each case starts from zero.
            ResetLoginFailures();
            boxes.texts.clear();
            c.arrange();
            tryLogin(w, c.password);
            // Undone before the checks, because a failed ASSERT below leaves the loop at once.
            c.undo();
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("로그인에 실패했습니다.")});
            EXPECT_EQ(watch.quits, 0);
            EXPECT_TRUE(endings.isEmpty());
            // Must hold before the next lines, which use w: it would dangle if the window had been
            // deleted.
            ASSERT_TRUE(LoginWindowLoaded());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->loginAvailable());
        }
    });
}

TEST_F(FailedLoginAtStart, TheThirdFailureShowsItsBoxLogsAndEndsTheProgram) {
    insideApplicationLoop([&] {
        ASSERT_TRUE(Main({}));
        frmLogin* w = LoginWindow();
        w->Form_Activate();
        for (int i = 0; i < 3; ++i) tryLogin(w, QStringLiteral("wrong"));
    });
    // The third try shows the closing text in place of the usual one, not after it.
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("로그인에 실패했습니다."), QStringLiteral("로그인에 실패했습니다."),
                                        QStringLiteral("로그인에 3번 실패하여 종료합니다.")}));
    // The fixture's handler records the end instead of taking it: one end, with exit code 0.
    EXPECT_EQ(endings, QList<int>{0});
    const QString log = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"));
    EXPECT_EQ(log.count(QStringLiteral("]로그인에 3번 실패하여 종료합니다.")), 1) << log.toStdString();
}

}  // namespace login_failure_test
