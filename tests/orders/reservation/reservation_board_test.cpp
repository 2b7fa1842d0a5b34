/*
 * Checks the plain functions behind the reservation board without a form or a server. The row
 * tests build a record in the server's name[value]name format and compare the cells, persons text
 * and colour made from it. The filter tests follow a choice from the tile to its filter entry,
 * select word, framed tile and request body, and then read the counts back from a reply.
 */
#include "orders/board/board_kind.h"
#include "orders/reservation/reservation_board.h"

#include <gtest/gtest.h>

namespace reservation_board_test {

// Builds one field as the server writes it, with the name on both sides: field("num", "1") gives
// num[1]num.
QString field(const char* name, const QString& value) {
    const QString n = QString::fromUtf8(name);
    return n + u'[' + value + u']' + n;
}

// The word edits is used to filter and is no state of its own, so as a state code it gives an
// empty text like an empty code does.
TEST(ReservationRows, EveryStateCodeHasItsText) {
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"S", "대기"},  {"Y", "확정"},      {"N", "거절"},      {"X", "취소"},
                 {"noshow", "NS"}, {"finish", "완료"}, {"edits", ""}, {"", ""}};
    for (const auto& c : cases) {
        const BoardRow row = FormatReservationRow(field("num", "1") + field("YN", QString::fromUtf8(c.code)));
        EXPECT_EQ(row.cells.value(ReservationCol::State - 1), QString::fromUtf8(c.text)) << c.code;
    }
}

// The type decides which counts are read: 0 the total, 1 men and women, 2 large and small. An
// unknown type such as 5 gives an empty text even though a total is present.
TEST(ReservationRows, PersonsOfEachType) {
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"<persontype>0</persontype><totalcount>4</totalcount>", "총 4명"},
        {"<persontype>1</persontype><sexmale>2</sexmale><sexfemale>3</sexfemale>", "남 : 2명, 여: 3명"},
        {"<persontype>2</persontype><big>2</big><small>1</small>", "대 : 2명, 소: 1명"},
        {"<persontype>5</persontype><totalcount>4</totalcount>", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReservationPersonsText(QString::fromUtf8(c.value)), QString::fromUtf8(c.text));
}

TEST(ReservationRows, CellsOfOneRecord) {
    // The line-break mark and the prices must vanish from the menu cell. The options of one field
    // are joined by commas, and each dish starts with its own sign.
    const QString menu = QStringLiteral(
        "<menuliner>!줄바꿈!<mnuname>불고기</mnuname><mnucount>2</mnucount><mnuprice>30,000</mnuprice>"
        "<menurzz><field>맵기</field><submenu>보통</submenu><subprice>+0원</subprice><submenu>매운맛</submenu>"
        "<subprice>+0원</subprice></menurzz></menuliner><menuliner><mnuname>냉면</mnuname><mnucount>1</mnucount>"
        "<mnuprice>9,000</mnuprice></menuliner>");
    const QString record = field("num", "57") + field("YN", "noshow") + field("regdates", "2021-05-01") +
                           field("regdates2", "토") + field("regdates3", "09:30") + field("regdatess", "2021-05-03") +
                           field("regdatess2", "월") + field("regdatess3", "18:30") + field("checkcount", "2") +
                           field("requestname", "김예약") + field("phone", "010-1111-2222") +
                           field("requestoz", "동창회") +
                           field("personcount", "<persontype>0</persontype><totalcount>4</totalcount>") +
                           field("table", "A-3") + field("memo", "창가!줄바꿈!유아 의자") + field("menu", menu) +
                           field("xytext", "2층") + field("ZZimBookingOrderT1", "10,000") +
                           field("ZZimBookingOrderT2", "김입금") + field("ZZimBookingOrderT3", "직원");
    const BoardRow row = FormatReservationRow(record);
    // Cells stand in column order, with the three booking-order fields turned round so that T3
    // comes before T1 and T2. The 2021 dates lose their year on screen, and the mark in the memo
    // becomes a real line break.
    EXPECT_EQ(row.cells, (QStringList{QStringLiteral("57"), QStringLiteral("05-01(토) 09:30"),
                                      QStringLiteral("05-03(월) 18:30"), QStringLiteral("NS"), QStringLiteral("2"),
                                      QStringLiteral("김예약"), QStringLiteral("010-1111-2222"), QStringLiteral("동창회"),
                                      QStringLiteral("총 4명"), QStringLiteral("A-3"), QStringLiteral("창가\r\n유아 의자"),
                                      QStringLiteral("▣불고기 x2 ◁맵기:보통, 매운맛  ▣냉면 x1"), QStringLiteral("2층"),
                                      QStringLiteral("직원"), QStringLiteral("10,000"), QStringLiteral("김입금"),
                                      QStringLiteral("2021-05-03 18:30")}));
}

