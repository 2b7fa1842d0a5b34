// The main window's own work: load, first activation, top buttons, timers, switches,
// mini view, logout, exit and the slip outputs. The labels the login writes are made in
// frm_main_mdi.cpp.
#include "analysis/analysis_loaders.h"
#include "common/button_pictures.h"
#include "common/reset.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/ui/held_input.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/server_request.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "common/ui/widget_events.h"
#include "common/url_opener.h"
#include "common/ui/click_label.h"
#include "common/ui/fitted_text.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "orders/board/board_list_load.h"
#include "printing/printer_settings.h"
#include "shell/login.h"
#include "shell/main_window_logic.h"
#include "shell/program_end.h"
#include "shell/ui/credit_labels.h"
#include "shell/ui/frm_login.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QCloseEvent>
#include <QTimer>
#include <QUrl>

namespace {

frmMainMDI::ModalRunner& modalRunner() {
    static frmMainMDI::ModalRunner r;
    return r;
}
frmMainMDI::AlarmPlayer& alarmPlayer() {
    static frmMainMDI::AlarmPlayer p;
    return p;
}
const GlobalReset resetFrmMainMdiWork("main window seams", [] {
    modalRunner() = {};
    alarmPlayer() = {};
});

// A top button that no window registered (button 8) keeps this caption colour.
const QColor kNoWindowText(128, 0, 0);

QColor topButtonColour(int index) {
    const WindowEntry* e = WindowAt(index);
    return e ? e->colour : kNoWindowText;
}

BoardForm* loadedBoard(int index) {
    const WindowEntry* e = WindowAt(index);
    return e ? qobject_cast<BoardForm*>(e->loaded()) : nullptr;
}

BoardForm* openBoard(int index) {
    const WindowEntry* e = WindowAt(index);
    return e ? qobject_cast<BoardForm*>(e->open()) : nullptr;
}

// The switch pictures 12 to 15 of ImgBtn3: alarm on and off, refresh on and off.
QPixmap switchPicture(bool alarm, bool on) {
    QPixmap pm(50, 38);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = on ? QColor(0, 141, 238) : QColor(170, 170, 170);
    p.setPen(QPen(c, 3));
    if (alarm) {
        QPainterPath bell;
        bell.moveTo(15, 27);
        bell.cubicTo(18, 24, 17, 8, 25, 8);
        bell.cubicTo(33, 8, 32, 24, 35, 27);
        bell.closeSubpath();
        p.setBrush(on ? c : Qt::NoBrush);
        p.drawPath(bell);
        p.drawEllipse(QPointF(25, 30), 2.5, 2.5);
        if (!on) p.drawLine(13, 8, 37, 32);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(14, 8, 22, 22), 60 * 16, 280 * 16);
        p.setBrush(c);
        QPolygonF head;
        head << QPointF(31, 4) << QPointF(37, 11) << QPointF(28, 13);
        p.drawPolygon(head);
    }
    return pm;
}

ClickLabel* iconLabel(QWidget* bar, const char* name, const QRect& place, const QString& glyph) {
    auto* l = new ClickLabel(bar);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setText(glyph);
    QFont f = l->font();
    f.setPointSizeF(14);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64); background: transparent;"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// Double-clicks of a ClickLabel.
class DoubleClickWatcher : public QObject {
public:
    DoubleClickWatcher(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            HandOn(this, m_action);
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

void onDoubleClick(QWidget* w, std::function<void()> action) {
    w->installEventFilter(new DoubleClickWatcher(w, std::move(action)));
}

// The mini view's face without the skin's picture: the program's icon over the store's name,
// so the small window says what it is and restores at a click.
QPixmap MiniViewFace(const QString& storeName, const QSize& size) {
    QPixmap face(size);
    face.fill(Qt::white);
    QPainter p(&face);
    const int iconSide = 40;
    const QPixmap icon = QGuiApplication::windowIcon().pixmap(iconSide, iconSide);
    if (!icon.isNull()) p.drawPixmap((size.width() - iconSide) / 2, 8, icon);
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(64, 64, 64));
    const QRect caption(2, icon.isNull() ? 0 : 52, size.width() - 4, icon.isNull() ? size.height() : 22);
    p.drawText(caption, Qt::AlignCenter, QFontMetrics(font).elidedText(storeName, Qt::ElideRight, caption.width()));
    return face;
}

bool printerSettingsReady() {
    if (g_Shell.g_LoginID.isEmpty()) return false;
    // Link mode has no printer settings of its own until their window loads them.
    return g_Printer.g_Loaded || g_Shell.g_LinkTavok || g_Shell.g_LinkBooking;
}

}  // namespace

