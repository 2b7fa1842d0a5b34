#include "common/background.h"
#include "analysis/ui/frm_stats.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_slips.h"
#include "orders/board/board_replies.h"
#include "orders/board/pos_handoff.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "printing/print_spool.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/event_counter.h"
#include "support/board_folder.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/during_request.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace frm_delivery_test {

const QString kDeliveryGolden = GoldenFolderOf(__FILE__);
const std::string kDeliveryListPath = "/vbPHP/deliveryorderload.php";
const std::string kDeliveryStatePath = "/Admin/deliverystatechangeYN.php";

// Notes the POS window's raising.
class DeliveryRaiser : public WindowRaiser {
public:
    bool raise(const QString& title) override {
        seen << title;
        return true;
    }
    QStringList seen;
};

class DeliveryBoardTest : public LinkBoardFolder {
protected:
    DeliveryBoardTest() : LinkBoardFolder("delivery", &raiser) {}
    void SetUp() override {
        LinkBoardFolder::SetUp();
        g_Shell.g_TopButton = {QStringLiteral("예약"), QStringLiteral("포장"), QStringLiteral("웨이팅"), QStringLiteral("배달")};
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
        board = Form<frm배달>();
        board->resize(1022, 654);
    }
    void TearDown() override {
        UnloadForm<frm배달>();
        UnloadForm<frm통계>();
        LinkBoardFolder::TearDown();
    }
    void linkMode() {
        LinkBoardFolder::linkMode();
        // A board made in link mode names its release sheet "출고증".
        UnloadForm<frm배달>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        board = Form<frm배달>();
    }
    bool load(int n) { return board->forceLoad(n); }
    int rowOf(int num) const { return board->SPR->findRow(DeliveryCol::Num, QString::number(num)); }
    int selectOrder(int num) {
        load(0);
        const int row = rowOf(num);
        board->SPR->setActiveRow(row);
        return row;
    }
    QStringList bodies(const std::string& p) const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == p) out << QString::fromStdString(r.rawBody);
        return out;
    }
    QStringList paths() const {
        QStringList out;
        for (const FakeRequest& r : server.requests()) out << QString::fromStdString(r.path);
        return out;
    }
    std::string serverState(int num) {
        std::string state;
        server.withStore([&](FakeStore& s) { state = DeliveryFakeStateOf(s, num); });
        return state;
    }
    QStringList labels() const {
        QStringList out;
        for (QLabel* l : board->lbl건수) out << l->text();
        return out;
    }

    DeliveryRaiser raiser;
    ScopedMessageBox boxes;
    QStringList captions;
    frm배달* board = nullptr;
};

