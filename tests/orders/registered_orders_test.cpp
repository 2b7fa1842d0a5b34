// Each kind of order taken by telephone, from its entry window to its detail window and back:
// what staff typed comes back from the store as they typed it, and a menu edit shows on the
// next load.
#include "catalogue/order_menu_save.h"
#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/server_request.h"
#include "common/setting_key.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_points.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "orders/entry/entry_times.h"
#include "orders/entry/registration_check.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

namespace registered_orders_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Two lines, the first with an option: the edit below adds one to the first line's count.
const char* const kPicked = "짜장면◈1◈2◈7000◈14000◈◈맵기◈곱빼기◈1000◈◈◈짬뽕◈1◈1◈8000◈8000";

template <class T>
T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// The menu picker as staff use it to change an order: once it is open with the order's lines,
// one more of the first line, then confirm.
void addOneToTheFirstLineWhenThePickerOpens() {
    WhenReady(
        [] {
            frmMenuSelectMain* p = shownWindow<frmMenuSelectMain>();
            return p && !p->m_FirstActivated && !UserRequestScope::isBlocked(p) && p->lines[0].SetNum_Frame->isVisible();
        },
        [] {
            frmMenuSelectMain* p = shownWindow<frmMenuSelectMain>();
            QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);
            QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
        });
}

// The "메뉴" and "갯수" cells of a detail grid's rows.
QStringList menuRows(const Grid* grid) {
    QStringList rows;
    for (int r = 1; r <= grid->maxRows(); ++r) rows << grid->text(2, r).trimmed() + u(" | ") + grid->text(3, r);
    return rows;
}

// A detail window as its board opens it, after its first load.
template <class T>
void openDetail(T* dialog, int num) {
    dialog->hide();
    dialog->g_MemberID = num;
    dialog->m_FirstActivated = true;
    dialog->show();
    dialog->Form_Activate();
}

// The date and time a detail window's time editor starts from.
void expectTimeEditor(const OrderDetailForm& d, const QDate& day, const char* hour, const char* minute) {
    EXPECT_EQ(d.DTPicker1->date(), day);
    EXPECT_EQ(d.Combo3->currentText(), u(hour));
    EXPECT_EQ(d.Combo4->currentText(), u(minute));
}

// An entry window as its board opens it, after its first activation.
template <class T>
void openEntry(T* form) {
    form->m_FirstActivated = true;
    form->show();
    PumpUntil([form] { return !form->m_FirstActivated && !form->picWait->isVisible(); });
    EXPECT_FALSE(form->m_FirstActivated);
}

class RegisteredOrders : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        before = SetMessageBoxHandler(&box);
        SetMainWindowSurface(&surface);
        g_Selection.g_MenuSelection.clear();
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frmMenuSelectMain>();
        UnloadForm<frm웨이팅_수정>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        SetMessageBoxHandler(before);
        g_Settings.SetFileName(QString());
        FakeServerFolder::TearDown();
    }
    // Clicks the register command of an entry window; it closes once the store took the order.
    template <class T>
    void registerFrom(T* form) {
        box.reset();
        QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        EXPECT_TRUE(form->registered());
        EXPECT_FALSE(form->isVisible());
    }

    RecordingMessageBox box;
    MessageBoxHandler* before = nullptr;
    RecordingSurface surface;
};

