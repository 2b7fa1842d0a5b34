#include "common/background.h"
#include "common/clock.h"
#include "common/cp949.h"
#include "common/files.h"
#include "state/link_message.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/link_partner.h"
#include "support/recording_surface.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace link_mode_test {

QString partner() { return QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"); }

QString runPartner(const QStringList& args) {
    QProcess p;
    p.start(partner(), args);
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

class RecordingRaiser : public WindowRaiser {
public:
    bool raise(const QString& title) override { titles.append(title); return false; }
    QStringList titles;
};

class LinkChannel : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = QStringLiteral("kvtest_link_%1_").arg(QCoreApplication::applicationPid());
        SetLinkMapPrefix(prefix);
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        before = SetWindowRaiser(&raiser);
    }
    void TearDown() override {
        ResetLinkState();
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        SetLinkMapPrefix(QString());
        SetWindowRaiser(before);
        g_Shell = ShellGlobals{};
    }
    QString prefix;
    RecordingRaiser raiser;
    WindowRaiser* before = nullptr;
};

TEST(LinkMessageRecord, CommandLittleEndianThenBlankUtf16) {
    const QByteArray r = LinkMessage::Encode(0x01020304);
    ASSERT_EQ(r.size(), 1028);
    EXPECT_EQ(r.left(4), QByteArray("\x04\x03\x02\x01", 4));
    for (int u = 0; u < 512; ++u) {
        ASSERT_EQ(r[4 + 2 * u], ' ');
        ASSERT_EQ(r[5 + 2 * u], '\0');
    }
    EXPECT_EQ(LinkMessage::DecodeCommand(r), 0x01020304);
    EXPECT_EQ(LinkMessage::DecodeCommand(LinkMessage::Encode(-1)), -1);
}

TEST_F(LinkChannel, PartnerRefreshReloadsDeliveryThenTakeoutAndIsAcknowledged) {
    CreateLinkMaps();
    runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")});
    QStringList order;
    EXPECT_TRUE(PollLinkChannel([&] { order << QStringLiteral("배달"); }, [&] { order << QStringLiteral("포장"); }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("배달"), QStringLiteral("포장")}));
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("0 blank"));
}

TEST_F(LinkChannel, OtherCommandsAreLeftAlone) {
    CreateLinkMaps();
    runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("7")});
    int loads = 0;
    EXPECT_FALSE(PollLinkChannel([&] { ++loads; }, [&] { ++loads; }));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("7 blank"));
}

TEST_F(LinkChannel, HandOffWrittenDuringTheReloadIsNotWipedByTheAcknowledgement) {
    CreateLinkMaps();
    WriteLinkCommand(0, 1);
    PollLinkChannel([] { WriteLinkCommand(0, static_cast<int32_t>(LinkCommand::HandOverTakeout)); }, nullptr);
    EXPECT_EQ(ReadLinkCommand(0), 3);
}

// The clock tick reads the channel on the link lane and returns at once; the boards reload
// on the interface thread, ticks during their loads do nothing, and the acknowledgement
// follows the loads unless a hand-off was written meanwhile.
TEST_F(LinkChannel, TheClockTickReadsOnTheLinkLaneAndAcknowledgesAfterTheLoads) {
    struct Case {
        const char* name;
        bool handOffDuringLoad;
        int32_t after;
    };
    CreateLinkMaps();
    for (const Case& c : {Case{"refresh", false, 0}, Case{"hand-off during the loads", true, 3}}) {
        SCOPED_TRACE(c.name);
        runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")});
        BusyFlag busy;
        QObject context;
        QStringList order;
        int skipped = 0;
        const auto reload = [&](const QString& board) {
            order << board;
            if (!PollLinkChannelInBackground(busy, &context, nullptr, nullptr)) ++skipped;
            if (c.handOffDuringLoad) WriteLinkCommand(0, static_cast<int32_t>(LinkCommand::HandOverTakeout));
        };
        ASSERT_TRUE(PollLinkChannelInBackground(busy, &context, [&] { reload(QStringLiteral("배달")); },
                                                [&] { reload(QStringLiteral("포장")); }));
        EXPECT_TRUE(order.isEmpty());
        EXPECT_FALSE(PollLinkChannelInBackground(busy, &context, nullptr, nullptr));
        ASSERT_TRUE(WaitForBackgroundWork(10000));
        EXPECT_EQ(order, (QStringList{QStringLiteral("배달"), QStringLiteral("포장")}));
        EXPECT_EQ(skipped, 2);
        EXPECT_FALSE(busy.isSet());
        EXPECT_EQ(ReadLinkCommand(0), c.after);
    }
}

