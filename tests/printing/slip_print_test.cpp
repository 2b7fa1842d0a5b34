#include "printing/order_polling.h"
#include "printing/print_spool.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "fake_server/endpoints_slips.h"
#include "printing/golden_slips.h"
#include "printing/print_guard.h"
#include "printing/slip_fixture.h"
#include "printing/slip_order.h"
#include "support/ended_background.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/socat_pty.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <memory>
#include <thread>

namespace slip_print_test {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// Slips printed end to end: the job file, the fake server's order detail, the slip text and
// real pseudo-terminals for the printers.
class SlipPrinting : public SlipFixture {
protected:
    void SetUp() override {
        SlipFixture::SetUp();
        ASSERT_TRUE(server.start());
        logIn(server.baseUrl());
        elapsed.start();
        clock.setTickFunction([this] { return 1'000'000 + elapsed.elapsed() + skippedMs; });
        clock.setWallFunction([] { return QDateTime::currentDateTime(); });
        // The pauses between jobs and copies cost nothing; the serial drain waits for real.
        SetDelayHandler([this](qint64 ms) {
            if (ms >= 1000) {
                pauses.append(ms);
                return;
            }
            const QDeadlineTimer until(ms);
            while (!until.hasExpired()) PumpOnce();
        });
        SetMainWindowSurface(&surface);
        // Order 101 is the day's seventh takeout order, as in the golden files.
        for (int n = 1; n <= 6; ++n) Get_PaperNum(0, QString::number(n));
        for (int n = 1; n <= 6; ++n) Get_PaperNum(1, QString::number(n));
    }
    void TearDown() override {
        EndBackgroundWork();
        SetMainWindowSurface(nullptr);
        server.stop();
        SlipFixture::TearDown();
    }
    // Printer slot COMn on a new pty.
    SocatPty& plug(int com) {
        ptys[com] = std::make_unique<SocatPty>();
        EXPECT_TRUE(ptys[com]->isReady());
        mapPort(com, ptys[com]->devicePath());
        return *ptys[com];
    }
    // The notice the status line shows now ("" for none).
    QString shownNotice() const { return surface.notices.isEmpty() ? QString() : surface.notices.last(); }
    // 주방, 카운터 and 그릴: every printer the sample orders' slips reach.
    void plugAll() {
        for (int com : {3, 4, 5}) plug(com);
    }
    void mapPort(int com, const QString& device) {
        g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM") + QString::number(com), device);
    }
    QByteArray received(int com, int atLeast) { return ptys[com]->readAvailable(atLeast, 5000); }
    // The job written now: in the same millisecond as another, it need not be the last name.
    QString job(int slipKind, int orderType, const char* orderNo, const char* extra) {
        const QStringList before = QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files);
        EXPECT_TRUE(PRN_출력표시(slipKind, orderType, utf8(orderNo), utf8(extra)));
        const QStringList after = QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files);
        for (const QString& name : after)
            if (!before.contains(name)) return name;
        return after.isEmpty() ? QString() : after.last();
    }
    QString doneText(const QString& name) const {
        QFile f(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    PrintSpoolRunner runner() { return PrintSpoolRunner(PrintSpoolJob, {}); }
    // The spool of the program's next start: a new runner, and the notices staff saw gone.
    void restart(std::unique_ptr<PrintSpoolRunner>& r) {
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        r = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    }

    FakeServer server;
    TestClock clock;
    QElapsedTimer elapsed;
    qint64 skippedMs = 0;
    QList<qint64> pauses;
    RecordingSurface surface;
    std::map<int, std::unique_ptr<SocatPty>> ptys;
};

TEST_F(SlipPrinting, AKitchenJobPrintsTheGoldenBytesOnEachPrinterAndEndsInDone) {
    ASSERT_FALSE(ReadGoldenSlip(QStringLiteral("sheet_takeout_web")).isEmpty());
    plug(3);  // 주방, slot 0
    plug(4);  // 카운터
    plug(5);  // 그릴
    const QString name = job(0, 0, "101", "웹주문");
    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);

    const QString golden = QStringLiteral("sheet_takeout_web");
    const QByteArray kitchen = GoldenBytesFor(golden, utf8("주방"));
    const QByteArray counter = GoldenBytesFor(golden, utf8("카운터"));
    ASSERT_FALSE(kitchen.isEmpty());
    EXPECT_EQ(received(3, kitchen.size()), kitchen);
    EXPECT_EQ(received(4, counter.size()), counter);
    EXPECT_EQ(received(5, 1), GoldenBytesFor(golden, utf8("그릴")));
    // The ESC byte of the memo never reaches a printer: the one ESC "i" is the cut.
    EXPECT_EQ(counter.count("\x1b\x69"), 1);

    EXPECT_TRUE(doneText(name).contains(QStringLiteral("OUT ")));
    EXPECT_FALSE(QFile::exists(g_Shell.g_PrintJobFolder + '/' + name));
    EXPECT_TRUE(surface.notices.isEmpty());
}

