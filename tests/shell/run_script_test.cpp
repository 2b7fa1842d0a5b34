// scripts/run.sh started twice at once: the first starts its fake server and the client; the
// second finds the port taken by the first's fake server, says so and starts nothing, neither a
// server nor a client. Both run against the build folder of these tests, so neither builds
// anything.
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace run_script_test {

// One start of run.sh with a program folder and a fake server port of its own, in a session of
// its own: its end takes the fake server and the client it started with it.
class RunScript {
public:
    RunScript(const QString& home, int port) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(KV_BUILD_DIR));
        env.insert(QStringLiteral("KVORDER_HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("KVORDER_FAKE_PORT"), QString::number(port));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KVORDER_SERVER_URL"));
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

}  // namespace run_script_test