TEST_F(LinkChannel, NoChannelsOutsideLinkModeMeansNothingIsReadOrWritten) {
    int loads = 0;
    BusyFlag busy;
    QObject context;
    EXPECT_FALSE(PollLinkChannelInBackground(busy, &context, [&] { ++loads; }, [&] { ++loads; }));
    EXPECT_FALSE(PollLinkChannel([&] { ++loads; }, [&] { ++loads; }));
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(WriteLinkCommand(0, 2));
    EXPECT_FALSE(LinkCloseButton());
}

TEST_F(LinkChannel, ALastCommandDoesNotOutliveBothPrograms) {
    CreateLinkMaps();
    ASSERT_TRUE(WriteLinkCommand(1, 13));
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("13 blank"));
    ResetLinkState();  // this program ends; the partner is not running
    CreateLinkMaps();
    EXPECT_EQ(ReadLinkCommand(1), 0);
}

// The program's own commands to one channel go at least kLinkCommandSpacingMs apart: a second
// waits, queued, and the interface thread's timer sends it once the test's clock says its time
// has come; the other channel does not wait for this one.
TEST_F(LinkChannel, ASecondCommandWaitsItsTurnOnTheTimer) {
    TestClock clock;
    CreateLinkMaps();
    ASSERT_TRUE(SendLinkCommand(1, 13));
    ASSERT_TRUE(SendLinkCommand(1, 16));
    ASSERT_TRUE(SendLinkCommand(0, 3));
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("13 blank"));
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("3 blank"));
    EXPECT_EQ(QueuedLinkCommands(), 1);
    clock.advanceMs(kLinkCommandSpacingMs - 1);
    SendDueLinkCommands();
    EXPECT_EQ(ReadLinkCommand(1), 13);
    clock.advanceMs(1);
    // The timer alone sends it: at most one spacing of real time.
    QDeadlineTimer bound(5000);
    while (QueuedLinkCommands() > 0 && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("16 blank"));
}

// What must be ready for a command (a hand-off's file) is made when the command goes, not when
// it was queued: a later command's file never stands in for an earlier one's. A step that fails
// keeps its command back, from the queue and at once.
TEST_F(LinkChannel, ACommandsStepRunsWhenItGoesAndOneThatFailsKeepsItBack) {
    TestClock clock;
    CreateLinkMaps();
    QStringList steps;
    const auto step = [&steps](const char* name, bool ok) {
        return [&steps, name, ok](bool late) {
            steps << QString::fromLatin1(name) + (late ? QStringLiteral(" late") : QString());
            return ok;
        };
    };
    ASSERT_TRUE(SendLinkCommand(0, 3, step("A", true)));
    ASSERT_TRUE(SendLinkCommand(0, 3, step("B", true)));
    ASSERT_TRUE(SendLinkCommand(0, 4, step("C", false)));
    EXPECT_EQ(steps, QStringList{QStringLiteral("A")});
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("3 blank"));
    runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("0")});  // the partner took it
    clock.advanceMs(kLinkCommandSpacingMs);
    SendDueLinkCommands();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("A"), QStringLiteral("B late")}));
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("3 blank"));
    runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("0")});
    clock.advanceMs(kLinkCommandSpacingMs);
    SendDueLinkCommands();
    EXPECT_EQ(steps.last(), QStringLiteral("C late"));
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_EQ(ReadLinkCommand(0), 0);
    EXPECT_FALSE(SendLinkCommand(1, 13, step("D", false)));
    EXPECT_EQ(ReadLinkCommand(1), 0);
}

