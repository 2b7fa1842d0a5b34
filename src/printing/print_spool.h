#pragma once
#include "common/busy.h"
#include "printing/slip_order.h"
#include "printing/slip_port.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackgroundLane;
class QObject;

// One print job file of the print-job folder, from its name
// "yyMMdd_HHmmss.zzz_slipkind_orderkind_orderno_extra".
struct SpoolJob {
    QString name;
    bool complete = false;  // the name has all six parts and an order number of digits
    qint32 slipKind = -1;   // 0 kitchen order sheet, 1 bill
    qint32 orderKind = 0;
    QString orderNo;
    QString extra;
};
SpoolJob ParseSpoolJobName(const QString& fileName);
// Whether a file of the print-job folder is a job: its name begins with the day ("yyMMdd_")
// and has the six parts, and it is no job file still being written (SpoolJobDraftSuffix). Any other file there (the record's folder name as a file, a note
// left by hand) is no job and is left alone.
bool IsSpoolJobName(const QString& fileName);

// Queues a slip that staff asked for (the boards' 전표출력 and 계산서): writes the job file
// "yyMMdd_HHmmss.zzz_kind_type_number_extra" into the print-job folder, holding "IN " + its
// time stamp and CR LF, and the line that marks it as staff's (StaffJobMark), so it never
// stands in for the pollers' slip. The order number is reduced
// to its digits (SlipOrderNumber); one that is not all digits is logged and nothing is
// written. The extra is made safe for a file name (no "/", "\", control characters or
// "..") and cut so the name fits in 255 bytes. False when no job file was written.
bool PRN_출력표시(int slipKind, int orderType, const QString& orderNo, const QString& extra);

// The name PRN_출력표시 gives the job of a slip queued at `when`; empty (and logged under
// the routine's name) when the order number is not all digits.
QString SlipJobName(const QString& routine, int slipKind, int orderType, const QString& orderNo, const QString& extra,
                    const QDateTime& when);
// Writes the job file of that name into the print-job folder, holding "IN " + the stamp
// its name begins with (and the staff mark for a staff print), on the disk when it returns.
// A failure is logged as PRN_출력표시's; no half-written file stays.
// A job is made for the store logged in (its login, `store`; "" for none): the file says so
// in a line of its own (JobStoreLine), and only that store's login prints it.
enum class JobQueuedBy { Poller, Staff };
bool WriteSlipJobFile(const QString& name, JobQueuedBy by, const QString& store);
// The pollers' job files of one poll, made durable together: each is written aside under its
// name + SpoolJobDraftSuffix, not synced (the print-once database holds its name with its mark,
// and a job missing after a power cut is written again from there), then put under its name
// once the poll's record lines are on the disk; one sync of the folder covers the names.
inline constexpr char SpoolJobDraftSuffix[] = ".tmp";
bool WriteSlipJobDraft(const QString& name, const QString& store);
bool PublishSlipJobDraft(const QString& name);
void RemoveSlipJobDraft(const QString& name);
bool SyncSlipJobFolder();
// At start, before any poll: the job files a stop left half made are removed (their slips'
// marks give them their files again, RestoreQueuedSlipJobs).
void RemoveSlipJobDrafts();

// The line of a job file that names the store it was made for: "STORE " + its login. A job
// file without one (an earlier version's) belongs to the first store the spool works for.
QString JobStoreLine(const QString& store);
// The store a job file names; nullopt when it names none (or cannot be read).
std::optional<QString> SpoolJobStore(const QString& jobPath);

// "포장 10234번 주문서": the order and the slip a job prints, as staff name them.
QString SlipJobTitle(const SpoolJob& job);
// The slip a job prints, whoever queued it: "kind|type|number". Every job of one slip has it.
QString SlipJobKey(int slipKind, int orderType, const QString& orderNo);
QString SlipJobKey(const SpoolJob& job);

// The extra field of a job name as PRN_출력표시 writes it, at most maxBytes in UTF-8.
QString SafeJobExtra(const QString& extra, int maxBytes);