bool RefreshSwitchOn() {
    return MainMDILoaded() && MainMDI()->cmdRefresh && frmMainMDI::Tag(MainMDI()->cmdRefresh) == QStringLiteral("On");
}

QString frmMainMDI::Tag(const QWidget* w) { return w ? w->property("Tag").toString() : QString(); }
void frmMainMDI::SetTag(QWidget* w, const QString& tag) {
    if (w) w->setProperty("Tag", tag);
}
void frmMainMDI::SetModalRunner(ModalRunner runner) { modalRunner() = std::move(runner); }
void frmMainMDI::SetAlarmPlayer(AlarmPlayer player) { alarmPlayer() = std::move(player); }

void frmMainMDI::buildMainWindowParts() {
    int erl = 0;
    try {
        erl = 1;
        // Position: beside the POS program in link mode, else centred.
        if (g_Shell.g_LinkTavok || g_Shell.g_LinkBooking) {
            move(g_Link.g_LinkWindowPos[0], g_Link.g_LinkWindowPos[1]);
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move((s.width() - width()) / 2, (s.height() - height()) / 2);
        }
        setMinimumSize(0, 0);
        erl = 2;
        auto* central = centralWidget();
        m_childArea = new QWidget(central);
        m_childArea->setObjectName(QStringLiteral("childArea"));
        m_childArea->setGeometry(1, 71, 1022, 654);
        SetChildFormArea(m_childArea);

        erl = 3;
        // Top bar.
        BG[0]->setAutoFillBackground(true);
        lblMiniFace = new QLabel(BG[0]);
        lblMiniFace->setObjectName(QStringLiteral("lblMiniFace"));
        lblMiniFace->setGeometry(0, 0, MiniViewWidth, MiniViewHeight);
        lblMiniFace->setAttribute(Qt::WA_TransparentForMouseEvents);
        lblMiniFace->hide();
        lbMiniView = new QLabel(BG[0]);
        lbMiniView->setObjectName(QStringLiteral("lbMiniView"));
        lbMiniView->setGeometry(0, 0, 120, 120);
        lbMiniView->setStyleSheet(QStringLiteral("background: transparent;"));
        lbMiniView->installEventFilter(this);
        BG[0]->installEventFilter(this);
        BG[1]->installEventFilter(this);

        lblClock = new QLabel(BG[0]);
        lblClock->setObjectName(QStringLiteral("lblClock"));
        lblClock->setGeometry(577, 9, 122, 20);
        lblClock->setAlignment(Qt::AlignCenter);
        QFont clockFont(QStringLiteral("나눔고딕 ExtraBold"));
        clockFont.setPointSizeF(11.25);
        clockFont.setBold(true);
        lblClock->setFont(clockFont);
        lblClock->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64); background: transparent;"));

        for (int i = 0; i < 4; ++i) ImgBtn3[12 + i] = switchPicture(i < 2, i % 2 == 0);
        for (int n : {1, 2, 10, 11}) ImgBtn3[n] = QPixmap::fromImage(ButtonListPicture(n));
        cmdRefresh = iconLabel(BG[0], "cmdRefresh", QRect(719, 0, 50, 40), QString());
        cmdAlarm = iconLabel(BG[0], "cmdAlarm", QRect(770, 0, 50, 38), QString());
        lbl다운로드 = iconLabel(BG[0], "lbl다운로드", QRect(821, 0, 50, 40), QStringLiteral("⬇"));
        lblAS = iconLabel(BG[0], "lblAS", QRect(872, 0, 50, 40), QStringLiteral("☎"));
        lblMinimize = iconLabel(BG[0], "lblMinimize", QRect(923, 0, 50, 40), QStringLiteral("—"));
        lblTerminate = iconLabel(BG[0], "lblTerminate", QRect(974, 0, 50, 40), QStringLiteral("✕"));
        connect(cmdRefresh, &ClickLabel::clicked, this, [this] { cmdRefresh_Click(); });
        connect(cmdAlarm, &ClickLabel::clicked, this, [this] { cmdAlarm_Click(); });
        connect(lbl다운로드, &ClickLabel::clicked, this, [this] { lbl다운로드_Click(); });
        connect(lblAS, &ClickLabel::clicked, this, [this] { lblAS_Click(); });
        connect(lblMinimize, &ClickLabel::clicked, this, [this] { lblMinimize_Click(); });
        connect(lblTerminate, &ClickLabel::clicked, this, [this] { lblTerminate_Click(); });
        onDoubleClick(lblTerminate, [this] { lblTerminate_DblClick(); });
        onDoubleClick(lbMiniView, [this] { ToggleView(); });

        erl = 4;
        // Status bar.
        botStatus->setAutoFillBackground(true);
        botStatus->setStyleSheet(QStringLiteral("background: rgb(226, 230, 238);"));
        lbl문자내역 = iconLabel(botStatus, "lbl문자내역", QRect(341, 6, 86, 29), QStringLiteral("✉"));
        connect(lbl문자내역, &ClickLabel::clicked, this, [this] { lbl문자내역_Click(); });
        if (auto* logout = qobject_cast<ClickLabel*>(lbl로그아웃))
            connect(logout, &ClickLabel::clicked, this, [this] { lbl로그아웃_Click(); });
        lblNotice = new ClickLabel(botStatus);
        lblNotice->setObjectName(QStringLiteral("lblNotice"));
        connect(lblNotice, &ClickLabel::clicked, this, [this] { lblNotice_Click(); });
        lblNotice->setGeometry(230, 2, 110, 36);
        lblNotice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The whole notice under the pointer also while the POS program or a dialog is in front.
        setAttribute(Qt::WA_AlwaysShowToolTips);
        lblNotice->setTextFormat(Qt::PlainText);
        // Only the label itself: the tooltip that shows the whole notice keeps its own look.
        lblNotice->setStyleSheet(QStringLiteral("QLabel#lblNotice { color: rgb(200, 0, 0); background: transparent; }"));
        QFont noticeFont(QStringLiteral("나눔고딕"));
        noticeFont.setPointSizeF(8);
        lblNotice->setFont(noticeFont);
        prgAnalysis = new QProgressBar(botStatus);
        prgAnalysis->setObjectName(QStringLiteral("prgAnalysis"));
        // Right of the version, clear of the message-credit figures.
        prgAnalysis->setGeometry(912, 14, 104, 12);
        prgAnalysis->setTextVisible(false);
        prgAnalysis->hide();

        erl = 5;
        Func_ReadSkin();
        BG[0]->setGeometry(0, 0, 1024, 39);
        for (int i = 0; i < 4; ++i) TopCMD[i]->setText(g_Shell.g_TopButton[i]);
        for (int i = 0; i < 11; ++i) {
            QPushButton* b = TopCMD[i];
            connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { TopCMD_Click(i); }));
            connect(b, &QPushButton::pressed, this, HandedOn(this, [this, i] {
                if (TopCMD[i]->isEnabled()) paintTopButton(i, true);
            }));
            b->setFocusPolicy(Qt::NoFocus);
            b->setCursor(Qt::PointingHandCursor);
        }
        TopCMD_Set(-1);

        erl = 6;
        SetTag(cmdAlarm, QStringLiteral("On"));
        applySwitchPicture(cmdAlarm, 12);
        SetTag(cmdRefresh, QStringLiteral("On"));
        applySwitchPicture(cmdRefresh, 14);
        lbl현재작업->setText(QString());
        SetTag(lbl현재작업, QString());
        lbl상호->setText(QStringLiteral("누브 라온판"));
        lbl버전->setText(QStringLiteral("NuvO v") + g_Shell.g_VersionText);
        // The version text with its build number is wider than the label in the fonts here.
        QFont versionFont = lbl버전->font();
        while (QFontMetrics(versionFont).horizontalAdvance(lbl버전->text()) > lbl버전->width() - 4 &&
               versionFont.pointSizeF() > 7)
            versionFont.setPointSizeF(versionFont.pointSizeF() - 0.25);
        lbl버전->setFont(versionFont);

        erl = 7;
        m_spool = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, printerSettingsReady, LoadSpoolJobOrder);
        SetMainWindowSurface(this);
        SetEndWithoutQuestion([this] { exitSteps(); });
        BoardForm::SetRefreshSwitch(RefreshSwitchOn);
        // Failures met by background work land on the status bar, not in a box.
        SetNoticeHandler([this](const QString& text) { showNoticeText(text, false); });
        // The hand-offs the last run could not send before it ended go now, or staff are told.
        SendKeptLinkCommands();
        Loop_Timer = new QTimer(this);
        Loop_Timer->setInterval(10000);
        connect(Loop_Timer, &QTimer::timeout, this, [this] { Loop_Timer_Timer(); });
        TimerPrn = new QTimer(this);
        TimerPrn->setInterval(500);
        connect(TimerPrn, &QTimer::timeout, this, [this] { TimerPrn_Timer(); });
        Start_Timer = new QTimer(this);
        Start_Timer->setInterval(1000);
        connect(Start_Timer, &QTimer::timeout, this, [this] { Start_Timer_Timer(); });
        TimerClock = new QTimer(this);
        TimerClock->setInterval(500);
        connect(TimerClock, &QTimer::timeout, this, [this] { TimerClock_Timer(); });
        // The start-up copy waits for the first activation: it begins once the boards have
        // shown their first lists (not while the login's update box is open).
        for (QTimer* t : {Loop_Timer, TimerPrn, TimerClock}) t->start();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("frmMainMDI"), QStringLiteral("MDIForm_Load"), erl, 0, QString::fromLocal8Bit(e.what()));
    }
}

