/*
 * Drives the phrase picker and the phrase editor with simulated clicks and keys, and checks the
 * requests a fake server recorded, the message boxes shown and the state of the windows. The
 * picker loads its list when constructed and hands a choice back through chosen(). Its first
 * button opens the editor, which loads the list again, changes only its own copy, and sends the
 * whole list when it closes; the picker then reloads. Message boxes are answered from a script, so
 * a test sets the answers before the click that raises the question.
 */
#include "../catalogue/qstring_printer.h"
#include "common/server_request.h"
#include "common/ui/click_label.h"
#include "fake_server/endpoints_phrases.h"
#include "fake_server/fake_server.h"
#include "pickers/ui/comment_editor.h"
#include "pickers/ui/comment_picker.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/fake_server_folder.h"
#include "support/request_waits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace comment_dialogs_test {

QString u(const char* s) { return QString::fromUtf8(s); }

QStringList rows(const QListWidget* list) {
    QStringList r;
    for (int i = 0; i < list->count(); ++i) r.append(list->item(i)->text());
    return r;
}

// The click point comes from the row's laid-out rectangle, so the dialog is shown before this is
// called. The events go to the viewport, because that is the part of an item view that receives
// the mouse.
void doubleClickRow(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // The view acts on a double click only on the item that the press before it hit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Gives the tests a store in which the kind 포장 holds the phrases a and x; lists of other kinds
// come from the fake store unless a test sets them.
class CommentDialogs : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        setList("포장", "<text>a</text><text>x</text>");
    }
    void TearDown() override {
        // Checked after every test, so a request that the fake server objects to fails the test
        // even when the windows behave as expected.
        EXPECT_TRUE(server.violations().empty());
        FakeServerFolder::TearDown();
    }
    void setList(const char* kind, const char* list) {
        server.withStore([&](FakeStore& s) { FakePhrases::of(s).lists[kind] = list; });
    }
    // Runs a change or a read on the fake phrase store inside withStore, the same access that
    // setList uses.
    void phrases(const std::function<void(FakePhrases&)>& fn) {
        server.withStore([&](FakeStore& s) { fn(FakePhrases::of(s)); });
    }
    // Returns the bodies as received, in the order of the requests, with percent escapes left
    // undecoded so that tests can check them.
    std::vector<std::string> bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r.rawBody);
        return out;
    }
    QString traces() const { return readAll(QFileInfo(LogFilePath(u("_WinHttp"))).fileName()); }

    ScopedMessageBox boxes;
};

TEST_F(CommentDialogs, PickerListsTheKindsPhrasesWithTheFirstSelected) {
    // Text outside the tags is dropped, but an empty pair of tags is still a phrase and takes a
    // row.
    setList("배달", "앞<text>빠름</text>사이<text></text><text>늦음</text>뒤");
    frmCommentLoading picker(u("배달"), u("상용구 (수락/거절)"), nullptr);
    EXPECT_EQ(rows(picker.L1), (QStringList{u("빠름"), u(""), u("늦음")}));
    EXPECT_EQ(picker.L1->currentRow(), 0);
    EXPECT_EQ(picker.lblTitle->text(), u("상용구 선택"));
    EXPECT_EQ(picker.size(), QSize(670, 710));
    EXPECT_EQ(bodies("/program/commentloading.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&selectText=배달"});
    // The trace writes the request as one address with the password masked, although the body
    // above carries it in full.
    const QString log = traces();
    EXPECT_TRUE(log.contains(u("Load_상용구() ... ") + server.baseUrl() +
                             u("/program/commentloading.php?ID=sample&PassWord=***&selectText=배달")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(u("Load_상용구() ... ResponseStr:")));
}

// The target follows from the window title and not from the kind alone: the first two cases share
// the kind 포장, yet 포장 leads to AnswerAndCancel and 포장긴급 to Urgent.
TEST_F(CommentDialogs, ChooseHandsBackThePhraseAndItsBox) {
    struct Case {
        const char* kind;
        const char* title;
        PhraseTarget target;
    } cases[] = {
        {"포장", "상용구 (포장)", PhraseTarget::AnswerAndCancel},
        {"포장", "상용구 (포장긴급)", PhraseTarget::Urgent},
        {"예약", "상용구 (예약취소)", PhraseTarget::Cancel},
        {"웨이팅", "상용구 (웨이팅)", PhraseTarget::Cancel},
    };
    // The second phrase holds an ampersand and a line break, which must come back unchanged from
    // loading, listing and choosing.
    setList("예약", "<text>r1</text><text>r2 & 줄\r\n바꿈</text>");
    setList("웨이팅", "<text>w1</text>");
    for (const Case& c : cases) {
        frmCommentLoading picker(u(c.kind), u(c.title), nullptr);
        picker.show();
        picker.L1->setCurrentRow(picker.L1->count() - 1);
        // Read before the click and from the list itself, so the check compares what the user saw
        // with what was handed back.
        const QString expected = picker.L1->currentItem()->text();
        QTest::mouseClick(picker.CMD[1], Qt::LeftButton);
        ASSERT_TRUE(picker.chosen().has_value()) << c.title;
        EXPECT_EQ(picker.chosen()->phrase, expected);
        EXPECT_EQ(picker.chosen()->target, c.target);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
    }
    // Choosing with the button asks nothing; the question belongs to the double click.
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(CommentDialogs, DoubleClickAsksAndNoKeepsThePickerOpen) {
    frmCommentLoading picker(u("포장"), u("상용구 (포장)"), nullptr);
    picker.show();
    // The answer must be in place before the double click, because the box is raised and answered
    // while the click is being handled.
    boxes.box.answers = {MsgResult::No};
    doubleClickRow(picker.L1, 1);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("상용구를 입력하시겠습니까?")});
    EXPECT_EQ(boxes.box.shown.value(0).buttons, MsgButtons::YesNo);
    EXPECT_FALSE(picker.chosen().has_value());
    EXPECT_TRUE(picker.isVisible());

    // After a No the same row can be double-clicked again and asks afresh. Row 1 is x in the
    // fixture's list.
    boxes.box.answers = {MsgResult::Yes};
    doubleClickRow(picker.L1, 1);
    ASSERT_TRUE(picker.chosen().has_value());
    EXPECT_EQ(picker.chosen()->phrase, u("x"));
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(CommentDialogs, CloseAreaAndSettingsWindowsAndEmptyListsHandBackNothing) {
    {
        frmCommentLoading picker(u("포장"), u("상용구 (포장)"), nullptr);
        picker.show();
        QTest::mouseClick(picker.lblTerminate, Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_FALSE(picker.chosen().has_value());
    }
    {
        // Opened from the settings window there is no box to fill, so the choose button just
        // closes the picker and chosen() stays empty.
        frmCommentLoading picker(u("포장"), u("상용구 (수락/거절)"), nullptr, PhraseOpener::SettingsWindow);
        picker.show();
        QTest::mouseClick(picker.CMD[1], Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_FALSE(picker.chosen().has_value());
    }
    // A failed load leaves the list empty; choosing then does nothing and the picker stays.
    phrases([](FakePhrases& p) { p.failLoads = true; });
    {
        frmCommentLoading picker(u("포장"), u("상용구 (포장)"), nullptr);
        picker.show();
        EXPECT_EQ(picker.L1->count(), 0);
        QTest::mouseClick(picker.CMD[1], Qt::LeftButton);
        EXPECT_TRUE(picker.isVisible());
        EXPECT_FALSE(picker.chosen().has_value());
    }
    // An unknown kind has no box: the picker stays open.
    phrases([](FakePhrases& p) { p.failLoads = false; p.lists["기타"] = "<text>k</text>"; });
    frmCommentLoading picker(u("기타"), u("상용구"), nullptr);
    picker.show();
    QTest::mouseClick(picker.CMD[1], Qt::LeftButton);
    EXPECT_TRUE(picker.isVisible());
    // Neither the failed load nor the unknown kind puts up a message; the list or the open window
    // is the only sign.
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// PickPhrase blocks until the window closes, so the choice has to come from a timer that fires
// inside its event loop.
TEST_F(CommentDialogs, PickPhraseOpensModallyAndReturnsTheChoice) {
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* picker = dynamic_cast<frmCommentLoading*>(QApplication::activeModalWidget());
        // The timer may fire before the picker is on screen, or while no modal window of this type
        // exists; it then waits for the next tick.
        if (!picker || !picker->isVisible()) return;
        // Stopped before the click, so that a later tick cannot choose a second time.
        chooser.stop();
        picker->L1->setCurrentRow(1);
        QTest::mouseClick(picker->CMD[1], Qt::LeftButton);
    });
    chooser.start(5);
    const std::optional<PhraseChoice> choice = PickPhrase(nullptr, u("배달"), u("상용구 (취소)"));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->phrase, u("재료 소진으로 주문을 받을 수 없습니다."));
    EXPECT_EQ(choice->target, PhraseTarget::Cancel);
}

// Runs `work` on the editor once the picker's "상용구 관리" has it on screen.
void whenEditorShows(QTimer& timer, QWidget* owner, const std::function<void(frmComment*)>& work) {
    // The function has returned by the time the timer fires, so owner and work are captured by
    // value. The timer is captured by reference and must outlive the wait, as the caller's local
    // does.
    QObject::connect(&timer, &QTimer::timeout, [&timer, owner, work] {
        auto* editor = owner->findChild<frmComment*>();
        // The editor can already be a child of the picker before it is shown, so being found is
        // not enough.
        if (!editor || !editor->isVisible()) return;
        // Stopping first keeps a tick that arrives during the work from starting it again.
        timer.stop();
        work(editor);
    });
    timer.start(5);
}

// Follows one list through every kind of edit: a, x becomes a, x, b&c+d, then x turns into zz, zz
// is deleted, and the remaining two are swapped and swapped back. What is sent at the end is the
// final state, not the steps.
TEST_F(CommentDialogs, EditorWorkIsSavedWholeOnCloseAndThePickerReloads) {
    frmCommentLoading picker(u("포장"), u("상용구 (포장)"), nullptr);
    picker.show();
    // Row 1 is selected on purpose: the row 0 expected at the end then shows that the reload
    // selected the first row again.
    picker.L1->setCurrentRow(1);
    QTimer timer;
    // Set up before the click on the picker's button, since that click returns only after the
    // editor has closed.
    whenEditorShows(timer, &picker, [&](frmComment* ed) {
        EXPECT_EQ(ed->lblTitle->text(), u("상용구 관리"));
        EXPECT_EQ(ed->windowTitle(), u("상용구 관리 (포장)"));
        EXPECT_EQ(rows(ed->L1), (QStringList{u("a"), u("x")}));
        // Unlike the picker, the editor starts with no row selected, and the frame for changing a
        // phrase stays disabled until one is.
        EXPECT_TRUE(ed->L1->selectedItems().isEmpty());
        EXPECT_FALSE(ed->Frame1->isEnabled());

        // Add: always at the end, the boxes emptied.
        QTest::keyClicks(ed->Text1, u("b&c+d"));
        QTest::mouseClick(ed->CMD[2], Qt::LeftButton);
        EXPECT_EQ(rows(ed->L1), (QStringList{u("a"), u("x"), u("b&c+d")}));
        EXPECT_TRUE(ed->Text1->toPlainText().isEmpty());

        // Change the selected phrase.
        clickRow(ed->L1, 1);
        EXPECT_TRUE(ed->Frame1->isEnabled());
        EXPECT_EQ(ed->Label2->text(), u("x"));
        EXPECT_EQ(ed->Text2->text(), u("x"));
        // Selecting a row fills the edit box with the phrase, so it is cleared before typing;
        // otherwise the keys would be added to the old text.
        ed->Text2->clear();
        QTest::keyClicks(ed->Text2, u("zz"));
        QTest::mouseClick(ed->CMD[3], Qt::LeftButton);
        EXPECT_EQ(rows(ed->L1), (QStringList{u("a"), u("zz"), u("b&c+d")}));
        EXPECT_TRUE(ed->Label2->text().isEmpty());

        // Delete, answered No and then Yes.
        boxes.box.answers = {MsgResult::No};
        // The double click also selects the row, so after a No the phrase stays loaded in the
        // label and the edit box.
        doubleClickRow(ed->L1, 1);
        EXPECT_EQ(rows(ed->L1).size(), 3);
        EXPECT_EQ(ed->Label2->text(), u("zz"));
        EXPECT_EQ(ed->Text2->text(), u("zz"));
        boxes.box.answers = {MsgResult::Yes};
        doubleClickRow(ed->L1, 1);
        EXPECT_EQ(rows(ed->L1), (QStringList{u("a"), u("b&c+d")}));
        // A deletion leaves no row selected, which empties the edit box and disables the frame
        // again. Moving a phrase therefore needs a new click first.
        EXPECT_TRUE(ed->L1->selectedItems().isEmpty());
        EXPECT_FALSE(ed->Frame1->isEnabled());
        EXPECT_TRUE(ed->Text2->text().isEmpty());
        EXPECT_EQ(boxes.box.texts(), (QStringList{u("상용구를 삭제하시겠습니까?"), u("상용구를 삭제하시겠습니까?")}));

        // Move: up and down again, the label following the moved phrase.
        clickRow(ed->L1, 1);
        QTest::mouseClick(ed->CMD[0], Qt::LeftButton);
        EXPECT_EQ(rows(ed->L1), (QStringList{u("b&c+d"), u("a")}));
        EXPECT_EQ(ed->L1->currentRow(), 0);
        EXPECT_EQ(ed->Label2->text(), u("b&c+d"));
        QTest::mouseClick(ed->CMD[1], Qt::LeftButton);
        EXPECT_EQ(rows(ed->L1), (QStringList{u("a"), u("b&c+d")}));
        EXPECT_EQ(ed->L1->currentRow(), 1);

        // Five kinds of edit have been made by now and nothing has been sent; closing is what
        // saves.
        EXPECT_TRUE(bodies("/program/commentsave.php").empty());
        QTest::mouseClick(ed->lblTerminate, Qt::LeftButton);
    });
    QTest::mouseClick(picker.CMD[0], Qt::LeftButton);

    // Characters that would break the form body are escaped inside a phrase, & as %26 and + as
    // %2B, while the tags around the phrases are sent as they are.
    EXPECT_EQ(bodies("/program/commentsave.php"),
              std::vector<std::string>{
                  "ID=sample&PassWord=sample&selectText=포장&commentText=<text>a</text><text>b%26c%2Bd</text>"});
    // Three loads: the picker when it was made, the editor when it opened, and the picker again
    // after the editor closed.
    EXPECT_EQ(bodies("/program/commentloading.php").size(), 3u);
    EXPECT_EQ(rows(picker.L1), (QStringList{u("a"), u("b&c+d")}));
    EXPECT_EQ(picker.L1->currentRow(), 0);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(traces().contains(u("Save_상용구() ... ")));
    // Only the two delete questions were shown, so a successful save is silent.
    EXPECT_EQ(boxes.box.shown.size(), 2);
}

// The three refusals differ: adding with an empty box, changing to an empty text, and a phrase
// that contains a tag. Phrases are stored between such tags, so one inside a phrase would split it
// on the next load.
TEST_F(CommentDialogs, EditorRefusesEmptyAndTaggedPhrases) {
    frmComment ed(u("포장"), u("상용구 관리 (포장)"), nullptr);
    ed.show();
    QTest::mouseClick(ed.CMD[2], Qt::LeftButton);
    clickRow(ed.L1, 0);
    ed.Text2->clear();
    QTest::mouseClick(ed.CMD[3], Qt::LeftButton);
    QTest::keyClicks(ed.Text1, u("a<text>b"));
    QTest::mouseClick(ed.CMD[2], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("빈 상용구는 추가가 불가능합니다!"), u("빈 상용구는 수정이 불가능합니다!"),
                                              u("문구에 <text> 또는 </text>는 쓸 수 없습니다.")}));
    EXPECT_EQ(rows(ed.L1), (QStringList{u("a"), u("x")}));
    // A phrase of blanks only is a phrase.
    ed.Text1->setPlainText(u("  "));
    QTest::mouseClick(ed.CMD[2], Qt::LeftButton);
    EXPECT_EQ(rows(ed.L1), (QStringList{u("a"), u("x"), u("  ")}));
    ed.close();
    EXPECT_EQ(bodies("/program/commentsave.php"),
              std::vector<std::string>{
                  "ID=sample&PassWord=sample&selectText=포장&commentText=<text>a</text><text>x</text><text>  </text>"});
}