TEST_F(RegisteredOrders, ATakeoutOrderShowsAsTypedAndItsMenuEditOnTheNextLoad) {
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-9999-0000"));
    entry.cob포장시->setCurrentText(u("오후 6시"));
    entry.cob포장분->setCurrentText(u("30분"));
    entry.cob결제->setCurrentIndex(4);
    entry.txt입금자명->setText(u("홍입금"));
    entry.txt요청사항->setPlainText(u("덜 맵게\n빨리"));
    g_Selection.g_MenuSelection = u(kPicked);
    entry.Disp_메뉴(g_Selection.g_MenuSelection);
    registerFrom(&entry);

    TakeoutFakeOrder order;
    std::set<std::string> serials;
    server.withStore([&](FakeStore& s) {
        order = TakeoutFake(s).orders.back();
        for (const TakeoutFakeOrder& o : TakeoutFake(s).orders) serials.insert(o.fields.at("serialnumber"));
    });
    // Its serial is the day's next one, not one the board already shows.
    EXPECT_EQ(serials.size(), 7u);

    frm포장_수정 detail;
    openDetail(&detail, order.num);
    expectTimeEditor(detail, QDate::currentDate(), "오후 6시", "30분");
    EXPECT_TRUE(detail.예약일시->text().endsWith(u("18:30")));
    EXPECT_EQ(detail.lbl입금자->text(), u("홍입금"));
    EXPECT_EQ(detail.lbl요청사항->text(), u("덜 맵게\r\n빨리"));
    EXPECT_EQ(menuRows(detail.SPR), (QStringList{u("짜장면 | x 2"), u("맵기: 곱빼기 | "), u("짬뽕 | x 1")}));

    addOneToTheFirstLineWhenThePickerOpens();
    QTest::mouseClick(detail.Command14, Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/vbPHP/tomenuorderEdit.php"), 1);
    EXPECT_EQ(menuRows(detail.SPR), (QStringList{u("짜장면 | x 3"), u("맵기: 곱빼기 | "), u("짬뽕 | x 1")}));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(RegisteredOrders, ADeliveryOrderShowsAsTypedAndItsMenuEditOnTheNextLoad) {
    // A designated day at a free time: the store's settings page says so.
    server.withStore([](FakeStore& s) { FakeDeliverySettings::of(s).hours["DeliveryTimeSettingType"] = "1"; });
    frm배달_수기등록 entry;
    openEntry(&entry);
    ASSERT_TRUE(entry.fr지정일_즉시->isVisible());
    const QDate day = QDate::currentDate().addDays(1);
    entry.dtp지정일_즉시->setDate(day);
    entry.cob지정일_즉시_시->setCurrentText(u("오후 3시"));
    entry.cob지정일_즉시_분->setCurrentText(u("30분"));
    entry.txt연락처->setText(u("010-9999-0000"));
    entry.cob결제->setCurrentIndex(4);
    entry.txt입금자명->setText(u("홍입금"));
    entry.txt요청사항->setPlainText(u("문 앞에\n두세요"));
    g_Selection.g_MenuSelection = u(kPicked);
    entry.Disp_메뉴(g_Selection.g_MenuSelection);
    WhenReady([] { return shownWindow<frm배달_주소검색>() && !shownWindow<frm배달_주소검색>()->m_FirstActivated; },
              [] {
                  frm배달_주소검색* search = shownWindow<frm배달_주소검색>();
                  search->txt검색어->setText(u("역삼동 823"));
                  search->CMD_Click(0);
                  search->CMD_Click(1);
              });
    QTest::mouseClick(entry.CMD[2], Qt::LeftButton);
    entry.txt주소2->setText(u("3층"));
    registerFrom(&entry);

    int num = 0;
    server.withStore([&](FakeStore& s) { num = DeliveryFake(s).orders.back().num; });
    frm배달_수정 detail;
    openDetail(&detail, num);
    expectTimeEditor(detail, day, "오후 3시", "30분");
    EXPECT_EQ(detail.예약일시->text(), day.toString(u("yyyy-MM-dd")) + u(" 15:30:00"));
    EXPECT_EQ(detail.lbl입금자->text(), u("홍입금"));
    EXPECT_EQ(detail.Label15->text(), u("문 앞에\r\n두세요"));
    EXPECT_EQ(detail.lbl주소->text(), u("서울 강남구 역삼동 823\r\n3층"));
    // The fee of the store's settings for that dong, on top of the menu.
    EXPECT_EQ(detail.Label13->text(), u("24,000원"));
    EXPECT_EQ(menuRows(detail.SPR),
              (QStringList{u("짜장면 | x 2"), u("맵기 - 곱빼기 | "), u("짬뽕 | x 1"), u("배달팁 | x1")}));

    // The delivery dialog offers no menu edit; the store takes one all the same.
    ASSERT_EQ(WriteOutcome::Done, Save_배달메뉴(num, XML_Order(u("짜장면◈1◈3◈7000◈21000◈◈맵기◈곱빼기◈1000◈◈◈짬뽕◈1◈1◈8000◈8000"))));
    detail.load();
    EXPECT_EQ(menuRows(detail.SPR),
              (QStringList{u("짜장면 | x 3"), u("맵기 - 곱빼기 | "), u("짬뽕 | x 1"), u("배달팁 | x1")}));
    EXPECT_EQ(detail.Label13->text(), u("31,000원"));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(RegisteredOrders, AReservationShowsAsTypedAndItsMenuEditOnTheNextLoad) {
    frm예약_수기등록 entry;
    entry.m_PersonType = 0;
    openEntry(&entry);
    const QDate day = QDate::currentDate().addDays(2);
    entry.dtp예약일->setDate(day);
    entry.cob예약시->setCurrentIndex(18);
    entry.cob예약분->setCurrentIndex(3);
    entry.txt인원_총인원->setText(u("4"));
    entry.txt연락처->setText(u("010-9999-0000"));
    entry.txt성함->setText(u("홍길동"));
    entry.txt예약금->setText(u("10000"));
    entry.txt입금자명->setText(u("홍입금"));
    entry.txt요청사항->setPlainText(u("창가 자리\n유아 의자"));
    g_Selection.g_MenuSelection = u(kPicked);
    entry.Disp_메뉴(g_Selection.g_MenuSelection);
    registerFrom(&entry);

    int num = 0;
    server.withStore([&](FakeStore& s) { num = ReservationFake(s).reservations.back().num; });
    frm예약_수정 detail;
    openDetail(&detail, num);
    expectTimeEditor(detail, day, "오후 6시", "30분");
    EXPECT_EQ(detail.예약일시->text(), day.toString(u("yyyy-MM-dd")) + u(" 오후 6시 30분"));
    EXPECT_EQ(detail.lbl입금자명->text(), u("홍입금"));
    EXPECT_EQ(detail.lbl예약금->text(), u("10000"));
    EXPECT_EQ(detail.Text7->toPlainText(), u("창가 자리\n유아 의자"));
    EXPECT_EQ(menuRows(detail.SPR), (QStringList{u("짜장면 | x 2"), u("맵기: 곱빼기 | "), u("짬뽕 | x 1")}));
    // The board lists it at its time.
    server.withStore([&](FakeStore& s) {
        EXPECT_EQ(ReservationFake(s).reservations.back().fields.at("regdatess3"), "18:30");
    });

    addOneToTheFirstLineWhenThePickerOpens();
    QTest::mouseClick(detail.cmd메뉴수정, Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/vbPHP/zzimmenuorderEdit.php"), 1);
    EXPECT_EQ(menuRows(detail.SPR), (QStringList{u("짜장면 | x 3"), u("맵기: 곱빼기 | "), u("짬뽕 | x 1")}));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(RegisteredOrders, AWalkInShowsAsRegisteredAndItsMenuEditOnTheNextLoad) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    frm웨이팅_수기등록 entry;
    entry.m_PersonType = 0;
    entry.m_UsePerson = true;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-9999-0000"));
    entry.txt인원_총인원->setText(u("3"));
    g_Selection.g_MenuSelection = u(kPicked);
    entry.Disp_메뉴(g_Selection.g_MenuSelection);
    registerFrom(&entry);

    int num = 0;
    server.withStore([&](FakeStore& s) { num = WaitingFake(s).entries.back().num; });
    frm웨이팅_수정* detail = Form<frm웨이팅_수정>();
    openDetail(detail, num);
    // Registered now.
    const QDateTime at = QDateTime::fromString(detail->Label3->text(), u("yyyy-MM-dd HH:mm"));
    ASSERT_TRUE(at.isValid()) << detail->Label3->text().toStdString();
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTime().addSecs(60));
    EXPECT_EQ(detail->Label11->text(), u("01099990000"));
    EXPECT_EQ(menuRows(detail->SPR), (QStringList{u("짜장면 | x 2"), u("맵기 - 곱빼기 | "), u("짬뽕 | x 1")}));

    // The edit window: one more of the first line, saved; the detail reloads.
    WhenReady(
        [] {
            frm웨이팅_수정2* edit = shownWindow<frm웨이팅_수정2>();
            return edit && !edit->m_FirstActivated && !UserRequestScope::isBlocked(edit);
        },
        [] {
            frm웨이팅_수정2* edit = shownWindow<frm웨이팅_수정2>();
            addOneToTheFirstLineWhenThePickerOpens();
            QTest::mouseClick(edit->CMD[0], Qt::LeftButton);
            QTest::mouseClick(edit->CMD[1], Qt::LeftButton);
        });
    QTest::mouseClick(detail->cmd수정, Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/vbPHP/Waittingorderedit.php"), 1);
    EXPECT_EQ(menuRows(detail->SPR), (QStringList{u("짜장면 | x 3"), u("맵기 - 곱빼기 | "), u("짬뽕 | x 1")}));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(RegisteredOrders, AnAssociateMemberIsFoundWithItsMemoAtTheNextLookUp) {
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-3333-4444"));
    QTest::mouseClick(entry.CMD[2], Qt::LeftButton);
    ASSERT_FALSE(entry.txt메모->isReadOnly());
    entry.txt메모->setPlainText(u("첫 방문\n창가 자리"));
    g_Selection.g_MenuSelection = u(kPicked);
    registerFrom(&entry);
    EXPECT_EQ(server.requestCount("/program/RecommendPhoneShopMoveNoSMS.php"), 1);

    // Another window's look-up of the number finds the member and its memo, locked.
    frm예약_수기등록 next;
    openEntry(&next);
    box.reset();
    next.txt연락처->setText(u("01033334444"));
    QTest::mouseClick(next.CMD[2], Qt::LeftButton);
    EXPECT_TRUE(box.texts().isEmpty());
    EXPECT_EQ(next.txt메모->toPlainText(), u("첫 방문\n창가 자리"));
    EXPECT_TRUE(next.txt메모->isReadOnly());
    // One member table: the number is now a member of it.
    server.withStore([](FakeStore& s) {
        const auto& members = FakeMembers::of(s).members;
        EXPECT_EQ(std::count_if(members.begin(), members.end(), [](const FakeMember& m) { return m.phone == "01033334444"; }), 1);
    });
}

TEST_F(RegisteredOrders, TheDeliveryEntryUsesTheFeesTheSettingsPageSaved) {
    // The page saves every option; the entry's fee rule reads the same record.
    RequestBody body;
    server.withStore([&](FakeStore& s) {
        FakeDeliverySettings d = FakeDeliverySettings::of(s);
        d.options["DeliverySetting2"] = "1";
        d.options["DeliveryMinPrice"] = "50000";
        d.options["DeliveryMinPrice2"] = "4500";
        for (const std::string& key : FakeDeliverySettings::optionKeys())
            body.add(QString::fromStdString(key), QString::fromStdString(d.options[key]));
    });
    ASSERT_TRUE(ServerPost(u("Save_설정"), u("/program/deliverysave.php"), body).text.contains(u("성공")));
    frm배달_수기등록 entry;
    openEntry(&entry);
    EXPECT_EQ(entry.lbl배달팁->text(), u("배달팁 : 4,500원"));
}

// A registration whose reply was lost is told from what the board lists, whatever the two
// clocks say and whoever ordered before: the server's clock is off by two minutes either way,
// in step, or already on tomorrow or still on yesterday (its day has turned and this
// machine's not, or the other way round), the registration was applied or never reached the
// server, and the same phone ordered once already in the same minute or never. Staff do what the window says (press
// again when it says nothing was registered): the store then holds exactly one new order.
struct EntryKind {
    const char* name;
    std::string path;
    const BoardKind& (*board)();
    // The window, opened and filled for the phone, ready for its register command.
    std::function<std::unique_ptr<OrderEntryForm>(const QString& phone)> open;
    // The same customer's order placed just before, straight at the server.
    std::function<void(const QString& phone, FakeServer&)> earlier;
};

RequestBody entryBody(std::initializer_list<std::pair<const char*, QString>> pairs) {
    RequestBody body;
    for (const auto& [key, value] : pairs) body.add(u(key), value);
    return body;
}

void postEarlier(const char* path, const RequestBody& body) {
    ASSERT_TRUE(ServerPost(u("earlier"), u(path), body).text.contains(u("성공")));
}

// The orders of the phone the board lists (-1 when its lists could not be read).
int phoneOrderCount(const BoardKind& board, const QString& phone, const QDate& day = QDate()) {
    const std::optional<PhoneOrders> orders = ReadPhoneOrders(board, phone, day);
    return orders ? int(orders->numbers.size()) : -1;
}

const std::vector<EntryKind>& entryKinds() {
    const QString today = QDate::currentDate().toString(u("yyyy-MM-dd"));
    static const std::vector<EntryKind> kinds = {
        {"takeout", "/vbPHP/TOorder.php", &TakeoutBoardKind,
         [](const QString& phone) {
             auto e = std::make_unique<frm포장_수기등록>();
             openEntry(e.get());
             e->txt연락처->setText(phone);
             return std::unique_ptr<OrderEntryForm>(std::move(e));
         },
         [today](const QString& phone, FakeServer&) {
             postEarlier("/vbPHP/TOorder.php", entryBody({{"day", today}, {"time", u("오후 6시 30분")}, {"phonet", phone}}));
         }},
        {"delivery", "/vbPHP/deliveryorder.php", &DeliveryBoardKind,
         [](const QString& phone) {
             auto e = std::make_unique<frm배달_수기등록>();
             openEntry(e.get());
             e->txt연락처->setText(phone);
             e->addressChosen(FoundAddress{u("서울 강남구 역삼동 737"), u("서울 강남구 테헤란로 201"), u("역삼동"),
                                           u("127.0366"), u("37.5006")});
             return std::unique_ptr<OrderEntryForm>(std::move(e));
         },
         [](const QString& phone, FakeServer&) { postEarlier("/vbPHP/deliveryorder.php", entryBody({{"phonet", phone}})); }},
        {"reservation", "/vbPHP/zzimorder.php", &ReservationBoardKind,
         [](const QString& phone) {
             auto e = std::make_unique<frm예약_수기등록>();
             e->m_PersonType = 0;
             openEntry(e.get());
             e->txt연락처->setText(phone);
             e->txt성함->setText(u("전화예약"));
             e->txt인원_총인원->setText(u("2"));
             return std::unique_ptr<OrderEntryForm>(std::move(e));
         },
         [today](const QString& phone, FakeServer&) {
             postEarlier("/vbPHP/zzimorder.php", entryBody({{"day", today}, {"time", u("오후 6시 30분")}, {"phone", phone}}));
         }},
        {"waiting", "/vbPHP/Waittingorder.php", &WaitingBoardKind,
         [](const QString& phone) {
             auto e = std::make_unique<frm웨이팅_수기등록>();
             e->m_PersonType = 0;
             e->m_UsePerson = true;
             openEntry(e.get());
             e->txt연락처->setText(phone);
             e->txt인원_총인원->setText(u("2"));
             return std::unique_ptr<OrderEntryForm>(std::move(e));
         },
         [](const QString& phone, FakeServer& server) {
             postEarlier("/vbPHP/Waittingorder.php", entryBody({{"phone", phone}}));
             // Seated already: a party still waiting could not register again.
             server.withStore([](FakeStore& s) { WaitingFake(s).entries.back().state = "완료"; });
         }},
    };
    return kinds;
}

TEST_F(RegisteredOrders, ALostRegistrationIsToldByTheOrderNumbersTheBoardLists) {
    const QDateTime now = QDateTime::currentDateTime();
    const int intoTomorrow = int(now.secsTo(QDateTime(now.date().addDays(1), QTime(0, 0)))) + 90;
    const int intoYesterday = -now.time().msecsSinceStartOfDay() / 1000 - 90;
    int row = 0;
    for (const EntryKind& kind : entryKinds())
        for (const int offsetSecs : {-120, 120, 0, intoTomorrow, intoYesterday})
            for (const bool applied : {true, false})
                for (const bool earlier : {false, true}) {
                    const QString phone = u("010-7400-") + QString::number(1000 + row++);
                    const std::string what = std::string(kind.name) + " clock " + std::to_string(offsetSecs) +
                                             (applied ? " applied" : " never applied") + (earlier ? " after an order" : "");
                    server.withStore([&](FakeStore& s) { s.clockOffsetSecs = offsetSecs; });
                    if (earlier) kind.earlier(phone, server);
                    const int before = phoneOrderCount(kind.board(), phone);
                    ASSERT_EQ(before, earlier ? 1 : 0) << what;

                    std::unique_ptr<OrderEntryForm> form = kind.open(phone);
                    if (applied)
                        server.loseReplies(kind.path, 1);
                    else
                        server.dropUnheard(kind.path, 1);
                    box.reset();
                    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                    const QString verdict = applied ? RegistrationFoundText() : RegistrationNotFoundText();
                    EXPECT_EQ(box.texts().value(1).toStdString(), verdict.toStdString()) << what;
                    EXPECT_EQ(form->isVisible(), !applied) << what;
                    // Told that nothing was registered, staff press again.
                    if (form->isVisible()) QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                    EXPECT_FALSE(form->isVisible()) << what;
                    EXPECT_EQ(phoneOrderCount(kind.board(), phone), before + 1)
                        << what;
                }
    EXPECT_TRUE(server.violations().empty());
}

// A list read before the send that fails is read again; one that cannot be read at all holds the
// registration back, since nothing could tell a lost one from none, and staff are told.
TEST_F(RegisteredOrders, AListThatCannotBeReadBeforeTheSendIsReadAgainAndNothingGoesWithoutIt) {
    const std::string list = "/vbPHP/toorderload.php";
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-7500-1000"));
    server.loseReplies(list, 1, 500);
    registerFrom(&entry);
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 1);

    frm포장_수기등록 again;
    openEntry(&again);
    again.txt연락처->setText(u("010-7500-1000"));
    server.clearRequests();
    server.dropUnheard(list, kListReadTries);
    box.reset();
    QTest::mouseClick(again.CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts().value(1).toStdString(), RegistrationListUnreadText().toStdString());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 0);
    EXPECT_TRUE(again.isVisible());
    // Once the list reads, the next press registers.
    registerFrom(&again);
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 1);
    EXPECT_EQ(phoneOrderCount(TakeoutBoardKind(), u("010-7500-1000")), 2);
}

// A list that leaves out its count of all orders, as the boards read it, counts none: it is read,
// and a lost registration is found in it; nothing is refused for it.
TEST_F(RegisteredOrders, AListWithoutItsCountOfAllOrdersIsReadAndTheRegistrationGoes) {
    server.withStore([](FakeStore& s) { TakeoutFake(s).listWithoutAllCount = true; });
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-7510-1000"));
    server.loseReplies("/vbPHP/TOorder.php", 1);
    box.reset();
    QTest::mouseClick(entry.CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts().value(1).toStdString(), RegistrationFoundText().toStdString());
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 1);
    EXPECT_EQ(phoneOrderCount(TakeoutBoardKind(), u("010-7510-1000")), 1);
}

// The list the check reads first: every state, from the server's today on.
QString boardList(const BoardKind& board) {
    BoardFilter everyState;
    everyState.state = -1;
    return ServerPost(u("list"), board.listPath, BoardListBody(board, everyState)).text;
}

// Where a list reply can break off inside a record, the record left open: halfway into each
// record, and the whole reply. (One broken off between two records reads as a whole list: nothing
// in the reply shows it.)
QList<qsizetype> recordsLeftOpen(const QString& list) {
    QList<qsizetype> cuts;
    for (qsizetype at = list.indexOf(u("<menurzzs>")); at >= 0; at = list.indexOf(u("<menurzzs>"), at + 1))
        cuts << (at + list.indexOf(u("</menurzzs>"), at)) / 2;
    cuts << list.size();
    return cuts;
}

// The check of a lost registration over a cut inside every record of both its reads, for each
// kind, with and without an earlier order of the phone, the send applied or never applied: a read
// that broke off settles nothing (staff are asked to look at the board), two whole reads give the
// right verdict, and staff who do what they are told leave exactly one new order.
TEST_F(RegisteredOrders, AListCutInsideAnyRecordNeverGivesAWrongVerdict) {
    int row = 0;
    for (const EntryKind& kind : entryKinds())
        for (const bool earlier : {false, true})
            for (const bool applied : {true, false}) {
                const QString phone = u("010-7600-") + QString::number(1000 + row++);
                SCOPED_TRACE(std::string(kind.name) + (applied ? " applied" : " never applied") + (earlier ? " after an order" : ""));
                if (earlier) kind.earlier(phone, server);
                const QString before = boardList(kind.board());
                // The send, straight at the server, as the entry window makes it.
                if (applied) kind.earlier(phone, server);
                const QString after = boardList(kind.board());
                const std::optional<PhoneOrders> wholeBefore = PhoneOrdersIn(before, phone);
                const std::optional<PhoneOrders> wholeAfter = PhoneOrdersIn(after, phone);
                ASSERT_TRUE(wholeBefore && wholeAfter);
                ASSERT_EQ(wholeBefore->numbers.size(), earlier ? 1 : 0);
                ASSERT_EQ(wholeAfter->numbers.size(), wholeBefore->numbers.size() + (applied ? 1 : 0));
                ASSERT_GE(recordsLeftOpen(before).size(), 3);
                for (const qsizetype b : recordsLeftOpen(before))
                    for (const qsizetype a : recordsLeftOpen(after)) {
                        const bool whole = b == before.size() && a == after.size();
                        const RegistrationSeen seen =
                            RegistrationSeenIn(PhoneOrdersIn(before.left(b), phone), PhoneOrdersIn(after.left(a), phone));
                        const RegistrationSeen right = applied ? RegistrationSeen::Registered : RegistrationSeen::NotRegistered;
                        EXPECT_EQ(seen, whole ? right : RegistrationSeen::Unread) << "before cut at " << b << ", after at " << a;
                        // Told it is there, staff stop; told it is not, they press again; told it
                        // could not be told, they press again, and that press reads the lists first.
                        const int stored = (applied ? 1 : 0) + (seen == RegistrationSeen::NotRegistered ? 1 : 0) +
                                           (seen == RegistrationSeen::Unread && !applied ? 1 : 0);
                        EXPECT_EQ(stored, 1) << "before cut at " << b << ", after at " << a;
                    }
            }
}

// The two cuts as staff meet them in the entry windows: every read before the send loses the
// record of the phone's earlier order, or every read after the send loses the new one, for as
// long as staff press. Nothing is taken for a verdict and nothing goes out twice: the first sends
// nothing at all (staff are told the list could not be read), the second tells that the outcome
// is unknown and every later press reads the lists first; once they read, one new order stands.
TEST_F(RegisteredOrders, AListReadCutBeforeOrAfterTheSendNeverSendsTwice) {
    int row = 0;
    for (const EntryKind& kind : entryKinds())
        for (const bool afterCut : {false, true}) {
            const QString phone = u("010-7700-") + QString::number(1000 + row++);
            SCOPED_TRACE(std::string(kind.name) + (afterCut ? ", the reads after the send cut" : ", the reads before the send cut"));
            const std::string list = kind.board().listPath.toStdString();
            kind.earlier(phone, server);
            const int known = phoneOrderCount(kind.board(), phone);
            ASSERT_EQ(known, 1);
            // The phone's records stand last in the list: before the send its earlier one, after it the new one.
            const int records = ListRecordsIn(boardList(kind.board()));
            std::unique_ptr<OrderEntryForm> form = kind.open(phone);
            const int sends = server.requestCount(kind.path);
            // Broken off just after the opening tag of the phone's last record: that record left open.
            server.cutRepliesAfter(list, -1, "<menurzzs>", afterCut ? records + 1 : records);
            if (afterCut) server.loseReplies(kind.path, 1);
            for (int press = 0; press < 2; ++press) {
                box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                const QString told = afterCut ? RegistrationUnreadText() : RegistrationListUnreadText();
                // A press after an unknown outcome reads the lists before it asks anything.
                EXPECT_EQ(box.texts().value(afterCut && press > 0 ? 0 : 1).toStdString(), told.toStdString()) << "press " << press;
                ASSERT_TRUE(form->isVisible());
            }
            EXPECT_EQ(server.requestCount(kind.path), sends + (afterCut ? 1 : 0));
            // The lists read again: the next press settles it, and registers only where nothing was.
            server.cutRepliesAfter(list, 0, "</menurzzs>");
            box.reset();
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            if (afterCut) EXPECT_EQ(box.texts().value(0).toStdString(), RegistrationFoundText().toStdString());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(phoneOrderCount(kind.board(), phone), known + 1);
        }
    EXPECT_TRUE(server.violations().empty());
}

// Another order of the phone whose record states nothing that tells it from the registration (no
// day, time, menu or amount) comes in just before the send, whose reply is then lost after the
// server stored it: two new orders agree with what was sent and nothing tells which is this one.
// Staff are told so, no order is called theirs, and nothing goes again without their word: a press
// asks. 예 registers once more. 아니오 sends nothing and leaves the entry one of those orders (the
// window closes); the answer settles it: a later entry of the phone, of another order, asks nothing
// and registers it.
TEST_F(RegisteredOrders, TwoNewOrdersThatAgreeAlikeAreToldAndNothingGoesAgainWithoutStaffsWord) {
    int row = 0;
    for (const EntryKind& kind : entryKinds())
        for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
            SCOPED_TRACE(std::string(kind.name) + (answer == MsgResult::Yes ? ", 예" : ", 아니오"));
            const QString phone = u("010-7800-") + QString::number(1000 + row);
            const std::string digits = PhoneDigits(phone).toStdString();
            const int other = 880 + row++;
            g_Selection.g_MenuSelection.clear();
            std::unique_ptr<OrderEntryForm> form = kind.open(phone);
            server.changeBeforeNext(kind.path, [&kind, digits, other](FakeStore& s) {
                const std::string day = FakeNow(s).date().toString(u("yyyy-MM-dd")).toStdString();
                const std::map<std::string, std::string> fields{{"phone", digits}};
                if (kind.board == &TakeoutBoardKind) TakeoutFake(s).orders.push_back({other, day, "완료", fields});
                if (kind.board == &DeliveryBoardKind) DeliveryFake(s).orders.push_back({other, day, "완료", fields});
                if (kind.board == &ReservationBoardKind) ReservationFake(s).reservations.push_back({other, day, "finish", false, fields});
                if (kind.board == &WaitingBoardKind) WaitingFake(s).entries.push_back({other, day, "완료", fields, {}});
            });
            server.loseReplies(kind.path, 1);
            const int sends = server.requestCount(kind.path);
            box.reset();
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            ASSERT_EQ(phoneOrderCount(kind.board(), phone), 2);
            const QString told = box.texts().value(1);
            EXPECT_TRUE(told.startsWith(RegistrationAmbiguousText({}).section(QLatin1Char('('), 0, 0))) << told.toStdString();
            EXPECT_TRUE(told.contains(QString::number(other) + u("번"))) << told.toStdString();
            EXPECT_FALSE(form->registered());
            ASSERT_TRUE(form->isVisible());
            // Asked at the next press.
            box.reset();
            box.answers = {answer};
            QTest::mouseClick(form->CMD[1], Qt::LeftButton);
            EXPECT_TRUE(box.texts().value(0).startsWith(told)) << box.texts().value(0).toStdString();
            if (answer == MsgResult::Yes) {
                // Sent once more, and the window closes; a walk-in's server refuses a phone still
                // waiting, its own guard.
                EXPECT_EQ(server.requestCount(kind.path), sends + 2);
                const bool waiting = kind.board == &WaitingBoardKind;
                EXPECT_EQ(form->isVisible(), waiting);
                if (waiting) EXPECT_EQ(box.texts().value(2), u("이미 신청된 번호입니다!"));
                EXPECT_EQ(phoneOrderCount(kind.board(), phone), waiting ? 2 : 3);
                continue;
            }
            EXPECT_EQ(server.requestCount(kind.path), sends + 1);
            EXPECT_EQ(box.texts().size(), 1);
            EXPECT_FALSE(form->isVisible());
            form.reset();
            // The party seated, the customer comes again with another order: no question of the
            // earlier one, and the new one is registered.
            server.withStore([&digits](FakeStore& s) {
                for (auto& e : WaitingFake(s).entries)
                    if (e.fields["phone"] == digits) e.state = "완료";
            });
            g_Selection.g_MenuSelection = u(kPicked);
            std::unique_ptr<OrderEntryForm> again = kind.open(phone);
            again->Disp_메뉴(g_Selection.g_MenuSelection);
            box.reset();
            QTest::mouseClick(again->CMD[1], Qt::LeftButton);
            EXPECT_EQ(box.texts(), QStringList{u("주문 건을 등록하시겠습니까?")});
            EXPECT_FALSE(again->isVisible());
            EXPECT_EQ(server.requestCount(kind.path), sends + 2);
            EXPECT_EQ(phoneOrderCount(kind.board(), phone), 3);
        }
    EXPECT_TRUE(server.violations().empty());
}

