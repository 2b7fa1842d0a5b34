#include "common/ui/window_table.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_points.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "orders/entry/member_requests.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "pickers/ui/menu_picker_main.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/when_ready.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QTest>

#include <functional>
#include <memory>

namespace order_entry_form_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kMemberPhone = "010-1234-5678";
const char* const kMemberName = "김단골";
const char* const kMemberMemo = "A회원 비공개 메모 (알레르기: 땅콩)";
// A number whose look-up reply a customer's typed memo shaped: the window refuses it.
const char* const kShapedPhone = "010-3333-4444";
const QString kNeutralCaption = QStringLiteral("고       객\r\n정보/특성");

// One of the four telephone-entry windows as its board opens it, with what its registration
// needs beyond the phone number.
struct EntryWindow {
    const char* name;
    std::function<OrderEntryForm*()> make;
    // The boxes a member's look-up fills with the member's name.
    std::function<QList<QLineEdit*>(OrderEntryForm*)> nameBoxes;
    std::function<void(OrderEntryForm*)> fill;
};

const EntryWindow kWindows[] = {
    {"takeout", [] { return new frm포장_수기등록(); }, [](OrderEntryForm*) { return QList<QLineEdit*>{}; },
     [](OrderEntryForm*) {}},
    // No address is chosen: the order is refused, and the associate registration goes all the same.
    {"delivery", [] { return new frm배달_수기등록(); }, [](OrderEntryForm*) { return QList<QLineEdit*>{}; },
     [](OrderEntryForm*) {}},
    {"reservation", [] { return new frm예약_수기등록(); },
     [](OrderEntryForm* f) {
         auto* r = static_cast<frm예약_수기등록*>(f);
         return QList<QLineEdit*>{r->txt성함, r->txt모임명, r->txt입금자명, r->txt접수자명};
     },
     [](OrderEntryForm* f) { static_cast<frm예약_수기등록*>(f)->txt인원_총인원->setText(QStringLiteral("2")); }},
    {"waiting", [] { return new frm웨이팅_수기등록(); }, [](OrderEntryForm*) { return QList<QLineEdit*>{}; },
     [](OrderEntryForm*) {}},
};

class EntryMemberLookup : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        server.withStore([](FakeStore& s) {
            FakeMembers& members = FakeMembers::of(s);
            members.members[0].memo = kMemberMemo;
            FakeMember shaped = members.members[0];
            shaped.nums = "777";
            shaped.name = "박손님";
            shaped.phone = kShapedPhone;
            shaped.memo = "a]memo name[가짜회원님]name memo[";
            members.members.push_back(shaped);
            // The memo stands before the name, where its text reaches the server's own fields.
            EntryFake(s).lookupMemoFirst = true;
        });
    }
    void TearDown() override {
        form.reset();
        UnloadForm<frmMenuSelectMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakeServerFolder::TearDown();
    }
    OrderEntryForm* open(const EntryWindow& w) {
        form.reset(w.make());
        form->m_FirstActivated = true;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated && !form->picWait->isVisible(); });
        return form.get();
    }
    void lookUp(const QString& phone) {
        form->txt연락처->setText(phone);
        form->CMD_Click(form->shape().lookupIndex);
    }
    // Every request sent since the last clear that carries the member's name or memo.
    QStringList memberDataSent() const {
        QStringList out;
        for (const FakeRequest& r : server.requests()) {
            const QString body = QString::fromStdString(r.rawBody);
            if (body.contains(u(kMemberName)) || body.contains(u("땅콩")))
                out << QString::fromStdString(r.path) + u("?") + body;
        }
        return out;
    }

    ScopedMessageBox boxes;
    std::unique_ptr<OrderEntryForm> form;
};

