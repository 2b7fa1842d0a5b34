#include "common/background.h"
#include "common/clock.h"
#include "common/cp949.h"
#include "common/files.h"
#include "state/link_message.h"
#include "state/link_mode.h"
#include "state/link_outbox.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/link_partner.h"
#include "support/qstring_printer.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace link_mode_test {

QString partner() { return QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"); }

QString runPartner(const QStringList& args) {
    QProcess p;
    p.start(partner(), args);
    // A process's start takes what a loaded machine gives it: the bound only keeps a hang out.
    EXPECT_TRUE(p.waitForFinished(60000));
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
        EndBackgroundWork();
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

// What this program wrote last stays in the channel after it ended: the partner may not have
// read it yet, and a start finds it there.
TEST_F(LinkChannel, ALastCommandOutlivesTheProgram) {
    CreateLinkMaps();
    ASSERT_TRUE(WriteLinkCommand(1, 13));
    ResetLinkState();  // this program ends; the partner is not running
    CreateLinkMaps();
    EXPECT_EQ(ReadLinkCommand(1), 13);
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("13 blank"));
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
    while (QueuedLinkCommands() > 0 && !bound.hasExpired()) PumpOnce();
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("16 blank"));
}

// An order counts as still on its way to the order screen only while its own command may stand
// unread. The acknowledgement of the partner's refresh takes the channel's spacing, but announces
// no order: the order handed over long before, which the partner read before it asked, may be
// pressed again at once after it (and waits its turn behind the acknowledgement like any other).
TEST_F(LinkChannel, TheRefreshsAcknowledgementLeavesNoOrderOnItsWay) {
    TestClock clock;
    CreateLinkMaps();
    const QString what = QStringLiteral("포장 1001번 주문");
    ASSERT_TRUE(SendLinkCommand(0, 3, {}, LinkKeep{QString(), QString(), what}));
    EXPECT_TRUE(LinkHandoffInFlight(what));
    clock.advanceMs(kLinkCommandSpacingMs);
    EXPECT_FALSE(LinkHandoffInFlight(what));

    clock.advanceMs(40000);
    runPartner({QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")});  // read, then asked
    ASSERT_TRUE(PollLinkChannel(nullptr, nullptr));
    EXPECT_EQ(ReadLinkCommand(0), 0);
    EXPECT_FALSE(LinkHandoffInFlight(what));
    ASSERT_TRUE(SendLinkCommand(0, 3, {}, LinkKeep{QString(), QString(), what}));
    EXPECT_EQ(QueuedLinkCommands(), 1);
    EXPECT_TRUE(LinkHandoffInFlight(what));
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
        EndBackgroundWork();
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
    return PartnerReads(channel) + u' ' + FromCp949(FileBytes(file)).trimmed();
}

class LinkOutbox : public LinkChannelFailure {
protected:
    void SetUp() override {
        LinkChannelFailure::SetUp();
        SetLinkMapPrefix(QStringLiteral("kvtest_linkkeep_%1_").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        before = SetMainWindowSurface(&surface);
        g_Shell.g_StoreNo = QStringLiteral("17");
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        g_Shell.g_PrintFolder = path(QStringLiteral("Print"));
        QDir().mkpath(g_Shell.g_LinkFolder);
        QDir().mkpath(g_Shell.g_PrintFolder);
    }
    void TearDown() override {
        EndBackgroundWork();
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
    // A start that sends what is kept to the end: the partner has read all nine, nothing stays
    // kept, and nobody was told anything.
    void startSendingTheRest(TestClock& clock, QStringList& read) {
        CreateLinkMaps();
        SendKeptLinkCommands();
        partnerReadsTurns(clock, read);
        EXPECT_EQ(read, nineRead());
        EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
        EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('|').toStdString();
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

    startSendingTheRest(clock, read);

    // Nothing kept: a start sends nothing.
    ResetLinkState();
    CreateLinkMaps();
    SendKeptLinkCommands();
    EXPECT_EQ(QueuedLinkCommands(), 0);
}

// A crash (a kill, a power cut) may come at any moment while nine pressed hand-offs go: the
// first at once, the others behind the partner's refresh, then one by one; the partner asks again
// while the fourth's file is written, and once more while the last's is, pressed when the queue
// had gone. The moments are each change of the kept list on disk (the list as a crash just after
// it leaves it, the partner's channel as it stands then), each hand-off's step, and each press
// and turn of the queue. Whatever the list held at that moment, the next start sends each pressed
// hand-off that had not gone once and names the one that was going: none that went is sent
// again in silence, none is lost, and none that waited is named in place of being sent.
TEST_F(LinkOutbox, ACrashAtAnyMomentLeavesEachPressedHandOffSentOnceOrNamed) {
    TestClock clock;
    CreateLinkMaps();
    struct Moment {
        bool kept;
        QByteArray bytes;
        QStringList pressed;
        QStringList went;  // whose command the partner had in its channel
        // The one taken from the queue whose command the partner has not found yet: the list
        // names it as going until its command is written and it is struck off, so a crash just
        // after its command went stands here as well.
        QString going;
    };
    std::vector<Moment> moments;
    QStringList pressed;
    QStringList went;
    const auto crashHere = [&](const QString& going) {
        moments.push_back({QFile::exists(LinkOutboxPath()), FileBytes(LinkOutboxPath()), pressed, went, going});
    };
    // Just after the kept list was written: the partner's channel may hold a command it has not
    // taken yet, and a hand-off neither queued nor found by the partner is going.
    int listWrites = 0;
    SetOutboxWatcher([&] {
        ++listWrites;
        QStringList seen = went;
        if (ReadLinkCommand(0) == 3) seen << FromCp949(FileBytes(screenFile())).trimmed();
        const qsizetype inFlight = pressed.size() - seen.size() - QueuedLinkCommands();
        moments.push_back({QFile::exists(LinkOutboxPath()), FileBytes(LinkOutboxPath()), pressed, seen,
                           inFlight == 1 ? pressed.at(seen.size()) : QString()});
    });
    const auto what = [](const QString& order) { return QStringLiteral("포장 ") + order + QStringLiteral("번 주문"); };
    // The partner's refresh written while these hand-offs' files are: each is put back in the queue.
    const QStringList askedDuringTheirStep{QStringLiteral("1104"), QStringLiteral("1109")};
    const auto press = [&](const QString& order) {
        // The step writing the hand-off's file: a crash there leaves it going.
        const LinkCommandStep step = [&, order](bool) {
            crashHere(order);
            const bool written = TextWriteFailure(order, screenFile()).isEmpty();
            if (askedDuringTheirStep.contains(order)) WriteLinkCommand(0, 1);
            return written;
        };
        pressed << order;
        return SendLinkCommand(0, 3, step, LinkKeep{screenFile(), order, what(order)});
    };
    // The queue's turns, the partner taking each command and the clock tick answering its refresh.
    const auto turns = [&] {
        for (int turn = 0; turn < 30 && QueuedLinkCommands() > 0; ++turn) {
            clock.advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
            if (ReadLinkCommand(0) == 3) {
                went << FromCp949(FileBytes(screenFile())).trimmed();
                WriteLinkCommand(0, 0);  // the partner took it
            }
            crashHere({});
            if (ReadLinkCommand(0) == 1) EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
        }
    };
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(press(QString::number(1101 + i)));
        if (i == 0) {
            // The first went at once; the partner takes it and asks for a refresh, which stands
            // while the others are pressed.
            ASSERT_EQ(ReadLinkCommand(0), 3);
            went << FromCp949(FileBytes(screenFile())).trimmed();
            WriteLinkCommand(0, 1);
        }
        crashHere({});  // just after the press: it is on disk, or went
    }
    ASSERT_EQ(QueuedLinkCommands(), 7);
    EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
    turns();
    ASSERT_EQ(went.size(), 8);
    // The last one pressed on a free channel: it would go at once, but the partner asks while its
    // file is written.
    clock.advanceMs(kLinkCommandSpacingMs);
    ASSERT_TRUE(press(QStringLiteral("1109")));
    crashHere({});
    ASSERT_EQ(QueuedLinkCommands(), 1);
    EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
    turns();
    ASSERT_EQ(went, pressed);
    EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
    SetOutboxWatcher(nullptr);

    int sentOnce = 0;
    int named = 0;
    for (size_t m = 0; m < moments.size(); ++m) {
        const Moment& moment = moments[m];
        SCOPED_TRACE(::testing::Message() << "crash at moment " << m << ", " << moment.went.size() << " gone, going '"
                                          << moment.going.toStdString() << "'");
        // The next start, on the partner's channels as the crash left them.
        ResetLinkState();
        QFile::remove(LinkOutboxPath());
        if (moment.kept) {
            QFile f(LinkOutboxPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(moment.bytes);
        }
        // The notices of a start before: a new start shows its own.
        ClearNoticesStartingWith(QStringLiteral("POS 전달"));
        surface.notices.clear();
        CreateLinkMaps();
        WriteLinkCommand(0, 0);
        SendKeptLinkCommands();
        QStringList again;
        for (int turn = 0; turn < 30; ++turn) {
            if (ReadLinkCommand(0) == 3) {
                again << FromCp949(FileBytes(screenFile())).trimmed();
                WriteLinkCommand(0, 0);
            }
            if (QueuedLinkCommands() == 0) break;
            clock.advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
        }
        const QString notices = surface.notices.join(u'|');
        QStringList namedHere;
        for (const QString& order : moment.pressed) {
            const bool wentBefore = moment.went.contains(order);
            const qsizetype sent = again.count(order);
            const bool told = notices.contains(what(order));
            // Never twice in silence, never lost, never both sent and named.
            EXPECT_FALSE(wentBefore && sent > 0) << order.toStdString();
            EXPECT_LE(sent, 1) << order.toStdString();
            EXPECT_FALSE(sent > 0 && told) << order.toStdString();
            EXPECT_TRUE(wentBefore || sent == 1 || told) << order.toStdString() << " " << notices.toStdString();
            // The partner may have read the one going: it is named, not sent. One that waited in
            // the queue (put back there included) is sent, not named.
            if (order == moment.going) {
                EXPECT_TRUE(told && sent == 0) << order.toStdString();
            } else {
                EXPECT_FALSE(told) << order.toStdString() << " " << notices.toStdString();
            }
            sentOnce += sent == 1 ? 1 : 0;
            if (told) namedHere << what(order);
        }
        if (!namedHere.isEmpty()) {
            EXPECT_EQ(surface.notices, QStringList{UncertainHandoffsText(namedHere)});
        }
        named += int(namedHere.size());
        EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
    }
    std::cout << "[ kept ] " << moments.size() << " crash moments over 9 pressed hand-offs (" << listWrites
              << " of them the kept list's writes): " << sentOnce << " sent once at the next start, " << named
              << " named as going" << std::endl;
    // The list's writes: each press queued; each hand-off marked going and struck off, the two put
    // back marked going, put back, and marked going again. Then each press, each step, and each
    // turn of the queue (one more for the fourth, put back).
    EXPECT_EQ(listWrites, 7 + 9 * 2 + 2 * 2);
    EXPECT_EQ(moments.size(), size_t(listWrites + 9 + 9 + 9));
    // Going at its step, and at each write marking one going (the two put back, twice).
    EXPECT_EQ(named, 9 + 11);
}

// A next start that cannot send them (no channel: not in link mode) names the kept hand-offs to
// staff in a notice that stays until dismissed, once.
TEST_F(LinkOutbox, KeptHandOffsThatCannotGoAreNamedToStaff) {
    TestClock clock;
    CreateLinkMaps();
    queueNine();
    FlushLinkCommands(0);
    ResetLinkState();
    surface.notices.clear();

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
}

// Hand-offs kept under one store wait while another store's start runs: none goes, they are
// named once, stay kept beside what that store hands off and through its end, and go in order,
// each once, at their own store's next start.
TEST_F(LinkOutbox, KeptHandOffsOfAnotherStoreWaitForTheirStoresStart) {
    TestClock clock;
    CreateLinkMaps();
    queueNine();
    QStringList read{partnerTakes(0, screenFile())};  // the first went at once
    FlushLinkCommands(0);
    ResetLinkState();

    g_Shell.g_StoreNo = QStringLiteral("18");
    CreateLinkMaps();
    SendKeptLinkCommands();
    EXPECT_EQ(QueuedLinkCommands(), 0);
    QStringList named;
    for (int i = 1; i < 9; ++i) named << QStringLiteral("포장 ") + QString::number(1101 + i) + QStringLiteral("번 주문");
    EXPECT_EQ(surface.notices, QStringList{HandoffsForOtherStoresText(named)});
    // Store 18's own hand-off goes; the others stay kept through its end.
    clock.advanceMs(kLinkCommandSpacingMs);
    ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), QStringLiteral("1201")),
                                LinkKeep{screenFile(), QStringLiteral("1201"), QStringLiteral("포장 1201번 주문")}));
    EXPECT_EQ(partnerTakes(0, screenFile()), QStringLiteral("3 blank 1201"));
    FlushLinkCommands(0);
    const OutboxRead kept = ReadOutbox();
    ASSERT_EQ(kept.kept.size(), 8);
    for (const KeptCommand& k : kept.kept) EXPECT_EQ(k.store, QStringLiteral("17"));
    ResetLinkState();

    g_Shell.g_StoreNo = QStringLiteral("17");
    surface.notices.clear();
    startSendingTheRest(clock, read);
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    EXPECT_EQ(log.count(QStringLiteral("그 매장의 로그인을 기다립니다")), 8) << log.toStdString();
}

// The partner opened the blocks before the program started and holds them through its clean
// end and its next start: the hand-offs kept at the end and one made after the start all reach
// it, in order, each once. Its refresh request left standing over the restart is not replaced:
// the kept hand-offs wait until the tick acknowledged it.
TEST_F(LinkOutbox, ThePartnersChannelsHeldOverACleanEndAndAStartCarryEveryHandOff) {
    TestClock clock;
    WatchingPartner pos;
    ASSERT_TRUE(pos.start(LinkMapName(0), LinkMapName(1), g_Shell.g_LinkFolder));
    CreateLinkMaps();
    queueNine();
    QStringList taken;
    pos.look(taken);
    for (int turn = 0; turn < 3; ++turn) {
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
        pos.look(taken);
    }
    ASSERT_EQ(taken.size(), 4);
    FlushLinkCommands(0);  // the clean end: the five left are kept
    ResetLinkState();
    EXPECT_EQ(pos.ask("ask"), QStringLiteral("ok"));

    CreateLinkMaps();
    EXPECT_EQ(ReadLinkCommand(0), 1);
    SendKeptLinkCommands();
    clock.advanceMs(kLinkCommandSpacingMs * 3);
    SendDueLinkCommands();
    EXPECT_EQ(pos.ask("look"), QStringLiteral("see 1"));
    EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
    EXPECT_EQ(pos.ask("look"), QStringLiteral("see 0"));
    ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), QStringLiteral("1201")),
                                LinkKeep{screenFile(), QStringLiteral("1201"), QStringLiteral("포장 1201번 주문")}));
    for (int turn = 0; turn < 20 && (QueuedLinkCommands() > 0 || taken.size() < 10); ++turn) {
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
        pos.look(taken);
    }
    QStringList expected;
    for (const QString& read : nineRead()) expected << read.mid(QStringLiteral("3 blank ").size()).prepend(QStringLiteral("3 "));
    expected << QStringLiteral("3 1201");
    EXPECT_EQ(taken, expected);
    EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('|').toStdString();
}

