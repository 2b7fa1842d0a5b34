/*
 * Drives the waiting entry's dialog against a fake server and checks the request bodies, the
 * message boxes, the labels and the stored settings. Each test prepares an entry in the server's
 * store, opens the dialog through the fixture and calls or clicks a command. A command first loads
 * the entry again to see where it stands, then sends the change, and depending on the reply and
 * the close-on-change switch it closes, reloads or stays. Request counts are therefore compared
 * with a count taken just before the press.
 */
#include "common/log.h"
#include "common/settings_store.h"
#include "common/setting_key.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/own_order.h"
#include "orders/detail/close_switch.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "state/main_surface.h"
#include "support/call_handler.h"
#include "support/during_request.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/grid_mouse.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace frm_waiting_detail_test {

const std::string kEntryLoad = "/Admin/WaittingLoad.php";
const std::string kEntryChange = "/Admin/waitstatechange.php";
// Opens the body of each load and change request compared here; the expected bodies in the tests
// list just what follows it.
const QString kEntryLogin = QStringLiteral("ID=sample&PassWord=sample");
const QString kEntryFailed = QStringLiteral("처리 실패!\r\n잠시 후 다시 이용해주세요.");
const QString kEntryDone = QStringLiteral("처리되었습니다.");

// Holds the dialog under test together with the recorders for message boxes and the main surface.
// Settings and registry values go to the test's own folder, so what one opening stores can be read
// back by the next without touching the user's own.
class WaitingDetailDialog : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        // Settings file, registry folder and surface are in place before the dialog is
        // constructed, so nothing it reads or writes can land elsewhere.
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        SetMainWindowSurface(&surface);
        server.withStore([](FakeStore& s) {
            // Entry 57 is a copy of the first entry with its own number and state. It keeps the
            // copied name, which is why the tests expect 손님501 for entry 57 as well.
            WaitingFakeEntry e = WaitingFake(s).entries.front();
            e.num = 57;
            e.state = "접수";
            AddWaitingFakeEntry(s, e);
        });
        dialog = new frm웨이팅_수정();
    }
    void TearDown() override {
        // Background work ends before the dialog is deleted, so none of it can reach a dead
        // window.
        EndBackgroundWork();
        delete dialog;
        // Unloading the board also drops the m_UsePerson a test may have set; a board left over
        // would change which rows the next test's dialog shows.
        UnloadForm<frm웨이팅>();
        UnloadForm<frm웨이팅_수정>();
        // Delivers the deletions Qt has queued while the surface and the settings file are still
        // in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    // Opens the dialog for the entry as the board does and waits for its first load.
    void open(int num = 57) {
        // Hiding first lets one test open the dialog repeatedly. m_FirstActivated must be set anew
        // each time, because Form_Activate without it repaints and loads nothing.
        dialog->hide();
        dialog->g_MemberID = num;
        dialog->m_FirstActivated = true;
        dialog->show();
        dialog->Form_Activate();
    }
    // Edits an entry behind the dialog's back, as another device would. The entry must exist,
    // since the found pointer is used unchecked.
    void change(int num, const std::function<void(WaitingFakeEntry&)>& how) {
        server.withStore([&](FakeStore& s) { how(*FindWaitingFakeEntry(s, num)); });
    }
    // Reads through change() with a callback that alters nothing, so the state is copied out while
    // the store is held.
    std::string stateOf(int num) {
        std::string state;
        change(num, [&](WaitingFakeEntry& e) { state = e.state; });
        return state;
    }
    void setting(const char* key, const char* value) {
        g_Settings.WriteValue(QStringLiteral("Set"), QString::fromUtf8(key), QString::fromUtf8(value));
    }
    // Gives the latest change request as raw text, so the order of the fields and the unescaped
    // Korean words and blanks are compared too.
    QString changeBody() const { return QString::fromStdString(last(kEntryChange).rawBody); }
    int loads() const { return server.requestCount(kEntryLoad); }
    int changes() const { return server.requestCount(kEntryChange); }
    // Rows count from 1 up to and including maxRows, so an empty grid gives an empty list.
    QStringList gridColumn(int col) const {
        QStringList out;
        for (int r = 1; r <= dialog->SPR->maxRows(); ++r) out << dialog->SPR->text(col, r);
        return out;
    }
    // A log that cannot be opened reads as empty text, which makes a check for an expected line
    // fail.
    QString winHttpLog() const {
        QFile f(LogFilePath(QStringLiteral("_WinHttp")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // With no answer queued, a command that asks goes ahead; a test that wants a refusal has to
    // queue MsgResult::No before the press.
    ScopedMessageBox boxes;
    RecordingSurface surface;
    frm웨이팅_수정* dialog = nullptr;
};

TEST_F(WaitingDetailDialog, LoadFillsTheWindowAndItsMenuGrid) {
    open(501);
    EXPECT_EQ(QString::fromStdString(last(kEntryLoad).rawBody), kEntryLogin + QStringLiteral("&WaitNum=501"));
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("손님501"));
    EXPECT_EQ(dialog->Label9->text(), QStringLiteral("손님501"));
    // Just the ending is compared, so the part before the time may vary.
    EXPECT_TRUE(dialog->Label3->text().endsWith(QStringLiteral(" 11:05")));
    EXPECT_EQ(dialog->Label11->text(), QStringLiteral("010-7777-1501"));
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("5분"));
    EXPECT_EQ(dialog->Label17->text(), QStringLiteral("접수"));
    EXPECT_TRUE(dialog->cmd수정->isEnabled());
    EXPECT_EQ(dialog->Label5->text(), QStringLiteral("총 4명"));
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("떨어져 앉아도 괜찮아요."));
    // Without a board nobody says the store counts persons: filled but hidden.
    EXPECT_FALSE(dialog->Label5->isVisible());
    EXPECT_FALSE(dialog->Label7->isVisible());

    const QStringList names{QStringLiteral("김치찌개"), QStringLiteral("  맵기 - 보통"), QStringLiteral("  맵기 - 매운맛"),
                            QStringLiteral("공기밥")};
    // The second pass runs after a reload and expects the same four rows. A load that added to the
    // grid instead of replacing it would give eight.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(gridColumn(2), names);
        EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("x 2"), "", "", QStringLiteral("x 1")}));
        EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("16,000원"), QStringLiteral("+0원"), QStringLiteral("+0원"),
                                              QStringLiteral("1,000원")}));
        EXPECT_EQ(gridColumn(5), (QStringList{"main", "sub", "sub", "main"}));
        dialog->reload();
    }
    // A main row is black at size 11, an option row beneath it grey at size 10.
    EXPECT_EQ(dialog->SPR->cellFore(2, 1), QColor(Qt::black));
    EXPECT_EQ(dialog->SPR->rowFontSize(1), 11);
    EXPECT_EQ(dialog->SPR->cellFore(3, 2), QColor(80, 80, 80));
    EXPECT_EQ(dialog->SPR->rowFontSize(2), 10);
    // The sum of the amounts as listed: 16,000 + 0 + 0 + 1,000. The "x 2" is already contained in
    // the 16,000 and must not be multiplied in again.
    EXPECT_EQ(dialog->Label14->text(), QStringLiteral("17,000원"));
    EXPECT_FALSE(g_Selection.g_MenuSelection.isEmpty());
    EXPECT_EQ(dialog->SPR->columnWidth(1), 300);
    EXPECT_EQ(dialog->SPR->columnWidth(2), 200);
    EXPECT_EQ(dialog->SPR->columnWidth(3), 140);
    EXPECT_EQ(dialog->SPR->verticalHeader()->width(), 35);
    // The hidden columns still hold data; hiding just takes them off the screen.
    EXPECT_TRUE(dialog->SPR->isColumnHidden(0));
    EXPECT_TRUE(dialog->SPR->isColumnHidden(4));

    // A later activation only repaints.
    const int before = loads();
    // The flag set by open() has been used up by the first activation, so this call must not reach
    // the server.
    dialog->Form_Activate();
    EXPECT_EQ(loads(), before);

    // With a board that counts persons the two rows show.
    Form<frm웨이팅>()->m_UsePerson = true;
    dialog->reload();
    EXPECT_TRUE(dialog->Label5->isVisible());
    EXPECT_TRUE(dialog->Label7->isVisible());
}

