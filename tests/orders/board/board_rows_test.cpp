/*
 * Pins down how takeout order text turns into what the board shows: the cells, colour and key of a
 * row, the commands a state offers, the count boxes and the menu tip. Small builders put together
 * tagged records, which go straight to the formatting and reading functions, so no window or
 * server is involved. Two tests take the plain ReadNamedField as the yardstick for RecordFields
 * and ReadBoardCounts. Another compares differences of a running step counter, so that reading a
 * record with many fields stays in proportion to its length.
 */
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"
#include "orders/takeout/takeout_board.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <QColor>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace board_rows_test {

// The map hands its fields over sorted by name, not as a case lists them: {num: 17, YN: 대기} gives
// "YN[대기]YNnum[17]num". A name can occur only once here, so records with repeated or broken fields
// are written out by hand further down. Values go in unescaped.
QString record(const std::map<QString, QString>& fields) {
    QString r;
    for (const auto& [name, value] : fields) r += name + u'[' + value + u']' + name;
    return r;
}

// Count and price stay text, so a case can pass "12,000", "8000" or "1 000" as a server might
// write them. Groups go inside the line's own tags, which ties the options to that dish. The
// line-break mark after the opening tag is part of the input, and the menu cases expect no trace
// of it in the cell.
QString menuLine(const QString& name, const QString& count, const QString& price, const QString& groups = QString()) {
    return QStringLiteral("<menuliner>!줄바꿈!<mnuname>") + name + QStringLiteral("</mnuname><mnucount>") + count +
           QStringLiteral("</mnucount><mnuprice>") + price + QStringLiteral("</mnuprice>") + groups +
           QStringLiteral("</menuliner>");
}
// With no options the group still carries its title, which is what the case of an empty group
// needs. The fixed option price is there to show that the condensed menu leaves it out.
QString group(const QString& title, const QStringList& options) {
    QString g = QStringLiteral("<menurzz><field>") + title + QStringLiteral("</field>");
    for (const QString& o : options) g += QStringLiteral("<submenu>") + o + QStringLiteral("</submenu><subprice>+500원</subprice>");
    return g + QStringLiteral("</menurzz>");
}

struct Case {
    const char* what;
    // A field not listed is absent from the record altogether, unlike one listed with an empty
    // value.
    std::map<QString, QString> fields;
    // The switch for the persons cell: "Y" fills it only when the record is also an eat-in order.
    QString personYN;
    // Counted from 1 like the grid's columns, hence the minus one wherever a cell is fetched.
    int column;
    QString expected;
};

using TakeoutCol::Accepted, TakeoutCol::Amount, TakeoutCol::InOut, TakeoutCol::Memo, TakeoutCol::Menu,
    TakeoutCol::Ordered, TakeoutCol::Payment, TakeoutCol::PaymentMemo, TakeoutCol::Persons, TakeoutCol::Phone,
    TakeoutCol::Promised;

