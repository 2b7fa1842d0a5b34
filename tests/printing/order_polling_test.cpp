#include "printing/order_polling.h"

#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/ui/click_label.h"
#include "common/background.h"
#include "common/clock.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "common/tagged_reply.h"
#include "common/timing.h"
#include "common/user_registry.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_delivery_entry.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/own_order.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "orders/entry/registration_check.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"
#include "printing/golden_slips.h"
#include "printing/phone_registrations.h"
#include "printing/print_guard.h"
#include "printing/print_spool.h"
#include "support/ended_background.h"
#include "support/unread_notice.h"
#include "printing/slip_fixture.h"
#include "support/counted_syncs.h"
#include "support/grid_mouse.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/socat_pty.h"
#include "support/thread_cpu.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace order_polling_test {

QString pollUtf8(const char* s) { return QString::fromUtf8(s); }

const std::string kTakeoutList = "/vbPHP/toorderload.php";
const std::string kDeliveryList = "/vbPHP/deliveryorderload.php";
const std::string kTakeoutAccept = "/Admin/TOstatechangeYN.php";

// The pollers against the fake server, with the print-job folder, the print-once database
// and the store's printers of the slip tests. The wall clock is the machine's, the ticks
// move on when a test skips the spool's retry wait.
class OrderPolling : public SlipFixture {
protected:
    void SetUp() override {
        SlipFixture::SetUp();
        ASSERT_TRUE(server.start());
        server.withStore([](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
        });
        elapsed.start();
        startClient();
        // Order 101 is the day's seventh takeout order, as in the golden files.
        for (int n = 1; n <= 6; ++n) Get_PaperNum(0, QString::number(n));
    }
    void TearDown() override {
        EndBackgroundWork();
        SetMainWindowSurface(nullptr);
        server.stop();
        SlipFixture::TearDown();
    }
    // What the program sets up when it starts and logs in.
    void startClient() {
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_TopButton = {pollUtf8("예약"), pollUtf8("포장"), pollUtf8("웨이팅"), pollUtf8("배달")};
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        clock = std::make_unique<TestClock>();
        clock->setTickFunction([this] { return 1'000'000 + elapsed.elapsed() + skippedMs; });
        clock->setWallFunction([this] { return wallNow(); });
        // The pauses between jobs and copies cost nothing; the serial drain waits for real.
        SetDelayHandler([](qint64 ms) {
            if (ms >= 1000) return;
            const QDeadlineTimer until(ms);
            while (!until.hasExpired()) PumpOnce();
        });
        SetMainWindowSurface(&surface);
    }
    // The program stops and starts again: every global of the run is gone, the files stay.
    void restartClient() {
        const std::map<int, QString> devices = mappedPorts;
        clock.reset();
        ResetAllGlobals();
        RecordingMessageBox::installDefault();
        SlipFixture::SetUp();
        startClient();
        for (const auto& [com, device] : devices) mapPort(com, device);
    }
    QDateTime wallNow() const { return fixedWall.isValid() ? fixedWall : QDateTime::currentDateTime(); }
    QString today(int plusDays = 0) const {
        return wallNow().date().addDays(plusDays).toString(QStringLiteral("yyyy-MM-dd"));
    }

    void addTakeout(long long num, const std::string& state, const QString& promised = {}) {
        const std::string day = today().toStdString();
        const std::string when = promised.isEmpty() ? day + " 12:00:00" : promised.toStdString();
        server.withStore([&](FakeStore& s) {
            // The list states the order's phone, the sample detail's, which some of them load.
            TakeoutFake(s).orders.push_back(
                {num, day, state, {{"regdatess", when}, {"toname", "웹주문"}, {"phone", "010-1234-5678"}}});
        });
    }
    // Sample order 101, new and waiting, accepted by the poll; its three printers on ptys.
    // Later polls and passes of web order 101, printed and accepted once: nothing more is
    // printed or accepted, and no box opens.
    void expectNothingMoreOfOrder101(PrintSpoolRunner& runner) {
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_TRUE(출력_검색_포장());
            EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::NoJob);
        }
        for (const int com : {3, 4, 5}) EXPECT_TRUE(ptys[com]->readAvailable(1, 200).isEmpty());
        EXPECT_EQ(server.requestCount(kTakeoutAccept), 1);
        EXPECT_TRUE(boxes.box.shown.isEmpty());
    }
    void newWebOrder101() {
        plug(3);  // 주방
        plug(4);  // 카운터
        plug(5);  // 그릴
        kTOTakeToAccept.write(1);
        addTakeout(101, "대기");
    }
    std::string serverState(int orderType, int num) {
        std::string state;
        server.withStore([&](FakeStore& s) {
            if (orderType == 0) {
                for (const auto& o : TakeoutFake(s).orders)
                    if (o.num == num) state = o.state;
            } else {
                for (const auto& o : DeliveryFake(s).orders)
                    if (o.num == num) state = o.state;
            }
        });
        return state;
    }
    void setServerState(int orderType, int num, const std::string& state) {
        server.withStore([&](FakeStore& s) {
            if (orderType == 0) {
                for (auto& o : TakeoutFake(s).orders)
                    if (o.num == num) o.state = state;
            } else {
                for (auto& o : DeliveryFake(s).orders)
                    if (o.num == num) o.state = state;
            }
        });
    }
    // A waiting takeout and a waiting delivery order of the sample's details arrive, and both
    // polls meet them.
    void arriveAndPoll(int takeout, int delivery) {
        addTakeout(takeout, "대기");
        addDelivery(delivery, "대기");
        server.withStore([&](FakeStore& s) {
            SlipsFake(s).takeout[std::to_string(takeout)] = kSampleTakeoutOrder;
            SlipsFake(s).delivery[std::to_string(delivery)] = kSampleDeliveryOrder;
        });
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_TRUE(출력_검색_배달());
    }
    // A delivery order whose detail carries what its readers need, as the server's always does.
    void addDelivery(long long num, const std::string& state) {
        const std::string day = today().toStdString();
        server.withStore([&](FakeStore& s) {
            DeliveryFake(s).orders.push_back({num,
                                              day,
                                              state,
                                              {{"regdatess", day + " 18:30:00"},
                                               {"phone", "0212345678"},  // the sample detail's, which some of them load
                                               {"address", "서울시 강남구 역삼동 1"},
                                               {"paytype", "1"},
                                               {"memo", ""},
                                               {"totalprice", "9000"}}});
        });
    }

    // A waiting web order of the kind (0 takeout, 1 delivery) whose detail holds these menu lines
    // (detailWithLines).
    void addOrderWithLines(int type, int order, const std::vector<std::array<const char*, 3>>& lines);
    // The slips' catalogue served, the kitchen's printer alone on a pty (no whole-order sheet, no
    // bill), both slips at the order's arrival, accepted automatically.
    SocatPty& kitchenAlone();
    // The same, the login's catalogue giving 김치찌개's record with that name for that many lists.
    SocatPty& kitchenWithNamelessItem(const char* given, int lists) {
        SocatPty& kitchen = kitchenAlone();
        server.withStore([&](FakeStore& s) { CatalogueOf(s).brokenItem = {"501", given, lists}; });
        g_Catalogue = CatalogueGlobals{};
        EXPECT_TRUE(Read_대분류_전체());
        EXPECT_TRUE(Read_메뉴(pollUtf8("전체")));
        return kitchen;
    }

    // The queued jobs of one order, as "sheet"/"bill" in the order they were queued.
    QStringList jobsOf(int orderType, long long num) const {
        QStringList kinds;
        for (const QString& name : QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files, QDir::Name)) {
            const SpoolJob job = ParseSpoolJobName(name);
            if (job.orderKind != orderType || job.orderNo != QString::number(num)) continue;
            kinds << (job.slipKind == 0 ? QStringLiteral("sheet") : QStringLiteral("bill"));
            EXPECT_EQ(job.extra, orderType == 0 ? pollUtf8("웹주문") : QString()) << name.toStdString();
        }
        return kinds;
    }
    int jobCount() const { return int(QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).size()); }
    // The order's slip jobs, queued or done: "sheet"/"bill".
    QStringList allJobsOf(int type, int num) const {
        QStringList kinds;
        const QStringList pattern{QStringLiteral("*_") + QString::number(type) + '_' + QString::number(num) + QStringLiteral("_*")};
        for (const QString& folder : {g_Shell.g_PrintJobFolder, g_Shell.g_PrintJobFolder + QStringLiteral("/done")})
            for (const QString& name : QDir(folder).entryList(pattern, QDir::Files))
                kinds << (ParseSpoolJobName(name).slipKind == 0 ? QStringLiteral("sheet") : QStringLiteral("bill"));
        kinds.sort();
        return kinds;
    }
    // Hands both polls over as the main timer runs them: on the loop's lane, the results
    // coming back queued.
    bool pollOnTheLoopLane() {
        return RunInBackground(
            Lane(QStringLiteral("loop")), loopBusy, QCoreApplication::instance(),
            [] { return 출력_검색_포장() && 출력_검색_배달(); }, [](bool ran) { EXPECT_TRUE(ran); });
    }

    SocatPty& plug(int com) {
        ptys[com] = std::make_unique<SocatPty>();
        EXPECT_TRUE(ptys[com]->isReady());
        mapPort(com, ptys[com]->devicePath());
        return *ptys[com];
    }
    void mapPort(int com, const QString& device) {
        mappedPorts[com] = device;
        g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM") + QString::number(com), device);
    }
    QString firstBody(const std::string& path) const {
        for (const FakeRequest& r : server.requests())
            if (r.path == path) return QString::fromStdString(r.rawBody);
        return {};
    }
    QStringList bodies(const std::string& path) const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out << QString::fromStdString(r.rawBody);
        return out;
    }

    // A telephone order through its entry window, as staff register one with that menu
    // picked: the order it made.
    int registerByTelephone(int orderType, const QString& phone, const QString& picked) {
        std::unique_ptr<OrderEntryForm> form;
        if (orderType == 0) {
            auto entry = std::make_unique<frm포장_수기등록>();
            openEntryWindow(entry.get());
            g_Selection.g_MenuSelection = picked;
            entry->Disp_메뉴(g_Selection.g_MenuSelection);
            form = std::move(entry);
        } else {
            form = openDeliveryEntry(phone, picked);
        }
        form->txt연락처->setText(phone);
        QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        EXPECT_TRUE(form->registered());
        return lastOrder(orderType);
    }
    // The same registration as a program killed after the send and before the list after it
    // leaves it: marked against the list before, sent, never settled.
    int registerStraight(int orderType, const QString& phone, const QString& picked) {
        g_Selection.g_MenuSelection = picked;
        const BoardKind& board = orderType == 0 ? TakeoutBoardKind() : DeliveryBoardKind();
        const std::optional<PhoneOrders> before = ReadPhoneOrders(board, phone);
        EXPECT_TRUE(before.has_value());
        NotePhoneRegistration(orderType, RegistrationPhoneKey(phone), before ? before->numbers : QSet<QString>{});
        RequestBody body;
        body.add(QStringLiteral("phonet"), PhoneDigits(phone));
        if (orderType == 0) {
            body.add(QStringLiteral("day"), today())
                .add(QStringLiteral("time"), pollUtf8("오후 6시 30분"))
                .add(QStringLiteral("menu"), NuvEncodeAA(XML_Order(g_Selection.g_MenuSelection)));
        } else {
            body.add(QStringLiteral("menut"), NuvEncodeAA(XML_Order(g_Selection.g_MenuSelection)));
        }
        const QString path = orderType == 0 ? QStringLiteral("/vbPHP/TOorder.php") : QStringLiteral("/vbPHP/deliveryorder.php");
        EXPECT_TRUE(ServerPost(QStringLiteral("registration"), path, body).text.contains(pollUtf8("성공")));
        return lastOrder(orderType);
    }
    int lastOrder(int orderType) {
        int num = 0;
        server.withStore([&](FakeStore& s) {
            num = orderType == 0 ? TakeoutFake(s).orders.back().num : DeliveryFake(s).orders.back().num;
        });
        return num;
    }
    // A customer's web order, waiting, of that phone; its detail is the sample's with that phone.
    // The list marks it "웹주문" where `marked`.
    void addWebOrderOfPhone(int orderType, int num, const std::string& phone, bool marked = true) {
        server.withStore([&](FakeStore& s) { webOrderOfPhone(s, orderType, num, phone, today().toStdString(), marked); });
    }
    // The same in the store, with the list record's fields beside (its menu and amount, say).
    static void webOrderOfPhone(FakeStore& s, int orderType, int num, const std::string& phone, const std::string& day,
                                bool marked, const std::map<std::string, std::string>& listed = {}) {
        const auto withPhone = [&phone](std::string detail) {
            const size_t from = detail.find("phone[") + 6;
            return detail.replace(from, detail.find("]phone") - from, phone);
        };
        std::map<std::string, std::string> fields{{"regdatess", day + " 12:00:00"}, {"phone", phone}};
        for (const auto& [name, value] : listed) fields[name] = value;
        if (marked) fields["toname"] = "웹주문";
        if (orderType == 0) {
            TakeoutFake(s).orders.push_back({num, day, "대기", fields});
            SlipsFake(s).takeout[std::to_string(num)] = withPhone(kSampleTakeoutOrder);
        } else {
            DeliveryFake(s).orders.push_back({num, day, "대기", fields});
            SlipsFake(s).delivery[std::to_string(num)] = withPhone(kSampleDeliveryOrder);
        }
    }
    // Telephone orders that the server lists already accepted, both slips printed into the print
    // log (the sheet on the order's arrival unless its timing says otherwise), nothing accepted
    // automatically: the log's name.
    QString acceptedTelephoneOrdersPrintToLog(int sheetTiming = 0) {
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        g_Shell.g_FilePrint = true;  // the print log is the output
        g_Printer.g_OrderSheetTiming = sheetTiming;
        g_Printer.g_BillTiming = 0;
        kTOTakeToAccept.write(0);
        kDeliveryTakeToAccept.write(0);
        server.withStore([](FakeStore& s) {
            EntryFake(s).registeredState = "접수";
            DeliveryEntryFake(s).registeredState = "수락";
        });
        return WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    }
    // Polls of the kind (0 takeout, 1 delivery), the jobs each queued printed before the next.
    static void pollsPrinted(int type, int polls) {
        PrintSpoolRunner runner(PrintSpoolJob, {});
        for (int poll = 0; poll < polls; ++poll) {
            EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        }
    }
    // An entry window as its board opens it, after its first activation.
    static void openEntryWindow(OrderEntryForm* form) {
        form->m_FirstActivated = true;
        form->show();
        EXPECT_TRUE(PumpUntil([form] { return !form->m_FirstActivated && !form->picWait->isVisible(); }));
    }
    // The delivery entry as staff fill it: opened, an address chosen, the menu picked, the phone typed.
    static std::unique_ptr<frm배달_수기등록> openDeliveryEntry(const QString& phone, const QString& picked) {
        auto e = std::make_unique<frm배달_수기등록>();
        openEntryWindow(e.get());
        e->addressChosen(FoundAddress{pollUtf8("서울 강남구 역삼동 737"), pollUtf8("서울 강남구 테헤란로 201"),
                                      pollUtf8("역삼동"), QStringLiteral("127.0366"), QStringLiteral("37.5006")});
        g_Selection.g_MenuSelection = picked;
        e->Disp_메뉴(g_Selection.g_MenuSelection);
        e->txt연락처->setText(phone);
        return e;
    }
    // The print-once file as a previous version left it: `write` makes its tables and rows.
    static void writePreviousVersionFile(const std::function<void(QSqlQuery&)>& write) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("previous version"));
            db.setDatabaseName(PrintOnceDatabasePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            write(q);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("previous version"));
    }

    FakeServer server;
    std::unique_ptr<TestClock> clock;
    QElapsedTimer elapsed;
    qint64 skippedMs = 0;
    QDateTime fixedWall;
    RecordingSurface surface;
    ScopedMessageBox boxes;
    std::map<int, std::unique_ptr<SocatPty>> ptys;
    std::map<int, QString> mappedPorts;
    BusyFlag loopBusy;
};

// Each state of a waiting takeout order, under each print timing and with automatic
// acceptance on and off: the acceptance requests and the jobs of one poll, and a second
// poll adds nothing.
// Every number the list gives ends in work on its order or in the notice of unread orders, by
// whichever road: a whole record at a state word the poll does not know is named; whole records a
// customer typed into their memo in numbers no order holds, finished or picked up and promised
// today (its value running on over them, or ended and opened again), are that customer's text,
// which its own reply holds: the typer's order is named by its number, the typed numbers nowhere;
// the honest orders beside them are accepted.
TEST_F(OrderPolling, EveryListedNumberEndsInWorkOrTheNoticeOfUnreadOrders) {
    kTOTakeToAccept.write(1);
    const std::string day = today().toStdString();
    const auto copy = [&day](int num, const std::string& state) {
        return "num[" + std::to_string(num) + "]num YN[" + state + "]YN regdatess[" + day +
               " 12:00:00]regdatess toname[웹주문]toname phone[010-1234-5678]phone";
    };
    addTakeout(7001, "알수없음");
    server.withStore([&](FakeStore& s) {
        const std::map<std::string, std::string> fields{{"regdatess", day + " 12:00:00"}, {"toname", "웹주문"}, {"phone", "010-1234-5678"}};
        auto runOn = fields, reopened = fields;
        runOn["memo"] = "부탁</menurzzs><menurzzs>" + copy(7900, "완료") + "</menurzzs><menurzzs>끝";
        reopened["memo"] = "x]memo</menurzzs><menurzzs>" + copy(7901, "픽업") + "</menurzzs><menurzzs>memo[x";
        TakeoutFake(s).orders.push_back({7002, day, "대기", runOn});
        TakeoutFake(s).orders.push_back({7003, day, "대기", reopened});
        TakeoutFake(s).orders.push_back({7004, day, "대기", fields});
    });
    EXPECT_TRUE(출력_검색_포장());
    QStringList named;
    for (const QString& notice : surface.notices) {
        if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice)) named << unread->numbers;
        if (const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeOf(notice)) named << capped->numbers;
    }
    const QString all = surface.notices.join(u'\n');
    EXPECT_TRUE(named.contains(QStringLiteral("7001"))) << all.toStdString();
    for (const QString& n : {QStringLiteral("7002"), QStringLiteral("7003")})
        EXPECT_TRUE(all.contains(n + QStringLiteral("번"))) << n.toStdString() << ": " << all.toStdString();
    for (const QString& n : {QStringLiteral("7900"), QStringLiteral("7901"), QStringLiteral("7004")})
        EXPECT_FALSE(all.contains(n + QStringLiteral("번"))) << n.toStdString() << ": " << all.toStdString();
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 1 + int(serverState(0, 7002) != "대기") + int(serverState(0, 7003) != "대기"));
    EXPECT_NE(serverState(0, 7004), "대기");
}

TEST_F(OrderPolling, TakeoutStatesTimingsAndAcceptance) {
    struct Case {
        const char* state;
        int sheetTiming, billTiming;
        bool accept;
        int acceptCalls;
        const char* jobs;  // in queue order
    };
    const Case cases[] = {
        {"대기", 0, 0, false, 0, "sheet"},     {"대기", 0, 0, true, 1, "sheet bill"},
        {"대기", 0, 1, false, 0, "sheet"},     {"대기", 0, 1, true, 1, "sheet"},
        {"대기", 1, 0, false, 0, ""},          {"대기", 1, 0, true, 1, "sheet bill"},
        {"대기", 1, 1, false, 0, ""},          {"대기", 1, 1, true, 1, "sheet"},
        {"접수", 0, 0, false, 0, "bill"},      {"접수", 0, 0, true, 0, "bill"},
        {"접수", 0, 1, false, 0, ""},          {"접수", 0, 1, true, 0, ""},
        {"접수", 1, 0, false, 0, "sheet bill"}, {"접수", 1, 0, true, 0, "sheet bill"},
        {"접수", 1, 1, false, 0, "sheet"},     {"접수", 1, 1, true, 0, "sheet"},
        {"준비", 0, 0, false, 0, ""},          {"준비", 0, 0, true, 0, ""},
        {"준비", 0, 1, false, 0, "bill"},      {"준비", 0, 1, true, 0, "bill"},
        {"준비", 1, 0, false, 0, ""},          {"준비", 1, 0, true, 0, ""},
        {"준비", 1, 1, false, 0, "bill"},      {"준비", 1, 1, true, 0, "bill"},
    };
    int num = 300;
    for (const Case& c : cases) {
        ++num;
        SCOPED_TRACE(QStringLiteral("%1 sheet %2 bill %3 accept %4")
                         .arg(pollUtf8(c.state))
                         .arg(c.sheetTiming)
                         .arg(c.billTiming)
                         .arg(c.accept)
                         .toStdString());
        server.withStore([](FakeStore& s) { TakeoutFake(s).orders.clear(); });
        addTakeout(num, c.state);
        g_Printer.g_OrderSheetTiming = c.sheetTiming;
        g_Printer.g_BillTiming = c.billTiming;
        kTOTakeToAccept.write(c.accept ? 1 : 0);
        server.clearRequests();

        EXPECT_TRUE(출력_검색_포장());
        EXPECT_EQ(server.requestCount(kTakeoutAccept), c.acceptCalls);
        const QStringList expected = QString::fromUtf8(c.jobs).split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(jobsOf(0, num), expected);

        EXPECT_TRUE(출력_검색_포장());
        EXPECT_EQ(server.requestCount(kTakeoutAccept), c.acceptCalls);
        EXPECT_EQ(jobsOf(0, num), expected);
    }
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_TRUE(server.violations().empty());
}

// An acceptance the server refuses prints nothing that belongs to an accepted order, shows
// one notice however often the poll tries again, and the poll that sees the order
// accepted queues what was left.
TEST_F(OrderPolling, AFailedTakeoutAcceptanceLeavesTheAcceptedSlipsToALaterPoll) {
    g_Printer.g_OrderSheetTiming = 1;
    kTOTakeToAccept.write(1);
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply = "실패"; });
    addTakeout(401, "대기");
    for (int poll = 0; poll < 3; ++poll) EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 3);
    EXPECT_TRUE(jobsOf(0, 401).isEmpty());
    EXPECT_EQ(surface.notices, QStringList{pollUtf8("수락 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    server.withStore([](FakeStore& s) {
        TakeoutFake(s).stateChangeReply.clear();
        TakeoutFake(s).orders[0].state = "접수";  // staff accepted it on the board
    });
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobsOf(0, 401), (QStringList{"sheet", "bill"}));
    // The failure is over: the status line is empty again.
    EXPECT_EQ(surface.notices, (QStringList{pollUtf8("수락 실패, 잠시후 다시 이용해주세요."), QString()}));
}

// A waiting delivery order is accepted on the server with the store's delivery minutes, and
// the slips of an accepted order are queued once, also when later polls see it accepted. A
// refused acceptance queues nothing of the accepted order and shows one notice.
TEST_F(OrderPolling, DeliveryOrdersByStateWithAutomaticAcceptance) {
    g_Printer.g_OrderSheetTiming = 1;
    g_Printer.g_BillTiming = 1;
    kDeliveryTakeToAccept.write(1);
    addDelivery(501, "대기");
    addDelivery(502, "수락");
    addDelivery(503, "출발");
    addDelivery(504, "완료");
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_EQ(surface.captions[3], pollUtf8("배달 (1/4)"));
    EXPECT_TRUE(surface.highlights[3]);
    EXPECT_EQ(g_Timers.g_PollCounts[6], 1);
    EXPECT_EQ(g_Timers.g_PollCounts[7], 4);
    EXPECT_EQ(bodies("/Admin/deliverystatechangeYN.php"),
              QStringList{pollUtf8("ID=sample&PassWord=sample&YNt=수락&Minutes=30&reason=상태변경 - 수락&deliverynum=501")});
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_EQ(surface.captions[3], pollUtf8("배달 (0/4)"));
    EXPECT_EQ(server.requestCount("/Admin/deliverystatechangeYN.php"), 1);
    EXPECT_EQ(jobsOf(1, 501), QStringList{"sheet"});
    EXPECT_EQ(jobsOf(1, 502), QStringList{"sheet"});
    EXPECT_EQ(jobsOf(1, 503), QStringList{"bill"});
    EXPECT_TRUE(jobsOf(1, 504).isEmpty());
    EXPECT_TRUE(surface.notices.isEmpty());
    EXPECT_EQ(jobCount(), 3);  // nothing of the takeout kind

    server.withStore([](FakeStore& s) { DeliveryFake(s).stateChangeReply = "실패"; });
    addDelivery(505, "대기");
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_TRUE(jobsOf(1, 505).isEmpty());
    EXPECT_EQ(surface.notices, QStringList{pollUtf8("수락 실패, 잠시후 다시 이용해주세요.")});
    // The server takes the acceptance again: the notice goes and the accepted order's sheet follows.
    server.withStore([](FakeStore& s) { DeliveryFake(s).stateChangeReply.clear(); });
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_EQ(surface.notices, (QStringList{pollUtf8("수락 실패, 잠시후 다시 이용해주세요."), QString()}));
    EXPECT_EQ(jobsOf(1, 505), QStringList{"sheet"});
}

// The first poll asks for the last six days by date, later ones for everything the server
// still shows; a first poll that got no list is asked again with its dates.
TEST_F(OrderPolling, TheFirstBodyCarriesTheDatesUntilAListArrives) {
    for (const bool takeout : {true, false}) {
        SCOPED_TRACE(takeout ? "takeout" : "delivery");
        const std::string list = takeout ? kTakeoutList : kDeliveryList;
        const auto poll = [takeout] { return takeout ? 출력_검색_포장() : 출력_검색_배달(); };
        const QString dated = QStringLiteral("ID=sample&PassWord=sample&day=%1&day2=%2&noshowt=N&select=all")
                                  .arg(today(-6), today());
        const QString later = QStringLiteral("ID=sample&PassWord=sample&day=all&day2=all&noshowt=Y&select=all");
        server.clearRequests();
        server.dropConnections(1);
        EXPECT_TRUE(poll());
        EXPECT_TRUE(poll());
        EXPECT_TRUE(poll());
        EXPECT_EQ(bodies(list), (QStringList{dated, dated, later}));
    }
    // A failed poll shows 0/0.
    EXPECT_EQ(surface.captions[1], pollUtf8("포장 (0/0)"));
    EXPECT_FALSE(surface.highlights[1]);
}

// Orders promised six days back still count, from midnight on; one a second earlier never
// does, whatever its state. The same reply twice is logged short and handled again.
TEST_F(OrderPolling, TheSixDayBoundaryAndAnUnchangedReply) {
    fixedWall = QDateTime(QDate(2024, 4, 22), QTime(9, 0));
    server.withStore([](FakeStore& s) { TakeoutFake(s).today = "2024-04-22"; });
    addTakeout(601, "대기", QStringLiteral("2024-04-16 10:00:00"));
    addTakeout(602, "대기", QStringLiteral("2024-04-15 23:59:59"));
    addTakeout(603, "대기", QStringLiteral("2024-04-16"));
    addTakeout(604, "대기", QStringLiteral("2024-04-29 12:00:00"));
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply = "실패"; });
    kTOTakeToAccept.write(1);
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobsOf(0, 601), QStringList{"sheet"});
    EXPECT_TRUE(jobsOf(0, 602).isEmpty());
    EXPECT_EQ(jobsOf(0, 603), QStringList{"sheet"});
    EXPECT_EQ(jobsOf(0, 604), QStringList{"sheet"});
    int acceptsOf602 = 0;
    for (const FakeRequest& r : server.requests())
        if (r.path == kTakeoutAccept && r.field("zzimnum") == "602") ++acceptsOf602;
    EXPECT_EQ(acceptsOf602, 0);
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 6);  // three orders, two polls

    const QString log = readAll(QStringLiteral("240422_WinHttp_2.log"));
    EXPECT_EQ(log.count(pollUtf8("출력_검색_포장(1) ... ResponseStr: 이전과 같음")), 1);
    EXPECT_EQ(surface.captions[1], pollUtf8("포장 (4/4)"));
}

// The top button's counts: a counter a whole list leaves out reads 0; one it leaves open (a reply
// cut inside it), gives twice, a reply that gives neither (a failure, an error page), or one that
// gives one count and shows nothing of itself after its head (broken off between its counts, as far
// as anyone can tell) keeps the counts the button showed. The poll and the main timer read them alike.
TEST_F(OrderPolling, TheTopButtonReadsALeftOutCounterAsZeroAndKeepsWhatAReplyNeverGave) {
    const std::optional<TopButtonCounts> kept;
    const std::string record = "<menurzzs>num[901]num YN[완료]YN regdatess[2000-01-01 12:00:00]regdatess</menurzzs>";
    const std::string head = "성공 scount[1]scount ";
    const struct {
        std::string reply;
        std::optional<TopButtonCounts> counts;
        const char* caption;  // after "포장 (3/9)"
    } cases[] = {
        {"성공 scount[1]scount allcount[4]allcount ", TopButtonCounts{1, 4}, "포장 (1/4)"},
        {"성공 allcount[4]allcount scount[1]scount " + record, TopButtonCounts{1, 4}, "포장 (1/4)"},
        {head + record, TopButtonCounts{1, 0}, "포장 (1/0)"},
        {head + record + record, TopButtonCounts{1, 0}, "포장 (1/0)"},
        {"성공 allcount[4]allcount " + record, TopButtonCounts{0, 4}, "포장 (0/4)"},
        {"성공 scount[]scount allcount[x]allcount ", TopButtonCounts{0, 0}, "포장 (0/0)"},
        {head, kept, "포장 (3/9)"},
        {head + record.substr(0, record.size() - 5), kept, "포장 (3/9)"},
        {head + record + "<menur", kept, "포장 (3/9)"},
        {"성공 scount[1]scount allcount[4", kept, "포장 (3/9)"},
        {"성공 allcount[4]allcount scount[1", kept, "포장 (3/9)"},
        {"성공 scount[1]scount scount[2]scount allcount[4]allcount ", kept, "포장 (3/9)"},
        {"DB 오류", kept, "포장 (3/9)"},
        {"", kept, "포장 (3/9)"},
    };
    std::string reply;
    server.on(kTakeoutList, [&reply](const FakeRequest&, FakeStore&) { return FakeResponse::text(reply); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const QString text = QString::fromStdString(c.reply);
        EXPECT_EQ(TopButtonCountsOf(text, ListReplyHead(text)), c.counts);
        reply = "성공 scount[3]scount allcount[9]allcount ";
        EXPECT_TRUE(출력_검색_포장());
        ASSERT_EQ(surface.captions[1], pollUtf8("포장 (3/9)"));
        reply = c.reply;
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_EQ(surface.captions[1], pollUtf8(c.caption));
    }
}

// A number that is not all digits could stand for another order: it is neither accepted nor printed.
TEST_F(OrderPolling, AnOrderNumberThatIsNotAllDigitsIsSkipped) {
    kTOTakeToAccept.write(1);
    server.on(kTakeoutList, [](const FakeRequest&, FakeStore&) {
        return FakeResponse::text("성공 scount[1]scount allcount[1]allcount <menurzzs>num[12a]num YN[대기]YN "
                                  "regdatess[2999-01-01]regdatess</menurzzs>");
    });
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 0);
    EXPECT_EQ(jobCount(), 0);
}

// Orders numbered with nine digits, ten and the order number's largest, 2147483647, come on both
// polls: each is accepted once and its sheet and bill print once, over two polls. One numbered
// 2147483648, past what an order number holds, is refused as any record without a number is:
// nothing accepted, nothing queued.
TEST_F(OrderPolling, EveryNumberAnOrderNumberHoldsIsAcceptedAndPrintedOnce) {
    plug(3);  // 주방
    plug(4);  // 카운터
    plug(5);  // 그릴
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    const long long numbers[] = {123456789, 1234567890, 2147483647, 2147483648};
    for (const long long n : numbers) {
        addTakeout(n, "대기");
        addDelivery(n, "대기");
    }
    server.withStore([&](FakeStore& s) {
        for (const long long n : numbers) {
            SlipsFake(s).takeout[std::to_string(n)] = kSampleTakeoutOrder;
            SlipsFake(s).delivery[std::to_string(n)] = kSampleDeliveryOrder;
        }
    });
    PrintSpoolRunner runner(PrintSpoolJob, {});
    int printed = 0;
    for (int poll = 0; poll < 2; ++poll) {
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_TRUE(출력_검색_배달());
        for (const long long n : numbers) {
            SCOPED_TRACE(n);
            const bool holds = poll == 0 && n <= std::numeric_limits<qint32>::max();
            EXPECT_EQ(jobsOf(0, n), holds ? (QStringList{"sheet", "bill"}) : QStringList{});
            EXPECT_EQ(jobsOf(1, n), holds ? (QStringList{"sheet", "bill"}) : QStringList{});
        }
        for (PrintSpoolRunner::Outcome o; (o = runner.Tick()) != PrintSpoolRunner::Outcome::NoJob;) {
            ASSERT_EQ(o, PrintSpoolRunner::Outcome::Printed);
            ++printed;
            for (const int com : {3, 4, 5}) (void)ptys[com]->readAvailable(0, 0);
        }
    }
    for (const long long n : numbers) {
        SCOPED_TRACE(n);
        const bool holds = n <= std::numeric_limits<qint32>::max();
        server.withStore([&](FakeStore& s) {
            for (const TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == n) EXPECT_EQ(o.state, holds ? "접수" : "대기");
            for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == n) EXPECT_EQ(o.state, holds ? "수락" : "대기");
        });
    }
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 3);
    EXPECT_EQ(server.requestCount("/Admin/deliverystatechangeYN.php"), 3);
    EXPECT_EQ(printed, 12);
    EXPECT_EQ(jobCount(), 0);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// End to end: a new waiting web order with automatic acceptance on is accepted on the
