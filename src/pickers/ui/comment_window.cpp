#include "pickers/ui/comment_window.h"

#include "common/paths.h"
#include "common/ui/click_label.h"
#include "common/ui/window_effects.h"
#include "state/program_state.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace {
constexpr int kWidth = 670;
constexpr int kHeight = 710;
}  // namespace

QFont CommentFont(double points, bool bold) {
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

CommentWindow::CommentWindow(const QString& objectName, const QString& heading, QWidget* opener)
    : QDialog(opener, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(objectName);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    placeOver(opener);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xF0, 0xF4));
    const QString skin = JoinPath(g_Shell.g_SkinFolder, QStringLiteral("0401.gif"));
    bool skinned = false;
    if (!g_Shell.g_SkinFolder.isEmpty() && QFileInfo(skin).isFile()) {
        const QPixmap picture(skin);
        skinned = !picture.isNull();
        if (skinned) pal.setBrush(QPalette::Window, QBrush(picture));
    }
    setPalette(pal);
    setAutoFillBackground(true);

    lblTitle = new QLabel(heading, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(13, 15, 191, 36);
    lblTitle->setFont(CommentFont(20.25, true));
    lblTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblTerminate = new ClickLabel(this);
    lblTerminate->setObjectName(QStringLiteral("lblTerminate"));
    lblTerminate->setGeometry(610, 0, 60, 55);
    lblTerminate->setCursor(Qt::PointingHandCursor);
    // The skin picture carries the close mark; without it the mark is drawn here, since
    // closing is how the window ends (and the editor saves).
    if (!skinned) {
        lblTerminate->setAlignment(Qt::AlignCenter);
        lblTerminate->setFont(CommentFont(20.25, true));
        lblTerminate->setText(QStringLiteral("✕"));
    }
    QObject::connect(lblTerminate, &ClickLabel::clicked, this, [this] { close(); });
}

// Centred over the window that opened it: the kind's detail dialog, a settings window, or
// for the editor the picker, which itself stands centred over the detail dialog.
void CommentWindow::placeOver(QWidget* opener) {
    if (!opener) return;
    const QRect over = opener->window()->frameGeometry();
    move(over.left() + (over.width() - kWidth) / 2, over.top() + (over.height() - kHeight) / 2);
}

QPushButton* CommentWindow::makeButton(const QString& name, const QString& text, const QColor& colour,
                                       const QRect& place, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setFont(CommentFont(14.25));
    b->setFocusPolicy(Qt::NoFocus);
    const QString c = colour.name();
    // A disabled button keeps its normal look.
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 3px solid %1; }"
                                    "QPushButton:pressed { color: %1; background: white; }")
                         .arg(c));
    FormRound(b, 3);
    return b;
}

void CommentWindow::mousePressEvent(QMouseEvent* e) {
    // Any button on the body moves the window, as on a title bar. Where the window system
    // cannot take the move over, the window follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    m_dragging = true;
    m_grab = e->globalPosition().toPoint() - pos();
}

void CommentWindow::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging && e->buttons() != Qt::NoButton) move(e->globalPosition().toPoint() - m_grab);
}

void CommentWindow::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }
