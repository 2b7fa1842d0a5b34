#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/endpoints_waiting_entry.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "pickers/menu_selection.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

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
        delete form;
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
        for (int i = 0; i < 1000 && form->m_FirstActivated; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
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
    EXPECT_EQ(box.texts(), QStringList{u("실패! 다시 시도해주세요.")});
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text8->text(), u("0"));
    EXPECT_TRUE(form->CMD[1]->isEnabled());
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
    WhenReady([] { return shownEdit() && !shownEdit()->m_FirstActivated; },
              [] { QTest::mouseClick(shownEdit()->lblTerminate, Qt::LeftButton); });
    OpenWaitingEdit(nullptr, 501, u("김단골"));
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_EQ(shownEdit(), nullptr);
}

}  // namespace