TEST_F(WaitingDetailDialog, AReloadKeepsWhatTheReplyLacks) {
    open();
    // 완료 shows as 입장완료 and switches the edit button off, so the next step has something that could
    // wrongly change back.
    change(57, [](WaitingFakeEntry& e) {
        e.state = "완료";
        e.fields["SelectTables"] = "B-2";
        e.fields["Table"] = "Y";
    });
    dialog->reload();
    EXPECT_EQ(dialog->Label17->text(), QStringLiteral("입장완료"));
    EXPECT_FALSE(dialog->cmd수정->isEnabled());
    EXPECT_EQ(dialog->lbl좌석->text(), QStringLiteral("B-2"));
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("붙여서 앉아야 돼요."));

    // The entry goes back to 접수 on the server, but withheld keeps the seat and the state out of
    // the reply. The dialog must then hold on to the last known seat, state and button instead of
    // clearing them.
    change(57, [](WaitingFakeEntry& e) {
        e.fields["SelectTables"] = "";
        e.withheld = {"SelectTable", "YN"};
        e.state = "접수";
    });
    dialog->reload();
    EXPECT_EQ(dialog->lbl좌석->text(), QStringLiteral("B-2"));
    EXPECT_EQ(dialog->Label17->text(), QStringLiteral("입장완료"));
    EXPECT_FALSE(dialog->cmd수정->isEnabled());

    // A number the server does not know: the labels stay, the persons and the menu go, and the
    // sum says the entry did not load.
    dialog->g_MemberID = 999;
    dialog->reload();
    EXPECT_EQ(dialog->Label9->text(), QStringLiteral("손님501"));
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("손님501"));
    EXPECT_EQ(dialog->Label5->text(), QString());
    // This row does change: without an entry in the reply it drops the earlier "together" wording,
    // while the persons row above becomes empty.
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("떨어져 앉아도 괜찮아요."));
    EXPECT_EQ(dialog->SPR->maxRows(), 0);
    EXPECT_EQ(dialog->Label14->text(), QStringLiteral("불러오기 실패"));
    EXPECT_TRUE(g_Selection.g_MenuSelection.isEmpty());
}