// After a logout the entries still standing say that no store is logged in, and send nothing:
// the register command (no list is read either) and the member look-up of each kind, and the
// delivery address search.
TEST_F(RegisteredOrders, WithNoStoreLoggedInAnEntrySaysSoAndSendsNothing) {
    int row = 0;
    for (const EntryKind& kind : entryKinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<OrderEntryForm> form = kind.open(u("010-7810-") + QString::number(1000 + row++));
        g_Shell.g_LoginID.clear();
        server.clearRequests();
        for (const int command : {1, form->shape().lookupIndex}) {
            box.reset();
            QTest::mouseClick(form->CMD[command], Qt::LeftButton);
            EXPECT_EQ(box.texts(), QStringList{NoStoreLoggedInText()}) << "command " << command;
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->registered());
        EXPECT_TRUE(server.requests().empty());
        g_Shell.g_LoginID = u("sample");
    }
    frm배달_주소검색 search;
    search.m_FirstActivated = true;
    search.show();
    PumpUntil([&search] { return !search.m_FirstActivated; });
    g_Shell.g_LoginID.clear();
    server.clearRequests();
    box.reset();
    search.txt검색어->setText(u("역삼"));
    QTest::mouseClick(search.CMD[0], Qt::LeftButton);
    EXPECT_EQ(box.texts(), QStringList{NoStoreLoggedInText()});
    EXPECT_TRUE(server.requests().empty());
    g_Shell.g_LoginID = u("sample");
}

