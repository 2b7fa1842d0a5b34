// Every write staff send from a window, when the server applied it but its reply was lost (or
// came back as a status-200 warning page): the window sends it once, says the outcome is
// unknown, loads again what the write touched, and a press made before that load has
// answered sends nothing. One row per write of the fake server (tests/fake_server/writes.md).
#include "analysis/analysis_db.h"
#include "analysis/analysis_state.h"
#include "analysis/ui/frm_stats.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "support/ended_background.h"
#include "support/settled_window.h"
#include "common/ui/file_dialog.h"
#include "common/ui/picture_button.h"
#include "common/url_opener.h"
#include "customer/ui/frm_customer_voice_answer.h"
#include "customer/ui/window_controls.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_messaging.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_recommended.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "messaging/ui/frm_event_notice.h"
#include "messaging/ui/frm_instant_message.h"
#include "messaging/ui/frm_message_composer.h"
#include "pickers/ui/comment_editor.h"
#include "pickers/ui/comment_picker.h"
#include "points/coupons.h"
#include "points/point_payment.h"
#include "points/ui/frm_member_saving_use.h"
#include "points/ui/points_panel.h"
#include "printing/printer_settings.h"
#include "settings/ui/frm_manager_app_approval.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "settings/ui/frm_settings_messages.h"
#include "settings/ui/frm_settings_reservation.h"
#include "settings/ui/frm_settings_takeout.h"
#include "settings/ui/frm_settings_waiting.h"
#include "settings/ui/settings_page.h"
#include "settings/ui/unavailable_periods_panel.h"
#include "shell/ui/frm_main_mdi.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/board/service_switch.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "orders/entry/registration_check.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/main_surface.h"
#include "support/fake_server_folder.h"
#include "support/grid_mouse.h"
#include "support/qstring_printer.h"
#include "support/question_hook_box.h"
#include "support/recording_surface.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace write_road_test {

QString u(const char* s) { return QString::fromUtf8(s); }
// Sends a real press and release to the widget. Qt drops mouse input for a disabled widget, so a
// click on a command that is off presses nothing; the tests rely on this when they press again.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Finds a window that the program opened by itself, such as a dialog raised by a click, where the
// case holds no pointer to it. Hidden windows are passed over, and null means that none of this
// type is shown, which the waiting conditions below use as "not yet".
template <class T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Declared ahead because the callbacks of a row take the fixture by reference, while the fixture's
// own methods take a row.
class WriteRoadTable;

// What a press of the command does after the reload.
enum class After {
    Sends,  // the write goes out again: the click is a real press of a live command
    // Nothing goes out: the reload shows the write took effect (the order moved on, the row is
    // listed, the dialog ended), so the command is off, or the fields it would send are gone.
    Off,
    Asks,      // a send no load shows: staff are asked first, and 아니오 sends nothing
    Untested,  // the command opens a dialog first, or its success took what it acts on
};

// One write: the command that sends it, the load that follows an unknown outcome and what
// staff are told.
struct WriteCase {
    // Becomes part of the test's name through caseName, so it must be unique among the rows and
    // hold only letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    // Requests are counted by this path alone. Several rows may share a path, as accepting and
    // cancelling a takeout order do, because each row runs in a test of its own and drive clears
    // the counts after open.
    std::string path;    // the write
    std::string reload;  // the request that loads again what it touched
    // Compared with the box's text as a whole, not searched for inside it: a row whose wording
    // differs by one character fails as "not told".
    QString message;     // what staff are told
    // The write's reply has a success word: a status-200 reply without it (a warning page) is
    // unknown too. Writes whose reply names no success word take any whole reply.
    bool successWord;
    // Runs before the counts are cleared and before any reply is spoilt, so writes sent here, for
    // instance to create something that can then be deleted, succeed and do not count.
    std::function<void(WriteRoadTable&)> open;   // the window, loaded and ready
    // Runs with the reply already set to be lost. The message, the reload and the second press all
    // happen while this call is still in progress, inside the event loops of the window's own
    // waits.
    std::function<void(WriteRoadTable&)> press;  // the command once: fields, then the click
    // Called once while press is still running and, unless the row is Untested, once more after
    // it. It must not fill in fields again: whether the window still holds what it would send is
    // part of what is checked.
    std::function<void(WriteRoadTable&)> again;  // the command's click alone
    // What the same click does once the reload has answered, by what the reload shows.
    After after = After::Sends;
    // The reload's request goes out before the write too (the credit a send checks first):
    // it is held only from the message on.
    bool reloadAlsoBefore = false;
    // The command's own widget, where its state after the reload is checked: live (shown and
    // enabled) unless the reload shows the write took effect.
    std::function<QWidget*(WriteRoadTable&)> command = {};
    // Requests of the reload that go out just before the write (the lists a registration is
    // compared with, the load a detail window's state command or edit checks its order with at
    // the press): they pass, the hold starts after them.
    int reloadsBefore = 0;
};

// Declared here because the tests and their instantiation come before the table itself. The vector
// is built on the first call and shared afterwards; its row lambdas capture nothing, so whatever a
// case must remember lives in the fixture or in the windows.
const std::vector<WriteCase>& Cases();

