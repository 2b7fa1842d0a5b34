#include "common/ui/user_request.h"

#include "common/ui/widget_events.h"

#include <QApplication>
#include <QEvent>
#include <QHash>

namespace {

// Windows inside a request, with how many requests each is inside.
QHash<const QWidget*, int>& blockedWindows() {
    static QHash<const QWidget*, int> windows;
    return windows;
}

// Swallows input for widgets inside a blocked window. Disabling the window instead would
// grey it out and lose its focus for every short request.
class InputHold : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!IsInputEvent(e->type()) || !watched->isWidgetType()) return false;
        return UserRequestScope::isBlocked(static_cast<QWidget*>(watched));
    }
};

void holdInputOnce() {
    static bool installed = false;
    if (installed || !qApp) return;
    qApp->installEventFilter(new InputHold(qApp));
    installed = true;
}

struct WindowWaits {
    int count = 0;
    bool unloaded = false;
};

// Windows inside waits of their own, and unloaded ones kept until then.
QHash<const QWidget*, WindowWaits>& waitingWindows() {
    static QHash<const QWidget*, WindowWaits> windows;
    return windows;
}

}  // namespace

WindowWait::WindowWait(QWidget* window) : m_key(window), m_window(window) {
    if (m_key) ++waitingWindows()[m_key].count;
}

WindowWait::~WindowWait() {
    if (!m_key) return;
    auto it = waitingWindows().find(m_key);
    if (it == waitingWindows().end() || --it->count > 0) return;
    const bool unloaded = it->unloaded;
    waitingWindows().erase(it);
    if (unloaded && m_window) m_window->deleteLater();
}

void DeleteAfterItsWaits(QWidget* window) {
    if (!window) return;
    auto it = waitingWindows().find(window);
    if (it != waitingWindows().end() && it->count > 0) {
        it->unloaded = true;
        return;
    }
    window->deleteLater();
}

bool WindowUnloaded(const QWidget* window) {
    auto it = waitingWindows().constFind(window);
    return it != waitingWindows().cend() && it->unloaded;
}

UserRequestScope::UserRequestScope(QWidget* window, BusyFlag& busy)
    : m_window(window), m_key(window), m_busy(busy), m_acquired(m_busy.acquired()) {
    if (!m_acquired || !window) return;
    holdInputOnce();
    ++blockedWindows()[window];
    m_wait.emplace(window);
}

UserRequestScope::UserRequestScope(QWidget* window) : UserRequestScope(window, m_ownFlag) {}

UserRequestScope::~UserRequestScope() {
    // The window's wait ends after its input is let through again: it may be deleted then.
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
