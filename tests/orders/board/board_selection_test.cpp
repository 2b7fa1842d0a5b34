#include "common/background.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/board_list_load.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "printing/print_spool.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/grid_mouse.h"
#include "support/held_turns.h"
#include "support/recording_message_box.h"
#include "support/qstring_printer.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace board_selection_test {

// What differs between the four boards for the selection: how the board is opened, where its
// orders live on the fake server, and which of its commands act on the selected order.
struct BoardCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    // Runs `change` on the vector of the board's records (each with a `num`).
    std::function<void(FakeStore&, int cloneOf, int newNum, int eraseNum)> change;
    std::string detailPath;
    QString detailKey;
    bool stateCommand;    // the board's state commands act on the selected order
    int printCommand;     // -1: none
    bool printSpooled;    // a spool job (else the detail is loaded for the POS program)
    int titleColumn;      // the row's cell that names the order in the detail dialog's title
    // What only a load fills (place, payment, total, state, seating): empty while none did.
    QStringList loadedLabels;
    int plainColumn;  // a cell whose click only selects, and whose double click opens
    int phoneColumn;  // the cell that opens the order on one click
    int tickColumn;   // the tick that the board's state commands act on (-1: none)
};

template <class Records>
void changeRecords(Records& records, int cloneOf, int newNum, int eraseNum) {
    if (cloneOf) {
        const auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.num == cloneOf; });
        ASSERT_NE(it, records.end());
        auto copy = *it;
        copy.num = newNum;
        records.insert(records.begin(), copy);
    }
    if (eraseNum)
        records.erase(std::remove_if(records.begin(), records.end(), [&](const auto& r) { return r.num == eraseNum; }),
                      records.end());
}

const BoardCase kBoards[] = {
    {"takeout", BoardOpener<frm포장>(), BoardUnloader<frm포장, frm포장_수정>(),
     [](FakeStore& s, int c, int n, int e) { changeRecords(TakeoutFake(s).orders, c, n, e); }, "/Admin/TOstateload.php",
     QStringLiteral("TONum"), true, 11, true, TakeoutCol::Customer,
     {"Label8", "Label16", "Label13", "lbl상태", "lbl인원", "Label7"}, TakeoutCol::Customer, TakeoutCol::Phone, -1},
    {"delivery", BoardOpener<frm배달>(), BoardUnloader<frm배달, frm배달_수정>(),
     [](FakeStore& s, int c, int n, int e) { changeRecords(DeliveryFake(s).orders, c, n, e); },
     "/Admin/deliveryorderload.php", QStringLiteral("deliverynum"), false, 3, true, DeliveryCol::Phone,
     {"Label13", "Label7", "lbl주소", "lbl입금자"}, DeliveryCol::Address, DeliveryCol::Phone, -1},
    {"reservation", BoardOpener<frm예약>(), BoardUnloader<frm예약, frm예약_수정>(),
     [](FakeStore& s, int c, int n, int e) { changeRecords(ReservationFake(s).reservations, c, n, e); },
     "/Admin/zzimstateload.php", QStringLiteral("zzimnum"), false, 3, false, ReservationCol::Customer,
     {"Label36", "Label20", "lbl메모", "lbl예약금"}, ReservationCol::Customer, ReservationCol::Phone, -1},
    {"waiting", BoardOpener<frm웨이팅>(), BoardUnloader<frm웨이팅, frm웨이팅_수정>(),
     [](FakeStore& s, int c, int n, int e) { changeRecords(WaitingFake(s).entries, c, n, e); }, "/Admin/WaittingLoad.php",
     QStringLiteral("WaitNum"), false, -1, false, WaitingCol::Received, {"Label17", "Label7", "Label5", "Label14", "lbl좌석"},
     WaitingCol::Queue, WaitingCol::Phone, WaitingCol::Tick},
};