TEST(TakeoutRow, CellsFollowTheRecord) {
    const QString eatIn = QStringLiteral("매장식사");
    const QString sexes = QStringLiteral("<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>");
    // Some expected texts look odd but are the rule: "2019-2018-01-02" loses both years, and its
    // missing weekday and time leave "() " behind. A state time is cut only when it has both a
    // blank and a colon, so "2024-04-22 09:07:00" becomes "09:07" while "09:07:00" stays whole.
    const Case cases[] = {
        {"years 2018-2021 removed", {{"regdates", "2020-12-31"}, {"regdates2", "목"}, {"regdates3", "18:30"}}, "N", Ordered, "12-31(목) 18:30"},
        {"regdates1 when regdates is empty", {{"regdates1", "2020-12-31"}, {"regdates2", "목"}, {"regdates3", "18:30"}}, "N", Ordered, "12-31(목) 18:30"},
        {"2019 removed anywhere", {{"regdates", "2019-2018-01-02"}}, "N", Ordered, "01-02() "},
        {"promised 2021", {{"regdatess", "2021-04-22"}, {"regdatess2", "목"}, {"regdatess3", "18:30"}}, "N", Promised, "04-22(목) 18:30"},
        {"promised 2024 keeps its year", {{"regdatess", "2024-04-22"}, {"regdatess2", "목"}, {"regdatess3", "18:30"}}, "N", Promised, "2024-04-22(목) 18:30"},
        {"state time cut", {{"stateY", "2024-04-22 09:07:00"}}, "N", Accepted, "09:07"},
        {"state time empty", {{"stateY", ""}}, "N", Accepted, ""},
        {"state time without a blank", {{"stateY", "09:07:00"}}, "N", Accepted, "09:07:00"},
        {"state time without a colon", {{"stateY", "2024-04-22 0907"}}, "N", Accepted, "2024-04-22 0907"},
        {"where empty", {}, "N", InOut, "포장"},
        {"drive-through", {{"where", "드라이브쓰루"}}, "N", InOut, "Drive"},
        {"eat-in", {{"where", eatIn}}, "N", InOut, "매장식사"},
        {"persons men/women", {{"where", eatIn}, {"personcount", sexes}}, "Y", Persons, "남/여: 2/1명"},
        {"persons total", {{"where", eatIn}, {"personcount", "<persontype>0</persontype><totalcount>4</totalcount>"}}, "Y", Persons, "총: 4명"},
        {"persons adults/children", {{"where", eatIn}, {"personcount", "<persontype>2</persontype><big>3</big><small>2</small>"}}, "Y", Persons, "대/소: 3/2명"},
        {"persons not for takeaway", {{"personcount", sexes}}, "Y", Persons, ""},
        {"persons switched off", {{"where", eatIn}, {"personcount", sexes}}, "N", Persons, ""},
        {"persons empty", {{"where", eatIn}}, "Y", Persons, ""},
        {"phone with --", {{"phone", "010--12345678"}}, "N", Phone, "12345678"},
        {"phone with single dashes", {{"phone", "010-1234-5678"}}, "N", Phone, "010-1234-5678"},
        {"payment transfer", {{"pay", "4"}}, "N", Payment, "이체"},
        {"payment custom title", {{"pay", "4"}, {"pay_customtitle", "계좌이체"}}, "N", Payment, "계좌이체"},
        {"payment unknown", {{"pay", "9"}}, "N", Payment, ""},
        {"payment mobile", {{"pay", "5"}}, "N", Payment, "간편결제"},
        {"memo undefined", {{"buyerbankt", "undefined"}}, "N", PaymentMemo, ""},
        {"memo custom input", {{"buyerbankt", "홍길동"}, {"pay_custominput", "신한"}}, "N", PaymentMemo, "신한"},
        {"memo line breaks", {{"memo", "덜 맵게!줄바꿈!수저 2개"}}, "N", Memo, "덜 맵게\r\n수저 2개"},
        {"amount of two lines", {{"menu", menuLine("A", "1", "12,000") + menuLine("B", "1", "8000")}}, "N", Amount, "20,000"},
        {"amount without lines", {}, "N", Amount, "0"},
        {"condensed menu",
         {{"menu", menuLine("짜장면", "2", "14,000", group("맵기", {"보통"}) + group("추가", {"계란", "치즈"})) +
                       menuLine("짬뽕", "1", "8,000")}},
         "N", Menu, "▣짜장면 x2 ◁맵기:보통  ◁추가:계란, 치즈  ▣짬뽕 x1"},
        {"escaped menu decoded", {{"menu", menuLine("A!123!B", "1", "1 000")}}, "N", Menu, "▣A＆B x1"},
        {"group without options adds nothing", {{"menu", menuLine("A", "1", "0", group("빈", {}))}}, "N", Menu, "▣A x1"},
    };
    for (const Case& c : cases) {
        const BoardRow row = FormatTakeoutRow(record(c.fields), c.personYN);
        // Fatal on purpose: the next line indexes into the cells, which must not happen on a row
        // that came out short.
        ASSERT_EQ(row.cells.size(), TakeoutCol::Count) << c.what;
        EXPECT_EQ(row.cells.at(c.column - 1), c.expected) << c.what;
    }
}

