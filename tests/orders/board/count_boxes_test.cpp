// Every count box of the four boards pressed, with orders in every state and a server that counts
// for some boxes what their filter does not list (the delivery board's 거부/취소 box counts refused,
// cancelled and no-show orders while its filter lists the refused): each press applies the list the
// server gives for the box's filter, its rows and its counts, and says nothing failed.
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/board_list_load.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "support/board_folder.h"
#include "support/recording_message_box.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <utility>

namespace count_boxes_test {

struct BoardCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    std::function<void(FakeStore&)> orders;  // beside the sample: an order in each state the board counts
};

const BoardCase kBoards[] = {
    {"delivery", BoardOpener<frm배달>(), BoardUnloader<frm배달, frm배달_수정>(),
     [](FakeStore& s) {
         // The sample has a refused and a cancelled order; a no-show joins them.
         DeliveryFakeOrder noShow = DeliveryFake(s).orders.front();
         noShow.num = 0;
         noShow.state = "noshow";
         DeliveryFakeAppend(s, noShow);
     }},
    {"takeout", BoardOpener<frm포장>(), BoardUnloader<frm포장, frm포장_수정>(),
     [](FakeStore& s) {
         std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
         const TakeoutFakeOrder sample = orders.front();
         long long num = 1900;
         for (const char* state : {"준비", "픽업", "거절", "noshow", "완료"}) {
             orders.push_back(sample);
             orders.back().num = num++;
             orders.back().state = state;
         }
     }},
    // The samples give every state, a no-show and a finished visit, an entry seated and one that paid.
    {"reservation", BoardOpener<frm예약>(), BoardUnloader<frm예약, frm예약_수정>(), [](FakeStore&) {}},
    {"waiting", BoardOpener<frm웨이팅>(), BoardUnloader<frm웨이팅, frm웨이팅_수정>(), [](FakeStore&) {}},
};

// The boxes whose count takes in more than their filter lists: the delivery board's 거부/취소 box
// (no-shows and cancellations), the takeout board's 취소 box (no-shows, which have no box), the
// reservation board's 완료 tile (no-shows, for which it stands too), the waiting board's 입장완료
// tile (entries seated that paid since).
const std::set<std::pair<std::string, int>> kCountedBeyondTheList = {
    {"delivery", 3}, {"takeout", 6}, {"reservation", 6}, {"waiting", 4}};

// The numbers of a list reply's records, each written first in its record as the test server does.
QStringList listedNumbers(const QString& reply) {
    QStringList numbers;
    static const QRegularExpression first(QStringLiteral("<menurzzs>\\s*num\\[(\\d+)\\]num"));
    for (auto it = first.globalMatch(reply); it.hasNext();) numbers << it.next().captured(1);
    numbers.sort();
    return numbers;
}

class CountBoxes : public BoardFolder {
protected:
    void SetUp() override {
        BoardFolder::SetUp();
        refreshOn = false;
    }
    void TearDown() override {
        for (const BoardCase& b : kBoards) b.unload();
        BoardFolder::TearDown();
    }
    static QStringList shownNumbers(OrderBoardForm* board) {
        QStringList numbers;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) numbers << board->SPR->text(1, r);
        numbers.sort();
        return numbers;
    }

    ScopedMessageBox boxes;
};

TEST_F(CountBoxes, EveryBoxAppliesWhatItsFilterListsWhateverItCounts) {
    int pressed = 0, applied = 0;
    std::set<std::pair<std::string, int>> countedBeyond;
    for (const BoardCase& b : kBoards) {
        server.withStore(b.orders);
        OrderBoardForm* board = b.open();
        ASSERT_NO_FATAL_FAILURE(showLoaded(board, 3));
        const BoardKind& kind = board->kind();
        for (int box = 0; box < board->fr건수.size(); ++box) {
            SCOPED_TRACE(std::string(b.name) + " box " + board->fr건수[box]->caption->text().toStdString());
            surface.notices.clear();
            QTest::mouseClick(board->fr건수[box], Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !board->loading(); }, 30000));
            ++pressed;
            ASSERT_EQ(board->cob상태->currentIndex(), kind.boxFilter.value(box));
            // The list the server gives for that filter, asked the same way.
            const ServerReply reply = GetWinHttp(server.baseUrl() + kind.listPath, BoardListBody(kind, board->filter()));
            ASSERT_TRUE(reply.ok());
            const QStringList listed = listedNumbers(reply.text);
            const QString head = ListReplyHead(reply.text);
            QStringList counts, labels;
            for (const QString& tag : kind.countTags) counts << BoardCountLabel(ToNumber(ClosedNamedField(head, tag).value_or(QString())));
            for (const QLabel* label : board->lbl건수) labels << label->text();
            const bool rows = shownNumbers(board) == listed;
            EXPECT_TRUE(rows) << shownNumbers(board).join(u' ').toStdString() << " shown, listed "
                              << listed.join(u' ').toStdString();
            EXPECT_EQ(labels, counts);
            const bool told = surface.notices.contains(BoardListFailedText(kind, true));
            EXPECT_FALSE(told) << surface.notices.join(u'|').toStdString();
            if (rows && labels == counts && !told) ++applied;
            const int counted = ToNumber(ClosedNamedField(head, kind.countTags.at(box)).value_or(QString()));
            if (counted > listed.size()) countedBeyond.insert({b.name, box});
        }
        EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
        b.unload();
    }
    std::cout << "[ count boxes ] " << pressed << " count boxes pressed on the four boards, " << applied
              << " applied the list their filter gives; " << countedBeyond.size()
              << " of them counted more orders than their filter lists" << std::endl;
    EXPECT_EQ(pressed, 6 + 8 + 7 + 8);
    EXPECT_EQ(applied, pressed);
    EXPECT_EQ(countedBeyond, kCountedBeyondTheList);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace count_boxes_test
