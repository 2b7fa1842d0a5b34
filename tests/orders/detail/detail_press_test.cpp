// Every state command of the four detail windows is checked at its press: the order is loaded by
// itself again and the command goes only while the order stands where the window showed it. An
// order another device moved on, sent back, refused or cancelled while the window stood open gets
// nothing: the window loads it again and staff are told where it stands.
#include "common/tagged_reply.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/detail_press.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "state/main_surface.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>

namespace detail_press_test {

// One detail window: where its orders live on the fake server and where its state changes go.
struct Window {
    const char* name;
    std::function<OrderDetailForm*()> make;
    std::function<void(OrderDetailForm*, int num)> setOrder;
    std::function<int(FakeStore&)> firstOrder;
    std::function<void(FakeStore&, int num, const std::string& state)> setState;
    std::function<std::string(FakeStore&, int num)> stateOf;
    std::string detailPath;
    std::string statePath;
};

template <class Records>
void setStateOf(Records& records, int num, const std::string& state) {
    for (auto& r : records)
        if (r.num == num) r.state = state;
}
template <class Records>
std::string stateIn(const Records& records, int num) {
    for (const auto& r : records)
        if (r.num == num) return r.state;
    return std::string();
}

template <class W>
std::function<void(OrderDetailForm*, int)> orderOf() {
    return [](OrderDetailForm* w, int num) { static_cast<W*>(w)->g_MemberID = num; };
}

const Window kWindows[] = {
    {"takeout", [] { return static_cast<OrderDetailForm*>(new frm포장_수정()); }, orderOf<frm포장_수정>(),
     [](FakeStore& s) { return TakeoutFake(s).orders.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(TakeoutFake(s).orders, n, st); },
     [](FakeStore& s, int n) { return stateIn(TakeoutFake(s).orders, n); }, "/Admin/TOstateload.php",
     "/Admin/TOstatechangeYN.php"},
    {"delivery", [] { return static_cast<OrderDetailForm*>(new frm배달_수정()); }, orderOf<frm배달_수정>(),
     [](FakeStore& s) { return DeliveryFake(s).orders.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(DeliveryFake(s).orders, n, st); },
     [](FakeStore& s, int n) { return stateIn(DeliveryFake(s).orders, n); }, "/Admin/deliveryorderload.php",
     "/Admin/deliverystatechangeYN.php"},
    {"reservation", [] { return static_cast<OrderDetailForm*>(new frm예약_수정()); }, orderOf<frm예약_수정>(),
     [](FakeStore& s) { return ReservationFake(s).reservations.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(ReservationFake(s).reservations, n, st); },
     [](FakeStore& s, int n) { return stateIn(ReservationFake(s).reservations, n); }, "/Admin/zzimstateload.php",
     "/Admin/zzimstatechangeYN.php"},
    {"waiting", [] { return static_cast<OrderDetailForm*>(new frm웨이팅_수정()); }, orderOf<frm웨이팅_수정>(),
     [](FakeStore& s) { return WaitingFake(s).entries.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(WaitingFake(s).entries, n, st); },
     [](FakeStore& s, int n) { return stateIn(WaitingFake(s).entries, n); }, "/Admin/WaittingLoad.php",
     "/Admin/waitstatechange.php"},
};
enum { Takeout, Delivery, Reservation, Waiting };

// A command of a window, its reason boxes filled first so that no phrase picker opens.
template <class W>
std::function<void(OrderDetailForm*)> press(void (W::*command)()) {
    return [command](OrderDetailForm* w) {
        auto* window = static_cast<W*>(w);
        if constexpr (requires { window->Text2->setPlainText(QString()); }) window->Text2->setPlainText(QStringLiteral("사유"));
        if constexpr (requires { window->Text3->setPlainText(QString()); })
            window->Text3->setPlainText(QStringLiteral("사유"));
        else
            window->Text3->setText(QStringLiteral("사유"));
        (window->*command)();
    };
}

struct Case {
    int window;
    const char* command;
    std::function<void(OrderDetailForm*)> press;
    const char* shown;  // the state the window opened on (the server's word)
    const char* now;    // where another device moved it meanwhile; nullptr: it stayed
    const char* told;   // what staff are told, %1 the order's number
};

class DetailWindowPress : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useSampleStoreWindows();
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    ScopedMessageBox boxes;
    RecordingSurface surface;
};

