#include "shell/data_load.h"
#include "shell/main_window_logic.h"

#include "common/clock.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "fake_server/endpoints_update.h"
#include "fake_server/fake_server.h"
#include "shell/ui/frm_data_load.h"
#include "update_fixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace data_load_test {

constexpr int kSize = 64 * 1024;
const QString kDownloaderTitle = QStringLiteral("패치 파일 다운로드 중 (WGET) ...");
// How long the downloader may take to reach the server before the patch's clock goes on all
// the same: the case then fails on its outcome instead of waiting for ever.
constexpr qint64 kDownloaderStartBoundMs = 60000;

QByteArray programBytes(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return b;
}

// Stops this whole process, every thread of it, for a while and lets it go on: what a machine
// too busy to run it does to the waits of the download.
void starveThisProcess(int ms) {
    QProcess stopper;
    stopper.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -STOP %1; sleep %2; kill -CONT %1")
                                                                   .arg(QCoreApplication::applicationPid())
                                                                   .arg(ms / 1000.0)});
    ASSERT_TRUE(stopper.waitForFinished(60000));
    ASSERT_EQ(stopper.exitCode(), 0);
}

// The fake vendor server with the program published in its "/cc/" folder.
class UpdateFileServer {
public:
    using Mode = FakeUpdateFiles::Mode;
    explicit UpdateFileServer(Mode mode) {
        m_server.withStore([mode](FakeStore& store) {
            FakeUpdateFiles::of(store).mode = mode;
            FakeUpdateFiles::of(store).program = programBytes(kSize).toStdString();
        });
        EXPECT_TRUE(m_server.start());
    }
    QString base() const { return m_server.baseUrl(); }
    // The User-Agent of every request the folder got.
    std::vector<std::string> agents() const {
        std::vector<std::string> out;
        for (const FakeRequest& r : m_server.requests()) out.push_back(r.userAgent);
        return out;
    }

private:
    FakeServer m_server;
};

// A view that keeps every text the window would show.
struct RecordingView : DataLoadView {
    QStringList titles, details;
    std::atomic<bool> downloading = false;  // the downloader was started
    void SetTitle(const QString& t) override {
        titles << t;
        if (t == kDownloaderTitle) downloading = true;
    }
    void SetDetail(const QString& t) override { details << t; }
    void SetCount(const QString&) override {}
    void SetProgress(int, int) override {}
};

