/*
 * Drives the basic settings page against a fake server and checks what staff would see and what
 * the server receives. A test opens the page, fills in its widgets and calls the click handlers by
 * index; then it reads the request bodies, message boxes, grid cells and local files. The fake
 * server's state is changed between steps to give refusals, lost replies or odd data. Steps inside
 * one test build on each other, since requests, stored records and button states carry over, so
 * their order matters.
 */
#include "common/multipart.h"
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_printing.h"
#include "fake_server/endpoints_store_days.h"
#include "fake_server/fake_server.h"
#include "settings/store_logo.h"
#include "settings/ui/frm_manager_app_approval.h"
#include "settings/ui/frm_settings_basic.h"
#include "state/board_buttons.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/request_waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace frm_settings_basic_lists_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Holds what the tests share: the recorded message boxes with their scripted answers, the
// recording main window surface, and helpers over the server and folder that the base class
// provides.
class StoreLists : public FakeServerFolder {
protected:
    // The picture folder lies under the test's own folder, so logo files never reach a real
    // installation. Store number 12 comes back in the logo's file name and in the delete request.
    // The patient waits are set for each test anew because the logo test shortens them.
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        g_Shell.g_SkinFolder = path(u("skin"));
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        g_Shell.g_StoreNo = u("12");
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        SetMainWindowSurface(&surface);
    }
    // Background work ends first, so that nothing still sends requests or uses the page while the
    // violations are read and the form is unloaded. The surface is a member of this fixture, so
    // the global pointer to it must be cleared before the fixture goes away.
    void TearDown() override {
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        UnloadForm<frm설정_기본>();
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }
    // Opening a second time loads the same form again: the seller code test does so and goes on
    // using the pointer it got first.
    frm설정_기본* open() {
        OpenSettingsPage(u("frm설정_기본"));
        return Form<frm설정_기본>();
    }
    // Changes the fake server's state for the requests that follow. What a page loads on opening
    // must therefore be set before open().
    void days(const std::function<void(StoreDaysFakeState&)>& change) {
        server.withStore([&](FakeStore& s) { change(StoreDaysFake(s)); });
    }
    // Gives the bodies sent to one path in the order they arrived, unparsed, so escapes show as
    // sent. The list grows over the whole test, which is why callers look at back() or at the
    // size.
    std::vector<std::string> bodies(const std::string& p) const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == p) out.push_back(r.rawBody);
        return out;
    }
    // With KV_SCREENSHOT_DIR set (run under Xvfb) the window is saved there as a picture.
    void screenshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name + u(".png"))));
    }
    // Writes a test picture whose left half stays transparent and whose right half is green, and
    // returns its full path.
    QString picture(const char* name, const char* format, QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(size.width() / 2, 0, size.width() / 2, size.height(), QColor(0, 120, 0));
        // The painter has to finish with the image before it is saved.
        p.end();
        const QString file = path(u(name));
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // Answers the page's file dialog with the given path; an empty string stands for a cancelled
    // dialog. The filter text is checked each time the dialog is asked for.
    void choose(const QString& file) {
        SetOpenDialogHandler([file](const OpenDialogRequest& r) {
            EXPECT_EQ(r.filter, u("로고파일|*.png;*.jpg; "));
            return file;
        });
    }
    // A missing file gives a text of its own, so it cannot be mistaken for an empty file.
    QByteArray local(const char* name) const {
        QFile f(QDir(g_Shell.g_MenuImageFolder).filePath(u(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    ScopedMessageBox boxes;
    RecordingSurface surface;
};

TEST_F(StoreLists, DaysOffAndClosuresListAddAndDelete) {
    frm설정_기본* page = open();
    for (int k : {1, 2}) {
        // The fake server starts with no records, and an empty list still has 20 blank rows.
        EXPECT_EQ(page->SPR[k]->maxRows(), 20) << k;
        EXPECT_TRUE(page->SPR[k]->text(2, 1).isEmpty());
    }
    // One request fills both lists.
    EXPECT_EQ(bodies("/Admin/shopholidayloading.php"), std::vector<std::string>{"ID=sample&PassWord=sample"});

    // A regular day off: every Saturday.
    page->cob휴무_요일->setCurrentIndex(5);
    // Scripted answers are used up one per question. After this single No the next question is
    // confirmed, so the same click made again goes through.
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(10);
    EXPECT_TRUE(bodies("/Admin/shopholidayadd.php").empty());
    page->CMD_Click(10);
    // check1 is the index in the cycle list, 0 for every week, and check2 is the short name of the
    // chosen day.
    EXPECT_EQ(bodies("/Admin/shopholidayadd.php").back(), "ID=sample&PassWord=sample&type=holiday&check1=0&check2=토&reason=휴무일");
    EXPECT_EQ(page->SPR[1]->text(3, 1), u("매주 토요일"));
    EXPECT_EQ(page->SPR[1]->text(4, 1), u("X"));
    EXPECT_EQ(page->cob휴무_주기->currentIndex(), 0);

    // A closure: 오후 3시 to 오후 1시 sends nothing and asks nothing; all day sends 24:00 to 24:00.
    boxes.box.reset();
    page->dpk임시휴무일->setDate(QDate(2026, 12, 24));
    page->cob임시휴무_시작_시->setCurrentIndex(15);
    page->cob임시휴무_종료_시->setCurrentIndex(13);
    page->CMD_Click(11);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // The one request counted here is the weekly day off added above.
    EXPECT_EQ(bodies("/Admin/shopholidayadd.php").size(), 1u);
    page->chk임시휴무_하루종일->setChecked(true);
    // Index 0 of the hour list goes out as 24, while the other hours used here go out as their
    // index.
    EXPECT_EQ(page->cob임시휴무_시작_시->currentIndex(), 0);
    EXPECT_FALSE(page->cob임시휴무_종료_분->isEnabled());
    page->CMD_Click(11);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("임시휴무를 추가하시겠습니까?")});
    // The closure request still carries the cycle and day chosen for regular days off; type and
    // reason set it apart.
    EXPECT_EQ(bodies("/Admin/shopholidayadd.php").back(),
              "ID=sample&PassWord=sample&type=add&check1=0&check2=토&reason=조기종료&day=20261224&starthour=24"
              "&startminute=00&endhour=24&endminute=00");
    EXPECT_EQ(page->SPR[2]->text(3, 1), u("20261224\r\n하루종일"));
    page->chk임시휴무_하루종일->setChecked(false);
    EXPECT_TRUE(page->cob임시휴무_종료_분->isEnabled());
    // Unticking frees the lists but does not bring back the hour chosen before.
    EXPECT_EQ(page->cob임시휴무_시작_시->currentIndex(), 0);
    // 10:50 to 10:00 asks and is sent.
    page->cob임시휴무_시작_시->setCurrentIndex(10);
    // The minute list counts in tens, so index 5 goes out as 50.
    page->cob임시휴무_시작_분->setCurrentIndex(5);
    page->cob임시휴무_종료_시->setCurrentIndex(10);
    page->CMD_Click(11);
    EXPECT_TRUE(bodies("/Admin/shopholidayadd.php").back().find("&starthour=10&startminute=50&endhour=10&endminute=00") !=
                std::string::npos);

    // Only column 4 deletes; No sends nothing; Yes sends the row's number and reloads.
    page->SPR_Click(1, 3, 1);
    EXPECT_TRUE(bodies("/Admin/shopholidaydelete.php").empty());
    boxes.box.answers = {MsgResult::No};
    page->SPR_Click(1, 4, 1);
    EXPECT_TRUE(bodies("/Admin/shopholidaydelete.php").empty());
    page->SPR_Click(1, 4, 1);
    // The server numbered the records in the order they were added: 101 is the Saturday, 102 and
    // 103 are the two closures. Deleting 101 empties the first list and leaves the second as it
    // was.
    EXPECT_EQ(bodies("/Admin/shopholidaydelete.php"), std::vector<std::string>{"ID=sample&PassWord=sample&numt=101"});
    EXPECT_TRUE(page->SPR[1]->text(1, 1).isEmpty());
    EXPECT_EQ(page->SPR[2]->text(1, 2), u("103"));
    // An empty row asks nothing.
    boxes.box.reset();
    // Row 5 is one of the blank filler rows and has no record number to delete.
    page->SPR_Click(2, 4, 5);
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // A refused add shows the failure and leaves the lists.
    days([](StoreDaysFakeState& s) { s.holidayEditReply = "실패"; });
    page->CMD_Click(10);
    EXPECT_EQ(boxes.box.texts().last(), u("저장실패, 잠시후 다시 이용해주세요."));
    EXPECT_EQ(page->SPR[2]->text(1, 1), u("102"));
}

// A closure whose reply was lost: the list read again decides. Listed, it was added: staff are
// told so and "추가" stays off until the closure typed changes, so a second press adds nothing.
// Never applied, the list lacks it and the command is pressed again.
TEST_F(StoreLists, ALostClosureAddIsToldFromTheListAndAddedOnce) {
    frm설정_기본* page = open();
    page->dpk임시휴무일->setDate(QDate(2026, 12, 24));
    page->cob임시휴무_시작_시->setCurrentIndex(9);
    page->cob임시휴무_종료_시->setCurrentIndex(11);
    // Counts on the server's side and not in the grid, so a closure added twice would show even if
    // the page listed it once.
    const auto closures = [this] {
        int n = 0;
        days([&](StoreDaysFakeState& s) {
            n = int(std::count_if(s.holidays.begin(), s.holidays.end(), [](const HolidayFake& h) { return h.type == "add"; }));
        });
        return n;
    };
    QPushButton* add = page->CMD[11];
    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "applied" : "never applied");
        // Each pass starts from an empty server list and a page that has read it. Otherwise the
        // closure left by the first pass would already be listed and would pass for the one just
        // sent.
        days([](StoreDaysFakeState& s) { s.holidays.clear(); });
        page->Load_휴무일();
        if (applied)
            server.loseReplies("/Admin/shopholidayadd.php", 1);
        else
            server.dropUnheard("/Admin/shopholidayadd.php", 1);
        boxes.box.reset();
        // A real mouse click is needed here: a disabled button ignores it, while calling the
        // handler directly would get past the disabled state.
        QTest::mouseClick(add, Qt::LeftButton);
        // The applied case shows one box more, the notice that the closure was found in the list.
        EXPECT_EQ(boxes.box.texts().size(), applied ? 3 : 2);
        EXPECT_EQ(boxes.box.texts().contains(kAddedRowFoundText), applied);
        EXPECT_EQ(add->isEnabled(), !applied);
        // The second press staff make.
        QTest::mouseClick(add, Qt::LeftButton);
        // Both passes end with one closure. Never applied, the second press adds it; applied, the
        // first press did and the second one hits a disabled button.
        EXPECT_EQ(closures(), 1);
    }
    // Another closure lets the command go again.
    page->dpk임시휴무일->setDate(QDate(2026, 12, 25));
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(StoreLists, ManyRecordsAllShowAndARecordWithoutNumberOffersNoDelete) {
    days([](StoreDaysFakeState& s) {
        std::string reply;
        // Records 200 to 224 fill rows 1 to 25, and the one without a number lands in row 26, so
        // the grid has to grow past its 20 rows.
        for (int i = 0; i < 25; ++i)
            reply += "<holiday>num[" + std::to_string(200 + i) + "]num type[holiday]type reason[휴무일]reason check1[1]check1 "
                     "check2[월]check2</holiday>";
        reply += "<holiday>type[holiday]type reason[휴무일]reason check1[2]check1 check2[화]check2</holiday>";
        s.holidayReply = reply;
    });
    frm설정_기본* page = open();
    EXPECT_EQ(page->SPR[1]->maxRows(), 26);
    EXPECT_EQ(page->SPR[1]->text(1, 25), u("224"));
    // In a reply check1 is 2 for the second week of the month, as this caption shows.
    EXPECT_EQ(page->SPR[1]->text(3, 26), u("매월 둘째 화요일"));
    EXPECT_TRUE(page->SPR[1]->text(1, 26).isEmpty());
    // Without a number there is nothing a delete could name, so the row shows no mark in the
    // delete column and a click there asks nothing.
    EXPECT_TRUE(page->SPR[1]->text(4, 26).isEmpty());
    EXPECT_EQ(page->SPR[2]->maxRows(), 20);
    EXPECT_EQ(page->cob휴무_주기->currentIndex(), 0);  // the load leaves the cycle list alone
    boxes.box.reset();
    page->SPR_Click(1, 4, 26);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(StoreLists, AppButtonsAndTopButtonCaptions) {
    frm설정_기본* page = open();
    EXPECT_EQ(page->txt앱표시[1]->text(), u("포장주문"));
    EXPECT_EQ(page->txt순서[1]->text(), u("0"));
    // The rows have a fixed order of their own, and the order box holds the place among the
    // buttons. Row 0 has place 4 and is the fifth entry in the text sent below; row 1 has place 0
    // and is the first.
    EXPECT_EQ(page->txt순서[0]->text(), u("4"));
    EXPECT_EQ(page->txt버튼표시[2]->text(), u("웨이팅"));

    // Blank captions get their defaults, in the file and on the buttons.
    page->txt버튼표시[0]->setText(u(" 예약석 "));
    page->txt버튼표시[3]->setText(u("   "));
    page->txt앱표시[8]->setText(u("셀러 & 코드"));
    page->CMD_Click(6);
    // The trimmed caption must reach three places: the stored setting, the main window's button
    // and the text box itself.
    EXPECT_EQ(kTopButtonSettings[0].read(), u("예약석"));
    EXPECT_EQ(kTopButtonSettings[3].read(), u("배달"));
    EXPECT_EQ(surface.captions[0], u("예약석"));
    EXPECT_EQ(surface.captions[3], u("배달"));
    EXPECT_EQ(page->txt버튼표시[0]->text(), u("예약석"));
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장완료!")});
    // The entries follow the order numbers and not the rows. Only the edited name differs from
    // what was loaded; functions and colours go back untouched, even an empty colour. The
    // ampersand in the new name is escaped, since it would otherwise end the value.
    const std::string golden =
        "ID=sample&PassWord=sample&buttonlist="
        " buttonlist[funtion[포장]funtion name[포장주문]name color1[#FF0000]color1 color2[#00FF00]color2 ]buttonlist "
        " buttonlist[funtion[예약]funtion name[예약하기]name color1[rgb(1, 2, 3)]color1 color2[]color2 ]buttonlist "
        " buttonlist[funtion[웨이팅]funtion name[줄서기]name color1[#123]color1 color2[#456]color2 ]buttonlist "
        " buttonlist[funtion[배달]funtion name[배달주문]name color1[red]color1 color2[blue]color2 ]buttonlist "
        " buttonlist[funtion[포인트 만들기]funtion name[포인트]name color1[#A]color1 color2[#B]color2 ]buttonlist "
        " buttonlist[funtion[고객의소리]funtion name[고객의 소리]name color1[#C]color1 color2[#D]color2 ]buttonlist "
        " buttonlist[funtion[매장추천]funtion name[추천]name color1[#E]color1 color2[#F]color2 ]buttonlist "
        " buttonlist[funtion[이벤트공지]funtion name[이벤트]name color1[#G]color1 color2[#H]color2 ]buttonlist "
        " buttonlist[funtion[영업코드 만들기]funtion name[셀러 %26 코드]name color1[#I]color1 color2[#J]color2 ]buttonlist ";
    EXPECT_EQ(bodies("/Admin/buttonedit.php"), std::vector<std::string>{golden});

    // An incomplete order is refused before anything is sent; the captions are kept.
    boxes.box.reset();
    // Rows 0 to 7 get 1 to 8 and the last row gets 10, so 0 is missing and one number is out of
    // range.
    for (int r = 0; r < 8; ++r) page->txt순서[r]->setText(QString::number(r + 1));
    page->txt순서[8]->setText(u("10"));
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("순서는 0~8번까지 모두 있어야합니다.")});
    EXPECT_EQ(bodies("/Admin/buttonedit.php").size(), 1u);

    // After a load that received no button nothing is sent back.
    days([](StoreDaysFakeState& s) { s.buttonReply = "성공"; });
    page->Load_앱표시();
    boxes.box.reset();
    // The order is complete this time, so the save can only be stopped by the load that brought no
    // buttons.
    for (int r = 0; r < 9; ++r) page->txt순서[r]->setText(QString::number(r));
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(bodies("/Admin/buttonedit.php").size(), 1u);
}

