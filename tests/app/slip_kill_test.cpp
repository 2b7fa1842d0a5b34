#include "common/cp949.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "support/program_child.h"
#include "support/socat_pty.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <random>

namespace slip_kill_test {

const std::string kTakeoutList = "/vbPHP/toorderload.php";
const std::string kDeliveryList = "/vbPHP/deliveryorderload.php";
const std::string kTakeoutAccept = "/Admin/TOstatechangeYN.php";
const std::string kTakeoutDetail = "/Admin/TOstateload.php";
const std::string kDeliveryDetail = "/Admin/deliveryorderload.php";
constexpr int kFirstTakeout = 5001;
constexpr int kFirstDelivery = 7001;
// Each acceptance answers after this long: a poll that accepts its orders one by one lasts long
// enough for a kill to land inside it.
constexpr int kAcceptMs = 15;

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

// The order detail a slip loads again before it prints. Its memo names the order, so every
// document on paper is traced to the order it belongs to; its one dish goes to no kitchen
// station, so each slip is one document on one printer.
std::string OrderDetail(int num, bool takeout) {
    // Placed today: the program checks that an order it acts on was placed inside its poll window.
    const std::string day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string memo = "memo[주문번호 " + std::to_string(num) + "]memo ";
    const std::string menu =
        "menu[<menuliner>\r\n<okposcatenum>9</okposcatenum>\r\n<okposnum>99</okposnum>\r\n"
        "<mnuname>시험 정식</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>9000</mnuprice>\r\n</menuliner>\r\n]menu ";
    if (takeout)
        return "성공 phone[01012345678]phone  requestname[홍길동]requestname regdate[" + day + " 10:15:00]regdate "
               "daytimes[" + day + " 10:45:00]daytimes  pay[3]pay " + memo + menu;
    return "성공 phone[0212345678]phone  requestname[김영희]requestname regdate[" + day + " 18:30:00]regdate "
           "deliveryregdate[" + day + " 19:10:00]deliveryregdate address[서울시 강남구 역삼동 1]address "
           "pay[]pay  paytype[1]paytype  totalprice[9000]totalprice " + memo + menu;
}

// What came out of the two printers, read as it arrives and cut into documents at the
// printer's cut. A document is named by its printer, its slip and the order of its memo.
class Paper {
public:
    Paper(SocatPty& kitchen, SocatPty& counter) : m_ptys{{QStringLiteral("주방"), &kitchen}, {QStringLiteral("카운터"), &counter}} {}

    void read() {
        for (auto& [printer, pty] : m_ptys) m_bytes[printer] += pty->readAvailable(0, 0);
    }
    // Whole documents by name, with how often each came out; a piece that names no slip or no
    // order (a document cut short) is listed in torn.
    QMap<QString, int> documents(QStringList* torn) const {
        static const QRegularExpression order(QStringLiteral("주문번호 (\\d+)"));
        QMap<QString, int> found;
        for (auto it = m_bytes.constBegin(); it != m_bytes.constEnd(); ++it) {
            const QList<QByteArray> pieces = it.value().split('\x1b');
            QByteArray document;
            for (const QByteArray& piece : pieces) {
                document += '\x1b' + piece;
                if (!piece.startsWith('i')) continue;  // ESC i: the cut ends the document
                const QString text = FromCp949(document);
                const QRegularExpressionMatch number = order.match(text);
                QString slip;
                if (text.contains(QStringLiteral("< 포장 주문서 >"))) slip = QStringLiteral("포장 주문서");
                if (text.contains(QStringLiteral("배달 주문서"))) slip = QStringLiteral("배달 주문서");
                if (text.contains(QStringLiteral("[ 영 수 증 ]")))
                    slip = text.contains(QStringLiteral("> 배달")) ? QStringLiteral("배달 계산서") : QStringLiteral("포장 계산서");
                if (slip.isEmpty() || !number.hasMatch())
                    torn->append(it.key() + QStringLiteral(": ") + text.simplified().left(60));
                else
                    ++found[Name(it.key(), slip, number.captured(1).toInt())];
                document.clear();
            }
            if (!document.trimmed().isEmpty() && document != QByteArray(1, '\x1b'))
                torn->append(it.key() + QStringLiteral(": ") + FromCp949(document).simplified().left(60));
        }
        return found;
    }
    static QString Name(const QString& printer, const QString& slip, int order) {
        return printer + ' ' + slip + ' ' + QString::number(order);
    }

private:
    std::vector<std::pair<QString, SocatPty*>> m_ptys;
    QMap<QString, QByteArray> m_bytes;
};

// The lines "PRINTED <key>" of every job file, queued and finished: the outputs recorded as
// out. The test keeps the finished jobs under the 500 that a start keeps.
int PrintedRecords(const QString& home) {
    int records = 0;
    const QDir jobs(QDir(home).filePath(QStringLiteral("prn_job")));
    for (const QDir& dir : {jobs, QDir(jobs.filePath(QStringLiteral("done")))}) {
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) records += int(f.readAll().count("\r\nPRINTED "));
        }
    }
    return records;
}

