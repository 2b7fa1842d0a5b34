#include "common/background.h"
#include "common/timing.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"

#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace user_request_test {

// A window whose button starts a request that waits (as a server request does) while the
// event loop delivers clicks and timer ticks.
class RequestWindow : public QWidget {
public:
    RequestWindow() : button(new QPushButton(QStringLiteral("저장"), this)) {
        connect(button, &QPushButton::clicked, this, HandedOn(this, [this] { save(); }));
        resize(200, 100);
    }
    void save() {
        UserRequestScope request(this, busy);
        if (!request.acquired()) {
            ++refused;
            return;
        }
        ++sent;
        if (duringWait) duringWait();
        DelayMs(50);
        stillThere = request.alive();
    }
    QPushButton* button;
    BusyFlag busy;
    int sent = 0;
    int refused = 0;
    bool stillThere = false;
    std::function<void()> duringWait;
};

TEST(UserRequest, ASecondClickDuringTheWaitSendsNothingAndTimersStillRun) {
    RequestWindow w;
    w.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    w.duringWait = [&] {
        // Clicks arrive while the first request waits: they are held back.
        QTest::mouseClick(w.button, Qt::LeftButton);
        QTest::mouseClick(w.button, Qt::LeftButton);
        EXPECT_TRUE(w.busy.isSet());
        EXPECT_TRUE(UserRequestScope::isBlocked(w.button));
    };
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.sent, 1);
    EXPECT_EQ(w.refused, 0);  // the clicks never reached the handler
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(w.stillThere);
    EXPECT_FALSE(w.busy.isSet());
    EXPECT_FALSE(UserRequestScope::isBlocked(w.button));

    // Afterwards the window takes clicks again.
    w.duringWait = nullptr;
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.sent, 2);
}

TEST(UserRequest, ReenteringFromInsideTheWaitIsRefusedAndABoxWindowStillTakesInput) {
    RequestWindow w;
    QWidget box(&w, Qt::Dialog);  // a window of its own, as a message box is
    auto* ok = new QPushButton(QStringLiteral("확인"), &box);
    int answered = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++answered; });
    w.duringWait = [&] {
        w.save();  // a timer calling the same command
        box.show();
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    w.save();
    EXPECT_EQ(w.sent, 1);
    EXPECT_EQ(w.refused, 1);
    EXPECT_EQ(answered, 1);
}

TEST(UserRequest, AWindowClosedDuringTheWaitIsNotTouchedAfterIt) {
    auto* w = new RequestWindow;
    bool reported = true;
    // The request runs from a slot so that deleteLater can act inside its wait.
    {
        BusyFlag flag;
        UserRequestScope request(w, flag);
        w->deleteLater();
        DelayMs(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reported = request.alive();
    }
    EXPECT_FALSE(reported);

    // A later callback bound to a gone window does nothing.
    int calls = 0;
    auto* other = new QWidget;
    auto later = BoundTo(other, [&](QWidget*) { ++calls; });
    later();
    delete other;
    later();
    EXPECT_EQ(calls, 1);
}

// An unloaded window starts no request: what was handed on before its unload sends nothing.
// A window deleted another way while it waits (by its parent) leaves nothing behind: a new
// window made where it stood is neither blocked nor unloaded, and the old wait's end does not
// touch the new window's own.
TEST(UserRequest, AnUnloadedWindowStartsNoRequestAndADeletedOneLeavesNothingBehind) {
    auto* unloaded = new QWidget;
    DeleteAfterItsWaits(unloaded);
    EXPECT_FALSE(UserRequestScope(unloaded).acquired());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto parent = std::make_unique<QWidget>();
    auto* first = new QWidget(parent.get(), Qt::Window);
    const QWidget* firstAddress = first;
    auto request = std::make_unique<UserRequestScope>(first);
    ASSERT_TRUE(request->acquired());
    DeleteAfterItsWaits(first);
    parent.reset();  // the window goes with its parent, its request still under way
    // The allocator mostly gives the same place to the next window of the same size.
    std::vector<std::unique_ptr<QWidget>> made;
    for (int i = 0; i < 8 && (made.empty() || made.back().get() != firstAddress); ++i)
        made.push_back(std::make_unique<QWidget>(nullptr, Qt::Window));
    QWidget* second = made.back().get();
    EXPECT_FALSE(WindowUnloaded(second));
    EXPECT_FALSE(UserRequestScope::isBlocked(second));
    {
        UserRequestScope own(second);
        ASSERT_TRUE(own.acquired());
        request.reset();  // the old request ends inside the new window's own
        EXPECT_TRUE(UserRequestScope::isBlocked(second));
        EXPECT_TRUE(own.alive());
    }
    EXPECT_FALSE(UserRequestScope::isBlocked(second));
    EXPECT_FALSE(WindowUnloaded(second));
}

// Runs `inside` from a wait of the interface thread in a local event loop, as a request's
// exchange waits for its reply, and returns once that wait ended.
void InsideAWait(const std::function<void()>& inside) {
    QEventLoop loop;
    const StoppableWait wait(loop);
    QTimer::singleShot(0, &loop, [&] {
        inside();
        loop.quit();
    });
    loop.exec();
}

// A window unloaded while a wait of the interface thread runs (a logout handled while a detail's
// load waits, which the window never registered as its own) stays until that wait ended: code
// of the window may stand below it on the stack. Meanwhile it counts as gone. Its own wait
// ending first does not let it go either.
TEST(UserRequest, AWindowUnloadedUnderAnyWaitGoesOnlyOnceTheLastWaitEnded) {
    QPointer<QWidget> window = new QWidget;
    InsideAWait([&] {
        DeleteAfterItsWaits(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window);
        EXPECT_TRUE(WindowUnloaded(window));
        EXPECT_FALSE(UserRequestScope(window).acquired());
    });
    // The code after the wait returns before the window goes, with the event loop.
    EXPECT_TRUE(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);

    QPointer<QWidget> waiting = new QWidget;
    InsideAWait([&] {
        {
            const WindowWait own(waiting);
            DeleteAfterItsWaits(waiting);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(waiting);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(waiting);
}

}  // namespace user_request_test
