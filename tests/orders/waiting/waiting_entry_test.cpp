/*
 * Checks how a server reply about one waiting entry is read into a WaitingEntry and what texts
 * that record then yields. The first tests give ReadWaitingEntry hand-made replies and look at the
 * optional fields, the derived texts and the menu rows. The last one goes through LoadWaitingEntry
 * against a fake server, so it also covers the request body, the log and a failed status.
 * Throughout, a field that is absent must stay distinct from one that is present but empty.
 */
#include "common/log.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/waiting/waiting_entry.h"
#include "support/fake_server_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace waiting_entry_test {

// An empty value gives name[]name, a field that is present but empty; to leave a field out, a test
// must not call this.
QString entryField(const char* name, const QString& value) {
    const QString n = QString::fromUtf8(name);
    return n + u'[' + value + u']' + n;
}

// One menu line of 2 for 16000 whose single field 맵기 holds two choices, each followed by its own
// price. The line-break markers sit between the tags and must not show up in the parsed rows.
const QString kKimchiStew = QStringLiteral(
    "<menuliner>!줄바꿈!<mnuname>김치찌개</mnuname>!줄바꿈!<mnucount>2</mnucount>!줄바꿈!<mnuprice>16000</mnuprice>"
    "!줄바꿈!<menurzz>!줄바꿈!<field>맵기</field>!줄바꿈!<submenu>보통맛</submenu>!줄바꿈!<subprice>+0원</subprice>"
    "!줄바꿈!<submenu>곱빼기</submenu>!줄바꿈!<subprice>+1,000원</subprice>!줄바꿈!</menurzz>!줄바꿈!</menuliner>");

