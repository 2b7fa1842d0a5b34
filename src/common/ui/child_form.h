#pragma once
#include "common/busy.h"
#include "common/ui/user_request.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <type_traits>

class QLabel;

// The activation line of a window ("  [name→Form_Activate] Enter" or "... Quit"). True, with
// the flag cleared, for the first activation after an opening: the caller then loads.
bool FirstActivation(const QString& windowName, bool& firstActivated);

// A dialog's show and the window system's activation that follows it are one activation, however
// late that activation comes: the first activation after a show, with no deactivation between,
// adds nothing. A later one (a box or a picker over the dialog closed) is an activation of its own.
class OpeningActivation {
public:
    void shown() { m_sinceShow = true; }
    // True for an event that is an activation of its own.
    bool activates(const QEvent* e) {
        if (e->type() == QEvent::WindowDeactivate) m_sinceShow = false;
        if (e->type() != QEvent::WindowActivate) return false;
        const bool own = !m_sinceShow;
        m_sinceShow = false;
        return own;
    }

private:
    bool m_sinceShow = false;
};

// A window that lives in the main window's child area (1 022 x 654). Openers set
// m_FirstActivated, show it and bring it to the front; the activation that follows does
// the window's first-activation work once.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    ChildForm(const QString& objectName, const QString& title, QWidget* parent);
    bool m_FirstActivated = false;
    // The activation after the window was shown or brought to the front.
    void Form_Activate();

protected:
    virtual void firstActivation() {}
    // Coming back from a dialog or box of the program is a later activation: it writes its line.
    bool event(QEvent* e) override;
    // The window paints every pixel of itself (white, then its style sheet's background): the
    // windows under it in the child area, hidden behind it, are not painted at all. In link
    // mode the four boards stay loaded one over the other.
    void paintEvent(QPaintEvent* e) override;
    QLabel* m_title;

private:
    bool m_leftForOwnWindow = false;
};

// An order board as the main window sees it: it reloads its list on its refresh timer
// while the main window's refresh switch is on. The boards' own load lives in their area;
// this base only counts loads (a board still waiting for its contents).
class BoardForm : public ChildForm {
    Q_OBJECT
public:
    // minIntervalMs: the shortest time between two loads (0: none); refreshMs: the timer.
    BoardForm(const QString& objectName, const QString& title, QWidget* parent, qint64 minIntervalMs,
              qint64 refreshMs);
    QTimer* Timer_Refresh;
    // Loads the list: n = 0 the whole list, n >= 1 the row of order n, n < 0 the whole
    // list written over the rows shown.
    virtual bool Load_검색(int& n);
    // The refresh timer's tick: reloads only while the refresh switch is on.
    virtual void Timer_Refresh_Timer();
    // The main window's refresh switch, which the boards' timers follow (none: off).
    static void SetRefreshSwitch(std::function<bool()> on);
    // The next Load_검색 goes past the minimum interval (the POS program asked for it).
    virtual void ForceNextLoad() { m_forceNext = true; }
    // Loads that went past the busy flag and the interval.
    virtual int loadCount() const { return m_loadCount; }
    // Unloaded: waits for its loads return at once, the loads going on without the window.
    virtual void endWaits() {}

protected:
    void firstActivation() override;

private:
    BusyFlag m_loading;
    bool m_loadedOnce = false;
    bool m_forceNext = false;
    qint64 m_lastLoadMs = 0;
    qint64 m_minIntervalMs;
    int m_loadCount = 0;
};

// A window shown modally from the main window (instant message, customer voice,
// message history).
class ModalForm : public QDialog {
    Q_OBJECT
public:
    ModalForm(const QString& objectName, const QString& title, QWidget* parent);
    bool m_FirstActivated = false;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    virtual void firstActivation() {}
    // Traces the window's activations in the main log as its routines are traced:
    // "[name→Form_Activate] Enter" for the activation that opens it (before firstActivation
    // runs) and "Quit" for each later one, such as the return from a dialog it opened.
    void traceActivations() { m_traceActivations = true; }

private:
    bool m_traceActivations = false;
    bool m_opened = false;
    // The window-system activation that follows an opening's show is the one already traced.
    bool m_activationPending = false;
};

// The area of the main window that holds the child windows.
QWidget* ChildFormArea();
void SetChildFormArea(QWidget* area);

// The one instance of each window, made on first use (as a child of the child area for
// child windows), and unloaded by the main window.
template <class T>
QPointer<T>& FormSlot() {
    static QPointer<T> form;
    return form;
}
template <class T>
T* Form() {
    QPointer<T>& f = FormSlot<T>();
    if (!f) {
        if constexpr (std::is_base_of_v<ChildForm, T>)
            f = new T(ChildFormArea());
        else
            f = new T(nullptr);
    }
    return f.data();
}
template <class T>
bool FormLoaded() {
    return !FormSlot<T>().isNull();
}
// The window may be inside one of its own waits: it is hidden and forgotten at once, a board's
// waits for its loads end, and it is deleted once no wait of its own runs any more, when
// control is back in the event loop.
template <class T>
void UnloadForm() {
    QPointer<T>& f = FormSlot<T>();
    if (!f) return;
    T* form = f.data();
    f = nullptr;
    form->hide();
    if constexpr (std::is_base_of_v<BoardForm, T>) {
        form->Timer_Refresh->stop();
        form->endWaits();
    }
    DeleteAfterItsWaits(form);
}
