#include "common/mmapper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace mmapper_test {

QString uniqueName(const char* tag) {
    return QStringLiteral("kvtest_%1_%2").arg(QString::fromLatin1(tag)).arg(QCoreApplication::applicationPid());
}

// The name stands for a block now (looked at without becoming one of its users).
bool blockExists(const QString& name) {
    const int fd = shm_open(('/' + name.toLocal8Bit()).constData(), O_RDONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The partner tool holding a block until its input ends.
class BlockHolder {
public:
    void start(const QString& name, qint64 startMs) { run({QStringLiteral("hold"), name, QString::number(startMs)}); }
    void run(const QStringList& arguments) { m_p.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), arguments); }
    QString line() {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(60000)) return QStringLiteral("(nothing: %1)").arg(QString::fromLocal8Bit(m_p.readAllStandardError()));
        return QString::fromLocal8Bit(m_p.readLine()).trimmed();
    }
    QString ask(const char* command) {
        m_p.write(command);
        m_p.write("\n");
        return line();
    }
    bool finish() {
        m_p.closeWriteChannel();
        return m_p.waitForFinished(60000) && m_p.exitCode() == 0;
    }

private:
    QProcess m_p;
};

uint32_t errorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const MMapperError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("MMapper"));
        return e.number();
    }
    return 0;
}

TEST(MMapper, SecondCreateSeesTheFirstsWrites) {
    const QString name = uniqueName("share");
    MMapper::RemoveMap(name);
    MMapper a;
    MMapper b;
    EXPECT_FALSE(a.CreateMap(name, 1028));
    std::array<char, 1028> buf{};
    buf.fill('x');
    a.ReadMap(buf.data(), 1028);
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), 1028);  // a new block reads as zeros

    const char hello[] = "hello";
    a.WriteMap(hello, 5);
    EXPECT_TRUE(b.CreateMap(name, 1028));
    char seen[6] = {};
    b.ReadMap(seen, 5);
    EXPECT_STREQ(seen, "hello");
    MMapper::RemoveMap(name);
}

