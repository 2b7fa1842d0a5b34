// A kill -9 of the real program in link mode while hand-offs staff pressed wait for their turn
// (the partner's refresh stands while the board's list it asked for waits at the server): each
// was on disk as it was queued, and the next start sends each once.
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "support/link_partner.h"
#include "support/program_child.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <iostream>
#include <memory>

namespace link_kill_test {

const std::string kDeliveryList = "/vbPHP/deliveryorderload.php";
const QString kQueuedLine = QStringLiteral("POS 연동 명령을 기록하고 차례를 기다립니다: 채널 0 명령 3 (포장 ");
const QString kKeptSentLine = QStringLiteral("지난 실행의 POS 연동 명령을 보냅니다: 채널 0 명령 3 (포장 ");

// The hand-offs the program folder keeps, by what they name, and how many are marked as going.
QStringList keptWhats(const QString& home, int* going = nullptr) {
    QFile f(QDir(home).filePath(QStringLiteral("LinkOutbox.json")));
    QStringList whats;
    if (!f.open(QIODevice::ReadOnly)) return whats;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        whats << v.toObject().value(QStringLiteral("what")).toString();
        if (going && v.toObject().contains(QStringLiteral("going"))) ++*going;
    }
    return whats;
}

TEST(LinkKill, HandOffsPressedBeforeAKillAreSentOnceByTheNextStart) {
    constexpr int kPresses = 6;
    const QString maps = QStringLiteral("kvtest_linkkill_%1_").arg(QCoreApplication::applicationPid());
    const auto unlinkMaps = [&maps] {
        for (int i = 0; i < 2; ++i) shm_unlink(('/' + maps + QString::number(i)).toLocal8Bit().constData());
    };
    unlinkMaps();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FakeServer server;
    // Six accepted takeout orders of today, paid at the counter: 계산완료 hands each to the POS.
    server.withStore([](FakeStore& s) {
        std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
        const TakeoutFakeOrder model = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
        orders.clear();
        for (int num = 1101; num < 1101 + kPresses; ++num) {
            orders.push_back(model);
            orders.back().num = num;
            orders.back().state = "접수";
            orders.back().day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            orders.back().fields["pay"] = "1";
            orders.back().fields["where"] = "";
            orders.back().fields["serialnumber"] = "T" + std::to_string(num);
        }
    });
    ASSERT_TRUE(server.start());
    const QString linkFolder = QDir(home.path()).filePath(QStringLiteral("라온판/LINK"));
    ASSERT_TRUE(QDir().mkpath(linkFolder));
    QFile ini(QDir(home.path()).filePath(QStringLiteral("LinkToTavok_NuvOrder.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Set]\r\nID=sample\r\nPW=sample\r\n");
    ini.close();
    WatchingPartner pos;
    ASSERT_TRUE(pos.start(maps + u'0', maps + u'1', linkFolder));
    const auto program = [&] {
        auto p = std::make_unique<ProgramChild>(home.path());
        p->setServer(server.baseUrl());
        p->answerBox(QStringLiteral("서버에 연결할 수 없습니다!"), QStringLiteral("확인"));
        p->setArguments({QStringLiteral("-linktotavok")});
        p->setEnvironment(QStringLiteral("KVDRIVER_LINK_MAPS"), maps);
        return p;
    };

    QStringList pressed;
    {
        auto first = program();
        ASSERT_TRUE(first->start()) << first->describe().toStdString();
        ASSERT_TRUE(first->waitForLog(ProgramChild::kRunning)) << first->describe().toStdString();
        ASSERT_TRUE(first->click(QStringLiteral("TopCMD_1"))) << first->describe().toStdString();
        ASSERT_TRUE(first->waitFor([&] { return first->drive(QStringLiteral("rows frm포장/SPR")).toInt() == kPresses; }))
            << first->describe().toStdString();
        // The partner asks for a refresh; the delivery list it leads to waits at the server, so the
        // refresh stands unanswered and every hand-off waits behind it.
        const int lists = server.requestCount(kDeliveryList);
        server.holdPath(kDeliveryList, true);
        ASSERT_EQ(pos.ask("ask"), QStringLiteral("ok"));
        ASSERT_TRUE(first->waitFor([&] { return server.requestCount(kDeliveryList) > lists; }))
            << first->describe().toStdString();
        for (int row = 1; row <= kPresses; ++row) {
            ASSERT_EQ(first->drive(QStringLiteral("cclick frm포장/SPR\t%1\t11").arg(row)), QStringLiteral("ok"));
            ASSERT_TRUE(first->click(QStringLiteral("frm포장/CMD_6"))) << first->describe().toStdString();
            ASSERT_TRUE(first->waitFor([&] {
                return first->log().count(kQueuedLine) == row &&
                       first->drive(QStringLiteral("enabled frm포장/CMD_6")) == QStringLiteral("yes");
            })) << first->describe().toStdString();
        }
        // Each is on disk as it was queued, before the program ends in any way.
        int going = 0;
        pressed = keptWhats(home.path(), &going);
        EXPECT_EQ(pressed.size(), kPresses);
        EXPECT_EQ(QSet<QString>(pressed.begin(), pressed.end()).size(), kPresses);
        EXPECT_EQ(going, 0);
        first->sendSignal(SIGKILL);
        ASSERT_TRUE(first->waitForEnd(30000));
        server.holdPath(kDeliveryList, false);
    }
    EXPECT_EQ(keptWhats(home.path()), pressed);

    // The next start: the refresh still stands in the partner's channel; it is answered, and the
    // kept hand-offs go after it, each once.
    auto second = program();
    ASSERT_TRUE(second->start()) << second->describe().toStdString();
    ASSERT_TRUE(second->waitFor([&] { return !QFile::exists(QDir(home.path()).filePath(QStringLiteral("LinkOutbox.json"))); }))
        << second->describe().toStdString();
    const QString log = second->log();
    int sentOnce = 0;
    for (const QString& what : pressed) {
        const qsizetype sent = log.count(QStringLiteral("지난 실행의 POS 연동 명령을 보냅니다: 채널 0 명령 3 (") + what + u')');
        EXPECT_EQ(sent, 1) << what.toStdString() << "\n" << second->describe().toStdString();
        sentOnce += sent == 1 ? 1 : 0;
    }
    EXPECT_EQ(log.count(kKeptSentLine), kPresses);
    EXPECT_FALSE(log.contains(QStringLiteral("보냈는지 알 수 없음"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("보낼 수 없음"))) << log.toStdString();
    // The partner finds the last one in its channel.
    const QString last = pressed.last().section(u' ', 1, 1).remove(QStringLiteral("번"));
    const QString looked = pos.ask("look");
    EXPECT_TRUE(looked.startsWith(QStringLiteral("take 3 ")) && looked.contains(QStringLiteral("PGNUM[%1]PGNUM").arg(last)))
        << looked.toStdString();
    std::cout << "[ kill ] link mode: " << kPresses << " hand-offs pressed, 1 kill -9, " << sentOnce
              << " sent once by the next start, 0 named" << std::endl;
    second->sendSignal(SIGTERM);
    ASSERT_TRUE(second->waitForEnd(30000)) << second->describe().toStdString();
    EXPECT_EQ(second->exitCode(), 0);
    unlinkMaps();
}

}  // namespace link_kill_test