TEST_F(WaitingDetailDialog, TheMenuHeaderIsPaintedInTheWaitingColours) {
    open();
    QHeaderView* header = dialog->SPR->horizontalHeader();
    // The lines below are counted from the top, 0 to 19. Another height would shift them or put
    // the last one outside the image, so the test stops here.
    ASSERT_EQ(header->height(), 20);
    const QImage image = header->grab().toImage();
    const int x = header->sectionViewportPosition(1) + 3;
    const struct {
        int line;
        QColor colour;
    } lines[] = {{0, QColor(246, 247, 251)},  {1, QColor(209, 218, 233)},  {2, QColor(191, 208, 227)},
                 {16, QColor(221, 230, 240)}, {17, QColor(239, 244, 250)}, {18, QColor(205, 217, 231)},
                 {19, QColor(152, 176, 200)}};
    for (const auto& l : lines) EXPECT_EQ(image.pixelColor(x, l.line), l.colour) << l.line;
}

TEST_F(WaitingDetailDialog, EachCommandSendsItsBody) {
    // Each row gives a handler, the dialog's input and the expected body after the login. Entering
    // sends a table field in seat mode alone, and there a seat of two blanks is sent as it stands;
    // just a seat of no characters is refused. Payment is an index into the choice: 0 is 현금, 1 is
    // 카드.
    const struct {
        const char* name;
        void (frm웨이팅_수정::*click)();
        bool seatMode;
        const char* seat;
        int payment;
        const char* reason;
        const char* body;
        const char* state;
    } cases[] = {
        {"안내", &frm웨이팅_수정::cmd안내_Click, false, "", 0, "", "&msgt=안내&zzimnum=57", "안내"},
        {"호출", &frm웨이팅_수정::Command9_Click, false, "", 0, "", "&msgt=호출&zzimnum=57", "호출"},
        {"입장", &frm웨이팅_수정::cmd입장완료_Click, false, "", 0, "", "&msgt=완료&zzimnum=57", "완료"},
        {"좌석", &frm웨이팅_수정::cmd입장완료_Click, true, "A-1", 0, "", "&msgt=완료&table=A-1&zzimnum=57", "완료"},
        {"공백", &frm웨이팅_수정::cmd입장완료_Click, true, "  ", 0, "", "&msgt=완료&table=  &zzimnum=57", "완료"},
        {"현금", &frm웨이팅_수정::cmd계산완료_Click, true, "", 0, "", "&msgt=완료2&paytype=현금&zzimnum=57", "완료2"},
        {"카드", &frm웨이팅_수정::cmd계산완료_Click, true, "", 1, "", "&msgt=완료2&paytype=카드&zzimnum=57", "완료2"},
        {"취소", &frm웨이팅_수정::cmd취소_Click, false, "", 0, "재료 소진", "&msgt=취소&reason=재료 소진&zzimnum=57", "취소"},
        {"노쇼", &frm웨이팅_수정::cmd노쇼_Click, false, "", 0, "연락 두절", "&msgt=noshow&reason=연락 두절&zzimnum=57", "noshow"},
    };
    for (const auto& c : cases) {
        // The previous row moved the entry on, and the server refuses some changes from a later
        // state, such as cancelling a seated entry.
        change(57, [](WaitingFakeEntry& e) { e.state = "접수"; });
        // Written before open(), because the dialog takes its seat mode from the setting when it
        // opens.
        setting("WaittingTableYN", c.seatMode ? "Y" : "N");
        open();
        dialog->txt좌석->setText(QString::fromUtf8(c.seat));
        if (c.payment) dialog->cob계산방법->setCurrentIndex(c.payment);
        dialog->Text3->setText(QString::fromUtf8(c.reason));
        // Dropped after opening, so that what is recorded belongs to the press alone.
        boxes.box.reset();
        const int before = loads();
        CallHandler(dialog, c.click);
        // Exact equality also proves that no table or reason slips into commands that do not use
        // it.
        EXPECT_EQ(changeBody(), kEntryLogin + QString::fromUtf8(c.body)) << c.name;
        EXPECT_EQ(stateOf(57), c.state) << c.name;
        // Close-on-change off: said, reloaded, the dialog stays with an empty seat box.
        ASSERT_FALSE(boxes.box.shown.isEmpty()) << c.name;
        EXPECT_EQ(boxes.box.shown.back().text, kEntryDone) << c.name;
        EXPECT_EQ(loads(), before + 2) << c.name;  // the press's check and the reload
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->txt좌석->text(), QString()) << c.name;
    }
    // Guide and call send at once; the others ask first.
    const QString trace = winHttpLog();
    // The log writes the request as an address with the password replaced by ***, although the
    // body compared above carries the real one. The check for the plain password covers the whole
    // log, not just this line.
    EXPECT_TRUE(trace.contains(QStringLiteral("cmd계산완료() ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/waitstatechange.php?ID=sample&PassWord=***&msgt=호출&zzimnum=57")));
    EXPECT_TRUE(trace.contains(QStringLiteral("cmd노쇼_Click() ... ResponseStr:\r\n성공")));
    EXPECT_FALSE(trace.contains(QStringLiteral("PassWord=sample")));
    // Cancel and no-show share one remembered reason. The no-show row runs last, so its text has
    // replaced 재료 소진.
    EXPECT_EQ(UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Waiting")),
              QStringLiteral("연락 두절"));
    // The reason comes back at the next opening.
    dialog->Text3->clear();
    open();
    EXPECT_EQ(dialog->Text3->text(), QStringLiteral("연락 두절"));
}

