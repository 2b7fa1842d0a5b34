#pragma once
#include "common/mmapper.h"
#include "common/settings_store.h"
#include "common/ui/child_form.h"
#include "common/ui/window_table.h"
#include "orders/board/ui/order_board_form.h"
#include "printing/print_spool.h"
#include "state/link_message.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// How a test opens a board of a kind (its one window), and unloads it with its detail window.
template <class Board>
std::function<OrderBoardForm*()> BoardOpener() {
    return [] { return static_cast<OrderBoardForm*>(Form<Board>()); };
}
template <class Board, class Detail>
std::function<void()> BoardUnloader() {
    return [] {
        UnloadForm<Board>();
        UnloadForm<Detail>();
    };
}

// Where a test clock that waits cost nothing starts: the machine's time, which the test server's
// lists and orders follow, unless fewer than `aheadMinutes` are left of the day; then as much
// before midnight. A clock that moves on by itself through a test's waits would otherwise reach
// the next day before the server does, and read the server's today as yesterday.
inline QDateTime DayClockStart(int aheadMinutes) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime latest = QDateTime(now.date(), QTime(0, 0)).addDays(1).addSecs(-60 * qint64(aheadMinutes));
    return now < latest ? now : latest;
}

// The program folder of an order board: the settings file, the main window's surface and the
// boards' refresh switch (refreshOn). A test that unloads its windows does so before this
// TearDown.
class BoardFolder : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetMainWindowSurface(&surface);
        BoardForm::SetRefreshSwitch([this] { return refreshOn; });
    }
    void TearDown() override {
        EndBackgroundWork();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCurrentWorkHandler(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }

    // The board shown at a window's size, loaded whole with every order of every day, at least
    // `rows` of them listed.
    static void showLoaded(OrderBoardForm* board, int rows) {
        board->resize(1022, 654);
        board->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
        board->chk전체->setChecked(true);
        board->cob상태->setCurrentIndex(0);
        ASSERT_TRUE(board->forceLoad(0));
        // A load the showing or the filters started may still run, or follow, once the forced one
        // ended: what a test asks of the server next is its own.
        ASSERT_TRUE(QTest::qWaitFor([board] { return !board->loading(); }, 30000));
        ASSERT_GE(board->SPR->maxRows(), rows);
    }
    // The values of `key` the path was asked with since request `from`.
    QStringList sentSince(const std::string& path, const std::string& key, size_t from) const {
        QStringList sent;
        const std::vector<FakeRequest> requests = server.requests();
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].path == path) sent << QString::fromStdString(requests[i].field(key));
        return sent;
    }
    // The orders of the print jobs queued in the program folder's job folder, by name.
    QStringList spooled() const {
        QStringList out;
        for (const QString& f : QDir(path(QStringLiteral("prn_job"))).entryList(QDir::Files, QDir::Name))
            out << ParseSpoolJobName(f).orderNo;
        return out;
    }

    RecordingSurface surface;
    bool refreshOn = true;
};

// The same with the POS program beside the board: the link, print and print-job folders,
// shared-memory channels of the test's own (named after `channels`, so test programs running
// side by side never meet) and a window raiser of the test's in place of the window manager.
class LinkBoardFolder : public BoardFolder {
protected:
    LinkBoardFolder(const char* channels, WindowRaiser* raiser) : m_channels(channels), m_raiser(raiser) {}
    void SetUp() override {
        BoardFolder::SetUp();
        useProgramFolders();
        m_previousRaiser = SetWindowRaiser(m_raiser);
        SetLinkMapPrefix(QStringLiteral("kvtest_%1_%2_").arg(QString::fromLatin1(m_channels)).arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
    }
    void TearDown() override {
        EndBackgroundWork();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetLinkState();
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        SetLinkMapPrefix(QString());
        SetWindowRaiser(m_previousRaiser);
        BoardFolder::TearDown();
    }
    // Link mode, both channels made and holding no command.
    void linkMode() {
        g_Shell.g_LinkTavok = true;
        CreateLinkMaps();
        WriteLinkCommand(0, 0);
        WriteLinkCommand(1, 0);
    }
    // The files of a folder of the program folder, by name.
    QStringList files(const char* folder) const {
        return QDir(path(QString::fromLatin1(folder))).entryList(QDir::Files, QDir::Name);
    }

private:
    const char* m_channels;
    WindowRaiser* m_raiser;
    WindowRaiser* m_previousRaiser = nullptr;
};
