// Every look-up by an order's phone, however the server wrote that phone: the points dialog a paid
// takeout order opens, its look-up again from the number the member's reply gave, the code sent
// again to the member's phone, and the reservation detail's member memo. Each sends the national
// number's digits, so the store finds its member (the fake finds members by those digits only).
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_points.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "points/ui/frm_member_saving_use.h"
#include "points/ui/points_panel.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace member_lookup_roads_test {

const std::string kPointsLookup = "/program/SearchMember1Detail6.php";
const std::string kCodeAgain = "/program/SendComfirmNumberRefresh.php";
const std::string kMemoLookup = "/program/SearchMember1DetailPhone.php";

// The writings of one number the order check takes for it.
const char* const kWritings[] = {"010-1234-5678", "010 1234 5678", "+82 10-1234-5678", "010.1234.5678", "(010) 1234-5678"};

class NoRaise : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

class MemberLookupRoads : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        for (const char* d : {"LINK", "Print"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(d));
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        g_Shell.g_PrintFolder = path(QStringLiteral("Print"));
        SetMainWindowSurface(&surface);
        previousRaiser = SetWindowRaiser(&noRaise);
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm포장>();
        UnloadForm<frm포장_수정>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetLinkState();
        SetWindowRaiser(previousRaiser);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    // The store's member 김단골 (501, a code already sent), the phone kept as written.
    void memberPhone(const std::string& phone) {
        server.withStore([&](FakeStore& s) {
            FakeMembers::of(s) = FakeMembers();
            FakeMember& kim = FakeMembers::of(s).members[0];
            kim.phone = phone;
            kim.code = "111111";
        });
    }
    QString sentPhone(const std::string& path) const {
        return server.requestCount(path) == 0 ? QStringLiteral("(not sent)") : QString::fromStdString(last(path).field("phonet"));
    }

    // A paid takeout order of that phone: yes to points opens the dialog, whose first look-up runs.
    QString pointsFromTakeout(const std::string& phone) {
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == 1004) {
                    o.state = "준비";
                    o.fields["phone"] = phone;
                }
        });
        auto* detail = new frm포장_수정();
        detail->g_MemberID = 1004;
        detail->m_FirstActivated = true;
        detail->show();
        detail->Form_Activate();
        QString shown;
        WhenReady([this] { return dynamic_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget()) != nullptr && !box.box.shown.isEmpty(); },
                  [&] {
                      auto* points = static_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget());
                      PumpUntil([points] { return !points->m_FirstActivated; });
                      shown = points->isWide() ? points->Label10->text() : QStringLiteral("(no member)");
                      points->close();
                  });
        box.box.answers << MsgResult::Yes << MsgResult::No;
        detail->cmd계산완료_Click();
        delete detail;
        return shown;
    }
    // The points dialog on the member: the code sent again to the phone it shows, then its
    // look-up pressed again on the number the reply gave.
    QString codeAndPointsAgain() {
        frmMemberSavingUSE dialog(QStringLiteral("포장"));
        dialog.m_FirstActivated = true;
        dialog.txt번호->setText(QStringLiteral("01012345678"));
        dialog.txt금액->setText(QStringLiteral("22,000"));
        dialog.show();
        PumpUntil([&] { return !dialog.m_FirstActivated; });
        if (!dialog.isWide()) return QStringLiteral("(no member)");
        server.clearRequests();
        dialog.txt보유금액->setText(QStringLiteral("1000"));
        dialog.Combo1->setCurrentIndex(0);
        Q_EMIT dialog.Combo1->activated(0);
        box.box.answers << MsgResult::Yes << MsgResult::Yes;
        QTest::mouseClick(dialog.CMD[5], Qt::LeftButton);
        QTest::mouseClick(dialog.CMD[0], Qt::LeftButton);
        return dialog.isWide() ? dialog.Label10->text() : QStringLiteral("(no member again)");
    }
    // The reservation of that phone opened: its member memo.
    QString reservationMemo(const std::string& phone) {
        server.withStore([&](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == 2001) r.fields["phone"] = phone;
        });
        frm예약_수정 detail;
        detail.g_MemberID = 2001;
        detail.m_FirstActivated = true;
        detail.show();
        detail.Form_Activate();
        return detail.lbl메모->text();
    }
    std::string memberCode() {
        std::string code;
        server.withStore([&](FakeStore& s) { code = FakeMembers::of(s).members[0].code; });
        return code;
    }

    ScopedMessageBox box;
    RecordingSurface surface;
    NoRaise noRaise;
    WindowRaiser* previousRaiser = nullptr;
};

TEST_F(MemberLookupRoads, EveryLookUpByAnOrdersPhoneSendsTheNationalDigits) {
    const QString national = QStringLiteral("01012345678");
    for (const char* written : kWritings) {
        SCOPED_TRACE(written);
        // The order's phone written so, the member's kept as the store writes it.
        memberPhone("010-1234-5678");
        server.clearRequests();
        box.box.reset();
        EXPECT_EQ(pointsFromTakeout(written), QStringLiteral("김단골")) << box.box.texts().join(u'|').toStdString();
        EXPECT_EQ(sentPhone(kPointsLookup), national) << "the points dialog from a paid takeout order";

        // The member's phone as the store keeps it, written so: the code sent again to the phone
        // the dialog shows, and its look-up again from the number the reply gave.
        memberPhone(written);
        box.box.reset();
        EXPECT_EQ(codeAndPointsAgain(), QStringLiteral("김단골"));
        EXPECT_EQ(sentPhone(kCodeAgain), national) << "the code sent again";
        EXPECT_NE(memberCode(), "111111") << "the store sent no code again";
        EXPECT_EQ(sentPhone(kPointsLookup), national) << "the points dialog's look-up again";

        // The reservation's phone written so: the member's memo shows.
        memberPhone("010-1234-5678");
        server.withStore([](FakeStore& s) { FakeMembers::of(s).members[0].memo = "창가 선호"; });
        server.clearRequests();
        EXPECT_EQ(reservationMemo(written), QStringLiteral("창가 선호"));
        EXPECT_EQ(sentPhone(kMemoLookup), national) << "the reservation's member memo";
    }
}

}  // namespace member_lookup_roads_test