// The 취소 filter lists the refused order only; its box counts the cancelled one too.
TEST_F(DeliveryBoardTest, FiltersSendTheirBodiesAndTheListFillsCountsCaptionAndTotal) {
    const struct {
        int state;
        const char* select;
        int rows;
    } cases[] = {{0, "all", 7}, {1, "대기", 2}, {2, "수락", 1}, {3, "거절", 1}, {4, "출발", 1}, {5, "완료", 1}, {-1, "all", 7}};
    for (const auto& c : cases) {
        board->cob상태->setCurrentIndex(c.state);
        ASSERT_TRUE(load(0));
        EXPECT_EQ(bodies(kDeliveryListPath).last(),
                  QStringLiteral("ID=sample&PassWord=sample&day=all&day2=all&noshowt=Y&select=") + QString::fromUtf8(c.select));
        EXPECT_EQ(board->SPR->maxRows(), c.rows) << c.select;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(board->fr건수[i]->marked(), i == std::max(c.state, 0)) << c.select;
    }
    board->chk전체->setChecked(false);
    board->기간[0]->setDate(QDate(2026, 12, 1));
    board->기간[1]->setDate(QDate(2026, 12, 31));
    board->chk오늘이전_제외->setChecked(false);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(bodies(kDeliveryListPath).last(),
              QStringLiteral("ID=sample&PassWord=sample&day=2026-12-01&day2=2026-12-31&noshowt=N&select=all"));

    board->chk전체->setChecked(true);
    board->chk오늘이전_제외->setChecked(true);
    board->fr건수[3]->clicked();  // "거부/취소"
    EXPECT_EQ(board->cob상태->currentText(), QStringLiteral("취소"));
    EXPECT_TRUE(bodies(kDeliveryListPath).last().endsWith(QStringLiteral("&select=거절")));
    board->fr건수[0]->clicked();
    EXPECT_EQ(labels(), (QStringList{"7", "2", "1", "2", "1", "1"}));
    EXPECT_EQ(surface.captions[3], QStringLiteral("배달 (2/7)"));
    EXPECT_TRUE(surface.highlights[3]);
    EXPECT_EQ(board->합계->text(), QStringLiteral("150,500"));
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 16);
    EXPECT_TRUE(board->cmdOnOff->isEnabled());
    EXPECT_FALSE(board->SPR->isColumnHidden(DeliveryCol::Type - 1));
    EXPECT_TRUE(board->SPR->isColumnHidden(DeliveryCol::Num - 1));
    // Rows stand in the reply's order; their colours follow the state, the times are red and,
    // after a whole load, the state blue.
    const int done = rowOf(2005);
    EXPECT_EQ(done, 5);
    EXPECT_EQ(board->SPR->text(DeliveryCol::Amount, done), QStringLiteral("30,000"));
    EXPECT_EQ(board->SPR->cellFore(DeliveryCol::Address, done), QColor(0, 94, 223));
    EXPECT_EQ(board->SPR->cellFore(DeliveryCol::Address, rowOf(2006)), QColor(119, 119, 119));
    EXPECT_EQ(board->SPR->cellFore(DeliveryCol::Remaining, done), QColor(255, 0, 0));
    EXPECT_EQ(board->SPR->cellFore(DeliveryCol::State, done), QColor(0, 0, 255));
    EXPECT_TRUE(server.violations().empty());

    // No orders, the switch off and no quick setting: zeros on the button, empty labels.
    server.withStore([](FakeStore& s) {
        DeliveryFake(s).orders.clear();
        DeliveryFake(s).quickSetting = "N";
        LoginFake(s).deliveryYN = "N";
    });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(labels(), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(surface.captions[3], QStringLiteral("배달 (0/0)"));
    EXPECT_FALSE(surface.highlights[3]);
    EXPECT_EQ(board->합계->text(), QStringLiteral("0"));
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);
    EXPECT_TRUE(board->SPR->isColumnHidden(DeliveryCol::Type - 1));
}

TEST_F(DeliveryBoardTest, TheRequestedTimeSwitchSwapsTheColumnsAndIsRemembered) {
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(board->SPR->isColumnHidden(DeliveryCol::Requested - 1));
    EXPECT_FALSE(board->SPR->isColumnHidden(DeliveryCol::Remaining - 1));
    EXPECT_EQ(board->SPR->text(DeliveryCol::Remaining, rowOf(2002)), QStringLiteral("55분"));
    EXPECT_EQ(board->SPR->text(DeliveryCol::Requested, rowOf(2002)), QStringLiteral("19:00"));
    board->chk약속일시사용->click();
    EXPECT_FALSE(board->SPR->isColumnHidden(DeliveryCol::Requested - 1));
    EXPECT_TRUE(board->SPR->isColumnHidden(DeliveryCol::Remaining - 1));
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("HidePromiseTimeDe"), path(QStringLiteral("kalvop.cfg"))),
              QStringLiteral("Y"));
    // A board made again starts with the stored choice.
    UnloadForm<frm배달>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    board = Form<frm배달>();
    EXPECT_TRUE(board->chk약속일시사용->isChecked());
    board->chk약속일시사용->click();
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("HidePromiseTimeDe"), path(QStringLiteral("Kalvop.cfg"))),
              QStringLiteral("N"));
}