// 완료2 is translated only when a payment type is there to go in the brackets; without one the raw
// word shows. The closed states 완료, 완료2, 취소 and delete cannot be edited, while noshow still can.
// With no state both answers are nullopt, even if a payment type came.
TEST(WaitingEntryRecord, StateWordsPaymentsAndTheEditButton) {
    const struct {
        const char* state;  // nullptr: the reply has no "YN"
        const char* paytype;
        std::optional<QString> shown;
        std::optional<bool> editable;
    } cases[] = {
        {"호출", nullptr, QStringLiteral("호출"), true},
        {"접수", nullptr, QStringLiteral("접수"), true},
        {"완료", nullptr, QStringLiteral("입장완료"), false},
        {"완료2", "카드", QStringLiteral("계산완료(카드)"), false},
        {"완료2", nullptr, QStringLiteral("완료2"), false},
        {"취소", nullptr, QStringLiteral("취소"), false},
        {"delete", nullptr, QStringLiteral("delete"), false},
        {"noshow", nullptr, QStringLiteral("noshow"), true},
        {nullptr, "카드", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        QString reply = entryField("names", QStringLiteral("홍길동"));
        // The null check matters: fromUtf8(nullptr) gives an empty string, so the reply would hold
        // an empty YN field where the case wants none.
        if (c.state) reply += entryField("YN", QString::fromUtf8(c.state));
        if (c.paytype) reply += entryField("paytype", QString::fromUtf8(c.paytype));
        const WaitingEntry e = ReadWaitingEntry(reply);
        EXPECT_EQ(e.stateText(), c.shown) << (c.state ? c.state : "(none)");
        EXPECT_EQ(e.editable(), c.editable) << (c.state ? c.state : "(none)");
    }
}

// The persontype picks the wording: 0 a total, 1 men and women, 2 adults and children. Type 3 has
// no wording, so the text is empty although the type itself is kept. A count that is absent leaves
// its place blank, as in "남 : 명", and does not turn into 0.
TEST(WaitingEntryRecord, PersonsAndSharing) {
    const struct {
        const char* persons;  // nullptr: no snippet
        const char* text;
        const char* type;
    } cases[] = {
        {"<persontype>0</persontype><totalcount>3</totalcount>", "총 3명", "0"},
        {"<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>", "남 : 2명, 여: 1명", "1"},
        {"<persontype>2</persontype><big>2</big><small>1</small>", "대 : 2명, 소: 1명", "2"},
        {"<persontype>3</persontype><totalcount>3</totalcount>", "", "3"},
        {"<persontype>1</persontype><sexfemale>1</sexfemale>", "남 : 명, 여: 1명", "1"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        const QString reply = c.persons ? entryField("personcounts", QString::fromUtf8(c.persons)) : QString();
        const WaitingEntry e = ReadWaitingEntry(reply);
        EXPECT_EQ(e.personsText(), QString::fromUtf8(c.text)) << (c.persons ? c.persons : "(none)");
        EXPECT_EQ(e.personType(), QString::fromUtf8(c.type));
        EXPECT_EQ(e.carriesPersons, c.persons != nullptr);
    }
    // Only a capital "Y" means sitting together; "y" and an absent field read the same as "N".
    const struct {
        const char* sharing;
        bool together;
    } sharing[] = {{"Y", true}, {"y", false}, {"N", false}, {nullptr, false}};
    for (const auto& c : sharing) {
        const WaitingEntry e = ReadWaitingEntry(c.sharing ? entryField("CheckTable", QString::fromUtf8(c.sharing)) : QString());
        EXPECT_EQ(e.mustSitTogether(), c.together) << (c.sharing ? c.sharing : "(none)");
        EXPECT_EQ(e.sharingText(), c.together ? QStringLiteral("붙여서 앉아야 돼요.") : QStringLiteral("떨어져 앉아도 괜찮아요."));
    }
}

TEST(WaitingEntryRecord, FieldsAndMissingFields) {
    const WaitingEntry full = ReadWaitingEntry(
        entryField("regdate", QStringLiteral("2024-05-01 12:00")) + entryField("names", QStringLiteral("홍길동")) +
        entryField("phone", QStringLiteral("010-1111-2222")) + entryField("timeeffect", QStringLiteral("25")) +
        entryField("SelectTable", QStringLiteral("A-3")));
    EXPECT_EQ(full.regdate, QStringLiteral("2024-05-01 12:00"));
    EXPECT_EQ(full.names, QStringLiteral("홍길동"));
    EXPECT_EQ(full.phone, QStringLiteral("010-1111-2222"));
    EXPECT_EQ(full.minutesText(), QStringLiteral("25분"));
    EXPECT_EQ(full.seat, QStringLiteral("A-3"));
    // An empty field is a value; a missing one is none.
    EXPECT_EQ(ReadWaitingEntry(entryField("timeeffect", QString())).minutesText(), QStringLiteral("분"));
    // This reply has text but no field in it, which must give an empty record and not an error.
    const WaitingEntry none = ReadWaitingEntry(QStringLiteral("없습니당"));
    for (const auto& f : {none.regdate, none.names, none.phone, none.timeeffect, none.state, none.paytype, none.seat,
                          none.persons, none.sharing})
        EXPECT_FALSE(f.has_value());
    EXPECT_TRUE(none.menu.rows.isEmpty());
    EXPECT_EQ(none.selection, QString());
    EXPECT_EQ(none.totalText(), QString());
}

TEST(WaitingEntryRecord, MenuRowsSelectionAndTotal) {
    const WaitingEntry e = ReadWaitingEntry(entryField("names", QStringLiteral("홍길동")) + kKimchiStew);
    ASSERT_EQ(e.menu.rows.size(), 3);
    const struct {
        // The main price gains its separator and unit, 16000 to 16,000원, while option prices keep
        // the text they came with, plus sign included.
        const char *menu, *count, *price, *kind;
    } rows[] = {{"김치찌개", "x 2", "16,000원", "main"},
                {"  맵기 - 보통맛", "", "+0원", "sub"},
                {"  맵기 - 곱빼기", "", "+1,000원", "sub"}};
    for (int i = 0; i < 3; ++i) {
        const OrderMenuRow& r = e.menu.rows[i];
        EXPECT_EQ(r.menu, QString::fromUtf8(rows[i].menu)) << i;
        EXPECT_EQ(r.count, QString::fromUtf8(rows[i].count)) << i;
        EXPECT_EQ(r.price, QString::fromUtf8(rows[i].price)) << i;
        EXPECT_EQ(r.kind(), QString::fromUtf8(rows[i].kind)) << i;
    }
    // The fourth part is the unit price, 16000 / 2 = 8000, and the fifth the line's price. Option
    // prices lose sign, comma and unit, so +1,000원 becomes 1000. The total stays 16,000원: the
    // options' prices are not added on top.
    EXPECT_EQ(e.selection, QStringLiteral("김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통맛◈0◈곱빼기◈1000"));
    EXPECT_EQ(e.totalText(), QStringLiteral("16,000원"));
}

class WaitingEntryLoad : public FakeServerFolder {};

TEST_F(WaitingEntryLoad, SendsTheNumberTracesAndReadsEveryStateOfTheFake) {
    const WaitingEntry e = LoadWaitingEntry(506);
    // The password goes out in the body as it is, while the log line checked below must show ***
    // in its place.
    EXPECT_EQ(QString::fromStdString(last("/Admin/WaittingLoad.php").rawBody),
              QStringLiteral("ID=sample&PassWord=sample&WaitNum=506"));
    EXPECT_EQ(e.stateText(), QStringLiteral("계산완료(카드)"));
    EXPECT_EQ(e.seat, QStringLiteral("C-3"));
    EXPECT_EQ(e.personsText(), QStringLiteral("대 : 2명, 소: 2명"));
    QFile log(LogFilePath(QStringLiteral("_WinHttp")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("Load_웨이팅데이터() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/WaittingLoad.php?ID=sample&PassWord=***&WaitNum=506")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Load_웨이팅데이터() ... ResponseStr:\r\n성공 ")));

    // A field the server leaves out is none; a status other than 200 reads as no record.
    server.withStore([](FakeStore& s) { FindWaitingFakeEntry(s, 503)->withheld = {"SelectTable"}; });
    const WaitingEntry guided = LoadWaitingEntry(503);
    // The state is checked along with the seat because a failed load would leave the seat empty
    // too; 안내 proves the record arrived.
    EXPECT_EQ(guided.stateText(), QStringLiteral("안내"));
    EXPECT_FALSE(guided.seat.has_value());
    // Set after the normal loads, so that it cannot affect them. Entry 503 has just been read with
    // a state, so the missing state now comes from the status.
    server.setForcedStatus(500);
    EXPECT_FALSE(LoadWaitingEntry(503).state.has_value());
}

}  // namespace waiting_entry_test
