/*
 * Feeds server reply texts to the catalogue readers and compares the rows they give, column by
 * column. Menu replies go through ParseMenuReply and category replies through ParseCategoryReply;
 * CondenseOptionGroup is also run on bare option markup, and OpenTimeToServer takes an open time
 * cell back to server values. Input comes from the sample replies, from small records built in the
 * test, or from markup written out in the cases. Expected cells are exact texts, so blanks,
 * separators and empty parts all count.
 */
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "fake_server/catalogue_sample.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menu_parse_test {

using namespace fake_catalogue;
using C = MenuTable;

TEST(MenuReply, SampleFillsTheColumnsAndSkipsUncategorised) {
    const QVector<MenuTable::Row> rows = ParseMenuReply(SampleMenuReply());
    // ASSERT stops the test here on a wrong count, because the indexing below would otherwise run
    // past the end of the rows.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][C::Num], u("101"));
    EXPECT_EQ(rows[1][C::Num], u("102"));
    EXPECT_EQ(rows[2][C::Num], u("201"));  // the "분류없음" item leaves no gap

    const MenuTable::Row& a = rows[0];
    EXPECT_EQ(a[C::Title], u("떡볶이"));
    EXPECT_EQ(a[C::Add1], u("Y◈크기◈1◈곱빼기◈1000◈보통◈0"));
    EXPECT_EQ(a[C::Add2], u("N◈추가◈0◈치즈＆계란◈1500"));
    // Qt compares a null and an empty QString as equal, so this accepts either; the same holds for
    // the other checks against QString().
    EXPECT_EQ(a[C::Add3], QString());
    EXPECT_EQ(a[C::InfoText1], u("국물\r\n떡볶이"));
    EXPECT_EQ(a[C::Printers], u("주방;;"));
    EXPECT_EQ(a[C::PrinterFlags], u("Y;N;N"));
    EXPECT_EQ(a[C::PosCategoryNumber], u("2"));
    EXPECT_EQ(a[C::PosItemNumber], u("7"));
    EXPECT_EQ(a[C::FirstOrderMinCount], u("2"));
    EXPECT_EQ(a[C::PlusOrderMinCount], u("1"));

    const MenuTable::Row& soldOut = rows[1];
    EXPECT_EQ(soldOut[C::SoldoutYN], u("Y"));
    EXPECT_EQ(soldOut[C::SoldoutYN2], u("Y"));
    EXPECT_EQ(soldOut[C::SoldoutTO], u("Y"));
    EXPECT_EQ(soldOut[C::SoRegDate1], u("2026-12-01"));
    EXPECT_EQ(soldOut[C::SoRegDate1b], u("2026-12-01"));
    EXPECT_EQ(soldOut[C::SoRegDate2b], u("2026-12-31"));
    EXPECT_EQ(soldOut[C::SoRegDate1Num], u("10"));
    EXPECT_EQ(soldOut[C::SoRegDate2Num2], u("30"));

    EXPECT_EQ(rows[2][C::Type], u("인분"));
    EXPECT_EQ(rows[2][C::Printers], u("음료;;"));  // bare list read as the first part
    EXPECT_EQ(rows[2][C::PrinterFlags], u("N;N;N"));

    EXPECT_EQ(rows[3][C::Title], u("세트 A+B"));
    EXPECT_EQ(rows[3][C::Category], u("세트＆특가"));
    EXPECT_EQ(rows[3][C::CustomTitle], u("오늘의 %할인"));
    EXPECT_EQ(rows[3][C::Printers], u("주방;음료;"));
    EXPECT_EQ(rows[3][C::PrinterFlags], u("Y;Y;N"));
    EXPECT_EQ(rows[4][C::Title], u("모둠◇세트"));
}

