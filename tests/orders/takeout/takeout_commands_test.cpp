/*
 * Drives the takeout board's commands against a fake server and checks every stage a click passes
 * through: the request body sent, the state the server ends up with, the row and filter the board
 * then shows, and the box or notice the user gets. In link mode it also follows the order to the
 * POS partner, as a file on disk and a command number the partner reads from slot 0 (screen) or
 * slot 1 (print). Tests usually load the list, make a row active, clear the recorded requests and
 * only then run the command, so request counts cover that command alone. State changes are also
 * called directly, as staff or as the poller, to reach cases no button gives. Global settings
 * decide the path taken, so cases set them before each call.
 */
#include "analysis/ui/frm_stats.h"
#include "common/background.h"
#include "common/clock.h"
#include "common/cp949.h"
#include "common/log.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/board/pos_handoff.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_state_change.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/close_dialog.h"
#include "support/when_ready.h"
#include "support/board_folder.h"
#include "support/grid_mouse.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/during_request.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace takeout_commands_test {

const QString kTakeoutGolden = GoldenFolderOf(__FILE__);

// The day's log of a channel with every entry written.
QString logText(const QString& channel) {
    FlushLogs();
    return QString::fromUtf8(FileBytes(LogFilePath(channel)));
}

// Notes the POS window's raising with what the partner had already received at that moment.
class HandoffRaiser : public WindowRaiser {
public:
    // Records what the partner could see at the moment of raising, not afterwards, which is how a
    // test proves the order of steps. "file:0 map0:0 blank" in an entry means that neither the
    // hand-off file nor a command in slot 0 was there yet. Returning true tells the caller that
    // the window came forward.
    bool raise(const QString& title) override {
        seen << title + QStringLiteral(" file:") + (QFile::exists(screenFile) ? u'1' : u'0') +
                    QStringLiteral(" map0:") + PartnerReads(0);
        return true;
    }
    // Must be set before the first raise; the fixture points it at the hand-off file in the link
    // folder.
    QString screenFile;
    QStringList seen;
};

// Fixture with a shown board, a fake server and a link folder. The base constructor receives the
// address of raiser before that member is constructed, so it may keep the pointer but must not
// call through it yet.
class TakeoutCommands : public LinkBoardFolder {
protected:
    TakeoutCommands() : LinkBoardFolder("takeout", &raiser) {}
    void SetUp() override {
        // The base goes first because path() and the server depend on its set-up. The board is
        // created last, when the cancel password, the caption handler and the raiser's file path
        // are already in place.
        LinkBoardFolder::SetUp();
        // A value that is easy to search for: tests expect it in the request bodies of refusing,
        // cancelling and no-show, and expect it to be absent from the log.
        g_Shell.g_PgCancelPW = QStringLiteral("9876");
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
        raiser.screenFile = path(QStringLiteral("LINK/Z3.ZZ"));
        board = Form<frm포장>();
        board->resize(1022, 654);
        board->show();
    }
    void TearDown() override {
        // The forms go before the base tears down the surroundings they work with. Tests open the
        // detail and statistics forms only now and then, so unloading has to cope with a form that
        // was not loaded.
        UnloadForm<frm포장>();
        UnloadForm<frm포장_수정>();
        UnloadForm<frm통계>();
        LinkBoardFolder::TearDown();
    }
    void setState(int num, const char* state) {
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.state = state;
        });
    }
    // Gives an empty string when no order has the number, so a comparison with a state name then
    // fails instead of passing unnoticed.
    std::string serverState(int num) {
        std::string state;
        server.withStore([&](FakeStore& s) {
            for (const TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) state = o.state;
        });
        return state;
    }
    // Loads the list and makes the order's row the active one.
    int selectOrder(int num) {
        // The list is loaded first because findRow can only find orders that have a row. Setting
        // the active row from code is followed by an explicit 버튼_활성화, so that the command buttons
        // match the order's state before a test clicks one. The returned row counts from 1.
        board->forceLoad(0);
        const int row = board->SPR->findRow(TakeoutCol::Num, QString::number(num));
        board->SPR->setActiveRow(row);
        board->버튼_활성화();
        return row;
    }
    // The order's record on the server as it stands.
    QString record(int num) {
        // The order must exist in the store, since the result of the lookup is dereferenced
        // without a test.
        std::string r;
        server.withStore([&](FakeStore& s) { r = TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))); });
        return QString::fromStdString(r);
    }
    // Returns the raw bodies in the order the server recorded them. Percent escapes stay as sent,
    // so a test can tell "%26" from a plain "&". Comparing with a list of one body also proves
    // that no second request went out.
    QStringList bodies(const std::string& path) const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out << QString::fromStdString(r.rawBody);
        return out;
    }
    void closeDialogWhenShown(std::function<void(QWidget*)> inside = {}) { CloseDialogWhenShown(std::move(inside)); }

    HandoffRaiser raiser;
    ScopedMessageBox boxes;
    QStringList captions;
    // Not owned here: the form is created by Form and ended by UnloadForm. A test that unloads the
    // board must assign this again before using it.
    frm포장* board = nullptr;
};

