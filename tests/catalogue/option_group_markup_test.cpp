#include "catalogue/option_group_markup.h"

#include <gtest/gtest.h>

#include <optional>

namespace option_group_markup_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(OptionGroupMarkupTest, WorkedExampleAndItsVariants) {
    EXPECT_EQ(OptionGroupMarkup(1, u("Y◈사이즈◈1◈ 소 ◈0◈대◈500")),
              u("<menuadd1><yn>Y</yn><nooption>Y</nooption><field>사이즈</field><mincount>1</mincount>"
                "<subtitle>소</subtitle><subprice>0</subprice><subtitle>대</subtitle><subprice>500</subprice></menuadd1>"));
    // Not in use: the fixed text of its group.
    EXPECT_EQ(OptionGroupMarkup(4, QString()), u("<menuadd4>없어</menuadd4>"));
    // Three elements: no options; the flag, title and minimum go untrimmed, empty ones kept.
    EXPECT_EQ(OptionGroupMarkup(5, u(" N ◈◈ 0")),
              u("<menuadd5><yn>Y</yn><nooption> N </nooption><field></field><mincount> 0</mincount></menuadd5>"));
    // Only blanks are trimmed off an option; "&" and tabs stay for the body's escaping.
    EXPECT_EQ(OptionGroupMarkup(2, u("N◈추가◈0◈  치즈&계란\t ◈ 1500 ")),
              u("<menuadd2><yn>Y</yn><nooption>N</nooption><field>추가</field><mincount>0</mincount>"
                "<subtitle>치즈&계란\t</subtitle><subprice>1500</subprice></menuadd2>"));
}

TEST(OptionGroupMarkupTest, ShortGroupsAndOptionsWithoutPriceHaveNone) {
    for (const char* text : {"Y", "Y◈사이즈", "Y◈사이즈◈1◈소", "Y◈사이즈◈1◈소◈0◈대", "◈"})
        EXPECT_EQ(OptionGroupMarkup(1, u(text)), std::nullopt) << text;
}

// A save sends an option element back as the server wrote it wherever the group text still
// holds its swapped form at its place; an element staff changed goes as it stands.
TEST(OptionGroupMarkupTest, UnchangedElementsGoBackAsTheServerWroteThem) {
    const QStringList written{u("Y"), u("세트◈구성"), u("1"), u("순대◈간"), u("1000"), u("튀김"), u("500")};
    struct Case {
        const char* groupText;
        const char* markup;
    };
    const Case cases[] = {
        {"Y◈세트◇구성◈1◈순대◇간◈1000◈튀김◈500",
         "<menuadd1><yn>Y</yn><nooption>Y</nooption><field>세트◈구성</field><mincount>1</mincount>"
         "<subtitle>순대◈간</subtitle><subprice>1000</subprice><subtitle>튀김</subtitle><subprice>500</subprice></menuadd1>"},
        // A price changed, an option renamed and one added: the rest stays the server's.
        {"Y◈세트◇구성◈1◈순대◇간◈1500◈김말이◈500◈떡◇꼬치◈0",
         "<menuadd1><yn>Y</yn><nooption>Y</nooption><field>세트◈구성</field><mincount>1</mincount>"
         "<subtitle>순대◈간</subtitle><subprice>1500</subprice><subtitle>김말이</subtitle><subprice>500</subprice>"
         "<subtitle>떡◇꼬치</subtitle><subprice>0</subprice></menuadd1>"},
        // The first option removed: what moved into its place is not the server's element there.
        {"Y◈세트◇구성◈1◈튀김◈500",
         "<menuadd1><yn>Y</yn><nooption>Y</nooption><field>세트◈구성</field><mincount>1</mincount>"
         "<subtitle>튀김</subtitle><subprice>500</subprice></menuadd1>"},
        {"", "<menuadd1>없어</menuadd1>"},
    };
    for (const Case& c : cases) EXPECT_EQ(OptionGroupMarkupAsWritten(1, u(c.groupText), written), u(c.markup)) << c.groupText;
    // Nothing written (no swap changed the group): the text as it stands.
    EXPECT_EQ(OptionGroupMarkupAsWritten(2, u("N◈a◇b◈0"), {}), OptionGroupMarkup(2, u("N◈a◇b◈0")));
    EXPECT_EQ(OptionGroupMarkupAsWritten(2, u("N◈a"), written), std::nullopt);
}

}  // namespace option_group_markup_test
