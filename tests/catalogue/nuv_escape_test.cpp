/*
 * Checks NuvEncodeAA and NuvDecodeAA, first each alone and then one after the other. The two are
 * not exact inverses: several inputs share a code, and codes typed by a user are decoded too.
 */
#include "catalogue/nuv_escape.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace nuv_escape_test {

struct Case {
    const char* in;
    const char* out;
};

TEST(NuvEscape, EncodesEachCharacterToItsCode) {
    // A CR LF pair has to be matched before a single LF, or "\r\n" would leave a stray CR in front
    // of the "!줄!" code. A lone CR has no code and stays.
    const Case cases[] = {
        {"", ""},
        {"a+b&c%d\r\ne", "accdd!!b!123!cddee!!d!줄바꿈!e"},
        {"＆", "!123!"},
        {"x\ny", "x!줄!y"},
        {"\r\n\n\r", "!줄바꿈!!줄!\r"},
        // Codes typed literally are not escaped.
        {"ccdd!! ccdd! !123! ddee!!", "ccdd!! ccdd! !123! ddee!!"},
        {"<tag a=\"1\">? # 한글", "<tag a=\"1\">? # 한글"},
    };
    for (const Case& c : cases) EXPECT_EQ(NuvEncodeAA(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(NuvEscape, DecodesAllTenCodesInOrder) {
    // "ccdd!!" must be replaced before the shorter "ccdd!", otherwise it would decode to "+!".
    // Codes are case-sensitive.
    const Case cases[] = {
        {"", ""},
        {"ccdd!!", "+"},
        {"ccdd!", "+"},
        {"ccdd!!!", "+!"},
        {"플랏뚜ㅋ", "+"},
        {"!123!", "＆"},
        {"ddee!!", "%"},
        {"a!줄바꿈!b!줄!c", "a\r\nb\r\nc"},
        {"!특문1!!특문2!!특문3!", "＆+\""},
        {"CCDD!! DDEE!!", "CCDD!! DDEE!!"},
    };
    for (const Case& c : cases) EXPECT_EQ(NuvDecodeAA(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(NuvEscape, RoundTripTurnsAmpersandFullWidthAndLoneLfIntoCrLf) {
    const Case cases[] = {
        {"a+b%c\r\nd", "a+b%c\r\nd"},
        {"a&b", "a＆b"},
        {"a\nb", "a\r\nb"},
        // What a user typed as a code comes back as the character it stands for.
        {"ccdd!! ccdd! !123! ddee!!", "+ + ＆ %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NuvDecodeAA(NuvEncodeAA(QString::fromUtf8(c.in))), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace nuv_escape_test
