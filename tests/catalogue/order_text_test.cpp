/*
 * Checks XML_Order, which turns a separated selection into order markup, and TOKEN_Order, which
 * reads such markup back. Both work on text and report malformed input by returning an empty text
 * and writing one line to the log, which the fixture counts. The separator lives in the shared
 * g_Shell, so it is set before each test and reset afterwards.
 */
#include "catalogue/order_text.h"

#include "catalogue/nuv_escape.h"
#include "qstring_printer.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

namespace order_text_test {

class OrderText : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell.g_MenuSep = u("◈");
    }
    // Background work is ended first, while the globals and the folder it might use still stand;
    // the rest undoes SetUp in reverse.
    void TearDown() override {
        EndBackgroundWork();
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    // Counts the lines one routine has logged so far in this test. The pattern stops at "[Erl:=",
    // so the number that follows does not matter.
    int errorLines(const char* routine) const {
        return readAll(LogFilePath(QString()).section('/', -1)).count(u("e)lib_misc->") + u(routine) + u("[Erl:="));
    }
};

// Two lines: one with two option groups (a negative and a grouped price), one plain.
const char* kSelection =
    "불고기 버거◈1◈2◈8500◈17000◈◈사이즈◈라지◈1500◈◈추가◈치즈◈0◈할인◈-500◈◈◈콜라◈1◈3◈2000◈6000";

// The second field and the unit price of a selection line are not written: of "1◈2◈8500◈17000"
// only the count 2 and the total 17000 appear. In the selection two separators in a row open an
// option group and three open the next line.
const char* kOrderText =
    "<menuliner>\r\n"
    "<mnuname>불고기 버거</mnuname>\r\n"
    "<mnucount>2</mnucount>\r\n"
    "<mnuprice>17000</mnuprice>\r\n"
    "<menurzz>\r\n"
    "<field>사이즈</field>\r\n"
    "<submenu>라지</submenu>\r\n"
    "<subprice>+1,500원</subprice>\r\n"
    "</menurzz>\r\n"
    "<menurzz>\r\n"
    "<field>추가</field>\r\n"
    "<submenu>치즈</submenu>\r\n"
    "<subprice>+0원</subprice>\r\n"
    "<submenu>할인</submenu>\r\n"
    "<subprice>+-500원</subprice>\r\n"
    "</menurzz>\r\n"
    "</menuliner>\r\n"
    "<menuliner>\r\n"
    "<mnuname>콜라</mnuname>\r\n"
    "<mnucount>3</mnucount>\r\n"
    "<mnuprice>6000</mnuprice>\r\n"
    "</menuliner>\r\n";

TEST_F(OrderText, WritesTheGoldenTextByteForByte) {
    EXPECT_EQ(XML_Order(u(kSelection)).toUtf8(), QByteArray(kOrderText));
    EXPECT_EQ(XML_Order(QString()), QString());
    EXPECT_EQ(errorLines("XML_Order"), 0);
}

// Digits are grouped in threes and the "+" is put before any value, so -500 becomes "+-500원". Text
// that is no number is passed through between the signs.
TEST_F(OrderText, PriceFormatting) {
    struct Case { const char* price; const char* element; };
    const Case cases[] = {{"1500", "+1,500원"}, {"1234567", "+1,234,567원"}, {"0", "+0원"},
                          {"-500", "+-500원"}, {"", "+원"}, {"무료", "+무료원"}};
    for (const Case& c : cases) {
        // The separator after the option name is kept even for the empty price, which makes it an
        // empty field and not a missing one; a missing one is malformed.
        const QString text = XML_Order(u("a◈1◈1◈0◈0◈◈g◈o◈") + u(c.price));
        EXPECT_TRUE(text.contains(u("<subprice>") + u(c.element) + u("</subprice>\r\n"))) << c.price << " " << text.toStdString();
    }
}

