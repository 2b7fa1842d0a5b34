#include "printing/print_spool.h"

#include "catalogue/routing_reload.h"
#include "common/background.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "printing/order_polling.h"
#include "printing/own_order.h"
#include "printing/print_guard.h"
#include "printing/slip_outputs.h"
#include "printing/slip_record.h"
#include "printing/slip_settings.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

namespace {

// Appended without the log writers: their failure box must not open from a timer.
bool appendJobLine(const QString& path, const QString& line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    return f.write(bytes) == bytes.size();
}

// The reasons of a failed job on one line: the job file's "OUT" line and the log line hold it whole.
QString oneLine(QString reason) {
    reason.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    reason.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    reason.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return reason;
}

QString jobNoticeKey(const QString& name) { return QStringLiteral("print job ") + name; }

const QString kWaitingNoticeKey = QStringLiteral("print jobs waiting for the server");
const QString kOtherStoresNoticeKey = QStringLiteral("print jobs of other stores");
const QString kNothingToPrint = QStringLiteral("NO DOCUMENT ");

QString givenUpNotice(const SpoolJob& job, const QString& reason) {
    return QStringLiteral("전표를 출력하지 못했습니다: ") + SlipJobTitle(job) + QStringLiteral(", ") + reason;
}

const QString kFailedMark = QStringLiteral(" 출력 실패: ");

std::atomic<int> g_loadLimitMs{int(PrintSpoolRunner::LoadLimitMs)};
const GlobalReset resetLoadLimit("spool load limit", [] { g_loadLimitMs = int(PrintSpoolRunner::LoadLimitMs); });

// The order a job prints, "type|number": its jobs load the same order.
QString jobOrder(const QString& name) {
    const SpoolJob job = ParseSpoolJobName(name);
    return PrintSpoolRunner::OrderKey(job.orderKind, job.orderNo);
}

// What a pass that did several things says it did: the most telling of them.
int outcomeWeight(PrintSpoolRunner::Outcome o) {
    using O = PrintSpoolRunner::Outcome;
    switch (o) {
    case O::Printed: return 5;
    case O::GaveUp: return 4;
    case O::Retrying: return 3;
    case O::Waiting: return 2;
    case O::Loading: return 1;
    default: return 0;
    }
}

bool moveToDone(const QString& folder, const QString& name) {
    const QString done = JoinPath(folder, QStringLiteral("done"));
    if (!QDir().mkpath(done)) return false;
    return QFile::rename(JoinPath(folder, name), JoinPath(done, name));
}

}  // namespace

SpoolJob ParseSpoolJobName(const QString& fileName) {
    SpoolJob job;
    job.name = fileName;
    const QStringList parts = fileName.split('_');
    if (parts.size() < 6) return job;
    job.orderNo = SlipOrderNumber(parts.at(4));
    job.complete = !job.orderNo.isEmpty();
    job.slipKind = ToNumber(parts.at(2));
    job.orderKind = ToNumber(parts.at(3));
    job.extra = parts.at(5);
    return job;
}

bool IsSpoolJobName(const QString& fileName) {
    if (fileName.size() < 7 || fileName.at(6) != u'_' || fileName.count(u'_') < 5) return false;
    if (fileName.endsWith(QLatin1String(SpoolJobDraftSuffix))) return false;
    for (int i = 0; i < 6; ++i)
        if (!fileName.at(i).isDigit()) return false;
    return true;
}

QString SafeJobExtra(const QString& extra, int maxBytes) {
    QString safe = SafeFileNamePart(extra);
    // A job whose name ended like one still being written would never be taken.
    if (safe.endsWith(QLatin1String(SpoolJobDraftSuffix))) safe.remove(safe.size() - 4, 1);
    while (!safe.isEmpty() && safe.toUtf8().size() > maxBytes) {
        safe.chop(safe.size() >= 2 && safe.back().isLowSurrogate() ? 2 : 1);
    }
    return safe;
}

QString SlipJobName(const QString& routine, int slipKind, int orderType, const QString& orderNo, const QString& extra,
                    const QDateTime& when) {
    const QString number = CheckedSlipOrderNumber(routine, orderNo);
    if (number.isEmpty()) return QString();
    const QString head = when.toString(QStringLiteral("yyMMdd_HHmmss.zzz")) + '_' + QString::number(slipKind) + '_' +
                         QString::number(orderType) + '_' + number + '_';
    return head + SafeJobExtra(extra, 255 - int(head.toUtf8().size()));
}