TEST_F(StoreLists, SellerCodeSwitchSavesTheKeptSettings) {
    frm설정_기본* page = open();
    ASSERT_TRUE(page->p기능상태[8]->isEnabled());
    EXPECT_TRUE(page->m_기능상태[8]);
    page->p기능상태_Click(8);
    // The request carries the whole set of seller code settings, so the ticks and texts kept from
    // the load go back with it. Only QRCYN changes, from on to N.
    EXPECT_EQ(bodies("/program/BusinessSettingEdit.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&QRCSet=select&sendText=<numt>11</numt><check>Y</check>"
                                       "<numt>12</numt><check>N</check><numt>13</numt><check>Y</check>"
                                       "&CodeInfoText=%EC%85%80%EB%9F%AC%EC%BD%94%EB%93%9C%20%EC%95%88%EB%82%B4%21%EC%A4%84"
                                       "%EB%B0%94%EA%BF%88%21%EB%91%98%EC%A7%B8%20%EC%A4%84"
                                       "&GiftInfoText=%ED%98%9C%ED%83%9D%20%EC%95%88%EB%82%B4&QRCYN=N"});
    EXPECT_FALSE(page->m_기능상태[8]);
    // The switch is drawn as a picture, so its state is read from the colour of one pixel.
    EXPECT_EQ(page->p기능상태[8]->pixmap().toImage().pixelColor(59, 5), QColor(190, 190, 190));  // OFF
    server.withStore([](FakeStore& s) {
        const SellerCodeFake& c = LoginFake(s).sellerCode;
        EXPECT_EQ(c.qrcYN, "N");
        EXPECT_EQ(c.codeInfoText, "셀러코드 안내!줄바꿈!둘째 줄");
        EXPECT_EQ(c.levels[1].codeYN, "N");  // the levels' ticks stay as they were
    });

    // A reply without the settings leaves the switch as it was, disabled, and sends nothing.
    server.withStore([](FakeStore& s) { LoginFake(s).loginReply = "로그인 성공 storename[x]storename"; });
    open();
    EXPECT_FALSE(page->p기능상태[8]->isEnabled());
    EXPECT_FALSE(page->m_기능상태[8]);
    EXPECT_FALSE(page->m_셀러코드설정.has_value());
    // The handler is called directly, which a disabled widget does not prevent, so the handler
    // itself must refuse when no settings are kept.
    page->p기능상태_Click(8);
    EXPECT_EQ(bodies("/program/BusinessSettingEdit.php").size(), 1u);
}

