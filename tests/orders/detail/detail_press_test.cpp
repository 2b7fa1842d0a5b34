// Every state command of the four detail windows is checked at its press: the order is loaded by
// itself again and the command goes only while the order stands where the window showed it. An
// order another device moved on, sent back, refused or cancelled while the window stood open gets
// nothing: the window loads it again and staff are told where it stands.
#include "common/order_identity.h"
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
#include <QScopeGuard>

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
    // A field of the order's record as the server holds it (set through the reference).
    std::function<std::string&(FakeStore&, int num, const std::string& name)> field;
    const char* customerText;  // a field whose text the customer typed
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

template <class Records>
std::string& fieldIn(Records& records, int num, const std::string& name) {
    for (auto& r : records)
        if (r.num == num) return r.fields[name];
    static std::string none;
    ADD_FAILURE() << "no order " << num;
    return none;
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
     "/Admin/TOstatechangeYN.php",
     [](FakeStore& s, int n, const std::string& f) -> std::string& { return fieldIn(TakeoutFake(s).orders, n, f); }, "memo"},
    {"delivery", [] { return static_cast<OrderDetailForm*>(new frm배달_수정()); }, orderOf<frm배달_수정>(),
     [](FakeStore& s) { return DeliveryFake(s).orders.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(DeliveryFake(s).orders, n, st); },
     [](FakeStore& s, int n) { return stateIn(DeliveryFake(s).orders, n); }, "/Admin/deliveryorderload.php",
     "/Admin/deliverystatechangeYN.php",
     [](FakeStore& s, int n, const std::string& f) -> std::string& { return fieldIn(DeliveryFake(s).orders, n, f); }, "memo"},
    {"reservation", [] { return static_cast<OrderDetailForm*>(new frm예약_수정()); }, orderOf<frm예약_수정>(),
     [](FakeStore& s) { return ReservationFake(s).reservations.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(ReservationFake(s).reservations, n, st); },
     [](FakeStore& s, int n) { return stateIn(ReservationFake(s).reservations, n); }, "/Admin/zzimstateload.php",
     "/Admin/zzimstatechangeYN.php",
     [](FakeStore& s, int n, const std::string& f) -> std::string& {
         return fieldIn(ReservationFake(s).reservations, n, f);
     },
     "memo"},
    {"waiting", [] { return static_cast<OrderDetailForm*>(new frm웨이팅_수정()); }, orderOf<frm웨이팅_수정>(),
     [](FakeStore& s) { return WaitingFake(s).entries.front().num; },
     [](FakeStore& s, int n, const std::string& st) { setStateOf(WaitingFake(s).entries, n, st); },
     [](FakeStore& s, int n) { return stateIn(WaitingFake(s).entries, n); }, "/Admin/WaittingLoad.php",
     "/Admin/waitstatechange.php",
     [](FakeStore& s, int n, const std::string& f) -> std::string& { return fieldIn(WaitingFake(s).entries, n, f); },
     "names"},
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
    // The window of the first order of its kind, opened on `state` after its first load.
    std::unique_ptr<OrderDetailForm> open(const Window& w, const char* state, int& num) {
        server.withStore([&](FakeStore& s) {
            num = w.firstOrder(s);
            w.setState(s, num, state);
        });
        std::unique_ptr<OrderDetailForm> window(w.make());
        w.setOrder(window.get(), num);
        window->m_FirstActivated = true;
        window->show();
        window->Form_Activate();
        EXPECT_TRUE(window->loadAnswered());
        return window;
    }
    ScopedMessageBox boxes;
    RecordingSurface surface;
};

// A customer's text in `field` that shapes the order's reply (a stray block between two copies of
// the field), every other field of it still reading as before.
std::string ShapingText(const std::string& field) { return "빨리요]" + field + " <b> " + field + "[zzz"; }

// "포장 1003번 주문", as the window names its order to staff.
QString OrderName(const OrderDetailForm& window, int num) {
    const BoardKind& kind = *window.shape().board;
    return kind.listWord + u' ' + QString::number(num) + QStringLiteral("번 ") + kind.entryWord;
}