namespace {
// The job file of that name at path, holding "IN " + the stamp its name begins with.
bool writeJobFile(const QString& name, const QString& fileName, JobQueuedBy by, const QString& store, bool sync) {
    // "yyMMdd_HHmmss.zzz", the stamp the name begins with.
    const QString stamp = name.left(17);
    const QString folder = g_Shell.g_PrintJobFolder;
    int erl = 3;
    QString failure;
    if (folder.isEmpty()) {
        failure = QStringLiteral("작업 폴더가 정해지지 않았습니다.");
    } else {
        const QString path = JoinPath(folder, fileName);
        QFile f(path);
        const bool created = !f.exists();
        erl = 4;
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QString text = QStringLiteral("IN ") + stamp + QStringLiteral("\r\n");
            if (by == JobQueuedBy::Staff) text += StaffJobMark() + QStringLiteral("\r\n");
            if (!store.isEmpty()) text += JobStoreLine(store) + QStringLiteral("\r\n");
            const QByteArray lines = text.toUtf8();
            // On the disk: the job file is a witness of its slip, also after a power cut.
            if (f.write(lines) == lines.size() && (sync ? SyncFileToDisk(f) : f.flush())) return true;
            failure = f.errorString();
            f.close();
            // Half a job would still be printed by the print timer while the slip counts as not queued.
            if (created) QFile::remove(path);
        } else {
            failure = f.errorString() + QStringLiteral(" (") + path + ')';
        }
    }
    g_Settings.WriteLogLine(ErrorLine(QStringLiteral("lib_NUV_Order"), QStringLiteral("PRN_출력표시"), erl, 75, failure),
                            3, 2);
    return false;
}

QString draftName(const QString& name) { return name + QLatin1String(SpoolJobDraftSuffix); }
}  // namespace

bool WriteSlipJobFile(const QString& name, JobQueuedBy by, const QString& store) {
    return writeJobFile(name, name, by, store, true);
}

bool WriteSlipJobDraft(const QString& name, const QString& store) {
    return writeJobFile(name, draftName(name), JobQueuedBy::Poller, store, false);
}

bool PublishSlipJobDraft(const QString& name) {
    const QString folder = g_Shell.g_PrintJobFolder;
    if (folder.isEmpty()) return false;
    // rename() replaces what stands under the name; a job of the same name is the same slip.
    if (::rename(QFile::encodeName(JoinPath(folder, draftName(name))).constData(),
                 QFile::encodeName(JoinPath(folder, name)).constData()) == 0)
        return true;
    WriteLog(QStringLiteral("e)lib_NUV_Order->작업 파일 이름을 바꾸지 못함: ") + name, QStringLiteral("_PRN0"));
    return false;
}

void RemoveSlipJobDraft(const QString& name) {
    const QString folder = g_Shell.g_PrintJobFolder;
    if (!folder.isEmpty()) QFile::remove(JoinPath(folder, draftName(name)));
}

void RemoveSlipJobDrafts() {
    const QString folder = g_Shell.g_PrintJobFolder;
    if (folder.isEmpty()) return;
    QDir dir(folder);
    const QString suffix = QLatin1String(SpoolJobDraftSuffix);
    for (const QString& name : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden)) {
        if (IsSpoolJobName(name.chopped(suffix.size()))) dir.remove(name);
    }
}

bool SyncSlipJobFolder() {
    const QString folder = g_Shell.g_PrintJobFolder;
    return !folder.isEmpty() && SyncFolderToDisk(folder);
}

bool PRN_출력표시(int slipKind, int orderType, const QString& orderNo, const QString& extra) {
    const QString name = SlipJobName(QStringLiteral("PRN_출력표시"), slipKind, orderType, orderNo, extra, WallNow());
    return !name.isEmpty() && WriteSlipJobFile(name, JobQueuedBy::Staff, CurrentServerAccount().loginID);
}

namespace {
const QString kStoreLine = QStringLiteral("STORE ");

// A store as its job files name it: one line, whatever a login holds.
QString jobStoreOfLogin(QString login) {
    login.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return login;
}
}  // namespace

QString JobStoreLine(const QString& store) { return kStoreLine + jobStoreOfLogin(store); }

std::optional<QString> SpoolJobStore(const QString& jobPath) {
    QFile f(jobPath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QString& line : WholeLinesOf(f.readAll()))
        if (line.startsWith(kStoreLine)) return line.mid(kStoreLine.size());
    return std::nullopt;
}

QString SlipJobKey(int slipKind, int orderType, const QString& orderNo) {
    return QString::number(slipKind) + '|' + QString::number(orderType) + '|' + orderNo;
}

QString SlipJobKey(const SpoolJob& job) { return SlipJobKey(job.slipKind, job.orderKind, job.orderNo); }

QString SlipJobTitle(const SpoolJob& job) {
    return (job.orderKind == 1 ? QStringLiteral("배달 ") : QStringLiteral("포장 ")) + job.orderNo + QStringLiteral("번 ") +
           (job.slipKind == 0 ? QStringLiteral("주문서") : QStringLiteral("계산서"));
}

void PrintSpoolRunner::SetLoadLimitMs(int ms) { g_loadLimitMs = ms; }

int PrintSpoolRunner::CurrentLoadLimitMs() { return g_loadLimitMs.load(); }

struct PrintSpoolRunner::LoadBox {
    QMutex lock;
    QHash<QString, SlipOrder> came;
    // Loads cut short by a logout or the program's end: nothing was learnt of the order.
    QSet<QString> dropped;
};