// Saving replaces the stored list as a whole. An editor that did not get the full list must
// therefore not save, or closing it would wipe phrases it could not show.
TEST_F(CommentDialogs, EditorNeverSavesAfterAFailedOrCutLoad) {
    phrases([](FakePhrases& p) { p.failLoads = true; });
    {
        frmComment ed(u("포장"), u("상용구 관리 (포장)"), nullptr);
        ed.show();
        EXPECT_EQ(ed.L1->count(), 0);
        ed.close();
    }
    // Closing without any edit loses nothing, so the user is told nothing.
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // The first pass still runs with the loads failing as set above; the second lets them succeed
    // but cuts the reply.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut inside its last phrase" : "failed");
        if (cut) {
            phrases([](FakePhrases& p) { p.failLoads = false; });
            server.cutReplies("/program/commentloading.php", -1);
        }
        boxes.box.reset();
        {
            frmComment ed(u("포장"), u("상용구 관리 (포장)"), nullptr);
            ed.show();
            // A cut reply still fills two rows, so the number of rows does not tell a whole load
            // from a broken one.
            EXPECT_EQ(ed.L1->count(), cut ? 2 : 0);
            // The edit is what makes the difference to the block above: there is now work that
            // cannot be kept, and the editor says so on closing.
            ed.Text1->setPlainText(u("new"));
            QTest::mouseClick(ed.CMD[2], Qt::LeftButton);
            QTest::keyClick(&ed, Qt::Key_Escape);
            EXPECT_FALSE(ed.isVisible());
        }
        EXPECT_EQ(server.requestCount("/program/commentsave.php"), 0);
        EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
        // The store is read directly, to show that the list is intact and not merely that no save
        // request arrived.
        std::string kept;
        phrases([&](FakePhrases& p) { kept = p.lists["포장"]; });
        EXPECT_EQ(kept, "<text>a</text><text>x</text>");
    }
}

