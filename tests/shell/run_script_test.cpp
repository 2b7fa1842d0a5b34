// scripts/run.sh started twice at once: the first starts its fake server and the client; the
// second finds the port taken by the first's fake server, says so and starts nothing, neither a
// server nor a client. And run.sh started headless in a terminal, as staff start it, ended the
// ways a terminal ends: nothing it started outlives it. All run against the build folder of these
// tests, so none builds anything.
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace run_script_test {

// What every start of run.sh here runs with: a program folder of its own, which every process
// it starts inherits in its environment, and a fake server port of its own.
QProcessEnvironment RunEnvironment(const QString& home, int port) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(KV_BUILD_DIR));
    env.insert(QStringLiteral("KVORDER_HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("KVORDER_FAKE_PORT"), QString::number(port));
    env.remove(QStringLiteral("KVORDER_SERVER_URL"));
    return env;
}

// One start of run.sh with a program folder and a fake server port of its own, in a session of
// its own: its end takes the fake server and the client it started with it.
class RunScript {
public:
    RunScript(const QString& home, int port) {
        QProcessEnvironment env = RunEnvironment(home, port);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/scripts/run.sh")});
    }
    ~RunScript() {
        if (m_process.state() == QProcess::NotRunning) return;
        const pid_t group = static_cast<pid_t>(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(30000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(10000);
        }
    }
    RunScript(const RunScript&) = delete;
    RunScript& operator=(const RunScript&) = delete;

    // Waits until its output holds the text; false when it ended first or at the bound.
    bool waitForOutput(const QString& text, int limitMs) {
        const QDeadlineTimer until(limitMs);
        while (!output().contains(text)) {
            if (until.hasExpired() || m_process.state() == QProcess::NotRunning) return output().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QString output() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    QString errors() {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }

private:
    QProcess m_process;
    QString m_output;
    QString m_errors;
};

TEST(RunScript, ASecondStartOnTheSamePortSaysItIsTakenAndStartsNothing) {
    QTemporaryDir firstHome;
    QTemporaryDir secondHome;
    ASSERT_TRUE(firstHome.isValid() && secondHome.isValid());
    // The first takes whatever port the system gives it: a port probed free beforehand can be
    // taken by any other connection on the machine before the script binds it.
    RunScript first(firstHome.path(), 0);
    ASSERT_TRUE(first.waitForOutput(QStringLiteral(" (sample store"), 180000))
        << first.output().toStdString() << first.errors().toStdString();
    const QRegularExpressionMatch listening =
        QRegularExpression(QStringLiteral("Fake server on http://127\\.0\\.0\\.1:(\\d+) ")).match(first.output());
    ASSERT_TRUE(listening.hasMatch()) << first.output().toStdString();
    const int port = listening.captured(1).toInt();
    ASSERT_GT(port, 0);

    // It ends, or it says that its fake server listens (and would start a client).
    // Its program folder is not there yet: a start that stops must not make it.
    const QString secondFolder = QDir(secondHome.path()).filePath(QStringLiteral("program"));
    RunScript second(secondFolder, port);
    EXPECT_FALSE(second.waitForOutput(QStringLiteral("Fake server on"), 180000)) << second.output().toStdString();
    ASSERT_FALSE(second.running()) << second.output().toStdString() << second.errors().toStdString();
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.errors().contains(QStringLiteral("cannot listen on 127.0.0.1:") + QString::number(port)))
        << second.errors().toStdString();
    EXPECT_TRUE(second.errors().contains(QStringLiteral("so the client is not started"))) << second.errors().toStdString();
    // Neither the script, its fake server nor a client made or wrote anything in its program folder.
    EXPECT_FALSE(QFileInfo::exists(secondFolder)) << second.output().toStdString();
    EXPECT_EQ(QDir(secondHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
        << second.output().toStdString();
    // The first goes on.
    EXPECT_TRUE(first.running()) << first.errors().toStdString();
}

// The processes still running that a start with this program folder started (they all carry it
// in their environment), as "pid command" lines; a process that ended meanwhile is not one.
QStringList ProcessesOfRun(const QString& home) {
    const QByteArray mark = "KVORDER_HOME=" + home.toLocal8Bit();
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toInt() <= 0) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark)) continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QByteArray line = command.open(QIODevice::ReadOnly) ? command.readAll().replace('\0', ' ') : QByteArray();
        found.append(pid + QLatin1Char(' ') + QString::fromLocal8Bit(line));
    }
    return found;
}

// The terminal staff start run.sh in: a pseudo-terminal whose far side is the controlling
// terminal of a new session, led by an interactive shell that is given the command or by the
// script itself. Typing Ctrl-C has the terminal signal its foreground process group; closing it
// (hangUp) is the window closing.
class TerminalRun {
public:
    TerminalRun(const QString& home, bool shell) : m_home(home) {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        // Only this side may hold it: a copy in any child would keep the terminal from closing.
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        const QByteArray far = ::ptsname(m_master);
        QProcessEnvironment env = RunEnvironment(home, 0);
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(display));
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier([far] {
            ::setsid();
            const int fd = ::open(far.constData(), O_RDWR);
            ::ioctl(fd, TIOCSCTTY, 0);
            for (const int stream : {0, 1, 2}) ::dup2(fd, stream);
            if (fd > 2) ::close(fd);
        });
        const QString script = QStringLiteral(KV_SOURCE_DIR "/scripts/run.sh");
        if (shell) {
            m_process.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-i")});
            type("bash " + script.toLocal8Bit() + "; echo \"ENDED:$?\"\n");
        } else {
            m_process.start(QStringLiteral("bash"), {script});
        }
    }
    // After a failed case, whatever of the run is left goes too, in whichever session it runs.
    ~TerminalRun() {
        hangUp();
        for (const QString& process : ProcessesOfRun(m_home)) ::kill(process.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
        m_process.waitForFinished(10000);
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    void type(const QByteArray& keys) {
        if (m_master >= 0) (void)!::write(m_master, keys.constData(), static_cast<size_t>(keys.size()));
    }
    void hangUp() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    pid_t leader() const { return static_cast<pid_t>(m_process.processId()); }
    // Reads what the terminal shows until the condition holds or the bound passes; the terminal
    // is read all along, so nothing that writes to it waits.
    template <typename Condition> bool waitFor(Condition condition, int limitMs) {
        const QDeadlineTimer until(limitMs);
        while (!condition()) {
            if (until.hasExpired()) return condition();
            char text[4096];
            ssize_t n = -1;
            pollfd screen{m_master, POLLIN, 0};
            if (m_master >= 0 && (n = ::poll(&screen, 1, 100)) > 0) n = ::read(m_master, text, sizeof text);
            if (n > 0) m_shown.append(text, n);
            // Closed, or nobody is left on its far side.
            else if (n < 0) m_process.waitForFinished(100);
        }
        return true;
    }
    bool ended() {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0);
    }
    // The script's status: as the shell echoed it, or the status of the script that led the session.
    int status(bool shell) const {
        if (!shell) return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        const QRegularExpressionMatch echoed = QRegularExpression(QStringLiteral("ENDED:(\\d+)")).match(shown());
        return echoed.hasMatch() ? echoed.captured(1).toInt() : -1;
    }
    QString shown() const { return QString::fromLocal8Bit(m_shown); }

private:
    QString m_home;
    int m_master = -1;
    QProcess m_process;
    QByteArray m_shown;
};

enum class Ending { CtrlC, HangUp, TermToScript };

struct TerminalEnding {
    const char* name;
    Ending ending;
    bool shell;
    // The status run.sh ends with (128 + the signal's number); -1 where nobody is left to see it.
    int status;
    const char* signal;
};

void PrintTo(const TerminalEnding& c, std::ostream* out) { *out << c.name; }

class RunScriptEnding : public testing::TestWithParam<TerminalEnding> {};

TEST_P(RunScriptEnding, TheClientQuitsFirstAndNothingOfTheRunIsLeft) {
    const TerminalEnding& c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TerminalRun run(home.path(), c.shell);
    // The client takes its lock after it can take the signal as a quit.
    const QString lock = QDir(home.path()).filePath(QStringLiteral("kvorder.lock"));
    ASSERT_TRUE(run.waitFor([&] { return QFileInfo::exists(lock) || run.ended(); }, 180000) && !run.ended())
        << run.shown().toStdString();
    ASSERT_TRUE(run.shown().contains(QStringLiteral("starting the client under Xvfb"))) << run.shown().toStdString();

    switch (c.ending) {
    case Ending::CtrlC: run.type("\x03"); break;
    case Ending::HangUp: run.hangUp(); break;
    case Ending::TermToScript: ::kill(run.leader(), SIGTERM); break;
    }
    if (c.shell && c.status >= 0) {
        ASSERT_TRUE(run.waitFor([&] { return run.status(true) >= 0; }, 60000)) << run.shown().toStdString();
        run.hangUp();
    }
    EXPECT_TRUE(run.waitFor([&] { return run.ended(); }, 60000)) << run.shown().toStdString();
    EXPECT_TRUE(run.waitFor([&] { return ProcessesOfRun(home.path()).isEmpty(); }, 60000))
        << ProcessesOfRun(home.path()).join(QLatin1Char('\n')).toStdString() << run.shown().toStdString();
    if (c.status >= 0) EXPECT_EQ(run.status(c.shell), c.status) << run.shown().toStdString();
    EXPECT_FALSE(QFileInfo::exists(lock));
    // The client quit on the one signal, once, on a display that was still there.
    QString days;
    for (const QFileInfo& log : QDir(home.path()).entryInfoList({QStringLiteral("??????.log")}, QDir::Files)) {
        QFile file(log.filePath());
        if (file.open(QIODevice::ReadOnly)) days += QString::fromUtf8(file.readAll());
    }
    EXPECT_EQ(days.count(QStringLiteral("종료 신호(")), 1) << days.toStdString();
    EXPECT_TRUE(days.contains(QStringLiteral("종료 신호(%1)").arg(QLatin1String(c.signal)))) << days.toStdString();
    EXPECT_TRUE(days.contains(QStringLiteral("종료: 시작부터"))) << days.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, RunScriptEnding,
    testing::Values(TerminalEnding{"CtrlCAlone", Ending::CtrlC, false, 130, "SIGINT"},
                    TerminalEnding{"CtrlCFromAShell", Ending::CtrlC, true, 130, "SIGINT"},
                    TerminalEnding{"ClosedAlone", Ending::HangUp, false, 129, "SIGHUP"},
                    TerminalEnding{"ClosedUnderAShell", Ending::HangUp, true, -1, "SIGHUP"},
                    TerminalEnding{"TermToTheScript", Ending::TermToScript, false, 143, "SIGTERM"}),
    [](const testing::TestParamInfo<TerminalEnding>& info) { return std::string(info.param.name); });

}  // namespace run_script_test
