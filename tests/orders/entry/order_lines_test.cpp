/*
 * Checks how the ◈-separated text of picked menus becomes display rows and a sum, and how phone
 * numbers, memos and member replies are converted to and from the server's form. cellsOf joins the
 * four texts of a row with bars, so one list comparison covers content and order together. The
 * tests work on literal text and share no state, so they can run in any order.
 */
#include "orders/entry/member_requests.h"
#include "orders/entry/order_lines.h"

#include <gtest/gtest.h>

namespace order_lines_test {

QString u(const char* s) { return QString::fromUtf8(s); }

QStringList cellsOf(const OrderLines& lines) {
    QStringList out;
    for (const OrderLineRow& r : lines.rows) out << (r.menu + u("|") + r.count + u("|") + r.price + u("|") + r.kind);
    return out;
}

TEST(OrderLines, MainAndOptionRowsInOrder) {
    // Three separators in a row part menus, two part a menu from its option groups, one parts
    // fields. A group is a caption followed by name and price pairs, so 추가 gives two rows; the
    // price x reads as 0원 and does not make the result incomplete.
    const QString selection = u("짜장면◈1◈2◈12000◈24000◈◈맵기◈곱빼기◈3000◈◈추가◈계란◈500◈치즈◈x"
                                "◈◈◈군만두◈1◈1◈6000◈6000");
    const OrderLines colon = OrderLineRowsOf(selection, OptionCaption::Colon);
    EXPECT_TRUE(colon.complete);
    EXPECT_EQ(cellsOf(colon), (QStringList{u("짜장면|x 2|24,000원|main"), u("맵기: 곱빼기||3,000원|sub"),
                                           u("추가: 계란||500원|sub"), u("추가: 치즈||0원|sub"),
                                           u("군만두|x 1|6,000원|main")}));
    // 24000 + 6000: only the main rows are summed, the option prices 3000 and 500 stay out.
    EXPECT_EQ(colon.amount, 30000);
    const OrderLines bracket = OrderLineRowsOf(selection, OptionCaption::Bracket);
    EXPECT_EQ(bracket.rows.at(1).menu, u("맵기 ( x곱빼기 )"));

    EXPECT_TRUE(OrderLineRowsOf(QString(), OptionCaption::Colon).rows.isEmpty());
    EXPECT_TRUE(OrderLineRowsOf(QString(), OptionCaption::Colon).complete);
}

TEST(OrderLines, StopAtALineOutOfForm) {
    // A menu group of fewer than five fields, and an option without its price.
    const OrderLines shortLine = OrderLineRowsOf(u("김밥◈1◈1◈3000◈3000◈◈◈라면◈1◈2"), OptionCaption::Colon);
    // Rows read before the break are kept, so a caller has to look at complete to know that lines
    // are lacking.
    EXPECT_FALSE(shortLine.complete);
    EXPECT_EQ(cellsOf(shortLine), QStringList{u("김밥|x 1|3,000원|main")});
    const OrderLines noPrice = OrderLineRowsOf(u("김밥◈1◈1◈3000◈3000◈◈맵기◈보통"), OptionCaption::Colon);
    EXPECT_FALSE(noPrice.complete);
    EXPECT_EQ(noPrice.rows.size(), 1);
}

TEST(MemberRequests, PhoneLineBreaksAndLookUpReplies) {
    EXPECT_EQ(PhoneDigits(u("010-1234-5678")), u("01012345678"));
    // Only dashes are taken out; blanks stay.
    EXPECT_EQ(PhoneDigits(u(" 010 12")), u(" 010 12"));
    EXPECT_EQ(ServerLineBreaks(u("첫줄\r\n둘째줄\n셋째")), u("첫줄!줄바꿈!둘째줄!줄바꿈!셋째"));

    const MemberLookup found = ReadMemberLookup(u("성공 name[김단골]name memo[매운맛]memo"));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.name, u("김단골"));
    EXPECT_EQ(found.memo, u("매운맛"));
    const MemberLookup noMemo = ReadMemberLookup(u("name[이]name"));
    EXPECT_TRUE(noMemo.found);
    EXPECT_EQ(noMemo.memo, QString());
    EXPECT_FALSE(ReadMemberLookup(u("없음")).found);
    EXPECT_FALSE(ReadMemberLookup(QString()).found);
    // A failed reply names nobody, whatever its text.
    EXPECT_FALSE(ReadMemberLookup(u("name[김]name"), false).found);
}

}  // namespace order_lines_test
