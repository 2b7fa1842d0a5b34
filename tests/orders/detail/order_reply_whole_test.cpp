// Every cut point of a whole detail reply of every kind, its fields in several orders: the reply
// counts as whole, so the menu edit may start, a sum may be shown, a slip printed or the order
// handed over, only once every field its readers need and its menu came closed, wherever the
// transfer broke off before that (before a field, inside a field's name or value, between two
// menu records) and wherever the fields stand.
#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/reservation/reservation_detail.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/waiting/waiting_entry.h"
#include "support/order_reply_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace order_reply_whole_test {

using Verdict = OrderReplyVerdict;

struct ReplyKind {
    const char* name;
    std::function<std::string(FakeStore&)> reply;  // the whole reply as the server sends it
    const OrderReplyShape& shape;
    std::function<OrderMenuField(const QString&)> read;  // the kind's own reader's verdict and menu
    std::string menuItem = "menu";                    // the item that carries the menu
};

std::vector<ReplyKind> Kinds() {
    const auto byShape = [](const OrderReplyShape& shape) {
        return [&shape](const QString& r) { return ReadOrderMenuField(r, shape); };
    };
    const auto reservation = [](bool bare) {
        return [bare](FakeStore& s) {
            ReservationDetailFake(s).bareMenu = bare;
            const std::string text = "성공" + ReservationFakeDetailText(s, 2001);
            ReservationDetailFake(s).bareMenu = false;
            return text;
        };
    };
    return {
        {"takeout detail", [](FakeStore& s) { return "성공" + TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), "1001")); },
         TakeoutOrderReply(), byShape(TakeoutOrderReply())},
        {"delivery detail", [](FakeStore& s) { return DeliveryFakeDetail(s, "2001"); }, DeliveryOrderReply(),
         byShape(DeliveryOrderReply())},
        {"reservation detail, menu field", reservation(false), ReservationDetailReply(), byShape(ReservationDetailReply())},
        {"reservation detail, bare blocks", reservation(true), ReservationDetailReply(), byShape(ReservationDetailReply()),
         "menuliner"},
        {"waiting detail", [](FakeStore& s) { return WaitingFakeLoadReply(s, 501); }, WaitingEntryReply(),
         [](const QString& r) { return ReadWaitingEntry(r).menuField; }},
        // The edit of an entry without persons refuses its save itself: it sends nothing either.
        {"waiting edit", [](FakeStore& s) { return WaitingFakeLoadReply(s, 501); }, WaitingEditReply(),
         [](const QString& r) {
             const WaitingEntry e = ReadWaitingEntry(r);
             return OrderMenuField{e.menuField.text, e.carriesPersons ? e.editCheck : Verdict::Cut};
         }},
    };
}