// server, its sheet and bill print as the golden bytes, and later ticks print nothing more.
TEST_F(OrderPolling, ANewWebOrderIsAcceptedAndPrintsItsSheetAndBillOnce) {
    newWebOrder101();
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    server.withStore([](FakeStore& s) { EXPECT_EQ(FindTakeoutFakeOrder(TakeoutFake(s), "101")->state, "접수"); });
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);

    const QByteArray kitchen = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("주방"));
    const QByteArray counter = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("카운터")) +
                               GoldenBytesFor(QStringLiteral("bill_takeout_web"), pollUtf8("카운터"));
    const QByteArray grill = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("그릴"));
    ASSERT_FALSE(kitchen.isEmpty());
    ASSERT_FALSE(grill.isEmpty());
    EXPECT_EQ(ptys[3]->readAvailable(kitchen.size(), 5000), kitchen);
    EXPECT_EQ(ptys[4]->readAvailable(counter.size(), 5000), counter);
    EXPECT_EQ(ptys[5]->readAvailable(grill.size(), 5000), grill);

    expectNothingMoreOfOrder101(runner);
}

// A waiting web order whose own load comes back empty, or fails, at the poll that first lists it:
// it is not accepted then, and the poll after asks again and accepts it, its sheet and bill queued
// once, whatever the first load said: in a list no customer typed into, and beside a customer whose
// text shaped their record (a number nobody knew waits one read the first time).
TEST_F(OrderPolling, AnOrderWhoseOwnLoadCameBackEmptyOrFailedIsAcceptedOnceALaterLoadGivesIt) {
    plug(3);
    plug(4);
    plug(5);
    kTOTakeToAccept.write(1);
    const std::string own = "/Admin/TOstateload.php";
    int num = 301;
    for (const bool typing : {false, true})
        for (const bool empty : {true, false}) {
            SCOPED_TRACE(testing::Message() << (typing ? "beside a typer, " : "") << (empty ? "empty" : "failed"));
            addTakeout(num, "대기");
            if (typing) {
                addTakeout(num + 50, "완료");
                server.withStore([&](FakeStore& s) {
                    for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                        if (o.num == num + 50) o.fields["memo"] = "x]memo YN[대기]YN memo[x";
                });
            }
            if (empty)
                server.answerEmpty(own, "TONum", {std::to_string(num)});
            else
                server.loseReplies(own, -1);
            surface.notices.clear();
            EXPECT_TRUE(출력_검색_포장());
            server.answerEmpty(own, "TONum", {});
            server.loseReplies(own, 0);
            EXPECT_EQ(serverState(0, num), "대기");
            // A slip its waiting step owes may wait in the spool for the order's own load; the bill
            // waits for the acceptance.
            EXPECT_FALSE(jobsOf(0, num).contains(QStringLiteral("bill")));
            EXPECT_TRUE(출력_검색_포장());
            EXPECT_EQ(serverState(0, num), "접수");
            EXPECT_EQ(jobsOf(0, num), (QStringList{"sheet", "bill"}));
            server.clearRequests();
            EXPECT_TRUE(출력_검색_포장());
            EXPECT_EQ(server.requestCount(kTakeoutAccept), 0);
            EXPECT_EQ(jobsOf(0, num), (QStringList{"sheet", "bill"}));
            // Out of the list for the next case.
            setServerState(0, num, "완료");
            ++num;
            EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join(u'|').toStdString();
        }
}

// A delivery order whose customer gave a twelve-digit number (a virtual one): the list and its own
// reply write it each their way, the poll takes it for its order and accepts it, and its sheet and
// bill print every digit.
TEST_F(OrderPolling, ATwelveDigitPhoneIsAcceptedAndPrintedWhole) {
    for (const int com : {3, 4, 5}) plug(com);
    kDeliveryTakeToAccept.write(1);
    addDelivery(2101, "대기");
    server.withStore([](FakeStore& s) {
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2101) o.fields["phone"] = "050712345678";
        std::string own = kSampleDeliveryOrder;
        own.replace(own.find("phone[0212345678]phone"), 22, "phone[0507-1234-5678]phone");
        SlipsFake(s).delivery["2101"] = own;
    });
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_배달());
    EXPECT_EQ(serverState(1, 2101), "수락");
    EXPECT_EQ(jobsOf(1, 2101), (QStringList{"sheet", "bill"}));
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    // The counter gets the sheet and the bill, each up to its cut.
    QByteArray bytes;
    for (int reads = 0; reads < 100 && bytes.count("\x1bi") < 2; ++reads) {
        const QByteArray more = ptys[4]->readAvailable(1, 5000);
        if (more.isEmpty()) break;
        bytes += more;
    }
    const QString counter = FromCp949(bytes);
    EXPECT_EQ(counter.count(QStringLiteral("0507-1234-5678")), 2) << counter.toStdString();
    EXPECT_FALSE(counter.contains(QStringLiteral("050-7123-4567"))) << counter.toStdString();
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_TRUE(surface.notices.filter(QStringLiteral("2101")).isEmpty()) << surface.notices.join(u'|').toStdString();
}

// A customer's memo shaped like the order's own fields (openings of a phone, a payment, a place,
// a menu and of a record), in the list and in the detail the slips load: the order is accepted
// once and its kitchen sheet and bill print once, with its own menu, total, payment and phone.
// (A memo that holds the closing markers of the order's fields or a record's tags may have been
// typed to end itself: that order reads as not whole, and nothing prints from it.)
TEST_F(OrderPolling, AMemoShapedLikeTheOrdersFieldsPrintsTheOrderOnce) {
    newWebOrder101();
    const std::string typed =
        "빨리요 phone[01099999999 pay[3 where[매장식사 menu[콜라 x9 [문앞] a]b "
        "<menurzzs/> num[666 menu[";
    server.withStore([&typed](FakeStore& s) {
        std::string& order = SlipsFake(s).takeout["101"];
        order.replace(order.find("pay[3]pay"), 9, "pay[4]pay");
        const std::string memo = "memo[";
        order.insert(order.find(memo) + memo.size(), typed);
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == 101) o.fields["memo"] = typed;
    });
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    // What a printer got, up to the cut that ends its last slip.
    const auto slips = [this](int com, int count) {
        QByteArray bytes;
        for (int reads = 0; reads < 100 && bytes.count("\x1bi") < count; ++reads) {
            const QByteArray more = ptys[com]->readAvailable(1, 5000);
            if (more.isEmpty()) break;
            bytes += more;
        }
        return FromCp949(bytes);
    };
    const QString kitchen = slips(3, 1);
    const QString counter = slips(4, 2);
    const QString grill = slips(5, 1);
    EXPECT_TRUE(grill.contains(QStringLiteral("Spicy Chicken"))) << grill.toStdString();
    for (const QString& sheet : {kitchen, counter}) {
        EXPECT_TRUE(sheet.contains(pollUtf8("김치찌개"))) << sheet.toStdString();
        EXPECT_TRUE(sheet.contains(pollUtf8("공기밥 추가"))) << sheet.toStdString();
        EXPECT_FALSE(sheet.contains(QStringLiteral("NO DOCUMENT"))) << sheet.toStdString();
    }
    EXPECT_TRUE(counter.contains(pollUtf8("(TOTAL) : 31,000"))) << counter.toStdString();
    EXPECT_TRUE(counter.contains(pollUtf8("010-1234-5678"))) << counter.toStdString();
    EXPECT_TRUE(counter.contains(pollUtf8("계좌이체"))) << counter.toStdString();
    EXPECT_FALSE(counter.contains(pollUtf8("선결제"))) << counter.toStdString();

    expectNothingMoreOfOrder101(runner);
}

// A customer's text ending its value early and typing a record of another order after it, in
// the server's own field order and with every field list reversed: the order the text names gets
// no command and no slip, and staff are told that an order could not be read. The typer's own order
// goes only by its own reply: where its record gives none of its phone and time once, it is left
// alone; where it gives its phone once beside the typed number (the record gives both numbers),
// that reply agrees and the order is accepted and printed from it. (A finished order the list
// counts leaves room for the typed number's own load: a list giving more numbers than it counts
// orders leaves some unloaded, AMemoTypingManyRecordsCostsAtMostOneOwnLoadAListedOrder.)
TEST_F(OrderPolling, AValueEndingEarlyGetsNoOrderAcceptedOrPrinted) {
    const struct {
        const char* what;
        const char* field;
        const char* typed;
        bool reversed;
        bool ownAccepted;
    } cases[] = {
        {"a memo, own order", "memo", "벨X]memo </menurzzs><menurzzs> num[666]num YN[대기]YN regdatess[2099-01-01]regdatess", false, false},
        {"a name, reversed", "requestname", "a]requestname YN[대기]YN num[666]num regdatess[2099-01-01]regdatess", true, true},
    };
    newWebOrder101();
    addTakeout(102, "완료");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == 101) {
                    o.fields.erase("memo");
                    o.fields.erase("requestname");
                    o.fields[c.field] = c.typed;
                }
        });
        if (c.reversed) server.setFieldOrder("/vbPHP/toorderload.php", {FieldOrder::Kind::Reversed, {}, 0, {}, true});
        server.clearRequests();
        surface.notices.clear();
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_EQ(server.requestCount(kTakeoutAccept), c.ownAccepted ? 1 : 0);
        for (const FakeRequest& r : server.requests())
            if (r.path == std::string(kTakeoutAccept)) EXPECT_EQ(r.field("zzimnum"), "101");
        EXPECT_TRUE(jobsOf(0, 666).isEmpty());
        EXPECT_EQ(jobsOf(0, 101).isEmpty(), !c.ownAccepted);
        // Said once while the list holds such an order.
        // The typed number, whose own reply holds no order, by itself as one a customer may have
        // typed; the typer's own order, not accepted, as unread.
        if (&c == &cases[0]) {
            EXPECT_EQ(surface.notices,
                      (QStringList{pollUtf8("읽지 못한 포장 주문이 1건 있습니다 (101번). 자동 접수와 전표 출력을 하지 않았으니 주문 "
                                            "목록을 확인해주세요."),
                                   pollUtf8("포장 목록에서 고객이 입력했을 수 있는 번호 1개는 서버에서 주문을 찾지 못해 목록에 보이지 "
                                            "않습니다 (666번). 목록을 확인해주세요.")}));
        }
        server.setFieldOrder("/vbPHP/toorderload.php", {});
    }
}

// Staff printing an order's slips before its acceptance (전표출력, 계산서 on the board) never
// stands in for the automatic slips: the printed one and the one still queued alike, also in
// a folder with no record of the automatic slips yet, which the job files then fill.
TEST_F(OrderPolling, AStaffPrintBeforeTheAcceptanceLeavesTheAutomaticSlipsToPrint) {
    newWebOrder101();
    ASSERT_TRUE(QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/record")).removeRecursively());
    restartClient();
    PrintSpoolRunner runner(PrintSpoolJob, {});
    ASSERT_TRUE(PRN_출력표시(0, 0, QStringLiteral("101"), pollUtf8("웹주문")));
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    ASSERT_TRUE(PRN_출력표시(1, 0, QStringLiteral("101"), pollUtf8("웹주문")));

    EXPECT_TRUE(출력_검색_포장());
    server.withStore([](FakeStore& s) { EXPECT_EQ(FindTakeoutFakeOrder(TakeoutFake(s), "101")->state, "접수"); });
    EXPECT_EQ(jobsOf(0, 101), (QStringList{"bill", "sheet", "bill"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed) << i;
    const QByteArray kitchen = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("주방"));
    EXPECT_EQ(ptys[3]->readAvailable(2 * int(kitchen.size()), 5000), kitchen + kitchen);
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::NoJob);
}

TEST_F(OrderPolling, WithTheAcceptanceFailingNoBillPrintsAndNoBoxOpens) {
    plug(3);
    plug(4);
    plug(5);
    kTOTakeToAccept.write(1);
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply = "실패"; });
    addTakeout(101, "대기");
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(출력_검색_포장());
        runner.Tick();
    }
    const QByteArray counter = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("카운터"));
    EXPECT_EQ(ptys[4]->readAvailable(counter.size() + 1, 500), counter);  // the sheet, no bill
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(surface.notices.size(), 1);
}

// The program stops after the jobs were queued and before they printed; started again, it
// polls the same orders and prints every slip exactly once.
TEST_F(OrderPolling, ARestartBetweenQueueingAndPrintingPrintsEverySlipOnce) {
    plug(3);
    plug(4);
    plug(5);
    kTOTakeToAccept.write(1);
    addTakeout(101, "대기");
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobCount(), 2);

    restartClient();
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(출력_검색_포장());
        runner.Tick();
    }
    EXPECT_EQ(jobCount(), 0);
    const QByteArray counter = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("카운터")) +
                               GoldenBytesFor(QStringLiteral("bill_takeout_web"), pollUtf8("카운터"));
    EXPECT_EQ(ptys[4]->readAvailable(counter.size() + 1, 1000), counter);
    const QByteArray kitchen = GoldenBytesFor(QStringLiteral("sheet_takeout_web"), pollUtf8("주방"));
    EXPECT_EQ(ptys[3]->readAvailable(kitchen.size() + 1, 500), kitchen);
}

// What reaches a printer, up to the number of cuts that are due, read with a generous bound.
QByteArray readSlips(SocatPty& pty, int slips) {
    QByteArray got;
    const QDeadlineTimer deadline(10000);
    while (got.count("\x1b\x69") < slips && !deadline.hasExpired()) got += pty.readAvailable(1, 200);
    return got;
}

// The grill printer is missing for a minute: the kitchen sheet's two outputs there fail on
// every try, and after the retries staff read which order, slip and printer, once per
// printer, until they click it away. The program starts again and names it again; the
// board's 전표출력 then prints it once.
TEST_F(OrderPolling, ASlipGivenUpOnAMissingPrinterIsNamedUntilDismissedAndAgainAfterARestart) {
    plug(3);  // 주방
    plug(4);  // 카운터
    mapPort(5, path(QStringLiteral("no-such-tty")));  // 그릴: its burger line and the whole sheet
    g_Printer.g_OrderSheetPrinter[1] = pollUtf8("그릴");
    kTOTakeToAccept.write(1);
    addTakeout(101, "대기");
    const QString givenUp = pollUtf8("전표를 출력하지 못했습니다: 포장 101번 주문서, 그릴(COM5)을(를) 열 수 없습니다!");

    auto runner = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    std::vector<PrintSpoolRunner::Outcome> outcomes;
    for (int second = 0; second <= 60; second += 10) {
        EXPECT_TRUE(출력_검색_포장());
        for (PrintSpoolRunner::Outcome o; (o = runner->Tick()) != PrintSpoolRunner::Outcome::NoJob;) outcomes.push_back(o);
        skippedMs += 10000;
    }
    using O = PrintSpoolRunner::Outcome;
    EXPECT_EQ(outcomes, (std::vector<O>{O::Retrying, O::Printed, O::Retrying, O::Retrying, O::GaveUp}));
    EXPECT_EQ(surface.notices.last(), givenUp);
    EXPECT_TRUE(ShownNoticeDismissable());
    const QStringList done = QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/done")).entryList(QDir::Files);
    const QStringList sheet = done.filter(QStringLiteral("_0_0_101_"));
    ASSERT_EQ(sheet.size(), 1);
    QFile job(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + sheet[0]);
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(job.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.filter(QStringLiteral("OUT ")).size(), 1);
    // Four tries, one number: each try found it in the file.
    EXPECT_EQ(lines.filter(QStringLiteral("NUMBER ")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("OUT ")).value(0).endsWith(pollUtf8(" 출력 실패: 그릴(COM5)을(를) 열 수 없습니다!")));
    EXPECT_FALSE(lines.join('|').contains('\n'));
    FlushLogs();
    QFile log(LogFilePath(QStringLiteral("_PRN0")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains(pollUtf8("(4회) 그릴(COM5)을(를) 열 수 없습니다!\r\n"))) << logText.toStdString();
    EXPECT_FALSE(logText.contains(pollUtf8("\n그릴(COM5)")));

    // A poll and the print timer go on: the notice stays until staff click it away.
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(runner->Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(surface.notices.last(), givenUp);
    EXPECT_TRUE(DismissShownNotice());
    EXPECT_EQ(surface.notices.last(), QString());

    // The printer is back. The program starts again: the slip is named once more, once.
    plug(5);
    restartClient();
    g_Printer.g_OrderSheetPrinter[1] = pollUtf8("그릴");
    const qsizetype before = surface.notices.size();
    runner = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_EQ(runner->Tick(), PrintSpoolRunner::Outcome::NoJob);
    }
    ASSERT_EQ(surface.notices.size(), before + 1);
    EXPECT_EQ(surface.notices.last(), givenUp);
    EXPECT_TRUE(ptys[5]->readAvailable(1, 200).isEmpty());

    // 전표출력 on the takeout board prints the sheet once on the grill: its line, then the whole order.
    // The board sends it only for an order whose own reply shows its row: the list as the reply.
    server.withStore([](FakeStore& s) {
        SlipsFake(s).takeout["101"] = std::string(kSampleTakeoutOrder) + "YN[접수]YN ";
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == 101) {
                o.fields["phone"] = "01012345678";
                o.fields["regdates"] = SampleDay(FakeNow(s));
                o.fields["regdates3"] = "10:15";
            }
    });
    BoardForm::SetRefreshSwitch([] { return true; });
    frm포장* board = Form<frm포장>();
    board->resize(1022, 654);
    board->show();
    board->forceLoad(0);
    ClickGridCell(board->SPR, TakeoutCol::Customer, board->SPR->findRow(TakeoutCol::Num, QStringLiteral("101")));
    QTest::mouseClick(board->CMD[11], Qt::LeftButton);
    UnloadForm<frm포장>();
    BoardForm::SetRefreshSwitch(nullptr);
    EXPECT_EQ(runner->Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(runner->Tick(), PrintSpoolRunner::Outcome::NoJob);
    const QByteArray grill = readSlips(*ptys[5], 2);
    EXPECT_EQ(grill.count("\x1b\x69"), 2);
    EXPECT_TRUE(grill.contains(ToCp949(pollUtf8("Spicy Chicken Burger"))));
    EXPECT_TRUE(ptys[5]->readAvailable(1, 300).isEmpty());
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// The process's resident memory in kB.
qint64 residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Both lists answer only after three seconds: the polls wait on their lane, and the window's
// event loop and the print timer keep going meanwhile.
TEST_F(OrderPolling, SlowListsStallNeitherTheEventLoopNorThePrintTimer) {
    server.setPathDelayMs(kTakeoutList, 3000);
    server.setPathDelayMs(kDeliveryList, 3000);
    addTakeout(101, "대기");
    g_Printer.g_OrderSheetTiming = 1;  // nothing to print: the wait alone is measured
    // The spool's passes run on its lane, as in the program: the interface thread's turns are
    // the ones measured, not a pass's database and folder work.
    const auto runner = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});

    QTimer printTimer;
    printTimer.setInterval(500);
    int printTicks = 0;
    QObject::connect(&printTimer, &QTimer::timeout, [&] {
        ++printTicks;
        runner->TickInBackground(&printTimer);
    });
    EventLoopProbe probe;
    QElapsedTimer whole;
    whole.start();
    printTimer.start();
    probe.start();
    ASSERT_TRUE(pollOnTheLoopLane());
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    probe.stop();
    printTimer.stop();

    EXPECT_GE(whole.elapsed(), 6000);
    EXPECT_GT(probe.ticks(), 20);
    EXPECT_LT(probe.worstCpuMs(), 50);
    // Twelve at its interval; a loaded machine may delay some, a held loop would run none.
    EXPECT_GE(printTicks, 4);
    EXPECT_EQ(surface.captions[1], pollUtf8("포장 (1/1)"));
}

// The grid's texts, row by row.
QList<QStringList> gridTexts(const OrderBoardForm* board) {
    QList<QStringList> rows;
    for (int r = 1; r <= board->SPR->maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= board->SPR->maxCols(); ++c) cells << board->SPR->text(c, r);
        rows << cells;
    }
    return rows;
}

// A poll that accepts several orders of each kind while their boards are open, run where the
// main timer runs it: each board shows the accepted orders as the server holds them after one
// list load, which waits for nothing on the interface thread (no nested event loop), and
// staff's own reload afterwards finds nothing to change.
TEST_F(OrderPolling, APollsAcceptancesReachEachOpenBoardAsOneQuietLoad) {
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    for (int n = 0; n < 4; ++n) {
        addTakeout(601 + n, "대기");
        addDelivery(701 + n, "대기");
    }
    addTakeout(605, "준비");
    addDelivery(705, "완료");
    frm포장* takeout = Form<frm포장>();
    frm배달* delivery = Form<frm배달>();
    struct Shown {
        OrderBoardForm* board;
        int stateColumn;
        const char* accepted;
        int loadsBefore = 0;
    };
    Shown boards[] = {{takeout, TakeoutCol::State, "접수"}, {delivery, DeliveryCol::State, "수락"}};
    for (Shown& b : boards) {
        b.board->resize(1022, 654);
        ASSERT_TRUE(b.board->forceLoad(0));
        ASSERT_EQ(b.board->SPR->maxRows(), 5);
        b.loadsBefore = b.board->loadCount();
    }

    int deepestLoop = 0;
    QTimer loopWatch;
    loopWatch.setInterval(0);
    QObject::connect(&loopWatch, &QTimer::timeout, [&] { deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel()); });
    loopWatch.start();
    ASSERT_TRUE(pollOnTheLoopLane());
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    loopWatch.stop();

    EXPECT_EQ(server.requestCount(kTakeoutAccept), 4);
    EXPECT_EQ(server.requestCount("/Admin/deliverystatechangeYN.php"), 4);
    EXPECT_EQ(deepestLoop, 0);
    for (const Shown& b : boards) {
        SCOPED_TRACE(b.board->objectName().toStdString());
        EXPECT_FALSE(b.board->loading());
        EXPECT_EQ(b.board->loadCount() - b.loadsBefore, 1);
        EXPECT_FALSE(b.board->picWait->isVisible());
        QStringList states;
        for (int r = 1; r <= b.board->SPR->maxRows(); ++r) states << b.board->SPR->text(b.stateColumn, r);
        const QString accepted = pollUtf8(b.accepted);
        EXPECT_EQ(states.count(accepted), 4) << states.join(u' ').toStdString();
        const QList<QStringList> afterPoll = gridTexts(b.board);
        ASSERT_TRUE(b.board->forceLoad(0));
        EXPECT_EQ(gridTexts(b.board), afterPoll);
    }
    UnloadForm<frm포장>();
    UnloadForm<frm배달>();
}

// About a minute of polls and print ticks while orders arrive, one request in ten is
// dropped and the grill printer is unplugged now and then: every order's sheet and bill
// print exactly once on each of their printers, and memory stays where it was.
TEST_F(OrderPolling, SoakEveryOrderPrintsOnceDespiteDropsAndAFailingPrinter) {
    plug(3);
    plug(4);
    plug(5);
    const QString grill = ptys[5]->devicePath();
    g_Printer.g_OrderSheetTiming = 1;  // delivery orders come in accepted
    kTOTakeToAccept.write(1);
    server.dropEvery(10);
    PrintSpoolRunner runner(PrintSpoolJob, {});
    std::map<int, QByteArray> arrived;
    const auto drain = [&] {
        for (const int com : {3, 4, 5}) arrived[com] += ptys[com]->readAvailable(0, 0);
    };
    const int kOrders = 12;
    int orders = 0;
    qint64 warmKb = 0;
    for (int round = 0; round < 60; ++round) {
        if (round % 3 == 0 && orders < kOrders) {
            ++orders;
            const int num = 700 + orders;
            addTakeout(num, "대기");
            addDelivery(num, "수락");
            server.withStore([num](FakeStore& s) {
                SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder;
                SlipsFake(s).delivery[std::to_string(num)] = kSampleDeliveryOrder;
            });
        }
        mapPort(5, round % 5 == 3 ? path(QStringLiteral("no-such-tty")) : grill);
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_TRUE(출력_검색_배달());
        for (int tick = 0; tick < 3; ++tick) runner.Tick();
        skippedMs += PrintSpoolRunner::RetryDelayMs;  // the next round comes ten seconds later
        drain();
        if (round == 15) warmKb = residentKb();
    }
    EXPECT_EQ(jobCount(), 0);
    drain();

    // One whole sheet per order on the counter and its bill; the kitchen lines of both
    // kinds in the kitchen, the burger of the takeout orders on the grill.
    EXPECT_EQ(arrived[4].count("\x1b\x69"), 4 * kOrders);
    EXPECT_EQ(arrived[3].count("\x1b\x69"), 2 * kOrders);
    EXPECT_EQ(arrived[5].count("\x1b\x69"), kOrders);
    const QStringList done = QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/done")).entryList(QDir::Files);
    EXPECT_EQ(done.size(), 4 * kOrders);
    for (const QString& name : done) {
        QFile f(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(pollUtf8("출력 실패"))) << name.toStdString();
    }
    EXPECT_LT(residentKb() - warmKb, 8 * 1024);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// The slips of a step that the order passed between two polls (automatic acceptance off):
// for each kind, each print timing and each way of meeting the order, the counter gets
// the order's sheet and bill once each or not at all, also across restarts.
TEST_F(OrderPolling, SlipsOfASkippedStepPrintOnceWhenTheOrderWasSeenBefore) {
    enum class Met { WaitingThenPast, WaitingRestartPast, FirstSeenPast };
    struct Case {
        int orderType;
        int sheetTiming, billTiming;
        Met met;
        int sheets, bills;
    };
    std::vector<Case> cases;
    for (int type : {0, 1}) {
        for (int sheet : {0, 1}) {
            for (int bill : {0, 1}) {
                // Seen waiting: both slips, whatever step they belong to.
                cases.push_back({type, sheet, bill, Met::WaitingThenPast, 1, 1});
                cases.push_back({type, sheet, bill, Met::WaitingRestartPast, 1, 1});
                // First seen ready or departed: only the bill that belongs to that step.
                cases.push_back({type, sheet, bill, Met::FirstSeenPast, 0, bill == 1 ? 1 : 0});
            }
        }
    }
    const auto configure = [] {
        // Only the counter prints: it takes the whole sheet and the bill.
        g_Printer.g_PrinterName = {pollUtf8("없음"), pollUtf8("카운터"), pollUtf8("없음"), pollUtf8("없음"), pollUtf8("없음")};
        kTOTakeToAccept.write(0);
        kDeliveryTakeToAccept.write(0);
    };
    SocatPty& counter = plug(4);
    configure();
    const QByteArray sheetTitle[] = {ToCp949(pollUtf8("< 포장 주문서 >")), ToCp949(pollUtf8("★★ 배달 주문서 ★★"))};
    const QByteArray billTitle = ToCp949(pollUtf8("[ 영 수 증 ]"));
    int num = 800;
    for (const Case& c : cases) {
        ++num;
        SCOPED_TRACE(QStringLiteral("type %1 sheet %2 bill %3 met %4 order %5")
                         .arg(c.orderType)
                         .arg(c.sheetTiming)
                         .arg(c.billTiming)
                         .arg(int(c.met))
                         .arg(num)
                         .toStdString());
        g_Printer.g_OrderSheetTiming = c.sheetTiming;
        g_Printer.g_BillTiming = c.billTiming;
        const bool takeout = c.orderType == 0;
        const auto poll = [takeout] { return takeout ? 출력_검색_포장() : 출력_검색_배달(); };
        const std::string past = takeout ? "준비" : "출발";
        PrintSpoolRunner runner(PrintSpoolJob, {});
        const auto printAll = [&runner] {
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        };
        server.withStore([num](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
            SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder;
            SlipsFake(s).delivery[std::to_string(num)] = kSampleDeliveryOrder;
        });
        if (c.met == Met::FirstSeenPast) {
            takeout ? addTakeout(num, past) : addDelivery(num, past);
        } else {
            takeout ? addTakeout(num, "대기") : addDelivery(num, "대기");
            EXPECT_TRUE(poll());
            printAll();
            if (c.met == Met::WaitingRestartPast) {
                restartClient();
                configure();
                g_Printer.g_OrderSheetTiming = c.sheetTiming;
                g_Printer.g_BillTiming = c.billTiming;
            }
            setServerState(c.orderType, num, past);
        }
        for (int tick = 0; tick < 2; ++tick) {
            EXPECT_TRUE(poll());
            printAll();
        }
        // The program starts again and sees the order where it was: nothing more.
        restartClient();
        configure();
        g_Printer.g_OrderSheetTiming = c.sheetTiming;
        g_Printer.g_BillTiming = c.billTiming;
        EXPECT_TRUE(poll());
        EXPECT_EQ(PrintSpoolRunner(PrintSpoolJob, {}).Tick(), PrintSpoolRunner::Outcome::NoJob);

        const QByteArray got = readSlips(counter, c.sheets + c.bills);
        EXPECT_EQ(got.count(sheetTitle[c.orderType]), c.sheets);
        EXPECT_EQ(got.count(billTitle), c.bills);
        EXPECT_TRUE(counter.readAvailable(1, 200).isEmpty());
    }
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_TRUE(surface.notices.isEmpty());
}

// What is done with an order is what its own reply's state calls for, never the list's: a list
// that shows it ready (or accepted) while its own reply says 픽업 or 완료 prints nothing for an
// order this client never saw, whatever the list claims; one seen waiting before gets, once, the
// slips of the steps it passed since. Takeout and delivery (departed, then completed).
TEST_F(OrderPolling, AnOrdersOwnFinishedStatePrintsOnlyWhatItPassedSinceItWasSeen) {
    g_Printer.g_PrinterName = {pollUtf8("없음"), pollUtf8("카운터"), pollUtf8("없음"), pollUtf8("없음"), pollUtf8("없음")};
    kTOTakeToAccept.write(0);
    kDeliveryTakeToAccept.write(0);
    g_Printer.g_OrderSheetTiming = 1;  // the sheet on acceptance
    g_Printer.g_BillTiming = 1;        // the bill when the order is ready
    SocatPty& counter = plug(4);
    const QByteArray sheetTitle[] = {ToCp949(pollUtf8("< 포장 주문서 >")), ToCp949(pollUtf8("★★ 배달 주문서 ★★"))};
    const QByteArray billTitle = ToCp949(pollUtf8("[ 영 수 증 ]"));
    const struct {
        int type;
        const char* seen;    // where an earlier poll saw it ("": never)
        const char* listed;  // the list's state when the poll reads it
        const char* own;     // its own reply's, read after the list
        int sheets, bills;
    } cases[] = {
        {0, "", "준비", "픽업", 0, 0}, {0, "", "준비", "완료", 0, 0}, {0, "대기", "접수", "픽업", 1, 1},
        {0, "", "픽업", "픽업", 0, 0}, {1, "", "출발", "완료", 0, 0}, {1, "대기", "수락", "완료", 1, 1},
        {0, "", "대기", "완료", 0, 0},  {1, "", "대기", "완료", 0, 0},
    };
    int num = 850;
    for (const auto& c : cases) {
        ++num;
        SCOPED_TRACE(testing::Message() << "order " << num << " type " << c.type << " seen " << c.seen << ", "
                                        << c.listed << " -> " << c.own);
        const bool takeout = c.type == 0;
        const auto poll = [takeout] { return takeout ? 출력_검색_포장() : 출력_검색_배달(); };
        PrintSpoolRunner runner(PrintSpoolJob, {});
        const auto printAll = [&runner] {
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        };
        const auto ownReplySays = [this, num](const std::string& state) {
            server.withStore([&](FakeStore& s) {
                const std::string tail = state.empty() ? std::string() : " YN[" + state + "]YN ";
                SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder + tail;
                SlipsFake(s).delivery[std::to_string(num)] = kSampleDeliveryOrder + tail;
            });
        };
        server.withStore([](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
        });
        QByteArray got;
        if (*c.seen) {
            ownReplySays(c.seen);
            takeout ? addTakeout(num, c.seen) : addDelivery(num, c.seen);
            EXPECT_TRUE(poll());
            printAll();
            setServerState(c.type, num, c.listed);
        } else {
            takeout ? addTakeout(num, c.listed) : addDelivery(num, c.listed);
        }
        // The list shows the earlier state; the order's own reply, read after it, the later.
        ownReplySays(c.own);
        EXPECT_TRUE(poll());
        printAll();
        // Then the list shows where the order stands too: nothing more.
        setServerState(c.type, num, c.own);
        for (int more = 0; more < 2; ++more) {
            EXPECT_TRUE(poll());
            printAll();
        }
        got = readSlips(counter, c.sheets + c.bills);
        EXPECT_EQ(got.count(sheetTitle[c.type]), c.sheets);
        EXPECT_EQ(got.count(billTitle), c.bills);
        EXPECT_TRUE(counter.readAvailable(1, 200).isEmpty());
    }
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
}

// Counts the commits of this thread's connection to the print-once database.
int countCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;  // go on with the commit
}
// Turns the next *refusals commits into rollbacks, as a disk that fails at the commit would.
int refuseCommit(void* refusals) {
    int& left = *static_cast<int*>(refusals);
    if (left <= 0) return 0;
    --left;
    return 1;
}
void watchGuardCommits(int* commits, int (*hook)(void*) = countCommit) {
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isValid() || !db.databaseName().contains(QStringLiteral("VolnA.mdb"))) continue;
        sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().data());
        sqlite3_commit_hook(handle, commits ? hook : nullptr, commits);
    }
}