// The check reads the days of the program's clock, not the machine's: a takeout order for the
// program's today, registered just before midnight with its reply lost after the server stored it,
// is looked for just after midnight, when the server's list from its new today leaves it out. It
// is found in the list of its own day, and stored once.
TEST_F(RegisteredOrders, ARegistrationJustBeforeMidnightIsLookedForInItsDayAfterIt) {
    // Days ahead of the machine's date, so the machine's day could not stand in for it.
    const QDate day = QDate::currentDate().addDays(10);
    TestClock clock(QDateTime(day, QTime(23, 59, 40)));
    server.withStore([&](FakeStore& s) { TakeoutFake(s).today = day.toString(u("yyyy-MM-dd")).toStdString(); });
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-7900-1000"));
    entry.dtp포장일->setDate(day);
    // Midnight passes, for the server and the program alike, while the registration goes.
    server.changeBeforeNext("/vbPHP/TOorder.php", [&clock, day](FakeStore& s) {
        TakeoutFake(s).today = day.addDays(1).toString(u("yyyy-MM-dd")).toStdString();
        clock.setWall(QDateTime(day.addDays(1), QTime(0, 0, 20)));
    });
    server.loseReplies("/vbPHP/TOorder.php", 1);
    box.reset();
    QTest::mouseClick(entry.CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts().value(1).toStdString(), RegistrationFoundText().toStdString());
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 1);
    EXPECT_EQ(phoneOrderCount(TakeoutBoardKind(), u("010-7900-1000"), day), 1);
}

