// The real program in link mode: a press hands over the order it was pressed for whatever row is
// clicked while its load waits at the server; and after a kill -9 while hand-offs staff pressed
// wait for their turn (the partner's refresh stands while the board's list it asked for is on its
// way from the server), each was on disk as it was queued, and the next start sends each once.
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

namespace link_press_test {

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

// The real program in link mode beside a partner holding its maps, against a fake server whose
// takeout board lists six accepted orders of today, paid at the counter: 계산완료 hands each to
// the POS program.
class LinkPress : public ::testing::Test {
protected:
    static constexpr int kOrders = 6;
    void SetUp() override {
        maps = QStringLiteral("kvtest_linkpress_%1_").arg(QCoreApplication::applicationPid());
        unlinkMaps();
        ASSERT_TRUE(home.isValid());
        server.withStore([](FakeStore& s) {
            std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
            const TakeoutFakeOrder model = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
            orders.clear();
            for (int num = 1101; num < 1101 + kOrders; ++num) {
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
        linkFolder = QDir(home.path()).filePath(QStringLiteral("라온판/LINK"));
        printFolder = QDir(home.path()).filePath(QStringLiteral("라온판/Print"));
        ASSERT_TRUE(QDir().mkpath(linkFolder));
        ASSERT_TRUE(QDir().mkpath(printFolder));
        QFile ini(QDir(home.path()).filePath(QStringLiteral("LinkToTavok_NuvOrder.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Set]\r\nID=sample\r\nPW=sample\r\n");
        ini.close();
        ASSERT_TRUE(pos.start(maps + u'0', maps + u'1', linkFolder));
    }
    void TearDown() override { unlinkMaps(); }
    void unlinkMaps() const {
        for (int i = 0; i < 2; ++i) shm_unlink(('/' + maps + QString::number(i)).toLocal8Bit().constData());
    }
    std::unique_ptr<ProgramChild> program() const {
        auto p = std::make_unique<ProgramChild>(home.path());
        p->startsInLinkMode(server.baseUrl(), maps);
        return p;
    }
    // A start that shows the takeout board with its orders listed.
    static ::testing::AssertionResult showsTakeoutBoard(ProgramChild& p) {
        if (!p.start() || !p.waitForLog(ProgramChild::kRunning) || !p.click(QStringLiteral("TopCMD_1")) ||
            !p.waitFor([&] { return p.drive(QStringLiteral("rows frm포장/SPR")).toInt() == kOrders; }))
            return ::testing::AssertionFailure() << p.describe().toStdString();
        return ::testing::AssertionSuccess();
    }

    QString maps;
    QTemporaryDir home;
    FakeServer server;
    QString linkFolder;
    QString printFolder;
    WatchingPartner pos;
};

// The order a hand-off file names ("" for none).
QString HandedOrder(const QString& folder) {
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (files.size() != 1) return QStringLiteral("files: ") + files.join(u' ');
    const QString text = QString::fromLatin1(FileBytes(QDir(folder).filePath(files[0])));
    const qsizetype at = text.lastIndexOf(QStringLiteral("PGNUM["));
    return at < 0 ? QString() : text.mid(at + 6, text.indexOf(u']', at) - at - 6);
}

// 계산완료 and 전표출력 on the takeout board: the order is chosen, the press's load waits at the
// server, and another row is clicked meanwhile. The order pressed for is handed over.
TEST_F(LinkPress, APressHandsOverItsOwnOrderWhateverIsClickedWhileItsLoadWaits) {
    auto p = program();
    ASSERT_TRUE(showsTakeoutBoard(*p));
    const std::string load = "/Admin/TOstateload.php";
    const QString held = QStringLiteral("frm포장 ... 요청 중 행 클릭은 바로 선택: ");
    int presses = 0;
    int own = 0;
    struct Command {
        QString button;
        QString folder;
    };
    for (const Command& command : {Command{QStringLiteral("frm포장/CMD_6"), linkFolder},
                                   Command{QStringLiteral("frm포장/CMD_11"), printFolder}}) {
        const QString& button = command.button;
        const QString& folder = command.folder;
        for (const auto& [chosen, clicked] : {std::pair{1, 4}, std::pair{5, 2}}) {
            SCOPED_TRACE(button.toStdString() + ", row " + std::to_string(chosen) + " pressed, " + std::to_string(clicked) +
                         " clicked");
            for (const QString& f : QDir(folder).entryList(QDir::Files)) QFile::remove(QDir(folder).filePath(f));
            const QString a = p->drive(QStringLiteral("cell frm포장/SPR\t%1\t1").arg(chosen));
            const QString b = p->drive(QStringLiteral("cell frm포장/SPR\t%1\t1").arg(clicked));
            ASSERT_NE(a, b);
            ASSERT_EQ(p->drive(QStringLiteral("cclick frm포장/SPR\t%1\t11").arg(chosen)), QStringLiteral("ok"));
            const int loads = server.requestCount(load);
            const qsizetype heldBefore = p->log().count(held + b);
            server.holdPath(load, true);
            ASSERT_TRUE(p->click(button));
            ASSERT_TRUE(p->waitFor([&] { return server.requestCount(load) > loads; })) << p->describe().toStdString();
            // The click on another row reaches the program while the press's load waits.
            ASSERT_EQ(p->drive(QStringLiteral("cclick frm포장/SPR\t%1\t11").arg(clicked)), QStringLiteral("ok"));
            ASSERT_TRUE(p->waitFor([&] { return p->log().count(held + b) > heldBefore; })) << p->describe().toStdString();
            server.holdPath(load, false);
            ASSERT_TRUE(p->waitFor([&] {
                return !QDir(folder).entryList(QDir::Files).isEmpty() &&
                       p->drive(QStringLiteral("enabled ") + button) == QStringLiteral("yes");
            })) << p->describe().toStdString();
            ++presses;
            const QString handed = HandedOrder(folder);
            EXPECT_EQ(handed, a);
            own += handed == a ? 1 : 0;
        }
    }
    std::cout << "[ press ] link mode, the real program: " << presses << " presses with a click on another row during "
              << "their load, " << own << " handed over their own order" << std::endl;
    p->sendSignal(SIGTERM);
    ASSERT_TRUE(p->waitForEnd(30000)) << p->describe().toStdString();
}

TEST_F(LinkPress, HandOffsPressedBeforeAKillAreSentOnceByTheNextStart) {
    constexpr int kPresses = kOrders;
    QStringList pressed;
    {
        auto first = program();
        ASSERT_TRUE(showsTakeoutBoard(*first));
        // The boards' own refreshes off, and the delivery board's lists done: a board busy with a
        // load of its own takes the refresh's reload as asked and lets the refresh be answered.
        ASSERT_TRUE(first->click(QStringLiteral("cmdRefresh")));
        ASSERT_TRUE(first->waitFor([&] { return first->drive(QStringLiteral("property cmdRefresh\tTag")).isEmpty(); }))
            << first->describe().toStdString();
        // The delivery board's lists asked and answered, as its log has them (the poll for new
        // orders asks the same path under another name).
        const auto boardLists = [&](const char* line) {
            return first->log(QStringLiteral("_WinHttp_2")).count(QStringLiteral("frm배달→Load_검색(1) ... ") + QLatin1String(line));
        };
        ASSERT_TRUE(first->waitFor([&] {
            const qsizetype asked = boardLists("http");
            return asked > 0 && boardLists("ResponseStr") == asked;
        })) << first->describe().toStdString();
        // The partner asks for a refresh; the delivery list it leads to stays on its way from the
        // server (however long the presses take on a loaded machine: a reply held back unanswered
        // would end at the program's limit and the refresh be answered), so the refresh stands
        // unanswered and every hand-off waits behind it. The presses come once the reload waits,
        // so they run inside its wait, not it inside theirs.
        const qsizetype lists = boardLists("http");
        server.stallReplies(kDeliveryList, true);
        ASSERT_EQ(pos.ask("ask"), QStringLiteral("ok"));
        ASSERT_TRUE(first->waitFor([&] { return boardLists("http") > lists; })) << first->describe().toStdString();
        for (int row = 1; row <= kPresses; ++row) {
            // A press that meets a request of the board's own (a load a busy machine let run late)
            // waits for its turn and goes once that request ended: each press is queued once.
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
        EXPECT_EQ(pressed.size(), kPresses) << pressed.join(u',').toStdString() << "\n" << first->describe().toStdString();
        EXPECT_EQ(QSet<QString>(pressed.begin(), pressed.end()).size(), kPresses);
        EXPECT_EQ(going, 0);
        // The refresh stood all along: nothing the program sent meanwhile replaced it.
        EXPECT_EQ(pos.ask("look"), QStringLiteral("see 1")) << first->describe().toStdString();
        first->sendSignal(SIGKILL);
        ASSERT_TRUE(first->waitForEnd(30000));
        server.stallReplies(kDeliveryList, false);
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
}

}  // namespace link_press_test