TEST_F(CommentDialogs, EditorSavesUnchangedListsAndReportsAFailedSave) {
    {
        // The store's list for 웨이팅 has one phrase, so deleting row 0 empties it. After a good load
        // an empty list is a real result and is saved as such.
        frmComment ed(u("웨이팅"), u("상용구 관리 (웨이팅)"), nullptr);
        ed.show();
        boxes.box.answers = {MsgResult::Yes};
        doubleClickRow(ed.L1, 0);
        ed.close();
        ed.close();  // a second close sends nothing more
    }
    EXPECT_EQ(bodies("/program/commentsave.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&selectText=웨이팅&commentText="});
    phrases([](FakePhrases& p) { p.failSaves = true; });
    boxes.box.reset();
    {
        frmComment ed(u("포장"), u("상용구 관리 (포장)"), nullptr);
        // Nothing is edited here, yet closing sends the list, which brings the count of save
        // requests to two.
        ed.show();
        ed.close();
    }
    // An error page in place of the answer: the list may have been stored, and the picker's
    // reload shows it.
    EXPECT_EQ(server.requestCount("/program/commentsave.php"), 2);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장 결과를 확인하지 못했습니다. 상용구를 다시 불러옵니다.")});
}

TEST_F(CommentDialogs, BodyDragMovesTheWindowAndBothStandCentredOverTheirOpener) {
    QWidget opener;
    opener.setGeometry(100, 50, 1022, 900);
    opener.show();
    frmCommentLoading picker(u("포장"), u("상용구 (포장)"), &opener);
    picker.show();
    const QPoint start = picker.pos();
    EXPECT_EQ(picker.frameGeometry().center(), opener.frameGeometry().center());
    const QPoint at(400, 30);
    // The events are built by hand and sent straight to the dialog, at a point on its body; the
    // global position is given because the window itself moves under the pointer.
    QMouseEvent press(QEvent::MouseButtonPress, at, picker.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&picker, &press);
    const QPoint to = at + QPoint(40, 25);
    // A move names no button as its cause and reports the held left button in the other argument,
    // which is how a drag is told from plain hovering.
    QMouseEvent move(QEvent::MouseMove, to, picker.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&picker, &move);
    // The window has already moved, so the same local point now maps 40 and 25 pixels further on
    // the screen. The release must not shift the window again, which the position check below
    // would reveal.
    QMouseEvent release(QEvent::MouseButtonRelease, to, picker.mapToGlobal(to), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&picker, &release);
    EXPECT_EQ(picker.pos(), start + QPoint(40, 25));

    // Centred over the picker where it stands after the drag, not where it first opened.
    frmComment editor(u("포장"), u("상용구 관리 (포장)"), &picker);
    EXPECT_EQ(editor.frameGeometry().center(), picker.frameGeometry().center());
}

