/*
 * Drives the customer windows through their widgets and checks three things after each action:
 * what the window shows, which requests reached the fake server, and which message boxes came up.
 * The helpers open a window the way the tests need it, and openList also installs a runner that
 * plays the part of the user inside the answer dialog. Box answers are queued before the click
 * that asks for them. Server behaviour is changed through store() or the server's forced replies,
 * and request counts then tell a refused action from one that was sent.
 */
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "customer/ui/frm_customer_voice.h"
#include "customer/ui/frm_customer_voice_answer.h"
#include "customer/ui/frm_seller_code.h"
#include "customer/ui/window_controls.h"
#include "customer_fixture.h"
#include "support/grid_mouse.h"
#include "support/qr_decode.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace customer_windows_test {

class CustomerWindows : public CustomerFixture {
protected:
    // The windows are unloaded and pending events run first, while the fixture is still whole. The
    // base teardown then checks the server's violations, so requests made during unloading are
    // covered as well.
    void TearDown() override {
        UnloadForm<frm고객의소리>();
        UnloadForm<frm셀러코드>();
        QApplication::processEvents();
        CustomerFixture::TearDown();
    }
    // Opens the list as the main window does, answering the dialog with `drive`.
    frm고객의소리* openList(std::function<void(frm고객의소리_답변*)> drive = nullptr) {
        // The runner takes the place of a blocking dialog loop: it shows the dialog, lets `drive`
        // act on it, and rejects it if it is still open. Without that last step a dialog the test
        // left open would stay on screen. `drive` usually captures test locals by reference, so
        // those must outlive the clicks that open the dialog.
        SetCustomerDialogRunner([drive](QDialog* d) {
            auto* dialog = static_cast<frm고객의소리_답변*>(d);
            d->show();
            if (drive) drive(dialog);
            if (d->isVisible()) d->reject();
        });
        frm고객의소리* list = Form<frm고객의소리>();
        list->m_FirstActivated = true;
        list->show();
        return list;
    }
    frm셀러코드* openSeller() {
        frm셀러코드* w = Form<frm셀러코드>();
        // The flag has to be set before the activation, as it lets Form_Activate load the
        // settings. Opening costs one login request in all, which the save test relies on when it
        // counts two after a reload.
        w->m_FirstActivated = true;
        w->show();
        w->Form_Activate();
        return w;
    }
    // Grid rows count from 1, with row 0 as the header, and text() takes the column ahead of the
    // row. An empty grid gives an empty list.
    static QStringList column(Grid* g, int col) {
        QStringList texts;
        for (int r = 1; r <= g->maxRows(); ++r) texts << g->text(col, r);
        return texts;
    }
};

TEST_F(CustomerWindows, TheTwoWindowsAreRegisteredOnTheirTopButtons) {
    ASSERT_NE(WindowAt(10), nullptr);
    EXPECT_EQ(WindowAt(10)->name, "frm고객의소리");
    EXPECT_TRUE(WindowAt(10)->modal);
    ASSERT_NE(WindowAt(4), nullptr);
    EXPECT_EQ(WindowAt(4)->title, "[ 셀러코드 ]");
}

TEST_F(CustomerWindows, ListLoadsOnceSortedWithTheFirstRowSelected) {
    // The override makes the server report 1234 messages while it sends three, so the label must
    // come from the reported total and not from the number of rows.
    store([](CustomerFakeState& c, SellerCodeFake&) { c.totalOverride = "1234"; });
    frm고객의소리* list = openList();
    EXPECT_EQ(server.requestCount("/vbPHP/qnaloading.php"), 1);
    EXPECT_EQ(list->lblCount->text(), "총 : 1,234 개");
    EXPECT_EQ(column(list->SPR, 1), (QStringList{"5", "4", "3"}));
    EXPECT_EQ(column(list->SPR, 2), (QStringList{"미답변", "미답변", "답변"}));
    // The index comes from the Qt model, which counts from 0: this is row 1 in the grid's own
    // numbering.
    EXPECT_EQ(list->SPR->currentIndex().row(), 0);
    EXPECT_TRUE(list->SPR->isColumnHidden(0));
    ShootWindow(list, QStringLiteral("frm_customer_voice"));

    list->cob분류1->setCurrentIndex(1);  // "답변"
    QTest::mouseClick(list->CMD[0], Qt::LeftButton);
    EXPECT_EQ(column(list->SPR, 1), (QStringList{"3"}));
    EXPECT_EQ(last("/vbPHP/qnaloading.php").field("type1"), "답변");

    // A failed request empties the list and keeps the count.
    server.setForcedStatus(500);
    // The status is forced after two good loads, so there are rows to clear and a count to keep.
    list->Load_고객의소리();
    EXPECT_EQ(list->SPR->maxRows(), 0);
    EXPECT_EQ(list->lblCount->text(), "총 : 1,234 개");
}

