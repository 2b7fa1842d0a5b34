/*
 * Checks, on plain strings, the helpers that rearrange a server reply and that put marker-like
 * text into its values. A reply is a run of items, either name[value]name fields or tagged blocks,
 * with loose words and spaces between them. ReorderReply changes the order of whole items, and its
 * result is then passed to WithForgedRecordText or WithReopenedFieldText, because the text these
 * insert depends on which fields follow the chosen value. Expected replies are written out in full
 * or searched for the part that matters, so a change in spacing can fail a test too.
 */
#include "fake_server/fake_server.h"

#include <gtest/gtest.h>

namespace reply_field_order_test {

using Kind = FieldOrder::Kind;

struct OrderCase {
    const char* what;
    std::string body;
    // The braces give, in order, the kind of rearrangement, the item to move, its new place (0
    // first, -1 last), the fields to leave out, and whether the fields inside blocks are reversed
    // too.
    FieldOrder order;
    std::string expected;
};

// The menu field holds a whole block with line breaks, which has to travel inside it. The outer
// spaces belong to no item and stay at the ends.
const std::string kDetail =
    " num[1]num YN[Y]YN menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu ZZimPersonSetting[N]ZZimPersonSetting ";

TEST(ReplyFieldOrder, MovesWholeItemsAndLeavesTheRestInPlace) {
    // An item ends only at its full closing marker: in menu[a]menuliner]menu the value is
    // "a]menuliner", since the first "]menu" runs on into a longer name. Neighbouring blocks with
    // the same tag move as one group, so reversing fields around records a and b still leaves a
    // before b. Items that touch come out separated by a space, a leading word such as 성공 keeps
    // its place, and a reply with an unclosed item is returned unchanged.
    const OrderCase cases[] = {
        {"its own order", kDetail, {}, kDetail},
        {"reversed", kDetail, {Kind::Reversed, {}, 0, {}},
         " ZZimPersonSetting[N]ZZimPersonSetting menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu YN[Y]YN num[1]num "},
        {"menu first", kDetail, {Kind::Moved, "menu", 0, {}},
         " menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu num[1]num YN[Y]YN ZZimPersonSetting[N]ZZimPersonSetting "},
        {"menu in the middle", kDetail, {Kind::Moved, "menu", 1, {}},
         " num[1]num menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu YN[Y]YN ZZimPersonSetting[N]ZZimPersonSetting "},
        {"a field left out", kDetail, {Kind::Own, {}, 0, {"ZZimPersonSetting"}},
         " num[1]num YN[Y]YN menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu "},
        {"bare blocks moved together", " num[1]num <menuliner>a</menuliner> <menuliner>b</menuliner> Z[N]Z",
         {Kind::Moved, "menuliner", -1, {}}, " num[1]num Z[N]Z <menuliner>a</menuliner> <menuliner>b</menuliner>"},
        {"records first, nested blocks whole",
         "allcount[2]allcount <menurzzs> num[1]num <menurzz>x</menurzz> </menurzzs> <menurzzs><menurzzs>y</menurzzs></menurzzs> "
         "DeliveryYN[Y]DeliveryYN",
         {Kind::BlocksFirst, {}, 0, {}},
         "<menurzzs> num[1]num <menurzz>x</menurzz> </menurzzs> <menurzzs><menurzzs>y</menurzzs></menurzzs> "
         "allcount[2]allcount DeliveryYN[Y]DeliveryYN"},
        {"a name inside a longer one", "deliveryregdate[x]deliveryregdate regdate[y]regdate", {Kind::Reversed, {}, 0, {}},
         "regdate[y]regdate deliveryregdate[x]deliveryregdate"},
        {"a closing marker that only begins a longer name", "menu[a]menuliner]menu b[1]b", {Kind::Reversed, {}, 0, {}},
         "b[1]b menu[a]menuliner]menu"},
        {"a list's records keep their order", "allcount[2]allcount <menurzzs>a</menurzzs> <menurzzs>b</menurzzs> DeliveryYN[Y]DeliveryYN",
         {Kind::Reversed, {}, 0, {}},
         "DeliveryYN[Y]DeliveryYN <menurzzs>a</menurzzs> <menurzzs>b</menurzzs> allcount[2]allcount"},
        {"the fields inside each record reversed too",
         "n[1]n <menurzzs> num[1]num YN[Y]YN <menurzz>x</menurzz> </menurzzs> <menuliner><mnuname>a</mnuname><mnucount>1</mnucount></menuliner>",
         {Kind::Reversed, {}, 0, {}, true},
         "<menuliner><mnuname>a</mnuname><mnucount>1</mnucount></menuliner> <menurzzs> <menurzz>x</menurzz> YN[Y]YN num[1]num </menurzzs> "
         "n[1]n"},
        {"records first, their fields as they stand", "n[1]n <menurzzs>num[1]num YN[Y]YN</menurzzs>",
         {Kind::BlocksFirst, {}, 0, {}, true}, "<menurzzs>num[1]num YN[Y]YN</menurzzs> n[1]n"},
        {"fields glued to each other", "성공 a[1]ab[2]bc[3]c", {Kind::Reversed, {}, 0, {}}, "성공 c[3]c b[2]b a[1]a"},
        {"a word glued to the items", "성공<total>3</total><r>a[1]a b[2]b</r>", {Kind::Reversed, {}, 0, {}, true},
         "성공 <r>b[2]b a[1]a</r> <total>3</total>"},
        {"a leading word keeps its place", "성공 a[1]a b[2]b", {Kind::Reversed, {}, 0, {}}, "성공 b[2]b a[1]a"},
        {"blocks glued by escaped line breaks move, the breaks stay",
         " num[1]num <menuliner>a</menuliner>!줄바꿈!<menuliner>b</menuliner>!줄바꿈! Z[N]Z",
         {Kind::Moved, "menuliner", 0, {}},
         " <menuliner>a</menuliner> <menuliner>b</menuliner> !줄바꿈! num[1]num !줄바꿈! Z[N]Z"},
        {"a cut reply goes out as it is", " num[1]num menu[<menuliner>a", {Kind::Reversed, {}, 0, {}},
         " num[1]num menu[<menuliner>a"},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(ReorderReply(c.body, c.order), c.expected) << c.what;
}

struct HostileCase {
    const char* what;
    std::string body;
    FieldOrder order;
    std::string expected;
};

// The two records have the same fields but different memos and phones, so a result shows which
// record was typed into.
const std::string kList = "allcount[2]allcount <menurzzs>num[11]num YN[N]YN memo[문앞]memo phone[010]phone</menurzzs> "
                          "<menurzzs>num[12]num YN[N]YN memo[벨]memo phone[011]phone</menurzzs>";

// A forged record in another order's number: in every field order each record of the list gives
// each field once, one of them in the number the test chose.
TEST(ReplyFieldOrder, ForgedRecordTextTypesAWholeRecordInAnotherNumber) {
    // In its own order the number comes first, so the typed text closes record 11 and starts a
    // second one with num[999], which the server's remaining text completes. Reversed, the number
    // comes last: the typed num[999] ends the first record, and the real num[11] falls into the
    // second.
    const HostileCase cases[] = {
        {"its own order", kList, {},
         "allcount[2]allcount <menurzzs>num[11]num YN[N]YN memo[문앞]memo phone[010]phone </menurzzs><menurzzs> num[999]num "
         "YN[N]YN memo[문앞]memo phone[010]phone</menurzzs> <menurzzs>num[12]num YN[N]YN memo[벨]memo phone[011]phone</menurzzs>"},
        {"reversed: the number after the value is typed, the forged record takes it", kList, {Kind::Reversed, {}, 0, {}, true},
         "<menurzzs>phone[010]phone memo[문앞]memo YN[N]YN num[999]num </menurzzs><menurzzs> phone[010]phone memo[문앞]memo "
         "YN[N]YN num[11]num</menurzzs> <menurzzs>phone[011]phone memo[벨]memo YN[N]YN num[12]num</menurzzs> allcount[2]allcount"},
        {"an order's own reply: the block's tags stand bare", " num[11]num memo[문앞]memo YN[N]YN", {},
         " num[11]num memo[문앞]memo YN[N]YN </menurzzs><menurzzs> num[999]num memo[문앞]memo YN[N]YN"},
    };
    for (const HostileCase& c : cases) {
        // Counts the values changed; it must be 1 even for kList, which has two records to choose
        // from.
        int values = 0;
        EXPECT_EQ(WithForgedRecordText(ReorderReply(c.body, c.order), "999", {}, &values), c.expected) << c.what;
        EXPECT_EQ(values, 1) << c.what;
    }
    // The "12" in the braces picks the record by its number, so the forged one repeats the memo
    // and phone of record 12.
    EXPECT_NE(WithForgedRecordText(kList, "999", {{}, "12", {}})
                  .find("<menurzzs>num[12]num YN[N]YN memo[벨]memo phone[011]phone </menurzzs><menurzzs> num[999]num YN[N]YN "
                        "memo[벨]memo phone[011]phone</menurzzs>"),
              std::string::npos)
        << "typed into the record the test names";
    EXPECT_EQ(WithForgedRecordText(kList, ""), kList) << "off";
}

// A value that re-opens the last field of its level after forged fields: the server's closing of
// that field closes it, and the real fields between stand inside its value.
TEST(ReplyFieldOrder, ReopenedFieldTextReopensTheLastFieldOfItsLevel) {
    const std::string detail = " num[11]num name[홍]name pay[1]pay pay_custominput[]pay_custominput";
    // The map sets what a forged field says: pay is typed as 3 where the real one is 1.
    const HostileText payThree{{{"pay", "3"}}, {}, {}};
    // The name's value becomes "홍]name pay[3]pay pay_custominput[". The reopened field then runs
    // to the last ]pay_custominput, so the real pay[1]pay ends up inside its value and 3 is the
    // pay that reads as a field.
    const std::string typed = WithReopenedFieldText(detail, payThree);
    EXPECT_EQ(typed, " num[11]num name[홍]name pay[3]pay pay_custominput[]name pay[1]pay pay_custominput[]pay_custominput");
    // Now num is the last field and pay stands before the name, so nothing is typed for pay and
    // pay[1] stays as it was.
    const std::string reversed = WithReopenedFieldText(ReorderReply(detail, {Kind::Reversed, {}, 0, {}}), payThree);
    EXPECT_EQ(reversed, " pay_custominput[]pay_custominput pay[1]pay name[홍]name num[]name num[11]num") << "reversed";
    // Inside a list the level is the record: phone, the last field of record 12, is reopened, and
    // its value becomes "]memo phone[011".
    const std::string inList = WithReopenedFieldText(kList, {{}, "12", {}});
    EXPECT_NE(inList.find("memo[벨]memo phone[]memo phone[011]phone</menurzzs>"), std::string::npos) << inList;
    // With no field after the memo there is nothing to reopen, so the reply comes back unchanged.
    EXPECT_EQ(WithReopenedFieldText(" num[1]num memo[x]memo"), " num[1]num memo[x]memo") << "the value is its level's last";
}

}  // namespace reply_field_order_test