// A takeout order for the end of a day ("오후 12시"), which the server writes on the next day, kept
// with its outcome unknown and looked for two days later, when the server's list from its today
// leaves out both days: the list of the day it landed on is read, it is found, nothing goes again.
TEST_F(RegisteredOrders, AnOrderAtTheEndOfADayIsLookedForOnTheDayItLandedOn) {
    const QDate day = QDate::currentDate().addDays(10);
    TestClock clock(QDateTime(day, QTime(9, 0)));
    const auto serverDay = [this](const QDate& d) {
        server.withStore([&](FakeStore& s) { TakeoutFake(s).today = d.toString(u("yyyy-MM-dd")).toStdString(); });
    };
    serverDay(day);
    frm포장_수기등록 entry;
    openEntry(&entry);
    entry.txt연락처->setText(u("010-7910-1000"));
    entry.dtp포장일->setDate(day);
    entry.cob포장시->setCurrentText(u("오후 12시"));
    const std::string list = TakeoutBoardKind().listPath.toStdString();
    server.loseReplies("/vbPHP/TOorder.php", 1);
    server.spareReplies(list, 2);
    server.loseReplies(list, kListReadTries, 500);
    box.reset();
    QTest::mouseClick(entry.CMD[1], Qt::LeftButton);
    ASSERT_EQ(box.texts().value(1), RegistrationUnreadText());
    clock.setWall(QDateTime(day.addDays(2), QTime(9, 0)));
    serverDay(day.addDays(2));
    box.reset();
    QTest::mouseClick(entry.CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts(), QStringList{RegistrationFoundText()});
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(server.requestCount("/vbPHP/TOorder.php"), 1);
    EXPECT_EQ(phoneOrderCount(TakeoutBoardKind(), u("010-7910-1000"), day.addDays(1)), 1);
}