TEST_F(StoreLists, LogoIsRedrawnUploadedAndDeleted) {
    frm설정_기본* page = open();
    ASSERT_TRUE(page->CMD[12]->isEnabled());

    // Cancelled, or a file that is no picture: nothing drawn, nothing sent.
    choose(QString());
    page->CMD_Click(12);
    // The name ends in .png but the content is text, so only decoding the file can reject it.
    QFile note(path(u("note.png")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("text");
    note.close();
    choose(note.fileName());
    page->CMD_Click(12);
    EXPECT_EQ(server.requestCount("/logoimag/index.php"), 0);
    EXPECT_TRUE(page->CMD[12]->isEnabled());
    EXPECT_EQ(local("logo.png"), QByteArray("(none)"));

    // A non-square PNG with transparency.
    choose(picture("wide.png", "PNG", QSize(300, 120)));
    page->CMD_Click(12);
    ASSERT_EQ(server.requestCount("/logoimag/index.php"), 1);
    const FakeRequest sent = server.requests().back();
    // The redrawn picture is stored under two names, and the uploaded bytes are the same as both.
    const QByteArray stored = local("logo_s.png");
    EXPECT_EQ(local("logo.png"), stored);
    ASSERT_EQ(sent.files.size(), 1u);
    EXPECT_EQ(sent.files[0].filename, "logo12_1.png");
    EXPECT_EQ(sent.files[0].contentType, "image/png");
    EXPECT_EQ(QByteArray::fromStdString(sent.files[0].content), stored);
    // The declared length covers the whole multipart body and not just the picture.
    EXPECT_EQ(sent.contentLength, std::to_string(MultipartImageBody(u("logo12_1.png"), stored).size()));
    const QImage back = QImage::fromData(stored, "PNG");
    // Whatever the shape of the source, the logo comes out as a 192 by 192 square, and the corner
    // that the green half does not cover is white, not transparent.
    EXPECT_EQ(back.size(), QSize(192, 192));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::white));
    // Upload and delete are enabled in turn: with a logo only delete can be pressed, without one
    // only upload.
    EXPECT_FALSE(page->CMD[12]->isEnabled());
    EXPECT_TRUE(page->CMD[13]->isEnabled());
    server.withStore([&](FakeStore& s) { EXPECT_EQ(PrintingFake(s).pictures["/logoimag/logo12_1.png"].bytes, stored.toStdString()); });
    screenshot(page, u("store_settings_logo"));

    // No to the question re-enables the button; a refused delete keeps files and buttons.
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(13);
    EXPECT_TRUE(page->CMD[13]->isEnabled());
    EXPECT_EQ(server.requestCount("/logoimag/deletefile.php"), 0);
    days([](StoreDaysFakeState& s) { s.refuseLogo = true; });
    boxes.box.reset();
    page->CMD_Click(13);
    EXPECT_EQ(boxes.box.texts().last(), u("저장실패, 잠시후 다시 이용해주세요."));
    EXPECT_EQ(local("logo.png"), stored);
    EXPECT_TRUE(page->CMD[13]->isEnabled());
    days([](StoreDaysFakeState& s) { s.refuseLogo = false; });
    page->CMD_Click(13);
    EXPECT_EQ(bodies("/logoimag/deletefile.php").back(), "ID=sample&PassWord=sample&nums=12");
    EXPECT_EQ(local("logo.png"), QByteArray("(none)"));
    EXPECT_EQ(local("logo_s.png"), QByteArray("(none)"));
    EXPECT_TRUE(page->CMD[12]->isEnabled());
    EXPECT_FALSE(page->CMD[13]->isEnabled());

    // A JPEG; a stalled server ends at the bound: the upload may have arrived, so staff are
    // told the outcome is unknown and the server is asked (it stalls too: nothing stored).
    SetHttpTimeoutsOverride(HttpTimeouts{300, 300, 300, 300});
    server.setDelayMs(1500);
    choose(picture("photo.jpg", "JPEG", QSize(80, 160)));
    boxes.box.reset();
    page->CMD_Click(12);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장 결과를 확인하지 못했습니다. 설정을 다시 불러옵니다.")});
    // The local copy is written only once the upload is known to have arrived.
    EXPECT_EQ(local("logo.png"), QByteArray("(none)"));
    EXPECT_TRUE(page->CMD[12]->isEnabled());
    server.setDelayMs(0);
}