TEST(TakeoutRow, KeyStateColourAndKeptPersons) {
    const struct {
        const char* state;
        QColor colour;
    } colours[] = {{"거절", QColor(119, 119, 119)}, {"취소", QColor(119, 119, 119)}, {"noshow", QColor(119, 119, 119)},
                   {"완료", QColor(0, 94, 223)},    {"대기", QColor(0, 0, 0)},       {"", QColor(0, 0, 0)}};
    for (const auto& c : colours) {
        const BoardRow row = FormatTakeoutRow(record({{"num", "17"}, {"YN", QString::fromUtf8(c.state)}}), "Y", "총: 2명");
        EXPECT_EQ(row.fore, c.colour) << c.state;
        EXPECT_EQ(row.key(), QStringLiteral("17"));
        EXPECT_EQ(row.cells.at(TakeoutCol::State - 1), QString::fromUtf8(c.state));
        // A rewritten takeaway row keeps the persons text it had.
        EXPECT_EQ(row.cells.at(TakeoutCol::Persons - 1), QStringLiteral("총: 2명"));
    }
    // The key is the number the record states, by the rule the poll reads it with: its digits as
    // the server writes them, none for any other writing.
    for (const char* other : {" 17 ", "017", "17a", "+17"})
        EXPECT_EQ(FormatTakeoutRow(record({{"num", other}}), "N").key(), QString()) << other;
}

TEST(TakeoutBoard, CommandsByState) {
    using A = std::array<bool, 7>;
    const A waiting{true, true, false, false, false, false, false};
    const A working{false, false, true, true, true, true, true};
    EXPECT_EQ(TakeoutCommandsFor(QStringLiteral("대기")), waiting);
    for (const char* s : {"접수", "준비", "픽업"}) EXPECT_EQ(TakeoutCommandsFor(QString::fromUtf8(s)), working) << s;
    // The trailing blank in the last word shows that states are compared whole, without trimming;
    // an unmatched state offers no command.
    for (const char* s : {"거절", "취소", "noshow", "완료", "", "접수 "})
        EXPECT_EQ(TakeoutCommandsFor(QString::fromUtf8(s)), A{}) << s;
}

