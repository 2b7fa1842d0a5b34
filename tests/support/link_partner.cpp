#include "support/link_partner.h"

#include "common/clock.h"
#include "common/cp949.h"
#include "state/link_mode.h"
#include "support/settled_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

QString PartnerReads(int map) {
    // One partner process answers every read of the test program (kvlinkpartner serve): a
    // process started for each read costs a start each, which a busy machine makes slow.
    static QPointer<QProcess> partner;
    if (!partner || partner->state() != QProcess::Running) {
        delete partner;
        partner = new QProcess(QCoreApplication::instance());
        partner->start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("serve")});
        if (!partner->waitForStarted(60000)) {
            ADD_FAILURE() << "the link partner did not start";
            return {};
        }
    }
    partner->write("read " + LinkMapName(map).toLocal8Bit() + '\n');
    const QDeadlineTimer bound(60000);
    while (!partner->canReadLine() && !bound.hasExpired() && partner->state() == QProcess::Running)
        partner->waitForReadyRead(int(std::max<qint64>(1, bound.remainingTime())));
    if (!partner->canReadLine()) {
        ADD_FAILURE() << "the link partner gave no answer";
        return {};
    }
    return QString::fromLocal8Bit(partner->readLine()).trimmed();
}

void LetQueuedLinkCommandsGo() {
    // Only a bound against a hang: on the event loop the turns come as a loaded machine lets them.
    const QDeadlineTimer bound(60000);
    while (QueuedLinkCommands() > 0 && !bound.hasExpired()) {
        if (TestClock* clock = TestClock::installed()) {
            clock->advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
        } else {
            PumpOnce();
        }
    }
    EXPECT_EQ(QueuedLinkCommands(), 0);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString GoldenFolderOf(const char* sourceFile) {
    const QString here = QDir(QStringLiteral(KV_TEST_TOOLS_DIR "/..")).absoluteFilePath(QString::fromLocal8Bit(sourceFile));
    return QFileInfo(here).absolutePath() + QStringLiteral("/golden/");
}

void ExpectHandoffGolden(const QString& goldenFolder, const QString& name, const QByteArray& bytes) {
    QFile f(goldenFolder + name);
    if (!f.exists() && qEnvironmentVariableIsSet("KV_WRITE_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << f.fileName().toStdString();
    const QByteArray want = f.readAll();
    EXPECT_TRUE(want == bytes) << "--- want\n"
                               << FromCp949(want).toStdString() << "\n--- got\n"
                               << FromCp949(bytes).toStdString();
}

bool WatchingPartner::start(const QString& map0, const QString& map1, const QString& linkFolder) {
    m_p.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("watch"), map0, map1, linkFolder});
    return line() == QStringLiteral("ready");
}

QString WatchingPartner::ask(const char* command) {
    m_p.write(command);
    m_p.write("\n");
    return line();
}

void WatchingPartner::look(QStringList& taken) {
    const QString seen = ask("look");
    if (seen.startsWith(QStringLiteral("take "))) taken << seen.mid(5);
}

WatchingPartner::~WatchingPartner() {
    m_p.closeWriteChannel();
    if (!m_p.waitForFinished(10000)) m_p.kill();
}

QString WatchingPartner::line() {
    // The partner's start and each answer come as a loaded machine gives it its turn: the bound
    // only keeps a partner that died from holding the test.
    while (!m_p.canReadLine())
        if (!m_p.waitForReadyRead(60000)) return QStringLiteral("(nothing)");
    return QString::fromLocal8Bit(m_p.readLine()).trimmed();
}
