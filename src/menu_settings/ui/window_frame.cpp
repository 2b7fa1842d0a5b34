/*
 * Turns labels into flat buttons, makes Enter act as TAB inside one window, and starts a window
 * move from its body. PanelButton keeps its look in fields, and the setters rebuild the style
 * sheet from them; mouse events swap the colours and emit clicked with the button's index.
 * EnterAsTab listens on the whole application and narrows each key press down to the focused
 * control of its own window before it applies a rule.
 */
#include "menu_settings/ui/window_frame.h"

#include "common/ui/window_effects.h"
#include "common/ui/widget_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>

#include <utility>
#include <QWindow>

PanelButton::PanelButton(int index, QWidget* parent) : QLabel(parent), m_index(index) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_StyledBackground);
    restyle();
}

void PanelButton::setColours(const QColor& text, const QColor& face) {
    m_text = text;
    m_face = face;
    restyle();
    // Draws at once instead of waiting for the event loop, so the press colours show even if work
    // follows straight away.
    repaint();
}

void PanelButton::setBorder(const QColor& colour, int width) {
    m_border = colour;
    m_borderWidth = width;
    restyle();
}

void PanelButton::setCorner(int pixels) {
    m_corner = pixels;
    restyle();
    // A new corner needs a new mask although the size is unchanged; the null event tells
    // resizeEvent to skip the base call.
    resizeEvent(nullptr);
}

// The corner value is twice the radius. The style sheet rounds down to whole pixels while the mask
// keeps the half: corner 3 gives 1px here and 1.5 in resizeEvent.
void PanelButton::restyle() {
    // A disabled button is drawn greyed, so staff see which commands they can give.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: %3px solid %4; border-radius: %5px; }"
                                 "QLabel:disabled { color: rgb(150, 150, 150); background: rgb(225, 225, 225); }")
                      .arg(m_text.name(), m_face.name())
                      .arg(m_borderWidth)
                      .arg(m_border.name())
                      .arg(m_corner / 2));
}

void PanelButton::resizeEvent(QResizeEvent* e) {
    if (e) QLabel::resizeEvent(e);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), m_corner / 2.0, m_corner / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PanelButton::mousePressEvent(QMouseEvent* e) {
    m_releaseEndsDoubleClick = false;
    if (isEnabled() && m_pressRelease) setColours(m_pressRelease->press.text, m_pressRelease->press.face);
    QLabel::mousePressEvent(e);
}

void PanelButton::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled() && m_pressRelease) setColours(m_pressRelease->release.text, m_pressRelease->release.face);
    QLabel::mouseReleaseEvent(e);
    // The release that ends a double click is not a click of its own: the double click
    // already counted (or, on most buttons, did not count) as the second one.
    const bool endsDoubleClick = std::exchange(m_releaseEndsDoubleClick, false);
    // Letting go outside the button cancels the click, though the release colours have already
    // been put back.
    if (isEnabled() && !endsDoubleClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        HandOn(this, [this] { Q_EMIT clicked(m_index); });
}

void PanelButton::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    // Has to follow the base call: Qt's default double-click handling calls mousePressEvent, which
    // clears this flag. A quick double press thus emits clicked once, or twice when double clicks
    // count.
    m_releaseEndsDoubleClick = true;
    if (isEnabled() && m_doubleClickClicks) HandOn(this, [this] { Q_EMIT clicked(m_index); });
}

EnterAsTab::EnterAsTab(QWidget* window, std::function<Rule(QWidget*)> exception)
    : QObject(window), m_window(window), m_exception(std::move(exception)) {
    qApp->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* focused = qobject_cast<QWidget*>(watched);
    // An unhandled key press travels up through the parents and passes this filter each time; only
    // the pass for the focused widget counts. A separate dialog opened from the window keeps its
    // Enter.
    if (!focused || focused != QApplication::focusWidget() || !m_window->isAncestorOf(focused)) return false;
    const Rule rule = m_exception ? m_exception(focused) : Rule::MoveOn;
    if (rule == Rule::LeaveToControl) return false;
    if (rule == Rule::DescriptionBox) {
        auto* box = qobject_cast<QPlainTextEdit*>(focused);
        if (!box) return false;
        QString text = box->toPlainText();
        // The call shortens the local copy, which is then written back. With "abc" in the box, the
        // first two Enters add line breaks and the third restores "abc" and moves on.
        if (!DescriptionEnterMovesOn(text)) return false;
        box->setPlainText(text);
    }
    HandOn(this, [] {
        SendKeysShell(QStringLiteral("{TAB}"), false);
        QCoreApplication::processEvents();
    });
    // Swallows the Enter, so the control does not act on it as well as losing the focus.
    return true;
}

void DragWindowByBody(QWidget* window) {
    // Before the native window exists there is no handle, and the call does nothing.
    if (QWindow* handle = window ? window->window()->windowHandle() : nullptr) handle->startSystemMove();
}
