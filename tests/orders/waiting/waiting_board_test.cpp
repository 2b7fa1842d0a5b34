/*
 * Checks how one waiting record becomes a row of board cells, and how the board's person settings,
 * filter words, counts and state-change bodies come out. Records are put together by hand in the
 * name[value]name form and given to FormatWaitingRow with the row's previous cells and a flag for
 * persons. The other tests hand literal replies or plain numbers to their functions. No state is
 * shared between the tests, so they can run in any order.
 */
#include "orders/board/board_kind.h"
#include "orders/waiting/waiting_board.h"

#include <gtest/gtest.h>

namespace waiting_board_test {

QString waitingField(const char* name, const QString& value) {
    const QString n = QString::fromUtf8(name);
    return n + u'[' + value + u']' + n;
}

// Two words are translated, 완료 to 입장완료 and 완료2 to 계산완료. The others come through as they are,
// including a word without a translation and an empty one.
TEST(WaitingRows, StateWordsShowAsTheBoardNamesThem) {
    const struct {
        const char* word;
        const char* text;
    } cases[] = {{"접수", "접수"}, {"안내", "안내"},   {"호출", "호출"},     {"완료", "입장완료"},
                 {"완료2", "계산완료"}, {"취소", "취소"}, {"noshow", "noshow"}, {"", ""}};
    for (const auto& c : cases) {
        // WaitingCol values count from 1 while the cell list counts from 0, hence the - 1 here and
        // below.
        const BoardRow row = FormatWaitingRow(waitingField("num", "1") + waitingField("YN", QString::fromUtf8(c.word)), {}, true);
        EXPECT_EQ(row.cells.value(WaitingCol::State - 1), QString::fromUtf8(c.text)) << c.word;
    }
}

TEST(WaitingRows, CellsOfOneRecordWithAndWithoutPersons) {
    // The line-break marker, the prices and the option's surcharge are in the input but must not
    // reach the menu cell, which keeps names, counts and the option's field and choice.
    const QString menu = QStringLiteral(
        "<menuliner>!줄바꿈!<mnuname>짜장면</mnuname><mnucount>2</mnucount><mnuprice>12,000</mnuprice>"
        "<menurzz><field>곱빼기</field><submenu>예</submenu><subprice>+0원</subprice></menurzz></menuliner>"
        "<menuliner><mnuname>짬뽕</mnuname><mnucount>1</mnucount><mnuprice>7,000</mnuprice></menuliner>");
    const auto record = [&](const char* regdate, const char* together) {
        return waitingField("num", "57") + waitingField("YN", "완료2") + waitingField("waitnums", "12") +
               waitingField("regdate", QString::fromUtf8(regdate)) + waitingField("timeeffect", "25") +
               waitingField("phone", "010-1111-2222") + waitingField("Table", QString::fromUtf8(together)) +
               waitingField("personcount", "<persontype>2</persontype><big>2</big><small>1</small>") +
               waitingField("checkcount", "3") + waitingField("menu", menu) + waitingField("SelectTables", "A-3") +
               waitingField("waitname", "현장");
    };
    BoardRow row = FormatWaitingRow(record("2020-05-01 12:00", "Y"), {}, true);
    // The year 2020 is cut from the date, and "Y" for sitting together shows as "X". With no
    // previous cells the second cell starts at "0".
    EXPECT_EQ(row.cells, (QStringList{"57", "0", "12", "05-01 12:00", "25분", "계산완료", "010-1111-2222", "X",
                                      "대 : 2명, 소: 1명", "3", "▣짜장면 x2 ◁곱빼기:예  ▣짬뽕 x1", "A-3", "현장"}));
    // Later years stay; a party that need not sit together, or says nothing, shows "O".
    for (const char* together : {"N", ""}) {
        row = FormatWaitingRow(record("2024-05-01 12:00", together), {}, true);
        EXPECT_EQ(row.cells.value(WaitingCol::Received - 1), QStringLiteral("2024-05-01 12:00"));
        EXPECT_EQ(row.cells.value(WaitingCol::Together - 1), QStringLiteral("O")) << together;
    }
    // A rewritten row keeps its tick; without persons the two person cells keep what they held.
    QStringList previous(WaitingCol::Count);
    // The list is created at full length because assigning through [] needs the index to exist.
    previous[WaitingCol::Tick - 1] = QStringLiteral("1");
    previous[WaitingCol::Persons - 1] = QStringLiteral("총 9명");
    row = FormatWaitingRow(record("2020-05-01 12:00", "Y"), previous, false);
    EXPECT_EQ(row.cells.value(WaitingCol::Tick - 1), QStringLiteral("1"));
    // The record says "Y", yet the cell stays empty: with the flag off it is taken from the
    // previous row, where it was empty.
    EXPECT_EQ(row.cells.value(WaitingCol::Together - 1), QString());
    EXPECT_EQ(row.cells.value(WaitingCol::Persons - 1), QStringLiteral("총 9명"));
    EXPECT_EQ(FormatWaitingRow(record("", "Y"), {}, false).cells.value(WaitingCol::Persons - 1), QString());
}

// The flag in the reply is a negative, so usePerson is its reverse: "Y" gives false, "N" gives
// true. The match is case-sensitive, so "y" counts as true. A field that is absent gives nullopt,
// which keeps "not told" apart from false.
TEST(WaitingRows, PersonSettingsOnlyWhereTheReplyHasThem) {
    const struct {
        const char* reply;
        std::optional<qint32> type;
        std::optional<bool> use;
    } cases[] = {
        {"persontype[2]persontype waitnotpersonuseYN[N]waitnotpersonuseYN", 2, true},
        {"persontype[1]persontype waitnotpersonuseYN[Y]waitnotpersonuseYN", 1, false},
        {"waitnotpersonuseYN[y]waitnotpersonuseYN", std::nullopt, true},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const WaitingPersonSettings s = ReadWaitingPersonSettings(QString::fromUtf8(c.reply));
        EXPECT_EQ(s.personType, c.type) << c.reply;
        EXPECT_EQ(s.usePerson, c.use) << c.reply;
    }
}

TEST(WaitingKind, FilterEntriesSendTheirWordAndTilesCountTheirTag) {
    const BoardKind& kind = WaitingBoardKind();
    const char* const words[] = {"all", "접수", "안내", "호출", "완료", "완료2", "취소", "noshow"};
    for (int entry = 0; entry < 8; ++entry) {
        EXPECT_EQ(BoardSelectWord(kind, entry), QString::fromUtf8(words[entry]));
        EXPECT_EQ(BoardMarkedBox(kind, entry), entry);
    }
    // An index below the first entry falls back to the same word as entry 0.
    EXPECT_EQ(BoardSelectWord(kind, -1), QStringLiteral("all"));
    // The result follows the order of the filter entries. fcount and fcount2 share a prefix and
    // must be read apart, and the num inside the trailing menurzzs block must not add a ninth
    // count.
    const QList<qint32> counts = ReadBoardCounts(
        kind, QStringLiteral("allcount[1234]allcount scount[2]scount acount[3]acount hcount[4]hcount fcount[5]fcount "
                             "fcount2[6]fcount2 xcount[7]xcount nscounts[8]nscounts <menurzzs>num[1]num</menurzzs>"));
    EXPECT_EQ(counts, (QList<qint32>{1234, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(BoardCountLabel(counts[0]), QStringLiteral("1,234"));
    // Zero gives an empty label, not "0".
    EXPECT_EQ(BoardCountLabel(0), QString());
}

TEST(WaitingStateChange, BodiesOfTheThreeKinds) {
    const struct {
        int kind;
        const char* body;
    } cases[] = {{0, "msgt=안내&zzimnum=57"}, {1, "msgt=호출&zzimnum=57"}, {2, "msgt=완료&zzimnum=57&table="}};
    // Just the end of the body is compared, as other parameters come before it. The leading &
    // makes sure msgt starts a parameter of its own. Kind 2 also sends table, left empty.
    for (const auto& c : cases)
        EXPECT_TRUE(WaitingStateChangeBody(c.kind, QStringLiteral("57")).text().endsWith(u'&' + QString::fromUtf8(c.body)))
            << c.kind;
    EXPECT_EQ(WaitingFailureMessage(1), QStringLiteral("1건의 변경에 실패했습니다!"));
}

}  // namespace waiting_board_test
