// The points dialog's payment side: the figures beside the coupon choice, the three payments
// and the verification code, against the fake server.
#include "common/server_request.h"
#include "points/member_points_fixture.h"
#include "points/ui/points_panel.h"
#include "support/screenshot.h"
#include "support/typed_numbers.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace frm_member_payment_test {
const std::string kPaymentPath = "/program/SavingUSECouponCash.php";
const std::string kCodePath = "/program/SendComfirmNumber.php";
const std::string kCodeAgainPath = "/program/SendComfirmNumberRefresh.php";
const QString kYesNoCash = QStringLiteral("현금으로 계산하시겠습니까?");
const QString kSendCode = QStringLiteral("인증번호를 전송하시겠습니까?");

// Drives the dialog through its widgets and reads or changes the fake server's member behind its
// back. openMember must come first, since the other dialog helpers work on the member it shows.
class MemberPayment : public MemberPointsDialog {
protected:
    // The sample member 김단골: 501, 3500 points, minimum 1000, coupons 21 (2000 off),
    // 22 (saves 5), 23 (a gift) and 24 (stopped).
    void openMember() {
        open(QStringLiteral("01012345678"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(dialog->isWide());
    }
    void choose(int entry) {
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is emitted by hand.
        dialog->Combo1->setCurrentIndex(entry);
        Q_EMIT dialog->Combo1->activated(entry);
    }
    void typePoints(const QString& points) {
        // Key clicks emit textEdited, which clear and setText do not. The box is emptied first so
        // that the keys replace the old text and are not added to it.
        dialog->txt보유금액->clear();
        QTest::keyClicks(dialog->txt보유금액, points);
    }
    // A real click, so a disabled panel swallows it. Tests that want the handler itself call
    // CMD_Click instead.
    void press(int panel) { QTest::mouseClick(dialog->CMD[panel], Qt::LeftButton); }
    void answer(std::initializer_list<MsgResult> answers) {
        for (MsgResult a : answers) boxes.box.answers << a;
    }
    // The member's pending code as the fake server keeps it.
    QString memberCode() {
        std::string code;
        // The code is copied out inside the callback, so no reference into the store outlives it.
        server.withStore([&](FakeStore& s) { code = FakeMembers::of(s).members[0].code; });
        return QString::fromStdString(code);
    }
    void withMember(const std::function<void(FakeMembers&, FakeMember&)>& change) {
        // Entry 0 is member 501, the one openMember looks up. The dialog knows nothing of a change
        // made here until it looks the member up again.
        server.withStore([&](FakeStore& s) { change(FakeMembers::of(s), FakeMembers::of(s).members[0]); });
    }
    // Points typed, the code asked for and typed in: the payments are open for points.
    void pointsWithCode(const QString& points) {
        typePoints(points);
        // Choosing "no coupon" also drops a coupon chosen earlier, so a test that wants points and
        // a coupon together chooses the coupon after this helper.
        choose(0);
        answer({MsgResult::Yes});
        press(5);
        ASSERT_TRUE(dialog->frLayer[11]->isVisible());
        dialog->txt인증번호->setText(memberCode());
        // Clears the record of the send question, so the caller's expected texts begin with its
        // own boxes.
        boxes.box.reset();
    }
    // {CMD(5), CMD(1), CMD(2), CMD(3)} enabled.
    QList<bool> commands() const {
        return {dialog->CMD[5]->isEnabled(), dialog->CMD[1]->isEnabled(), dialog->CMD[2]->isEnabled(),
                dialog->CMD[3]->isEnabled()};
    }
    QString body(const std::string& path) const { return QString::fromStdString(last(path).rawBody); }
};

// The two lists are exact opposites: either the payments are open and no code can be asked for, or
// the code comes first. After a code went out all four commands are enabled, which matches
// neither, so later checks compare with mid(1) or a full list of true.
const QList<bool> kPaymentsOpen{false, true, true, true};
const QList<bool> kCodeFirst{true, false, false, false};

TEST_F(MemberPayment, NoCouponEntrySetsTheCommandsByThePointsTypedAndACouponLeavesThem) {
    openMember();
    EXPECT_EQ(commands(), kPaymentsOpen);
    EXPECT_EQ(dialog->Label26->text(), QStringLiteral("결제금액 : 22000원"));
    struct Case {
        const char* points;
        QList<bool> commands;
    };
    // "0" and "0.5" count as no points. "1000" stands between and after them so that each change
    // of state is seen, and the last one leaves the code-first state the coupon checks below start
    // from.
    for (const Case& c : {Case{"", kPaymentsOpen}, Case{"1000", kCodeFirst}, Case{"0", kPaymentsOpen},
                          Case{"0.5", kPaymentsOpen}, Case{"1000", kCodeFirst}}) {
        // Set without typing, because typed points set the commands by themselves; here choosing
        // the entry has to do it.
        dialog->txt보유금액->setText(QString::fromUtf8(c.points));
        choose(0);
        EXPECT_EQ(commands(), c.commands) << c.points;
        EXPECT_EQ(dialog->m_CouponDiscount, QStringLiteral("0"));
    }
    // A coupon leaves the commands as the last "no coupon" choice set them.
    choose(2);  // saves 5
    EXPECT_EQ(commands(), kCodeFirst);
    // The three labels hold the coupon's discount, saving and gift, in that order.
    EXPECT_EQ((QStringList{dialog->lblValue[0]->text(), dialog->lblValue[1]->text(), dialog->lblValue[2]->text()}),
              (QStringList{"", "5", ""}));
    dialog->txt보유금액->clear();
    // The points box is empty by now, yet the commands still say code first: a coupon choice does
    // not look at the points again. The discount comes off the amount, 22000 - 2000 = 20000.
    choose(1);  // 2000 off
    EXPECT_EQ(commands(), kCodeFirst);
    EXPECT_EQ(dialog->lblValue[0]->text(), QStringLiteral("2000"));
    EXPECT_EQ(dialog->Label26->text(), QStringLiteral("결제금액 : 20000원"));
}

TEST_F(MemberPayment, TypedPointsRecomputeTheFiguresAndACouponShowsItsSaving) {
    // Changed before the look-up, because the dialog takes the member's values from that reply.
    withMember([](FakeMembers& s, FakeMember&) { s.PointUSE = "1"; });
    openMember();
    // The rates 3, 2 and 1 % on 22000 give 660, 440 and 220.
    EXPECT_EQ(dialog->lbl적립2->text(), QStringLiteral(" - 적립예상 - \n현금시 : 660P\n카드시 : 440P\n현금영수증시 : 220P"));
    typePoints(QStringLiteral("1000"));
    EXPECT_EQ(dialog->Label26->text(), QStringLiteral("결제금액 : 21000원"));
    // Points come off before the rates apply: 22000 - 1000 = 21000, which gives 630, 420 and 210.
    EXPECT_EQ(dialog->lbl적립2->text(), QStringLiteral(" - 적립예상 - \n현금시 : 630P\n카드시 : 420P\n현금영수증시 : 210P"));
    // Typed points want the code first, as choosing no coupon with them does.
    EXPECT_EQ(commands(), kCodeFirst);

    // Entry 2 saves 5 points and takes nothing off, so the amount stays at 21000 and the saving
    // gets a line of its own below the three rates.
    choose(2);
    EXPECT_EQ(dialog->Label26->text(), QStringLiteral("결제금액 : 21000원"));
    EXPECT_EQ(dialog->lbl적립2->text(),
              QStringLiteral(" - 적립예상 - \n현금시 : 630P\n카드시 : 420P\n현금영수증시 : 210P\n쿠폰적립 : 5P"));
    ShootWindow(dialog, QStringLiteral("points_coupon_and_points"));
}

TEST_F(MemberPayment, EachTypeSendsItsFieldsInOrderShowsTheServersTextAndCloses) {
    struct Case {
        int panel;
        const char* routine;
        const char* paytype;
        const char* question;
        const char* saved;  // at the paytype's rate on 22000
        bool traced;
    };
    const Case cases[] = {
        {1, "현금_계산", "현금", "현금으로 계산하시겠습니까?", "660", true},
        {2, "카드_계산", "카드", "카드로 계산하시겠습니까?", "440", true},
        {3, "현금영수증_계산", "현금영수증", "현금영수증으로 계산하시겠습니까?", "220", false},
    };
    for (const Case& c : cases) {
        // A payment changes the member's points, so each type starts from a fresh store; otherwise
        // the balance expected below, 3500 plus the saving, would hold for the first type only.
        server.withStore([](FakeStore& s) { FakeMembers::of(s) = FakeMembers(); });
        openMember();
        boxes.box.reset();
        answer({MsgResult::Yes});
        press(c.panel);
        const QString paytype = QString::fromUtf8(c.paytype);
        // Unused fields still go out, empty and in their place, and the total keeps its thousands
        // comma.
        EXPECT_EQ(body(kPaymentPath), QStringLiteral("ID=sample&PassWord=sample&paytype=") + paytype +
                                          QStringLiteral("&numt=501&couponNum=&PointNum=&confirm=&textType=포장&totalPrice=22,000"))
            << c.routine;
        const int saved = QString::fromUtf8(c.saved).toInt();
        // The question comes first, then the server's own text. For cash the balance reads 3500 +
        // 660 = 4160.
        EXPECT_EQ(boxes.box.texts(),
                  (QStringList{QString::fromUtf8(c.question),
                               QStringLiteral("적립완료!\r\n\r\n") + paytype + QStringLiteral(" 적립 ") + c.saved +
                                   QStringLiteral("P\r\n보유 ") + QString::number(3500 + saved) + QStringLiteral("P")}))
            << c.routine;
        EXPECT_FALSE(dialog->isVisible()) << c.routine;
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        // The log may still hold the earlier rounds, so each check looks for the routine's own
        // name. The cash receipt payment must leave neither its request nor its reply there.
        const QString trace = logText(QStringLiteral("_WinHttp"));
        const QString head = QString::fromUtf8(c.routine) + QStringLiteral("() ... ") + server.baseUrl() +
                             QStringLiteral("/program/SavingUSECouponCash.php?ID=sample&PassWord=***&paytype=") + paytype;
        EXPECT_EQ(trace.contains(head), c.traced) << c.routine;
        EXPECT_EQ(trace.contains(QString::fromUtf8(c.routine) + QStringLiteral("() ... ResponseStr:\r\n")), c.traced);
    }
    // The count runs on through the rounds, one request for each type.
    EXPECT_EQ(server.requestCount(kPaymentPath), 3);

    // Without the server's text the saving is still confirmed.
    withMember([](FakeMembers& s, FakeMember&) { s.msgText = false; });
    openMember();
    boxes.box.reset();
    answer({MsgResult::Yes});
    press(1);
    // With the server's text switched off, the box falls back to the bare confirmation and the
    // dialog still closes.
    EXPECT_EQ(boxes.box.texts(), (QStringList{kYesNoCash, QStringLiteral("적립완료!")}));
    EXPECT_FALSE(dialog->isVisible());
}

// Every form in which the server may write one member (its fields in its record, in the record
// and again at the head as the vendor's server writes them, or at the head alone; the coupons
// after, before or inside the record) opens the member whole: a coupon and points used once with
// the code, and points saved once on the next opening.
TEST_F(MemberPayment, EveryFormOfOneMemberOpensWholeAndPaysOnce) {
    // Three forms by three layouts make nine rounds, each on a fresh store.
    const FakeMemberForm forms[] = {FakeMemberForm::InRecord, FakeMemberForm::RecordAndHead, FakeMemberForm::AtHead};
    for (const FakeMemberForm form : forms)
        for (const int layout : {0, 1, 2}) {
            SCOPED_TRACE("form " + std::to_string(int(form)) + ", coupons in layout " + std::to_string(layout));
            server.withStore([&](FakeStore& s) {
                FakeMembers& members = FakeMembers::of(s);
                members = FakeMembers();
                members.form = form;
                members.members[0].couponsFirst = layout == 1;
                members.members[0].couponsInside = layout == 2;
            });
            // The request count is not cleared between rounds, so the two payments of this round
            // are counted from here.
            const int paid = server.requestCount(kPaymentPath);
            openMember();
            EXPECT_EQ(dialog->Label10->text(), QStringLiteral("김단골"));
            EXPECT_EQ(dialog->Label17->text(), QStringLiteral("010-1234-5678"));
            EXPECT_EQ(dialog->m_MemberNum, QStringLiteral("501"));
            EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : 3500"));
            // Four coupons and the "no coupon" entry.
            EXPECT_EQ(comboItems().size(), 5);

            // The coupon of 2000 off and 1000 points: the 22,000 less the points saves 630 at 3 %.
            choose(1);
            pointsWithCode(QStringLiteral("1000"));
            // pointsWithCode went back to "no coupon" on its way, so the coupon has to be chosen
            // again before paying.
            choose(1);
            answer({MsgResult::Yes});
            press(1);
            EXPECT_TRUE(body(kPaymentPath).contains(QStringLiteral("&numt=501&couponNum=21&PointNum=1000&confirm=")));
            EXPECT_FALSE(dialog->isVisible());

            // The first payment closed the dialog. This opening reads the member as the server now
            // has it and pays without coupon or points, so all three optional fields go out empty.
            openMember();
            EXPECT_EQ(comboItems().size(), 4);  // the coupon was used
            boxes.box.reset();
            answer({MsgResult::Yes});
            press(1);
            EXPECT_TRUE(body(kPaymentPath).contains(QStringLiteral("&numt=501&couponNum=&PointNum=&confirm=&")));
            EXPECT_FALSE(dialog->isVisible());

            EXPECT_EQ(server.requestCount(kPaymentPath), paid + 2);
            server.withStore([](FakeStore& s) {
                const FakeMembers& members = FakeMembers::of(s);
                EXPECT_EQ(members.paymentsSettled, 2);
                EXPECT_EQ(members.members[0].coupons.size(), 3u);
                // 3500 - 1000 used, + 630 (3 % of 21000) + 660 (3 % of 22000) = 3790. The coupon's
                // 2000 does not lower the base of the first saving, so 630 is right and 570 would
                // not be.
                EXPECT_EQ(members.members[0].pointnumbers, std::to_string(3500 - 1000 + 630 + 660));
            });
        }
}

TEST_F(MemberPayment, PointsNeedTheCodeTheServerJudgesAndACouponTravelsWithThem) {
    openMember();
    typePoints(QStringLiteral("1000"));
    // Points typed after the look-up: no payment before the code was sent.
    EXPECT_EQ(commands(), kCodeFirst);
    answer({MsgResult::Yes});
    // The presses land on disabled panels. The Yes is queued so that a payment let through by
    // mistake would really go out and be counted.
    for (int panel = 1; panel <= 3; ++panel) press(panel);
    EXPECT_EQ(boxes.box.texts(), QStringList{});
    EXPECT_EQ(server.requestCount(kPaymentPath), 0);

    pointsWithCode(QStringLiteral("1500"));
    const QString code = memberCode();
    ASSERT_FALSE(code.isEmpty());
    // Sending the code opens the payments without disabling the send command, so all four read
    // enabled.
    EXPECT_EQ(commands(), (QList<bool>{true, true, true, true}));
    // More points typed once the code went out keep the payments open.
    typePoints(QStringLiteral("1200"));
    EXPECT_EQ(commands(), (QList<bool>{true, true, true, true}));
    // A code box emptied again: a points use never goes out without a code.
    dialog->txt인증번호->clear();
    boxes.box.reset();
    for (int panel = 1; panel <= 3; ++panel) press(panel);
    // Each payment stops at the missing code before its question is asked, so the text appears
    // once per press.
    EXPECT_EQ(boxes.box.texts(), (QStringList{kPaymentNoCodeText, kPaymentNoCodeText, kPaymentNoCodeText}));
    EXPECT_EQ(server.requestCount(kPaymentPath), 0);
    // A wrong code: the wrong-code word wins over the "미완료" in the same reply.
    dialog->txt인증번호->setText(QStringLiteral("000000"));
    boxes.box.reset();
    answer({MsgResult::Yes});
    press(1);
    // Only the server can tell that the code is wrong, so the question is asked and the request
    // sent first. The dialog stays open for another try.
    EXPECT_EQ(boxes.box.texts(), (QStringList{kYesNoCash, QStringLiteral("인증번호를 확인해주세요!")}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->txt인증번호->setText(code);
    typePoints(QStringLiteral("1500"));
    // Raised on the server only. The dialog still holds 1000 and lets 1500 through, so the refusal
    // that follows is the server's, not the dialog's own check.
    withMember([](FakeMembers& s, FakeMember&) { s.minscore = "2000"; });
    boxes.box.reset();
    answer({MsgResult::Yes});
    press(1);
    EXPECT_EQ(boxes.box.texts(), (QStringList{kYesNoCash, QStringLiteral("사용 최소포인트이상을 입력해주세요.")}));
    EXPECT_TRUE(dialog->isVisible());

    withMember([](FakeMembers& s, FakeMember&) { s.minscore = "1000"; });
    boxes.box.reset();
    // The coupon is added after the code was sent and typed, and the same code still pays for
    // both.
    choose(1);
    answer({MsgResult::Yes});
    press(2);
    EXPECT_TRUE(body(kPaymentPath).endsWith(QStringLiteral("&paytype=카드&numt=501&couponNum=21&PointNum=1500&confirm=") +
                                            code + QStringLiteral("&textType=포장&totalPrice=22,000")));
    EXPECT_FALSE(dialog->isVisible());
    const QString trace = logText(QStringLiteral("_WinHttp"));
    // The code is masked like the password; the search for its real value below catches a place
    // the mask might miss.
    EXPECT_TRUE(trace.contains(QStringLiteral("&confirm=***&")));
    EXPECT_FALSE(trace.contains(code));
    EXPECT_FALSE(trace.contains(QStringLiteral("PassWord=sample")));
}

TEST_F(MemberPayment, LackingCouponOrPointsRefreshesTheMemberAsTheServerHasIt) {
    struct Case {
        int panel;
        bool useCoupon;      // choose coupon 21, which the server no longer holds
        // More than the 2500 the server holds by then, within the 3500 the dialog was told.
        const char* points;
        const char* boxAfter;
        QList<bool> commandsAfter;
        QStringList couponsAfter;
    };
    // "all" is the list before anything is used; "withoutFirst" lacks coupon 21, which the second
    // case takes away.
    const QStringList all{QStringLiteral("사용안함"), QStringLiteral("봄맞이 할인"), QStringLiteral("오늘만 적립"),
                          QStringLiteral("음료 증정"), QStringLiteral("지난 쿠폰")};
    const QStringList withoutFirst{QStringLiteral("사용안함"), QStringLiteral("오늘만 적립"), QStringLiteral("음료 증정"),
                                   QStringLiteral("지난 쿠폰")};
    // 3000 is more than the 2500 left, so the box falls back to 0 and the payments open without
    // points. 1000 still fits within 2500, so it stays in the box while the coupon goes.
    const Case cases[] = {
        {1, false, "3000", "0", kPaymentsOpen, all},
        // The code went out and stays in its box: the points it was sent for can be paid.
        {2, true, "1000", "1000", (QList<bool>{true, true, true, true}), withoutFirst},
    };
    for (const Case& c : cases) {
        server.withStore([](FakeStore& s) { FakeMembers::of(s) = FakeMembers(); });
        openMember();
        pointsWithCode(QString::fromUtf8(c.points));
        if (c.useCoupon) choose(1);
        // Changed only after the code went out, so the dialog still believes in 3500 points and
        // coupon 21 when it sends the payment.
        withMember([&](FakeMembers&, FakeMember& m) {
            m.pointnumbers = "2500";
            if (c.useCoupon) m.coupons.erase(m.coupons.begin());
        });
        answer({MsgResult::Yes});
        press(c.panel);
        // Index 1 is the box after the question. value() gives an empty string when that box never
        // came, so the check fails without reading past the list.
        EXPECT_EQ(boxes.box.texts().value(1), QStringLiteral("사용된 쿠폰 또는 포인트가 부족합니다.")) << c.panel;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(comboItems(), c.couponsAfter) << c.panel;
        // L1 holds one row per entry of the choice, the "no coupon" one included, so a chosen
        // index finds its coupon. The two must be refilled together.
        EXPECT_EQ(dialog->L1.size(), c.couponsAfter.size());
        // Back to "no coupon" with no discount, so the next attempt cannot carry a coupon the
        // server no longer has.
        EXPECT_EQ(dialog->Combo1->currentIndex(), 0);
        EXPECT_EQ(dialog->m_CouponDiscount, QStringLiteral("0"));
        EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : 2500"));
        EXPECT_EQ(dialog->txt보유금액->text(), QString::fromUtf8(c.boxAfter)) << c.panel;
        EXPECT_EQ(commands(), c.commandsAfter) << c.panel;
        // The code row stays; the code typed goes with the next attempt.
        EXPECT_TRUE(dialog->frLayer[11]->isVisible());
        EXPECT_FALSE(dialog->txt인증번호->text().isEmpty());
    }
}

TEST_F(MemberPayment, RefusedBeforeTheQuestionAndNoSendsNothing) {
    struct Case {
        const char* total;
        const char* points;
        QString shown;
    };
    // The second character of "1O" is the letter O. An empty points box means a payment without
    // points, but a typed 0 counts as a use and falls below the minimum of 1000, as 999 does.
    const Case cases[] = {
        {"0", "", QStringLiteral("금액은 1원이상이여야 합니다.")},
        {"abc", "", QStringLiteral("금액: 숫자만 입력해주세요.")},
        {"22,000", "1O", QStringLiteral("보유포인트: 숫자만 입력해주세요.")},
        {"22,000", "0", QStringLiteral("최소 사용가능 포인트를 확인해주세요.")},
        {"22,000", "999", QStringLiteral("최소 사용가능 포인트를 확인해주세요.")},
        {"22,000", "1000", kYesNoCash},  // the minimum itself passes; No sends nothing
    };
    openMember();
    // The code went out: the payments are open and the checks are what refuses.
    pointsWithCode(QStringLiteral("1000"));
    for (const Case& c : cases) {
        boxes.box.reset();
        // The No is there for the last row, the only one that reaches the question. In the others
        // the refusal must be the single box shown.
        answer({MsgResult::No});
        TypeOver(dialog->txt금액, QString::fromUtf8(c.total));
        TypeOver(dialog->txt보유금액, QString::fromUtf8(c.points));
        dialog->CMD_Click(1);
        EXPECT_EQ(boxes.box.texts(), QStringList{c.shown}) << c.total << " / " << c.points;
    }
    EXPECT_EQ(server.requestCount(kPaymentPath), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MemberPayment, TheAmountAndThePointsAreNumbersByTheRuleAndGoOutAsTyped) {
    // Points ask for the member's code first; the payment then goes with it.
    const auto pay = [this] {
        // Brings the commands in line with the points now in the box. If cash is still closed
        // after that, points are in use, and the code has to be sent and typed before the payment.
        choose(0);
        if (!dialog->CMD[1]->isEnabled()) {
            press(5);
            dialog->txt인증번호->setText(memberCode());
        }
        press(1);
    };
    // The first member of the expectation is the value the request must carry, nullopt when none
    // may go out; the second is the text of the box shown. A number goes out character for
    // character, without being reformatted.
    const auto asTyped = [](const TypedNumberTry& t) {
        if (!t.number) return TypedNumberExpect{};
        return TypedNumberExpect{QString::fromUtf8(t.typed), QString()};
    };
    TryNumberBox({"금액",
                  [this] {
                      openMember();
                      // Forgets the requests of the opening and of earlier tries, so the field
                      // read afterwards belongs to this one.
                      server.clearRequests();
                      return dialog->txt금액;
                  },
                  pay, SentField(server, kPaymentPath, "totalPrice"), asTyped},
                 boxes.box);
    // No points is a payment without them; fewer than the member's least points are refused.
    const auto points = [&asTyped](const TypedNumberTry& t) {
        const std::string typed = t.typed;
        if (typed.empty()) return TypedNumberExpect{QString(), QString()};
        // With its blanks this is still a number, but 12 is below the minimum of 1000. The refusal
        // is therefore about the minimum, not about digits.
        if (typed == " 12 ") return TypedNumberExpect{std::nullopt, QStringLiteral("최소 사용가능 포인트를 확인해주세요.")};
        return asTyped(t);
    };
    TryNumberBox({"사용 포인트",
                  [this] {
                      openMember();
                      server.clearRequests();
                      return dialog->txt보유금액;
                  },
                  pay, SentField(server, kPaymentPath, "PointNum"), points},
                 boxes.box);
}

TEST_F(MemberPayment, ARequestThatMayHaveArrivedIsNeverSentAgainAndTheReceiptWaitIsBounded) {
    openMember();
    server.dropUnheard(kPaymentPath, 1);
    answer({MsgResult::Yes});
    press(1);
    // One press, one request: a payment without an answer is not repeated, since a request that
    // did arrive would otherwise be paid twice.
    EXPECT_EQ(server.requestCount(kPaymentPath), 1);
    // Never applied: the look-up shows the points as they were.
    EXPECT_EQ(boxes.box.texts(), (QStringList{kYesNoCash, kPaymentUnknownText, PaymentSeenText(PaymentSeen::NotPaid)}));
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(dialog->isWide());

    // The server now holds its reply for 20 seconds while the client waits 300 ms per stage, so
    // the press can return in time only by giving up.
    SetHttpTimeoutsOverride(HttpTimeouts{300, 300, 300, 300});
    server.setPathDelayMs(kPaymentPath, 20000);
    answer({MsgResult::Yes});
    QElapsedTimer clock;
    clock.start();
    press(3);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(server.requestCount(kPaymentPath), 2);
    // The boxes were not reset: three from the first payment and three from this one. Index 3 is
    // the second question and index 4 its unknown-outcome text.
    EXPECT_EQ(boxes.box.texts().size(), 6);
    EXPECT_EQ(boxes.box.texts().value(4), kPaymentUnknownText);
    EXPECT_TRUE(dialog->isVisible());
    // The receipt payment stays out of the trace even when it fails.
    EXPECT_FALSE(logText(QStringLiteral("_WinHttp")).contains(QStringLiteral("현금영수증_계산")));
}

TEST_F(MemberPayment, ADoubleClickOrAPressDuringTheQuestionPaysOnce) {
    openMember();
    QuestionHookBox hook;
    MessageBoxHandler* before = SetMessageBoxHandler(&hook);
    // Presses cash again while its own question is still open, which a modal box's event loop
    // makes possible. The nested call must neither ask nor pay.
    hook.atQuestion = [this] {
        if (dialog) dialog->CMD_Click(1);
    };
    PointsPanel* cash = dialog->CMD[1];
    const QPointF inside(cash->rect().center());
    // The four events a real double click delivers, sent one by one. The second press arrives as
    // MouseButtonDblClick, and its release must not count as another click.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, inside, cash->mapToGlobal(inside), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(cash, &event);
    }
    // The hook is a local object, so the former handler is put back before it goes out of scope.
    SetMessageBoxHandler(before);
    EXPECT_EQ(server.requestCount(kPaymentPath), 1);
    // One question in all: neither the nested call nor the second half of the double click asked
    // again.
    EXPECT_EQ(hook.texts().count(kYesNoCash), 1);
}

TEST_F(MemberPayment, SentCodeShowsTheRowForGoodAndOnlyTheFirstSendOpensThePayments) {
    openMember();
    typePoints(QStringLiteral("1000"));
    choose(0);
    ASSERT_EQ(commands(), kCodeFirst);
    // No at the question sends nothing, and the same press can be tried again.
    answer({MsgResult::No});
    press(5);
    EXPECT_EQ(server.requestCount(kCodePath), 0);

    answer({MsgResult::Yes});
    press(5);
    // The first send names the member by number; the repeat further down names the phone instead.
    EXPECT_EQ(body(kCodePath), QStringLiteral("ID=sample&PassWord=sample&checks=포인트사용인증&numt=501"));
    EXPECT_TRUE(dialog->frLayer[11]->isVisible());
    // The code row takes the place of the send command. Since that command is now hidden, its
    // enabled state no longer matters and the checks from here compare the payments alone.
    EXPECT_FALSE(dialog->CMD[5]->isVisible());
    EXPECT_EQ(commands().mid(1), kPaymentsOpen.mid(1));
    const QString trace = logText(QStringLiteral("_WinHttp"));
    EXPECT_TRUE(trace.contains(QStringLiteral("인증번호_전송(1) ... ") + server.baseUrl() +
                               QStringLiteral("/program/SendComfirmNumber.php?ID=sample&PassWord=***&checks=")));
    EXPECT_TRUE(trace.contains(QStringLiteral("인증번호_전송(1) ... ResponseStr:\r\n성공")));

    // Once a code went out, choosing no coupon again leaves the payments open (the code row
    // has taken the send command's place); sent again ("있음", then yes), they stay so.
    choose(0);
    ASSERT_EQ(commands().mid(1), kPaymentsOpen.mid(1));
    // The first Yes answers the send question, the second the one that follows the server's "있음".
    answer({MsgResult::Yes, MsgResult::Yes});
    press(4);
    EXPECT_EQ(body(kCodeAgainPath), QStringLiteral("ID=sample&PassWord=sample&checks=포인트사용인증&phonet=01012345678"));
    EXPECT_EQ(commands().mid(1), kPaymentsOpen.mid(1));
    EXPECT_TRUE(dialog->frLayer[11]->isVisible());
    const QString again = logText(QStringLiteral("_WinHttp"));
    // The repeat is traced in two steps: the first is told that a code exists, the second, after
    // the Yes, gets a new one sent.
    EXPECT_TRUE(again.contains(QStringLiteral("인증번호_재전송(1) ... ResponseStr:\r\n있음")));
    EXPECT_TRUE(again.contains(QStringLiteral("인증번호_재전송(2) ... ResponseStr:\r\n성공")));

    // A look-up of the same member keeps the code typed; another member's empties it.
    dialog->txt인증번호->setText(QStringLiteral("1234"));
    lookUp(QStringLiteral("01012345678"));
    // The code belongs to the member, not to the look-up, so it survives a refresh of the same
    // one. For another member it would be wrong, and only the row itself stays open.
    EXPECT_EQ(dialog->txt인증번호->text(), QStringLiteral("1234"));
    lookUp(QStringLiteral("01055556666"));
    EXPECT_TRUE(dialog->txt인증번호->text().isEmpty());
    EXPECT_TRUE(dialog->frLayer[11]->isVisible());
}

TEST_F(MemberPayment, CodeAlreadySentAsksBeforeSendingAgain) {
    for (const MsgResult second : {MsgResult::No, MsgResult::Yes}) {
        server.withStore([](FakeStore& s) { FakeMembers::of(s) = FakeMembers(); });
        // A code already pending makes the server answer the first send with "already sent", which
        // brings up the second question.
        withMember([](FakeMembers&, FakeMember& m) { m.code = "111111"; });
        server.clearRequests();
        openMember();
        typePoints(QStringLiteral("1000"));
        choose(0);
        boxes.box.reset();
        answer({MsgResult::Yes, second});
        press(5);
        EXPECT_EQ(boxes.box.texts(), (QStringList{kSendCode, QStringLiteral("이미 전송내역이 있습니다. 재전송하시겠습니까?")}));
        EXPECT_EQ(server.requestCount(kCodeAgainPath), second == MsgResult::Yes ? 1 : 0);
        // No must leave the pending code as it was, and Yes must replace it; comparing the two
        // truth values covers both rounds.
        EXPECT_EQ(memberCode() != QStringLiteral("111111"), second == MsgResult::Yes);
        EXPECT_TRUE(dialog->frLayer[11]->isVisible());
        EXPECT_FALSE(dialog->CMD[5]->isVisible());
        // The payments open even after No, because the member may still have the code sent earlier
        // and can type it.
        EXPECT_EQ(commands().mid(1), kPaymentsOpen.mid(1));
    }
}

TEST_F(MemberPayment, ARefusedCodeAsksToRetryAndKeepsTheSendCommand) {
    openMember();
    typePoints(QStringLiteral("1000"));
    choose(0);
    boxes.box.reset();
    // Overwrites only the number the dialog will send, while the member on screen stays the same.
    dialog->m_MemberNum = QStringLiteral("999");  // the server knows no such member
    answer({MsgResult::Yes});
    press(5);
    EXPECT_EQ(boxes.box.texts(), (QStringList{kSendCode, QStringLiteral("error! 재시도해주세요")}));
    EXPECT_FALSE(dialog->frLayer[11]->isVisible());
    EXPECT_TRUE(dialog->CMD[5]->isVisible());
    // A refusal opens nothing: the payments stay shut and the send command stays in reach for a
    // retry.
    EXPECT_EQ(commands(), kCodeFirst);
}

}  // namespace frm_member_payment_test
