/*
 * Runs the program as a child process in a home folder of its own and steers it through a driver
 * library preloaded into it. The setters collect arguments, environment and box answers, which
 * start() hands over, so they must be called before it; settings go straight to the file in the
 * home folder. The driver connects back over a local socket: command lines go out through ask(),
 * and readDriver() sorts what returns into replies and message boxes. Waiting goes through
 * waitFor(), which keeps socket and process events moving, while results are read from the part of
 * the logs written since start().
 */
#include "support/program_child.h"

#include "common/settings_store.h"
#include "shell/program_end.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QUuid>

#include <csignal>
#include <sys/types.h>

const QString ProgramChild::kRunning = QStringLiteral("[frmMainMDI→MDIForm_Activate] Enter");

namespace {

// A port of this machine that nothing listens on: the update database is refused at once.
int closedPort() {
    // Listening on port 0 makes the system choose a free port; closing the probe leaves that port
    // without a listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

// The path is made absolute because the child's working directory becomes this same folder: a
// relative home would be looked up inside itself. The folder must exist before the settings below
// are written into it.
ProgramChild::ProgramChild(const QString& home) : m_home(QDir(home).absolutePath()) {
    QDir().mkpath(m_home);
    // Read as it comes, so a chatty child never waits on a full pipe.
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_stderr += QString::fromLocal8Bit(m_process.readAllStandardError()); });
    // Standard output is read and dropped, only to keep its pipe empty.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { m_process.readAllStandardOutput(); });
    // Defaults only: a test may write the same keys again through setSetting() before start().
    setSetting(QStringLiteral("UpdateDB"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    setSetting(QStringLiteral("UpdateDB"), QStringLiteral("Port"), closedPort());
}

// Also ends a child that a failed start() left running. The wait lets the process be reaped before
// its QProcess goes away.
ProgramChild::~ProgramChild() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

void ProgramChild::setServer(const QString& baseUrl) { m_server = baseUrl; }

// Replaces the whole list, so it must come before printIntoLog(), whose own argument would
// otherwise be lost.
void ProgramChild::setArguments(const QStringList& arguments) { m_arguments = arguments; }

// Pairs are applied in the order given, after start()'s own variables: the later value of a name
// wins.
void ProgramChild::setEnvironment(const QString& name, const QString& value) { m_environment.append({name, value}); }

void ProgramChild::printIntoLog(int sheetTiming, int billTiming) {
    m_arguments.append(QStringLiteral("-fileprint"));
    const QString section = QStringLiteral("프린터");
    setSetting(section, QStringLiteral("이름0"), QStringLiteral("주방"));
    setSetting(section, QStringLiteral("주문서_프린터이름0"), QStringLiteral("주방"));
    setSetting(section, QStringLiteral("계산서_프린터이름0"), QStringLiteral("주방"));
    setSetting(section, QStringLiteral("주문서_출력타이밍"), sheetTiming);
    setSetting(section, QStringLiteral("계산서_출력타이밍"), billTiming);
}

void ProgramChild::setDisplay(const QString& display) { m_display = display; }

// Opens a store of its own on the child's settings file, so the test program's settings stay
// untouched. Values are written as text.
void ProgramChild::setSetting(const QString& section, const QString& key, const QVariant& value) {
    SettingsStore settings;
    settings.SetFileName(QDir(m_home).filePath(QStringLiteral("Kalvop.cfg")));
    settings.WriteValue(section, key, value.toString());
}

void ProgramChild::rememberLogin(const QString& id, const QString& password) {
    // Where the program keeps its user's settings (XDG_CONFIG_HOME below).
    QSettings remembered(QDir(m_home).filePath(QStringLiteral("config/kvOrder/kvOrder.ini")), QSettings::IniFormat);
    const QString sep = QStringLiteral("◈");
    remembered.setValue(QStringLiteral("Login/A"), QStringLiteral("True") + sep + QStringLiteral("True") + sep + id + sep + password);
    // Written to disk now, since another process is to read it.
    remembered.sync();
}

// Only noted here; start() sends it once the driver has connected.
void ProgramChild::answerBox(const QString& text, const QString& button) { m_answers.emplace_back(button, text); }

void ProgramChild::logInAsSampleStore(const QString& baseUrl) {
    setServer(baseUrl);
    rememberLogin(QStringLiteral("sample"), QStringLiteral("sample"));
    answerBox(QStringLiteral("서버에 연결할 수 없습니다!"), QStringLiteral("확인"));
}

// Sets the argument list anew, so arguments given earlier are dropped.
void ProgramChild::startsInLinkMode(const QString& baseUrl, const QString& maps) {
    setServer(baseUrl);
    answerBox(QStringLiteral("서버에 연결할 수 없습니다!"), QStringLiteral("확인"));
    setArguments({QStringLiteral("-linktotavok")});
    setEnvironment(QStringLiteral("KVDRIVER_LINK_MAPS"), maps);
}

// Returns true only when the driver has connected and accepted each of the prepared answers. On
// false the process may still be running; the destructor ends it.
bool ProgramChild::start() {
    m_logStart.clear();
    // Sizes of the logs left by earlier runs: with 1200 bytes there now, log() starts reading at
    // byte 1200 and shows this run's lines only.
    for (const QFileInfo& f : QDir(m_home).entryInfoList({QStringLiteral("*.log")}, QDir::Files))
        m_logStart[f.fileName()] = f.size();
    m_boxes.clear();
    m_stderr.clear();
    m_driverReplies.clear();
    m_endMs = -1;

    m_driverServer.close();
    // A fresh name for each start keeps test programs running side by side off each other's
    // socket. It must be listening before the child starts, because the child learns the name from
    // its environment.
    const QString socketName = QStringLiteral("kvdriver-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!m_driverServer.listen(socketName)) return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display given, the child draws offscreen and needs no X server.
    if (m_display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    env.insert(QStringLiteral("KVORDER_HOME"), m_home);
    env.insert(QStringLiteral("KVORDER_DRIVE_ROOT"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_home).filePath(QStringLiteral("config")));
    if (!m_server.isEmpty()) env.insert(QStringLiteral("KVORDER_SERVER_URL"), m_server);
    env.insert(QStringLiteral("KVDRIVER_SOCKET"), socketName);
    // A library the tests themselves run under (faketime's clock, for one) goes on in the program.
    const QString preloaded = env.value(QStringLiteral("LD_PRELOAD"));
    // The driver comes first and libraries already preloaded follow after a colon, as in
    // "kvprogramdriver.so:other.so".
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KV_TEST_TOOLS_DIR "/kvprogramdriver.so") +
                                                 (preloaded.isEmpty() ? QString() : QStringLiteral(":") + preloaded));
    // Under AddressSanitizer the driver is loaded before the sanitizer's own library.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("verify_asan_link_order=0"));
    // Last, so a test can override what is set above. A test that gives LD_PRELOAD or
    // KVDRIVER_SOCKET replaces the value the driver connection relies on.
    for (const auto& [name, value] : m_environment) env.insert(name, value);
    m_process.setProcessEnvironment(env);
    // The program is started as from a terminal, even where the tests run under nohup.
    m_process.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
    m_process.setWorkingDirectory(m_home);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The environment variable lets another binary be tested; the path built in serves when it is
    // unset.
    const QString program = qEnvironmentVariable("KV_TEST_PROGRAM", QStringLiteral(KV_PROGRAM_PATH));
    m_process.start(program, m_arguments);
    if (!m_process.waitForStarted(10000)) return false;

    const QDeadlineTimer until(20000);
    while (!m_driverServer.hasPendingConnections()) {
        if (until.hasExpired() || m_process.state() == QProcess::NotRunning) return false;
        m_driverServer.waitForNewConnection(50);
    }
    m_driver = m_driverServer.nextPendingConnection();
    // Connected before the first ask(), which gets its reply only through readDriver(). The socket
    // belongs to m_driverServer and is not deleted here.
    QObject::connect(m_driver, &QLocalSocket::readyRead, [this] { readDriver(); });
    for (const auto& [button, text] : m_answers)
        if (ask(QStringLiteral("answer ") + button + QLatin1Char('\t') + text) != QLatin1String("ok")) return false;
    return true;
}

bool ProgramChild::running() const { return m_process.state() != QProcess::NotRunning; }

qint64 ProgramChild::pid() const { return m_process.processId(); }

// Takes whole lines only; a part of a line stays in the socket's buffer until its newline arrives.
// A box line such as "box\tA\nB", its \n sent as two characters, loses its first four characters
// and is kept with a real CR LF between A and B. Other lines count as replies.
void ProgramChild::readDriver() {
    if (!m_driver) return;
    while (m_driver->canReadLine()) {
        const QString line = QString::fromUtf8(m_driver->readLine()).chopped(1);
        if (line.startsWith(QLatin1String("box\t")))
            m_boxes << line.mid(4).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        else
            m_driverReplies << line;
    }
}

// One command at a time: old replies are cleared first, so the first line that comes in is taken
// as this command's answer. Boxes reported meanwhile are kept apart and cannot be mistaken for it.
// The result is empty without a driver, after 10 seconds, or when the program ends without
// replying.
QString ProgramChild::ask(const QString& line) {
    if (!m_driver) return QString();
    m_driverReplies.clear();
    m_driver->write((line + QLatin1Char('\n')).toUtf8());
    m_driver->flush();
    waitFor([this] { return !m_driverReplies.isEmpty() || !running(); }, 10000);
    return m_driverReplies.value(0);
}

bool ProgramChild::click(const QString& objectName) {
    // The clock starts before the command is sent, so the time waitForEnd() measures includes the
    // command itself.
    m_sinceAct.start();
    return ask(QStringLiteral("click ") + objectName) == QLatin1String("ok");
}

QString ProgramChild::drive(const QString& line) {
    m_sinceAct.start();
    return ask(line);
}

void ProgramChild::sendSignal(int signal) {
    m_sinceAct.start();
    // The check matters: QProcess gives 0 as the id of a process that is not running, and kill()
    // with 0 would signal the tests' own process group.
    if (running()) ::kill(static_cast<pid_t>(m_process.processId()), signal);
}

// For an end brought about by something other than click(), drive() or sendSignal(), which start
// the clock themselves.
void ProgramChild::startEndClock() { m_sinceAct.start(); }

bool ProgramChild::cutOff() const { return log().contains(LanesCutOffText()); }

// The time the program reports for its own end, less its wait for a processor: 900 ms with a wait
// of 250 gives 650. It is -1 when the log holds neither line.
qint64 ProgramChild::ownQuitMs() const {
    const QString text = log();
    // What the line says the machine kept from the program: its wait for a processor.
    const QString waited = QRegularExpression::escape(ProcessorWaitText(0, 0)).replace(QStringLiteral("0"), QStringLiteral("(\\d+)"));
    // The watch's line is the process's last: where it came, it is the end.
    for (const QString& pattern : {QRegularExpression::escape(QuitWatchText()) + QStringLiteral("(\\d+) ms") + waited,
                                   QStringLiteral("종료: 시작부터 (\\d+) ms \\(POS 명령까지 \\d+ ms\\)") + waited}) {
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text)) last = m;
        if (last.hasMatch()) return last.captured(1).toLongLong() - last.captured(2).toLongLong();
    }
    return -1;
}

