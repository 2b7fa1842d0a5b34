/*
 * Shows the download window and runs the program patch from inside its modal loop.
 * RunUpdateCheckAfterLogin passes a callback that opens the window; the first show event queues
 * run(), which drives m_patch and then closes the dialog. The patch is given this window as its
 * view, and the setters put its texts and progress on screen. The end button asks the patch to
 * stop, and the caller learns the outcome from MustEnd(), not from the dialog result.
 */
#include "shell/ui/frm_data_load.h"

#include "common/message_box.h"
#include "common/paths.h"
#include "common/ui/widget_events.h"
#include "shell/ui/frm_login.h"
#include "shell/update_check.h"
#include "state/program_state.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>

namespace {

QLabel* makeLabel(QWidget* parent, int x, int y, int w, int h) {
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Empty when the skin folder is unset or the file is absent; the constructor tests for that before
// it adds a style rule.
QString skinFile(const QString& name) {
    const QString p = JoinPath(g_Shell.g_SkinFolder, name);
    return !g_Shell.g_SkinFolder.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

}  // namespace

frmDataLoad::frmDataLoad(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool), m_patch(this) {
    setObjectName(QStringLiteral("frmDataLoad"));
    setFixedSize(370, 136);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    pMsgTitle = makeLabel(this, 28, 61, 336, 12);
    pMsgDetail = makeLabel(this, 28, 100, 336, 31);
    pMsgCount = makeLabel(this, 274, 78, 75, 15);
    pMsgCount->setAlignment(Qt::AlignCenter);
    QFont countFont(QStringLiteral("굴림"), 9);
    countFont.setBold(true);
    pMsgCount->setFont(countFont);
    pMsgCount->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    pBar = new QProgressBar(this);
    pBar->setGeometry(27, 80, 237, 13);
    pBar->setTextVisible(false);
    cmdEnd = new QPushButton(this);
    cmdEnd->setGeometry(282, 20, 65, 29);
    pMsgTitle->clear();
    pMsgDetail->clear();
    pMsgCount->clear();

    // A missing skin file leaves plain styling.
    if (const QString bg = skinFile(QStringLiteral("01001.jpg")); !bg.isEmpty()) {
        setStyleSheet(QStringLiteral("frmDataLoad { border-image: url(\"%1\"); }").arg(bg));
    }
    const QString up = skinFile(QStringLiteral("btn0.jpg"));
    const QString hover = skinFile(QStringLiteral("btn1.jpg"));
    const QString down = skinFile(QStringLiteral("btn2.jpg"));
    QString buttonStyle;
    if (!up.isEmpty()) buttonStyle += QStringLiteral("QPushButton { border-image: url(\"%1\"); }").arg(up);
    if (!hover.isEmpty()) buttonStyle += QStringLiteral("QPushButton:hover { border-image: url(\"%1\"); }").arg(hover);
    if (!down.isEmpty()) buttonStyle += QStringLiteral("QPushButton:pressed { border-image: url(\"%1\"); }").arg(down);
    if (!buttonStyle.isEmpty()) cmdEnd->setStyleSheet(buttonStyle);

    QPainterPath rounded;
    rounded.addRoundedRect(rect(), 12, 12);
    // A mask takes a region, so the rounded path is flattened to a polygon first. The corners
    // outside it are neither drawn nor clickable.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    QApplication::restoreOverrideCursor();

    connect(cmdEnd, &QPushButton::clicked, this, HandedOn(this, [this] { cmdEnd_Click(); }));
}

void frmDataLoad::SetTitle(const QString& text) {
    pMsgTitle->setText(text);
    // repaint() draws at once instead of waiting for the event loop, so the new text shows even
    // while the patch keeps this thread busy.
    pMsgTitle->repaint();
}
void frmDataLoad::SetDetail(const QString& text) {
    pMsgDetail->setText(text);
    pMsgDetail->repaint();
}
void frmDataLoad::SetCount(const QString& text) {
    pMsgCount->setText(text);
    pMsgCount->repaint();
}
void frmDataLoad::SetProgress(int value, int maximum) {
    // A negative maximum becomes 0, which also keeps the upper bound of the clamp from falling
    // below its lower one. Value 150 of 100 shows as 100; a maximum of 0 turns the bar into a busy
    // indicator.
    pBar->setMaximum(std::max(maximum, 0));
    pBar->setValue(std::clamp(value, 0, std::max(maximum, 0)));
}

void frmDataLoad::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_FirstActivated) return;
    // Used up on the first showing, so a later show event does not start a second patch.
    m_FirstActivated = false;
    // Queued rather than called, so that exec() has entered its loop before run() starts and
    // done() has a loop to end.
    QTimer::singleShot(0, this, &frmDataLoad::run);
}

void frmDataLoad::run() {
    // While this is set, cmdEnd_Click leaves the closing to run(), so the dialog does not finish
    // with the patch still on the stack.
    m_running = true;
    m_patch.NUV_program_patch();
    m_running = false;
    done(QDialog::Accepted);
}

void frmDataLoad::cmdEnd_Click() {
    if (m_DataLoadUpdateType == 0) {
        if (MsgBox(QStringLiteral("프로그램을 종료하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo, QStringLiteral("종료")) !=
            MsgResult::Yes) {
            return;
        }
        m_patch.RequestEnd();
    } else if (m_DataLoadUpdateType == 1) {
        // Closed without asking: the download stops and nothing is recorded.
        m_patch.RequestEnd();
        m_patch.ClearMustEnd();
    } else {
        return;
    }
    // Covers a click that comes when no patch is running; otherwise run() closes the window once
    // NUV_program_patch returns.
    if (!m_running) done(QDialog::Rejected);
}

bool RunUpdateCheckAfterLogin() {
    bool mustEnd = false;
    NUV_자동_업그레이드(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<frmLogin*>(w)) w->hide();
            }
            // Lets the hidden login window disappear from the screen before the modal window
            // opens.
            QCoreApplication::processEvents();
            frmDataLoad window;
            // Must be set before exec(): showEvent starts nothing while this is false.
            window.m_FirstActivated = true;
            window.m_DataLoadUpdateType = 0;
            window.exec();
            return window.MustEnd();
        },
        mustEnd);
    return mustEnd;
}
