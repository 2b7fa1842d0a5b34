/*
 * Pins down which MAC address is taken to stand for the machine, and which name a Windows version
 * number gets. The choice is tried first on plain lists, then end to end: the adapters given to
 * SetAdapterSource, an address remembered in the user's INI settings and a deny list in
 * g_Settings2 together decide what GetMACAddress returns. These inputs outlive a single test, so
 * the fixture and the deny list test reset what they change.
 */
#include "common/machine_info.h"
#include "common/settings_store.h"
#include "support/ended_background.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace machine_info_test {

// Twelve digits without colons, as the chosen address comes out; the adapters report theirs with
// colons. CC, DD, FF rise in that order.
const QString kCC = QStringLiteral("00AA11BB22CC");
const QString kDD = QStringLiteral("00AA11BB22DD");
const QString kFF = QStringLiteral("00AA11BB22FF");

NetAdapter adapter(const char* mac, const char* ip, bool ethernet = true) {
    return NetAdapter{QString::fromLatin1(mac), QString::fromLatin1(ip), ethernet};
}

// Fixed adapter lists, and the per-user remembered address in a temporary folder.
class MachineInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // QSettings can set this folder but not report it, so it is taken from a throwaway
        // object's file name, before the next line redirects it.
        m_userConfig = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("probe")).fileName()).absolutePath();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    void TearDown() override {
        EndBackgroundWork();
        SetAdapterSource(nullptr);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_userConfig);
    }
    void useAdapters(const QList<NetAdapter>& list) {
        // Captured by value, since callers pass temporaries that are gone when the source is
        // asked.
        SetAdapterSource([list] { return list; });
    }
    static void remember(const QString& mac) {
        // The temporary object is destroyed at the end of the statement, which writes the value
        // out for the next reader.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KRVQZ")).setValue(QStringLiteral("Miral/MAC"), mac);
    }
    QTemporaryDir m_dir;
    QString m_userConfig;
};

TEST(ChooseMacAddress, KeepsTheRememberedElseTheGreatestElseTheFirstNotDenied) {
    const QString k11 = QStringLiteral("11AA11BB22CC");
    const QString kF0 = QStringLiteral("F0AA11BB22CC");
    struct Case { QStringList candidates; QString remembered; QString deny; QString expected; };
    // As text, kCC is the smallest, then k11, then kF0. With kDD remembered but absent, the
    // greatest, kF0, wins; with kCC remembered but denied, the first one left, k11, wins.
    const Case cases[] = {
        {{kCC, kDD}, QString(), QString(), kDD},
        {{kCC, kF0, k11}, kCC, QString(), kCC},
        {{kCC, kF0, k11}, QStringLiteral("00:AA:11:BB:22:CC"), QString(), kCC},
        {{kCC, k11, kF0}, kDD, QString(), kF0},  // remembered gone: the greatest
        // A denied remembered address: the first remaining candidate, not the greatest.
        {{kCC, k11, kF0}, kCC, QStringLiteral("00:AA:11:BB:22:CC"), k11},
        {{kCC, k11, kF0}, kF0, QStringLiteral("00AA11BB22CC;11:AA:11:BB:22:CC"), kF0},
        {{kCC, QStringLiteral("ABC"), kF0}, QString(), kCC, kF0},  // only 12 digits count
        {{kCC, kDD}, QString(), QStringLiteral("00AA11BB22CC;00AA11BB22DD"), QString()},
        {{kCC, kDD}, QString(), QStringLiteral("   "), kDD},  // a blank deny list denies nothing
        {{}, kCC, QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMacAddress(c.candidates, c.remembered, c.deny), c.expected)
            << c.candidates.join(',').toStdString() << " / " << c.remembered.toStdString() << " / " << c.deny.toStdString();
    }
}