TEST_F(WaitingDetailDialog, SeatModeOnlyForAnExactY) {
    // The row without a key has to come first, since a written value stays in the settings for the
    // rest of the test. The "Y" row comes last and leaves seat mode on for the steps after the
    // loop.
    const struct {
        const char* value;  // nullptr: no key
        bool seatMode;
    } cases[] = {{nullptr, false}, {"N", false}, {"y", false}, {"Y", true}};
    for (const auto& c : cases) {
        if (c.value) setting("WaittingTableYN", c.value);
        open();
        // The seat box, the payment button and the payment choice belong together and must appear
        // or vanish as one.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->fra좌석, dialog->cmd계산완료, dialog->cob계산방법})
            EXPECT_EQ(w->isVisible(), c.seatMode) << (c.value ? c.value : "(none)");
    }
    // An empty seat is refused before anything is asked or sent.
    boxes.box.reset();
    dialog->cmd입장완료_Click();
    // A single text in the list shows that the refusal came before the question.
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("좌석을 입력하세요.")});
    EXPECT_EQ(changes(), 0);
    // No sends nothing.
    dialog->txt좌석->setText(QStringLiteral("A-1"));
    // One answer is queued per press, as both commands ask for themselves. The seat typed in must
    // survive both refusals.
    boxes.box.answers << MsgResult::No;
    dialog->cmd입장완료_Click();
    boxes.box.answers << MsgResult::No;
    dialog->cmd계산완료_Click();
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(dialog->txt좌석->text(), QStringLiteral("A-1"));
    // Each opening starts from cash.
    dialog->cob계산방법->setCurrentIndex(1);
    open();
    EXPECT_EQ(dialog->cob계산방법->currentText(), QStringLiteral("현금"));
}