const std::string kStatePath = "/Admin/TOstatechangeYN.php";
const std::string kDetailPath = "/Admin/TOstateload.php";

// Runs the seven state commands, 3 to 9, through the button handler. Each row gives the state to
// start from, because several rows use the same order: 1003 is left ready by command 5, finished
// by command 6 and has to be accepted again before command 9.
TEST_F(TakeoutCommands, EachStateCommandSendsItsBodyAndTheListShowsTheNewState) {
    const struct {
        int command;
        int order;
        const char* before;
        const char* tail;  // after the login pair
        const char* after;
    } cases[] = {
        {3, 1001, "대기", "&YNt=N&reason=주문을 거절합니다&cancelpw=9876&zzimnum=1001", "거절"},
        {4, 1002, "대기", "&YNt=Y&reason=주문을 수락합니다&zzimnum=1002", "접수"},
        {5, 1003, "접수", "&YNt=H&reason=준비완료 되었습니다&zzimnum=1003", "준비"},
        {6, 1003, "접수", "&YNt=finish&reason=계산완료 되었습니다&zzimnum=1003", "완료"},
        {7, 1004, "준비", "&YNt=PU&reason=픽업완료 되었습니다&zzimnum=1004", "픽업"},
        {8, 1004, "준비", "&YNt=X&reason=주문을 취소합니다&cancelpw=9876&zzimnum=1004", "취소"},
        {9, 1003, "접수", "&YNt=noshow&reason=주문을 NOSHOW합니다&cancelpw=9876&zzimnum=1003", "noshow"},
    };
    for (const auto& c : cases) {
        setState(c.order, c.before);
        const int row = selectOrder(c.order);
        ASSERT_GT(row, 0);
        // Clears away the list load made by selectOrder, so that the counts and bodies below
        // belong to the command alone.
        server.clearRequests();
        board->CMD_Click(c.command);
        EXPECT_EQ(bodies(kStatePath), QStringList{QStringLiteral("ID=sample&PassWord=sample") + QString::fromUtf8(c.tail)})
            << c.command;
        EXPECT_EQ(serverState(c.order), c.after);
        EXPECT_EQ(board->SPR->text(TakeoutCol::State, row), QString::fromUtf8(c.after)) << c.command;
        EXPECT_EQ(board->m_OrderNo, c.order);
        // The buttons must already follow the new state. The table returned for a state starts at
        // command 3, so command 4, which turns 1002 into 접수, is checked against entry 4 - 3 = 1;
        // that entry is off, as an accepted order cannot be accepted again.
        EXPECT_TRUE(board->CMD[c.command]->isEnabled() ==
                    TakeoutCommandsFor(QString::fromUtf8(c.after))[static_cast<size_t>(c.command - 3)]);
        // The order is loaded once to check its row; nothing is handed over outside link mode.
        EXPECT_EQ(server.requestCount(kDetailPath), 1);
    }
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_TRUE(server.violations().empty());
    // The log shows the request with both password values starred, while the body sent carried the
    // real ones. The last check searches the whole log, so the cancel password may not appear in
    // any other entry either.
    const QString trace = logText(QStringLiteral("_WinHttp"));
    EXPECT_TRUE(trace.contains(QStringLiteral("상태_변경() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/TOstatechangeYN.php?ID=sample&PassWord=***&YNt=N")));
    EXPECT_TRUE(trace.contains(QStringLiteral("&cancelpw=***&zzimnum=1001")));
    EXPECT_FALSE(trace.contains(QStringLiteral("9876")));

    // Under Xvfb the board as drawn after the changes.
    if (const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        board->show();
        QApplication::processEvents();
        board->grab().save(QDir(dir).filePath(QStringLiteral("takeout_after_state_change.png")));
    }
}