// A poll that meets many new orders marks all their slips and remembers their steps in one
// transaction, and writes their job files after it; a poll with nothing new writes nothing.
// Job files that cannot be written take their marks back and the slips stay owed.
TEST_F(OrderPolling, OnePollMarksAllItsNewSlipsInOneTransaction) {
    constexpr int kOrders = 150;
    for (int n = 0; n < kOrders; ++n) addTakeout(1000 + n, "접수");
    g_Printer.g_OrderSheetTiming = 1;  // sheet and bill of an accepted order
    g_Printer.g_BillTiming = 0;
    const auto flagged = [] {
        int slips = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("polling-inspect"));
            db.setDatabaseName(PrintOnceDatabasePath());
            EXPECT_TRUE(db.open());
            QSqlQuery q(QStringLiteral("SELECT sum(coalesce(o_prn_a, 0) + coalesce(o_prn_b, 0)) FROM a_order"), db);
            if (q.next()) slips = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("polling-inspect"));
        return slips;
    };
    int commits = 0;
    watchGuardCommits(&commits);

    // The print-job folder is a file: no job can be written.
    ASSERT_TRUE(QDir(g_Shell.g_PrintJobFolder).removeRecursively());
    {
        QFile blocker(g_Shell.g_PrintJobFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(commits, 2);  // the marks, then their taking back
    EXPECT_EQ(flagged(), 0);

    ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder));
    ASSERT_TRUE(QDir().mkpath(g_Shell.g_PrintJobFolder));
    commits = 0;
    const long syncsBefore = CountedSyncs();
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(commits, 1);
    // The marks' commit, the record's lines of all the jobs and the folder of the job files (three,
    // one to spare for the database's own checkpoint): a handful, however many slips.
    EXPECT_LE(CountedSyncs() - syncsBefore, 4);
    EXPECT_EQ(flagged(), 2 * kOrders);
    EXPECT_EQ(jobCount(), 2 * kOrders);
    EXPECT_EQ(jobsOf(0, 1000), (QStringList{"sheet", "bill"}));

    commits = 0;
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(jobCount(), 2 * kOrders);
    watchGuardCommits(nullptr);

    // Started again, the client finds every slip marked.
    restartClient();
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobCount(), 2 * kOrders);
}

// Marks whose commit fails are rolled back: their job files are not written (a restart would
// mark and print the slips again), and the next poll queues them once.
TEST_F(OrderPolling, SlipsWhoseMarksFailToCommitStayOwedForTheNextPoll) {
    addTakeout(2000, "접수");
    g_Printer.g_OrderSheetTiming = 1;  // sheet and bill of an accepted order
    g_Printer.g_BillTiming = 0;
    RestoreQueuedSlipJobs();  // opens this thread's connection for the hook
    int refusals = 1;
    watchGuardCommits(&refusals, refuseCommit);
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(jobCount(), 0);

    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobsOf(0, 2000), (QStringList{"sheet", "bill"}));
    watchGuardCommits(nullptr);
    restartClient();
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(jobCount(), 2);
}

// A poll whose record lines and job folder could not be made durable (the record's folder is a
// file, the disk fails the folder's sync): its jobs are put in place, since the marks and the
// job files guard the slips meanwhile, but neither counts as written. The next poll, with
// nothing new, writes the owed lines into the record and syncs the folder again, once.
TEST_F(OrderPolling, RecordLinesAndAFolderSyncThatFailedAreWrittenAtTheNextPoll) {
    addTakeout(2100, "접수");
    g_Printer.g_OrderSheetTiming = 1;  // sheet and bill of an accepted order
    g_Printer.g_BillTiming = 0;
    const QString record = g_Shell.g_PrintJobFolder + QStringLiteral("/record");
    ASSERT_TRUE(QDir(record).removeRecursively());
    {
        QFile blocker(record);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(출력_검색_포장());  // the witnesses are read; the record cannot be
    FailingFolderSyncs() = 1;
    addTakeout(2101, "접수");
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(FailingFolderSyncs(), 0);
    QStringList jobs = QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files, QDir::Name);
    jobs.removeAll(QStringLiteral("record"));
    ASSERT_EQ(jobs.size(), 4);

    ASSERT_TRUE(QFile::remove(record));
    const long folderSyncs = CountedFolderSyncs();
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(CountedFolderSyncs() - folderSyncs, 1);
    QFile day(record + QStringLiteral("/") + WallNow().toString(QStringLiteral("yyMMdd")));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    const QStringList lines = WholeLinesOf(day.readAll());
    for (const QString& job : jobs) EXPECT_EQ(lines.count(QStringLiteral("A\t") + job), 1) << job.toStdString();
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(CountedFolderSyncs() - folderSyncs, 1);
}

// An order whose menu came closed and empty, for each kind and sheet timing, accepted by the
// poll: neither its sheet nor its bill prints, both jobs say why, and staff are told once,
// also when they clicked the notice away before the second job and after a restart.
TEST_F(OrderPolling, AnOrderWithoutLinesPrintsNeitherSheetNorBillAndIsToldOnce) {
    const auto withoutMenu = [](std::string order) {
        const size_t menu = order.find("menu[<menuliner>");
        return order.substr(0, menu) + "menu[]menu ";
    };
    int num = 2200;
    for (const int type : {0, 1})
        for (const int sheetTiming : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout" : "delivery") << ", sheet timing " << sheetTiming);
            ++num;
            g_Shell.g_FilePrint = true;
            g_Printer.g_OrderSheetTiming = sheetTiming;
            g_Printer.g_BillTiming = 0;
            kTOTakeToAccept.write(1);
            kDeliveryTakeToAccept.write(1);
            type == 0 ? addTakeout(num, "대기") : addDelivery(num, "대기");
            server.withStore([&](FakeStore& s) {
                (type == 0 ? SlipsFake(s).takeout : SlipsFake(s).delivery)[std::to_string(num)] =
                    withoutMenu(type == 0 ? kSampleTakeoutOrder : kSampleDeliveryOrder);
            });
            const auto poll = [type] { return type == 0 ? 출력_검색_포장() : 출력_검색_배달(); };
            EXPECT_TRUE(poll());
            EXPECT_EQ(jobsOf(type, num), (QStringList{"sheet", "bill"}));
            PrintSpoolRunner runner(PrintSpoolJob, {});
            EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
            const QString told = (type == 0 ? pollUtf8("포장 ") : pollUtf8("배달 ")) + QString::number(num) +
                                 pollUtf8("번 주문에 메뉴가 없어 주문서와 계산서를 출력하지 않습니다");
            EXPECT_EQ(surface.notices, QStringList{told});
            EXPECT_TRUE(DismissShownNotice());
            EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
            restartClient();
            g_Shell.g_FilePrint = true;
            PrintSpoolRunner again(PrintSpoolJob, {});
            EXPECT_TRUE(poll());
            EXPECT_EQ(again.Tick(), PrintSpoolRunner::Outcome::NoJob);

            EXPECT_EQ(surface.notices, (QStringList{told, QString()}));
            EXPECT_FALSE(QFile::exists(path(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"))));
            const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
            const QStringList jobs = QDir(done).entryList({QStringLiteral("*_") + QString::number(type) + '_' +
                                                           QString::number(num) + QStringLiteral("_*")},
                                                          QDir::Files);
            ASSERT_EQ(jobs.size(), 2);
            for (const QString& job : jobs) {
                QFile f(done + '/' + job);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(WholeLinesOf(f.readAll()).contains(pollUtf8("NO DOCUMENT 주문에 메뉴가 없습니다"))) << job.toStdString();
            }
            surface.notices.clear();
        }
}

// The slips the day's print log holds: each after its printer's header line.
struct LoggedSlip {
    QString printer;
    QString text;
};
QList<LoggedSlip> loggedSlips(const QString& log) {
    // "[HH:mm:ss.zzz] <printer> " and forty "=": the header line of each slip.
    static const QRegularExpression header(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] (\\S+) ={40}\r\n"));
    QList<QRegularExpressionMatch> headers;
    for (QRegularExpressionMatchIterator it = header.globalMatch(log); it.hasNext();) headers.append(it.next());
    QList<LoggedSlip> slips;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const qsizetype end = i + 1 < headers.size() ? headers[i + 1].capturedStart() : log.size();
        slips.append({headers[i].captured(1), log.mid(headers[i].capturedEnd(), end - headers[i].capturedEnd())});
    }
    return slips;
}

// Telephone orders registered here through the entry windows, which the server lists already
// accepted: each is known by the order it made, whatever its phone, and the program is killed
// between the registration and the first poll. The counter gets each one's kitchen sheet with
// its own lines once, under either sheet timing and for both kinds, and its bill once; a web
// order of the same phone gets only what it gets as ever. A kill that came before the list
// after the send was read leaves the mark to the poll: alone it is settled there; with a web
// order of the phone beside it, the takeout list tells the telephone order by its form; the
// delivery list tells nothing, so no sheet stands in for it and, with the sheet on arrival,
// staff are told once. A list read before the send that failed is read again.
TEST_F(OrderPolling, EveryTelephoneOrderRegisteredHerePrintsItsSheetOnce) {
    enum class Road { Window, KilledBeforeTheListAfter, ListBeforeUnread };
    struct Case {
        const char* name;
        const char* phone[2];  // takeout, delivery as typed
        Road road;
        bool webOrder;
        bool registeredTwice;
        // Nothing tells the order (takeout, delivery): with the sheet on arrival staff are told.
        bool toldAtArrival[2];
        bool webOrderMarked = true;  // the list marks the web order "웹주문"
    };
    const Case cases[] = {
        {"a phone without digits", {"-", ""}, Road::Window, false, false, {false, false}},
        {"a web order of the phone before the poll", {"010-5555-6666", "010-5555-6666"}, Road::Window, true, false, {false, false}},
        {"two registrations of one phone", {"010-5555-7777", "010-5555-7777"}, Road::Window, false, true, {false, false}},
        {"killed before the list after the send", {"010-5555-8888", "-"}, Road::KilledBeforeTheListAfter, false, false,
         {false, false}},
        {"killed before the list after, a web order beside", {"010-5555-9999", "010-5555-9999"},
         Road::KilledBeforeTheListAfter, true, false, {false, false}},
        {"killed before the list after, an unmarked web order beside", {"010-5555-2222", "010-5555-2222"},
         Road::KilledBeforeTheListAfter, true, false, {true, true}, false},
        {"the list before the send failed once", {"010-5555-1111", "010-5555-1111"}, Road::ListBeforeUnread, false, false,
         {false, false}},
    };
    const char* const picks[2] = {"짜장면◈1◈2◈7000◈14000", "짬뽕◈1◈1◈8000◈8000"};
    const char* const sheetTitle[2] = {"< 포장 주문서 >", "★★ 배달 주문서 ★★"};
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    for (const Case& c : cases)
        for (const int type : {0, 1})
            for (const int sheetTiming : {0, 1}) {
                SCOPED_TRACE(testing::Message() << c.name << (type == 0 ? ", takeout" : ", delivery") << ", sheet timing "
                                                << sheetTiming);
                acceptedTelephoneOrdersPrintToLog(sheetTiming);
                const QString phone = pollUtf8(c.phone[type]);
                QList<int> registered;
                const std::string list = (type == 0 ? TakeoutBoardKind() : DeliveryBoardKind()).listPath.toStdString();
                if (c.road == Road::ListBeforeUnread) server.dropUnheard(list, 1);
                for (int n = 0; n < (c.registeredTwice ? 2 : 1); ++n)
                    registered << (c.road == Road::KilledBeforeTheListAfter ? registerStraight(type, phone, pollUtf8(picks[n]))
                                                                            : registerByTelephone(type, phone, pollUtf8(picks[n])));
                const int webNum = lastOrder(type) + 1000;
                if (c.webOrder) addWebOrderOfPhone(type, webNum, phone.toStdString(), c.webOrderMarked);
                // The program is killed before the next poll.
                restartClient();
                acceptedTelephoneOrdersPrintToLog(sheetTiming);
                const qsizetype logged = loggedSlips(readAll(printLog)).size();
                PrintSpoolRunner runner(PrintSpoolJob, {});
                for (int poll = 0; poll < 2; ++poll) {
                    EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
                    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                    }
                }
                QCoreApplication::processEvents();  // the notices come by queued calls

                const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
                const auto count = [&](const QString& title, const QString& line) {
                    return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                        return s.printer == pollUtf8("카운터") && s.text.contains(title) && s.text.contains(line);
                    });
                };
                const bool lost = c.toldAtArrival[type] && sheetTiming == 0;
                for (int n = 0; n < registered.size(); ++n) {
                    const QString line = pollUtf8(picks[n]).section(QStringLiteral("◈"), 0, 0);
                    EXPECT_EQ(count(pollUtf8(sheetTitle[type]), line), lost ? 0 : 1) << "order " << registered[n];
                    EXPECT_EQ(count(pollUtf8("[ 영 수 증 ]"), line), 1) << "order " << registered[n];
                }
                // The web order's sheet on arrival, or nothing before staff accept it.
                EXPECT_EQ(count(pollUtf8(sheetTitle[type]), pollUtf8("김치찌개")), c.webOrder && sheetTiming == 0 ? 1 : 0);
                QStringList candidates;
                if (c.webOrder) candidates << QString::number(registered[0]) << QString::number(webNum);
                const QStringList told =
                    lost ? QStringList{UnsettledRegistrationNotice(type, RegistrationPhoneKey(phone), {}, candidates)}
                         : QStringList{};
                // Each notice names when the order was registered; the rest is compared.
                QStringList notices = surface.notices;
                notices.replaceInStrings(QRegularExpression(QStringLiteral(", \\d\\d:\\d\\d 등록")), QString());
                EXPECT_EQ(notices, told);
                EXPECT_TRUE(PhoneRegistrations(type).isEmpty());
                // Done with: no later case's poll meets them on a step again.
                for (const int num : registered + QList<int>{webNum}) setServerState(type, num, "완료");
                while (DismissShownNotice()) {
                }
                surface.notices.clear();
            }
    EXPECT_TRUE(server.violations().empty());
}


// Staff accept a waiting order by hand, from each window that accepts one, before any poll saw it
// waiting: the poll asked for its list just before the press and the server answers it after, so
// the poll first meets the order accepted. Under each sheet and bill timing the order's kitchen
// sheet prints once, and its bill once where the timing gives it on acceptance, however many polls
// follow; the same press after a poll saw the order waiting prints the same. What the press keeps
// outlives a kill before the next poll, and an acceptance whose reply was lost after the server
// took it keeps it too. A refused one keeps nothing: an order another device then accepts gets
// what the poll gives any order it first meets accepted.
TEST_F(OrderPolling, AnOrderAcceptedHereBeforeAnyPollSawItPrintsEverySlipItsTimingsOwe) {
    enum Road { TakeoutBoard, TakeoutDetail, DeliveryDetail };
    enum Press { BeforeThePoll, AfterThePollSawIt, KilledBeforeThePoll, ReplyLost, RefusedThenElsewhere };
    const char* const roadNames[] = {"takeout board", "takeout detail", "delivery detail"};
    const char* const pressNames[] = {"before the poll", "after the poll saw it", "killed before the poll",
                                      "reply lost", "refused, then accepted elsewhere"};
    struct Case {
        Press press;
        int sheetTiming, billTiming;
    };
    std::vector<Case> cases;
    for (const Press press : {BeforeThePoll, AfterThePollSawIt})
        for (const int sheet : {0, 1})
            for (const int bill : {0, 1}) cases.push_back({press, sheet, bill});
    for (const Press press : {KilledBeforeThePoll, ReplyLost, RefusedThenElsewhere}) cases.push_back({press, 0, 0});

    const auto printToLog = [this](const Case& c) {
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        g_Shell.g_FilePrint = true;  // the print log is the output
        g_Printer.g_OrderSheetTiming = c.sheetTiming;
        g_Printer.g_BillTiming = c.billTiming;
        kTOTakeToAccept.write(0);
        kDeliveryTakeToAccept.write(0);
        return WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    };
    const auto refuseChanges = [this](const std::string& reply) {
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).stateChangeReply = reply;
            DeliveryFake(s).stateChangeReply = reply;
        });
    };
    // The road's window opened on the order, and staff's acceptance there.
    struct Opened {
        std::unique_ptr<OrderDetailForm> detail;
        std::function<void()> accept;
    };
    const auto open = [](Road road, int num) {
        Opened opened;
        if (road == TakeoutBoard) {
            frm포장* board = Form<frm포장>();
            board->resize(1022, 654);
            EXPECT_TRUE(board->forceLoad(0));
            const int row = board->SPR->findRow(TakeoutCol::Num, QString::number(num));
            EXPECT_GT(row, 0);
            board->SPR->setActiveRow(row);
            board->버튼_활성화();
            opened.accept = [board] { QTest::mouseClick(board->CMD[4], Qt::LeftButton); };
            return opened;
        }
        const auto detailOf = [&opened, num](auto* detail, auto click) {
            detail->g_MemberID = num;
            opened.detail.reset(detail);
            opened.accept = [detail, click] {
                detail->Text2->setPlainText(QStringLiteral("사유"));
                (detail->*click)();
            };
        };
        if (road == TakeoutDetail)
            detailOf(new frm포장_수정(), &frm포장_수정::cmd포장수락_Click);
        else
            detailOf(new frm배달_수정(), &frm배달_수정::cmd배달수락_Click);
        opened.detail->m_FirstActivated = true;
        opened.detail->show();
        opened.detail->Form_Activate();
        EXPECT_TRUE(opened.detail->loadAnswered());
        return opened;
    };
    int hands = 0, taken = 0, sheetsPrinted = 0;
    int num = 8000;
    for (const Road road : {TakeoutBoard, TakeoutDetail, DeliveryDetail})
        for (const Case& c : cases) {
            ++num;
            SCOPED_TRACE(testing::Message() << roadNames[road] << ", " << pressNames[c.press] << ", sheet timing "
                                            << c.sheetTiming << ", bill timing " << c.billTiming << ", order " << num);
            const int type = road == DeliveryDetail ? 1 : 0;
            const std::string list = type == 0 ? kTakeoutList : kDeliveryList;
            const std::string accepted = type == 0 ? "접수" : "수락";
            QString printLog = printToLog(c);
            if (type == 0) addTakeout(num, "대기");
            else addDelivery(num, "대기");
            server.withStore([&](FakeStore& s) {
                if (type == 0) SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder;
                else SlipsFake(s).delivery[std::to_string(num)] = kSampleDeliveryOrder;
            });
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            const auto poll = [type] { EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달()); };
            if (c.press == AfterThePollSawIt) poll();
            if (c.press == ReplyLost) server.loseReplies(type == 0 ? kTakeoutAccept : "/Admin/deliverystatechangeYN.php", 1);
            if (c.press == RefusedThenElsewhere) refuseChanges("실패");
            Opened window = open(road, num);
            if (c.press == BeforeThePoll) {
                // The poll's list is asked for and held; the press comes while it waits (the
                // board's reload after it goes through).
                server.holdPath(list, true, 0, 1);
                const int asked = server.requestCount(list);
                ASSERT_TRUE(pollOnTheLoopLane());
                ASSERT_TRUE(PumpUntil([&] { return server.requestCount(list) > asked; }));
            }
            window.accept();
            ++hands;
            taken += c.press != RefusedThenElsewhere;
            EXPECT_EQ(serverState(type, num), c.press == RefusedThenElsewhere ? "대기" : accepted);
            if (c.press == BeforeThePoll) {
                server.holdPath(list, false);
                ASSERT_TRUE(WaitForBackgroundWork(30000));
            }
            window.detail.reset();
            UnloadForm<frm포장>();
            if (c.press == RefusedThenElsewhere) {
                refuseChanges({});
                setServerState(type, num, accepted);
            }
            if (c.press == KilledBeforeThePoll) {
                restartClient();
                printLog = printToLog(c);
            }
            PrintSpoolRunner runner(PrintSpoolJob, {});
            for (int polls = 0; polls < 3; ++polls) {
                poll();
                while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                }
            }

            const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
            const auto count = [&](const char* title) {
                return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                    return s.printer == pollUtf8("카운터") && s.text.contains(pollUtf8(title));
                });
            };
            const int sheets = int(count(type == 0 ? "< 포장 주문서 >" : "★★ 배달 주문서 ★★"));
            // Accepted elsewhere, the order was first met accepted: its sheet on arrival is no one's.
            EXPECT_EQ(sheets, c.press == RefusedThenElsewhere && c.sheetTiming == 0 ? 0 : 1);
            EXPECT_EQ(count("[ 영 수 증 ]"), c.billTiming == 0 ? 1 : 0);
            sheetsPrinted += sheets;
            // Done with: no later case's poll meets it on a step again.
            setServerState(type, num, "완료");
        }
    std::cout << "[ hand acceptances ] " << hands << " pressed, " << taken << " taken by the server, " << sheetsPrinted
              << " kitchen sheets printed" << std::endl;
    EXPECT_TRUE(server.violations().empty());
}

// The rows of the hand notes the print-once file holds.
int handNoteRows() {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hand notes"));
        db.setDatabaseName(PrintOnceDatabasePath());
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM a_hand")) && q.next()) rows = q.value(0).toInt();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hand notes"));
    return rows;
}

// Staff move orders on by hand through every chain of one, two or three steps the takeout board or
// detail and the delivery detail offer, from where each order stands (waiting, accepted, ready or departed),
// to the end (픽업, 완료; a departure that completes the order too) among them, before a poll looks:
// the poll's list is asked for before the presses and answered after them, or a poll saw each order
// where it stood; as controls, the same presses with a poll between them. Under each pair of sheet
// and bill timings every slip the timings owe from the step the first press found the order at to
// the step the last one left it at prints once, however many polls follow. The last press refused
// by the server, or its reply lost after the server acted, owes what the presses the server took
// owe; an order cancelled after its presses prints nothing; a kill after the presses, or a poll
// whose loads of the orders' own replies are all lost, changes nothing. No hand note outlives the poll that met its order.
TEST_F(OrderPolling, EverySlipAChainOfHandMovesOwesPrintsOnce) {
    enum class Poll { HeldOverThePresses, SawTheStart, BetweenThePresses, KilledAfter, OwnLoadsLostFirst };
    enum class Fault { None, LastRefused, LastReplyLost, CancelledAfter };
    const char* const pollNames[] = {"poll held over the presses", "a poll saw the start", "a poll between the presses",
                                      "killed after the presses", "the first poll's own loads lost"};
    const char* const faultNames[] = {"", ", the last press refused", ", the last reply lost", ", cancelled after"};
    // A press: the takeout board's or detail's state command (1 수락, 2 준비완료, 3 계산완료, 4 픽업), or
    // the delivery detail's (11 수락, 12 배달 출발, 13 배달 완료, 14 배달 출발 with 배달출발시 배달완료로 처리).
    struct Press {
        int code;
        const char* to;
    };
    const std::map<std::string, std::vector<Press>> next{
        {"0대기", {{1, "접수"}}},
        {"0접수", {{2, "준비"}, {3, "완료"}, {4, "픽업"}}},
        {"0준비", {{3, "완료"}, {4, "픽업"}}},
        {"0픽업", {{3, "완료"}}},
        {"1대기", {{11, "수락"}}},
        {"1수락", {{12, "출발"}, {13, "완료"}, {14, "완료"}}},
        {"1출발", {{13, "완료"}}},
    };
    struct Chain {
        int type;
        std::string start;
        std::vector<int> presses;
    };
    std::vector<Chain> chains;
    std::function<void(const Chain&, const std::string&)> extend = [&](const Chain& chain, const std::string& at) {
        if (chain.presses.size() == 3) return;
        const auto it = next.find(std::to_string(chain.type) + at);
        if (it == next.end()) return;
        for (const Press& press : it->second) {
            Chain longer = chain;
            longer.presses.push_back(press.code);
            chains.push_back(longer);
            extend(longer, press.to);
        }
    };
    for (const char* start : {"대기", "접수", "준비"}) extend({0, start, {}}, start);
    for (const char* start : {"대기", "수락", "출발"}) extend({1, start, {}}, start);

    const auto refuseChanges = [this](const std::string& reply) {
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).stateChangeReply = reply;
            DeliveryFake(s).stateChangeReply = reply;
        });
    };
    struct Order {
        const Chain* chain;
        Fault fault;
        int num;
        std::string end;  // where the presses left it on the server
    };
    PrintSpoolRunner* runner = nullptr;
    const auto pollBoth = [&runner] {
        EXPECT_TRUE(출력_검색_포장());
        EXPECT_TRUE(출력_검색_배달());
        while (runner->Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    };
    const auto press = [this, &refuseChanges](const Order& order, size_t step, bool takeoutDetail) {
        const int code = order.chain->presses[step];
        const Fault fault = order.fault;
        const bool last = step + 1 == order.chain->presses.size();
        if (last && fault == Fault::LastRefused) refuseChanges("실패");
        if (last && fault == Fault::LastReplyLost)
            server.loseReplies(order.chain->type == 0 ? kTakeoutAccept : "/Admin/deliverystatechangeYN.php", 1);
        const auto opened = [](OrderDetailForm* detail) {
            detail->m_FirstActivated = true;
            detail->show();
            detail->Form_Activate();
            EXPECT_TRUE(detail->loadAnswered());
        };
        if (order.chain->type == 0 && takeoutDetail) {
            auto detail = std::make_unique<frm포장_수정>();
            detail->g_MemberID = order.num;
            opened(detail.get());
            detail->Text2->setPlainText(QStringLiteral("사유"));
            // No points are saved after a payment (포장 픽업 completes an order paid in advance).
            if (code >= 3) boxes.box.answers = {MsgResult::No};
            if (code == 1) detail->cmd포장수락_Click();
            if (code == 2) detail->cmd준비완료_Click();
            if (code == 3) detail->cmd계산완료_Click();
            if (code == 4) detail->cmd포장픽업_Click();
            boxes.box.answers.clear();
        } else if (order.chain->type == 0) {
            // The board shows each order as the last command's reload left it.
            frm포장* board = Form<frm포장>();
            const int row = board->SPR->findRow(TakeoutCol::Num, QString::number(order.num));
            EXPECT_GT(row, 0);
            board->SPR->setActiveRow(row);
            board->버튼_활성화();
            EXPECT_TRUE(board->CMD[code + 3]->isEnabled()) << code;
            QTest::mouseClick(board->CMD[code + 3], Qt::LeftButton);
        } else {
            auto detail = std::make_unique<frm배달_수정>();
            detail->g_MemberID = order.num;
            opened(detail.get());
            detail->Text2->setPlainText(QStringLiteral("사유"));
            detail->chk배달출발완료->setChecked(code == 14);
            if (code == 11) detail->cmd배달수락_Click();
            if (code == 12 || code == 14) detail->cmd배달출발_Click();
            if (code == 13) detail->cmd배달완료_Click();
        }
        refuseChanges({});
        server.loseReplies(kTakeoutAccept, 0);
        server.loseReplies("/Admin/deliverystatechangeYN.php", 0);
    };

    int num = 9000, chainsTried = 0, pressesMade = 0, slipsOwed = 0, slipsPrinted = 0;
    std::map<std::string, std::array<int, 2>> byRoad;  // orders and slips printed
    // Every chain under each pair of timings, with the poll held over the presses, after one, and
    // between them; the faults and the kill under the pair whose sheet and bill both follow the steps
    // passed (on acceptance, when ready).
    struct Round {
        int sheetTiming, billTiming;
        Poll poll;
        std::vector<Fault> faults;
    };
    std::vector<Round> rounds;
    for (const int sheetTiming : {0, 1})
        for (const int billTiming : {0, 1})
            for (const Poll poll : {Poll::HeldOverThePresses, Poll::SawTheStart, Poll::BetweenThePresses})
                rounds.push_back({sheetTiming, billTiming, poll, {Fault::None}});
    rounds.push_back({1, 1, Poll::HeldOverThePresses, {Fault::LastRefused, Fault::LastReplyLost, Fault::CancelledAfter}});
    rounds.push_back({1, 1, Poll::KilledAfter, {Fault::None}});
    rounds.push_back({1, 1, Poll::OwnLoadsLostFirst, {Fault::None}});
    for (const Round& round : rounds) {
        const int sheetTiming = round.sheetTiming, billTiming = round.billTiming;
        const Poll poll = round.poll;
        // The takeout detail presses where a poll saw the orders first, and before the kill.
        const bool takeoutDetail = poll == Poll::SawTheStart || poll == Poll::KilledAfter;
        SCOPED_TRACE(testing::Message() << "sheet timing " << sheetTiming << ", bill timing " << billTiming << ", "
                                        << pollNames[int(poll)]);
        const auto configure = [&] {
            SetUserRegistryFolder(path(QStringLiteral("registry")));
            g_Shell.g_FilePrint = true;  // the print log is the output
            g_Printer.g_OrderSheetTiming = sheetTiming;
            g_Printer.g_BillTiming = billTiming;
            kTOTakeToAccept.write(0);
            kDeliveryTakeToAccept.write(0);
            return WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
        };
        QString printLog = configure();
        const qsizetype logged = loggedSlips(readAll(printLog)).size();
        std::vector<Order> orders;
        server.withStore([](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
        });
        for (const Chain& chain : chains)
            for (const Fault fault : round.faults) {
                orders.push_back({&chain, fault, ++num, {}});
                chain.type == 0 ? addTakeout(num, chain.start) : addDelivery(num, chain.start);
                server.withStore([&](FakeStore& s) {
                    if (chain.type == 0) SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder;
                    else SlipsFake(s).delivery[std::to_string(num)] = kSampleDeliveryOrder;
                });
            }
        auto spool = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
        runner = spool.get();
        if (poll == Poll::SawTheStart) pollBoth();
        if (poll == Poll::HeldOverThePresses) {
            // The poll's list is asked for and held; the presses come while it waits (the
            // board's own loads go through). The delivery list is held as well: on a slow machine
            // the presses outlast the reader's limit for the held takeout list, and the poll would
            // go on to read the delivery orders in the middle of them.
            server.holdPath(kDeliveryList, true, 0, 1);
            server.holdPath(kTakeoutList, true, 0, 1);
            const int asked = server.requestCount(kTakeoutList);
            ASSERT_TRUE(pollOnTheLoopLane());
            ASSERT_TRUE(PumpUntil([&] { return server.requestCount(kTakeoutList) > asked; }));
        }
        for (size_t step = 0; step < 3; ++step) {
            if (step > 0 && poll == Poll::BetweenThePresses) pollBoth();
            frm포장* board = Form<frm포장>();
            board->resize(1022, 654);
            EXPECT_TRUE(board->forceLoad(0));
            for (const Order& order : orders) {
                if (step >= order.chain->presses.size()) continue;
                SCOPED_TRACE(testing::Message() << "order " << order.num << faultNames[int(order.fault)]);
                press(order, step, takeoutDetail);
                ++pressesMade;
            }
        }
        UnloadForm<frm포장>();
        for (Order& order : orders) {
            order.end = serverState(order.chain->type, order.num);
            if (order.fault == Fault::CancelledAfter) setServerState(order.chain->type, order.num, "취소");
        }
        if (poll == Poll::HeldOverThePresses) {
            server.holdPath(kTakeoutList, false);
            server.holdPath(kDeliveryList, false);
            ASSERT_TRUE(WaitForBackgroundWork(30000));
        }
        if (poll == Poll::KilledAfter) {
            spool.reset();
            restartClient();
            printLog = configure();
            spool = std::make_unique<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
            runner = spool.get();
        }
        if (poll == Poll::OwnLoadsLostFirst) {
            // The server answers the list but none of the orders' own loads: nothing owed is lost.
            for (const char* own : {"/Admin/TOstateload.php", "/Admin/deliveryorderload.php"}) server.loseReplies(own, -1);
            EXPECT_TRUE(출력_검색_포장());
            EXPECT_TRUE(출력_검색_배달());
            for (const char* own : {"/Admin/TOstateload.php", "/Admin/deliveryorderload.php"}) server.loseReplies(own, 0);
        }
        for (int polls = 0; polls < 3; ++polls) pollBoth();

        // Each order's finished jobs, by kind.
        std::map<std::pair<int, int>, std::array<int, 2>> done;
        for (const QString& name : QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/done")).entryList(QDir::Files)) {
            const SpoolJob job = ParseSpoolJobName(name);
            if (job.complete) ++done[{job.orderKind, int(job.orderNo.toInt())}][size_t(job.slipKind)];
        }
        EXPECT_EQ(jobCount(), 0);
        const SlipTriggers triggers = SlipTriggersFor(sheetTiming, billTiming);
        int owedHere = 0;
        for (const Order& order : orders) {
            const Chain& chain = *order.chain;
            SCOPED_TRACE(testing::Message() << "order " << order.num << " from " << chain.start << " to "
                                            << order.end << faultNames[int(order.fault)]);
            const int type = chain.type;
            const std::optional<OrderStep> from = OwnOrderStepOf(type, QString::fromStdString(chain.start));
            const std::optional<OrderStep> to = OwnOrderStepOf(type, QString::fromStdString(order.end));
            ASSERT_TRUE(from && to);
            // Every press went where it was meant to, but the refused one.
            if (order.fault != Fault::LastRefused) EXPECT_GT(*to, *from);
            const auto owed = [&](OrderStep trigger) {
                return order.fault != Fault::CancelledAfter && *from <= trigger && trigger <= *to ? 1 : 0;
            };
            const std::array<int, 2> got = done[{type, order.num}];
            EXPECT_EQ(got[0], owed(triggers.sheet));
            EXPECT_EQ(got[1], owed(triggers.bill));
            owedHere += owed(triggers.sheet) + owed(triggers.bill);
            slipsPrinted += got[0] + got[1];
            ++chainsTried;
            std::array<int, 2>& ofRoad = byRoad[std::string(pollNames[int(poll)]) + faultNames[int(order.fault)]];
            ++ofRoad[0];
            ofRoad[1] += got[0] + got[1];
        }
        slipsOwed += owedHere;
        // On paper: the counter prints each sheet and bill.
        const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
        const auto onCounter = std::count_if(slips.cbegin(), slips.cend(), [](const LoggedSlip& s) {
            return s.printer == pollUtf8("카운터") &&
                   (s.text.contains(pollUtf8("< 포장 주문서 >")) || s.text.contains(pollUtf8("★★ 배달 주문서 ★★")) ||
                    s.text.contains(pollUtf8("[ 영 수 증 ]")));
        });
        EXPECT_EQ(onCounter, owedHere);
        // Every note was used up or went with its order.
        EXPECT_EQ(handNoteRows(), 0);
    }
    std::cout << "[ hand move chains ] " << chains.size() << " chains, " << chainsTried << " orders moved by "
              << pressesMade << " presses, " << slipsOwed << " slips owed, " << slipsPrinted << " printed" << std::endl;
    for (const auto& [road, figures] : byRoad)
        std::cout << "[ hand move chains ]   " << road << ": " << figures[0] << " orders, " << figures[1] << " slips" << std::endl;
    EXPECT_EQ(slipsPrinted, slipsOwed);
    EXPECT_TRUE(server.violations().empty());
}