TEST_F(CustomerWindows, AnswerDialogShowsTheMessageAndSavesTwoLines) {
    QString customer, phone, anony, content, title;
    int saves = 0;
    // The texts are copied out while the dialog is open and compared only after the click on the
    // list has returned.
    frm고객의소리* list = openList([&](frm고객의소리_답변* d) {
        customer = d->lbl고객정보->text();
        phone = d->lbl전화번호->text();
        anony = d->lbl익명여부->text();
        content = d->txt내용->toPlainText();
        title = d->lblTitle->text();
        ShootWindow(d, QStringLiteral("frm_customer_voice_answer"));
        d->txt답변->setFocus();
        d->txt답변->setPlainText(QStringLiteral("A&B"));
        d->txt답변->moveCursor(QTextCursor::End);
        // In this box Return types a line break, while in the message box above it moves the focus
        // on. The text becomes "A&B", a break and "둘째", which is sent as "A&B!줄바꿈!둘째".
        QTest::keyClick(d->txt답변, Qt::Key_Return);  // a new line in the answer
        d->txt답변->insertPlainText(QStringLiteral("둘째"));
        QTest::mouseClick(d->CMD, Qt::LeftButton);
        saves = server.requestCount("/Admin/qnaeditcomment.php");
        EXPECT_FALSE(d->isVisible());  // success closes the dialog
    });
    // The queue is filled before the click because the whole dialog, with its question, runs
    // inside that click.
    boxes.box.answers = {MsgResult::Yes};
    // "답 변" opens the first row (message 5, anonymous).
    QTest::mouseClick(list->CMD[1], Qt::LeftButton);
    EXPECT_EQ(customer, " - ");
    EXPECT_EQ(phone, " - ");
    EXPECT_EQ(anony, "Y");
    EXPECT_EQ(content, "맛있어요");
    EXPECT_EQ(title, "comment 잘 받았어요");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(last("/Admin/qnaeditcomment.php").field("comment"), "A&B!줄바꿈!둘째");
    EXPECT_EQ(boxes.box.texts(), (QStringList{"답변을 저장하시겠습니까?"}));
    // The list loaded again and shows message 5 answered.
    EXPECT_EQ(server.requestCount("/vbPHP/qnaloading.php"), 2);
    // Column 2 of row 1 read "미답변" after the first load, so the change proves that the second
    // reply reached the grid.
    EXPECT_EQ(list->SPR->text(2, 1), "답변");
}

TEST_F(CustomerWindows, AnswerRefusalsKeepTheDialog) {
    QStringList boxTexts;
    // Starts at -1 so that the later comparison with 0 fails if the dialog was never opened.
    int sent = -1;
    bool stillOpen = false;
    QString kept;
    frm고객의소리* list = openList([&](frm고객의소리_답변* d) {
        EXPECT_EQ(d->lbl고객정보->text(), "최민수 (남)");  // message 4
        EXPECT_EQ(d->lbl전화번호->text(), "01099998888");
        d->txt답변->clear();
        QTest::mouseClick(d->CMD, Qt::LeftButton);  // empty: refused before sending
        d->txt답변->setPlainText(QStringLiteral("답"));
        boxes.box.answers = {MsgResult::No};
        QTest::mouseClick(d->CMD, Qt::LeftButton);  // No: nothing sent
        sent = server.requestCount("/Admin/qnaeditcomment.php");
        // The refusal is switched on only now, so the two clicks before it are stopped by the
        // window itself and not by the server.
        server.withStore([](FakeStore& s) { CustomerFake(s).refuseAnswer = true; });
        boxes.box.answers = {MsgResult::Yes};
        QTest::mouseClick(d->CMD, Qt::LeftButton);  // refused by the server
        stillOpen = d->isVisible() && d->CMD->isEnabled();
        kept = d->txt답변->toPlainText();
        boxTexts = boxes.box.texts();
    });
    // Arguments are column, then row. Row 2 holds message 4, since the list reads 5, 4, 3.
    DoubleClickGridCell(list->SPR, 2, 2);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, "답");
    EXPECT_EQ(boxTexts, (QStringList{"빈 칸 없이 작성해주세요!", "답변을 저장하시겠습니까?", "답변을 저장하시겠습니까?",
                                     "저장 실패!\r\n잠시 후 다시 이용해주세요."}));
    // Of three clicks on save, only the last one got as far as the server: the first had no text
    // and the second was answered with No.
    EXPECT_EQ(server.requestCount("/Admin/qnaeditcomment.php"), 1);
    // Closed without a save, the list loads again all the same; the header row opens nothing.
    EXPECT_EQ(server.requestCount("/vbPHP/qnaloading.php"), 2);
    DoubleClickGridCell(list->SPR, 2, 0);
    // A hidden row header has no cell to click, so this part runs only when it is shown.
    if (!list->SPR->verticalHeader()->isHidden()) DoubleClickGridCell(list->SPR, 0, 1);
    EXPECT_EQ(server.requestCount("/Admin/qnaloading2.php"), 1);
}