// Calls the change directly for bodies that depend on more than the command. The state argument
// counts from 0 where the buttons count from 3: state 0 sends the same refusal as command 3, and
// state 5 the same cancellation as command 8.
TEST_F(TakeoutCommands, OtherBodiesOfTheStateTable) {
    const struct {
        int state;
        const char* payment;
        bool link;
        const char* cancelPw;
        const char* tail;
    } cases[] = {
        // Back to waiting, which only the detail dialog and the poller ask for.
        {9, "", false, "9876", "&YNt=SB&reason=대기상태로 변경&zzimnum=1003"},
        // An empty cancel password still sends its key; one with "&" stays one value.
        {5, "", false, "", "&YNt=X&reason=주문을 취소합니다&cancelpw=&zzimnum=1003"},
        {0, "", false, "a&b=c", "&YNt=N&reason=주문을 거절합니다&cancelpw=a%26b%3Dc&zzimnum=1003"},
        // Picking up an order paid in advance is paying in link mode, not outside it.
        {4, "선결제", false, "", "&YNt=PU&reason=픽업완료 되었습니다&zzimnum=1003"},
        {4, "선결제", true, "", "&YNt=finish&reason=계산완료 되었습니다&zzimnum=1003"},
    };
    for (const auto& c : cases) {
        // Link mode and the cancel password are globals that the change reads when it is called,
        // so each case sets both. The last two cases differ only in link mode, and that alone
        // turns "PU" into "finish".
        g_Shell.g_LinkTavok = c.link;
        g_Shell.g_PgCancelPW = QString::fromUtf8(c.cancelPw);
        server.clearRequests();
        상태_변경(c.state, 1003, QString::fromUtf8(c.payment), ChangeStarter::Staff);
        EXPECT_EQ(bodies(kStatePath), QStringList{QStringLiteral("ID=sample&PassWord=sample") + QString::fromUtf8(c.tail)});
    }
    EXPECT_TRUE(server.violations().empty());
}

// Three ways for a change to fail in link mode: the server's plain failure word, a reply that is
// lost, and a success word whose gateway block carries an error code. Each must give exactly one
// box and no hand-off, even though link mode would otherwise pass the order on.
TEST_F(TakeoutCommands, ARefusedChangeShowsItsWordAndNothingFollows) {
    linkMode();
    const struct {
        int command;
        const char* payment;  // of order 1001
        const char* reply;
        const char* box;
        MsgIcon icon;
    } cases[] = {
        {7, "1", "실패", "픽업완료 실패, 잠시후 다시 이용해주세요.", MsgIcon::None},
        // 선결제: paying; a status 500 after the request went out leaves the outcome unknown.
        {7, "3", "", "계산완료 결과를 확인하지 못했습니다. 주문 목록을 다시 불러옵니다.", MsgIcon::Exclamation},
        {8, "1", "성공<rzz>{\"resultMsg\":\"카드 취소 거절\",\"pgResultCode\":\"E1\"}</rzz>", "카드 취소 거절",
         MsgIcon::Exclamation},
    };
    for (const auto& c : cases) {
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).stateChangeReply = c.reply;
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == 1001) o.fields["pay"] = c.payment;
        });
        setState(1001, "접수");
        selectOrder(1001);
        boxes.box.reset();
        server.clearRequests();
        // An empty reply in the table leaves the fake's normal answer in place, so the failure
        // comes from losing the reply with status 500. The request count further down must still
        // be 1: a change whose outcome is unknown is not sent a second time.
        if (!*c.reply) server.loseReplies(kStatePath, 1, 500);
        board->CMD_Click(c.command);
        ASSERT_EQ(boxes.box.shown.size(), 1);
        EXPECT_EQ(boxes.box.shown[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes.box.shown[0].icon, c.icon);
        EXPECT_EQ(server.requestCount(kStatePath), 1);
        EXPECT_EQ(server.requestCount(kDetailPath), 1);  // the check of the row only
    }
    // Checked once after all cases, as nothing in the loop resets these traces: a hand-off by any
    // one of the three would still show here.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("LINK/Z3.ZZ"))));
    EXPECT_TRUE(raiser.seen.isEmpty());
    EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
    EXPECT_EQ(serverState(1001), "접수");
}

TEST_F(TakeoutCommands, AGatewaySuccessIsShownOutsideLinkModeAndTheChangeStands) {
    server.withStore([](FakeStore& s) {
        TakeoutFake(s).stateChangeReply = "성공<rzz>{\"resultMsg\":\"결제취소 성공\",\"pgResultCode\":\"0000\"}</rzz>";
    });
    const TakeoutStateChangeOutcome out = 상태_변경(5, 1003, QString(), ChangeStarter::Staff);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("결제취소 성공")});
    // In link mode it passes without a box.
    boxes.box.reset();
    g_Shell.g_LinkTavok = true;
    EXPECT_TRUE(상태_변경(5, 1003, QString(), ChangeStarter::Staff).changed);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // A success without any gateway block has no message either.
    EXPECT_FALSE(GatewayMessage(QStringLiteral("성공")).has_value());
    // The text after the closing tag looks like a message but lies outside the block, and the
    // block itself has no resultMsg, so there is no message to show.
    EXPECT_FALSE(GatewayMessage(QStringLiteral("성공<rzz>{\"code\":1}</rzz> resultMsg\":\"x\"")).has_value());
}