// A hand note is kept only while it can be used: one whose order was cancelled elsewhere goes with
// the poll that meets it so, and one a day old goes at the next start, as no poll met its order.
TEST_F(OrderPolling, AHandNoteGoesWithItsCancelledOrderOrAfterADay) {
    kTOTakeToAccept.write(0);
    for (const int num : {9501, 9502}) {
        addTakeout(num, "접수");
        server.withStore([&](FakeStore& s) { SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder; });
        const HandMoveNote note(0, num, QStringLiteral("접수"), QStringLiteral("준비"));
        setServerState(0, num, num == 9501 ? "취소" : "준비");
    }
    // Order 9502 is not listed any more: no poll meets it.
    server.withStore([](FakeStore& s) { std::erase_if(TakeoutFake(s).orders, [](const auto& o) { return o.num == 9502; }); });
    EXPECT_EQ(handNoteRows(), 2);
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_FALSE(HandMoveFrom(0, QStringLiteral("9501")));
    EXPECT_EQ(handNoteRows(), 1);
    // A day on, the program starts again.
    fixedWall = QDateTime::currentDateTime().addDays(1).addSecs(60);
    EXPECT_EQ(HandMoveFrom(0, QStringLiteral("9502")), std::nullopt);
    restartClient();
    EXPECT_EQ(HandMoveFrom(0, QStringLiteral("9502")), std::nullopt);
    EXPECT_EQ(handNoteRows(), 0);
}

// Staff accept an order by hand, and pick it up while a poll that began before the second press
// still waits for the order's own reply, which shows it accepted: that poll leaves the note for the
// next one, which meets the order picked up and prints the bill the move past ready owes, once.
TEST_F(OrderPolling, AMoveMadeWhileAPollReadsTheOrderKeepsItsNoteForTheNextPoll) {
    kTOTakeToAccept.write(0);
    g_Printer.g_OrderSheetTiming = 0;  // on arrival
    g_Printer.g_BillTiming = 1;        // when ready
    constexpr int num = 9601;
    const std::string own = "/Admin/TOstateload.php";
    addTakeout(num, "대기");
    server.withStore([&](FakeStore& s) { SlipsFake(s).takeout[std::to_string(num)] = kSampleTakeoutOrder; });
    const auto press = [this](const char* from, const char* to) {
        const HandMoveNote note(0, num, pollUtf8(from), pollUtf8(to));
        setServerState(0, num, to);
    };
    press("대기", "접수");
    // The poll's load of the order is answered as the order stands, and its reply held on its way.
    server.stallReplies(own, true);
    const int asked = server.requestCount(own);
    ASSERT_TRUE(pollOnTheLoopLane());
    ASSERT_TRUE(PumpUntil([&] { return server.requestCount(own) > asked; }));
    press("접수", "픽업");
    server.stallReplies(own, false);
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int polls = 0; polls < 3; ++polls) {
        EXPECT_TRUE(출력_검색_포장());
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    }
    EXPECT_EQ(allJobsOf(0, num), (QStringList{QStringLiteral("bill"), QStringLiteral("sheet")}));
    EXPECT_FALSE(HandMoveFrom(0, QString::number(num)));
}

// The four telephone entries, each under each fault of the table: a list read that fails
// before or after the send, a reply lost after the server stored the order or before it acted
// (and then lists that cannot be read), an order for a day before today (with an earlier order of
// the phone that day), a customer's typed record on the board's list (a value that shapes its
// record, one that ends its record and opens another, one that holds a whole record), with another
// such order coming in with the registration, a web order of the same phone that comes in with the
// registration, and another order of the phone (a web order, or a registration from another
// device) that comes in between the list read and the send; a delivery web order of the phone that
// differs only in its time; a request that staff typed with a field's markers in it. Staff do what
// the window says (they press again while it stays open); where the outcome stays unknown they
// close the window, are told it is still being checked, and make the entry again, in the same run
// or after a restart, with the same order or another (or the same once the first is behind its
// customer); in the first window they may change the menu before they press again. Each case
// stores exactly one order of each that staff entered; a takeout or delivery order, which the
// server lists already accepted, prints one kitchen sheet (on arrival) and one bill with its own
// line, and no notice says a telephone order could not be told or blames a customer's text.
TEST_F(OrderPolling, EveryTelephoneEntryRegistersOnceAndPrintsOneSheetAndOneBill) {
    enum Entry { Takeout, Delivery, Reservation, Waiting };
    const char* const entryNames[] = {"takeout", "delivery", "reservation", "waiting"};
    const BoardKind* const boards[] = {&TakeoutBoardKind(), &DeliveryBoardKind(), &ReservationBoardKind(), &WaitingBoardKind()};
    const std::string paths[] = {"/vbPHP/TOorder.php", "/vbPHP/deliveryorder.php", "/vbPHP/zzimorder.php",
                                 "/vbPHP/Waittingorder.php"};
    struct Fault {
        const char* name;
        std::function<void(FakeServer&, const std::string& path, const std::string& list)> arm;
        bool pastDay = false;      // takeout and reservation: the pickup or reserved day is yesterday
        bool typedRecord = false;  // the board lists a customer's record that a typed memo shaped
        bool webOrder = false;     // takeout: a web order of the phone comes in with it
        bool otherBefore = false;  // another order of the phone comes in just before the send
        enum Again { Stay, Reopen, Restart } again = Stay;  // after the first press the window closes
        bool earlierThatDay = false;  // the past day holds an earlier order of the phone
        // After the first press staff enter another order: in the same window they change the menu,
        // or the window made again holds it.
        bool otherOrder = false;
        bool overFirst = false;  // the first order is behind its customer when the entry is made again
        // A customer's typed order of another phone beside the entry, and another of the same
        // typing coming in with the registration; `typedOfPhone`: of the entry's phone, the list
        // it comes in with the only one.
        enum Typed { None, Split, Forged, Shaped } typed = None;
        bool typedOfPhone = false;
        // Delivery: a web order of the phone that states all the registration sends but another
        // time (or none) comes in with it.
        const char* timeOnly = nullptr;
        const char* request = nullptr;  // the request typed (takeout, delivery, reservation)
        // Takeout and delivery, once the window is closed: polls whose list fails, or comes cut
        // after the order's record, then one that reads it before staff make the entry again, or
        // staff leave it alone for the polls.
        int failedPolls = 0;
        int cutPolls = 0;
        bool pollFirst = false;
        bool leftAlone = false;
        int sheetTiming = 0;  // the kitchen sheet on arrival (0) or on acceptance (1)
    };
    const auto listFails = [](FakeServer& s, const std::string& list, int spared) {
        s.spareReplies(list, spared);
        s.loseReplies(list, kListReadTries, 500);
    };
    using Arm = std::function<void(FakeServer&, const std::string& path, const std::string& list)>;
    const Arm lostAfterStored = [](FakeServer& s, const std::string& path, const std::string&) { s.loseReplies(path, 1); };
    const Arm lostUnheard = [](FakeServer& s, const std::string& path, const std::string&) { s.dropUnheard(path, 1); };
    const Arm lostAfterStoredListsUnread = [&](FakeServer& s, const std::string& path, const std::string& list) {
        lostAfterStored(s, path, list);
        listFails(s, list, 2);
    };
    const Arm lostUnheardListsUnread = [&](FakeServer& s, const std::string& path, const std::string& list) {
        lostUnheard(s, path, list);
        listFails(s, list, 2);
    };
    const Arm noFault = [](FakeServer&, const std::string&, const std::string&) {};
    const Fault faults[] = {
        {"no fault", [](FakeServer&, const std::string&, const std::string&) {}},
        {"the list read before the send fails once",
         [](FakeServer& s, const std::string&, const std::string& list) { s.loseReplies(list, 1, 500); }},
        {"the list reads after the send fail",
         [&](FakeServer& s, const std::string&, const std::string& list) { listFails(s, list, 2); }},
        {"the reply lost after the server stored it",
         [](FakeServer& s, const std::string& path, const std::string&) { s.loseReplies(path, 1); }},
        {"the reply lost before the server acted",
         [](FakeServer& s, const std::string& path, const std::string&) { s.dropUnheard(path, 1); }},
        {"the reply lost, and the lists after it unreadable",
         [&](FakeServer& s, const std::string& path, const std::string& list) {
             s.loseReplies(path, 1);
             listFails(s, list, 2);
         }},
        {"a day before today, the reply lost",
         [](FakeServer& s, const std::string& path, const std::string&) { s.loseReplies(path, 1); }, true},
        {"a typed record on the list", [](FakeServer&, const std::string&, const std::string&) {}, false, true},
        {"a typed record on the list, the reply lost",
         [](FakeServer& s, const std::string& path, const std::string&) { s.loseReplies(path, 1); }, false, true},
        {"a web order of the phone with it", [](FakeServer&, const std::string&, const std::string&) {}, false, false, true},
        {"a web order of the phone with it, the reply lost",
         [](FakeServer& s, const std::string& path, const std::string&) { s.loseReplies(path, 1); }, false, false, true},
        {"another order of the phone before the send, the reply lost after the server stored it", lostAfterStored, false,
         false, false, true},
        {"another order of the phone before the send, the reply lost before the server acted", lostUnheard, false, false,
         false, true},
        {"another order of the phone before the send, the reply lost after the server stored it, the lists unreadable, "
         "the window made again",
         lostAfterStoredListsUnread, false, false, false, true, Fault::Reopen},
        {"another order of the phone before the send, the reply lost before the server acted, the lists unreadable, "
         "the window made again",
         lostUnheardListsUnread, false, false, false, true, Fault::Reopen},
        {"another order of the phone before the send, the reply lost after the server stored it, the lists unreadable, "
         "made again after a restart",
         lostAfterStoredListsUnread, false, false, false, true, Fault::Restart},
        {"another order of the phone before the send, the reply lost before the server acted, the lists unreadable, "
         "made again after a restart",
         lostUnheardListsUnread, false, false, false, true, Fault::Restart},
        {"a day before today with an earlier order of the phone, the reply lost before the server acted", lostUnheard, true,
         false, false, false, Fault::Stay, true},
        {"a day before today with an earlier order of the phone, the reply lost after the server stored it",
         lostAfterStored, true, false, false, false, Fault::Stay, true},
        {.name = "the reply lost after the server stored it, the lists unreadable, another menu in the same window",
         .arm = lostAfterStoredListsUnread, .otherOrder = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, the same order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen},
        {.name = "the reply lost after the server stored it, the lists unreadable, another order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .otherOrder = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, the same order after a restart",
         .arm = lostAfterStoredListsUnread, .again = Fault::Restart},
        {.name = "the reply lost after the server stored it, the lists unreadable, another order after a restart",
         .arm = lostAfterStoredListsUnread, .again = Fault::Restart, .otherOrder = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, the same order once the first is over",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .overFirst = true},
        {.name = "a record split by a typed end tag", .arm = noFault, .typed = Fault::Split},
        {.name = "a record split by a typed end tag, the reply lost after the server stored it", .arm = lostAfterStored,
         .typed = Fault::Split},
        {.name = "a record split by a typed end tag, the reply lost before the server acted", .arm = lostUnheard,
         .typed = Fault::Split},
        {.name = "a whole record typed into a value", .arm = noFault, .typed = Fault::Forged},
        {.name = "a whole record typed into a value, the reply lost after the server stored it", .arm = lostAfterStored,
         .typed = Fault::Forged},
        {.name = "a whole record typed into a value, the reply lost before the server acted", .arm = lostUnheard,
         .typed = Fault::Forged},
        {.name = "a shaped memo, the reply lost before the server acted", .arm = lostUnheard, .typed = Fault::Shaped},
        {.name = "a shaped memo of the phone coming in, the reply lost after the server stored it", .arm = lostAfterStored,
         .typed = Fault::Shaped, .typedOfPhone = true},
        {.name = "a shaped memo of the phone coming in, the reply lost before the server acted", .arm = lostUnheard,
         .typed = Fault::Shaped, .typedOfPhone = true},
        {.name = "a web order of the phone for 18:00 coming in, the reply lost before the server acted", .arm = lostUnheard,
         .timeOnly = "18:00"},
        {.name = "a web order of the phone for no time coming in, the reply lost before the server acted",
         .arm = lostUnheard, .timeOnly = ""},
        {.name = "a web order of the phone for 18:00 coming in, the reply lost after the server stored it",
         .arm = lostAfterStored, .timeOnly = "18:00"},
        {.name = "a request typed with a field's markers", .arm = noFault, .request = "menu[cola x9]menu"},
        {.name = "a request typed with a field's markers, the reply lost after the server stored it",
         .arm = lostAfterStored, .request = "hurry num[1101]num"},
        {.name = "a request typed with a record's end tag, the reply lost after the server stored it, the lists unreadable, "
                 "made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .request = "빨리]memo </menurzzs><menurzzs> memo[요"},
        // A kept registration through an outage of the lists, settled by each road.
        {.name = "the reply lost after the server stored it, the lists unreadable, the same order made again, the sheet "
                 "on acceptance",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .sheetTiming = 1},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list fails, left alone",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .failedPolls = 9, .leftAlone = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list fails, left alone, "
                 "the sheet on acceptance",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .failedPolls = 9, .leftAlone = true, .sheetTiming = 1},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list fails, the same "
                 "order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .failedPolls = 9},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list fails, the same "
                 "order made again, the sheet on acceptance",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .failedPolls = 9, .sheetTiming = 1},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list fails, a poll that "
                 "reads it, the same order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .failedPolls = 9, .pollFirst = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, a restart, nine polls whose list fails, "
                 "the same order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Restart, .failedPolls = 9},
        {.name = "the reply lost before the server acted, the lists unreadable, nine polls whose list fails, the same order "
                 "made again",
         .arm = lostUnheardListsUnread, .again = Fault::Reopen, .failedPolls = 9},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list comes cut, left "
                 "alone",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .cutPolls = 9, .leftAlone = true},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list comes cut, left "
                 "alone, the sheet on acceptance",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .cutPolls = 9, .leftAlone = true, .sheetTiming = 1},
        {.name = "the reply lost after the server stored it, the lists unreadable, nine polls whose list comes cut, the "
                 "same order made again",
         .arm = lostAfterStoredListsUnread, .again = Fault::Reopen, .cutPolls = 9},
    };
    const char* const picks[] = {"짜장면◈1◈2◈7000◈14000", "짬뽕◈1◈1◈8000◈8000", "냉면◈1◈1◈9000◈9000", "김밥◈1◈1◈3500◈3500"};
    // The other order staff enter for the same customer.
    const char* const otherPicks[] = {"라면◈1◈1◈4000◈4000", "탕수육◈1◈1◈15000◈15000", "떡볶이◈1◈1◈5000◈5000",
                                      "우동◈1◈1◈6000◈6000"};
    const char* const sheetTitle[] = {"< 포장 주문서 >", "★★ 배달 주문서 ★★"};
    const std::string typedMemo = "빨리요 phone[01099999999]phone pay[3]pay where[매장식사]where menu[콜라 x9]menu";
    // What a customer types, by the typing of the row: a record ended and another opened, a whole
    // record between two, a value that ends itself and opens another field.
    const auto typedText = [&typedMemo](Fault::Typed typed) -> std::string {
        switch (typed) {
        case Fault::Split: return "빨리요]memo </menurzzs><menurzzs> memo[부탁";
        case Fault::Forged:
            return "a]memo </menurzzs><menurzzs>num[7707707]num phone[01099990000]phone YN[완료]YN </menurzzs><menurzzs> memo[b";
        case Fault::Shaped: return "a]memo x[y]x memo[b";
        case Fault::None: break;
        }
        return typedMemo;
    };
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    // The phone's orders the server stores.
    const auto stored = [this](Entry entry, const std::string& phone) {
        int count = 0;
        server.withStore([&](FakeStore& s) {
            const auto of = [&](const std::map<std::string, std::string>& fields) {
                const auto it = fields.find("phone");
                if (it != fields.end() && it->second == phone) ++count;
            };
            if (entry == Takeout)
                for (const auto& o : TakeoutFake(s).orders) of(o.fields);
            if (entry == Delivery)
                for (const auto& o : DeliveryFake(s).orders) of(o.fields);
            if (entry == Reservation)
                for (const auto& r : ReservationFake(s).reservations) of(r.fields);
            if (entry == Waiting)
                for (const auto& e : WaitingFake(s).entries) of(e.fields);
        });
        return count;
    };
    // A customer's order whose memo shaped its record, finished long ago, on the entry's board: of
    // another phone, or of the entry's phone with another menu.
    const auto typedOrder = [](FakeStore& s, Entry entry, int num, const std::string& memo, const std::string& phone) {
        const std::string day = FakeNow(s).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::map<std::string, std::string> fields{
            {"phone", phone}, {"memo", memo}, {"menu", FakeOrderMenu({{"콜라", 1, 2000, {}}})}, {"toname", "웹주문"}};
        if (entry == Takeout) TakeoutFake(s).orders.push_back({num, day, "완료", fields});
        if (entry == Delivery) DeliveryFake(s).orders.push_back({num, day, "완료", fields});
        if (entry == Reservation) ReservationFake(s).reservations.push_back({num, day, "finish", false, fields});
        if (entry == Waiting) WaitingFake(s).entries.push_back({num, day, "완료", fields, {}});
    };
    // The typed orders' numbers, of each case its own: a number an order of the table took is
    // never taken again, nor one printed before.
    int typedNumber = 5'000'000;
    const auto addTypedRecord = [&](Entry entry, const std::string& memo) {
        server.withStore([&](FakeStore& s) { typedOrder(s, entry, typedNumber, memo, "01055550000"); });
        // The list a check reads holds it, and reads on.
        EXPECT_TRUE(ReadPhoneOrders(*boards[entry], QStringLiteral("010-5555-0000")).has_value());
    };
    // An order of the phone with another menu, finished, from elsewhere: a web order on the takeout
    // list, a registration from another device on the others.
    const auto addOtherOrder = [](FakeStore& s, Entry entry, const std::string& phone, int num, const std::string& day) {
        const std::map<std::string, std::string> fields{
            {"phone", phone}, {"regdatess", day}, {"regdatess3", "12:00"}, {"regdate", day + " 12:00"},
            {"menu", FakeOrderMenu({{"콜라", 1, 2000, {}}})}, {"totalprice", "2000"}, {"toname", "웹주문"}};
        if (entry == Takeout) TakeoutFake(s).orders.push_back({num, day, "완료", fields});
        if (entry == Delivery) DeliveryFake(s).orders.push_back({num, day, "완료", fields});
        if (entry == Reservation) ReservationFake(s).reservations.push_back({num, day, "finish", false, fields});
        if (entry == Waiting) WaitingFake(s).entries.push_back({num, day, "완료", fields, {}});
    };
    // An order of the phone placed on the past day, for that day, with the very menu picked.
    const auto addEarlierThatDay = [&](Entry entry, const std::string& phone, int num) {
        const std::string day = WallNow().date().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::map<std::string, std::string> fields{
            {"phone", phone}, {"regdatess", day}, {"regdates", day},
            {"menu", NuvEncodeAA(XML_Order(pollUtf8(picks[entry]))).toStdString()}};
        server.withStore([&](FakeStore& s) {
            if (entry == Takeout) TakeoutFake(s).orders.push_back({num, day, "완료", fields});
            if (entry == Reservation) ReservationFake(s).reservations.push_back({num, day, "finish", false, fields});
        });
    };
    const auto removeTypedRecord = [&] {
        server.withStore([&](FakeStore& s) {
            const auto typed = [&typedNumber](const auto& o) { return o.num == typedNumber || o.num == typedNumber + 2; };
            std::erase_if(TakeoutFake(s).orders, typed);
            std::erase_if(DeliveryFake(s).orders, typed);
            std::erase_if(ReservationFake(s).reservations, typed);
            std::erase_if(WaitingFake(s).entries, typed);
        });
    };
    const auto open = [&](Entry entry, const QString& phone, bool pastDay) -> std::unique_ptr<OrderEntryForm> {
        const QDate yesterday = WallNow().date().addDays(-1);
        std::unique_ptr<OrderEntryForm> form;
        if (entry == Takeout) {
            auto e = std::make_unique<frm포장_수기등록>();
            openEntryWindow(e.get());
            if (pastDay) e->dtp포장일->setDate(yesterday);
            form = std::move(e);
        } else if (entry == Delivery) {
            auto e = std::make_unique<frm배달_수기등록>();
            openEntryWindow(e.get());
            e->addressChosen(FoundAddress{pollUtf8("서울 강남구 역삼동 737"), pollUtf8("서울 강남구 테헤란로 201"),
                                          pollUtf8("역삼동"), QStringLiteral("127.0366"), QStringLiteral("37.5006")});
            form = std::move(e);
        } else if (entry == Reservation) {
            auto e = std::make_unique<frm예약_수기등록>();
            e->m_PersonType = 0;
            openEntryWindow(e.get());
            e->txt성함->setText(pollUtf8("전화예약"));
            e->txt인원_총인원->setText(QStringLiteral("2"));
            if (pastDay) e->dtp예약일->setDate(yesterday);
            form = std::move(e);
        } else {
            auto e = std::make_unique<frm웨이팅_수기등록>();
            e->m_PersonType = 0;
            e->m_UsePerson = true;
            openEntryWindow(e.get());
            e->txt인원_총인원->setText(QStringLiteral("2"));
            form = std::move(e);
        }
        // The menu picked once the window is open: it starts without lines.
        g_Selection.g_MenuSelection = pollUtf8(picks[entry]);
        form->Disp_메뉴(g_Selection.g_MenuSelection);
        form->txt연락처->setText(phone);
        return form;
    };

    // Another menu picked in the window, as staff pick one.
    const auto pick = [](OrderEntryForm* form, const char* picked) {
        g_Selection.g_MenuSelection = pollUtf8(picked);
        form->Disp_메뉴(g_Selection.g_MenuSelection);
    };
    const auto typeRequest = [](OrderEntryForm* form, const char* request) {
        if (!request) return;
        for (QPlainTextEdit* box : form->findChildren<QPlainTextEdit*>(QStringLiteral("txt요청사항"))) box->setPlainText(pollUtf8(request));
    };

    int row = 0, tried = 0, registrations = 0, sheets = 0, bills = 0, messages = 0;
    // The kept registrations settled by the polls' roads: orders, sheets, bills.
    std::map<std::string, std::array<int, 3>> byRoad;
    for (const Fault& fault : faults)
        for (const Entry entry : {Takeout, Delivery, Reservation, Waiting}) {
            // A delivery is for today or a day its picker allows; a walk-in waits now. Only the
            // takeout list tells a web order from a telephone order. A walk-in queues again only
            // once seated (the server refuses a phone still waiting), and is behind its customer
            // then; a walk-in has no request.
            if (fault.pastDay && (entry == Delivery || entry == Waiting)) continue;
            if (fault.webOrder && entry != Takeout) continue;
            if (fault.timeOnly && entry != Delivery) continue;
            if (fault.overFirst && entry != Waiting) continue;
            if (fault.otherOrder && fault.again == Fault::Stay && entry == Waiting) continue;
            if (fault.request && entry == Waiting) continue;
            const bool polledRoad =
                fault.failedPolls > 0 || fault.cutPolls > 0 || fault.pollFirst || fault.leftAlone || fault.sheetTiming != 0;
            if (polledRoad && entry != Takeout && entry != Delivery) continue;
            SCOPED_TRACE(testing::Message() << entryNames[entry] << ", " << fault.name);
            ++tried;
            acceptedTelephoneOrdersPrintToLog(fault.sheetTiming);
            const QString phone = QStringLiteral("010-6%1-%2").arg(row, 3, 10, QLatin1Char('0')).arg(1000 + row);
            ++row;
            const std::string digits = PhoneDigits(phone).toStdString();
            if (fault.typedRecord) addTypedRecord(Entry(entry), typedMemo);
            if (fault.typed != Fault::None && !fault.typedOfPhone) addTypedRecord(Entry(entry), typedText(fault.typed));
            if (fault.webOrder) server.withStore([](FakeStore& s) { EntryFake(s).webOrderAlongside = true; });
            if (fault.earlierThatDay) addEarlierThatDay(entry, digits, 700 + row);
            const int others = (fault.webOrder ? 1 : 0) + (fault.otherBefore ? 1 : 0) + (fault.earlierThatDay ? 1 : 0) +
                               (fault.typedOfPhone ? 1 : 0) + (fault.timeOnly ? 1 : 0);
            const int ours = fault.otherOrder || fault.overFirst ? 2 : 1;
            std::unique_ptr<OrderEntryForm> form = open(entry, phone, fault.pastDay);
            typeRequest(form.get(), fault.request);
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            if (fault.otherBefore)
                server.changeBeforeNext(paths[entry], [&addOtherOrder, entry, digits, num = 800 + row,
                                                       day = today().toStdString()](FakeStore& s) {
                    addOtherOrder(s, entry, digits, num, day);
                });
            if (fault.typed != Fault::None)
                server.changeBeforeNext(paths[entry], [&typedOrder, entry, memo = typedText(fault.typed), num = typedNumber + 2,
                                                       of = fault.typedOfPhone ? digits : std::string("01055550000")](FakeStore& s) {
                    typedOrder(s, entry, num, memo, of);
                });
            if (fault.timeOnly) {
                // All the registration sends, as its record would state it, but the time.
                auto* delivery = static_cast<frm배달_수기등록*>(form.get());
                const std::map<std::string, std::string> fields{
                    {"phone", digits},
                    {"menu", NuvEncodeAA(XML_Order(pollUtf8(picks[entry]))).toStdString()},
                    {"totalprice", delivery->m_OrderAmount.toStdString()},
                    {"deliverytip", delivery->m_TipAmount.toStdString()},
                    {"type1", "0"},
                    {"type2", "1"},
                    {"regdatess", today().toStdString()},
                    {"regdatess3", fault.timeOnly},
                    {"deliverytime", fault.timeOnly}};
                server.changeBeforeNext(paths[entry], [fields, num = 800 + row](FakeStore& s) {
                    DeliveryFake(s).orders.push_back({num, FakeNow(s).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(),
                                                      "완료", fields});
                });
            }
            fault.arm(server, paths[entry], boards[entry]->listPath.toStdString());
            if (fault.again != Fault::Stay || fault.otherOrder) {
                // The outcome unknown.
                boxes.box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                EXPECT_EQ(boxes.box.texts().value(1), RegistrationUnreadText());
                messages += int(boxes.box.shown.size());
            }
            if (fault.again == Fault::Stay && fault.otherOrder) pick(form.get(), otherPicks[entry]);
            if (fault.again != Fault::Stay) {
                // Staff close the window: told it is being checked.
                QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
                EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
                EXPECT_EQ(boxes.box.texts().value(2), RegistrationBeingCheckedText());
                messages += 1;
                form.reset();
                if (fault.again == Fault::Restart) {
                    restartClient();
                    SetMessageBoxHandler(&boxes.box);
                    acceptedTelephoneOrdersPrintToLog(fault.sheetTiming);
                }
                if (entry == Waiting && (fault.overFirst || fault.otherOrder))
                    server.withStore([&digits](FakeStore& s) {
                        for (auto& e : WaitingFake(s).entries)
                            if (e.fields["phone"] == digits) e.state = "완료";
                    });
                if (polledRoad) {
                    // The lists fail poll after poll (or come cut), then read again.
                    const std::string list = boards[entry]->listPath.toStdString();
                    if (fault.failedPolls > 0) server.loseReplies(list, -1, 500);
                    if (fault.cutPolls > 0) {
                        // A finished order of another phone comes last on the list, and its record is cut.
                        server.withStore([&](FakeStore& s) {
                            const std::map<std::string, std::string> fields{{"phone", "01055551234"}};
                            const std::string day = FakeNow(s).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
                            if (entry == Takeout) TakeoutFake(s).orders.push_back({900000 + row, day, "완료", fields});
                            if (entry == Delivery) DeliveryFake(s).orders.push_back({900000 + row, day, "완료", fields});
                        });
                        server.cutReplies(list, -1);
                    }
                    PrintSpoolRunner runner(PrintSpoolJob, {});
                    const auto poll = [&] {
                        EXPECT_TRUE(entry == Takeout ? 출력_검색_포장() : 출력_검색_배달());
                        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                        }
                    };
                    for (int n = 0; n < fault.failedPolls + fault.cutPolls; ++n) poll();
                    server.loseReplies(list, 0);
                    server.cutReplies(list, 0);
                    if (fault.pollFirst) poll();
                }
                if (!fault.leftAlone) {
                    form = open(entry, phone, fault.pastDay);
                    typeRequest(form.get(), fault.request);
                    if (fault.otherOrder) pick(form.get(), otherPicks[entry]);
                }
            }
            // Staff press, and press again while the window stays open, as what it says asks.
            boxes.box.reset();
            for (int press = 0; form && press < 4 && form->isVisible(); ++press) QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            if (form) EXPECT_FALSE(form->isVisible()) << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
            messages += int(boxes.box.shown.size());
            if (fault.otherOrder)
                EXPECT_TRUE(boxes.box.texts().join(QChar(u'|')).contains(RegistrationEarlierFoundText(QString()).left(20)))
                    << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(stored(entry, digits), ours + others);
            registrations += stored(entry, digits) - others;
            form.reset();
            if (entry == Takeout || entry == Delivery) {
                PrintSpoolRunner runner(PrintSpoolJob, {});
                for (int poll = 0; poll < 3; ++poll) {
                    EXPECT_TRUE(entry == Takeout ? 출력_검색_포장() : 출력_검색_배달());
                    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                    }
                }
                QCoreApplication::processEvents();  // the notices come by queued calls
                const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
                const auto count = [&](const QString& title, const char* picked) {
                    const QString line = pollUtf8(picked).section(QStringLiteral("◈"), 0, 0);
                    return int(std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                        return s.printer == pollUtf8("카운터") && s.text.contains(title) && s.text.contains(line) &&
                               s.text.contains(phone) && (!fault.request || s.text.contains(pollUtf8(fault.request)));
                    }));
                };
                for (const char* picked : {picks[entry], otherPicks[entry]}) {
                    if (picked == otherPicks[entry] && !fault.otherOrder) continue;
                    EXPECT_EQ(count(pollUtf8(sheetTitle[entry]), picked), 1) << picked;
                    EXPECT_EQ(count(pollUtf8("[ 영 수 증 ]"), picked), 1) << picked;
                    sheets += count(pollUtf8(sheetTitle[entry]), picked);
                    bills += count(pollUtf8("[ 영 수 증 ]"), picked);
                    if (polledRoad) {
                        std::array<int, 3>& of = byRoad[std::string(entryNames[entry]) + ", " + fault.name];
                        of[0] += 1;
                        of[1] += count(pollUtf8(sheetTitle[entry]), picked);
                        of[2] += count(pollUtf8("[ 영 수 증 ]"), picked);
                    }
                }
                for (const QString& notice : surface.notices) {
                    EXPECT_FALSE(notice.contains(pollUtf8("전화주문"))) << notice.toStdString();
                    // What staff typed is no customer's.
                    if (fault.request) EXPECT_FALSE(notice.contains(pollUtf8("고객이 입력한 내용"))) << notice.toStdString();
                }
                EXPECT_TRUE(PhoneRegistrations(entry).isEmpty());
            }
            // Done with: no later case's poll meets them on a step again.
            server.withStore([&](FakeStore& s) {
                for (auto& o : TakeoutFake(s).orders)
                    if (o.fields["phone"] == digits) o.state = "완료";
                for (auto& o : DeliveryFake(s).orders)
                    if (o.fields["phone"] == digits) o.state = "완료";
            });
            removeTypedRecord();
            typedNumber += 1000;
            while (DismissShownNotice()) {
            }
            surface.notices.clear();
            server.loseReplies(paths[entry], 0);
            server.dropUnheard(paths[entry], 0);
            server.changeBeforeNext(paths[entry], {});
            server.loseReplies(boards[entry]->listPath.toStdString(), 0);
        }
    // The figures of the table: entries tried, registrations stored, sheets and bills printed.
    RecordProperty("entries", tried);
    RecordProperty("registrations", registrations);
    RecordProperty("sheets", sheets);
    RecordProperty("bills", bills);
    RecordProperty("messages", messages);
    std::cout << "entries " << tried << ", registrations " << registrations << ", sheets " << sheets << ", bills " << bills
              << ", messages " << messages << std::endl;
    for (const auto& [road, figures] : byRoad)
        std::cout << "[ kept registrations ] " << road << ": " << figures[0] << " orders, " << figures[1] << " sheets, "
                  << figures[2] << " bills" << std::endl;
    EXPECT_TRUE(server.violations().empty());
}