// One entry of the kept list as the last run (or anyone) left it.
QJsonObject keptEntry(const QString& order, const QString& file, const QString& store, const QString& day,
                      int channel = 0, int command = 3) {
    QJsonObject o{{QStringLiteral("channel"), channel},
                  {QStringLiteral("command"), command},
                  {QStringLiteral("file"), file},
                  {QStringLiteral("text"), order},
                  {QStringLiteral("what"), QStringLiteral("포장 ") + order + QStringLiteral("번 주문")},
                  {QStringLiteral("store"), store}};
    if (!day.isNull()) o.insert(QStringLiteral("day"), day);
    return o;
}

void writeOutbox(const QByteArray& bytes) {
    QFile f(LinkOutboxPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Only an entry of today, of the store logged in and writing its own command's file in the
// hand-off place goes; every other is named, not sent, and its file is left alone (a file outside
// the program folder is not written over). The list is read whole, so it is not kept further, but
// for the entry of another store, which waits for that store's start.
TEST_F(LinkOutbox, AKeptEntryGoesOnlyToItsOwnFileDayAndStore) {
    TestClock clock;
    const QString today = WallNow().date().toString(Qt::ISODate);
    const QString yesterday = WallNow().date().addDays(-1).toString(Qt::ISODate);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Z3.ZZ"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString print = JoinPath(g_Shell.g_PrintFolder, QStringLiteral("20240422-153012.Z0"));
    const struct {
        QJsonObject entry;
        bool goes;
        bool waits = false;
    } cases[] = {
        {keptEntry(QStringLiteral("1101"), screenFile(), QStringLiteral("17"), today), true},
        {keptEntry(QStringLiteral("1102"), outside, QStringLiteral("17"), today), false},
        {keptEntry(QStringLiteral("1103"), g_Shell.g_LinkFolder + QStringLiteral("/../Z3.ZZ"), QStringLiteral("17"), today), false},
        {keptEntry(QStringLiteral("1104"), JoinPath(g_Shell.g_LinkFolder, QStringLiteral("Z4.ZZ")), QStringLiteral("17"), today), false},
        {keptEntry(QStringLiteral("1105"), screenFile(), QStringLiteral("17"), yesterday), false},
        {keptEntry(QStringLiteral("1106"), screenFile(), QStringLiteral("18"), today), false, true},
        {keptEntry(QStringLiteral("1107"), screenFile(), QString(), today), false},
        {keptEntry(QStringLiteral("1108"), screenFile(), QStringLiteral("17"), QString()), false},  // the version before's shape
        {keptEntry(QStringLiteral("1109"), print, QStringLiteral("17"), today, 1, 13), true},
        {keptEntry(QStringLiteral("1110"), JoinPath(g_Shell.g_PrintFolder, QStringLiteral("20240422-153012.Z3")),
                   QStringLiteral("17"), today, 1, 13), false},
        {keptEntry(QStringLiteral("1111"), JoinPath(g_Shell.g_PrintFolder, QStringLiteral("../20240422-153012.Z0")),
                   QStringLiteral("17"), today, 1, 13), false},
    };
    QJsonArray list;
    QStringList named;
    QStringList waiting;
    for (const auto& c : cases) {
        list.append(c.entry);
        if (!c.goes) (c.waits ? waiting : named) << c.entry.value(QStringLiteral("what")).toString();
    }
    writeOutbox(QJsonDocument(list).toJson());
    CreateLinkMaps();
    SendKeptLinkCommands();
    EXPECT_EQ(surface.notices, (QStringList{HandoffsForOtherStoresText(waiting), UnsentHandoffsText(named)}));
    EXPECT_TRUE(surface.notices.value(1).startsWith(QStringLiteral("POS로 보내지 못한 주문이 있습니다.")));
    QStringList read{partnerTakes(0, screenFile())};
    LetQueuedLinkCommandsGo();
    EXPECT_EQ(read, QStringList{QStringLiteral("3 blank 1101")});
    EXPECT_EQ(runPartner({QStringLiteral("read"), LinkMapName(1)}), QStringLiteral("13 blank"));
    EXPECT_EQ(FromCp949(FileBytes(print)).trimmed(), QStringLiteral("1109"));
    EXPECT_EQ(FileBytes(outside), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Z3.ZZ"))));
    EXPECT_FALSE(QFile::exists(JoinPath(g_Shell.g_LinkFolder, QStringLiteral("Z4.ZZ"))));
    EXPECT_FALSE(QFile::exists(JoinPath(g_Shell.g_PrintFolder, QStringLiteral("20240422-153012.Z3"))));
    const QList<KeptCommand> left = ReadOutbox().kept;
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].keep.what, waiting.value(0));
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    for (const char* why : {"전달 파일이 맞지 않음", "다른 날", "다른 매장", "날짜 없음"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(why))) << why << log.toStdString();
}

// A kept list that cannot be read whole sends nothing; it is kept beside under a name of the
// date and time, byte for byte, and the orders that can still be read from it are named.
TEST_F(LinkOutbox, AKeptListThatCannotBeReadWholeIsKeptBesideAndItsOrdersNamed) {
    TestClock clock;
    const QString today = WallNow().date().toString(Qt::ISODate);
    QJsonArray five;
    for (int i = 0; i < 5; ++i)
        five.append(keptEntry(QString::number(1101 + i), screenFile(), QStringLiteral("17"), today));
    const QByteArray whole = QJsonDocument(five).toJson(QJsonDocument::Compact);
    // Cut inside the fourth entry: three whole ones before it.
    const QByteArray cut = whole.left(whole.indexOf("1104") + 2);
    QStringList three;
    for (int i = 0; i < 3; ++i) three << QStringLiteral("포장 ") + QString::number(1101 + i) + QStringLiteral("번 주문");
    const struct {
        const char* name;
        QByteArray bytes;
        bool folder;  // a folder where the file should be: it cannot be read
        QStringList named;
    } cases[] = {
        {"cut short", cut, false, three},
        {"empty", QByteArray(), false, {}},
        {"not a list", QByteArrayLiteral("{\"what\":\"포장 1201번 주문\"}"), false, {QStringLiteral("포장 1201번 주문")}},
        {"unreadable", QByteArray(), true, {}},
    };
    CreateLinkMaps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advanceMs(1000);  // each kept beside under a name of its own
        surface.notices.clear();
        if (c.folder) ASSERT_TRUE(QDir().mkpath(LinkOutboxPath()));
        else writeOutbox(c.bytes);
        const QStringList before = QDir(path(QString())).entryList({QStringLiteral("LinkOutbox_*")});
        SendKeptLinkCommands();
        EXPECT_EQ(QueuedLinkCommands(), 0);
        EXPECT_EQ(ReadLinkCommand(0), 0);
        EXPECT_FALSE(QFile::exists(screenFile()));
        EXPECT_FALSE(QFileInfo::exists(LinkOutboxPath()));
        const QStringList after = QDir(path(QString())).entryList({QStringLiteral("LinkOutbox_*")});
        ASSERT_EQ(after.size(), before.size() + 1);
        QString aside;
        for (const QString& name : after)
            if (!before.contains(name)) aside = path(name);
        EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("LinkOutbox_2024")));
        if (c.folder) EXPECT_TRUE(QFileInfo(aside).isDir());
        else EXPECT_EQ(FileBytes(aside), c.bytes);
        ASSERT_EQ(surface.notices.size(), 1);
        EXPECT_EQ(surface.notices[0], DamagedOutboxText(aside, c.named));
        EXPECT_TRUE(surface.notices[0].contains(QFileInfo(aside).fileName()));
        EXPECT_TRUE(ShownNoticeDismissable());
        for (const QString& order : c.named) EXPECT_TRUE(surface.notices[0].contains(order)) << order.toStdString();
        EXPECT_TRUE(DismissShownNotice());
    }
    // Nothing more at the next start.
    surface.notices.clear();
    SendKeptLinkCommands();
    EXPECT_TRUE(surface.notices.isEmpty());
}

