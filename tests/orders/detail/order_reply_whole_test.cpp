// Every cut point of a whole detail reply of every kind: the reply counts as whole, so the menu
// edit may start and a sum may be shown, only once it holds its end field closed, wherever
// the transfer broke off before that (before a field, inside a field's name or value, between
// two menu records).
#include "catalogue/order_text.h"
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

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace order_reply_whole_test {

// Where a whole reply's end field closes: every prefix shorter than this was cut short.
qsizetype WholeFrom(const QString& reply, const QString& endField) {
    const qsizetype open = reply.indexOf(endField + QLatin1Char('['));
    const QString close = QLatin1Char(']') + endField;
    const qsizetype at = open < 0 ? -1 : reply.indexOf(close, open);
    return at < 0 ? -1 : at + close.size();
}

struct DetailKind {
    const char* name;
    std::function<std::string(FakeStore&)> reply;  // the whole reply as the server sends it
    QString endField;
    std::function<bool(const QString&)> whole;  // the kind's own reader's verdict
};

TEST(OrderReplyWhole, OnlyAReplyThatReachedItsEndFieldIsWhole) {
    FakeServer server;
    const auto takeout = [](const QString& r) { return ReadOrderMenuField(r, TakeoutOrderReply()).whole; };
    const auto reservation = [](const QString& r) { return ReadOrderMenuField(r, ReservationDetailReply()).whole; };
    const std::vector<DetailKind> kinds = {
        {"takeout detail", [](FakeStore& s) { return "성공" + TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), "1001")); },
         QStringLiteral("menu"), takeout},
        {"delivery detail", [](FakeStore& s) { return DeliveryFakeDetail(s, "2001"); }, QStringLiteral("menu"),
         [](const QString& r) { return ReadOrderMenuField(r, DeliveryOrderReply()).whole; }},
        {"reservation detail, menu field", [](FakeStore& s) { return "성공" + ReservationFakeDetailText(s, 2001); },
         QStringLiteral("ZZimPersonSetting"), reservation},
        {"reservation detail, bare blocks",
         [](FakeStore& s) {
             ReservationDetailFake(s).bareMenu = true;
             const std::string text = "성공" + ReservationFakeDetailText(s, 2001);
             ReservationDetailFake(s).bareMenu = false;
             return text;
         },
         QStringLiteral("ZZimPersonSetting"), reservation},
        {"waiting detail", [](FakeStore& s) { return WaitingFakeLoadReply(s, 501); }, QStringLiteral("menu"),
         [](const QString& r) { return ReadWaitingEntry(r).whole; }},
        {"waiting edit", [](FakeStore& s) { return WaitingFakeLoadReply(s, 501); }, QStringLiteral("menu"),
         [](const QString& r) { return ReadWaitingEntry(r).editWhole; }},
    };
    for (const DetailKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::string text;
        server.withStore([&](FakeStore& s) { text = kind.reply(s); });
        const QString reply = QString::fromStdString(text);
        // The reply has lines and option groups to break off between.
        ASSERT_GE(reply.count(QStringLiteral("</menuliner>")), 2);
        ASSERT_TRUE(reply.contains(QStringLiteral("<menurzz>")));
        const qsizetype wholeFrom = WholeFrom(reply, kind.endField);
        ASSERT_GT(wholeFrom, reply.indexOf(QStringLiteral("</menuliner>")));
        int wrong = 0;
        const QList<OrderMenuRow> wholeRows = ReadOrderMenuRows(reply).rows;
        for (qsizetype length = 0; length <= reply.size(); ++length) {
            const bool whole = kind.whole(reply.left(length));
            // Whatever came, the lines shown are the order's own first lines, never a broken one.
            const OrderMenuRows shown = ReadOrderMenuRows(reply.left(length));
            if (shown.rows != wholeRows.first(std::min(shown.rows.size(), wholeRows.size())) && ++wrong <= 3)
                ADD_FAILURE() << "cut after " << length << " characters shows a line the order does not have: \""
                              << shown.rows.last().menu.toStdString() << " " << shown.rows.last().count.toStdString()
                              << "\"";
            if (whole != (length >= wholeFrom) && ++wrong <= 3)
                ADD_FAILURE() << "cut after " << length << " of " << reply.size() << " characters, at \""
                              << reply.mid(std::max<qsizetype>(0, length - 20), 20).toStdString() << "\": "
                              << (whole ? "taken as whole" : "refused");
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A whole reply that lacks a field its kind's save sends back is no edit either, and an end field
// that came before the bare blocks shows nothing of them.
TEST(OrderReplyWhole, TheSavedFieldsMustHaveComeAndBareBlocksNeedTheirEndAfterThem) {
    const QString menu = QStringLiteral("<menuliner><mnuname>김밥</mnuname><mnucount>1</mnucount><mnuprice>3000</mnuprice></menuliner>");
    const QString persons = QStringLiteral(" personcounts[<persontype>0</persontype><totalcount>2</totalcount>]personcounts");
    const QString sharing = QStringLiteral(" CheckTable[N]CheckTable");
    const WaitingEntry whole = ReadWaitingEntry(QStringLiteral("성공") + persons + sharing + QStringLiteral(" menu[") + menu +
                                                QStringLiteral("]menu "));
    EXPECT_TRUE(whole.whole);
    EXPECT_TRUE(whole.editWhole);
    const WaitingEntry noSharing =
        ReadWaitingEntry(QStringLiteral("성공") + persons + QStringLiteral(" menu[") + menu + QStringLiteral("]menu "));
    EXPECT_TRUE(noSharing.whole);
    EXPECT_FALSE(noSharing.editWhole);
    // An entry without persons fills nothing in the edit, which then refuses its save itself.
    const WaitingEntry noPersons = ReadWaitingEntry(QStringLiteral("성공") + sharing + QStringLiteral(" menu[]menu "));
    EXPECT_TRUE(noPersons.editWhole);

    const QString end = QStringLiteral(" ZZimPersonSetting[N]ZZimPersonSetting ");
    EXPECT_TRUE(ReadOrderMenuField(QStringLiteral("성공 ") + menu + menu + end, ReservationDetailReply()).whole);
    EXPECT_FALSE(ReadOrderMenuField(QStringLiteral("성공") + end + menu + menu, ReservationDetailReply()).whole);
    // A menu field that lost its end, or a record that lost its own inside a field that closed.
    EXPECT_FALSE(ReadOrderMenuField(QStringLiteral("성공 menu[") + menu + end, ReservationDetailReply()).whole);
    EXPECT_FALSE(ReadOrderMenuField(QStringLiteral("성공 menu[<menuliner><mnuname>김밥</mnuname>]menu") + end,
                                    ReservationDetailReply())
                     .whole);
}

}  // namespace order_reply_whole_test
