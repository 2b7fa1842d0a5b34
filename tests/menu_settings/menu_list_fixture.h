/*
 * Gives list tests a real window that talks to a fake server over its base URL. SetUp starts the
 * server, fills the shared login and reads the categories; a test then calls open() and works on
 * the grid through the helpers. Grid rows and columns count from one, while the model beneath
 * counts from zero.
 */
#pragma once
#include "catalogue/category_io.h"
#include "common/ui/grid.h"
#include "fake_server/fake_server.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

#include <QAbstractItemModel>
#include <QThread>

// The sample store on a running fake server, its categories read, and the list window built.
class MenuListWindow : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        ASSERT_TRUE(server.start());
        // Waits up to 2000 times 500 microseconds, about one second, for the server to run before
        // its address is used.
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_MenuSep = QString::fromUtf8("◈");
        g_Shell.g_SkinFolder = path(QStringLiteral("skin"));
        ASSERT_TRUE(Read_대분류_전체());
    }
    void TearDown() override {
        // Background work ends first, as it could still touch the window or the globals released
        // below.
        EndBackgroundWork();
        delete form;
        g_Shell = ShellGlobals{};
        g_Catalogue = CatalogueGlobals{};
        TempProgramFolder::TearDown();
    }
    // Opens the window as its opener does; the first activation loads the list.
    void open() {
        form = new frm메뉴설정_전체리스트();
        form->m_FirstActivated = true;
        form->show();
        // The requests of the first load are dropped, so a test counts just what its own actions
        // send.
        server.clearRequests();
    }
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= form->SPR->maxRows(); ++r) out << form->SPR->text(col, r);
        return out;
    }
    QStringList visibleTitles() const {
        QStringList out;
        for (int r = 1; r <= form->SPR->maxRows(); ++r)
            if (form->SPR->isRowVisible(r)) out << form->SPR->text(MenuListCol::Title, r);
        return out;
    }
    int rowOf(const QString& number) const { return form->SPR->findRow(MenuListCol::AN, number); }
    // A change the staff make in a cell, as the grid's editor hands it over.
    void edit(int col, int row, const QString& value) {
        QAbstractItemModel* m = form->SPR->model();
        ASSERT_TRUE(m->setData(m->index(row - 1, col - 1), value, Qt::EditRole));
    }
    void tick(int col, int row) {
        QAbstractItemModel* m = form->SPR->model();
        const bool on = form->SPR->isChecked(col, row);
        m->setData(m->index(row - 1, col - 1), on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        // Setting the model data involves no mouse, so the click signal is raised by hand after
        // the box has changed.
        Q_EMIT form->SPR->cellClicked(col, row);
    }

    FakeServer server;
    // Owned here and deleted in TearDown. open() overwrites the pointer, so a test that opens the
    // window again must delete the old one first.
    frm메뉴설정_전체리스트* form = nullptr;
};

