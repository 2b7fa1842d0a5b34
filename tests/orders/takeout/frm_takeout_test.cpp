#include "common/background.h"
#include "common/clock.h"
#include "common/ui/grid.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "orders/board/board_replies.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_surface.h"
#include "support/thread_cpu.h"
#include "support/temp_program_folder.h"
#include "support/during_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <ctime>

#include <algorithm>

namespace frm_takeout_test {

class TakeoutBoardTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        ASSERT_TRUE(server.start());
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        SetMainWindowSurface(&surface);
        BoardForm::SetRefreshSwitch([this] { return refreshOn; });
        board = Form<frm포장>();
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm포장>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    // Sets the state of order num on the server.
    void setState(int num, const char* state) {
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.state = state;
        });
    }
    QString lastBody(const std::string& path = "/vbPHP/toorderload.php") const {
        const auto requests = server.requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->path == path) return QString::fromStdString(it->rawBody);
        return QString();
    }
    bool load(int n) { return board->forceLoad(n); }
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) out << board->SPR->text(col, r);
        return out;
    }

    FakeServer server;
    RecordingSurface surface;
    bool refreshOn = true;
    frm포장* board = nullptr;
};

TEST_F(TakeoutBoardTest, ListBodyFollowsTheFilters) {
    const struct {
        bool all;
        QDate from, to;
        bool skipOld;
        int state;
        const char* tail;
    } cases[] = {
        {false, QDate(2024, 4, 1), QDate(2024, 4, 22), false, 1, "&day=2024-04-01&day2=2024-04-22&noshowt=N&select=대기"},
        {true, QDate(2024, 4, 1), QDate(2024, 4, 22), true, 0, "&day=all&day2=all&noshowt=Y&select=all"},
        {false, QDate(2024, 1, 31), QDate(2024, 2, 1), true, 7, "&day=2024-01-31&day2=2024-02-01&noshowt=Y&select=noshow"},
        {true, QDate(), QDate(), false, 6, "&day=all&day2=all&noshowt=N&select=거절"},
        {true, QDate(), QDate(), false, 8, "&day=all&day2=all&noshowt=N&select=완료"},
        {true, QDate(), QDate(), false, -1, "&day=all&day2=all&noshowt=N&select=all"},
    };
    for (const auto& c : cases) {
        board->chk전체->setChecked(c.all);
        if (c.from.isValid()) {
            board->기간[0]->setDate(c.from);
            board->기간[1]->setDate(c.to);
        }
        board->chk오늘이전_제외->setChecked(c.skipOld);
        board->cob상태->setCurrentIndex(c.state);
        ASSERT_TRUE(load(0));
        EXPECT_EQ(lastBody(), QStringLiteral("ID=sample&PassWord=sample") + QString::fromUtf8(c.tail));
    }
    EXPECT_EQ(lastBody("/program/toloading.php"), QStringLiteral("ID=sample&PassWord=sample"));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(TakeoutBoardTest, WholeLoadShowsCountsCaptionRowsAndTotal) {
    // Nine more accepted orders: 2 waiting of 15.
    server.withStore([](FakeStore& s) {
        TakeoutFakeState& t = TakeoutFake(s);
        for (int i = 0; i < 9; ++i) {
            TakeoutFakeOrder o = t.orders[2];
            o.num = 2000 + i;
            t.orders.push_back(o);
        }
    });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(surface.captions[1], QStringLiteral("포장 (2/15)"));
    EXPECT_TRUE(surface.highlights[1]);
    QStringList labels;
    for (QLabel* l : board->lbl건수) labels << l->text();
    EXPECT_EQ(labels, (QStringList{"15", "2", "", "10", "1", "", "1", "1"}));
    EXPECT_EQ(board->SPR->maxRows(), 15);
    EXPECT_EQ(column(1).mid(0, 4), (QStringList{"1001", "1002", "1003", "1004"}));
    // 22,000 + 18,000 + 9,000 + 16,000 + 7,000 + 6,000 + 9 x 9,000
    EXPECT_EQ(board->합계->text(), QStringLiteral("159,000"));
    EXPECT_EQ(board->SPR->text(TakeoutCol::Persons, 2), QStringLiteral("남/여: 2/1명"));
    EXPECT_EQ(board->SPR->cellFore(TakeoutCol::State, 1), QColor(0, 0, 255));
    EXPECT_EQ(board->SPR->cellFore(TakeoutCol::Customer, 5), QColor(0, 94, 223));  // 완료
    EXPECT_GT(g_BoardReplies.g_LastListReply[1].length, 0);
    EXPECT_GT(g_BoardReplies.g_LastStateReply[1].length, 0);
    EXPECT_EQ(board->TOPersonYN, QStringLiteral("Y"));

    // A state filter shows its orders only; the counts stay those of the period.
    board->cob상태->setCurrentIndex(1);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(column(1), (QStringList{"1001", "1002"}));
    EXPECT_EQ(board->합계->text(), QStringLiteral("40,000"));
    EXPECT_EQ(surface.captions[1], QStringLiteral("포장 (2/15)"));
}

// An empty answer of a failed request is no list of no orders: the board keeps what it showed.
TEST_F(TakeoutBoardTest, AFailedReplyLeavesTheBoardAsItStood) {
    ASSERT_TRUE(load(0));
    ASSERT_GT(board->SPR->maxRows(), 0);
    const QStringList rows = column(1);
    const QString total = board->합계->text(), caption = surface.captions[1];
    QStringList counts;
    for (QLabel* l : board->lbl건수) counts << l->text();
    server.setForcedStatus(500);
    EXPECT_FALSE(load(0));
    EXPECT_EQ(column(1), rows);
    EXPECT_EQ(board->합계->text(), total);
    EXPECT_EQ(surface.captions[1], caption);
    for (QLabel* l : board->lbl건수) EXPECT_EQ(l->text(), counts.takeFirst());
    EXPECT_EQ(board->TOPersonYN, QStringLiteral("Y"));  // kept from the last reply that had it
}

TEST_F(TakeoutBoardTest, ThreeLoadModes) {
    ASSERT_TRUE(load(0));
    ASSERT_EQ(board->SPR->maxRows(), 6);
    // One order: only its row changes, nothing is added.
    setState(1003, "준비");
    setState(1004, "픽업");
    server.withStore([](FakeStore& s) {
        TakeoutFakeOrder o = TakeoutFake(s).orders[0];
        o.num = 3000;
        TakeoutFake(s).orders.insert(TakeoutFake(s).orders.begin(), o);
    });
    ASSERT_TRUE(load(1003));
    EXPECT_EQ(column(TakeoutCol::State), (QStringList{"대기", "대기", "준비", "준비", "완료", "취소"}));
    EXPECT_EQ(board->SPR->maxRows(), 6);
    // An order without a row: nothing written, counts refreshed.
    ASSERT_TRUE(load(3000));
    EXPECT_EQ(board->SPR->maxRows(), 6);
    EXPECT_EQ(surface.captions[1], QStringLiteral("포장 (3/7)"));
    // n < 0: rows written in place, new orders at the end.
    ASSERT_TRUE(load(-1));
    EXPECT_EQ(column(1), (QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "3000"}));
    EXPECT_EQ(column(TakeoutCol::State).at(3), QStringLiteral("픽업"));
    // A whole load rebuilds in the order of the reply.
    ASSERT_TRUE(load(0));
    EXPECT_EQ(column(1), (QStringList{"3000", "1001", "1002", "1003", "1004", "1005", "1006"}));
}