// A delete whose reply was lost asks the server again; only its "없음" removes the local logo:
// without an answer the server may still hold it.
TEST_F(StoreLists, AnUnknownLogoDeleteRemovesTheLocalLogoOnlyWhenTheServerSaysNo) {
    frm설정_기본* page = open();
    choose(picture("wide.png", "PNG", QSize(300, 120)));
    page->CMD_Click(12);
    const QByteArray stored = local("logo.png");
    ASSERT_NE(stored, QByteArray("(none)"));
    const QStringList unknownDelete{u("로고를 삭제하시겠습니까?"), u("저장 결과를 확인하지 못했습니다. 설정을 다시 불러옵니다.")};
    struct Check {
        const char* name;
        int status;  // of the check's lost reply; -1: answered
        std::string body;
        bool kept;
    };
    // The two cases that keep the logo come first, because each pass needs a logo to delete; the
    // answered case removes it and has to be last.
    for (const Check& c : {Check{"no answer", 0, {}, true}, Check{"warning page", 200, kUnreadableReply, true},
                           Check{"answered", -1, {}, false}}) {
        SCOPED_TRACE(c.name);
        server.loseReplies("/logoimag/deletefile.php", 1);
        // The delete's own reply is lost in each pass. Here the follow-up question gets no usable
        // answer either: nothing at all for status 0, or a page that cannot be read for 200.
        if (c.status >= 0) server.loseReplies("/logoexistCheck.php", 1, c.status, c.body);
        boxes.box.reset();
        page->CMD_Click(13);
        EXPECT_EQ(boxes.box.texts(), unknownDelete);
        EXPECT_EQ(local("logo.png"), c.kept ? stored : QByteArray("(none)"));
        EXPECT_EQ(page->img로고->pixmap().isNull(), !c.kept);
        // The buttons follow the local logo: while it is kept, only delete stays enabled.
        EXPECT_EQ(page->CMD[12]->isEnabled(), !c.kept);
        EXPECT_EQ(page->CMD[13]->isEnabled(), c.kept);
    }
}