// Makes a name unchangeable while it lives, as a read-only mount or a missing permission does:
// the system's immutable flag where the test may set it (as root, which no permission stops),
// else, for a folder, its write permission taken away. holds() is false where neither can be had.
class Unchangeable {
public:
    explicit Unchangeable(const QString& path) : m_path(path) {
        m_immutable = setImmutable(true);
        if (!m_immutable && QFileInfo(path).isDir() && ::geteuid() != 0) {
            m_permissions = QFile::permissions(path);
            m_readOnly = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~Unchangeable() { release(); }
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;
    bool holds() const { return m_immutable || m_readOnly; }
    void release() {
        if (m_immutable) setImmutable(false);
        if (m_readOnly) QFile::setPermissions(m_path, m_permissions);
        m_immutable = m_readOnly = false;
    }

private:
    bool setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
    QFile::Permissions m_permissions;
};

class KeptOutbox : public LinkOutbox {
protected:
    // Five hand-offs of today's store 17 that the last run kept.
    void keepFive() {
        QJsonArray five;
        for (const QString& order : fiveOrders())
            five.append(keptEntry(order, screenFile(), QStringLiteral("17"), WallNow().date().toString(Qt::ISODate)));
        writeOutbox(QJsonDocument(five).toJson());
    }
    static QStringList fiveOrders() {
        QStringList orders;
        for (int i = 0; i < 5; ++i) orders << QString::number(1101 + i);
        return orders;
    }
    static QStringList fiveWhats() {
        QStringList whats;
        for (const QString& order : fiveOrders()) whats << QStringLiteral("포장 ") + order + QStringLiteral("번 주문");
        return whats;
    }
    // A start of the program in link mode: the channels made (the partner's blocks, which outlive
    // the runs), the kept hand-offs sent, every queued command given its turn. What the partner
    // read, each marked read as it does.
    QStringList startAndRead(TestClock& clock) {
        ResetLinkState();
        CreateLinkMaps();
        WriteLinkCommand(0, 0);
        SendKeptLinkCommands();
        QStringList read;
        for (int turn = 0; turn < 50; ++turn) {
            if (ReadLinkCommand(0) != 0) {
                read << partnerTakes(0, screenFile()).remove(QStringLiteral("3 blank "));
                WriteLinkCommand(0, 0);
            }
            if (QueuedLinkCommands() == 0) break;
            clock.advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
        }
        return read;
    }
    // Staff click every notice away.
    void dismissAll() {
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
    }
};

// The kept file cannot be replaced or removed after its hand-offs went (a read-only file or mount):
// what went is recorded beside it, so the next start does not send it again, and staff are told
// the file stays. The record also keeps what the end could not send, which the next start sends.
// Once the file can be changed again, it is cleared with its record and nothing goes.
TEST_F(KeptOutbox, AKeptFileThatCannotBeClearedIsNotSentAgain) {
    TestClock clock;
    keepFive();
    const QByteArray kept = FileBytes(LinkOutboxPath());
    Unchangeable locked(LinkOutboxPath());
    if (!locked.holds()) GTEST_SKIP() << "no immutable flag for a file here (needs root and a file system that has it)";

    const QString waiting = OutboxKeptBesideText(KeptChange::Waiting);
    const QString sent = OutboxKeptBesideText(KeptChange::Sent);
    EXPECT_EQ(startAndRead(clock), fiveOrders());
    EXPECT_TRUE(FileBytes(LinkOutboxPath()) == kept);
    EXPECT_TRUE(QFile::exists(LinkOutboxLeftPath()));
    EXPECT_EQ(surface.notices, QStringList{waiting});
    // One hand-off of this run could not go before its end.
    ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), QStringLiteral("1201")),
                                LinkKeep{screenFile(), QStringLiteral("1201"), QStringLiteral("포장 1201번 주문")}));
    ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), QStringLiteral("1202")),
                                LinkKeep{screenFile(), QStringLiteral("1202"), QStringLiteral("포장 1202번 주문")}));
    FlushLinkCommands(0);
    dismissAll();

    EXPECT_EQ(startAndRead(clock), QStringList{QStringLiteral("1202")});
    EXPECT_TRUE(FileBytes(LinkOutboxPath()) == kept);
    EXPECT_EQ(surface.notices, QStringList{waiting});
    dismissAll();

    // Nothing waits: the file's orders all went.
    EXPECT_TRUE(startAndRead(clock).isEmpty());
    EXPECT_EQ(surface.notices, QStringList{sent});
    dismissAll();

    locked.release();
    EXPECT_TRUE(startAndRead(clock).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LinkOutboxPath()));
    EXPECT_FALSE(QFileInfo::exists(LinkOutboxLeftPath()));
    EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('|').toStdString();
}

