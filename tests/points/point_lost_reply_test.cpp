// A payment whose reply is lost: staff are told the outcome is unknown, the member is looked up
// again, nothing can be paid before that look-up answered, and what it shows says whether the
// payment was settled.
#include "points/member_points_fixture.h"
#include "points/point_payment.h"
#include "support/question_hook_box.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace point_lost_reply_test {

const std::string kPaymentPath = "/program/SavingUSECouponCash.php";

class PointLostReply : public MemberPointsDialog {
protected:
    QString heldPoints() {
        std::string points;
        server.withStore([&](FakeStore& s) { points = FakeMembers::of(s).members[0].pointnumbers; });
        return QString::fromStdString(points);
    }
    QList<bool> payments() const {
        return {dialog->CMD[1]->isEnabled(), dialog->CMD[2]->isEnabled(), dialog->CMD[3]->isEnabled()};
    }
};

// Whether the payment was settled is read from the member the look-up shows afterwards against
// the look-up made just before sending: the points or the coupon moved exactly as it moves
// them. Applied with its reply lost, the commands stay off; never applied, staff are told so
// and pay again. Where something else moved the member's points meanwhile (up or down),
// applied or not, staff are told to check the points history and the commands stay off.
// Either way the member is paid at most once.
TEST_F(PointLostReply, TheMemberLookedUpAgainTellsWhetherThePaymentWasSettled) {
    struct Case {
        const char* name;
        int panel;
        int coupon;  // the Combo1 entry
        const char* points;  // used, with the code sent for them
        int status;  // of a reply lost after the payment was applied; 0: the connection closed
    };
    const Case cases[] = {
        {"cash", 1, 0, "", 0},
        {"card", 2, 0, "", 0},
        {"cash receipt", 3, 0, "", 500},
        {"cash with a coupon", 1, 1, "", 502},
        {"card with points and their code", 2, 0, "1000", 0},
    };
    const QList<bool> closed{false, false, false};
    for (const Case& c : cases)
        for (const bool applied : {true, false})
        for (const int otherMove : {0, 100, -1000}) {
            const std::string name = std::string(c.name) + (applied ? ", applied" : ", never applied") +
                                     ", moved otherwise by " + std::to_string(otherMove);
            server.withStore([](FakeStore& s) { FakeMembers::of(s) = FakeMembers(); });
            boxes.box.reset();
            open(QStringLiteral("01012345678"));
            ASSERT_TRUE(dialog->isWide()) << name;
            dialog->Combo1->setCurrentIndex(c.coupon);
            if (*c.points) {
                dialog->txt보유금액->setText(QString::fromUtf8(c.points));
                dialog->Combo1_Click();
                QTest::mouseClick(dialog->CMD[5], Qt::LeftButton);
                dialog->txt인증번호->setText(QStringLiteral("482910"));
            }
            ASSERT_TRUE(dialog->CMD[c.panel]->isEnabled()) << name;
            server.clearRequests();
            if (applied)
                server.loseReplies(kPaymentPath, 1, c.status);
            else
                server.dropUnheard(kPaymentPath, 1);

            WatchingBox box;
            QList<bool> atMessage;
            int lookupsAtMessage = -1;
            box.atBox = [&](const MsgRequest& r) {
                if (r.text != kPaymentUnknownText || !dialog) return;
                atMessage = payments();
                lookupsAtMessage = server.requestCount(kLookup);
                server.withStore([&](FakeStore& s) {
                    std::string& points = FakeMembers::of(s).members[0].pointnumbers;
                    points = std::to_string(std::stol(points) + otherMove);
                });
                // Presses while staff read the message pay nothing.
                for (int panel = 1; panel <= 3; ++panel) dialog->CMD_Click(panel);
            };
            MessageBoxHandler* before = SetMessageBoxHandler(&box);
            QTest::mouseClick(dialog->CMD[c.panel], Qt::LeftButton);
            EXPECT_EQ(server.requestCount(kPaymentPath), 1) << name;
            EXPECT_EQ(box.texts().value(1), kPaymentUnknownText) << name;
            EXPECT_EQ(atMessage, closed) << name;
            // One look-up just before sending, one after the message.
            EXPECT_EQ(lookupsAtMessage, 1) << name;
            EXPECT_EQ(server.requestCount(kLookup), 2) << name;
            const PaymentSeen seen = otherMove != 0 ? PaymentSeen::Unclear : applied ? PaymentSeen::Paid : PaymentSeen::NotPaid;
            EXPECT_EQ(box.texts().value(2).toStdString(), PaymentSeenText(seen).toStdString()) << name;
            // The look-up shows the points as the server now has them.
            EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : ") + heldPoints()) << name;
            const bool payAgain = seen == PaymentSeen::NotPaid;
            EXPECT_EQ(payments(), (QList<bool>{payAgain, payAgain, payAgain})) << name;
            // Staff do what they were told: pay again only when nothing was paid.
            QTest::mouseClick(dialog->CMD[c.panel], Qt::LeftButton);
            SetMessageBoxHandler(before);
            EXPECT_EQ(server.requestCount(kPaymentPath), payAgain ? 2 : 1) << name;
            EXPECT_EQ(dialog && dialog->isVisible(), !payAgain) << name;
            server.withStore([&](FakeStore& s) { EXPECT_EQ(FakeMembers::of(s).paymentsSettled, applied || payAgain ? 1 : 0) << name; });
        }
}