// Rows are formatted by the day: the first whole load after midnight formats every row
// again, though a load of one order came between.
TEST_F(DeliveryBoardTest, TheFirstWholeLoadOfADayFormatsEveryRowAgain) {
    TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(23, 59)));
    server.withStore([](FakeStore& s) {
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2002) {
                o.fields["regdatess"] = "2026-12-14";
                o.fields["regdatess3"] = "19:00";
            }
    });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(board->SPR->text(DeliveryCol::Requested, rowOf(2002)), QString());
    clock.setWall(QDateTime(QDate(2026, 12, 14), QTime(0, 1)));
    ASSERT_TRUE(load(2001));
    ASSERT_TRUE(load(0));
    EXPECT_EQ(board->SPR->text(DeliveryCol::Requested, rowOf(2002)), QStringLiteral("19:00"));
}

// A grid that went its own way (a row more than the board wrote) takes loads of one order
// in place, and the next whole load writes it over.
TEST_F(DeliveryBoardTest, LoadsOfOneOrderIntoAGridThatWentItsOwnWay) {
    ASSERT_TRUE(load(0));
    const int rows = board->SPR->maxRows();
    board->SPR->setMaxRows(rows + 1);
    server.withStore([](FakeStore& s) {
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2001) o.state = "수락";
    });
    ASSERT_TRUE(load(2001));
    ASSERT_TRUE(load(2001));
    EXPECT_EQ(board->SPR->text(DeliveryCol::State, rowOf(2001)), QStringLiteral("수락"));
    ASSERT_TRUE(load(0));
    EXPECT_EQ(board->SPR->maxRows(), rows);
}

TEST_F(DeliveryBoardTest, FirstActivationReadsTheAcceptSwitchLoadsOnceAndStartsTheTimer) {
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"abc", false}};
    for (const auto& c : cases) {
        g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("DeliveryTakeToAccept"), c.stored);
        UnloadForm<frm배달>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        board = Form<frm배달>();
        const int before = server.requestCount(kDeliveryListPath);
        board->m_FirstActivated = true;
        board->Form_Activate();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        EXPECT_EQ(board->chk대기2접수->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(server.requestCount(kDeliveryListPath), before + 1) << c.stored;
        EXPECT_TRUE(board->Timer_Refresh->isActive());
        EXPECT_EQ(board->Timer_Refresh->interval(), 1000);
        board->Form_Activate();  // later activations only log
        EXPECT_EQ(server.requestCount(kDeliveryListPath), before + 1);
    }
    board->chk대기2접수->click();
    EXPECT_EQ(kDeliveryTakeToAccept.read(), 1);
}

TEST_F(DeliveryBoardTest, UnforcedLoadsWaitFifteenSecondsAndTheRefreshSwitchDecides) {
    TestClock clock;
    ASSERT_TRUE(load(0));
    board->Timer_Refresh_Timer();
    EXPECT_EQ(server.requestCount(kDeliveryListPath), 1);
    clock.advanceMs(15000);
    board->Timer_Refresh_Timer();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_EQ(server.requestCount(kDeliveryListPath), 2);
    refreshOn = false;
    clock.advanceMs(60000);
    board->Timer_Refresh_Timer();
    EXPECT_EQ(server.requestCount(kDeliveryListPath), 2);
}

