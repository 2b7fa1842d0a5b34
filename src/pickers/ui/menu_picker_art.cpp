/*
 * Draws simple numbered pictures in code, finds skin files, puts an item's image into a label and
 * builds plain and clickable labels. An item without a usable image file gets a drawn picture
 * instead. The folders are read from the shared g_Shell on each call, so a changed folder counts
 * from the next call on.
 */
#include "pickers/ui/menu_picker_art.h"

#include "common/files.h"
#include "common/paths.h"
#include "common/ui/click_label.h"
#include "common/ui/picture_controls.h"
#include "state/program_state.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

QPixmap PickerPicture(int number, const QSize& size) {
    // A pixmap without area is null and cannot be painted on, so an empty size becomes one pixel.
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the outline whole: a pen 3 wide reaches 1.5 pixels beyond the rectangle it
    // follows.
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -2, -2);
    switch (number) {
        case 1:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 78, 96));
            p.drawRoundedRect(r, 12, 12);
            break;
        case 2:
            p.setPen(QPen(QColor(70, 78, 96), 3));
            p.setBrush(QColor(255, 214, 90));
            p.drawRoundedRect(r, 12, 12);
            break;
        default: {
            p.fillRect(pm.rect(), QColor(236, 236, 236));
            p.setPen(QPen(QColor(190, 190, 190), 2));
            const QPointF c = r.center();
            // For a 104 x 104 picture r is 100 x 100 and s is 25, giving a centred frame of 70 x
            // 50 around a circle of radius 13.75.
            const qreal s = std::min(r.width(), r.height()) / 4;
            p.drawRoundedRect(QRectF(c.x() - s * 1.4, c.y() - s, s * 2.8, s * 2), 4, 4);
            p.drawEllipse(c, s * 0.55, s * 0.55);
            break;
        }
    }
    return pm;
}

QString PickerSkinFile(const QString& name) {
    if (g_Shell.g_SkinFolder.isEmpty()) return QString();
    const QString path = JoinPath(g_Shell.g_SkinFolder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

void ShowItemPicture(QLabel* label, const QString& itemNum) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!g_Shell.g_MenuImageFolder.isEmpty() && digits.match(itemNum).hasMatch()) {
        const QString path = JoinPath(g_Shell.g_MenuImageFolder, itemNum + QStringLiteral(".png"));
        // A file that exists but fails to load falls through to the drawn picture as well.
        if (FileExists(path) && !LoadPictureGdipFit(path, label).failed()) return;
    }
    label->setScaledContents(true);
    // The picture is drawn at the label's present size; scaled contents stretch it if the label is
    // resized later.
    label->setPixmap(PickerPicture(3, label->size()));
}

QLabel* PickerLabel(QWidget* parent, const QRect& place, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

ClickLabel* PickerClickLabel(QWidget* parent, const QRect& place, const QString& caption) {
    auto* l = new ClickLabel(parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setText(caption);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}