// The table swaps "◈" for "◇" for reading and routing; the texts a write sends back keep the
// server's own form beside the swapped one, only where the swap changed them.
TEST(MenuReply, TheServersNamesStayBesideTheSwappedOnes) {
    // The separator is put inside the group title and one option name, where it could be mistaken
    // for the one that divides the elements of a condensed group.
    const QString group = OptionGroup(1, u("Y"), u("세트◈구성"), u("1"), {{u("순대◈간"), u("1000")}, {u("튀김"), u("500")}});
    const QString reply =
        Item(u("411"), u("가족◈세트"), u("30000"), u("떡◈순◈세트"),
             {{u("customtitletxt"), u("가족!123!세트◈특가")}, {u("infotext1"), u("떡◈순!줄!튀")}, {u("infotext2"), u("2인◈3인")},
              {u("add1"), group}, {u("printtext"), u(" tia[주방◈1;;]tia  tib[Y]tib ")}}) +
        Item(u("412"), u("커플◇세트"), u("20000"), u("세트◇메뉴"));
    const auto rows = ParseMenuReply(reply);
    ASSERT_EQ(rows.size(), 2);
    const MenuTable::Row& a = rows[0];
    // In Add1 only the names are swapped: the "◈" left there divide the seven elements, so "순대◇간"
    // stays one element. The codes are decoded as well, "!123!" to "＆" and "!줄!" to a CR LF pair.
    const std::pair<int, const char*> swapped[] = {{C::Title, "가족◇세트"}, {C::Category, "떡◇순◇세트"},
                                                   {C::CustomTitle, "가족＆세트◇특가"}, {C::InfoText1, "떡◇순\r\n튀"},
                                                   {C::InfoText2, "2인◇3인"}, {C::Printers, "주방◇1;;"},
                                                   {C::Add1, "Y◈세트◇구성◈1◈순대◇간◈1000◈튀김◈500"}};
    // The written forms are decoded like the others and differ just in keeping "◈". The option
    // group is missing here because it is kept as the whole markup, not as condensed text, and is
    // checked on its own below.
    const std::pair<int, const char*> written[] = {{C::Title, "가족◈세트"}, {C::Category, "떡◈순◈세트"},
                                                   {C::CustomTitle, "가족＆세트◈특가"}, {C::InfoText1, "떡◈순\r\n튀"},
                                                   {C::InfoText2, "2인◈3인"}, {C::Printers, "주방◈1;;"}};
    for (const auto& [column, text] : swapped) EXPECT_EQ(a[column], u(text)) << column;
    for (const auto& [column, text] : written) EXPECT_EQ(C::Written(a, column), u(text)) << column;
    EXPECT_EQ(a[C::WrittenAdd1], group);
    EXPECT_EQ(a[C::WrittenAdd2], QString());
    // The server's own "◇" is its text: nothing is kept beside it.
    const MenuTable::Row& b = rows[1];
    // The loop runs from WrittenTitle to the end of the row, so it relies on the written columns
    // coming last. A column added behind them would be checked here too.
    for (int column = C::WrittenTitle; column < C::ColumnCount; ++column) EXPECT_EQ(b[column], QString()) << column;
    // With nothing kept, Written falls back to the ordinary column, so callers need not ask
    // whether a swap took place.
    EXPECT_EQ(C::Written(b, C::Title), u("커플◇세트"));
    EXPECT_EQ(C::Written(b, C::Category), u("세트◇메뉴"));
}

// The list in tia must have three parts: "P1;P2" is dropped for the empty ";;", while a text
// without any marks is taken as the list itself. The flags are "N;N;N" when none is sent, but a
// lone tic gives ";Y", with an empty first part and no third.
TEST(MenuReply, PrinterRules) {
    struct Case { const char* printtext; const char* col32; const char* col45; };
    const Case cases[] = {
        {" tia[P1;;]tia  tib[Y]tib  tic[N]tic  tid[N]tid ", "P1;;", "Y;N;N"},
        {"P1;P2;P3", "P1;P2;P3", "N;N;N"},
        {" tia[P1;P2]tia ", ";;", "N;N;N"},
        {" tic[Y]tic ", ";;", ";Y"},
        {"", ";;", "N;N;N"},
        {" tia[A◈B;;]tia ", "A◇B;;", "N;N;N"},
    };
    for (const Case& c : cases) {
        // The record has no category and still gives a row, so a missing category is not treated
        // like the uncategorised item of the sample.
        const auto rows = ParseMenuReply(Record({{u("num"), u("1")}, {u("printtext"), u(c.printtext)}}));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][C::Printers], u(c.col32)) << c.printtext;
        EXPECT_EQ(rows[0][C::PrinterFlags], u(c.col45)) << c.printtext;
    }
}

