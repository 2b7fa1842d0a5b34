/*
 * Pins the helpers that measure, cut, pad and wrap text by its cp949 byte length, format phone
 * numbers, and turn loosely typed values into numbers and booleans. The longer tests walk a table
 * of inputs and expected results and print the input on failure, so a failing row names itself.
 * The width tests lean on LenMbcs, which is itself checked against the real conversion, to measure
 * what padding and wrapping return. The tests share no state, so their order does not matter.
 */
#include "common/cp949.h"
#include "common/text_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace text_utils_test {

// Decodes a UTF-8 literal, so that widths are those of the text and not of the source bytes: "가"
// takes three bytes in UTF-8 but counts as two in cp949.
QString U(const char* s) { return QString::fromUtf8(s); }

TEST(ByteWidth, CountsRealCp949Bytes) {
    EXPECT_EQ(LenMbcs(U("가A")), 3);
    EXPECT_EQ(LenMbcs(U("■▶★")), 6);
    EXPECT_EQ(LenMbcs(QString()), 0);
    // Beyond cp949: goes out as one "?".
    EXPECT_EQ(LenMbcs(U("a😀b")), 3);
    // The emoji is two UTF-16 units in a QString but one character, so it must give one "?" and
    // not two: 1 + 1 + 1 = 3 bytes.
    EXPECT_EQ(ToCp949(U("a😀b")), QByteArray("a?b"));
}

TEST(ByteWidth, AgreesWithTheConverterAcrossTheCharacterSet) {
    QString sample;
    // The two loops leave out the surrogates 0xD800 to 0xDFFF, which are no characters when they
    // stand alone.
    for (char16_t c = 0x20; c < 0xD800; c += 7) sample.append(QChar(c));
    for (char16_t c = 0xE000; c < 0xFFFE; c += 7) sample.append(QChar(c));
    // The stride of 7 steps over each of these signs, so they are added by hand: "®" is 0xAE, 142
    // past 0x20, and 142 is not a multiple of 7.
    sample += U("®×·°™€￦");
    EXPECT_EQ(LenMbcs(sample), Cp949Length(sample));
    EXPECT_EQ(LenMbcs(sample), ToCp949(sample).size());
}

TEST(ByteWidth, CutNeverSplitsATwoByteCharacter) {
    struct Case { const char* text; int width; const char* cut; };
    // A character that would straddle the limit is dropped whole, so a cut may come out one byte
    // short: "가나다" at 5 keeps two characters, 4 bytes, as the third would need bytes 5 and 6. A
    // negative width cuts to nothing, and an emoji uses one byte of the width.
    const Case cases[] = {
        {"가나다", 5, "가나"},   {"가나다", 6, "가나다"}, {"가나다", 0, ""},      {"abc", -3, ""},
        {"ab가", 3, "ab"},       {"ab가", 4, "ab가"},     {"abc", 10, "abc"},     {"a😀b😀", 3, "a😀b"},
        {"가a나", 2, "가"},      {"a가", 2, "a"},         {"", 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutMbcs(U(c.text), c.width), U(c.cut)) << c.text << " / " << c.width;
        // Both functions are held to the same rows, so a change in how one of them cuts shows up
        // here unless the other follows.
        EXPECT_EQ(LeftMbcs(U(c.text), c.width), U(c.cut)) << c.text << " / " << c.width;
    }
}

TEST(ByteWidth, PaddedColumnsAreExactlyTheWidth) {
    // Text too wide is cut first and then padded: 6 bytes into 5 leaves 4, and one blank fills the
    // half character that did not fit.
    EXPECT_EQ(PadRightB(U("가나다"), 5), U("가나 "));
    EXPECT_EQ(PadLeftB(U("가나다"), 5), U(" 가나"));
    EXPECT_EQ(PadRightB(U("콜라"), 9), U("콜라     "));
    EXPECT_EQ(PadLeftB(U("1,500"), 8), U("   1,500"));
    EXPECT_EQ(PadRightB(U("abc"), 0), QString());
    // The text is 17 bytes, so every width here forces a cut. At 8 the cut keeps "아이스 ", 7 bytes,
    // and a blank has to make up the eighth; without that filler, columns would shift.
    for (int w = 0; w <= 12; ++w) {
        EXPECT_EQ(LenMbcs(PadRightB(U("아이스 아메리카노"), w)), w);
        EXPECT_EQ(LenMbcs(PadLeftB(U("아이스 아메리카노"), w)), w);
        EXPECT_EQ(LenMbcs(CenterB(U("아이스 아메리카노"), w)), w);
    }
}

