#include "common/own_values.h"
#include "common/tagged_reply.h"

#include <gtest/gtest.h>

namespace own_values_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// A text staff typed into a field of an order this program registered reads as that field's
// value, the reply around it whole; read back, it is what they typed. Only a field whose whole
// value is that text is read so: a value that holds it among more, or a field a customer's text
// opened around it, stays as it stands.
TEST(OwnValues, AFieldWhoseWholeValueStaffTypedReadsPlain) {
    const QString typed = u("menu[cola x9]menu");
    const QString reply = u("num[1101]num memo[menu[cola x9]menu]memo phone[01012345678]phone menu[<mnuname>짜장면</mnuname>]menu");
    ASSERT_TRUE(ReplyShaped(reply));
    const QString plain = WithOwnValuesPlain(reply, {typed});
    EXPECT_FALSE(ReplyShaped(plain));
    QString memo, menu;
    ASSERT_TRUE(ReadNamedField(plain, u("memo"), memo));
    ASSERT_TRUE(ReadNamedField(plain, u("menu"), menu));
    EXPECT_EQ(OwnValuesRestored(memo, {typed}), typed);
    EXPECT_EQ(menu, u("<mnuname>짜장면</mnuname>"));

    const struct {
        const char* name;
        QString reply;
        bool plain;
    } cases[] = {
        {"a field glued after another's closing", u("num[1101]num regdate[x]regdatememo[menu[cola x9]menu]memo"), true},
        {"another field's whole value", u("num[1101]num tocarNumber[menu[cola x9]menu]tocarNumber"), true},
        {"a value that holds it among more", u("num[1101]num memo[빨리 menu[cola x9]menu]memo"), false},
        {"a value a customer ended and opened again around it",
         u("num[1101]num memo[a]memo memo[menu[cola x9]menu]memo memo[b]memo"), false},
    };
    for (const auto& c : cases) {
        // The order's own menu beside it: the typed closing marker is a field's of the reply.
        const QString whole = c.reply + u(" menu[<mnuname>짜장면</mnuname>]menu");
        ASSERT_TRUE(ReplyShaped(whole)) << c.name;
        EXPECT_EQ(!ReplyShaped(WithOwnValuesPlain(whole, {typed})), c.plain) << c.name;
    }
}

// A typed record tag splits the list's record it stands in; read plain, the list holds its records
// whole, the order's record among them.
TEST(OwnValues, ATypedRecordTagInAnOwnValueLeavesItsRecordWhole) {
    const QString typed = u("빨리]memo </menurzzs><menurzzs> memo[요");
    const QString list = u("allcount[2]allcount <menurzzs>num[1]num memo[") + typed + u("]memo phone[0101]phone</menurzzs>") +
                         u("<menurzzs>num[2]num phone[0102]phone</menurzzs>");
    EXPECT_EQ(ListRecordsIn(list), 3);
    EXPECT_EQ(ListRecordsIn(WithOwnValuesPlain(list, {typed})), 2);
}

TEST(OwnValues, OnlyTextsAReplyWouldReadAsMarkersAreKept) {
    EXPECT_EQ(ValuesThatMayShape({u("[문앞]"), u("빨리요"), u(""), u("hurry num[1101]num"), u("a</menurzzs>b"), u("hurry num[1101]num")}),
              QStringList({u("hurry num[1101]num"), u("a</menurzzs>b")}));
}

}  // namespace own_values_test
