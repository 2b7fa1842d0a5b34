#include "common/clock.h"
#include "common/cp949.h"
#include "common/log.h"
#include "common/mmapper.h"
#include "common/settings_store.h"
#include "common/setting_key.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_delivery_detail.h"
#include "orders/board/pos_handoff.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/call_handler.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/typed_numbers.h"
#include "support/when_ready.h"
#include "support/during_request.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace frm_delivery_detail_test {

// Raises nothing: the POS window is not there in a test.
class DeliveryDetailNoRaise : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

const std::string kDeliveryDetailLoad = "/Admin/deliveryorderload.php";
const std::string kDeliveryDetailState = "/Admin/deliverystatechangeYN.php";
const QString kDeliveryDetailLogin = QStringLiteral("ID=sample&PassWord=sample");
const QString kDeliveryFailureSave = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

class DeliveryDetailDialog : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        g_Shell.g_PgCancelPW = QStringLiteral("9876");
        for (const char* d : {"LINK", "Print"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(d));
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        g_Shell.g_PrintFolder = path(QStringLiteral("Print"));
        SetMainWindowSurface(&surface);
        previousRaiser = SetWindowRaiser(&noRaise);
        server.withStore([](FakeStore& s) { today = QString::fromStdString(DeliveryFake(s).orders[0].day); });
        dialog = new frm배달_수정();
    }
    void TearDown() override {
        EndBackgroundWork();
        delete dialog;
        UnloadForm<frm배달>();
        UnloadForm<frm배달_수정>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (linked) {
            ResetLinkState();
            for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
            SetLinkMapPrefix(QString());
        }
        SetWindowRaiser(previousRaiser);
        SetMainWindowSurface(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    void linkMode() {
        linked = true;
        g_Shell.g_LinkTavok = true;
        SetLinkMapPrefix(QStringLiteral("kvtest_ddetail_%1_").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        CreateLinkMaps();
        WriteLinkCommand(0, 0);
        WriteLinkCommand(1, 0);
    }
    // Opens the dialog for the order as the board does and waits for its first load.
    void open(int num) {
        dialog->hide();
        dialog->g_MemberID = num;
        dialog->m_FirstActivated = true;
        dialog->show();
        dialog->Form_Activate();
    }
    void setState(int num, const char* state) {
        server.withStore([&](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == num) o.state = state;
        });
    }
    void setField(int num, const std::string& name, const std::string& value) {
        server.withStore([&](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == num) o.fields[name] = value;
        });
    }
    std::string serverState(int num) {
        std::string state;
        server.withStore([&](FakeStore& s) { state = DeliveryFakeStateOf(s, num); });
        return state;
    }
    QString body(const std::string& p) const { return QString::fromStdString(last(p).rawBody); }
    int count(const std::string& p) const { return server.requestCount(p); }
    QStringList gridColumn(int col) const {
        QStringList out;
        for (int r = 1; r <= dialog->SPR->maxRows(); ++r) out << dialog->SPR->text(col, r);
        return out;
    }
    QString setting(const char* key) const {
        return ReadIni(QStringLiteral("Set"), QString::fromUtf8(key), g_Settings.GetFileName());
    }
    QString remembered() const {
        return UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Delivery2"));
    }

    static inline QString today;
    ScopedMessageBox boxes;
    RecordingSurface surface;
    DeliveryDetailNoRaise noRaise;
    WindowRaiser* previousRaiser = nullptr;
    frm배달_수정* dialog = nullptr;
    bool linked = false;
};

// The order's own time is read by its whole name wherever the fields stand: the requested
// time "deliveryregdate" coming first is not the time the order came in.
TEST_F(DeliveryDetailDialog, TheOrderCameInAtItsOwnTimeWhereverItsFieldsStand) {
    using Kind = FieldOrder::Kind;
    const FieldOrder orders[] = {{}, {Kind::Reversed, {}, 0, {}}, {Kind::Moved, "deliveryregdate", 0, {}}};
    for (const FieldOrder& order : orders) {
        SCOPED_TRACE(static_cast<int>(order.kind));
        server.setFieldOrder(kDeliveryDetailLoad, order);
        open(2002);
        EXPECT_EQ(dialog->접수일시->text(), today + QStringLiteral(" 18:12:00"));
        EXPECT_EQ(dialog->예약일시->text(), today + QStringLiteral(" 19:00:00"));
        EXPECT_EQ(dialog->m_StateTag, QStringLiteral("대기"));
        EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("02-1234-5678"));
    }
    EXPECT_EQ(server.reorderedReplies(kDeliveryDetailLoad), 2);
}

