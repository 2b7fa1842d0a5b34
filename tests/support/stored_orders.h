#pragma once
// A board's orders on the fake server read and written whole, whatever the record type of its
// kind (a takeout order, a reservation, a waiting entry): the tests build a store's truth as
// these and hand it to the server.
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/board/ui/order_board_form.h"
#include "state/main_surface.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct StoredOrder {
    long long num = 0;
    std::string day;  // "yyyy-MM-dd"
    std::string state;
    std::map<std::string, std::string> fields;  // as the server writes them, the customer's texts included
    // How the list writes its record: the items it names first, in this order (ListRecordText),
    // and a blank between them or none.
    std::vector<std::string> listOrder = {};
    bool spaced = false;
};

template <class Record>
std::function<std::vector<StoredOrder>(FakeStore&)> StoredOrdersReader(std::function<std::vector<Record>&(FakeStore&)> records) {
    return [records](FakeStore& f) {
        std::vector<StoredOrder> out;
        for (const Record& r : records(f)) out.push_back({r.num, r.day, r.state, r.fields, r.listOrder, r.spaced});
        return out;
    };
}

// Writes the orders in place of the kind's records, each made from the first record there.
template <class Record>
std::function<void(FakeStore&, const std::vector<StoredOrder>&)> StoredOrdersWriter(
    std::function<std::vector<Record>&(FakeStore&)> records) {
    return [records](FakeStore& f, const std::vector<StoredOrder>& orders) {
        std::vector<Record>& v = records(f);
        const Record model = v.front();
        v.clear();
        for (const StoredOrder& o : orders) {
            Record r = model;
            r.num = o.num;
            r.day = o.day;
            r.state = o.state;
            r.fields = o.fields;
            r.listOrder = o.listOrder;
            r.spaced = o.spaced;
            v.push_back(r);
        }
    };
}

// A board, its window and its orders on the fake server.
struct StoredBoard {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    const BoardKind& kind;
    std::function<std::vector<StoredOrder>(FakeStore&)> read;
    std::function<void(FakeStore&, const std::vector<StoredOrder>&)> write;
    // The record of the order of that number as the list writes it, between its record tags ("" for none).
    std::function<std::string(FakeStore&, long long)> recordText;
};

// The four boards: takeout, delivery, reservation, waiting.
inline const std::array<StoredBoard, 4>& StoredBoards() {
    static const std::array<StoredBoard, 4> boards{{
        {"takeout", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
         TakeoutBoardKind(), StoredOrdersReader<TakeoutFakeOrder>([](FakeStore& f) -> auto& { return TakeoutFake(f).orders; }),
         StoredOrdersWriter<TakeoutFakeOrder>([](FakeStore& f) -> auto& { return TakeoutFake(f).orders; }),
         [](FakeStore& f, long long num) {
             const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(f), std::to_string(num));
             return o ? TakeoutFakeRecord(*o) : std::string();
         }},
        {"delivery", [] { return static_cast<OrderBoardForm*>(Form<frm배달>()); }, [] { UnloadForm<frm배달>(); },
         DeliveryBoardKind(), StoredOrdersReader<DeliveryFakeOrder>([](FakeStore& f) -> auto& { return DeliveryFake(f).orders; }),
         StoredOrdersWriter<DeliveryFakeOrder>([](FakeStore& f) -> auto& { return DeliveryFake(f).orders; }),
         [](FakeStore& f, long long num) {
             for (const DeliveryFakeOrder& o : DeliveryFake(f).orders)
                 if (o.num == num) return DeliveryFakeRecord(o);
             return std::string();
         }},
        {"reservation", [] { return static_cast<OrderBoardForm*>(Form<frm예약>()); }, [] { UnloadForm<frm예약>(); },
         ReservationBoardKind(),
         StoredOrdersReader<ReservationFakeRecord>([](FakeStore& f) -> auto& { return ReservationFake(f).reservations; }),
         StoredOrdersWriter<ReservationFakeRecord>([](FakeStore& f) -> auto& { return ReservationFake(f).reservations; }),
         [](FakeStore& f, long long num) { return ReservationFakeRecordText(ReservationFake(f), int(num)); }},
        {"waiting", [] { return static_cast<OrderBoardForm*>(Form<frm웨이팅>()); }, [] { UnloadForm<frm웨이팅>(); },
         WaitingBoardKind(), StoredOrdersReader<WaitingFakeEntry>([](FakeStore& f) -> auto& { return WaitingFake(f).entries; }),
         StoredOrdersWriter<WaitingFakeEntry>([](FakeStore& f) -> auto& { return WaitingFake(f).entries; }),
         [](FakeStore& f, long long num) { return WaitingFakeRecordText(WaitingFake(f), int(num)); }},
    }};
    return boards;
}

// The board opened afresh on every date from today and the state filter's entry, and loaded; the
// notices still shown from before are dismissed first, so what this load tells is shown again.
inline OrderBoardForm* OpenStoredBoard(const StoredBoard& b, int entry) {
    b.unload();
    while (DismissShownNotice()) {
    }
    OrderBoardForm* board = b.open();
    board->show();
    board->chk전체->setChecked(true);
    board->chk오늘이전_제외->setChecked(true);
    board->cob상태->setCurrentIndex(entry);
    EXPECT_TRUE(board->forceLoad(0));
    return board;
}