class DataLoadTest : public UpdateTestBase {
protected:
    void SetUp() override {
        UpdateTestBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The downloader child must reach the local server directly, whatever proxy the machine names.
        qputenv("no_proxy", "127.0.0.1,localhost");
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        g_Update.g_ProgramType = QStringLiteral("A");
        g_Update.g_ServerVersion = QStringLiteral("1.0.0.99");
        g_Update.g_DownloadSize = kSize;
        g_Update.g_UpdateFileName = QStringLiteral("NuvaeOrder_Last.EXE");
        // The launcher records its arguments beside itself.
        QFile script(path(QStringLiteral("launch.sh")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("Launcher"), path(QStringLiteral("launch.sh")));
    }
    void useServer(const UpdateFileServer& server) {
        g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("DownloadServer"), server.base());
    }
    // Quick looks; the limits are bounds that only a case about them reaches, however slowly a
    // busy machine starts the downloader.
    static DataLoadLimits quick() {
        DataLoadLimits l;
        l.pollMs = 20;
        l.lookMs = 5;
        l.noStartMs = 60000;
        l.downloadMs = 120000;
        l.fallbackMs = 120000;
        return l;
    }
    // The launcher's arguments once it ran (bounded wait for the detached child).
    QStringList launcherArguments() const {
        const QString file = path(QStringLiteral("launch.sh.args"));
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(file) && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return readAll(QStringLiteral("launch.sh.args")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QList<QVariantList> history() {
        return db().rows(QStringLiteral("SELECT P_VERSION, P_DOWN_PROG, P_DOWN_OK FROM NUV_Order_PatchItemTB ORDER BY P_AUTO"));
    }
    QString target() const { return path(QStringLiteral("NuvaeOrder_Last.EXE")); }
    // The patch's limits count from the moment the downloader's request reached the server,
    // however long a busy machine takes to start the downloader: the patch's clock runs with
    // the real one but stands from the downloader's start (`downloading`) until the request is
    // there. Everything before the start waits its real time, so no wait there can outlast
    // the clock. The patch's waits sleep in the event loop meanwhile instead of spinning,
    // which would take a busy machine's core from the downloader.
    class ClockFromFirstRequest {
    public:
        ClockFromFirstRequest(const UpdateFileServer& server, const std::atomic<bool>& downloading) {
            m_real.start();
            m_clock.setWallFunction([] { return QDateTime::currentDateTime(); });
            m_clock.setTickFunction([this, &server, &downloading] {
                const qint64 now = m_real.elapsed();
                if (m_stoodMs < 0) {
                    if (m_standsFrom < 0) {
                        if (!downloading) return kBase + now;
                        m_standsFrom = now;
                    }
                    if (server.agents().empty() && now - m_standsFrom < kDownloaderStartBoundMs) return kBase + m_standsFrom;
                    m_stoodMs = now - m_standsFrom;
                }
                return kBase + now - m_stoodMs;
            });
        }

    private:
        static constexpr qint64 kBase = 1'000'000;
        QElapsedTimer m_real;
        qint64 m_standsFrom = -1;
        qint64 m_stoodMs = -1;
        TestClock m_clock;
        ScopedDelayHandler m_waits{[this](qint64 ms) {
            const qint64 until = m_clock.ticks() + ms;
            while (m_clock.ticks() < until) {
                QEventLoop loop;
                QTimer::singleShot(std::clamp<qint64>(until - m_clock.ticks(), 1, 10), &loop, &QEventLoop::quit);
                loop.exec();
            }
        }};
    };
    // A complete download whose program is not started: only the failure is recorded.
    void expectOneRecordedFailure() {
        DataLoadPatch patch;
        patch.limits = quick();
        EXPECT_FALSE(patch.NUV_program_patch());
        EXPECT_FALSE(patch.MustEnd());
        EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), QStringLiteral("Failure"));
        EXPECT_EQ(history(), (QList<QVariantList>{{QStringLiteral("1.0.0.99"), QStringLiteral("W"), QStringLiteral("F")}}));
    }
};

TEST_F(DataLoadTest, CompleteFileIsRecordedAndHandedToTheLauncherWithForce) {
    UpdateFileServer server(UpdateFileServer::Mode::Normal);
    useServer(server);
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier download");
    old.close();
    RecordingView view;
    DataLoadPatch patch(&view);
    patch.limits = quick();
    EXPECT_TRUE(patch.NUV_program_patch());
    EXPECT_TRUE(patch.MustEnd());
    EXPECT_EQ(patch.Kind(), QStringLiteral("W"));
    EXPECT_EQ(QFileInfo(target()).size(), kSize);
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral(".1")));  // the old file was removed first
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Version")), QStringLiteral("1.0.0.99"));
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), QStringLiteral("Success"));
    EXPECT_EQ(history(), (QList<QVariantList>{{QStringLiteral("1.0.0.99"), QStringLiteral("W"), QStringLiteral("T")}}));
    EXPECT_TRUE(readAll(QStringLiteral("ForceUpgrade.ini")).contains(QStringLiteral("[Upgrade]")));
    EXPECT_TRUE(readAll(QStringLiteral("ForceUpgrade.ini")).contains(QStringLiteral("ForceUpgrade=True")));
    EXPECT_EQ(launcherArguments(), (QStringList{target(), QStringLiteral("/a")}));
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(target() + QStringLiteral(" 실행 !!!")));
    EXPECT_EQ(view.titles.value(0), QStringLiteral("패치 파일 다운로드 중 (WGET) ..."));
    // The size found at the first look (the downloader may be done by then) of the published one.
    EXPECT_TRUE(view.details.value(0).endsWith(QStringLiteral("/65,536 ... 다운로드"))) << view.details.value(0).toStdString();
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(DataLoadTest, PublishedHashIsCheckedAndNoForceStartsWithoutArgument) {
    UpdateFileServer server(UpdateFileServer::Mode::Normal);
    useServer(server);
    g_Shell.g_NoForceUpgrade = true;

    g_Update.g_ServerSha256 = QString(64, QLatin1Char('0'));
    DataLoadPatch wrong;
    wrong.limits = quick();
    EXPECT_TRUE(wrong.NUV_program_patch());
    EXPECT_FALSE(wrong.MustEnd());
    EXPECT_FALSE(QFileInfo::exists(PatchIniPath()));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("launch.sh.args"))));

    g_Update.g_ServerSha256 =
        QString::fromLatin1(QCryptographicHash::hash(programBytes(kSize), QCryptographicHash::Sha256).toHex().toUpper());
    DataLoadPatch right;
    right.limits = quick();
    EXPECT_TRUE(right.NUV_program_patch());
    EXPECT_TRUE(right.MustEnd());
    EXPECT_EQ(launcherArguments(), QStringList{target()});
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(target() + QStringLiteral(" 테스트용 실행 !!!")));
}