TEST(TakeoutBoard, CountsAndMarkedBox) {
    const BoardKind& kind = TakeoutBoardKind();
    const QList<qint32> counts = ReadBoardCounts(
        kind, QStringLiteral("성공 allcount[1,234]allcount scount[0]scount ncounts[x]ncounts ycount[3]ycount"));
    // The numbers come in the order of the kind's count tags. "1,234" loses its comma, the
    // unreadable "x" counts as 0, and so do the four tags the reply does not have.
    EXPECT_EQ(counts, (QList<qint32>{1234, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(BoardCountLabel(1234), QStringLiteral("1,234"));
    // A count of zero leaves its box blank instead of showing "0".
    EXPECT_EQ(BoardCountLabel(0), QString());
    EXPECT_EQ(BoardMarkedBox(kind, 6), 2);  // 거절
    EXPECT_EQ(BoardMarkedBox(kind, 8), 7);  // 완료
    EXPECT_EQ(BoardMarkedBox(kind, 7), 0);  // NOSHOW has no box
    EXPECT_EQ(BoardSelectWord(kind, 7), QStringLiteral("noshow"));
    // An entry outside the list, below or above, falls back to every order.
    EXPECT_EQ(BoardSelectWord(kind, -1), QStringLiteral("all"));
    EXPECT_EQ(BoardSelectWord(kind, 9), QStringLiteral("all"));
    // Each dish after the first starts a new line, the break taking the place of one of the two
    // blanks before it, so the other stays at the line's end.
    EXPECT_EQ(MenuTip(QStringLiteral("▣A x1 ◁맵기:보통  ▣B x2")), QStringLiteral("▣A x1 ◁맵기:보통 \r\n▣B x2"));
}

TEST(RecordFields, ReadAsTheTaggedRuleReads) {
    const char* records[] = {
        "num[17]num YN[대기]YN memo[a]b]memo",
        "num[1]numnum[2]num",
        "xnum[9]xnum num[17]num",         // "num[" is found inside "xnum[" first
        "memo[[급함]]memo num[17]num",     // a "[" in a value
        "  num[17]num\r\nphone[010]phone trailing",
        "num[17",
        "",
    };
    for (const char* r : records) {
        const QString record = QString::fromUtf8(r);
        // One object answers all five names, asked in an order that differs from the record's, so
        // a look-up must not depend on the one before.
        const RecordFields fields(record);
        for (const char* name : {"num", "YN", "memo", "phone", "none"}) {
            // Fresh for each name, so an absent field cannot inherit the value read for the
            // previous one.
            QString expected;
            ReadNamedField(record, QString::fromLatin1(name), expected);
            EXPECT_EQ(fields[name], expected) << r << " / " << name;
        }
    }
}

// A record whose memo ended itself and went on with thousands of distinct fields at the record's
// level, as a board's formatter reads it (a takeout row, and a look-up of each of its names): four
// times the fields cost about four times the steps the reading counts, never sixteen.
TEST(RecordFields, DistinctFieldsCostStepsInProportion) {
    // Gives the steps one reading costs on a record with n extra fields. Remembered positions are
    // dropped first, so that an earlier reading cannot make this one look cheaper, and again
    // before the record goes out of scope. YN stands behind all the extra fields, so reaching it
    // means passing them.
    const auto steps = [](int n, const std::function<void(const QString&)>& read) {
        QString record = QStringLiteral("num[1101]num phone[010-1234-5678]phone memo[x]memo ");
        for (int i = 0; i < n; ++i) record += QStringLiteral("a%1[1]a%1 ").arg(i);
        record += QStringLiteral("memo[x]memo YN[대기]YN");
        ForgetTaggedReadPositions();
        const qint64 before = TaggedReadingSteps();
        read(record);
        ForgetTaggedReadPositions();
        return TaggedReadingSteps() - before;
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> read;
    } readers[] = {
        {"the takeout row", [](const QString& r) { (void)FormatTakeoutRow(r, QStringLiteral("N"), QString()); }},
        {"every name looked up",
         [](const QString& r) {
             const RecordFields fields(r);
             // Both a0 and a1999 exist at either size, since the smaller record ends at a1999; the
             // last four names are absent, which makes a reader search in vain.
             for (const char* name : {"num", "phone", "memo", "YN", "a0", "a1999", "none", "regdate", "menu", "pay"})
                 (void)fields[name];
         }},
    };
    for (const auto& reader : readers) {
        const qint64 small = steps(2000, reader.read), large = steps(8000, reader.read);
        // Without this floor the ratio below could pass on a counter that never saw the extra
        // fields.
        EXPECT_GT(small, 2000) << reader.what;
        // Four times the fields should cost about four times the steps, and five leaves some
        // slack: 10,000 steps allow just under 50,000, where quadratic reading would need about
        // 160,000.
        EXPECT_LT(double(large), 5.0 * double(small)) << reader.what << ": " << small << " steps, then " << large;
    }
}

TEST(BoardCounts, ReadFromTheHeadOrTheWholeReply) {
    const BoardKind& kind = TakeoutBoardKind();
    // A count after the records, and one whose closing tag comes only there.
    const QString reply = QStringLiteral("allcount[5]allcount scount[2<menurzzs>num[1]num</menurzzs>]scount ycount[3]ycount");
    QList<qint32> expected;
    for (const QString& tag : kind.countTags) {
        QString v;
        ReadNamedField(reply, tag, v);
        // For scount the text read is "2<menurzzs>num[1]num</menurzzs>", of which the number is 2.
        expected << ToNumber(v);
    }
    EXPECT_EQ(ReadBoardCounts(kind, reply), expected);
    // Checks the yardstick itself, as two readers that both found nothing would agree on zeros.
    EXPECT_EQ(expected.mid(0, 4), (QList<qint32>{5, 2, 0, 3}));
}

}  // namespace board_rows_test