// "전표 12건이 출력을 기다리고 있습니다. …": the notice of the jobs waiting for the server,
// its count first so that the status line's small field shows it, then what they wait for: their
// orders' loads, or the catalogue their lines route by (a kitchen sheet's), or both.
QString SlipsWaitingNotice(int forOrders, int forCatalogue = 0);

// "전표 5건은 다른 매장(demo01)의 주문이라 출력하지 않고 둡니다. …": the notice of the jobs made
// for other stores than the one logged in, its count first, then those stores' logins.
QString SlipsOfOtherStoresNotice(int jobs, const QStringList& stores);

// The print timer's work: one job per tick. A new job, or one due again after a printer
// failed, goes first, oldest name first; only when there is none does a job waiting for the
// server get its next try, the one tried longest ago first. Once a load of an order failed
// or stalled, that order's other jobs wait with it (they are tried once one of its loads
// went through, or its job tried was given up on), so a stalled order costs each pass at
// most one load and healthy orders' jobs go first. A job that printed is
// marked "OUT" and moved to "done"; it is never printed twice, also when the move
// fails. A job that failed to print stays queued and is tried again up to three times,
// ten seconds apart; then it goes to "done" with a failure line, and staff see a notice
// naming the order, the slip and the reason for each printer that failed, until they
// click it away. A job whose order could not be loaded waits for the server instead: it
// uses none of those tries, is tried again ten seconds later, and is given up the same way
// only once its order's loads have failed for LoadWaitLimitMs (a kitchen sheet without a
// whole catalogue waits the same way); while jobs wait, one notice says how many wait for the
// server and for what. A job whose whole order makes no document is done with a line saying why.
//
// With a loader, no pass waits on a server: each pass starts the loads of the orders whose
// jobs are due and have no load under way, side by side on lanes of their own, the orders of
// those jobs in the order above, and prints the jobs of every order whose load came back
// since, in the same order, on the spool's own thread. Loads of orders not known to fail or
// stall may run MaxLoads at once, and one of those always stays free for them; a load still
// under way StallPasses passes after it began counts as stalling and leaves its place to
// the next order, so however many orders stall, a new order's load starts within a few
// passes and its documents print in the pass after it came. A stalled order holds one load
// at most. Without a loader each job's print loads its order itself, one job a pass. A runner's first tick names again the slips given up on that day and not printed since, and
// a print of a slip takes away the notices of its jobs given up on before.
//
// A job is done only under the login of the store it was made for (the account its pass speaks
// for): a job of another store is neither loaded nor tried, counts in no notice of jobs waiting
// for the server, is never given up, and the time its order's loads have failed stands still
// until its store logs in again. Such jobs are named once for each login under which they wait,
// in the log and in a notice that stays while they wait; they print at their store's next login.
// A job file that names no store (an earlier version's) is taken for the store logged in at the
// first pass that meets it, and says so from then on.
class PrintSpoolRunner : public std::enable_shared_from_this<PrintSpoolRunner> {
public:
    // Prints the job; false (and a message) when it did not reach its printers.
    using PrintJob = std::function<SlipResult(const SpoolJob&)>;
    // Whether jobs may be printed now (logged in, printer settings read).
    using Ready = std::function<bool()>;

    // The order of a job as the server gives it (Request_SlipOrder); runs on a load lane.
    using LoadOrder = std::function<SlipOrder(const SpoolJob&)>;

    PrintSpoolRunner(PrintJob print, Ready ready, LoadOrder load = {});

