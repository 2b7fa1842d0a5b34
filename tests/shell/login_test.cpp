/*
 * Checks what a login reads and keeps, first on literal strings and then against the fake server.
 * Replies carry fields written as name[value]name; they are parsed into a record or a set of
 * switches, which is then applied to g_Shell or to the main window's board buttons. The plain
 * tests that write to g_Shell reset it before and after, because it is shared by the whole test
 * program. The tests on LoginFixture get a fresh server, settings and program folder instead, and
 * also look at the requests sent and at the files left behind.
 */
#include "login_fixture.h"

#include "common/server_request.h"
#include "shell/feature_switches.h"
#include "shell/ui/top_button_switches.h"

#include <QPushButton>

namespace login_test {

// The stored value is the remember switch, the automatic switch, the id and the password, joined
// by ◈. It is taken only when it splits into exactly four fields: "True◈False◈id◈p◈w" makes five
// and gives the defaults.
TEST(RememberedLogin, OnlyFourFieldsAreTakenAndAutomaticLoginNeedsRememberAndAnId) {
    EXPECT_EQ(RememberedLoginFields(QString()), (QStringList{"False", "False", "", ""}));
    EXPECT_EQ(RememberedLoginFields(QStringLiteral("True◈True◈◈◈")), (QStringList{"False", "False", "", ""}));
    EXPECT_EQ(RememberedLoginFields(QStringLiteral("True◈False◈id◈p◈w")), (QStringList{"False", "False", "", ""}));
    EXPECT_EQ(RememberedLoginFields(QStringLiteral("True◈False◈id◈pw")), (QStringList{"True", "False", "id", "pw"}));

    EXPECT_EQ(BuildRememberedLoginValue(true, false, "id", "p◈w&"), QStringLiteral("True◈False◈id◈p◈w&"));
    // Without remember neither the id nor the password is written. The value has five fields, so
    // reading it gives the defaults.
    EXPECT_EQ(BuildRememberedLoginValue(false, true, "id", "pw"), QStringLiteral("False◈True◈◈◈"));

    // An empty password does not stop the automatic login, while an empty id does. "y" and "1"
    // count as true as well.
    EXPECT_TRUE(ShouldLogInAutomatically({"True", "True", "id", ""}));
    EXPECT_TRUE(ShouldLogInAutomatically({"y", "1", "id", "pw"}));
    EXPECT_FALSE(ShouldLogInAutomatically({"False", "True", "id", "pw"}));
    EXPECT_FALSE(ShouldLogInAutomatically({"True", "True", "", "pw"}));
    EXPECT_FALSE(ShouldLogInAutomatically({"True", "False", "id", "pw"}));
}

// Each pass turns a doubled \r or \n into one, so a run roughly halves: eleven passes bring 2^11 =
// 2048 line ends down to one, while 2049 go 1025, 513, 257 and so on to 3 and then 2. A \r\n pair
// holds no doubled character, so \r\n\r\n stays as it is.
TEST(LoginReply, ElevenPassesFoldDoubledLineEnds) {
    EXPECT_EQ(CleanLoginReply(QStringLiteral("a\r\n\r\nb\n\n\n\nc\r\r\rd")), QStringLiteral("a\r\n\r\nb\nc\rd"));
    EXPECT_EQ(CleanLoginReply(QString(2048, '\n')), QStringLiteral("\n"));
    EXPECT_EQ(CleanLoginReply(QString(2049, '\n')), QStringLiteral("\n\n"));
}

TEST(StoreProfile, FirstRecordOfTheExactIdAfterTheFirstTagWins) {
    // Each wrong choice would give another number: 0 stands before the first <rzz>, 1 has an id
    // differing in case, and 3 is a later record of the same id.
    const QString list = QStringLiteral(
        "ID[sample]ID num[0]num <rzz>ID[Sample]ID num[1]num  tel[0311112222]tel </rzz>"
        "<rzz>ID[sample]ID num[2]numaddress[없음]address  tel[0212345678]tel  license[12\r\n3]license </rzz>"
        "<rzz>ID[sample]ID num[3]num  tel[0299998888]tel </rzz>");
    StoreRecord r;
    ASSERT_TRUE(FindStoreRecord(list, QStringLiteral("sample"), &r));
    EXPECT_EQ(r.num, QStringLiteral("2"));
    // A field glued to the end of the one before it is a field all the same.
    EXPECT_EQ(r.address, QStringLiteral("없음"));
    EXPECT_EQ(r.tel, QStringLiteral("0212345678"));
    EXPECT_FALSE(FindStoreRecord(list, QStringLiteral("SAMPLE"), &r));

    g_Shell = ShellGlobals{};
    // The fields are number, address, telephone and licence. A line break becomes a blank in the
    // address but vanishes from the licence, so "12\r\n3" is stored as "123".
    ApplyStoreRecord({QStringLiteral("2"), QStringLiteral("서울\r\n1동"), QStringLiteral("010-1234-5678\r\n"),
                      QStringLiteral("12\r\n3")});
    EXPECT_EQ(g_Shell.g_StoreAddress, QStringLiteral("서울 1동"));
    EXPECT_EQ(g_Shell.g_StoreTel, QStringLiteral("010-1234-5678"));
    EXPECT_EQ(g_Shell.g_StoreLicense, QStringLiteral("123"));
    // The lines of an address are joined by one blank, whatever blanks and breaks stood between them.
    const std::pair<const char*, const char*> addresses[] = {
        {"테헤란로 152\r\n3층", "테헤란로 152 3층"},
        {"테헤란로 152 \r\n\r\n 3층\r\n", "테헤란로 152 3층"},
        {"테헤란로 152\n3층", "테헤란로 152 3층"},
        {" 테헤란로  152 ", " 테헤란로  152 "},
    };
    // The last row has no line break, so its doubled and outer blanks stay. In the second row the
    // break at the end leaves no blank behind.
    for (const auto& [raw, joined] : addresses) {
        ApplyStoreRecord({std::nullopt, QString::fromUtf8(raw), std::nullopt, std::nullopt});
        EXPECT_EQ(g_Shell.g_StoreAddress, QString::fromUtf8(joined)) << raw;
    }
    // A number that is no telephone number stays as it came, without its CR LF.
    ApplyStoreRecord({QStringLiteral("2"), QString(), QStringLiteral("1588\r\n"), QString()});
    EXPECT_EQ(g_Shell.g_StoreTel, QStringLiteral("1588"));
    g_Shell = ShellGlobals{};
}

// A field the reply lacks differs from one that is there but empty: the first leaves its global
// alone, the second clears it. The globals are filled beforehand so that a kept value can be told
// from a cleared one.
TEST(StoreProfile, APartialRecordKeepsTheEarlierValuesOfWhatItLacks) {
    g_Shell = ShellGlobals{};
    g_Shell.g_MemberSrl = QStringLiteral("7");
    g_Shell.g_StoreAddress = QStringLiteral("부산");
    g_Shell.g_StoreTel = QStringLiteral("051-111-2222");
    g_Shell.g_StoreLicense = QStringLiteral("999");
    StoreRecord r;
    ASSERT_TRUE(FindStoreRecord(QStringLiteral("<rzz>ID[sample]ID  tel[0212345678]tel </rzz>"), QStringLiteral("sample"), &r));
    ApplyStoreRecord(r);
    EXPECT_EQ(g_Shell.g_MemberSrl, QStringLiteral("7"));
    EXPECT_EQ(g_Shell.g_StoreAddress, QStringLiteral("부산"));
    // The reply's bare digits are stored with hyphens: 0212345678 becomes 02-1234-5678.
    EXPECT_EQ(g_Shell.g_StoreTel, QStringLiteral("02-1234-5678"));
    EXPECT_EQ(g_Shell.g_StoreLicense, QStringLiteral("999"));
    // A field that is there but empty empties its global.
    ASSERT_TRUE(FindStoreRecord(QStringLiteral("<rzz>ID[sample]ID  license[]license </rzz>"), QStringLiteral("sample"), &r));
    ApplyStoreRecord(r);
    EXPECT_EQ(g_Shell.g_StoreLicense, QString());
    EXPECT_EQ(g_Shell.g_StoreTel, QStringLiteral("02-1234-5678"));
    g_Shell = ShellGlobals{};
}

// Only a capital N turns the flag on. Another value, the empty one included, turns it off, and a
// reply without the field leaves it as it was.
TEST(StoreProfile, StoreFlagNOnlyTurnsTheSecondNamesOn) {
    g_Shell = ShellGlobals{};
    ApplyStoreFlag(QStringLiteral("menutitlecustomYN[N]menutitlecustomYN"));
    EXPECT_TRUE(g_Shell.g_MenuTitleCustom);
    ApplyStoreFlag(QStringLiteral("nothing here"));
    EXPECT_TRUE(g_Shell.g_MenuTitleCustom);
    for (const char* v : {"Y", "n", ""}) {
        // Set again for each value, or the first one to turn it off would hide a later one that
        // does nothing.
        g_Shell.g_MenuTitleCustom = true;
        ApplyStoreFlag(QStringLiteral("menutitlecustomYN[%1]menutitlecustomYN").arg(QString::fromUtf8(v)));
        EXPECT_FALSE(g_Shell.g_MenuTitleCustom) << v;
    }
    g_Shell = ShellGlobals{};
}

// The three figures fit the credit divided by 15, 20 and 45, rounded down: 22500 gives 1500, 1125
// and 500. One less gives 1499, 1124 and 499 and sets the low mark, so 22500 itself is not yet
// low.
TEST(MessageCredit, LabelsAndTheirColourAtTheLimit) {
    const CreditLabels full = CreditLabelsFor(22500);
    EXPECT_EQ(full.text[0], QStringLiteral("1,500"));
    EXPECT_EQ(full.text[1], QStringLiteral("1,125"));
    EXPECT_EQ(full.text[2], QStringLiteral("500"));
    EXPECT_FALSE(full.low);
    const CreditLabels low = CreditLabelsFor(22499);
    EXPECT_EQ(low.text[0], QStringLiteral("1,499"));
    EXPECT_EQ(low.text[1], QStringLiteral("1,124"));
    EXPECT_EQ(low.text[2], QStringLiteral("499"));
    EXPECT_TRUE(low.low);
}

TEST(FeatureSwitches, ButtonStatesFromTheTwoReplies) {
    // Builds a function reply; a null pointer leaves that field out altogether.
    const auto fn = [](const char* zzim, const char* takeout, const char* wait, const char* hide) {
        QString r;
        const auto add = [&r](const char* name, const char* v) {
            if (v) r += QStringLiteral("%1[%2]%1 ").arg(QString::fromUtf8(name), QString::fromUtf8(v));
        };
        add("zzimYN", zzim);
        add("takeoutYN", takeout);
        add("WaitYN", wait);
        add("buttonHideYN", hide);
        return r;
    };
    const QString deliveryN = QStringLiteral("DeliveryYN[N]DeliveryYN");
    struct Case {
        QString delivery, function;
        std::array<bool, 4> expected;
    };
    // The expected states are in button order: reservation, takeout, waiting, delivery. Hiding
    // takes effect only with buttonHideYN exactly "Y" and zzimYN present; a button then stays on
    // only if its own field is "Y", so a missing takeoutYN or an empty delivery reply switches
    // that button off. In the second row takeout and delivery are N, which gives on, off, on, off.
    const Case cases[] = {
        {deliveryN, fn("N", "N", "N", "N"), {true, true, true, true}},
        {deliveryN, fn("Y", "N", "Y", "Y"), {true, false, true, false}},
        {deliveryN, fn("N", "N", "N", "y"), {true, true, true, true}},
        {QStringLiteral("DeliveryYN[Y]DeliveryYN"), fn("Y", nullptr, "Y", "Y"), {true, false, true, true}},
        {deliveryN, fn(nullptr, "Y", "Y", "Y"), {true, true, true, true}},
        {QString(), fn("Y", "Y", "Y", "Y"), {true, true, true, false}},
        {deliveryN, QString(), {true, true, true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardButtonStates(ParseBoardSwitches(c.delivery, c.function)), c.expected)
            << c.delivery.toStdString() << " / " << c.function.toStdString();
    }
}

class FeatureSwitchRequests : public LoginFixture {};

TEST_F(FeatureSwitchRequests, EachLoginDecidesAllFourButtonsAfresh) {
    // The fixture puts the server's address only into the settings, and no login runs here, so the
    // session's values are set by hand.
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    editFake([](LoginFakeState& s) {
        s.buttonHideYN = "Y";
        s.takeoutYN.clear();
        s.deliveryYN = "N";
    });
    EXPECT_TRUE(Load_미사용기능_버튼숨기기());
    frmMainMDI* main = MainMDI();
    EXPECT_TRUE(main->TopCMD[0]->isEnabled());
    EXPECT_FALSE(main->TopCMD[1]->isEnabled());
    EXPECT_TRUE(main->TopCMD[2]->isEnabled());
    EXPECT_FALSE(main->TopCMD[3]->isEnabled());
    const std::vector<FakeRequest> sent = server.requests();
    // One load makes two requests: the delivery switch first, then the function check, which
    // carries the login.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/vbPHP/deliveryorderloadkitchen.php");
    EXPECT_EQ(sent[1].rawBody, "ID=sample&PassWord=sample");

    editFake([](LoginFakeState& s) { s.buttonHideYN = "N"; });
    Load_미사용기능_버튼숨기기();
    // Buttons switched off by the load before must come on again, so a load has to set all four
    // and not only switch some off.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(main->TopCMD[i]->isEnabled()) << i;

    // A failed function check (forced status) leaves hiding off.
    editFake([](LoginFakeState& s) { s.buttonHideYN = "Y"; });
    server.setForcedStatus(500);
    Load_미사용기능_버튼숨기기();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(main->TopCMD[i]->isEnabled()) << i;
    server.setForcedStatus(0);
    // The failed check is logged with nothing after "ResponseStr:", and the login sent with the
    // requests must not appear in the file.
    const QString log = readAll(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd")) + "_WinHttp.log");
    EXPECT_TRUE(log.contains(QStringLiteral("Load_미사용기능_버튼숨기기() ... ResponseStr:\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("PassWord=sample")));
}

class StoreProfileRequests : public LoginFixture {};

// Three loads in a row: one accepted, one refused, and one accepted again once the settings hold
// the new password. The address shows which of them was applied.
TEST_F(StoreProfileRequests, AdministratorAccountComesFromSettingsAndIsNeverLogged) {
    ApplyConfiguredServerURL();
    g_Shell.g_LoginID = QStringLiteral("sample");
    LoadStoreProfile();
    EXPECT_EQ(g_Shell.g_MemberSrl, QStringLiteral("501"));
    EXPECT_EQ(g_Shell.g_StoreAddress, QStringLiteral("서울시 어딘가 1"));
    EXPECT_EQ(g_Shell.g_StoreLicense, QStringLiteral("123-45-67890"));
    EXPECT_TRUE(g_Shell.g_MenuTitleCustom);

    // The server now wants another administrator password: refused, the profile keeps
    // its values; once the settings file holds it, the new profile is read.
    editFake([](LoginFakeState& s) { s.adminPassword = "newsecret"; s.storeAddress = "새 주소"; });
    LoadStoreProfile();
    EXPECT_EQ(g_Shell.g_StoreAddress, QStringLiteral("서울시 어딘가 1"));
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AdminPW"), QStringLiteral("newsecret"));
    LoadStoreProfile();
    EXPECT_EQ(g_Shell.g_StoreAddress, QStringLiteral("새 주소"));
    const std::vector<FakeRequest> sent = server.requests();
    // The number stored by the first load goes out again as membersrl in the last request.
    EXPECT_EQ(sent.back().field("membersrl"), "501");
    // The search reads the bytes of every file under the program folder, hidden ones and
    // subfolders included, so it does not depend on a log's name.
    EXPECT_TRUE(filesHolding(QStringLiteral("plum4xe")).isEmpty());
    EXPECT_TRUE(filesHolding(QStringLiteral("ID=admin")).isEmpty());
    // Kalvop.cfg holds the new password by the store's choice; no log does.
    for (const QString& f : filesHolding(QStringLiteral("newsecret"))) EXPECT_TRUE(f.endsWith("Kalvop.cfg")) << f.toStdString();
}

}  // namespace login_test