// The partner asks for a refresh while a burst of this program's hand-offs goes out: a command
// whose turn has come waits while the request stands, the clock's tick acknowledges it, and the
// next command goes a spacing after the acknowledgement, so the partner reads that too. The
// partner is the test: it reads the channel after every step and asks at chosen turns.
TEST_F(LinkChannel, ThePartnersRefreshDuringABurstOfHandOffsIsAcknowledgedEveryTime) {
    TestClock clock;
    CreateLinkMaps();
    const auto partnerReads = [] { return runPartner({QStringLiteral("read"), LinkMapName(0)}); };
    const auto partnerAsks = [] { runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")}); };
    const QString refresh = QStringLiteral("1 blank");
    const QString acknowledgement = QStringLiteral("0 blank");

    // Asked before the burst: even the first command, due at once, waits for the tick.
    partnerAsks();
    int asked = 1;
    int acknowledged = 0;
    QStringList expected;
    for (int i = 0; i < 9; ++i) {
        const int32_t command = 3 + i % 3;  // one after another never the same value
        expected << QString::number(command) + QStringLiteral(" blank");
        ASSERT_TRUE(SendLinkCommand(0, command));
    }
    EXPECT_EQ(QueuedLinkCommands(), 9);
    EXPECT_EQ(partnerReads(), refresh);

    QStringList read;
    for (int turn = 0; turn < 60 && read.size() < expected.size(); ++turn) {
        const QString seen = partnerReads();
        if (seen == refresh) {
            // Its turn came, and more: the request is still there for the tick.
            clock.advanceMs(kLinkCommandSpacingMs * 2);
            SendDueLinkCommands();
            ASSERT_EQ(partnerReads(), refresh) << "turn " << turn;
            EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
            ASSERT_EQ(partnerReads(), acknowledgement);
            ++acknowledged;
            // The acknowledgement gets its spacing before the next command replaces it.
            SendDueLinkCommands();
            ASSERT_EQ(partnerReads(), acknowledgement);
        } else if (seen != acknowledgement && (read.isEmpty() || read.last() != seen)) {
            read << seen;
            // Every other hand-off read, the partner asks for a refresh.
            if (read.size() % 2 == 0) {
                partnerAsks();
                ++asked;
                continue;
            }
        }
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(acknowledged, asked);
    EXPECT_GE(asked, 5);
    EXPECT_EQ(QueuedLinkCommands(), 0);
}

// A hand-off step that writes its file and records it, as the boards' does.
LinkCommandStep handOffFile(const QString& file, const QString& text) {
    return [file, text](bool) { return TextWriteFailure(text, file).isEmpty(); };
}

class LinkChannelFailure : public TempProgramFolder {
protected:
    void TearDown() override {
        ResetLinkState();
        SetLinkMapPrefix(QString());
        TempProgramFolder::TearDown();
    }
};

// At the program's end what is queued goes when its turn comes within the limit; what could not
// go by then is dropped with a line in the main log, and the end does not wait for it.
TEST_F(LinkChannelFailure, AtTheEndQueuedCommandsGoWithinTheLimitOrAreDroppedAndLogged) {
    SetLinkMapPrefix(QStringLiteral("kvtest_linkend_%1_").arg(QCoreApplication::applicationPid()));
    for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
    CreateLinkMaps();
    ASSERT_TRUE(SendLinkCommand(1, 13));
    ASSERT_TRUE(SendLinkCommand(1, 16));
    QElapsedTimer spent;
    spent.start();
    FlushLinkCommands(2000);
    EXPECT_LE(spent.elapsed(), 2500);
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_EQ(ReadLinkCommand(1), 16);

    // A clock that does not move: the turn never comes.
    TestClock clock;
    ASSERT_TRUE(SendLinkCommand(0, 3));
    ASSERT_TRUE(SendLinkCommand(0, 4));
    spent.restart();
    FlushLinkCommands(300);
    EXPECT_LE(spent.elapsed(), 800);
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_EQ(ReadLinkCommand(0), 3);
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    EXPECT_TRUE(log.contains(QStringLiteral("POS 연동 명령을 보내지 못하고 종료합니다: 채널 0 명령 4"))) << log.toStdString();
    for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
}

// What the partner finds for a hand-off: its command and the file the command announces.
QString partnerTakes(int channel, const QString& file) {
    return runPartner({QStringLiteral("read"), LinkMapName(channel)}) + u' ' +
           FromCp949(FileBytes(file)).trimmed();
}

class LinkOutbox : public LinkChannelFailure {
protected:
    void SetUp() override {
        LinkChannelFailure::SetUp();
        SetLinkMapPrefix(QStringLiteral("kvtest_linkkeep_%1_").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        before = SetMainWindowSurface(&surface);
        g_Shell.g_StoreNo = QStringLiteral("17");
        QDir().mkpath(path(QStringLiteral("LINK")));
    }
    void TearDown() override {
        SetMainWindowSurface(before);
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        g_Shell = ShellGlobals{};
        LinkChannelFailure::TearDown();
    }
    // Nine hand-offs to the order screen, one after another, as 계산완료 pressed on nine rows.
    void queueNine() {
        for (int i = 0; i < 9; ++i) {
            const QString order = QString::number(1101 + i);
            ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), order),
                                        LinkKeep{screenFile(), order, QStringLiteral("포장 ") + order + QStringLiteral("번 주문")}));
        }
    }
    QString screenFile() const { return path(QStringLiteral("LINK/Z3.ZZ")); }
    // The partner reads what is in the channel now, then once more at every turn the test's
    // clock gives, until the queue is empty or `turns` have passed.
    void partnerReadsTurns(TestClock& clock, QStringList& read, int turns = 100) {
        read << partnerTakes(0, screenFile());
        for (int turn = 0; turn < turns && QueuedLinkCommands() > 0; ++turn) {
            clock.advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
            read << partnerTakes(0, screenFile());
        }
    }
    static QStringList nineRead() {
        QStringList all;
        for (int i = 0; i < 9; ++i) all << QStringLiteral("3 blank ") + QString::number(1101 + i);
        return all;
    }
    RecordingSurface surface;
    MainWindowSurface* before = nullptr;
};

