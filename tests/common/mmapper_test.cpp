#include "common/mmapper.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {
QString uniqueName(const char* tag) {
    return QStringLiteral("kvtest_%1_%2").arg(QString::fromLatin1(tag)).arg(QCoreApplication::applicationPid());
}

uint32_t errorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const MMapperError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("MMapper"));
        return e.number();
    }
    return 0;
}
}  // namespace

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
