/*
 * Paints command buttons without image files: a rounded gradient face at rest, a flat panel while
 * an enabled button is held down. One colour table, picked by picture number, serves both the face
 * and its caption. The face is drawn anew at the button's current size whenever it is shown, so a
 * resize needs no extra step.
 */
#include "common/ui/picture_button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
struct ButtonFaceColours {
    QColor top, bottom, edge, text;
};

ButtonFaceColours buttonFaceColours(int picture) {
    switch (picture) {
        case 1: return {QColor(104, 112, 124), QColor(62, 68, 78), QColor(48, 52, 60), Qt::white};
        case 5: return {QColor(252, 252, 253), QColor(222, 227, 234), QColor(176, 184, 196), QColor(40, 44, 52)};
        default: return {QColor(46, 160, 246), QColor(0, 112, 204), QColor(0, 90, 170), Qt::white};
    }
}
}  // namespace

QPixmap ButtonFacePicture(int picture, const QSize& size) {
    QPixmap face(size);
    face.fill(Qt::transparent);
    // An empty size gives a null pixmap, which no painter can open.
    if (size.isEmpty()) return face;
    const ButtonFaceColours c = buttonFaceColours(picture);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    QPainterPath shape;
    // The half pixel inset puts the outline on whole pixels: at width 80 it runs from 0.5 to 79.5
    // and fills columns 0 to 79.
    shape.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.fillPath(shape, fill);
    p.setPen(QPen(c.edge, 1));
    p.drawPath(shape);
    // A light line under the top edge gives the face its raised look.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(size.width() - 4, 1.5));
    return face;
}

PictureButton::PictureButton(const QString& caption, int picture, QWidget* parent)
    : QPushButton(caption, parent), m_picture(picture) {
    // A click leaves the focus where staff were typing, and Enter in a dialog does not press this
    // button by default.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor text = buttonFaceColours(m_picture).text;
    if (showsPicture()) {
        p.drawPixmap(0, 0, ButtonFacePicture(m_picture, size()));
    } else {
        // The plain panel under the picture.
        p.fillRect(rect(), QColor(236, 236, 236));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        text = Qt::black;
    }
    p.setPen(text);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, this->text());
}

// When repeats are off the button does not go down again, so the release that follows clicks
// nothing.
void PictureButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // The default makes the second press of a double click a press of its own (a second click).
    if (m_doubleClickRepeats)
        QPushButton::mouseDoubleClickEvent(e);
    else
        e->accept();
}
