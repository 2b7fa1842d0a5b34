// Every state command of the four detail windows is checked at its press: the order is loaded by
// itself again and the command goes only while the order stands where the window showed it. An
// order another device moved on, sent back, refused or cancelled while the window stood open gets
// nothing: the window loads it again and staff are told where it stands.
#include "orders/waiting/waiting_entry.h"
#include "catalogue/order_text.h"
#include "common/ui/grid.h"
#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "common/ui/held_input.h"
#include "common/ui/qt_message_box.h"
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
#include "support/during_request.h"
#include "support/ended_background.h"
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
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <map>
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
        EndBackgroundWork();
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
// refused elsewhere, nor onto one a customer's text shaped since. Nothing is sent then, the edit's
// panel closes, the window shows the order as it stands and staff are told what changed; pressed
// again there, the edit goes where that window takes it. An order sent back a step, or whose
// phone another device edited, takes the edit at once where a window opened now offers it.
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
        // Sent back elsewhere, where a window opened now offers the seat: it goes at once.
        {Reservation, "좌석, sent back", seat, "/Admin/zzimedittable.php", "Y", "S", false, nullptr},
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
        // The payment edit sends the payment back, not the phone another device edited.
        {Takeout, "결제방법, its phone edited elsewhere",
         [](OrderDetailForm* w) {
             auto* window = static_cast<frm포장_수정*>(w);
             window->cob결제->setCurrentIndex(1);
             window->결제방법수정();
         },
         "/Admin/toeditpay.php", "접수", nullptr, false, nullptr, false, "010-4321-8765"},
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

// Every road that writes the order back from a detail window (each field edit, each menu edit,
// the waiting entry's edit dialog, which sends its persons, sharing and menu whole, and a
// reservation's state change, which sends its seat), each pressed on a window opened on its order
// after another device changed the order meanwhile. Nothing goes where a value the road sends
// changed (staff read what changed and the window shows it), nor onto an order cancelled or
// finished elsewhere (told in the state commands' words); where only other facts moved (another
// field, the menu for a road that does not send it, the order's ordinary progress where a window
// opened now still offers the road), and where nothing moved, it goes once, on the first press.
//
// What a road writes back besides the state, as the fake server keeps it: a field of the order's
// record ("menu": the order's menu), two values another device may write into it (the first that
// differs from the field's own), and the word staff read for it, with its particle.
struct Sent {
    const char* field = nullptr;
    std::string values[2] = {};
    const char* told = nullptr;
    bool andMenu = false;  // the order's menu goes back with it
};

struct EditRoad {
    int window;
    const char* edit;
    std::string path;    // where the edit goes
    const char* shown;   // the state the window opens on (the server's word)
    std::function<void(QWidget*)> press;
    std::function<void(FakeStore&, int num)> prepare = {};  // what the order needs for the road to stand open
    bool ownDialog = false;  // the waiting entry's edit dialog, opened from its detail window
    Sent sent = {};
    // Ordinary progress meanwhile: the step the order went on (or back) to, as the server and as
    // the board write it, and whether a window opened on it now offers the road.
    const char* progress[2] = {nullptr, nullptr};
    bool offeredThen = true;
    const char* notDone = "수정 내용을 저장하지 않았습니다.";
    const char* other = "phone";  // a field of the record the road does not send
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
QPointer<QTimer> ConfirmMenuWhenReady() {
    return WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
                     [] { MenuSelectMain()->CmdLabel_Click(7); });
}

// A menu edit pressed: the picker confirms what it shows, where the edit opens it at all.
template <class W>
std::function<void(QWidget*)> menuRoad(void (W::*edit)()) {
    return road<W>([edit](W* d) {
        const QPointer<QTimer> confirm = ConfirmMenuWhenReady();
        (d->*edit)();
        delete confirm.data();
    });
}

// What another device did to the order meanwhile.
enum class Elsewhere { Cancelled, Finished, Menu, ItsField, OtherField, Progress, Unchanged };
const char* const kElsewhereNames[] = {"cancelled", "finished", "menu changed", "its field changed",
                                       "another field changed", "ordinary progress", "unchanged"};