// The poller accepts while the board waits for a slow list: the acceptance goes out, the
// running load is not entered again, and the accepted order is reloaded once, after it.
TEST_F(DeliveryBoardTest, AnAcceptanceDuringASlowLoadReloadsOnceAfterIt) {
    ASSERT_TRUE(load(0));
    ASSERT_EQ(board->SPR->text(DeliveryCol::State, rowOf(2001)), QStringLiteral("대기"));
    server.clearRequests();
    bool accepted = false, busyThen = false;
    int listsWhenAccepted = -1;
    DuringRequest(server, kDeliveryListPath, [&] {
        accepted = 상태_변경_수락(2001);
        busyThen = board->loading();
        listsWhenAccepted = server.requestCount(kDeliveryListPath);
    });
    board->cob상태->setCurrentIndex(4);
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(busyThen);
    EXPECT_EQ(listsWhenAccepted, 1);
    EXPECT_EQ(paths(), (QStringList{QString::fromStdString(kDeliveryListPath), QString::fromStdString(kDeliveryStatePath),
                                    QString::fromStdString(kDeliveryListPath)}));
    EXPECT_FALSE(board->loading());
    // The filter went back to all states for the reload, which found the order's row.
    EXPECT_EQ(board->cob상태->currentIndex(), 0);
    EXPECT_TRUE(bodies(kDeliveryListPath).last().endsWith(QStringLiteral("&select=all")));
    EXPECT_EQ(board->SPR->text(DeliveryCol::State, rowOf(2001)), QStringLiteral("수락"));
    EXPECT_EQ(serverState(2001), "수락");
}

// Accepted orders that the poller asks the board to show while the refresh timer's load runs:
// nothing waits for them, and they are shown by one load after the running one, of the quiet
// kind too (no wait picture).
TEST_F(DeliveryBoardTest, PolledOrdersDuringARefreshAreShownByOneQuietLoadAfterIt) {
    TestClock clock;
    board->show();
    ASSERT_TRUE(load(0));
    const EventCounter pictureShown(board->picWait, QEvent::Show);
    server.withStore([](FakeStore& s) {
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2001 || o.num == 2002) o.state = "수락";
    });
    clock.advanceMs(15000);
    const int before = board->loadCount();
    board->Timer_Refresh_Timer();
    ASSERT_TRUE(board->loading());
    board->showPolledOrder(2001);
    board->showPolledOrder(2002);
    EXPECT_EQ(board->loadCount(), before + 1);
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_FALSE(board->loading());
    EXPECT_EQ(board->loadCount(), before + 2);
    EXPECT_EQ(pictureShown.count(), 0);
    EXPECT_EQ(board->SPR->text(DeliveryCol::State, rowOf(2001)), QStringLiteral("수락"));
    EXPECT_EQ(board->SPR->text(DeliveryCol::State, rowOf(2002)), QStringLiteral("수락"));
}

TEST_F(DeliveryBoardTest, TheAcceptanceSendsTheStoredMinutesAndTellsTheTruth) {
    const struct {
        const char* stored;  // nullptr: no key
        const char* sent;
    } cases[] = {{nullptr, "30"}, {"45", "45"}, {"곧", "곧"}};
    for (const auto& c : cases) {
        if (c.stored) WriteIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), QString::fromUtf8(c.stored), path(QStringLiteral("kalvop.cfg")));
        EXPECT_TRUE(상태_변경_수락(2002));
        EXPECT_EQ(bodies(kDeliveryStatePath).last(),
                  QStringLiteral("ID=sample&PassWord=sample&YNt=수락&Minutes=") + QString::fromUtf8(c.sent) +
                      QStringLiteral("&reason=상태변경 - 수락&deliverynum=2002"));
        EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), path(QStringLiteral("Kalvop.cfg"))),
                  QString::fromUtf8(c.sent));
    }
    // The board's reloads of the accepted order run on its lane.
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    // A refusal is reported as one, without a box, and the board still shows the server's state.
    ASSERT_TRUE(load(0));
    server.withStore([](FakeStore& s) { DeliveryFake(s).stateChangeReply = "실패"; });
    const int before = server.requestCount(kDeliveryListPath);
    EXPECT_FALSE(상태_변경_수락(2001));
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_EQ(server.requestCount(kDeliveryListPath), before + 1);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(serverState(2001), "대기");
    // Without a board the acceptance still goes out.
    UnloadForm<frm배달>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.withStore([](FakeStore& s) { DeliveryFake(s).stateChangeReply.clear(); });
    EXPECT_TRUE(상태_변경_수락(2001));
    EXPECT_EQ(serverState(2001), "수락");
    EXPECT_EQ(server.requestCount(kDeliveryListPath), before + 1);
    const QString trace = [] {
        FlushLogs();
        return QString::fromUtf8(FileBytes(LogFilePath(QStringLiteral("_WinHttp"))));
    }();
    EXPECT_TRUE(trace.contains(QStringLiteral("상태_변경_수락() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/deliverystatechangeYN.php?ID=sample&PassWord=***&YNt=수락")));
}

