/*
 * Checks how delivery records become board rows, and what the board sends and reads around them.
 * FormatDeliveryRow turns one record and a given day into cells, a colour, a key and an amount.
 * BoardListBody writes the filter into the list request, ReadBoardCounts and ReadDeliveryListHead
 * read the head of the reply, and DeliveryAcceptBody builds the request that accepts an order. The
 * day is passed in as a constant, so results don't depend on the clock.
 */
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"

#include <QColor>
#include <gtest/gtest.h>

#include <map>

namespace delivery_board_test {

// Builds a record from the fields a case names; a field left out of the map is missing from the
// text, not empty. The map sorts by name, so the fields stand in that order and not as the case
// lists them.
QString deliveryRecord(const std::map<QString, QString>& fields) {
    QString r;
    for (const auto& [name, value] : fields) r += name + u'[' + value + u']' + name;
    return r;
}

// The cases for "today" and "another day" are written against this date: 2026-12-13 counts as
// today and 2026-12-14 does not. Changing it means changing them too.
const QDate kDeliveryToday(2026, 12, 13);

struct DeliveryCase {
    const char* what;
    std::map<QString, QString> fields;
    // Counted from 1, as DeliveryCol numbers the columns; the check takes one off to index the
    // cells.
    int column;
    QString expected;
};

TEST(DeliveryRow, CellsFollowTheRecord) {
    // The summary expected from this menu leaves out the prices and the leading line-break mark.
    // The option o2 has no subprice of its own and must still be listed after o1.
    const QString menu = QStringLiteral(
        "<menuliner>!줄바꿈!<mnuname>A</mnuname><mnucount>2</mnucount><mnuprice>2,000</mnuprice>"
        "<menurzz><field>G</field><submenu>o1</submenu><subprice>+0원</subprice><submenu>o2</submenu></menurzz>"
        "</menuliner><menuliner><mnuname>B</mnuname><mnucount>1</mnucount><mnuprice>500</mnuprice></menuliner>");
    using namespace DeliveryCol;
    // Each case gives just the fields its cell depends on. For example, regdates "2026-12-13"
    // loses its first five characters and is joined with the weekday and time to "12-13(일) 18:05",
    // and a total of "23,000" with a tip of "3000" gives "26,000" although only one of them has a
    // comma.
    const DeliveryCase cases[] = {
        {"order date from its sixth character", {{"regdates", "2026-12-13"}, {"regdates2", "일"}, {"regdates3", "18:05"}}, Ordered, "12-13(일) 18:05"},
        {"regdates1 when regdates is empty", {{"regdates1", "2026-12-12"}, {"regdates2", "토"}, {"regdates3", "9:00"}}, Ordered, "12-12(토) 9:00"},
        {"immediate order: no requested time", {{"type1", "0"}, {"type2", "0"}, {"regdatess", "2026-12-13"}, {"regdatess3", "19:00"}}, Requested, ""},
        {"immediate order: no remaining time", {{"type1", "0"}, {"type2", "0"}, {"timeeffect", "20분"}}, Remaining, ""},
        {"requested for today", {{"type1", "1"}, {"type2", "0"}, {"regdatess", "2026-12-13"}, {"regdatess3", "19:00"}}, Requested, "19:00"},
        {"requested by type2", {{"type1", "0"}, {"type2", "1"}, {"regdatess", "2026-12-13"}, {"regdatess3", "19:30"}}, Requested, "19:30"},
        {"requested for another day", {{"type1", "1"}, {"regdatess", "2026-12-14"}, {"regdatess3", "19:00"}}, Requested, ""},
        {"another day shows the remaining time", {{"type1", "1"}, {"regdatess", "2026-12-14"}, {"timeeffect", "1일"}}, Remaining, "1일"},
        {"a delivery time alone asks for a time", {{"type1", "0"}, {"type2", "0"}, {"deliverytime", "19:00"}, {"timeeffect", "55분"}}, Remaining, "55분"},
        {"departure cut to hours and minutes", {{"stateStart", "2026-12-13 18:40:12"}}, PickedUp, "18:40"},
        {"completion cut", {{"startFinish", "2026-12-13 19:02:00"}}, Finished, "19:02"},
        {"completion without a blank", {{"startFinish", "19:02:00"}}, Finished, "19:02:00"},
        {"delivery type", {{"quickcheck", "퀵"}}, Type, "퀵"},
        {"mobile number", {{"phone", "01012345678"}}, Phone, "010-1234-5678"},
        {"Seoul number, unmasked", {{"phone", "0212345678"}}, Phone, "02-1234-5678"},
        {"no number", {{"phone", "12"}}, Phone, ""},
        {"country code and dashes", {{"phone", "+82 10-7000-1234"}}, Phone, "010-7000-1234"},
        {"blanks between the parts", {{"phone", "010 7000 1234"}}, Phone, "010-7000-1234"},
        {"Seoul number with the country code", {{"phone", "+82 2-123-4567"}}, Phone, "02-123-4567"},
        {"address and detail", {{"address", "서울시 마포구"}, {"addressPlus", "2층"}}, Address, "서울시 마포구 2층"},
        {"price plus tip", {{"totalprice", "23,000"}, {"deliverytip", "3000"}}, Amount, "26,000"},
        {"no price", {}, Amount, "0"},
        {"cash", {{"paytype", "0"}}, Payment, "현금"},
        {"card", {{"paytype", "1"}}, Payment, "카드"},
        {"other", {{"paytype", "2"}}, Payment, "기타"},
        {"paid in advance", {{"paytype", "3"}}, Payment, "선결제"},
        {"transfer", {{"paytype", "4"}}, Payment, "이체"},
        {"simple payment", {{"paytype", "5"}}, Payment, "간편결제"},
        {"unknown code", {{"paytype", "7"}}, Payment, ""},
        {"custom title wins", {{"paytype", "1"}, {"pay_customtitle", "지역화폐"}}, Payment, "지역화폐"},
        {"memo", {{"pay_custominput", "잔돈"}, {"buyerbankt", "국민"}}, DeliveryCol::PaymentMemo, "잔돈"},
        {"bank without undefined", {{"buyerbankt", "undefined국민undefined"}}, DeliveryCol::PaymentMemo, "국민"},
        {"state", {{"YN", "출발"}}, State, "출발"},
        {"menu summary", {{"menu", menu}}, Menu, "▣A x2 ◁G:o1, o2  ▣B x1"},
    };
    for (const DeliveryCase& c : cases) {
        const BoardRow row = FormatDeliveryRow(deliveryRecord(c.fields), kDeliveryToday);
        // Must hold before the cell is read: value() gives an empty string for an index out of
        // range, so a missing cell would pass the cases that expect "".
        ASSERT_EQ(row.cells.size(), Count) << c.what;
        EXPECT_EQ(row.cells.value(c.column - 1), c.expected) << c.what;
    }
}

TEST(DeliveryRow, KeyAmountAndColourByState) {
    // Only the finished state is blue; refused, cancelled and noshow orders share one grey, and
    // the states still in progress stay black.
    const struct {
        const char* state;
        QColor colour;
    } cases[] = {
        {"대기", QColor(0, 0, 0)},         {"수락", QColor(0, 0, 0)},       {"출발", QColor(0, 0, 0)},
        {"완료", QColor(0, 94, 223)},      {"거절", QColor(119, 119, 119)}, {"취소", QColor(119, 119, 119)},
        {"noshow", QColor(119, 119, 119)},
    };
    for (const auto& c : cases) {
        const BoardRow row = FormatDeliveryRow(
            deliveryRecord({{"num", "2001"}, {"YN", QString::fromUtf8(c.state)}, {"totalprice", "1,500"}, {"deliverytip", "500"}}),
            kDeliveryToday);
        EXPECT_EQ(row.fore, c.colour) << c.state;
        EXPECT_EQ(row.key(), QStringLiteral("2001"));
        // The amount is the price plus the tip as a number: "1,500" and "500" give 2000, whatever
        // the state, so refused and cancelled rows carry it as well.
        EXPECT_EQ(row.amount, 2000);
    }
}

TEST(DeliveryList, FiltersCountsAndHead) {
    const BoardKind& kind = DeliveryBoardKind();
    // The select words in the order of the filter's entries; the position in this array is the
    // state number sent in the loop below.
    const QString tails[] = {QStringLiteral("all"),  QStringLiteral("대기"), QStringLiteral("수락"),
                             QStringLiteral("거절"), QStringLiteral("출발"), QStringLiteral("완료")};
    for (int entry = 0; entry < 6; ++entry) {
        // A fresh filter for each entry, so the expected day=all, day2=all and noshowt=Y come from
        // its defaults.
        BoardFilter f;
        f.state = entry;
        EXPECT_TRUE(BoardListBody(kind, f).text().endsWith(QStringLiteral("&day=all&day2=all&noshowt=Y&select=") + tails[entry]))
            << entry;
        // Entry and filter number are the same here, which lets one loop index serve for both.
        EXPECT_EQ(kind.boxFilter.value(entry), entry);
    }
    BoardFilter dated;
    dated.allDates = false;
    dated.from = QDate(2026, 12, 1);
    dated.to = QDate(2026, 12, 13);
    dated.skipBeforeToday = false;
    // A state of -1 chooses no entry and is sent as "all", like entry 0.
    dated.state = -1;
    // With allDates off both days are written as year-month-day, and skipBeforeToday off turns
    // noshowt to N. Only the end of the body is compared; what comes before it is left open.
    EXPECT_TRUE(BoardListBody(kind, dated).text().endsWith(QStringLiteral("&day=2026-12-01&day2=2026-12-13&noshowt=N&select=all")));

    const QString reply = QStringLiteral(
        "성공 DeliveryQuickSetting[Y]DeliveryQuickSetting DeliveryYN[Y]DeliveryYN allcount[12]allcount scount[2]scount "
        "ycount[3]ycount ncounts[1,234]ncounts startcount[0]startcount <menurzzs>num[1]num</menurzzs>");
    // The reply names five counts and the kind has six, so one without a field reads as 0. The
    // comma in "1,234" is dropped before the number is read.
    EXPECT_EQ(ReadBoardCounts(kind, reply), (QList<qint32>{12, 2, 3, 1234, 0, 0}));
    const DeliveryListHead head = ReadDeliveryListHead(reply);
    // An optional, so that a reply without the quick setting can be told from one that switches it
    // off. ASSERT stops the test before an empty one is dereferenced.
    ASSERT_TRUE(head.quickSetting.has_value());
    EXPECT_TRUE(*head.quickSetting);
    EXPECT_TRUE(head.deliveryOn);
    // The delivery switch is a plain bool: an empty value counts as off, unlike the missing quick
    // setting, which stays unset.
    const DeliveryListHead bare = ReadDeliveryListHead(QStringLiteral("DeliveryYN[]DeliveryYN"));
    EXPECT_FALSE(bare.quickSetting.has_value());
    EXPECT_FALSE(bare.deliveryOn);
}

TEST(DeliveryAccept, BodyInTheOrderTheServerReadsIt) {
    // The pairs are compared as one string, so their order counts too: state, minutes, reason,
    // then the order number last.
    EXPECT_TRUE(DeliveryAcceptBody(QStringLiteral("45"), 2001)
                    .text()
                    .endsWith(QStringLiteral("&YNt=수락&Minutes=45&reason=상태변경 - 수락&deliverynum=2001")));
}

}  // namespace delivery_board_test