// The last order the store holds of a board's kind.
long long lastStored(FakeServer& server, const BoardKind& board) {
    long long num = 0;
    server.withStore([&](FakeStore& s) {
        if (&board == &TakeoutBoardKind()) num = TakeoutFake(s).orders.back().num;
        if (&board == &DeliveryBoardKind()) num = DeliveryFake(s).orders.back().num;
        if (&board == &ReservationBoardKind()) num = ReservationFake(s).reservations.back().num;
        if (&board == &WaitingBoardKind()) num = WaitingFake(s).entries.back().num;
    });
    return num;
}

// A registration kept with its outcome unknown (its reply lost after the server stored it, the
// lists after it unreadable) meets an entry of the same phone, in the window that sent it or in a
// new one, that differs in one thing staff may have corrected, each thing the kind compares in
// turn: staff are asked, naming it; 예 sends the entry, 아니오 sends nothing. An entry with nothing
// changed is the kept order: found, nothing sent.
TEST_F(RegisteredOrders, AKeptRegistrationMeetsAnEntryThatDiffersInWhatStaffTypedAndStaffAreAsked) {
    const auto request = [](OrderEntryForm* f) {
        f->findChild<QPlainTextEdit*>(u("txt요청사항"))->setPlainText(u("벨 누르지 마세요"));
    };
    const auto typed = [](const char* name, const char* text) {
        return [name, text](OrderEntryForm* f) { f->findChild<QLineEdit*>(u(name))->setText(u(text)); };
    };
    // A transfer with its depositor, so the depositor alone may change.
    const auto transfer = [](OrderEntryForm* f) {
        f->cob결제->setCurrentIndex(kEntryPayTransfer);
        f->txt입금자명->setText(u("홍입금"));
    };
    // A takeout order of that kind: eaten in by a man and a woman (the store counts persons by
    // sex), or driven through in a car staff describe.
    const auto eatIn = [](OrderEntryForm* f) {
        auto* t = static_cast<frm포장_수기등록*>(f);
        t->cob유형->setCurrentIndex(kTakeoutKindEatIn);
        t->txt인원_남성->setText(u("1"));
        t->txt인원_여성->setText(u("1"));
    };
    const auto driveThrough = [](OrderEntryForm* f) {
        auto* t = static_cast<frm포장_수기등록*>(f);
        t->cob유형->setCurrentIndex(kTakeoutKindDriveThrough);
        t->txt차량번호->setText(u("12가3456"));
        t->txt차종->setText(u("소나타"));
        t->txt차량색상->setText(u("흰색"));
    };
    // Every fact a kept registration of each kind compares, each changed alone (`prepare` gives
    // both entries what that fact needs to be typed at all), and none.
    const struct {
        const char* kind;
        const char* caption;  // "" for no change
        std::function<void(OrderEntryForm*)> change;
        std::function<void(OrderEntryForm*)> prepare = {};
    } rows[] = {
        {"delivery", "주소",
         [](OrderEntryForm* f) {
             static_cast<frm배달_수기등록*>(f)->addressChosen(
                 FoundAddress{u("서울 강남구 역삼동 55"), u("서울 강남구 논현로 10"), u("역삼동"), u("127.0300"), u("37.5000")});
         }},
        {"delivery", "결제형태", [](OrderEntryForm* f) { f->cob결제->setCurrentIndex(1); }},
        {"delivery", "입금자명", typed("txt입금자명", "김입금"), transfer},
        {"delivery", "배달타입", [](OrderEntryForm* f) { static_cast<frm배달_수기등록*>(f)->cob배달타입->setCurrentIndex(1); }},
        {"delivery", "요청사항", request},
        {"delivery", "", [](OrderEntryForm*) {}},
        {"waiting", "인원", typed("txt인원_총인원", "4")},
        {"waiting", "합석여부", [](OrderEntryForm* f) { static_cast<frm웨이팅_수기등록*>(f)->opt합석여부[1]->setChecked(true); }},
        {"waiting", "", [](OrderEntryForm*) {}},
        {"reservation", "인원", typed("txt인원_총인원", "4")},
        {"reservation", "성함", typed("txt성함", "김민수")},
        {"reservation", "모임명", typed("txt모임명", "동창회")},
        {"reservation", "테이블", typed("txt테이블", "창가 3번")},
        {"reservation", "위치설명",
         [](OrderEntryForm* f) { static_cast<frm예약_수기등록*>(f)->txt위치설명->setPlainText(u("2층 안쪽")); }},
        {"reservation", "예약금", typed("txt예약금", "10000")},
        {"reservation", "입금자명", typed("txt입금자명", "김입금")},
        {"reservation", "접수자명", typed("txt접수자명", "박직원")},
        {"reservation", "요청사항", request},
        {"reservation", "", [](OrderEntryForm*) {}},
        {"takeout", "주문유형", [](OrderEntryForm* f) { static_cast<frm포장_수기등록*>(f)->cob유형->setCurrentIndex(2); }},
        {"takeout", "결제형태", [](OrderEntryForm* f) { f->cob결제->setCurrentIndex(1); }},
        {"takeout", "입금자명", typed("txt입금자명", "김입금"), transfer},
        {"takeout", "인원", typed("txt인원_남성", "2"), eatIn},
        {"takeout", "차량번호", typed("txt차량번호", "34나5678"), driveThrough},
        {"takeout", "차종", typed("txt차종", "아반떼"), driveThrough},
        {"takeout", "차량색상", typed("txt차량색상", "검정"), driveThrough},
        {"takeout", "요청사항", request},
        {"takeout", "", [](OrderEntryForm*) {}},
    };
    int line = 0, asked = 0, found = 0, cases = 0;
    for (const auto& r : rows) {
        const EntryKind& kind = *std::find_if(entryKinds().cbegin(), entryKinds().cend(),
                                              [&r](const EntryKind& k) { return std::string(k.name) == r.kind; });
        const bool differs = *r.caption != 0;
        for (const bool sameWindow : {false, true})
            for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
                if (!differs && answer == MsgResult::No) continue;
                SCOPED_TRACE(std::string(r.kind) + ", " + (differs ? r.caption : "nothing changed") +
                             (sameWindow ? ", the same window" : ", a new window") +
                             (differs ? (answer == MsgResult::Yes ? ", 예" : ", 아니오") : ""));
                ++cases;
                const QString phone = u("010-7820-") + QString::number(1000 + line++);
                const std::string list = kind.board().listPath.toStdString();
                std::unique_ptr<OrderEntryForm> form = kind.open(phone);
                if (r.prepare) r.prepare(form.get());
                server.loseReplies(kind.path, 1);
                server.spareReplies(list, 2);
                server.loseReplies(list, kListReadTries, 500);
                box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                ASSERT_EQ(box.texts().value(1), RegistrationUnreadText());
                const long long kept = lastStored(server, kind.board());
                if (!sameWindow) {
                    QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
                    ASSERT_TRUE(PumpUntil([&] { return !form->isVisible(); }));
                    form = kind.open(phone);
                    if (r.prepare) r.prepare(form.get());
                }
                r.change(form.get());
                const int sends = server.requestCount(kind.path);
                box.reset();
                // The window that sent it reads the lists before it asks anything; a new one asks
                // whether to register first.
                box.answers = sameWindow ? QList<MsgResult>{answer, MsgResult::Yes} : QList<MsgResult>{MsgResult::Yes, answer};
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                const QStringList told = box.texts();
                if (!differs) {
                    EXPECT_TRUE(told.contains(RegistrationFoundText())) << told.join(u(" | ")).toStdString();
                    found += told.contains(RegistrationFoundText());
                    EXPECT_EQ(server.requestCount(kind.path), sends);
                    EXPECT_FALSE(form->isVisible());
                    continue;
                }
                const QString question = RegistrationEntryDiffersQuestion(QString::number(kept), {u(r.caption)});
                EXPECT_EQ(told.value(sameWindow ? 0 : 1), question) << told.join(u(" | ")).toStdString();
                asked += told.contains(question);
                EXPECT_EQ(server.requestCount(kind.path), sends + (answer == MsgResult::Yes ? 1 : 0));
                // A walk-in's server refuses a phone still waiting, its own guard, and staff are told.
                const bool refused = answer == MsgResult::Yes && kind.board == &WaitingBoardKind;
                EXPECT_EQ(form->isVisible(), refused);
                if (refused) EXPECT_EQ(told.last(), u("이미 신청된 번호입니다!"));
                EXPECT_EQ(phoneOrderCount(kind.board(), phone), answer == MsgResult::Yes && !refused ? 2 : 1);
            }
    }
    std::cout << "kept registrations meeting an entry that differs: asked " << asked << ", the same entry found " << found
              << ", of " << cases << std::endl;
    EXPECT_TRUE(server.violations().empty());
}