TEST_F(WaitingDetailDialog, CloseOnChangeSwitchIsReadWrittenBackAndShared) {
    // A value that is not a number counts as switched on. Opening also stores what was understood,
    // so "abc" becomes "1" in the file.
    setting("AutoCancelWait", "abc");
    open();
    EXPECT_TRUE(dialog->chk상태변경시_창닫기->isChecked());
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString()), QStringLiteral("1"));
    // On: a success closes without a word and without a reload.
    const int before = loads();
    boxes.box.reset();
    dialog->Command9_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(loads(), before + 1);  // the press's check only
    EXPECT_EQ(stateOf(57), "호출");

    open();
    // The click stores the new value at once, without waiting for the dialog to close.
    dialog->chk상태변경시_창닫기->click();
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString()), QStringLiteral("0"));
    // The reservation dialog reads the same key by the same rule.
    EXPECT_EQ(OpenCloseSwitch(IntSetting("Set", "AutoCancelWait", 0), CloseSwitchRule::WrittenBack), 0);
    // A stored 0 stays off at the next opening; it is not treated like the unreadable value above.
    open();
    EXPECT_FALSE(dialog->chk상태변경시_창닫기->isChecked());
}

TEST_F(WaitingDetailDialog, AFailureIsShownAndKeepsTheDialog) {
    // Switched on so that the dialog would close after a success: still being visible can then
    // come from the failure alone.
    setting("AutoCancelWait", "1");
    // A refusal says it failed; an empty reply and status 500 may come from a change the server
    // made: unknown (the text names the command), and the entry is loaded again.
    const QString unknown = QStringLiteral("웨이팅 취소 결과를 확인하지 못했습니다. 주문 내용을 다시 불러옵니다.");
    // A forced row replaces the server's own judgement. The last one replies 성공 with status 500,
    // and the status outweighs the word, so the result still counts as unknown.
    const struct {
        const char* name;
        bool forced;
        const char* reply;
        int status;
        bool unknown;
    } cases[] = {{"refused", false, "", 200, false}, {"empty", true, "", 200, true}, {"500", true, "성공", 500, true}};
    for (const auto& c : cases) {
        // Cancelling a seated entry is refused by the server.
        change(57, [](WaitingFakeEntry& e) { e.state = "완료"; });
        server.withStore([&](FakeStore& s) {
            WaitingFakeState& w = WaitingFake(s);
            w.changeReplyForced = c.forced;
            w.changeReply = c.reply;
            w.changeStatus = c.status;
        });
        open();
        // The row's name serves as the reason. It keeps the picker offer away, since that comes
        // with an empty reason, and lets the last check tell which row was remembered.
        dialog->Text3->setText(QString::fromUtf8(c.name));
        const int before = loads();
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        dialog->cmd취소_Click();
        // The question is recorded as well, so the outcome is the last box.
        EXPECT_EQ(boxes.box.shown.back().text, c.unknown ? unknown : kEntryFailed) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        // A refusal gives before + 1, the check alone; an unknown result gives before + 2, as the
        // entry is loaded again.
        EXPECT_EQ(loads(), before + 1 + (c.unknown ? 1 : 0)) << c.name;  // the press's check
        EXPECT_EQ(stateOf(57), "완료") << c.name;
        // The reason is remembered whatever the reply.
        EXPECT_EQ(UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Waiting")),
                  QString::fromUtf8(c.name));
    }
}