    // Stopped: the program ends; the job stays as it is for the next start. Waiting: the
    // job's order could not be loaded. Loading: nothing was done but loads are under way.
    enum class Outcome { Busy, NotReady, NoJob, Printed, Retrying, Waiting, GaveUp, Stopped, Loading };
    // One tick on the calling thread. Waits PauseMs after a job with DelayMs.
    Outcome Tick();
    // One tick of the print timer (TimerPrn), handed to the spool's lane: readiness and a
    // copy of the slip settings are read here, on the interface thread; the job files, the
    // order's load, the print-once records and the serial ports are worked on the lane,
    // and the notices reach the interface thread by queued calls. The runner stays busy
    // until the tick's end reached the interface thread: a tick meanwhile is skipped.
    // False when nothing was handed over (busy, or not ready). The runner must be owned by
    // a shared_ptr; nothing is applied once the context is gone. While a kitchen sheet waits
    // for a whole catalogue, or once one printed by a catalogue that holds a record without a
    // usable name and until a load names it, a tick asks for one in the background every
    // RetryDelayMs.
    bool TickInBackground(QObject* context);

    bool busy() const { return m_PrnBusy.isSet(); }
    QString folder() const;

    static constexpr int MaxRetries = 3;
    static constexpr qint64 RetryDelayMs = 10000;
    static constexpr qint64 PauseMs = 2000;
    static constexpr qint64 LoadWaitLimitMs = 30 * 60 * 1000;
    // The longest one exchange of a job's order load may take, however slowly its reply comes.
    static constexpr qint64 LoadLimitMs = 15000;
    // For every runner (tests shorten it).
    static void SetLoadLimitMs(int ms);
    static int CurrentLoadLimitMs();
    // How long a job's loads may fail before it is given up (tests shorten it).
    void setLoadWaitLimitMs(qint64 ms) { m_loadWaitLimitMs = ms; }

    static constexpr int MaxLoads = 4;
    static constexpr int StallPasses = 4;
    // Loads under way at once, stalling ones included, one lane each. Stalling loads take new
    // places at most MaxLoads every StallPasses passes and end at the load limit, so this many
    // are never reached while passes come every half second.
    static constexpr int MaxLoadLanes = 40;
    // The order of a job as the loads know it ("type|number").
    static QString OrderKey(int orderKind, const QString& orderNo);
    // A load of the order was started and has not been taken back by a pass yet.
    bool loadUnderWay(const QString& order) const { return m_loadsUnderWay.contains(order); }
    // A load of the order came back and waits for the next pass (any thread may ask).
    bool loadCame(const QString& order) const;

private:
    Outcome runOnce();
    // One job tried now; order: its order's load of this pass, or null for the job's own.
    Outcome tryJob(const QString& name, const QHash<QString, QString>& orderOf, const SlipOrder* order);
    // Takes the loads that came back; starts those of the jobs due (in that order).
    void takeLoads();
    void startLoads(const QStringList& due, const QHash<QString, QString>& orderOf);
    // orderWaits: the order's other jobs wait with it (its load failed); otherwise only this job waits.
    Outcome waitForServer(const QString& name, const SpoolJob& job, const QString& reason, qint64 nowMs,
                          const QString& stamp, bool orderWaits);
    void giveUp(const QString& name, const SpoolJob& job, const QString& reason, const QString& stamp);
    // The jobs of names made for another store than the one the pass speaks for, taken out of
    // names: their waits stand still, and they are named once for each login.
    void setAsideOtherStores(QStringList& names, qint64 nowMs);
    // The waits for the server of the jobs of other stores, and of all after a logout, stand
    // still; those of own jobs go on from where they stood.
    void holdWaits(const QSet<QString>& others, const QStringList& own, const QSet<QString>& ownOrders, qint64 nowMs);
    // The store the job was made for ("" for none, with none logged in either).
    QString jobStore(const QString& name, const QString& login);
    void nameOtherStores(const QStringList& others, const QString& login);
    // names: the jobs listed this tick; orderOf: the order of each.
    void showWaitingNotice(const QStringList& names, const QHash<QString, QString>& orderOf);
    void noticeGivenUpToday();
    bool finish(const QString& name, const QString& line);
    void retryMoves(const QStringList& names);