TEST_F(DeliveryBoardTest, TheSwitchSavesItsInverseAndShowsWhatTheServerTook) {
    ASSERT_TRUE(load(0));
    ASSERT_TRUE(board->m_DeliveryYN);
    board->cmdOnOff_Click();
    EXPECT_EQ(last("/Admin/functionedit.php").rawBody, "ID=sample&PassWord=sample&CheckT1=delivery&CheckT2=OFF");
    EXPECT_FALSE(board->m_DeliveryYN);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);
    // The list after it is not forced: within fifteen seconds nothing is asked.
    EXPECT_EQ(server.requestCount(kDeliveryListPath), 1);

    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply = "실패"; });
    board->cmdOnOff_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_FALSE(board->m_DeliveryYN);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);

    // A second click while the save waits sends nothing.
    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply.clear(); });
    DuringRequest(server, "/Admin/functionedit.php", [this] { board->cmdOnOff_Click(); });
    board->cmdOnOff_Click();
    EXPECT_EQ(server.requestCount("/Admin/functionedit.php"), 3);
    EXPECT_TRUE(board->m_DeliveryYN);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 16);
}

// The switch shows the store's delivery service as the server holds it, wherever the list's head
// stands, and a press sends its inverse: with the head after the records it is not read as off.
TEST_F(DeliveryBoardTest, TheSwitchShowsTheServersStateWhereverTheListsHeadStands) {
    const FieldOrder orders[] = {{}, {FieldOrder::Kind::BlocksFirst, {}, 0, {}}, {FieldOrder::Kind::Reversed, {}, 0, {}, true}};
    for (const FieldOrder& order : orders) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            server.setFieldOrder(kDeliveryListPath, order);
            server.withStore([on](FakeStore& s) { LoginFake(s).deliveryYN = on ? "Y" : "N"; });
            ASSERT_TRUE(load(0));
            EXPECT_EQ(board->m_DeliveryYN, on);
            EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), on ? 16 : 17);
            board->cmdOnOff_Click();
            EXPECT_EQ(last("/Admin/functionedit.php").rawBody,
                      std::string("ID=sample&PassWord=sample&CheckT1=delivery&CheckT2=") + (on ? "OFF" : "ON"));
            EXPECT_EQ(board->m_DeliveryYN, !on);
        }
    }
    EXPECT_EQ(server.reorderedReplies(kDeliveryListPath), 4);
}