frmMainMDI::~frmMainMDI() {
    if (MainSurface() == this) SetMainWindowSurface(nullptr);
    SetNoticeHandler(nullptr);
    SetEndWithoutQuestion(nullptr);
}

bool frmMainMDI::Func_ReadSkin() {
    ImgIcon.clear();
    for (int i = 1; i <= 3; ++i) {
        const QString file = JoinPath(g_Shell.g_SkinFolder, QStringLiteral("06%1.gif").arg(i, 2, 10, QChar('0')));
        QPixmap pm;
        if (FileExists(file) && pm.load(file)) ImgIcon.append(pm);
    }
    QPalette pal = BG[0]->palette();
    if (!ImgIcon.isEmpty())
        pal.setBrush(QPalette::Window, QBrush(ImgIcon.at(0)));
    else
        pal.setColor(QPalette::Window, QColor(255, 255, 255));
    BG[0]->setPalette(pal);
    return true;
}

void frmMainMDI::applySwitchPicture(ClickLabel* sw, int picture) {
    if (sw) sw->setPixmap(ImgBtn3[picture]);
}

bool frmMainMDI::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, [this] { MDIForm_Activate(); });
    return QMainWindow::event(e);
}

void frmMainMDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Without a window manager a shown window is not activated until it is clicked, so
    // the first activation is asked for as soon as the window is shown.
    if (m_FirstActivated) QTimer::singleShot(0, this, [this] { MDIForm_Activate(); });
}