// A phone typed with a letter ("01O-1717-1717") goes to the server as typed (the entry tests no
// phone's form), its registration is known by it, and its sheet and bill name the customer by
// it, as typed: no empty phone line.
// A delivery registration whose outcome stays unknown (its request lost before the server acted,
// the lists after it unreadable) keeps its kitchen mark pending, and the window is closed. A web
// order of the same phone with another menu, which the delivery list does not mark, came in just
// before the send: the polls that meet it never take it for the registration (the mark waits for
// its own order), so it waits for staff's acceptance like any web order (no sheet on its arrival,
// the sheet printing on acceptance), and no notice names a telephone order. Made again, the entry
// registers once.
TEST_F(OrderPolling, AnUnknownRegistrationsMarkNeverSettlesOnAnotherOrderOfThePhone) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog(1);
    const QString phone = QStringLiteral("010-6990-1000");
    const std::string digits = PhoneDigits(phone).toStdString();
    const QString pick = pollUtf8("짬뽕◈1◈1◈8000◈8000");
    const int webNum = lastOrder(1) + 1000;
    const auto open = [&] {
        auto e = std::make_unique<frm배달_수기등록>();
        openEntryWindow(e.get());
        e->addressChosen(FoundAddress{pollUtf8("서울 강남구 역삼동 737"), pollUtf8("서울 강남구 테헤란로 201"), pollUtf8("역삼동"),
                                      QStringLiteral("127.0366"), QStringLiteral("37.5006")});
        g_Selection.g_MenuSelection = pick;
        e->Disp_메뉴(g_Selection.g_MenuSelection);
        e->txt연락처->setText(phone);
        return e;
    };
    std::unique_ptr<frm배달_수기등록> form = open();
    const std::string path = "/vbPHP/deliveryorder.php", list = DeliveryBoardKind().listPath.toStdString();
    server.changeBeforeNext(path, [digits, webNum, day = today().toStdString()](FakeStore& s) {
        webOrderOfPhone(s, 1, webNum, digits, day, false,
                        {{"menu", FakeOrderMenu({{"김치찌개", 1, 9000, {}}, {"콜라", 2, 4000, {}}})},
                         {"totalprice", "13000"},
                         {"regdatess", "2026-12-13 19:10:00"}});
    });
    server.dropUnheard(path, 1);
    server.spareReplies(list, 2);
    server.loseReplies(list, kListReadTries, 500);
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    ASSERT_EQ(PhoneRegistrations(1).size(), 1);
    QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
    form.reset();

    const qsizetype logged = loggedSlips(readAll(printLog)).size();
    PrintSpoolRunner runner(PrintSpoolJob, {});
    const auto poll = [&] {
        EXPECT_TRUE(출력_검색_배달());
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    };
    for (int n = 0; n < 2; ++n) poll();
    QCoreApplication::processEvents();
    const auto sheets = [&](const char* line) {
        const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
        return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
            return s.text.contains(pollUtf8("★★ 배달 주문서 ★★")) && s.text.contains(pollUtf8(line));
        });
    };
    // The mark waits for its own order: the web order did not use it up.
    ASSERT_EQ(PhoneRegistrations(1).size(), 1);
    EXPECT_TRUE(PhoneRegistrations(1).value(0).orderNo.isEmpty());
    EXPECT_EQ(sheets("김치찌개"), 0);

    QCoreApplication::processEvents();
    for (const QString& notice : surface.notices) EXPECT_FALSE(notice.contains(pollUtf8("전화주문"))) << notice.toStdString();

    // Made again, it reads the lists first: not there, so it registers.
    form = open();
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    int stored = 0;
    server.withStore([&](FakeStore& s) {
        for (const auto& o : DeliveryFake(s).orders) stored += o.fields.count("phone") && o.fields.at("phone") == digits;
    });
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(server.violations().empty());
}

// A delivery registration whose reply was lost, the lists after it unreadable: its outcome stays
// unknown and staff close the window. Polls whose list fails give its kitchen mark up at no count,
// nor once it is two days old. Where the request was lost before the server acted, the first whole
// list then gives the mark up, and staff are shown it with its phone and what it ordered, though the
// sheet prints on acceptance. Where the server stored it, staff enter the order again two days on:
// the kept one is found (the entry, of another day, is registered as an order of its own), and
// each of the two orders prints its kitchen sheet (on arrival) and its bill once.
TEST_F(OrderPolling, AKeptRegistrationIsGivenUpOnlyOnAWholeListAndNamedToStaff) {
    struct Case {
        const char* name;
        bool stored;
        int sheetTiming;
    };
    const Case cases[] = {{"the request lost before the server acted, left alone", false, 1},
                          {"the reply lost after the server stored it, entered again", true, 0}};
    const QString pick = pollUtf8("짬뽕◈1◈1◈8000◈8000");
    const std::string path = "/vbPHP/deliveryorder.php";
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixedWall = QDateTime();
        acceptedTelephoneOrdersPrintToLog(c.sheetTiming);
        const QString phone = QStringLiteral("010-6991-%1").arg(1000 + row++);
        std::unique_ptr<frm배달_수기등록> form = openDeliveryEntry(phone, pick);
        if (c.stored)
            server.loseReplies(path, 1);
        else
            server.dropUnheard(path, 1);
        server.spareReplies(kDeliveryList, 2);
        server.loseReplies(kDeliveryList, kListReadTries, 500);
        QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        ASSERT_EQ(PhoneRegistrations(1).size(), 1);
        const PhoneRegistration mark = PhoneRegistrations(1).value(0);
        QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
        EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
        form.reset();

        server.loseReplies(kDeliveryList, -1, 500);
        for (const int days : {0, 2}) {
            fixedWall = QDateTime::currentDateTime().addDays(days);
            for (int poll = 0; poll < 9; ++poll) EXPECT_TRUE(출력_검색_배달());
            EXPECT_EQ(PhoneRegistrations(1).size(), 1) << days << " days on";
        }
        server.loseReplies(kDeliveryList, 0);
        const QString log = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
        const qsizetype logged = loggedSlips(readAll(log)).size();
        if (c.stored) {
            form = openDeliveryEntry(phone, pick);
            boxes.box.reset();
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            EXPECT_TRUE(boxes.box.texts().value(1).startsWith(RegistrationEarlierFoundText(QString()).left(20)))
                << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
            form.reset();
        }
        pollsPrinted(1, 3);
        QCoreApplication::processEvents();  // the notices come by queued calls
        EXPECT_TRUE(PhoneRegistrations(1).isEmpty());
        QStringList told = surface.notices;
        told.removeIf([](const QString& notice) { return !notice.contains(pollUtf8("전화주문")); });
        const QList<LoggedSlip> slips = loggedSlips(readAll(log)).mid(logged);
        const auto count = [&](const char* title) {
            return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                return s.text.contains(pollUtf8(title)) && s.text.contains(pollUtf8("짬뽕")) && s.text.contains(phone);
            });
        };
        if (c.stored) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            EXPECT_EQ(count("★★ 배달 주문서 ★★"), 2);
            EXPECT_EQ(count("[ 영 수 증 ]"), 2);
        } else {
            EXPECT_EQ(told, QStringList{UnsettledRegistrationNotice(1, mark.phoneDigits, mark.noted, {}, {}, pollUtf8("짬뽕 x1"))});
        }
        server.withStore([&](FakeStore& s) {
            for (auto& o : DeliveryFake(s).orders)
                if (o.fields["phone"] == PhoneDigits(phone).toStdString()) o.state = "완료";
        });
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
    }
    EXPECT_TRUE(server.violations().empty());
}

// Another counter registers the very same order of the phone while this one's registration goes:
// the list after it holds two orders that agree with what was sent, and neither can be told for
// this one's. The poll, on its lane as the main timer runs it, gives the kitchen mark up, and staff
// are shown, not only told in the log, that the telephone order's sheet may not have reached the
// kitchen, with both orders named.
TEST_F(OrderPolling, ATelephoneOrderWhoseSheetMayNotHaveGoneIsShownToStaff) {
    acceptedTelephoneOrdersPrintToLog(0);
    const QString phone = QStringLiteral("010-6995-1000");
    const std::string digits = PhoneDigits(phone).toStdString();
    auto form = std::make_unique<frm포장_수기등록>();
    openEntryWindow(form.get());
    g_Selection.g_MenuSelection = pollUtf8("짜장면◈1◈2◈7000◈14000");
    form->Disp_메뉴(g_Selection.g_MenuSelection);
    form->txt연락처->setText(phone);
    const int other = 7001;
    server.changeBeforeNext("/vbPHP/TOorder.php", [&](FakeStore& s) {
        webOrderOfPhone(s, 0, other, digits, today().toStdString(), false, {{"toname", "전화주문"}});
        TakeoutFake(s).orders.back().state = "접수";
    });
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    ASSERT_FALSE(form->isVisible());
    const int ours = lastOrder(0);
    ASSERT_TRUE(pollOnTheLoopLane());
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    const QString told = UnsettledRegistrationNotice(0, PhoneDigits(phone), {}, {QString::number(other), QString::number(ours)});
    EXPECT_TRUE(PumpUntil([&] {
        return std::any_of(surface.notices.cbegin(), surface.notices.cend(), [&](const QString& n) {
            return QString(n).replace(QRegularExpression(QStringLiteral(", \\d\\d:\\d\\d 등록")), QString()) == told;
        });
    })) << surface.notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());
}

// A registration kept with its outcome unknown is the store's whose login sent it: under another
// store's login (after a restart, too) it is neither found nor settled, and an entry of the same
// phone there registers as any; its kitchen mark is not that store's either, and staff are told
// once that the first store's registrations wait for its login. Under its own store's login again,
// an entry of the phone finds it and settles it.
// A delivery taken by telephone under each of the store's delivery time settings (immediate, the
// same day's fixed times of the sample and one named by its hour alone, a designated day with a
// free time and with frames), its reply lost: after the server stored it (found at once), after
// the server stored it with the lists after it unreadable (kept: the window made again with the
// same order finds it), or before the server acted (told nothing went, pressed again). The server
// states the time as sent in `deliverytime`, and as its requested time the time sent or its own
// reckoning. Each time the store holds the one order, and the polls print its kitchen sheet and its
// bill once.
TEST_F(OrderPolling, ADeliveryWithALostReplyIsFoundUnderEveryTimeSetting) {
    const std::string path = "/vbPHP/deliveryorder.php";
    struct Setting {
        const char* name;
        std::string type, sameDay, day;
    };
    const Setting settings[] = {
        {"immediate", "0", FakeDeliverySettings::sameDayText("0", {}), FakeDeliverySettings::dayText("0", "0", {})},
        {"the same day's fixed times", "0", FakeDeliverySettings::sameDayText("1", {"오전 11시 30분", "오후 5시 00분"}),
         FakeDeliverySettings::dayText("0", "0", {})},
        {"a same-day fixed time named by its hour", "0", FakeDeliverySettings::sameDayText("1", {"오후 5시"}),
         FakeDeliverySettings::dayText("0", "0", {})},
        {"a designated day with a free time", "1", FakeDeliverySettings::sameDayText("0", {}),
         FakeDeliverySettings::dayText("0", "1", {})},
        {"a designated day with frames", "1", FakeDeliverySettings::sameDayText("0", {}),
         FakeDeliverySettings::dayText("1", "1", {"오후 2시 00분", "오후 6시 30분"})},
    };
    enum class Loss { AfterStored, KeptAndMadeAgain, BeforeActed };
    const std::pair<Loss, const char*> losses[] = {{Loss::AfterStored, "lost after the server stored it"},
                                                   {Loss::KeptAndMadeAgain, "lost, the lists unreadable, made again"},
                                                   {Loss::BeforeActed, "lost before the server acted"}};
    const QString pick = pollUtf8("짬뽕◈1◈1◈8000◈8000");
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    const auto open = [&](const QString& phone) { return openDeliveryEntry(phone, pick); };
    const auto stored = [this](const std::string& digits) {
        int n = 0;
        server.withStore([&](FakeStore& s) {
            for (const DeliveryFakeOrder& o : DeliveryFake(s).orders) n += o.fields.count("phone") && o.fields.at("phone") == digits;
        });
        return n;
    };
    int row = 0;
    for (const Setting& setting : settings) {
        int found = 0, tried = 0;
        server.withStore([&](FakeStore& s) {
            FakeDeliverySettings& d = FakeDeliverySettings::of(s);
            d.hours["DeliveryTimeSettingType"] = setting.type;
            d.hours["DeliveryTimeSetting1"] = setting.sameDay;
            d.hours["DeliveryTimeSetting2"] = setting.day;
        });
        for (const bool ownTime : {false, true})
            for (const auto& [loss, lossName] : losses) {
                SCOPED_TRACE(testing::Message() << setting.name << ", " << lossName
                                                << (ownTime ? ", the server's own requested time" : ", the time sent"));
                ++tried;
                server.withStore([ownTime](FakeStore& s) { DeliveryEntryFake(s).ownRequestedTime = ownTime; });
                const QString phone = QStringLiteral("010-71%1-%2").arg(row, 2, 10, QLatin1Char('0')).arg(2000 + row);
                ++row;
                const std::string digits = PhoneDigits(phone).toStdString();
                const qsizetype logged = loggedSlips(readAll(printLog)).size();
                std::unique_ptr<frm배달_수기등록> form = open(phone);
                if (loss == Loss::BeforeActed)
                    server.dropUnheard(path, 1);
                else
                    server.loseReplies(path, 1);
                if (loss == Loss::KeptAndMadeAgain) {
                    server.spareReplies(kDeliveryList, 2);
                    server.loseReplies(kDeliveryList, kListReadTries, 500);
                }
                boxes.box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                if (loss == Loss::KeptAndMadeAgain) {
                    EXPECT_EQ(boxes.box.texts().value(1), RegistrationUnreadText());
                    QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
                    EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
                    form = open(phone);
                    boxes.box.reset();
                    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                }
                const bool isFound = boxes.box.texts().value(1) == RegistrationFoundText();
                EXPECT_EQ(isFound, loss != Loss::BeforeActed) << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
                if (isFound) ++found;
                // Told nothing went, staff press again.
                if (loss == Loss::BeforeActed && form->isVisible()) QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                EXPECT_FALSE(form->isVisible());
                EXPECT_EQ(stored(digits), 1);
                form.reset();
                pollsPrinted(1, 3);
                QCoreApplication::processEvents();  // the notices come by queued calls
                const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
                const auto count = [&](const char* title) {
                    return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                        return s.text.contains(pollUtf8(title)) && s.text.contains(pollUtf8("짬뽕")) && s.text.contains(phone);
                    });
                };
                EXPECT_EQ(count("★★ 배달 주문서 ★★"), 1);
                EXPECT_EQ(count("[ 영 수 증 ]"), 1);
                EXPECT_TRUE(PhoneRegistrations(1).isEmpty());
                server.withStore([&](FakeStore& s) {
                    for (auto& o : DeliveryFake(s).orders)
                        if (o.fields["phone"] == digits) o.state = "완료";
                });
                while (DismissShownNotice()) {
                }
                surface.notices.clear();
                server.loseReplies(kDeliveryList, 0);
            }
        RecordProperty(setting.name, found);
        std::cout << setting.name << ": registrations with lost replies found " << found << " of "
                  << tried - 2 << " (and " << 2 << " that never reached the server stored once)" << std::endl;
    }
    EXPECT_TRUE(server.violations().empty());
}

// The entries' last hour item, "오후 12시", is hour 24: the end of the day, which the server writes as
// the next day's 00:mm or as 24:mm of the day. A registration at that hour whose reply is lost after
// the server stored it is found either way, for takeout today and tomorrow and for a delivery on a
// designated day with a free time or with the store's frames: sent once, told found, one sheet,
// with the polls running all day or the program just started (its first list asks the past days,
// which leave out an order for a day to come).
TEST_F(OrderPolling, ARegistrationAtTheEndOfTheDayIsFoundWhicheverDayTheServerWritesItOn) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    const QString pick = pollUtf8("짬뽕◈1◈1◈8000◈8000");
    const QDate today = wallNow().date();
    struct Case {
        const char* name;
        int type;  // 0 takeout, 1 delivery
        int daysAhead;
        const char* frames;  // the designated day's frames, "" for a free time
        const char* minute;
    };
    const Case cases[] = {
        {"takeout today", 0, 0, "", "00분"},
        {"takeout tomorrow", 0, 1, "", "30분"},
        {"delivery on a designated day, a free time", 1, 2, "", "00분"},
        {"delivery on a designated day, its frames", 1, 3, "오후 12시 30분", ""},
    };
    int row = 0, found = 0, tried = 0;
    for (const Case& c : cases)
        for (const bool asTwentyFour : {false, true})
            for (const bool justStarted : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << (asTwentyFour ? ", written 24:mm of the day" : ", written 00:mm of the next day")
                                                << (justStarted ? ", the program just started" : ", the polls running"));
                ++tried;
                if (justStarted) {
                    restartClient();
                    SetMessageBoxHandler(&boxes.box);
                    acceptedTelephoneOrdersPrintToLog();
                } else {
                    EXPECT_TRUE(출력_검색_포장() && 출력_검색_배달());
                }
                const QString phone = QStringLiteral("010-7240-%1").arg(1000 + row++);
                const QDate day = today.addDays(c.daysAhead);
                server.withStore([&](FakeStore& s) {
                    FakeEntryTime(s).dayEndAsTwentyFour = asTwentyFour;
                    FakeDeliverySettings& d = FakeDeliverySettings::of(s);
                    d.hours["DeliveryTimeSettingType"] = "1";
                    d.hours["DeliveryTimeSetting2"] = *c.frames ? FakeDeliverySettings::dayText("1", "1", {"오후 2시 00분", c.frames})
                                                                : FakeDeliverySettings::dayText("0", "1", {});
                });
                std::unique_ptr<OrderEntryForm> form;
                if (c.type == 0) {
                    auto e = std::make_unique<frm포장_수기등록>();
                    openEntryWindow(e.get());
                    g_Selection.g_MenuSelection = pick;
                    e->Disp_메뉴(g_Selection.g_MenuSelection);
                    e->txt연락처->setText(phone);
                    e->dtp포장일->setDate(day);
                    e->cob포장시->setCurrentText(pollUtf8("오후 12시"));
                    e->cob포장분->setCurrentText(pollUtf8(c.minute));
                    form = std::move(e);
                } else {
                    auto e = openDeliveryEntry(phone, pick);
                    if (*c.frames) {
                        e->dtp지정일_일괄->setDate(day);
                        e->cob지정일_일괄_시분->setCurrentText(pollUtf8(c.frames));
                    } else {
                        e->dtp지정일_즉시->setDate(day);
                        e->cob지정일_즉시_시->setCurrentText(pollUtf8("오후 12시"));
                        e->cob지정일_즉시_분->setCurrentText(pollUtf8(c.minute));
                    }
                    form = std::move(e);
                }
                const std::string path = c.type == 0 ? "/vbPHP/TOorder.php" : "/vbPHP/deliveryorder.php";
                const int sends = server.requestCount(path);
                const qsizetype logged = loggedSlips(readAll(printLog)).size();
                server.loseReplies(path, 1);
                boxes.box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                const bool isFound = boxes.box.texts().value(1) == RegistrationFoundText();
                EXPECT_TRUE(isFound) << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
                found += isFound;
                EXPECT_FALSE(form->isVisible());
                EXPECT_EQ(server.requestCount(path), sends + 1);
                // Stored as the switch says: on the day at 24:mm, or on the next at 00:mm.
                std::string storedDay, storedClock;
                server.withStore([&](FakeStore& s) {
                    const std::map<std::string, std::string>& f =
                        c.type == 0 ? TakeoutFake(s).orders.back().fields : DeliveryFake(s).orders.back().fields;
                    storedDay = f.at("regdatess");
                    storedClock = f.at("regdatess3");
                });
                EXPECT_EQ(storedDay, day.addDays(asTwentyFour ? 0 : 1).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
                EXPECT_EQ(storedClock.substr(0, 2), asTwentyFour ? "24" : "00");
                form.reset();
                PrintSpoolRunner runner(PrintSpoolJob, {});
                for (int poll = 0; poll < 3; ++poll) {
                    EXPECT_TRUE(c.type == 0 ? 출력_검색_포장() : 출력_검색_배달());
                    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                    }
                }
                QCoreApplication::processEvents();
                const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
                const char* sheet = c.type == 0 ? "< 포장 주문서 >" : "★★ 배달 주문서 ★★";
                EXPECT_EQ(std::count_if(slips.cbegin(), slips.cend(),
                                        [&](const LoggedSlip& s) { return s.text.contains(pollUtf8(sheet)) && s.text.contains(phone); }),
                          1);
                EXPECT_TRUE(PhoneRegistrations(c.type).isEmpty());
                setServerState(c.type, lastOrder(c.type), "완료");
                while (DismissShownNotice()) {
                }
                surface.notices.clear();
            }
    RecordProperty("found", found);
    std::cout << "registrations at 오후 12시 with lost replies found " << found << " of " << tried << std::endl;
    EXPECT_TRUE(server.violations().empty());
}

// A same-day telephone order kept with its outcome unknown late one evening (its reply lost, the
// lists after it unreadable) is that day's: the program started again just after midnight, with the
// server's clock still on the day before or already on the new one, the same customer's same order
// is today's, another order. The kept one is found and said, and the new one goes (a walk-in the
// server still holds waiting on its own day is refused by it, and staff are told so); nothing
// closes the window in silence.
TEST_F(OrderPolling, AKeptSameDayRegistrationADayLaterNeverSwallowsTodaysOrder) {
    const QDate day = QDate::currentDate().addDays(20);
    const auto serverAt = [this](const QDateTime& at) {
        server.withStore([at](FakeStore& s) { s.clockOffsetSecs = int(QDateTime::currentDateTime().secsTo(at)); });
    };
    struct Kind {
        const char* name;
        std::string path, list;
        std::function<std::unique_ptr<OrderEntryForm>(const QString& phone)> open;
    };
    const QString pick = pollUtf8("짜장면◈1◈2◈7000◈14000");
    const Kind kinds[] = {
        {"delivery", "/vbPHP/deliveryorder.php", kDeliveryList,
         [&](const QString& phone) -> std::unique_ptr<OrderEntryForm> { return openDeliveryEntry(phone, pick); }},
        {"waiting", "/vbPHP/Waittingorder.php", WaitingBoardKind().listPath.toStdString(),
         [&](const QString& phone) -> std::unique_ptr<OrderEntryForm> {
             auto e = std::make_unique<frm웨이팅_수기등록>();
             e->m_PersonType = 0;
             e->m_UsePerson = true;
             openEntryWindow(e.get());
             e->txt인원_총인원->setText(QStringLiteral("2"));
             g_Selection.g_MenuSelection = pick;
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             e->txt연락처->setText(phone);
             return e;
         }},
    };
    server.withStore([](FakeStore& s) {
        FakeDeliverySettings& d = FakeDeliverySettings::of(s);
        d.hours["DeliveryTimeSettingType"] = "0";
        d.hours["DeliveryTimeSetting1"] = FakeDeliverySettings::sameDayText("0", {});
    });
    int row = 0;
    for (const Kind& kind : kinds)
        for (const bool serverTurned : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind.name << (serverTurned ? ", the server's day turned" : ", the server's day not turned"));
            const QString phone = QStringLiteral("010-72%1-%2").arg(row, 2, 10, QLatin1Char('0')).arg(3000 + row);
            ++row;
            const std::string digits = PhoneDigits(phone).toStdString();
            const auto stored = [&] {
                int n = 0;
                server.withStore([&](FakeStore& s) {
                    for (const DeliveryFakeOrder& o : DeliveryFake(s).orders) n += o.fields.count("phone") && o.fields.at("phone") == digits;
                    for (const WaitingFakeEntry& e : WaitingFake(s).entries) n += e.fields.count("phone") && e.fields.at("phone") == digits;
                });
                return n;
            };
            fixedWall = QDateTime(day, QTime(23, 50));
            serverAt(QDateTime(day, QTime(23, 48)));
            std::unique_ptr<OrderEntryForm> form = kind.open(phone);
            server.loseReplies(kind.path, 1);
            server.spareReplies(kind.list, 2);
            server.loseReplies(kind.list, kListReadTries, 500);
            boxes.box.reset();
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            EXPECT_EQ(boxes.box.texts().value(1), RegistrationUnreadText());
            QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
            EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
            form.reset();
            ASSERT_EQ(stored(), 1);

            // Just after midnight, for the program; the server a few minutes behind, or on time.
            restartClient();
            SetMessageBoxHandler(&boxes.box);
            fixedWall = QDateTime(day.addDays(1), QTime(0, 3));
            serverAt(serverTurned ? QDateTime(day.addDays(1), QTime(0, 2)) : QDateTime(day, QTime(23, 59)));
            const int sends = server.requestCount(kind.path);
            form = kind.open(phone);
            boxes.box.reset();
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            const QStringList told = boxes.box.texts();
            EXPECT_TRUE(told.join(QChar(u'|')).contains(RegistrationEarlierFoundText(QString()).left(20)))
                << told.join(QStringLiteral(" | ")).toStdString();
            EXPECT_FALSE(told.contains(RegistrationFoundText()));
            EXPECT_EQ(server.requestCount(kind.path), sends + 1);
            if (kind.path == "/vbPHP/Waittingorder.php" && !serverTurned) {
                // The server's own day still holds the party waiting: its refusal is told.
                EXPECT_EQ(told.last(), pollUtf8("이미 신청된 번호입니다!"));
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(stored(), 1);
            } else {
                EXPECT_FALSE(form->isVisible());
                EXPECT_EQ(stored(), 2);
            }
            form.reset();
            server.withStore([&](FakeStore& s) {
                for (auto& o : DeliveryFake(s).orders)
                    if (o.fields["phone"] == digits) o.state = "완료";
                for (auto& e : WaitingFake(s).entries)
                    if (e.fields["phone"] == digits) e.state = "완료";
            });
            server.loseReplies(kind.list, 0);
        }
    serverAt(QDateTime::currentDateTime());
    EXPECT_TRUE(server.violations().empty());
}

// A kept registration whose order staff enter again with only its 요청사항 changed is never taken for
// it in silence: staff are asked, [예] registers the order with the new request (its sheet printed
// with it), [아니오] sends nothing and leaves the order kept as it was.
TEST_F(OrderPolling, AKeptRegistrationDifferingOnlyInTheRequestAsksStaff) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    const QString pick = pollUtf8("짜장면◈1◈2◈7000◈14000");
    int row = 0;
    for (const int type : {0, 1})
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout" : "delivery") << (yes ? ", 예" : ", 아니오"));
            const QString phone = QStringLiteral("010-7300-%1").arg(4000 + row++);
            const std::string path = type == 0 ? "/vbPHP/TOorder.php" : "/vbPHP/deliveryorder.php";
            const std::string list = type == 0 ? kTakeoutList : kDeliveryList;
            const auto open = [&](const char* request) {
                std::unique_ptr<OrderEntryForm> form;
                if (type == 0) {
                    form = std::make_unique<frm포장_수기등록>();
                    openEntryWindow(form.get());
                    g_Selection.g_MenuSelection = pick;
                    form->Disp_메뉴(g_Selection.g_MenuSelection);
                    form->txt연락처->setText(phone);
                } else {
                    form = openDeliveryEntry(phone, pick);
                }
                form->findChild<QPlainTextEdit*>(QStringLiteral("txt요청사항"))->setPlainText(pollUtf8(request));
                return form;
            };
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            std::unique_ptr<OrderEntryForm> form = open("문 앞에 두세요");
            server.loseReplies(path, 1);
            server.spareReplies(list, 2);
            server.loseReplies(list, kListReadTries, 500);
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
            EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
            const int sends = server.requestCount(path);
            const int made = lastOrder(type);
            form = open("벨 누르지 마세요");
            boxes.box.reset();
            boxes.box.answers = {MsgResult::Yes, yes ? MsgResult::Yes : MsgResult::No};
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            EXPECT_EQ(boxes.box.texts(), (QStringList{pollUtf8("주문 건을 등록하시겠습니까?"),
                                                      RegistrationEntryDiffersQuestion(QString::number(made), {pollUtf8("요청사항")})}));
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(server.requestCount(path), sends + (yes ? 1 : 0));
            form.reset();
            PrintSpoolRunner runner(PrintSpoolJob, {});
            for (int poll = 0; poll < 3; ++poll) {
                EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
                while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                }
            }
            const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
            const auto sheets = [&](const char* request) {
                return std::count_if(slips.cbegin(), slips.cend(), [&](const LoggedSlip& s) {
                    return s.text.contains(pollUtf8(type == 0 ? "< 포장 주문서 >" : "★★ 배달 주문서 ★★")) &&
                           s.text.contains(phone) && s.text.contains(pollUtf8(request));
                });
            };
            EXPECT_EQ(sheets("문 앞에 두세요"), 1);
            EXPECT_EQ(sheets("벨 누르지 마세요"), yes ? 1 : 0);
            EXPECT_FALSE(UnsettledRegistrationOf(type == 0 ? 1 : 3, RegistrationPhoneKey(phone)).has_value());
            for (const int num : {made, lastOrder(type)}) setServerState(type, num, "완료");
            while (DismissShownNotice()) {
            }
            surface.notices.clear();
            server.loseReplies(list, 0);
        }
    EXPECT_TRUE(server.violations().empty());
}

// A registration kept with its outcome unknown under store "sample" (or, as an earlier version
// keeps it, for no store, the folder having last logged in to "sample") is that store's: another
// store's login neither finds nor settles it, and its entry of the phone sends its own order as
// usual; "sample"'s login finds it and settles it, nothing sent again.
class KeptRegistrations : public OrderPolling {
protected:
    void underTwoStores(bool storeless);
};
TEST_F(KeptRegistrations, AKeptRegistrationIsFoundAndSettledOnlyUnderItsStoresLogin) { underTwoStores(false); }
TEST_F(KeptRegistrations, OneAnEarlierVersionKeptForNoStoreIsTheStoresTheFolderLastLoggedInTo) { underTwoStores(true); }

void KeptRegistrations::underTwoStores(bool storeless) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog(0);
    const QString phone = QStringLiteral("010-6996-1000");
    const QString key = RegistrationPhoneKey(phone);
    const auto open = [&](const char* picked) {
        auto e = std::make_unique<frm포장_수기등록>();
        openEntryWindow(e.get());
        g_Selection.g_MenuSelection = pollUtf8(picked);
        e->Disp_메뉴(g_Selection.g_MenuSelection);
        e->txt연락처->setText(phone);
        return e;
    };
    // As the login window logs a store in.
    const auto login = [this](const char* store) {
        g_Shell.g_LoginID = QString::fromLatin1(store);
        NoteStoreLogin(g_Shell.g_LoginID);
        server.withStore([store](FakeStore& s) { s.id = store; });
    };
    login("sample");
    // Store "sample": the reply lost after the server stored it, the lists unreadable; closed.
    auto form = open("짜장면◈1◈2◈7000◈14000");
    server.loseReplies("/vbPHP/TOorder.php", 1);
    server.spareReplies(kTakeoutList, 2);
    server.loseReplies(kTakeoutList, kListReadTries, 500);
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
    form.reset();
    ASSERT_TRUE(UnsettledRegistrationOf(1, key).has_value());
    ASSERT_EQ(PhoneRegistrations(0).size(), 1);

    restartClient();
    if (storeless)
        writePreviousVersionFile([](QSqlQuery& q) {
            EXPECT_TRUE(q.exec(QStringLiteral("UPDATE a_telkept SET o_store = ''")));
            EXPECT_TRUE(q.exec(QStringLiteral("UPDATE a_tel SET o_store = ''")));
        });
    SetMessageBoxHandler(&boxes.box);
    acceptedTelephoneOrdersPrintToLog(0);
    // Another store logs in first.
    login("store02");
    EXPECT_FALSE(UnsettledRegistrationOf(1, key).has_value());
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());
    const int sends = server.requestCount("/vbPHP/TOorder.php");
    form = open("짬뽕◈1◈1◈8000◈8000");
    boxes.box.reset();
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Asked, and sent: nothing was looked for.
    EXPECT_EQ(boxes.box.texts(), QStringList{pollUtf8("주문 건을 등록하시겠습니까?")});
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), sends + 1);
    const QString waiting = pollUtf8("다른 매장의 로그인으로 등록한 전화주문(sample 2건)은 그 매장으로 로그인하면 확인합니다.");
    for (int poll = 0; poll < 2; ++poll) EXPECT_TRUE(출력_검색_포장());
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.notices.count(waiting), 1);
    EXPECT_EQ(PhoneRegistrations(0).size(), 0);

    login("sample");
    ASSERT_TRUE(UnsettledRegistrationOf(1, key).has_value());
    ASSERT_EQ(PhoneRegistrations(0).size(), 1);
    form = open("짜장면◈1◈2◈7000◈14000");
    boxes.box.reset();
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.box.texts().value(1), RegistrationFoundText());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), sends + 1);
    EXPECT_FALSE(UnsettledRegistrationOf(1, key).has_value());
    // Nothing of another store's waits now: the line that said so is cleared.
    const qsizetype logged = loggedSlips(readAll(printLog)).size();
    EXPECT_TRUE(출력_검색_포장());
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface.notices.last().isEmpty()) << surface.notices.last().toStdString();
    // The order settled is owed its kitchen sheet, which prints once.
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int poll = 0; poll < 2; ++poll) {
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
        EXPECT_TRUE(출력_검색_포장());
    }
    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
    }
    const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
    EXPECT_EQ(std::count_if(slips.cbegin(), slips.cend(), [](const LoggedSlip& s) {
                  return s.text.contains(pollUtf8("< 포장 주문서 >")) && s.text.contains(pollUtf8("짜장면"));
              }),
              1);
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(OrderPolling, APhoneTypedWithALetterIsPrintedAsTyped) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog();
    const char* const titles[] = {"< 포장 주문서 >", "★★ 배달 주문서 ★★"};
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        const qsizetype logged = loggedSlips(readAll(printLog)).size();
        const int num = registerByTelephone(type, pollUtf8("01O-1717-1717"), pollUtf8("짜장면◈1◈2◈7000◈14000"));
        EXPECT_TRUE(PhoneRegistrations(type).size() == 1 && PhoneRegistrations(type).value(0).orderNo == QString::number(num));
        PrintSpoolRunner runner(PrintSpoolJob, {});
        EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
        const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
        ASSERT_EQ(slips.size(), 2);
        EXPECT_TRUE(slips[0].text.contains(pollUtf8(titles[type])));
        EXPECT_TRUE(slips[1].text.contains(pollUtf8("[ 영 수 증 ]")));
        for (const LoggedSlip& s : slips) EXPECT_TRUE(s.text.contains(QStringLiteral("01O17171717"))) << s.text.toStdString();
        setServerState(type, num, "완료");
    }
    EXPECT_TRUE(server.violations().empty());
}

