#include "common/timing.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace user_request_test