TEST_F(DataLoadTest, NothingFromTheDownloaderFallsBackToTheRequest) {
    UpdateFileServer server(UpdateFileServer::Mode::SlowStart);
    useServer(server);
    RecordingView view;
    const ClockFromFirstRequest clock(server, view.downloading);
    DataLoadPatch patch(&view);
    patch.limits = quick();
    patch.limits.noStartMs = 300;
    EXPECT_TRUE(patch.NUV_program_patch());
    EXPECT_EQ(patch.Kind(), QStringLiteral("X"));
    EXPECT_TRUE(view.titles.contains(QStringLiteral("패치 파일 다운로드 중 (XmlHttp) ...")));
    EXPECT_TRUE(view.details.contains(QStringLiteral("100% ... XmlHttp 다운로드")));
    EXPECT_EQ(history(), (QList<QVariantList>{{QStringLiteral("1.0.0.99"), QStringLiteral("X"), QStringLiteral("T")}}));
    EXPECT_EQ(launcherArguments(), (QStringList{target(), QStringLiteral("/a")}));
    EXPECT_EQ(server.agents().size(), 2u);
}

// The window of a starved process: stopped before the download starts (a machine slow to
// show it), and again once the downloader's request waits in the stall, longer than the limit.
class StarvedWindow : public frmDataLoad {
public:
    explicit StarvedWindow(const UpdateFileServer& server) : m_server(server) {}
    std::atomic<bool> downloading = false;
    bool starvedInTheStall = false;
    QElapsedTimer sinceStarved;

    void SetTitle(const QString& text) override {
        frmDataLoad::SetTitle(text);
        if (text == kDownloaderTitle) downloading = true;
    }
    // Shown on every look at the file, before the limits are looked at.
    void SetDetail(const QString& text) override {
        frmDataLoad::SetDetail(text);
        if (starvedInTheStall || m_server.agents().empty()) return;
        starvedInTheStall = true;
        starveThisProcess(1500);
        sinceStarved.start();
    }

private:
    const UpdateFileServer& m_server;
};

TEST_F(DataLoadTest, StalledDownloadFailsWithTheBoxAndIsNotTriedAgain) {
    UpdateFileServer server(UpdateFileServer::Mode::Stall);
    useServer(server);
    StarvedWindow window(server);
    const ClockFromFirstRequest clock(server, window.downloading);
    window.patch().limits = quick();
    window.patch().limits.downloadMs = 1000;
    window.m_FirstActivated = true;
    starveThisProcess(500);
    window.exec();
    ASSERT_TRUE(window.starvedInTheStall);
    // Generous: the window ends a look after the limit, once the downloader has ended.
    EXPECT_LT(window.sinceStarved.elapsed(), 30000);
    EXPECT_FALSE(window.MustEnd());
    EXPECT_EQ(window.patch().Kind(), QStringLiteral("W"));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("프로그램 다운로드에 실패했습니다!"));
    EXPECT_EQ(boxes.box.shown[0].title, QStringLiteral("프로그램 패치"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), QStringLiteral("Failure"));
    EXPECT_EQ(history(), (QList<QVariantList>{{QStringLiteral("1.0.0.99"), QStringLiteral("W"), QStringLiteral("F")}}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("launch.sh.args"))));
    EXPECT_EQ(server.agents().size(), 1u);  // no fallback after a start
}