TEST_F(DetailWindowPress, EveryRoadThatWritesTheOrderBackSendsOnlyWhatStaffSaw) {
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
    const std::string menu = FakeOrderMenu({{"김밥", 3, 3000, {}}, {"떡볶이", 1, 4000, {}}});
    const Sent menuSent{"menu", {menu, menu}, "메뉴가"};
    const Sent counted{"personcount",
                       {"<persontype>0</persontype><totalcount>9</totalcount>", "<persontype>0</persontype><totalcount>8</totalcount>"},
                       "인원이"};
    const char* const ready[] = {"준비", "준비"};
    const char* const sentBack[] = {"S", "대기"};
    const auto sentBackTo = [&](EditRoad r, bool offered) {
        r.progress[0] = sentBack[0];
        r.progress[1] = sentBack[1];
        r.offeredThen = offered;
        return r;
    };
    const auto after = [](EditRoad r, const char* server, const char* board, bool offered = true) {
        r.progress[0] = server;
        r.progress[1] = board;
        r.offeredThen = offered;
        return r;
    };
    const char* const openPicker = "메뉴 선택을 열지 않았습니다.";
    const EditRoad roads[] = {
        after({Takeout, "인원 (총원)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd총원_확정_Click(); }), eatIn, false, counted},
              "픽업", "픽업"),
        after({Takeout, "인원 (남여)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd남여_확정_Click(); }), eatIn, false, counted},
              "픽업", "픽업"),
        after({Takeout, "인원 (대소)", toedit, "접수", road<T>([](T* d) { d->openPersons(); d->cmd대소_확정_Click(); }), eatIn, false, counted},
              "픽업", "픽업"),
        after({Takeout, "예약일시", "/Admin/toedittime.php", "접수", road<T>([](T* d) { d->openDateTime(); d->cmd예약일시_확정_Click(); }), {},
               false, {"regdatess3", {"23:50", "22:50"}, "예약일시가"}},
              ready[0], ready[1]),
        after({Takeout, "결제방법", "/Admin/toeditpay.php", "접수", road<T>([](T* d) { d->cob결제->setCurrentIndex(2); d->결제방법수정(); }), {},
               false, {"pay", {"1", "0"}, "결제방법이"}},
              ready[0], ready[1]),
        after({Takeout, "주문유형", "/Admin/toeditwhere.php", "접수", road<T>([](T* d) { d->cob유형->setCurrentIndex(1); d->포장여부수정(); }), {},
               false, {"where", {"드라이브쓰루", "매장식사"}, "주문유형이"}},
              ready[0], ready[1]),
        // Not offered once the order is ready: the menu stays as the kitchen took it.
        after({Takeout, "메뉴수정", "/vbPHP/tomenuorderEdit.php", "접수", menuRoad(&T::Command14_Click), {}, false, menuSent, {}, true,
               openPicker},
              ready[0], ready[1], false),
        after({Takeout, "메뉴수정, from 대기", "/vbPHP/tomenuorderEdit.php", "대기", menuRoad(&T::Command14_Click), {}, false, menuSent, {},
               true, openPicker},
              "접수", "접수"),
        after({Takeout, "긴급 메세지", "/Admin/to119msg.php", "접수",
               road<T>([](T* d) { d->Text1->setPlainText(QStringLiteral("곧 준비됩니다")); d->메세지전달(); })},
              ready[0], ready[1]),
        after({Takeout, "픽업시간 요청", "/Admin/TOTimeEditAdmin.php", "접수", road<T>([](T* d) { d->cmd픽업시간요청_Click(); })}, ready[0],
              ready[1]),
        after({Delivery, "예약일시", "/Admin/deliveryedittime.php", "수락", road<D>([](D* d) { d->openDateTime(); d->cmd예약일시_확정_Click(); }),
               {}, false, {"regdatess3", {"23:50", "22:50"}, "예약일시가"}},
              "출발", "출발"),
        after({Delivery, "주소", "/Admin/deliveryeditaddress.php", "수락", road<D>([](D* d) {
                   d->cmd주소_수정_Click();
                   d->addressChosen(FoundAddress{QStringLiteral("서울 마포구 서교동 12-3"), QStringLiteral("서울 마포구 양화로 45"),
                                                 QStringLiteral("서교동"), QStringLiteral("126.9"), QStringLiteral("37.5")});
                   d->cmd주소_확정_Click();
               }),
               {}, false, {"address", {"서울 마포구 망원동 1-1", "서울 마포구 망원동 2-2"}, "주소가"}},
              "출발", "출발"),
        // A window opened on a reservation sent back to 대기 offers its seat, date, group name,
        // persons, location and menu, not its name, phone, seat kind or request.
        sentBackTo({Reservation, "좌석종류", zzimEdit, "Y", field(&R::Command10_Click, [](R* d) { d->Combo1->setCurrentIndex(2); }), {}, false,
                    {"standshit", {"N", "Y"}, "좌석종류가"}},
                   false),
        sentBackTo({Reservation, "고객명", zzimEdit, "Y", field(&R::Command11_Click, [](R* d) { d->txt고객명->setText(QStringLiteral("새이름")); }),
                    {}, false, {"requestname", {"다른이름", "또다른이름"}, "고객명이"}},
                   false),
        sentBackTo({Reservation, "연락처", zzimEdit, "Y", field(&R::Command12_Click), {}, false,
                    {"phone", {"010-9999-8888", "010-9999-7777"}, "연락처가"}, {}, true, "수정 내용을 저장하지 않았습니다.", "memo"},
                   false),
        sentBackTo({Reservation, "모임명", zzimEdit, "Y", field(&R::Command13_Click, [](R* d) { d->txt모임명->setText(QStringLiteral("동창회")); }),
                    {}, false, {"requestoz", {"다른모임", "또다른모임"}, "모임명이"}},
                   true),
        sentBackTo({Reservation, "요청사항", zzimEdit, "Y", field(&R::Command15_Click), {}, false,
                    {"memo", {"다른 요청", "또다른 요청"}, "요청사항이"}},
                   false),
        sentBackTo({Reservation, "위치설명", zzimEdit, "Y", field(&R::Command24_Click, [](R* d) { d->Text13->setText(QStringLiteral("창가")); }),
                    {}, false, {"xytext", {"안쪽 자리", "입구 옆"}, "위치설명이"}},
                   true),
        sentBackTo({Reservation, "좌석", "/Admin/zzimedittable.php", "Y",
                    field(&R::Command2_Click, [](R* d) { d->Text1->setText(QStringLiteral("B-7")); }), {}, false,
                    {"table", {"C-9", "C-8"}, "좌석이"}},
                   true),
        sentBackTo({Reservation, "인원 (총원)", zzimEdit, "Y", persons(&R::Command16_Click, &R::Text8), {}, false, counted}, true),
        sentBackTo({Reservation, "인원 (남여)", zzimEdit, "Y", persons(&R::Command18_Click, &R::Text9), {}, false, counted}, true),
        sentBackTo({Reservation, "인원 (대소)", zzimEdit, "Y", persons(&R::Command19_Click, &R::Text11), {}, false, counted}, true),
        sentBackTo({Reservation, "예약일시", "/Admin/zzimedittime.php", "Y", field(&R::cmd예약일시_확정_Click, [](R* d) { d->openDateTime(); }),
                    {}, false, {"time", {"오후 9시 50분", "오후 8시 50분"}, "예약일시가"}},
                   true),
        sentBackTo({Reservation, "메뉴수정", "/vbPHP/zzimmenuorderEdit.php", "Y", menuRoad(&R::cmd메뉴수정_Click), {}, false, menuSent, {},
                    true, openPicker},
                   true),
        // A state change sends the seat box with it: as staff saw it. The phone is what the
        // command itself rests on (its other field here is the request).
        after({Reservation, "예약 수락 (좌석과 함께)", "/Admin/zzimstatechangeYN.php", "S", road<R>([](R* d) { press(&R::cmd예약수락_Click)(d); }),
               {}, false, {"table", {"C-9", "C-8"}, "좌석이"}, {}, true, "명령을 보내지 않았습니다.", "memo"},
              "Y", "확정", false),
        after({Waiting, "수정 (인원, 메뉴, 합석)", "/vbPHP/Waittingorderedit.php", "접수",
               road<frm웨이팅_수정2>([](frm웨이팅_수정2* d) { d->CMD_Click(1); }), {}, true,
               {counted.field, {counted.values[0], counted.values[1]}, counted.told, true}},
              "호출", "호출"),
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
        // One window of the road for all its cases: each case loads it again on the order as it
        // stands before another device changes it.
        std::unique_ptr<OrderDetailForm> detail;
        std::unique_ptr<frm웨이팅_수정2> dialog;
        for (int e = 0; e <= int(Elsewhere::Unchanged); ++e) {
            const auto elsewhere = Elsewhere(e);
            if (elsewhere == Elsewhere::ItsField && (!r.sent.field || r.sent.field == std::string("menu"))) continue;
            if (elsewhere == Elsewhere::Progress && !r.progress[0]) continue;
            SCOPED_TRACE(::testing::Message() << w.name << ", " << r.edit << ", " << kElsewhereNames[e]);
            int num = 0;
            server.withStore([&](FakeStore& s) {
                num = w.firstOrder(s);
                w.setState(s, num, r.shown);
                if (r.prepare) r.prepare(s, num);
            });
            // The record as it was, for the next case.
            std::map<std::string, std::string> record;
            server.withStore([&](FakeStore& s) {
                for (const char* name : {"menu", r.other, r.sent.field})
                    if (name) record[name] = w.field(s, num, name);
            });
            const auto restore = qScopeGuard([&] {
                server.withStore([&](FakeStore& s) {
                    for (const auto& [name, value] : record) w.field(s, num, name) = value;
                });
            });
            QWidget* window = nullptr;
            if (r.ownDialog) {
                // A saved edit closes the dialog: it opens again.
                if (!dialog) dialog = std::make_unique<frm웨이팅_수정2>();
                dialog->g_MemberID = num;
                dialog->m_FirstActivated = true;
                if (dialog->isVisible())
                    dialog->Form_Activate();
                else
                    dialog->show();
                ASSERT_TRUE(PumpUntil([&] { return !dialog->m_FirstActivated && !UserRequestScope::isBlocked(dialog.get()); }));
                window = dialog.get();
            } else {
                if (!detail || !detail->isVisible()) {
                    detail = open(w, r.shown, num);
                } else {
                    detail->reload();
                    ASSERT_FALSE(detail->needsLook());
                }
                window = detail.get();
            }
            const auto write = [&](FakeStore& s, const char* name, const std::string (&values)[2]) {
                std::string& value = w.field(s, num, name);
                value = value == values[0] ? values[1] : values[0];
            };
            const std::string otherValues[2] = {"010-4321-8765", "다른 요청이 있습니다"};
            server.withStore([&](FakeStore& s) {
                switch (elsewhere) {
                case Elsewhere::Cancelled: w.setState(s, num, move.cancelled[0]); break;
                case Elsewhere::Finished: w.setState(s, num, move.finished[0]); break;
                case Elsewhere::Menu: w.field(s, num, "menu") = menu; break;
                case Elsewhere::ItsField: write(s, r.sent.field, r.sent.values); break;
                case Elsewhere::OtherField:
                    w.field(s, num, r.other) = otherValues[std::string(r.other) == "phone" ? 0 : 1];
                    break;
                case Elsewhere::Progress: w.setState(s, num, r.progress[0]); break;
                case Elsewhere::Unchanged: break;
                }
            });
            const int edits = server.requestCount(r.path);
            boxes.box.reset();
            r.press(window);
            ++tried;
            const int went = server.requestCount(r.path) - edits;
            (went ? sent : refused) += 1;
            const QString last = boxes.box.texts().value(boxes.box.texts().size() - 1);
            const BoardKind& kind = KindOf(r.window);
            const QString order = kind.listWord + u' ' + QString::number(num) + QStringLiteral("번 ") + kind.entryWord;
            const auto changed = [&](const char* told) {
                return order + QStringLiteral("의 ") + QString::fromUtf8(told) + QStringLiteral(" 바뀌어 ") + QString::fromUtf8(r.notDone) +
                       QStringLiteral(" 바뀐 내용을 확인한 뒤 다시 눌러주세요.");
            };
            const auto movedTo = [&](const char* word) {
                return OwnOrderMovedOnText(KindOf(r.window), num, QString::fromUtf8(word));
            };
            switch (elsewhere) {
            case Elsewhere::Cancelled:
            case Elsewhere::Finished:
                EXPECT_EQ(went, 0);
                EXPECT_TRUE(last.startsWith(movedTo((elsewhere == Elsewhere::Cancelled ? move.cancelled : move.finished)[1])))
                    << last.toStdString();
                break;
            case Elsewhere::Menu:
                if (r.sent.andMenu || (r.sent.field && r.sent.field == std::string("menu"))) {
                    EXPECT_EQ(went, 0);
                    EXPECT_EQ(last, changed("메뉴가"));
                } else {
                    EXPECT_EQ(went, 1);
                }
                break;
            case Elsewhere::ItsField:
                EXPECT_EQ(went, 0);
                EXPECT_EQ(last, changed(r.sent.told));
                break;
            case Elsewhere::Progress:
                EXPECT_EQ(went, r.offeredThen ? 1 : 0);
                if (!r.offeredThen) EXPECT_TRUE(last.startsWith(movedTo(r.progress[1]))) << last.toStdString();
                break;
            case Elsewhere::OtherField:
            case Elsewhere::Unchanged: EXPECT_EQ(went, 1) << boxes.box.texts().join(u'|').toStdString(); break;
            }
        }
    }
    EXPECT_EQ(tried, 177);
    EXPECT_EQ(refused, 83);
    EXPECT_EQ(sent, 94);
    RecordProperty("edit_roads", int(std::size(roads)));
    RecordProperty("edits_refused", refused);
    RecordProperty("edits_sent", sent);
    EXPECT_TRUE(server.violations().empty());
}

// The lines of a menu as a detail window's grid shows them ("김밥 x 3"), and as a reply gives them.
QStringList GridLines(const Grid* grid) {
    QStringList out;
    for (int row = 1; row <= grid->maxRows(); ++row)
        if (grid->text(5, row) == QStringLiteral("main")) out << grid->text(2, row) + u' ' + grid->text(3, row);
    return out;
}
QStringList MenuLines(const QString& reply) {
    QStringList out;
    for (const OrderMenuRow& r : ReadOrderMenuRows(reply).rows) out << r.menu + u' ' + r.count;
    return out;
}

// Another device changed the order's menu while its window stood open. The menu edit opens no
// picker on the menu the window showed: staff read that the menu changed, and the window shows the
// server's; pressed again, the picker starts from that menu, and what staff add goes on top of it.
// A change made while the picker stood open sends nothing either. The waiting entry's edit dialog
// opens its picker, and saves, from the server's menu alike.
TEST_F(DetailWindowPress, AMenuEditStartsFromTheMenuTheServerHoldsAndWritesNothingOverAnotherDevicesChange) {
    const std::string before = FakeOrderMenu({{"떡볶이", 1, 4000, {}}, {"김밥", 1, 3000, {}}});
    const std::string elsewhere = FakeOrderMenu({{"김밥", 3, 3000, {}}});
    const std::string whilePicking = FakeOrderMenu({{"라면", 2, 4500, {}}});
    const auto pickerReady = [] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); };
    const struct {
        int window;
        const char* shown;
        std::string path;
        std::function<void(OrderDetailForm*)> edit;
    } roads[] = {
        {Takeout, "접수", "/vbPHP/tomenuorderEdit.php", [](OrderDetailForm* w) { static_cast<frm포장_수정*>(w)->Command14_Click(); }},
        {Reservation, "Y", "/vbPHP/zzimmenuorderEdit.php", [](OrderDetailForm* w) { static_cast<frm예약_수정*>(w)->cmd메뉴수정_Click(); }},
    };
    const auto told = [](const QString& order, const char* notDone) {
        return order + QStringLiteral("의 메뉴가 바뀌어 ") + QString::fromUtf8(notDone) + QStringLiteral(" 바뀐 내용을 확인한 뒤 다시 눌러주세요.");
    };
    const auto server_ = [this](const Window& w, int num) {
        std::string menu;
        server.withStore([&](FakeStore& s) { menu = w.field(s, num, "menu"); });
        return QString::fromStdString(menu);
    };
    for (const auto& r : roads) {
        const Window& w = kWindows[r.window];
        SCOPED_TRACE(w.name);
        int num = 0;
        server.withStore([&](FakeStore& s) { w.field(s, w.firstOrder(s), "menu") = before; });
        const std::unique_ptr<OrderDetailForm> window = open(w, r.shown, num);
        ASSERT_EQ(GridLines(window->SPR), MenuLines(QString::fromStdString(before)));
        server.withStore([&](FakeStore& s) { w.field(s, num, "menu") = elsewhere; });
        const int saves = server.requestCount(r.path);
        bool opened = false;
        const QPointer<QTimer> cancel = WhenReady(pickerReady, [&] {
            opened = true;
            MenuSelectMain()->CmdLabel_Click(6);
        });
        boxes.box.reset();
        r.edit(window.get());
        delete cancel.data();
        EXPECT_FALSE(opened);
        EXPECT_EQ(server.requestCount(r.path), saves);
        EXPECT_EQ(boxes.box.texts(), QStringList{told(OrderName(*window, num), "메뉴 선택을 열지 않았습니다.")});
        EXPECT_EQ(GridLines(window->SPR), MenuLines(QString::fromStdString(elsewhere)));

        // Pressed again: the picker starts from the server's menu, and staff add one.
        QString started;
        WhenReady(pickerReady, [&] {
            started = MenuSelectMain()->m_SELECTED;
            MenuSelectMain()->SetNum_Add_Click(0);
            MenuSelectMain()->CmdLabel_Click(7);
        });
        boxes.box.reset();
        r.edit(window.get());
        EXPECT_TRUE(started.startsWith(QStringLiteral("김밥◈1◈3◈"))) << started.toStdString();
        EXPECT_EQ(server.requestCount(r.path), saves + 1);
        EXPECT_EQ(MenuLines(server_(w, num)), MenuLines(QString::fromStdString(elsewhere)).replaceInStrings(QStringLiteral("x 3"), QStringLiteral("x 4")));

        // Another device changes it again while the picker stands open.
        WhenReady(pickerReady, [&] {
            server.withStore([&](FakeStore& s) { w.field(s, num, "menu") = whilePicking; });
            MenuSelectMain()->SetNum_Add_Click(0);
            MenuSelectMain()->CmdLabel_Click(7);
        });
        boxes.box.reset();
        r.edit(window.get());
        EXPECT_EQ(server.requestCount(r.path), saves + 1);
        EXPECT_EQ(boxes.box.texts(), QStringList{told(OrderName(*window, num), "수정 내용을 저장하지 않았습니다.")});
        EXPECT_EQ(server_(w, num), QString::fromStdString(whilePicking));
        EXPECT_EQ(GridLines(window->SPR), MenuLines(QString::fromStdString(whilePicking)));
    }

    // The waiting entry's edit dialog: its picker opens only on the server's menu, and its save
    // sends that menu, not the one the dialog loaded.
    const Window& w = kWindows[Waiting];
    int num = 0;
    server.withStore([&](FakeStore& s) {
        num = w.firstOrder(s);
        w.setState(s, num, "접수");
        w.field(s, num, "menu") = before;
    });
    frm웨이팅_수정2 dialog;
    dialog.g_MemberID = num;
    dialog.m_FirstActivated = true;
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return !dialog.m_FirstActivated && !UserRequestScope::isBlocked(&dialog); }));
    server.withStore([&](FakeStore& s) { w.field(s, num, "menu") = elsewhere; });
    bool opened = false;
    const QPointer<QTimer> cancel = WhenReady(pickerReady, [&] {
        opened = true;
        MenuSelectMain()->CmdLabel_Click(6);
    });
    boxes.box.reset();
    dialog.CMD_Click(0);
    delete cancel.data();
    EXPECT_FALSE(opened);
    EXPECT_EQ(boxes.box.texts(), QStringList{told(QStringLiteral("웨이팅 %1번 웨이팅").arg(num), "메뉴 선택을 열지 않았습니다.")});
    boxes.box.reset();
    dialog.CMD_Click(1);
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("주문건을 수정하시겠습니까?"), QStringLiteral("수정완료!")}));
    std::string reply;
    server.withStore([&](FakeStore& s) { reply = WaitingFakeLoadReply(s, num); });
    EXPECT_EQ(ReadWaitingEntry(QString::fromStdString(reply)).selection, TOKEN_Order(QString::fromStdString(" menu[" + elsewhere + "]menu ")));
    EXPECT_TRUE(server.violations().empty());
}

