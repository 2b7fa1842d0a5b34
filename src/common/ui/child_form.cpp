/*
 * Gives child windows and dialogs their activation bookkeeping: a flag the opener sets makes the
 * next activation load once, and later ones write at most a log line. For child windows this runs
 * in Form_Activate, called from outside or on coming back from another window of the program; for
 * dialogs it runs from showEvent. A board adds a gate in front of its loads and a timer that
 * starts with its first activation. The child area and the refresh switch are shared by all
 * windows and cleared by one global reset.
 */
#include "common/ui/child_form.h"

#include "common/message_box.h"
#include "common/log.h"
#include "common/reset.h"
#include "common/timing.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
// A QPointer, so a deleted area reads as null instead of leaving a dangling pointer.
QPointer<QWidget> g_area;
std::function<bool()> g_refreshSwitch;
const GlobalReset resetChildForms("child forms", [] {
    g_area = nullptr;
    g_refreshSwitch = nullptr;
});
}  // namespace

QWidget* ChildFormArea() { return g_area.data(); }
void SetChildFormArea(QWidget* area) { g_area = area; }

ChildForm::ChildForm(const QString& objectName, const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    // Promises Qt that paintEvent covers every pixel, so nothing beneath is painted; the fillRect
    // there keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyleSheet(QStringLiteral("ChildForm { background: white; }"));
    setGeometry(0, 0, 1022, 654);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(title, this);
    QFont f(QStringLiteral("나눔고딕"));
    f.setPointSizeF(14);
    f.setBold(true);
    m_title->setFont(f);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    hide();
}

bool FirstActivation(const QString& windowName, bool& firstActivated) {
    const QString head = QStringLiteral("  [") + windowName + QStringLiteral("→Form_Activate] ");
    if (!firstActivated) {
        WriteLog(head + QStringLiteral("Quit"));
        return false;
    }
    WriteLog(head + QStringLiteral("Enter"));
    // Cleared before the caller loads, so an activation that comes during the load counts as a
    // later one.
    firstActivated = false;
    return true;
}

void ChildForm::Form_Activate() {
    if (FirstActivation(objectName(), m_FirstActivated)) firstActivation();
}

void ChildForm::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

bool ChildForm::event(QEvent* e) {
    // Only a return from another window of the program counts (a dialog, a box); switching to
    // another program and back is no activation of the window itself.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) {
        m_leftForOwnWindow = QApplication::activeWindow() != nullptr;
    } else if (e->type() == QEvent::WindowActivate && m_leftForOwnWindow) {
        m_leftForOwnWindow = false;
        // While the flag is still set, the opening's own Form_Activate does the load; here only
        // the line of a later activation is written.
        if (isVisible() && !m_FirstActivated) Form_Activate();
    }
    return QWidget::event(e);
}

BoardForm::BoardForm(const QString& objectName, const QString& title, QWidget* parent, qint64 minIntervalMs,
                     qint64 refreshMs)
    : ChildForm(objectName, title, parent), Timer_Refresh(new QTimer(this)), m_minIntervalMs(minIntervalMs) {
    Timer_Refresh->setInterval(static_cast<int>(refreshMs));
    connect(Timer_Refresh, &QTimer::timeout, this, [this] {
        BackgroundWork background;
        Timer_Refresh_Timer();
    });
}

void BoardForm::SetRefreshSwitch(std::function<bool()> on) { g_refreshSwitch = std::move(on); }

bool BoardForm::Load_검색(int& n) {
    BusyScope busy(m_loading);
    if (!busy.acquired()) return false;
    const qint64 now = TickCountMs();
    // With an interval of 3000 and a load at 10000, a call at 12000 is refused and one at 13000
    // runs. A call turned away as busy never gets here, so m_forceNext waits for the next one.
    if (m_loadedOnce && !m_forceNext && now - m_lastLoadMs < m_minIntervalMs) return false;
    m_forceNext = false;
    WriteLog(objectName() + QStringLiteral("→Load_검색 ") + QString::number(n), QStringLiteral("_Load"));
    ++m_loadCount;
    m_lastLoadMs = now;
    m_loadedOnce = true;
    return true;
}

void BoardForm::Timer_Refresh_Timer() {
    if (!g_refreshSwitch || !g_refreshSwitch()) return;
    int none = 0;
    Load_검색(none);
}

void BoardForm::firstActivation() {
    int none = 0;
    Load_검색(none);
    // The timer starts only here, so a board that was never activated does not reload itself.
    Timer_Refresh->start();
}

ModalForm::ModalForm(const QString& objectName, const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(600, 400);
}

void ModalForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window kept between openings keeps its old place in the stacking order; without a
    // window manager to raise it, it would open behind the window that opened it.
    if (!e->spontaneous()) {
        raise();
        activateWindow();
    }
    if (!m_FirstActivated) return;
    m_FirstActivated = false;
    if (m_traceActivations) {
        m_opened = true;
        // Lets event() swallow the window system's activation for this opening; the next one
        // writes Quit.
        m_activationPending = true;
        WriteLog(QStringLiteral("  [") + objectName() + QStringLiteral("→Form_Activate] Enter"));
    }
    firstActivation();
}

bool ModalForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && m_traceActivations && m_opened) {
        if (m_activationPending)
            m_activationPending = false;
        else
            WriteLog(QStringLiteral("  [") + objectName() + QStringLiteral("→Form_Activate] Quit"));
    }
    return QDialog::event(e);
}
