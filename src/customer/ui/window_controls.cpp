/*
 * Small helpers for building, skinning and running the customer windows. A skinned dialog goes
 * through PrepareSkinnedDialog for its frame, size and plain background, and then ApplyDialogSkin
 * rounds it and, if the skin has the picture, replaces that background. Each skin picture is
 * looked up through SkinPicture, whose empty answer makes the callers fall back to a plain look.
 * The one piece of shared state is the dialog runner, which RunCustomerDialog uses in place of
 * exec() once it is set.
 */
#include "customer/ui/window_controls.h"

#include "common/files.h"
#include "common/log.h"
#include "common/reset.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "state/program_state.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
DialogRunner g_customerDialogRunner;
// Ties the runner to the program's global reset, so that a runner installed earlier does not
// outlive a reset.
const GlobalReset g_customerDialogRunnerReset("customer dialog runner", [] { g_customerDialogRunner = nullptr; });
}  // namespace

void EnterMovesFocus::watch(QWidget* control) { control->installEventFilter(this); }

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The Tab is sent from a callback given to HandOn, and pending events are processed
            // before it, so the focus moves after the work already queued.
            HandOn(this, [] {
                QApplication::processEvents();
                SendKeysShell(QStringLiteral("{TAB}"), false);
            });
            // Returning true swallows the key press, so the watched control never sees Enter.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString SkinPicture(const QString& name) {
    const QString path = g_Shell.g_SkinFolder + QLatin1Char('/') + name;
    // With no skin folder set, the path would be "/" plus the name, at the root of the drive, so
    // the empty folder is ruled out first.
    return !g_Shell.g_SkinFolder.isEmpty() && FileExists(path) ? path : QString();
}

QWidget* MakeWaitBox(QWidget* window) {
    auto* box = new QWidget(window);
    box->setObjectName(QStringLiteral("picWait"));
    // Centred from the window's size at this moment: in a 920 x 620 window the box lands at 410,
    // 260. The window needs its final size before the call, as nothing here follows a later
    // resize.
    box->setGeometry((window->width() - 100) / 2, (window->height() - 100) / 2, 100, 100);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#picWait { background: white; border: 1px solid rgb(160, 160, 160); }"));
    auto* picture = new QLabel(box);
    picture->setObjectName(QStringLiteral("imgWait"));
    picture->setGeometry(16, 16, 64, 64);
    picture->setAlignment(Qt::AlignCenter);
    const QString gif = SkinPicture(QStringLiteral("0106.gif"));
    if (!gif.isEmpty()) picture->setPixmap(QPixmap(gif));
    box->hide();
    return box;
}

void PrepareSkinnedDialog(QDialog* dialog) {
    // Takes the first label that is a direct child, so call this before the dialog gets labels of
    // its own; otherwise one of those could be the one hidden.
    if (auto* caption = dialog->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setFixedSize(920, 620);
    if (QWidget* area = ChildFormArea()) {
        const QRect main = area->window()->geometry();
        dialog->move(main.left() + (main.width() - dialog->width()) / 2,
                     main.top() + (main.height() - dialog->height()) / 2 + 10);
    }
    dialog->setAttribute(Qt::WA_StyledBackground);
    // The object name goes into the selector, so it must be set before this call. The selector
    // also keeps the background off the child controls.
    dialog->setStyleSheet(QLatin1Char('#') + dialog->objectName() + QStringLiteral(" { background: rgb(238, 240, 244); }"));
}

QLabel* MakeCloseMark(QDialog* dialog, int x) {
    auto* mark = new ClickLabel(dialog);
    mark->setObjectName(QStringLiteral("lblTerminate"));
    mark->setGeometry(x, 0, 60, 55);
    mark->setCursor(Qt::PointingHandCursor);
    mark->setAlignment(Qt::AlignCenter);
    QObject::connect(mark, &ClickLabel::clicked, dialog, [dialog] { dialog->reject(); });
    return mark;
}

void ApplyDialogSkin(QDialog* dialog, QLabel* closeMark) {
    FormRound(dialog, 11);
    const QString back = SkinPicture(QStringLiteral("0414.gif"));
    if (!back.isEmpty())
        dialog->setStyleSheet(QLatin1Char('#') + dialog->objectName() +
                              QStringLiteral(" { border-image: url(%1); }").arg(back));
    else
        closeMark->setText(QStringLiteral("✕"));
}

void LayOutMessageList(Grid* grid, const QStringList& headings, const QList<int>& widths, int leftColumn) {
    // A new heading view forgets column widths and hidden columns: it comes first.
    grid->setGradientHeader(true);
    grid->clearRows();
    grid->setMaxCols(int(headings.size()));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = grid->font();
    f.setPointSize(10);
    grid->setFont(f);
    grid->verticalHeader()->setDefaultSectionSize(39);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setFixedWidth(25);
    for (int col = 1; col <= headings.size(); ++col) {
        grid->setColumnHeading(col, headings[col - 1]);
        // Headings and SpreadSetColumn count columns from 1, Qt from 0. A missing entry in widths
        // gives width 0.
        grid->setColumnWidth(col - 1, widths.value(col - 1));
        SpreadSetColumn(grid, col, col == leftColumn ? ColKind::StaticLeft : ColKind::StaticCentre);
    }
    grid->setColumnHidden(0, true);
    스프레드_색상초기화41_F(grid);
    grid->horizontalHeader()->setFixedHeight(25);
}

void SetCustomerDialogRunner(DialogRunner runner) { g_customerDialogRunner = std::move(runner); }

void RunCustomerDialog(QDialog* dialog) {
    if (g_customerDialogRunner)
        g_customerDialogRunner(dialog);
    else
        dialog->exec();
}