TEST_F(TakeoutBoardTest, UnforcedLoadsWaitFifteenSecondsAfterTheLast) {
    TestClock clock;
    UnloadForm<frm포장>();
    board = Form<frm포장>();  // forced by its own load
    int none = 0;
    ASSERT_TRUE(board->Load_검색(none));
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    for (int s = 1; s <= 14; ++s) {
        clock.advanceMs(1000);
        board->Timer_Refresh_Timer();
    }
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    clock.advanceMs(1000);
    board->Timer_Refresh_Timer();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 2);
    // The refresh switch off: nothing.
    refreshOn = false;
    clock.advanceMs(60000);
    board->Timer_Refresh_Timer();
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 2);
    // A forced load goes at once.
    ASSERT_TRUE(load(0));
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 3);
}

TEST_F(TakeoutBoardTest, RefreshTickDuringASlowLoadSendsNothingAndTheFlagEndsClear) {
    bool busyInside = false;
    DuringRequest(server, "/vbPHP/toorderload.php", [&] {
        busyInside = board->loading();
        board->Timer_Refresh_Timer();
    });
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(board->loading());
    EXPECT_EQ(server.requestCount("/program/toloading.php"), 1);
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    EXPECT_EQ(board->SPR->maxRows(), 6);
}

TEST_F(TakeoutBoardTest, ForcedLoadDuringALoadRunsOnceAfterIt) {
    int calls = 0;
    DuringRequest(server, "/vbPHP/toorderload.php", [&] {
        // Asked twice while the load runs: it runs once more, after the running one.
        board->forceLoad(0);
        board->forceLoad(0);
        ++calls;
    });
    setState(1001, "접수");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 2);
    EXPECT_FALSE(board->loading());
}