TEST_F(SlipPrinting, ABillJobPrintsTheGoldenBill) {
    plug(4);
    job(1, 1, "201", "");
    EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Printed);
    const QByteArray bill = GoldenBytesFor(QStringLiteral("bill_delivery"), utf8("카운터"));
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_EQ(received(4, bill.size()), bill);
}

TEST_F(SlipPrinting, WithFilePrintThePrintersStaySilentAndThePrintLogHoldsTheSlip) {
    SocatPty& kitchen = plug(3);
    g_Shell.g_FilePrint = true;
    const QString name = job(0, 0, "101", "웹주문");
    EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(kitchen.readAvailable(1, 300).isEmpty());
    const QString log = readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
    EXPECT_TRUE(log.contains(utf8("< 포장 주문서 >")));
    EXPECT_TRUE(log.contains(utf8("김치찌개")));
    EXPECT_TRUE(doneText(name).contains(QStringLiteral("PRINTED sheet c1 b0 주방")));
}

// The second order-sheet printer is unplugged on the first try and plugged for the retry:
// every printer gets the sheet once, also when the program restarts between the tries.
TEST_F(SlipPrinting, ARetrySendsOnlyTheOutputsThatFailed) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "with a restart" : "same run");
        g_Printer.g_OrderSheetPrinter[1] = utf8("포장대");
        plug(3);  // 주방
        plug(4);  // 카운터
        mapPort(6, path(QStringLiteral("no-such-tty")));
        const QString name = job(0, 1, "201", "");
        auto r = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
        EXPECT_EQ(r->Tick(), PrintSpoolRunner::Outcome::Retrying);
        const QByteArray kitchen = received(3, 1);
        const QByteArray counter = received(4, 1);
        EXPECT_FALSE(kitchen.isEmpty());
        EXPECT_FALSE(counter.isEmpty());

        plug(6);
        if (restart) r = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
        skippedMs += PrintSpoolRunner::RetryDelayMs;
        EXPECT_EQ(r->Tick(), PrintSpoolRunner::Outcome::Printed);
        const QByteArray second = received(6, 1);
        EXPECT_EQ(second, counter);  // the same whole-order sheet
        EXPECT_TRUE(ptys[3]->readAvailable(1, 300).isEmpty());
        EXPECT_TRUE(ptys[4]->readAvailable(1, 300).isEmpty());
        EXPECT_TRUE(doneText(name).contains(QStringLiteral("OUT ")));
        QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/done")).removeRecursively();
        // The retry's notice was on the status line while the job waited; it went when the job printed.
        ASSERT_GE(surface.notices.size(), 2);
        EXPECT_TRUE(surface.notices.at(surface.notices.size() - 2).startsWith(utf8("전표 출력 실패, 10초 후 다시 출력합니다: ")));
        EXPECT_EQ(surface.notices.last(), QString());
    }
}

// A kitchen station that is also an order-sheet printer gets the station's lines, then the
// whole order; a second slot or order-sheet entry with the same name in the same role adds
// nothing.
TEST_F(SlipPrinting, APrinterInTwoRolesGetsBothDocumentsEachOnce) {
    plug(3);  // 주방
    plug(5);  // 그릴
    g_Printer.g_PrinterName[3] = utf8("주방");
    g_Printer.g_OrderSheetPrinter = {utf8("주방"), utf8("주방")};
    const QString name = job(0, 0, "101", "웹주문");
    EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Printed);

    // The whole order is the counter's sheet of the golden case, now on the kitchen's printer.
    const QString golden = QStringLiteral("sheet_takeout_web");
    const QByteArray kitchen = GoldenBytesFor(golden, utf8("주방")) + GoldenBytesFor(golden, utf8("카운터"));
    EXPECT_EQ(received(3, kitchen.size()), kitchen);
    EXPECT_TRUE(ptys[3]->readAvailable(1, 300).isEmpty());
    EXPECT_EQ(received(5, 1), GoldenBytesFor(golden, utf8("그릴")));
    const QString done = doneText(name);
    EXPECT_EQ(done.count(QStringLiteral("PRINTED ")), 3) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("PRINTED sheet c1 b0 주방")));
    EXPECT_TRUE(done.contains(QStringLiteral("PRINTED sheet whole c1 b0 주방")));
}

