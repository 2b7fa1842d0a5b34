// Every write staff send from a window, when the server applied it but its reply was lost (or
// came back as a status-200 warning page): the window sends it once, says the outcome is
// unknown, loads again what the write touched, and a press made before that load has
// answered sends nothing. One row per write of the fake server (tests/fake_server/writes.md).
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
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace write_road_test {

QString u(const char* s) { return QString::fromUtf8(s); }
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

template <class T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Lets the window's first activation (its load) run to its end.
template <class T>
T* settled(T* window) {
    for (int i = 0; i < 5000 && (window->m_FirstActivated || UserRequestScope::isBlocked(window)); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window;
}

class WriteRoadTable;

// One write: the command that sends it, the load that follows an unknown outcome and what
// staff are told.
struct WriteCase {
    const char* name;
    std::string path;    // the write
    std::string reload;  // the request that loads again what it touched
    QString message;     // what staff are told
    // The Part names a success word: a status-200 reply without it (a warning page) is
    // unknown too. Writes whose reply the Part does not judge take any whole reply.
    bool successWord;
    std::function<void(WriteRoadTable&)> open;   // the window, loaded and ready
    std::function<void(WriteRoadTable&)> press;  // the command once: fields, then the click
    std::function<void(WriteRoadTable&)> again;  // the command's click alone
    // Once the reload has answered, the same click sends the write again: the click is a
    // real press of the command. False where the write's success took the command away
    // (the order moved on, the ticks were spent, the member exists now) or where the
    // command opens a dialog first.
    bool pressAfter = true;
};

const std::vector<WriteCase>& Cases();

class WriteRoadTable : public FakeServerFolder {
public:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useProgramFolders();
        SetHttpTimeoutsOverride(HttpTimeouts{3000, 3000, 3000, 3000});
        SetUserRegistryFolder(path(u("registry")));
        g_Shell.g_PgCancelPW = u("9876");
        g_Shell.g_StoreNo = u("12");
        g_Shell.g_StoreName = u("샘플매장");
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        g_Shell.g_SkinFolder = path(u("skin"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        SetMainWindowSurface(&surface);
        // Boards load when a command asks, never on their timer: a timer's load would meet the
        // held reload.
        BoardForm::SetRefreshSwitch([] { return false; });
        SetCurrentWorkHandler([](const QString&) {});
    }
    void TearDown() override {
        EXPECT_TRUE(server.violations().empty());
        for (QPointer<QWidget>& w : owned)
            if (w) {
                w->hide();
                w->deleteLater();
            }
        UnloadForm<frm포장>();
        UnloadForm<frm웨이팅>();
        UnloadForm<frmMenuSelectMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCurrentWorkHandler(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }

    // A window made for the case, deleted afterwards.
    template <class T>
    T* make() {
        T* w = new T();
        owned << w;
        return w;
    }
    template <class T>
    T* window() const {
        for (const QPointer<QWidget>& w : owned)
            if (auto* t = dynamic_cast<T*>(w.data())) return t;
        return nullptr;
    }
    // A detail dialog opened as its board opens it, its order loaded.
    template <class T>
    T* openDetail(qint32 num) {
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
        return settled(e);
    }
    // The menu picker, once it is up, confirms what it shows.
    static void confirmPicker() {
        WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
                  [] { MenuSelectMain()->CmdLabel_Click(7); });
    }
    frm포장* takeoutBoard() {
        frm포장* b = Form<frm포장>();
        b->resize(1022, 654);
        b->show();
        settled(b);
        b->Load_기능상태();
        b->forceLoad(0);
        return b;
    }
    void selectTakeout(int num) {
        frm포장* board = takeoutBoard();
        const int row = board->SPR->findRow(TakeoutCol::Num, QString::number(num));
        ASSERT_GT(row, 0);
        board->SPR->setActiveRow(row);
        board->버튼_활성화();
        ASSERT_TRUE(board->CMD[4]->isEnabled());
    }

    // Drives the case once with the reply of its write lost (or a warning page), and checks
    // the road: one request, the message, the reload, and nothing sent by a press while the
    // reload waits.
    void drive(const WriteCase& c, bool warningPage) {
        c.open(*this);
        server.clearRequests();
        if (warningPage)
            server.loseReplies(c.path, 1, 200, kUnreadableReply);
        else
            server.loseReplies(c.path, 1);
        WatchingBox box;
        bool told = false;
        box.atBox = [&](const MsgRequest& r) {
            if (r.text == c.message) told = true;
        };
        MessageBoxHandler* before = SetMessageBoxHandler(&box);
        // The reload is held once it arrives; the command is pressed again meanwhile.
        server.holdPath(c.reload, true);
        int writesAfterAgain = -1;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (writesAfterAgain >= 0 || server.requestCount(c.reload) == 0) return;
            c.again(*this);
            QCoreApplication::processEvents();
            writesAfterAgain = server.requestCount(c.path);
            server.holdPath(c.reload, false);
        });
        watch.start();
        c.press(*this);
        watch.stop();
        server.holdPath(c.reload, false);
        QCoreApplication::processEvents();
        SetMessageBoxHandler(before);
        const std::string shown = box.texts().join(u(" | ")).toStdString();
        EXPECT_EQ(server.requestCount(c.path), 1) << shown;
        EXPECT_TRUE(told) << shown;
        EXPECT_GE(server.requestCount(c.reload), 1) << shown;
        EXPECT_EQ(writesAfterAgain, 1) << "pressed again while the reload waited: " << shown;
        if (!c.pressAfter) return;
        SetMessageBoxHandler(&box);
        c.again(*this);
        QCoreApplication::processEvents();
        SetMessageBoxHandler(before);
        EXPECT_EQ(server.requestCount(c.path), 2) << "the click pressed nothing once the reload had answered";
    }

    FakeServer& fake() { return server; }
    RecordingSurface surface;
    QList<QPointer<QWidget>> owned;
};

// The case's name as a test's name.
std::string caseName(const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
    return std::string(Cases().at(std::get<0>(info.param)).name) + (std::get<1>(info.param) ? "_WarningPage" : "_LostReply");
}

class UnknownWrite : public WriteRoadTable, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(UnknownWrite, IsToldReloadedAndNotSentTwice) {
    const WriteCase& c = Cases().at(std::get<0>(GetParam()));
    const bool warningPage = std::get<1>(GetParam());
    if (warningPage && !c.successWord) GTEST_SKIP() << "the Part takes any whole reply of this write";
    drive(c, warningPage);
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, UnknownWrite,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()), ::testing::Bool()), caseName);