// The server writes a number with the country code or with blanks as well: the board's phone
// cell and the detail's title show it as they show the plain number.
TEST_F(DeliveryDetailDialog, ThePhoneShowsInEveryWritingOfTheNumber) {
    BoardForm::SetRefreshSwitch([] { return false; });
    frm배달* board = Form<frm배달>();
    board->resize(1022, 654);
    board->show();
    for (const char* writing : {"01070001234", "+82 10-7000-1234", "010 7000 1234"}) {
        SCOPED_TRACE(writing);
        setField(2001, "phone", writing);
        ASSERT_TRUE(board->forceLoad(0));
        const int row = board->SPR->findRow(DeliveryCol::Num, QStringLiteral("2001"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(board->SPR->text(DeliveryCol::Phone, row), QStringLiteral("010-7000-1234"));
        open(2001);
        EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("010-7000-1234"));
    }
}

// A customer's twelve-digit number (a virtual one, as order platforms give) shows whole on the
// board and in the detail window, and the order opens from its row each time and moves from the
// window, accepted, departed and completed: the board's check of its row against the order's own
// reply, which writes the number plain, takes it by its digits.
TEST_F(DeliveryDetailDialog, ATwelveDigitPhoneShowsWholeAndItsOrderMovesFromItsRow) {
    server.withStore([](FakeStore& s) {
        DeliveryFakeOrder order = DeliveryFake(s).orders.front();
        order.num = 2101;
        order.state = "대기";
        order.fields["phone"] = "050712345678";
        DeliveryFakeAppend(s, order);
    });
    BoardForm::SetRefreshSwitch([] { return false; });
    frm배달* board = Form<frm배달>();
    board->resize(1022, 654);
    board->show();
    ASSERT_TRUE(board->forceLoad(0));
    const auto row = [board] { return board->SPR->findRow(DeliveryCol::Num, QStringLiteral("2101")); };
    ASSERT_GT(row(), 0);
    EXPECT_EQ(board->SPR->text(DeliveryCol::Phone, row()), QStringLiteral("0507-1234-5678"));
    using Command = void (frm배달_수정::*)();
    const struct {
        Command press;
        const char* after;
    } moves[] = {{&frm배달_수정::cmd배달수락_Click, "수락"},
                 {&frm배달_수정::cmd배달출발_Click, "출발"},
                 {&frm배달_수정::cmd배달완료_Click, "완료"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.after);
        board->SPR->setActiveRow(row());
        QString title;
        WhenReady(
            [] {
                auto* d = dynamic_cast<frm배달_수정*>(QApplication::activeModalWidget());
                return d && !d->m_FirstActivated && d->SPR->maxRows() > 0 && !UserRequestScope::isBlocked(d);
            },
            [this, &title, &m] {
                auto* d = static_cast<frm배달_수정*>(QApplication::activeModalWidget());
                title = d->lblTitle->text();
                boxes.box.answers << MsgResult::Yes;
                CallHandler(d, m.press);
                d->close();
            });
        board->CMD_Click(1);
        EXPECT_EQ(title, QStringLiteral("0507-1234-5678"));
        EXPECT_EQ(serverState(2101), m.after);
        ASSERT_GT(row(), 0);
        EXPECT_EQ(board->SPR->text(DeliveryCol::State, row()), QString::fromUtf8(m.after));
        EXPECT_EQ(board->SPR->text(DeliveryCol::Phone, row()), QStringLiteral("0507-1234-5678"));
    }
    for (const QString& told : boxes.box.texts() + surface.notices) {
        EXPECT_FALSE(told.contains(QStringLiteral("목록과 달라"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("확인이 필요"))) << told.toStdString();
    }
}

TEST_F(DeliveryDetailDialog, LoadFillsTheWindowFromTheOrder) {
    open(2001);
    EXPECT_EQ(body(kDeliveryDetailLoad), kDeliveryDetailLogin + QStringLiteral("&deliverynum=2001"));
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(dialog->접수일시->text(), today + QStringLiteral(" 18:05:00"));
    EXPECT_EQ(dialog->m_StateTag, QStringLiteral("대기"));
    EXPECT_EQ(dialog->lbl배달타입->text(), QStringLiteral("일반"));
    EXPECT_EQ(dialog->lbl주소->text(), QStringLiteral("서울시 마포구 서교동 12-3\r\n101호"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("카드"));
    EXPECT_TRUE(dialog->예약일시->text().isEmpty());  // delivered now, no requested time
    EXPECT_TRUE(dialog->Label7->text().isEmpty());
    EXPECT_EQ(gridColumn(2), (QStringList{QStringLiteral("치킨"), QStringLiteral("  소스 - 양념"), QStringLiteral("  소스 - 간장"),
                                          QStringLiteral("콜라"), QStringLiteral("배달팁")}));
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("x 1"), "", "", QStringLiteral("x 1"), QStringLiteral("x1")}));
    EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("20,000원"), QStringLiteral("+0원"), QStringLiteral("+0원"),
                                          QStringLiteral("3,000원"), QStringLiteral("3000")}));
    EXPECT_EQ(gridColumn(5), (QStringList{"main", "sub", "sub", "main", "main"}));
    EXPECT_EQ(dialog->SPR->rowFontSize(5), 11);
    EXPECT_EQ(dialog->SPR->cellFore(2, 2), QColor(80, 80, 80));
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("26,000원"));
    EXPECT_TRUE(dialog->cmd배달출발->isEnabled());
    EXPECT_FALSE(dialog->Command14->isVisible());
    // What the load leaves for the board.
    std::string detail;
    server.withStore([&](FakeStore& s) { detail = DeliveryFakeDetail(s, "2001"); });
    EXPECT_EQ(g_PosHandoff.g_PosText, QString::fromStdString(detail) + QStringLiteral(" PGNUM[2001]PGNUM "));
    EXPECT_TRUE(g_Selection.g_MenuSelection.startsWith(QStringLiteral("치킨◈1◈1◈20000◈20000◈◈소스◈양념◈0◈간장◈0")));

    // A second load does not add rows; a second activation does not load.
    dialog->reload();
    EXPECT_EQ(dialog->SPR->maxRows(), 5);
    dialog->Form_Activate();
    EXPECT_EQ(count(kDeliveryDetailLoad), 2);

    // An order requested for a later time, paid in advance, of a store that offers no departure.
    server.withStore([](FakeStore& s) { DeliveryFake(s).deliverySetting1 = "N"; });
    open(2002);
    EXPECT_EQ(dialog->예약일시->text(), today + QStringLiteral(" 19:00:00"));
    EXPECT_EQ(dialog->m_DeliveryDayTag, today);
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("55분전"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("선결제"));
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 7시"));
    EXPECT_EQ(dialog->Combo4->currentText(), QStringLiteral("00분"));
    EXPECT_FALSE(dialog->cmd배달출발->isEnabled());
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("20,000원"));

    // No answer at all: the order number alone for the board; the window keeps the order as it
    // was loaded (its menu, address and total too) and makes nothing up from an empty reply.
    const int rows = dialog->SPR->maxRows();
    const QString address = dialog->lbl주소->text();
    server.setForcedStatus(500);
    dialog->reload();
    server.setForcedStatus(0);
    EXPECT_EQ(g_PosHandoff.g_PosText, QStringLiteral(" PGNUM[2002]PGNUM "));
    EXPECT_EQ(dialog->SPR->maxRows(), rows);
    EXPECT_EQ(dialog->lbl주소->text(), address);
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("선결제"));
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 7시"));
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("20,000원"));
}

