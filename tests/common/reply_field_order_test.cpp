#include "fake_server/fake_server.h"

#include <gtest/gtest.h>

namespace reply_field_order_test {

using Kind = FieldOrder::Kind;

struct OrderCase {
    const char* what;
    std::string body;
    FieldOrder order;
    std::string expected;
};

const std::string kDetail =
    " num[1]num YN[Y]YN menu[<menuliner>김밥\r\n1\r\n3000\r\n</menuliner>]menu ZZimPersonSetting[N]ZZimPersonSetting ";

TEST(ReplyFieldOrder, MovesWholeItemsAndLeavesTheRestInPlace) {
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

}  // namespace reply_field_order_test