// The order sheets queued so far, printed or not: job names "stamp_0_type_number_extra".
int SheetJobs(const QString& home) {
    const QDir jobs(QDir(home).filePath(QStringLiteral("prn_job")));
    int sheets = 0;
    for (const QDir& dir : {jobs, QDir(jobs.filePath(QStringLiteral("done")))})
        for (const QString& name : dir.entryList(QDir::Files)) sheets += name.section('_', 2, 2) == QLatin1String("0");
    return sheets;
}

// Slips marked as queued with their jobs in the print-once database whose job files are
// neither queued nor finished; -1 when the database cannot be read now.
int MarkedWithoutJobFile(const QString& home) {
    const QString connection = QStringLiteral("slip-kill-inspect");
    int missing = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(home).filePath(QStringLiteral("VolnA.mdb")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=50"));
        QSqlQuery q(db);
        if (QFile::exists(db.databaseName()) && db.open() && q.exec(QStringLiteral("SELECT o_name FROM a_job"))) {
            const QDir jobs(QDir(home).filePath(QStringLiteral("prn_job")));
            missing = 0;
            while (q.next()) {
                const QString name = q.value(0).toString();
                missing += !jobs.exists(name) && !jobs.exists(QStringLiteral("done/") + name);
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return missing;
}

// The jobs given up on: finished with a failure line.
int GivenUpJobs(const QString& home) {
    const QDir done(QDir(home).filePath(QStringLiteral("prn_job/done")));
    int givenUp = 0;
    for (const QString& name : done.entryList(QDir::Files)) {
        QFile f(done.filePath(name));
        givenUp += f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(QStringLiteral(" 출력 실패: "));
    }
    return givenUp;
}

// The longest time, in seconds, from a job's queueing ("IN") to its print ("OUT") among the
// finished jobs printed, but for those of the orders given.
double LongestWaitSecs(const QString& home, const QStringList& exceptOrders) {
    const QDir done(QDir(home).filePath(QStringLiteral("prn_job/done")));
    double longest = 0;
    for (const QString& name : done.entryList(QDir::Files)) {
        if (exceptOrders.contains(name.section('_', 4, 4))) continue;
        QFile f(done.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QDateTime in, out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("IN ")) && !in.isValid())
                in = QDateTime::fromString(line.mid(3, 17), QStringLiteral("yyMMdd_HHmmss.zzz"));
            if (line.startsWith(QStringLiteral("OUT ")) && !line.contains(QStringLiteral(" 출력 실패: ")))
                out = QDateTime::fromString(line.mid(4, 13), QStringLiteral("yyMMdd_HHmmss"));
        }
        if (in.isValid() && out.isValid()) longest = std::max(longest, in.msecsTo(out) / 1000.0);
    }
    return longest;
}

int QueuedJobs(const QString& home) {
    return int(QDir(QDir(home).filePath(QStringLiteral("prn_job"))).entryList(QDir::Files).size());
}

// Entries of the print log: one per output, written just before it goes to its printer.
int PrintLogEntries(const QString& log) {
    static const QRegularExpression head(QStringLiteral("^\\[[0-9:.]+\\] \\S+ ={40}\\r?$"), QRegularExpression::MultilineOption);
    int n = 0;
    for (auto it = head.globalMatch(log); it.hasNext(); it.next()) ++n;
    return n;
}

// Every thread of the program has stopped: the main thread stops first, and a lane that still
// runs a moment longer could write the job files the test has just found missing.
bool Stopped(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    if (!tasks.exists()) return true;  // gone
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) continue;  // a thread that ended
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0 || text.mid(close + 2, 1) != "T") return false;
    }
    return true;
}

