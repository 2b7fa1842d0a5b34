/*
 * Carries the common behaviour of the frameless dialogs, leaving the commands, the loading and the
 * error line to the derived class. The constructor makes the close label and the hidden wait
 * panel; addButton, loadSkin and placeAndRound are there for the derived class to call. A click on
 * any button made by addButton reaches CMD_Click, which guards against a second run and passes the
 * index to runCommand. Showing and activating the window both ask FirstActivation, with the same
 * m_FirstActivated flag, whether firstActivation is to run.
 */
#include "menu_settings/ui/menu_settings_dialog.h"

#include "common/files.h"
#include "common/log.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_effects.h"
#include "state/program_state.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <exception>

MenuSettingsDialog::MenuSettingsDialog(const QString& objectName, int width, int height)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(objectName);
    setFixedSize(width, height);
    setFont(QFont(QStringLiteral("나눔고딕"), 9));
    lblTerminate = new ClickLabel(QStringLiteral("✕"), this);
    lblTerminate->setObjectName(QStringLiteral("lblTerminate"));
    lblTerminate->setAlignment(Qt::AlignCenter);
    lblTerminate->setFont(titleFont(16));
    lblTerminate->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64); background: transparent;"));
    // Flush with the right edge: in a window 800 wide the label starts at x 740.
    lblTerminate->setGeometry(width - 60, 0, 60, 55);
    lblTerminate->setCursor(Qt::PointingHandCursor);
    // Closing this way saves nothing; the opener reloads what it shows all the same.
    QObject::connect(lblTerminate, &ClickLabel::clicked, this, [this] { reject(); });
    picWait = new QLabel(this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(136, 136, 136);"));
    picWait->resize(160, 60);
    picWait->hide();
}

// Centres on the main window's frame, or on the primary screen's free area when there is no child
// form area. A 400 wide dialog over a frame 1000 wide at left 200 lands at 200 + 300 = 500.
void MenuSettingsDialog::placeAndRound(int corner) {
    const QWidget* area = ChildFormArea();
    const QWidget* main = area ? area->window() : nullptr;
    QRect over;
    if (main)
        over = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2 + 10);
    FormRound(this, corner);
}

// The release colours double as the load colours, so a button looks the same before its first
// press and after each release.
PanelButton* MenuSettingsDialog::addButton(int index, const QString& caption, const PressRelease& colours,
                                           const QColor& border, int borderWidth) {
    auto* b = new PanelButton(index, this);
    b->setObjectName(QStringLiteral("CMD"));
    b->setText(caption);
    b->setColours(colours.release.text, colours.release.face);
    b->setBorder(border, borderWidth);
    b->setCorner(3);
    b->setPressRelease(colours);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &PanelButton::clicked, this, [this](int i) { CMD_Click(i); });
    // Buttons may be added in any order, with indexes from 0 up. Adding index 4 first grows CMD to
    // five entries and leaves 0 to 3 null, which CMD_Click checks for.
    if (CMD.size() <= std::size_t(index)) CMD.resize(index + 1, nullptr);
    CMD[index] = b;
    return b;
}

// Public, so it can be called without a click; an index outside CMD or an empty slot is dropped
// before anything is logged.
void MenuSettingsDialog::CMD_Click(int index) {
    if (index < 0 || std::size_t(index) >= CMD.size() || !CMD[index]) return;
    PanelButton* button = CMD[index];
    // Logged before the enabled check, so an ignored call leaves its trace as well.
    WriteLog(QStringLiteral("CMD_Click Start CMD(") + QString::number(index) +
             (dotTrace() ? QStringLiteral(").Enabled := ") : QStringLiteral(") Enabled := ")) +
             (button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!button->isEnabled()) return;
    // A command may run an event loop of its own; a second call for the same button then stops at
    // the check above.
    button->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    // The command may delete the button. The guard then turns null and the enabling at the end is
    // skipped.
    QPointer<PanelButton> guard(button);
    {
        // The inner block ends the hold on the window before the button is enabled again. A
        // std::exception is logged and goes no further, so that last step is still reached.
        UserRequestScope hold(this);
        try {
            runCommand(index);
        } catch (const std::exception& e) {
            logError(QStringLiteral("CMD_Click"), QString::fromLocal8Bit(e.what()));
        }
    }
    // This enables the button whatever the command did, so a command cannot leave its own button
    // disabled from within runCommand.
    if (guard) guard->setEnabled(true);
}

void MenuSettingsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // With the flag false, a showing does nothing more here and the WindowActivate event makes the
    // call to FirstActivation.
    if (!m_FirstActivated) return;
    // The activation that follows this showing is the same one.
    m_activatedByShow = true;
    if (FirstActivation(objectName(), m_FirstActivated)) firstActivation();
}

bool MenuSettingsDialog::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Uses up the mark set by showEvent, so one opening does not go through FirstActivation
        // twice; the next activation is handled normally.
        if (m_activatedByShow)
            m_activatedByShow = false;
        else if (FirstActivation(objectName(), m_FirstActivated))
            firstActivation();
    }
    return QDialog::event(e);
}

void MenuSettingsDialog::styleHeadings(Grid* grid, int rowHeight, int headingHeight) {
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->horizontalHeader()->setFixedHeight(headingHeight);
    grid->setHeaderPaint(GridHeaderPaint::Solid);
}

void MenuSettingsDialog::loadSkin(const QString& background) {
    const QString back = g_Shell.g_SkinFolder + background;
    if (FileExists(back)) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("picBack"));
        picture->setPixmap(QPixmap(back));
        picture->setGeometry(rect());
        // A new child is stacked above its older siblings, so without this the picture would cover
        // the close label and any buttons already made.
        picture->lower();
    }
    const QString wait = g_Shell.g_SkinFolder + QStringLiteral("/0106.gif");
    if (FileExists(wait)) {
        auto* movie = new QMovie(wait, QByteArray(), picWait);
        picWait->setMovie(movie);
        movie->start();
    }
    // The constructor only sizes the panel; it gets its place here. In a 600 by 400 window the 160
    // by 60 panel goes to 220, 170.
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
}

void MenuSettingsDialog::showWait(bool on) { ShowWaitSign(picWait, on); }

// The families are tried in the order listed, so the plain face is used only when neither
// ExtraBold name is found.
QFont MenuSettingsDialog::titleFont(double points) {
    // Debian's extra Nanum fonts hold the ExtraBold face; without them the bold regular one.
    QFont f;
    f.setFamilies({QStringLiteral("나눔고딕 ExtraBold"), QStringLiteral("NanumGothic ExtraBold"), QStringLiteral("나눔고딕")});
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}