class WriteRoadTable : public FakeServerFolder {
public:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useSampleStoreWindows();
        // The program keeps a pointer to this member of the fixture, so TearDown has to withdraw
        // it before the fixture is destroyed.
        SetMainWindowSurface(&surface);
        // Boards load when a command asks, never on their timer: a timer's load would meet the
        // held reload.
        BoardForm::SetRefreshSwitch([] { return false; });
        SetCurrentWorkHandler([](const QString&) {});
        // chosenFile is read when the program asks, not now, so a row may set it at any time
        // before the press that opens the file choice.
        SetOpenDialogHandler([this](const OpenDialogRequest&) { return chosenFile; });
    }
    // The order matters. Background work stops first, so that no answer arrives at a window being
    // taken down; then the windows go, then the deletions they posted are carried out, and only
    // after that are the refresh switch and the surface withdrawn. The base class, which owns the
    // server and the folder, comes last.
    void TearDown() override {
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        // The list holds guarded pointers: a window that deleted itself during the case reads as
        // null here and is skipped.
        for (QPointer<QWidget>& w : owned)
            if (w) {
                w->hide();
                w->deleteLater();
            }
        UnloadForm<frm포장>();
        UnloadForm<frm웨이팅>();
        UnloadForm<frmMenuSelectMain>();
        UnloadForm<frm설정_기본>();
        UnloadForm<frm설정_배달>();
        UnloadForm<frm설정_예약>();
        UnloadForm<frm설정_웨이팅>();
        UnloadForm<frm설정_포장>();
        UnloadForm<frm설정_문자카톡>();
        UnloadForm<frm즉시문자>();
        UnloadForm<frm통계>();
        UnloadForm<frm메뉴설정_대분류>();
        UnloadForm<frm메뉴설정_대분류_순서변경>();
        UnloadForm<frm메뉴설정_순서변경>();
        UnloadForm<frm메뉴설정_추천메뉴>();
        // Only the rows that called menuEditor have a main window. The modal runner and the delay
        // handler were set there too, so they are undone under the same condition.
        if (m_main) {
            UnloadForm<frm메뉴설정>();
            UnloadMainMDI();
            frmMainMDI::SetModalRunner(nullptr);
            SetDelayHandler({});
        }
        SetMenuDialogRunner(nullptr);
        SetOpenDialogHandler(nullptr);
        SetApprovalDialogRunner(nullptr);
        // deleteLater only posts an event, and no event loop is turning here to deliver it.
        // Sending the deferred deletions by hand makes the windows go while the surface is still
        // in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCurrentWorkHandler(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }

    // A window made for the case, deleted afterwards.
    template <class T, class... Args>
    T* make(Args&&... args) {
        T* w = new T(std::forward<Args>(args)...);
        // Recorded as a guarded pointer, so the fixture deletes the window unless it has already
        // gone. T must derive from QWidget.
        owned << w;
        return w;
    }
    // Gives back a window that make created, found by its type. If a case made two of the same
    // type, the earlier one is returned; null means it was never made or is already deleted. The
    // program's shared windows are not in this list, and the rows reach those through Form
    // instead.
    template <class T>
    T* window() const {
        for (const QPointer<QWidget>& w : owned)
            if (auto* t = dynamic_cast<T*>(w.data())) return t;
        return nullptr;
    }
    // A detail dialog opened as its board opens it, its order loaded.
    template <class T>
    T* openDetail(qint32 num) {
        // The number is set before Form_Activate, which loads the order. That method is called
        // directly, so the load does not depend on when the platform activates the window. Opening
        // is not awaited through Settled here, unlike in openEntry.
        T* d = make<T>();
        d->g_MemberID = num;
        d->m_FirstActivated = true;
        d->show();
        d->Form_Activate();
        return d;
    }
    template <class T>
    T* openEntry() {
        T* e = make<T>();
        e->m_FirstActivated = true;
        e->show();
        return Settled(e);
    }
    // The menu picker, once it is up, confirms what it shows.
    static void confirmPicker() {
        // Must be called before the click that opens the picker, because that click does not
        // return until the picker is answered. The condition waits for the picker to be visible
        // and also free of a running request, since a command pressed during its load could be
        // refused.
        WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
                  [] { MenuSelectMain()->CmdLabel_Click(7); });
    }
    // The refresh switch set in SetUp keeps the board from loading on its timer, so the state of
    // the service and the list are both asked for here, in that order, once the window has
    // settled.
    frm포장* takeoutBoard() {
        frm포장* b = Form<frm포장>();
        b->resize(1022, 654);
        b->show();
        Settled(b);
        b->Load_기능상태();
        b->forceLoad(0);
        return b;
    }
    // Makes the order's row the active one by code and then updates the buttons explicitly, so
    // that the accept command CMD[4] reflects this order. A failed ASSERT leaves only this helper;
    // the case itself goes on and fails later as well.
    void selectTakeout(int num) {
        frm포장* board = takeoutBoard();
        const int row = board->SPR->findRow(TakeoutCol::Num, QString::number(num));
        ASSERT_GT(row, 0);
        board->SPR->setActiveRow(row);
        board->버튼_활성화();
        ASSERT_TRUE(board->CMD[4]->isEnabled());
    }

    // A settings page opened as every opener opens it, its load done.
    template <class T>
    T* page(const char* name) {
        OpenSettingsPage(u(name));
        return Settled(Form<T>());
    }
    // A picture file for the pickers that ask for one.
    QString picture(const QString& name) {
        // Writes a real PNG, 300 by 120 pixels, into the test's folder and returns its full path,
        // ready to be put in chosenFile. The save is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        QImage image(QSize(300, 120), QImage::Format_ARGB32);
        image.fill(QColor(40, 120, 200));
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    // The menu editor as the main window opens it, the main window's timers stopped and the
    // editor's waits, browser, file choice and dialogs answered here.
    frm메뉴설정* menuEditor() {
        // The main window is made on the first call only, and m_main then tells TearDown that
        // there is something to unload. A row may call this again to reach the same editor.
        if (!m_main) {
            g_Printer.g_PrinterName = {u("주방"), QString(), u("카운터"), QString(), QString()};
            SetDelayHandler([](qint64) {});
            SetUrlOpener([](const QUrl&) {});
            frmMainMDI::SetModalRunner([](QDialog*) {});
            m_main = MainMDI();
            // A timer of the main window that fired during a case could send requests of its own,
            // and the counts would no longer belong to the press alone.
            for (QTimer* t : {m_main->Loop_Timer, m_main->TimerPrn, m_main->Start_Timer, m_main->TimerClock}) t->stop();
        }
        // Opens the editor through the main window's own command, so it is set up by the same path
        // as in the program.
        m_main->TopCMD_Click(5);
        return Form<frm메뉴설정>();
    }
    frm메뉴설정_대분류* categoryWindow() {
        frm메뉴설정_대분류* w = Form<frm메뉴설정_대분류>();
        w->m_FirstActivated = true;
        w->show();
        return Settled(w);
    }
    // The points dialog over the sample member, as the takeout detail dialog opens it.
    frmMemberSavingUSE* pointsDialog(bool withPoints = true) {
        auto* d = make<frmMemberSavingUSE>(u("포장"));
        d->Label29->setText(u("포장"));
        d->txt번호->setText(u("01012345678"));
        d->txt금액->setText(u("22,000"));
        d->Label27->setText(u("0"));
        d->m_FirstActivated = true;
        d->show();
        // The flag turns false once the dialog has handled its first activation; touching the
        // fields earlier would compete with its opening.
        PumpUntil([d] { return !d->m_FirstActivated; });
        // The payment row takes this way out: with no points entered, the pay command can be
        // pressed without a confirmation code.
        if (!withPoints) return d;
        // Points to spend: the code is asked for first.
        d->txt보유금액->clear();
        // Typed key by key instead of set, so that the field's handling of keyboard input runs as
        // it does for staff.
        QTest::keyClicks(d->txt보유금액, u("1000"));
        d->Combo1->setCurrentIndex(0);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is raised by hand to make the dialog react.
        Q_EMIT d->Combo1->activated(0);
        return d;
    }
    frm이벤트공지* eventEditor() {
        auto* w = make<frm이벤트공지>();
        w->m_FirstActivated = true;
        w->show();
        w->Form_Activate();
        return Settled(w);
    }
    // One takeout customer of this month in the start-up copy of the analysis database.
    void analysisCustomer() {
        // Gives the statistics window one customer to find. The visit is dated today, which falls
        // inside the range from yesterday to today that the coupon row searches.
        ASSERT_TRUE(EnsureAnalysisTemplate(AnalysisDatabasePath()));
        {
            // The connection and the query live in this inner block because Qt requires every
            // object using a named connection to be gone before removeDatabase is called on it.
            QSqlDatabase db = QSqlDatabase::addDatabase(u("QSQLITE"), u("write-road-analysis"));
            db.setDatabaseName(AnalysisDatabasePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(u("INSERT INTO 포장 (NUM, 방문일, cPhoneT, cNum, cNameT, cLevelT, cSexT, cAgeT, cBirthdayT, "
                                    "cMemoT, cKindT, 금액, 최초방문일, 총방문수) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")));
            const QString today = QDate::currentDate().toString(u("yyyy-MM-dd"));
            // Bound by position: thirteen values for thirteen placeholders. The fourteenth column,
            // the number of visits, is the literal 1 in the statement, so a new column needs its
            // value at the matching place.
            for (const QVariant& v : QVariantList{u("9001"), today, u("01011112222"), 1022, u("하나"), u("VIP"), u("여"), u("33"),
                                                  u("0101"), u("메모"), u("정회원"), 1000, today})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(u("write-road-analysis"));
    }

    // Drives the case once with the reply of its write lost (or a warning page), and checks
    // the road: one request, the message, the reload, and nothing sent by a press while the
    // reload waits.
    void drive(const WriteCase& c, bool warningPage) {
        // Opening may itself load, or even write; the counts are cleared right after it, so every
        // number below starts at the press.
        c.open(*this);
        server.clearRequests();
        // Only one reply is spoilt. The second write that pressAfterReload may cause is answered
        // normally.
        if (warningPage)
            server.loseReplies(c.path, 1, 200, kUnreadableReply);
        else
            server.loseReplies(c.path, 1);
        WatchingBox box;
        bool told = false;
        // The previous handler is kept and put back before this function ends, because the box is
        // a local object and the program must not keep a pointer to it.
        MessageBoxHandler* before = SetMessageBoxHandler(&box);
        // The reload is held once it arrives; the command is pressed again meanwhile.
        int heldFrom = c.reloadsBefore;  // the reload's requests before the hold
        // Tells whether the reload is being held. Normally that holds from before the press. A row
        // whose reload path is also asked before the write starts unarmed, because holding that
        // earlier request would stop the write from ever going out; it is armed when the message
        // appears.
        bool armed = !c.reloadAlsoBefore;
        if (armed) server.holdPath(c.reload, true);
        box.atBox = [&](const MsgRequest& r) {
            // Other boxes may come up on the way. They are recorded by the box but take no part in
            // deciding when the hold begins.
            if (r.text != c.message) return;
            told = true;
            if (armed) return;
            armed = true;
            // Requests counted up to the message belong to the time before the write. If one
            // credit check has gone out, heldFrom becomes 1 and the second request is the reload.
            heldFrom = server.requestCount(c.reload);
            server.holdPath(c.reload, true);
        };
        // -1 means that the second press has not happened. It also makes the check below fail when
        // the reload never arrives, since the expected value is 1.
        int writesAfterAgain = -1;
        // The click in press does not return until the reload has answered, so the second press
        // has to come from inside its event loop. A timer ticking every millisecond gets its turn
        // there.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Waits for the first request beyond those expected before the write. With
            // reloadsBefore at 2, the counts 1 and 2 are passed over and the press comes at 3,
            // when the real reload is in the server's hands and unanswered.
            if (writesAfterAgain >= 0 || !armed || server.requestCount(c.reload) <= heldFrom) return;
            c.again(*this);
            // A click may hand its work on to the event loop. Running the waiting events before
            // counting makes sure that a second write would be seen, not merely delayed past the
            // check.
            QCoreApplication::processEvents();
            writesAfterAgain = server.requestCount(c.path);
            // Lets the reload answer, without which the first press could not finish.
            server.holdPath(c.reload, false);
        });
        watch.start();
        // Sets the hold again with the number of requests to let through. For a telephone
        // registration two reads of the board's list pass and the third is held.
        if (c.reloadsBefore > 0) server.holdPath(c.reload, true, c.reloadsBefore);
        c.press(*this);
        watch.stop();
        // Lifts the hold also when the timer never got to do so, and the events still waiting are
        // then handled while the watching box is in place.
        server.holdPath(c.reload, false);
        QCoreApplication::processEvents();
        SetMessageBoxHandler(before);
        const std::string shown = box.texts().join(u(" | ")).toStdString();
        EXPECT_EQ(server.requestCount(c.path), 1) << shown;
        EXPECT_TRUE(told) << shown;
        EXPECT_GT(server.requestCount(c.reload), heldFrom) << shown;
        // The total includes the first write, so 1 means that the press during the reload added
        // nothing.
        EXPECT_EQ(writesAfterAgain, 1) << "pressed again while the reload waited: " << shown;
        if (c.after == After::Untested) return;
        pressAfterReload(c);
    }
    // The command as the reload left it, pressed once more as staff would.
    void pressAfterReload(const WriteCase& c) {
        // A row without a command widget skips the check of its state and is judged by the number
        // of writes alone.
        QWidget* command = c.command ? c.command(*this) : nullptr;
        const bool live = command && command->isVisible() && command->isEnabled();
        if (command) {
            EXPECT_EQ(live, c.after != After::Off) << "the command after the reload";
        }
        // Staff cannot press what the window no longer shows.
        if (command && !command->isVisible()) return;
        RecordingMessageBox box;
        // The answer is prepared only where a question is expected.
        if (c.after == After::Asks) box.answers << MsgResult::No;
        MessageBoxHandler* before = SetMessageBoxHandler(&box);
        c.again(*this);
        QCoreApplication::processEvents();
        SetMessageBoxHandler(before);
        // The count still runs from the press in drive, so its one write is included: 2 means that
        // this click sent, 1 that it did not.
        const int writes = server.requestCount(c.path);
        switch (c.after) {
        case After::Sends: EXPECT_EQ(writes, 2) << "the click pressed nothing once the reload had answered"; break;
        case After::Off:
            EXPECT_EQ(writes, 1) << "sent again after the reload showed it: " << box.texts().join(u(" | ")).toStdString();
            break;
        case After::Asks:
            // value(0) yields an empty text when no box came up, so a missing question shows as a
            // failed comparison and does not read past the list.
            EXPECT_EQ(box.texts().value(0), kResendQuestion);
            EXPECT_EQ(writes, 1) << "sent although staff said 아니오";
            break;
        case After::Untested: break;
        }
    }

    // The row lambdas are not members of the fixture; this gives them the server for seeding its
    // store.
    FakeServer& fake() { return server; }
    RecordingSurface surface;
    QList<QPointer<QWidget>> owned;
    QString chosenFile;  // what a file choice answers
    // Null unless the case called menuEditor. Not deleted through this pointer: TearDown unloads
    // the window with UnloadMainMDI.
    frmMainMDI* m_main = nullptr;
};