// The fee is a field the server may leave out: the sum is then the price alone, shown on opening,
// and every load (a reload after a change included) replaces the sum and the lines the last one
// showed.
TEST_F(DeliveryDetailDialog, AnOrderWithoutAFeeShowsItsSumAndEachLoadReplacesTheLast) {
    open(2001);
    ASSERT_EQ(dialog->Label13->text(), QStringLiteral("26,000원"));
    ASSERT_EQ(gridColumn(2).last(), QStringLiteral("배달팁"));
    server.setFieldOrder(kDeliveryDetailLoad, {FieldOrder::Kind::Own, {}, 0, {"deliverytip"}});
    setField(2001, "totalprice", "21000");
    dialog->reload();
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("21,000원"));
    EXPECT_FALSE(gridColumn(2).contains(QStringLiteral("배달팁")));
    // Another order opened without its fee: its own price, not the sum shown before.
    open(2002);
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("18,000원"));
    EXPECT_TRUE(boxes.box.texts().isEmpty());
}

TEST_F(DeliveryDetailDialog, PanelsFollowTheStateAlsoOnAReloadIntoAnother) {
    const struct {
        const char* state;
        bool devA;
        bool answer;
        int panel;  // 0 accept/refuse, 1 depart/cancel
        bool departAndCancel;
        const char* shot;
    } cases[] = {
        {"대기", false, true, 0, true, "delivery_detail_waiting"},
        {"수락", false, false, 1, true, "delivery_detail_accepted"},
        {"거절", false, true, 0, true, nullptr},
        {"취소", false, false, 0, true, nullptr},
        {"출발", false, false, 1, true, nullptr},
        {"완료", false, false, 1, false, nullptr},
        {"수락", false, false, 1, true, nullptr},  // after "완료": its hidden commands are back
        {"noshow", false, false, 1, true, nullptr},  // an unknown word leaves the panels as they were
        {"완료", true, false, 1, true, nullptr},
    };
    open(2003);
    for (const auto& c : cases) {
        g_Shell.g_OptDevA = c.devA;
        setState(2003, c.state);
        dialog->reload();
        EXPECT_EQ(dialog->fra수락거절->isVisible(), c.panel == 0) << c.state;
        EXPECT_EQ(dialog->fra취소->isVisible(), c.panel == 1) << c.state;
        EXPECT_EQ(dialog->fra수락거절답변->isVisibleTo(dialog->fra수락거절), c.answer) << c.state;
        EXPECT_EQ(dialog->cmd배달출발->isVisibleTo(dialog->fra취소), c.departAndCancel) << c.state;
        EXPECT_EQ(dialog->cmd배달취소->isVisibleTo(dialog->fra취소), c.departAndCancel) << c.state;
        EXPECT_TRUE(dialog->cmd배달완료->isVisibleTo(dialog->fra취소)) << c.state;
        EXPECT_TRUE(dialog->cmd배달수락->isVisibleTo(dialog->fra수락거절)) << c.state;
        EXPECT_FALSE(dialog->Command14->isVisible()) << c.state;
        if (c.shot) ShootWindow(dialog, QString::fromUtf8(c.shot));
    }
}