TEST_F(CustomerWindows, EnterMovesOnExceptInTheAnswer) {
    frm고객의소리* list = openList([](frm고객의소리_답변* d) {
        // Focus is tracked for the active window, so the dialog must be active before the focus is
        // set and read back.
        d->activateWindow();
        d->txt내용->setFocus();
        const QString before = d->txt내용->toPlainText();
        QTest::keyClick(d->txt내용, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(d->txt내용->toPlainText(), before);
        EXPECT_EQ(QApplication::focusWidget(), d->txt답변);
    });
    DoubleClickGridCell(list->SPR, 2, 1);
}

TEST_F(CustomerWindows, SellerWindowLoadsOptionsAndTicks) {
    frm셀러코드* w = openSeller();
    EXPECT_EQ(w->txt매장링크->text(), server.baseUrl() + QStringLiteral("/S1234"));
    EXPECT_TRUE(w->chk사용->isChecked());
    EXPECT_TRUE(w->opt지정회원->isChecked());
    EXPECT_TRUE(w->SPR0->isEnabled());
    EXPECT_EQ(column(w->SPR0, 1), (QStringList{"11", "12", "13"}));
    // Ticks are stored in the cells as the texts "1" and "0".
    EXPECT_EQ(column(w->SPR0, 2), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(column(w->SPR0, 4), (QStringList{"일반", "실버", "골드"}));
    EXPECT_EQ(column(w->SPR1, 2), (QStringList{"현금", "카드", "현금영수증"}));
    EXPECT_EQ(w->txt영업코드안내->toPlainText(), "셀러코드 안내\n둘째 줄");
    EXPECT_FALSE(w->imgQR->pixmap().isNull());
    ShootWindow(w, QStringLiteral("frm_seller_code"));

    // Only column 2 of a level row toggles; the header and other columns change nothing.
    const auto clickCell = [w](int col, int row) {
        // clickCell takes grid numbering, which starts at 1, and the model starts at 0: cell (2,
        // 2) is model index (1, 1).
        const QRect r = w->SPR0->visualRect(w->SPR0->model()->index(row - 1, col - 1));
        QTest::mouseClick(w->SPR0->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickCell(2, 2);
    EXPECT_EQ(column(w->SPR0, 2), (QStringList{"1", "1", "1"}));
    clickCell(2, 2);
    clickCell(4, 1);
    // SPR_Click takes the grid, the column and the row. The first call hits the header row and the
    // second the other grid, so together with the double toggle of row 2 the ticks end where they
    // began: 1, 0, 1.
    w->SPR_Click(0, 2, 0);
    w->SPR_Click(1, 2, 1);
    EXPECT_EQ(column(w->SPR0, 2), (QStringList{"1", "0", "1"}));

    // "전체 회원" greys the grid and disables it; "지정 회원" brings it back on white.
    w->opt전체회원->click();
    EXPECT_FALSE(w->SPR0->isEnabled());
    EXPECT_EQ(w->SPR0->colours().grayArea, QColor(238, 240, 244));
    w->opt지정회원->click();
    EXPECT_TRUE(w->SPR0->isEnabled());
    EXPECT_EQ(w->SPR0->colours().grayArea, QColor(255, 255, 255));

    QTest::mouseClick(w->CMD[1], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w->txt매장링크->text());
}

// The code's guidance text ends itself early and types the benefit text after it: the page
// is not loaded whole, and an untouched save sends nothing that would replace the store's texts.
TEST_F(CustomerWindows, AGuidanceTextEndingEarlyLetsNoUntouchedSaveGo) {
    store([](CustomerFakeState&, SellerCodeFake& seller) {
        seller.codeInfoText = "셀러코드 안내]CodeInfoText GiftInfoText[9]GiftInfoText";
    });
    frm셀러코드* w = openSeller();
    EXPECT_NE(w->txt혜택안내->toPlainText(), QStringLiteral("9"));
    boxes.box.answers = {MsgResult::Yes};
    // The refusal comes ahead of the question: the first box is already the failure text and the
    // queued Yes is not needed.
    QTest::mouseClick(w->CMD[2], Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/program/BusinessSettingEdit.php"), 0);
    EXPECT_EQ(boxes.box.texts().value(0), QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
    std::string gift;
    store([&](CustomerFakeState&, SellerCodeFake& seller) { gift = seller.giftInfoText; });
    EXPECT_EQ(gift, "혜택 안내");
}

TEST_F(CustomerWindows, SellerSaveSendsAndReloadsOrKeepsTheEdits) {
    frm셀러코드* w = openSeller();
    w->opt전체회원->click();
    boxes.box.answers = {MsgResult::No};
    QTest::mouseClick(w->CMD[2], Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/program/BusinessSettingEdit.php"), 0);

    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(w->CMD[2], Qt::LeftButton);
    EXPECT_EQ(last("/program/BusinessSettingEdit.php").field("sendText"), "");
    EXPECT_EQ(last("/program/BusinessSettingEdit.php").field("QRCSet"), "all");
    // One request came from opening the window and one from the reload after the save. The choice
    // checked next was therefore read back from the server.
    EXPECT_EQ(server.requestCount("/program/logins.php"), 2);  // reloaded
    EXPECT_TRUE(w->opt전체회원->isChecked());

    // A refusal keeps what was typed and ticked.
    store([](CustomerFakeState& c, SellerCodeFake&) { c.refuseSellerSave = true; });
    w->opt지정회원->click();
    w->txt혜택안내->setPlainText(QStringLiteral("새 혜택"));
    // Takes the tick off row 1, level 11. The rows go out last to first, so the expected text
    // starts with 13 and ends with 11, now "N".
    w->SPR_Click(0, 2, 1);
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(w->CMD[2], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts().last(), "실패! 잠시후 다시 시도해주세요.");
    EXPECT_EQ(last("/program/BusinessSettingEdit.php").field("sendText"),
              "<numt>13</numt><check>Y</check><numt>12</numt><check>N</check><numt>11</numt><check>N</check>");
    EXPECT_EQ(w->txt혜택안내->toPlainText(), "새 혜택");
    EXPECT_FALSE(w->SPR0->isChecked(2, 1));
    // Still two: a refused save does not reload, because a reload would overwrite the edits
    // checked above.
    EXPECT_EQ(server.requestCount("/program/logins.php"), 2);
}

TEST_F(CustomerWindows, SellerSaveRefusedAfterAFailedOrCutLoad) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut inside its last field" : "failed");
        if (cut)
            server.cutReplies("/program/logins.php", 1);
        else
            server.setForcedStatus(500);
        frm셀러코드* w = openSeller();
        // The server answers normally again before the click, so a save that was let through would
        // show up in the request count.
        server.setForcedStatus(0);
        // The cut reply still fills three rows. A grid that looks complete must not be enough to
        // allow a save.
        EXPECT_EQ(w->SPR0->maxRows(), cut ? 3 : 0);
        boxes.box.reset();
        QTest::mouseClick(w->CMD[2], Qt::LeftButton);
        EXPECT_EQ(boxes.box.texts(), (QStringList{"저장실패, 잠시후 다시 이용해주세요."}));
        EXPECT_EQ(server.requestCount("/program/BusinessSettingEdit.php"), 0);
        // Unloaded so that the second pass opens its own window and does not inherit the state
        // left by the first.
        UnloadForm<frm셀러코드>();
    }
}

TEST_F(CustomerWindows, QrPictureSavedAsDownloaded) {
    frm셀러코드* w = openSeller();
    QString offered;
    QString answer;
    // Both variables are captured by reference, so each later click gets the value `answer` holds
    // at that moment.
    SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        offered = r.fileName;
        return answer;
    });
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);  // cancelled
    EXPECT_EQ(offered, "S1234");
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.png"}, QDir::Files), (QStringList{"resultS1234.png"}));

    for (const QString& name : {QStringLiteral("qr"), QStringLiteral("qr.png")}) {
        // Removed on each pass, or the second name could pass on the file written for the first.
        QFile::remove(path(QStringLiteral("qr.png")));
        answer = path(name);
        QTest::mouseClick(w->CMD[0], Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("qr.png.png")))) << name.toStdString();
        const QImage saved(path(QStringLiteral("qr.png")));
        // An unreadable picture would also pass this, being 0 by 0, so the decoded link below is
        // what proves the content.
        EXPECT_EQ(saved.width(), saved.height()) << name.toStdString();
        EXPECT_EQ(DecodeQrCodes(saved), (QStringList{server.baseUrl() + QStringLiteral("/S1234")}));
    }

    // The error page leaves the picture shown and writes nothing.
    const QImage shown = w->imgQR->pixmap().toImage();
    // The file from the first load must go, or its presence at the end would not show whether the
    // error page was written.
    QFile::remove(path(QStringLiteral("resultS1234.png")));
    store([](CustomerFakeState& c, SellerCodeFake&) { c.qrErrorPage = true; });
    // Setting the flag again makes Form_Activate load a second time in the same window.
    w->m_FirstActivated = true;
    w->Form_Activate();
    EXPECT_EQ(w->imgQR->pixmap().toImage(), shown);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("resultS1234.png"))));
}

}  // namespace customer_windows_test