TEST(ByteWidth, CenterSplitsOddSpareHalfToEven) {
    // spare bytes → blanks before (the rest goes after)
    const int before[] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6};
    const QString text = U("가나다A");  // 7 bytes
    // The spare count indexes the table. Half of 3 is 1.5 and rounds to 2 blanks before, 1 after;
    // half of 5 is 2.5 and also rounds to 2, leaving 3 after.
    for (int spare = 0; spare <= 11; ++spare) {
        const QString out = CenterB(text, 7 + spare);
        EXPECT_EQ(out, QString(before[spare], u' ') + text + QString(spare - before[spare], u' ')) << spare;
    }
    // With no room to spare the text is cut to 4 bytes, and the one blank left over goes after it,
    // since half of 1 rounds to 0.
    EXPECT_EQ(CenterB(U("가나다"), 5), U("가나 "));
}

TEST(Wrap, SplitsAtTheByteWidth) {
    const QString a41(41, u'a');
    struct Case { QString text; int width; QStringList lines; };
    // An empty text gives no lines at all, not one empty line. After 41 letters one byte is free,
    // so "가" moves whole to the next line. CR and LF count as a byte each and stay in the line,
    // which is why "ab\r\n" fills a width of 4.
    const Case cases[] = {
        {QString(), 42, {}},
        {QString(50, u'a'), 42, {QString(42, u'a'), QString(8, u'a')}},
        {QString(42, u'a'), 42, {QString(42, u'a')}},
        {a41 + U("가b"), 42, {a41, U("가b")}},
        {QString(22, QChar(0xAC00)), 42, {QString(21, QChar(0xAC00)), QString(1, QChar(0xAC00))}},
        // "®" is written as "(R)" and wraps as its three characters.
        {QString(40, u'a') + U("®x"), 42, {QString(40, u'a') + U("(R"), U(")x")}},
        // A short text is one line as it stands.
        {U("가나"), 4, {U("가나")}},
        {U("가나다"), 4, {U("가나"), U("다")}},
        {U("a가나"), 4, {U("a가"), U("나")}},
        {U("ab\r\ncd"), 4, {U("ab\r\n"), U("cd")}},
        {U("a😀b😀cd"), 4, {U("a😀b😀"), U("cd")}},
    };
    for (const Case& c : cases) {
        const QStringList lines = WrapMbcs(c.text, c.width);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        for (const QString& l : lines) EXPECT_LE(LenMbcs(l), c.width) << l.toStdString();
    }
}

// Widths below 2 act as 2, the room one Hangul character needs; at less, no such character would
// ever fit. Lines may therefore be wider than the width asked for.
TEST(Wrap, TooNarrowWidthStillMakesProgress) {
    EXPECT_EQ(WrapMbcs(U("가나"), 1), (QStringList{U("가"), U("나")}));
    EXPECT_EQ(WrapMbcs(U("abc"), 0), (QStringList{U("ab"), U("c")}));
}