TEST_F(DeliveryDetailDialog, OptionsAndTheMinutesBox) {
    open(2001);
    EXPECT_EQ(setting("AutoCancelDe"), QStringLiteral("0"));
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_FALSE(dialog->Check3->isChecked());
    EXPECT_EQ(setting("DeliveryMinute"), QStringLiteral("30"));
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("30"));
    EXPECT_FALSE(dialog->chk배달출발완료->isChecked());

    // Only a positive whole number is stored; anything else keeps the last one.
    const struct {
        const char* typed;
        const char* stored;
    } typing[] = {{"45", "45"}, {"abc", "45"}, {"0", "45"}, {"-5", "45"}, {"", "45"}, {"20분", "45"}, {"20", "20"}, {"45", "45"}};
    for (const auto& t : typing) {
        dialog->Text1->setText(QString::fromUtf8(t.typed));
        EXPECT_EQ(setting("DeliveryMinute"), QString::fromUtf8(t.stored)) << t.typed;
    }
    dialog->Text1->setText(QStringLiteral("045"));
    Q_EMIT dialog->Text1->editingFinished();
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("45"));
    // What is no number stays in the box until the acceptance refuses it: nothing is sent.
    TypeOver(dialog->Text1, QStringLiteral("abc"));
    Q_EMIT dialog->Text1->editingFinished();
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("abc"));
    boxes.box.reset();
    dialog->cmd배달수락_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("배달 시간: 숫자만 입력해주세요.")});
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("45"));
    EXPECT_EQ(count(kDeliveryDetailState), 0);
    dialog->cmd배달수락_Click();
    EXPECT_TRUE(body(kDeliveryDetailState).contains(QStringLiteral("&Minutes=45&")));

    // A stray value of the switch reads as on and is written back as 1; the boxes follow each other.
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelDe"), QStringLiteral("Y"));
    IntSetting("Set", "DeliveryPickupToDone", 0).write(1);
    open(2001);
    EXPECT_TRUE(dialog->Check2->isChecked());
    EXPECT_TRUE(dialog->Check3->isChecked());
    EXPECT_EQ(setting("AutoCancelDe"), QStringLiteral("1"));
    EXPECT_TRUE(dialog->chk배달출발완료->isChecked());
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("45"));
    dialog->Check3->click();
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_EQ(setting("AutoCancelDe"), QStringLiteral("0"));
    dialog->chk배달출발완료->click();
    EXPECT_EQ(IntSetting("Set", "DeliveryPickupToDone", 0).read(), 0);
}