// The table holds every write of the fake server's list, but those no window sends.
TEST(WriteRoadCoverage, EveryWriteOfTheListHasARow) {
    const QString list = QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(u("../fake_server/writes.md"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << list.toStdString();
    std::set<std::string> covered;
    for (const WriteCase& c : Cases()) covered.insert(c.path);
    // Kept in the catalogue's shared routine, but no dialog offers the edit of a delivery
    // order's menu.
    const std::set<std::string> unsent = {"/vbPHP/deliverymenuorderEdit.php"};
    int writes = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (!line.startsWith(u("| `"))) continue;
        const QString column = line.section(u'|', 1, 1);
        const QRegularExpression path(u("`(/[^`]+)`"));
        for (auto m = path.globalMatch(column); m.hasNext();) {
            const std::string p = m.next().captured(1).toStdString();
            ++writes;
            EXPECT_TRUE(covered.count(p) || unsent.count(p)) << p;
        }
    }
    EXPECT_GT(writes, 60);
}

// ---------------------------------------------------------------------------------------
// The rows

const QString kOrderReloaded = u("주문 내용을");

const std::vector<WriteCase>& Cases() {
    using F = WriteRoadTable;
    static const std::vector<WriteCase> cases = {
        // ---- Telephone registrations: settled by reading the board's list ----
        {"TakeoutRegistration", "/vbPHP/TOorder.php", "/vbPHP/toorderload.php", RegistrationFoundText(), true,
         [](F& f) { f.openEntry<frm포장_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm포장_수기등록>();
             e->txt연락처->setText(u("010-3131-4141"));
             g_Selection.g_MenuSelection = u("김밥◈1◈1◈3500◈3500");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm포장_수기등록>()->CMD[1]); }},
        {"AssociateMember", "/program/RecommendPhoneShopMoveNoSMS.php", "/program/SearchMember1DetailPhone.php",
         UnknownWriteText(u("회원 등록"), u("회원 정보를")), false,
         [](F& f) {
             auto* e = f.openEntry<frm포장_수기등록>();
             // Not a member: the memo goes with an associate-member registration.
             e->txt연락처->setText(u("010-3232-4242"));
             e->txt연락처->setFocus();
             QTest::keyClick(e->txt연락처, Qt::Key_Return);
         },
         [](F& f) {
             auto* e = f.window<frm포장_수기등록>();
             e->txt메모->setPlainText(u("단골"));
             g_Selection.g_MenuSelection = u("김밥◈1◈1◈3500◈3500");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm포장_수기등록>()->CMD[1]); },
         false},
        {"DeliveryRegistration", "/vbPHP/deliveryorder.php", "/vbPHP/deliveryorderload.php", RegistrationFoundText(),
         true, [](F& f) { f.openEntry<frm배달_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm배달_수기등록>();
             e->txt연락처->setText(u("010-3333-4343"));
             g_Selection.g_MenuSelection = u("짬뽕◈1◈1◈8000◈8000");
             e->Disp_메뉴(g_Selection.g_MenuSelection);
             WhenReady([] { return shownWindow<frm배달_주소검색>() && !shownWindow<frm배달_주소검색>()->m_FirstActivated; },
                       [] {
                           frm배달_주소검색* search = shownWindow<frm배달_주소검색>();
                           search->txt검색어->setText(u("역삼동 737"));
                           search->CMD_Click(0);
                           search->CMD_Click(1);
                       });
             click(e->CMD[2]);
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm배달_수기등록>()->CMD[1]); }},
        {"ReservationRegistration", "/vbPHP/zzimorder.php", "/vbPHP/zzimorderload.php", RegistrationFoundText(), true,
         [](F& f) { f.openEntry<frm예약_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm예약_수기등록>();
             e->txt연락처->setText(u("010-3434-4444"));
             e->txt성함->setText(u("전화예약"));
             e->txt인원_대인->setText(u("3"));
             e->txt인원_총인원->setText(u("3"));
             g_Selection.g_MenuSelection = u("냉면◈1◈1◈9000◈9000");
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm예약_수기등록>()->CMD[1]); }},
        {"WaitingRegistration", "/vbPHP/Waittingorder.php", "/vbPHP/waittingorderload.php", RegistrationFoundText(),
         true, [](F& f) { f.openEntry<frm웨이팅_수기등록>(); },
         [](F& f) {
             auto* e = f.window<frm웨이팅_수기등록>();
             e->txt연락처->setText(u("010-3535-4545"));
             e->txt인원_총인원->setText(u("2"));
             click(e->CMD[1]);
         },
         [](F& f) { click(f.window<frm웨이팅_수기등록>()->CMD[1]); }},

        // ---- Takeout ----
        {"TakeoutPersons", "/Admin/toedit.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded), true,
         [](F& f) { f.openDetail<frm포장_수정>(1003)->openPersons(); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->Text8->setText(u("3"));
             click(d->cmd총원_확정);
         },
         [](F& f) { click(f.window<frm포장_수정>()->cmd총원_확정); }},
        {"TakeoutPickupTime", "/Admin/toedittime.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003)->openDateTime(); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd예약일시_확정); }},
        {"TakeoutPayment", "/Admin/toeditpay.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->cob결제->setCurrentIndex(1);
             click(d->Command11);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command11); }},
        {"TakeoutPlace", "/Admin/toeditwhere.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->cob유형->setCurrentIndex(1);
             click(d->Command12);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command12); }},
        {"TakeoutMenu", "/vbPHP/tomenuorderEdit.php", "/Admin/TOstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm포장_수정>(1001); },
         [](F& f) {
             F::confirmPicker();
             click(f.window<frm포장_수정>()->Command14);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command14); },
         false},
        {"TakeoutMessage", "/Admin/to119msg.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("메세지 전송"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->Text1->setPlainText(u("조금 늦어집니다"));
             click(d->Command10);
         },
         [](F& f) { click(f.window<frm포장_수정>()->Command10); }},
        {"TakeoutPickupRequest", "/Admin/TOTimeEditAdmin.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("픽업시간 요청"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd픽업시간요청); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd픽업시간요청); }},
        {"TakeoutDetailAcceptance", "/Admin/TOstatechangeYN.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1001); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장수락); },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장수락); }},
        {"TakeoutDetailCancellation", "/Admin/TOstatechangeYN.php", "/Admin/TOstateload.php",
         UnknownWriteText(u("취소"), kOrderReloaded), true, [](F& f) { f.openDetail<frm포장_수정>(1003); },
         [](F& f) {
             auto* d = f.window<frm포장_수정>();
             d->Text3->setPlainText(u("재료 소진"));
             click(d->cmd포장취소);
         },
         [](F& f) { click(f.window<frm포장_수정>()->cmd포장취소); }},
        {"TakeoutBoardAcceptance", "/Admin/TOstatechangeYN.php", "/vbPHP/toorderload.php",
         UnknownWriteText(u("수락"), u("주문 목록을")), true,
         [](F& f) { f.selectTakeout(1001); },
         [](F&) { click(Form<frm포장>()->CMD[4]); }, [](F&) { click(Form<frm포장>()->CMD[4]); },
         false},
        {"ServiceSwitch", "/Admin/functionedit.php", "/Admin/functioncheck.php", UnknownSwitchText(), true,
         [](F& f) { f.takeoutBoard(); }, [](F&) { click(Form<frm포장>()->cmdOnOff); },
         [](F&) { click(Form<frm포장>()->cmdOnOff); }},

        // ---- Delivery ----
        {"DeliveryTime", "/Admin/deliveryedittime.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2003)->openDateTime(); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd예약일시_확정); }},
        {"DeliveryAddress", "/Admin/deliveryeditaddress.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2003); },
         [](F& f) {
             auto* d = f.window<frm배달_수정>();
             d->addressChosen(FoundAddress{u("서울 강남구 역삼동 737"), u("서울 강남구 테헤란로 201"), u("역삼동"),
                                           u("127.0366"), u("37.5006")});
             d->txt주소2->setText(u("3층"));
             click(d->cmd주소_확정);
         },
         [](F& f) { click(f.window<frm배달_수정>()->cmd주소_확정); }},
        {"DeliveryAcceptance", "/Admin/deliverystatechangeYN.php", "/Admin/deliveryorderload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm배달_수정>(2001); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd배달수락); },
         [](F& f) { click(f.window<frm배달_수정>()->cmd배달수락); }},

        // ---- Reservations ----
        {"ReservationField", "/Admin/zzimedit.php", "/Admin/zzimstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm예약_수정>(2002); },
         [](F& f) {
             auto* d = f.window<frm예약_수정>();
             d->txt고객명->setText(u("새이름"));
             click(d->Command11);
         },
         [](F& f) { click(f.window<frm예약_수정>()->Command11); }},
        {"ReservationTable", "/Admin/zzimedittable.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) {
             auto* d = f.window<frm예약_수정>();
             d->Text1->setText(u("A-3"));
             click(d->Command2);
         },
         [](F& f) { click(f.window<frm예약_수정>()->Command2); }},
        {"ReservationTime", "/Admin/zzimedittime.php", "/Admin/zzimstateload.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true, [](F& f) { f.openDetail<frm예약_수정>(2001)->openDateTime(); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약일시_확정); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약일시_확정); }},
        {"ReservationMenu", "/vbPHP/zzimmenuorderEdit.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("메뉴 수정"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) {
             F::confirmPicker();
             click(f.window<frm예약_수정>()->cmd메뉴수정);
         },
         [](F& f) { click(f.window<frm예약_수정>()->cmd메뉴수정); },
         false},
        {"ReservationAcceptance", "/Admin/zzimstatechangeYN.php", "/Admin/zzimstateload.php",
         UnknownWriteText(u("수락"), kOrderReloaded), true, [](F& f) { f.openDetail<frm예약_수정>(2001); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약수락); },
         [](F& f) { click(f.window<frm예약_수정>()->cmd예약수락); }},

        // ---- Waiting list ----
        {"WaitingEdit", "/vbPHP/Waittingorderedit.php", "/Admin/WaittingLoad.php", UnknownWriteText(u("수정"), kOrderReloaded),
         true,
         [](F& f) {
             auto* e = f.make<frm웨이팅_수정2>();
             e->g_MemberID = 501;
             e->m_FirstActivated = true;
             e->show();
             settled(e);
         },
         [](F& f) { click(f.window<frm웨이팅_수정2>()->CMD[1]); }, [](F& f) { click(f.window<frm웨이팅_수정2>()->CMD[1]); }},
        {"WaitingDetailCommand", "/Admin/waitstatechange.php", "/Admin/WaittingLoad.php",
         UnknownWriteText(u("처리"), kOrderReloaded), true, [](F& f) { f.openDetail<frm웨이팅_수정>(501); },
         [](F& f) { click(f.window<frm웨이팅_수정>()->cmd안내); }, [](F& f) { click(f.window<frm웨이팅_수정>()->cmd안내); }},
        {"WaitingBoardCommand", "/Admin/waitstatechange.php", "/vbPHP/waittingorderload.php",
         UnknownWriteText(u("1건의 변경"), u("목록을")), true,
         [](F& f) {
             frm웨이팅* b = Form<frm웨이팅>();
             b->resize(1022, 654);
             b->show();
             settled(b);
             b->forceLoad(0);
             ClickGridCell(b->SPR, WaitingCol::Tick, b->SPR->findRow(WaitingCol::Num, u("501")));
             ASSERT_EQ(b->tickedEntries(), QStringList{u("501")});
         },
         [](F&) { click(Form<frm웨이팅>()->CMD[3]); }, [](F&) { click(Form<frm웨이팅>()->CMD[3]); },
         false},
        {"WaitingUndo", "/Admin/waitstateOldNew.php", "/vbPHP/waittingorderload.php",
         UnknownWriteText(u("되돌리기"), u("목록을")), false,
         [](F& f) {
             frm웨이팅* b = Form<frm웨이팅>();
             b->resize(1022, 654);
             b->show();
             settled(b);
             // A change to undo.
             PostWaitingStateChange(0, u("501"));
             f.fake().clearRequests();
         },
         [](F&) { click(Form<frm웨이팅>()->CMD[6]); }, [](F&) { click(Form<frm웨이팅>()->CMD[6]); }},
    };
    return cases;
}

}  // namespace write_road_test