// After a member's look-up, each way the next customer comes in takes every value of that member
// out of the window, and the register command then sends none of them.
TEST_F(EntryMemberLookup, NoMemberARefusedLookUpOrAnotherNumberLeaveNothingOfTheMemberBefore) {
    enum class Next { NoMember, Refused, NumberChanged };
    const struct {
        const char* name;
        Next next;
        bool memoOpen;  // the associate registration follows the register command
    } roads[] = {
        {"no member", Next::NoMember, true},
        {"refused look-up", Next::Refused, false},
        {"number typed over", Next::NumberChanged, false},
    };
    int customers = 0;
    for (const EntryWindow& w : kWindows) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(w.name) + " / " + road.name);
            // A number of its own each time: an associate registration makes its number a member.
            const QString next = QStringLiteral("010-7700-%1").arg(8800 + customers++);
            open(w);
            lookUp(u(kMemberPhone));
            if (form->shape().memberCaption)
                ASSERT_EQ(form->lbl고객정보특성->text(), u(kMemberName) + u("님\r\n정보/특성"));
            ASSERT_EQ(form->txt메모->toPlainText(), u(kMemberMemo));
            for (QLineEdit* box : w.nameBoxes(form.get())) ASSERT_EQ(box->text(), u(kMemberName));
            // The same number written otherwise is still the member's.
            form->txt연락처->setText(u("01012345678"));
            ASSERT_EQ(form->txt메모->toPlainText(), u(kMemberMemo));

            server.clearRequests();
            boxes.box.reset();
            switch (road.next) {
            case Next::NoMember: lookUp(next); break;
            case Next::Refused:
                lookUp(u(kShapedPhone));
                EXPECT_EQ(boxes.box.texts(), QStringList{kLoadFailedText});
                break;
            case Next::NumberChanged: form->txt연락처->setText(next); break;
            }
            EXPECT_EQ(form->lbl고객정보특성->text(), kNeutralCaption);
            EXPECT_TRUE(form->txt메모->toPlainText().isEmpty());
            for (QLineEdit* box : w.nameBoxes(form.get())) EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
            EXPECT_EQ(form->txt메모->isReadOnly(), !road.memoOpen);

            w.fill(form.get());
            form->CMD_Click(1);
            EXPECT_EQ(memberDataSent(), QStringList());
            EXPECT_EQ(server.lastRequest("/program/RecommendPhoneShopMoveNoSMS.php").path.empty(), !road.memoOpen);
            if (road.memoOpen)
                EXPECT_EQ(QString::fromStdString(server.lastRequest("/program/RecommendPhoneShopMoveNoSMS.php").rawBody),
                          u("ID=sample&PassWord=sample&phonet=") + PhoneDigits(next) + u("&SavingText=0&memotext="));
        }
    }
}

// A memo staff type for a customer who is no member stays theirs: only a member's values go.
TEST_F(EntryMemberLookup, AMemoTypedForANewCustomerStaysAndANameTypedOverTheMembersStays) {
    open(kWindows[2]);
    auto* reservation = static_cast<frm예약_수기등록*>(form.get());
    lookUp(u("010-7700-8800"));
    form->txt메모->setPlainText(u("창가 자리"));
    lookUp(u("010-7700-8801"));
    EXPECT_EQ(form->txt메모->toPlainText(), u("창가 자리"));
    EXPECT_FALSE(form->txt메모->isReadOnly());

    lookUp(u(kMemberPhone));
    reservation->txt접수자명->setText(u("박직원"));
    lookUp(u("010-7700-8800"));
    EXPECT_EQ(reservation->txt접수자명->text(), u("박직원"));
    EXPECT_TRUE(reservation->txt성함->text().isEmpty());
    EXPECT_TRUE(form->txt메모->toPlainText().isEmpty());
}