// The list waits at the server until the event loop has run fifty rounds meanwhile: a loop the
// load held would run none, and the load would end only at its wait's limit, failed.
TEST_F(TakeoutBoardTest, TimersKeepRunningDuringASlowLoad) {
    const std::string list = "/vbPHP/toorderload.php";
    server.holdPath(list, true);
    const int before = server.requestCount(list);
    EventLoopProbe probe;
    int roundsWhileHeld = 0;
    probe.onRound([&] {
        if (server.requestCount(list) > before && ++roundsWhileHeld == 50) server.holdPath(list, false);
    });
    probe.start();
    ASSERT_TRUE(load(0));
    probe.stop();
    EXPECT_GE(roundsWhileHeld, 50);
    EXPECT_LT(probe.worstCpuMs(), 50);
}

TEST_F(TakeoutBoardTest, GridLayout) {
    Grid* g = board->SPR;
    EXPECT_EQ(g->maxCols(), 19);
    EXPECT_EQ(g->maxRows(), 0);
    EXPECT_TRUE(g->isColumnHidden(0));
    const QStringList headings{"주문번호", "주문일시", "약속일시", "남은시간", "접수", "준비", "픽업", "In/Out", "인원",
                               "고객명", "연락처", "요청사항", "결제", "결제메모", "금액", "메뉴", "형태", "상태"};
    QStringList shown;
    for (int c = 2; c <= 19; ++c) shown << g->columnHeading(c);
    EXPECT_EQ(shown, headings);
    // The phone column is at least its 105 and as wide as a whole twelve-digit number needs.
    int sum = g->verticalHeader()->width();
    for (int c = 2; c <= 19; ++c)
        if (c != TakeoutCol::Phone) sum += g->columnWidth(c - 1);
    EXPECT_EQ(sum, 1265 - 105);
    EXPECT_GE(g->columnWidth(TakeoutCol::Phone - 1), 105);
    EXPECT_EQ(g->columnWidth(16), 100);  // 메뉴
    EXPECT_EQ(g->horizontalHeader()->height(), 20);
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 35);
    EXPECT_TRUE(g->gradientHeader());
    EXPECT_EQ(g->columnStyle(TakeoutCol::Menu).hAlign, GridHAlign::Left);
    EXPECT_EQ(g->columnStyle(TakeoutCol::State).hAlign, GridHAlign::Centre);
    // The promised-time columns follow their switch after every load.
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(g->isColumnHidden(2) && g->isColumnHidden(3));
    board->chk약속일시사용->setChecked(true);
    EXPECT_FALSE(g->isColumnHidden(2) || g->isColumnHidden(3));
    // Only the menu column has a tip, one item per line.
    const QModelIndex menu = g->model()->index(0, TakeoutCol::Menu - 1);
    EXPECT_EQ(menu.data(Qt::ToolTipRole).toString(),
              QStringLiteral("▣짜장면 x2 ◁맵기:보통  ◁추가:계란, 치즈 \r\n▣짬뽕 x1"));
    EXPECT_FALSE(g->model()->index(0, TakeoutCol::Phone - 1).data(Qt::ToolTipRole).isValid());
}

