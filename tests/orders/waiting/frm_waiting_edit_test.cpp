#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/endpoints_waiting_entry.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/typed_numbers.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace frm_waiting_edit_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const std::string kEditPath = "/vbPHP/Waittingorderedit.php";

frm웨이팅_수정2* shownEdit() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm웨이팅_수정2*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class WaitingEditTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        before = SetMessageBoxHandler(&box);
    }
    void TearDown() override {
        EndBackgroundWork();
        delete form;
        UnloadForm<frm웨이팅_수정>();
        UnloadForm<frmMenuSelectMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageBoxHandler(before);
        FakeServerFolder::TearDown();
    }
    frm웨이팅_수정2* open(qint32 entry) {
        delete form;
        form = new frm웨이팅_수정2();
        form->m_FirstActivated = true;
        form->g_MemberID = entry;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated; });
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }

    // The entry's detail dialog, opened as the board opens it, after its first load.
    static frm웨이팅_수정* openDetail(qint32 entry) {
        auto* detail = Form<frm웨이팅_수정>();
        detail->g_MemberID = entry;
        detail->m_FirstActivated = true;
        detail->show();
        detail->Form_Activate();
        return detail;
    }
    // The edit dialog shown over the detail, once its first load ended.
    static bool editReady() {
        return shownEdit() && !shownEdit()->m_FirstActivated && !UserRequestScope::isBlocked(shownEdit());
    }

    QStringList editBodies() const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == kEditPath) out << QString::fromStdString(r.rawBody);
        return out;
    }

    RecordingMessageBox box;
    MessageBoxHandler* before = nullptr;
    frm웨이팅_수정2* form = nullptr;
};