// The end could send only some of nine queued hand-offs: the rest are kept, in order, and go at
// the next start with their files; the partner reads all nine, each once. A start that ends
// again before all went sends only those still kept.
TEST_F(LinkOutbox, HandOffsTheEndCouldNotSendGoAtTheNextStartInOrder) {
    TestClock clock;
    CreateLinkMaps();
    queueNine();
    QStringList read;
    partnerReadsTurns(clock, read, 3);  // four went before the end
    ASSERT_EQ(QueuedLinkCommands(), 5);
    FlushLinkCommands(0);
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_TRUE(QFile::exists(LinkOutboxPath()));
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    EXPECT_TRUE(log.contains(QStringLiteral("POS 연동 명령을 다음 시작에 보냅니다: 채널 0 명령 3 (포장 1105번 주문)")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("보내지 못하고 종료합니다"))) << log.toStdString();

    // The next start: two go, and it ends before the others' turns.
    ResetLinkState();
    CreateLinkMaps();
    SendKeptLinkCommands();
    partnerReadsTurns(clock, read, 1);
    ASSERT_EQ(QueuedLinkCommands(), 3);
    ResetLinkState();  // a kill: nothing more happens in this run

    CreateLinkMaps();
    SendKeptLinkCommands();
    partnerReadsTurns(clock, read);
    EXPECT_EQ(read, nineRead());
    EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('|').toStdString();

    // Nothing kept: a start sends nothing.
    ResetLinkState();
    CreateLinkMaps();
    SendKeptLinkCommands();
    EXPECT_EQ(QueuedLinkCommands(), 0);
}

// A next start that cannot send them (no channel: not in link mode; another store logged in)
// names the kept hand-offs to staff in a notice that stays until dismissed, once.
TEST_F(LinkOutbox, KeptHandOffsThatCannotGoAreNamedToStaff) {
    struct Case {
        const char* name;
        bool channels;
        const char* store;
    };
    for (const Case& c : {Case{"not in link mode", false, "17"}, Case{"another store", true, "18"}}) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        g_Shell.g_StoreNo = QStringLiteral("17");
        CreateLinkMaps();
        queueNine();
        FlushLinkCommands(0);
        ResetLinkState();
        surface.notices.clear();

        g_Shell.g_StoreNo = QString::fromUtf8(c.store);
        if (c.channels) CreateLinkMaps();
        SendKeptLinkCommands();
        EXPECT_EQ(QueuedLinkCommands(), 0);
        QStringList named;
        for (int i = 1; i < 9; ++i) named << QStringLiteral("포장 ") + QString::number(1101 + i) + QStringLiteral("번 주문");
        ASSERT_EQ(surface.notices.size(), 1) << surface.notices.join('|').toStdString();
        EXPECT_EQ(surface.notices[0], UnsentHandoffsText(named));
        EXPECT_TRUE(ShownNoticeDismissable());
        EXPECT_TRUE(DismissShownNotice());
        EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
        const qsizetype shown = surface.notices.size();
        SendKeptLinkCommands();
        EXPECT_EQ(surface.notices.size(), shown);
        ResetLinkState();
    }
}

TEST_F(LinkChannelFailure, AChannelThatCannotBeMadeIsLoggedAndShownOnce) {
    ScopedMessageBox boxes;
    SetLinkMapPrefix(QStringLiteral("no/such/folder"));
    CreateLinkMaps();
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_TRUE(boxes.box.shown[0].text.startsWith(QStringLiteral("POS 연동 채널을 만들 수 없습니다.")));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    EXPECT_EQ(log.count(QStringLiteral("e)StartUp->CreateLinkMaps(")), 2) << log.toStdString();
    EXPECT_EQ(ReadLinkCommand(0), 0);
    EXPECT_FALSE(WriteLinkCommand(1, 13));
}

TEST_F(LinkChannel, CloseButtonPerLinkOption) {
    CreateLinkMaps();
    g_Shell.g_LinkTavok = true;
    g_Shell.g_LinkBooking = true;
    EXPECT_TRUE(LinkCloseButton());
    EXPECT_EQ(raiser.titles, QStringList{QStringLiteral("누브 주문")});
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(0)}), QStringLiteral("2 blank"));

    WriteLinkCommand(0, 0);
    raiser.titles.clear();
    g_Shell.g_LinkTavok = false;
    EXPECT_TRUE(LinkCloseButton());
    EXPECT_EQ(raiser.titles, QStringList{QStringLiteral("누브 영업")});
    EXPECT_EQ(ReadLinkCommand(0), 0);
}

}  // namespace link_mode_test