// The count is compared as text, not as a number: exactly "0" becomes "1", while "00" and " 0"
// pass through unchanged and an empty value stays empty.
TEST(MenuReply, MinimumCountsTurnOnlyZeroIntoOne) {
    const char* cases[][2] = {{"0", "1"}, {"00", "00"}, {" 0", " 0"}, {"", ""}, {"3", "3"}};
    for (const auto& c : cases) {
        // Both fields get the same input, which holds them to one rule.
        const auto rows = ParseMenuReply(Record({{u("firstordermincount"), u(c[0])}, {u("plusordermincount"), u(c[0])}}));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][C::FirstOrderMinCount], u(c[1])) << c[0];
        EXPECT_EQ(rows[0][C::PlusOrderMinCount], u(c[1])) << c[0];
    }
    // A record without fields still takes a row with the printer defaults.
    const auto rows = ParseMenuReply(u("<menurzz></menurzz>"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][C::Num], QString());
    EXPECT_EQ(rows[0][C::PrinterFlags], u("N;N;N"));
    EXPECT_TRUE(ParseMenuReply(QString()).isEmpty());
}

// The result is the nooption value, title and minimum, followed by a name and price for each
// option. The yn value only decides whether the group counts and is not copied: the last case has
// a yn but no nooption, so its text starts with an empty element. A group without options
// condenses to nothing, even with yn and a title.
TEST(MenuReply, OptionGroupCondensing) {
    struct Case { const char* markup; const char* condensed; };
    const Case cases[] = {
        {"<menuadd1><yn>Y</yn><nooption>Y</nooption><field>Size</field><mincount>1</mincount>"
         "<subtitle>Large</subtitle><subprice>1000</subprice><subtitle>Small</subtitle><subprice>0</subprice></menuadd1>",
         "Y◈Size◈1◈Large◈1000◈Small◈0"},
        {"<menuadd1>없어</menuadd1>", ""},
        {"<yn>Y</yn><field>Size</field>", ""},
        {"<yn> </yn><field>Size</field><subtitle>L</subtitle><subprice>1</subprice>", ""},
        // Any non-empty yn counts; values trimmed; names unescaped, prices as sent.
        {"<yn>N</yn><nooption> N </nooption><field> 맛 </field><mincount>0</mincount>"
         "<subtitle>3</subnum>매운ccdd!!</subtitle><subprice> 500 </subprice>",
         "N◈맛◈0◈3</subnum>매운+◈ 500 "},
        // No closing tags: values run to the end.
        {"<yn>Y</yn><field>F", ""},
        {"<yn>Y<subtitle>A<subprice>1</subprice>", "◈◈◈A<subprice>1◈1"},
    };
    for (const Case& c : cases) EXPECT_EQ(CondenseOptionGroup(u(c.markup)), u(c.condensed)) << c.markup;
}

