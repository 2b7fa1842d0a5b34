// A detail window's menu edit sends the order's whole menu back: it starts only from a load
// that brought the menu whole, so a reply that broke off never costs the order a line.
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/main_surface.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/qstring_printer.h"
#include "support/recording_surface.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace menu_edit_whole_load_test {

const QString kSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

// Where a load's reply breaks off: just after that occurrence of a marker (-1 the last); an
// empty marker leaves it whole.
struct Cut {
    const char* name;
    const char* marker;
    int occurrence;
};
const Cut kCuts[] = {
    {"inside menu[", " menu[", 1},
    {"between two menu records", "</menuliner>", 1},
    {"inside the last record", "<mnucount>", -1},
    {"whole", "", 0},
};

// Watches for the menu picker while a click runs: it is answered as staff would (one more of
// the first line, then confirm), and its openings are counted.
class PickerAnswer {
public:
    PickerAnswer() {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            frmMenuSelectMain* p = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<frmMenuSelectMain*>(w); d && d->isVisible()) p = d;
            if (!p || p->m_FirstActivated || UserRequestScope::isBlocked(p) || !p->lines[0].SetNum_Frame->isVisible())
                return;
            ++openings;
            QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);
            QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
        });
        m_timer.start();
    }
    int openings = 0;

private:
    QTimer m_timer;
};

class MenuEditWholeLoad : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        before = SetMessageBoxHandler(&box);
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        UnloadForm<frmMenuSelectMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        SetMessageBoxHandler(before);
        g_Settings.SetFileName(QString());
        FakeServerFolder::TearDown();
    }
    // The dialog as its board opens it, its first load cut as the case says.
    template <class T>
    void open(T& dialog, int num, const std::string& loadPath, const Cut& cut) {
        if (*cut.marker) server.cutRepliesAfter(loadPath, 1, cut.marker, cut.occurrence);
        dialog.g_MemberID = num;
        dialog.m_FirstActivated = true;
        dialog.show();
        dialog.Form_Activate();
        box.reset();
    }
    // The rows of the menu the last save of the path sent.
    QStringList sentMenu(const std::string& savePath) const {
        QStringList rows;
        for (const OrderMenuRow& r : ReadOrderMenuRows(last(savePath).qfield("menu")).rows)
            rows << r.menu + (r.main ? QStringLiteral(" | ") + r.count : QString());
        return rows;
    }

    RecordingMessageBox box;
    MessageBoxHandler* before = nullptr;
    RecordingSurface surface;
};

// The takeout and the reservation windows: after each cut load a click on 메뉴수정 opens no
// picker, sends nothing and says so; after the whole load it sends the edited menu, every
// line of the order in it.
TEST_F(MenuEditWholeLoad, ACutLoadRefusesTheMenuEditAndAWholeOneSendsTheEditedMenu) {
    struct Window {
        const char* name;
        std::string load, save;
        std::function<void(const Cut&)> clickMenuEdit;
        QStringList edited;
    };
    const Window windows[] = {
        {"takeout", "/Admin/TOstateload.php", "/vbPHP/tomenuorderEdit.php",
         [this](const Cut& cut) {
             frm포장_수정 dialog;
             open(dialog, 1001, "/Admin/TOstateload.php", cut);
             QTest::mouseClick(dialog.Command14, Qt::LeftButton);
         },
         {QStringLiteral("짜장면 | x 3"), QStringLiteral("맵기: 보통"), QStringLiteral("추가: 계란"),
          QStringLiteral("추가: 치즈"), QStringLiteral("짬뽕 | x 1")}},
        {"reservation", "/Admin/zzimstateload.php", "/vbPHP/zzimmenuorderEdit.php",
         [this](const Cut& cut) {
             frm예약_수정 dialog;
             open(dialog, 2001, "/Admin/zzimstateload.php", cut);
             QTest::mouseClick(dialog.cmd메뉴수정, Qt::LeftButton);
         },
         {QStringLiteral("불고기 | x 3"), QStringLiteral("맵기: 보통"), QStringLiteral("맵기: 매운맛"),
          QStringLiteral("냉면 | x 1")}},
    };
    for (const Window& w : windows) {
        for (const Cut& cut : kCuts) {
            SCOPED_TRACE(std::string(w.name) + ", " + cut.name);
            const bool whole = !*cut.marker;
            const int saves = server.requestCount(w.save);
            PickerAnswer picker;
            w.clickMenuEdit(cut);
            EXPECT_EQ(picker.openings, whole ? 1 : 0);
            EXPECT_EQ(server.requestCount(w.save), saves + (whole ? 1 : 0));
            EXPECT_EQ(box.texts(), whole ? QStringList() : QStringList{kSaveFailed});
            if (whole) {
                EXPECT_EQ(sentMenu(w.save), w.edited);
            }
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// The delivery window offers no menu edit; its load keeps the same guard for the day it does.
TEST_F(MenuEditWholeLoad, TheDeliveryLoadAllowsAMenuEditOnlyAfterAWholeReply) {
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        const bool whole = !*cut.marker;
        frm배달_수정 dialog;
        open(dialog, 2001, "/Admin/deliveryorderload.php", cut);
        EXPECT_EQ(dialog.menuEditAllowed(), whole);
        EXPECT_EQ(box.texts(), whole ? QStringList() : QStringList{kSaveFailed});
    }
}

}  // namespace menu_edit_whole_load_test
