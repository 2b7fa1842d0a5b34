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
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "pickers/ui/menu_picker_main.h"
#include "common/ui/user_request.h"
#include "support/settled_window.h"
#include "support/when_ready.h"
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

// A field edit (a box, a message to the customer) goes only while the order stands where its
// window showed it, and where a window opened on it now would take it: a window left open writes
// nothing onto an order finished, cancelled, refused or sent back elsewhere, nor onto one a
// customer's text shaped since. Nothing is sent then, the edit's panel closes, the window shows
// the order as it stands and staff are told what changed; pressed again there, the edit goes
// where that window takes it.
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
        bool again = false;  // pressed again on the window loaded anew, it goes
        const char* phone = nullptr;  // the order's phone as another device edited it meanwhile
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
        // Sent back elsewhere: said and shown first; pressed again on the window showing it, it goes.
        {Reservation, "좌석, sent back", seat, "/Admin/zzimedittable.php", "Y", "S", false,
         "예약 %1번 예약은 이미 대기 상태입니다. 수정 내용을 저장하지 않았습니다.", true},
        {Reservation, "고객명, a customer's text since", zzim(&frm예약_수정::Command11_Click, none), zzimEdit, "Y", nullptr,
         true, "예약 %1번 예약은 고객이 입력한 내용 때문에 확인이 필요해 수정 내용을 저장하지 않았습니다."},
        {Takeout, "긴급 메세지", message, "/Admin/to119msg.php", "접수", "완료", false,
         "포장 %1번 주문은 이미 완료 상태입니다. 메세지를 보내지 않았습니다."},
        // Nothing goes on a reply a customer's text shaped, a message neither: the window shows
        // the order for staff to handle by hand, and from there they may reach its customer.
        {Takeout, "긴급 메세지, a customer's text since", message, "/Admin/to119msg.php", "접수", nullptr, true,
         "포장 %1번 주문은 고객이 입력한 내용 때문에 확인이 필요해 메세지를 보내지 않았습니다.", true},
        {Takeout, "픽업시간 요청", [](OrderDetailForm* w) { static_cast<frm포장_수정*>(w)->cmd픽업시간요청_Click(); },
         "/Admin/TOTimeEditAdmin.php", "접수", "취소", false,
         "포장 %1번 주문은 이미 취소 상태입니다. 픽업시간 요청을 보내지 않았습니다."},
        {Delivery, "예약일시, a customer's text since", deliveryTime, "/Admin/deliveryedittime.php", "수락", nullptr, true,
         "배달 %1번 주문은 고객이 입력한 내용 때문에 확인이 필요해 수정 내용을 저장하지 않았습니다."},
        // The window sends back what it showed: another device's edit is shown first.
        {Takeout, "결제방법, its phone edited elsewhere",
         [](OrderDetailForm* w) {
             auto* window = static_cast<frm포장_수정*>(w);
             window->cob결제->setCurrentIndex(1);
             window->결제방법수정();
         },
         "/Admin/toeditpay.php", "접수", nullptr, false,
         "포장 %1번 주문의 연락처가 바뀌어 수정 내용을 저장하지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요.", true,
         "010-4321-8765"},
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
            if (c.phone) w.field(s, num, "phone") = c.phone;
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
        if (c.again) {
            c.press(window.get());
            EXPECT_EQ(server.requestCount(c.path), edits + 1);
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// Every field-edit road of the four detail windows (and the waiting entry's edit dialog), each
// pressed on a window opened on its order before another device cancelled or finished the order:
// nothing goes, the window shows the order as it stands and staff are told where it stands, in the
// state commands' words. The same press on an order that stayed goes once.
struct EditRoad {
    int window;
    const char* edit;
    std::string path;    // where the edit goes
    const char* shown;   // the state the window opens on (the server's word)
    std::function<void(QWidget*)> press;
    std::function<void(FakeStore&, int num)> prepare = {};  // what the order needs for the road to stand open
    bool ownDialog = false;  // the waiting entry's edit dialog, opened from its detail window
};

template <class W>
std::function<void(QWidget*)> road(std::function<void(W*)> press) {
    return [press](QWidget* w) { press(static_cast<W*>(w)); };
}

const BoardKind& KindOf(int window) {
    switch (window) {
    case Takeout: return TakeoutBoardKind();
    case Delivery: return DeliveryBoardKind();
    case Reservation: return ReservationBoardKind();
    default: return WaitingBoardKind();
    }
}

// The menu picker, once it stands ready over the window, confirms the order's menu as it came.
void ConfirmMenuWhenReady() {
    WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
              [] { MenuSelectMain()->CmdLabel_Click(7); });
}

