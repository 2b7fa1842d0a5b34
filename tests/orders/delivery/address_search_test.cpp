/*
 * Checks the text an address travels in, in both directions. BuildAddressList joins the parts into
 * one marked list, AddAddressPairs adds the same parts and that list to a request body, and
 * ReadAddressSearch takes a reply apart into rows. A value stands between its name with an opening
 * bracket and a closing bracket with its name again, so the expected strings spell out the markers
 * in full.
 */
#include "orders/delivery/address_search.h"

#include <gtest/gtest.h>

#include "support/qstring_printer.h"

namespace address_search_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(DeliveryAddressList, PartsStandBetweenTheirMarkersAsTheyAre) {
    const struct {
        // The parts are given as address, new address, extra, dong, X, Y. The list text puts the
        // dong last, after the ycode, so a value in the wrong slot shows up under another marker.
        DeliveryAddressParts parts;
        const char* expected;
    } cases[] = {
        {{u("A"), u("N"), u("P"), u("D"), u("X"), u("Y")},
         "addresslist[ address[A]addressaddressnew[N]addressnewaddressplus[P]addressplus xcode[X]xcode ycode[Y]ycodedong[D]"
         "dong ]addresslist"},
        {{}, "addresslist[ address[]addressaddressnew[]addressnewaddressplus[]addressplus xcode[]xcode ycode[]ycodedong[]"
             "dong ]addresslist"},
        // One empty part: its two markers side by side, the others untouched.
        {{u("A"), QString(), u("P"), u("D"), u("X"), u("Y")},
         "addresslist[ address[A]addressaddressnew[]addressnewaddressplus[P]addressplus xcode[X]xcode ycode[Y]ycodedong[D]"
         "dong ]addresslist"},
        // The extra address goes in unescaped, line break, "&" and "]" included.
        {{u("A"), u("N"), u("3층\r\n101&102]호 "), u("D"), u("X"), u("Y")},
         "addresslist[ address[A]addressaddressnew[N]addressnewaddressplus[3층\r\n101&102]호 ]addressplus xcode[X]xcode "
         "ycode[Y]ycodedong[D]dong ]addresslist"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildAddressList(c.parts), u(c.expected));
}

TEST(DeliveryAddressList, PairsCarryThePartsAndTheirListOnceEncoded) {
    const DeliveryAddressParts parts{u("역삼동 823"), u("테헤란로 201"), u("101&102]호"), u("역삼동"), u("127.0"), u("37.5")};
    // Without the login pairs the body holds just what AddAddressPairs adds, so its whole text can
    // be compared.
    RequestBody body = RequestBody::withoutLogin();
    AddAddressPairs(body, parts);
    // The "&" of the extra address becomes %26 both in its own pair and inside addressText. A list
    // built from parts already encoded would show %2526 there.
    EXPECT_EQ(body.text(),
              u("address=역삼동 823&addressnew=테헤란로 201&addressplus=101%26102]호&addressdong=역삼동&addressX=127.0"
                "&addressY=37.5&addressText=addresslist[ address[역삼동 823]addressaddressnew[테헤란로 201]addressnew"
                "addressplus[101%26102]호]addressplus xcode[127.0]xcode ycode[37.5]ycodedong[역삼동]dong ]addresslist"));
}

TEST(AddressSearchReply, RowsComeFromEachFieldsOccurrences) {
    const QString three = u("성공 address1[A1]address1 address2[N1]address2 dong[D1]dong xcode[X1]xcode ycode[Y1]ycode"
                            " address1[A2]address1 address2[N2]address2 dong[D2]dong xcode[X2]xcode ycode[Y2]ycode"
                            " address1[A3]address1 address2[N3]address2 dong[D3]dong xcode[X3]xcode ycode[Y3]ycode");
    AddressSearchResult r = ReadAddressSearch(three);
    ASSERT_TRUE(r.succeeded);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[2].address, u("A3"));
    EXPECT_EQ(r.rows[2].withExtra(u("P")).addressplus, u("P"));
    EXPECT_EQ(r.rows[1].addressnew, u("N2"));
    EXPECT_EQ(r.rows[0].addressY, u("Y1"));

    // A record without its dong: the dongs are taken in turn, the last row has none.
    r = ReadAddressSearch(u("성공 address1[A1]address1 address2[N1]address2 xcode[X1]xcode"
                            " address1[A2]address1 dong[D2]dong xcode[X2]xcode"));
    // Two address1 values make two rows. The only dong, D2, stands in the second record but goes
    // to row 0, because each field is counted on its own.
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].addressdong, u("D2"));
    EXPECT_EQ(r.rows[1].addressdong, QString());
    EXPECT_EQ(r.rows[1].addressnew, QString());

    // Success without matches empties the list; no success word, or a failed reply, keeps it.
    r = ReadAddressSearch(u("성공"));
    EXPECT_TRUE(r.succeeded);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_FALSE(ReadAddressSearch(u("실패 address1[A]address1")).succeeded);
    // The same text gave three rows above, so the false argument alone makes this reply a failure.
    EXPECT_FALSE(ReadAddressSearch(three, false).succeeded);
    EXPECT_FALSE(ReadAddressSearch(QString()).succeeded);
}

}  // namespace address_search_test