PrintSpoolRunner::PrintSpoolRunner(PrintJob print, Ready ready, LoadOrder load)
    : m_print(std::move(print)), m_ready(std::move(ready)), m_load(std::move(load)), m_box(std::make_shared<LoadBox>()) {
    // Made here, on the interface thread, where the program's lanes are made.
    if (m_load)
        for (int i = 0; i < MaxLoadLanes; ++i) m_loadLanes.push_back(&Lane(QStringLiteral("spool load ") + QString::number(i)));
}

QString PrintSpoolRunner::OrderKey(int orderKind, const QString& orderNo) {
    return QString::number(orderKind) + '|' + orderNo;
}

bool PrintSpoolRunner::loadCame(const QString& order) const {
    const QMutexLocker locked(&m_box->lock);
    return m_box->came.contains(order);
}

SlipOrder LoadSpoolJobOrder(const SpoolJob& job) {
    return Request_JobSlipOrder(job.orderKind, job.orderNo,
                                job.slipKind == 0 ? QStringLiteral("PRN_주방전표") : QStringLiteral("PRN_계산서"),
                                !StaffJobFile(SlipShell().g_PrintJobFolder, job.name));
}

QString PrintSpoolRunner::folder() const { return SlipShell().g_PrintJobFolder; }

bool PrintSpoolRunner::finish(const QString& name, const QString& line) {
    bool& lineWritten = m_finished[name];
    if (!lineWritten) lineWritten = appendJobLine(JoinPath(folder(), name), line);
    if (lineWritten && moveToDone(folder(), name)) {
        m_finished.remove(name);
        m_failures.remove(name);
        ForgetQueuedSlipJob(name);
        return true;
    }
    WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer 작업 파일을 done으로 옮기지 못함: ") + name);
    return false;
}

void PrintSpoolRunner::retryMoves(const QStringList& names) {
    for (const QString& name : names) {
        if (m_finished.contains(name)) finish(name, QStringLiteral("OUT ") + WallNow().toString(QStringLiteral("yyMMdd_HHmmss")));
    }
}

QString PrintSpoolRunner::jobStore(const QString& name, const QString& login) {
    const auto known = m_storeOf.constFind(name);
    if (known != m_storeOf.constEnd()) return *known;
    const QString path = JoinPath(folder(), name);
    if (const std::optional<QString> store = SpoolJobStore(path)) return *m_storeOf.insert(name, *store);
    // An earlier version's job names no store: it is the first store's that meets it, and its
    // file says so, so that another store's login later leaves it be.
    if (login.isEmpty() || !QFile::exists(path)) return login;
    if (!appendJobLine(path, JobStoreLine(login)))
        WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer 작업 파일에 매장을 기록하지 못함: ") + name + ' ' + login,
                 QStringLiteral("_PRN0"));
    return *m_storeOf.insert(name, login);
}

void PrintSpoolRunner::setAsideOtherStores(QStringList& names, qint64 nowMs) {
    const QString login = jobStoreOfLogin(CurrentServerAccount().loginID);
    const QSet<QString> listed(names.cbegin(), names.cend());
    m_storeOf.removeIf([&listed](const auto& s) { return !listed.contains(s.key()); });
    QStringList others;
    QSet<QString> ownOrders;
    for (const QString& name : names) {
        // A finished job whose move failed is only moved, whoever is logged in.
        if (m_finished.contains(name) || jobStore(name, login) == login)
            ownOrders.insert(jobOrder(name));
        else
            others << name;
    }
    const QSet<QString> otherJobs(others.cbegin(), others.cend());
    names.removeIf([&otherJobs](const QString& name) { return otherJobs.contains(name); });
    holdWaits(otherJobs, names, ownOrders, nowMs);
    nameOtherStores(others, login);
}

void PrintSpoolRunner::holdWaits(const QSet<QString>& others, const QStringList& own, const QSet<QString>& ownOrders,
                                 qint64 nowMs) {
    // The time an order's loads have failed stands still while its store is away: from the last
    // pass before a logout, for every job, until its store's login.
    if (const quint64 session = CurrentServerAccount().session; session != m_session) {
        m_session = session;
        for (auto w = m_waitingSince.cbegin(); w != m_waitingSince.cend(); ++w)
            m_heldWaits.insert(w.key(), std::max<qint64>(0, m_lastPassMs - w.value()));
        for (auto o = m_ordersWaiting.cbegin(); o != m_ordersWaiting.cend(); ++o)
            m_heldOrderWaits.insert(o.key(), std::max<qint64>(0, m_lastPassMs - o.value()));
        m_waitingSince.clear();
        m_ordersWaiting.clear();
    }
    m_lastPassMs = nowMs;
    for (const QString& name : others) {
        if (const auto w = m_waitingSince.constFind(name); w != m_waitingSince.constEnd()) {
            m_heldWaits.insert(name, nowMs - *w);
            m_waitingSince.erase(w);
        }
        const QString order = jobOrder(name);
        if (const auto o = m_ordersWaiting.constFind(order); o != m_ordersWaiting.constEnd() && !ownOrders.contains(order)) {
            m_heldOrderWaits.insert(order, nowMs - *o);
            m_ordersWaiting.erase(o);
        }
    }
    for (const QString& name : own) {
        if (const auto h = m_heldWaits.constFind(name); h != m_heldWaits.constEnd()) {
            m_waitingSince.insert(name, nowMs - *h);
            m_heldWaits.erase(h);
        }
    }
    for (const QString& order : ownOrders) {
        if (const auto h = m_heldOrderWaits.constFind(order); h != m_heldOrderWaits.constEnd()) {
            m_ordersWaiting.insert(order, nowMs - *h);
            m_heldOrderWaits.erase(h);
        }
    }
    // A job taken out of the folder by hand holds nothing any more.
    m_heldWaits.removeIf([&others](const auto& h) { return !others.contains(h.key()); });
    QSet<QString> otherOrders;
    for (const QString& name : others) otherOrders.insert(jobOrder(name));
    m_heldOrderWaits.removeIf([&otherOrders](const auto& h) { return !otherOrders.contains(h.key()); });
}