TEST_F(DeliveryDetailDialog, TheMinutesAcceptedAreANumberByTheRule) {
    // A refusal puts back the minutes the box had before the typing ("30", not the "3" that
    // typing "3OOO" passed through), and they are the minutes that count again.
    TryNumberBox({"배달 시간",
                  [this] {
                      open(2001);
                      server.clearRequests();
                      return dialog->Text1;
                  },
                  [this] {
                      dialog->cmd배달수락_Click();
                      if (count(kDeliveryDetailState) == 0) {
                          EXPECT_EQ(setting("DeliveryMinute"), dialog->Text1->text());
                      }
                  },
                  SentField(server, kDeliveryDetailState, "Minutes")},
                 boxes.box);
}

TEST_F(DeliveryDetailDialog, StateCommandsSendTheirBodiesAndTheOrderMoves) {
    using Command = void (frm배달_수정::*)();
    const struct {
        int order;
        const char* before;
        Command command;
        const char* reason2;
        const char* reason3;
        const char* body;
        const char* after;
    } cases[] = {
        {2001, "대기", &frm배달_수정::cmd배달수락_Click, "곧 출발 & 도착", "", "&deliverynum=2001&YNt=수락&Minutes=30&reason=곧 출발 %26 도착", "수락"},
        {2002, "대기", &frm배달_수정::cmd배달거절_Click, "재료 소진", "", "&YNt=거절&reason=재료 소진&cancelpw=9876&deliverynum=2002", "거절"},
        {2003, "수락", &frm배달_수정::cmd배달취소_Click, "", "가게 사정", "&YNt=거절&reason=가게 사정&cancelpw=9876&deliverynum=2003", "거절"},
        {2003, "수락", &frm배달_수정::cmd배달출발_Click, "", "", "&deliverynum=2003&YNt=출발&reason=", "출발"},
        {2004, "출발", &frm배달_수정::cmd배달완료_Click, "", "", "&deliverynum=2004&YNt=완료&reason=", "완료"},
    };
    for (const auto& c : cases) {
        setState(c.order, c.before);
        open(c.order);
        dialog->Text2->setPlainText(QString::fromUtf8(c.reason2));
        dialog->Text3->setPlainText(QString::fromUtf8(c.reason3));
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        const int states = count(kDeliveryDetailState);
        CallHandler(dialog, c.command);
        EXPECT_EQ(count(kDeliveryDetailState), states + 1) << c.body;
        EXPECT_EQ(body(kDeliveryDetailState), kDeliveryDetailLogin + QString::fromUtf8(c.body)) << c.body;
        EXPECT_EQ(serverState(c.order), c.after) << c.body;
        // The switch is off: the dialog stays and shows the order as it is now.
        EXPECT_TRUE(dialog->isVisible()) << c.body;
        EXPECT_EQ(dialog->m_StateTag, QString::fromUtf8(c.after)) << c.body;
        EXPECT_FALSE(dialog->picWait->isVisible());
        EXPECT_EQ(g_PosHandoff.g_PosAction, 0);
    }
    EXPECT_EQ(remembered(), QStringLiteral("가게 사정"));
    FlushLogs();
    const QString trace = QString::fromUtf8(FileBytes(LogFilePath(QStringLiteral("_WinHttp"))));
    EXPECT_TRUE(trace.contains(QStringLiteral("cmd배달취소() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/deliverystatechangeYN.php?ID=sample&PassWord=***&YNt=거절")));
    EXPECT_TRUE(trace.contains(QStringLiteral("&cancelpw=***&")));

    // An order paid in advance is completed by the departure; the ticked box completes after it.
    const struct {
        int order;
        bool departCompletes;
        QStringList sent;
    } departures[] = {
        {2002, false, {QStringLiteral("&deliverynum=2002&YNt=완료&reason=")}},
        {2003, true, {QStringLiteral("&deliverynum=2003&YNt=출발&reason="), QStringLiteral("&deliverynum=2003&YNt=완료&reason=")}},
    };
    for (const auto& d : departures) {
        setState(d.order, "수락");
        IntSetting("Set", "DeliveryPickupToDone", 0).write(d.departCompletes ? 1 : 0);
        open(d.order);
        dialog->Text3->clear();
        server.clearRequests();
        dialog->cmd배달출발_Click();
        QStringList sent;
        for (const FakeRequest& r : server.requests())
            if (r.path == kDeliveryDetailState) sent << QString::fromStdString(r.rawBody).mid(kDeliveryDetailLogin.size());
        EXPECT_EQ(sent, d.sent) << d.order;
        EXPECT_EQ(serverState(d.order), "완료");
    }
    // A completed order is not completed again.
    const int states = count(kDeliveryDetailState);
    dialog->cmd배달완료_Click();
    EXPECT_EQ(count(kDeliveryDetailState), states);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DeliveryDetailDialog, ARefusedChangeKeepsTheDialogOpenWithItsMessage) {
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelDe"), QStringLiteral("1"));
    SaveUserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Delivery2"), QStringLiteral("예전 사유"));
    IntSetting("Set", "DeliveryPickupToDone", 0).write(1);
    using Command = void (frm배달_수정::*)();
    const struct {
        const char* reply;  // " " stands for an empty reply
        Command command;
        const char* shown;
    } cases[] = {
        {"실패", &frm배달_수정::cmd배달수락_Click, "수락 실패, 잠시후 다시 이용해주세요."},
        {"실패", &frm배달_수정::cmd배달거절_Click, "거절 실패, 잠시후 다시 이용해주세요."},
        // A reply without either word may come from a cancellation the server made: unknown,
        // and the order is loaded again.
        {" ", &frm배달_수정::cmd배달취소_Click, "취소 결과를 확인하지 못했습니다. 주문 내용을 다시 불러옵니다."},
        {"실패", &frm배달_수정::cmd배달출발_Click, "출발 실패, 잠시후 다시 이용해주세요."},
        {"실패", &frm배달_수정::cmd배달완료_Click, "완료 실패, 잠시후 다시 이용해주세요."},
    };
    setState(2003, "수락");
    open(2003);
    EXPECT_EQ(dialog->Text3->toPlainText(), QStringLiteral("예전 사유"));
    for (const auto& c : cases) {
        server.withStore([&](FakeStore& s) { DeliveryFake(s).stateChangeReply = c.reply; });
        dialog->Text2->setPlainText(QStringLiteral("사유"));
        dialog->Text3->setPlainText(QStringLiteral("새 사유"));
        const int loads = count(kDeliveryDetailLoad), states = count(kDeliveryDetailState);
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        CallHandler(dialog, c.command);
        EXPECT_EQ(boxes.box.shown.last().text, QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_TRUE(dialog->isVisible()) << c.shown;
        // The press's check of the order, and the reload after an unknown outcome.
        EXPECT_EQ(count(kDeliveryDetailLoad), loads + 1 + (*c.reply == ' ' ? 1 : 0)) << c.shown;
        EXPECT_EQ(count(kDeliveryDetailState), states + 1) << c.shown;  // a refused departure completes nothing
        EXPECT_EQ(remembered(), QStringLiteral("예전 사유")) << c.shown;
    }
    EXPECT_EQ(serverState(2003), "수락");
}

TEST_F(DeliveryDetailDialog, GatewayMessagesAndTheRememberedReason) {
    open(2003);
    // An empty reason opens the phrase picker; closed without a choice, the reason goes empty.
    bool pickerSeen = false;
    WhenReady([] { return dynamic_cast<frmCommentLoading*>(QApplication::activeModalWidget()) != nullptr; },
              [&] {
                  pickerSeen = true;
                  QApplication::activeModalWidget()->close();
              });
    dialog->Text3->clear();
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd배달취소_Click();
    EXPECT_TRUE(pickerSeen);
    EXPECT_EQ(body(kDeliveryDetailState), kDeliveryDetailLogin + QStringLiteral("&YNt=거절&reason=&cancelpw=9876&deliverynum=2003"));

    const struct {
        const char* message;
        MsgIcon icon;
        bool taken;
    } cases[] = {{"한도 초과", MsgIcon::Exclamation, false}, {"취소 성공", MsgIcon::None, true}};
    SaveUserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Delivery2"), QStringLiteral("예전 사유"));
    for (const auto& c : cases) {
        setState(2003, "수락");
        open(2003);
        server.withStore([&](FakeStore& s) { DeliveryFake(s).gatewayMessage = c.message; });
        dialog->Text3->setPlainText(QStringLiteral("고객 요청"));
        const int loads = count(kDeliveryDetailLoad);
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        dialog->cmd배달취소_Click();
        ASSERT_EQ(boxes.box.shown.size(), 2) << c.message;
        EXPECT_EQ(boxes.box.shown[1].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.box.shown[1].icon, c.icon) << c.message;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(count(kDeliveryDetailLoad), loads + 1 + (c.taken ? 1 : 0)) << c.message;  // the press's check
        EXPECT_EQ(remembered(), c.taken ? QStringLiteral("고객 요청") : QStringLiteral("예전 사유")) << c.message;
    }
}

TEST_F(DeliveryDetailDialog, ADoubleClickSendsOneRequest) {
    open(2001);
    server.clearRequests();
    DuringRequest(server, kDeliveryDetailState, [&] { QTest::mouseClick(dialog->cmd배달수락, Qt::LeftButton); });
    QTest::mouseClick(dialog->cmd배달수락, Qt::LeftButton);
    EXPECT_EQ(count(kDeliveryDetailState), 1);
    EXPECT_EQ(serverState(2001), "수락");
}

TEST_F(DeliveryDetailDialog, TheCloseSwitchClosesAfterAChange) {
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelDe"), QStringLiteral("1"));
    open(2001);
    const int loads = count(kDeliveryDetailLoad);
    dialog->cmd배달수락_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count(kDeliveryDetailLoad), loads + 1);  // the press's check only
    EXPECT_EQ(serverState(2001), "수락");
}