TEST_F(TakeoutCommands, ThePollersChangeNeedsNoWindowAndBlocksNobody) {
    UnloadForm<frm포장>();
    // A widget released with deleteLater is destroyed only when its DeferredDelete event is
    // handled. Sending those events here makes sure that the old board is gone before the change
    // runs without a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    linkMode();
    // Accepting in link mode hands nothing over.
    TakeoutStateChangeOutcome out = 상태_변경(1, 1001, QString(), ChangeStarter::Poller);
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.handedOver);
    EXPECT_EQ(serverState(1001), "접수");
    EXPECT_EQ(server.requestCount(kDetailPath), 0);
    EXPECT_TRUE(raiser.seen.isEmpty());
    EXPECT_FALSE(FormLoaded<frm포장>());
    // A refusal becomes a notice and a log line, never a box.
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply = "실패"; });
    out = 상태_변경(1, 1002, QString(), ChangeStarter::Poller);
    EXPECT_FALSE(out.changed);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(surface.notices, QStringList{QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(logText(QString())
                    .contains(QStringLiteral("상태_변경() ... 수락 실패, 잠시후 다시 이용해주세요.")));
    // The same failure again tells nobody twice; once the order's change goes through, the notice goes.
    EXPECT_FALSE(상태_변경(1, 1002, QString(), ChangeStarter::Poller).changed);
    EXPECT_EQ(surface.notices.size(), 1);
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply.clear(); });
    EXPECT_TRUE(상태_변경(1, 1002, QString(), ChangeStarter::Poller).changed);
    EXPECT_EQ(surface.notices, (QStringList{QStringLiteral("수락 실패, 잠시후 다시 이용해주세요."), QString()}));
}

TEST_F(TakeoutCommands, AChangeFromElsewhereReloadsTheChangedOrderNotTheActiveRow) {
    // The clock is in place before the list is loaded, so the time of that load is taken from it
    // and the 16,000 ms below count from there. Unforced loads wait fifteen seconds after the last
    // one, so the first reload is due and the second, with no time passed, is not.
    TestClock clock;
    selectOrder(1001);
    board->cob상태->setCurrentIndex(3);
    clock.advanceMs(16000);  // past the least interval between unforced loads
    server.clearRequests();
    EXPECT_TRUE(상태_변경(1, 1002, QString(), ChangeStarter::Poller, board->stateChangeView()).changed);
    // The board notes the changed order 1002 while row 1, order 1001, stays the active one. The
    // filter goes back to entry 0, which shows every state, so the order keeps a row whatever its
    // new state is.
    EXPECT_EQ(board->m_OrderNo, 1002);
    EXPECT_EQ(board->cob상태->currentIndex(), 0);
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    EXPECT_EQ(board->SPR->text(TakeoutCol::State, 2), QStringLiteral("접수"));
    EXPECT_EQ(board->SPR->activeRow(), 1);
    // Within the interval the reload waits for the board's own next load.
    server.clearRequests();
    EXPECT_TRUE(상태_변경(2, 1002, QString(), ChangeStarter::Poller, board->stateChangeView()).changed);
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 0);
}

TEST_F(TakeoutCommands, LinkModePickupHandsTheOrderOverAfterRaisingThePosWindow) {
    linkMode();
    setState(1001, "접수");  // paid by card ("1")
    selectOrder(1001);
    board->CMD_Click(7);
    EXPECT_EQ(serverState(1001), "픽업");
    // The window came forward before the file and the command.
    EXPECT_EQ(raiser.seen, QStringList{QStringLiteral("누브 주문 file:0 map0:0 blank")});
    // The record is read from the server after the command, so the comparison is with the order as
    // it stands once the change is done.
    const QString detail = QStringLiteral("성공") + record(1001);
    // The file holds the reply in CP949 with the order number tag added and a CR LF at the end.
    // The text kept in g_PosText below is the same without the line end.
    EXPECT_EQ(FileBytes(path(QStringLiteral("LINK/Z3.ZZ"))),
              ToCp949(detail + QStringLiteral(" PGNUM[1001]PGNUM \r\n")));
    EXPECT_EQ(PartnerReads(0), QStringLiteral("3 blank"));
    EXPECT_EQ(g_PosHandoff.g_PosText, detail + QStringLiteral(" PGNUM[1001]PGNUM "));
    const QString trace = logText(QStringLiteral("_WinHttp"));
    EXPECT_TRUE(trace.contains(QStringLiteral("상태_변경(Load_포장데이터) ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/TOstateload.php?ID=sample&PassWord=***&TONum=1001")));
}