class SlipKills : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_orders = EnvNumber("KV_SLIP_KILL_ORDERS", 4);
        m_pollKills = EnvNumber("KV_SLIP_KILL_POLL_KILLS", 3);
        m_printKills = EnvNumber("KV_SLIP_KILL_PRINT_KILLS", 3);
        const unsigned seed = unsigned(EnvNumber("KV_SLIP_KILL_SEED", int(std::random_device{}() & 0x7fffffff)));
        m_seed = seed;
        m_random.seed(seed);
        // Finished jobs stay under the 500 that a start keeps: the records of printed outputs stay countable.
        m_ready = std::clamp(m_orders / 4, 1, 10);
        ASSERT_LT(2 * (m_orders + m_ready), 480);
        const int orders = m_orders;
        m_server.withStore([orders](FakeStore& s) {
            // No board opens: the main timer's polls and the print spool are all the program does.
            LoginFakeState& login = LoginFake(s);
            login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
            login.buttonHideYN = "Y";
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
            const std::string day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            for (int i = 0; i < orders; ++i) {
                // New takeout orders, accepted by the program; delivery orders accepted elsewhere.
                const int takeout = kFirstTakeout + i, delivery = kFirstDelivery + i;
                TakeoutFake(s).orders.push_back(
                    {takeout, day, "대기", {{"regdatess", day + " 12:00:00"}, {"toname", "웹주문"}, {"phone", "010-1234-5678"}}});
                DeliveryFake(s).orders.push_back({delivery, day, "수락", {{"regdatess", day + " 18:30:00"}, {"phone", "02-1234-5678"}}});
                SlipsFake(s).takeout[std::to_string(takeout)] = OrderDetail(takeout, true);
                SlipsFake(s).delivery[std::to_string(delivery)] = OrderDetail(delivery, false);
            }
        });
        m_server.setPathDelayMs(kTakeoutAccept, kAcceptMs);
        ASSERT_TRUE(m_server.start());
        ASSERT_TRUE(m_kitchen.isReady());
        ASSERT_TRUE(m_counter.isReady());
    }
    void TearDown() override { m_server.stop(); }

    // The program against the fake server, logging in by itself as the sample store: the
    // kitchen prints the order sheets, the counter the bills, each slip with a print delay
    // of 2 s; the sheet is due when the order is accepted, the bill when it is ready;
    // takeout orders are accepted automatically, delivery orders are not.
    std::unique_ptr<ProgramChild> program() {
        auto p = std::make_unique<ProgramChild>(m_folder.path());
        p->logInAsSampleStore(m_server.baseUrl());
        const QString section = QStringLiteral("프린터");
        p->setSetting(section, QStringLiteral("이름0"), QStringLiteral("주방"));
        p->setSetting(section, QStringLiteral("포트0"), 3);
        p->setSetting(section, QStringLiteral("이름1"), QStringLiteral("카운터"));
        p->setSetting(section, QStringLiteral("포트1"), 4);
        p->setSetting(section, QStringLiteral("주문서_프린터이름0"), QStringLiteral("주방"));
        p->setSetting(section, QStringLiteral("주문서_프린터이름1"), QStringLiteral("없음"));
        p->setSetting(section, QStringLiteral("계산서_프린터이름0"), QStringLiteral("카운터"));
        p->setSetting(section, QStringLiteral("계산서_프린터이름1"), QStringLiteral("없음"));
        p->setSetting(section, QStringLiteral("주문서_출력타이밍"), 1);
        p->setSetting(section, QStringLiteral("계산서_출력타이밍"), 1);
        p->setSetting(section, QStringLiteral("출력딜레이"), 2);
        p->setSetting(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), m_kitchen.devicePath());
        p->setSetting(QStringLiteral("SerialPorts"), QStringLiteral("COM4"), m_counter.devicePath());
        p->setSetting(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), 1);
        p->setSetting(QStringLiteral("Set"), QStringLiteral("DeliveryTakeToAccept"), 0);
        return p;
    }

    std::unique_ptr<ProgramChild> start() {
        auto p = program();
        m_printedBefore = PrintedRecords(m_folder.path());
        m_listsBefore = m_server.requestCount(kTakeoutList);
        EXPECT_TRUE(p->start()) << p->describe().toStdString();
        return p;
    }

    // Waits for a moment, reading the paper meanwhile.
    void pass(ProgramChild& p, int ms) {
        p.waitFor([this] {
            m_paper.read();
            return false;
        }, ms);
    }
    bool waitUntil(ProgramChild& p, const std::function<bool()>& done, int limitMs) {
        return p.waitFor([&] {
            m_paper.read();
            return done();
        }, limitMs);
    }

    bool noSlipOnItsWay(ProgramChild& p) const {
        return PrintLogEntries(p.log(QStringLiteral("_PRN"))) == PrintedRecords(m_folder.path()) - m_printedBefore;
    }

    // Stops the program where no slip is on its way to a printer: every output that this start
    // put into the print log is recorded as printed in its job file. Only between the two can
    // a stop repeat what was already on paper; a moment there is passed over for a later one.
    bool stopWhereNoSlipIsOnItsWay(ProgramChild& p) {
        for (int tries = 0; tries < 400; ++tries) {
            p.sendSignal(SIGSTOP);
            if (!p.waitFor([&p] { return Stopped(p.pid()); }, 10000)) return false;
            if (noSlipOnItsWay(p)) return true;
            p.sendSignal(SIGCONT);
            pass(p, std::uniform_int_distribution<int>(20, 150)(m_random));
        }
        return false;
    }

    // Stops the program, within a few seconds, at a moment where slips are marked with their
    // jobs in the print-once database and some of their job files are not written yet, and
    // no output is on its way; false (and the program running) when none came.
    bool stopBetweenMarksAndJobFiles(ProgramChild& p) {
        // The program runs a fifth of a millisecond at a time: a few job files take about that.
        const QDeadlineTimer until(5000);
        while (!until.hasExpired()) {
            p.sendSignal(SIGSTOP);
            const QDeadlineTimer stopping(10000);
            while (!Stopped(p.pid()) && !stopping.hasExpired()) QThread::usleep(100);
            if (MarkedWithoutJobFile(m_folder.path()) > 0 && noSlipOnItsWay(p)) return true;
            p.sendSignal(SIGCONT);
            QThread::usleep(200);
        }
        m_paper.read();
        return false;
    }

    // Ends the program at this moment with the case's signal, and looks at the paper so far:
    // nothing came out twice.
    void endNow(ProgramChild& p, int signal, const char* during) {
        ASSERT_TRUE(stopWhereNoSlipIsOnItsWay(p)) << p.describe().toStdString();
        p.sendSignal(signal);
        if (signal != SIGKILL) p.sendSignal(SIGCONT);
        ASSERT_TRUE(p.waitForEnd(30000)) << p.describe().toStdString();
        if (signal != SIGKILL) {
            EXPECT_EQ(p.exitCode(), 0) << p.describe().toStdString();
            EXPECT_FALSE(p.cutOff()) << p.describe().toStdString();
        }
        ++m_kills;
        tearRecordsLastLine();
        m_paper.read();
        QStringList torn;
        for (const auto& [name, times] : m_paper.documents(&torn).asKeyValueRange())
            EXPECT_EQ(times, 1) << name.toStdString() << " after kill " << m_kills << " (" << during << ')';
        EXPECT_TRUE(torn.isEmpty()) << torn.join(QStringLiteral(" | ")).toStdString();
    }

    // As a power cut would leave it: the record's last line loses its end, cut at a random byte
    // of it (its line end at least).
    void tearRecordsLastLine() {
        QFile f(QDir(m_folder.path()).filePath(QStringLiteral("prn_job/record/") +
                                               QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
        if (!f.open(QIODevice::ReadWrite)) return;
        const QByteArray bytes = f.readAll();
        if (!bytes.endsWith("\r\n") || bytes.size() < 3) return;
        const qsizetype lineStart = bytes.lastIndexOf('\n', bytes.size() - 3) + 1;
        const qsizetype cut = std::uniform_int_distribution<qsizetype>(lineStart + 1, bytes.size() - 1)(m_random);
        if (f.resize(cut)) ++m_recordTears;
    }

    void setReady(int ready) {
        m_server.withStore([ready](FakeStore& s) {
            for (int i = 0; i < ready; ++i) {
                for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                    if (o.num == kFirstTakeout + i) o.state = "준비";
                for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                    if (o.num == kFirstDelivery + i) o.state = "출발";
            }
        });
    }

    int waitingTakeout() {
        int waiting = 0;
        m_server.withStore([&waiting](FakeStore& s) {
            for (const TakeoutFakeOrder& o : TakeoutFake(s).orders) waiting += o.state == "대기";
        });
        return waiting;
    }

    // New orders arrive, are accepted, queued and printed while the program is ended again
    // and again at random moments: during the polls that queue the new orders' slips, and
    // while slips print with their 2 s delay. After the last start and two quiet polls every
    // document that is due is on paper exactly once. With m_loadsFail the server answers no
    // order detail (status 500) until the last start: the slips wait through every end, and the
    // takeout orders wait for their acceptance, which goes only with their own detail.
    void endAgainAndAgain(int signal, const char* signalName);
    // The first n orders of each kind stay; the others are gone before the first start.
    void keepOrders(int n) {
        m_server.withStore([n](FakeStore& s) {
            std::erase_if(TakeoutFake(s).orders, [n](const TakeoutFakeOrder& o) { return o.num >= kFirstTakeout + n; });
            std::erase_if(DeliveryFake(s).orders, [n](const DeliveryFakeOrder& o) { return o.num >= kFirstDelivery + n; });
        });
        m_orders = n;
        m_ready = std::clamp(m_orders / 4, 1, 10);
    }
    void failOrderLoads(bool fail) {
        for (const std::string& path : {kTakeoutDetail, kDeliveryDetail}) m_server.loseReplies(path, fail ? -1 : 0, 500);
    }
    // The first takeout order's detail trickles in for as long as it stalls.
    void stallOneOrder(bool stall) {
        m_server.withStore([stall](FakeStore& s) {
            if (stall)
                SlipsFake(s).stalledTakeout.insert(std::to_string(kFirstTakeout));
            else
                SlipsFake(s).stalledTakeout.clear();
        });
    }

    QTemporaryDir m_folder;
    FakeServer m_server;
    SocatPty m_kitchen;
    SocatPty m_counter;
    Paper m_paper{m_kitchen, m_counter};
    std::mt19937 m_random;
    unsigned m_seed = 0;
    int m_orders = 0, m_ready = 0, m_pollKills = 0, m_printKills = 0;
    int m_kills = 0;
    int m_recordTears = 0;
    bool m_loadsFail = false;
    bool m_stall = false;
    int m_printedBefore = 0;
    int m_listsBefore = 0;
};

void SlipKills::endAgainAndAgain(int signal, const char* signalName) {
    failOrderLoads(m_loadsFail);
    stallOneOrder(m_stall);
    int duringPolls = 0, betweenMarksAndFiles = 0;
    for (int k = 0; k < m_pollKills; ++k) {
        // In turn: the delivery poll, which marks all its new orders' sheets in one transaction
        // and then writes their job files, and the takeout poll before it in the same tick,
        // which accepts the waiting orders one by one and queues each one's sheet after its
        // acceptance.
        const bool takeout = k % 2 == 1;
        const std::string& list = takeout ? kTakeoutList : kDeliveryList;
        const int before = m_server.requestCount(list);
        auto p = start();
        ASSERT_TRUE(waitUntil(*p, [&] { return m_server.requestCount(list) > before; }, 60000))
            << p->describe().toStdString();
        // The first time, the moment is looked for where the marks are stored and their job
        // files not all written yet, the window in which a crash once lost a whole poll's slips.
        if (k == 0 && stopBetweenMarksAndJobFiles(*p)) {
            endNow(*p, signal, "delivery poll, marks stored, job files not yet");
            ++betweenMarksAndFiles;
        } else {
            const int span = takeout ? waitingTakeout() * (kAcceptMs + 10) + 300 : 400;
            pass(*p, std::uniform_int_distribution<int>(0, span)(m_random));
            endNow(*p, signal, takeout ? "takeout poll" : "delivery poll");
        }
        ++duringPolls;
    }

    // Once every order's sheet is queued, some orders become ready: their bills are due too.
    const int ready = m_ready;
    int duringPrinting = 0;
    for (int k = 0; k < m_printKills; ++k) {
        auto p = start();
        ASSERT_TRUE(p->waitForLog(ProgramChild::kRunning)) << p->describe().toStdString();
        if (k == 0) {
            // No takeout order is accepted without its own detail: while those fail, only the
            // delivery orders' sheets are queued, and the takeout ones follow their acceptance.
            const int sheets = m_loadsFail ? m_orders : 2 * m_orders;
            ASSERT_TRUE(waitUntil(*p, [this, sheets] { return SheetJobs(m_folder.path()) == sheets; }, 60000))
                << p->describe().toStdString();
            setReady(ready);
        }
        pass(*p, std::uniform_int_distribution<int>(0, 7000)(m_random));
        endNow(*p, signal, "printing");
        ++duringPrinting;
    }
    if (m_printKills == 0) setReady(ready);
    // Waiting for the server cost no slip: none was given up, none printed.
    const int givenUpInOutage = m_loadsFail ? GivenUpJobs(m_folder.path()) : 0;
    const int printedInOutage = m_loadsFail ? PrintedRecords(m_folder.path()) : 0;
    EXPECT_EQ(givenUpInOutage, 0);
    EXPECT_EQ(printedInOutage, 0);
    failOrderLoads(false);
    // A stalling order is waited for, not given up.
    if (m_stall) {
        EXPECT_EQ(GivenUpJobs(m_folder.path()), 0);
    }
    stallOneOrder(false);

    // The last start prints what is left; its polls after that queue nothing more: when its
    // fourth poll begins, the three before it have ended.
    auto last = start();
    const int bound = 60000 + 6000 * 3 * m_orders;
    ASSERT_TRUE(waitUntil(*last, [&] {
        return QueuedJobs(m_folder.path()) == 0 && m_server.requestCount(kTakeoutList) >= m_listsBefore + 4;
    }, bound)) << last->describe().toStdString();
    last->sendSignal(SIGTERM);
    ASSERT_TRUE(last->waitForEnd(30000)) << last->describe().toStdString();
    pass(*last, 300);

    QStringList due;
    for (int i = 0; i < m_orders; ++i) {
        due << Paper::Name(QStringLiteral("주방"), QStringLiteral("포장 주문서"), kFirstTakeout + i)
            << Paper::Name(QStringLiteral("주방"), QStringLiteral("배달 주문서"), kFirstDelivery + i);
        if (i < ready)
            due << Paper::Name(QStringLiteral("카운터"), QStringLiteral("포장 계산서"), kFirstTakeout + i)
                << Paper::Name(QStringLiteral("카운터"), QStringLiteral("배달 계산서"), kFirstDelivery + i);
    }
    QStringList torn;
    const QMap<QString, int> found = m_paper.documents(&torn);
    int once = 0, doubled = 0, missing = 0, unexpected = 0;
    for (const QString& name : due) {
        const int times = found.value(name);
        once += times == 1;
        doubled += times > 1;
        missing += times == 0;
        EXPECT_EQ(times, 1) << name.toStdString();
    }
    for (const QString& name : found.keys()) {
        if (due.contains(name)) continue;
        ++unexpected;
        ADD_FAILURE() << "not due: " << name.toStdString();
    }
    EXPECT_TRUE(torn.isEmpty()) << torn.join(QStringLiteral(" | ")).toStdString();
    // The job files a start wrote again for slips marked before a kill that came before their files.
    QFile spoolLog(QDir(m_folder.path()).filePath(QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                                                   QStringLiteral("_PRN0.log")));
    const int rewritten = spoolLog.open(QIODevice::ReadOnly)
                              ? int(QString::fromUtf8(spoolLog.readAll()).count(QStringLiteral("작업 파일이 없어 다시 만듦")))
                              : 0;
    // A crash there leaves files for the next start to write; a clean end lets the poll write
    // the files of the marks it stored before it ends.
    if (signal == SIGKILL && betweenMarksAndFiles > 0) {
        EXPECT_GT(rewritten, 0);
    }
    std::cout << "[ slips ] " << signalName << ": " << m_kills << " ends (" << duringPolls << " during polls of " << m_orders
              << " + " << m_orders << " new orders, " << betweenMarksAndFiles
              << " of them between the marks and their job files, " << duringPrinting << " while printing), documents due "
              << due.size() << ", found once " << once << ", twice or more " << doubled << ", missing " << missing
              << ", not due " << unexpected << ", torn " << torn.size() << ", given up " << GivenUpJobs(m_folder.path())
              << "; record's last line torn at " << m_recordTears << " ends"
              << "; job files written again " << rewritten << "; longest wait of a healthy document "
              << LongestWaitSecs(m_folder.path(), m_stall ? QStringList{QString::number(kFirstTakeout)} : QStringList{})
              << " s (seed " << m_seed << ')' << std::endl;
}

// A crash: kill -9.
TEST_F(SlipKills, KilledAtRandomMomentsEveryDueDocumentReachesPaperOnce) { endAgainAndAgain(SIGKILL, "kill -9"); }

// A clean end: SIGTERM, as a desktop session or a service manager ends the program.
TEST_F(SlipKills, TerminatedAtRandomMomentsEveryDueDocumentReachesPaperOnce) { endAgainAndAgain(SIGTERM, "SIGTERM"); }

// kill -9 while the server answers no order detail: the slips wait for it through every end,
// and once it answers each due document reaches paper once.
TEST_F(SlipKills, KilledWhileTheOrderLoadsFailEveryDueDocumentReachesPaperOnceAfter) {
    m_loadsFail = true;
    m_pollKills = EnvNumber("KV_SLIP_KILL_OUTAGE_POLL_KILLS", 1);
    m_printKills = EnvNumber("KV_SLIP_KILL_OUTAGE_PRINT_KILLS", 1);
    // Its last start prints every document: in ctest it keeps to two orders of each kind.
    if (!qEnvironmentVariableIsSet("KV_SLIP_KILL_ORDERS")) keepOrders(2);
    endAgainAndAgain(SIGKILL, "kill -9, order loads failing");
}

// kill -9 while one order's detail stalls (a reply that trickles in without end): the other
// orders' documents print meanwhile, and once it answers each due document is on paper once.
// Run by hand with the sizes of the figures (KV_SLIP_KILL_ORDERS ...): the spool's own tests
// cover the stall in every run.
TEST_F(SlipKills, KilledWhileOneOrdersLoadStallsTheOthersPrintAndEveryDueDocumentOnce) {
    if (!qEnvironmentVariableIsSet("KV_SLIP_KILL_ORDERS")) GTEST_SKIP() << "by hand, with KV_SLIP_KILL_ORDERS";
    m_stall = true;
    m_pollKills = EnvNumber("KV_SLIP_KILL_STALL_POLL_KILLS", 1);
    m_printKills = EnvNumber("KV_SLIP_KILL_STALL_PRINT_KILLS", 1);
    endAgainAndAgain(SIGKILL, "kill -9, one order's load stalling");
}

}  // namespace slip_kill_test