TEST_F(OrderText, ReadsTheSelectionBackWithUnitPriceRecomputed) {
    EXPECT_EQ(TOKEN_Order(u(kOrderText)), u(kSelection));
    // The unit price 0 is ignored and worked out anew as 10000 / 3, written with 15 significant
    // digits.
    EXPECT_EQ(TOKEN_Order(XML_Order(u("떡볶이◈1◈3◈0◈10000"))), u("떡볶이◈1◈3◈3333.33333333333◈10000"));
    // Field 1 comes back as "1", field 3 as total / count.
    EXPECT_EQ(TOKEN_Order(XML_Order(u("김밥◈7◈2◈1◈9000"))), u("김밥◈1◈2◈4500◈9000"));
    EXPECT_EQ(TOKEN_Order(QString()), QString());
    // Text without a menuliner element has no order lines, which is an empty result and not an
    // error.
    EXPECT_EQ(TOKEN_Order(u("<mnuname>x</mnuname>")), QString());
    EXPECT_EQ(errorLines("TOKEN_Order"), 0);
}

TEST_F(OrderText, ReaderUndoesEscapesAndToleratesLooseElements) {
    // As stored on the server: escaped as a whole, with POS numbers the reader ignores,
    // a price with blanks, a repeated name element and LF-only line ends.
    const QString stored = NuvEncodeAA(
        u("<menuliner>\n<okposnum>12</okposnum><mnuname>A+B</mnuname><mnuname>second</mnuname>\n"
          "<mnucount>2</mnucount><mnuprice>3000</mnuprice>\n<menurzz><field>맛&매운</field>"
          "<submenu>아주 매운</submenu><subprice> + 1,000 원</subprice></menurzz></menuliner>\n"));
    // The first of the repeated names wins, 3000 / 2 gives the unit price, and the option price
    // loses its sign, comma, blanks and unit. The "&" comes back full-width from the escaping.
    EXPECT_EQ(TOKEN_Order(stored), u("A+B◈1◈2◈1500◈3000◈◈맛＆매운◈아주 매운◈1000"));
}

TEST_F(OrderText, MalformedSelectionGivesEmptyTextAndOneErrorLine) {
    const char* cases[] = {
        "a◈1◈2◈3",                               // first group short of five fields
        "a◈1◈1◈0◈0◈◈Size◈Large",                 // option without its price
        "a◈1◈1◈0◈0◈◈◈Large◈1000",                // empty group title reads as a line end
        "a◈1◈1◈0◈0◈◈◈",                          // trailing line separator
    };
    int expected = 0;
    for (const char* c : cases) {
        EXPECT_EQ(XML_Order(u(c)), QString()) << c;
        // The log is not cleared between cases, so the expected count grows by one with each.
        EXPECT_EQ(errorLines("XML_Order"), ++expected) << c;
    }
}

TEST_F(OrderText, MalformedOrderTextGivesEmptyTextAndOneErrorLine) {
    const QString good = u("<menuliner><mnuname>a</mnuname><mnucount>1</mnucount><mnuprice>1</mnuprice></menuliner>");
    // Name, count and total are required, and both numbers must be readable. A count of 0 is
    // refused, as the unit price is the total divided by it. An option group needs its title and a
    // price for each option.
    const char* cases[] = {
        "<menuliner><mnucount>1</mnucount><mnuprice>1</mnuprice></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnuprice>1</mnuprice></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>1</mnucount></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>0</mnucount><mnuprice>1</mnuprice></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>두</mnucount><mnuprice>1</mnuprice></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>1</mnucount><mnuprice>x</mnuprice></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>1</mnucount><mnuprice>1</mnuprice>"
        "<menurzz><submenu>o</submenu><subprice>1</subprice></menurzz></menuliner>",
        "<menuliner><mnuname>a</mnuname><mnucount>1</mnucount><mnuprice>1</mnuprice>"
        "<menurzz><field>f</field><submenu>o</submenu><submenu>p</submenu><subprice>1</subprice></menurzz></menuliner>",
    };
    int expected = 0;
    for (const char* c : cases) {
        // A bad line spoils the whole text, not only itself.
        EXPECT_EQ(TOKEN_Order(good + u(c)), QString()) << c;
        EXPECT_EQ(errorLines("TOKEN_Order"), ++expected) << c;
    }
}

}  // namespace order_text_test