// With KV_SCREENSHOT_DIR set (run under Xvfb), the two windows are saved as pictures there.
TEST_F(CommentDialogs, WindowsDrawTheirControls) {
    frmCommentLoading picker(u("배달"), u("상용구 (수락/거절)"), nullptr);
    picker.show();
    frmComment editor(u("배달"), u("상용구 관리 (배달)"), nullptr);
    editor.show();
    // Selecting a row enables the change frame and fills its boxes, so the picture shows the
    // editor in use.
    clickRow(editor.L1, 1);
    const QImage pickerShot = picker.grab().toImage();
    const QImage editorShot = editor.grab().toImage();
    // The grabbed picture is in device pixels, so the logical size is scaled by the ratio of the
    // screen.
    EXPECT_EQ(pickerShot.size(), QSize(670, 710) * picker.devicePixelRatio());
    EXPECT_EQ(pickerShot.pixelColor(5, 5), QColor(0xEE, 0xF0, 0xF4));
    EXPECT_EQ(editorShot.pixelColor(5, 5), QColor(0xEE, 0xF0, 0xF4));
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    // Without the variable the pictures are only checked in memory and no file is written.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(pickerShot.save(QDir(dir).filePath(u("frmCommentLoading.png"))));
        EXPECT_TRUE(editorShot.save(QDir(dir).filePath(u("frmComment.png"))));
    }
}

}  // namespace comment_dialogs_test
