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

}  // namespace option_group_markup_test