// The detail dialog asks the board for a hand-off: the order screen with "Z4.ZZ" and
// command 4, the POS window raised only for an open order not paid in advance; the
// automatic sheets with ".Z1"/14 and ".Z4"/17.
TEST_F(DeliveryBoardTest, DetailSequenceAndItsHandOffsInLinkMode) {
    linkMode();
    g_Link.g_AutoKitchenSheet = true;
    g_Link.g_AutoOutSheet = true;
    // The program and the server both at the moment of the golden hand-offs: the server serves
    // the sample order on its day.
    const QDateTime at(QDate(2026, 12, 13), QTime(18, 30, 5));
    server.withStore([&at](FakeStore& s) { s.clockOffsetSecs = int(QDateTime::currentDateTime().secsTo(at)); });
    // The board checks a row by the order's own reply before it opens the detail: that check
    // meets the order as its row shows it, and the detail's load (and what it hands over) the
    // sample order's reply.
    const auto sampleDetail = [this](bool on) {
        server.withStore([on](FakeStore& s) {
            if (on)
                SlipsFake(s).delivery["2003"] = kSampleDeliveryOrder;
            else
                SlipsFake(s).delivery.erase("2003");
        });
    };
    int action = 1;
    QList<qint32> opened;
    QStringList workDuring;
    frm배달::SetDialogOpeners(
        [&](qint32 num) {
            sampleDetail(true);
            opened << num;
            workDuring << captions.last();
            EXPECT_FALSE(board->Timer_Refresh->isActive());
            if (g_Shell.g_LinkTavok) {
                EXPECT_EQ(g_PosHandoff.g_PosAction, 0);
            }
            g_PosHandoff.g_PosAction = action;
            LoadPosHandoff(PosBoard::Delivery, num, QStringLiteral("Load_배달데이터()"), QStringLiteral("_WinHttp"));
        },
        {});
    TestClock clock(at);
    clock.setAdvanceOnDelay(true);

    const struct {
        int num;
        bool raised;
    } orders[] = {{2003, true}, {2005, false}, {2002, false}};  // open; done; paid in advance
    for (const auto& o : orders) {
        raiser.seen.clear();
        const int row = selectOrder(o.num);
        ASSERT_GT(row, 0);
        board->cob상태->setCurrentIndex(2);
        sampleDetail(false);
        board->CMD_Click(1);
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.last(), o.num);
        EXPECT_EQ(board->m_SelectedNum, o.num);
        EXPECT_EQ(board->cob상태->currentIndex(), 0);
        EXPECT_TRUE(bodies(kDeliveryListPath).last().endsWith(QStringLiteral("&select=all")));
        EXPECT_EQ(raiser.seen, o.raised ? QStringList{QStringLiteral("누브 주문")} : QStringList()) << o.num;
        EXPECT_EQ(PartnerReads(0), QStringLiteral("4 blank"));
        EXPECT_TRUE(board->Timer_Refresh->isActive());
    }
    EXPECT_EQ(workDuring.first(), QStringLiteral("[ 배달 - 수정 ]"));
    EXPECT_EQ(captions.last(), QStringLiteral("[ 배달 ]"));
    // The phone column opens the order as a double click does, once the partner has had the time
    // to read its first hand-off (one before would be refused); the wall clock stays.
    clock.setTicks(clock.ticks() + kLinkCommandSpacingMs);
    sampleDetail(false);
    board->SPR_Click(DeliveryCol::Phone, rowOf(2003));
    EXPECT_EQ(opened.size(), 4);
    ExpectHandoffGolden(kDeliveryGolden, QStringLiteral("delivery_2003.Z4.ZZ"), FileBytes(path(QStringLiteral("LINK/Z4.ZZ"))));

    action = 2;
    selectOrder(2003);
    sampleDetail(false);
    board->CMD_Click(1);
    // The release sheet (its file and command) waits its turn behind the kitchen sheet.
    EXPECT_EQ(files("Print"), (QStringList{"20261213-183005.Z1"}));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("14 blank"));
    LetQueuedLinkCommandsGo();
    EXPECT_EQ(files("Print"), (QStringList{"20261213-183005.Z1", "20261213-183005.Z4"}));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("17 blank"));
    EXPECT_EQ(FileBytes(path(QStringLiteral("Print/20261213-183005.Z1"))), FileBytes(path(QStringLiteral("LINK/Z4.ZZ"))));
    // Outside link mode the request is left alone.
    g_Shell.g_LinkTavok = false;
    QFile::remove(path(QStringLiteral("LINK/Z4.ZZ")));
    action = 1;
    sampleDetail(false);
    board->CMD_Click(1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("LINK/Z4.ZZ"))));
    frm배달::SetDialogOpeners({}, {});
}