// The real boxes, offscreen, each closed once by something other than staff (as a reload under
// it, or a loop ended beneath it, would close it) before staff read it; shown again, staff answer
// it ("예" to a question, "확인" to a message). A box whose wait ended unanswered is noted.
class VanishingOnceBox : public MessageBoxHandler {
public:
    MsgResult show(const MsgRequest& request) override {
        shown << request.text;
        bool answered = false;
        int showings = 0;
        QPointer<QMessageBox> seen;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == seen) return;
            seen = box;
            if (++showings == 1) {
                box->hide();
                return;
            }
            answered = true;
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().value(0))->click();
        });
        watch.start();
        const MsgResult result = m_real.show(request);
        if (!answered) closedUnread << request.text;
        return result;
    }
    QStringList shown;
    QStringList closedUnread;

private:
    QtMessageBoxHandler m_real;
};

// Every refusal of the takeout detail (a command or an edit pressed on an order another device
// cancelled or finished, a save the server refused) stays until staff close it, whatever reload
// comes before it and whatever closes it meanwhile: a box closed unread is shown again.
TEST_F(DetailWindowPress, EveryTakeoutDetailRefusalStaysUntilStaffCloseIt) {
    using T = frm포장_수정;
    const Window& w = kWindows[Takeout];
    const auto eatIn = [](FakeStore& s, int num) { fieldIn(TakeoutFake(s).orders, num, "where") = "매장식사"; };
    const struct {
        const char* name;
        std::function<void(T*)> press;
        const char* shown;
        const char* now;  // nullptr: the order stays, and the server refuses the save
        std::function<void(FakeStore&, int)> prepare = {};
    } roads[] = {
        {"인원", [](T* d) { d->openPersons(); d->cmd총원_확정_Click(); }, "접수", "취소", eatIn},
        {"예약일시", [](T* d) { d->openDateTime(); d->cmd예약일시_확정_Click(); }, "접수", "완료"},
        {"결제방법", [](T* d) { d->cob결제->setCurrentIndex(2); d->결제방법수정(); }, "접수", "취소"},
        {"결제방법, refused by the server", [](T* d) { d->cob결제->setCurrentIndex(-1); d->결제방법수정(); }, "접수", nullptr},
        {"주문유형", [](T* d) { d->cob유형->setCurrentIndex(1); d->포장여부수정(); }, "접수", "완료"},
        {"메뉴수정", [](T* d) { d->Command14_Click(); }, "접수", "준비"},
        {"긴급 메세지", [](T* d) { d->Text1->setPlainText(QStringLiteral("곧 준비됩니다")); d->메세지전달(); }, "접수", "완료"},
        {"픽업시간 요청", [](T* d) { d->cmd픽업시간요청_Click(); }, "접수", "완료"},
        {"포장 수락", [](T* d) { press(&T::cmd포장수락_Click)(d); }, "대기", "취소"},
        {"포장 거절", [](T* d) { press(&T::cmd포장거절_Click)(d); }, "대기", "접수"},
        {"호출", [](T* d) { press(&T::Command13_Click)(d); }, "접수", "완료"},
        {"준비 완료", [](T* d) { press(&T::cmd준비완료_Click)(d); }, "접수", "준비"},
        {"포장 픽업", [](T* d) { press(&T::cmd포장픽업_Click)(d); }, "준비", "완료"},
        {"포장 취소", [](T* d) { press(&T::cmd포장취소_Click)(d); }, "접수", "거절"},
        {"계산 완료", [](T* d) { press(&T::cmd계산완료_Click)(d); }, "준비", "취소"},
        {"대기 상태", [](T* d) { press(&T::Command7_Click)(d); }, "취소", "접수"},
    };
    VanishingOnceBox box;
    MessageBoxHandler* before = SetMessageBoxHandler(&box);
    const auto restore = qScopeGuard([before] { SetMessageBoxHandler(before); });
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        int num = 0;
        server.withStore([&](FakeStore& s) {
            num = w.firstOrder(s);
            if (r.prepare) r.prepare(s, num);
        });
        const std::unique_ptr<OrderDetailForm> window = open(w, r.shown, num);
        if (r.now) server.withStore([&](FakeStore& s) { w.setState(s, num, r.now); });
        box.shown.clear();
        box.closedUnread.clear();
        r.press(static_cast<T*>(window.get()));
        // The refusal is the last box; each box came back after it was closed unread, and only
        // staff's answer ended it.
        const QString refusal = box.shown.value(box.shown.size() - 1);
        if (r.now)
            EXPECT_TRUE(refusal.startsWith(OwnOrderMovedOnText(TakeoutBoardKind(), num, QString::fromUtf8(r.now))))
                << box.shown.join(u'|').toStdString();
        else
            EXPECT_EQ(refusal, QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        EXPECT_EQ(box.closedUnread, QStringList());
        EXPECT_TRUE(window->isVisible());
    }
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

// A press held behind the window's own commands, judged by what those commands should have left:
// the window's reload after them against what it showed at the press, on what the press rests on.
// What the commands set is theirs; anything else that moved was moved elsewhere.
TEST_F(DetailWindowPress, ThePressHeldBehindTheWindowsOwnCommandsKnowsThemByWhatTheyLeave) {
    const BoardKind& kind = DeliveryBoardKind();
    const auto detail = [&](const char* state, const std::function<void(DeliveryFakeOrder&)>& change = {}) {
        // The order as the reply shows it, the store left as it was.
        QString reply;
        server.withStore([&](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders) {
                if (o.num != 2003) continue;
                const DeliveryFakeOrder kept = o;
                o.state = state;
                if (change) change(o);
                reply = QString::fromStdString(DeliveryFakeDetail(s, "2003"));
                o = kept;
            }
        });
        return reply;
    };
    const QString pressed = detail("수락");
    const auto phone = [](DeliveryFakeOrder& o) { o.fields["phone"] = "01043218765"; };
    const auto address = [](DeliveryFakeOrder& o) { o.fields["address"] = "서울시 중구 을지로 5"; };
    const OwnCommandSet departed{.step = DeliveryHandStep(DeliveryCommand::Depart)};
    const OwnCommandSet addressSaved{.fields = {QStringLiteral("address"), QStringLiteral("addressPlus")}};
    const OwnCommandSet timeSaved{.fields = {QStringLiteral("deliveryregdate"), QStringLiteral("deliverytime")}};
    const DetailEdit stateCommand{};
    const DetailEdit addressEdit{.sends = {{QStringLiteral("주소"), {QStringLiteral("address"), QStringLiteral("addressPlus")}}}};
    const QString reloadedDeparted = detail("출발");
    const struct {
        const char* name;
        QString reloaded;
        OwnCommandSet set;
        bool state;
        DetailEdit edit;
        DetailPress press;
        QString told;
    } cases[] = {
        {"a state command where 출발 left it", reloadedDeparted, departed, true, stateCommand, DetailPress::Go, {}},
        {"a state command, set back elsewhere", detail("수락"), departed, true, stateCommand, DetailPress::Moved,
         QStringLiteral("배달 2003번 주문은 이미 수락 상태입니다.")},
        {"a state command, cancelled elsewhere", detail("취소"), departed, true, stateCommand, DetailPress::Moved,
         QStringLiteral("배달 2003번 주문은 이미 취소 상태입니다.")},
        {"a state command behind an edit, moved elsewhere", detail("출발", address), addressSaved, true, stateCommand,
         DetailPress::Moved, QStringLiteral("배달 2003번 주문은 이미 출발 상태입니다.")},
        {"a state command, its phone edited elsewhere", detail("출발", phone), departed, true, stateCommand, DetailPress::Refused,
         QStringLiteral("배달 2003번 주문의 연락처가 바뀌어 명령을 보내지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요.")},
        {"a state command, the reload cut before its state",
         reloadedDeparted.left(reloadedDeparted.indexOf(QStringLiteral("YN["))), departed, true, stateCommand,
         DetailPress::LoadFailed, kLoadFailedText},
        {"an edit of what the window's own edit wrote", detail("수락", address), addressSaved, false, addressEdit,
         DetailPress::Go, {}},
        {"an edit of what another device wrote", detail("수락", address), timeSaved, false, addressEdit, DetailPress::Refused,
         QStringLiteral("배달 2003번 주문의 주소가 바뀌어 수정 내용을 저장하지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요.")},
        {"an edit, the state moved elsewhere", detail("완료"), departed, false, addressEdit, DetailPress::Go, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DetailPressVerdict verdict = JudgeBehindOwnCommands(kind, 2003, pressed, c.reloaded, c.set, c.state, c.edit);
        EXPECT_EQ(verdict.press, c.press);
        EXPECT_EQ(verdict.text, c.told);
    }
}

// A button of a detail window of kind W.
template <class W, QPushButton* W::*B>
QAbstractButton* buttonOf(OrderDetailForm* w) {
    return static_cast<W*>(w)->*B;
}

// A window's quick next press: its own command went and the reload after it still waits (the server
// slow), when staff press the next command. The press is held behind the command and goes from
// where the command left the order, once, as with no wait; a move another device made while the
// reload waited is no move of the window's: the held press sends nothing and a box names it, its
// order and, where the judging tells it, where the order now stands.
TEST_F(DetailWindowPress, AQuickNextPressHeldDuringTheReloadAfterTheWindowsOwnCommandGoesFromWhereItLeftTheOrder) {
    const struct {
        int window;
        const char* shown;                            // where the window opens the order
        void (*ready)(OrderDetailForm*);              // readies what the first press sends
        QAbstractButton* (*first)(OrderDetailForm*);  // the window's own command
        std::string firstPath;                        // where it writes
        QAbstractButton* (*next)(OrderDetailForm*);   // pressed while the reload after it waits
        const char* then;                             // where both leave the order
        const char* elsewhere;                        // where another device moves it during the reload
        const char* told;                             // what the refusal says of it
    } cases[] = {
        {Takeout, "접수", nullptr, buttonOf<frm포장_수정, &frm포장_수정::cmd준비완료>, kWindows[Takeout].statePath,
         buttonOf<frm포장_수정, &frm포장_수정::cmd포장픽업>, "픽업", "접수", "이미 접수 상태"},
        {Delivery, "수락", [](OrderDetailForm* w) { static_cast<frm배달_수정*>(w)->chk배달출발완료->setChecked(false); },
         buttonOf<frm배달_수정, &frm배달_수정::cmd배달출발>, kWindows[Delivery].statePath,
         buttonOf<frm배달_수정, &frm배달_수정::cmd배달완료>, "완료", "수락", "이미 수락 상태"},
        {Waiting, "접수", nullptr, buttonOf<frm웨이팅_수정, &frm웨이팅_수정::cmd안내>, kWindows[Waiting].statePath,
         buttonOf<frm웨이팅_수정, &frm웨이팅_수정::Command9>, "호출", "접수", "이미 접수 상태"},
        // The seat saved, then 방문완료, which sends the seat box again: the seat the window's own
        // save wrote is no change made elsewhere. Cancelled elsewhere, 방문완료 no longer fits.
        {Reservation, "Y", [](OrderDetailForm* w) { static_cast<frm예약_수정*>(w)->Text1->setText(QStringLiteral("A-3")); },
         buttonOf<frm예약_수정, &frm예약_수정::Command2>, "/Admin/zzimedittable.php",
         buttonOf<frm예약_수정, &frm예약_수정::cmd계산완료>, "finish", "X", "쓸 수 없어"},
    };
    int tried = 0, sentOnce = 0, moved = 0, told = 0;
    for (const auto& c : cases)
        for (const bool elsewhere : {false, true}) {
            const Window& w = kWindows[c.window];
            SCOPED_TRACE(::testing::Message() << w.name << (elsewhere ? ", moved elsewhere during the reload" : ""));
            int num = 0;
            const std::unique_ptr<OrderDetailForm> window = open(w, c.shown, num);
            if (c.ready) c.ready(window.get());
            QAbstractButton* next = c.next(window.get());
            const QString caption = PressCaption(next->text());
            boxes.box.reset();
            const int changes = server.requestCount(w.statePath);
            // The first command's write waits at the server; once it went, the window's reload
            // after it waits as well, and the next press comes in that wait.
            bool during = false;
            DuringRequest(server, c.firstPath, [&] {
                DuringRequest(server, w.detailPath, [&] {
                    during = true;
                    if (elsewhere) server.withStore([&](FakeStore& s) { w.setState(s, num, c.elsewhere); });
                    QTest::mouseClick(next, Qt::LeftButton);
                });
            });
            QTest::mouseClick(c.first(window.get()), Qt::LeftButton);
            ASSERT_TRUE(PumpUntil([&] { return during && !UserRequestScope::isBlocked(window.get()) && !HeldInput::anyHolding(); }));
            const int sent = server.requestCount(w.statePath) - changes - (c.firstPath == w.statePath ? 1 : 0);
            std::string state;
            server.withStore([&](FakeStore& s) { state = w.stateOf(s, num); });
            QStringList texts = boxes.box.texts();
            // The waiting window's word on each command that went.
            texts.removeIf([](const QString& t) { return t.endsWith(QStringLiteral("처리되었습니다.")); });
            if (!elsewhere) {
                ++tried;
                EXPECT_EQ(sent, 1);
                EXPECT_EQ(state, c.then);
                EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
                sentOnce += sent == 1 && state == c.then && texts.isEmpty() ? 1 : 0;
                continue;
            }
            ++moved;
            EXPECT_EQ(sent, 0);
            EXPECT_EQ(state, c.elsewhere);
            const bool named = texts.size() == 1 && texts[0].contains(caption) &&
                               texts[0].contains(OrderName(*window, num).section(u' ', 0, 1)) &&
                               texts[0].contains(QString::fromUtf8(c.told));
            EXPECT_TRUE(named) << texts.join(u'|').toStdString();
            told += named && sent == 0 ? 1 : 0;
        }
    std::cout << "[ quick next presses ] " << tried << " pressed during the reload after the window's own command: " << sentOnce
              << " sent once from where it left the order; " << moved << " moved elsewhere meanwhile: " << told
              << " refused and told" << std::endl;
    EXPECT_EQ(sentOnce, tried);
    EXPECT_EQ(told, moved);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace detail_press_test