// Where a detail load's reply breaks off: just after that occurrence of a marker (-1 the last);
// an empty marker leaves it whole.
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
    {"inside the request, before the menu", " memo[", 1},
    {"after the last menu record", "</menuliner>!줄바꿈!", -1},
};
const Cut kWhole = kCuts[3];

// A bare-block reply has no menu field to break off in; its end comes after its last block.
const std::vector<Cut> kBareCuts = {kCuts[1], kCuts[2], kCuts[4], kCuts[5], {"inside the end", "ZZimPersonSetting[", 1}, kWhole};

// Watches for the menu picker while a click runs, answering it as the edit above does (one more
// of the first line, then confirm; an empty picker is cancelled) and counting its openings; a
// picker that should not open then fails the case instead of holding the test in its modal loop.
class PickerAnswer {
public:
    PickerAnswer() {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            frmMenuSelectMain* p = shownWindow<frmMenuSelectMain>();
            if (!p || p->m_FirstActivated || UserRequestScope::isBlocked(p)) return;
            ++openings;
            if (!p->lines[0].SetNum_Frame->isVisible()) {
                QTest::mouseClick(p->CmdLabel[6], Qt::LeftButton);
                return;
            }
            QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);
            QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
        });
        m_timer.start();
    }
    int openings = 0;

