#pragma once
#include "common/background.h"
#include "common/busy.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// A wait that a window started (a request, a load it waits for). While one runs the window
// is not deleted: an unload meanwhile hides it, and it is deleted once its last wait ended.
// It is an InterfaceWait as well: no other window goes under it either.
class WindowWait {
public:
    explicit WindowWait(QWidget* window);
    ~WindowWait();
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

private:
    InterfaceWait m_interface;
    quint64 m_key;  // the window's entry, never its address
    QPointer<QWidget> m_window;
};

// Deletes an unloaded window once no wait of the interface thread runs, its own or any other
// (a request's exchange below which the window's code may stand, say), when control is back in
// the event loop; meanwhile WindowUnloaded says so.
void DeleteAfterItsWaits(QWidget* window);
// Whether the window was unloaded and is only kept until its waits ended and it is deleted:
// code after a wait treats it as gone.
bool WindowUnloaded(const QWidget* window);

// A window as code after a wait holds it: false once the window was deleted, or unloaded (it
// stays until the waits below it ended, but nothing more is done with it).
//     const WindowGuard<frm포장_수정> self(this);
//     ... a request ...
//     if (!self) return;
template <class T>
class WindowGuard {
public:
    explicit WindowGuard(T* window) : m_window(window) {}
    explicit operator bool() const { return m_window && !WindowUnloaded(m_window.data()); }
    T* operator->() const { return m_window.data(); }

private:
    QPointer<T> m_window;
};

// A request that a person started and waits for (a click that posts to the server, a
// slow save). For its length the window takes no input, so a second click sends nothing
// twice; its busy flag is held, so a timer that runs inside the wait sees it; and after the
// wait alive() says whether the window still exists (it may have been unloaded by a
// logout that ran inside the wait): a caller touches the window only when it does.
//
//     UserRequestScope request(this, m_busy);
//     if (!request.acquired()) return;
//     const ServerReply reply = ServerPost(...);
//     if (!request.alive()) return;
// The request is a wait of the window (WindowWait): an unload meanwhile deletes the window only
// after it, and alive() is false from the unload on.
class UserRequestScope {
public:
    UserRequestScope(QWidget* window, BusyFlag& busy);
    explicit UserRequestScope(QWidget* window);
    ~UserRequestScope();
    UserRequestScope(const UserRequestScope&) = delete;
    UserRequestScope& operator=(const UserRequestScope&) = delete;

    // False when the window was already inside a request of its own, or was unloaded: do nothing.
    bool acquired() const { return m_acquired; }
    bool alive() const { return !m_window.isNull() && !WindowUnloaded(m_window); }

    // Whether input to this widget is held back by a running request.
    static bool isBlocked(const QWidget* widget);
    // Input held back is dropped; a window that carries out what staff pressed meanwhile
    // (common/ui/held_input.h) watches it: `held` sees each input event held back for `widget` or
    // a widget inside it, with the widget it was for. While `holding` says so, the window's input
    // is held back outside its requests too: what was held waits for its turn, and nothing staff
    // do meanwhile goes before it.
    static void watchHeldInput(QWidget* widget, std::function<void(QWidget* target, const QEvent* e)> held,
                               std::function<bool()> holding = {});
    // Sends an input event held back earlier to its widget, past the hold.
    static void replayHeldInput(QWidget* target, QEvent* e);
    // Runs `fn` once the window's last request has ended (at once when none runs), before the
    // code below that request goes on and before any input that follows it: what was held back
    // meanwhile is applied then. Several asked during one request run in their order.
    static void afterRequests(QWidget* window, std::function<void()> fn);

private:
    QPointer<QWidget> m_window;
    quint64 m_key = 0;  // the window's entry, found also after the window is gone
    BusyFlag m_ownFlag;
    BusyScope m_busy;
    bool m_acquired;
    std::optional<WindowWait> m_wait;
};

// A callback for work that finishes later (a timer, a reply) bound to the object it acts
// on: when the object is gone by then, the callback does nothing.
//     QTimer::singleShot(0, BoundTo(this, [](Board* b) { b->refresh(); }));
template <class T, class F>
auto BoundTo(T* context, F f) {
    return [guard = QPointer<T>(context), f = std::move(f)]() mutable {
        if (guard) f(guard.data());
    };
}
