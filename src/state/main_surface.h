#pragma once
#include <QString>
#include <QStringList>

#include <array>

// What the areas tell the main window, and the counts the timers share with the boards
// and the pollers. The shell's main window implements the surface and installs itself;
// tests install a recorder.
struct MainTimerGlobals {
    // Pairs (new, all) of the latest poll: reservations, takeout, waiting list, delivery.
    std::array<qint32, 8> g_PollCounts{};
    // The boards' statistics open only after the start work rebuilt the analysis database.
    bool g_StatsReady = false;
};
extern MainTimerGlobals g_Timers;

class MainWindowSurface {
public:
    virtual ~MainWindowSurface() = default;
    // Caption and highlight of board button 0-3.
    virtual void setBoardCount(int board, const QString& caption, bool highlight) = 0;
    // The message credit onto the three credit labels.
    virtual void setCredit(qint32 credit) = 0;
    virtual bool alarmSwitchOn() const = 0;
    // Played without waiting; a missing file plays nothing.
    virtual void playAlarm(const QString& wavPath) = 0;
    // The notice line now reads text (empty: no notice); it blocks nobody.
    virtual void showNotice(const QString& text) = 0;
    // The start-up fill's progress; a maximum of 0 hides the bar.
    virtual void showFillProgress(int /*value*/, int /*maximum*/) {}
    // Enabled states of board buttons 0-3; they stay visible either way.
    virtual void setBoardButtonsEnabled(const std::array<bool, 4>& /*enabled*/) {}
};
MainWindowSurface* SetMainWindowSurface(MainWindowSurface* surface);
MainWindowSurface* MainSurface();
// A notice from background work: logged, and shown on the main window when there is one.
// The key names the condition it reports (the text itself when empty): the same notice
// again changes nothing while its condition holds, another text of the condition replaces
// it, and ClearNotice takes it away once the condition is over. The main window shows the
// newest notice whose condition still holds. A notice of something staff must act on (a
// slip given up on) stays until staff click it away (DismissShownNotice), or ClearNotice.
enum class NoticeEnd { WhenCleared, WhenDismissed };
void ShowNotice(const QString& text, const QString& key = QString(), NoticeEnd end = NoticeEnd::WhenCleared);
void ClearNotice(const QString& key);
// ClearNotice of every notice whose key begins with keyPrefix.
void ClearNoticesStartingWith(const QString& keyPrefix);
// From a worker thread both are applied by a queued call (so is ShowBoardCount below).
// Staff clicked the notice shown: it goes when it waits for that, and the next one shows.
// False when the notice shown (or none) is not one staff click away.
bool DismissShownNotice();
bool ShownNoticeDismissable();
// Staff read the whole notice that said text (in its box): it goes when it waits for that,
// also where a newer notice came meanwhile. False when no such notice waits for them.
bool DismissNotice(const QString& text);
// A notice that names orders: what happened, then on the line after it the orders. However
// many orders follow, the status line shows what happened first; the whole text is a click away.
QString OrdersNotice(const QString& what, const QStringList& orders);
// " (1101번, 1102번)" for the numbers of records staff are told of, the first ten of them and
// " 외 N건" after, N what `count` holds beyond the numbers named (every number not named when
// count is below zero); "" for no number.
QString NumbersNamed(const QStringList& numbers, int count = -1);

// "예약 (2/7)": the board's display name and the two counts.
QString BoardCountCaption(int board, qint32 newCount, qint32 allCount);
// Writes the counts of a board into g_PollCounts and onto its button (highlighted while
// there are new entries).
void ShowBoardCount(int board, qint32 newCount, qint32 allCount);