TEST_F(PointLostReply, ALookUpThatFailsKeepsThePaymentsOutOfReach) {
    open(QStringLiteral("01012345678"));
    ASSERT_TRUE(dialog->isWide());
    server.loseReplies(kPaymentPath, 1);
    // The look-up after the message fails.
    WatchingBox box;
    box.atBox = [&](const MsgRequest& r) {
        if (r.text == kPaymentUnknownText) server.loseReplies(kLookup, 1);
    };
    box.answers << MsgResult::Yes << MsgResult::No;
    MessageBoxHandler* before = SetMessageBoxHandler(&box);
    QTest::mouseClick(dialog->CMD[1], Qt::LeftButton);
    SetMessageBoxHandler(before);
    EXPECT_EQ(server.requestCount(kPaymentPath), 1);
    EXPECT_EQ(box.texts().at(1), kPaymentUnknownText);
    EXPECT_FALSE(dialog->isWide());
    EXPECT_FALSE(dialog->frLayer[1]->isVisible());
    EXPECT_FALSE(dialog->CMD[1]->isEnabled());
}

TEST_F(PointLostReply, ARequestThatNeverReachedTheServerSaysThePaymentFailed) {
    open(QStringLiteral("01012345678"));
    ASSERT_TRUE(dialog->isWide());
    const int lookups = server.requestCount(kLookup);
    server.stop();
    boxes.box.answers << MsgResult::Yes;
    QTest::mouseClick(dialog->CMD[1], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("현금으로 계산하시겠습니까?"), kPaymentFailedText}));
    EXPECT_EQ(server.requestCount(kLookup), lookups);
    EXPECT_TRUE(dialog->isWide());
}

TEST(PointLostReplyPoints, OnlyAWholeNumberFromOneToThePointsHeldPasses) {
    struct Case {
        const char* points;
        PaymentRefusal refusal;
    };
    const Case cases[] = {
        {"", PaymentRefusal::None},          {"1000", PaymentRefusal::None},   {"3500", PaymentRefusal::None},
        {"3501", PaymentRefusal::Lacking},   {"-500", PaymentRefusal::Minimum}, {"0", PaymentRefusal::Minimum},
        {"1.5", PaymentRefusal::Minimum},    {"abc", PaymentRefusal::Minimum}, {"1,000", PaymentRefusal::None},
        {"12abc", PaymentRefusal::Minimum},  {"3,501", PaymentRefusal::Lacking},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPayment(QStringLiteral("22,000"), QString::fromUtf8(c.points), QString(), QStringLiteral("3,500")),
                  c.refusal)
            << c.points;
        // Without a minimum or a holding only the form of the number counts.
        if (c.refusal != PaymentRefusal::Lacking) {
            EXPECT_EQ(CheckPayment(QStringLiteral("22,000"), QString::fromUtf8(c.points), QString(), QString()), c.refusal)
                << c.points;
        }
    }
}

}  // namespace point_lost_reply_test