TEST_F(DetailWindowPress, EveryFieldEditRoadSendsNothingToAnOrderCancelledOrFinishedElsewhere) {
    using T = frm포장_수정;
    using D = frm배달_수정;
    using R = frm예약_수정;
    const std::string toedit = "/Admin/toedit.php", zzimEdit = "/Admin/zzimedit.php";
    const auto eatIn = [](FakeStore& s, int num) { fieldIn(TakeoutFake(s).orders, num, "where") = "매장식사"; };
    const auto field = [](void (R::*save)(), const std::function<void(R*)>& type = {}) {
        return road<R>([save, type](R* d) {
            if (type) type(d);
            (d->*save)();
        });
    };
    const auto persons = [](void (R::*save)(), QLineEdit* R::*box) {
        return road<R>([save, box](R* d) {
            d->openPersons();
            (d->*box)->setText(QStringLiteral("4"));
            (d->*save)();
        });
    };
    const EditRoad roads[] = {
        {Takeout, "인원 (총원)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd총원_확정_Click(); }), eatIn},
        {Takeout, "인원 (남여)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd남여_확정_Click(); }), eatIn},
        {Takeout, "인원 (대소)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd대소_확정_Click(); }), eatIn},
        {Takeout, "예약일시", "/Admin/toedittime.php", "접수", road<T>([](T* d) { d->openDateTime(); d->cmd예약일시_확정_Click(); })},
        {Takeout, "결제방법", "/Admin/toeditpay.php", "접수", road<T>([](T* d) { d->cob결제->setCurrentIndex(2); d->결제방법수정(); })},
        {Takeout, "주문유형", "/Admin/toeditwhere.php", "접수", road<T>([](T* d) { d->cob유형->setCurrentIndex(1); d->포장여부수정(); })},
        {Takeout, "메뉴수정", "/vbPHP/tomenuorderEdit.php", "접수", road<T>([](T* d) { ConfirmMenuWhenReady(); d->Command14_Click(); })},
        {Takeout, "긴급 메세지", "/Admin/to119msg.php", "접수",
         road<T>([](T* d) { d->Text1->setPlainText(QStringLiteral("곧 준비됩니다")); d->메세지전달(); })},
        {Takeout, "픽업시간 요청", "/Admin/TOTimeEditAdmin.php", "접수", road<T>([](T* d) { d->cmd픽업시간요청_Click(); })},
        {Delivery, "예약일시", "/Admin/deliveryedittime.php", "수락", road<D>([](D* d) { d->openDateTime(); d->cmd예약일시_확정_Click(); })},
        {Delivery, "주소", "/Admin/deliveryeditaddress.php", "수락", road<D>([](D* d) {
             d->cmd주소_수정_Click();
             d->addressChosen(FoundAddress{QStringLiteral("서울 마포구 서교동 12-3"), QStringLiteral("서울 마포구 양화로 45"),
                                           QStringLiteral("서교동"), QStringLiteral("126.9"), QStringLiteral("37.5")});
             d->cmd주소_확정_Click();
         })},
        {Reservation, "좌석종류", zzimEdit, "Y", field(&R::Command10_Click, [](R* d) { d->Combo1->setCurrentIndex(2); })},
        {Reservation, "고객명", zzimEdit, "Y", field(&R::Command11_Click, [](R* d) { d->txt고객명->setText(QStringLiteral("새이름")); })},
        {Reservation, "연락처", zzimEdit, "Y", field(&R::Command12_Click)},
        {Reservation, "모임명", zzimEdit, "Y", field(&R::Command13_Click, [](R* d) { d->txt모임명->setText(QStringLiteral("동창회")); })},
        {Reservation, "요청사항", zzimEdit, "Y", field(&R::Command15_Click)},
        {Reservation, "위치설명", zzimEdit, "Y", field(&R::Command24_Click, [](R* d) { d->Text13->setText(QStringLiteral("창가")); })},
        {Reservation, "좌석", "/Admin/zzimedittable.php", "Y", field(&R::Command2_Click, [](R* d) { d->Text1->setText(QStringLiteral("B-7")); })},
        {Reservation, "인원 (총원)", zzimEdit, "Y", persons(&R::Command16_Click, &R::Text8)},
        {Reservation, "인원 (남여)", zzimEdit, "Y", persons(&R::Command18_Click, &R::Text9)},
        {Reservation, "인원 (대소)", zzimEdit, "Y", persons(&R::Command19_Click, &R::Text11)},
        {Reservation, "예약일시", "/Admin/zzimedittime.php", "Y", field(&R::cmd예약일시_확정_Click, [](R* d) { d->openDateTime(); })},
        {Reservation, "메뉴수정", "/vbPHP/zzimmenuorderEdit.php", "Y", road<R>([](R* d) { ConfirmMenuWhenReady(); d->cmd메뉴수정_Click(); })},
        {Waiting, "수정 (인원, 메뉴, 합석)", "/vbPHP/Waittingorderedit.php", "접수",
         road<frm웨이팅_수정2>([](frm웨이팅_수정2* d) { d->CMD_Click(1); }), {}, true},
    };
    // Where another device moves the order meanwhile, and the word staff read for it.
    const struct {
        const char* cancelled[2];
        const char* finished[2];
    } moves[] = {
        {{"취소", "취소"}, {"완료", "완료"}},
        {{"취소", "취소"}, {"완료", "완료"}},
        {{"X", "취소"}, {"finish", "완료"}},
        {{"취소", "취소"}, {"완료", "입장완료"}},
    };
    int tried = 0, refused = 0, sent = 0;
    for (const EditRoad& r : roads) {
        const Window& w = kWindows[r.window];
        const auto& move = moves[r.window];
        for (const char* const* now : {move.cancelled, move.finished, static_cast<const char* const*>(nullptr)}) {
            SCOPED_TRACE(::testing::Message() << w.name << ", " << r.edit << ", " << (now ? now[0] : "as shown"));
            int num = 0;
            server.withStore([&](FakeStore& s) {
                num = w.firstOrder(s);
                w.setState(s, num, r.shown);
                if (r.prepare) r.prepare(s, num);
            });
            std::unique_ptr<OrderDetailForm> detail;
            std::unique_ptr<frm웨이팅_수정2> dialog;
            QWidget* window = nullptr;
            if (r.ownDialog) {
                dialog = std::make_unique<frm웨이팅_수정2>();
                dialog->g_MemberID = num;
                dialog->m_FirstActivated = true;
                dialog->show();
                ASSERT_TRUE(PumpUntil([&] { return !dialog->m_FirstActivated && !UserRequestScope::isBlocked(dialog.get()); }));
                window = dialog.get();
            } else {
                detail = open(w, r.shown, num);
                window = detail.get();
            }
            if (now) server.withStore([&](FakeStore& s) { w.setState(s, num, now[0]); });
            const int edits = server.requestCount(r.path);
            boxes.box.reset();
            r.press(window);
            ++tried;
            const int went = server.requestCount(r.path) - edits;
            (went ? sent : refused) += 1;
            if (!now) {
                EXPECT_EQ(went, 1);
                continue;
            }
            EXPECT_EQ(went, 0);
            const QString told = OwnOrderMovedOnText(KindOf(r.window), num, QString::fromUtf8(now[1]));
            EXPECT_TRUE(boxes.box.texts().value(boxes.box.texts().size() - 1).startsWith(told))
                << boxes.box.texts().join(u'|').toStdString();
            std::string state;
            server.withStore([&](FakeStore& s) { state = w.stateOf(s, num); });
            EXPECT_EQ(state, now[0]);
        }
    }
    EXPECT_EQ(tried, 72);
    EXPECT_EQ(refused, 48);
    EXPECT_EQ(sent, 24);
    RecordProperty("edit_roads", int(std::size(roads)));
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
        // The server answered with an order, not the one the window shows: told as such, not as a
        // failed load.
        {"another order's reply", QString(shown).replace(QStringLiteral("2003"), QStringLiteral("2999")), true, false,
         DetailPress::Refused,
         QStringLiteral("배달 2003번 주문을 불러온 내용이 창에 보이는 주문과 달라 명령을 보내지 않았습니다. 창을 닫고 목록에서 "
                        "다시 열어주세요.")},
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