TEST_F(MachineInfoTest, CandidatesAreTheAdaptersWithAnIpAddress) {
    useAdapters({adapter("00:AA:11:BB:22:CC", "192.168.0.2"),
                 adapter("00:AA:11:BB:22:FF", ""),  // disconnected
                 adapter("00:AA:11:BB:22:CC", "10.0.0.2"),
                 adapter("00:AA:11:BB:22:DD", "10.0.0.3", false)});
    // Either kind of adapter counts if it has an IP address, and CC, which has two, is listed
    // once.
    EXPECT_EQ(GetNicInfo(false), QStringLiteral("00:AA:11:BB:22:CC;00:AA:11:BB:22:DD"));
    // Here the ethernet flag decides, not the IP address: DD drops out, FF stays and CC is
    // repeated.
    EXPECT_EQ(GetAdapterAddressList(), QStringLiteral("00:AA:11:BB:22:CC;00:AA:11:BB:22:FF;00:AA:11:BB:22:CC"));
    EXPECT_EQ(GetMACAddress(), kDD);

    remember(QStringLiteral("00:AA:11:BB:22:CC"));
    EXPECT_EQ(GetMACAddress(), kCC);
    remember(kFF);  // not a candidate: it has no IP address
    EXPECT_EQ(GetMACAddress(), kDD);
}

TEST_F(MachineInfoTest, WithoutIpAddressesTheEthernetAdaptersAreTheCandidates) {
    useAdapters({adapter("00:AA:11:BB:22:DD", "", false), adapter("00:AA:11:BB:22:CC", ""), adapter("00:AA:11:BB:22:FF", "")});
    EXPECT_EQ(GetNicInfo(false), QString());
    // Each test has a fresh folder, so nothing is remembered and the greater ethernet address
    // wins.
    EXPECT_EQ(GetMACAddress(), kFF);

    useAdapters({adapter("00:AA:11:BB:22:DD", "", false)});
    EXPECT_EQ(GetMACAddress(), QString());
    useAdapters({});
    EXPECT_EQ(GetMACAddress(), QString());
    EXPECT_EQ(GetNicInfo(false), QString());
    EXPECT_EQ(GetAdapterAddressList(), QString());
}

TEST_F(MachineInfoTest, TheDenyListIsReadFromTheSecondSettings) {
    const QString before = g_Settings2.GetFileName();
    g_Settings2.SetFileName(m_dir.filePath(QStringLiteral("Patch.ini")));
    g_Settings2.WriteValue(QStringLiteral("NewType"), QStringLiteral("MacDeny"), QStringLiteral("00:AA:11:BB:22:FF"));
    const bool stored = g_Settings2.ReadValue(QStringLiteral("NewType"), QStringLiteral("MacDeny")) == QStringLiteral("00:AA:11:BB:22:FF");
    if (stored) {
        useAdapters({adapter("00:AA:11:BB:22:CC", "10.0.0.2"), adapter("00:AA:11:BB:22:FF", "10.0.0.3")});
        // FF is the greater address and would win if it were not denied.
        EXPECT_EQ(GetMACAddress(), kCC);
    }
    // GTEST_SKIP returns from the test at once, so the shared store gets its file name back first.
    g_Settings2.SetFileName(before);
    if (!stored) GTEST_SKIP() << "the settings store does not keep values yet";
}

TEST(WindowsVersionName, NamesByPlatformAndVersion) {
    EXPECT_EQ(WindowsVersionName(2, 6, 2), QStringLiteral("Windows NT"));
    EXPECT_EQ(WindowsVersionName(2, 6, 1), QStringLiteral("Windows 7/Server 2008 R2"));
    EXPECT_EQ(WindowsVersionName(2, 5, 1), QStringLiteral("Windows XP"));
    EXPECT_EQ(WindowsVersionName(1, 4, 90), QStringLiteral("Windows Me"));
    EXPECT_EQ(WindowsVersionName(1, 4, 10), QStringLiteral("Windows 98"));
    EXPECT_EQ(WindowsVersionName(3, 10, 0), QString());
    // The name depends on the machine running the test.
    EXPECT_FALSE(GetWindowsVersionName().isEmpty());
}

}  // namespace machine_info_test