    PrintJob m_print;
    Ready m_ready;
    LoadOrder m_load;
    std::vector<BackgroundLane*> m_loadLanes;
    // What the load lanes hand back, taken by the spool's thread at each pass.
    struct LoadBox;
    std::shared_ptr<LoadBox> m_box;
    // The orders with a load under way, with the pass it began.
    QHash<QString, int> m_loadsUnderWay;
    QHash<QString, SlipOrder> m_loaded;
    int m_pass = 0;
    BusyFlag m_PrnBusy;
    struct Failure {
        int count = 0;
        qint64 nextTryMs = 0;
        qint64 triedMs = 0;  // when its last try ended
    };
    QHash<QString, Failure> m_failures;
    // Jobs that are finished (printed or given up) but still in the folder because the
    // move failed, with whether their closing line was already written.
    QHash<QString, bool> m_finished;
    bool m_givenUpNamed = false;
    // Jobs whose order could not be loaded, with the moment of their order's first failed
    // load in a row.
    QHash<QString, qint64> m_waitingSince;
    // The orders whose last load failed or stalled ("type|number"), with that moment.
    QHash<QString, qint64> m_ordersWaiting;
    // The jobs among those waiting whose orders loaded: they wait for the catalogue alone.
    QSet<QString> m_catalogueWaits;
    // Among them, those waiting for a line's name, which the line's own notice tells.
    QSet<QString> m_nameWaits;
    QString m_waitingShown;  // the waiting notice shown, "" for none
    qint64 m_loadWaitLimitMs = LoadWaitLimitMs;
    // The store each job listed was made for, read once from its file.
    QHash<QString, QString> m_storeOf;
    // Of the jobs and orders waiting for the server whose store is not logged in: how long their
    // loads had failed when it logged out. Their waits go on from there at its next login.
    QHash<QString, qint64> m_heldWaits;
    QHash<QString, qint64> m_heldOrderWaits;
    // The store session of the last pass, and when it ran.
    quint64 m_session = 0;
    qint64 m_lastPassMs = 0;
    // The login under which other stores' jobs were last named, and the jobs named then.
    QString m_othersLogin;
    QSet<QString> m_othersNamed;
    // The jobs given up on whose notices are up, by their slip.
    QHash<QString, QStringList> m_givenUpBySlip;
    // A sheet waits for a whole catalogue, or printed by one with a nameless record (set on the
    // lane): the interface thread's ticks ask for one in the background, at most once per
    // RetryDelayMs.
    std::atomic<bool> m_catalogueWanted{false};
    qint64 m_catalogueAskedMs = 0;
    bool m_catalogueAsked = false;
};

// A job's order as the server gives it, traced under its slip routine's name: the program's
// spool loader.
SlipOrder LoadSpoolJobOrder(const SpoolJob& job);

// The print job of a spool file through the slip routines, with failures kept from boxes.
// Each output is recorded in the job file as "PRINTED " + its key as soon as its bytes
// have left for the printer, before the print delay; a later try, also after a stop or a
// crash, skips the outputs recorded there. A whole order that makes no document is
// recorded as "NO DOCUMENT " + the reason; a job is never done without one of the two.
SlipResult PrintSpoolJob(const SpoolJob& job);
// The keys of the outputs a job file records as printed.
QSet<QString> PrintedOutputsOfJob(const QString& jobPath);
// Whether a job of that order, queued or done, was done without paper for that reason.
bool OrderJobDoneWithoutPaper(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& reason);
// Whether a job of that order, queued or done, holds that whole line.
bool OrderJobHoldsLine(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& line);
// The whole lines of that order's jobs, queued or done, that begin with `prefix`.
QSet<QString> OrderJobLinesStarting(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& prefix);

// A job of the "done" folder that was given up on: its name, the stamp of its "OUT" line
// ("yyMMdd_HHmmss") and the reasons written there.
struct GivenUpJob {
    SpoolJob job;
    QString outStamp;
    QString reason;
};
// The jobs of the "done" folder given up on during that day, oldest first, but for those
// whose slip another job there printed later (staff printed it again since).
QList<GivenUpJob> GivenUpJobsOfDay(const QString& jobFolder, const QDate& day);