// Paying in link mode ends in a hand-off in all three cases; what varies is whether the server is
// asked to change the state and whether the POS window is raised. With g_OdbcCustomer set it is
// one request and no raising, without it no request and raising only for an order not yet paid.
TEST_F(TakeoutCommands, LinkModePayingGoesToThePosProgram) {
    linkMode();
    const struct {
        bool odbc;
        const char* payment;
        int requests;
        int raised;
    } cases[] = {
        {false, "카드", 0, 1},    // the POS program takes the payment: no request at all
        {true, "카드", 1, 0},     // paying through the server too, without raising the window
        {false, "선결제", 0, 0},  // paid in advance: nothing to raise
    };
    for (const auto& c : cases) {
        g_Link.g_OdbcCustomer = c.odbc;
        // Removes what the previous case left: the raiser's notes, the file and the command in
        // slot 0. Otherwise a case that hands nothing over would pass on the traces of the one
        // before it.
        raiser.seen.clear();
        QFile::remove(path(QStringLiteral("LINK/Z3.ZZ")));
        WriteLinkCommand(0, 0);
        server.clearRequests();
        const TakeoutStateChangeOutcome out = 상태_변경(3, 1003, QString::fromUtf8(c.payment), ChangeStarter::Staff);
        EXPECT_TRUE(out.handedOver);
        EXPECT_EQ(server.requestCount(kStatePath), c.requests);
        EXPECT_EQ(server.requestCount(kDetailPath), 1);
        EXPECT_EQ(raiser.seen.size(), c.raised);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("LINK/Z3.ZZ"))));
        EXPECT_EQ(PartnerReads(0), QStringLiteral("3 blank"));
    }
    // Any other state is never handed over.
    server.clearRequests();
    EXPECT_FALSE(상태_변경(2, 1003, QStringLiteral("카드"), ChangeStarter::Staff).handedOver);
    EXPECT_EQ(server.requestCount(kDetailPath), 0);
}

TEST_F(TakeoutCommands, AHandOffFileThatCannotBeWrittenSendsNoCommand) {
    linkMode();
    // The link folder is a file: nothing can be written under it.
    g_Shell.g_LinkFolder = path(QStringLiteral("Kalvop.cfg"));
    QFile(path(QStringLiteral("Kalvop.cfg"))).open(QIODevice::WriteOnly);
    g_Shell.g_PrintFolder = path(QStringLiteral("Kalvop.cfg"));
    // The change stands although the hand-off failed, so the two results are reported separately.
    // Slot 0 keeps 0 because the command is sent only after its file is written; the partner would
    // otherwise be told to read a file that is not there.
    const TakeoutStateChangeOutcome out = 상태_변경(3, 1003, QStringLiteral("카드"), ChangeStarter::Staff);
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.handedOver);
    EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
    selectOrder(1003);
    board->CMD_Click(11);
    EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
    EXPECT_EQ(boxes.box.shown.size(), 2);  // the write failures, one each
    for (const MsgRequest& r : boxes.box.shown) EXPECT_EQ(r.icon, MsgIcon::Critical);
}

TEST_F(TakeoutCommands, LinkModePrintsLeaveTimedFilesAndTheirCommands) {
    linkMode();
    // A board loaded in link mode names its second print "출고증".
    UnloadForm<frm포장>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    board = Form<frm포장>();
    // The order's reply as its row shows it: the print's load is also the check of the row. The
    // program and the server at the moment of the golden hand-offs.
    const QDateTime at(QDate(2026, 12, 13), QTime(10, 20, 30, 250));
    server.withStore([&at](FakeStore& s) {
        // Shifts the server's clock by the seconds from now to the chosen moment, so both sides
        // agree on the day. This has to come before FakeNow is used for regdates below, or the
        // order would get the real day's date.
        s.clockOffsetSecs = int(QDateTime::currentDateTime().secsTo(at));
        SlipsFake(s).takeout["1001"] = std::string(kSampleTakeoutOrder) + "YN[대기]YN ";
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == 1001) {
                o.state = "대기";
                o.fields["phone"] = "01012345678";
                o.fields["regdates"] = SampleDay(FakeNow(s));
                o.fields["regdates3"] = "10:15";
            }
    });
    selectOrder(1001);
    TestClock clock(at);
    clock.setAdvanceOnDelay(true);
    board->CMD_Click(11);
    EXPECT_EQ(PartnerReads(1), QStringLiteral("13 blank"));
    board->CMD_Click(12);
    // The release sheet's command waits until the partner has had a poll at the slip's.
    EXPECT_EQ(PartnerReads(1), QStringLiteral("13 blank"));
    clock.advanceMs(kLinkCommandSpacingMs);
    SendDueLinkCommands();
    EXPECT_EQ(PartnerReads(1), QStringLiteral("16 blank"));
    // The same slip twice in one second: the second waits for the next second.
    board->CMD_Click(11);
    LetQueuedLinkCommandsGo();
    // The name is the time to the second, and the ending tells the kind: Z0 is the slip, sent with
    // command 13, and Z3 the release sheet, sent with 16. Both fit in second 30 because their
    // endings differ; the repeated slip would overwrite 102030.Z0 and so takes 102031.
    EXPECT_EQ(files("Print"),
              (QStringList{"20261213-102030.Z0", "20261213-102030.Z3", "20261213-102031.Z0"}));
    const QByteArray slip = FileBytes(path(QStringLiteral("Print/20261213-102030.Z0")));
    ExpectHandoffGolden(kTakeoutGolden, QStringLiteral("takeout_1001.Z0"), slip);
    EXPECT_EQ(FileBytes(path(QStringLiteral("Print/20261213-102030.Z3"))), slip);
    EXPECT_EQ(FileBytes(path(QStringLiteral("Print/20261213-102031.Z0"))), slip);
    EXPECT_TRUE(raiser.seen.isEmpty());
    const QString trace = logText(QStringLiteral("_WinHttp_2"));
    EXPECT_TRUE(trace.contains(QStringLiteral("eCmd전표출력() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/TOstateload.php?ID=sample&PassWord=***&TONum=1001")));
    EXPECT_TRUE(trace.contains(QStringLiteral("eCmd출고증출력() ... ResponseStr:\r\n")));
    EXPECT_EQ(board->CMD[12]->text(), QStringLiteral("출고증"));
}