TEST_F(DetailWindowPress, AnOrderMovedElsewhereWhileItsWindowStoodOpenGetsNothingAndStaffAreToldWhereItStands) {
    const Case cases[] = {
        {Takeout, "포장 수락", press(&frm포장_수정::cmd포장수락_Click), "대기", "접수", "포장 %1번 주문은 이미 접수 상태입니다."},
        {Takeout, "포장 거절", press(&frm포장_수정::cmd포장거절_Click), "대기", "취소", "포장 %1번 주문은 이미 취소 상태입니다."},
        {Takeout, "호출/준비완료", press(&frm포장_수정::Command13_Click), "접수", "완료", "포장 %1번 주문은 이미 완료 상태입니다."},
        {Takeout, "준비완료", press(&frm포장_수정::cmd준비완료_Click), "접수", "준비", "포장 %1번 주문은 이미 준비 상태입니다."},
        {Takeout, "포장 픽업", press(&frm포장_수정::cmd포장픽업_Click), "준비", "완료", "포장 %1번 주문은 이미 완료 상태입니다."},
        {Takeout, "포장 취소", press(&frm포장_수정::cmd포장취소_Click), "접수", "거절", "포장 %1번 주문은 이미 거절 상태입니다."},
        {Takeout, "계산완료", press(&frm포장_수정::cmd계산완료_Click), "준비", "완료", "포장 %1번 주문은 이미 완료 상태입니다."},
        {Takeout, "준비완료, the order as shown", press(&frm포장_수정::cmd준비완료_Click), "접수", nullptr, nullptr},
        {Delivery, "배달 수락", press(&frm배달_수정::cmd배달수락_Click), "대기", "수락", "배달 %1번 주문은 이미 수락 상태입니다."},
        {Delivery, "배달 거절", press(&frm배달_수정::cmd배달거절_Click), "대기", "취소", "배달 %1번 주문은 이미 취소 상태입니다."},
        {Delivery, "배달 출발", press(&frm배달_수정::cmd배달출발_Click), "수락", "완료", "배달 %1번 주문은 이미 완료 상태입니다."},
        {Delivery, "배달 출발, refused elsewhere", press(&frm배달_수정::cmd배달출발_Click), "수락", "거절",
         "배달 %1번 주문은 이미 거절 상태입니다."},
        {Delivery, "배달 완료", press(&frm배달_수정::cmd배달완료_Click), "출발", "완료", "배달 %1번 주문은 이미 완료 상태입니다."},
        {Delivery, "배달 취소", press(&frm배달_수정::cmd배달취소_Click), "출발", "완료", "배달 %1번 주문은 이미 완료 상태입니다."},
        {Delivery, "배달 출발, the order as shown", press(&frm배달_수정::cmd배달출발_Click), "수락", nullptr, nullptr},
        {Reservation, "예약 수락", press(&frm예약_수정::cmd예약수락_Click), "S", "finish", "예약 %1번 예약은 이미 완료 상태입니다."},
        {Reservation, "예약 거절", press(&frm예약_수정::cmd예약거절_Click), "S", "Y", "예약 %1번 예약은 이미 확정 상태입니다."},
        {Reservation, "예약 취소", press(&frm예약_수정::cmd예약취소_Click), "Y", "finish", "예약 %1번 예약은 이미 완료 상태입니다."},
        {Reservation, "방문완료", press(&frm예약_수정::cmd계산완료_Click), "Y", "X", "예약 %1번 예약은 이미 취소 상태입니다."},
        {Reservation, "대기 상태로", press(&frm예약_수정::Command7_Click), "Y", "finish", "예약 %1번 예약은 이미 완료 상태입니다."},
        {Reservation, "예약 수락, the reservation as shown", press(&frm예약_수정::cmd예약수락_Click), "S", nullptr, nullptr},
        {Waiting, "안내", press(&frm웨이팅_수정::cmd안내_Click), "접수", "호출", "웨이팅 %1번 웨이팅은 이미 호출 상태입니다."},
        {Waiting, "호출", press(&frm웨이팅_수정::Command9_Click), "접수", "완료", "웨이팅 %1번 웨이팅은 이미 입장완료 상태입니다."},
        {Waiting, "입장 완료", press(&frm웨이팅_수정::cmd입장완료_Click), "호출", "취소", "웨이팅 %1번 웨이팅은 이미 취소 상태입니다."},
        {Waiting, "웨이팅 취소", press(&frm웨이팅_수정::cmd취소_Click), "접수", "완료", "웨이팅 %1번 웨이팅은 이미 입장완료 상태입니다."},
        {Waiting, "노쇼", press(&frm웨이팅_수정::cmd노쇼_Click), "안내", "noshow", "웨이팅 %1번 웨이팅은 이미 noshow 상태입니다."},
        {Waiting, "호출, the entry as shown", press(&frm웨이팅_수정::Command9_Click), "접수", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const Window& w = kWindows[c.window];
        SCOPED_TRACE(::testing::Message() << w.name << ", " << c.command);
        int num = 0;
        server.withStore([&](FakeStore& s) {
            num = w.firstOrder(s);
            w.setState(s, num, c.shown);
        });
        std::unique_ptr<OrderDetailForm> window(w.make());
        w.setOrder(window.get(), num);
        window->m_FirstActivated = true;
        window->show();
        window->Form_Activate();
        ASSERT_TRUE(window->loadAnswered());
        if (c.now) server.withStore([&](FakeStore& s) { w.setState(s, num, c.now); });
        const int changes = server.requestCount(w.statePath);
        const int loads = server.requestCount(w.detailPath);
        boxes.box.reset();
        c.press(window.get());
        if (!c.now) {
            // Checked once at the press, then sent once.
            EXPECT_EQ(server.requestCount(w.statePath), changes + 1);
            EXPECT_GE(server.requestCount(w.detailPath), loads + 1);
            continue;
        }
        EXPECT_EQ(server.requestCount(w.statePath), changes);
        EXPECT_TRUE(boxes.box.texts().contains(QString::fromUtf8(c.told).arg(num))) << boxes.box.texts().join(u'|').toStdString();
        // The press's own load, then the window's again: it shows where the order stands.
        EXPECT_EQ(server.requestCount(w.detailPath), loads + 2);
        std::string state;
        server.withStore([&](FakeStore& s) { state = w.stateOf(s, num); });
        EXPECT_EQ(state, c.now);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(server.violations().empty());
}

// A press whose load of the order came back lost or failed sends nothing and says so; the window
// stays as it was, and the next press, with the order there, goes once.
TEST_F(DetailWindowPress, APressWhoseLoadFailedSendsNothingAndTheNextGoes) {
    const Window& w = kWindows[Delivery];
    int num = 0;
    server.withStore([&](FakeStore& s) {
        num = w.firstOrder(s);
        w.setState(s, num, "수락");
    });
    frm배달_수정 window;
    window.g_MemberID = num;
    window.m_FirstActivated = true;
    window.show();
    window.Form_Activate();
    for (const int status : {0, 500}) {
        SCOPED_TRACE(status);
        const int changes = server.requestCount(w.statePath);
        if (status)
            server.loseReplies(w.detailPath, 1, status, "oops");
        else
            server.loseReplies(w.detailPath, 1);
        boxes.box.reset();
        press(&frm배달_수정::cmd배달출발_Click)(&window);
        EXPECT_EQ(server.requestCount(w.statePath), changes);
        EXPECT_EQ(boxes.box.texts(), QStringList{kLoadFailedText});
        EXPECT_TRUE(window.cmd배달출발->isEnabled());
    }
    const int changes = server.requestCount(w.statePath);
    press(&frm배달_수정::cmd배달출발_Click)(&window);
    EXPECT_EQ(server.requestCount(w.statePath), changes + 1);
}

// The verdict on the press's load against what the window showed, reply by reply: only the order
// where the window showed it goes; a reply cut after its state still tells where it stands, a
// shaped one or one without the order never lets the command go.
TEST_F(DetailWindowPress, TheVerdictOnThePressLoad) {
    const BoardKind& kind = DeliveryBoardKind();
    QString shown, finished;
    server.withStore([&](FakeStore& s) {
        kWindows[Delivery].setState(s, 2003, "수락");
        shown = QString::fromStdString(DeliveryFakeDetail(s, "2003"));
        kWindows[Delivery].setState(s, 2003, "완료");
        finished = QString::fromStdString(DeliveryFakeDetail(s, "2003"));
    });
    const qsizetype state = shown.indexOf(QStringLiteral("]YN"));
    const qsizetype menu = shown.indexOf(QStringLiteral("menu["));
    ASSERT_GT(state, 0);
    ASSERT_GT(menu, state) << "the cases below cut the reply between its state and its menu";
    const QString moved = QStringLiteral("배달 2003번 주문은 이미 완료 상태입니다.");
    const struct {
        const char* name;
        QString reply;
        bool answered;
        bool shownLook;
        DetailPress press;
        QString told;
    } cases[] = {
        {"as shown", shown, true, false, DetailPress::Go, {}},
        {"cut after its state", shown.left(menu + 8), true, false, DetailPress::Go, {}},
        {"moved on", finished, true, false, DetailPress::Moved, moved},
        {"moved on, cut after its state", finished.left(finished.indexOf(QStringLiteral("menu[")) + 8), true, false,
         DetailPress::Moved, moved},
        {"cut before its state", shown.left(state - 2), true, false, DetailPress::Refused, OwnOrderRefusedText(kind, 2003)},
        {"no such order", QStringLiteral("실패"), true, false, DetailPress::Refused, OwnOrderRefusedText(kind, 2003)},
        {"shaped by a typed text", shown + QStringLiteral(" memo[x]YN"), true, false, DetailPress::Refused,
         QStringLiteral("배달 2003번 주문은 고객이 입력한 내용 때문에 확인이 필요해 명령을 보내지 않았습니다. 상태는 창에서 골라 바꿔주세요.")},
        {"lost", QString(), false, false, DetailPress::LoadFailed, kLoadFailedText},
        {"a shaped window, the server answering", shown, true, true, DetailPress::Go, {}},
        {"a shaped window, lost", QString(), false, true, DetailPress::LoadFailed, kLoadFailedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnOrderLoad now;
        now.reply = c.reply;
        now.answered = c.answered;
        now.whole = ReadOrderMenuField(c.reply, kind.own.shape()).whole();
        const DetailPressVerdict verdict = JudgeDetailPress(kind, 2003, shown, c.shownLook, now);
        EXPECT_EQ(verdict.press, c.press);
        EXPECT_EQ(verdict.text, c.told);
    }
}

}  // namespace detail_press_test