// The case's name as a test's name.
std::string caseName(const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
    // Row 0 with the flag set becomes "TakeoutRegistration_WarningPage". Both parts are needed,
    // since each row appears twice in the suite.
    return std::string(Cases().at(std::get<0>(info.param)).name) + (std::get<1>(info.param) ? "_WarningPage" : "_LostReply");
}

// The parameter is a row's index in Cases and whether the reply is a warning page (true) or lost
// (false).
class UnknownWrite : public WriteRoadTable, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(UnknownWrite, IsToldReloadedAndNotSentTwice) {
    const WriteCase& c = Cases().at(std::get<0>(GetParam()));
    const bool warningPage = std::get<1>(GetParam());
    // For a write without a success word, a complete status-200 page counts as its reply, so the
    // outcome is not unknown and there is nothing to check. Such a row runs only with the lost
    // reply.
    if (warningPage && !c.successWord) GTEST_SKIP() << "this write takes any whole reply";
    drive(c, warningPage);
}

// The range ends before Cases().size() and is taken from the table itself, so a new row gets its
// two tests without a change here.
INSTANTIATE_TEST_SUITE_P(EveryWrite, UnknownWrite,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()), ::testing::Bool()), caseName);

// The table holds every write of the fake server's list, but those no window sends.
TEST(WriteRoadCoverage, EveryWriteOfTheListHasARow) {
    // The list is found from the path of this source file as the compiler saw it, so the source
    // tree must still be there when the test runs.
    const QString list = QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(u("../fake_server/writes.md"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << list.toStdString();
    std::set<std::string> covered;
    // Rows that share a path fall together in the set. Coverage is by path, not by the command
    // that sends it.
    for (const WriteCase& c : Cases()) covered.insert(c.path);
    // Kept in the catalogue's shared routine, but no dialog offers the edit of a delivery
    // order's menu.
    const std::set<std::string> unsent = {"/vbPHP/deliverymenuorderEdit.php"};
    int writes = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Takes only table lines whose first cell opens with a code-quoted entry; headings,
        // separator lines and prose do not start this way.
        if (!line.startsWith(u("| `"))) continue;
        // The line begins with a bar, so section 0 is the empty text before it and section 1 is
        // the first column.
        const QString column = line.section(u'|', 1, 1);
        // A path must start with a slash and stand between backquotes. A cell may name several,
        // and the loop below checks each of them.
        const QRegularExpression path(u("`(/[^`]+)`"));
        for (auto m = path.globalMatch(column); m.hasNext();) {
            const std::string p = m.next().captured(1).toStdString();
            ++writes;
            // An EXPECT, so one run names all the paths that lack a row.
            EXPECT_TRUE(covered.count(p) || unsent.count(p)) << p;
        }
    }
    // Keeps the test from passing on nothing: if the list's layout changed and no line matched,
    // the loop would check no path at all.
    EXPECT_GT(writes, 60);
}

// ---------------------------------------------------------------------------------------
// The rows

const QString kOrderReloaded = u("주문 내용을");

const std::vector<WriteCase>& Cases() {
    using F = WriteRoadTable;
    // The rows are filled by position in the order of WriteCase's members. A row that needs only
    // the last one, reloadsBefore, must still spell out After, false and an empty command before
    // it.
    static const std::vector<WriteCase> cases = {
        // ---- Telephone registrations: settled by reading the board's list ----
        {"TakeoutRegistration", "/vbPHP/TOorder.php", "/vbPHP/toorderload.php", RegistrationFoundText(), true,
         [](F& f) { f.openEntry<frm포장_수기등록>(); },
         [](F& f) {
             // The registration reads the board's list twice before it sends, hence the 2 at the
             // end of the row; the third read is the one held. Since that read shows the new
             // order, CMD[1] must then be off.
             auto* e = f.window<frm포장_수기등록>();
             e->txt연락처->setText(u("010-3131-4141"));
             // The selection is placed in the shared variable the picker would fill, and then
             // shown through Disp_메뉴, so the picker need not be opened.
             g_Selection.g_MenuSelection = u("김밥◈1◈1◈3500◈3500");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm포장_수기등록>()->CMD[1]); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm포장_수기등록>()->CMD[1]; }, 2},
        {"AssociateMember", "/program/RecommendPhoneShopMoveNoSMS.php", "/program/SearchMember1DetailPhone.php",
         UnknownWriteText(u("회원 등록"), u("회원 정보를")), false,
         [](F& f) {
             auto* e = f.openEntry<frm포장_수기등록>();
             // Not a member: the memo goes with an associate-member registration.
             e->txt연락처->setText(u("010-3232-4242"));
             // Return is pressed during open, so that whatever the field asks the server is wiped
             // from the counts and cannot be taken for the reload.
             e->txt연락처->setFocus();
             QTest::keyClick(e->txt연락처, Qt::Key_Return);
         },
         [](F& f) {
             auto* e = f.window<frm포장_수기등록>();
             // The memo is entered here, after the number has been looked up. The row follows the
             // member's write alone; requests for the order itself use another path and are not
             // counted.
             e->txt메모->setPlainText(u("단골"));
             g_Selection.g_MenuSelection = u("김밥◈1◈1◈3500◈3500");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm포장_수기등록>()->CMD[1]); }, After::Untested},
        {"DeliveryRegistration", "/vbPHP/deliveryorder.php", "/vbPHP/deliveryorderload.php", RegistrationFoundText(),
         true, [](F& f) { f.openEntry<frm배달_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm배달_수기등록>();
             e->txt연락처->setText(u("010-3333-4343"));
             g_Selection.g_MenuSelection = u("짬뽕◈1◈1◈8000◈8000");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             // Prepared before the click on CMD[2] that opens the address search, because the
             // dialog has to be answered while that click is still running. The condition waits
             // until its first activation is over, so that the text is not entered too early.
             WhenReady([] { return shownWindow<frm배달_주소검색>() && !shownWindow<frm배달_주소검색>()->m_FirstActivated; },
                       [] {
                           frm배달_주소검색* search = shownWindow<frm배달_주소검색>();
                           search->txt검색어->setText(u("역삼동 737"));
                           search->CMD_Click(0);
                           search->CMD_Click(1);
                       });
             click(e->CMD[2]);
             // The address must be in place by now: this is the click that registers the order,
             // and again repeats this one only.
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm배달_수기등록>()->CMD[1]); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm배달_수기등록>()->CMD[1]; }, 2},
        {"ReservationRegistration", "/vbPHP/zzimorder.php", "/vbPHP/zzimorderload.php", RegistrationFoundText(), true,
         [](F& f) { f.openEntry<frm예약_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm예약_수기등록>();
             e->txt연락처->setText(u("010-3434-4444"));
             e->txt성함->setText(u("전화예약"));
             e->txt인원_대인->setText(u("3"));
             e->txt인원_총인원->setText(u("3"));
             // Only the shared selection is set here; unlike the takeout and delivery rows, this
             // one does not call Disp_메뉴.
             g_Selection.g_MenuSelection = u("냉면◈1◈1◈9000◈9000");
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm예약_수기등록>()->CMD[1]); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm예약_수기등록>()->CMD[1]; }, 2},
        {"WaitingRegistration", "/vbPHP/Waittingorder.php", "/vbPHP/waittingorderload.php", RegistrationFoundText(),
         true, [](F& f) { f.openEntry<frm웨이팅_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm웨이팅_수기등록>();
             e->txt연락처->setText(u("010-3535-4545"));
             e->txt인원_총인원->setText(u("2"));
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm웨이팅_수기등록>()->CMD[1]); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm웨이팅_수기등록>()->CMD[1]; }, 2},

        // ---- Takeout ----
        {"TakeoutPersons", "/Admin/toedit.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded), true,
         [](F& f) { f.openDetail<frm포장_수정>(1002)->openPersons(); },
         [](F& f) {
             // At the press the dialog first loads its order to check it, so one request passes
             // and the second is the reload. The number of persons can be changed again after
             // that, so the next click is expected to bring the count of writes to 2.
             auto* d = f.window<frm포장_수정>();
             d->Text8->setText(u("3"));
             click(d->cmd총원_확정);
         },
         [](F& f) { click(f.window<frm포장_수정>()->cmd총원_확정); }, After::Sends, false, {}, 1},
        {"TakeoutPickupTime", "/Admin/toedittime.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003)->openDateTime(); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd예약일시_확정); }, After::Sends, false, {}, 1},
        {"TakeoutPayment", "/Admin/toeditpay.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->cob결제->setCurrentIndex(1);
             click(d->Command11);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command11); }, After::Sends, false, {}, 1},
        {"TakeoutPlace", "/Admin/toeditwhere.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->cob유형->setCurrentIndex(1);
             click(d->Command12);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command12); }, After::Sends, false, {}, 1},
        {"TakeoutMenu", "/vbPHP/tomenuorderEdit.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1001); },
         [](F& f) {
             // The picker's answer is prepared before the click that opens it. again prepares
             // none, so after the reload the same click would leave the picker waiting for an
             // answer; the row is therefore Untested.
             F::confirmPicker();
             click(f.window<frm포장_수정>()->Command14);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command14); }, After::Untested, false, {}, 2},
        {"TakeoutMessage", "/Admin/to119msg.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("메세지 전송"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             // Loading the order does not show whether a message went out, so a further press must
             // ask staff first. The row answers 아니오, and the count of writes has to stay at 1.
             auto* d = f.window<frm포장_수정>();
             d->Text1->setPlainText(u("조금 늦어집니다"));
             click(d->Command10);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command10); }, After::Asks, false, {}, 1},
        {"TakeoutPickupRequest", "/Admin/TOTimeEditAdmin.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("픽업시간 요청"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd픽업시간요청); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd픽업시간요청); }, After::Asks, false, {}, 1},
        {"TakeoutDetailAcceptance", "/Admin/TOstatechangeYN.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1001); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장수락); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장수락); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm포장_수정>()->cmd포장수락; }, 1},
        {"TakeoutDetailCancellation", "/Admin/TOstatechangeYN.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("취소"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             // The reason is entered once, in press; again clicks the button alone. The reload
             // shows the order as cancelled, so the button must be off by then.
             auto* d = f.window<frm포장_수정>();
             d->Text3->setPlainText(u("재료 소진"));
             click(d->cmd포장취소);
         },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장취소); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm포장_수정>()->cmd포장취소; }, 1},
        {"TakeoutBoardAcceptance", "/Admin/TOstatechangeYN.php", "/vbPHP/toorderload.php",
         UnknownWriteText(u("수락"), u("주문 목록을")), true,
         [](F& f) { f.selectTakeout(1001); },
         [](F&) { click(Form<frm포장>()->CMD[4]); }, [](F&) { click(Form<frm포장>()->CMD[4]); },
         After::Off, false, [](F&) -> QWidget* { return Form<frm포장>()->CMD[4]; }},
        {"ServiceSwitch", "/Admin/functionedit.php", "/Admin/functioncheck.php", UnknownSwitchText(), true,
         [](F& f) { f.takeoutBoard(); }, [](F&) { click(Form<frm포장>()->cmdOnOff); },
         [](F&) { click(Form<frm포장>()->cmdOnOff); }},

        // ---- Delivery ----
        {"DeliveryTime", "/Admin/deliveryedittime.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2003)->openDateTime(); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd예약일시_확정); }, After::Sends, false, {}, 1},
        {"DeliveryAddress", "/Admin/deliveryeditaddress.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2003); },
         [](F& f) {
             auto* d = f.window<frm배달_수정>();
             // Hands over a found address as the search dialog would, so that no dialog has to be
             // opened and answered. The rest of the address is typed into the field afterwards,
             // and both go out with the click.
             d->addressChosen(FoundAddress{u("서울 강남구 역삼동 737"), u("서울 강남구 테헤란로 201"), u("역삼동"),
                                           u("127.0366"), u("37.5006")});
             d->txt주소2->setText(u("3층"));
             click(d->cmd주소_확정);
         },
         [](F& f) { click(f.window<frm배달_수정>()->cmd주소_확정); }, After::Sends, false, {}, 1},
        {"DeliveryAcceptance", "/Admin/deliverystatechangeYN.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2001); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd배달수락); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd배달수락); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm배달_수정>()->cmd배달수락; }, 1},

        // ---- Reservations ----
        {"ReservationField", "/Admin/zzimedit.php", "/Admin/zzimstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm예약_수정>(2002); },
         [](F& f) {
             auto* d = f.window<frm예약_수정>();
             d->txt고객명->setText(u("새이름"));
             click(d->Command11);
         },
         [](F& f) { click(f.window<frm예약_수정>()->Command11); }, After::Sends, false, {}, 1},
        {"ReservationTable", "/Admin/zzimedittable.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) {
             auto* d = f.window<frm예약_수정>();
             d->Text1->setText(u("A-3"));
             click(d->Command2);
         },
         [](F& f) { click(f.window<frm예약_수정>()->Command2); }, After::Sends, false, {}, 1},
        {"ReservationTime", "/Admin/zzimedittime.php", "/Admin/zzimstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm예약_수정>(2001)->openDateTime(); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약일시_확정); }, After::Sends, false, {}, 1},
        {"ReservationMenu", "/vbPHP/zzimmenuorderEdit.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("메뉴 수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) {
             // As with the takeout menu, the picker is confirmed from inside the click, two loads
             // of the order pass before the write, and the press after the reload is left out.
             F::confirmPicker();
             click(f.window<frm예약_수정>()->cmd메뉴수정);
         },
         [](F& f) { click(f.window<frm예약_수정>()->cmd메뉴수정); }, After::Untested, false, {}, 2},
        {"ReservationAcceptance", "/Admin/zzimstatechangeYN.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약수락); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약수락); },
         After::Off, false, [](F& f) -> QWidget* { return f.window<frm예약_수정>()->cmd예약수락; }, 1},
        {"ReservationVisit", "/Admin/zzimstatechangeYN.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("방문완료"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2002); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd계산완료); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd계산완료); }, After::Off, false,
         [](F& f) -> QWidget* { return f.window<frm예약_수정>()->cmd계산완료; }, 1},

        // ---- Waiting list ----
        {"WaitingEdit", "/vbPHP/Waittingorderedit.php", "/Admin/WaittingLoad.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true,
         [](F& f) {
             // Opened by hand because neither helper fits: it needs an entry number, which
             // openEntry does not set, and it is left to load through its own activation, where
             // openDetail calls Form_Activate.
             auto* e = f.make<frm웨이팅_수정2>();
             e->g_MemberID = 501;
             e->m_FirstActivated = true;
             e->show();
             Settled(e);
         },
         [](F& f) { click(f.window<frm웨이팅_수정2>()->CMD[1]); }, [](F& f) { click(f.window<frm웨이팅_수정2>()->CMD[1]); },
         After::Sends, false, {}, 1},
        {"WaitingDetailCommand", "/Admin/waitstatechange.php", "/Admin/WaittingLoad.php",
         UnknownWriteText(u("안내"), kOrderReloaded), true, [](F& f) { f.openDetail<frm웨이팅_수정>(501); },
         [](F& f) { click(f.window<frm웨이팅_수정>()->cmd안내); }, [](F& f) { click(f.window<frm웨이팅_수정>()->cmd안내); },
         After::Sends, false, [](F& f) -> QWidget* { return f.window<frm웨이팅_수정>()->cmd안내; }, 1},
        {"WaitingBoardCommand", "/Admin/waitstatechange.php", "/vbPHP/waittingorderload.php",
         UnknownWriteText(u("1건의 변경"), u("목록을")), true,
         [](F&) {
             frm웨이팅* b = Form<frm웨이팅>();
             b->resize(1022, 654);
             b->show();
             Settled(b);
             b->forceLoad(0);
             // The row is looked up by entry number, and the tick is set by a mouse click on the
             // cell, as staff do it.
             ClickGridCell(b->SPR, WaitingCol::Tick, b->SPR->findRow(WaitingCol::Num, u("501")));
             // The expected message speaks of one changed entry, so exactly this one must be
             // ticked before the press.
             ASSERT_EQ(b->tickedEntries(), QStringList{u("501")});
         },
         [](F&) { click(Form<frm웨이팅>()->CMD[3]); }, [](F&) { click(Form<frm웨이팅>()->CMD[3]); }, After::Off},
        {"WaitingUndo", "/Admin/waitstateOldNew.php", "/vbPHP/waittingorderload.php",
         UnknownWriteText(u("되돌리기"), u("목록을")), false,
         [](F& f) {
             frm웨이팅* b = Form<frm웨이팅>();
             b->resize(1022, 654);
             b->show();
             Settled(b);
             // A change to undo.
             PostWaitingStateChange(0, u("501"));
             f.fake().clearRequests();
         },
         [](F&) { click(Form<frm웨이팅>()->CMD[6]); }, [](F&) { click(Form<frm웨이팅>()->CMD[6]); }},
        // ---- Service settings ----
        {"DeliveryOptions", "/program/deliverysave.php", "/program/deliveryloading.php",
         UnknownWriteText(u("저장"), u("설정을")), false, [](F& f) { f.page<frm설정_배달>("frm설정_배달"); },
         [](F&) { click(Form<frm설정_배달>()->CMD[6]); }, [](F&) { click(Form<frm설정_배달>()->CMD[6]); }},
        {"DeliveryHours", "/program/deliverytimesave.php", "/program/deliverytimeloading.php",
         UnknownWriteText(u("저장"), u("설정을")), false, [](F& f) { f.page<frm설정_배달>("frm설정_배달"); },
         [](F&) { click(Form<frm설정_배달>()->CMD[19]); }, [](F&) { click(Form<frm설정_배달>()->CMD[19]); }},
        {"ReservationOptions", "/program/zzimsave.php", "/program/zzimloading.php", UnknownWriteText(u("저장"), u("설정을")),
         false, [](F& f) { f.page<frm설정_예약>("frm설정_예약"); }, [](F&) { click(Form<frm설정_예약>()->CMD[6]); },
         [](F&) { click(Form<frm설정_예약>()->CMD[6]); }},
        {"WaitingOptions", "/program/waitsave.php", "/program/waitloading.php", UnknownWriteText(u("저장"), u("설정을")),
         false, [](F& f) { f.page<frm설정_웨이팅>("frm설정_웨이팅"); }, [](F&) { click(Form<frm설정_웨이팅>()->CMD[6]); },
         [](F&) { click(Form<frm설정_웨이팅>()->CMD[6]); }},
        {"TakeoutOptions", "/program/tosave.php", "/program/toloading.php", UnknownWriteText(u("저장"), u("설정을")), false,
         [](F& f) { f.page<frm설정_포장>("frm설정_포장"); }, [](F&) { click(Form<frm설정_포장>()->CMD[6]); },
         [](F&) { click(Form<frm설정_포장>()->CMD[6]); }},
        {"ReservationPeriodAdd", "/Admin/holidayzzimadd.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("목록을")), true, [](F& f) { f.page<frm설정_예약>("frm설정_예약"); },
         [](F&) { click(Form<frm설정_예약>()->CMD[7]); }, [](F&) { click(Form<frm설정_예약>()->CMD[7]); },
         After::Off, false, [](F&) -> QWidget* { return Form<frm설정_예약>()->CMD[7]; }},
        {"ReservationPeriodDelete", "/Admin/holidayzzimdelete.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("목록을")), true, [](F& f) { f.page<frm설정_예약>("frm설정_예약"); },
         [](F&) { ClickGridCell(Form<frm설정_예약>()->periods->SPR, 4, 1); },
         [](F&) { ClickGridCell(Form<frm설정_예약>()->periods->SPR, 4, 1); }},
        {"TakeoutPeriodAdd", "/Admin/holidayzzimaddD.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("목록을")), true, [](F& f) { f.page<frm설정_포장>("frm설정_포장"); },
         [](F&) { click(Form<frm설정_포장>()->CMD[7]); }, [](F&) { click(Form<frm설정_포장>()->CMD[7]); },
         After::Off, false, [](F&) -> QWidget* { return Form<frm설정_포장>()->CMD[7]; }},
        {"TakeoutPeriodDelete", "/Admin/holidayzzimdeleteD.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("목록을")), true, [](F& f) { f.page<frm설정_포장>("frm설정_포장"); },
         [](F&) { ClickGridCell(Form<frm설정_포장>()->periods->SPR, 4, 1); },
         [](F&) { ClickGridCell(Form<frm설정_포장>()->periods->SPR, 4, 1); }, After::Off},

        // ---- Store settings ----
        {"MapLink", "/Admin/functioneditmaplink.php", "/Admin/functioncheck.php", UnknownWriteText(u("저장"), u("설정을")),
         true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); }, [](F&) { click(Form<frm설정_기본>()->CMD[15]); },
         [](F&) { click(Form<frm설정_기본>()->CMD[15]); }},
        {"LinkButton", "/Admin/functioneditmaplinkb.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("설정을")), true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); },
         [](F&) { click(Form<frm설정_기본>()->CMD[14]); }, [](F&) { click(Form<frm설정_기본>()->CMD[14]); }},
        {"HideUnused", "/Admin/functioneditbuttonhide.php", "/Admin/functioncheck.php",
         UnknownWriteText(u("저장"), u("설정을")), true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); },
         [](F&) { click(Form<frm설정_기본>()->chk미사용기능숨기기); },
         [](F&) { click(Form<frm설정_기본>()->chk미사용기능숨기기); }},
        {"OpeningHours", "/Admin/opentimeedit.php", "/Admin/functioncheck.php", UnknownWriteText(u("저장"), u("설정을")),
         true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); }, [](F&) { click(Form<frm설정_기본>()->CMD[9]); },
         [](F&) { click(Form<frm설정_기본>()->CMD[9]); }},
        {"StoreSwitch", "/Admin/functionedit.php", "/Admin/functioncheck.php", UnknownWriteText(u("저장"), u("설정을")), true,
         [](F& f) { f.page<frm설정_기본>("frm설정_기본"); }, [](F&) { click(Form<frm설정_기본>()->p기능상태[1]); },
         [](F&) { click(Form<frm설정_기본>()->p기능상태[1]); }},
        {"DayOffAdd", "/Admin/shopholidayadd.php", "/Admin/shopholidayloading.php", UnknownWriteText(u("저장"), u("설정을")),
         true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); }, [](F&) { click(Form<frm설정_기본>()->CMD[10]); },
         [](F&) { click(Form<frm설정_기본>()->CMD[10]); },
         After::Off, false, [](F&) -> QWidget* { return Form<frm설정_기본>()->CMD[10]; }},
        {"DayOffDelete", "/Admin/shopholidaydelete.php", "/Admin/shopholidayloading.php",
         UnknownWriteText(u("저장"), u("설정을")), true,
         [](F& f) {
             frm설정_기본* p = f.page<frm설정_기본>("frm설정_기본");
             p->CMD_Click(10);  // a day off to delete
             // Makes sure that row 1 really holds a day off with its delete mark in column 4,
             // which is the cell the press clicks. On an empty list the click would send nothing
             // and the case would fail for the wrong reason.
             ASSERT_EQ(p->SPR[1]->text(4, 1), u("X"));
         },
         [](F&) { ClickGridCell(Form<frm설정_기본>()->SPR[1], 4, 1); },
         [](F&) { ClickGridCell(Form<frm설정_기본>()->SPR[1], 4, 1); }, After::Off},
        {"AppButtons", "/Admin/buttonedit.php", "/Admin/buttonloading.php", UnknownWriteText(u("저장"), u("설정을")), true,
         [](F& f) { f.page<frm설정_기본>("frm설정_기본"); }, [](F&) { click(Form<frm설정_기본>()->CMD[6]); },
         [](F&) { click(Form<frm설정_기본>()->CMD[6]); }},
        {"ManagerApproval", "/program/TokenAdminStateEdit.php", "/program/TokenAdminLoading.php",
         UnknownWriteText(u("저장"), u("목록을")), true,
         [](F& f) {
             f.page<frm설정_기본>("frm설정_기본");
             // The dialog is answered here instead of by staff. The runner stays set, so a second
             // click on the cell in the grid meets the same answer.
             SetApprovalDialogRunner([](QDialog* d) {
                 d->show();
                 click(static_cast<frm관리자용앱_승인*>(d)->CMD0);
                 // A save whose outcome is unknown may leave the dialog open; it is closed here so
                 // that the page that opened it can go on.
                 if (d->isVisible()) d->reject();
             });
         },
         [](F&) { ClickGridCell(Form<frm설정_기본>()->SPR[0], 5, 2); },
         [](F&) { ClickGridCell(Form<frm설정_기본>()->SPR[0], 5, 2); }},
        {"SellerCodeSwitch", "/program/BusinessSettingEdit.php", "/program/logins.php",
         UnknownWriteText(u("저장"), u("설정을")), true, [](F& f) { f.page<frm설정_기본>("frm설정_기본"); },
         [](F&) { click(Form<frm설정_기본>()->p기능상태[8]); }, [](F&) { click(Form<frm설정_기본>()->p기능상태[8]); }},
        {"LogoUpload", "/logoimag/index.php", "/logoexistCheck.php", UnknownWriteText(u("저장"), u("설정을")), false,
         [](F& f) {
             f.page<frm설정_기본>("frm설정_기본");
             // Made before the press, whose click asks for a file and receives this path.
             f.chosenFile = f.picture(u("logo.png"));
         },
         [](F&) { click(Form<frm설정_기본>()->CMD[12]); }, [](F&) { click(Form<frm설정_기본>()->CMD[12]); }, After::Untested},
        {"LogoDelete", "/logoimag/deletefile.php", "/logoexistCheck.php", UnknownWriteText(u("저장"), u("설정을")), false,
         [](F& f) {
             frm설정_기본* p = f.page<frm설정_기본>("frm설정_기본");
             f.chosenFile = f.picture(u("logo.png"));
             // A logo is uploaded first, with its reply intact because drive has not spoilt
             // anything yet. Without one there would be nothing to delete, and CMD[13] is checked
             // to be enabled for that reason.
             p->CMD_Click(12);
             ASSERT_TRUE(p->CMD[13]->isEnabled());
         },
         [](F&) { click(Form<frm설정_기본>()->CMD[13]); }, [](F&) { click(Form<frm설정_기본>()->CMD[13]); }, After::Untested},

        // ---- Menu catalogue ----
        {"MenuAdd", "/Admin/menuadd.php", "/Admin/menuloading1.php", UnknownWriteText(u("등록"), u("메뉴를")), true,
         [](F& f) {
             frm메뉴설정* e = f.menuEditor();
             // The row names no command widget, so After::Off is judged by the count of writes:
             // after the reload the same click must not add this menu a second time.
             e->상품명->setText(u("DupTest"));
             e->가격->setText(u("4,000"));
         },
         [](F&) { click(Form<frm메뉴설정>()->CMD[6]); }, [](F&) { click(Form<frm메뉴설정>()->CMD[6]); }, After::Off},
        {"MenuChange", "/Admin/menuaddedit.php", "/Admin/menuloading1.php", UnknownWriteText(u("수정"), u("메뉴를")), true,
         [](F& f) { f.menuEditor()->sspMenu_Click(0); }, [](F&) { click(Form<frm메뉴설정>()->CMD[7]); },
         [](F&) { click(Form<frm메뉴설정>()->CMD[7]); }},
        {"MenuDelete", "/Admin/menuadddelete.php", "/Admin/menuloading1.php", UnknownWriteText(u("삭제"), u("메뉴를")), true,
         [](F& f) { f.menuEditor()->sspMenu_Click(0); }, [](F&) { click(Form<frm메뉴설정>()->CMD[8]); },
         [](F&) { click(Form<frm메뉴설정>()->CMD[8]); }, After::Off},
        {"CategoryPrinters", "/Admin/categoryeditprint.php", "/Admin/menuloading1.php",
         UnknownWriteText(u("저장"), u("메뉴를")), true, [](F& f) { f.menuEditor()->ssrMenuTitle_Click(0); },
         [](F&) { click(Form<frm메뉴설정>()->CMD[13]); }, [](F&) { click(Form<frm메뉴설정>()->CMD[13]); }},
        {"MenuPictureUpload", "/menuimag/index.php", "/menuexistCheck.php", UnknownWriteText(u("등록"), u("그림 상태를")),
         false,
         [](F& f) {
             // A menu must be selected first, since the picture belongs to the selected one.
             f.menuEditor()->sspMenu_Click(0);
             f.chosenFile = f.picture(u("menu.png"));
         },
         [](F&) { click(Form<frm메뉴설정>()->CMD[9]); }, [](F&) { click(Form<frm메뉴설정>()->CMD[9]); }, After::Untested},
        {"MenuPictureDelete", "/menuimag/deletefile.php", "/menuexistCheck.php",
         UnknownWriteText(u("삭제"), u("그림 상태를")), false,
         [](F& f) {
             frm메뉴설정* e = f.menuEditor();
             e->sspMenu_Click(0);
             f.chosenFile = f.picture(u("menu.png"));
             e->CMD_Click(9);
             // Moving to another menu and back makes the editor take up the first menu afresh
             // after the upload, and the delete command must then be enabled.
             e->sspMenu_Click(1);
             e->sspMenu_Click(0);
             ASSERT_TRUE(e->CMD[12]->isEnabled());
         },
         [](F&) { click(Form<frm메뉴설정>()->CMD[12]); }, [](F&) { click(Form<frm메뉴설정>()->CMD[12]); }, After::Untested},
        {"CategoryAdd", "/Admin/categoryAdd.php", "/Admin/categoryloading.php", UnknownWriteText(u("등록"), u("분류를")),
         true, [](F& f) { f.categoryWindow()->분류명->setText(u("주류")); },
         [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[1]); }, [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[1]); }, After::Off},
        {"CategoryChange", "/Admin/categoryedit.php", "/Admin/categoryloading.php", UnknownWriteText(u("수정"), u("분류를")),
         true, [](F& f) { f.categoryWindow()->SPR_Click(2, 1); }, [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[2]); },
         [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[2]); }},
        {"CategoryDelete", "/Admin/categorydelete.php", "/Admin/categoryloading.php",
         UnknownWriteText(u("삭제"), u("분류를")), true, [](F& f) { f.categoryWindow()->SPR_Click(2, 1); },
         [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[3]); }, [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[3]); }, After::Off},
        {"CategoryOrder", "/Admin/categorysortedit.php", "/Admin/categoryloading.php",
         UnknownWriteText(u("순서 변경"), u("목록을")), true,
         [](F& f) {
             f.categoryWindow();
             // The order dialog is shown and saved by this runner as soon as it has loaded. The
             // runner serves every later click as well, which is why this row can be pressed again
             // after the reload and is expected to send.
             SetMenuDialogRunner([](QDialog* d) {
                 d->show();
                 Settled(static_cast<MenuOrderDialog*>(d));
                 // The cast is unchecked. It holds because the command pressed in this row opens
                 // an order dialog; another command that used the runner would break it.
                 static_cast<MenuOrderDialog*>(d)->CMD_Click(0);
             });
         },
         [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[7]); }, [](F&) { click(Form<frm메뉴설정_대분류>()->CMD[7]); }},
        {"MenuOrder", "/Admin/menusortedit.php", "/Admin/menuloading1.php", UnknownWriteText(u("순서 변경"), u("목록을")),
         true,
         [](F& f) {
             f.menuEditor();
             // The same answer as for the category order, but the dialog is opened from the menu
             // editor and the menus are what is loaded again.
             SetMenuDialogRunner([](QDialog* d) {
                 d->show();
                 Settled(static_cast<MenuOrderDialog*>(d));
                 static_cast<MenuOrderDialog*>(d)->CMD_Click(0);
             });
         },
         [](F&) { click(Form<frm메뉴설정>()->CMD[5]); }, [](F&) { click(Form<frm메뉴설정>()->CMD[5]); }},
        {"RecommendedMenus", "/Admin/recommendMenuEdit.php", "/Admin/recommendMenuLoading.php",
         UnknownWriteText(u("저장"), u("추천메뉴를")), false,
         [](F& f) {
             f.menuEditor();
             // The dialog is opened directly, so the categories and then the menus of all
             // categories are read into the catalogue's tables beforehand.
             Read_대분류_전체();
             Read_메뉴(u("전체"));
             auto* d = Form<frm메뉴설정_추천메뉴>();
             d->m_FirstActivated = true;
             d->show();
             Settled(d);
         },
         [](F&) { click(Form<frm메뉴설정_추천메뉴>()->CMD[2]); }, [](F&) { click(Form<frm메뉴설정_추천메뉴>()->CMD[2]); }},
        {"StockPhrases", "/program/commentsave.php", "/program/commentloading.php",
         UnknownWriteText(u("저장"), u("상용구를")), false,
         [](F& f) {
             f.make<frmCommentLoading>(u("포장"), u("상용구 (포장)"), nullptr)->show();
         },
         [](F& f) {
             // The click opens the phrase editor and waits for it, so closing it is arranged
             // first. It is closed only once its own load is over. That load uses the reload's
             // path, which is why the row sets reloadAlsoBefore: a hold from the start would keep
             // the editor blocked for good.
             WhenReady([] { return shownWindow<frmComment>() && !UserRequestScope::isBlocked(shownWindow<frmComment>()); },
                       [] { shownWindow<frmComment>()->close(); });
             click(f.window<frmCommentLoading>()->CMD[0]);
         },
         [](F& f) { click(f.window<frmCommentLoading>()->CMD[0]); }, After::Untested, true},

        // ---- Points ----
        {"ConfirmCode", "/program/SendComfirmNumber.php", "/program/SearchMember1Detail6.php",
         UnknownWriteText(u("인증번호 전송"), u("회원 정보를")), true, [](F& f) { f.pointsDialog(); },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[5]); },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[5]); }, After::Untested},
        {"ConfirmCodeAgain", "/program/SendComfirmNumberRefresh.php", "/program/SearchMember1Detail6.php",
         UnknownWriteText(u("인증번호 전송"), u("회원 정보를")), true,
         [](F& f) {
             frmMemberSavingUSE* d = f.pointsDialog();
             d->CMD_Click(5);  // the first code; a second ask is answered "있음"
             // The first code must have gone out, shown by this panel, before the command that
             // asks for another can be tried.
             ASSERT_TRUE(d->frLayer[11]->isVisible());
         },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[4]); },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[4]); }, After::Untested},
        {"PointPayment", "/program/SavingUSECouponCash.php", "/program/SearchMember1Detail6.php", kPaymentUnknownText,
         true,
         [](F& f) { f.pointsDialog(false); },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[1]); },
         [](F& f) { click(f.window<frmMemberSavingUSE>()->CMD[1]); },
         // The member is looked up just before the payment goes out.
         After::Off, false, [](F& f) -> QWidget* { return f.window<frmMemberSavingUSE>()->CMD[1]; }, 1},

        // ---- Messages to customers ----
        {"InstantMessage", "/program/sendSMS2.php", "/vbPHP/smsload.php", UnknownWriteText(u("전송"), u("문자 내역을")),
         true,
         [](F&) {
             frm즉시문자* w = Form<frm즉시문자>();
             w->m_FirstActivated = true;
             w->show();
             Settled(w);
             // Filled in after the window has settled, so that its opening cannot overwrite them.
             // again does not enter them anew, and since this row expects a second write, they
             // have to survive the unknown outcome.
             w->txt보낼번호->setText(u("010-9876-5432"));
             w->txt문자->setPlainText(u("주문하신 음식이 준비되었습니다"));
         },
         [](F&) { click(Form<frm즉시문자>()->CMD[1]); }, [](F&) { click(Form<frm즉시문자>()->CMD[1]); }},
        {"ComposerMessage", "/program/sendSMS.php", "/vbPHP/smsload.php", UnknownWriteText(u("전송"), u("문자 내역을")), true,
         [](F& f) {
             auto* w = f.make<frmNuv문자전송>();
             // The recipient is set before the window is shown, as it would be by whoever opens
             // the composer; the text follows once the window has settled.
             w->m_CalleeNO = u("010-1234-5678");
             w->phonet->setText(u("010-1234-5678"));
             w->numt->setText(u("77"));
             w->m_FirstActivated = true;
             w->show();
             Settled(w);
             w->Text1->setPlainText(u("안녕하세요"));
         },
         [](F& f) { click(f.window<frmNuv문자전송>()->CMD[0]); }, [](F& f) { click(f.window<frmNuv문자전송>()->CMD[0]); }},
        {"NotificationSettings", "/program/smskakaosettingedit.php", "/program/checkkakaosms.php",
         UnknownWriteText(u("저장"), u("설정을")), true, [](F& f) { f.page<frm설정_문자카톡>("frm설정_문자카톡"); },
         [](F&) { click(Form<frm설정_문자카톡>()->CMD[6]); }, [](F&) { click(Form<frm설정_문자카톡>()->CMD[6]); }},
        {"NotificationTemplate", "/program/shopkakaotemplateEdit.php", "/program/shopkakaotemplateLoad.php",
         UnknownWriteText(u("저장"), u("설정을")), false, [](F& f) { f.page<frm설정_문자카톡>("frm설정_문자카톡"); },
         [](F&) { click(Form<frm설정_문자카톡>()->CMD[8]); }, [](F&) { click(Form<frm설정_문자카톡>()->CMD[8]); }},
        {"EventAdd", "/program/EventADD.php", "/program/EventLoading.php", UnknownWriteText(u("등록"), u("목록을")), true,
         [](F& f) {
             // The list of events is read once before the write, so the row lets one request pass.
             // After the reload shows the new event, the same click must send nothing more.
             auto* w = f.eventEditor();
             w->CMD_Click(1);
             w->txt제목->setPlainText(u("봄 행사"));
             w->txt내용->setPlainText(u("전 메뉴 10% 할인"));
             w->기간1->setDate(QDate::currentDate());
             w->기간2->setDate(QDate::currentDate().addDays(10));
         },
         [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); }, [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); },
         After::Off, false, {}, 1},
        {"EventChange", "/program/EventEdit.php", "/program/EventLoading.php", UnknownWriteText(u("수정"), u("목록을")), true,
         [](F& f) {
             const QString today = QDate::currentDate().toString(u("yyyy-MM-dd"));
             // The notice is put into the server's store before the editor opens, so that its
             // first load already lists it. It runs from today for nine more days.
             f.fake().withStore([&](FakeStore& st) {
                 AddEventNotice(st, "이벤트", "봄 행사", today.toStdString(), QDate::currentDate().addDays(9).toString(u("yyyy-MM-dd")).toStdString());
             });
             auto* w = f.eventEditor();
             w->opt선택[0]->setChecked(true);
             w->CMD_Click(0);
             // Picks the notice in row 1, after the kind has been chosen and the list asked for;
             // only then can its text be changed.
             w->SPR_Click(6, 1);
             w->txt내용->setPlainText(u("고친 내용"));
         },
         [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); }, [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); }},
        {"EventPicture", "/eventimag/index.php", "/program/EventLoading.php",
         UnknownWriteText(u("그림 등록"), u("목록을")), false,
         [](F& f) {
             auto* w = f.eventEditor();
             w->CMD_Click(1);
             w->txt제목->setPlainText(u("사진 행사"));
             w->txt내용->setPlainText(u("사진과 함께"));
             w->기간1->setDate(QDate::currentDate());
             w->기간2->setDate(QDate::currentDate().addDays(10));
             // The path has to be set before CMD_Click(3), which asks for the file at once. Only
             // requests for the picture's path are counted in this row, whatever else the same
             // press sends for the event itself.
             f.chosenFile = f.picture(u("event.png"));
             w->CMD_Click(3);
         },
         [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); }, [](F& f) { click(f.window<frm이벤트공지>()->CMD[5]); },
         After::Untested, false, {}, 1},
        {"CouponMessage", "/program/sendCouponSMS.php", "/program/alramsavingLoading.php",
         UnknownWriteText(u("전송"), u("남은 문자를")), true,
         [](F& f) {
             f.analysisCustomer();
             // Sending checks the remaining credit first, so the store gets plenty; with too
             // little the write would never go out. That check uses the reload's path, hence
             // reloadAlsoBefore in this row.
             f.fake().withStore([](FakeStore& st) { LoginFake(st).smsPoint = "100000"; });
             frm통계* w = Form<frm통계>();
             w->m_FirstActivated = true;
             w->m_Kind = u("포장");
             w->show();
             QApplication::processEvents();
             w->기간[0]->setDate(QDate::currentDate().addDays(-1));
             w->기간[1]->setDate(QDate::currentDate());
             w->CMD_Click(3);
             // Without a customer in the list there is no one to send to, and the press would
             // prove nothing.
             ASSERT_GE(w->SPR->maxRows(), 1);
             w->Chk전체선택->setChecked(true);
             // setChecked does not emit clicked, so the handler that ticks the rows is called by
             // hand.
             w->Chk전체선택_Click();
             w->txtSMS->setPlainText(u("쿠폰 드려요"));
         },
         [](F&) { click(Form<frm통계>()->CMD[5]); }, [](F&) { click(Form<frm통계>()->CMD[5]); }, After::Asks, true},

        // ---- Customer feedback ----
        {"FeedbackAnswer", "/Admin/qnaeditcomment.php", "/Admin/qnaloading2.php", UnknownWriteText(u("저장"), u("내용을")),
         true,
         [](F& f) {
             auto* d = f.make<frm고객의소리_답변>();
             // The entry's number and title are set before the first activation, which loads by
             // them; the answer is written only after that load.
             d->m_MemberID = u("5");
             d->m_Title = u("맛있어요");
             d->m_FirstActivated = true;
             d->show();
             Settled(d);
             d->txt답변->setPlainText(u("감사합니다"));
         },
         [](F& f) { click(f.window<frm고객의소리_답변>()->CMD); }, [](F& f) { click(f.window<frm고객의소리_답변>()->CMD); }},
    };
    return cases;
}

}  // namespace write_road_test
