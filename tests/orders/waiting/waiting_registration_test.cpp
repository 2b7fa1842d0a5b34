/*
 * Turns the persons, phone and menu of a waiting entry into request bodies and reads the server's
 * answer back, checking each step against fixed text. Person boxes go in as typed strings and come
 * out as a tagged count, which the body builders then place among the other fields. Both builders
 * get the login from the global g_Shell and not from an argument, so the body tests must set it
 * first. Bodies are compared whole, which makes the order of the fields part of what is checked.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "orders/entry/member_requests.h"
#include "orders/waiting/waiting_registration.h"
#include "state/program_state.h"

#include <gtest/gtest.h>

namespace waiting_registration_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// The arguments follow the order of PersonBoxes, so ("0", "2", "1", "0", "0") means two men and
// one woman.
PersonBoxes boxesOf(const char* total, const char* men, const char* women, const char* adults, const char* children) {
    return PersonBoxes{u(total), u(men), u(women), u(adults), u(children)};
}

// The type picks the boxes that count, and the rest are ignored: type 1 with a total box of 9 and
// two men gives 2, not 9 or 11. A type outside 0 to 2 gives empty text and a total of 0.
TEST(WaitingRegistration, PersonsOfEachTypeAndTheirTotal) {
    const struct {
        qint32 type;
        PersonBoxes boxes;
        const char* text;
        double total;
    } cases[] = {
        {0, boxesOf("3", "0", "0", "0", "0"), "<persontype>0</persontype><totalcount>3</totalcount>", 3},
        {1, boxesOf("9", "2", "0", "0", "0"), "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>0</sexfemale>", 2},
        {2, boxesOf("0", "0", "0", "2", "1"), "<persontype>2</persontype><big>2</big><small>1</small>", 3},
        {0, boxesOf("0", "4", "4", "4", "4"), "<persontype>0</persontype><totalcount>0</totalcount>", 0},
        {5, boxesOf("3", "3", "3", "3", "3"), "", 0},
        {-1, boxesOf("3", "3", "3", "3", "3"), "", 0},
    };
    for (const auto& c : cases) {
        const WaitingPersons p = WaitingPersonsOf(c.type, c.boxes);
        EXPECT_EQ(p.value.text(), u(c.text)) << c.type;
        EXPECT_DOUBLE_EQ(p.total, c.total) << c.type;
    }
}

// The phone loses its dashes on the way into the body. The expected menu text is built with the
// same two functions, so this pins where the field stands and not how it is encoded.
TEST(WaitingRegistration, BodyInTheServersOrder) {
    g_Shell.g_LoginID = u("sample");
    g_Shell.g_LoginPW = u("pw");
    const QString selection = u("김치찌개◈1◈2◈8000◈16000◈◈맵기◈곱빼기◈1000");
    WaitingRegistration e;
    e.persons = WaitingPersonsOf(1, boxesOf("0", "2", "1", "0", "0")).value;
    e.phone = u("010-1234-5678");
    e.selection = selection;
    e.together = false;
    EXPECT_EQ(WaitingRegistrationBody(e).text(),
              u("ID=sample&PassWord=pw&personcount=<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>"
                "&phone=01012345678&menu=") +
                  NuvEncodeAA(XML_Order(selection)) + u("&table=N"));
    // An empty selection or person count keeps its key with nothing after the equals sign; the
    // field is not dropped.
    e.selection.clear();
    e.together = true;
    e.persons = PersonCount();
    EXPECT_EQ(WaitingRegistrationBody(e).text(), u("ID=sample&PassWord=pw&personcount=&phone=01012345678&menu=&table=Y"));
}

// Success is looked for before the word for "already", so a reply with both is Accepted. A text
// counts only with status 200: the same success text with status 500 is Unknown, while an empty
// reply with status 0 is Failed.
TEST(WaitingRegistration, RepliesAndTheirOutcome) {
    using R = WaitingRegistrationResult;
    const struct {
        const char* text;
        int status;
        R result;
    } cases[] = {
        {"성공", 200, R::Accepted},      {"이미 성공", 200, R::Accepted}, {"이미 등록된 번호", 200, R::AlreadyWaiting},
        {"실패", 200, R::Failed},        {"", 200, R::Unknown},         {"", 0, R::Failed},
        {"성공", 500, R::Unknown},       {"이미", 500, R::Unknown},     {"<b>Warning</b>", 200, R::Unknown},
    };
    for (const auto& c : cases) {
        ServerReply reply;
        reply.text = u(c.text);
        reply.status = c.status;
        EXPECT_EQ(ReadWaitingRegistrationReply(reply), c.result) << c.text << c.status;
    }
}

// The rule remembers numbers by their digits, so one number written with and without dashes is
// taken once.
TEST(WaitingRegistration, AssociateRegistrationOncePerNumber) {
    // One opening of the window: presses of the register command with a phone.
    AssociateMemberRule rule;
    EXPECT_TRUE(rule.takeRegistration(u("010-9999-0000")));
    EXPECT_FALSE(rule.takeRegistration(u("010-9999-0000")));
    EXPECT_FALSE(rule.takeRegistration(u("01099990000")));  // the same number without dashes
    EXPECT_TRUE(rule.takeRegistration(u("010-8888-0000")));
    // With no digits left there is nothing to register, so these are refused even on first sight.
    EXPECT_FALSE(rule.takeRegistration(QString()));
    EXPECT_FALSE(rule.takeRegistration(u("--")));
}

// Here the type is text and numbers are normalised: "007" becomes 7 and "1,500" becomes 1500. An
// unknown or empty type gives empty text.
TEST(WaitingEdit, PersonsAsTheNumbersTheBoxesHold) {
    const struct {
        const char* type;
        PersonBoxes boxes;
        const char* text;
    } cases[] = {
        {"1", boxesOf("0", "2", "0", "0", "0"), "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>0</sexfemale>"},
        {"0", boxesOf("007", "0", "0", "0", "0"), "<persontype>0</persontype><totalcount>7</totalcount>"},
        {"2", boxesOf("0", "0", "0", "12", "1,500"), "<persontype>2</persontype><big>12</big><small>1500</small>"},
        // Texts that break the rule for typed numbers (the dialog refuses them before) count 0.
        {"0", boxesOf("3명", "0", "0", "0", "0"), "<persontype>0</persontype><totalcount>0</totalcount>"},
        {"2", boxesOf("0", "0", "0", "2.5", "-1"), "<persontype>2</persontype><big>0</big><small>0</small>"},
        {"", boxesOf("3", "3", "3", "3", "3"), ""},
        {"3", boxesOf("3", "3", "3", "3", "3"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WaitingEditPersons(u(c.type), c.boxes), u(c.text)) << c.type << c.text;
}

// An edit names its entry by waitnum and sends no phone.
TEST(WaitingEdit, BodyInTheServersOrder) {
    g_Shell.g_LoginID = u("sample");
    g_Shell.g_LoginPW = u("pw");
    WaitingEdit e;
    e.entry = 57;
    e.persons = u("<persontype>0</persontype><totalcount>4</totalcount>");
    e.selection = u("공기밥◈1◈1◈1000◈1000");
    e.together = true;
    EXPECT_EQ(WaitingEditBody(e).text(), u("ID=sample&PassWord=pw&waitnum=57&personcount=<persontype>0</persontype>"
                                           "<totalcount>4</totalcount>&menu=") +
                                             NuvEncodeAA(XML_Order(e.selection)) + u("&table=Y"));
    e.selection.clear();
    e.together = false;
    e.persons.clear();
    EXPECT_EQ(WaitingEditBody(e).text(), u("ID=sample&PassWord=pw&waitnum=57&personcount=&menu=&table=N"));
}

}  // namespace waiting_registration_test