class BoardSelection : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useProgramFolders();
        SetMainWindowSurface(&surface);
        BoardForm::SetRefreshSwitch([] { return false; });
    }
    void TearDown() override {
        EndBackgroundWork();
        for (const BoardCase& b : kBoards) b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardForm::SetRefreshSwitch(nullptr);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    QString lastBody(const std::string& p) const { return QString::fromStdString(last(p).rawBody); }
    // The board of a case opened on all its orders, loaded, its third row chosen.
    static OrderBoardForm* openOnThirdRow(const BoardCase& b) {
        OrderBoardForm* board = b.open();
        board->chk전체->setChecked(true);
        board->cob상태->setCurrentIndex(0);
        EXPECT_TRUE(board->forceLoad(0));
        board->SPR->setActiveRow(3);
        return board;
    }
    static QString selectedOrder(OrderBoardForm* board) {
        const int row = board->commandRow();
        return row ? board->SPR->text(1, row) : QString();
    }
    // The detail command: the dialog opens, loads its order and is closed again.
    QString runDetail(OrderBoardForm* board, const BoardCase& b) {
        const int before = server.requestCount(b.detailPath);
        bool opened = false;
        WhenReady(
            [&] {
                auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                return dialog && dialog->loadAnswered() && server.requestCount(b.detailPath) > before &&
                       !dialog->picWait->isVisible();
            },
            [&] {
                opened = true;
                QApplication::activeModalWidget()->close();
            });
        board->CMD_Click(1);
        if (!opened) return QString();
        return lastBody(b.detailPath);
    }
    QStringList spooledOrders() const {
        QStringList out;
        for (const QString& f : QDir(path(QStringLiteral("prn_job"))).entryList(QDir::Files, QDir::Name))
            out << ParseSpoolJobName(f).orderNo;
        return out;
    }
    // The print command; what it sent for which order.
    QString runPrint(OrderBoardForm* board, const BoardCase& b) {
        if (b.printSpooled) {
            const QStringList before = spooledOrders();
            board->CMD_Click(b.printCommand);
            const QStringList after = spooledOrders();
            return after.size() == before.size() + 1 ? after.last() : QString();
        }
        const int before = server.requestCount(b.detailPath);
        board->CMD_Click(b.printCommand);
        return server.requestCount(b.detailPath) == before + 1 ? lastBody(b.detailPath) : QString();
    }

    // The order a command on the selection acted on ("" when it sent nothing): the first state
    // command the order's state offers, else the print command, else the detail.
    QString commandedOrder(OrderBoardForm* board, const BoardCase& b) {
        if (!b.stateCommand) return (b.printCommand >= 0 ? runPrint(board, b) : runDetail(board, b)).section(u'=', -1);
        board->버튼_활성화();
        int command = 3;
        while (command <= 9 && !board->CMD[command]->isEnabled()) ++command;
        const int before = server.requestCount("/Admin/TOstatechangeYN.php");
        if (command <= 9) board->CMD_Click(command);
        if (server.requestCount("/Admin/TOstatechangeYN.php") == before) return QString();
        return lastBody("/Admin/TOstatechangeYN.php").section(u'=', -1);
    }
    // The order the board's first state command sent for its ticked entries ("" for none).
    QString tickedOrderCommanded(OrderBoardForm* board) {
        const std::string changes = "/Admin/waitstatechange.php";
        const int before = server.requestCount(changes);
        board->CMD_Click(3);
        return server.requestCount(changes) == before + 1 ? lastBody(changes).section(u'=', -1) : QString();
    }
    // The board in a window of its own: mouse commands reach it as the window system gives
    // them, and what they hand on waits in the event loop behind what was queued before.
    static void showInWindow(OrderBoardForm* board) {
        board->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
    }
    // A refresh timer's load of the board has read the list: its rows are written at the next
    // pass of the event loop, after what was queued before it and before what comes after.
    static void refreshRead(OrderBoardForm* board) {
        board->showPolledOrder(0);
        ASSERT_TRUE(board->loading());
        BackgroundLane& lane = BoardLane(board->kind().index);
        const QDeadlineTimer until(30000);
        while (lane.busy() && !until.hasExpired()) QThread::msleep(1);
        ASSERT_FALSE(lane.busy());
    }
    // While it lives, every detail dialog that opens is closed once it has loaded its order,
    // and what it asked for is kept: an opening the test does not expect fails it, not hangs it.
    struct DetailCloser {
        QTimer timer;
        QStringList asked;
    };
    std::unique_ptr<DetailCloser> closeDetails(const BoardCase& b) {
        auto closer = std::make_unique<DetailCloser>();
        closer->timer.setInterval(1);
        QObject::connect(&closer->timer, &QTimer::timeout,
                         [this, &b, closer = closer.get(), seen = server.requestCount(b.detailPath)]() mutable {
                             auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                             if (!dialog || !dialog->loadAnswered() || dialog->picWait->isVisible() ||
                                 server.requestCount(b.detailPath) <= seen)
                                 return;
                             seen = server.requestCount(b.detailPath);
                             closer->asked << lastBody(b.detailPath);
                             dialog->close();
                         });
        closer->timer.start();
        return closer;
    }

    ScopedMessageBox boxes;
    RecordingSurface surface;
};