void frmMainMDI::MDIForm_Activate() {
    const QString head = QStringLiteral("  [frmMainMDI→MDIForm_Activate] ");
    if (!m_FirstActivated) {
        WriteLog(head + QStringLiteral("Quit"));
        return;
    }
    WriteLog(head + QStringLiteral("Enter"));
    m_FirstActivated = false;
    // Staff may log out while a board loads: what is left of the activation belonged to that
    // login. No board opens after it and the start-up work waits for the next login.
    const quint64 session = StoreSession();
    const auto over = [session] { return ProgramEnding() || StoreSession() != session; };
    for (int k = 0; k < 4; ++k) {
        // A signal may end the program while the boards load: the end is not held up.
        if (over()) break;
        if (!TopCMD[k]->isEnabled()) continue;
        TopCMD_Click(k);
        // Staff may switch boards while it loads, which deletes this one.
        QPointer<BoardForm> board = loadedBoard(k);
        // Each board enables its refresh timer as the last step of its first activation;
        // a board that never does is not waited for longer than this. Events are let through
        // at least once per board: building the four windows in one go would hold the
        // interface for all of them together.
        const qint64 until = TickCountMs() + 30000;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } while (board && !board->Timer_Refresh->isActive() && TickCountMs() < until && !over());
        if (board && !board->Timer_Refresh->isActive() && !over())
            WriteLog(head + QStringLiteral("Timer_Refresh 대기 시간 초과: ") + board->objectName());
    }
    if (over()) {
        if (!ProgramEnding()) WriteLog(head + QStringLiteral("로그아웃으로 중단"));
        return;
    }
    Loop_Timer_Timer();
    startCopyTimer();
}