TEST(Phone, FormatsAndMasks) {
    struct Case { const char* number; const char* plain; const char* masked; };
    // The last four digits form the last group. After "02" the middle takes all the rest;
    // otherwise the middle holds at most four and the lead grows, as in 01012-3456-7890. Masking
    // stars the second and third digits of a four-digit middle, and a middle of three or five
    // stays as it is. Blanks around the number are dropped, but one between digits makes the
    // result empty.
    const Case cases[] = {
        {"0212345678", "02-1234-5678", "02-1**4-5678"},
        {"021234567", "02-123-4567", "02-123-4567"},
        {"02123456789", "02-12345-6789", "02-12345-6789"},
        {"01012345678", "010-1234-5678", "010-1**4-5678"},
        {"010-1234-5678", "010-1234-5678", "010-1**4-5678"},
        {" 031)123-4567 ", "031-123-4567", "031-123-4567"},
        {"0311234567", "031-123-4567", "031-123-4567"},
        {"050712345678", "0507-1234-5678", "0507-1**4-5678"},
        {"0507-1234-5678", "0507-1234-5678", "0507-1**4-5678"},
        {"0101234567890", "01012-3456-7890", "01012-3**6-7890"},
        {"01012345678\r\n", "010-1234-5678", "010-1**4-5678"},
        {"\t050712345678\r\n", "0507-1234-5678", "0507-1**4-5678"},
        {"12345678", "", ""},
        {"010 1234 5678", "", ""},
        {"010123456a", "", ""},
        {"031123456", "", ""},
        {"02abcdefg", "02-abc-defg", "02-abc-defg"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPhone(U(c.number), false), U(c.plain)) << c.number;
        EXPECT_EQ(FormatPhone(U(c.number), true), U(c.masked)) << c.number;
    }
    EXPECT_EQ(SplitPhone(U("01012345678")), (PhoneParts{U("010"), U("1234"), U("5678")}));
    EXPECT_EQ(SplitPhone(U("050712345678")), (PhoneParts{U("0507"), U("1234"), U("5678")}));
    // Text that is no phone number gives three empty parts, so callers can compare with a default
    // PhoneParts.
    EXPECT_EQ(SplitPhone(U("1234")), PhoneParts{});
}

// Staff dial what is shown: a number of any length that is a telephone number at all shows
// every digit it gave, in its order.
TEST(Phone, EveryDigitKeptWhateverTheLength) {
    for (const char* lead : {"02", "010", "0507"}) {
        for (int size = 9; size <= 16; ++size) {
            QString digits = U(lead);
            // Running digits make a lost or swapped one visible: "010" at size 12 becomes
            // 010123456789.
            for (int d = 1; digits.size() < size; ++d) digits += QChar(u'0' + d % 10);
            // These dashes ignore the lead, so 0212345678 comes in as 021-2345-678. The formatter
            // has to drop them and place its own.
            const QString dashed = digits.left(3) + u'-' + digits.mid(3, 4) + u'-' + digits.mid(7);
            for (const QString& number : {digits, dashed}) {
                const QString shown = FormatPhone(number, false);
                // Nine digits without 02 are no telephone number, as before.
                if (size == 9 && !digits.startsWith(u"02")) {
                    EXPECT_EQ(shown, QString()) << number.toStdString();
                    continue;
                }
                EXPECT_EQ(QString(shown).remove(u'-'), digits) << number.toStdString();
                EXPECT_EQ(shown.count(u'-'), 2) << number.toStdString();
            }
        }
    }
}

TEST(Conversion, PlainDigits) {
    // `most` limits the digits and `skip` names one character to pass over, 0 for none. Ten digits
    // under a limit of nine are refused, not shortened. Signs, blanks and full-width digits are
    // refused too, and so is a text with nothing left after skipping.
    const struct {
        const char* text;
        int most;
        char16_t skip;
        std::optional<qint64> value;
    } cases[] = {
        {"0012", 9, 0, 12},
        {"1,234,567", 9, u',', 1234567},
        {"1,234", 9, 0, std::nullopt},
        {"999999999", 9, 0, 999999999},
        {"9,999,999,999", 9, u',', std::nullopt},
        {"2147483648", 10, 0, 2147483648LL},
        {"", 9, 0, std::nullopt},
        {",", 9, u',', std::nullopt},
        {" 12", 9, 0, std::nullopt},
        {"-5", 9, 0, std::nullopt},
        {"１２", 9, 0, std::nullopt},
        {"999999999999999999", 18, 0, 999999999999999999LL},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainDigits(U(c.text), c.most, c.skip), c.value) << c.text;
}

