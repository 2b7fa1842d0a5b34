// The order details the kitchen order sheet and the bill load again before they print.
#include "fake_server/endpoints_slips.h"

#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

// Answers the two order-detail requests that slips send before printing, using one handler body
// for takeout and delivery. After the login check, an order marked as stalled gets a reply that
// barely moves; otherwise a stored detail is served, and failing that the matching board's own
// order. Stored details pass through OnServerDay on their way out and gain the order's current
// state when the board lists it. The stored texts and stalled sets live in the SlipsFakeState that
// SlipsFake fetches from the store, so a test's edits decide the next reply.
const char* const kSampleTakeoutOrder =
    "성공 phone[01012345678]phone  requestname[홍길동]requestname regdate[2026-12-13 10:15:00]regdate "
    "daytimes[2026-12-13 10:45:00]daytimes  pay[3]pay  pay_customtitle[]pay_customtitle "
    "pay_custominput[]pay_custominput buyerbankt[]buyerbankt  memo[덜 맵게 \xF0\x9F\x98\x80 \x1b"
    "i 부탁해요]memo "
    "menu[<menuliner>\r\n"
    "<okposcatenum>1</okposcatenum>\r\n<okposnum>11</okposnum>\r\n"
    "<mnuname>김치찌개</mnuname>\r\n<mnucount>2</mnucount>\r\n<mnuprice>18000</mnuprice>\r\n"
    "<menurzz>\r\n<field>추가</field>\r\n<submenu>치즈</submenu>\r\n<subprice>+1,000원</subprice>\r\n</menurzz>\r\n"
    "<menurzz></menurzz>\r\n"
    "<menurzz>\r\n<field>밥</field>\r\n<submenu>공기밥 추가</submenu>\r\n<subprice>+0원</subprice>\r\n</menurzz>\r\n"
    "</menuliner>\r\n"
    "<menuliner>\r\n"
    "<okposcatenum>2</okposcatenum>\r\n<okposnum>21</okposnum>\r\n"
    "<mnuname>Spicy Chicken Burger Set with Large Fries</mnuname>\r\n<mnucount>1</mnucount>\r\n"
    "<mnuprice>12500</mnuprice>\r\n"
    "</menuliner>\r\n"
    "<menuliner>\r\n"
    "<okposcatenum>1</okposcatenum>\r\n<okposnum>12</okposnum>\r\n"
    "<mnuname>▷추가 토핑</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>500</mnuprice>\r\n"
    "</menuliner>\r\n]menu ";

// The two line prices, 9000 and 4000, add up to totalprice 13000: mnuprice covers the whole line,
// here both colas, and is not multiplied by mnucount.
const char* const kSampleDeliveryOrder =
    "성공 phone[0212345678]phone  requestname[김영희]requestname regdate[2026-12-13 18:30:00]regdate "
    "deliveryregdate[2026-12-13 19:10:00]deliveryregdate "
    "address[ 서울시 강남구 역삼동 123-4 한빛빌딩 101호 ]address addressPlus[2층]addressPlus "
    " pay[]pay  paytype[4]paytype  pay_customtitle[]pay_customtitle pay_custominput[]pay_custominput "
    "buyerbankt[국민undefined]buyerbankt  memo[문 앞에 놓아 주세요]memo  totalprice[13000]totalprice "
    "menu[<menuliner>\r\n"
    "<okposcatenum>1</okposcatenum>\r\n<okposnum>11</okposnum>\r\n"
    "<mnuname>김치찌개</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>9000</mnuprice>\r\n"
    "</menuliner>\r\n"
    "<menuliner>\r\n"
    "<okposcatenum>3</okposcatenum>\r\n<okposnum>31</okposnum>\r\n"
    "<mnuname>콜라</mnuname>\r\n<mnucount>2</mnucount>\r\n<mnuprice>4000</mnuprice>\r\n"
    "</menuliner>\r\n]menu ";

// Keys are order numbers as text, compared with the request's TONum or deliverynum exactly as
// sent.
SlipsFakeState::SlipsFakeState() {
    takeout["101"] = kSampleTakeoutOrder;
    delivery["201"] = kSampleDeliveryOrder;
}

SlipsFakeState& SlipsFake(FakeStore& store) { return store.area<SlipsFakeState>("slips"); }

// Works on its own copy of the text, so the stored detail keeps the sample day and can be moved
// again after the server's clock changes. With the server on 2027-01-02, "2026-12-13 10:15:00"
// goes out as "2027-01-02 10:15:00".
std::string OnServerDay(const FakeStore& store, std::string detail) {
    const std::string today = FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // The search resumes behind the date just written. When the server's day is the sample day
    // itself, starting over from the same place would find it again forever.
    for (size_t at = detail.find(kSampleSlipDay); at != std::string::npos; at = detail.find(kSampleSlipDay, at + today.size()))
        detail.replace(at, kSampleSlipDay.size(), today);
    return detail;
}

KVFAKE_ENDPOINTS(slips) {
    const std::pair<const char*, const char*> details[] = {
        {"/Admin/TOstateload.php", "TONum"},
        {"/Admin/deliveryorderload.php", "deliverynum"},
    };
    for (const auto& [path, key] : details) {
        const bool takeout = std::string(key) == "TONum";
        // The handler keeps its own copies of the flag and key because it runs long after this
        // loop has ended.
        server.on(path, [takeout, key = std::string(key)](const FakeRequest& req, FakeStore& store) {
            if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
            const auto& stalled = takeout ? SlipsFake(store).stalledTakeout : SlipsFake(store).stalledDelivery;
            // Checked before the stored details, so a stalled order stalls even if it also has a
            // reply.
            if (stalled.contains(req.field(key))) {
                FakeResponse r = FakeResponse::text("성공 " + std::string(20000, ' '));
                // In UTF-8 "성공 " takes 7 bytes, so the first 8 hold the success word and one
                // padding space; the remaining spaces trickle out.
                r.holdAfterBytes = 8;
                r.trickleMs = 250;
                return r;
            }
            const auto& orders = takeout ? SlipsFake(store).takeout : SlipsFake(store).delivery;
            const auto it = orders.find(req.field(key));
            // A stored empty text counts as found and goes out empty, without falling back to the
            // board.
            if (it != orders.end()) {
                // A detail set for an order the store lists says where that order stands, as the
                // server's detail always does (an empty one says there is no such order).
                std::string detail = OnServerDay(store, it->second);
                // A blank detail stays blank, and one that already contains "YN[" keeps the state
                // the test wrote.
                if (!QString::fromStdString(detail).trimmed().isEmpty() && detail.find("YN[") == std::string::npos) {
                    std::string state;
                    if (takeout) {
                        if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(store), req.field(key))) state = o->state;
                    } else {
                        for (const DeliveryFakeOrder& o : DeliveryFake(store).orders)
                            if (std::to_string(o.num) == req.field(key)) state = o.state;
                    }
                    // An order missing from the board's list leaves state empty, and its detail
                    // goes out without a YN field.
                    if (!state.empty()) detail += " YN[" + state + "]YN ";
                }
                return FakeResponse::text(detail);
            }
            // The takeout board's orders answer with their detail as it stands now.
            if (takeout) {
                if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(store), req.field(key)))
                    return FakeResponse::text("성공" + TakeoutFakeDetail(*o));
                return FakeResponse::text(std::string());
            }
            // So do the delivery board's, so the slips of its sample orders print.
            return FakeResponse::text(DeliveryFakeDetail(store, req.field(key)));
        });
    }
}