TEST_F(DeliveryDetailDialog, LinkModeRequestsForTheBoard) {
    linkMode();
    // Completing an order paid in cash is the POS program's: nothing is sent.
    setState(2005, "출발");
    open(2005);
    const int states = count(kDeliveryDetailState);
    dialog->cmd배달완료_Click();
    EXPECT_EQ(count(kDeliveryDetailState), states);
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_FALSE(dialog->isVisible());

    // An order paid in advance is completed on the server first.
    g_PosHandoff.g_PosAction = 0;
    setState(2002, "출발");
    open(2002);
    dialog->cmd배달완료_Click();
    EXPECT_EQ(body(kDeliveryDetailState), kDeliveryDetailLogin + QStringLiteral("&deliverynum=2002&YNt=완료&reason="));
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_FALSE(dialog->isVisible());

    // Accepting with the automatic sheets asks the board to print.
    g_PosHandoff.g_PosAction = 0;
    g_Link.g_AutoKitchenSheet = true;
    open(2001);
    dialog->cmd배달수락_Click();
    EXPECT_EQ(g_PosHandoff.g_PosAction, 2);
    EXPECT_FALSE(dialog->isVisible());

    // An order completed yesterday asks before it goes over again.
    g_PosHandoff.g_PosAction = 0;
    const QString yesterday = QDate::fromString(today, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    setField(2005, "regdatess", yesterday.toStdString());
    setField(2005, "type1", "1");
    setState(2005, "완료");
    open(2005);
    boxes.box.reset();
    boxes.box.answers << MsgResult::No;
    dialog->cmd배달완료_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{yesterday + QStringLiteral("에 배달완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?")});
    EXPECT_EQ(g_PosHandoff.g_PosAction, 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DeliveryDetailDialog, TheBoardHandsOverWhatTheDialogAsked) {
    linkMode();
    BoardForm::SetRefreshSwitch([] { return false; });
    frm배달* board = Form<frm배달>();
    board->resize(1022, 654);
    board->show();
    board->forceLoad(0);
    board->SPR->setActiveRow(board->SPR->findRow(DeliveryCol::Num, QStringLiteral("2003")));
    WhenReady(
        [] {
            auto* d = dynamic_cast<frm배달_수정*>(QApplication::activeModalWidget());
            return d && !d->m_FirstActivated && d->SPR->maxRows() > 0 && !UserRequestScope::isBlocked(d);
        },
        [] { static_cast<frm배달_수정*>(QApplication::activeModalWidget())->cmd배달완료_Click(); });
    board->CMD_Click(1);
    EXPECT_EQ(serverState(2003), "수락");  // nothing was sent: the POS program completes it
    EXPECT_EQ(PartnerReads(0), QStringLiteral("4 blank"));
    const QString screen = FromCp949(FileBytes(path(QStringLiteral("LINK/Z4.ZZ"))));
    EXPECT_TRUE(screen.contains(QStringLiteral(" YN[수락]YN ")));
    EXPECT_TRUE(screen.endsWith(QStringLiteral(" PGNUM[2003]PGNUM \r\n")));
}

TEST_F(DeliveryDetailDialog, ReservedTimeEdit) {
    open(2001);
    dialog->cmd예약일시_수정->click();
    EXPECT_TRUE(dialog->fra예약일시->isVisible());
    EXPECT_TRUE(dialog->picShadow->isVisible());
    // The order's own time, 18:05: a minute the list has no item for is shown as it is and
    // sent back unchanged.
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 6시"));
    EXPECT_EQ(dialog->Combo4->currentText(), QStringLiteral("05분"));
    EXPECT_EQ(dialog->Combo4->count(), 7);
    dialog->cmd예약일시_확정_Click();
    EXPECT_EQ(body("/Admin/deliveryedittime.php"), kDeliveryDetailLogin + QStringLiteral("&deliverynum=2001&day=") + today +
                                                        QStringLiteral("&time=오후 6시 05분"));
    EXPECT_FALSE(dialog->fra예약일시->isVisible());
    EXPECT_FALSE(dialog->picShadow->isVisible());

    const QDate tomorrow = WallNow().date().addDays(1);
    dialog->openDateTime();
    dialog->DTPicker1->setDate(tomorrow);
    dialog->Combo3->setCurrentText(QStringLiteral("오후 0시"));
    dialog->Combo4->setCurrentText(QStringLiteral("40분"));
    dialog->cmd예약일시_확정_Click();
    EXPECT_TRUE(body("/Admin/deliveryedittime.php").endsWith(QStringLiteral("&time=오후 0시 40분")));
    EXPECT_EQ(dialog->예약일시->text(), tomorrow.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:40:00"));
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 0시"));
    EXPECT_EQ(dialog->Combo4->count(), 6);
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // A refused edit is said; the order is loaded again all the same (after its check at the press).
    server.withStore([](FakeStore& s) { DeliveryDetailFake(s).editReply = "실패"; });
    const int loads = count(kDeliveryDetailLoad);
    dialog->cmd예약일시_확정_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{kDeliveryFailureSave});
    EXPECT_EQ(count(kDeliveryDetailLoad), loads + 2);
}

TEST_F(DeliveryDetailDialog, AddressEditSendsTheSearchedAddress) {
    open(2001);
    dialog->txt주소2->setText(QStringLiteral("이전"));
    dialog->cmd주소_수정_Click();
    EXPECT_TRUE(dialog->fra주소->isVisible());
    EXPECT_EQ(dialog->txt주소->text(), QStringLiteral("서울시 마포구 서교동 12-3"));
    EXPECT_EQ(dialog->txt주소2->text(), QStringLiteral("101호"));
    // No address searched since the dialog opened: nothing is sent.
    dialog->cmd주소_확정_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("주소를 검색후 신청해주세요.")});
    EXPECT_TRUE(dialog->fra주소->isVisible());
    Q_EMIT dialog->lbl주소Close->clicked();
    EXPECT_FALSE(dialog->fra주소->isVisible());
    EXPECT_FALSE(dialog->picShadow->isVisible());
    EXPECT_EQ(count("/Admin/deliveryeditaddress.php"), 0);

    // The search hands back its chosen row through the caller's side.
    dialog->cmd주소_수정_Click();
    EXPECT_EQ(dialog->addressSearchStart(), QStringLiteral("서울시 마포구 서교동 12-3"));
    dialog->addressChosen(FoundAddress{QStringLiteral("서울 마포구 서교동 12-3"), QStringLiteral("서울 마포구 양화로 45"),
                                       QStringLiteral("서교동"), QStringLiteral("126.9215"), QStringLiteral("37.5536")});
    EXPECT_EQ(dialog->txt주소->text(), QStringLiteral("서울 마포구 서교동 12-3"));
    // A typed address is not what goes: the searched parts and the typed extra address do.
    dialog->txt주소->setText(QStringLiteral("아무 주소"));
    dialog->txt주소2->setText(QStringLiteral("2층 & 옥상"));
    dialog->cmd주소_확정_Click();
    const QString sent = body("/Admin/deliveryeditaddress.php");
    EXPECT_TRUE(sent.startsWith(kDeliveryDetailLogin + QStringLiteral(
                                    "&deliverynum=2001&address=서울 마포구 서교동 12-3&addressnew=서울 마포구 양화로 45"
                                    "&addressplus=2층 %26 옥상&addressdong=서교동&addressX=126.9215&addressY=37.5536&addressText=")))
        << sent.toStdString();
    EXPECT_EQ(dialog->lbl주소->text(), QStringLiteral("서울 마포구 서교동 12-3\r\n2층 & 옥상"));
    EXPECT_FALSE(dialog->fra주소->isVisible());
    EXPECT_FALSE(dialog->picShadow->isVisible());
    // A second confirmation without a new search sends the same parts with the extra address as it is now.
    dialog->cmd주소_수정_Click();
    dialog->txt주소2->setText(QStringLiteral("3층"));
    dialog->cmd주소_확정_Click();
    EXPECT_EQ(count("/Admin/deliveryeditaddress.php"), 2);
    EXPECT_TRUE(body("/Admin/deliveryeditaddress.php").contains(QStringLiteral("&address=서울 마포구 서교동 12-3&")));
    EXPECT_EQ(dialog->lbl주소->text(), QStringLiteral("서울 마포구 서교동 12-3\r\n3층"));
}

}  // namespace frm_delivery_detail_test