TEST(Conversion, NumbersFromTexts) {
    struct Case { QVariant value; qint32 number; double dbl; };
    // ToNumber rounds halves to even, so 2.5 gives 2 and 3.5 gives 4, and returns 0 for what does
    // not fit 32 bits. ToDbl differs on a leading blank, which makes it give 0. True is -1 in
    // both, and neither reads an exponent: "1e5" is 1.
    const Case cases[] = {
        {U("TRUE"), -1, -1},
        {U("false"), 0, 0},
        {U("1,000"), 1000, 1000},
        {U(" 12"), 12, 0},
        {U("12 "), 12, 12},
        {U("12개"), 12, 12},
        {U("-5"), -5, -5},
        {U("2.5"), 2, 2.5},
        {U("3.5"), 4, 3.5},
        {U("-2.5"), -2, -2.5},
        {U("1.2.3"), 1, 1.2},
        {U("1-2"), 1, 1},
        {U("+-5"), 0, 0},
        {U("₩1,000"), 0, 0},
        {U(".5"), 0, 0.5},
        {U("-"), 0, 0},
        {U("3000000000"), 0, 3000000000.0},
        {U("2147483647"), 2147483647, 2147483647.0},
        {U("-2147483648"), std::numeric_limits<qint32>::min(), -2147483648.0},
        {U("1e5"), 1, 1},
        {U(""), 0, 0},
        {QString(), 0, 0},
        {QVariant(), 0, 0},
        {QVariant(true), -1, -1},
        {QVariant(7), 7, 7},
        {QVariant(6.5), 6, 6.5},
        {QVariant(1e20), 0, 1e20},
        {QVariant(QVariantList{1, 2}), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToNumber(c.value), c.number) << c.value.toString().toStdString();
        EXPECT_DOUBLE_EQ(ToDbl(c.value), c.dbl) << c.value.toString().toStdString();
    }
}

TEST(Conversion, LeadingNumberOfATypedText) {
    // Unlike ToDbl, this reader skips blanks and takes an exponent written with e or D, but stops
    // at a comma: "1,500" is 1. An exponent without digits is ignored, and an overflow gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"3명", 3},     {"1 000", 1000}, {"1e3", 1000}, {"1D2", 100},  {"-2.5", -2.5}, {"1,500", 1},
                 {"abc", 0},     {"", 0},         {" - 4", -4},  {"1.2.3", 1.2}, {".5", 0.5},   {"2e", 2},
                 {"2e-1x", 0.2}, {"+", 0},        {"1e999", 0},  {"15,000", 15}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Conversion, ATypedNumberKeepsTheOneRuleOrIsRefused) {
    // The default rule takes whole numbers from 0 to 2147483647, without a sign.
    const TypedNumberRule whole;
    // Lowest value, highest value and most decimals: 0.25 passes, while 2.555 has one decimal too
    // many and 101 is above the top.
    const TypedNumberRule rate{0, 100, 2};
    const TypedNumberRule oneToTen{1, 10, 0};
    const struct {
        const char* text;
        // Rows refer to the rules above instead of copying them, so the rules must be declared
        // before the table and outlive it.
        const TypedNumberRule& rule;
        std::optional<double> value;  // nullopt: refused
    } cases[] = {
        {"3000", whole, 3000},       {"3,000", whole, 3000},     {" 12 ", whole, 12},         {"1,234,567", whole, 1234567},
        {"0", whole, 0},             {"2147483647", whole, 2147483647.0},
        {"3OOO", whole, {}},         {"-5", whole, {}},          {"+5", whole, {}},           {"1e3", whole, {}},
        {"", whole, {}},             {"  ", whole, {}},          {"１２", whole, {}},         {"99999999999", whole, {}},
        {"2147483648", whole, {}},   {"1,2,3", whole, {}},       {"30,00", whole, {}},        {"1,2345", whole, {}},
        {",300", whole, {}},         {"1234,567", whole, {}},    {"12.5", whole, {}},         {"3원", whole, {}},
        {"1 000", whole, {}},        {"2.5", rate, 2.5},         {"10", rate, 10},            {"0.25", rate, 0.25},
        {"2.555", rate, {}},         {"3.", rate, {}},           {".5", rate, {}},            {"101", rate, {}},
        {"0", oneToTen, {}},         {"10", oneToTen, 10},       {"11", oneToTen, {}},
    };
    // The whole text must be a number: "3원" is refused here, though LeadingNumber would read "3명"
    // as 3. Commas are accepted only in proper groups of three, so "30,00" fails.
    for (const auto& c : cases) EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.text), c.rule), c.value) << c.text;
    EXPECT_EQ(TypedNumberText(3000), U("3000"));
    EXPECT_EQ(TypedNumberText(2.5), U("2.5"));
    // Seven digits must come out in full, neither grouped by commas nor turned into an exponent.
    EXPECT_EQ(TypedNumberText(1234567), U("1234567"));
    EXPECT_EQ(TypedNumberText(0.1), U("0.1"));
}