// Each output is recorded in the job file as soon as its bytes are out, before the print
// delay: the program ends during the first output's delay, and its next start sends only the
// two outputs that had not gone out.
TEST_F(SlipPrinting, EachOutputIsRecordedBeforeItsPrintDelayAndAStopThenLeavesOnlyTheRest) {
    plug(3);
    plug(4);
    plug(5);
    g_Printer.g_PrintDelay = 3;
    const QString name = job(0, 0, "101", "웹주문");
    const QString path = g_Shell.g_PrintJobFolder + '/' + name;
    QList<int> recordedAtDelay;
    auto stop = std::make_shared<WorkStop>();
    SetDelayHandler([&](qint64 ms) {
        if (ms != 3000) return;
        recordedAtDelay.append(PrintedOutputsOfJob(path).size());
        stop->request();  // the program ends now
    });
    {
        const WatchedStop ending(stop);
        EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Stopped);
    }
    EXPECT_EQ(recordedAtDelay, QList<int>{1});
    EXPECT_EQ(PrintedOutputsOfJob(path), QSet<QString>{QStringLiteral("sheet c1 b0 주방")});
    const QString golden = QStringLiteral("sheet_takeout_web");
    EXPECT_EQ(received(3, 1), GoldenBytesFor(golden, utf8("주방")));
    EXPECT_TRUE(ptys[4]->readAvailable(1, 300).isEmpty());
    EXPECT_TRUE(surface.notices.isEmpty());

    recordedAtDelay.clear();
    SetDelayHandler([&](qint64 ms) {
        if (ms == 3000) recordedAtDelay.append(PrintedOutputsOfJob(path).size());
    });
    EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(recordedAtDelay, (QList<int>{2, 3}));  // 카운터, 그릴
    EXPECT_TRUE(ptys[3]->readAvailable(1, 300).isEmpty());
    EXPECT_EQ(received(4, 1), GoldenBytesFor(golden, utf8("카운터")));
    EXPECT_EQ(received(5, 1), GoldenBytesFor(golden, utf8("그릴")));
    EXPECT_EQ(doneText(name).count(QStringLiteral("PRINTED ")), 3);
}

// A sheet and a bill whose order comes back cut or empty: the job stays queued with nothing
// printed and nothing recorded, is tried again, and prints once when the order comes whole.
TEST_F(SlipPrinting, ACutOrEmptyOrderWaitsUnprintedAndPrintsOnceWhenWhole) {
    plugAll();
    const struct {
        const char* name;
        int slipKind, orderType;
        const char* orderNo;
        const char* extra;
        std::string path;
        bool cut;  // else an empty reply
        const char* golden;
    } cases[] = {
        {"sheet, cut", 0, 0, "101", "웹주문", "/Admin/TOstateload.php", true, "sheet_takeout_web"},
        {"sheet, empty", 0, 0, "101", "웹주문", "/Admin/TOstateload.php", false, "sheet_takeout_web"},
        {"bill, cut", 1, 1, "201", "", "/Admin/deliveryorderload.php", true, "bill_delivery"},
        {"bill, empty", 1, 1, "201", "", "/Admin/deliveryorderload.php", false, "bill_delivery"},
    };
    PrintSpoolRunner r = runner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = job(c.slipKind, c.orderType, c.orderNo, c.extra);
        const QString path = g_Shell.g_PrintJobFolder + '/' + name;
        const auto setReply = [&](const char* reply) {
            server.withStore([&](FakeStore& s) {
                (c.orderType == 0 ? SlipsFake(s).takeout : SlipsFake(s).delivery)[c.orderNo] = reply;
            });
        };
        const char* whole = c.orderType == 0 ? kSampleTakeoutOrder : kSampleDeliveryOrder;
        if (c.cut)
            server.cutReplies(c.path, 2);
        else
            setReply("");
        const int loads = server.requestCount(c.path);
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
            skippedMs += PrintSpoolRunner::RetryDelayMs;
        }
        EXPECT_EQ(server.requestCount(c.path), loads + 2);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(PrintedOutputsOfJob(path).isEmpty());
        EXPECT_EQ(shownNotice(), SlipsWaitingNotice(1));

        setReply(whole);
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
        for (const auto& [com, printer] : {std::pair{3, "주방"}, {4, "카운터"}, {5, "그릴"}}) {
            const QByteArray want = GoldenBytesFor(utf8(c.golden), utf8(printer));
            if (!want.isEmpty()) {
                EXPECT_EQ(received(com, want.size()), want) << printer;
            }
        }
        EXPECT_TRUE(doneText(name).contains(QStringLiteral("PRINTED ")));
        EXPECT_EQ(shownNotice(), QString());  // the waiting notice went with the print
    }
    for (int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 300).isEmpty()) << com;
}

