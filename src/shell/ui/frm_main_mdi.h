#pragma once
#include "printing/print_spool.h"
#include "shell/main_timers.h"

#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>

class ChildForm;
class ClickLabel;
class QDialog;
class QLabel;
class QProgressBar;
class QSoundEffect;
class QTimer;
class QPushButton;
class QWidget;

// The program's frame window. This holds what the login writes: the status-bar labels
// and the enabled states of the top buttons, and the bars, switches, timers and commands
// of the window itself (frm_main_mdi_work.cpp).
class frmMainMDI : public QMainWindow, public MainWindowSurface {
    Q_OBJECT
public:
    explicit frmMainMDI(QWidget* parent = nullptr);
    ~frmMainMDI() override;

    bool m_FirstActivated = false;

    QWidget* BG[2] = {nullptr, nullptr};  // top bar, button bar
    QWidget* botStatus = nullptr;         // status bar

    QLabel* lbl상호 = nullptr;      // store name
    QLabel* lbl로그아웃 = nullptr;  // login / logout
    QLabel* lbl현재작업 = nullptr;  // title of the window last opened from the button bar (never shown)
    QLabel* lbl버전 = nullptr;
    std::array<QLabel*, 3> lbl남은문자{};  // message-credit counts
    // 0-3 open the boards (reservation, takeout, waiting list, delivery).
    std::array<QPushButton*, 11> TopCMD{};

    // ---- Top bar: the mini-view area, clock, switches and the four icons ----
    QLabel* lbMiniView = nullptr;
    // The mini view's face where the skin has no mini-view picture: the program's icon and
    // the store's name.
    QLabel* lblMiniFace = nullptr;
    QLabel* lblClock = nullptr;
    ClickLabel* cmdRefresh = nullptr;  // tag "On": the boards' refresh timers reload
    ClickLabel* cmdAlarm = nullptr;    // tag "On": new entries sound the alarm
    ClickLabel* lbl다운로드 = nullptr;
    ClickLabel* lblAS = nullptr;
    ClickLabel* lblMinimize = nullptr;
    ClickLabel* lblTerminate = nullptr;
    ClickLabel* lbl문자내역 = nullptr;
    // A notice from background work (a slip that did not print); it never blocks. A click
    // takes away a notice that waits for staff (a slip given up on).
    ClickLabel* lblNotice = nullptr;
    // The start-up fill of the analysis database while it runs; hidden otherwise.
    QProgressBar* prgAnalysis = nullptr;
    QWidget* m_childArea = nullptr;  // the child windows, 1 022 x 654 each

    QTimer* Loop_Timer = nullptr;   // 10 s: counts, pollers, credit, alarm
    QTimer* TimerPrn = nullptr;     // 500 ms: one print job
    QTimer* Start_Timer = nullptr;  // 1 s, once the first activation opened the boards: analysis database
    QTimer* TimerClock = nullptr;   // 500 ms: clock and the POS program's channel
    BusyFlag m_LoopBusy;
    BusyFlag m_LinkBusy;  // the clock tick's look at the link channel, until its acknowledgement

    QList<QPixmap> ImgIcon;       // skin pictures 0601-0603 that exist
    std::array<QPixmap, 16> ImgBtn3;  // button pictures 1, 2, 10, 11 and switch pictures 12-15

    void MDIForm_Activate();
    bool Func_ReadSkin();
    void TopCMD_Click(int Index);
    bool TopCMD_Set(int k);
    void Loop_Timer_Timer();
    void TimerPrn_Timer();
    void Start_Timer_Timer();
    void TimerClock_Timer();
    void cmdRefresh_Click();
    void cmdAlarm_Click();
    void lbl문자내역_Click();
    void lbl로그아웃_Click();
    void lblTerminate_Click();
    // The notice line: where it shows the notice cut, a box shows its whole text; a notice that
    // waits for staff to click it goes once they have read it.
    void lblNotice_Click();
    void lblTerminate_DblClick();
    void lblMinimize_Click();
    // After a login in the running program: the fill runs when a logout came before it began,
    // and again when it was stopped or made for another store.
    void RestartStartWorkIfNeeded();
    void lblAS_Click();
    void lbl다운로드_Click();
    // Full view <-> mini view.
    void ToggleView();

    // MainWindowSurface
    void setBoardCount(int board, const QString& caption, bool highlight) override;
    void setCredit(qint32 credit) override;
    bool alarmSwitchOn() const override;
    void playAlarm(const QString& wavPath) override;
    void showNotice(const QString& text) override;
    void showFillProgress(int value, int maximum) override;
    void setBoardButtonsEnabled(const std::array<bool, 4>& enabled) override;

    // The text tag of a control (the switches and lbl현재작업 keep their state in it).
    static QString Tag(const QWidget* w);
    static void SetTag(QWidget* w, const QString& tag);

    // How modal windows are shown; tests answer them instead (nullptr: exec()).
    using ModalRunner = std::function<void(QDialog*)>;
    static void SetModalRunner(ModalRunner runner);
    // How the alarm is played; tests record it (nullptr: the sound effect).
    using AlarmPlayer = std::function<void(const QString& wavPath)>;
    static void SetAlarmPlayer(AlarmPlayer player);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMainWindowParts();
    // The start-up copy waits for the boards' first lists at most this long.
    static constexpr qint64 kCopyWaitsForBoardsMs = 30000;
    qint64 m_copyWaitsUntil = 0;
    // Starts Start_Timer with a new bound of the wait for the boards.
    void startCopyTimer();
    void showChild(ChildForm* form);
    void runModal(QDialog* dialog);
    void unloadBoardsExcept(int keep);
    void unloadChildForms();
    void exitSteps();
    // The exit waits, with its window shown, for the commands queued for the POS program.
    bool m_waitingForPos = false;
    void applySwitchPicture(ClickLabel* sw, int picture);
    void paintTopButton(int i, bool selected);
    // held: the text is the newest held notice (showNotice), not one of the notice handler.
    void showNoticeText(const QString& text, bool held);
    bool m_noticeShownIsHeld = false;
    QString m_noticeText;     // the whole notice the line shows
    bool m_noticeCut = false; // the line shows only part of it

    std::shared_ptr<PrintSpoolRunner> m_spool;
    QSoundEffect* m_alarm = nullptr;
    // Dragging by the bars and the mini-view area.
    QPoint m_dragStart;
    QPoint m_dragWindowStart;
    bool m_dragging = false;
    bool m_dragFromMiniView = false;
};

// The one main window, loaded (not shown) on first use.
frmMainMDI* MainMDI();
// True when the main window is loaded.
bool MainMDILoaded();
// Unloads it (logout and exit unload it; tests start from a fresh one).
void UnloadMainMDI();
