#include "common/ui/widget_events.h"

#include "common/log.h"

#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <deque>
#include <memory>
#include <utility>

namespace {

struct HandedOnWork {
    QPointer<QObject> context;
    std::function<void()> fn;
    bool done = false;
};

struct HandlerState {
    // Input events being handled, outermost first (the window, then the widget).
    int depth = 0;
    // The innermost widget handling one, for the report.
    QString handler;
    // Reported once per outermost input event.
    bool reported = false;
    std::deque<std::shared_ptr<HandedOnWork>> pending;
    std::function<void(const QString&)> report;
};

HandlerState& handlerState() {
    static HandlerState s;
    return s;
}

// Events that only an event loop delivers: one of them inside an input handler means a loop
// runs there.
bool isLoopOnlyEvent(QEvent::Type t) {
    switch (t) {
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::SockAct:
        case QEvent::DeferredDelete:
            return true;
        default:
            return false;
    }
}

QString describeHandler(QObject* receiver) {
    QString name = QString::fromLatin1(receiver->metaObject()->className());
    for (QObject* o = receiver; o; o = o->parent())
        if (!o->objectName().isEmpty()) return name + QLatin1Char(' ') + o->objectName();
    return name;
}

void runOne(const std::shared_ptr<HandedOnWork>& work) {
    if (work->done) return;
    work->done = true;
    auto& pending = handlerState().pending;
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (*it == work) {
            pending.erase(it);
            break;
        }
    if (work->context) work->fn();
}

void reportWait(const QString& what) {
    HandlerState& s = handlerState();
    const QString text = QStringLiteral("위젯 이벤트 처리 중 대기: %1 (%2)").arg(what, s.handler);
    if (s.report)
        s.report(text);
    else
        WriteLog(text);
}

}  // namespace

bool IsInputEvent(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

InterfaceApplication::InterfaceApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool InterfaceApplication::notify(QObject* receiver, QEvent* e) {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, e);
    HandlerState& s = handlerState();
    if (s.depth > 0 && isLoopOnlyEvent(e->type()) && !s.reported) {
        s.reported = true;
        reportWait(QStringLiteral("event loop"));
    }
    if (!IsInputEvent(e->type())) return QApplication::notify(receiver, e);
    // The handler may delete the receiver: what is needed of it afterwards is read now.
    const bool toWidget = receiver->isWidgetType();
    const QString outer = s.handler;
    if (toWidget || s.handler.isEmpty()) s.handler = describeHandler(receiver);
    if (s.depth++ == 0) s.reported = false;
    const bool result = QApplication::notify(receiver, e);
    --s.depth;
    s.handler = outer;
    // An event sent straight to a widget (a posted key, a test's click), not through its
    // window: nothing of Qt's runs after it, so its work handed on runs now.
    if (s.depth == 0 && toWidget) RunHandedOnWork();
    return result;
}

bool InWidgetEventHandler() {
    return qApp && QThread::currentThread() == qApp->thread() && handlerState().depth > 0;
}

void HandOn(QObject* context, std::function<void()> fn) {
    if (!InWidgetEventHandler()) {
        fn();
        return;
    }
    auto& pending = handlerState().pending;
    std::erase_if(pending, [](const auto& w) { return !w->context; });
    auto work = std::make_shared<HandedOnWork>();
    work->context = context;
    work->fn = std::move(fn);
    pending.push_back(work);
    QMetaObject::invokeMethod(context, [work] { runOne(work); }, Qt::QueuedConnection);
}

void RunHandedOnWork() {
    // Work handed on by work run here waits for its own turn.
    auto now = handlerState().pending;
    for (const auto& work : now) runOne(work);
}

std::function<void(const QString&)> SetWaitInHandlerReport(std::function<void(const QString&)> report) {
    return std::exchange(handlerState().report, std::move(report));
}

void CheckNoWidgetEventHandler(const QString& what) {
    if (InWidgetEventHandler()) reportWait(what);
}
