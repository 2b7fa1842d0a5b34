/*
 * Paints the shared button pictures in memory and hands them out by number. The tile strips start
 * as lists of row colours that become images one pixel wide, while the switches are painted with
 * QPainter. Nothing is cached, so each request paints its picture afresh, and a stretched strip is
 * scaled from such a fresh picture.
 */
#include "common/button_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage buttonPictureStrip(const QList<QColor>& rows) {
    QImage strip(1, int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) strip.setPixelColor(0, y, rows[y]);
    return strip;
}

QImage greyTileStrip() {
    const int greys[20] = {219, 223, 228, 234, 241, 247, 252, 255, 255, 255,
                           255, 255, 255, 255, 252, 247, 241, 234, 228, 223};
    QList<QColor> rows;
    for (int g : greys) rows.append(QColor(g, g, g));
    return buttonPictureStrip(rows);
}

QImage blueTileStrip() {
    const QList<QColor> top{{176, 211, 232}, {181, 214, 233}, {188, 218, 235}, {196, 222, 238}, {206, 228, 241},
                            {215, 233, 243}, {225, 238, 246}, {235, 244, 249}, {243, 248, 252}, {250, 252, 254},
                            {255, 255, 255}};
    // The 11 colours of top and 9 mirrored ones make 20 rows: white at index 10 stays single, and
    // the last row is top[1], not top[0].
    QList<QColor> rows = top;
    for (int r = 9; r >= 1; --r) rows.append(top[r]);  // rows 11 to 19 repeat rows 9 down to 1
    return buttonPictureStrip(rows);
}

// A pill-shaped switch: blue with its knob at the right when on, grey with the knob at the left when off.
QImage servicePillSwitch(bool on) {
    QImage pic(75, 30, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 1, 73, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0, 141, 238) : QColor(190, 190, 190));
    p.drawRoundedRect(body, 14, 14);
    // The body spans x 1 to 74, so the knob keeps 4 px from its end on either side: 48 + 22 = 70
    // when on, 5 when off.
    const QRectF knob = on ? QRectF(48, 4, 22, 22) : QRectF(5, 4, 22, 22);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    QFont f(QStringLiteral("나눔고딕"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text area stops short of the knob: 6 + 42 = 48 when on, and 28, just past the knob's
    // edge at 27, when off.
    const QRectF words = on ? QRectF(6, 1, 42, 28) : QRectF(28, 1, 42, 28);
    p.drawText(words, Qt::AlignCenter, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    return pic;
}

}  // namespace

QImage ButtonListPicture(int number) {
    switch (number) {
        case 1: return greyTileStrip();
        case 2: return blueTileStrip();
        case 10: return servicePillSwitch(true);
        case 11: return servicePillSwitch(false);
        default: return QImage();
    }
}

QImage StretchedTileStrip(int number, int width, int height) {
    const QImage strip = ButtonListPicture(number);
    // An unknown number or an empty tile ends here; 10 and 11 are not refused and would be
    // stretched too.
    if (strip.isNull() || width <= 0 || height <= 0) return QImage();
    return strip.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