// The server's catalogue of the slip tests' items (their POS numbers and printers) in its
// categories "분식" and "음료".
std::string slipCatalogue() {
    const auto item = [](const char* num, const char* title, const char* category, const char* posCat,
                         const char* posItem, const char* printers) {
        return fake_catalogue::Item(QString::fromUtf8(num), QString::fromUtf8(title), QStringLiteral("1000"),
                                    QString::fromUtf8(category),
                                    {{QStringLiteral("poscategorynumber"), QString::fromUtf8(posCat)},
                                     {QStringLiteral("positemnumber"), QString::fromUtf8(posItem)},
                                     {QStringLiteral("printtext"), QStringLiteral(" tia[") + QString::fromUtf8(printers) +
                                                                       QStringLiteral("]tia  tib[N]tib  tic[N]tic  tid[N]tid ")}});
    };
    return (item("501", "김치찌개", "분식", "1", "11", "주방;;") +
            item("502", "Spicy Chicken Burger Set with Large Fries", "분식", "2", "21", "그릴;;") +
            item("503", "▷추가 토핑", "분식", "1", "12", "주방;;") + item("504", "콜라", "음료", "3", "31", ";;"))
        .toStdString();
}

SocatPty& OrderPolling::kitchenAlone() {
    server.withStore([](FakeStore& s) { CatalogueOf(s).menuReply = slipCatalogue(); });
    SocatPty& kitchen = plug(3);
    g_Printer.g_OrderSheetPrinter = {pollUtf8("없음"), pollUtf8("없음")};
    g_Printer.g_BillPrinter = {pollUtf8("없음"), pollUtf8("없음")};
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    return kitchen;
}

// A category reply of the store's "분류없음" alone: records that read, but no category kept.
std::string uncategorisedOnly(FakeServer& server) {
    std::string reply;
    server.withStore([&](FakeStore& s) {
        FakeCatalogue only = CatalogueOf(s);
        only.categories.clear();
        for (const FakeCategory& c : CatalogueOf(s).categories)
            if (c.name == "분류없음") only.categories.push_back(c);
        reply = only.categoryReply();
    });
    return reply;
}

// The catalogue loads at the login, or a window's reload, fail, are held or keep no category
// (or no item), or none with a name, while web orders of both kinds arrive, with the sheet on
// arrival. Before any whole catalogue the sheets wait, are counted in the waiting notice and
// print once one came; after one, a reload that fails, comes cut, is under way or keeps nothing
// changes nothing: they print at once. Every sheet prints with its lines on its printers, none
// is closed as one without a printer and no line is named as not printed; the bills never wait.
TEST_F(OrderPolling, EveryKitchenSheetPrintsThroughACatalogueLoadThatFailsOrIsHeld) {
    const std::string categories = "/Admin/categoryloading.php";
    const std::string menus = "/Admin/menuloading1.php";
    enum class Load { Fails, FailsAndCut, Held, BlankCategories, UncategorisedOnly, UncategorisedMenuOnly, NamelessCategories,
                      NamelessMenu };
    const struct {
        const char* name;
        bool wholeBefore;  // a whole catalogue came before (a reload), or none (the login's)
        Load load;
    } cases[] = {
        {"the login's load fails", false, Load::Fails},
        {"the login's load is held", false, Load::Held},
        {"the login's categories come as one blank", false, Load::BlankCategories},
        {"the login's categories hold only 분류없음", false, Load::UncategorisedOnly},
        {"the login's menu holds only an item of 분류없음", false, Load::UncategorisedMenuOnly},
        {"the login's categories come without names", false, Load::NamelessCategories},
        {"the login's menu comes without titles", false, Load::NamelessMenu},
        {"a reload fails", true, Load::Fails},
        {"a reload fails and its menu comes cut", true, Load::FailsAndCut},
        {"a reload is held", true, Load::Held},
        {"a reload's categories come as one blank", true, Load::BlankCategories},
        {"a reload's categories hold only 분류없음", true, Load::UncategorisedOnly},
        {"a reload's menu holds only an item of 분류없음", true, Load::UncategorisedMenuOnly},
        {"a reload's categories come without names", true, Load::NamelessCategories},
        {"a reload's menu comes without titles", true, Load::NamelessMenu},
    };
    const std::string uncategorised = uncategorisedOnly(server);
    const std::string uncategorisedMenu =
        fake_catalogue::Item(QStringLiteral("509"), pollUtf8("김치찌개"), QStringLiteral("1000"), pollUtf8("분류없음"))
            .toStdString();
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    server.withStore([](FakeStore& s) { CatalogueOf(s).menuReply = slipCatalogue(); });
    g_Shell.g_FilePrint = true;  // the print log is the output
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    int num = 2300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Catalogue = CatalogueGlobals{};
        if (c.wholeBefore) {
            ASSERT_TRUE(Read_대분류_전체());
            ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
        }
        PrintSpoolRunner runner(PrintSpoolJob, {});
        const qsizetype logged = loggedSlips(readAll(printLog)).size();
        const int takeout = ++num;
        const int delivery = ++num;
        // The orders arrive and the print timer runs until nothing is due.
        const auto arrive = [&] {
            arriveAndPoll(takeout, delivery);
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        };
        const auto sheetsPrinted = [&] {
            const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
            QStringList sheets;
            for (const LoggedSlip& slip : slips) {
                if (slip.text.contains(pollUtf8("< 포장 주문서 >")))
                    sheets << pollUtf8("포장 ") + slip.printer + (slip.text.contains(pollUtf8("김치찌개")) ? pollUtf8(" 김치찌개") : QString());
                else if (slip.text.contains(pollUtf8("배달 주문서")))
                    sheets << pollUtf8("배달 ") + slip.printer + (slip.text.contains(pollUtf8("김치찌개")) ? pollUtf8(" 김치찌개") : QString());
            }
            sheets.sort();
            return sheets;
        };
        const QStringList everySheet{pollUtf8("배달 주방 김치찌개"), pollUtf8("배달 카운터 김치찌개"), pollUtf8("포장 그릴"),
                                     pollUtf8("포장 주방 김치찌개"), pollUtf8("포장 카운터 김치찌개")};
        const auto billsPrinted = [&] {
            const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
            return std::count_if(slips.cbegin(), slips.cend(),
                                 [](const LoggedSlip& slip) { return slip.text.contains(pollUtf8("[ 영 수 증 ]")); });
        };
        const auto whileHeld = [&](const std::string& path, const std::function<void()>& load,
                                   const std::function<void()>& meanwhile) {
            server.holdPath(path, true);
            const int asked = server.requestCount(path);
            bool ran = false;
            QTimer::singleShot(0, [&] {
                QDeadlineTimer until(30000);
                while (server.requestCount(path) == asked && !until.hasExpired())
                    PumpOnce();
                meanwhile();
                ran = true;
                server.holdPath(path, false);
            });
            load();
            EXPECT_TRUE(ran);
        };
        surface.notices.clear();

        if (c.load == Load::Held) {
            // The category load is under way (its table emptied) while the orders arrive.
            whileHeld(categories, [] { EXPECT_TRUE(Read_대분류_전체()); }, [&] {
                arrive();
                EXPECT_EQ(sheetsPrinted(), c.wholeBefore ? everySheet : QStringList{});
                EXPECT_EQ(billsPrinted(), 2);
            });
            EXPECT_TRUE(Read_메뉴(pollUtf8("전체")));
        } else {
            // The server answers, but keeps nothing the printers could route by.
            if (c.load == Load::BlankCategories) server.loseReplies(categories, 1, 200, " ");
            if (c.load == Load::UncategorisedOnly) server.loseReplies(categories, 1, 200, uncategorised);
            if (c.load == Load::UncategorisedMenuOnly) server.loseReplies(menus, 1, 200, uncategorisedMenu);
            server.withStore([&](FakeStore& s) {
                CatalogueOf(s).namelessCategoryLists = c.load == Load::NamelessCategories ? 1 : 0;
                CatalogueOf(s).namelessMenuLists = c.load == Load::NamelessMenu ? 1 : 0;
            });
            if (c.load == Load::Fails || c.load == Load::FailsAndCut) server.loseReplies(categories, 1, 500);
            if (c.load == Load::FailsAndCut) server.cutReplies(menus, 1);
            EXPECT_TRUE(Read_대분류_전체());
            EXPECT_TRUE(Read_메뉴(pollUtf8("전체")));
            arrive();
            EXPECT_EQ(sheetsPrinted(), c.wholeBefore ? everySheet : QStringList{});
            EXPECT_EQ(billsPrinted(), 2);
        }
        if (!c.wholeBefore) {
            if (c.load != Load::Held) {
                // Counted while they wait, and tried again: still no catalogue.
                EXPECT_EQ(surface.notices.filter(SlipsWaitingNotice(0, 2)).size(), 1) << surface.notices.join('\n').toStdString();
                skippedMs += PrintSpoolRunner::RetryDelayMs;
                EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Waiting);
                EXPECT_TRUE(sheetsPrinted().isEmpty());
                // The next load comes whole.
                EXPECT_TRUE(Read_대분류_전체());
                EXPECT_TRUE(Read_메뉴(pollUtf8("전체")));
            }
            skippedMs += PrintSpoolRunner::RetryDelayMs;
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        }
        EXPECT_EQ(sheetsPrinted(), everySheet);
        EXPECT_EQ(billsPrinted(), 2);
        EXPECT_EQ(jobCount(), 0);
        EXPECT_TRUE(surface.notices.filter(pollUtf8("프린터가 없습니다")).isEmpty()) << surface.notices.join('\n').toStdString();
        EXPECT_TRUE(surface.notices.filter(pollUtf8("주방에 출력하지 못했습니다")).isEmpty()) << surface.notices.join('\n').toStdString();
        const QDir done(g_Shell.g_PrintJobFolder + QStringLiteral("/done"));
        for (const QString& job : done.entryList(QDir::Files)) {
            QFile f(done.filePath(job));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray held = f.readAll();
            EXPECT_FALSE(held.contains("NO DOCUMENT")) << job.toStdString();
            EXPECT_FALSE(held.contains("TOLD")) << job.toStdString();
        }
        for (const int n : {takeout, delivery}) setServerState(n == takeout ? 0 : 1, n, "완료");
    }
    EXPECT_TRUE(server.violations().empty());
}

// A sheet that never gets a whole catalogue: its order's bill prints at once, the sheet waits
// for 30 minutes of tries under a notice that says it waits for the catalogue (and for the
// order too, for one whose load fails) and is then named to staff with its order.
TEST_F(OrderPolling, ASheetWithoutACatalogueIsGivenUpOnlyAfterItsWaitAndHoldsNoBill) {
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    g_Catalogue = CatalogueGlobals{};
    kTOTakeToAccept.write(1);
    addTakeout(101, "대기");
    using O = PrintSpoolRunner::Outcome;
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    std::vector<O> outcomes;
    for (O o; (o = runner.Tick()) != O::NoJob;) outcomes.push_back(o);
    EXPECT_EQ(outcomes, (std::vector<O>{O::Waiting, O::Printed}));
    // The notice says what the sheet waits for: the catalogue, not its order, which loaded.
    EXPECT_EQ(surface.notices,
              QStringList{pollUtf8("전표 1건이 출력을 기다리고 있습니다. 서버에서 메뉴 목록을 불러오지 못했습니다. 서버가 응답하면 출력합니다.")});
    // Staff print an order whose load fails meanwhile: its bill waits for the order, its sheet
    // for the catalogue.
    addTakeout(102, "접수");
    server.withStore([](FakeStore& s) { SlipsFake(s).takeout["102"] = kSampleTakeoutOrder; });
    server.loseReplies("/Admin/TOstateload.php", 1000, 500);
    for (const int kind : {0, 1}) EXPECT_TRUE(PRN_출력표시(kind, 0, QStringLiteral("102"), pollUtf8("웹주문")));
    for (O o; (o = runner.Tick()) != O::NoJob;) EXPECT_EQ(o, O::Waiting);
    EXPECT_EQ(surface.notices.last(),
              pollUtf8("전표 3건이 출력을 기다리고 있습니다. 서버에서 주문과 메뉴 목록을 불러오지 못했습니다. 서버가 응답하면 출력합니다."));
    // The order loads again, the catalogue never comes: the bill prints, the sheets are given up.
    server.loseReplies("/Admin/TOstateload.php", 0);
    skippedMs += PrintSpoolRunner::LoadWaitLimitMs;
    outcomes.clear();
    for (O o; (o = runner.Tick()) != O::NoJob;) outcomes.push_back(o);
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<O>{O::Printed, O::GaveUp, O::GaveUp}));
    for (const char* order : {"101", "102"})
        EXPECT_TRUE(surface.notices.contains(pollUtf8("전표를 출력하지 못했습니다: 포장 ") + pollUtf8(order) +
                                             pollUtf8("번 주문서, 메뉴 목록을 불러오지 못했습니다 (") + pollUtf8(order) + ')'))
            << surface.notices.join('\n').toStdString();
    EXPECT_EQ(jobCount(), 0);
}

// The login's catalogue load failed, or kept no category or no item with a name, and no window
// loads the catalogue: the print timer asks for one in the background while sheets of both
// kinds wait, and each prints with its lines once it came. The rows the windows read are left
// as the login's load left them.
TEST_F(OrderPolling, ASheetWaitingForACatalogueHasOneLoadedInTheBackground) {
    const std::string categories = "/Admin/categoryloading.php";
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    server.withStore([](FakeStore& s) { CatalogueOf(s).menuReply = slipCatalogue(); });
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    const struct {
        const char* name;
        int status;  // of the category list's reply in place of the server's, or 0
        std::string body;
        int namelessCategoryLists;
        int namelessMenuLists;
    } cases[] = {
        {"fails", 500, {}, 0, 0},
        {"comes as one blank", 200, " ", 0, 0},
        {"holds only 분류없음", 200, uncategorisedOnly(server), 0, 0},
        {"gives its categories no names", 0, {}, 1, 0},
        {"gives its items no titles", 0, {}, 0, 1},
    };
    int num = 2400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Catalogue = CatalogueGlobals{};
        server.clearRequests();
        if (c.status) server.loseReplies(categories, 1, c.status, c.body);
        server.withStore([&](FakeStore& s) {
            CatalogueOf(s).namelessCategoryLists = c.namelessCategoryLists;
            CatalogueOf(s).namelessMenuLists = c.namelessMenuLists;
        });
        EXPECT_TRUE(Read_대분류_전체());
        EXPECT_TRUE(Read_메뉴(pollUtf8("전체")));
        EXPECT_FALSE(SlipRoutingReady());
        const QVector<CategoryTable::Row> windowCategories = g_Catalogue.g_CategoryTable.rows();
        const QVector<MenuTable::Row> windowMenu = g_Catalogue.g_MenuTable.rows();
        const qsizetype logged = loggedSlips(readAll(printLog)).size();
        const int takeout = ++num;
        const int delivery = ++num;
        arriveAndPoll(takeout, delivery);
        const auto runner = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
        const auto kitchenSheets = [&] {
            QStringList sheets;
            for (const LoggedSlip& slip : loggedSlips(readAll(printLog)).mid(logged))
                if (slip.printer == pollUtf8("주방") && slip.text.contains(pollUtf8("김치찌개")))
                    sheets << (slip.text.contains(pollUtf8("배달 주문서")) ? pollUtf8("배달") : pollUtf8("포장"));
            sheets.sort();
            return sheets;
        };
        for (int tick = 0; tick < 12 && jobCount() > 0; ++tick) {
            runner->TickInBackground(QCoreApplication::instance());
            ASSERT_TRUE(WaitForBackgroundWork(20000));
            skippedMs += PrintSpoolRunner::RetryDelayMs;
        }
        EXPECT_EQ(jobCount(), 0);
        EXPECT_EQ(kitchenSheets(), (QStringList{pollUtf8("배달"), pollUtf8("포장")}));
        EXPECT_EQ(server.requestCount(categories), 2);
        EXPECT_EQ(g_Catalogue.g_CategoryTable.rows(), windowCategories);
        EXPECT_EQ(g_Catalogue.g_MenuTable.rows(), windowMenu);
        EXPECT_TRUE(SlipRoutingReady());
        EXPECT_TRUE(surface.notices.filter(pollUtf8("프린터가 없습니다")).isEmpty()) << surface.notices.join('\n').toStdString();
        for (const int n : {takeout, delivery}) setServerState(n == takeout ? 0 : 1, n, "완료");
    }
}

// Telephone orders of an item that has POS numbers, registered through the entry windows: their
// lines carry no POS numbers, and go to the item's printers by its name, for both kinds and
// under either sheet timing, besides the counter's whole order.
TEST_F(OrderPolling, ATelephoneOrderPrintsOnItsItemsPrinters) {
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    server.withStore([](FakeStore& s) {
        EntryFake(s).registeredState = "접수";
        DeliveryEntryFake(s).registeredState = "수락";
    });
    SetUserRegistryFolder(path(QStringLiteral("registry")));
    g_Shell.g_FilePrint = true;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(0);
    kDeliveryTakeToAccept.write(0);
    const char* const sheetTitle[2] = {"< 포장 주문서 >", "★★ 배달 주문서 ★★"};
    for (const int type : {0, 1})
        for (const int sheetTiming : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout" : "delivery") << ", sheet timing " << sheetTiming);
            g_Printer.g_OrderSheetTiming = sheetTiming;
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            const int order = registerByTelephone(type, pollUtf8("010-4444-") + QString::number(1000 + type * 2 + sheetTiming),
                                                  pollUtf8("김치찌개◈1◈2◈9000◈18000"));
            PrintSpoolRunner runner(PrintSpoolJob, {});
            EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
            QStringList sheets;
            for (const LoggedSlip& slip : loggedSlips(readAll(printLog)).mid(logged))
                if (slip.text.contains(pollUtf8(sheetTitle[type])) && slip.text.contains(pollUtf8("김치찌개"))) sheets << slip.printer;
            sheets.sort();
            EXPECT_EQ(sheets, (QStringList{pollUtf8("주방"), pollUtf8("카운터")}));
            EXPECT_TRUE(surface.notices.filter(pollUtf8("프린터가 없습니다")).isEmpty());
            setServerState(type, order, "완료");
        }
    EXPECT_TRUE(server.violations().empty());
}

// A kitchen sheet none of whose lines has a printer, with no printer for the whole order: its
// order is named to staff once, also when a staff print of it comes later, and its job says
// why. A bill with no bill printer named is done without paper and never recorded as printed.
TEST_F(OrderPolling, ASheetThatReachesNoPrinterNamesItsOrderOnce) {
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    g_Printer.g_OrderSheetPrinter = {pollUtf8("없음"), pollUtf8("없음")};
    g_Printer.g_BillPrinter = {QString(), pollUtf8("없음")};
    QVector<MenuTable::Row> nowhere;
    addItem(nowhere, "김치찌개", "한식", "1", "11", ";;");
    addItem(nowhere, "Spicy Chicken Burger Set with Large Fries", "양식", "2", "21", ";;");
    addItem(nowhere, "▷추가 토핑", "한식", "1", "12", ";;");
    g_Catalogue.g_MenuTable.replaceRows(std::move(nowhere));
    kTOTakeToAccept.write(1);
    addTakeout(101, "대기");
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
    }
    const QString told = pollUtf8("포장 101번 주문의 주문서를 출력할 프린터가 없습니다. 메뉴의 프린터 설정을 확인해주세요.");
    EXPECT_EQ(surface.notices, QStringList{told});
    EXPECT_TRUE(ShownNoticeDismissable());
    EXPECT_TRUE(DismissShownNotice());
    // Staff print the sheet again: the job is done the same way, nobody is told twice.
    EXPECT_TRUE(PRN_출력표시(0, 0, QStringLiteral("101"), pollUtf8("웹주문")));
    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
    }
    EXPECT_EQ(surface.notices, (QStringList{told, QString()}));

    const QDir done(g_Shell.g_PrintJobFolder + QStringLiteral("/done"));
    const QStringList jobs = done.entryList({QStringLiteral("*_0_101_*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(jobs.size(), 3);
    for (const QString& job : jobs) {
        QFile f(done.filePath(job));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = WholeLinesOf(f.readAll());
        const bool sheet = ParseSpoolJobName(job).slipKind == 0;
        EXPECT_TRUE(lines.contains(sheet ? pollUtf8("NO DOCUMENT 주문서를 출력할 프린터가 정해진 메뉴가 없습니다")
                                         : pollUtf8("NO DOCUMENT 계산서 프린터가 정해지지 않았습니다")))
            << job.toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("PRINTED")).isEmpty()) << job.toStdString();
    }
    // Nothing went to a printer; the lines that reached none are logged.
    const QString log = readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
    EXPECT_TRUE(loggedSlips(log).isEmpty());
    EXPECT_TRUE(log.contains(pollUtf8("PRN_주방전표 출력할 프린터가 없는 메뉴: 김치찌개")));
}

// A sample detail of the kind with its menu lines in place of the sample's: (POS category,
// POS item, name) each, once at 9000; a line without POS numbers carries none of their tags.
std::string detailWithLines(int type, const std::vector<std::array<const char*, 3>>& lines) {
    std::string menu;
    for (const auto& [posCat, posItem, name] : lines) {
        menu += "<menuliner>\r\n";
        if (*posCat || *posItem)
            menu += std::string("<okposcatenum>") + posCat + "</okposcatenum>\r\n<okposnum>" + posItem + "</okposnum>\r\n";
        menu += std::string("<mnuname>") + name + "</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>9000</mnuprice>\r\n";
        menu += "</menuliner>\r\n";
    }
    std::string detail = type == 0 ? kSampleTakeoutOrder : kSampleDeliveryOrder;
    const size_t open = detail.find("menu[") + 5;
    const size_t close = detail.find("]menu", open);
    return detail.replace(open, close - open, menu);
}

void OrderPolling::addOrderWithLines(int type, int order, const std::vector<std::array<const char*, 3>>& lines) {
    if (type == 0)
        addTakeout(order, "대기");
    else
        addDelivery(order, "대기");
    server.withStore([&](FakeStore& s) {
        (type == 0 ? SlipsFake(s).takeout : SlipsFake(s).delivery)[std::to_string(order)] = detailWithLines(type, lines);
    });
}

// The kitchen sheets of a print log since its slip `logged`, as "printer: items" (the items among `items` the
// sheet holds), sorted.
QStringList sheetsWithItems(const QString& printed, qsizetype logged, const QStringList& items) {
    QStringList sheets;
    for (const LoggedSlip& slip : loggedSlips(printed).mid(logged)) {
        if (!slip.text.contains(pollUtf8("주문서"))) continue;
        QStringList held;
        for (const QString& item : items)
            if (slip.text.contains(item)) held << item;
        sheets << slip.printer + QStringLiteral(": ") + held.join(' ');
    }
    sheets.sort();
    return sheets;
}

// The server's catalogue of the slip tests with a set whose name holds the catalogue's
// separator, printed in the kitchen and at the bar, 떡볶이, printed in the kitchen, 김밥세트 of the
// category 세트◈메뉴, printed at the bar, 홀메뉴, printed on "홀" (no slot's name), and 튀김,
// printed on "주방 " (a blank after the name), and 오뎅, printed in the kitchen.
std::string routingCatalogue() {
    const auto item = [](const char* num, const char* title, const char* posItem, const char* printers,
                         const char* category = "분식") {
        return fake_catalogue::Item(QString::fromUtf8(num), QString::fromUtf8(title), QStringLiteral("9000"),
                                    QString::fromUtf8(category),
                                    {{QStringLiteral("poscategorynumber"), QStringLiteral("1")},
                                     {QStringLiteral("positemnumber"), QString::fromUtf8(posItem)},
                                     {QStringLiteral("printtext"), QStringLiteral(" tia[") + QString::fromUtf8(printers) +
                                                                       QStringLiteral("]tia  tib[N]tib  tic[N]tic  tid[N]tid ")}});
    };
    return slipCatalogue() + (item("505", "모둠◈세트", "13", "주방;바;") + item("506", "떡볶이", "14", "주방;;") +
                              item("507", "김밥세트", "17", "바;;", "세트◈메뉴") + item("508", "홀메뉴", "15", "홀;;") +
                              item("509", "튀김", "16", "주방 ;;") + item("510", "오뎅", "18", "주방;;"))
                                 .toStdString();
}

// The store's catalogue of the routing tests, with the category 세트◈메뉴 beside the sample's.
void serveRoutingCatalogue(FakeServer& server) {
    server.withStore([](FakeStore& s) {
        FakeCatalogue& catalogue = CatalogueOf(s);
        catalogue.menuReply = routingCatalogue();
        FakeCategory set;
        set.num = "7";
        set.name = "세트◈메뉴";
        catalogue.categories.push_back(set);
    });
}

// A set whose name holds "◈", which the menu table keeps as "◇", and an item of a category whose
// name holds it, which the category table keeps as the server writes it, ordered on the web
// alone, beside 떡볶이, or on lines without POS numbers, for both kinds: every line goes to its
// item's printers (주방 and 바) and the whole order to the counter; no notice.
TEST_F(OrderPolling, AnItemWithTheSeparatorInItsNameReachesItsPrinters) {
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    serveRoutingCatalogue(server);
    g_Printer.g_PrinterName[3] = pollUtf8("바");
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    // The login's loads.
    g_Catalogue = CatalogueGlobals{};
    ASSERT_TRUE(Read_대분류_전체());
    ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
    ASSERT_TRUE(SlipRoutingReady());
    const QString set = pollUtf8("모둠◈세트");
    const QString side = pollUtf8("떡볶이");
    const QString ofSet = pollUtf8("김밥세트");
    const struct {
        const char* name;
        std::vector<std::array<const char*, 3>> lines;
        QStringList sheets;
    } cases[] = {
        {"alone", {{"1", "13", "모둠◈세트"}},
         {pollUtf8("바: ") + set, pollUtf8("주방: ") + set, pollUtf8("카운터: ") + set}},
        {"beside 떡볶이", {{"1", "13", "모둠◈세트"}, {"1", "14", "떡볶이"}},
         {pollUtf8("바: ") + set, pollUtf8("주방: ") + set + ' ' + side, pollUtf8("카운터: ") + set + ' ' + side}},
        {"on a line without POS numbers", {{"", "", "모둠◈세트"}, {"", "", "떡볶이"}},
         {pollUtf8("바: ") + set, pollUtf8("주방: ") + set + ' ' + side, pollUtf8("카운터: ") + set + ' ' + side}},
        {"an item of 세트◈메뉴 alone", {{"1", "17", "김밥세트"}}, {pollUtf8("바: ") + ofSet, pollUtf8("카운터: ") + ofSet}},
        {"an item of 세트◈메뉴 beside 떡볶이", {{"1", "14", "떡볶이"}, {"1", "17", "김밥세트"}},
         {pollUtf8("바: ") + ofSet, pollUtf8("주방: ") + side, pollUtf8("카운터: ") + side + ' ' + ofSet}},
        {"an item of 세트◈메뉴 on a line without POS numbers", {{"", "", "김밥세트"}},
         {pollUtf8("바: ") + ofSet, pollUtf8("카운터: ") + ofSet}},
    };
    int num = 2600;
    for (const auto& c : cases)
        for (const int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << (type == 0 ? ", takeout" : ", delivery"));
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            const int order = ++num;
            addOrderWithLines(type, order, c.lines);
            PrintSpoolRunner runner(PrintSpoolJob, {});
            EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
            EXPECT_EQ(sheetsWithItems(readAll(printLog), logged, {set, side, ofSet}), c.sheets);
            EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
            setServerState(type, order, "완료");
        }
    EXPECT_TRUE(server.violations().empty());
}

// Every menu line reaches a printer or is named to staff with its order, once. Web orders of both
// kinds, with the whole order printed on the counter or on no printer: a line whose item the
// catalogue lacks (순대, never there; 오뎅, deleted since the order) or whose printer no slot
// holds (홀메뉴 on "홀") is named with its item (and that printer) when it reached no printer at
// all, and never when the counter printed it; a printer named with a blank around it (튀김 on
// "주방 ") is the slot's; an item whose printers are deliberately none (콜라) stays silent. A staff
// print of the sheet, also after a restart, tells nobody again.
TEST_F(OrderPolling, EveryLineReachesAPrinterOrIsNamedOnce) {
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    serveRoutingCatalogue(server);
    const auto configure = [] {
        g_Shell.g_FilePrint = true;
        g_Printer.g_OrderSheetTiming = 0;
        g_Printer.g_BillTiming = 0;
        kTOTakeToAccept.write(1);
        kDeliveryTakeToAccept.write(1);
    };
    configure();
    g_Catalogue = CatalogueGlobals{};
    ASSERT_TRUE(Read_대분류_전체());
    ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
    const char* const unlisted = " 은(는) 메뉴 목록에 없어 주방에 출력하지 못했습니다.";
    const char* const holUnset = "홀메뉴 은(는) 프린터 홀 이(가) 설정에 없어 주방에 출력하지 못했습니다.";
    const struct {
        const char* name;
        bool deleteFirst;  // 오뎅 is deleted and a window's reload brings the menu without it
        bool counterPrintsTheWholeOrder;
        std::vector<std::array<const char*, 3>> lines;
        QStringList sheets;
        QStringList told;  // after "포장 N번 주문의 " or "배달 N번 주문의 "
    } cases[] = {
        {"an item not on the menu beside 김치찌개", false, false, {{"1", "11", "김치찌개"}, {"1", "19", "순대"}},
         {pollUtf8("주방: 김치찌개")}, {pollUtf8("순대") + pollUtf8(unlisted)}},
        {"an item not on the menu, on the counter's whole order", false, true, {{"1", "11", "김치찌개"}, {"1", "19", "순대"}},
         {pollUtf8("주방: 김치찌개"), pollUtf8("카운터: 김치찌개 순대")}, {}},
        {"an item whose printer is not set up, beside 떡볶이", false, false, {{"1", "15", "홀메뉴"}, {"1", "14", "떡볶이"}},
         {pollUtf8("주방: 떡볶이")}, {pollUtf8(holUnset)}},
        {"an item whose printer is not set up, on the counter's whole order", false, true,
         {{"1", "15", "홀메뉴"}, {"1", "14", "떡볶이"}}, {pollUtf8("주방: 떡볶이"), pollUtf8("카운터: 떡볶이 홀메뉴")}, {}},
        {"an item whose printer is not set up, alone", false, false, {{"1", "15", "홀메뉴"}}, {}, {pollUtf8(holUnset)}},
        {"a printer named with a blank after it", false, false, {{"1", "16", "튀김"}, {"1", "14", "떡볶이"}},
         {pollUtf8("주방: 떡볶이 튀김")}, {}},
        {"an item printed nowhere by choice", false, false, {{"1", "11", "김치찌개"}, {"3", "31", "콜라"}},
         {pollUtf8("주방: 김치찌개")}, {}},
        {"lines without POS numbers", false, false, {{"", "", "홀메뉴"}, {"", "", "순대"}, {"", "", "떡볶이"}},
         {pollUtf8("주방: 떡볶이")}, {pollUtf8(holUnset), pollUtf8("순대") + pollUtf8(unlisted)}},
        {"a deleted item beside 김치찌개", true, false, {{"1", "18", "오뎅"}, {"1", "11", "김치찌개"}},
         {pollUtf8("주방: 김치찌개")}, {pollUtf8("오뎅") + pollUtf8(unlisted)}},
    };
    const QStringList items{pollUtf8("김치찌개"), pollUtf8("떡볶이"), pollUtf8("순대"), pollUtf8("홀메뉴"),
                            pollUtf8("튀김"),     pollUtf8("콜라"),   pollUtf8("오뎅")};
    const auto printAll = [] {
        PrintSpoolRunner runner(PrintSpoolJob, {});
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
        QCoreApplication::processEvents();  // the notices come by queued calls
    };
    const auto clearNotices = [this] {
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
    };
    const auto staffPrint = [](int type, int order) {
        EXPECT_TRUE(PRN_출력표시(0, type, QString::number(order), type == 0 ? pollUtf8("웹주문") : QString()));
    };
    std::vector<std::pair<int, int>> toldOrders;  // (type, number)
    int num = 2700;
    for (const auto& c : cases) {
        if (c.deleteFirst) {
            server.withStore([](FakeStore& s) { ASSERT_TRUE(CatalogueOf(s).deleteItem("510")); });
            ASSERT_TRUE(Read_대분류_전체());
            ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
        }
        g_Printer.g_OrderSheetPrinter = {c.counterPrintsTheWholeOrder ? pollUtf8("카운터") : pollUtf8("없음"), pollUtf8("없음")};
        for (const int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << (type == 0 ? ", takeout" : ", delivery"));
            const int order = ++num;
            addOrderWithLines(type, order, c.lines);
            const qsizetype logged = loggedSlips(readAll(printLog)).size();
            EXPECT_TRUE(type == 0 ? 출력_검색_포장() : 출력_검색_배달());
            printAll();
            EXPECT_EQ(sheetsWithItems(readAll(printLog), logged, items), c.sheets);
            QStringList told;
            for (const QString& t : c.told)
                told << (type == 0 ? pollUtf8("포장 ") : pollUtf8("배달 ")) + QString::number(order) + pollUtf8("번 주문의 ") + t;
            EXPECT_EQ(surface.notices, told);
            if (!told.isEmpty()) toldOrders.emplace_back(type, order);
            clearNotices();
            // Staff print the sheet again: nobody is told twice.
            staffPrint(type, order);
            printAll();
            EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
            setServerState(type, order, "완료");
        }
    }
    // The program starts again: the sheets that named lines, printed again by staff, name them
    // no more.
    restartClient();
    configure();
    g_Printer.g_OrderSheetPrinter = {pollUtf8("없음"), pollUtf8("없음")};
    ASSERT_TRUE(Read_대분류_전체());
    ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
    ASSERT_EQ(toldOrders.size(), 10u);
    for (const auto& [type, order] : toldOrders) staffPrint(type, order);
    printAll();
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
    EXPECT_TRUE(server.violations().empty());
}