TEST_F(WaitingDetailDialog, AnEmptyReasonOffersThePickerFirst) {
    open();
    // No: the picker does not open and nothing is sent.
    bool pickerSeen = false;
    // This answers the offer to pick a reason, which comes up because none was typed.
    boxes.box.answers << MsgResult::No;
    dialog->cmd취소_Click();
    EXPECT_EQ(changes(), 0);
    // Yes: the picker, closed without a choice, then the empty reason is sent and remembered.
    SaveUserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Waiting"), QStringLiteral("예전"));
    // Has to be armed before the press: the picker is modal, and the press does not return until
    // something closes it.
    WhenReady([] { return dynamic_cast<frmCommentLoading*>(QApplication::activeModalWidget()) != nullptr; },
              [&] {
                  pickerSeen = true;
                  QApplication::activeModalWidget()->close();
              });
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd취소_Click();
    EXPECT_TRUE(pickerSeen);
    // An empty reason is still sent as a field with nothing after the equals sign.
    EXPECT_EQ(changeBody(), kEntryLogin + QStringLiteral("&msgt=취소&reason=&zzimnum=57"));
    EXPECT_EQ(UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Waiting")), QString());
}

TEST_F(WaitingDetailDialog, ADoubleClickSendsOnce) {
    open();
    bool blocked = false;
    // The callback runs while the first change is on its way, so the second click falls inside the
    // first press. The request scope must block it, or two changes would be counted.
    DuringRequest(server, kEntryChange, [&] {
        blocked = UserRequestScope::isBlocked(dialog);
        QTest::mouseClick(dialog->cmd안내, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->cmd안내, Qt::LeftButton);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(stateOf(57), "안내");
}

TEST_F(WaitingDetailDialog, TheEditDialogIsFollowedByAReload) {
    open();
    // An edit dialog closed at once: the entry is still reloaded (after the press's own load).
    SetWaitingEditOpenerForTest([](const WaitingEditOpening&) {});
    int before = loads();
    dialog->cmd수정_Click();
    // One load checks the entry before the dialog opens, the other follows its closing, whether or
    // not anything was edited.
    EXPECT_EQ(loads(), before + 2);

    WaitingEditOpening seen;
    // This opener acts as a user who saves a new phone number. It runs after the press's first
    // load, so the number can reach Label11 through the second load alone. The shadow must lie
    // over the window while the opener runs and be gone afterwards.
    SetWaitingEditOpenerForTest([&](const WaitingEditOpening& o) {
        // Copied, because the values are compared after the opener has returned.
        seen = o;
        EXPECT_TRUE(dialog->picShadow->isVisible());
        change(57, [](WaitingFakeEntry& e) { e.fields["phone"] = "010-9999-0057"; });
    });
    before = loads();
    QTest::mouseClick(dialog->cmd수정, Qt::LeftButton);
    EXPECT_EQ(seen.over, dialog);
    EXPECT_EQ(seen.entry, 57);
    EXPECT_EQ(seen.name, QStringLiteral("손님501"));
    EXPECT_EQ(loads(), before + 2);
    EXPECT_EQ(dialog->Label11->text(), QStringLiteral("010-9999-0057"));
    EXPECT_FALSE(dialog->picShadow->isVisible());
}

// An entry seated, paid or cancelled on another device since the window showed it opens no edit
// dialog, whose save would stand held without a word: the press says where the entry stands and
// the window shows it. An entry still where the window showed it opens the dialog.
TEST_F(WaitingDetailDialog, TheEditOpensOnlyOnAnEntryStandingWhereTheWindowShowedIt) {
    int openings = 0;
    SetWaitingEditOpenerForTest([&](const WaitingEditOpening&) { ++openings; });
    // The server's words and the shown ones differ for two of the moves: 완료 reads 입장완료 and 완료2
    // reads 계산완료. The message must use the shown word.
    const struct {
        const char* now;    // the server's state word
        const char* shown;  // as the window and its message name it
    } moves[] = {{"취소", "취소"}, {"완료", "입장완료"}, {"완료2", "계산완료"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.now);
        // The window opens on 접수 and the server moves on afterwards, so the dialog still offers an
        // edit that is out of date.
        change(57, [](WaitingFakeEntry& e) { e.state = "접수"; });
        open();
        ASSERT_TRUE(dialog->cmd수정->isEnabled());
        change(57, [&](WaitingFakeEntry& e) { e.state = m.now; });
        boxes.box.reset();
        QTest::mouseClick(dialog->cmd수정, Qt::LeftButton);
        EXPECT_EQ(openings, 0);
        ASSERT_EQ(boxes.box.texts().size(), 1);
        // Compared by its beginning, which leaves room for further text after the entry and its
        // state.
        EXPECT_TRUE(boxes.box.texts()[0].startsWith(OwnOrderMovedOnText(WaitingBoardKind(), 57, QString::fromUtf8(m.shown))))
            << boxes.box.texts()[0].toStdString();
        EXPECT_FALSE(dialog->cmd수정->isEnabled());
        EXPECT_FALSE(dialog->picShadow->isVisible());
    }
    // The counterpart: nothing moved, so the same click opens the edit dialog once and says
    // nothing.
    change(57, [](WaitingFakeEntry& e) { e.state = "접수"; });
    open();
    boxes.box.reset();
    QTest::mouseClick(dialog->cmd수정, Qt::LeftButton);
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(boxes.box.texts().isEmpty());
}

// The board opens the entry on a double-click; the call goes out and, once the dialog is
// closed, the board shows the entry's new state.
TEST_F(WaitingDetailDialog, FromTheBoardCallAndCloseReloadsTheBoard) {
    g_Shell.g_TopButton[2] = QStringLiteral("웨이팅");
    // The switch belongs to the class and not to this board, and TearDown does not clear it, so
    // the test sets it back to nullptr at its end.
    BoardForm::SetRefreshSwitch([] { return true; });
    frm웨이팅* board = Form<frm웨이팅>();
    board->resize(1022, 654);
    board->show();
    board->cob상태->setCurrentIndex(0);
    board->forceLoad(0);
    const int row = board->SPR->findRow(WaitingCol::Num, QStringLiteral("57"));
    // Without a row for the entry there would be nothing to double-click, so the test ends here.
    ASSERT_GT(row, 0);
    const int lists = server.requestCount("/vbPHP/waittingorderload.php");
    bool called = false;
    // Armed before the double-click, which returns after the modal dialog has closed. The
    // condition waits for the name and for an unblocked window, because a click during the first
    // load would be swallowed.
    WhenReady(
        [] {
            auto* d = dynamic_cast<frm웨이팅_수정*>(QApplication::activeModalWidget());
            return d && d->Label9->text() == QStringLiteral("손님501") && !UserRequestScope::isBlocked(d);
        },
        [&] {
            auto* d = static_cast<frm웨이팅_수정*>(QApplication::activeModalWidget());
            QTest::mouseClick(d->Command9, Qt::LeftButton);
            // With close-on-change off the dialog stays open after the call and has reloaded by
            // now, so its label already shows the new state.
            called = d->Label17->text() == QStringLiteral("호출");
            ShootWindow(d, QStringLiteral("waiting_detail_called"));
            // Closes the dialog through its own close label, which lets the double-click below
            // return.
            d->lblTerminate->clicked();
        });
    DoubleClickGridCell(board->SPR, WaitingCol::State, row);
    EXPECT_TRUE(called);
    EXPECT_EQ(stateOf(57), "호출");
    EXPECT_GT(server.requestCount("/vbPHP/waittingorderload.php"), lists);
    // The row is looked up again, as the reloaded list need not keep the entry where it was.
    EXPECT_EQ(board->SPR->text(WaitingCol::State, board->SPR->findRow(WaitingCol::Num, QStringLiteral("57"))),
              QStringLiteral("호출"));
    ShootWindow(board, QStringLiteral("waiting_board_after_call"));
    BoardForm::SetRefreshSwitch(nullptr);
}

}  // namespace frm_waiting_detail_test