QStringList tickedOrders(OrderBoardForm* board) {
    QStringList out;
    for (int r = 1; r <= board->SPR->maxRows(); ++r)
        if (board->SPR->isChecked(WaitingCol::Tick, r)) out << board->SPR->text(1, r);
    return out;
}

// Whatever a whole load does to the rows above it, the selection stays on the order staff
// chose, and every command that needs an order sends that order's number; once the order has
// left the list nothing is selected, the commands say so and nothing is sent.
TEST_F(BoardSelection, TheSelectionFollowsTheOrderThroughEveryLoad) {
    for (const BoardCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        OrderBoardForm* board = openOnThirdRow(b);
        ASSERT_GE(board->SPR->maxRows(), 4);
        board->버튼_활성화();
        const QString chosen = board->SPR->text(1, 3);
        const QString sent = b.detailKey + QLatin1Char('=') + chosen;

        // A new order above the chosen one, then the order above it gone.
        const struct {
            const char* step;
            int cloneOf;
            int newNum;
            bool eraseFirst;
        } steps[] = {{"insert above", board->SPR->text(1, 1).toInt(), 9001, false}, {"remove above", 0, 0, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            const int rowBefore = board->commandRow();
            const int erase = step.eraseFirst ? board->SPR->text(1, 1).toInt() : 0;
            server.withStore([&](FakeStore& s) { b.change(s, step.cloneOf, step.newNum, erase); });
            ASSERT_TRUE(board->forceLoad(0));
            EXPECT_NE(board->commandRow(), rowBefore);  // the order moved to another row
            EXPECT_EQ(selectedOrder(board), chosen);
            EXPECT_TRUE(runDetail(board, b).endsWith(sent));
            EXPECT_EQ(selectedOrder(board), chosen);
            if (b.printCommand >= 0) {
                const QString printed = runPrint(board, b);
                EXPECT_TRUE(b.printSpooled ? printed == chosen : printed.endsWith(sent)) << printed.toStdString();
            }
        }
        if (b.stateCommand) {
            // The first state command the chosen order's state offers.
            int command = 3;
            while (command <= 9 && !board->CMD[command]->isEnabled()) ++command;
            ASSERT_LE(command, 9);
            board->CMD_Click(command);
            EXPECT_TRUE(lastBody("/Admin/TOstatechangeYN.php").endsWith(QStringLiteral("&zzimnum=") + chosen));
        }

        // The chosen order gone: no row is selected, and the commands find no order.
        server.withStore([&](FakeStore& s) { b.change(s, 0, 0, chosen.toInt()); });
        ASSERT_TRUE(board->forceLoad(0));
        EXPECT_EQ(board->SPR->findRow(1, chosen), 0);
        EXPECT_EQ(board->commandRow(), 0);
        EXPECT_FALSE(board->SPR->selectionModel()->hasSelection());
        if (b.stateCommand) {
            for (int i = 3; i <= 9; ++i) EXPECT_FALSE(board->CMD[i]->isEnabled()) << i;
        }
        const int details = server.requestCount(b.detailPath);
        const QStringList spooled = spooledOrders();
        // Every board says so alike, in the waiting board's words.
        const QString noOrder = QStringLiteral("선택된 주문이 없습니다.");
        boxes.box.reset();
        board->CMD_Click(1);
        EXPECT_EQ(boxes.box.texts(), QStringList{noOrder});
        if (b.printCommand >= 0) {
            board->CMD_Click(b.printCommand);
            EXPECT_EQ(boxes.box.texts(), (QStringList{noOrder, noOrder}));
        }
        EXPECT_EQ(server.requestCount(b.detailPath), details);
        EXPECT_EQ(spooledOrders(), spooled);
        b.unload();
    }
    EXPECT_TRUE(server.violations().empty());
}

// The refresh timer's load runs behind the window: the tick returns at once, the board shows
// neither a wait picture nor new rows until the reply is read, staff may choose another order
// meanwhile, and when the rows are written the selection stays on the order chosen last.
TEST_F(BoardSelection, ARefreshTickLoadsBehindTheWindowAndTheSelectionFollowsTheLastChoice) {
    BoardForm::SetRefreshSwitch([] { return true; });
    for (const BoardCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        OrderBoardForm* board = openOnThirdRow(b);
        ASSERT_GE(board->SPR->maxRows(), 4);
        const int rows = board->SPR->maxRows();
        const std::string list = board->kind().listPath.toStdString();
        server.withStore([&](FakeStore& s) { b.change(s, board->SPR->text(1, 1).toInt(), 9001, 0); });
        server.holdPath(list, true);
        const int lists = server.requestCount(list);
        board->ForceNextLoad();
        board->Timer_Refresh_Timer();
        EXPECT_TRUE(board->loading());
        EXPECT_TRUE(board->picWait->isHidden());
        // The request is out; the window answers meanwhile.
        QDeadlineTimer asked(30000);
        while (server.requestCount(list) == lists && !asked.hasExpired())
            PumpOnce();
        EXPECT_EQ(server.requestCount(list), lists + 1);
        EXPECT_EQ(board->SPR->maxRows(), rows);
        board->SPR->setActiveRow(2);
        const QString chosen = board->SPR->text(1, 2);
        server.holdPath(list, false);
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        EXPECT_FALSE(board->loading());
        EXPECT_EQ(board->SPR->maxRows(), rows + 1);
        EXPECT_EQ(board->SPR->findRow(1, QStringLiteral("9001")) > 0, true);
        EXPECT_EQ(selectedOrder(board), chosen);
        b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(server.violations().empty());
}

// What staff can type or tick in a detail dialog, and what it shows.
bool isFreeText(QWidget* w) {
    // The boxes inside date and list editors are theirs, not free text.
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}
bool showsCloseSwitch(const QCheckBox* box) { return box->text() == QStringLiteral("상태 변경시 창닫기"); }
QStringList shownTexts(QWidget* dialog) {
    QStringList out;
    for (QLabel* l : dialog->findChildren<QLabel*>()) out << l->text();
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) out << e->text();
    for (QPlainTextEdit* e : dialog->findChildren<QPlainTextEdit*>()) out << e->toPlainText();
    return out;
}
OrderDetailForm* openDetail() { return dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget()); }