QString SlipsOfOtherStoresNotice(int jobs, const QStringList& stores) {
    return QStringLiteral("전표 ") + QString::number(jobs) + QStringLiteral("건은 다른 매장(") + stores.join(QStringLiteral(", ")) +
           QStringLiteral(")의 주문이라 출력하지 않고 둡니다. 그 매장으로 로그인하면 출력합니다.");
}

void PrintSpoolRunner::nameOtherStores(const QStringList& others, const QString& login) {
    if (others.isEmpty()) {
        if (!m_othersNamed.isEmpty()) ClearNotice(kOtherStoresNoticeKey);
        m_othersNamed.clear();
        return;
    }
    // Named once for each login under which they wait, and again only when more come.
    if (login != m_othersLogin) {
        if (!m_othersNamed.isEmpty()) ClearNotice(kOtherStoresNoticeKey);
        m_othersNamed.clear();
    }
    m_othersLogin = login;
    bool more = false;
    for (const QString& name : others) more = more || !m_othersNamed.contains(name);
    m_othersNamed = QSet<QString>(others.cbegin(), others.cend());
    if (!more) return;
    QStringList stores;
    QStringList titles;
    for (const QString& name : others) {
        const QString store = m_storeOf.value(name);
        if (!stores.contains(store)) stores << store;
        titles << store + ' ' + SlipJobTitle(ParseSpoolJobName(name));
    }
    WriteLog(QStringLiteral("I)frmMainMDI->TimerPrn_Timer 다른 매장의 전표라 그 매장의 로그인을 기다림 (로그인 ") + login +
                 QStringLiteral("): ") + titles.join(QStringLiteral(", ")),
             QStringLiteral("_PRN0"));
    // Staff read it and click it away: nothing here is theirs to act on.
    ShowNotice(SlipsOfOtherStoresNotice(int(others.size()), stores), kOtherStoresNoticeKey, NoticeEnd::WhenDismissed);
}

PrintSpoolRunner::Outcome PrintSpoolRunner::Tick() {
    BusyScope busy(m_PrnBusy);
    if (!busy.acquired()) return Outcome::Busy;
    if (m_ready && !m_ready()) return Outcome::NotReady;
    return runOnce();
}

bool PrintSpoolRunner::TickInBackground(QObject* context) {
    if (m_ready && !m_ready()) return false;
    if (m_catalogueWanted.load()) {
        const qint64 nowMs = TickCountMs();
        if (SlipRoutingReady() && !RoutingCatalogueNameless()) {
            m_catalogueWanted = false;
        } else if (!m_catalogueAsked || nowMs - m_catalogueAskedMs >= RetryDelayMs) {
            // The login's load, or the last window's, did not bring one: nothing else would.
            m_catalogueAsked = ReloadRoutingCatalogue(context) || m_catalogueAsked;
            m_catalogueAskedMs = nowMs;
        }
    }
    if (m_PrnBusy.isSet()) return false;
    // The lane's job keeps the runner: a main window closed meanwhile leaves it to finish.
    std::shared_ptr<PrintSpoolRunner> self = shared_from_this();
    std::shared_ptr<const SlipSettings> settings = TakeSlipSettings();
    return RunInBackground(
        Lane(QStringLiteral("spool")), m_PrnBusy, context,
        [self, settings] {
            const ScopedSlipSettings reading(settings);
            return self->runOnce();
        },
        [](Outcome) {});
}