// The state command of each window that goes for an order standing where the window opened it.
struct AsShown {
    int window;
    std::function<void(OrderDetailForm*)> press;
    const char* state;
};
const AsShown kAsShown[] = {
    {Takeout, press(&frm포장_수정::cmd준비완료_Click), "접수"},
    {Delivery, press(&frm배달_수정::cmd배달출발_Click), "수락"},
    {Reservation, press(&frm예약_수정::cmd예약수락_Click), "S"},
    {Waiting, press(&frm웨이팅_수정::Command9_Click), "접수"},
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
        const std::unique_ptr<OrderDetailForm> window = open(w, c.shown, num);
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

// Another device edited the order's phone while its window stood open. Both replies are the
// server's own for the number: the order is no order that failed to load. The window shows the
// edit and says what changed before a command goes (what follows a command acts on what the
// window shows: points offered to its phone, the order handed to the POS program), and the next
// press goes. The same phone written otherwise is no change: the press goes at once.
TEST_F(DetailWindowPress, APhoneEditedElsewhereIsShownAndSaidAndTheNextPressGoes) {
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> edit;
        const char* told;  // %1 the order's number; nullptr: the press goes at once
    } edits[] = {
        {"edited elsewhere", [](const std::string&) { return std::string("010-4321-8765"); },
         "%1의 연락처가 바뀌어 명령을 보내지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요."},
        {"written otherwise",
         [](const std::string& phone) {
             std::string digits;
             for (const char c : phone)
                 if (c != '-') digits += c;
             if (digits != phone) return digits;
             return digits.substr(0, 3) + '-' + digits.substr(3, 4) + '-' + digits.substr(7);
         },
         nullptr},
    };
    for (const AsShown& c : kAsShown) {
        for (const auto& e : edits) {
            const Window& w = kWindows[c.window];
            SCOPED_TRACE(::testing::Message() << w.name << ", " << e.name);
            int num = 0;
            const std::unique_ptr<OrderDetailForm> window = open(w, c.state, num);
            server.withStore([&](FakeStore& s) {
                std::string& phone = w.field(s, num, "phone");
                ASSERT_EQ(phone.size(), phone.find('-') == std::string::npos ? 11u : 13u) << phone;
                phone = e.edit(phone);
            });
            const int changes = server.requestCount(w.statePath);
            const int loads = server.requestCount(w.detailPath);
            boxes.box.reset();
            c.press(window.get());
            if (!e.told) {
                EXPECT_EQ(server.requestCount(w.statePath), changes + 1);
                continue;
            }
            EXPECT_EQ(server.requestCount(w.statePath), changes);
            EXPECT_EQ(boxes.box.texts(), QStringList{QString::fromUtf8(e.told).arg(OrderName(*window, num))});
            // The press's own load, then the window's again.
            EXPECT_EQ(server.requestCount(w.detailPath), loads + 2);
            boxes.box.reset();
            c.press(window.get());
            EXPECT_EQ(server.requestCount(w.statePath), changes + 1);
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// A customer's text shaped the order's own reply since its window opened; the state, phone and
// time still read as the window showed them. The press sends nothing and says why, and the window
// shows the reply for staff to handle by hand.
TEST_F(DetailWindowPress, AReplyACustomersTextShapedSinceTheWindowOpenedSendsNothing) {
    for (const AsShown& c : kAsShown) {
        const Window& w = kWindows[c.window];
        SCOPED_TRACE(w.name);
        int num = 0;
        const std::unique_ptr<OrderDetailForm> window = open(w, c.state, num);
        ASSERT_FALSE(window->needsLook());
        const std::string field = w.customerText;
        server.withStore([&](FakeStore& s) { w.field(s, num, field) = ShapingText(field); });
        const int changes = server.requestCount(w.statePath);
        boxes.box.reset();
        c.press(window.get());
        EXPECT_EQ(server.requestCount(w.statePath), changes);
        EXPECT_EQ(boxes.box.texts(), QStringList{OrderName(*window, num) +
                                                 QStringLiteral("은 고객이 입력한 내용 때문에 확인이 필요해 명령을 보내지 "
                                                                "않았습니다. 상태는 창에서 골라 바꿔주세요.")});
        EXPECT_TRUE(window->needsLook());
        std::string state;
        server.withStore([&](FakeStore& s) { state = w.stateOf(s, num); });
        EXPECT_EQ(state, c.state);
    }
}

// A field edit (a box, a message to the customer) goes only where a window opened on the order
// now would take it: a window left open writes nothing onto an order finished, cancelled or
// refused elsewhere, nor onto one a customer's text shaped since. Nothing is sent then, the
// edit's panel closes, the window shows the order as it stands and staff are told what changed.
// An edit the order's present state still takes goes.
TEST_F(DetailWindowPress, AFieldEditGoesOnlyWhereAWindowOpenedOnTheOrderNowWouldTakeIt) {
    const auto zzim = [](void (frm예약_수정::*edit)(), const std::function<void(frm예약_수정*)>& type) {
        return [edit, type](OrderDetailForm* w) {
            auto* window = static_cast<frm예약_수정*>(w);
            type(window);
            (window->*edit)();
        };
    };
    const auto none = [](frm예약_수정*) {};
    const auto message = [](OrderDetailForm* w) {
        auto* window = static_cast<frm포장_수정*>(w);
        window->Text1->setPlainText(QStringLiteral("곧 준비됩니다"));
        window->메세지전달();
    };
    const auto seat = zzim(&frm예약_수정::Command2_Click, [](frm예약_수정* d) { d->Text1->setText(QStringLiteral("B-7")); });
    const auto deliveryTime = [](OrderDetailForm* w) {
        w->openDateTime();
        static_cast<frm배달_수정*>(w)->cmd예약일시_확정_Click();
    };
    const std::string zzimEdit = "/Admin/zzimedit.php";
    const struct {
        int window;
        const char* edit;
        std::function<void(OrderDetailForm*)> press;
        std::string path;    // where the edit goes
        const char* shown;   // the state the window opened on
        const char* now;     // where another device moved the order meanwhile (nullptr: it stayed)
        bool typed;          // a customer's text shaped the order's reply meanwhile
        const char* told;    // %1 the order's number; nullptr: the edit goes
    } cases[] = {
        {Reservation, "고객명", zzim(&frm예약_수정::Command11_Click, [](frm예약_수정* d) { d->txt고객명->setText(QStringLiteral("새이름")); }),
         zzimEdit, "Y", "finish", false, "예약 %1번 예약은 이미 완료 상태입니다. 수정 내용을 저장하지 않았습니다."},
        {Reservation, "인원",
         zzim(&frm예약_수정::Command16_Click,
              [](frm예약_수정* d) {
                  d->openPersons();
                  d->Text8->setText(QStringLiteral("6"));
              }),
         zzimEdit, "Y", "X", false, "예약 %1번 예약은 이미 취소 상태입니다. 수정 내용을 저장하지 않았습니다."},
        {Reservation, "예약일시", zzim(&frm예약_수정::cmd예약일시_확정_Click, [](frm예약_수정* d) { d->openDateTime(); }),
         "/Admin/zzimedittime.php", "Y", "N", false, "예약 %1번 예약은 이미 거절 상태입니다. 수정 내용을 저장하지 않았습니다."},
        {Reservation, "좌석", seat, "/Admin/zzimedittable.php", "Y", "finish", false, "예약 %1번 예약은 이미 완료 상태입니다. 수정 내용을 저장하지 않았습니다."},
        {Reservation, "요청사항", zzim(&frm예약_수정::Command15_Click, none), zzimEdit, "Y", "N", false,
         "예약 %1번 예약은 이미 거절 상태입니다. 수정 내용을 저장하지 않았습니다."},
        {Reservation, "좌석, the state still takes it", seat, "/Admin/zzimedittable.php", "Y", "S", false, nullptr},
        {Reservation, "위치설명, every state takes it", zzim(&frm예약_수정::Command24_Click, none), zzimEdit, "Y", "finish",
         false, nullptr},
        {Reservation, "고객명, a customer's text since", zzim(&frm예약_수정::Command11_Click, none), zzimEdit, "Y", nullptr,
         true, "예약 %1번 예약은 고객이 입력한 내용 때문에 확인이 필요해 수정 내용을 저장하지 않았습니다."},
        {Takeout, "긴급 메세지", message, "/Admin/to119msg.php", "접수", "완료", false,
         "포장 %1번 주문은 이미 완료 상태입니다. 메세지를 보내지 않았습니다."},
        // A message writes nothing back: staff may still reach the customer of an order to handle by hand.
        {Takeout, "긴급 메세지, a customer's text since", message, "/Admin/to119msg.php", "접수", nullptr, true, nullptr},
        {Takeout, "픽업시간 요청", [](OrderDetailForm* w) { static_cast<frm포장_수정*>(w)->cmd픽업시간요청_Click(); },
         "/Admin/TOTimeEditAdmin.php", "접수", "취소", false,
         "포장 %1번 주문은 이미 취소 상태입니다. 픽업시간 요청을 보내지 않았습니다."},
        {Takeout, "결제방법, every state takes it", [](OrderDetailForm* w) { static_cast<frm포장_수정*>(w)->결제방법수정(); },
         "/Admin/toeditpay.php", "접수", "완료", false, nullptr},
        {Delivery, "예약일시, every state takes it", deliveryTime, "/Admin/deliveryedittime.php", "수락", "완료", false,
         nullptr},
        {Delivery, "예약일시, a customer's text since", deliveryTime, "/Admin/deliveryedittime.php", "수락", nullptr, true,
         "배달 %1번 주문은 고객이 입력한 내용 때문에 확인이 필요해 수정 내용을 저장하지 않았습니다."},
    };
    for (const auto& c : cases) {
        const Window& w = kWindows[c.window];
        SCOPED_TRACE(::testing::Message() << w.name << ", " << c.edit);
        int num = 0;
        const std::unique_ptr<OrderDetailForm> window = open(w, c.shown, num);
        const std::string field = w.customerText;
        std::string text;
        server.withStore([&](FakeStore& s) {
            if (c.now) w.setState(s, num, c.now);
            text = w.field(s, num, field);
            if (c.typed) w.field(s, num, field) = ShapingText(field);
        });
        // The next case finds the customer's text as it was.
        const auto restore = qScopeGuard([&] { server.withStore([&](FakeStore& s) { w.field(s, num, field) = text; }); });
        const int edits = server.requestCount(c.path);
        const int loads = server.requestCount(w.detailPath);
        boxes.box.reset();
        c.press(window.get());
        if (!c.told) {
            EXPECT_EQ(server.requestCount(c.path), edits + 1);
            continue;
        }
        EXPECT_EQ(server.requestCount(c.path), edits);
        // After the edit's own question, where it has one.
        EXPECT_EQ(boxes.box.texts().value(boxes.box.texts().size() - 1), QString::fromUtf8(c.told).arg(num))
            << boxes.box.texts().join(u'|').toStdString();
        // The press's own load, then the window's again, its panels closed.
        EXPECT_EQ(server.requestCount(w.detailPath), loads + 2);
        EXPECT_FALSE(window->fra인원->isVisible());
        EXPECT_FALSE(window->fra예약일시->isVisible());
        EXPECT_FALSE(window->picShadow->isVisible());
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
    ASSERT_TRUE(shown.contains(QStringLiteral("memo[")));
    const QString moved = QStringLiteral("배달 2003번 주문은 이미 완료 상태입니다.");
    // Another device's edit of the phone, and the same phone written otherwise.
    const QString phone = ClosedNamedField(shown, QStringLiteral("phone")).value_or(QString());
    ASSERT_EQ(ComparablePhone(phone).size(), 11) << phone.toStdString();
    const auto withPhone = [&phone](QString reply, const QString& other) {
        return reply.replace(QStringLiteral("phone[") + phone + QStringLiteral("]phone"),
                             QStringLiteral("phone[") + other + QStringLiteral("]phone"));
    };
    const QString digits = ComparablePhone(phone);
    const QString otherWriting = phone == digits ? digits.left(3) + u'-' + digits.mid(3, 4) + u'-' + digits.mid(7) : digits;
    const QString edited = QStringLiteral("배달 2003번 주문의 연락처가 바뀌어 명령을 보내지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요.");
    const QString typedSince =
        QStringLiteral("배달 2003번 주문은 고객이 입력한 내용 때문에 확인이 필요해 명령을 보내지 않았습니다. 상태는 창에서 골라 바꿔주세요.");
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
        {"its phone edited elsewhere", withPhone(shown, QStringLiteral("010-4321-8765")), true, false, DetailPress::Refused,
         edited},
        {"its phone edited and the order moved on", withPhone(finished, QStringLiteral("010-4321-8765")), true, false,
         DetailPress::Moved, moved},
        {"its phone written otherwise", withPhone(shown, otherWriting), true, false, DetailPress::Go, {}},
        {"cut before its state", shown.left(state - 2), true, false, DetailPress::Refused, OwnOrderRefusedText(kind, 2003)},
        {"no such order", QStringLiteral("실패"), true, false, DetailPress::Refused, OwnOrderRefusedText(kind, 2003)},
        {"shaped by a typed text, its state still read",
         QString(shown).replace(QStringLiteral("memo["), QStringLiteral("memo[빨리요]memo <b> memo[")), true, false,
         DetailPress::Refused, typedSince},
        {"shaped by a typed text", shown + QStringLiteral(" memo[x]YN"), true, false, DetailPress::Refused, typedSince},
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