TEST_F(TakeoutCommands, OutsideLinkModeAPrintCommandQueuesOneJob) {
    selectOrder(1002);
    server.clearRequests();
    board->CMD_Click(12);
    QStringList jobs = files("prn_job");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].endsWith(QStringLiteral("_1_0_1002_웹주문"))) << jobs[0].toStdString();
    board->CMD_Click(11);
    jobs = files("prn_job");
    ASSERT_EQ(jobs.size(), 2);
    // Both jobs are in the folder now and the listing's order is not relied on, so the slip is
    // picked out by its name. It starts with 0 where the job of command 12 has 1.
    EXPECT_EQ(jobs.filter(QStringLiteral("_0_0_1002_웹주문")).size(), 1);
    // Each command loaded the order once, to check its row; the spool loads it again to print.
    EXPECT_EQ(server.requestCount(kDetailPath), 2);
    // The total equals the two detail loads just counted, so neither command sent anything else.
    EXPECT_EQ(server.requests().size(), size_t(2));
    EXPECT_TRUE(files("Print").isEmpty());
    EXPECT_EQ(board->m_OrderToName, QStringLiteral("웹주문"));
    EXPECT_EQ(board->CMD[12]->text(), QStringLiteral("계산서"));
}

TEST_F(TakeoutCommands, AWaitingRequestTakesNoSecondClick) {
    selectOrder(1001);
    server.clearRequests();
    bool dialogOpened = false;
    // The block runs while the state request is still waiting, which is when an impatient user
    // would click again. It tries the same command, the opposite one and the double click that
    // opens the detail dialog, and must be set up before the first click below.
    DuringRequest(server, kStatePath, [&] {
        QTest::mouseClick(board->CMD[4], Qt::LeftButton);
        QTest::mouseClick(board->CMD[3], Qt::LeftButton);
        // The model counts columns from 0 and the grid from 1, hence the minus 1.
        const QRect cell = board->SPR->visualRect(board->SPR->model()->index(0, TakeoutCol::Customer - 1));
        QTest::mouseDClick(board->SPR->viewport(), Qt::LeftButton, {}, cell.center());
        dialogOpened = QApplication::activeModalWidget() != nullptr;
    });
    QTest::mouseClick(board->CMD[4], Qt::LeftButton);
    EXPECT_EQ(server.requestCount(kStatePath), 1);
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(serverState(1001), "접수");
    EXPECT_TRUE(board->CMD[4]->isEnabled() == false && board->CMD[5]->isEnabled());
}

