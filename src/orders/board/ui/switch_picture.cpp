/*
 * Paints a 64 by 28 pixel switch in code, a blue or grey pill with a white knob and a word, and
 * puts it on a label together with a property that tells which of the two it shows.
 */
#include "orders/board/ui/switch_picture.h"

#include <QLabel>

#include <QPainter>

QPixmap ServiceSwitchPicture(bool on) {
    QPixmap pm(64, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = on ? QColor(0, 141, 238) : QColor(170, 170, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1, 1, 62, 26), 13, 13);
    p.setBrush(Qt::white);
    // On, the knob spans x 38 to 58 and the word's box 6 to 38; off, the knob spans 4 to 24 and
    // the box 26 to 58. Move them together, or the word runs under the knob.
    p.drawEllipse(QRectF(on ? 38 : 4, 4, 20, 20));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSizeF(8);
    p.setFont(f);
    p.drawText(QRectF(on ? 6 : 26, 0, 32, 28), Qt::AlignCenter, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    return pm;
}

void ShowServiceSwitch(QLabel* button, bool on) {
    button->setPixmap(ServiceSwitchPicture(on));
    button->setProperty("picture", on ? 16 : 17);
}