TEST_F(TakeoutBoardTest, CountBoxClickSelectsItsFilterAndLoads) {
    board->show();
    const struct {
        int box;
        int entry;
        const char* select;
    } cases[] = {{2, 6, "거절"}, {7, 8, "완료"}, {1, 1, "대기"}, {0, 0, "all"}};
    for (const auto& c : cases) {
        QTest::mouseClick(board->fr건수[c.box]->caption, Qt::LeftButton);
        EXPECT_EQ(board->cob상태->currentIndex(), c.entry);
        EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&select=") + QString::fromUtf8(c.select))) << c.select;
        for (int i = 0; i < board->fr건수.size(); ++i) EXPECT_EQ(board->fr건수[i]->marked(), i == c.box);
    }
}

TEST_F(TakeoutBoardTest, CommandsFollowTheActiveRow) {
    ASSERT_TRUE(load(0));
    auto enabled = [&] {
        QString s;
        for (int i = 3; i <= 9; ++i) s += board->CMD[i]->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(enabled(), QStringLiteral("0000000"));  // no active row
    const struct {
        int row;
        const char* on;
    } cases[] = {{1, "1100000"}, {3, "0011111"}, {4, "0011111"}, {5, "0000000"}, {6, "0000000"}};
    for (const auto& c : cases) {
        board->SPR->setActiveRow(c.row);
        Q_EMIT board->SPR->cellClicked(2, c.row);
        EXPECT_EQ(enabled(), QString::fromUtf8(c.on)) << c.row;
    }
    // After a load in which the waiting order was accepted, the same row takes the new state.
    board->SPR->setActiveRow(1);
    board->버튼_활성화();
    setState(1001, "접수");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(enabled(), QStringLiteral("0011111"));
    // An empty grid disables all seven.
    server.withStore([](FakeStore& s) { TakeoutFake(s).orders.clear(); });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(enabled(), QStringLiteral("0000000"));
    // With "-deva" they keep whatever they have.
    g_Shell.g_OptDevA = true;
    for (int i = 3; i <= 9; ++i) board->CMD[i]->setEnabled(true);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(enabled(), QStringLiteral("1111111"));
}

TEST_F(TakeoutBoardTest, ARefreshThatChangesOneOrderChangesOneRow) {
    server.withStore([](FakeStore& s) {
        TakeoutFakeState& t = TakeoutFake(s);
        const TakeoutFakeOrder base = t.orders[2];
        for (int i = 0; i < 200; ++i) {
            TakeoutFakeOrder o = base;
            o.num = 5000 + i;
            t.orders.push_back(o);
        }
    });
    board->resize(1022, 654);
    board->show();
    ASSERT_TRUE(load(0));
    board->SPR->setActiveRow(150);
    board->SPR->verticalScrollBar()->setValue(120);
    const int scroll = board->SPR->verticalScrollBar()->value();
    QAbstractItemModel* model = board->SPR->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    setState(5100, "완료");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 106);  // the seventh row plus 100
    EXPECT_EQ(board->SPR->activeRow(), 150);
    EXPECT_EQ(board->SPR->verticalScrollBar()->value(), scroll);
}

// Records that did not change keep their formatted rows between loads, but a changed
// setting formats them again.
TEST_F(TakeoutBoardTest, ASettingsChangeFormatsUnchangedOrdersAgain) {
    const auto personsOf1002 = [this] { return board->SPR->text(TakeoutCol::Persons, board->SPR->findRow(1, QStringLiteral("1002"))); };
    ASSERT_TRUE(load(0));
    EXPECT_EQ(personsOf1002(), QStringLiteral("남/여: 2/1명"));
    server.withStore([](FakeStore& s) { TakeoutFake(s).personYN = "N"; });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(personsOf1002(), QString());
    server.withStore([](FakeStore& s) { TakeoutFake(s).personYN = "Y"; });
    ASSERT_TRUE(load(0));
    EXPECT_EQ(personsOf1002(), QStringLiteral("남/여: 2/1명"));
}