PrintSpoolRunner::Outcome PrintSpoolRunner::runOnce() {
    const QString dir = folder();
    if (dir.isEmpty()) return Outcome::NoJob;
    if (!m_givenUpNamed) {
        m_givenUpNamed = true;
        noticeGivenUpToday();
        const QString renewed = TakePrintRecordRenewalNotice();
        if (!renewed.isEmpty())
            ShowNotice(renewed, QStringLiteral("print record made anew"), NoticeEnd::WhenDismissed);
    }
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return !IsSpoolJobName(name); });
    // Finished jobs whose move failed earlier are only moved, never printed again.
    retryMoves(names);
    const qint64 nowMs = TickCountMs();
    setAsideOtherStores(names, nowMs);
    // A job taken out of the folder by hand waits no more, nor does an order left without jobs.
    m_waitingSince.removeIf([&names](const auto& w) { return !names.contains(w.key()); });
    const auto waits = [this](const QString& name) { return m_waitingSince.contains(name) || m_heldWaits.contains(name); };
    m_catalogueWaits.removeIf([&waits](const QString& name) { return !waits(name); });
    m_nameWaits.removeIf([&waits](const QString& name) { return !waits(name); });
    QHash<QString, QString> orderOf;
    QSet<QString> queuedOrders;
    for (const QString& name : names) queuedOrders.insert(*orderOf.insert(name, jobOrder(name)));
    m_ordersWaiting.removeIf([&queuedOrders](const auto& o) { return !queuedOrders.contains(o.key()); });
    // The orders with a job that has its own turn among those waiting for the server.
    QSet<QString> ordersWithATurn;
    for (auto w = m_waitingSince.cbegin(); w != m_waitingSince.cend(); ++w) ordersWithATurn.insert(orderOf.value(w.key()));

    // Every job that is new or due after a printer's failure goes before any job waiting for
    // the server, oldest name first; of those waiting, the one tried longest ago goes, so no
    // order whose load keeps failing or stalling holds back the slips of the others. The other
    // jobs of an order that waits are not tried while one of its jobs has a turn: its load
    // would fail or stall the same way.
    ++m_pass;
    QStringList due;
    QList<std::pair<qint64, QString>> waitingDue;
    for (const QString& name : names) {
        if (m_finished.contains(name) || !QFile::exists(JoinPath(dir, name))) continue;
        auto f = m_failures.constFind(name);
        if (f != m_failures.constEnd() && f->nextTryMs > nowMs) continue;
        const bool hasTurn = m_waitingSince.contains(name);
        if (!hasTurn && !m_ordersWaiting.contains(orderOf.value(name))) {
            due << name;
            continue;
        }
        if (!hasTurn && ordersWithATurn.contains(orderOf.value(name))) continue;
        waitingDue.append({f == m_failures.constEnd() ? 0 : f->triedMs, name});
    }
    std::stable_sort(waitingDue.begin(), waitingDue.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& w : waitingDue) due << w.second;

    if (!m_load) {
        if (due.isEmpty()) {
            showWaitingNotice(names, orderOf);
            return Outcome::NoJob;
        }
        return tryJob(due.first(), orderOf, nullptr);
    }

    takeLoads();
    startLoads(due, orderOf);
    Outcome outcome = m_loadsUnderWay.isEmpty() ? Outcome::NoJob : Outcome::Loading;
    // An order whose load failed this pass: its other jobs wait with the one that had the turn.
    QSet<QString> waitingNow;
    for (const QString& name : due) {
        const QString order = orderOf.value(name);
        const auto loaded = m_loaded.constFind(order);
        if (loaded == m_loaded.constEnd() || waitingNow.contains(order)) continue;
        const Outcome tried = tryJob(name, orderOf, &*loaded);
        if (tried == Outcome::Stopped) return tried;
        if (outcomeWeight(tried) > outcomeWeight(outcome)) outcome = tried;
        if (m_ordersWaiting.contains(order)) waitingNow.insert(order);
    }
    // A load serves the pass it came for: a later try loads its order afresh.
    m_loaded.clear();
    showWaitingNotice(names, orderOf);
    return outcome;
}

void PrintSpoolRunner::takeLoads() {
    QHash<QString, SlipOrder> came;
    QSet<QString> dropped;
    {
        const QMutexLocker locked(&m_box->lock);
        came.swap(m_box->came);
        dropped.swap(m_box->dropped);
    }
    // Its jobs stay queued untried, as after a restart: the next pass loads the order afresh.
    for (const QString& order : dropped) m_loadsUnderWay.remove(order);
    for (auto c = came.cbegin(); c != came.cend(); ++c) {
        m_loadsUnderWay.remove(c.key());
        m_loaded.insert(c.key(), c.value());
    }
}

