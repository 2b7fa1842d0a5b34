#include "common/ui/user_request.h"

#include "common/ui/widget_events.h"

#include <QApplication>
#include <QEvent>
#include <QHash>

#include <utility>
#include <vector>

namespace {

// Each window's entries are kept under a number of its own, never under its address: a window
// deleted while it waits (by its parent, say) leaves nothing behind that a new window made at
// the same address could take for its own, and a wait that ends after its window went touches
// only its own entry.
using WindowKey = quint64;

QHash<const QWidget*, WindowKey>& windowKeys() {
    static QHash<const QWidget*, WindowKey> keys;
    return keys;
}

// The window's number, 0 for a window that never had one.
WindowKey keyOf(const QWidget* window) { return window ? windowKeys().value(window, 0) : 0; }

WindowKey keyMadeFor(QWidget* window) {
    if (!window) return 0;
    if (const WindowKey key = keyOf(window)) return key;
    static WindowKey last = 0;
    const WindowKey key = ++last;
    windowKeys().insert(window, key);
    QObject::connect(window, &QObject::destroyed, [window] { windowKeys().remove(window); });
    return key;
}

// Windows inside a request, with how many requests each is inside.
QHash<WindowKey, int>& blockedWindows() {
    static QHash<WindowKey, int> windows;
    return windows;
}

// What runs when a window's last request ends, by window.
QHash<WindowKey, std::vector<std::function<void()>>>& afterRequestsOf() {
    static QHash<WindowKey, std::vector<std::function<void()>>> after;
    return after;
}

// Who watches the input held back for a widget and the widgets inside it, and whether it holds
// that input outside requests too.
struct HeldInputWatcher {
    std::function<void(QWidget*, const QEvent*)> held;
    std::function<bool()> holding;
};
QHash<const QWidget*, HeldInputWatcher>& heldInputWatchers() {
    static QHash<const QWidget*, HeldInputWatcher> watchers;
    return watchers;
}

// The watcher nearest to the widget inside its window, if any.
const HeldInputWatcher* watcherOf(const QWidget* target) {
    if (heldInputWatchers().isEmpty()) return nullptr;
    for (const QWidget* w = target; w; w = w->parentWidget()) {
        if (auto it = heldInputWatchers().constFind(w); it != heldInputWatchers().cend()) return &it.value();
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

void tellHeldInput(QWidget* target, const QEvent* e) {
    if (const HeldInputWatcher* watcher = watcherOf(target)) {
        // A copy: the watcher may end its own watch.
        const auto held = watcher->held;
        held(target, e);
    }
}

bool watcherHolds(const QWidget* target) {
    const HeldInputWatcher* watcher = watcherOf(target);
    return watcher && watcher->holding && watcher->holding();
}

// The held event being sent to its widget again: it passes the hold.
const QEvent* g_replaying = nullptr;

// Swallows input for widgets inside a blocked window. Disabling the window instead would
// grey it out and lose its focus for every short request.
class InputHold : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!IsInputEvent(e->type()) || !watched->isWidgetType() || e == g_replaying) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!UserRequestScope::isBlocked(widget) && !watcherHolds(widget)) return false;
        tellHeldInput(widget, e);
        return true;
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

// Windows inside waits of their own, and unloaded ones until they are deleted.
QHash<WindowKey, WindowWaits>& waitingWindows() {
    static QHash<WindowKey, WindowWaits> windows;
    return windows;
}

// Once nothing waits any more, so that no code of the window stands below a wait on the
// stack, and then when control is back in the event loop.
void deleteOnceNothingWaits(QWidget* window) {
    AfterInterfaceWaits([window = QPointer<QWidget>(window)] {
        if (window) window->deleteLater();
    });
}

}  // namespace

WindowWait::WindowWait(QWidget* window) : m_key(keyMadeFor(window)), m_window(window) {
    if (m_key) ++waitingWindows()[m_key].count;
}

WindowWait::~WindowWait() {
    if (!m_key) return;
    auto it = waitingWindows().find(m_key);
    if (it == waitingWindows().end() || --it->count > 0) return;
    if (!it->unloaded || !m_window) {
        waitingWindows().erase(it);
        return;
    }
    // Counted gone until it is deleted, as an unloaded window that did not wait.
    deleteOnceNothingWaits(m_window);
}

void DeleteAfterItsWaits(QWidget* window) {
    if (!window) return;
    const WindowKey key = keyMadeFor(window);
    WindowWaits& waits = waitingWindows()[key];
    const bool first = !waits.unloaded;
    waits.unloaded = true;
    if (first) QObject::connect(window, &QObject::destroyed, [key] { waitingWindows().remove(key); });
    if (waits.count == 0) deleteOnceNothingWaits(window);
}

bool WindowUnloaded(const QWidget* window) {
    const WindowKey key = keyOf(window);
    if (!key) return false;
    auto it = waitingWindows().constFind(key);
    return it != waitingWindows().cend() && it->unloaded;
}

UserRequestScope::UserRequestScope(QWidget* window, BusyFlag& busy)
    : m_window(window), m_busy(busy), m_acquired(m_busy.acquired() && !WindowUnloaded(window)) {
    // A window already unloaded starts no request: what was handed on before its unload (a
    // click, a command) sends nothing for it.
    if (!m_acquired || !window) return;
    m_key = keyMadeFor(window);
    holdInputOnce();
    ++blockedWindows()[m_key];
    m_wait.emplace(window);
}

UserRequestScope::UserRequestScope(QWidget* window) : UserRequestScope(window, m_ownFlag) {}

UserRequestScope::~UserRequestScope() {
    // The window's wait ends after its input is let through again: it may be deleted then.
    if (!m_acquired || !m_key) return;
    auto it = blockedWindows().find(m_key);
    if (it == blockedWindows().end() || --it.value() > 0) return;
    blockedWindows().erase(it);
    // What waited for the window's requests to end, before anything that follows them.
    while (afterRequestsOf().contains(m_key) && !blockedWindows().contains(m_key))
        for (const std::function<void()>& fn : afterRequestsOf().take(m_key)) fn();
}

void UserRequestScope::watchHeldInput(QWidget* widget, std::function<void(QWidget*, const QEvent*)> held,
                                      std::function<bool()> holding) {
    if (!widget) return;
    holdInputOnce();
    const bool first = !heldInputWatchers().contains(widget);
    heldInputWatchers().insert(widget, HeldInputWatcher{std::move(held), std::move(holding)});
    if (first) QObject::connect(widget, &QObject::destroyed, [widget] { heldInputWatchers().remove(widget); });
}

void UserRequestScope::replayHeldInput(QWidget* target, QEvent* e) {
    if (!target || !e) return;
    const QEvent* before = std::exchange(g_replaying, e);
    QCoreApplication::sendEvent(target, e);
    g_replaying = before;
}

void UserRequestScope::afterRequests(QWidget* window, std::function<void()> fn) {
    const WindowKey key = keyOf(window);
    if (!key || !blockedWindows().contains(key)) {
        fn();
        return;
    }
    afterRequestsOf()[key].push_back(std::move(fn));
}

bool UserRequestScope::isBlocked(const QWidget* widget) {
    if (blockedWindows().isEmpty()) return false;
    // Up to the widget's own top-level window only: a box or dialog opened during the
    // request is a window of its own and must still take its answer.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const WindowKey key = keyOf(w); key && blockedWindows().contains(key)) return true;
        if (w->isWindow()) break;
    }
    return false;
}