// A load without the menu field (and no menu block) is no order without lines: the sheet and
// the bill wait like an order that did not load, counted in the notice, and print once with
// their lines when the order comes whole. Only a menu that came closed and empty makes no
// sheet, and the status line names that order; a reply cut inside a field never loads.
TEST_F(SlipPrinting, ALoadWithoutItsMenuWaitsAndOnlyAClosedEmptyMenuIsAnOrderWithoutLines) {
    plugAll();
    const std::string path = "/Admin/TOstateload.php";
    std::string noMenu = kSampleTakeoutOrder;
    noMenu.resize(noMenu.find("menu[<menuliner>"));
    const auto reply = [this](const char* order, const std::string& text) {
        server.withStore([&](FakeStore& s) { SlipsFake(s).takeout[order] = text; });
    };
    reply("101", noMenu);
    reply("103", noMenu + "menu[]menu ");
    const QString sheet = job(0, 0, "101", "웹주문");
    const QString bill = job(1, 0, "101", "웹주문");
    PrintSpoolRunner r = runner();
    const int loads = server.requestCount(path);
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting) << attempt;
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);  // the bill waits with the sheet
        EXPECT_EQ(shownNotice(), SlipsWaitingNotice(2));
        skippedMs += PrintSpoolRunner::RetryDelayMs;
    }
    EXPECT_EQ(server.requestCount(path), loads + 4);  // one load a try
    for (int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 100).isEmpty()) << com;

    reply("101", kSampleTakeoutOrder);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    for (const auto& [com, printer] : {std::pair{3, "주방"}, {4, "카운터"}, {5, "그릴"}}) {
        const QByteArray want = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), utf8(printer)) +
                                GoldenBytesFor(QStringLiteral("bill_takeout_web"), utf8(printer));
        if (!want.isEmpty()) {
            EXPECT_EQ(received(com, int(want.size())), want) << printer;
        }
    }
    EXPECT_TRUE(doneText(sheet).contains(QStringLiteral("PRINTED ")));
    EXPECT_TRUE(doneText(bill).contains(QStringLiteral("PRINTED ")));
    EXPECT_EQ(shownNotice(), QString());

    const QString empty = job(0, 0, "103", "웹주문");
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(doneText(empty).contains(utf8("NO DOCUMENT 주문에 메뉴가 없습니다\r\nOUT "))) << doneText(empty).toStdString();
    EXPECT_EQ(shownNotice(), utf8("포장 103번 주문에 메뉴가 없어 주문서와 계산서를 출력하지 않습니다"));
    for (int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 100).isEmpty()) << com;

    // Cut inside a field before the menu, the order never loads, whatever follows.
    server.cutRepliesAfter(path, 1, "memo[덜", 1);
    EXPECT_FALSE(Load_SlipOrder(0, QStringLiteral("101"), QStringLiteral("PRN_주방전표")).loaded);
}

// A slip whose number cannot be had (the print-once database cannot be opened) never prints as
// "NO-000": its job waits like one whose order did not load, and prints with its number once
// the database answers.
TEST_F(SlipPrinting, ASlipWithoutItsNumberWaitsAndPrintsNumberedLater) {
    plugAll();
    const QString name = job(0, 0, "101", "웹주문");
    const QString database = PrintOnceDatabasePath();
    const QStringList files = {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")};
    for (const QString& f : files) QFile::rename(f, f + QStringLiteral(".aside"));
    ASSERT_TRUE(QDir().mkdir(database));
    PrintSpoolRunner r = runner();
    // A thread of its own opens the database anew, as the spool's lane does.
    PrintSpoolRunner::Outcome waited = PrintSpoolRunner::Outcome::NoJob;
    std::thread([&] { waited = r.Tick(); }).join();
    QCoreApplication::processEvents();  // the notice comes by a queued call
    EXPECT_EQ(waited, PrintSpoolRunner::Outcome::Waiting);
    EXPECT_EQ(shownNotice(), SlipsWaitingNotice(1));
    EXPECT_TRUE(ptys[3]->readAvailable(1, 100).isEmpty());

    ASSERT_TRUE(QDir().rmdir(database));
    for (const QString& f : files) QFile::rename(f + QStringLiteral(".aside"), f);
    skippedMs += PrintSpoolRunner::RetryDelayMs;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    const QByteArray want = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), utf8("주방"));
    EXPECT_EQ(received(3, int(want.size())), want);
    EXPECT_TRUE(doneText(name).contains(QStringLiteral("NUMBER ")));
}

