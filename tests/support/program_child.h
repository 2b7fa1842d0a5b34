#pragma once
// The real program (`kvorder`) as a child process, for what only the whole program shows:
// how it starts, logs in, ends and comes back. It runs under the offscreen platform with a
// program folder of its own (KVORDER_HOME, also the drive root and the user's settings
// folder), against a server the test names (a FakeServer of the test, started with the
// switches the case needs), and with the test program driver loaded into it
// (tests/tools/kvprogramdriver.cpp): the test answers its message boxes and clicks its
// widgets with real mouse events, as staff would.
//
//     FakeServer server;  server.start();
//     ProgramChild program(folder);
//     program.logInAsSampleStore(server.baseUrl());  // setServer, rememberLogin, answerBox
//     ASSERT_TRUE(program.start());
//     ASSERT_TRUE(program.waitForLog(ProgramChild::kRunning));
//     program.sendSignal(SIGTERM);
//     ASSERT_TRUE(program.waitForEnd());
//     EXPECT_EQ(program.exitCode(), 0);
//
// The program is build/kvorder, or the one $KV_TEST_PROGRAM names (the test command runs a
// case against the program built under AddressSanitizer that way).
//
// The same folder started again is the next start of the program (the kill -9 of a crash:
// sendSignal(SIGKILL)). Every wait has a bound and gives false at it; nothing sleeps a fixed
// time. What the program wrote to its logs, stderr and the boxes it showed are kept for the
// failure message (describe()).
#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

class QLocalSocket;

class ProgramChild {
public:
    // The line the main window writes to the main log at its first activation: the program is
    // logged in and runs (its boards opened, the main timer's first work handed over).
    static const QString kRunning;

    // home: the program folder (made when missing); the same folder for each start.
    explicit ProgramChild(const QString& home);
    // A child still running is killed.
    ~ProgramChild();
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    // Before start().
    void setServer(const QString& baseUrl);
    void setArguments(const QStringList& arguments);
    // A variable of the program's environment (the driver's $KVDRIVER_OPEN_GATE among them).
    void setEnvironment(const QString& name, const QString& value);
    // The program runs on this X display (":N", an XvfbDisplay of the test) with the xcb
    // platform, instead of the offscreen platform.
    void setDisplay(const QString& display);
    // A key of the program's settings file (Kalvop.cfg), written now. Beside the test's own,
    // the constructor points the update database at a closed port of this machine.
    void setSetting(const QString& section, const QString& key, const QVariant& value);
    // The remembered login of the program's user, with automatic login on.
    void rememberLogin(const QString& id, const QString& password);
    // From the start on, every message box whose text holds `text` is answered by a click on
    // its button `button`.
    void answerBox(const QString& text, const QString& button);
    // Prints into its print log ("-fileprint") on one printer, 주방, for the sheets and the
    // bills, each queued at the step its timing names (0 a new order, 1 its acceptance).
    void printIntoLog(int sheetTiming, int billTiming);
    // Against that server the program logs in by itself as the sample store ("sample"); the
    // update database, out of reach in tests, has its box answered and the login goes on.
    void logInAsSampleStore(const QString& baseUrl);
    // Link mode against that server ("-linktotavok", which logs in from the link file the test
    // wrote), on the partner's shared memory blocks named from `maps`.
    void startsInLinkMode(const QString& baseUrl, const QString& maps);

    // Starts the program; false when it did not start or its driver did not connect.
    bool start();
    bool running() const;
    qint64 pid() const;
    const QString& home() const { return m_home; }

    // Waits until what this start wrote to the log of the channel ("" the main log, "_PRN",
    // "_WinHttp"...) holds text; false at the limit or when the program ended first.
    bool waitForLog(const QString& text, int limitMs = 60000, const QString& channel = QString());
    // What this start wrote to the channel's log so far.
    QString log(const QString& channel = QString()) const;
    // Waits until done() holds, delivering this thread's events (a FakeServer, a pty);
    // false at the limit.
    bool waitFor(const std::function<bool()>& done, int limitMs = 60000);

    // A real click on the program's visible widget of that object name; false when there is none.
    bool click(const QString& objectName);
    // One command line to the driver inside the program ("dclick frm배달/SPR\t1", "key
    // frm배달_수정\tEscape", "text lbl로그아웃"; tests/tools/kvprogramdriver.cpp lists them) and
    // its answer ("" once the program ended).
    QString drive(const QString& line);
    // Sends the signal (SIGTERM, SIGINT, SIGHUP, SIGKILL); endMs() counts from here.
    void sendSignal(int signal);
    // endMs() counts from here: an end that the test brings about outside the program (its
    // display taken away).
    void startEndClock();
    // Waits for the program's end; false at the limit (it is killed then).
    bool waitForEnd(int limitMs = 30000);
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    // Milliseconds from the last sendSignal(), click() or startEndClock() to the end, as this
    // test saw it: on a loaded machine that includes the process's reaping and this thread's
    // next turn, seconds at times, so a bound on it leaves kSeenEndRoomMs beyond the program's.
    qint64 endMs() const { return m_endMs; }
    static constexpr int kSeenEndRoomMs = 10000;
    // The program's own count of this start's quit, from its main log: from the quit's start (a
    // termination signal's arrival) to the lanes' end, or to the quit's watch ending the process
    // when it did, less what the thread keeping that time waited for a processor the machine gave
    // to other work (the line says how long); -1 when the log gives neither. A machine's load does
    // not lengthen it beyond what the program itself spent.
    qint64 ownQuitMs() const;
    // This start ended through the quit's limit: a lane was still running when the lanes'
    // time was up, and the process was ended at once (its main log says so).
    bool cutOff() const;
    // The program's single-copy lock file is in its folder.
    bool lockLeft() const;
    // The texts of the boxes the program showed, in order.
    const QStringList& boxes() const { return m_boxes; }

    // What the program wrote to stderr so far.
    const QString& errorOutput() const { return m_stderr; }
    // The child's stderr, the boxes and the main log: for a failure message.
    QString describe() const;

private:
    QString logPath(const QString& channel) const;
    QString ask(const QString& line);
    void readDriver();

    QString m_home;
    QString m_server;
    QString m_display;
    QStringList m_arguments;
    QList<std::pair<QString, QString>> m_environment;
    std::vector<std::pair<QString, QString>> m_answers;
    QProcess m_process;
    QLocalServer m_driverServer;
    QPointer<QLocalSocket> m_driver;
    QStringList m_driverReplies;
    QStringList m_boxes;
    QString m_stderr;
    // The size of each log file when this start began: what came after is this start's.
    std::map<QString, qint64> m_logStart;
    QElapsedTimer m_sinceAct;
    qint64 m_endMs = -1;
};