// A category or menu reply whose record of 김치찌개's category (분식, number 1), or of 김치찌개
// itself (number 501), comes without a usable name (empty, blank, or the separator alone) beside
// named ones. After a whole catalogue (the login's), a window's reload of that shape leaves the
// kitchen sheet of an order of 김치찌개 printed once on the kitchen's printer with no notice, and
// the print timer loads the catalogue again until the record is named: the server names it
// again at the second load, and no load follows. Where no whole record of it was ever read (the
// login's load has that shape), the line is named as one whose record came without a name, the
// catalogue is loaded again, the sheet prints once the record is named and staff are told so; the
// next order prints on the kitchen's printer with no notice.
TEST_F(OrderPolling, ANamelessCatalogueRecordLeavesItsItemsSheetOnItsPrinter) {
    const std::string categories = "/Admin/categoryloading.php";
    const std::string menus = "/Admin/menuloading1.php";
    SocatPty& kitchen = kitchenAlone();
    const struct {
        const char* name;
        bool category;  // the category's record, or the item's
        const char* given;
        bool wholeBefore;  // the login's load was whole, and a window's reload has the shape
    } cases[] = {
        {"a category without a name", true, "", true},
        {"a category named with blanks", true, "  ", true},
        {"a category named ◈", true, "◈", true},
        {"a category named ◈ ◈", true, "◈ ◈", true},
        {"an item without a title", false, "", true},
        {"an item titled with a blank", false, " ", true},
        {"an item titled ◈", false, "◈", true},
        {"an item titled ◈◈", false, "◈◈", true},
        {"the login's category without a name", true, "", false},
        {"the login's item titled ◈", false, "◈", false},
    };
    const QByteArray item = ToCp949(pollUtf8("김치찌개"));
    const QString nameless = pollUtf8("번 주문의 김치찌개 은(는) 메뉴 목록에 이름 없이 와서 아직 주방에 출력하지 못했습니다. ") +
                             pollUtf8("메뉴 목록에 이름이 오면 출력합니다.");
    const QString printedLate = pollUtf8("번 주문의 김치찌개 은(는) 메뉴 목록에 이름이 와서 이제 주방에 출력했습니다.");
    int num = 3100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Catalogue = CatalogueGlobals{};
        server.clearRequests();
        // The next two lists of the kind have the shape: the one that fills the tables and the
        // print timer's first load.
        const auto breakNextTwo = [&] {
            server.withStore([&](FakeStore& s) {
                FakeCatalogue::BrokenName& broken = c.category ? CatalogueOf(s).brokenCategory : CatalogueOf(s).brokenItem;
                broken = {c.category ? "1" : "501", c.given, 2};
            });
        };
        if (!c.wholeBefore) breakNextTwo();
        ASSERT_TRUE(Read_대분류_전체());
        ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
        if (c.wholeBefore) {
            breakNextTwo();
            ASSERT_TRUE(Read_대분류_전체());
            ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
        }
        const auto runner = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
        // The print timer's ticks until the queue is empty and the catalogue settled.
        const auto runTimer = [&] {
            for (int tick = 0; tick < 8; ++tick) {
                runner->TickInBackground(QCoreApplication::instance());
                ASSERT_TRUE(WaitForBackgroundWork(20000));
                skippedMs += PrintSpoolRunner::RetryDelayMs;
            }
        };
        const int order = ++num;
        addOrderWithLines(0, order, {{"1", "11", "김치찌개"}});
        EXPECT_TRUE(출력_검색_포장());
        runTimer();
        EXPECT_EQ(jobCount(), 0);
        // A line whose record came without a name, none of its number standing in, is told as
        // such, waits for the catalogue to name it and is told again once it printed.
        const QString which = pollUtf8("포장 ") + QString::number(order);
        const QStringList told = c.wholeBefore ? QStringList{} : QStringList{which + nameless, which + printedLate};
        EXPECT_EQ(surface.notices, told);
        const QByteArray sheet = readSlips(kitchen, 1);
        EXPECT_EQ(sheet.count("\x1b\x69"), 1);
        EXPECT_TRUE(sheet.contains(item));
        EXPECT_TRUE(kitchen.readAvailable(1, 300).isEmpty());
        // Loaded again until named: its first load (the tables' own, or the login's), the
        // timer's load that still met the shape and the one that found the record named.
        const int loads = c.wholeBefore ? 4 : 3;
        EXPECT_EQ(server.requestCount(categories), loads);
        EXPECT_EQ(server.requestCount(menus), loads);
        EXPECT_FALSE(RoutingCatalogueNameless());
        setServerState(0, order, "완료");
        if (!c.wholeBefore) {
            // An order placed after the server is right again prints on the kitchen's printer.
            while (DismissShownNotice()) {
            }
            surface.notices.clear();
            const int next = ++num;
            addOrderWithLines(0, next, {{"1", "11", "김치찌개"}});
            EXPECT_TRUE(출력_검색_포장());
            runTimer();
            const QByteArray sheet = readSlips(kitchen, 1);
            EXPECT_EQ(sheet.count("\x1b\x69"), 1);
            EXPECT_TRUE(sheet.contains(item));
            EXPECT_TRUE(kitchen.readAvailable(1, 300).isEmpty());
            EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
            EXPECT_EQ(server.requestCount(categories), loads);
            setServerState(0, next, "완료");
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// An order of two lines for the kitchen, one of them an item whose record the login's catalogue
// gave without a name: the other line prints at once, the item waits (told as such) and prints
// on a sheet of its own once a load names it, told again; neither line prints twice, and the
// slips waiting for the server are not said to wait for a catalogue that could not be loaded.
TEST_F(OrderPolling, ANamelessItemsLinePrintsOnceItsRecordIsNamedAndTheOthersAtOnce) {
    SocatPty& kitchen = kitchenWithNamelessItem("◈", 2);
    ASSERT_TRUE(RoutingCatalogueNameless());
    const auto runner = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    const int order = 3201;
    addOrderWithLines(0, order, {{"1", "11", "김치찌개"}, {"1", "12", "▷추가 토핑"}});
    EXPECT_TRUE(출력_검색_포장());
    runner->TickInBackground(QCoreApplication::instance());
    ASSERT_TRUE(WaitForBackgroundWork(20000));
    // The topping at once, alone.
    const QByteArray first = readSlips(kitchen, 1);
    EXPECT_TRUE(first.contains(ToCp949(pollUtf8("추가 토핑"))));
    EXPECT_FALSE(first.contains(ToCp949(pollUtf8("김치찌개"))));
    const QString which = pollUtf8("포장 ") + QString::number(order) + pollUtf8("번 주문의 김치찌개 은(는) 메뉴 목록에 ");
    EXPECT_EQ(surface.notices.filter(pollUtf8("김치찌개")),
              QStringList{which + pollUtf8("이름 없이 와서 아직 주방에 출력하지 못했습니다. 메뉴 목록에 이름이 오면 출력합니다.")});
    EXPECT_TRUE(surface.notices.filter(pollUtf8("기다리고 있습니다")).isEmpty()) << surface.notices.join('\n').toStdString();
    for (int tick = 0; tick < 8; ++tick) {
        skippedMs += PrintSpoolRunner::RetryDelayMs;
        runner->TickInBackground(QCoreApplication::instance());
        ASSERT_TRUE(WaitForBackgroundWork(20000));
    }
    EXPECT_FALSE(RoutingCatalogueNameless());
    EXPECT_EQ(jobCount(), 0);
    const QByteArray late = readSlips(kitchen, 1);
    EXPECT_TRUE(late.contains(ToCp949(pollUtf8("김치찌개"))));
    EXPECT_FALSE(late.contains(ToCp949(pollUtf8("추가 토핑"))));
    const QByteArray more = kitchen.readAvailable(1, 300);
    EXPECT_TRUE(more.isEmpty()) << FromCp949(more).toStdString() << "\n--\n" << FromCp949(late).toStdString();
    EXPECT_EQ(surface.notices.filter(pollUtf8("김치찌개")),
              (QStringList{which + pollUtf8("이름 없이 와서 아직 주방에 출력하지 못했습니다. 메뉴 목록에 이름이 오면 출력합니다."),
                           which + pollUtf8("이름이 와서 이제 주방에 출력했습니다.")}));
    // The first notice went with the print: the one that stands says it printed.
    ASSERT_TRUE(DismissShownNotice());
    EXPECT_FALSE(DismissShownNotice()) << surface.notices.join('\n').toStdString();
}

// The catalogue never names the item: its sheet is given up after its wait, and staff are no longer
// told that the line prints once its name comes; the notice of the sheet given up stands alone.
TEST_F(OrderPolling, ANamelessItemsSheetGivenUpIsNoLongerSaidToPrintLater) {
    SocatPty& kitchen = kitchenWithNamelessItem("", 1000);
    const auto runner = std::make_shared<PrintSpoolRunner>(PrintSpoolJob, PrintSpoolRunner::Ready{});
    runner->setLoadWaitLimitMs(60 * 1000);
    addOrderWithLines(0, 3301, {{"1", "11", "김치찌개"}});
    EXPECT_TRUE(출력_검색_포장());
    for (int tick = 0; tick < 10 && jobCount() > 0; ++tick) {
        runner->TickInBackground(QCoreApplication::instance());
        ASSERT_TRUE(WaitForBackgroundWork(20000));
        skippedMs += PrintSpoolRunner::RetryDelayMs;
    }
    QCoreApplication::processEvents();  // the notices come by queued calls
    EXPECT_EQ(jobCount(), 0);
    EXPECT_TRUE(kitchen.readAvailable(1, 300).isEmpty());
    EXPECT_EQ(surface.notices.filter(pollUtf8("이름이 오면 출력합니다")).size(), 1) << surface.notices.join('\n').toStdString();
    EXPECT_EQ(surface.notices.filter(pollUtf8("출력하지 못했습니다: 포장 3301번 주문서, 메뉴 목록에 이름이 오지 않은 메뉴가 있습니다: 김치찌개")).size(), 1)
        << surface.notices.join('\n').toStdString();
    ASSERT_TRUE(DismissShownNotice());
    EXPECT_FALSE(DismissShownNotice()) << surface.notices.join('\n').toStdString();
}

// The printer settings file names "홀" as a whole-order sheet printer that no slot holds (the
// first or the second one): the lines that reach no paper are named at once, with their items,
// each once however often the sheet is tried again: 순대, not on the menu, and 홀메뉴, printed on
// "홀"; 김치찌개 prints on the kitchen's printer, and 콜라, printed nowhere by choice, stays silent.
TEST_F(OrderPolling, ALineOnNoPaperIsNamedWhateverTheWholeOrderPrinterIs) {
    serveRoutingCatalogue(server);
    SocatPty& kitchen = plug(3);
    g_Catalogue = CatalogueGlobals{};
    ASSERT_TRUE(Read_대분류_전체());
    ASSERT_TRUE(Read_메뉴(pollUtf8("전체")));
    kTOTakeToAccept.write(1);
    const QString section = pollUtf8("프린터");
    const struct {
        const char* name;
        const char* sheetPrinters[2];
    } cases[] = {
        {"the first whole-order printer", {"홀", ""}},
        {"the second whole-order printer", {"없음", "홀"}},
    };
    int num = 3200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Settings.WriteValue(section, pollUtf8("이름0"), pollUtf8("주방"));
        g_Settings.WriteValue(section, pollUtf8("포트0"), 3);
        g_Settings.WriteValue(section, pollUtf8("이름1"), pollUtf8("카운터"));
        g_Settings.WriteValue(section, pollUtf8("포트1"), 4);
        for (int n = 0; n < 2; ++n)
            g_Settings.WriteValue(section, pollUtf8("주문서_프린터이름") + QString::number(n), pollUtf8(c.sheetPrinters[n]));
        g_Settings.WriteValue(section, pollUtf8("계산서_프린터이름0"), pollUtf8("없음"));
        ASSERT_TRUE(Load_프린터설정());
        const int order = ++num;
        addOrderWithLines(0, order, {{"1", "11", "김치찌개"}, {"1", "19", "순대"}, {"1", "15", "홀메뉴"}, {"3", "31", "콜라"}});
        EXPECT_TRUE(출력_검색_포장());
        PrintSpoolRunner runner(PrintSpoolJob, {});
        const auto linesNamed = [&] {
            return surface.notices.filter(pollUtf8(" 주방에 출력하지 못했습니다."));
        };
        // The first pass, before any retry.
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
        const QString which = pollUtf8("포장 ") + QString::number(order) + pollUtf8("번 주문의 ");
        const QStringList told{which + pollUtf8("순대 은(는) 메뉴 목록에 없어 주방에 출력하지 못했습니다."),
                               which + pollUtf8("홀메뉴 은(는) 프린터 홀 이(가) 설정에 없어 주방에 출력하지 못했습니다.")};
        EXPECT_EQ(linesNamed(), told);
        // The whole order on "홀" is tried again and given up: nobody is told of the lines again.
        for (int retry = 0; retry < PrintSpoolRunner::MaxRetries; ++retry) {
            skippedMs += PrintSpoolRunner::RetryDelayMs;
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        }
        EXPECT_EQ(jobCount(), 0);
        EXPECT_EQ(linesNamed(), told);
        EXPECT_TRUE(surface.notices.contains(pollUtf8("전표를 출력하지 못했습니다: 포장 ") + QString::number(order) +
                                             pollUtf8("번 주문서, 홀: 포트가 지정되지 않아 출력 안함.")))
            << surface.notices.join('\n').toStdString();
        const QByteArray sheet = readSlips(kitchen, 1);
        EXPECT_EQ(sheet.count("\x1b\x69"), 1);
        EXPECT_TRUE(sheet.contains(ToCp949(pollUtf8("김치찌개"))));
        EXPECT_TRUE(kitchen.readAvailable(1, 300).isEmpty());
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        setServerState(0, order, "완료");
    }
    EXPECT_TRUE(server.violations().empty());
}

// In link mode the POS program prints the orders from their hand-offs and no printer settings
// are loaded here: web orders of both kinds, one of them with an item the catalogue lacks, raise
// no notice of a sheet without a printer, while each sheet's job records why it printed nothing.
TEST_F(OrderPolling, LinkModeRaisesNoNoticeOfASheetWithoutAPrinter) {
    g_Shell.g_LinkTavok = true;
    g_Printer = PrinterGlobals{};
    g_Shell.g_FilePrint = true;
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    for (int n = 0; n < 3; ++n) {
        addTakeout(2801 + n, "대기");
        addDelivery(2901 + n, "대기");
        server.withStore([&](FakeStore& s) {
            SlipsFake(s).takeout[std::to_string(2801 + n)] =
                n == 0 ? detailWithLines(0, {{"1", "11", "김치찌개"}, {"1", "14", "떡볶이"}}) : kSampleTakeoutOrder;
            SlipsFake(s).delivery[std::to_string(2901 + n)] = kSampleDeliveryOrder;
        });
    }
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_TRUE(출력_검색_배달());
    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
    }
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('\n').toStdString();
    EXPECT_EQ(jobCount(), 0);
    const QDir done(g_Shell.g_PrintJobFolder + QStringLiteral("/done"));
    int sheets = 0;
    for (const QString& job : done.entryList(QDir::Files)) {
        if (ParseSpoolJobName(job).slipKind != 0) continue;
        ++sheets;
        QFile f(done.filePath(job));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(WholeLinesOf(f.readAll()).contains(pollUtf8("NO DOCUMENT 주문서를 출력할 프린터가 정해진 메뉴가 없습니다")))
            << job.toStdString();
    }
    EXPECT_EQ(sheets, 6);
}

// A telephone order that the previous version registered and was ended before a poll met it:
// that version kept the mark by phone in a table of its own. The upgraded program takes the
// mark over, drops the old table, and the poll prints the order's sheet once.
TEST_F(OrderPolling, AnUpgradeSettlesTheTelephoneMarksThePreviousVersionLeft) {
    const QString printLog = WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    server.withStore([](FakeStore& s) { EntryFake(s).registeredState = "접수"; });
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(0);
    const QString phone = pollUtf8("010-3333-2222");
    // An earlier order of the phone, known to the list before the registration.
    addWebOrderOfPhone(0, 2401, phone.toStdString());
    setServerState(0, 2401, "완료");
    const std::optional<PhoneOrders> before = ReadPhoneOrders(TakeoutBoardKind(), phone);
    ASSERT_TRUE(before.has_value());
    QStringList numbers(before->numbers.cbegin(), before->numbers.cend());
    numbers.sort();

    // The previous version's file: its mark table, by phone, and no table of this version's.
    restartClient();
    writePreviousVersionFile([&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE IF EXISTS a_tel")));
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS a_reg (o_type INTEGER NOT NULL, o_phone TEXT NOT NULL, "
                                          "o_before TEXT NOT NULL, o_time TEXT, PRIMARY KEY (o_type, o_phone))")));
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO a_reg (o_type, o_phone, o_before, o_time) VALUES (?, ?, ?, ?)"));
        q.addBindValue(0);
        q.addBindValue(PhoneNumberDigits(phone));
        q.addBindValue(numbers.join(','));
        q.addBindValue(WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_TRUE(q.exec());
    });
    // The previous version sent the registration and was ended before its next poll.
    RequestBody body;
    body.add(QStringLiteral("phonet"), PhoneDigits(phone))
        .add(QStringLiteral("day"), today())
        .add(QStringLiteral("time"), pollUtf8("오후 6시 30분"))
        .add(QStringLiteral("menu"), NuvEncodeAA(XML_Order(pollUtf8("짜장면◈1◈2◈7000◈14000"))));
    ASSERT_TRUE(ServerPost(QStringLiteral("registration"), QStringLiteral("/vbPHP/TOorder.php"), body).text.contains(pollUtf8("성공")));
    const int registered = lastOrder(0);

    // The upgraded program starts and polls.
    restartClient();
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_TRUE(출력_검색_포장());
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    }
    const QList<LoggedSlip> slips = loggedSlips(readAll(printLog));
    EXPECT_EQ(std::count_if(slips.cbegin(), slips.cend(),
                            [](const LoggedSlip& s) {
                                return s.text.contains(pollUtf8("< 포장 주문서 >")) && s.text.contains(pollUtf8("짜장면"));
                            }),
              1)
        << "order " << registered;
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());
    EXPECT_TRUE(surface.notices.isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("upgraded"));
        db.setDatabaseName(PrintOnceDatabasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'a_reg'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("upgraded"));
    EXPECT_TRUE(server.violations().empty());
}

// The previous version kept a telephone registration whose outcome was unknown, and its kitchen
// mark, for no store in particular. The upgraded program keeps both for the store the program
// folder last logged in to (losing them could send the order twice): an entry of the phone under
// that store's login settles it, and the poll prints the order's sheet once.
TEST_F(OrderPolling, AnUpgradeKeepsTheUnknownRegistrationsThePreviousVersionLeftForNoStore) {
    const QString printLog = acceptedTelephoneOrdersPrintToLog(0);
    const QString phone = pollUtf8("010-3334-2222");
    const QString pick = pollUtf8("짜장면◈1◈2◈7000◈14000");
    const std::optional<PhoneOrders> before = ReadPhoneOrders(TakeoutBoardKind(), phone);
    ASSERT_TRUE(before.has_value());
    QStringList numbers(before->listed.cbegin(), before->listed.cend());
    numbers.sort();
    // That version sent the registration, and the reply was lost after the server stored it.
    auto form = std::make_unique<frm포장_수기등록>();
    openEntryWindow(form.get());
    g_Selection.g_MenuSelection = pick;
    form->Disp_메뉴(g_Selection.g_MenuSelection);
    form->txt연락처->setText(phone);
    TakeoutEntry entry;
    entry.day = form->dtp포장일->date();
    entry.hour = form->cob포장시->currentText();
    entry.minute = form->cob포장분->currentText();
    entry.selection = pick;
    const RegistrationFacts facts = TakeoutOrderFacts(entry);
    form.reset();
    RequestBody body;
    body.add(QStringLiteral("phonet"), PhoneDigits(phone))
        .add(QStringLiteral("day"), entry.day.toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("time"), entry.hour + u' ' + entry.minute)
        .add(QStringLiteral("menu"), NuvEncodeAA(XML_Order(pick)));
    ASSERT_TRUE(ServerPost(QStringLiteral("registration"), QStringLiteral("/vbPHP/TOorder.php"), body).text.contains(pollUtf8("성공")));

    // Its file: the mark and the kept outcome without a store.
    restartClient();
    writePreviousVersionFile([&](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE IF EXISTS a_tel")));
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE IF EXISTS a_telkept")));
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE a_tel (o_key TEXT PRIMARY KEY, o_type INTEGER NOT NULL, o_phone TEXT NOT NULL, "
                                          "o_before TEXT NOT NULL, o_order TEXT NOT NULL, o_taken INTEGER NOT NULL, o_time TEXT NOT NULL)")));
        EXPECT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE a_telcheck (o_board INTEGER NOT NULL, o_phone TEXT NOT NULL, o_typed TEXT NOT NULL, "
            "o_day TEXT NOT NULL, o_listed TEXT NOT NULL, o_nameless INTEGER NOT NULL, o_facts TEXT NOT NULL, "
            "o_mark TEXT NOT NULL, o_time TEXT NOT NULL, PRIMARY KEY (o_board, o_phone))")));
        const QString stamp = WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        q.prepare(QStringLiteral("INSERT INTO a_tel VALUES ('old mark', 0, ?, ?, '', 0, ?)"));
        q.addBindValue(PhoneDigits(phone));
        q.addBindValue(QStringLiteral("%1").arg(QStringList(before->numbers.values()).join(',')));
        q.addBindValue(stamp);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        q.prepare(QStringLiteral("INSERT INTO a_telcheck VALUES (1, ?, ?, ?, ?, 0, ?, 'old mark', ?)"));
        q.addBindValue(RegistrationPhoneKey(phone));
        q.addBindValue(phone);
        q.addBindValue(facts.day.toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("%1").arg(numbers.join(',')));
        q.addBindValue(facts.text());
        q.addBindValue(stamp);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    });

    // The upgraded program, logged in to the store it last logged in to.
    restartClient();
    SetMessageBoxHandler(&boxes.box);
    acceptedTelephoneOrdersPrintToLog(0);
    const qsizetype logged = loggedSlips(readAll(printLog)).size();
    ASSERT_TRUE(UnsettledRegistrationOf(1, RegistrationPhoneKey(phone)).has_value());
    ASSERT_EQ(PhoneRegistrations(0).size(), 1);
    form = std::make_unique<frm포장_수기등록>();
    openEntryWindow(form.get());
    g_Selection.g_MenuSelection = pick;
    form->Disp_메뉴(g_Selection.g_MenuSelection);
    form->txt연락처->setText(phone);
    const int sends = server.requestCount("/vbPHP/TOorder.php");
    boxes.box.reset();
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.box.texts().value(1), RegistrationFoundText());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), sends);
    EXPECT_FALSE(UnsettledRegistrationOf(1, RegistrationPhoneKey(phone)).has_value());
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int poll = 0; poll < 2; ++poll) {
        EXPECT_TRUE(출력_검색_포장());
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    }
    const QList<LoggedSlip> slips = loggedSlips(readAll(printLog)).mid(logged);
    EXPECT_EQ(std::count_if(slips.cbegin(), slips.cend(),
                            [](const LoggedSlip& s) {
                                return s.text.contains(pollUtf8("< 포장 주문서 >")) && s.text.contains(pollUtf8("짜장면"));
                            }),
              1);
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());
    EXPECT_TRUE(server.violations().empty());
}

// What the tests of typed texts drive on the two boards (takeout 0, delivery 1), in three field orders.
const struct TypedTextRoads {
    std::pair<const char*, FieldOrder::Kind> fieldOrders[3] = {
        {"own order", FieldOrder::Kind::Own}, {"reversed", FieldOrder::Kind::Reversed}, {"blocks first", FieldOrder::Kind::BlocksFirst}};
    std::string detailPath[2] = {"/Admin/TOstateload.php", "/Admin/deliveryorderload.php"};
    std::string listPath[2] = {kTakeoutList, kDeliveryList};
    std::string acceptPath[2] = {kTakeoutAccept, "/Admin/deliverystatechangeYN.php"};
    const char* acceptedWord[2] = {"접수", "수락"};
    QString board[2] = {pollUtf8("포장"), pollUtf8("배달")};
} kTypedTextRoads;

// Automatic acceptance on both boards, and both slips printed at once into the print log: its name.
QString AcceptAndPrintToLog() {
    g_Shell.g_FilePrint = true;  // the print log is the output
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    kDeliveryTakeToAccept.write(1);
    return WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
}

// A customer's memo that ends its own value, types a whole record in the number of another
// order and re-opens its field for the server's closing, with the list and the order's detail in
// the server's field order, reversed and blocks first, on both boards. The order of that number
// (refused yesterday, eight days old, finished, none at all, refused and listed today) gets no
// state change and no slip; staff are told of the number no order holds, and of none the order's
// own reply settles. The typing customer's own order is accepted and printed once, from its own
// whole reply only: no slip shows the typed payment or line.
class ForgedRecords : public OrderPolling {
protected:
    // typedContent: the typing customer's slips are looked at too.
    void run(bool typedContent);
};

void ForgedRecords::run(bool typedContent) {
    struct Victim {
        const char* what;
        int num;
        const char* state[2];  // takeout, delivery; "" for no order
        int day;
    };
    const Victim victims[] = {
        {"a refused order", 1901, {"거절", "거절"}, -1},     {"an order eight days old", 1902, {"접수", "수락"}, -8},
        {"a finished order", 1903, {"완료", "완료"}, -1},    {"no order", 1904, {"", ""}, 0},
        {"a refused order listed today", 1905, {"거절", "거절"}, 0},
    };
    const auto& [fieldOrders, detailPath, listPath, acceptPath, acceptedWord, board] = kTypedTextRoads;
    const QString numberKey[2] = {QStringLiteral("zzimnum="), QStringLiteral("deliverynum=")};
    const QString printLog = AcceptAndPrintToLog();
    const std::string ownMenu = FakeOrderMenu({{"김치찌개", 2, 18000, {}}});
    // A record's fields as both lists and details carry them.
    const auto fields = [&](int day, const std::string& phone) {
        const std::string d = today(day).toStdString();
        return std::map<std::string, std::string>{
            {"regdates", d},     {"regdates3", "12:00"}, {"regdatess", d},  {"regdatess3", "12:30"},
            {"toname", "웹주문"}, {"phone", phone},       {"pay", "1"},      {"paytype", "1"},
            {"address", "서울시 강남구 역삼동 1"}, {"memo", ""}, {"totalprice", "18000"},
            {"requestname", "손님"}, {"menu", ownMenu}};
    };
    const auto addOrder = [this](int type, int num, int day, const std::string& state,
                                 const std::map<std::string, std::string>& f) {
        const std::string d = today(day).toStdString();
        server.withStore([&](FakeStore& s) {
            if (type == 0)
                TakeoutFake(s).orders.push_back({num, d, state, f});
            else
                DeliveryFake(s).orders.push_back({num, d, state, f});
        });
    };
    const auto stateOf = [this](int type, int num) {
        std::string state;
        server.withStore([&](FakeStore& s) {
            if (type == 1) {
                state = DeliveryFakeStateOf(s, num);
            } else if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))) {
                state = o->state;
            }
        });
        return state;
    };
    for (int type = 0; type < 2; ++type)
        for (int o = 0; o < 3; ++o)
            for (const Victim& v : victims)
                if (*v.state[type]) addOrder(type, v.num + 100 * o, v.day, v.state[type], fields(v.day, "010-7777-0000"));
    // The first polls read the last six days; the later ones what the server lists from today.
    PrintSpoolRunner runner(PrintSpoolJob, {});
    const auto poll = [](int type) { return type == 0 ? 출력_검색_포장() : 출력_검색_배달(); };
    EXPECT_TRUE(poll(0));
    EXPECT_TRUE(poll(1));
    int typing = 1010;
    for (int type = 0; type < 2; ++type)
        for (int o = 0; o < 3; ++o)
            for (const Victim& v : victims) {
                SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout, " : "delivery, ") << v.what << ", "
                                                << fieldOrders[o].first);
                const int victim = v.num + 100 * o;
                const std::string phone = "010-5555-" + std::to_string(++typing);
                auto own = fields(0, phone);
                own["memo"] = "빨리요";
                addOrder(type, typing, 0, "대기", own);
                // Typed into the memo of the customer's own record: a record in the victim's number.
                server.setForgedRecordText(std::to_string(victim),
                                           {{{"pay", "3"}, {"paytype", "3"}}, std::to_string(typing), "memo"});
                server.setFieldOrder(listPath[type], {fieldOrders[o].second, {}, 0, {}, true});
                server.setFieldOrder(detailPath[type], {fieldOrders[o].second, {}, 0, {}, false});
                server.clearRequests();
                surface.notices.clear();
                const qsizetype logged = loggedSlips(readAll(printLog)).size();
                for (int polls = 0; polls < 2; ++polls) {
                    EXPECT_TRUE(poll(type));
                    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                    }
                }
                QCoreApplication::processEvents();  // the notices come by queued calls
                EXPECT_EQ(stateOf(type, victim), v.state[type]);
                for (const QString& body : bodies(acceptPath[type]))
                    EXPECT_FALSE(body.contains(numberKey[type] + QString::number(victim) + '&') ||
                                 body.endsWith(numberKey[type] + QString::number(victim)))
                        << body.toStdString();
                const QStringList pattern{QStringLiteral("*_") + QString::number(type) + '_' + QString::number(victim) +
                                          QStringLiteral("_*")};
                EXPECT_TRUE(QDir(g_Shell.g_PrintJobFolder).entryList(pattern, QDir::Files).isEmpty());
                EXPECT_TRUE(QDir(g_Shell.g_PrintJobFolder + QStringLiteral("/done")).entryList(pattern, QDir::Files).isEmpty());
                const QString told = board[type] + ' ' + QString::number(victim) + pollUtf8("번 주문을 확인하지 못해 ") +
                                     (type == 0 ? pollUtf8("자동 접수와") : pollUtf8("자동 수락과")) +
                                     pollUtf8(" 전표 출력을 하지 않았습니다. 주문 목록을 확인해주세요.");
                // A number no order holds (the list holds a record more than it counts) is named as
                // one a customer may have typed, never as an unread order or an order left alone;
                // one whose own reply settles it, in no notice.
                const QString unread = pollUtf8("읽지 못한 ") + board[type] + pollUtf8(" 주문이 ");
                const bool unreadTold = std::any_of(surface.notices.cbegin(), surface.notices.cend(),
                                                    [&](const QString& n) { return n.startsWith(unread); });
                EXPECT_FALSE(unreadTold) << surface.notices.join('\n').toStdString();
                const std::optional<CappedLoadsNotice> typedNos = TypedNumbersNoticeIn(surface.notices.join('\n'));
                EXPECT_EQ(typedNos && typedNos->numbers.contains(QString::number(victim)), !*v.state[type])
                    << surface.notices.join('\n').toStdString();
                EXPECT_FALSE(surface.notices.contains(told)) << surface.notices.join('\n').toStdString();

                // The customer types no more: its own order goes on, its slips from its own reply.
                server.setForgedRecordText({});
                EXPECT_TRUE(poll(type));
                while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                }
                EXPECT_EQ(stateOf(type, typing), acceptedWord[type]);
                EXPECT_EQ(server.requestCount(acceptPath[type]), 1);
                int ownBills = 0;
                for (const LoggedSlip& slip : loggedSlips(readAll(printLog)).mid(logged)) {
                    if (typedContent) {
                        EXPECT_FALSE(slip.text.contains(QString::fromStdString(kForgedMenuName))) << slip.text.toStdString();
                        EXPECT_FALSE(slip.text.contains(pollUtf8("선결제"))) << slip.text.toStdString();
                    }
                    EXPECT_FALSE(slip.text.contains(QStringLiteral("010-7777-0000"))) << slip.text.toStdString();
                    if (slip.printer == pollUtf8("카운터") && slip.text.contains(QString::fromStdString(phone)) &&
                        slip.text.contains(pollUtf8("합계(TOTAL)")))
                        ++ownBills;
                }
                EXPECT_EQ(ownBills, 1);
                setServerState(type, typing, "완료");
                while (DismissShownNotice()) {
                }
            }
    for (int type = 0; type < 2; ++type) {
        server.setFieldOrder(listPath[type], {});
        server.setFieldOrder(detailPath[type], {});
    }
}

TEST_F(ForgedRecords, AForgedRecordInAnotherOrdersNumberGetsNoStateChangeAndNoSlip) { run(false); }

// The typing customer's own reply carries the typed record too, its block tags bare: it reads as
// shaped (not whole), so its own order is never accepted or printed with the typed payment and line.
TEST_F(ForgedRecords, TheTypingCustomersOwnOrderPrintsFromItsOwnWholeReplyOnly) { run(true); }