TEST(CategoryReply, SampleFillsTheNineColumns) {
    using K = CategoryTable;
    const auto rows = ParseCategoryReply(SampleCategoryReply());
    ASSERT_EQ(rows.size(), 3);
    // A folded category has an empty cell where the others have "O", as in the second row. Its
    // open time holds two ranges in one cell, each a start followed by its end.
    const CategoryTable::Row expected[] = {
        {u("1"), u("분식"), u("0"), u("1"), u("Y"), u("O"), u("2"), u("N"), u("분식")},
        {u("2"), u("음료"), u("0"), u("1"), u("Y"), u(""), u("2"), u("Y;10:00;14:00;17:00;21:00"), u("시원한 음료")},
        {u("3"), u("세트＆특가"), u("0"), u("1"), u("N"), u("O"), u("2"), u("N"), u("세트＆특가")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < K::ColumnCount; ++c) EXPECT_EQ(rows[r][c], expected[r][c]) << r << "," << c;
}

// InUse is the reverse of hide, and Unfolded is "O" unless foldYN is "Y"; without those fields the
// category is in use and unfolded. The open time cell starts with the opentimeYN value and adds
// only ranges with a start, so an empty listontime leaves just "Y".
TEST(CategoryReply, HideFoldAndOpenTime) {
    using K = CategoryTable;
    struct Case { const char* fields; const char* inUse; const char* unfolded; const char* openTime; };
    const QString w1 = u(" listontime[10:00]listontime listofftime[14:00]listofftime ");
    const Case cases[] = {
        {" hide[Y]hide foldYN[N]foldYN opentimeYN[N]opentimeYN", "N", "O", "N"},
        {" hide[N]hide foldYN[Y]foldYN opentimeYN[Y]opentimeYN", "Y", "", "Y"},
        // A name that never closes is the longest name that ends it and closes: "x" is a word.
        {"xhide[Y]hide opentimeYN[]opentimeYN", "N", "O", ""},
        {" opentimeYN[Y]opentimeYN opentimeTEXT[ listontime[10:00]listontime listofftime[14:00]listofftime ]opentimeTEXT", "Y",
         "O", "Y;10:00;14:00"},
        {" opentimeYN[Y]opentimeYN opentimeTEXT[ listontime[]listontime listofftime[14:00]listofftime ]opentimeTEXT", "Y", "O",
         "Y"},
    };
    for (const Case& c : cases) {
        // The fields follow the closing category mark directly, so the blank that parts them has
        // to come from the case itself.
        const auto rows = ParseCategoryReply(u("<menurzz> category[a]category") + u(c.fields) + u("</menurzz>"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][K::InUse], u(c.inUse)) << c.fields;
        EXPECT_EQ(rows[0][K::Unfolded], u(c.unfolded)) << c.fields;
        EXPECT_EQ(rows[0][K::OpenTime], u(c.openTime)) << c.fields;
    }
}

// Times are taken in pairs after the "Y", and an unpaired one is dropped: "Y;10:00;14:00;17:00"
// sends only 10:00 to 14:00. A "Y" without a full pair gives an empty yn as well as an empty text,
// unlike "N", which is passed on.
TEST(CategoryReply, OpenTimeToServerValues) {
    // Each range carries a blank at both ends, so two joined ranges have two blanks between them.
    const QString one = u(" listontime[10:00]listontime listofftime[14:00]listofftime ");
    const QString two = u(" listontime[17:00]listontime listofftime[21:00]listofftime ");
    struct Case { const char* openTime; QString yn; QString text; };
    const Case cases[] = {
        {"N", u("N"), QString()},
        {"Y", QString(), QString()},
        {"Y;10:00", QString(), QString()},
        {"", QString(), QString()},
        {"Y;10:00;14:00", u("Y"), one},
        {"Y;10:00;14:00;17:00", u("Y"), one},
        {"Y;10:00;14:00;17:00;21:00", u("Y"), one + two},
        {"Y;10:00;14:00;17:00;21:00;x", u("Y"), one + two},
    };
    for (const Case& c : cases) {
        const OpenTimeValues v = OpenTimeToServer(u(c.openTime));
        EXPECT_EQ(v.yn, c.yn) << c.openTime;
        EXPECT_EQ(v.text, c.text) << c.openTime;
    }
}

// A list whose records all came closed but give no name (empty, blanks, or the separator
// alone) is no catalogue: nothing could route by it. Beside one named record the nameless ones
// are rows like any, as a record lacking other fields is.
TEST(CatalogueReplies, OnlyANamedRecordMakesAListWhole) {
    const struct {
        std::vector<const char*> names;
        bool whole;
    } cases[] = {
        {{"", ""}, false},
        {{" ", "  "}, false},
        {{"◈", " ◈◈ "}, false},
        {{"◈", "떡볶이"}, true},
        {{"", "떡볶이"}, true},
        {{"세트◈메뉴", ""}, true},
        {{"ccdd!!"}, true},  // "+", once unescaped
    };
    for (const auto& c : cases) {
        QString menu;
        FakeCatalogue categories;
        // Cleared so that the reply holds only the categories named by this case.
        categories.categories.clear();
        int num = 0;
        for (const char* name : c.names) {
            ++num;
            menu += Item(QString::number(num), u(name), u("1000"), u("분식"));
            FakeCategory category;
            category.num = std::to_string(num);
            category.name = name;
            categories.categories.push_back(category);
        }
        // Preset to the wrong answer, so a reader that never sets the flag fails the check. It is
        // preset again before the category reply because the menu reader has written to it by
        // then.
        bool whole = !c.whole;
        // The rows are returned even when the list is not whole; callers have to look at the flag,
        // not at the row count.
        EXPECT_EQ(ParseMenuReply(menu, &whole).size(), qsizetype(c.names.size())) << c.names.front();
        EXPECT_EQ(whole, c.whole) << "menu: " << c.names.front();
        whole = !c.whole;
        EXPECT_EQ(ParseCategoryReply(QString::fromStdString(categories.categoryReply()), &whole).size(),
                  qsizetype(c.names.size()));
        EXPECT_EQ(whole, c.whole) << "categories: " << c.names.front();
    }
}

}  // namespace menu_parse_test