// A whole order that makes no document is done without paper, with the reason in its job file.
TEST_F(SlipPrinting, AWholeOrderWithNothingForAnyPrinterIsDoneWithItsReason) {
    g_Printer.g_OrderSheetPrinter = {utf8("없음"), utf8("없음")};
    g_Printer.g_BillPrinter = {utf8("없음"), utf8("없음")};
    server.withStore([](FakeStore& s) {
        SlipsFake(s).takeout["301"] =
            "성공 phone[01012345678]phone  requestname[홍길동]requestname regdate[2026-12-13 10:15:00]regdate "
            "daytimes[2026-12-13 10:45:00]daytimes  pay[1]pay  memo[]memo "
            "menu[<menuliner>\r\n<okposcatenum>3</okposcatenum>\r\n<okposnum>31</okposnum>\r\n"
            "<mnuname>콜라</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>2000</mnuprice>\r\n</menuliner>\r\n]menu ";
    });
    const struct {
        int slipKind;
        const char* reason;
    } cases[] = {{0, "NO DOCUMENT 주문서를 출력할 프린터가 정해진 메뉴가 없습니다"},
                 {1, "NO DOCUMENT 계산서 프린터가 정해지지 않았습니다"}};
    for (const auto& c : cases) {
        const QString name = job(c.slipKind, 0, "301", "웹주문");
        EXPECT_EQ(runner().Tick(), PrintSpoolRunner::Outcome::Printed);
        const QString done = doneText(name);
        EXPECT_TRUE(done.contains(utf8(c.reason) + QStringLiteral("\r\nOUT "))) << done.toStdString();
        EXPECT_FALSE(done.contains(QStringLiteral("PRINTED ")));
    }
}

// The golden bytes each printer gets for the queued jobs, in the order the spool takes them.
std::map<int, QByteArray> goldenForQueue(const QString& jobFolder) {
    std::map<int, QByteArray> want;
    for (const QString& name : QDir(jobFolder).entryList(QDir::Files, QDir::Name)) {
        const SpoolJob job = ParseSpoolJobName(name);
        const QString golden = job.slipKind == 1 ? QStringLiteral("bill_delivery")
                               : job.orderKind == 0 ? QStringLiteral("sheet_takeout_web")
                                                    : QStringLiteral("sheet_delivery");
        for (const auto& [com, printer] : {std::pair{3, "주방"}, {4, "카운터"}, {5, "그릴"}})
            want[com] += GoldenBytesFor(golden, utf8(printer));
    }
    return want;
}

// The server answers no order for five minutes (a status 500 for takeout, a dropped connection
// for delivery), well within the limit: nothing is given up or printed meanwhile and a notice
// says the slips wait; once the server answers, every slip prints once.
TEST_F(SlipPrinting, LoadsFailingForFiveMinutesWaitUnderANoticeAndEverySlipThenPrintsOnce) {
    plugAll();
    job(0, 0, "101", "웹주문");
    job(1, 1, "201", "");
    job(0, 1, "201", "");
    const std::map<int, QByteArray> want = goldenForQueue(g_Shell.g_PrintJobFolder);
    server.loseReplies("/Admin/TOstateload.php", -1, 500);
    server.loseReplies("/Admin/deliveryorderload.php", -1);
    PrintSpoolRunner r = runner();
    r.setLoadWaitLimitMs(6 * 60 * 1000);

    QMap<PrintSpoolRunner::Outcome, int> outcomes;
    for (const qint64 end = skippedMs + 5 * 60 * 1000; skippedMs < end; skippedMs += 1000) ++outcomes[r.Tick()];
    EXPECT_EQ(outcomes.value(PrintSpoolRunner::Outcome::GaveUp), 0);
    EXPECT_EQ(outcomes.value(PrintSpoolRunner::Outcome::Printed), 0);
    // Order 201's sheet waits with its bill, untried: two jobs take turns.
    EXPECT_GE(outcomes.value(PrintSpoolRunner::Outcome::Waiting), 2 * 25);
    EXPECT_EQ(QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")).isEmpty());
    EXPECT_TRUE(surface.notices.contains(SlipsWaitingNotice(3)));

    server.loseReplies("/Admin/TOstateload.php", 0);
    server.loseReplies("/Admin/deliveryorderload.php", 0);
    for (int tick = 0; tick < 10 && r.Tick() != PrintSpoolRunner::Outcome::NoJob; ++tick)
        skippedMs += PrintSpoolRunner::RetryDelayMs;
    EXPECT_TRUE(QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).isEmpty());
    for (const auto& [com, bytes] : want) EXPECT_EQ(received(com, int(bytes.size())), bytes) << com;
    for (int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 300).isEmpty()) << com;
    EXPECT_EQ(shownNotice(), QString());
}