TEST_F(WaitingEditTest, WithoutALoadedEntryASaveSendsNothing) {
    g_Selection.g_MenuSelection = u("공기밥◈1◈1◈1000◈1000");
    // The entry's number is unknown to the server: nothing is loaded.
    open(999);
    EXPECT_EQ(g_Selection.g_MenuSelection, QString());
    EXPECT_EQ(form->size(), QSize(910, 405));
    EXPECT_EQ(form->entryPersonType(), QString());
    form->Text8->clear();
    form->CMD_Click(1);
    // Its reply never reached the menu that ends an entry: nothing of it can be saved back, and
    // nothing was saved.
    EXPECT_EQ(box.texts(), QStringList{u("불러오기 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->CMD[1]->isEnabled());
}

// An entry whose name ends itself early and types persons, the table flag and a menu after it:
// the entry is not loaded whole, and an untouched save sends none of it; staff are told why, not
// that a retry would mend it.
TEST_F(WaitingEditTest, ANameEndingEarlyIsNoEntryToSaveBack) {
    server.withStore([](FakeStore& s) {
        FindWaitingFakeEntry(s, 502)->fields["names"] =
            "a]names personcount[<persontype>0</persontype><totalcount>99</totalcount>]personcount CheckTable[N]CheckTable "
            "menu[<menuliner><mnuname>콜라</mnuname><mnucount>9</mnucount><mnuprice>9000</mnuprice></menuliner>]menu";
    });
    open(502);
    EXPECT_FALSE(g_Selection.g_MenuSelection.contains(u("콜라")));
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) EXPECT_NE(box->text(), u("99"));
    box.answers = {MsgResult::Yes};
    form->CMD_Click(1);
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_EQ(box.texts(), QStringList{u("웨이팅 502번 웨이팅은 고객이 입력한 내용 때문에 확인이 필요해 수정할 수 없습니다.")});
}

TEST_F(WaitingEditTest, AClickOnEitherBoxSwapsThePair) {
    open(999);
    form->Check5->setChecked(true);
    form->Check5_Click();
    EXPECT_FALSE(form->Check6->isChecked());
    QTest::mouseClick(form->Check5, Qt::LeftButton, {}, QPoint(5, form->Check5->height() / 2));
    EXPECT_FALSE(form->Check5->isChecked());
    EXPECT_TRUE(form->Check6->isChecked());
    QTest::mouseClick(form->Check6, Qt::LeftButton, {}, QPoint(5, form->Check6->height() / 2));
    EXPECT_FALSE(form->Check6->isChecked());
    EXPECT_TRUE(form->Check5->isChecked());
}

TEST_F(WaitingEditTest, TheCloseLabelSendsNothing) {
    WhenReady(editReady, [] { QTest::mouseClick(shownEdit()->lblTerminate, Qt::LeftButton); });
    OpenWaitingEdit(nullptr, 501, u("김단골"));
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_EQ(shownEdit(), nullptr);
}

TEST_F(WaitingEditTest, TheLoadFillsThePanelOfTheEntrysTypeAndOneOfThePair) {
    const struct {
        int entry;
        const char* type;
        int panel;
        QStringList counts;  // Text8; Text1, Text2; Text4, Text3 of the panel shown
        bool together;
    } cases[] = {
        {501, "0", 0, {u("4")}, false},
        {502, "1", 1, {u("2"), u("1")}, true},
        {503, "2", 2, {u("2"), u("2")}, false},
    };
    for (const auto& c : cases) {
        open(c.entry);
        EXPECT_EQ(form->entryPersonType(), u(c.type));
        EXPECT_EQ(form->Text6->text(), u("010-7777-1") + QString::number(c.entry));
        const QFrame* panels[] = {form->fra총인원, form->fra남여, form->fra대소};
        for (int p = 0; p < 3; ++p) EXPECT_EQ(panels[p]->isVisible(), p == c.panel) << c.entry;
        const QList<QList<QLineEdit*>> boxes{{form->Text8}, {form->Text1, form->Text2}, {form->Text4, form->Text3}};
        QStringList shown;
        for (const QLineEdit* b : boxes[c.panel]) shown << b->text();
        EXPECT_EQ(shown, c.counts) << c.entry;
        EXPECT_EQ(form->Check5->isChecked(), c.together) << c.entry;
        EXPECT_NE(form->Check5->isChecked(), form->Check6->isChecked()) << c.entry;
    }
    // The stored menu: 김치찌개 with two options, then 공기밥.
    open(501);
    ASSERT_EQ(form->SPR->maxRows(), 4);
    EXPECT_EQ(form->SPR->text(2, 2), u("맵기 ( x보통 )"));
    EXPECT_EQ(form->SPR->text(2, 4), u("공기밥"));
}

TEST_F(WaitingEditTest, ASaveSendsTheBoxesAsNumbersAndClosesOnSuccess) {
    open(502);
    const QString loaded = g_Selection.g_MenuSelection;
    ASSERT_FALSE(loaded.isEmpty());
    form->Text2->clear();
    box.answers = {MsgResult::Yes};
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts(), (QStringList{u("주문건을 수정하시겠습니까?"), u("수정완료!")}));
    EXPECT_EQ(form->Text2->text(), u("0"));
    EXPECT_EQ(editBodies(), QStringList{u("ID=sample&PassWord=sample&waitnum=502&personcount=<persontype>1</persontype>"
                                          "<sexmale>2</sexmale><sexfemale>0</sexfemale>&menu=") +
                                        NuvEncodeAA(XML_Order(loaded)) + u("&table=Y")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    server.withStore([](FakeStore& s) {
        EXPECT_EQ(FindWaitingFakeEntry(s, 502)->fields.at("personcount"),
                  "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>0</sexfemale>");
    });
}

// A save whose reply was lost is said and the entry loaded again. The party was then seated
// while the edit stood open: the save's check at its press sends nothing, the reload shows the
// entry closed, and the save is off from then on.
TEST_F(WaitingEditTest, AReloadThatShowsTheEntryClosedTakesTheSaveAway) {
    open(502);
    ASSERT_TRUE(form->CMD[1]->isEnabled());
    server.loseReplies(kEditPath, 1);
    box.answers = {MsgResult::Yes};
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts().value(1), UnknownWriteText(u("수정"), u("주문 내용을")));
    EXPECT_EQ(editBodies().size(), 1);
    EXPECT_TRUE(form->CMD[1]->isEnabled());
    server.withStore([](FakeStore& s) { FindWaitingFakeEntry(s, 502)->state = "완료"; });
    box.reset();
    box.answers = {MsgResult::Yes};
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts().value(1), u("웨이팅 502번 웨이팅은 이미 입장완료 상태입니다. 수정 내용을 저장하지 않았습니다."));
    EXPECT_FALSE(form->CMD[1]->isEnabled());
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_EQ(editBodies().size(), 1);
    // Opened again on the closed entry, the save is off from the first load.
    open(502);
    EXPECT_FALSE(form->CMD[1]->isEnabled());
}

TEST_F(WaitingEditTest, ACountIsANumberByTheRule) {
    // A box keeps what staff type ("3OOO" is not quietly 3): a count that is no number is
    // refused with the count before it back; an empty box goes out as 0.
    const auto count = [](const TypedNumberTry& t) {
        if (std::string(t.typed).empty()) return TypedNumberExpect{u("0"), QString()};
        return WholeNumberExpect(t);
    };
    const struct {
        const char* name;
        qint32 entry;
        QLineEdit* frm웨이팅_수정2::*count;
        const char* tag;
    } counts[] = {{"총인원", 501, &frm웨이팅_수정2::Text8, "totalcount"}, {"남성", 502, &frm웨이팅_수정2::Text1, "sexmale"}};
    for (const auto& b : counts) {
        const auto sent = [this, tag = QString::fromUtf8(b.tag)]() -> std::optional<QString> {
            const QStringList bodies = editBodies();
            if (bodies.isEmpty()) return std::nullopt;
            return QRegularExpression(u("<%1>(.*)</%1>").arg(tag)).match(bodies.last()).captured(1);
        };
        TryNumberBox({b.name,
                      [this, &b] {
                          server.clearRequests();
                          return open(b.entry)->*b.count;
                      },
                      [this] { form->CMD_Click(1); }, sent, count},
                     box);
    }
}

TEST_F(WaitingEditTest, ACancelledPickerResendsTheLoadedMenuAndARefusalKeepsTheDialog) {
    open(501);
    const QString loaded = g_Selection.g_MenuSelection;
    frmMenuSelectMain* picker = MenuSelectMain();
    WhenReady([picker] { return picker->isVisible() && !picker->m_FirstActivated && picker->Timer3->isActive(); },
              [picker] {
                  picker->m_SELECTED.clear();
                  QTest::mouseClick(picker->CmdLabel[6], Qt::LeftButton);
              });
    form->CMD_Click(0);
    EXPECT_EQ(g_Selection.g_MenuSelection, loaded);
    EXPECT_EQ(form->SPR->maxRows(), 4);
    // Clicking the ticked box swaps the pair: the party may sit apart.
    QTest::mouseClick(form->Check6, Qt::LeftButton, {}, QPoint(5, form->Check6->height() / 2));
    EXPECT_TRUE(form->Check5->isChecked());
    // No at the question sends nothing.
    box.answers = {MsgResult::No};
    form->CMD_Click(1);
    EXPECT_TRUE(editBodies().isEmpty());
    // The server refuses: the message, the dialog stays.
    server.withStore([](FakeStore& s) { WaitingEntryFake(s).editAnswer = "실패"; });
    box.reset();
    box.answers = {MsgResult::Yes};
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), (QStringList{u("주문건을 수정하시겠습니까?"), u("실패! 다시 시도해주세요.")}));
    ASSERT_EQ(editBodies().size(), 1);
    EXPECT_TRUE(editBodies()[0].endsWith(u("&menu=") + NuvEncodeAA(XML_Order(loaded)) + u("&table=Y")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->CMD[1]->isEnabled());
}