// The kept file becomes unchangeable while a hand-off goes (its file step): the hand-off is struck
// off in the record beside it, staff are told that what went is not sent again, and the next start
// sends nothing.
TEST_F(KeptOutbox, AHandOffStruckOffBesideAKeptFileThatBecameUnchangeableIsNotSentAgain) {
    TestClock clock;
    startAndRead(clock);
    std::optional<Unchangeable> locked;
    ASSERT_TRUE(SendLinkCommand(0, 3,
                                [&](bool) {
                                    locked.emplace(LinkOutboxPath());
                                    return TextWriteFailure(QStringLiteral("1201"), screenFile()).isEmpty();
                                },
                                LinkKeep{screenFile(), QStringLiteral("1201"), QStringLiteral("포장 1201번 주문")}));
    if (!locked->holds()) GTEST_SKIP() << "no immutable flag for a file here (needs root and a file system that has it)";
    EXPECT_EQ(partnerTakes(0, screenFile()), QStringLiteral("3 blank 1201"));
    EXPECT_TRUE(QFile::exists(LinkOutboxPath()));
    EXPECT_EQ(surface.notices, QStringList{OutboxKeptBesideText(KeptChange::Sent)});
    dismissAll();
    EXPECT_TRUE(startAndRead(clock).isEmpty());
    locked->release();
}