bool ProgramChild::lockLeft() const { return QFileInfo::exists(QDir(m_home).filePath(QStringLiteral("kvorder.lock"))); }

// The condition is tested before the limit, so one that already holds succeeds even with a limit
// of 0. It runs again on each pass and should be cheap and free of side effects that must happen
// once.
bool ProgramChild::waitFor(const std::function<bool()>& done, int limitMs) {
    const QDeadlineTimer until(limitMs);
    while (!done()) {
        if (until.hasExpired()) return false;
        // The driver's lines and the process's end arrive as this thread's events.
        if (m_driver) m_driver->waitForReadyRead(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Lets QProcess notice the child's end; the wait is kept short so that the condition is
        // tested often.
        if (m_process.state() != QProcess::NotRunning) m_process.waitForFinished(5);
    }
    return true;
}

// A program still running at the limit is killed, so it is gone whichever result is returned.
bool ProgramChild::waitForEnd(int limitMs) {
    const bool ended = waitFor([this] { return !running(); }, limitMs);
    if (!ended) {
        m_process.kill();
        m_process.waitForFinished(10000);
        return false;
    }
    // Without a started clock m_endMs keeps the -1 that start() gave it.
    if (m_sinceAct.isValid()) m_endMs = m_sinceAct.elapsed();
    return true;
}

QString ProgramChild::logPath(const QString& channel) const {
    // The day's file: yyMMdd + channel + ".log"; around midnight the newer one.
    const QRegularExpression name(QStringLiteral("^\\d{6}") + QRegularExpression::escape(channel) +
                                  QStringLiteral("\\.log$"));
    QString newest;
    // Sorted by name, six leading digits in yyMMdd order are also in date order, so the last match
    // is the newest: 261214 comes after 261213. The anchored pattern keeps other channels' files
    // out.
    for (const QString& f : QDir(m_home).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        if (name.match(f).hasMatch()) newest = f;
    return newest;
}

QString ProgramChild::log(const QString& channel) const {
    const QString name = logPath(channel);
    if (name.isEmpty()) return QString();
    QFile f(QDir(m_home).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const auto start = m_logStart.find(name);
    // A file that did not exist at the start has no entry and is read from its beginning.
    if (start != m_logStart.end()) f.seek(start->second);
    return QString::fromUtf8(f.readAll());
}

// Stops early when the program ends, instead of waiting out the limit.
bool ProgramChild::waitForLog(const QString& text, int limitMs, const QString& channel) {
    bool ended = false;
    const bool found = waitFor(
        [&] {
            if (log(channel).contains(text)) return true;
            // One more look after the end: the last lines may have come with it.
            if (ended) return true;
            ended = !running();
            return false;
        },
        limitMs);
    // The wait also succeeds when the program has merely ended, so the text itself decides.
    return found && log(channel).contains(text);
}

QString ProgramChild::describe() const {
    // A sanitizer's report from its start: where the fault was read comes first.
    const qsizetype report = m_stderr.indexOf(QStringLiteral("ERROR: AddressSanitizer"));
    // Without such a report the last 4000 characters are shown, the output nearest to the failure.
    const QString errors = report >= 0 ? m_stderr.mid(report, 6000) : m_stderr.right(4000);
    return QStringLiteral("stderr: ") + errors + QStringLiteral("\nboxes: ") +
           m_boxes.join(QStringLiteral(" | ")) + QStringLiteral("\nmain log: ") + log().right(4000);
}