TEST(MMapper, AnotherProcessSharesTheBlock) {
    const QString name = uniqueName("proc");
    MMapper::RemoveMap(name);
    MMapper mine;
    ASSERT_FALSE(mine.CreateMap(name, 16));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MMapper theirs;
        bool existed = false;
        try {
            existed = theirs.CreateMap(name, 16);
            const char word[] = "partner";
            theirs.WriteMap(word, 7);
        } catch (...) {
            _exit(2);
        }
        _exit(existed ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    char seen[8] = {};
    mine.ReadMap(seen, 7);
    EXPECT_STREQ(seen, "partner");
    MMapper::RemoveMap(name);
}

TEST(MMapper, SizeAndNotOpenErrorsCarryTheirNumbers) {
    const QString name = uniqueName("errors");
    MMapper::RemoveMap(name);
    MMapper m;
    char buf[32] = {};
    EXPECT_EQ(errorOf([&] { m.CreateMap(name, 0); }), MMapper::ErrSize);
    EXPECT_EQ(errorOf([&] { m.CreateMap(name, -3); }), MMapper::ErrSize);
    EXPECT_EQ(errorOf([&] { m.ReadMap(buf, 1); }), MMapper::ErrSize);  // never opened: size check first
    ASSERT_FALSE(m.CreateMap(name, 16));
    EXPECT_EQ(errorOf([&] { m.ReadMap(buf, 17); }), MMapper::ErrSize);
    EXPECT_EQ(errorOf([&] { m.WriteMap(buf, 17); }), MMapper::ErrSize);
    EXPECT_EQ(errorOf([&] { m.WriteMap("ab", 2); }), 0u);
    m.CloseMap();
    EXPECT_EQ(errorOf([&] { m.ReadMap(buf, 4); }), MMapper::ErrReadNotOpen);
    EXPECT_EQ(errorOf([&] { m.WriteMap(buf, 4); }), MMapper::ErrWriteNotOpen);
    EXPECT_EQ(errorOf([&] { m.OpenMap(uniqueName("nobody"), 4); }), MMapper::ErrOpen);
    MMapper::RemoveMap(name);
}

// The partner, a program of its own that knows nothing of this class, made the block and polls
// its own view of it. This program's runs come and go: each attaches to the partner's block as
// it stands (the partner's request still in it), and what a later run writes is what the
// partner reads. The name stays when nobody holds the block, as the record in it.
TEST(MMapper, ThePartnersBlockOutlivesEveryRunAndEachStartAttachesToIt) {
    const QString name = uniqueName("life");
    MMapper::RemoveMap(name);
    const QByteArray shm = '/' + name.toLocal8Bit();
    const int partnerFd = shm_open(shm.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(partnerFd, 0);
    ASSERT_EQ(ftruncate(partnerFd, 16), 0);
    void* mapped = mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, partnerFd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* partnerView = static_cast<char*>(mapped);
    std::memcpy(partnerView, "ask", 4);
    for (const char* word : {"one", "two"}) {
        MMapper run;
        EXPECT_TRUE(run.CreateMap(name, 16));
        char seen[4] = {};
        run.ReadMap(seen, 4);
        EXPECT_STREQ(seen, "ask");  // the request stands until the partner's own side changes it
        run.WriteMap(word, 4);
        EXPECT_STREQ(partnerView, word);
        std::memcpy(partnerView, "ask", 4);
        run.CloseMap();
        EXPECT_TRUE(blockExists(name));
    }
    munmap(mapped, 16);
    ::close(partnerFd);
    {
        MMapper a;
        EXPECT_TRUE(a.CreateMap(name, 16));
        a.WriteMap("left", 5);
    }
    EXPECT_TRUE(blockExists(name));
    MMapper next;
    EXPECT_TRUE(next.CreateMap(name, 16));
    char seen[5] = {};
    next.ReadMap(seen, 5);
    EXPECT_STREQ(seen, "left");
    next.CloseMap();
    MMapper::RemoveMap(name);
}

// Two processes make the same blocks at the same moments, hundreds of times: every
// block ends up made by one and attached by the other, and none fails to map.
TEST(MMapper, TwoProcessesRacingToMakeTheSameBlocksShareEach) {
    const int count = 300;
    const QString name = uniqueName("race");
    const QStringList args{QStringLiteral("race"), name, QString::number(QDateTime::currentMSecsSinceEpoch() + 500),
                           QString::number(count)};
    BlockHolder a;
    BlockHolder b;
    a.run(args);
    b.run(args);
    const QStringList a_ = a.line().split(QLatin1Char(' '));
    const QStringList b_ = b.line().split(QLatin1Char(' '));
    ASSERT_EQ(a_.size(), 6) << a_.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(b_.size(), 6) << b_.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(a_[5].toInt() + b_[5].toInt(), 0);                // none failed
    EXPECT_EQ(a_[1].toInt() + b_[1].toInt(), count);            // each block made once
    EXPECT_EQ(a_[3].toInt() + b_[3].toInt(), count);            // and attached once
    ASSERT_TRUE(a.finish());
    ASSERT_TRUE(b.finish());
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(blockExists(name + QStringLiteral("_%1").arg(i))) << i;
        MMapper::RemoveMap(name + QStringLiteral("_%1").arg(i));
    }
}

// Two processes talk through a block they made at the same moment; it stays when one of them
// leaves, and the other still reads what was written.
TEST(MMapper, TwoProcessesRacingToMakeABlockShareIt) {
    for (int round = 0; round < 3; ++round) {
        const QString name = uniqueName("talk") + QStringLiteral("_%1").arg(round);
        MMapper::RemoveMap(name);
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch() + 400;
        BlockHolder a;
        BlockHolder b;
        a.start(name, startMs);
        b.start(name, startMs);
        const QStringList ready{a.line(), b.line()};
        ASSERT_EQ(ready.count(QStringLiteral("ready new")), 1) << ready.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(ready.count(QStringLiteral("ready existed")), 1) << ready.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(a.ask("write 13"), QStringLiteral("ok"));
        EXPECT_EQ(b.ask("read"), QStringLiteral("13 blank"));
        EXPECT_EQ(b.ask("write 1"), QStringLiteral("ok"));
        EXPECT_EQ(a.ask("read"), QStringLiteral("1 blank"));
        ASSERT_TRUE(a.finish());
        EXPECT_TRUE(blockExists(name));
        EXPECT_EQ(b.ask("read"), QStringLiteral("1 blank"));
        ASSERT_TRUE(b.finish());
        EXPECT_TRUE(blockExists(name));
        MMapper::RemoveMap(name);
    }
}

}  // namespace mmapper_test