// Nothing in the program folder can be changed (no permission): neither the kept file nor a
// record beside it could strike off what went, so nothing goes, at this start or the next, and
// staff are told which orders; once the folder can be written, each goes once.
TEST_F(KeptOutbox, KeptHandOffsThatNothingCouldStrikeOffDoNotGo) {
    TestClock clock;
    keepFive();
    const QByteArray kept = FileBytes(LinkOutboxPath());
    Unchangeable locked(path(QString()));
    if (!locked.holds()) GTEST_SKIP() << "the program folder cannot be made unchangeable here";

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(startAndRead(clock).isEmpty());
        EXPECT_FALSE(QFile::exists(screenFile()));
        EXPECT_TRUE(FileBytes(LinkOutboxPath()) == kept);
        EXPECT_TRUE(surface.notices.contains(UnchangeableOutboxText(fiveWhats()))) << surface.notices.join('|').toStdString();
        dismissAll();
    }

    locked.release();
    EXPECT_EQ(startAndRead(clock), fiveOrders());
    EXPECT_FALSE(QFileInfo::exists(LinkOutboxPath()));
    EXPECT_TRUE(startAndRead(clock).isEmpty());
}

// A program folder that cannot be written keeps no hand-off waiting for its turn: staff are told
// once that a crash could lose them, and each still goes when its turn comes.
TEST_F(KeptOutbox, HandOffsThatCannotBeKeptAreSaidOnceAndStillGo) {
    TestClock clock;
    CreateLinkMaps();
    WriteLinkCommand(0, 1);  // the partner's refresh stands: both wait
    Unchangeable locked(path(QString()));
    if (!locked.holds()) GTEST_SKIP() << "the program folder cannot be made unchangeable here";
    for (const char* order : {"1201", "1202"})
        ASSERT_TRUE(SendLinkCommand(0, 3, handOffFile(screenFile(), QString::fromLatin1(order)),
                                    LinkKeep{screenFile(), QString::fromLatin1(order),
                                             QStringLiteral("포장 %1번 주문").arg(QString::fromLatin1(order))}));
    EXPECT_FALSE(QFileInfo::exists(LinkOutboxPath()));
    EXPECT_EQ(surface.notices, QStringList{UnkeptHandoffsText()});
    locked.release();
    EXPECT_TRUE(PollLinkChannel(nullptr, nullptr));
    QStringList read;
    for (int turn = 0; turn < 10 && QueuedLinkCommands() > 0; ++turn) {
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
        if (ReadLinkCommand(0) == 3) {
            read << FromCp949(FileBytes(screenFile())).trimmed();
            WriteLinkCommand(0, 0);
        }
    }
    EXPECT_EQ(read, (QStringList{QStringLiteral("1201"), QStringLiteral("1202")}));
    EXPECT_EQ(surface.notices, QStringList{UnkeptHandoffsText()});
}