// Whatever came, only a prefix that holds everything its readers need is whole, and then its
// menu is the order's whole menu; one that showed no menu is never whole, so never an order
// without lines; and the lines shown are the order's own first lines, never a broken one.
TEST(OrderReplyWhole, EveryPrefixOfEveryKindInEveryFieldOrder) {
    FakeServer server;
    for (const ReplyKind& kind : Kinds()) {
        std::string own;
        server.withStore([&](FakeStore& s) { own = kind.reply(s); });
        for (const auto& [orderName, order] : WalkOrders(QString::fromStdString(own), kind.shape, kind.menuItem)) {
            SCOPED_TRACE(std::string(kind.name) + ", " + orderName);
            const QString reply = QString::fromStdString(ReorderReply(own, order));
            ASSERT_TRUE(orderName != "menu first" || reply.toStdString() != own) << "the server kept its order";
            ASSERT_GE(reply.count(QStringLiteral("</menuliner>")), 2);
            ASSERT_TRUE(reply.contains(QStringLiteral("<menurzz>")));
            const qsizetype wholeFrom = WholeFrom(reply, kind.shape);
            // Only bare blocks that stand last, with no field after them, never count.
            ASSERT_TRUE(wholeFrom <= reply.size() || (kind.menuItem != "menu" && orderName == "menu last"));
            const OrderMenuField held = kind.read(reply);
            ASSERT_TRUE(!held.whole() || HasMenuLines(held));
            const QList<OrderMenuRow> wholeRows = ReadOrderMenuRows(reply).rows;
            int wrong = 0;
            for (qsizetype length = 0; length <= reply.size(); ++length) {
                const QString prefix = reply.left(length);
                const OrderMenuField read = kind.read(prefix);
                const OrderMenuRows shown = ReadOrderMenuRows(prefix);
                const auto fail = [&](const char* what) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "cut after " << length << " of " << reply.size() << " characters, at \""
                                      << reply.mid(std::max<qsizetype>(0, length - 20), 20).toStdString() << "\": " << what;
                };
                // A reply that broke off inside a field it may lack is cut all the same.
                const bool whole = length >= wholeFrom && !EndsInsideAField(prefix);
                if (read.whole() != whole) fail(read.whole() ? "taken as whole" : "refused");
                if (read.whole() && shown.rows != wholeRows) fail("whole with lines the order does not have");
                if (shown.rows != wholeRows.first(std::min(shown.rows.size(), wholeRows.size())))
                    fail("shows a line the order does not have");
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A customer's text typed into the order's own reply: a whole forged record (its block's tags then
// stand bare, one left open, its fields come twice), its level's last field re-opened after
// forged fields, or a bare tag opened after forged fields, closed by a later value or not. In the server's order, reversed and with the blocks first, no such reply reads
// as a whole order.
TEST(OrderReplyWhole, TypedRecordsAndReopenedFieldsNeverMakeAWholeOrder) {
    FakeServer server;
    const FieldOrder orders[] = {{}, {FieldOrder::Kind::Reversed, {}, 0, {}, true}, {FieldOrder::Kind::BlocksFirst, {}, 0, {}}};
    const HostileText forgedMenu{{{"menu", FakeOrderMenu({{"콜라", 9, 1000, {}}})}}, {}, {}};
    const HostileText forgedPay{{{"pay", "3"}, {"pay_custominput", "선결제"}}, {}, {}};
    for (const ReplyKind& kind : Kinds()) {
        std::string own;
        server.withStore([&](FakeStore& s) { own = kind.reply(s); });
        int typed = 0;
        for (const FieldOrder& order : orders) {
            const std::string reordered = ReorderReply(own, order);
            // A value that opens a bare tag after typed fields: the server's later fields stand in a
            // block the kind does not have, left open or closed by a later value.
            const HostileText forgedHead{{{"menu", FakeOrderMenu({{"콜라", 9, 1000, {}}})}, {"totalprice", "0"}, {"pay", "3"}, {"paytype", "3"}},
                                         {}, {}};
            const std::string texts[] = {WithForgedRecordText(reordered, "1009"), WithForgedRecordText(reordered, "999999", forgedMenu),
                                         WithReopenedFieldText(reordered), WithReopenedFieldText(reordered, forgedPay),
                                         WithReopenedFieldText(reordered, forgedMenu), WithOpenedBlockText(reordered, "b", forgedHead),
                                         WithOpenedBlockText(reordered, "menurzzs", forgedHead),
                                         WithOpenedBlockText(reordered, "b", forgedHead, "pay_custominput"),
                                         WithOpenedBlockText(reordered, "menurzz", forgedHead, "addressPlus")};
            for (const std::string& text : texts) {
                if (text == reordered) continue;
                ++typed;
                EXPECT_FALSE(kind.read(QString::fromStdString(text)).whole()) << kind.name << "\n" << text;
                // Staff see it as shaped by a customer's text, for a look by hand.
                if (text.find("<b>") != std::string::npos) {
                    EXPECT_TRUE(ReplyShaped(QString::fromStdString(text))) << kind.name << "\n" << text;
                }
            }
        }
        EXPECT_GT(typed, 0) << kind.name << ": nothing typed";
    }
}

// A menu line, and what a reservation's readers need besides the menu.
const QString kLine = QStringLiteral("<menuliner><mnuname>김밥</mnuname><mnucount>1</mnucount><mnuprice>3000</mnuprice></menuliner>");
const QString kHead =
    QStringLiteral(" day[2026-12-13]day time[오후 6시 30분]time phone[01012345678]phone requestname[홍길동]requestname memo[]memo");

// Hand-made replies: what decides and what does not.
TEST(OrderReplyWhole, NeededFieldsDecideWhereverTheyStandAndBareBlocksNeedAFieldAfterThem) {
    const QString& menu = kLine;
    const QString& head = kHead;
    const QString setting = QStringLiteral(" ZZimPersonSetting[N]ZZimPersonSetting ");
    const struct {
        const char* what;
        QString reply;
        Verdict verdict;
    } reservations[] = {
        {"blocks, then a field", QStringLiteral("성공") + head + u' ' + menu + menu + setting, Verdict::Whole},
        {"blocks last", QStringLiteral("성공") + head + setting + menu + menu, Verdict::Cut},
        {"menu field after the setting", QStringLiteral("성공") + head + setting + QStringLiteral(" menu[") + menu + QStringLiteral("]menu"),
         Verdict::Whole},
        {"menu field first", QStringLiteral("성공 menu[") + menu + QStringLiteral("]menu") + head, Verdict::Whole},
        {"without the setting", QStringLiteral("성공") + head + QStringLiteral(" menu[") + menu + QStringLiteral("]menu"), Verdict::Whole},
        {"an empty menu field", QStringLiteral("성공") + head + QStringLiteral(" menu[]menu") + setting, Verdict::Whole},
        {"no menu at all", QStringLiteral("성공") + head + setting, Verdict::NoMenuShown},
        {"a request holding what looks like a field",
         QStringLiteral("성공") + QString(head).replace(QStringLiteral("memo[]memo"), QStringLiteral("memo[창가 a[1 자리]memo")) +
             QStringLiteral(" menu[") + menu + QStringLiteral("]menu"),
         Verdict::Whole},
        {"cut inside the setting, after the menu",
         QStringLiteral("성공") + head + QStringLiteral(" menu[") + menu + QStringLiteral("]menu ZZimPersonSetting[N"), Verdict::Cut},
        {"cut inside the setting's end marker",
         QStringLiteral("성공") + head + QStringLiteral(" menu[") + menu + QStringLiteral("]menu ZZimPersonSetting[N]ZZimPerson"),
         Verdict::Cut},
        {"cut before the menu", QStringLiteral("성공") + head + setting + QStringLiteral(" men"), Verdict::NoMenuShown},
        {"a menu field that lost its end", QStringLiteral("성공 menu[") + menu + head + setting, Verdict::Cut},
        {"a record that lost its end in a closed field",
         QStringLiteral("성공 menu[<menuliner><mnuname>김밥</mnuname>]menu") + head + setting, Verdict::Cut},
        {"a needed field missing", QStringLiteral("성공 menu[") + menu + QStringLiteral("]menu day[2026-12-13]day time[오후 6시]time"),
         Verdict::Cut},
        {"a needed field cut", QStringLiteral("성공 menu[") + menu + QStringLiteral("]menu") + head.left(head.size() - 3), Verdict::Cut},
    };
    for (const auto& c : reservations)
        EXPECT_EQ(ReadOrderMenuField(c.reply, ReservationDetailReply()).verdict, c.verdict) << c.what;

    // The waiting edit sends the persons and the sharing choice back: they must have come.
    const QString persons =
        QStringLiteral(" YN[접수]YN personcounts[<persontype>0</persontype><totalcount>2</totalcount>]personcounts");
    const QString sharing = QStringLiteral(" CheckTable[N]CheckTable");
    const QString waitingMenu = QStringLiteral(" menu[") + menu + QStringLiteral("]menu ");
    const WaitingEntry whole = ReadWaitingEntry(QStringLiteral("성공") + waitingMenu + persons + sharing);
    EXPECT_EQ(whole.menuField.verdict, Verdict::Whole);
    EXPECT_EQ(whole.editCheck, Verdict::Whole);
    const WaitingEntry noSharing = ReadWaitingEntry(QStringLiteral("성공") + persons + waitingMenu);
    EXPECT_EQ(noSharing.menuField.verdict, Verdict::Whole);
    EXPECT_EQ(noSharing.editCheck, Verdict::Cut);
    const WaitingEntry noMenu = ReadWaitingEntry(QStringLiteral("성공") + persons + sharing);
    EXPECT_EQ(noMenu.menuField.verdict, Verdict::NoMenuShown);
    EXPECT_EQ(noMenu.editCheck, Verdict::NoMenuShown);
    // An entry without persons fills nothing in the edit, which then refuses its save itself;
    // a reply without the entry (an error text) is no entry without lines.
    EXPECT_EQ(ReadWaitingEntry(QStringLiteral("성공 YN[접수]YN") + sharing + QStringLiteral(" menu[]menu ")).editCheck,
              Verdict::Whole);
    EXPECT_EQ(ReadWaitingEntry(QStringLiteral("실패")).menuField.verdict, Verdict::Cut);
}

}  // namespace order_reply_whole_test
