/*
 * Gives a plain dialog its frameless look and supplies the parts placed on it. PrepareMenuDialog
 * has to run first: it reads the object name for the style sheet and fixes the size from which
 * MakeMenuDialogWait centres its panel. The parts are children of the dialog or parent passed in,
 * so Qt deletes them with it. Buttons come back without a click handler, while the close mark is
 * already connected.
 */
#include "menu_settings/ui/menu_dialog_frame.h"

#include "common/files.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "menu_settings/ui/window_frame.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMovie>

namespace {
const QColor kMenuDialogBlue(0, 141, 238);
}  // namespace

// The caption search takes the first direct QLabel child whatever its name, so add the dialog's
// own labels after this call or one of them may be hidden.
void PrepareMenuDialog(QDialog* dialog, int width, int height, int lower, const QString& background) {
    // The base's caption line is not part of these windows.
    if (auto* caption = dialog->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setFixedSize(width, height);
    if (QWidget* area = ChildFormArea()) {
        const QRect main = area->window()->geometry();
        // A main window 1000 wide at left 100 puts a 600 wide dialog at 100 + 200 = 300. Without a
        // child form area the dialog is not moved.
        dialog->move(main.left() + (main.width() - width) / 2, main.top() + (main.height() - height) / 2 + lower);
    }
    dialog->setAttribute(Qt::WA_StyledBackground);
    const QString picture = g_Shell.g_SkinFolder + QLatin1Char('/') + background;
    // The # selector limits the rule to the dialog itself, so child widgets do not repeat the
    // picture.
    dialog->setStyleSheet(QLatin1Char('#') + dialog->objectName() +
                          (FileExists(picture) ? QStringLiteral(" { border-image: url(%1); }").arg(picture)
                                               : QStringLiteral(" { background: rgb(238, 240, 244); }")));
}

ClickLabel* MakeMenuDialogClose(QDialog* dialog, int x, int width, int height) {
    auto* mark = new ClickLabel(dialog);
    mark->setObjectName(QStringLiteral("lblTerminate"));
    mark->setGeometry(x, 0, width, height);
    mark->setCursor(Qt::PointingHandCursor);
    mark->setAlignment(Qt::AlignCenter);
    mark->setText(QStringLiteral("✕"));
    QObject::connect(mark, &ClickLabel::clicked, dialog, [dialog] { dialog->reject(); });
    return mark;
}

QLabel* MakeMenuDialogWait(QDialog* dialog) {
    auto* wait = new QLabel(dialog);
    wait->setObjectName(QStringLiteral("picWait"));
    wait->setAlignment(Qt::AlignCenter);
    wait->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(136, 136, 136);"));
    wait->resize(160, 60);
    const QString picture = g_Shell.g_SkinFolder + QStringLiteral("/0106.gif");
    if (FileExists(picture)) {
        auto* movie = new QMovie(picture, QByteArray(), wait);
        wait->setMovie(movie);
        movie->start();
    }
    wait->move((dialog->width() - wait->width()) / 2, (dialog->height() - wait->height()) / 2);
    wait->hide();
    return wait;
}

void ShowMenuDialogWait(QLabel* wait) {
    wait->raise();
    wait->show();
    // Paints the panel before the caller starts work that blocks; other waiting events, input
    // included, are handled here too.
    QCoreApplication::processEvents();
}

PanelButton* MakeMenuDialogButton(int index, const QString& caption, QWidget* parent) {
    auto* b = new PanelButton(index, parent);
    b->setObjectName(QStringLiteral("CMD"));
    b->setText(caption);
    b->setColours(Qt::white, kMenuDialogBlue);
    b->setBorder(kMenuDialogBlue, 3);
    b->setCorner(3);
    b->setPressRelease(OrderDialogButtonColours());
    return b;
}