// A kept file that is a link to a file elsewhere is replaced by a file of its own, and removed as
// a link: the link's target is never written.
TEST_F(KeptOutbox, AKeptFileThatIsALinkIsReplacedNotWrittenThrough) {
    TestClock clock;
    keepFive();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.json"));
    ASSERT_TRUE(QFile::rename(LinkOutboxPath(), target));
    ASSERT_TRUE(QFile::link(target, LinkOutboxPath()));
    const QByteArray targetBytes = FileBytes(target);

    // Two go; the end keeps the three others.
    ResetLinkState();
    CreateLinkMaps();
    SendKeptLinkCommands();
    QStringList read;
    partnerReadsTurns(clock, read, 1);
    FlushLinkCommands(0);
    EXPECT_EQ(read.size(), 2);
    const QFileInfo replaced(LinkOutboxPath());
    EXPECT_FALSE(replaced.isSymLink());
    EXPECT_TRUE(replaced.isFile());
    EXPECT_EQ(QJsonDocument::fromJson(FileBytes(LinkOutboxPath())).array().size(), 3);
    EXPECT_TRUE(FileBytes(target) == targetBytes) << "the link's target was written";

    // The link again, to the list of five: they go, and the link is removed, its target left as it was.
    ASSERT_TRUE(QFile::remove(LinkOutboxPath()));
    ASSERT_TRUE(QFile::link(target, LinkOutboxPath()));
    EXPECT_EQ(startAndRead(clock), fiveOrders());
    EXPECT_FALSE(QFileInfo(LinkOutboxPath()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(LinkOutboxPath()));
    EXPECT_TRUE(FileBytes(target) == targetBytes) << "the link's target was written";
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