void PrintSpoolRunner::startLoads(const QStringList& due, const QHash<QString, QString>& orderOf) {
    // A load still under way after a few passes stalls: it keeps its lane but no longer its place.
    int current = int(std::count_if(m_loadsUnderWay.cbegin(), m_loadsUnderWay.cend(),
                                    [this](int began) { return m_pass - began < StallPasses; }));
    for (const QString& name : due) {
        const QString order = orderOf.value(name);
        if (m_loadsUnderWay.contains(order) || m_loaded.contains(order)) continue;
        // An order known to fail or stall leaves one place to the orders not known to.
        const bool knownToWait = m_ordersWaiting.contains(order);
        if (current >= (knownToWait ? MaxLoads - 1 : MaxLoads)) {
            if (knownToWait) continue;
            break;
        }
        const auto lane =
            std::find_if(m_loadLanes.cbegin(), m_loadLanes.cend(), [](BackgroundLane* l) { return !l->busy(); });
        if (lane == m_loadLanes.cend()) break;
        m_loadsUnderWay.insert(order, m_pass);
        ++current;
        RunJobOnLane(**lane, [box = m_box, load = m_load, job = ParseSpoolJobName(name), order]() -> std::function<void()> {
            // A reply that trickles in ends at the limit; the program's end ends it at once.
            const ExchangeLimitScope bounded(g_loadLimitMs.load());
            SlipOrder loaded = load(job);
            const QMutexLocker locked(&box->lock);
            if (WorkStopped())
                box->dropped.insert(order);
            else
                box->came.insert(order, std::move(loaded));
            return {};
        });
    }
}

PrintSpoolRunner::Outcome PrintSpoolRunner::tryJob(const QString& chosen, const QHash<QString, QString>& orderOf,
                                                   const SlipOrder* order) {
    const qint64 nowMs = TickCountMs();
    const QStringList names = orderOf.keys();
    const QString stamp = WallNow().toString(QStringLiteral("yyMMdd_HHmmss"));
    const SpoolJob job = ParseSpoolJobName(chosen);
    SlipResult result;
    if (job.complete && (job.slipKind == 0 || job.slipKind == 1)) {
        const QString routine = job.slipKind == 0 ? QStringLiteral("PRN_주방전표(") : QStringLiteral("PRN_계산서(");
        WriteLog(routine + QString::number(job.orderKind) + QStringLiteral(", ") + job.orderNo + QStringLiteral(", ") +
                     job.extra,
                 QStringLiteral("_PRN0"));
        std::optional<PreloadedSlipOrder> preloaded;
        if (order) preloaded.emplace(job.orderKind, job.orderNo, *order);
        if (m_print) result = m_print(job);
    } else {
        WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer 출력할 수 없는 작업 파일: ") + chosen, QStringLiteral("_PRN0"));
    }
    if (!result.ok && WorkStopped()) {
        // Cut short by the program's end, not failed: no try is counted and nobody is told.
        WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer ") + chosen + QStringLiteral(" 종료로 중단, 다음 시작에 다시 출력"),
                 QStringLiteral("_PRN0"));
        return Outcome::Stopped;
    }
    Outcome outcome;
    // The job's notice stays until the job printed; one given up on stays until staff click it away.
    const QString noticeKey = jobNoticeKey(chosen);
    const QString reason = oneLine(result.message.isEmpty() ? QStringLiteral("출력 실패") : result.message);
    if (result.catalogueWanted) m_catalogueWanted = true;
    if (result.nameAwaited)
        m_nameWaits.insert(chosen);
    else
        m_nameWaits.remove(chosen);
    if (result.orderNotLoaded) {
        outcome = waitForServer(chosen, job, reason, nowMs, stamp, !result.onlyThisJobWaits);
    } else if (result.ok) {
        m_waitingSince.remove(chosen);
        m_ordersWaiting.remove(orderOf.value(chosen));
        finish(chosen, QStringLiteral("OUT ") + stamp);
        ClearNotice(noticeKey);
        // The slip is on paper now: its jobs given up on before owe nothing any more.
        for (const QString& givenUp : m_givenUpBySlip.take(SlipJobKey(job))) ClearNotice(jobNoticeKey(givenUp));
        outcome = Outcome::Printed;
    } else {
        // The order loaded: its other jobs need not wait for the server any more.
        m_waitingSince.remove(chosen);
        m_ordersWaiting.remove(orderOf.value(chosen));
        Failure& f = m_failures[chosen];
        ++f.count;
        WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer ") + chosen + QStringLiteral(" (") +
                     QString::number(f.count) + QStringLiteral("회) ") + reason,
                 QStringLiteral("_PRN0"));
        if (f.count <= MaxRetries) {
            f.triedMs = TickCountMs();
            f.nextTryMs = f.triedMs + RetryDelayMs;
            ShowNotice(QStringLiteral("전표 출력 실패, 10초 후 다시 출력합니다: ") + SlipJobTitle(job) + QStringLiteral(", ") +
                           reason,
                       noticeKey);
            outcome = Outcome::Retrying;
        } else {
            giveUp(chosen, job, reason, stamp);
            outcome = Outcome::GaveUp;
        }
    }
    showWaitingNotice(names, orderOf);
    DelayMs(PauseMs);
    return outcome;
}