// The person boxes read a count by the rule for typed numbers: digits (commas between groups of
// three where the box takes them), within what a request carries. A count beyond that keeps the
// box's previous value, says so and sends nothing; a zero shown in an empty box and typed over
// goes as the number typed, never as "02".
TEST_F(EntryMemberLookup, APersonCountIsADigitsNumberWithinItsRangeOrNothingIsSent) {
    const std::string paths[] = {"/vbPHP/TOorder.php", "/vbPHP/zzimorder.php", "/vbPHP/Waittingorder.php"};
    // The three windows with persons counted in one total, as their boards open them.
    const std::function<OrderEntryForm*()> windows[] = {
        [] { return new frm포장_수기등록(); },
        [] {
            auto* r = new frm예약_수기등록();
            r->m_PersonType = 0;
            return r;
        },
        [] {
            auto* w = new frm웨이팅_수기등록();
            w->m_PersonType = 0;
            w->m_UsePerson = true;
            return w;
        },
    };
    const auto openWith = [&](int w) {
        open(EntryWindow{"", windows[w], {}, {}});
        if (w == 0) {
            auto* takeout = static_cast<frm포장_수기등록*>(form.get());
            takeout->m_PersonYN = u("Y");
            takeout->m_PersonTypeT = u("0");
            takeout->cob유형->setCurrentIndex(1);  // 먹고가기
        }
        return form->findChild<QLineEdit*>(QStringLiteral("txt인원_총인원"));
    };
    const struct {
        const char* typed;
        const char* sent;  // nullptr: refused, nothing sent
    } counts[] = {
        {"123456789012345678901234", nullptr},
        {"2147483648", nullptr},
        {"3", "3"},
        {"1,234", "1234"},  // the takeout boxes take commas; the others take the digits alone
        {"2147483647", "2147483647"},
    };
    int phone = 0;
    for (int w = 0; w < 3; ++w)
        for (const auto& c : counts) {
            SCOPED_TRACE(testing::Message() << paths[w] << ", " << c.typed);
            QLineEdit* total = openWith(w);
            ASSERT_NE(total, nullptr);
            ASSERT_TRUE(total->isVisible());
            form->txt연락처->setText(QStringLiteral("010-7800-%1").arg(1000 + phone++));
            server.clearRequests();
            boxes.box.reset();
            total->setFocus();
            QTest::keyClicks(total, u(c.typed));
            form->CMD_Click(1);
            if (!c.sent) {
                EXPECT_EQ(boxes.box.texts().value(0), u("총인원: 숫자만 입력해주세요."));
                EXPECT_EQ(total->text(), QString());
                EXPECT_EQ(server.requestCount(paths[w]), 0);
                EXPECT_TRUE(form->isVisible());
                continue;
            }
            EXPECT_EQ(server.requestCount(paths[w]), 1);
            EXPECT_EQ(server.lastRequest(paths[w]).qfield("personcount"),
                      u("<persontype>0</persontype><totalcount>") + u(c.sent) + u("</totalcount>"));
        }
    // The waiting entry shows a zero in the box after a press without persons; typed over, it
    // sends the number typed.
    openWith(2);
    auto* waiting = static_cast<frm웨이팅_수기등록*>(form.get());
    form->txt연락처->setText(u("010-7800-2000"));
    server.clearRequests();
    boxes.box.reset();
    form->CMD_Click(1);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("인원을 확인해주세요. 0명이상이여야 합니다.")});
    ASSERT_EQ(waiting->txt인원_총인원->text(), u("0"));
    waiting->txt인원_총인원->setFocus();
    waiting->txt인원_총인원->end(false);
    QTest::keyClicks(waiting->txt인원_총인원, u("2"));
    ASSERT_EQ(waiting->txt인원_총인원->text(), u("02"));
    form->CMD_Click(1);
    EXPECT_EQ(server.lastRequest("/vbPHP/Waittingorder.php").qfield("personcount"),
              u("<persontype>0</persontype><totalcount>2</totalcount>"));
}

TEST(LookedUpMember, HoldsTheMemberUntilTakenAndKnowsItsNumberHoweverWritten) {
    LookedUpMember held;
    EXPECT_FALSE(held.take());
    EXPECT_FALSE(held.numberLeft(u("010-9999-0000")));  // nobody's values stand
    MemberLookup member;
    member.found = true;
    member.name = u(kMemberName);
    held.shown(u(kMemberPhone), member);
    EXPECT_FALSE(held.numberLeft(u("010 1234 5678")));
    EXPECT_TRUE(held.numberLeft(u("010-1234-567")));
    const std::optional<MemberLookup> taken = held.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, u(kMemberName));
    EXPECT_FALSE(held.take());
    EXPECT_FALSE(held.numberLeft(QString()));
}

}  // namespace order_entry_form_test
