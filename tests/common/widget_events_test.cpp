#include "common/timing.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace widget_events_test {

// Catches what the program reports as a wait inside a widget's handler, for one test.
class CaughtReports {
public:
    CaughtReports() : m_before(SetWaitInHandlerReport([this](const QString& text) { texts << text; })) {}
    ~CaughtReports() { SetWaitInHandlerReport(m_before); }
    QStringList texts;

private:
    std::function<void(const QString&)> m_before;
};

// A click that waits, connected straight or handed on: only the straight one waits inside Qt's
// handler of the click, and is reported; the one handed on runs once that handler returned.
TEST(WidgetEvents, AWaitConnectedStraightToAClickIsReportedAndOneHandedOnIsNot) {
    for (const bool handedOn : {false, true}) {
        SCOPED_TRACE(handedOn ? "handed on" : "straight");
        CaughtReports reports;
        QPushButton button(QStringLiteral("저장"));
        bool insideHandler = true;
        int ran = 0;
        const auto save = [&] {
            insideHandler = InWidgetEventHandler();
            ++ran;
            DelayMs(20);  // a nested event loop, as a request's wait
        };
        if (handedOn)
            QObject::connect(&button, &QPushButton::clicked, &button, HandedOn(&button, save));
        else
            QObject::connect(&button, &QPushButton::clicked, &button, save);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(insideHandler, !handedOn);
        EXPECT_EQ(reports.texts.size(), handedOn ? 0 : 1) << reports.texts.join(u'\n').toStdString();
        // Called by code, outside any handler, the slot runs at once.
        button.click();
        EXPECT_EQ(ran, 2);
    }
}

// Work handed on takes the signal's arguments it asks for, runs outside the handler in the
// order handed on, and not at all once its object is gone.
TEST(WidgetEvents, HandedOnWorkTakesItsArgumentsRunsInOrderAndNotForAGoneObject) {
    QPushButton button;
    button.setCheckable(true);
    QStringList ran;
    bool insideHandler = false;
    auto gone = std::make_unique<QObject>();
    QObject::connect(&button, &QPushButton::clicked, &button, HandedOn(&button, [&](bool checked) {
        insideHandler = insideHandler || InWidgetEventHandler();
        ran << (checked ? QStringLiteral("on") : QStringLiteral("off"));
    }));
    QObject::connect(&button, &QPushButton::clicked, [&] {
        HandOn(gone.get(), [&] { ran << QStringLiteral("gone"); });
        // The object of a piece still waiting goes before its turn.
        gone.reset();
        gone = std::make_unique<QObject>();
    });
    QObject::connect(&button, &QPushButton::clicked, &button, HandedOn(&button, [&] { ran << QStringLiteral("last"); }));
    for (const bool throughWindow : {false, true}) {
        SCOPED_TRACE(throughWindow ? "through the window, as the window system delivers it" : "straight to the widget");
        ran.clear();
        if (throughWindow) {
            button.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
            QTest::mouseClick(button.windowHandle(), Qt::LeftButton, {}, button.rect().center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        } else {
            QTest::mouseClick(&button, Qt::LeftButton);
        }
        EXPECT_EQ(ran, (QStringList{throughWindow ? QStringLiteral("off") : QStringLiteral("on"), QStringLiteral("last")}));
    }
    EXPECT_FALSE(insideHandler);
}

// A window unloaded while it waits is hidden and counted gone at once, and deleted only when
// its last wait ended; one that does not wait is counted gone too, and goes at the next pass of
// the event loop.
TEST(WidgetEvents, AWindowUnloadedUnderItsOwnWaitIsDeletedOnceTheWaitEnded) {
    QPointer<QWidget> window = new QWidget;
    {
        UserRequestScope request(window);
        ASSERT_TRUE(request.acquired());
        {
            const WindowWait wait(window);
            DeleteAfterItsWaits(window);
            EXPECT_TRUE(WindowUnloaded(window));
            EXPECT_FALSE(request.alive());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window.isNull());  // the request still waits
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    QPointer<QWidget> idle = new QWidget;
    DeleteAfterItsWaits(idle);
    EXPECT_TRUE(WindowUnloaded(idle));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(idle.isNull());
}

}  // namespace widget_events_test