PrintSpoolRunner::Outcome PrintSpoolRunner::waitForServer(const QString& name, const SpoolJob& job,
                                                         const QString& reason, qint64 nowMs, const QString& stamp,
                                                         bool orderWaits) {
    // An outage is no printer's fault: the printer's tries stay as they were. The order's
    // loads have failed since its first failed one, whichever of its jobs it was.
    const QString order = jobOrder(name);
    const qint64 since = orderWaits ? std::min(m_waitingSince.value(name, nowMs), m_ordersWaiting.value(order, nowMs))
                                    : m_waitingSince.value(name, nowMs);
    if (orderWaits) m_ordersWaiting.insert(order, since);
    m_waitingSince.insert(name, since);
    // Only a job whose order loads waits for the catalogue alone.
    if (orderWaits)
        m_catalogueWaits.remove(name);
    else
        m_catalogueWaits.insert(name);
    WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer ") + name + QStringLiteral(" 서버를 기다림 (") +
                 QString::number((nowMs - since) / 1000) + QStringLiteral("초째) ") + reason,
             QStringLiteral("_PRN0"));
    ClearNotice(jobNoticeKey(name));
    if (nowMs - since >= m_loadWaitLimitMs) {
        m_waitingSince.remove(name);
        giveUp(name, job, reason, stamp);
        return Outcome::GaveUp;
    }
    // Counted from the try's end: a load that took long still leaves the others their turn.
    Failure& f = m_failures[name];
    f.triedMs = TickCountMs();
    f.nextTryMs = f.triedMs + RetryDelayMs;
    return Outcome::Waiting;
}

void PrintSpoolRunner::giveUp(const QString& name, const SpoolJob& job, const QString& reason, const QString& stamp) {
    finish(name, QStringLiteral("OUT ") + stamp + kFailedMark + reason);
    // A line told to print once its name came will not: the notice of the job given up says so.
    if (m_nameWaits.remove(name)) ClearNoticesStartingWith(NamelessLineNoticeKey(job.orderKind, job.orderNo));
    ShowNotice(givenUpNotice(job, reason), jobNoticeKey(name), NoticeEnd::WhenDismissed);
    m_givenUpBySlip[SlipJobKey(job)].append(name);
}

QString SlipsWaitingNotice(int forOrders, int forCatalogue) {
    const QString what = forCatalogue == 0 ? QStringLiteral("주문을")
                         : forOrders == 0  ? QStringLiteral("메뉴 목록을")
                                           : QStringLiteral("주문과 메뉴 목록을");
    return QStringLiteral("전표 ") + QString::number(forOrders + forCatalogue) +
           QStringLiteral("건이 출력을 기다리고 있습니다. 서버에서 ") + what +
           QStringLiteral(" 불러오지 못했습니다. 서버가 응답하면 출력합니다.");
}

void PrintSpoolRunner::showWaitingNotice(const QStringList& names, const QHash<QString, QString>& orderOf) {
    // The jobs waiting for the server: each with a turn of its own, and the others of their orders.
    int forOrders = 0;
    int forCatalogue = 0;
    for (const QString& name : names) {
        if (m_finished.contains(name) || m_nameWaits.contains(name) ||
            !(m_waitingSince.contains(name) || m_ordersWaiting.contains(orderOf.value(name))) ||
            !QFile::exists(JoinPath(folder(), name)))
            continue;
        ++(m_catalogueWaits.contains(name) ? forCatalogue : forOrders);
    }
    const QString notice = forOrders + forCatalogue == 0 ? QString() : SlipsWaitingNotice(forOrders, forCatalogue);
    if (notice == m_waitingShown) return;
    m_waitingShown = notice;
    if (notice.isEmpty()) {
        ClearNotice(kWaitingNoticeKey);
        return;
    }
    ShowNotice(notice, kWaitingNoticeKey);
}

void PrintSpoolRunner::noticeGivenUpToday() {
    for (const GivenUpJob& g : GivenUpJobsOfDay(folder(), WallNow().date())) {
        ShowNotice(givenUpNotice(g.job, g.reason), jobNoticeKey(g.job.name), NoticeEnd::WhenDismissed);
        m_givenUpBySlip[SlipJobKey(g.job)].append(g.job.name);
    }
}

QList<GivenUpJob> GivenUpJobsOfDay(const QString& jobFolder, const QDate& day) {
    QList<GivenUpJob> found;
    if (jobFolder.isEmpty()) return found;
    const QString done = JoinPath(jobFolder, QStringLiteral("done"));
    const QString outOfDay = QStringLiteral("OUT ") + day.toString(QStringLiteral("yyMMdd")) + '_';
    // The latest print of each slip: only a print after a give-up settles it.
    QHash<QString, QString> printedAt;
    for (const QString& name : QDir(done).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const SpoolJob job = ParseSpoolJobName(name);
        QFile f(JoinPath(done, name));
        if (!job.complete || !f.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
            if (!line.startsWith(QStringLiteral("OUT "))) continue;
            const qsizetype mark = line.indexOf(kFailedMark);
            const QString stamp = line.mid(4, 13);
            if (mark < 0) {
                QString& latest = printedAt[SlipJobKey(job)];
                latest = std::max(latest, stamp);
            } else if (line.startsWith(outOfDay)) {
                found.append({job, stamp, line.mid(mark + kFailedMark.size())});
            }
            break;
        }
    }
    // Stamps are to the second: a print in the same second as the give-up counts as after it.
    found.removeIf([&printedAt](const GivenUpJob& g) { return printedAt.value(SlipJobKey(g.job)) >= g.outStamp; });
    std::sort(found.begin(), found.end(), [](const GivenUpJob& a, const GivenUpJob& b) { return a.outStamp < b.outStamp; });
    return found;
}