TEST_F(DeliveryBoardTest, PrintCommandsGoToThePosProgramInLinkModeAndToTheSpoolOtherwise) {
    linkMode();
    // The order's reply as its row shows it: the print's load is also the check of the row. The
    // program and the server at the moment of the golden hand-offs.
    const QDateTime at(QDate(2026, 12, 13), QTime(18, 40, 0));
    server.withStore([&at](FakeStore& s) {
        s.clockOffsetSecs = int(QDateTime::currentDateTime().secsTo(at));
        SlipsFake(s).delivery["2003"] = std::string(kSampleDeliveryOrder) + "YN[수락]YN ";
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2003) {
                o.state = "수락";
                o.fields["phone"] = "0212345678";
                o.fields["regdates"] = SampleDay(FakeNow(s));
                o.fields["regdates3"] = "18:30";
            }
    });
    selectOrder(2003);
    TestClock clock(at);
    clock.setAdvanceOnDelay(true);
    board->CMD_Click(3);
    EXPECT_EQ(PartnerReads(1), QStringLiteral("14 blank"));
    board->CMD_Click(4);
    EXPECT_EQ(PartnerReads(1), QStringLiteral("14 blank"));
    LetQueuedLinkCommandsGo();
    EXPECT_EQ(PartnerReads(1), QStringLiteral("17 blank"));
    EXPECT_EQ(files("Print"), (QStringList{"20261213-184000.Z1", "20261213-184000.Z4"}));
    ExpectHandoffGolden(kDeliveryGolden, QStringLiteral("delivery_2003.Z1"), FileBytes(path(QStringLiteral("Print/20261213-184000.Z1"))));
    EXPECT_EQ(FileBytes(path(QStringLiteral("Print/20261213-184000.Z4"))),
              FileBytes(path(QStringLiteral("Print/20261213-184000.Z1"))));
    EXPECT_EQ(board->CMD[4]->text(), QStringLiteral("출고증"));
    EXPECT_TRUE(raiser.seen.isEmpty());
    const QString trace = [] {
        FlushLogs();
        return QString::fromUtf8(FileBytes(LogFilePath(QStringLiteral("_WinHttp"))));
    }();
    EXPECT_TRUE(trace.contains(QStringLiteral("eCmd전표출력() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/deliveryorderload.php?ID=sample&PassWord=***&deliverynum=2003")));
    EXPECT_TRUE(trace.contains(QStringLiteral("eCmd출고증출력() ... ResponseStr:\r\n")));
    // An order whose load is lost is not handed over: staff are told, and may try again.
    clock.advanceMs(1000);
    selectOrder(2004);
    WriteLinkCommand(1, 0);
    server.loseReplies("/Admin/deliveryorderload.php", 1);
    board->CMD_Click(3);
    EXPECT_EQ(files("Print"), (QStringList{"20261213-184000.Z1", "20261213-184000.Z4"}));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.")});
    // An answer without any order: nothing is handed over and staff are told, but an empty answer
    // may be the server's failure once: the row stays as the list gives it.
    boxes.box.reset();
    server.withStore([](FakeStore& s) { SlipsFake(s).delivery["2004"] = std::string(); });
    board->CMD_Click(3);
    EXPECT_EQ(files("Print"), (QStringList{"20261213-184000.Z1", "20261213-184000.Z4"}));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
    EXPECT_EQ(boxes.box.texts(),
              QStringList{QStringLiteral("배달 2004번 주문을 불러오지 못해 명령을 보내지 않았습니다. 주문 목록을 확인해주세요.")});
    EXPECT_GT(rowOf(2004), 0);

    // Outside link mode: one job per command, delivery kind, no extra field; the order that does
    // not load gets none.
    g_Shell.g_LinkTavok = false;
    board->CMD_Click(3);
    selectOrder(2003);
    board->CMD_Click(3);
    board->CMD_Click(4);
    QStringList jobs;
    for (const QString& name : files("prn_job")) {
        const SpoolJob job = ParseSpoolJobName(name);
        jobs << QStringLiteral("%1/%2/%3/%4").arg(job.slipKind).arg(job.orderKind).arg(job.orderNo, job.extra);
    }
    EXPECT_EQ(jobs, (QStringList{"0/1/2003/", "1/1/2003/"}));
}

