/*
 * Pins down how the person boxes become the tagged text a request carries, how that text is read
 * back, and when a takeout entry is refused for want of persons. The type picks the boxes that
 * count: 0 the total, 1 men and women, 2 adults and children. The text carries what was typed as
 * it stands, while total() reads numbers from it, so the two can differ. The takeout cases run
 * fillEmpty first, so an empty box goes as 0 instead of an empty tag.
 */
#include "orders/entry/person_count.h"

#include <gtest/gtest.h>

namespace person_count_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(PersonCount, BuildsEachTypeFromTheBoxesAsTyped) {
    // The order is total, men, women, adults, children. x1 does not start with a number, so type 2
    // totals 4 + 0 although its text still carries x1.
    const PersonBoxes boxes{u("3"), u("2"), u(""), u("4"), u("x1")};
    const struct {
        const char* type;
        const char* text;
        double total;
    } cases[] = {
        {"0", "<persontype>0</persontype><totalcount>3</totalcount>", 3},
        {"1", "<persontype>1</persontype><sexmale>2</sexmale><sexfemale></sexfemale>", 2},
        {"2", "<persontype>2</persontype><big>4</big><small>x1</small>", 4},
        {"3", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const PersonCount p = PersonCount::fromBoxes(u(c.type), boxes);
        EXPECT_EQ(p.text(), u(c.text)) << c.type;
        EXPECT_EQ(p.total(), c.total) << c.type;
        EXPECT_EQ(p.isEmpty(), QString(u(c.text)).isEmpty());
    }
}

TEST(PersonCount, EmptyBoxesBecomeZeroAndATotalOfZeroFails) {
    // Only empty boxes change. The men's 2 stays, so type 1 passes below with 2 + 0, while types 0
    // and 2 come to zero and fail.
    PersonBoxes boxes{u(""), u("2"), u(""), u(""), u("")};
    boxes.fillEmpty();
    EXPECT_EQ(boxes.total, u("0"));
    EXPECT_EQ(boxes.men, u("2"));
    EXPECT_EQ(boxes.women, u("0"));
    EXPECT_EQ(boxes.adults, u("0"));
    EXPECT_EQ(boxes.children, u("0"));
    const struct {
        const char* where;
        const char* yn;
        const char* type;
        bool passes;
        const char* text;
    } cases[] = {
        {"매장식사", "Y", "1", true, "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>0</sexfemale>"},
        {"매장식사", "Y", "2", false, "<persontype>2</persontype><big>0</big><small>0</small>"},
        {"매장식사", "Y", "0", false, "<persontype>0</persontype><totalcount>0</totalcount>"},
        // An unknown type shows no boxes, so every eat-in order is refused.
        {"매장식사", "Y", "7", false, ""},
        // Persons only for eat-in orders of a store that counts them.
        {"포장", "Y", "1", true, ""},
        {"드라이브쓰루", "Y", "2", true, ""},
        {"매장식사", "N", "2", true, ""},
        {"매장식사", "", "2", true, ""},
    };
    for (const auto& c : cases) {
        // An empty text comes with both outcomes: it passes where persons are not asked for and
        // fails for the unknown type 7. The text alone therefore cannot tell a refusal.
        const TakeoutPersons p = TakeoutPersonsOf(u(c.where), u(c.yn), u(c.type), boxes);
        EXPECT_EQ(p.passes, c.passes) << c.where << c.yn << c.type;
        EXPECT_EQ(p.value.text(), u(c.text)) << c.where << c.yn << c.type;
    }
}

TEST(PersonCount, TotalOfTypeZeroKeepsFractionsAndTypesOneAndTwoRound) {
    const struct {
        const char* type;
        PersonBoxes boxes;
        double total;
    } cases[] = {
        {"0", {u("0.5"), {}, {}, {}, {}}, 0.5},
        {"0", {u("2명"), {}, {}, {}, {}}, 2},
        {"0", {u("abc"), {}, {}, {}, {}}, 0},
        {"1", {{}, u("0.4"), u("0.4"), {}, {}}, 0},
        {"1", {{}, u("1,000"), u("1"), {}, {}}, 1001},
        {"2", {{}, {}, {}, u("-1"), u("1")}, 0},
    };
    // Types 1 and 2 round each box before adding: 0.4 and 0.4 give 0 + 0, where rounding their sum
    // of 0.8 would give 1. Text after the number is ignored (2명 is 2), and the comma in 1,000 is
    // skipped, so adding 1 gives 1001.
    for (const auto& c : cases) EXPECT_EQ(PersonCount::fromBoxes(u(c.type), c.boxes).total(), c.total) << c.type;
}

TEST(PersonCount, ParsesAStoredValue) {
    const PersonCount adults = PersonCount::parse(u("<persontype>2</persontype><big>4</big><small>1</small>"));
    EXPECT_EQ(adults.type(), u("2"));
    EXPECT_EQ(adults.boxesFor(u("2")).adults, u("4"));
    EXPECT_EQ(adults.boxesFor(u("2")).children, u("1"));
    EXPECT_EQ(adults.total(), 5);
    // Read under another type the counts are empty.
    EXPECT_EQ(adults.boxesFor(u("1")).men, QString());
    EXPECT_EQ(adults.boxesFor(u("0")).total, QString());

    const PersonCount empty = PersonCount::parse(QString());
    EXPECT_EQ(empty.type(), QString());
    EXPECT_EQ(empty.total(), 0);

    // A missing closing tag reads as an empty count; the first opening tag counts.
    const PersonCount broken = PersonCount::parse(u("<persontype>1</persontype><sexmale>3<sexfemale>2</sexfemale>"));
    EXPECT_EQ(broken.count(u("sexmale")), QString());
    EXPECT_EQ(broken.count(u("sexfemale")), u("2"));
    // The unclosed 3 counts as 0, which leaves the women's 2.
    EXPECT_EQ(broken.total(), 2);

    // Types 0 and 2 give their own number as the frame; an unknown or empty type gives -1, which a
    // caller must not use as an index.
    EXPECT_EQ(PersonFrameOf(u("0")), 0);
    EXPECT_EQ(PersonFrameOf(u("2")), 2);
    EXPECT_EQ(PersonFrameOf(u("3")), -1);
    EXPECT_EQ(PersonFrameOf(QString()), -1);
}

}  // namespace person_count_test