TEST(ReservationRows, YearsReceivedDayAndMissingFields) {
    // 2024 keeps its year on screen; the sort key always keeps it.
    BoardRow row = FormatReservationRow(field("num", "1") + field("regdates", "") + field("regdates1", "2020-12-31") +
                                        field("regdatess", "2024-05-03") + field("regdatess3", "12:00"));
    // The received day is taken from regdates1 because regdates is empty. Without a weekday and
    // time the brackets stay empty and the space after them remains.
    EXPECT_EQ(row.cells.value(ReservationCol::Received - 1), QStringLiteral("12-31() "));
    EXPECT_EQ(row.cells.value(ReservationCol::Reserved - 1), QStringLiteral("2024-05-03() 12:00"));
    EXPECT_EQ(row.cells.value(ReservationCol::SortKey - 1), QStringLiteral("2024-05-03 12:00"));
    // A record without fields shows empty cells: nothing of an earlier record stays.
    FormatReservationRow(field("num", "2") + field("YN", "Y") + field("table", "B") + field("requestname", "이전") +
                         field("personcount", "<persontype>1</persontype><sexmale>1</sexmale><sexfemale>1</sexfemale>"));
    // Formatted straight after a fuller record, so any value carried over from that one would show
    // up here.
    row = FormatReservationRow(field("num", "3"));
    // The loop below indexes the cells directly, so a short row has to end the test first.
    ASSERT_EQ(row.cells.size(), ReservationCol::Count);
    // Starts at the state column, because the number is filled and the two date cells keep their
    // fixed signs even without a date. The sort key is left out as well.
    for (int c = ReservationCol::State; c <= ReservationCol::Depositor; ++c) EXPECT_TRUE(row.cells[c - 1].isEmpty()) << c;
}

// The seat matters only while the highlight is on: purple without one, blue with one. With it off
// both cases give the same grey.
TEST(ReservationRows, SeatHighlightColours) {
    EXPECT_EQ(ReservationRowColour(true, QString()), QColor(192, 0, 192));
    EXPECT_EQ(ReservationRowColour(true, QStringLiteral("A-1")), QColor(24, 92, 160));
    EXPECT_EQ(ReservationRowColour(false, QString()), QColor(64, 64, 64));
    EXPECT_EQ(ReservationRowColour(false, QStringLiteral("A-1")), QColor(64, 64, 64));
}

TEST(ReservationFilters, TileToEntryToSelectAndMarkedTile) {
    const BoardKind& kind = ReservationBoardKind();
    // tile → filter entry
    const int tileEntries[] = {0, 1, 2, 3, 7, 4, 6};
    for (int tile = 0; tile < 7; ++tile) EXPECT_EQ(ReservationTileFilter(tile), tileEntries[tile]) << tile;
    // One past the last tile gives -1, meaning no filter entry.
    EXPECT_EQ(ReservationTileFilter(7), -1);
    // filter entry → select word and the tile framed red
    const struct {
        int entry;
        const char* select;
        int tile;
    } cases[] = {{0, "all", 0},    {1, "S", 1},      {2, "Y", 2},      {3, "N", 3},   {4, "X", 5},
                 {5, "noshow", 6}, {6, "finish", 6}, {7, "edits", 4}, {-1, "all", 0}};
    // The way back is not one to one: entries 5 and 6 both frame tile 6, so no tile leads to entry
    // 5. An entry of -1, when nothing is chosen, counts as all.
    for (const auto& c : cases) {
        EXPECT_EQ(BoardSelectWord(kind, c.entry), QString::fromUtf8(c.select)) << c.entry;
        EXPECT_EQ(BoardMarkedBox(kind, c.entry), c.tile) << c.entry;
    }
}

TEST(ReservationFilters, ExactListBodies) {
    const BoardKind& kind = ReservationBoardKind();
    const QDate may3(2024, 5, 3);
    const struct {
        bool all;
        bool skip;
        int entry;
        const char* body;
    } cases[] = {
        {true, true, 0, "day=all&day2=all&noshowt=Y&select=all"},
        {false, true, 5, "day=2024-05-03&day2=2024-05-03&noshowt=Y&select=noshow"},
        {false, false, 7, "day=2024-05-03&day2=2024-05-03&noshowt=N&select=edits"},
        {true, false, 4, "day=all&day2=all&noshowt=N&select=X"},
    };
    for (const auto& c : cases) {
        BoardFilter f;
        // The period is set in each case, also with all days chosen. The expected day=all shows
        // that the dates are then ignored.
        f.allDates = c.all;
        f.from = may3;
        f.to = may3;
        f.skipBeforeToday = c.skip;
        f.state = c.entry;
        const QString body = BoardListBody(kind, f).text();
        // Only the end is compared, since other fields come before it. The leading ampersand makes
        // sure that day starts a field of its own.
        EXPECT_TRUE(body.endsWith(u'&' + QString::fromUtf8(c.body))) << body.toStdString();
    }
}

TEST(ReservationFilters, CountsOfTheTiles) {
    const BoardKind& kind = ReservationBoardKind();
    const QString reply = QStringLiteral("성공 allcount[2000]allcount scount[1234]scount ycount[3]ycount "
                                         "ncount[0]ncount xcount[5]xcount fcount[6]fcount <menurzzs>num[1]num</menurzzs>");
    // The result follows the tiles: all, waiting, confirmed, refused, edited, cancelled, finished.
    // The reply has no count for edited, so the fifth value is 0, while the fourth is a 0 that was
    // sent.
    EXPECT_EQ(ReadBoardCounts(kind, reply), (QList<qint32>{2000, 1234, 3, 0, 0, 5, 6}));
    // Labels group thousands with a comma, and a count of 0 leaves the tile blank.
    EXPECT_EQ(BoardCountLabel(1234), QStringLiteral("1,234"));
    EXPECT_EQ(BoardCountLabel(0), QString());
}

}  // namespace reservation_board_test