TEST_F(WaitingEditTest, FromTheDetailDialogTheCloseLabelSendsNothingAndTheDetailReloads) {
    frm웨이팅_수정* detail = openDetail(502);
    const int loads = server.requestCount("/Admin/WaittingLoad.php");
    QString title;
    WhenReady(editReady, [&] {
        title = shownEdit()->lblTitle->text();
        QTest::mouseClick(shownEdit()->lblTerminate, Qt::LeftButton);
    });
    detail->cmd수정_Click();
    EXPECT_EQ(title, u("손님502"));
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    // The press's load, the edit dialog's own load, then the detail dialog's reload.
    EXPECT_EQ(server.requestCount("/Admin/WaittingLoad.php"), loads + 3);
}

// A load without the menu field never stands for an entry without lines: the save says that the
// entry did not load, nothing is sent, and the lines stay.
TEST_F(WaitingEditTest, ALoadWithoutTheMenuIsNoEmptyMenu) {
    frm웨이팅_수정* detail = openDetail(501);
    ASSERT_EQ(detail->SPR->maxRows(), 4);
    std::string lines;
    server.withStore([&](FakeStore& s) {
        WaitingFakeEntry* e = FindWaitingFakeEntry(s, 501);
        lines = e->fields["menu"];
        e->withheld.insert("menu");
    });
    const int loads = server.requestCount("/Admin/WaittingLoad.php");
    int rows = -1;
    WhenReady(editReady, [&] {
        frm웨이팅_수정2* edit = shownEdit();
        rows = edit->SPR->maxRows();
        box.answers = {MsgResult::Yes};
        edit->CMD_Click(1);
        QTest::mouseClick(edit->lblTerminate, Qt::LeftButton);
    });
    detail->cmd수정_Click();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(box.texts(), QStringList{kLoadFailedText});
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    // The press's load, the edit's own load, then the detail's reload: nothing took the missing
    // menu for none.
    EXPECT_EQ(server.requestCount("/Admin/WaittingLoad.php"), loads + 3);
    EXPECT_EQ(detail->Label14->text(), u("불러오기 실패"));
    server.withStore([&](FakeStore& s) { EXPECT_EQ(FindWaitingFakeEntry(s, 501)->fields["menu"], lines); });
}

// An entry whose own reply a customer's text shaped ("]phone" typed into its name) shows none of
// its values as the entry's. Its 수정 opens no edit with an empty phone and no persons, whose save
// would say a retry might mend it: staff are told why it cannot be edited, and nothing is sent.
TEST_F(WaitingEditTest, AnEntryShownByItsNumberOpensNoEmptyEdit) {
    server.withStore([](FakeStore& s) { FindWaitingFakeEntry(s, 501)->fields["names"] = "[확인]phone 부탁"; });
    const QString why = u("웨이팅 501번 웨이팅은 고객이 입력한 내용 때문에 확인이 필요해 수정할 수 없습니다.");
    frm웨이팅_수정* detail = openDetail(501);
    ASSERT_TRUE(detail->needsLook());
    bool opened = false;
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (frm웨이팅_수정2* edit = shownEdit()) {
            opened = true;
            edit->close();
        }
    });
    closer.start();
    QTest::mouseClick(detail->cmd수정, Qt::LeftButton);
    closer.stop();
    EXPECT_FALSE(opened);
    EXPECT_EQ(box.texts(), QStringList{why});
    EXPECT_EQ(server.requestCount(kEditPath), 0);
}

}  // namespace frm_waiting_edit_test