TEST_F(TakeoutCommands, CommandsWithoutARowSayNoOrderIsSelectedAndDoNothing) {
    server.withStore([](FakeStore& s) { TakeoutFake(s).orders.clear(); });
    board->forceLoad(0);
    server.clearRequests();
    g_Shell.g_OptDevA = true;  // keeps the state commands enabled
    for (int i : {1, 3, 4, 9, 11, 12}) {
        boxes.box.reset();
        board->CMD[i]->setEnabled(true);
        board->CMD_Click(i);
        // A command that stops early must still give its button back, or one click without a
        // selection would leave it dead.
        EXPECT_TRUE(board->CMD[i]->isEnabled()) << i;
        EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("선택된 주문이 없습니다.")}) << i;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(files("prn_job").isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TakeoutCommands, DetailDialogGetsTheOrderAndTheBoardReloadsIt) {
    const int row = selectOrder(1003);
    qint32 shownOrder = 0;
    QString shownName;
    // Has to be arranged before the command, because CMD_Click returns only when the modal dialog
    // has closed. The state is changed on the server while the dialog is open, so the new state in
    // the row afterwards proves a reload and not just a redraw.
    closeDialogWhenShown([&](QWidget* w) {
        auto* d = static_cast<frm포장_수정*>(w);
        shownOrder = d->g_MemberID;
        shownName = d->lblTitle->text();
        setState(1003, "준비");  // changed while the dialog is open
    });
    board->cob상태->setCurrentIndex(2);
    board->CMD_Click(1);
    EXPECT_EQ(shownOrder, 1003);
    EXPECT_EQ(shownName, QStringLiteral("박세나"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("[ 포장 - 수정 ]"), QStringLiteral("[ 포장 ]")}));
    EXPECT_EQ(board->cob상태->currentIndex(), 0);
    EXPECT_EQ(board->SPR->text(TakeoutCol::State, row), QStringLiteral("준비"));
    EXPECT_TRUE(board->Timer_Refresh->isActive());

    // A click in the phone column opens it as a double click does; the header row does not.
    shownOrder = 0;
    closeDialogWhenShown([&](QWidget* w) { shownOrder = static_cast<frm포장_수정*>(w)->g_MemberID; });
    ClickGridCell(board->SPR, TakeoutCol::Phone, 1);
    EXPECT_EQ(shownOrder, 1001);
    shownOrder = 0;
    DoubleClickGridCell(board->SPR, TakeoutCol::Phone, 0);
    // A column one past TakeoutCol::Count, in a row that does exist, shows that the column is
    // checked as well as the row.
    Q_EMIT board->SPR->cellDoubleClicked(TakeoutCol::Count + 1, 1);
    EXPECT_EQ(shownOrder, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The dialog leaves a request in g_PosAction and the board carries it out after closing. Action 1
// writes the screen file and puts command 3 in slot 0; action 2, with the release sheet switched
// on, writes a timed Z3 file and puts 16 in slot 1. The window is raised only for an order that
// was neither finished before nor paid in advance.
TEST_F(TakeoutCommands, DetailDialogHandOffsInLinkMode) {
    linkMode();
    const struct {
        int order;
        const char* before;
        int action;
        bool kitchen, out;
        int raised;
        const char* screen;
        QStringList printFiles;
        const char* map1;
    } cases[] = {
        {1001, "접수", 1, false, false, 1, "3 blank", {}, "0 blank"},
        {1005, "완료", 1, false, false, 0, "3 blank", {}, "0 blank"},  // done before: no raising
        {1002, "접수", 1, false, false, 0, "3 blank", {}, "0 blank"},  // paid in advance
        {1003, "접수", 2, false, true, 0, "0 blank", {"20240422-153012.Z3"}, "16 blank"},
    };
    // Without a start time the clock stands at 2024-04-22 15:30:12, which is where the name of the
    // expected print file comes from.
    TestClock clock;
    for (const auto& c : cases) {
        setState(c.order, c.before);
        g_Link.g_AutoKitchenSheet = c.kitchen;
        g_Link.g_AutoOutSheet = c.out;
        raiser.seen.clear();
        WriteLinkCommand(0, 0);
        WriteLinkCommand(1, 0);
        for (const QString& f : files("Print")) QFile::remove(path(QStringLiteral("Print/") + f));
        QFile::remove(path(QStringLiteral("LINK/Z3.ZZ")));
        selectOrder(c.order);
        // A leftover from an earlier dialog. If the board did not clear it, closing the dialog
        // without a request would repeat the old hand-off.
        g_PosHandoff.g_PosAction = 7;  // the board clears it before the dialog opens
        int actionSeen = -1;
        closeDialogWhenShown([&](QWidget*) {
            actionSeen = g_PosHandoff.g_PosAction;
            g_PosHandoff.g_PosAction = c.action;
            NotePosText(QStringLiteral("상세 %1").arg(c.order), OrderReplyVerdict::Whole);
        });
        board->CMD_Click(1);
        EXPECT_EQ(actionSeen, 0);
        EXPECT_EQ(raiser.seen.size(), c.raised) << c.order;
        EXPECT_EQ(PartnerReads(0), QString::fromUtf8(c.screen)) << c.order;
        EXPECT_EQ(PartnerReads(1), QString::fromUtf8(c.map1)) << c.order;
        EXPECT_EQ(files("Print"), c.printFiles);
        if (c.action == 1) {
            EXPECT_EQ(FileBytes(path(QStringLiteral("LINK/Z3.ZZ"))), ToCp949(QStringLiteral("상세 %1\r\n").arg(c.order)));
        }
        EXPECT_EQ(g_PosHandoff.g_PosAction, c.action);  // left as the dialog set it
    }
    // Outside link mode the dialog's request is not looked at.
    g_Shell.g_LinkTavok = false;
    WriteLinkCommand(0, 0);
    closeDialogWhenShown([](QWidget*) { g_PosHandoff.g_PosAction = 1; });
    board->CMD_Click(1);
    EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
}

TEST_F(TakeoutCommands, ServiceSwitchFollowsTheServer) {
    board->m_FirstActivated = true;
    bool eventsLetThrough = false;
    // A zero timer fires as soon as events are processed. That it has not fired when Form_Activate
    // returns proves that no nested event loop ran inside the activation.
    QTimer::singleShot(0, board, [&] { eventsLetThrough = true; });
    board->Form_Activate();
    // The first activation waits for nothing: the switches come from the board's lane, read
    // there beside its first list, and stay disabled until then.
    EXPECT_FALSE(eventsLetThrough);
    EXPECT_FALSE(board->cmdOnOff->isEnabled());
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(board->m_ServiceOn);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 16);
    EXPECT_TRUE(board->cmdOnOff->isEnabled());
    EXPECT_EQ(board->txt준비시간->toPlainText(), QStringLiteral("15"));

    server.clearRequests();
    // The button asks for the opposite of the state shown, so OFF is sent while the service is on.
    // The new picture comes from reading the state back, which is the one functioncheck request
    // counted below.
    QTest::mouseClick(board->cmdOnOff, Qt::LeftButton);
    EXPECT_EQ(bodies("/Admin/functionedit.php"),
              QStringList{QStringLiteral("ID=sample&PassWord=sample&CheckT1=TO&CheckT2=OFF")});
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
    EXPECT_FALSE(board->m_ServiceOn);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);

    // A refused save: the box, then the server's own state again.
    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply = "실패"; });
    QTest::mouseClick(board->cmdOnOff, Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_FALSE(board->m_ServiceOn);
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);

    // A state reply without takeoutYN turns it off; one that is no state reply changes nothing.
    server.withStore([](FakeStore& s) {
        LoginFake(s).takeoutYN = "Y";
        LoginFake(s).functionCheckReply = "zzimYN[Y]zzimYN TOTime[10분!줄바꿈!주말 20분]TOTime";
    });
    board->Load_기능상태();
    EXPECT_FALSE(board->m_ServiceOn);
    EXPECT_EQ(board->txt준비시간->toPlainText(), QStringLiteral("10분\n주말 20분"));
    server.withStore([](FakeStore& s) { LoginFake(s).functionCheckReply = "takeoutYN[N]takeoutYN"; });
    // Set by hand to differ from the N in the reply. That reply lacks the other tags of a state
    // reply, so it must be ignored as a whole; if its takeoutYN were read, the switch would go
    // off.
    board->m_ServiceOn = true;
    board->Load_기능상태();
    EXPECT_TRUE(board->m_ServiceOn);
    EXPECT_EQ(board->txt준비시간->toPlainText(), QStringLiteral("10분\n주말 20분"));
}

