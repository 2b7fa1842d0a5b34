/*
 * Changes how windows look and stack, and feeds keystrokes to the focused widget. The topmost and
 * opacity calls act on the top-level window of the widget they are given, while the rounded mask
 * goes on that widget itself. Region, alpha, shading and key parsing come from the rule functions;
 * the code here checks the input, calls them and applies the result through Qt. ShadowBackdrop
 * ties ShowShadow to a scope. ShowShadow and ShowWaitSign run pending events before they return,
 * so other handlers may run inside them.
 */
#include "common/ui/window_effects.h"

#include "common/log.h"
#include "common/screen_metrics.h"
#include "common/window_effect_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kErrObjectNotSet = 91;
constexpr int kErrInvalidArgument = 5;
const char* const kObjectNotSetText = "Object variable or With block variable not set";

// Gives false only for a null window. When the flag already has the wanted value nothing is
// touched, which spares a shown window the hide and show below.
bool setStaysOnTop(QWidget* window, bool on) {
    if (!window) return false;
    QWidget* top = window->window();
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return true;
    // Read before the flag changes, because afterwards the window counts as hidden.
    const bool wasVisible = top->isVisible();
    const bool noActivate = top->testAttribute(Qt::WA_ShowWithoutActivating);
    top->setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides a shown window
    if (wasVisible) {
        // Set for this one show() so the window comes back without taking the focus; then the
        // window's earlier setting is restored.
        top->setAttribute(Qt::WA_ShowWithoutActivating, true);
        top->show();
        top->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
    return true;
}

// Joins two crossing bars and a circle in each corner. With w 100, h 60 and corner 20, the bars
// are 80x60 from x 10 and 100x40 from y 10, and the circles are 20 wide.
QRegion roundedRegion(const RoundRegion& r) {
    const int w = r.right;
    const int h = r.bottom;
    // A corner larger than the shorter side is cut to it: 80 on a 100x60 window becomes 60, so the
    // short ends turn into half circles.
    const int c = std::clamp(r.corner, 0, std::min(w, h));
    if (c < 2) return QRegion(0, 0, w, h);
    const int half = c / 2;
    QRegion region(half, 0, w - 2 * half, h);
    region += QRegion(0, half, w, h - 2 * half);
    region += QRegion(0, 0, c, c, QRegion::Ellipse);
    region += QRegion(w - c, 0, c, c, QRegion::Ellipse);
    region += QRegion(0, h - c, c, c, QRegion::Ellipse);
    region += QRegion(w - c, h - c, c, c, QRegion::Ellipse);
    return region;
}

}  // namespace

bool SetTopMost(QWidget* window) { return setStaysOnTop(window, true); }

bool SetNoTopMost(QWidget* window) { return setStaysOnTop(window, false); }

void FormRound(QWidget* window, double corner) {
    if (!window) {
        WriteLog(FormRoundErrorLine(1, kErrObjectNotSet, QString::fromLatin1(kObjectNotSetText)));
        return;
    }
    const int tppX = g_Screen.g_TwipsPerPixelX;
    const int tppY = g_Screen.g_TwipsPerPixelY;
    if (tppX <= 0 || tppY <= 0) {
        WriteLog(FormRoundErrorLine(1, 11, QStringLiteral("Division by zero")));
        return;
    }
    // Our widgets are laid out in pixels: their size in twips is pixels times twips per pixel.
    const RoundRegion r =
        FormRoundRegion(double(window->width()) * tppX, double(window->height()) * tppY, tppX, tppY, corner);
    // The mask fits the size the window has now; after a resize it has to be computed again.
    window->setMask(roundedRegion(r));
}

// The range is checked before the window, so a percentage out of range gives 1 even when the
// window is null.
int SetTransparency(QWidget* window, int percent) {
    const int alpha = TransparencyAlpha(percent);
    if (alpha < 0 || alpha > 255) return 1;
    if (!window) return 2;
    window->window()->setWindowOpacity(alpha / 255.0);
    return 0;
}

void ShowShadow(QLabel* box, QColor& shade, int x, int y) {
    // Done before the null check, so the caller gets the default colour back even without a box.
    // The mask ignores alpha: opaque black counts as 0 too.
    if ((shade.rgb() & 0xffffffu) == 0) shade = DefaultShadeColour();
    if (!box) return;
    // A hidden box is left out of the grab below; otherwise the copy would contain the box itself.
    box->hide();
    QCoreApplication::processEvents();

    // The copy is of the window the box lies on, drawn by itself: whatever else the screen
    // holds around it (other pages of the main window, other windows) stays out of it.
    QWidget* window = box->parentWidget();
    const int w = box->contentsRect().width();
    const int h = box->contentsRect().height();
    QImage copy;
    if (window) {
        copy = window->grab(QRect(box->pos(), QSize(w, h))).toImage();
        copy.setDevicePixelRatio(1.0);
    }

    // The base is the box's background with its present picture on top, so a repeated call starts
    // from the earlier result.
    QImage surface(w, h, QImage::Format_RGB32);
    surface.fill(box->palette().color(box->backgroundRole()));
    const QPixmap before = box->pixmap();
    if (!before.isNull()) {
        QPainter p(&surface);
        p.drawPixmap(0, 0, before);
    }
    box->setScaledContents(false);
    box->setPixmap(QPixmap::fromImage(ShadeImage(surface, copy, x, y, shade)));
    box->show();
    box->raise();
}

ShadowBackdrop::ShadowBackdrop(QWidget* over) : m_box(new QLabel(over)) {
    m_box->setGeometry(over->rect());
    QColor shade(100, 100, 100);
    ShowShadow(m_box, shade, 0, 0);
}

// If the window went first it deleted the label as its child; the QPointer is then null and the
// delete does nothing.
ShadowBackdrop::~ShadowBackdrop() { delete m_box.data(); }

void SendKeysShell(const QString& keys, bool wait) {
    const QList<ShellKey> strokes = ParseShellKeys(keys);
    for (const ShellKey& k : strokes) {
        // Looked up again for each stroke: with wait, a handled {TAB} may move the focus and the
        // next key follows it. Posted keys are not handled during the loop, so they don't move it.
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        if (wait) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(target, &release);
        } else {
            // The event queue owns and deletes posted events, so they are made on the heap; sent
            // ones can live on the stack.
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
        }
    }
}

void ComboDisplayNo2(QWidget* form, QComboBox* combo, int rows) {
    Q_UNUSED(form);  // pixels everywhere: no scale mode to switch
    const auto fail = [](int step, int eno, const QString& text) { WriteLog(ComboDisplayErrorLine(step, eno, text)); };
    const QString notSet = QString::fromLatin1(kObjectNotSetText);
    if (!combo) {
        // Every step that touches the combo box fails and the routine goes on.
        for (int step : {1, 3, 4, 6}) fail(step, kErrObjectNotSet, notSet);
        return;
    }
    const QRect before = combo->geometry();
    if (rows < 0) {
        fail(4, kErrInvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    } else {
        combo->setMaxVisibleItems(rows);
    }
    if (combo->geometry() != before) combo->setGeometry(before);
}

void ShowWaitSign(QWidget* sign, bool on) {
    if (!sign) return;
    if (!on) {
        sign->hide();
        return;
    }
    sign->raise();
    sign->show();
    // Paints the sign now, before the caller goes on to work that may keep the event loop from
    // running.
    QCoreApplication::processEvents();
}
