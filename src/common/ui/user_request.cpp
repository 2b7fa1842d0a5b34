#include "common/ui/user_request.h"

#include <QApplication>
#include <QEvent>
#include <QHash>

namespace {

// Windows inside a request, with how many requests each is inside.
QHash<const QWidget*, int>& blockedWindows() {
    static QHash<const QWidget*, int> windows;
    return windows;
}

bool isInputEvent(QEvent::Type t) {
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

// Swallows input for widgets inside a blocked window. Disabling the window instead would
// grey it out and lose its focus for every short request.
class InputHold : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!isInputEvent(e->type()) || !watched->isWidgetType()) return false;
        return UserRequestScope::isBlocked(static_cast<QWidget*>(watched));
    }
};

void holdInputOnce() {
    static bool installed = false;
    if (installed || !qApp) return;
    qApp->installEventFilter(new InputHold(qApp));
    installed = true;
}

}  // namespace

UserRequestScope::UserRequestScope(QWidget* window, BusyFlag& busy)
    : m_window(window), m_key(window), m_busy(busy), m_acquired(m_busy.acquired()) {
    if (!m_acquired || !window) return;
    holdInputOnce();
    ++blockedWindows()[window];
}

UserRequestScope::UserRequestScope(QWidget* window) : UserRequestScope(window, m_ownFlag) {}

UserRequestScope::~UserRequestScope() {
    if (!m_acquired || !m_key) return;
    auto it = blockedWindows().find(m_key);
    if (it != blockedWindows().end() && --it.value() <= 0) blockedWindows().erase(it);
}

bool UserRequestScope::isBlocked(const QWidget* widget) {
    if (blockedWindows().isEmpty()) return false;
    // Up to the widget's own top-level window only: a box or dialog opened during the
    // request is a window of its own and must still take its answer.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (blockedWindows().contains(w)) return true;
        if (w->isWindow()) break;
    }
    return false;
}