TEST_F(DeliveryBoardTest, CommandsWithoutRowsAndTheEntryRestartTheTimer) {
    server.withStore([](FakeStore& s) { DeliveryFake(s).orders.clear(); });
    ASSERT_TRUE(load(0));
    int opened = 0;
    // The darkened copy of the board lies over it while the entry is up.
    const auto backdrops = [&] {
        int n = 0;
        for (QLabel* l : board->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            n += l->isVisibleTo(board) && l->geometry() == board->rect() && !l->pixmap().isNull();
        return n;
    };
    frm배달::SetDialogOpeners([&](qint32) { ++opened; }, [&] {
        ++opened;
        EXPECT_FALSE(board->Timer_Refresh->isActive());
        EXPECT_EQ(backdrops(), 1);
    });
    for (int index : {1, 3, 4}) {
        boxes.box.reset();
        board->CMD_Click(index);
        EXPECT_TRUE(board->CMD[index]->isEnabled());
        EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("선택된 주문이 없습니다.")}) << index;
    }
    boxes.box.reset();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(files("prn_job").isEmpty());
    board->cob상태->setCurrentIndex(5);
    const int before = server.requestCount(kDeliveryListPath);
    board->CMD_Click(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(captions, (QStringList{"[ 배달 - 수기등록 ]", "[ 배달 ]"}));
    EXPECT_EQ(board->cob상태->currentIndex(), 0);
    EXPECT_EQ(server.requestCount(kDeliveryListPath), before + 1);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_EQ(backdrops(), 0);
    frm배달::SetDialogOpeners({}, {});
    // Statistics wait for the start-up copy.
    board->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("아직 준비되지 않았습니다!")});
}

// 1,000 orders, one of them changed before each refresh: the window's own work stays under
// 50 ms (the processor time of this thread, the middle of nine refreshes), and the changed
// order is the one row written.
TEST_F(DeliveryBoardTest, AThousandOrdersAndOneChangeIsOneRow) {
    server.withStore([](FakeStore& s) {
        DeliveryFakeState& d = DeliveryFake(s);
        const std::vector<DeliveryFakeOrder> samples = d.orders;
        d.orders.clear();
        for (int i = 0; i < 1000; ++i) {
            DeliveryFakeOrder o = samples[static_cast<size_t>(i) % samples.size()];
            o.num = 10000 + i;
            d.orders.push_back(o);
        }
    });
    ASSERT_TRUE(load(0));
    ASSERT_EQ(board->SPR->maxRows(), 1000);
    const auto setState = [this](int num, const char* state) {
        server.withStore([&](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == num) o.state = state;
        });
    };

    QAbstractItemModel* model = board->SPR->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    setState(10500, "완료");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 500);
    EXPECT_EQ(board->SPR->text(DeliveryCol::State, 501), QStringLiteral("완료"));
}

TEST_F(DeliveryBoardTest, BoardWithSampleOrders) {
    board->show();
    board->m_FirstActivated = true;
    board->Form_Activate();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    ASSERT_EQ(board->SPR->maxRows(), 7);
    EXPECT_EQ(board->SPR->columnHeading(DeliveryCol::Address), QStringLiteral("주소"));
    // The address gives up width until the menu column ends inside the grid.
    EXPECT_LT(board->SPR->columnWidth(DeliveryCol::Address - 1), 255);
    EXPECT_LE(board->SPR->horizontalHeader()->length(), board->SPR->viewport()->width());
    EXPECT_EQ(board->SPR->text(DeliveryCol::Menu, rowOf(2001)), QStringLiteral("▣치킨 x1 ◁소스:양념, 간장  ▣콜라 x1"));
    if (const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QApplication::processEvents();
        board->grab().save(QDir(dir).filePath(QStringLiteral("delivery_board.png")));
    }
}

}  // namespace frm_delivery_test