void frmMainMDI::paintTopButton(int i, bool selected) {
    QPushButton* b = TopCMD[i];
    const bool highlight = b->property("Highlight").toBool();
    const QColor text = selected ? QColor(255, 255, 255) : topButtonColour(i);
    const QColor back = selected ? QColor(0, 141, 238) : QColor(255, 255, 255);
    const QString border = highlight ? QStringLiteral("2px solid rgb(255, 120, 0)") : QStringLiteral("1px solid rgb(200, 204, 212)");
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: %3; border-radius: 5px; "
                                    "font-family: '나눔고딕'; font-weight: bold; } "
                                    "QPushButton:disabled { color: rgb(170, 170, 170); background: rgb(240, 240, 240); }")
                         .arg(text.name(), back.name(), border));
}

bool frmMainMDI::TopCMD_Set(int k) {
    for (int i = 0; i < 11; ++i) paintTopButton(i, i == k);
    return true;
}

void frmMainMDI::showChild(ChildForm* form) {
    form->m_FirstActivated = true;
    form->show();
    form->raise();
    form->Form_Activate();
}

void frmMainMDI::runModal(QDialog* dialog) {
    CheckNoWidgetEventHandler(QStringLiteral("창 ") + dialog->objectName());
    if (modalRunner())
        modalRunner()(dialog);
    else
        dialog->exec();
}

void frmMainMDI::unloadBoardsExcept(int keep) {
    for (int i = 0; i < 4; ++i)
        if (i != keep)
            if (const WindowEntry* e = WindowAt(i)) e->unload();
}

void frmMainMDI::unloadChildForms() {
    for (const WindowEntry* e : RegisteredWindows())
        if (!e->modal) e->unload();
}