// Each opening of a board's detail dialog starts from a new window: what staff typed, ticked
// or opened for one order never shows for the next, and an order that does not load leaves
// nothing to act on.
TEST_F(BoardSelection, EveryDetailOpeningStartsFresh) {
    const QString failed = QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.");
    for (const BoardCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        OrderBoardForm* board = b.open();
        board->chk전체->setChecked(true);
        ASSERT_TRUE(board->forceLoad(0));
        ASSERT_GE(board->SPR->maxRows(), 2);
        const QString orderA = board->SPR->text(1, 1);
        const QString orderB = board->SPR->text(1, 2);

        // Order A: every free-text box typed into, every tick box ticked, the persons panel open.
        QString nameA;
        QStringList ticked;
        const int loadsBefore = server.requestCount(b.detailPath);
        WhenReady([&] {
                      return openDetail() && openDetail()->loadAnswered() && server.requestCount(b.detailPath) > loadsBefore &&
                             !openDetail()->picWait->isVisible();
                  },
                  [&] {
                      OrderDetailForm* dialog = openDetail();
                      nameA = dialog->lblTitle->text();
                      int i = 0;
                      for (QWidget* w : dialog->findChildren<QWidget*>()) {
                          if (!isFreeText(w)) continue;
                          const QString typed = QStringLiteral("typedforA%1").arg(++i);
                          if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(typed);
                          if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(typed);
                      }
                      for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                          if (!showsCloseSwitch(box) && !box->isChecked()) {
                              box->setChecked(true);
                              ticked << box->objectName();
                          }
                      dialog->openPersons();
                      dialog->close();
                  });
        board->SPR->setActiveRow(1);
        board->CMD_Click(1);
        ASSERT_FALSE(nameA.isEmpty());

        {
            // B's own load fails: opening is an action on the row, checked by that load, so
            // nothing opens, staff are told, nothing else is asked and the row stays.
            SCOPED_TRACE("B fails to load");
            boxes.box.reset();
            const size_t before = server.requests().size();
            board->SPR->setActiveRow(board->SPR->findRow(1, orderB));
            const auto closer = closeDetails(b);
            server.setForcedStatus(500);
            board->CMD_Click(1);
            server.setForcedStatus(0);
            EXPECT_EQ(closer->asked, QStringList());
            EXPECT_EQ(boxes.box.texts(), QStringList{failed});
            ASSERT_EQ(server.requests().size(), before + 1);
            EXPECT_EQ(server.requests().back().path, b.detailPath);
            EXPECT_GT(board->SPR->findRow(1, orderB), 0);
        }
        {
            SCOPED_TRACE("B loads");
            boxes.box.reset();
            const int before = server.requestCount(b.detailPath);
            bool checked = false;
            WhenReady(
                [&] {
                    OrderDetailForm* d = openDetail();
                    return d && d->loadAnswered() && !d->picWait->isVisible() && server.requestCount(b.detailPath) > before;
                },
                [&] {
                    OrderDetailForm* dialog = openDetail();
                    checked = true;
                    EXPECT_TRUE(last(b.detailPath).rawBody.ends_with((b.detailKey + QLatin1Char('=') + orderB).toStdString()));
                    for (const QString& text : shownTexts(dialog)) {
                        EXPECT_FALSE(text.contains(QStringLiteral("typedforA"))) << text.toStdString();
                        EXPECT_FALSE(text.contains(nameA)) << text.toStdString();
                    }
                    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                        if (ticked.contains(box->objectName())) {
                            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
                        }
                    EXPECT_FALSE(dialog->fra인원->isVisible());
                    EXPECT_FALSE(dialog->picShadow->isVisible());
                    EXPECT_TRUE(boxes.box.shown.isEmpty());
                    dialog->close();
                });
            board->SPR->setActiveRow(board->SPR->findRow(1, orderB));
            board->CMD_Click(1);
            EXPECT_TRUE(checked);
        }
        EXPECT_NE(orderA, orderB);
        b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refresh that moves the rows, or takes the clicked order away, is applied between a click
// and the work it handed on (the list's reply was read while staff clicked): the work finds the
// order staff clicked wherever its row went, and selects, opens or ticks that one; a command
// then acts on it. Once the order has left the list the click does nothing.
TEST_F(BoardSelection, AClickActsOnTheOrderClickedWhateverARefreshDidMeanwhile) {
    enum class Click { Single, Double, Phone, Tick };
    const struct {
        const char* name;
        Click click;
    } clicks[] = {{"click", Click::Single}, {"double click", Click::Double}, {"phone click", Click::Phone},
                  {"tick", Click::Tick}};
    // Orders whose state offers a state command, before and after it.
    server.withStore([](FakeStore& s) {
        for (auto& o : TakeoutFake(s).orders) o.state = "접수";
    });
    int newNum = 9100;
    for (const BoardCase& b : kBoards) {
        OrderBoardForm* board = openOnThirdRow(b);
        showInWindow(board);
        for (const auto& c : clicks) {
            if (c.click == Click::Tick && b.tickColumn < 0) continue;
            for (const bool leaves : {false, true}) {
                SCOPED_TRACE(::testing::Message() << b.name << ", " << c.name << (leaves ? ", the order leaves" : ", rows move"));
                ASSERT_GE(board->SPR->maxRows(), 4);
                board->SPR->setActiveRow(0);
                const QString clicked = board->SPR->text(1, 3);
                const int first = board->SPR->text(1, 1).toInt();
                server.withStore([&](FakeStore& s) { b.change(s, leaves ? 0 : first, ++newNum, leaves ? clicked.toInt() : 0); });
                refreshRead(board);
                const int column = c.click == Click::Phone ? b.phoneColumn : c.click == Click::Tick ? b.tickColumn : b.plainColumn;
                const bool opens = c.click == Click::Double || c.click == Click::Phone;
                QStringList asked;
                {
                    const auto closer = closeDetails(b);
                    if (c.click == Click::Double)
                        DoubleClickGridCellThroughWindow(board->SPR, column, 3);
                    else
                        ClickGridCellThroughWindow(board->SPR, column, 3);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                    asked = closer->asked;
                }
                ASSERT_FALSE(board->loading());
                EXPECT_NE(board->SPR->findRow(1, clicked), 3);  // the refresh came first
                if (leaves) {
                    EXPECT_EQ(board->SPR->findRow(1, clicked), 0);
                    EXPECT_EQ(board->commandRow(), 0);
                    EXPECT_EQ(asked, QStringList());
                    if (b.tickColumn > 0) {
                        EXPECT_TRUE(tickedOrders(board).isEmpty());
                    }
                    continue;
                }
                EXPECT_EQ(selectedOrder(board), clicked);
                EXPECT_EQ(asked.size(), opens ? 1 : 0);
                if (opens) {
                    EXPECT_TRUE(asked.value(0).endsWith(b.detailKey + QLatin1Char('=') + clicked)) << asked.join(u' ').toStdString();
                }
                if (c.click == Click::Tick) {
                    EXPECT_EQ(tickedOrders(board), QStringList{clicked});
                    EXPECT_EQ(tickedOrderCommanded(board), clicked);
                } else {
                    EXPECT_EQ(commandedOrder(board, b), clicked);
                }
            }
        }
        b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(server.violations().empty());
}

// Two openings handled in one pass of the event loop (a fast double click on the phone number,
// which opens on one click; two rows clicked while the board was busy): the first clicked opens
// and loads its order, the second never enters the shared detail window while it is open. A second
// row's opening waits for its turn and opens that row once the first closed, as an opening made
// during the board's wait does; the second half of one double click is no opening of its own.
TEST_F(BoardSelection, TwoOpeningsInOnePassOpenTheFirstClickedOnly) {
    enum class Clicks { PhoneTwiceOnOneRow, PhoneOnTwoRows, DoubleClicksOnTwoRows };
    const struct {
        const char* name;
        Clicks clicks;
    } deliveries[] = {{"a double click on the phone", Clicks::PhoneTwiceOnOneRow},
                      {"the phones of two rows", Clicks::PhoneOnTwoRows},
                      {"double clicks on two rows", Clicks::DoubleClicksOnTwoRows}};
    for (const BoardCase& b : kBoards) {
        OrderBoardForm* board = openOnThirdRow(b);
        showInWindow(board);
        for (const auto& d : deliveries) {
            SCOPED_TRACE(::testing::Message() << b.name << ", " << d.name);
            const QString firstClicked = board->SPR->text(1, 1);
            const QString lastClicked = board->SPR->text(1, d.clicks == Clicks::PhoneTwiceOnOneRow ? 1 : 2);
            const auto closer = closeDetails(b);
            switch (d.clicks) {
                case Clicks::PhoneTwiceOnOneRow:
                    DoubleClickGridCellThroughWindow(board->SPR, b.phoneColumn, 1);
                    break;
                case Clicks::PhoneOnTwoRows:
                    ClickGridCellThroughWindow(board->SPR, b.phoneColumn, 1);
                    ClickGridCellThroughWindow(board->SPR, b.phoneColumn, 2);
                    break;
                case Clicks::DoubleClicksOnTwoRows:
                    DoubleClickGridCellThroughWindow(board->SPR, b.plainColumn, 1);
                    DoubleClickGridCellThroughWindow(board->SPR, b.plainColumn, 2);
                    break;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            CarryOutHeldInput();
            const bool twoRows = d.clicks != Clicks::PhoneTwiceOnOneRow;
            ASSERT_EQ(closer->asked.size(), twoRows ? 2 : 1) << closer->asked.join(u' ').toStdString();
            EXPECT_TRUE(closer->asked[0].endsWith(b.detailKey + QLatin1Char('=') + firstClicked)) << closer->asked[0].toStdString();
            if (twoRows) {
                EXPECT_TRUE(closer->asked[1].endsWith(b.detailKey + QLatin1Char('=') + lastClicked)) << closer->asked[1].toStdString();
            }
            EXPECT_EQ(selectedOrder(board), lastClicked);
            ASSERT_FALSE(board->loading());
        }
        b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A row clicked while the board waits for a request of its own (its reload, held by the server)
// is selected at once and stays selected by its order through the reload: the print clicked next
// goes for that order, never for the one selected before. Clicks held back by the wait (the
// print among them) and clicks handed on into it alike: nothing is printed meanwhile, and the print
// goes once, for the clicked order, when the wait ended.
TEST_F(BoardSelection, ARowClickedDuringTheBoardsWaitComesBeforeTheCommandAfterIt) {
    for (const BoardCase& b : kBoards) {
        if (b.printCommand < 0) continue;
        OrderBoardForm* board = openOnThirdRow(b);
        showInWindow(board);
        const std::string list = board->kind().listPath.toStdString();
        for (const bool onePass : {false, true}) {
            SCOPED_TRACE(::testing::Message() << b.name << (onePass ? ", clicks handed on into the wait" : ", clicks during the wait"));
            boxes.box.reset();
            board->SPR->setActiveRow(3);
            const QString clicked = board->SPR->text(1, 1);
            ASSERT_NE(selectedOrder(board), clicked);
            const QStringList spooled = spooledOrders();
            const int details = server.requestCount(b.detailPath);
            const int lists = server.requestCount(list);
            server.holdPath(list, true);
            bool released = false;
            WhenReady([&] { return server.requestCount(list) > lists; },
                      [&] {
                          if (!onePass) {
                              ClickGridCellThroughWindow(board->SPR, b.plainColumn, 1);
                              ClickThroughWindow(board->CMD[b.printCommand]);
                          }
                          released = true;
                          server.holdPath(list, false);
                      });
            // The reload staff wait for, the row and the print.
            ClickThroughWindow(board->CMD[0]);
            if (onePass) {
                ClickGridCellThroughWindow(board->SPR, b.plainColumn, 1);
                ClickThroughWindow(board->CMD[b.printCommand]);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            ASSERT_TRUE(released);
            ASSERT_FALSE(board->loading());
            EXPECT_EQ(server.requestCount(list), lists + 1);
            EXPECT_EQ(spooledOrders(), spooled);
            EXPECT_EQ(server.requestCount(b.detailPath), details);
            CarryOutHeldInput();
            EXPECT_EQ(selectedOrder(board), clicked);
            // A print the board shows (the reservations' goes through the POS program, in link mode
            // only).
            const bool printShown = board->CMD[b.printCommand]->isVisible();
            if (b.printSpooled) {
                EXPECT_EQ(spooledOrders(), spooled + QStringList{clicked});
            } else if (printShown) {
                EXPECT_TRUE(lastBody(b.detailPath).endsWith(b.detailKey + QLatin1Char('=') + clicked));
            }
            EXPECT_EQ(server.requestCount(b.detailPath), details + (printShown ? 1 : 0));
            EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
            // The print clicked after the wait goes for the order clicked during it.
            const QString printed = runPrint(board, b);
            EXPECT_TRUE(b.printSpooled ? printed == clicked : printed.endsWith(b.detailKey + QLatin1Char('=') + clicked))
                << printed.toStdString();
        }
        b.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace board_selection_test
