#include "support/link_partner.h"

#include "common/clock.h"
#include "common/cp949.h"
#include "state/link_mode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

QString PartnerReads(int map) {
    QProcess p;
    p.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("read"), LinkMapName(map)});
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void LetQueuedLinkCommandsGo() {
    const QDeadlineTimer bound(5000);
    while (QueuedLinkCommands() > 0 && !bound.hasExpired()) {
        if (TestClock* clock = TestClock::installed()) {
            clock->advanceMs(kLinkCommandSpacingMs);
            SendDueLinkCommands();
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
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
    while (!m_p.canReadLine())
        if (!m_p.waitForReadyRead(10000)) return QStringLiteral("(nothing)");
    return QString::fromLocal8Bit(m_p.readLine()).trimmed();
}