TEST_F(DataLoadTest, CancelAsksAndOnlyYesEndsTheProgram) {
    UpdateFileServer server(UpdateFileServer::Mode::Stall);
    useServer(server);
    frmDataLoad window;
    window.patch().limits = quick();
    window.m_FirstActivated = true;
    boxes.box.answers = {MsgResult::No, MsgResult::Yes};
    QTimer::singleShot(100, &window, [&] { window.cmdEnd->click(); });
    QTimer::singleShot(200, &window, [&] { window.cmdEnd->click(); });
    window.exec();
    EXPECT_TRUE(window.MustEnd());
    ASSERT_EQ(boxes.box.shown.size(), 2);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(boxes.box.shown[0].title, QStringLiteral("종료"));
    EXPECT_EQ(boxes.box.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(QFileInfo::exists(PatchIniPath()));
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(DataLoadTest, WrongSizeEndsSilentlyAndMissingLauncherIsAFailure) {
    {
        UpdateFileServer server(UpdateFileServer::Mode::WrongSize);
        useServer(server);
        DataLoadPatch patch;
        patch.limits = quick();
        EXPECT_TRUE(patch.NUV_program_patch());
        EXPECT_FALSE(patch.MustEnd());
        EXPECT_FALSE(QFileInfo::exists(PatchIniPath()));
        EXPECT_TRUE(history().isEmpty());
        EXPECT_TRUE(boxes.box.shown.isEmpty());
    }
    UpdateFileServer server(UpdateFileServer::Mode::Normal);
    useServer(server);
    g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("Launcher"), QString());
    expectOneRecordedFailure();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("프로그램 다운로드에 실패했습니다!")});
}

TEST_F(DataLoadTest, ALauncherThatCannotStartLeavesOneFailureRowAndNoForceFlag) {
    UpdateFileServer server(UpdateFileServer::Mode::Normal);
    useServer(server);
    g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("Launcher"), path(QStringLiteral("no-such-launcher")));
    expectOneRecordedFailure();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ForceUpgrade.ini"))));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("프로그램 다운로드에 실패했습니다!")});

    // A flag an earlier run left stays as it was.
    QFile earlier(path(QStringLiteral("ForceUpgrade.ini")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("[Upgrade]\nForceUpgrade=false\n");
    earlier.close();
    DataLoadPatch again;
    again.limits = quick();
    EXPECT_FALSE(again.NUV_program_patch());
    EXPECT_EQ(readAll(QStringLiteral("ForceUpgrade.ini")), QStringLiteral("[Upgrade]\nForceUpgrade=false\n"));
}

TEST_F(DataLoadTest, TheDownloadLabelOpensTheConfiguredDownloadServer) {
    g_Shell.g_ServerURL = QStringLiteral("https://orders.example");
    g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("DownloadServer"), QStringLiteral("http://files.example:8080/"));
    EXPECT_EQ(NewestProgramDownloadURL(), QStringLiteral("http://files.example:8080/cc/NuvaeOrder_Last.EXE"));
    g_Settings.WriteValue(QStringLiteral("Update"), QStringLiteral("DownloadServer"), QStringLiteral("files.example"));
    EXPECT_EQ(NewestProgramDownloadURL(), QStringLiteral("https://files.example/cc/NuvaeOrder_Last.EXE"));
}

TEST_F(DataLoadTest, LoginCheckOpensTheWindowAndEndsAfterTheStart) {
    UpdateFileServer server(UpdateFileServer::Mode::Normal);
    useServer(server);
    const QString newer = bumped(1);
    publish(newer, QString::number(kSize));
    DefaultDataLoadLimits() = quick();
    EXPECT_TRUE(RunUpdateCheckAfterLogin());
    DefaultDataLoadLimits() = DataLoadLimits{};
    EXPECT_EQ(launcherArguments(), (QStringList{target(), QStringLiteral("/a")}));
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Version")), newer);
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), QStringLiteral("Success"));
}

TEST_F(DataLoadTest, OldDownloadsAreDeletedButTheLast) {
    for (const char* name : {"Nuvae_b.EXE", "Nuvae_a.EXE", "Nuvae_c.EXE", "Other.EXE"}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
    QFile::setPermissions(path(QStringLiteral("Nuvae_a.EXE")), QFile::ReadOwner);
    EXPECT_TRUE(패치_파일_삭제(QStringLiteral("Nuvae_?.EXE")));
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.EXE")}, QDir::Files),
              (QStringList{QStringLiteral("Nuvae_c.EXE"), QStringLiteral("Other.EXE")}));
    EXPECT_TRUE(패치_파일_삭제(QStringLiteral("Other*")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Other.EXE"))));
}

}  // namespace data_load_test