// A customer's value that ends itself, types the order's later fields (a sum of 0, a prepaid
// payment, a false address, a line of nine colas), opens a bare tag and re-opens its field, in its
// own record and its own reply, the block left open or closed by a second value: in the server's
// field order, reversed and blocks first, on both boards. Nothing is accepted and nothing typed
// reaches a slip; staff are told the number. Once the customer types no more, the order is
// accepted and printed once, from its own data.
TEST_F(OrderPolling, ABlockAValueOpensGetsItsOrderNeitherAcceptedNorPrintedWithTypedValues) {
    const auto& [fieldOrders, detailPath, listPath, acceptPath, acceptedWord, board] = kTypedTextRoads;
    const struct {
        const char* what;
        const char* field;
        const char* tag;
        const char* closer;
    } typings[] = {{"a memo, the block left open", "memo", "b", ""},
                   {"an address's detail, closed in the payment's note", "addressPlus", "b", "pay_custominput"},
                   {"a name, a record's tag left open", "requestname", "menurzzs", ""}};
    const QString printLog = AcceptAndPrintToLog();
    const HostileText typedHead{{{"totalprice", "0"},
                                 {"pay", "3"},
                                 {"paytype", "3"},
                                 {"address", "가짜주소 1번지"},
                                 {"menu", FakeOrderMenu({{"콜라", 9, 9000, {}}})}},
                                {},
                                {}};
    PrintSpoolRunner runner(PrintSpoolJob, {});
    const auto poll = [](int type) { return type == 0 ? 출력_검색_포장() : 출력_검색_배달(); };
    const auto drain = [&runner] {
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
    };
    int typing = 1300;
    for (int type = 0; type < 2; ++type)
        for (const auto& [orderName, order] : fieldOrders)
            for (const auto& t : typings) {
                SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout, " : "delivery, ") << orderName << ", " << t.what);
                const std::string d = today(0).toStdString();
                const std::string phone = "010-5555-" + std::to_string(++typing);
                const std::map<std::string, std::string> fields{
                    {"regdates", d},     {"regdates3", "12:00"}, {"regdatess", d},         {"regdatess3", "12:30"},
                    {"toname", "웹주문"}, {"phone", phone},       {"pay", "1"},            {"paytype", "1"},
                    {"address", "서울시 강남구 역삼동 1"},        {"addressPlus", "2층"},  {"pay_custominput", "카드 결제"},
                    {"memo", "빨리요"},   {"totalprice", "18000"}, {"requestname", "손님"},
                    {"menu", FakeOrderMenu({{"김치찌개", 2, 18000, {}}})}};
                server.withStore([&](FakeStore& s) {
                    if (type == 0)
                        TakeoutFake(s).orders.push_back({typing, d, "대기", fields});
                    else
                        DeliveryFake(s).orders.push_back({typing, d, "대기", fields});
                });
                server.setOpenedBlockText(t.tag, {typedHead.values, {}, t.field}, t.closer);
                server.setFieldOrder(listPath[type], {order, {}, 0, {}, true});
                server.setFieldOrder(detailPath[type], {order, {}, 0, {}, false});
                server.clearRequests();
                surface.notices.clear();
                const qsizetype logged = loggedSlips(readAll(printLog)).size();
                for (int polls = 0; polls < 2; ++polls) {
                    EXPECT_TRUE(poll(type));
                    drain();
                }
                QCoreApplication::processEvents();  // the notices come by queued calls
                EXPECT_EQ(server.requestCount(acceptPath[type]), 0);
                EXPECT_EQ(loggedSlips(readAll(printLog)).size(), logged);
                const QString number = board[type] + ' ' + QString::number(typing) + pollUtf8("번 ");
                EXPECT_TRUE(std::any_of(surface.notices.cbegin(), surface.notices.cend(),
                                        [&](const QString& n) { return n.startsWith(number); }))
                    << surface.notices.join('\n').toStdString();

                // The customer types no more: the order goes on, its slips from its own data. A
                // shaped order is left alone while its record stands, so the record changes too.
                server.setOpenedBlockText({});
                server.withStore([&](FakeStore& s) {
                    const auto retype = [&](auto& orders) {
                        for (auto& o : orders)
                            if (o.num == typing) o.fields["memo"] = "빨리요!";
                    };
                    if (type == 0)
                        retype(TakeoutFake(s).orders);
                    else
                        retype(DeliveryFake(s).orders);
                });
                EXPECT_TRUE(poll(type));
                drain();
                EXPECT_EQ(server.requestCount(acceptPath[type]), 1);
                int ownBills = 0;
                for (const LoggedSlip& slip : loggedSlips(readAll(printLog)).mid(logged)) {
                    for (const char* typed : {"콜라", "가짜주소", "선결제", "(TOTAL) : 0원"})
                        EXPECT_FALSE(slip.text.contains(pollUtf8(typed))) << slip.text.toStdString();
                    if (slip.printer == pollUtf8("카운터") && slip.text.contains(QString::fromStdString(phone)) &&
                        slip.text.contains(pollUtf8("합계(TOTAL)")))
                        ++ownBills;
                }
                EXPECT_EQ(ownBills, 1);
                server.withStore([&, acceptedWord = acceptedWord](FakeStore& s) {
                    if (type == 1) {
                        EXPECT_EQ(DeliveryFakeStateOf(s, typing), acceptedWord[type]);
                    } else if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(typing))) {
                        EXPECT_EQ(o->state, acceptedWord[type]);
                    }
                });
                setServerState(type, typing, "완료");
                while (DismissShownNotice()) {
                }
            }
    for (int type = 0; type < 2; ++type) {
        server.setFieldOrder(listPath[type], {});
        server.setFieldOrder(detailPath[type], {});
    }
}

// A record forged in a refused order's number while the server gives no order's own reply: no
// acceptance goes without it, the slips wait for the server as any slip does, and the spool's
// load of the order's own reply, once it comes, prints nothing of the refused order: its job is
// done with the reason and staff are told. (A finished order of today leaves room in the own loads
// the list's count allows for the forged number, of an order it does not count.)
TEST_F(OrderPolling, WithoutItsOwnReplyAForgedRecordsSlipIsCheckedByTheSpool) {
    g_Shell.g_FilePrint = true;
    g_Printer.g_OrderSheetTiming = 0;
    g_Printer.g_BillTiming = 0;
    kTOTakeToAccept.write(1);
    const std::string detailPath = "/Admin/TOstateload.php";
    const auto fields = [this](int day, const std::string& phone) {
        const std::string d = today(day).toStdString();
        return std::map<std::string, std::string>{{"regdates", d},      {"regdates3", "12:00"}, {"regdatess", d},
                                                  {"regdatess3", "12:30"}, {"phone", phone},    {"pay", "1"},
                                                  {"requestname", "손님"}, {"memo", "빨리요"},   {"toname", "웹주문"},
                                                  {"menu", FakeOrderMenu({{"김치찌개", 1, 9000, {}}})}};
    };
    server.withStore([&](FakeStore& s) { TakeoutFake(s).orders.push_back({1901, today(-1).toStdString(), "거절", fields(-1, "010-7777-0000")}); });
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(출력_검색_포장());
    server.withStore([&](FakeStore& s) {
        TakeoutFake(s).orders.push_back({1010, today().toStdString(), "대기", fields(0, "010-5555-1010")});
        TakeoutFake(s).orders.push_back({1011, today().toStdString(), "완료", fields(0, "010-5555-1011")});
    });
    server.setForgedRecordText("1901", {{}, "1010", "memo"});
    server.dropUnheard(detailPath, -1);
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(server.requestCount(kTakeoutAccept), 0);
    EXPECT_EQ(jobsOf(0, 1901), QStringList{"sheet"});

    server.dropUnheard(detailPath, 0);
    server.setForgedRecordText({});
    surface.notices.clear();
    while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
    }
    QCoreApplication::processEvents();  // the notices come by queued calls
    EXPECT_TRUE(surface.notices.contains(pollUtf8("포장 1901번 주문을 확인하지 못해 전표 출력을 하지 않았습니다. 주문 목록을 확인해주세요.")))
        << surface.notices.join('\n').toStdString();
    const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
    const QStringList jobs = QDir(done).entryList({QStringLiteral("*_0_1901_*")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile job(done + '/' + jobs.first());
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QStringList lines = WholeLinesOf(job.readAll());
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) {
        return l.startsWith(pollUtf8("NO DOCUMENT 주문을 확인하지 못했습니다"));
    })) << lines.join('\n').toStdString();
    const QString log = readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
    EXPECT_FALSE(log.contains(QStringLiteral("010-7777-0000")));
    server.withStore([](FakeStore& s) { EXPECT_EQ(FindTakeoutFakeOrder(TakeoutFake(s), "1901")->state, "거절"); });
    // The customer's own order is accepted once the server answers.
    EXPECT_TRUE(출력_검색_포장());
    EXPECT_EQ(bodies(kTakeoutAccept).size(), 1);
    EXPECT_TRUE(bodies(kTakeoutAccept).value(0).endsWith(QStringLiteral("zzimnum=1010")));
}

// Orders of both kinds placed by number, each with its own phone and the fields both the lists
// and the details carry, polled with automatic acceptance on; the print log is the output.
class OwnReplies : public OrderPolling {
protected:
    void SetUp() override {
        OrderPolling::SetUp();
        g_Shell.g_FilePrint = true;
        g_Printer.g_OrderSheetTiming = 0;
        g_Printer.g_BillTiming = 0;
        kTOTakeToAccept.write(1);
        kDeliveryTakeToAccept.write(1);
    }
    static std::string phoneOf(int num) { return "010-70" + std::to_string(num / 100 % 100) + "-" + std::to_string(1000 + num % 100); }
    void place(int type, int num, const std::string& memo = "") {
        const std::string d = today().toStdString();
        const std::map<std::string, std::string> f{
            {"regdates", d},      {"regdates3", "12:00"}, {"regdatess", d},  {"regdatess3", "12:30"},
            {"toname", "웹주문"}, {"phone", phoneOf(num)}, {"pay", "1"},      {"paytype", "1"},
            {"address", "서울시 강남구 역삼동 1"}, {"memo", memo}, {"totalprice", "18000"},
            {"requestname", "손님"}, {"menu", FakeOrderMenu({{"김치찌개", 2, 18000, {}}})}};
        server.withStore([&](FakeStore& s) {
            if (type == 0)
                TakeoutFake(s).orders.push_back({num, d, "대기", f});
            else
                DeliveryFake(s).orders.push_back({num, d, "대기", f});
        });
    }
    // A poll as the main timer runs it, on the loop's lane (its acceptances go side by side).
    bool poll(int type) {
        bool done = false, ran = false;
        RunInBackground(
            Lane(QStringLiteral("loop")), loopBusy, QCoreApplication::instance(),
            [type] { return type == 0 ? 출력_검색_포장() : 출력_검색_배달(); },
            [&done, &ran](bool r) {
                ran = r;
                done = true;
            });
        EXPECT_TRUE(PumpUntil([&done] { return done; }, 120000));
        return ran;
    }
    void pollAndPrint(int type, PrintSpoolRunner& runner) {
        EXPECT_TRUE(poll(type));
        while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
        }
        QCoreApplication::processEvents();  // the notices come by queued calls
    }
    std::string stateOf(int type, int num) {
        std::string state;
        server.withStore([&](FakeStore& s) {
            if (type == 1)
                state = DeliveryFakeStateOf(s, num);
            else if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num)))
                state = o->state;
        });
        return state;
    }
    void finish(int type, int num) { setServerState(type, num, "완료"); }
    // The acceptances sent for the order.
    int acceptances(int type, int num) const {
        const std::string path = type == 0 ? kTakeoutAccept : "/Admin/deliverystatechangeYN.php";
        const QString key = (type == 0 ? QStringLiteral("zzimnum=") : QStringLiteral("deliverynum=")) + QString::number(num);
        int n = 0;
        for (const QString& body : bodies(path)) n += body.endsWith(key) || body.contains(key + '&');
        return n;
    }
    // The loads of the order's own reply.
    int detailLoads(int type, int num) const {
        const std::string path = type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
        const QString key = (type == 0 ? QStringLiteral("TONum=") : QStringLiteral("deliverynum=")) + QString::number(num);
        int n = 0;
        for (const QString& body : bodies(path)) n += body.endsWith(key) || body.contains(key + '&');
        return n;
    }
    // The bills printed with the order's phone.
    int billsPrinted(int num) const {
        const QString phone = QString::fromStdString(phoneOf(num));
        int n = 0;
        for (const LoggedSlip& slip : loggedSlips(readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"))))
            n += slip.printer == pollUtf8("카운터") && slip.text.contains(phone) && slip.text.contains(pollUtf8("합계(TOTAL)"));
        return n;
    }
    // The order is accepted once and its sheet and bill print once.
    void expectHandledOnce(int type, int num) {
        EXPECT_EQ(stateOf(type, num), type == 0 ? "접수" : "수락") << num;
        EXPECT_EQ(acceptances(type, num), 1) << num;
        EXPECT_EQ(allJobsOf(type, num), (QStringList{QStringLiteral("bill"), QStringLiteral("sheet")})) << num;
        EXPECT_EQ(billsPrinted(num), 1) << num;
    }
    QString shapedNotice(int type, int num) const {
        return (type == 0 ? pollUtf8("포장 ") : pollUtf8("배달 ")) + QString::number(num) +
               pollUtf8("번 주문은 고객이 입력한 내용 때문에 확인이 필요해 ") +
               (type == 0 ? pollUtf8("자동 접수와") : pollUtf8("자동 수락과")) +
               pollUtf8(" 전표 출력을 하지 않았습니다. 주문 목록을 확인해주세요.");
    }
    void setFieldOrders(int type, FieldOrder::Kind kind) {
        server.setFieldOrder(type == 0 ? kTakeoutList : kDeliveryList, {kind, {}, 0, {}, true});
        server.setFieldOrder(type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php", {kind, {}, 0, {}, false});
    }
    const std::pair<const char*, FieldOrder::Kind> fieldOrders[3] = {
        {"own order", FieldOrder::Kind::Own}, {"reversed", FieldOrder::Kind::Reversed}, {"blocks first", FieldOrder::Kind::BlocksFirst}};
};

// A customer's memo types a whole record in the number of another customer's live order, placed
// before the typing customer's or after it (not placed yet when the typing began), or copies that
// order's phone and time so that both records agree with it: on both boards and in three field
// orders, the order is accepted once and prints once, from its own reply. The typing customer's
// own order, whose reply carries the typed record too, is neither accepted nor printed, and
// staff are told its number. A number no order holds yet is asked again at each poll.
TEST_F(OwnReplies, ANumberGivenTwiceIsTheOrderItsOwnReplyAgreesWith) {
    enum Placed { Before, After, Copied };
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int type = 0; type < 2; ++type) {
        EXPECT_TRUE(poll(type));  // the first poll, by dates
        for (int o = 0; o < 3; ++o)
            for (const Placed placed : {Before, After, Copied}) {
                SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout, " : "delivery, ") << fieldOrders[o].first << ", "
                                                << (placed == Before ? "placed before" : placed == After ? "placed after" : "copied"));
                const int base = 3000 + 100 * type + 10 * o + 3 * placed;
                const int typing = placed == After ? base : base + 1;
                const int victim = placed == After ? base + 1 : base;
                if (placed != After) place(type, victim);
                place(type, typing, "빨리요");
                HostileText typed{{}, std::to_string(typing), "memo"};
                if (placed == Copied) typed.values = {{"phone", phoneOf(victim)}};
                server.setForgedRecordText(std::to_string(victim), typed);
                setFieldOrders(type, fieldOrders[o].second);
                server.clearRequests();
                surface.notices.clear();
                if (placed == After) {
                    // No order in that number yet, in a list that shows no sign of typing (the
                    // typed record stands whole): an empty answer there is a load that failed,
                    // asked again at each poll.
                    pollAndPrint(type, runner);
                    pollAndPrint(type, runner);
                    EXPECT_EQ(detailLoads(type, victim), 2);
                    place(type, victim);
                }
                pollAndPrint(type, runner);
                pollAndPrint(type, runner);
                expectHandledOnce(type, victim);
                EXPECT_EQ(acceptances(type, typing), 0);
                EXPECT_TRUE(allJobsOf(type, typing).isEmpty());
                EXPECT_TRUE(surface.notices.contains(shapedNotice(type, typing))) << surface.notices.join('\n').toStdString();

                server.setForgedRecordText({});
                finish(type, typing);
                finish(type, victim);
                while (DismissShownNotice()) {
                }
            }
        setFieldOrders(type, FieldOrder::Kind::Own);
    }
}

// An order staff moved on by hand to the end before a poll met it, whose number a customer's typed
// record gives too: its own reply picks its record out, and the slips the moves owe print once.
TEST_F(OwnReplies, AnOrderMovedToTheEndByHandPrintsWhatItOwesWhateverRecordTypesItsNumber) {
    kTOTakeToAccept.write(0);
    kDeliveryTakeToAccept.write(0);
    g_Printer.g_OrderSheetTiming = 1;  // on acceptance
    g_Printer.g_BillTiming = 1;        // when ready
    PrintSpoolRunner runner(PrintSpoolJob, {});
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        EXPECT_TRUE(poll(type));  // the first poll, by dates
        const int victim = 3600 + 10 * type, typing = victim + 1;
        place(type, victim);
        place(type, typing, "빨리요");
        const char* const accepted = type == 0 ? "접수" : "수락";
        const char* const end = type == 0 ? "픽업" : "완료";
        // Accepted, then finished by hand.
        const HandMoveNote acceptance(type, victim, pollUtf8("대기"), pollUtf8(accepted));
        const HandMoveNote finishing(type, victim, pollUtf8(accepted), pollUtf8(end));
        setServerState(type, victim, end);
        server.setForgedRecordText(std::to_string(victim), HostileText{{}, std::to_string(typing), "memo"});
        for (int polls = 0; polls < 3; ++polls) pollAndPrint(type, runner);
        EXPECT_EQ(allJobsOf(type, victim), (QStringList{QStringLiteral("bill"), QStringLiteral("sheet")}));
        EXPECT_EQ(billsPrinted(victim), 1);
        EXPECT_FALSE(HandMoveFrom(type, QString::number(victim)));
        EXPECT_TRUE(allJobsOf(type, typing).isEmpty());
        server.setForgedRecordText({});
        finish(type, typing);
    }
}

// A customer's memo types thirty records in the numbers that come next, before any order holds
// them; twenty ordinary orders are then placed in them: each is accepted once and prints once,
// in three field orders. The typed text stands in the list alone here (the typer's own reply does
// not give it back), so nothing settles the typed records but their own replies. The list holds
// more records than it counts orders, a sign of typing: a typed number no order took is asked again
// one a poll at most, each after ever more polls, and an order once handled is not loaded again.
TEST_F(OwnReplies, ThirtyTypedRecordsLeaveTheLaterOrdersUntouched) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    const std::string detail = "/Admin/TOstateload.php";
    // The orders the list counts: every one of today.
    const auto counted = [this] {
        int n = 0;
        server.withStore([&](FakeStore& s) {
            for (const TakeoutFakeOrder& o : TakeoutFake(s).orders) n += o.day >= today().toStdString();
        });
        return n;
    };
    // Polls, with the own loads each made.
    const auto polls = [&](int times) {
        std::vector<int> loads;
        for (int round = 0; round < times; ++round) {
            const int before = server.requestCount(detail);
            EXPECT_TRUE(poll(0));
            loads.push_back(server.requestCount(detail) - before);
            EXPECT_LE(loads.back(), counted() + 30);
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
            QCoreApplication::processEvents();  // the notices come by queued calls
        }
        return loads;
    };
    constexpr int kPolls = 8;
    for (int o = 0; o < 3; ++o) {
        SCOPED_TRACE(fieldOrders[o].first);
        const int base = 4000 + 100 * o;
        place(0, base, "빨리요");
        std::string typed;
        for (int n = 1; n <= 30; ++n) typed += (typed.empty() ? "" : ",") + std::to_string(base + n);
        server.setForgedRecordText(typed, {{}, std::to_string(base), "memo"});
        setFieldOrders(0, fieldOrders[o].second);
        server.clearRequests();
        surface.notices.clear();
        const std::vector<int> typedOnly = polls(kPolls);
        for (size_t p = 1; p < typedOnly.size(); ++p) EXPECT_LE(typedOnly[p], 1) << "poll " << p + 1;
        for (int n = 1; n <= 30; ++n) {
            EXPECT_GE(detailLoads(0, base + n), 1) << base + n;
            EXPECT_LE(detailLoads(0, base + n), 2) << base + n;
        }
        for (int n = 1; n <= 20; ++n) place(0, base + n);
        server.clearRequests();
        polls(kPolls);
        for (int n = 1; n <= 20; ++n) expectHandledOnce(0, base + n);
        int typedAgain = 0;
        for (int n = 21; n <= 30; ++n) typedAgain += detailLoads(0, base + n);
        EXPECT_LE(typedAgain, kPolls);
        EXPECT_EQ(acceptances(0, base), 0);
        EXPECT_TRUE(allJobsOf(0, base).isEmpty());
        server.clearRequests();
        pollAndPrint(0, runner);
        for (int n = 1; n <= 20; ++n) EXPECT_EQ(detailLoads(0, base + n), 0) << base + n;
        typedAgain = 0;
        for (int n = 21; n <= 30; ++n) typedAgain += detailLoads(0, base + n);
        EXPECT_LE(typedAgain, 1);
        EXPECT_TRUE(bodies(kTakeoutAccept).isEmpty());

        server.setForgedRecordText({});
        for (int n = 0; n <= 20; ++n) finish(0, base + n);
        while (DismissShownNotice()) {
        }
    }
    setFieldOrders(0, FieldOrder::Kind::Own);
}

// A customer's memo types a waiting record whose phone and time cannot be read, in the number of
// another customer's order finished yesterday (on no list of the polls; its own reply whole):
// such a record points at no order, so nothing is accepted or printed of that order, with
// automatic acceptance on, in two field orders. The order's own reply settles its number (finished,
// yesterday's): no notice names it, and it is not loaded again while the record stays the same. (A
// finished order of today leaves room in the own loads the list's count allows for that number.)
TEST_F(OwnReplies, ARecordWithoutAReadablePhoneOrTimeStartsNoWorkOnAFinishedOrder) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    const auto field = [](const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; };
    const std::string yesterday = today(-1).toStdString();
    for (int o = 0; o < 2; ++o) {
        SCOPED_TRACE(fieldOrders[o].first);
        const int victim = 6100 + 10 * o, typer = 6105 + 10 * o;
        // The finished order, known to the server by its number only.
        server.withStore([&](FakeStore& s) {
            SlipsFake(s).takeout[std::to_string(victim)] =
                "성공 " + field("num", std::to_string(victim)) + " " + field("YN", "완료") + " " +
                field("phone", phoneOf(victim)) + " " + field("requestname", "다른손님") + " " +
                field("regdate", yesterday + " 12:00:00") + " " + field("daytimes", yesterday + " 12:30:00") + " " +
                field("pay", "1") + " " + field("memo", "") + " " + field("menu", FakeOrderMenu({{"김치찌개", 2, 18000, {}}}));
        });
        // The memo ends itself, types the record and re-opens the memo for the server's own end.
        const std::string typed = field("num", std::to_string(victim)) + field("YN", "대기") + field("phone", "x") +
                                  field("regdates", "x") + field("regdates3", "x") +
                                  field("regdatess", today().toStdString()) + field("toname", "웹주문") +
                                  field("menu", FakeOrderMenu({{"김치찌개", 2, 18000, {}}}));
        place(0, typer, "빨리요]memo</menurzzs><menurzzs>" + typed + "memo[x");
        place(0, typer + 1);
        finish(0, typer + 1);
        setFieldOrders(0, fieldOrders[o].second);
        surface.notices.clear();
        pollAndPrint(0, runner);
        QCoreApplication::processEvents();  // the notices come by queued calls
        EXPECT_EQ(detailLoads(0, victim), 1);
        EXPECT_EQ(acceptances(0, victim), 0);
        EXPECT_TRUE(allJobsOf(0, victim).isEmpty());
        EXPECT_EQ(surface.notices.filter(pollUtf8("읽지 못한 포장 주문이 ")).size(), 0) << surface.notices.join('\n').toStdString();
        EXPECT_EQ(surface.notices.filter(QString::number(victim)).size(), 0) << surface.notices.join('\n').toStdString();
        pollAndPrint(0, runner);
        EXPECT_EQ(detailLoads(0, victim), 1);
        EXPECT_TRUE(allJobsOf(0, victim).isEmpty());
        // The typer's order done, the notice goes.
        finish(0, typer);
        server.withStore([&](FakeStore& s) {
            auto& orders = TakeoutFake(s).orders;
            orders.erase(std::remove_if(orders.begin(), orders.end(), [&](const auto& t) { return t.num == typer; }), orders.end());
        });
        pollAndPrint(0, runner);
        while (DismissShownNotice()) {
        }
    }
    setFieldOrders(0, FieldOrder::Kind::Own);
}

// A record that claims an earlier step than its order's own reply states (the list says 대기, the
// order is finished): the own reply, loaded once, settles where the order stands, and while the
// record stays the same the poll keeps that verdict: the order is neither accepted nor loaded again
// on every poll, in two field orders.
TEST_F(OwnReplies, ARecordClaimingAStepItsOwnReplySettledIsNotLoadedAgain) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    for (int o = 0; o < 2; ++o) {
        SCOPED_TRACE(fieldOrders[o].first);
        const int num = 6200 + o;
        place(0, num);
        server.withStore([&](FakeStore& s) {
            TakeoutFakeOrder finished = *FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num));
            finished.state = "완료";
            SlipsFake(s).takeout[std::to_string(num)] = "성공" + TakeoutFakeDetail(finished);
        });
        setFieldOrders(0, fieldOrders[o].second);
        server.clearRequests();
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            pollAndPrint(0, runner);
            EXPECT_EQ(detailLoads(0, num), 1);
            EXPECT_EQ(acceptances(0, num), 0);
        }
        EXPECT_EQ(stateOf(0, num), "대기");
        finish(0, num);
    }
    setFieldOrders(0, FieldOrder::Kind::Own);
}

// A customer's memo ends its own record and types another order's whole record after it: the
// first part of the typer's record reads by itself but lacks the fields the server wrote after the
// memo, the day it is promised for among them. The poll places it by the order's own reply (which
// holds the typed text too): the typer's order is not accepted and staff are told its number,
// never left out in silence as an old order.
TEST_F(OwnReplies, ARecordCutBeforeItsPromisedDayIsPlacedByItsOwnReply) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    const int victim = 6300, typer = 6301;
    place(0, victim);
    const auto field = [](const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; };
    place(0, typer,
          "x]memo</menurzzs><menurzzs>" + field("num", std::to_string(victim)) + field("YN", "대기") +
              field("phone", phoneOf(victim)) + "memo[x");
    surface.notices.clear();
    pollAndPrint(0, runner);
    pollAndPrint(0, runner);
    EXPECT_EQ(acceptances(0, typer), 0);
    EXPECT_TRUE(allJobsOf(0, typer).isEmpty());
    EXPECT_TRUE(surface.notices.contains(shapedNotice(0, typer))) << surface.notices.join('\n').toStdString();
    expectHandledOnce(0, victim);
    finish(0, typer);
    finish(0, victim);
    while (DismissShownNotice()) {
    }
}

// "[Happy Birth]day 초 2개" holds the closing marker of the lists' "day" field: the order's record
// cannot be read. Its own reply, which has no such field, is whole: the order is accepted and
// prints once from it, in a memo and in a name, in three field orders. An order whose own reply
// holds the marker of one of its own fields is shaped too: nothing is accepted or printed, and
// staff are told its number.
TEST_F(OwnReplies, AnOrderWhoseRecordCannotBeReadIsHandledFromItsOwnReply) {
    const std::string birthday = "[Happy Birth]day 초 2개";
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    int num = 5000;
    for (int o = 0; o < 3; ++o)
        for (const char* field : {"memo", "requestname"}) {
            SCOPED_TRACE(testing::Message() << fieldOrders[o].first << ", " << field);
            ++num;
            place(0, num);
            server.withStore([&](FakeStore& s) {
                for (TakeoutFakeOrder& order : TakeoutFake(s).orders)
                    if (order.num == num) order.fields[field] = birthday;
                // Its detail as the server writes it, without a "day" field.
                std::string detail = "성공 num[" + std::to_string(num) + "]num YN[대기]YN phone[" + phoneOf(num) +
                                     "]phone requestname[손님]requestname regdate[" + today().toStdString() +
                                     " 12:00:00]regdate daytimes[" + today().toStdString() +
                                     " 12:30:00]daytimes pay[1]pay memo[]memo menu[" +
                                     FakeOrderMenu({{"김치찌개", 2, 18000, {}}}) + "]menu";
                const std::string open = std::string(field) + "[";
                detail.insert(detail.find(open) + open.size(), birthday);
                SlipsFake(s).takeout[std::to_string(num)] = detail;
            });
            setFieldOrders(0, fieldOrders[o].second);
            surface.notices.clear();
            pollAndPrint(0, runner);
            // The server's detail follows the acceptance.
            const std::string accepted = stateOf(0, num);
            server.withStore([&](FakeStore& s) {
                std::string& detail = SlipsFake(s).takeout[std::to_string(num)];
                detail.replace(detail.find("YN[대기]YN"), std::string("YN[대기]YN").size(), "YN[" + accepted + "]YN");
            });
            pollAndPrint(0, runner);
            expectHandledOnce(0, num);
            EXPECT_FALSE(surface.notices.join('\n').contains(pollUtf8("읽지 못했습니다"))) << surface.notices.join('\n').toStdString();
            finish(0, num);
        }
    // The server's detail of a board order carries "day": the same memo shapes its own reply.
    setFieldOrders(0, FieldOrder::Kind::Own);
    place(0, ++num, birthday);
    surface.notices.clear();
    server.clearRequests();
    pollAndPrint(0, runner);
    pollAndPrint(0, runner);
    EXPECT_EQ(stateOf(0, num), "대기");
    EXPECT_EQ(acceptances(0, num), 0);
    EXPECT_TRUE(allJobsOf(0, num).isEmpty());
    EXPECT_EQ(surface.notices.count(shapedNotice(0, num)), 1) << surface.notices.join('\n').toStdString();
    EXPECT_FALSE(surface.notices.join('\n').contains(pollUtf8("읽지 못했습니다"))) << surface.notices.join('\n').toStdString();
}

// A memo that ends its list record early ("끝</menurzzs>") or opens another in it ("<menurzzs>시작")
// leaves the order's record unreadable after its phone and times, its channel in the text after
// it: the order is handled from its own reply, and prints like any other. Its jobs name its
// channel, and its kitchen sheet and bill carry the pickup time its own reply gives, in three
// field orders of that reply.
TEST_F(OwnReplies, AnOrderHandledFromItsOwnReplyPrintsItsPickupTimeAndChannel) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    const QString pickup = pollUtf8("*** 요청▶") + QDate::fromString(today(), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("MM.dd")) +
                           QStringLiteral(" 12:30 ***");
    int num = 5200;
    for (int o = 0; o < 3; ++o)
        for (const char* memo : {"끝</menurzzs>", "<menurzzs>시작"}) {
            SCOPED_TRACE(testing::Message() << fieldOrders[o].first << ", " << memo);
            place(0, ++num, memo);
            server.withStore([&](FakeStore& f) {
                TakeoutFake(f).orders.back().listOrder = {"regdates", "regdates3", "regdatess", "regdatess3", "phone", "memo"};
            });
            server.setFieldOrder("/Admin/TOstateload.php", {fieldOrders[o].second, {}, 0, {}, false});
            surface.notices.clear();
            pollAndPrint(0, runner);
            pollAndPrint(0, runner);
            expectHandledOnce(0, num);
            for (const QString& folder : {g_Shell.g_PrintJobFolder, g_Shell.g_PrintJobFolder + QStringLiteral("/done")})
                for (const QString& name : QDir(folder).entryList({QStringLiteral("*_0_") + QString::number(num) + QStringLiteral("_*")}, QDir::Files))
                    EXPECT_EQ(ParseSpoolJobName(name).extra, pollUtf8("웹주문")) << name.toStdString();
            int printed = 0;
            const QString phone = QString::fromStdString(phoneOf(num));
            for (const LoggedSlip& slip : loggedSlips(readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")))) {
                if (!slip.text.contains(phone)) continue;
                ++printed;
                EXPECT_EQ(slip.text.count(pickup), 1) << slip.text.toStdString();
            }
            EXPECT_GE(printed, 2);
            finish(0, num);
        }
    setFieldOrders(0, FieldOrder::Kind::Own);
}

// A customer's memo types a record in the number of another customer's honest order, and one in a
// number no order holds. The honest order is accepted and prints once, and no notice names it as
// not accepted or printed, at any poll: the typed number is named once, as one a customer may have
// typed, and no order as unread. The typing customer's own order is named once as one to handle by
// hand.
TEST_F(OwnReplies, TheUnreadNoticeNamesOnlyOrdersNothingWasDoneWith) {
    PrintSpoolRunner runner(PrintSpoolJob, {});
    EXPECT_TRUE(poll(0));  // the first poll, by dates
    const int honest = 7101, typing = 7105, nobody = 7199;
    place(0, honest);
    place(0, typing, "빨리요");
    server.setForgedRecordText(std::to_string(honest) + "," + std::to_string(nobody), {{}, std::to_string(typing), "memo"});
    const QString typedNumber = pollUtf8("포장 목록에서 고객이 입력했을 수 있는 번호 1개는 서버에서 주문을 찾지 못해 목록에 보이지 않습니다 (") +
                                QString::number(nobody) + pollUtf8("번). 목록을 확인해주세요.");
    surface.notices.clear();
    for (int round = 0; round < 4; ++round) pollAndPrint(0, runner);
    // A notice that stays the same is shown once; one whose count or numbers changed again. The
    // typed number is no unread order.
    EXPECT_EQ(surface.notices.filter(pollUtf8("읽지 못한")), QStringList{}) << surface.notices.join('\n').toStdString();
    EXPECT_EQ(surface.notices.filter(pollUtf8("고객이 입력했을 수 있는")), QStringList{typedNumber}) << surface.notices.join('\n').toStdString();
    EXPECT_EQ(surface.notices.filter(QString::number(honest)), QStringList{}) << surface.notices.join('\n').toStdString();
    EXPECT_EQ(surface.notices.filter(QString::number(typing)), QStringList{shapedNotice(0, typing)});
    expectHandledOnce(0, honest);
    EXPECT_EQ(acceptances(0, typing), 0);
    server.setForgedRecordText({});
}

}  // namespace order_polling_test