TEST_F(TakeoutCommands, PreparationTimeIsSentAsTypedAndReadBack) {
    // Typed text that looks like another parameter. Escaped, "&" becomes %26 and "=" becomes %3D,
    // so the server stores the whole text as one value instead of seeing a second CheckT2.
    board->txt준비시간->setPlainText(QStringLiteral("15&CheckT2=OFF"));
    board->CMD_Click(10);
    std::string stored;
    server.withStore([&](FakeStore& s) { stored = LoginFake(s).toTime; });
    EXPECT_EQ(stored, "15&CheckT2=OFF");
    EXPECT_EQ(bodies("/Admin/functionedit.php"),
              QStringList{QStringLiteral("ID=sample&PassWord=sample&CheckT1=TOWait&CheckT2=15%26CheckT2%3DOFF")});
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
    EXPECT_EQ(board->txt준비시간->toPlainText(), QStringLiteral("15&CheckT2=OFF"));

    // Two lines go as CR LF; a refusal keeps what was typed and reads nothing again.
    board->txt준비시간->setPlainText(QStringLiteral("20분\n주말 30분"));
    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply = "실패"; });
    board->CMD_Click(10);
    EXPECT_TRUE(bodies("/Admin/functionedit.php").last().endsWith(QStringLiteral("&CheckT2=20분%0D%0A주말 30분")));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("적용 실패, 잠시후 다시 이용해주세요.")});
    // Still 1 from the successful save above. Reading the stored time back after a refusal would
    // replace what the user typed and has to send again.
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
    EXPECT_EQ(board->txt준비시간->toPlainText(), QStringLiteral("20분\n주말 30분"));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(TakeoutCommands, StatisticsOnceTheAnalysisCopyIsReadyAndTheSettingsPage) {
    board->CMD_Click(13);
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("아직 준비되지 않았습니다!"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(FormLoaded<frm통계>());

    g_Timers.g_StatsReady = true;
    QString kind;
    closeDialogWhenShown([&](QWidget* w) { kind = static_cast<frm통계*>(w)->m_Kind; });
    board->cmd통계->click();
    EXPECT_EQ(kind, QStringLiteral("포장"));
    // The box counted here is the one from the first attempt; opening the statistics added none.
    EXPECT_EQ(boxes.box.shown.size(), 1);

    // The settings button opens the takeout settings page, named in the main window's caption.
    board->cmd설정->click();
    EXPECT_EQ(captions, QStringList{QStringLiteral("[ 주문설정 - 포장설정 ]")});
    // Looked up by name in the window table, so the test needs no type for the page. It is
    // unloaded through the same entry at the end, because the fixture's TearDown does not name
    // this form.
    const WindowEntry* page = WindowNamed(QStringLiteral("frm설정_포장"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->loaded(), nullptr);
    EXPECT_TRUE(page->loaded()->isVisible());
    page->unload();
}

}  // namespace takeout_commands_test
