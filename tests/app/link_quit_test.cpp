#include "fake_server/fake_server.h"
#include "shell/program_end.h"
#include "support/link_partner.h"
#include "support/program_child.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <iostream>
#include <memory>

namespace link_quit_test {

// Nine hand-offs of the sample store, kept by a run that ended before they went.
void keepNine(const QString& home, const QString& linkFolder) {
    QJsonArray list;
    for (int i = 0; i < 9; ++i) {
        const QString order = QString::number(1101 + i);
        list.append(QJsonObject{{QStringLiteral("channel"), 0},
                                {QStringLiteral("command"), 3},
                                {QStringLiteral("file"), linkFolder + QStringLiteral("/Z3.ZZ")},
                                {QStringLiteral("text"), QStringLiteral("order ") + order},
                                {QStringLiteral("what"), QStringLiteral("포장 ") + order + QStringLiteral("번 주문")},
                                {QStringLiteral("store"), QStringLiteral("1")},
                                {QStringLiteral("day"), QDate::currentDate().toString(Qt::ISODate)}});
    }
    QFile f(QDir(home).filePath(QStringLiteral("LinkOutbox.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(list).toJson());
}

int keptCount(const QString& home) {
    QFile f(QDir(home).filePath(QStringLiteral("LinkOutbox.json")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(QJsonDocument::fromJson(f.readAll()).array().size());
}

// A SIGTERM while the kept hand-offs go out just after a start (nine turns of 600 ms queued, a
// partner that reads slowly): the program ends within its time and keeps what did not go; the
// partner, holding its maps, then finds the last hand-off of the next start.
TEST(LinkQuit, ASignalWhileKeptHandOffsGoEndsInTimeAndTheNextStartSendsTheRest) {
    // The program's channels under names of this run's own (the driver renames them), so that
    // another run of the tests on the machine never takes or removes them.
    const QString maps = QStringLiteral("kvtest_linkquit_%1_").arg(QCoreApplication::applicationPid());
    const auto unlinkMaps = [&maps] {
        for (int i = 0; i < 2; ++i) shm_unlink(('/' + maps + QString::number(i)).toLocal8Bit().constData());
    };
    unlinkMaps();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FakeServer server;
    ASSERT_TRUE(server.start());
    const QString linkFolder = QDir(home.path()).filePath(QStringLiteral("라온판/LINK"));
    ASSERT_TRUE(QDir().mkpath(linkFolder));
    QFile ini(QDir(home.path()).filePath(QStringLiteral("LinkToTavok_NuvOrder.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Set]\r\nID=sample\r\nPW=sample\r\n");
    ini.close();
    keepNine(home.path(), linkFolder);
    // The partner on the program's names: it made both maps before the program starts, and
    // reads slowly, only when the test asks.
    WatchingPartner pos;
    ASSERT_TRUE(pos.start(maps + u'0', maps + u'1', linkFolder));
    const auto program = [&] {
        auto p = std::make_unique<ProgramChild>(home.path());
        p->startsInLinkMode(server.baseUrl(), maps);
        return p;
    };
    {
        auto first = program();
        ASSERT_TRUE(first->start()) << first->describe().toStdString();
        ASSERT_TRUE(first->waitForLog(QStringLiteral("지난 실행의 POS 연동 명령을 보냅니다: 채널 0 명령 3 (포장 1109번 주문)")))
            << first->describe().toStdString();
        first->sendSignal(SIGTERM);
        // A generous bound: the program itself ends within three seconds.
        ASSERT_TRUE(first->waitForEnd(30000)) << first->describe().toStdString();
        // The program's own count, from the signal's arrival to its lanes' end, less its wait for
        // a processor the machine gave to other work: the bound of the quit. What the test sees
        // from outside has the room a loaded machine takes.
        const qint64 took = first->ownQuitMs();
        std::cout << "[ quit ] link mode, kept hand-offs going: ended " << first->endMs()
                  << " ms after the signal (the program's count to its lanes' end: " << took << " ms)" << std::endl;
        RecordProperty("quit_ms", std::to_string(first->endMs()));
        RecordProperty("own_quit_ms", std::to_string(took));
        EXPECT_FALSE(first->crashed()) << first->describe().toStdString();
        EXPECT_EQ(first->exitCode(), 0) << first->describe().toStdString();
        EXPECT_LT(first->endMs(), kQuitLimitMs + ProgramChild::kSeenEndRoomMs) << first->describe().toStdString();
        EXPECT_GE(took, 0) << first->describe().toStdString();
        EXPECT_LE(took, kQuitLimitMs - kQuitEndMs) << first->describe().toStdString();
    }
    // What went reached the partner's maps; the rest is kept, in order.
    const int kept = keptCount(home.path());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 9);
    EXPECT_EQ(pos.ask("look"), QStringLiteral("take 3 order %1").arg(1101 + 8 - kept));

    auto second = program();
    ASSERT_TRUE(second->start()) << second->describe().toStdString();
    ASSERT_TRUE(second->waitFor([&] { return !QFile::exists(QDir(home.path()).filePath(QStringLiteral("LinkOutbox.json"))); }))
        << second->describe().toStdString();
    EXPECT_EQ(pos.ask("look"), QStringLiteral("take 3 order 1109"));
    second->sendSignal(SIGTERM);
    ASSERT_TRUE(second->waitForEnd(30000)) << second->describe().toStdString();
    EXPECT_EQ(second->exitCode(), 0);
    unlinkMaps();
}


// Where the link-mode start is when the termination signal comes: its box on the update
// database out of reach is open (no one answers it), or it still waits for that database, whose
// port takes the connection and never answers (the interface thread is held in the connect for
// its 10 s).
enum class UpdateDbAt { BoxOpen, Connecting };

// The program ends within the quit's time whatever the start waits for, counted from the signal.
TEST(LinkQuit, ASignalDuringTheStartsUpdateCheckEndsWithinTheQuitsTime) {
    for (const UpdateDbAt at : {UpdateDbAt::BoxOpen, UpdateDbAt::Connecting}) {
        const char* name = at == UpdateDbAt::BoxOpen ? "update box open" : "update database connecting";
        SCOPED_TRACE(name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        FakeServer server;
        ASSERT_TRUE(server.start());
        QFile ini(QDir(home.path()).filePath(QStringLiteral("LinkToTavok_NuvOrder.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Set]\r\nID=sample\r\nPW=sample\r\n");
        ini.close();
        // Listening, never accepting: the system takes the connection and nothing answers it.
        QTcpServer silent;
        ProgramChild program(home.path());
        program.setServer(server.baseUrl());
        program.setArguments({QStringLiteral("-linktotavok")});
        if (at == UpdateDbAt::Connecting) {
            ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
            silent.pauseAccepting();
            program.setSetting(QStringLiteral("UpdateDB"), QStringLiteral("Port"), silent.serverPort());
        }
        // The channels are the machine-wide ones (another case's partner may hold them): the start
        // writes nothing to them before the update check.
        ASSERT_TRUE(program.start()) << program.describe().toStdString();
        if (at == UpdateDbAt::BoxOpen) {
            ASSERT_TRUE(program.waitFor([&] { return program.boxes().contains(QStringLiteral("서버에 연결할 수 없습니다!")); }))
                << program.describe().toStdString();
        } else {
            ASSERT_TRUE(program.waitForLog(QStringLiteral("StartUp→NUV_GetPatchVersion"))) << program.describe().toStdString();
        }
        program.sendSignal(SIGTERM);
        ASSERT_TRUE(program.waitForEnd(30000)) << program.describe().toStdString();
        // The quit's limit holds on the program's own clock, from the signal's arrival to its
        // end (the lanes' end, or the watch's), its wait for a processor the machine gave to other
        // work left out; the end as the test sees it may come later by what a loaded machine
        // takes to reap the process and give this thread its turn.
        const qint64 took = program.ownQuitMs();
        std::cout << "[ quit ] link mode, " << name << ": ended " << program.endMs()
                  << " ms after the signal (the program's own count: " << took << " ms)" << std::endl;
        RecordProperty(at == UpdateDbAt::BoxOpen ? "quit_ms_box" : "quit_ms_connecting", std::to_string(program.endMs()));
        RecordProperty(at == UpdateDbAt::BoxOpen ? "own_quit_ms_box" : "own_quit_ms_connecting", std::to_string(took));
        EXPECT_FALSE(program.crashed()) << program.describe().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << program.describe().toStdString();
        EXPECT_GE(took, 0) << program.describe().toStdString();
        EXPECT_LE(took, kQuitLimitMs) << program.describe().toStdString();
        EXPECT_LT(program.endMs(), kQuitLimitMs + ProgramChild::kSeenEndRoomMs) << program.describe().toStdString();
        EXPECT_FALSE(program.lockLeft()) << program.describe().toStdString();
        // Held in the connect, the program was ended by the quit's watch, which says so.
        if (at == UpdateDbAt::Connecting) {
            EXPECT_TRUE(program.log().contains(QuitWatchText())) << program.describe().toStdString();
        }
    }
}

}  // namespace link_quit_test