QSet<QString> PrintedOutputsOfJob(const QString& jobPath) {
    QSet<QString> keys;
    QFile f(jobPath);
    if (!f.open(QIODevice::ReadOnly)) return keys;
    const QString prefix = QStringLiteral("PRINTED ");
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(prefix)) keys.insert(line.mid(prefix.size()));
    }
    return keys;
}

bool OrderJobDoneWithoutPaper(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& reason) {
    return OrderJobHoldsLine(jobFolder, orderKind, orderNo, kNothingToPrint + reason);
}

namespace {
// Each job file of that order, queued or done, by its whole lines, until `take` says enough.
void forEachOrderJob(const QString& jobFolder, int orderKind, const QString& orderNo,
                     const std::function<bool(const QStringList&)>& take) {
    if (jobFolder.isEmpty()) return;
    const QStringList pattern{QStringLiteral("*_") + QString::number(orderKind) + '_' + orderNo + QStringLiteral("_*")};
    for (const QString& dir : {jobFolder, JoinPath(jobFolder, QStringLiteral("done"))}) {
        for (const QString& name : QDir(dir).entryList(pattern, QDir::Files | QDir::Hidden)) {
            const SpoolJob job = ParseSpoolJobName(name);
            if (!job.complete || job.orderKind != orderKind || job.orderNo != orderNo) continue;
            QFile f(JoinPath(dir, name));
            if (f.open(QIODevice::ReadOnly) && !take(WholeLinesOf(f.readAll()))) return;
        }
    }
}
}  // namespace

bool OrderJobHoldsLine(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& line) {
    bool held = false;
    forEachOrderJob(jobFolder, orderKind, orderNo, [&](const QStringList& lines) {
        held = lines.contains(line);
        return !held;
    });
    return held;
}

QSet<QString> OrderJobLinesStarting(const QString& jobFolder, int orderKind, const QString& orderNo, const QString& prefix) {
    QSet<QString> found;
    forEachOrderJob(jobFolder, orderKind, orderNo, [&](const QStringList& lines) {
        for (const QString& line : lines)
            if (line.startsWith(prefix)) found.insert(line);
        return true;
    });
    return found;
}

SlipResult PrintSpoolJob(const SpoolJob& job) {
    // A reply that trickles in would otherwise hold every other slip for as long as it lasts.
    const ExchangeLimitScope bounded(g_loadLimitMs.load());
    PrintContext context = PrintContext::background();
    const QString path = JoinPath(SlipShell().g_PrintJobFolder, job.name);
    // The number its order is printed with goes into the job file before any output.
    const JobSlipNumberScope numbering(SlipShell().g_PrintJobFolder, job.name, job.orderKind, job.orderNo);
    context.setPrintedOutputs(PrintedOutputsOfJob(path), [path](const QString& key) {
        // Unrecorded, the output would print again on a retry after a restart: say so.
        if (!appendJobLine(path, QStringLiteral("PRINTED ") + key))
            WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer 출력 기록을 작업 파일에 쓰지 못함: ") + path + ' ' + key,
                     QStringLiteral("_PRN0"));
    });
    // What staff were told of the order stays with its job, so no later try tells it again.
    context.setToldRecorder([path](const QString& line) { return appendJobLine(path, line); });
    // Without the spool's loads the job loads its order here, by the same road: the reply a
    // poll kept, or the server's, checked for an automatic slip.
    std::optional<SlipOrder> own;
    std::optional<PreloadedSlipOrder> preloaded;
    if (!PreloadedSlipOrder::Holds(job.orderKind, job.orderNo) && SlipWitnessesReady(SlipShell().g_PrintJobFolder)) {
        own = LoadSpoolJobOrder(job);
        preloaded.emplace(job.orderKind, job.orderNo, *own);
    }
    const bool ok = job.slipKind == 0 ? PRN_주방전표(job.orderKind, job.orderNo, job.extra, context)
                                      : PRN_계산서(job.orderKind, job.orderNo, job.extra, context);
    SlipResult r;
    r.ok = ok && !context.failed();
    r.orderNotLoaded = context.orderNotLoaded();
    r.onlyThisJobWaits = context.catalogueMissing();
    r.nameAwaited = context.nameAwaited();
    r.catalogueWanted = context.catalogueWanted();
    r.message = context.failures();
    // Done without paper only with the reason on record: otherwise it stays for another try.
    if (r.ok && !context.nothingToPrint().isEmpty() &&
        !appendJobLine(path, kNothingToPrint + context.nothingToPrint())) {
        r.ok = false;
        r.message = QStringLiteral("작업 파일에 기록하지 못했습니다");
    }
    return r;
}

