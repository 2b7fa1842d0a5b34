#pragma once
#include "shell/slip_output.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>

// State the main window's timers share with the order pollers. One instance, g_Timers;
// a test resets it with `g_Timers = MainTimerGlobals{}`.
struct MainTimerGlobals {
    // Pairs (new, all) of the latest poll: reservations, takeout, waiting list, delivery.
    std::array<qint32, 8> g_PollCounts{};
    // Previous reply of each background poll: reservation count, takeout poll, waiting
    // count, delivery poll. Only decides how a reply is logged.
    std::array<QString, 4> g_LastPollReply;
    QString g_LastCreditReply;
    // The boards' statistics open only after the start work rebuilt the analysis database.
    bool g_StatsReady = false;
};
extern MainTimerGlobals g_Timers;

// What the timers change on the main window. The window installs itself; tests record.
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
    // A notice that stays on screen without blocking anyone.
    virtual void showNotice(const QString& text) = 0;
};
MainWindowSurface* SetMainWindowSurface(MainWindowSurface* surface);
MainWindowSurface* MainSurface();

// "예약 (2/7)": the board's display name and the two counts.
QString BoardCountCaption(int board, qint32 newCount, qint32 allCount);
// Writes the counts of a board into g_PollCounts and onto its button (highlighted while
// there are new entries).
void ShowBoardCount(int board, qint32 newCount, qint32 allCount);
// "04.22 (월) 14:05".
QString ClockText(const QDateTime& now);

// One print job file of the print-job folder, from its name
// "yyMMdd_hhmmsszzz_slipkind_orderkind_orderno_extra".
struct SpoolJob {
    QString name;
    bool complete = false;  // the name has all six parts
    qint32 slipKind = -1;   // 0 kitchen order sheet, 1 bill
    qint32 orderKind = 0;
    QString orderNo;
    QString extra;
};
SpoolJob ParseSpoolJobName(const QString& fileName);

// The print timer's work: one job per tick, oldest name first. A job that printed is
// marked "OUT" and moved to "done"; it is never printed twice, also when the move
// fails. A job that failed to print stays queued and is tried again up to three times,
// ten seconds apart; then it goes to "done" with a failure line and staff see a notice.
class PrintSpoolRunner {
public:
    // Prints the job; false (and a message) when it did not reach its printers.
    using PrintJob = std::function<SlipResult(const SpoolJob&)>;
    // Whether jobs may be printed now (logged in, printer settings read).
    using Ready = std::function<bool()>;

    PrintSpoolRunner(PrintJob print, Ready ready);

    enum class Outcome { Busy, NotReady, NoJob, Printed, Retrying, GaveUp };
    // One tick (TimerPrn). Waits PauseMs after a job with DelayMs.
    Outcome Tick();

    bool busy() const { return m_PrnBusy; }
    QString folder() const;

    static constexpr int MaxRetries = 3;
    static constexpr qint64 RetryDelayMs = 10000;
    static constexpr qint64 PauseMs = 2000;

private:
    bool finish(const QString& name, const QString& line);
    void retryMoves(const QStringList& names);

    PrintJob m_print;
    Ready m_ready;
    bool m_PrnBusy = false;
    struct Failure {
        int count = 0;
        qint64 nextTryMs = 0;
    };
    QHash<QString, Failure> m_failures;
    // Jobs that are finished (printed or given up) but still in the folder because the
    // move failed, with whether their closing line was already written.
    QHash<QString, bool> m_finished;
};

// One tick of the main timer (Loop_Timer): reservation and waiting counts, the takeout and
// delivery polls, the message credit and the alarm. Returns at once while busyFlag is set.
void RunLoopTimerWork(bool& busyFlag);

// The print job of a spool file through the slip routines, with failures kept from boxes.
SlipResult PrintSpoolJob(const SpoolJob& job);

// The start work (once): the analysis database rebuilt from its template, the loaders,
// then g_StatsReady.
void RunStartWork();
