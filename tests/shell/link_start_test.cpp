/*
 * Tests how link mode starts up: which INI file supplies its settings, and what is left behind
 * when the login fails or succeeds. The fixture writes an order file and a booking file with
 * different values, so the loaded values show which one was read. Tests set the option flags in
 * g_Shell first, then call ReadLinkFile alone or the whole LinkModeStart.
 */
#include "common/mmapper.h"
#include "login_fixture.h"
#include "shell/ui/link_start.h"
#include "state/link_mode.h"
#include "support/ended_background.h"

#include <QCoreApplication>
#include <QLabel>

namespace link_start_test {

class LinkStart : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The process ID in the prefix keeps test processes running at the same time from sharing
        // map names.
        SetLinkMapPrefix(QStringLiteral("kvtest_linkstart_%1_").arg(QCoreApplication::applicationPid()));
        writeLinkFile(QStringLiteral("LinkToTavok_NuvOrder.ini"), QStringLiteral("sample"), QStringLiteral("12"),
                      QStringLiteral("True"));
        writeLinkFile(QStringLiteral("LinkToTavok_NuvBooking.ini"), QStringLiteral("booking"), QStringLiteral("34"),
                      QStringLiteral("True"));
    }
    void TearDown() override {
        EndBackgroundWork();
        ResetLinkState();
        // Remove the maps while this test's prefix is still set; it is cleared only afterwards.
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        SetLinkMapPrefix(QString());
        LoginFixture::TearDown();
    }
    void writeLinkFile(const QString& name, const QString& id, const QString& left, const QString& flag) {
        const QString file = path(name);
        WriteIni(QStringLiteral("Set"), QStringLiteral("Left"), left, file);
        WriteIni(QStringLiteral("Set"), QStringLiteral("Top"), QStringLiteral("5"), file);
        WriteIni(QStringLiteral("Set"), QStringLiteral("ID"), id, file);
        WriteIni(QStringLiteral("Set"), QStringLiteral("PW"), QStringLiteral("sample"), file);
        // The flags use different spellings, "True" here and "1" below, and both must read as
        // true.
        WriteIni(QStringLiteral("Set"), QStringLiteral("UseNuvAutoKitchenSheet"), flag, file);
        WriteIni(QStringLiteral("Set"), QStringLiteral("UseNuvAutoOutSheet"), QStringLiteral("1"), file);
        WriteIni(QStringLiteral("Set"), QStringLiteral("UseOdbcCustomerNuvOrder"), QStringLiteral("아니오"), file);
    }
};

// With both options on, the order file wins: Left is 12, not the booking file's 34.
TEST_F(LinkStart, BothOptionsReadTheOrderFileWithItsFlags) {
    g_Shell.g_LinkTavok = true;
    g_Shell.g_LinkBooking = true;
    const QString before = g_Settings.GetFileName();
    ReadLinkFile();
    // Reading the link file must leave g_Settings on the file it had before.
    EXPECT_EQ(g_Settings.GetFileName(), before);
    EXPECT_EQ(g_Shell.g_LoginID, QStringLiteral("sample"));
    EXPECT_EQ(g_Link.g_LinkWindowPos[0], 12);
    EXPECT_EQ(g_Link.g_LinkWindowPos[1], 5);
    EXPECT_TRUE(g_Link.g_AutoKitchenSheet);
    EXPECT_TRUE(g_Link.g_AutoOutSheet);
    EXPECT_FALSE(g_Link.g_OdbcCustomer);  // not a true/false value: stays at its default
}

// The booking file also holds "True" and "1", so false here proves its flags are not applied.
TEST_F(LinkStart, BookingOptionAloneLeavesTheFlagsFalse) {
    g_Shell.g_LinkBooking = true;
    ReadLinkFile();
    EXPECT_EQ(g_Shell.g_LoginID, QStringLiteral("booking"));
    EXPECT_EQ(g_Link.g_LinkWindowPos[0], 34);
    EXPECT_FALSE(g_Link.g_AutoKitchenSheet);
    EXPECT_FALSE(g_Link.g_AutoOutSheet);
}

TEST_F(LinkStart, FailedLoginEndsWithoutAWindowOrAMessage) {
    ScopedMessageBox boxes;
    g_Shell.g_LinkTavok = true;
    // The files carry the password "sample", so this mismatch makes the login fail.
    setStorePassword("other");
    EXPECT_FALSE(LinkModeStart());
    EXPECT_FALSE(MainMDILoaded());
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // The channels exist all the same.
    ASSERT_TRUE(g_Link.g_LinkMaps[0]);
    EXPECT_TRUE(g_Link.g_LinkMaps[0]->isOpen());
}

TEST_F(LinkStart, SuccessfulLoginShowsTheMainWindowWithoutLogout) {
    g_Shell.g_LinkTavok = true;
    ASSERT_TRUE(LinkModeStart());
    ASSERT_TRUE(MainMDILoaded());
    // The ASSERT above ends the test before main is used if no window was loaded.
    frmMainMDI* main = MainMDI();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->lbl상호->text(), QStringLiteral("샘플매장"));
    EXPECT_TRUE(main->lbl로그아웃->text().isEmpty());
    EXPECT_FALSE(main->lbl로그아웃->isEnabled());
    EXPECT_EQ(g_Shell.g_StoreName, QStringLiteral("샘플매장"));
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace link_start_test