void frmMainMDI::TopCMD_Click(int Index) {
    if (Index < 0 || Index > 10) return;
    QPushButton* b = TopCMD[Index];
    int erl = 1;
    try {
        WriteLog(QStringLiteral("TopCMD_Click Start TopCMD(%1).Enabled := %2")
                     .arg(Index)
                     .arg(b->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
        erl = 2;
        if (!b->isEnabled() || b->text() == QStringLiteral("X")) return;
        erl = 3;
        b->setEnabled(false);
        WriteLog(QStringLiteral("TopCMD_Click NextStep"));
        erl = 5;
        auto openChild = [&](ChildForm* form) {
            lbl현재작업->setText(WindowAt(Index)->title);
            SetTag(lbl현재작업, QString::number(Index));
            TopCMD_Set(Index);
            showChild(form);
        };
        auto openModal = [&](ModalForm* form) {
            SetTransparency(this, 50);
            TopCMD_Set(Index);
            form->m_FirstActivated = true;
            runModal(form);
            // Closed, it is unloaded: the next opening starts from the window's own set-up.
            WindowAt(Index)->unload();
            TopCMD_Set(ToNumber(Tag(lbl현재작업)));
            SetTransparency(this, 0);
        };
        if (Index <= 3 && !g_Shell.g_LinkTavok) unloadBoardsExcept(Index);
        const WindowEntry* entry = WindowAt(Index);
        QWidget* window = entry ? entry->open() : nullptr;
        if (auto* child = qobject_cast<ChildForm*>(window))
            openChild(child);
        else if (auto* modal = qobject_cast<ModalForm*>(window))
            openModal(modal);
        else
            TopCMD_Set(ToNumber(Tag(lbl현재작업)));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("frmMainMDI"), QStringLiteral("TopCMD_Click"), erl, 0, QString::fromLocal8Bit(e.what()));
    }
    if (TopCMD[Index]) TopCMD[Index]->setEnabled(true);
}

// ---- Timers ----

void frmMainMDI::Loop_Timer_Timer() {
    RunLoopTimerWork(m_LoopBusy, this);
}

void frmMainMDI::TimerPrn_Timer() {
    if (m_spool) m_spool->TickInBackground(this);
}

void frmMainMDI::Start_Timer_Timer() {
    // The copy speaks for the store logged in: without one it waits for the next login.
    if (g_Shell.g_LoginID.isEmpty()) {
        Start_Timer->stop();
        return;
    }
    // A fill that a logout stopped may still be ending; the next tick starts the new one.
    if (AnalysisFillRunning()) return;
    // The copy's downloads and inserts would compete with the boards' first lists for the
    // server and the processor: it begins once they are shown (or the wait's bound passed).
    if (BoardLoadsPending() > 0 && TickCountMs() < m_copyWaitsUntil) return;
    BackgroundWork background;
    Start_Timer->stop();
    RunStartWorkOnce();
}

void frmMainMDI::startCopyTimer() {
    m_copyWaitsUntil = TickCountMs() + kCopyWaitsForBoardsMs;
    Start_Timer->start();
}

void frmMainMDI::RestartStartWorkIfNeeded() {
    if (PrepareStartWorkAgain(g_Shell.g_LoginID)) startCopyTimer();
}

void frmMainMDI::TimerClock_Timer() {
    BackgroundWork background;
    lblClock->setText(ClockText(WallNow()));
    const auto reload = [](int index) {
        // Asked for by the POS program, not by staff: the load's failures open no box.
        const BackgroundWork background;
        BoardForm* board = openBoard(index);
        if (!board) return;
        int none = 0;
        board->ForceNextLoad();
        board->Load_검색(none);
    };
    PollLinkChannelInBackground(m_LinkBusy, this, [reload] { reload(3); }, [reload] { reload(1); });
}

void frmMainMDI::cmdRefresh_Click() {
    if (Tag(cmdRefresh) == QStringLiteral("On")) {
        SetTag(cmdRefresh, QString());
        applySwitchPicture(cmdRefresh, 15);
        return;
    }
    SetTag(cmdRefresh, QStringLiteral("On"));
    applySwitchPicture(cmdRefresh, 14);
    auto restartAndRun = [](BoardForm* board) {
        board->Timer_Refresh->stop();
        board->Timer_Refresh->start();
        board->Timer_Refresh_Timer();
    };
    auto shown = [](int index) {
        BoardForm* board = loadedBoard(index);
        return board && !board->isHidden() ? board : nullptr;
    };
    // The takeout board keeps its own throttle: it is not reloaded here.
    if (BoardForm* b = shown(0)) {
        restartAndRun(b);
    } else if (shown(1)) {
    } else if (BoardForm* w = shown(2)) {
        restartAndRun(w);
    }
}

void frmMainMDI::cmdAlarm_Click() {
    const bool on = Tag(cmdAlarm) != QStringLiteral("On");
    SetTag(cmdAlarm, on ? QStringLiteral("On") : QString());
    applySwitchPicture(cmdAlarm, on ? 12 : 13);
}

void frmMainMDI::setBoardCount(int board, const QString& caption, bool highlight) {
    QPushButton* b = TopCMD[board];
    // Every refresh reports its counts; a button is styled again only when they changed.
    if (b->text() == caption && b->property("Highlight").toBool() == highlight) return;
    b->setText(caption);
    b->setProperty("Highlight", highlight);
    paintTopButton(board, ToNumber(Tag(lbl현재작업)) == board && !Tag(lbl현재작업).isEmpty());
}

void frmMainMDI::setCredit(qint32 credit) { ShowCreditLabels(this, credit); }

bool frmMainMDI::alarmSwitchOn() const { return Tag(cmdAlarm) == QStringLiteral("On"); }

void frmMainMDI::playAlarm(const QString& wavPath) {
    if (alarmPlayer()) {
        alarmPlayer()(wavPath);
        return;
    }
    if (!FileExists(wavPath)) return;
    if (!m_alarm) m_alarm = new QSoundEffect(this);
    m_alarm->setSource(QUrl::fromLocalFile(wavPath));
    m_alarm->play();
}

void frmMainMDI::showFillProgress(int value, int maximum) {
    if (maximum <= 0) {
        prgAnalysis->hide();
        return;
    }
    prgAnalysis->setRange(0, maximum);
    prgAnalysis->setValue(value);
    prgAnalysis->show();
}

void frmMainMDI::setBoardButtonsEnabled(const std::array<bool, 4>& enabled) {
    for (int i = 0; i < 4; ++i) TopCMD[i]->setEnabled(enabled[static_cast<size_t>(i)]);
}

void frmMainMDI::showNotice(const QString& text) { showNoticeText(text, true); }

void frmMainMDI::showNoticeText(const QString& text, bool held) {
    // A notice that is not the held one may cover it for a while: a click then must not
    // take away a held notice staff cannot see.
    m_noticeShownIsHeld = held;
    // The label holds two or three lines of a notice, what failed first; the pointer over it
    // shows the whole text, which the log holds as well.
    const QStringList printers(g_Printer.g_PrinterName.begin(), g_Printer.g_PrinterName.end());
    lblNotice->setText(FitTextToBox(StatusLineNotice(text, printers), lblNotice->font(), lblNotice->contentsRect().size(),
                                    &m_noticeCut));
    m_noticeText = text;
    lblNotice->setToolTip(text);
    lblNotice->setCursor(m_noticeCut || (held && ShownNoticeDismissable()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void frmMainMDI::lblNotice_Click() {
    const QString text = m_noticeText;
    const bool waitsForStaff = m_noticeShownIsHeld && ShownNoticeDismissable();
    // The box shows the notice in its own order, what happened first, as the log has it.
    if (m_noticeCut) MsgBox(text, MsgIcon::Information);
    // Read now; a notice that came while the box was up stays for its own click.
    if (waitsForStaff) DismissNotice(text);
}

// ---- Status bar and top-bar commands ----

void frmMainMDI::lbl문자내역_Click() {
    SetTransparency(this, 50);
    const QString kept = lbl현재작업->text();
    lbl현재작업->setText(QStringLiteral("[ 문자내역 ]"));
    if (const WindowEntry* e = WindowNamed(QStringLiteral("문자내역"))) {
        if (auto* history = qobject_cast<ModalForm*>(e->open())) {
            history->m_FirstActivated = true;
            runModal(history);
        }
        // Closed, it is unloaded: the next opening starts from the window's own set-up.
        e->unload();
    }
    lbl현재작업->setText(kept);
    SetTransparency(this, 0);
}

void frmMainMDI::lbl로그아웃_Click() {
    if (!lbl로그아웃->isEnabled()) return;
    if (lbl로그아웃->text() == QStringLiteral("로그아웃")) {
        if (MsgBox(QStringLiteral("로그아웃 하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        // The store's work ends before anything else: from here on no request of its login
        // is sent, a reply that comes for one is dropped, and the lanes' jobs for it end
        // their waits (a slip whose load is cut stays queued for the next login).
        EndStoreSession();
        // The start-up copy not begun yet runs for the next login's store (RestartStartWorkIfNeeded).
        Start_Timer->stop();
        StopAnalysisFill();
        unloadChildForms();
        FlushLogs();
        g_Shell.g_LoginID.clear();
        g_Shell.g_LoginPW.clear();
        g_Shell.g_StoreName.clear();
        lbl상호->setText(QString());
        lbl로그아웃->setText(QStringLiteral("로그인"));
        lbl로그아웃->setStyleSheet(QStringLiteral("color: rgb(170, 170, 170); background: transparent;"));
        return;
    }
    frmLogin* login = LoginWindow();
    login->m_ReLogin = true;
    login->m_FirstActivated = true;
    runModal(login);
}

// A close from outside (the window system) is the exit with its question: the program
// does not end by its last window going away.
void frmMainMDI::closeEvent(QCloseEvent* e) {
    // The exit already runs: it ends once the POS program's commands went.
    if (m_waitingForPos && !ProgramEnding()) {
        e->ignore();
        return;
    }
    if (ProgramEnding()) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    lblTerminate_DblClick();
}

void frmMainMDI::lblTerminate_Click() {
    if (!LinkCloseButton()) lblTerminate_DblClick();
}

void frmMainMDI::lblTerminate_DblClick() {
    if (MsgBox(QStringLiteral("종료 하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
    exitSteps();
}

// The exit after its question, also where a termination signal ends the program.
void frmMainMDI::exitSteps() {
    // A second request while the exit waits for the POS program's commands ends at once; what
    // did not go is kept for the next start.
    if (m_waitingForPos) {
        hide();
        EndProgram(0);
        return;
    }
    QuitBegins();
    // What staff pressed while a window waited is not sent once the quit began; the log says
    // which presses those were.
    if (const QStringList held = HeldInput::setAsideAllPresses(); !held.isEmpty()) WriteLog(HeldAtQuitText(held));
    const ShellGlobals& s = g_Shell;
    if (!s.g_LoginID.isEmpty() && !s.g_LoginPW.isEmpty() && !s.g_StoreName.isEmpty())
        WriteRememberedLoginValue(
            RememberedLoginAtExit(ReadRememberedLoginValue(), s.g_LoginID, s.g_LoginPW, s.g_LoginSep));
    StopAnalysisFill();
    // A signal may come while a modal window waits further down the stack: its windows are
    // not pulled from under it; the end closes its loop.
    if (!QApplication::activeModalWidget()) unloadChildForms();
    for (QTimer* t : {Loop_Timer, TimerPrn, Start_Timer, TimerClock})
        if (t) t->stop();
    if (LinkQuitWaitMs() > 0) {
        // The hand-offs queued for the POS program go in their turns while staff read why the
        // window stays a moment; nothing else takes input meanwhile.
        m_waitingForPos = true;
        ShowNotice(kSendingToPosText, kSendingToPosText);
        if (centralWidget()) centralWidget()->setEnabled(false);
    }
    QPointer<frmMainMDI> self(this);
    EndAfterLinkCommands(this, [self] {
        ClearNotice(kSendingToPosText);
        if (!self) return;
        self->hide();
        if (!ProgramEnding()) EndProgram(0);
    });
}

void frmMainMDI::lblMinimize_Click() {
    if (!g_Shell.g_LinkTavok) ToggleView();
}

void frmMainMDI::lblAS_Click() { OpenUrl(QUrl(g_Shell.g_ServerURL + QStringLiteral("/aa"))); }

void frmMainMDI::lbl다운로드_Click() {
    OpenUrl(QUrl(NewestProgramDownloadURL()));
}

void frmMainMDI::ToggleView() {
    const QRect frame = geometry();
    if (!IsMiniView(frame)) {
        const QRect mini = EnterMiniView(frame);
        setGeometry(mini);
        QPainterPath path;
        path.addRoundedRect(QRectF(1, 1, MiniViewWidth - 1, MiniViewHeight - 1), 10, 10);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
        SetTopMost(this);
        // The top bar, grown, covers the button bar below it.
        BG[0]->setGeometry(0, 0, 1024, 81);
        BG[0]->raise();
        if (ImgIcon.size() >= 3) {
            QPalette pal = BG[0]->palette();
            pal.setBrush(QPalette::Window, QBrush(ImgIcon.at(2)));
            BG[0]->setPalette(pal);
        } else {
            lblMiniFace->setPixmap(MiniViewFace(lbl상호->text(), lblMiniFace->size()));
            lblMiniFace->show();
        }
    } else {
        lblMiniFace->hide();
        const QRect full = LeaveMiniView(frame);
        clearMask();
        setGeometry(full);
        SetNoTopMost(this);
        BG[0]->setGeometry(0, 0, 1024, 39);
        if (!ImgIcon.isEmpty()) {
            QPalette pal = BG[0]->palette();
            pal.setBrush(QPalette::Window, QBrush(ImgIcon.at(0)));
            BG[0]->setPalette(pal);
        }
    }
}

bool frmMainMDI::eventFilter(QObject* watched, QEvent* e) {
    const bool bar = watched == BG[0] || watched == BG[1];
    const bool mini = watched == lbMiniView;
    if (!bar && !mini) return QMainWindow::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            if (g_Shell.g_LinkTavok) return mini;
            auto* me = static_cast<QMouseEvent*>(e);
            // A press on one of the bar's own controls (a button, an icon) is theirs.
            if (bar && static_cast<QWidget*>(watched)->childAt(me->position().toPoint())) return false;
            m_dragging = true;
            m_dragFromMiniView = mini;
            m_dragStart = me->globalPosition().toPoint();
            m_dragWindowStart = pos();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) move(m_dragWindowStart + static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_dragStart);
            return m_dragging;
        case QEvent::MouseButtonRelease:
            if (!m_dragging) return false;
            m_dragging = false;
            if (m_dragFromMiniView && pos() == m_dragWindowStart) HandOn(this, [this] { ToggleView(); });
            return true;
        default:
            return false;
    }
}
