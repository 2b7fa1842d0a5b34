#include "common/log.h"
#include "common/ui/child_form.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace activation_trace_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class ActivationTrace : public FakeServerFolder {
protected:
    ScopedMessageBox boxes;
    QString mainLog() {
        FlushLogs();
        return readAll(QFileInfo(LogFilePath(QString())).fileName());
    }
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
};

TEST(OpeningActivation, TheShowsOwnActivationAddsNothingLaterOnesCount) {
    QEvent activate(QEvent::WindowActivate), deactivate(QEvent::WindowDeactivate);
    OpeningActivation a;
    a.shown();
    EXPECT_FALSE(a.activates(&activate));  // the window system's activation of the show, however late
    EXPECT_TRUE(a.activates(&activate));   // a second one without the show
    a.shown();
    EXPECT_FALSE(a.activates(&deactivate));
    EXPECT_TRUE(a.activates(&activate));  // a box came and went before the show's activation
}

// A board writes its later activation line when staff come back to it from a dialog, and not
// when they come back from another program.
TEST_F(ActivationTrace, AChildWindowTracesItsReturnFromADialog) {
    ChildForm board(u("frm시험"), u("[ 시험 ]"), nullptr);
    board.m_FirstActivated = true;
    board.show();
    board.Form_Activate();
    activate(&board);
    const QString quit = u("  [frm시험→Form_Activate] Quit");
    EXPECT_EQ(mainLog().count(u("  [frm시험→Form_Activate] Enter")), 1);
    activate(nullptr);
    activate(&board);
    EXPECT_EQ(mainLog().count(quit), 0);
    QDialog dialog(&board);
    dialog.show();
    activate(&dialog);
    dialog.close();
    activate(&board);
    EXPECT_EQ(mainLog().count(quit), 1);
}

// The entry dialog's opening is one activation even when the window system activates it only
// after its first work is done; a return from a box is a later one.
TEST_F(ActivationTrace, AnEntryDialogsOpeningIsOneActivation) {
    frm포장_수기등록 entry;
    entry.m_FirstActivated = true;
    entry.show();
    const QString enter = u("  [frm포장_수기등록→Form_Activate] Enter");
    QTRY_VERIFY_WITH_TIMEOUT(mainLog().contains(enter), 20000);
    activate(&entry);
    QApplication::processEvents();
    const QString quit = u("  [frm포장_수기등록→Form_Activate] Quit");
    EXPECT_EQ(mainLog().count(quit), 0);
    QDialog box(&entry);
    box.show();
    activate(&box);
    box.close();
    activate(&entry);
    QTRY_COMPARE_WITH_TIMEOUT(mainLog().count(quit), 1, 20000);
    EXPECT_EQ(mainLog().count(enter), 1);
}

TEST_F(ActivationTrace, TheOptionDialogTracesItsLaterActivations) {
    frm메뉴설정_옵션메뉴 options;
    options.m_FirstActivated = true;
    options.show();
    activate(&options);
    QDialog box(&options);
    box.show();
    activate(&box);
    box.close();
    activate(&options);
    const QString log = mainLog();
    EXPECT_EQ(log.count(u("  [frm메뉴설정_옵션메뉴→Form_Activate] Enter")), 1);
    EXPECT_EQ(log.count(u("  [frm메뉴설정_옵션메뉴→Form_Activate] Quit")), 1);
}

}  // namespace activation_trace_test