TEST_F(StoreLists, ManagerAppDevicesOpenTheApprovalDialogFromTheirArrowOnly) {
    frm설정_기본* page = open();
    ASSERT_EQ(page->SPR[0]->maxRows(), 2);
    EXPECT_EQ(page->SPR[0]->text(2, 1), u("사장님 폰"));
    EXPECT_EQ(page->SPR[0]->text(4, 2), u("거부"));
    EXPECT_EQ(page->SPR[0]->text(5, 2), u("→"));
    EXPECT_EQ(bodies("/program/TokenAdminLoading.php").back(), "ID=sample&PassWord=sample&types=");

    int opened = 0;
    std::function<void(frm관리자용앱_승인*)> drive;
    // Takes the place of running the dialog modally, which would wait for a user. The dialog is
    // shown so that isVisible() can tell whether a click closed it, and drive then plays the
    // user's part.
    SetApprovalDialogRunner([&](QDialog* d) {
        ++opened;
        d->show();
        drive(static_cast<frm관리자용앱_승인*>(d));
    });
    // An empty std::function would throw when called, so a do-nothing one is set even though no
    // dialog should open yet.
    drive = [](frm관리자용앱_승인*) {};
    for (int col = 1; col <= 4; ++col) page->SPR_Click(0, col, 2);
    EXPECT_EQ(opened, 0);

    // "실패!" keeps the dialog open; closing it saves nothing and reloads the list.
    days([](StoreDaysFakeState& s) { s.deviceEditReply = "실패"; });
    // Remembered so that the reload after closing can be told from the earlier ones.
    const size_t loads = bodies("/program/TokenAdminLoading.php").size();
    drive = [&](frm관리자용앱_승인* d) {
        EXPECT_EQ(d->lbl휴대번호->text(), u("01033334444"));
        EXPECT_EQ(d->txt이름->toPlainText(), u("주방"));
        EXPECT_TRUE(d->opt거부->isChecked());
        d->CMD_Click(0);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->saved());
        // Closing without saving leaves saved() false, and the page loads the device list again
        // all the same.
        d->lblTerminate_Click();
        EXPECT_FALSE(d->isVisible());
    };
    page->SPR_Click(0, 5, 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("해당내용을 저장하시겠습니까?"), u("실패!")}));
    EXPECT_EQ(bodies("/program/TokenAdminLoading.php").size(), loads + 1);
    EXPECT_EQ(bodies("/program/TokenAdminStateEdit.php").size(), 1u);

    // No sends nothing; an approval with a two-line memo closes the dialog.
    days([](StoreDaysFakeState& s) { s.deviceEditReply.clear(); });
    boxes.box.reset();
    // The first click in the dialog is answered No and sends nothing; the second is confirmed.
    // With the refused save from before that makes two edit requests in all.
    boxes.box.answers = {MsgResult::No};
    drive = [&](frm관리자용앱_승인* d) {
        d->CMD_Click(0);
        EXPECT_TRUE(d->isVisible());
        d->txt이름->setPlainText(u("주방\n2번"));
        d->opt승인->setChecked(true);
        screenshot(d, u("manager_app_approval"));
        d->CMD_Click(0);
        EXPECT_FALSE(d->isVisible());
    };
    page->SPR_Click(0, 5, 2);
    EXPECT_EQ(bodies("/program/TokenAdminStateEdit.php").size(), 2u);
    // The line break in the memo goes out as its marker, and the memo is escaped byte by byte, so
    // even the digit 2 becomes %32. YNt=Y stands for the chosen approval.
    EXPECT_EQ(bodies("/program/TokenAdminStateEdit.php").back(),
              "ID=sample&PassWord=sample&memot=%EC%A3%BC%EB%B0%A9%21%EC%A4%84%21%32%EB%B2%88&YNt=Y&numt=32");
    EXPECT_EQ(boxes.box.texts().last(), u("적용완료!"));
    EXPECT_EQ(page->SPR[0]->text(4, 2), u("승인"));
    // The grid shows the marker as it is stored and does not turn it back into a line break.
    EXPECT_EQ(page->SPR[0]->text(2, 2), u("주방!줄!2번"));
    screenshot(page, u("store_settings_lists"));
}

}  // namespace frm_settings_basic_lists_test