private:
    QTimer m_timer;
};

// A menu edit sends the order's whole menu back, so it starts only from a load that brought the
// menu (and the other fields its save sends) whole: after each cut load a click on 메뉴수정 of the
// takeout and the reservation window, and on 메뉴 선택 and 수정 of the waiting edit, opens no
// picker, sends nothing and says that the order did not load (nothing was saved); after the
// whole load it sends the edited menu, every line of the order in it, and only then does the
// window show the order's sum. A cut load shows none of the lines that came before the break.
// The menu may come in its field or as bare blocks.
TEST_F(RegisteredOrders, AMenuEditStartsOnlyFromALoadThatBroughtTheMenuWhole) {
    // What the window showed after its load: the amount beside "합계금액" (none for a window
    // without one) and the rows of its menu grid.
    struct Shown {
        std::optional<QString> amount;
        int rows = 0;
    };
    struct Window {
        const char* name;
        std::string load, save;
        // Opens the window on its order and clicks its menu commands.
        std::function<Shown()> clickMenuEdit;
        QString sum;  // that amount after a whole load
        QStringList edited;
        std::vector<Cut> cuts;
        int commands = 1;    // the commands clicked: each says the refusal after a cut load
        QStringList said{};  // the boxes of an edit from a whole load
    };
    const std::vector<Cut> menuFieldCuts(std::begin(kCuts), std::end(kCuts));
    const Window windows[] = {
        {"takeout", "/Admin/TOstateload.php", "/vbPHP/tomenuorderEdit.php",
         [] {
             frm포장_수정 dialog;
             openDetail(&dialog, 1001);
             const Shown shown{dialog.Label13->text(), dialog.SPR->maxRows()};
             QTest::mouseClick(dialog.Command14, Qt::LeftButton);
             return shown;
         },
         u("22,000원"), {u("짜장면 | x 3"), u("맵기: 보통"), u("추가: 계란"), u("추가: 치즈"), u("짬뽕 | x 1")}, menuFieldCuts},
        {"reservation", "/Admin/zzimstateload.php", "/vbPHP/zzimmenuorderEdit.php",
         [] {
             frm예약_수정 dialog;
             openDetail(&dialog, 2001);
             const Shown shown{dialog.Label36->text(), dialog.SPR->maxRows()};
             QTest::mouseClick(dialog.cmd메뉴수정, Qt::LeftButton);
             return shown;
         },
         u("39,000원"), {u("불고기 | x 3"), u("맵기: 보통"), u("맵기: 매운맛"), u("냉면 | x 1")}, menuFieldCuts},
        {"reservation, bare blocks", "/Admin/zzimstateload.php", "/vbPHP/zzimmenuorderEdit.php",
         [this] {
             server.withStore([](FakeStore& s) { ReservationDetailFake(s).bareMenu = true; });
             frm예약_수정 dialog;
             openDetail(&dialog, 2002);
             const Shown shown{dialog.Label36->text(), dialog.SPR->maxRows()};
             QTest::mouseClick(dialog.cmd메뉴수정, Qt::LeftButton);
             return shown;
         },
         u("36,000원"), {u("갈비탕 | x 4")}, kBareCuts},
        {"waiting edit", "/Admin/WaittingLoad.php", "/vbPHP/Waittingorderedit.php",
         [] {
             frm웨이팅_수정2 edit;
             openDetail(&edit, 501);
             const Shown shown{std::nullopt, edit.SPR->maxRows()};
             QTest::mouseClick(edit.CMD[0], Qt::LeftButton);
             QTest::mouseClick(edit.CMD[1], Qt::LeftButton);
             return shown;
         },
         QString(), {u("김치찌개 | x 3"), u("맵기: 보통"), u("맵기: 매운맛"), u("공기밥 | x 1")},
         {kCuts[2], {"inside the persons", "<totalcount>", 1}, {"inside the sharing choice", "CheckTable[", 1},
          {"just after the persons", "]personcounts", 1}, kCuts[1], kCuts[5], kWhole},
         2,
         {u("주문건을 수정하시겠습니까?"), u("수정완료!")}},
    };
    for (const Window& w : windows) {
        for (const Cut& cut : w.cuts) {
            SCOPED_TRACE(std::string(w.name) + ", " + cut.name);
            const bool whole = !*cut.marker;
            if (!whole) server.cutRepliesAfter(w.load, 1, cut.marker, cut.occurrence);
            const int saves = server.requestCount(w.save);
            box.reset();
            PickerAnswer picker;
            // A cut load shows no sum as if it were the order's, and no line.
            const Shown shown = w.clickMenuEdit();
            if (shown.amount) {
                EXPECT_EQ(*shown.amount, whole ? w.sum : u("불러오기 실패"));
            }
            EXPECT_EQ(shown.rows > 0, whole) << shown.rows;
            EXPECT_EQ(picker.openings, whole ? 1 : 0);
            EXPECT_EQ(server.requestCount(w.save), saves + (whole ? 1 : 0));
            const QStringList refused(w.commands, u("불러오기 실패, 잠시후 다시 이용해주세요."));
            EXPECT_EQ(box.texts(), whole ? w.said : refused);
            if (whole) {
                QStringList sent;
                for (const OrderMenuRow& r : ReadOrderMenuRows(last(w.save).qfield("menu")).rows)
                    sent << r.menu + (r.main ? u(" | ") + r.count : QString());
                EXPECT_EQ(sent, w.edited);
            }
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// The delivery window offers no menu edit; its load keeps the same guard for the day it does.
TEST_F(RegisteredOrders, TheDeliveryLoadAllowsAMenuEditOnlyAfterAWholeReply) {
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        const bool whole = !*cut.marker;
        if (!whole) server.cutRepliesAfter("/Admin/deliveryorderload.php", 1, cut.marker, cut.occurrence);
        frm배달_수정 dialog;
        openDetail(&dialog, 2001);
        // The sum of the lines and the fee, or that the order did not load whole, and no line then.
        EXPECT_EQ(dialog.Label13->text(), whole ? u("26,000원") : u("불러오기 실패"));
        EXPECT_EQ(dialog.SPR->maxRows(), whole ? 5 : 0);
        box.reset();
        EXPECT_EQ(dialog.menuEditAllowed(), whole);
        EXPECT_EQ(box.texts(), whole ? QStringList() : QStringList{u("불러오기 실패, 잠시후 다시 이용해주세요.")});
    }
}

}  // namespace registered_orders_test