// Past the limit a job whose order never loaded is given up with the notice that names it, and
// named again at the next start; once staff printed that slip again it is named no more.
TEST_F(SlipPrinting, PastTheLimitAJobIsGivenUpAndNamedAtRestartUntilItsSlipIsPrinted) {
    plugAll();
    job(0, 0, "101", "웹주문");
    job(1, 1, "201", "");
    server.loseReplies("/Admin/TOstateload.php", -1, 500);
    server.loseReplies("/Admin/deliveryorderload.php", -1, 500);
    auto r = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    r->setLoadWaitLimitMs(60 * 1000);
    const qint64 start = skippedMs;
    QList<qint64> gaveUpAfter;
    for (int tick = 0; tick < 200 && gaveUpAfter.size() < 2; ++tick, skippedMs += 1000)
        if (r->Tick() == PrintSpoolRunner::Outcome::GaveUp) gaveUpAfter.append(skippedMs - start);
    ASSERT_EQ(gaveUpAfter.size(), 2);
    for (qint64 ms : gaveUpAfter) {
        EXPECT_GE(ms, 60 * 1000);
        EXPECT_LT(ms, 60 * 1000 + 2 * PrintSpoolRunner::RetryDelayMs);
    }
    const QString sheet = utf8("전표를 출력하지 못했습니다: 포장 101번 주문서, 주문을 불러오지 못했습니다 (101)");
    const QString bill = utf8("전표를 출력하지 못했습니다: 배달 201번 계산서, 주문을 불러오지 못했습니다 (201)");
    EXPECT_TRUE(surface.notices.contains(sheet));
    EXPECT_TRUE(surface.notices.contains(bill));
    EXPECT_EQ(GivenUpJobsOfDay(g_Shell.g_PrintJobFolder, WallNow().date()).size(), 2);

    // Staff print the sheet again once the server answers; the next start names only the bill.
    server.loseReplies("/Admin/TOstateload.php", 0);
    job(0, 0, "101", "웹주문");
    restart(r);
    EXPECT_EQ(r->Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(surface.notices.contains(bill));
    EXPECT_EQ(received(3, 1), GoldenBytesFor(QStringLiteral("sheet_takeout_web"), utf8("주방")));
    const QList<GivenUpJob> named = GivenUpJobsOfDay(g_Shell.g_PrintJobFolder, WallNow().date());
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().job.slipKind, 1);

    restart(r);
    EXPECT_EQ(r->Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_TRUE(surface.notices.contains(bill));
    EXPECT_FALSE(surface.notices.contains(sheet));
}

// Six orders whose details trickle in without end, a sheet and a bill each, fill the queue.
// Each order's load stalls once: its bill then waits with its sheet, untried. Healthy orders'
// documents that come afterwards, one by one while the stalled ones are due again, each print
// in the next pass (within two of its arrival, one possibly under way), between the stalled
// orders' retries, which take turns, one load per order. The notice counts the twelve jobs
// that wait for the server, never a healthy one. Once the details come, each prints once.
TEST_F(SlipPrinting, HealthyDocumentsPrintBetweenTheRetriesOfOrdersWhoseLoadsStall) {
    plugAll();
    // A stall is a load that outlasts the limit, so the limit is what a healthy load on a
    // machine loaded to many times its cores still answers within; twelve stalls pay it.
    PrintSpoolRunner::SetLoadLimitMs(1000);
    const QStringList stalled = {"901", "902", "903", "904", "905", "906"};
    server.withStore([&stalled](FakeStore& s) {
        for (const QString& order : stalled) SlipsFake(s).stalledTakeout.insert(order.toStdString());
        for (const char* order : {"102", "103"}) SlipsFake(s).takeout[order] = kSampleTakeoutOrder;
    });
    QStringList waiting;
    for (const QString& order : stalled) {
        waiting << job(0, 0, order.toUtf8().constData(), "웹주문") << job(1, 0, order.toUtf8().constData(), "웹주문");
    }
    const auto noticeCount = [this] {
        const QString notice = shownNotice();
        return notice == SlipsWaitingNotice(12) ? 12 : notice.isEmpty() ? 0 : -1;
    };
    // The stalled orders' loads so far, by order.
    const auto loads = [this] {
        QMap<QString, int> byOrder;
        for (const FakeRequest& req : server.requests())
            if (req.path == "/Admin/TOstateload.php") ++byOrder[QString::fromStdString(req.field("TONum"))];
        return byOrder;
    };
    const auto done = [](const QString& name) {
        return QFile::exists(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name);
    };
    PrintSpoolRunner r = runner();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting) << i;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);  // the bills wait with their sheets
    EXPECT_EQ(noticeCount(), 12) << shownNotice().toStdString();
    for (const QString& order : stalled) EXPECT_EQ(loads().value(order), 1) << order.toStdString();

    skippedMs += PrintSpoolRunner::RetryDelayMs;
    const QStringList healthy = {"0 0 101", "1 0 101", "0 1 201", "1 1 201", "0 0 102", "0 0 103"};
    for (const QString& document : healthy) {
        SCOPED_TRACE(document.toStdString());
        const QStringList f = document.split(' ');
        const QString name = job(f[0].toInt(), f[1].toInt(), f[2].toUtf8().constData(), f[1] == "0" ? "웹주문" : "");
        int passes = 0;
        while (!done(name) && passes < 2) {
            ++passes;
            r.Tick();
        }
        EXPECT_TRUE(done(name));
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(noticeCount(), 12) << shownNotice().toStdString();
        // A stalled order's turn comes before the next healthy document.
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
    }
    // Each stalled order had one more turn, its bill none.
    for (const QString& order : stalled) EXPECT_EQ(loads().value(order), 2) << order.toStdString();
    EXPECT_EQ(noticeCount(), 12);

    server.withStore([&stalled](FakeStore& s) {
        SlipsFake(s).stalledTakeout.clear();
        for (const QString& order : stalled) SlipsFake(s).takeout[order.toStdString()] = kSampleTakeoutOrder;
    });
    // Nothing stalls from here on: a busy machine's slow answer is no stall either.
    PrintSpoolRunner::SetLoadLimitMs(60 * 1000);
    for (int tick = 0; tick < 60 && !QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).isEmpty(); ++tick) {
        r.Tick();
        skippedMs += 1000;
    }
    for (const QString& name : waiting) EXPECT_TRUE(done(name)) << name.toStdString();
    for (const QString& order : stalled) EXPECT_EQ(loads().value(order), 4) << order.toStdString();  // sheet and bill
    EXPECT_EQ(shownNotice(), QString());
    for (int com : {3, 4, 5}) EXPECT_FALSE(ptys[com]->readAvailable(1, 2000).isEmpty()) << com;
}