// 1,000 orders, one of them changed before each refresh: the grid is told of that row only,
// wherever it stands (its time is in tests/bench/takeout_board_bench).
TEST_F(TakeoutBoardTest, ARefreshOfAThousandOrdersRewritesTheOneThatChanged) {
    server.withStore([](FakeStore& s) {
        TakeoutFakeState& t = TakeoutFake(s);
        const std::vector<TakeoutFakeOrder> samples = t.orders;
        t.orders.clear();
        for (int i = 0; i < 1000; ++i) {
            TakeoutFakeOrder o = samples[static_cast<size_t>(i) % samples.size()];
            o.num = 10000 + i;
            t.orders.push_back(o);
        }
    });
    ASSERT_TRUE(load(0));
    ASSERT_EQ(board->SPR->maxRows(), 1000);
    for (int i = 0; i < 3; ++i) {
        const int num = 10000 + 37 * i;
        const int row = board->SPR->findRow(1, QString::number(num));
        const bool done = board->SPR->text(TakeoutCol::State, row) == QStringLiteral("완료");
        setState(num, done ? "접수" : "완료");
        QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(board->SPR->model(), &QAbstractItemModel::modelReset);
        ASSERT_TRUE(load(0));
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), row - 1);
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(board->SPR->text(TakeoutCol::State, row), done ? QStringLiteral("접수") : QStringLiteral("완료"));
    }
}

// A whole load formats again only the orders whose record changed, each kept under its
// number: a record that changes back is written back, and an order listed twice shows its
// later record at the place of the first, load after load.
TEST_F(TakeoutBoardTest, AWholeLoadRewritesOnlyTheOrdersWhoseRecordChanged) {
    ASSERT_TRUE(load(0));
    const int rows = board->SPR->maxRows();
    ASSERT_GE(rows, 3);
    const QStringList nums = column(TakeoutCol::Num);
    const int second = nums.at(1).toInt();
    const QString name = board->SPR->text(TakeoutCol::Customer, 2);
    const auto setName = [this](int num, const std::string& name) {
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.fields["requestname"] = name;
        });
    };
    QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
    const auto changedRows = [&] {
        QList<int> out;
        for (const QList<QVariant>& signal : changed) out << signal.at(0).value<QModelIndex>().row() + 1;
        changed.clear();
        return out;
    };
    ASSERT_TRUE(load(0));
    EXPECT_EQ(changedRows(), QList<int>{});
    setName(second, "새이름");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(changedRows(), QList<int>{2});
    EXPECT_EQ(board->SPR->text(TakeoutCol::Customer, 2), QStringLiteral("새이름"));
    setName(second, name.toStdString());
    ASSERT_TRUE(load(0));
    EXPECT_EQ(changedRows(), QList<int>{2});
    EXPECT_EQ(board->SPR->text(TakeoutCol::Customer, 2), name);

    const int first = nums.at(0).toInt();
    server.withStore([&](FakeStore& s) {
        std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
        const auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.num == first; });
        ASSERT_NE(it, orders.end());
        TakeoutFakeOrder again = *it;
        again.fields["requestname"] = "나중기록";
        orders.push_back(again);
    });
    // The same order twice, in two texts that both show what its own reply shows: one row, made
    // from that reply (the name the order's own record gives). A number given twice is a sign of
    // typing: every order of the list is loaded by itself once, before its values show; the next
    // load of the same list loads and writes nothing.
    const int loads = server.requestCount("/Admin/TOstateload.php");
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(load(0));
        EXPECT_EQ(board->SPR->maxRows(), rows);
        EXPECT_EQ(column(TakeoutCol::Num), nums);
        EXPECT_EQ(column(TakeoutCol::Customer).count(QStringLiteral("나중기록")), 0);
        EXPECT_EQ(server.requestCount("/Admin/TOstateload.php"), loads + rows);
        if (pass == 1) {
            EXPECT_EQ(changedRows(), QList<int>{});
        }
    }
}

TEST_F(TakeoutBoardTest, FirstActivationReadsTheAcceptSwitchLoadsAndStartsTheTimer) {
    kTOTakeToAccept.write(1);
    board->m_FirstActivated = true;
    board->Form_Activate();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(board->chk대기2접수->isChecked());
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_EQ(board->Timer_Refresh->interval(), 1000);
    board->Form_Activate();  // later activations only log
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), 1);
    board->chk대기2접수->click();
    EXPECT_EQ(kTOTakeToAccept.read(), 0);
}

}  // namespace frm_takeout_test
