/*
 * Drives the delivery entry dialog against a fake server and checks what it shows, what it asks
 * staff and the exact requests it sends. Settings go into the fake store first, because the dialog
 * reads them on its first activation; a test then fills in the fields, picks an address through
 * the search dialog and presses register. The fixture holds one dialog at a time, so a test that
 * opens several deletes each before the next. Requests and box texts pile up, hence the resets
 * between rounds. The last test opens the dialog from the delivery board instead and looks for the
 * new row there.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_delivery_entry.h"
#include "fake_server/endpoints_settings.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "pickers/menu_selection.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/question_hook_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace frm_delivery_entry_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const std::string kDeliveryOrderPath = "/vbPHP/deliveryorder.php";
// One menu line with its fields split by ◈: two at 12000 make the 24000 in the fifth field, and
// that field alone is the order amount. The 3000 of the option at the end does not add to it.
const char* const kDeliverySelection = "짜장면◈1◈2◈12000◈24000◈◈맵기◈곱빼기◈3000";
// The part of the request that follows the fee. Each address part is sent twice, as a field of its
// own and inside addressText; 3층 301호 is typed by the test, the rest comes from the search result.
const char* const kYeoksamAddress =
    "&address=서울 강남구 역삼동 823&addressnew=서울 강남구 테헤란로 201&addressplus=3층 301호&addressdong=역삼동"
    "&addressX=127.0366&addressY=37.5006&addressText=addresslist[ address[서울 강남구 역삼동 823]addressaddressnew["
    "서울 강남구 테헤란로 201]addressnewaddressplus[3층 301호]addressplus xcode[127.0366]xcode ycode[37.5006]ycode"
    "dong[역삼동]dong ]addresslist";

// Finds an open dialog by its type, for dialogs the code under test creates itself and hands no
// pointer to. Hidden ones are passed over, so null also means "already closed".
template <class T>
T* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class DeliveryEntryTest : public FakeServerFolder {
protected:
    // The message handler is swapped before a test can open a dialog, so questions go to `box`.
    // The default settings are same-day delivery without fixed times and the fee by dong.
    void SetUp() override {
        FakeServerFolder::SetUp();
        before = SetMessageBoxHandler(&box);
        storeSettings("0", "0", "0");
    }
    // The store's delivery settings as its settings page would have saved them: the time type,
    // the mode of both time blocks (their fixed times and six days before a designated day)
    // and the fee mode over a two-dong table.
    void storeSettings(const std::string& type, const std::string& mode, const std::string& tipMode) {
        server.withStore([&](FakeStore& s) {
            FakeDeliverySettings& d = FakeDeliverySettings::of(s);
            d.options["DeliveryQuickSetting"] = "Y";
            // "0" takes the fee from the dong table below; "1" takes it from the minimum: 2000
            // under an order of 15000, otherwise nothing.
            d.options["DeliverySetting2"] = tipMode;
            d.options["DeliveryTip"] =
                "<plusdong>역삼동</plusdong><plusprice>3000</plusprice><plusdong>삼성동</plusdong><plusprice>4000</plusprice>";
            d.options["DeliveryMinPrice"] = "15000";
            d.options["DeliveryMinPrice2"] = "2000";
            d.hours["DeliveryTimeSettingType"] = type;
            // Both blocks get the same mode, and the type decides which of them the dialog uses.
            d.hours["DeliveryTimeSetting1"] = FakeDeliverySettings::sameDayText(mode, {"11:00~12:00", "12:00~13:00"});
            d.hours["DeliveryTimeSetting2"] = FakeDeliverySettings::dayText(mode, "6", {"오후 6시", "오후 7시"});
        });
    }
    // Background work ends first, so that none of it reaches a form being deleted. Deferred
    // deletions are then carried out by hand, as no event loop runs after the test, and the old
    // handler returns only when the windows are gone.
    void TearDown() override {
        EndBackgroundWork();
        delete form;
        UnloadForm<frm배달>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageBoxHandler(before);
        FakeServerFolder::TearDown();
    }
    // The dialog as the board opens it, after its first activation has loaded the settings.
    frm배달_수기등록* open() {
        // The fixture owns the dialog. This overwrites the pointer, so a dialog opened earlier
        // must be deleted before.
        form = new frm배달_수기등록();
        form->m_FirstActivated = true;
        form->show();
        // Waits for both signs: the flag drops when the first activation has run, and the wait
        // picture goes when loading is over. Fields set before that could be overwritten by the
        // settings.
        PumpUntil([this] { return !form->m_FirstActivated && !form->picWait->isVisible(); });
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }
    // The address search as staff use it: search for `text`, choose the first row.
    static void chooseAddressFor(frm배달_수기등록* entry, const QString& text) {
        // Armed before the click below, since that click returns only after the search dialog has
        // closed; code placed after it would come too late to work the search.
        WhenReady([] { return shown<frm배달_주소검색>() && !shown<frm배달_주소검색>()->m_FirstActivated; },
                  [text] {
                      frm배달_주소검색* search = shown<frm배달_주소검색>();
                      search->txt검색어->setText(text);
                      search->CMD_Click(0);
                      search->CMD_Click(1);
                  });
        QTest::mouseClick(entry->CMD[2], Qt::LeftButton);
    }
    // Bodies sent to one path, oldest first and unparsed, so that tests can compare field order
    // and text exactly.
    QStringList bodies(const std::string& p) const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == p) out << QString::fromStdString(r.rawBody);
        return out;
    }

    // Keeps the texts of the boxes in order until reset(). Comparing the whole list therefore also
    // proves that nothing else was asked.
    QuestionHookBox box;
    MessageBoxHandler* before = nullptr;
    // Null whenever no dialog is open; TearDown deletes whatever is left, so a test that deletes
    // the dialog must clear this too.
    frm배달_수기등록* form = nullptr;
};

// Runs the four time frames and an unusual type through a full registration. The order is 24,000
// and the dong 역삼동, so fee mode "0" gives 3000 from the table and mode "1" gives 0, the minimum of
// 15,000 being met.
TEST_F(DeliveryEntryTest, EachTimeModeRegistersTheExactBodyWithTheFeeShown) {
    const struct {
        const char* type;
        const char* mode;
        const char* tipMode;
        int frame;  // 0 same-day now, 1 same-day fixed, 2 day free, 3 day fixed
        const char* dayAndTime;
        const char* fee;
    } cases[] = {
        {"0", "0", "0", 0, "&day=today&time=", "3000"},
        {"0", "1", "0", 1, "&day=today&time=12:00~13:00", "3000"},
        {"1", "0", "1", 2, "&day=DAY&time=오후 3시 30분", "0"},
        {"1", "1", "0", 3, "&day=DAY&time=오후 7시", "3000"},
        // Any type but "0" is a designated day, in the frame and in the request.
        {"2", "1", "1", 3, "&day=DAY&time=오후 7시", "0"},
    };
    // The designated days start six days after today, as the store's settings say.
    const QDate first = QDate::currentDate().addDays(6);
    // One day past the earliest allowed, so a request carrying the minimum date instead of the
    // chosen one fails.
    const QDate day = first.addDays(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.mode);
        storeSettings(c.type, c.mode, c.tipMode);
        // Leaves only this round's requests, which lets the checks below demand exactly one order.
        server.clearRequests();
        open();
        EXPECT_EQ(bodies("/vbPHP/DeliveryLoad.php"), QStringList{u("ID=sample&PassWord=sample")});
        // Listed in the order of the frame numbers in the table; exactly one may be visible.
        const QFrame* frames[] = {form->fr당일_즉시, form->fr당일_일괄, form->fr지정일_즉시, form->fr지정일_일괄};
        for (int f = 0; f < 4; ++f) EXPECT_EQ(frames[f]->isVisible(), f == c.frame) << f;
        EXPECT_TRUE(form->fr배달타입->isVisible());
        EXPECT_EQ(form->dtp지정일_즉시->minimumDate(), first);
        // Both date fields are filled in every round, even when hidden. The same-day cases must
        // still send day=today.
        form->dtp지정일_즉시->setDate(day);
        form->dtp지정일_일괄->setDate(day);
        // Hour index 15 and minute index 3 come out as 오후 3시 30분 in the request.
        form->cob지정일_즉시_시->setCurrentIndex(15);
        form->cob지정일_즉시_분->setCurrentIndex(3);
        // The second time is picked, since the first is already selected and would not show that
        // the choice is used.
        if (c.frame == 1) form->cob당일_일괄_시분->setCurrentIndex(1);
        if (c.frame == 3) form->cob지정일_일괄_시분->setCurrentIndex(1);

        form->txt연락처->setText(u("010-9999-0000"));
        form->txt요청사항->setPlainText(u("덜 맵게\n빨리"));
        // The index itself is sent as paytype=4, while index 1 of the delivery type below is sent
        // as its text, 택배.
        form->cob결제->setCurrentIndex(4);
        form->txt입금자명->setText(u("홍길동"));
        form->cob배달타입->setCurrentIndex(1);
        // The menu goes both into the shared selection and to the display call, which works out
        // the order amount.
        g_Selection.g_MenuSelection = u(kDeliverySelection);
        form->Disp_메뉴(g_Selection.g_MenuSelection);
        EXPECT_EQ(form->lbl주문금액->text(), u("주문금액 : 24,000원"));
        chooseAddressFor(form, u("역삼"));
        EXPECT_EQ(form->txt주소->toPlainText(), u("서울 강남구 역삼동 823"));
        EXPECT_EQ(form->focusWidget(), form->txt주소2);
        form->txt주소2->setText(u("3층 301호"));
        // The label groups the digits (3,000); the request carries the plain 3000.
        const QString feeShown = u("배달팁 : ") + (u(c.fee) == u("0") ? u("0") : u("3,000")) + u("원");
        EXPECT_EQ(form->lbl배달팁->text(), feeShown);
        if (c.frame == 3 && u(c.type) == u("1")) ShootWindow(form, QStringLiteral("delivery_entry"));

        QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        // The first question belongs to the address search, the second to the register button.
        EXPECT_EQ(box.texts(), (QStringList{u("서울 강남구 역삼동 823\r\n\r\n위의 주소로 설정하시겠습니까?"),
                                            u("주문 건을 등록하시겠습니까?")}));
        const QStringList sent = bodies(kDeliveryOrderPath);
        ASSERT_EQ(sent.size(), 1);
        // The whole body is compared, so a moved, missing or extra field fails. The phone loses
        // its hyphens and the memo's line break becomes !줄바꿈!. The menu is encoded with the
        // program's own functions, so this checks that the right text is sent, not the encoding
        // itself.
        EXPECT_EQ(sent[0], u("ID=sample&PassWord=sample&phonet=01099990000&menut=") +
                               NuvEncodeAA(XML_Order(u(kDeliverySelection))) +
                               u(c.dayAndTime).replace(u("DAY"), day.toString(u("yyyy-MM-dd"))) + u("&type1=") + u(c.type) +
                               u("&type2=") + u(c.mode) +
                               u("&paytype=4&buyerbankt=홍길동&totalprice=24000&DeliveryWhereText=택배&deliverytip=") +
                               u(c.fee) + u(kYeoksamAddress) + u("&memot=덜 맵게!줄바꿈!빨리"));
        EXPECT_TRUE(form->registered());
        EXPECT_FALSE(form->isVisible());
        box.reset();
        delete form;
        form = nullptr;
    }
    EXPECT_TRUE(server.violations().empty());
}

// The server's answer word glued to the first field ("성공DeliveryQuickSetting[…"): a word, not
// part of the field's name, so the settings read whole and the entry offers the delivery day
// and the dong's fee.
TEST_F(DeliveryEntryTest, TheAnswerWordGluedToTheFirstSettingHidesNothing) {
    storeSettings("1", "1", "0");
    server.setGluedAnswerWord(true);
    open();
    EXPECT_TRUE(form->fr지정일_일괄->isVisible());
    // This frame depends on DeliveryQuickSetting, the very field the answer word is glued to.
    EXPECT_TRUE(form->fr배달타입->isVisible());
    g_Selection.g_MenuSelection = u(kDeliverySelection);
    form->Disp_메뉴(g_Selection.g_MenuSelection);
    chooseAddressFor(form, u("역삼"));
    EXPECT_EQ(form->lbl배달팁->text(), u("배달팁 : 3,000원"));
    server.setGluedAnswerWord(false);
}

TEST_F(DeliveryEntryTest, NoOrderWithoutAnAddressOrADeliveryTime) {
    // Without the quick setting the delivery type is hidden, and with an empty table every dong is
    // outside it.
    server.withStore([](FakeStore& s) {
        FakeDeliverySettings::of(s).options["DeliveryQuickSetting"] = "N";
        FakeDeliverySettings::of(s).options["DeliveryTip"].clear();
    });
    open();
    EXPECT_FALSE(form->fr배달타입->isVisible());
    // A look-up of an unknown number unlocks the memo; the register command then refuses the
    // order without an address but still registers the new customer.
    // An empty number is no member and is not asked for.
    form->txt연락처->setText(u(" - "));
    form->CMD_Click(3);
    EXPECT_TRUE(bodies("/program/SearchMember1DetailPhone.php").isEmpty());
    EXPECT_FALSE(form->txt메모->isReadOnly());
    form->txt연락처->setText(u("010-5555-1212"));
    form->CMD_Click(3);
    // The look-up sends the number as typed, with hyphens; the customer registration further down
    // sends digits only.
    EXPECT_EQ(bodies("/program/SearchMember1DetailPhone.php").value(0), u("ID=sample&PassWord=sample&phonet=010-5555-1212"));
    EXPECT_FALSE(form->txt메모->isReadOnly());
    box.reset();
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), QStringList{u("주소를 검색후 신청해주세요.")});
    EXPECT_TRUE(bodies(kDeliveryOrderPath).isEmpty());
    EXPECT_EQ(bodies("/program/RecommendPhoneShopMoveNoSMS.php"),
              QStringList{u("ID=sample&PassWord=sample&phonet=01055551212&SavingText=0&memotext=")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->m_OrderAmount, QString());

    // A refused registration keeps the dialog; the fee of a dong outside the table is 0.
    server.withStore([](FakeStore& s) { DeliveryEntryFake(s).orderAnswer = "실패"; });
    chooseAddressFor(form, u("서교"));
    EXPECT_EQ(form->lbl배달팁->text(), u("배달팁 : 0원"));
    // Drops the address question, so the list below starts with the register question.
    box.reset();
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), (QStringList{u("주문 건을 등록하시겠습니까?"), u("실패! 다시 시도해주세요.")}));
    ASSERT_EQ(bodies(kDeliveryOrderPath).size(), 1);
    // With the delivery type hidden its field is still sent, but empty.
    EXPECT_TRUE(bodies(kDeliveryOrderPath)[0].contains(u("&DeliveryWhereText=&deliverytip=0&address=서울 마포구 서교동 12-3")));
    EXPECT_TRUE(form->isVisible());
    delete form;
    form = nullptr;

    // A store with fixed times but none set: the message, and the dialog closes.
    storeSettings("0", "1", "0");
    // Mode "1" stays while its list of times is emptied; this has to come after storeSettings,
    // which writes the same block.
    server.withStore([](FakeStore& s) {
        FakeDeliverySettings::of(s).hours["DeliveryTimeSetting1"] = FakeDeliverySettings::sameDayText("1", {});
    });
    box.reset();
    open();
    EXPECT_EQ(box.texts(), QStringList{u("배달가능시간을 설정해주세요!")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

// The fixed times in every form the store's settings may hold: each time as the settings page
// writes it, its shown text and its clock ("<time1>오전 11시 30분</time1><time2>11:30</time2>"), and
// the shown text alone. The entry lists every time, in order, and sends the one staff chose.
TEST_F(DeliveryEntryTest, EveryFixedTimeIsListedAndTheChosenOneSent) {
    const QStringList times{u("오전 11시 30분"), u("오후 5시 00분"), u("오후 9시 00분")};
    const struct {
        const char* name;
        std::string block;
    } forms[] = {
        {"as the settings page writes it",
         "<time1>오전 11시 30분</time1><time2>11:30</time2><time1>오후 5시 00분</time1><time2>17:00</time2>"
         "<time1>오후 9시 00분</time1><time2>21:00</time2>"},
        {"the shown texts alone", "<time1>오전 11시 30분</time1><time1>오후 5시 00분</time1><time1>오후 9시 00분</time1>"},
    };
    for (const auto& f : forms)
        for (const bool designated : {false, true})
            for (int chosen = 0; chosen < int(times.size()); ++chosen) {
                SCOPED_TRACE(testing::Message() << f.name << (designated ? ", a designated day" : ", the same day")
                                                << ", time " << chosen);
                storeSettings(designated ? "1" : "0", "1", "0");
                server.withStore([&](FakeStore& s) {
                    // Replaces the block storeSettings has just written; the 1 in SettingText
                    // keeps the fixed-time mode.
                    FakeDeliverySettings::of(s).hours[designated ? "DeliveryTimeSetting2" : "DeliveryTimeSetting1"] =
                        (designated ? "SettingText[1]SettingText SettingTime[0]SettingTime " : "SettingText[1]SettingText ") +
                        f.block;
                });
                server.clearRequests();
                open();
                QComboBox* list = designated ? form->cob지정일_일괄_시분 : form->cob당일_일괄_시분;
                QStringList listed;
                for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
                // Equal lists prove the count and the order, and that the clock texts such as
                // 17:00 are not listed as times of their own.
                EXPECT_EQ(listed, times);
                EXPECT_EQ(list->currentIndex(), 0);
                list->setCurrentIndex(chosen);
                form->txt연락처->setText(u("010-9898-0000"));
                g_Selection.g_MenuSelection = u(kDeliverySelection);
                form->Disp_메뉴(g_Selection.g_MenuSelection);
                chooseAddressFor(form, u("역삼"));
                box.reset();
                QTest::mouseClick(form->CMD[1], Qt::LeftButton);
                const QStringList sent = bodies(kDeliveryOrderPath);
                ASSERT_EQ(sent.size(), 1);
                // The neighbouring fields are part of the search text, so a cut-off time or one
                // with its clock attached does not match.
                EXPECT_TRUE(sent[0].contains(u("&time=") + times[chosen] + u("&type1="))) << sent[0].toStdString();
                EXPECT_TRUE(form->registered());
                delete form;
                form = nullptr;
            }
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(DeliveryEntryTest, TheFeeByTheMinimumFollowsTheOrderAndTheAddressAndIsSent) {
    // Minimum 15,000, small-order fee 2,000. A step is a menu (its amount) or an address ("").
    const char* const small = "떡볶이◈1◈1◈14000◈14000";
    const char* const big = "떡볶이◈1◈1◈18000◈18000";
    const struct {
        const char* name;
        // Steps run in order. Each has to bring the fee up to date, as the cases end on a menu as
        // well as on an address.
        std::vector<const char*> steps;
        const char* fee;
    } cases[] = {
        {"address then menu", {"", big}, "0"},
        {"menu then address", {big, ""}, "0"},
        {"the order grows past the minimum", {small, "", big}, "0"},
        {"the order shrinks below the minimum", {big, "", small}, "2000"},
        {"below the minimum throughout", {small, ""}, "2000"},
    };
    storeSettings("0", "0", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        open();
        // The small-order fee shows from the start: no menu yet counts as 0.
        EXPECT_EQ(form->lbl배달팁->text(), u("배달팁 : 2,000원"));
        for (const char* step : c.steps) {
            // An empty string marks the address step. Its dong has 3000 in the table, which must
            // not count in this fee mode.
            if (*step == 0) {
                chooseAddressFor(form, u("역삼"));
            } else {
                g_Selection.g_MenuSelection = u(step);
                // A new menu replaces the amount and does not add to it: 18,000 followed by 14,000
                // is below the minimum and costs 2,000, where a sum of 32,000 would cost nothing.
                form->Disp_메뉴(g_Selection.g_MenuSelection);
            }
        }
        const QString fee = u(c.fee);
        EXPECT_EQ(form->m_TipAmount, fee);
        EXPECT_EQ(form->lbl배달팁->text(), u("배달팁 : ") + (fee == u("0") ? u("0") : u("2,000")) + u("원"));
        form->txt연락처->setText(u("010-9999-0000"));
        box.reset();
        QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        const QStringList sent = bodies(kDeliveryOrderPath);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].contains(u("&deliverytip=") + fee + u("&address="))) << sent[0].toStdString();
        delete form;
        form = nullptr;
    }
    // Lines out of form keep the amount shown.
    open();
    form->Disp_메뉴(u(kDeliverySelection));
    // This line has only two fields. Had it set the amount to 0, the fee would have gone back to
    // 2,000.
    form->Disp_메뉴(u("깨진줄◈1"));
    EXPECT_EQ(form->lbl주문금액->text(), u("주문금액 : 24,000원"));
    EXPECT_EQ(form->lbl배달팁->text(), u("배달팁 : 0원"));
}

TEST_F(DeliveryEntryTest, ARegisteredOrderAppearsOnTheDeliveryBoard) {
    RecordingSurface surface;
    SetMainWindowSurface(&surface);
    frm배달* board = Form<frm배달>();
    board->resize(1022, 654);
    board->show();
    ASSERT_TRUE(board->forceLoad(0));
    // Counted after a full load, so the one extra row later can only come from the new order.
    const int before = board->SPR->maxRows();
    // Armed before the board's button is pressed, because that call returns only once the entry
    // dialog has closed. The dialog here is the board's own; the fixture's `form` stays null.
    WhenReady(
        [] {
            frm배달_수기등록* d = shown<frm배달_수기등록>();
            return d && !d->m_FirstActivated && !d->picWait->isVisible();
        },
        [] {
            frm배달_수기등록* d = shown<frm배달_수기등록>();
            d->txt연락처->setText(u("010-7777-8888"));
            g_Selection.g_MenuSelection = u("짬뽕◈1◈1◈8000◈8000");
            d->Disp_메뉴(g_Selection.g_MenuSelection);
            chooseAddressFor(d, u("역삼동 737"));
            QTest::mouseClick(d->CMD[1], Qt::LeftButton);
        });
    board->CMD_Click(2);
    EXPECT_EQ(shown<frm배달_수기등록>(), nullptr);
    ASSERT_EQ(board->SPR->maxRows(), before + 1);
    int num = 0;
    // The server gives the order its number, so it is read from the newest order in the store and
    // then used to find the row.
    server.withStore([&](FakeStore& s) { num = DeliveryFake(s).orders.back().num; });
    const int row = board->SPR->findRow(DeliveryCol::Num, QString::number(num));
    // Rows count from 1, so a result of 0 or less is no order row.
    ASSERT_GT(row, 0);
    EXPECT_EQ(board->SPR->text(DeliveryCol::Phone, row), u("010-7777-8888"));
    // Takes back the pointer to the local surface, which ends with this test.
    SetMainWindowSurface(nullptr);
}

}  // namespace frm_delivery_entry_test