// With loads side by side, orders whose details stall (held until the server stops) and that
// came first never hold a healthy order that comes after them: six or twenty of them, a sheet
// and a bill each, then a healthy order's sheet and bill. The healthy order's load starts
// once the stalled ones ahead of it have stalled for a few passes (a stalled order has one
// load at most), and both its documents print in the first pass after its load came back. The
// program's end then waits for none of the stalled loads.
TEST_F(SlipPrinting, AHealthyOrderPrintsInThePassAfterItsLoadHoweverManyOrdersStallBeforeIt) {
    plugAll();
    // The stalled loads end only when the server stops, at the end of the test.
    PrintSpoolRunner::SetLoadLimitMs(60 * 60 * 1000);
    const auto done = [](const QString& name) {
        return QFile::exists(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name);
    };
    const auto loadsOf = [this](const QString& order) {
        int n = 0;
        for (const FakeRequest& req : server.requests())
            if (req.path == "/Admin/TOstateload.php" && req.qfield("TONum") == order) ++n;
        return n;
    };
    const struct {
        int stalledOrders;
        int firstStalled;
        const char* healthy;
    } cases[] = {{6, 900, "102"}, {20, 920, "103"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stalledOrders);
        QStringList stalled;
        for (int i = 0; i < c.stalledOrders; ++i) stalled << QString::number(c.firstStalled + i);
        server.withStore([&](FakeStore& s) {
            for (const QString& order : stalled) SlipsFake(s).stalledTakeout.insert(order.toStdString());
            SlipsFake(s).takeout[c.healthy] = kSampleTakeoutOrder;
        });
        for (const QString& order : stalled) {
            job(0, 0, order.toUtf8().constData(), "웹주문");
            job(1, 0, order.toUtf8().constData(), "웹주문");
        }
        const QString sheet = job(0, 0, c.healthy, "웹주문");
        const QString bill = job(1, 0, c.healthy, "웹주문");
        const QString healthy = PrintSpoolRunner::OrderKey(0, utf8(c.healthy));

        PrintSpoolRunner r(PrintSpoolJob, {}, LoadSpoolJobOrder);
        // The stalled orders ahead take the places MaxLoads at a time, each for StallPasses passes.
        const int passesBefore =
            (c.stalledOrders + PrintSpoolRunner::MaxLoads - 1) / PrintSpoolRunner::MaxLoads * PrintSpoolRunner::StallPasses + 1;
        int passes = 0;
        while (!r.loadUnderWay(healthy) && passes <= passesBefore) {
            EXPECT_NE(r.Tick(), PrintSpoolRunner::Outcome::Printed);
            ++passes;
        }
        ASSERT_TRUE(r.loadUnderWay(healthy)) << passes;
        QDeadlineTimer limit(30000);
        while (!r.loadCame(healthy) && !limit.hasExpired()) PumpOnce();
        ASSERT_TRUE(r.loadCame(healthy));
        EXPECT_FALSE(done(sheet) || done(bill));

        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
        EXPECT_TRUE(done(sheet));
        EXPECT_TRUE(done(bill));
        EXPECT_EQ(loadsOf(utf8(c.healthy)), 1);  // one load serves the sheet and the bill
        for (const QString& order : stalled) EXPECT_LE(loadsOf(order), 1) << order.toStdString();
        for (int com : {3, 4, 5}) EXPECT_FALSE(ptys[com]->readAvailable(1, 2000).isEmpty()) << com;
        // The stalled orders' jobs stay for their loads, none printed.
        EXPECT_EQ(QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).size(), 2 * c.stalledOrders);
        for (const QString& name : QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files)) {
            const QString path = g_Shell.g_PrintJobFolder + '/' + name;
            EXPECT_TRUE(PrintedOutputsOfJob(path).isEmpty()) << name.toStdString();
        }
        for (const QString& name : QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files))
            QFile::remove(g_Shell.g_PrintJobFolder + '/' + name);
    }
    // The program's end does not wait for the stalled loads: each ends on the stop.
    EXPECT_EQ(StopAllLanes(30000), QStringList());
}

