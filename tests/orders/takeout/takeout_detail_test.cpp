/*
 * Checks the functions that turn an order's detail reply into what the detail window shows,
 * without a window or a server. A reply is one text of key[value]key fields. The state word is cut
 * out of it first, and that word then picks the panel and the groups of controls. Payment, place,
 * phone, persons and remaining time are each worked out by a function of their own, and the tests
 * pin down what missing or unlisted values fall back to.
 */
#include "orders/takeout/takeout_detail.h"

#include <gtest/gtest.h>

namespace takeout_detail_test {

// One fixture reply per state word, one of them with the badge field before the state.
TEST(TakeoutDetailReply, StateWordAndPanelOfEachState) {
    // The key YN is also the tail of TOWhereYN. In the second row a bare search for "YN[" would
    // stop at the badge and return 매장 instead of 접수, and the row holding just the badge must give
    // no state at all. An empty state word goes with panel -1 and every group off.
    const struct {
        const char* reply;
        const char* state;
        int panel;
        bool messageAndPickup, payment, menuEdit, finished;
    } cases[] = {
        {"성공 mnums[7]mnums YN[대기]YN where[포장]where", "대기", 0, true, true, true, false},
        {"성공 TOWhereYNs[Y]TOWhereYNs TOWhereYN[매장]TOWhereYN YN[접수]YN where[매장]where", "접수", 1, true, true, true, false},
        {"성공 YN[준비]YN ", "준비", 1, true, true, false, false},
        {"성공 YN[픽업]YN ", "픽업", 1, true, true, false, false},
        {"성공 YN[거절]YN ", "거절", 2, false, false, false, false},
        {"성공 YN[noshow]YN ", "noshow", 2, false, false, false, false},
        {"성공 YN[취소]YN ", "취소", 2, false, false, false, false},
        {"성공 YN[완료]YN ", "완료", 1, false, false, false, true},
        {"YN[접수]YN", "접수", 1, true, true, true, false},
        {"성공 TOWhereYN[매장]TOWhereYN", "", -1, false, false, false, false},
        {"", "", -1, false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString reply = QString::fromUtf8(c.reply);
        EXPECT_EQ(TakeoutDetailState(reply), QString::fromUtf8(c.state)) << c.reply;
        // The false is the development switch. It is off for the whole table, which is why the 완료
        // row expects no payment.
        const TakeoutStatePanel p = TakeoutStatePanelOf(TakeoutDetailState(reply), false);
        EXPECT_EQ(p.panel, c.panel) << c.reply;
        EXPECT_EQ(p.messageAndPickup, c.messageAndPickup) << c.reply;
        EXPECT_EQ(p.payment, c.payment) << c.reply;
        EXPECT_EQ(p.menuEdit, c.menuEdit) << c.reply;
        EXPECT_EQ(p.finished, c.finished) << c.reply;
    }
    // A finished order keeps its payment completion only with the development switch.
    EXPECT_TRUE(TakeoutStatePanelOf(QStringLiteral("완료"), true).payment);
}

TEST(TakeoutDetailReply, PhonePaymentPlaceAndRemainingTime) {
    // An empty middle part marks a slip number rather than a phone: "010--0123" is shown as "0123"
    // under 전표번호, while a full number keeps its hyphens.
    const TakeoutPhoneRow slip = TakeoutPhoneRowOf(QStringLiteral("010--0123"));
    EXPECT_EQ(slip.caption, QStringLiteral("0123"));
    EXPECT_EQ(slip.heading, QStringLiteral("전표번호"));
    const TakeoutPhoneRow phone = TakeoutPhoneRowOf(QStringLiteral("010-1234-5678"));
    EXPECT_EQ(phone.caption, QStringLiteral("010-1234-5678"));
    EXPECT_EQ(phone.heading, QStringLiteral("전화번호"));

    // Codes 3 and 4 lock the payment choice, and devA lifts the lock for 4 without changing its
    // index. Codes outside the list fall back to index 0 without a lock, and "1.0" is among them,
    // so it is not read as 1.
    const struct {
        const char* pay;
        bool devA;
        int index;
        bool locks;
    } pays[] = {{"0", false, 0, false}, {"2", false, 2, false}, {"3", false, 3, true}, {"4", false, 4, true},
                {"4", true, 4, false},  {"5", false, 0, false}, {"", false, 0, false},  {"1.0", false, 0, false}};
    for (const auto& p : pays) {
        const TakeoutPayment got = TakeoutPaymentOf(QString::fromUtf8(p.pay), p.devA);
        EXPECT_EQ(got.index, p.index) << p.pay;
        EXPECT_EQ(got.locks, p.locks) << p.pay;
    }
    // The index is a position in this list, so its order must stay in step with the payment codes.
    EXPECT_EQ(TakeoutDetailPaymentItems().at(4), QStringLiteral("계좌이체"));

    const TakeoutPlace drive = TakeoutPlaceOf(QStringLiteral("드라이브쓰루"));
    // The caption keeps the full word, while word holds the shortened form 드쓰.
    EXPECT_EQ(drive.index, 2);
    EXPECT_EQ(drive.caption, QStringLiteral("드라이브쓰루"));
    EXPECT_EQ(drive.word, QStringLiteral("드쓰"));
    // An eat-in order reads alike in the detail's word and in the lists' word.
    for (const QString& eatIn : {QStringLiteral("매장"), QStringLiteral("매장식사")}) {
        const TakeoutPlace place = TakeoutPlaceOf(eatIn);
        EXPECT_EQ(place.index, 1);
        EXPECT_EQ(place.caption, QStringLiteral("매장"));
        EXPECT_EQ(place.word, QStringLiteral("매장"));
    }
    // Words are matched exactly: one trailing space already makes the place unknown, index -1.
    EXPECT_EQ(TakeoutPlaceOf(QStringLiteral("매장식사 ")).index, -1);
    EXPECT_TRUE(TakeoutPlaceOf(QString()).word.isEmpty());
    // The way back from an index gives the longer word: 1 becomes 매장식사, although the place for
    // either eat-in word reads 매장.
    EXPECT_EQ(TakeoutPlaceWord(1), QStringLiteral("매장식사"));
    EXPECT_EQ(TakeoutPlaceWord(2), QStringLiteral("드라이브쓰루"));
    EXPECT_TRUE(TakeoutPlaceWord(-1).isEmpty());

    // The arrival note needs TODTGet to be Y; N and a missing field read the same. Without
    // timeeffect the result is an empty optional, not an empty text.
    EXPECT_EQ(TakeoutRemainingTime(QStringLiteral("timeeffect[15]timeeffect TODTGet[Y]TODTGet")), QStringLiteral("15분전 (도착)"));
    EXPECT_EQ(TakeoutRemainingTime(QStringLiteral("timeeffect[15]timeeffect TODTGet[N]TODTGet")), QStringLiteral("15분전"));
    EXPECT_EQ(TakeoutRemainingTime(QStringLiteral("timeeffect[15]timeeffect")), QStringLiteral("15분전"));
    EXPECT_FALSE(TakeoutRemainingTime(QStringLiteral("YN[대기]YN")).has_value());
}

TEST(TakeoutDetailReply, PersonsOfEachType) {
    // The type argument picks the frame, and an empty one counts as 0. Counts absent from the
    // value are written as 0, so type 1 with an empty value still gives a full sentence.
    const struct {
        const char* type;
        const char* value;
        int frame;
        const char* text;
    } cases[] = {
        {"2", "<persontype>2</persontype><big>4</big><small>1</small>", 2, "대 : 4명, 소: 1명"},
        {"1", "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>", 1, "남 : 2명, 여: 1명"},
        {"0", "<persontype>0</persontype><totalcount>5</totalcount>", 0, "총 5명"},
        {"", "", 0, "총 0명"},
        {"1", "", 1, "남 : 0명, 여: 0명"},
    };
    for (const auto& c : cases) {
        const TakeoutPersonsView v = TakeoutPersonsViewOf(QString::fromUtf8(c.type), QString::fromUtf8(c.value));
        EXPECT_EQ(v.frame, c.frame) << c.value;
        EXPECT_EQ(v.text, QString::fromUtf8(c.text)) << c.value;
    }
    // The boxes carry the bare numbers, without the wording of the text.
    const TakeoutPersonsView adults = TakeoutPersonsViewOf(QStringLiteral("2"), QString::fromUtf8(cases[0].value));
    EXPECT_EQ(adults.boxes.adults, QStringLiteral("4"));
    EXPECT_EQ(adults.boxes.children, QStringLiteral("1"));
}

TEST(TakeoutDetailReply, FinishedHandOffQuestionNamesAnotherDay) {
    // The day is handed in, so the result does not depend on the clock. An order finished on that
    // day goes to the order screen with no date in the question; one from another day is named by
    // its date and goes to the payment check screen.
    const QDate today(2026, 12, 13);
    EXPECT_EQ(TakeoutFinishedHandOffQuestion(QStringLiteral("2026-12-13"), today),
              QStringLiteral("포장완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?"));
    EXPECT_EQ(TakeoutFinishedHandOffQuestion(QStringLiteral("2026-12-10"), today),
              QStringLiteral("2026-12-10에 포장완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?"));
}

}  // namespace takeout_detail_test