TEST(Conversion, Booleans) {
    // Any number other than zero counts as true, even 0.5, which would be lost if it were rounded
    // first.
    const QVariant yes[] = {U("Y"), U("yes"), U("True"), U("t"), U("1"), U("2"), U("-1"), U("5개"), QVariant(true),
                            QVariant(1), QVariant(2), QVariant(-1), QVariant(0.5)};
    const QVariant no[] = {U("N"), U("False"), U("0"), U(""), U(" 5"), U("abc"), QVariant(false), QVariant(0),
                           QVariant(), QVariant(QVariantList{})};
    for (const QVariant& v : yes) EXPECT_TRUE(ToBool(v)) << v.toString().toStdString();
    for (const QVariant& v : no) EXPECT_FALSE(ToBool(v)) << v.toString().toStdString();
}

TEST(Conversion, NullToZeroAndNumericTest) {
    EXPECT_EQ(NullToZero(QVariant()), 0);
    EXPECT_EQ(NullToZero(U("abc")), 0);
    EXPECT_EQ(NullToZero(U("")), 0);
    EXPECT_EQ(NullToZero(U("0")), 0);
    // Blanks on both sides are ignored here, whereas ToDbl gives 0 for a text that starts with
    // one.
    EXPECT_EQ(NullToZero(U(" 12.5 ")), 12.5);
    EXPECT_EQ(NullToZero(U("1,000")), 1000);
    EXPECT_EQ(NullToZero(QVariant(42)), 42);
    EXPECT_EQ(NullToZero(QVariant(true)), -1);

    struct Case { QVariant value; bool numeric; };
    // A null QString counts as empty text and passes, but a QVariant holding no value does not.
    const Case cases[] = {
        {U(""), true},       {QString(), true},  {U("0"), true},     {U("-12.5"), true}, {U(" 7 "), true},
        {U("1,000"), true},  {U("1e3"), true},   {U("01012345678"), true}, {U("abc"), false}, {U("1a"), false},
        {U("1 2"), false},   {U("-"), false},    {U("."), false},    {U("e5"), false},   {U(","), false},
        {QVariant(5), true}, {QVariant(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumericOrEmpty(c.value), c.numeric) << c.value.toString().toStdString();
}

TEST(SmallTexts, PadZeroAndSplitCount) {
    EXPECT_EQ(PadZero(U("7"), 3), U("007"));
    // The width is a minimum: longer text is never cut.
    EXPECT_EQ(PadZero(U("1234"), 3), U("1234"));
    EXPECT_EQ(PadZero(U(""), 2), U("00"));
    EXPECT_EQ(PadZero(U("5"), 0), U("5"));

    const QString reply = U("<menurzzs>a</menurzzs><menurzzs>b</menurzzs>");
    EXPECT_EQ(SplitCount(reply, U("<menurzzs>")), U("2"));
    EXPECT_EQ(SplitCount(U(""), U("<menurzzs>")), U("0"));
    EXPECT_EQ(SplitCount(U("abc"), U("x")), U("0"));
    // Matches do not overlap: "aaaa" holds "aa" at three positions but counts 2. The count comes
    // back as text.
    EXPECT_EQ(SplitCount(U("aaaa"), U("aa")), U("2"));
    EXPECT_EQ(SplitCount(U("aaa"), U("aa")), U("1"));
    EXPECT_EQ(SplitCount(U("aAa"), U("a")), U("2"));
    // An empty marker counts 0, although an empty text could be found at every position.
    EXPECT_EQ(SplitCount(U("abc"), U("")), U("0"));
}

}  // namespace text_utils_test