// With loads side by side the rules of waiting stay: an order whose load failed keeps its other
// jobs waiting with the one that has the turn (one load a try, the bill never loaded), the notice
// counts them, another order's documents print meanwhile, and once the server answers each
// document prints once and the notice goes.
TEST_F(SlipPrinting, WithLoadsSideBySideAFailedOrdersJobsWaitTogetherUnderTheNoticeAndPrintOnce) {
    plugAll();
    const QString sheet = job(0, 0, "101", "웹주문");
    const QString bill = job(1, 0, "101", "웹주문");
    const QString delivery = job(0, 1, "201", "");
    const std::string path = "/Admin/TOstateload.php";
    server.loseReplies(path, -1, 500);
    const auto done = [](const QString& name) {
        return QFile::exists(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name);
    };
    PrintSpoolRunner r(PrintSpoolJob, {}, LoadSpoolJobOrder);
    const QStringList orders = {PrintSpoolRunner::OrderKey(0, QStringLiteral("101")),
                                PrintSpoolRunner::OrderKey(1, QStringLiteral("201"))};
    // One pass, then the loads it started back: what the next pass finds.
    const auto pass = [&] {
        const PrintSpoolRunner::Outcome outcome = r.Tick();
        QDeadlineTimer limit(30000);
        for (const QString& order : orders)
            while (r.loadUnderWay(order) && !r.loadCame(order) && !limit.hasExpired())
                PumpOnce();
        return outcome;
    };
    const int loads = server.requestCount(path);
    EXPECT_EQ(pass(), PrintSpoolRunner::Outcome::Loading);
    EXPECT_EQ(pass(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(done(delivery));
    EXPECT_EQ(shownNotice(), SlipsWaitingNotice(2));
    for (int attempt = 0; attempt < 2; ++attempt) {
        skippedMs += PrintSpoolRunner::RetryDelayMs;
        EXPECT_EQ(pass(), PrintSpoolRunner::Outcome::Loading);
        EXPECT_EQ(pass(), PrintSpoolRunner::Outcome::Waiting);
        EXPECT_EQ(shownNotice(), SlipsWaitingNotice(2));
    }
    EXPECT_EQ(server.requestCount(path), loads + 3);
    EXPECT_FALSE(done(sheet) || done(bill));

    server.loseReplies(path, 0);
    skippedMs += PrintSpoolRunner::RetryDelayMs;
    for (int p = 0; p < 8 && !(done(sheet) && done(bill)); ++p) pass();
    EXPECT_TRUE(done(sheet));
    EXPECT_TRUE(done(bill));
    EXPECT_EQ(shownNotice(), QString());
    for (const auto& [com, printer] : {std::pair{3, "주방"}, {4, "카운터"}, {5, "그릴"}}) {
        const QByteArray want = GoldenBytesFor(QStringLiteral("sheet_delivery"), utf8(printer)) +
                                GoldenBytesFor(QStringLiteral("sheet_takeout_web"), utf8(printer)) +
                                GoldenBytesFor(QStringLiteral("bill_takeout_web"), utf8(printer));
        if (!want.isEmpty()) {
            EXPECT_EQ(received(com, int(want.size())), want) << printer;
        }
    }
    for (int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 300).isEmpty()) << com;
}

}  // namespace slip_print_test
