// A payment whose reply is lost after the server settled it: staff are told the outcome is
// unknown, the member is looked up again, and nothing can be paid before that look-up answered.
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

TEST_F(PointLostReply, UnknownOutcomeIsSaidTheMemberReloadedAndNothingPaidTwice) {
    struct Case {
        const char* name;
        int panel;
        int coupon;  // the Combo1 entry
        int status;  // 0: the connection closed without a reply
    };
    const Case cases[] = {
        {"cash, reply lost", 1, 0, 0},
        {"card, reply lost", 2, 0, 0},
        {"cash receipt, status 500", 3, 0, 500},
        {"cash with a coupon, status 502", 1, 1, 502},
    };
    const QList<bool> closed{false, false, false};
    for (const Case& c : cases) {
        server.withStore([](FakeStore& s) { FakeMembers::of(s) = FakeMembers(); });
        open(QStringLiteral("01012345678"));
        ASSERT_TRUE(dialog->isWide()) << c.name;
        dialog->Combo1->setCurrentIndex(c.coupon);
        server.clearRequests();
        server.loseReplies(kPaymentPath, 1, c.status);

        WatchingBox box;
        box.answers << MsgResult::Yes;
        QList<bool> atMessage;
        int lookupsAtMessage = -1;
        box.atBox = [&](const MsgRequest& r) {
            if (r.text != kPaymentUnknownText || !dialog) return;
            atMessage = payments();
            lookupsAtMessage = server.requestCount(kLookup);
            // Presses while staff read the message pay nothing.
            for (int panel = 1; panel <= 3; ++panel) dialog->CMD_Click(panel);
        };
        MessageBoxHandler* before = SetMessageBoxHandler(&box);
        QTest::mouseClick(dialog->CMD[c.panel], Qt::LeftButton);
        SetMessageBoxHandler(before);

        EXPECT_EQ(server.requestCount(kPaymentPath), 1) << c.name;
        ASSERT_EQ(box.texts().size(), 2) << c.name;
        EXPECT_EQ(box.texts().at(1), kPaymentUnknownText) << c.name;
        EXPECT_EQ(atMessage, closed) << c.name;
        EXPECT_EQ(lookupsAtMessage, 0) << c.name;
        // The look-up ran afterwards and shows the points as the server now has them.
        EXPECT_EQ(server.requestCount(kLookup), 1) << c.name;
        EXPECT_NE(heldPoints(), QStringLiteral("3500")) << c.name;
        EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : ") + heldPoints()) << c.name;
        EXPECT_EQ(payments(), (QList<bool>{true, true, true})) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
}

TEST_F(PointLostReply, ALookUpThatFailsKeepsThePaymentsOutOfReach) {
    open(QStringLiteral("01012345678"));
    ASSERT_TRUE(dialog->isWide());
    server.loseReplies(kPaymentPath, 1);
    server.loseReplies(kLookup, 1);
    boxes.box.answers << MsgResult::Yes << MsgResult::No;
    QTest::mouseClick(dialog->CMD[1], Qt::LeftButton);
    EXPECT_EQ(server.requestCount(kPaymentPath), 1);
    EXPECT_EQ(boxes.box.texts().at(1), kPaymentUnknownText);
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
