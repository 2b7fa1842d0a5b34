/*
 * Tests the window that lists, edits, adds and deletes events and notices, against a fake server
 * that keeps the bodies and pictures it receives. The fixture opens the window, plants entries and
 * answers the file dialog with chosen; a test then drives the window through SPR_Click and
 * CMD_Click and compares requests, message boxes and editor contents. Answers to questions have to
 * be queued before the click that asks them. The reading functions for lists and periods are tried
 * first on handmade replies, without a window.
 */
#include "common/clock.h"
#include "common/multipart.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "common/url_encode.h"
#include "messaging/event_notice.h"
#include "messaging/ui/frm_event_notice.h"
#include "messaging_fixture.h"
#include "support/ended_background.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace event_notice_test {

QString u(const char* s) { return QString::fromUtf8(s); }
// Percent-encoded form for comparing with stored bodies. The expected bodies show that titles,
// contents and picture names are encoded, while check1 and deletecheck stay raw.
std::string enc(const char* s) { return UrlEncodeUtf8(QString::fromUtf8(s)).toStdString(); }

ServerReply okReply(const QString& text) {
    ServerReply r;
    r.status = 200;
    r.text = text;
    return r;
}

TEST(EventNoticeReading, ListRecordsByOccurrenceAndEntryPeriods) {
    const QList<EventListRow> rows = EventListFrom(okReply(
        u("성공 num[7]num type[이벤트]type titles[봄!줄!행사]titles regdate[2024-05-01 ~ 2024-05-31]regdate YN[Y]YN "
          "num[9]num type[공지]type titles[휴무]titles regdate[x]regdate YN[Q]YN")));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].num, u("9"));
    EXPECT_EQ(rows[1].type, u("공지"));
    // The line break mark stays as it is in a list row; the editor turns it into a real line
    // break.
    EXPECT_EQ(rows[0].titles, u("봄!줄!행사"));
    EXPECT_EQ(rows[0].regdate, u("2024-05-01 ~ 2024-05-31"));
    // Without the success word the reply yields no rows, even though it carries a complete num
    // field.
    EXPECT_TRUE(EventListFrom(okReply(u("실패 num[7]num"))).isEmpty());
    const QStringList words{EventStateWord(u("Y")), EventStateWord(u("N")), EventStateWord(u("H")), EventStateWord(u("Q"))};
    EXPECT_EQ(words, (QStringList{u("진행"), u("종료"), u("숨김"), u("Q")}));
    // -1 is no kind chosen, which gives an empty text; the window's first load sends just that.
    EXPECT_EQ((QStringList{EventListTypes(0), EventListTypes(1), EventListTypes(2), EventListTypes(-1)}),
              (QStringList{u("all"), u("이벤트"), u("공지"), QString()}));

    // A period is cut at its closing tag, then at the first blank: with or without a time.
    const struct {
        const char* value;
        QDate expected;
    } periods[] = {
        {"2024-05-01 10:00:00", QDate(2024, 5, 1)},
        {"2024-05-01", QDate(2024, 5, 1)},
        {"5월 1일", QDate()},
        {"", QDate()},
    };
    for (const auto& p : periods) {
        // regdate2 stays fixed to show that an unreadable first period does not spoil the second.
        // 5월 1일 is cut to 5월, which is no date.
        const auto entry = EventEntryFrom(okReply(u("성공 regdate1[") + u(p.value) + u("]regdate1 regdate2[2024-06-01]regdate2")));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->regdate1.value_or(QDate()), p.expected) << p.value;
        EXPECT_EQ(entry->regdate2.value_or(QDate()), QDate(2024, 6, 1));
    }
    EXPECT_FALSE(EventEntryFrom(okReply(u("없음"))));
}

class EventNotice : public MessagingFixture {
protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        // The handler holds this, so TearDown must remove it before the fixture goes. It answers
        // with chosen as it stands when the dialog opens; empty means cancelled.
        SetOpenDialogHandler([this](const OpenDialogRequest& r) {
            filters << r.filter;
            return chosen;
        });
    }
    void TearDown() override {
        EndBackgroundWork();
        SetOpenDialogHandler(nullptr);
        // The window goes while the fixture still stands, and events left over are run before the
        // base is torn down.
        delete m_window;
        QApplication::processEvents();
        MessagingFixture::TearDown();
    }
    // Call it once per test: a second call would overwrite m_window, and TearDown deletes only the
    // last window. The caller must not delete the result. When it returns, the first list request
    // has been sent, which the request counts in the tests include.
    frm이벤트공지* open() {
        m_window = new frm이벤트공지();
        m_window->m_FirstActivated = true;
        m_window->show();
        m_window->Form_Activate();
        QApplication::processEvents();
        return m_window;
    }
    // Two events and two notices, numbers 101 to 104, states Y, N, H and an unknown one.
    void fourEntries() {
        store([](MessagingFakeState&, FakeStore& st) {
            AddEventNotice(st, "이벤트", "봄 행사!줄!둘째 줄", "2024-05-01", "2024-05-31");
            AddEventNotice(st, "공지", "휴무 안내", "2024-04-01", "2024-04-30").yn = "N";
            EventNoticeFake& e = AddEventNotice(st, "이벤트", "숨은 행사", "2024-04-22", "2024-04-22");
            e.yn = "H";
            e.imageYN = "Y";
            e.imagePosition = "Bottom";
            e.imageText = "old.png";
            AddEventNotice(st, "공지", "이상한 상태", "2024-04-22", "2024-04-23").yn = "Q";
        });
    }
    // Returns the full path, as the file dialog would. The file is closed when f goes out of
    // scope, before anything reads it. EXPECT is used since ASSERT needs a function returning
    // void.
    QString writePicture(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    void fillEditor(frm이벤트공지* w, const QString& title, const QString& contents, QDate from, QDate to) {
        w->txt제목->setPlainText(title);
        w->txt내용->setPlainText(contents);
        w->기간1->setDate(from);
        w->기간2->setDate(to);
    }
    // Grid rows count from 1, row 0 being the header. Needs open() first, since it reads m_window.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= m_window->SPR->maxRows(); ++r) out << m_window->SPR->text(col, r);
        return out;
    }
    TestClock clock;  // today is 2024-04-22
    frm이벤트공지* m_window = nullptr;
    QString chosen;
    QStringList filters;
};

TEST_F(EventNotice, ListsByKindWithStateWordsAndLoadsAnEntryByItsArrow) {
    fourEntries();
    frm이벤트공지* w = open();
    // No kind is chosen at first: the first load asks with an empty kind.
    EXPECT_TRUE(mainLog().contains(u("  [frm이벤트공지→Form_Load] Enter")));
    EXPECT_TRUE(mainLog().contains(u("  [frm이벤트공지→Form_Activate] Enter")));
    EXPECT_EQ(server.requestCount("/program/EventLoading.php"), 1);
    // has() comes first because an absent field might also read as empty; types must be sent, with
    // no value.
    EXPECT_TRUE(last("/program/EventLoading.php").has("types"));
    EXPECT_EQ(last("/program/EventLoading.php").field("types"), "");
    EXPECT_EQ(w->SPR->maxRows(), 0);
    EXPECT_EQ(w->SPR->headerPaint(), GridHeaderPaint::BoardGradient);
    EXPECT_FALSE(w->SPR->isColVisible(1));
    EXPECT_TRUE(w->lbl종류->text().isEmpty());
    EXPECT_EQ(w->CMD[5]->text(), u("등 록"));
    // All seven buttons start enabled, the delete too; loading an entry or starting a new one
    // closes some later.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(w->CMD[i]->isEnabled()) << i;

    w->opt선택[1]->setChecked(true);
    w->CMD_Click(0);
    EXPECT_EQ(last("/program/EventLoading.php").field("types"), "이벤트");
    EXPECT_EQ(column(1), (QStringList{u("101"), u("103")}));
    w->opt선택[0]->setChecked(true);
    w->CMD_Click(0);
    EXPECT_EQ(last("/program/EventLoading.php").field("types"), "all");
    // The state does not filter the list: ended and hidden entries appear, and an unknown code
    // shows as it came.
    EXPECT_EQ(column(5), (QStringList{u("진행"), u("종료"), u("숨김"), u("Q")}));
    EXPECT_EQ(column(6), QStringList(4, u("→")));
    EXPECT_EQ(w->SPR->text(3, 1), u("봄 행사!줄!둘째 줄"));

    // Only the arrow column loads; the header, the row headings and below the rows do nothing.
    for (auto [col, row] : {std::pair{3, 1}, {6, 0}, {0, 2}, {6, 5}, {7, 1}}) w->SPR_Click(col, row);
    EXPECT_EQ(server.requestCount("/program/EventStateLoading.php"), 0);
    EXPECT_EQ(w->SPR->activeRow(), 1);
    w->SPR_Click(6, 1);
    EXPECT_EQ(last("/program/EventStateLoading.php").field("nums"), "101");
    EXPECT_EQ(w->eventNo(), u("101"));
    EXPECT_EQ(w->lbl종류->text(), u("이벤트"));
    EXPECT_EQ(w->txt제목->toPlainText(), u("봄 행사\n둘째 줄"));
    EXPECT_EQ(w->CMD[5]->text(), u("수 정"));
    EXPECT_TRUE(w->CMD[6]->isEnabled());
    EXPECT_TRUE(w->opt상태1->isChecked());
    // A loaded entry's pickers go no earlier than its own days, also days in the past.
    EXPECT_EQ(w->기간1->date(), QDate(2024, 5, 1));
    EXPECT_EQ(w->기간1->minimumDate(), QDate(2024, 5, 1));
    EXPECT_EQ(w->기간2->minimumDate(), QDate(2024, 5, 31));
    store([](MessagingFakeState& s, FakeStore&) { s.eventDateTail.clear(); });  // a date sent without a time
    w->SPR_Click(6, 2);
    // April 1 lies before the minimum of May 1 left by the first entry, so the minimum has to drop
    // before the date is set, or the picker would stay in May.
    EXPECT_EQ(w->기간1->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->기간1->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->기간2->date(), QDate(2024, 4, 30));
    EXPECT_TRUE(w->opt상태2->isChecked());
    EXPECT_FALSE(w->CMD[4]->isEnabled());

    // An entry with a picture: its name shows, a new one can be chosen only after dropping it.
    w->SPR_Click(6, 3);
    // The fixture stored old.png, but the box shows the name made of the entry number, the one
    // uploads use too.
    EXPECT_EQ(w->txt이미지->text(), u("event103_1.png"));
    EXPECT_TRUE(w->opt위치2->isChecked());
    EXPECT_TRUE(w->opt상태3->isChecked());
    EXPECT_FALSE(w->CMD[3]->isEnabled());
    EXPECT_TRUE(w->CMD[4]->isEnabled());
    ShootWindow(w, u("frm이벤트공지"));
    w->CMD_Click(4);
    EXPECT_TRUE(w->txt이미지->text().isEmpty());
    EXPECT_TRUE(w->CMD[3]->isEnabled());
    // An unknown state code selects no state.
    w->SPR_Click(6, 4);
    // Entry 103 left the third state checked, so 0 shows that loading clears the earlier choice.
    EXPECT_EQ(w->editorValues().state, 0);

    // A search leaves the loaded entry in the editor; a refused one empties the list.
    w->CMD_Click(0);
    EXPECT_EQ(w->lbl종류->text(), u("공지"));
    store([](MessagingFakeState& s, FakeStore&) { s.refuseEvents = true; });
    w->CMD_Click(0);
    EXPECT_EQ(w->SPR->maxRows(), 0);
    EXPECT_EQ(w->txt제목->toPlainText(), u("이상한 상태"));
}

TEST_F(EventNotice, NewEntryCommandsClearTheEditorAndAPictureChoiceCanBeCancelled) {
    fourEntries();
    frm이벤트공지* w = open();
    w->opt선택[0]->setChecked(true);
    w->CMD_Click(0);
    w->SPR_Click(6, 1);
    w->CMD_Click(1);
    EXPECT_EQ(w->lbl종류->text(), u("이벤트"));
    EXPECT_EQ(w->CMD[5]->text(), u("등 록"));
    EXPECT_FALSE(w->CMD[6]->isEnabled());
    EXPECT_FALSE(w->CMD[4]->isEnabled());
    EXPECT_TRUE(w->CMD[3]->isEnabled());
    EXPECT_TRUE(w->txt제목->toPlainText().isEmpty());
    // So eventNo() alone cannot tell a new entry from a loaded one; the button text can.
    EXPECT_EQ(w->eventNo(), u("101"));  // kept, as the editor's clearing keeps it
    // A new entry's pickers go no earlier than today.
    for (QDateEdit* d : {w->기간1, w->기간2}) {
        EXPECT_EQ(d->date(), QDate(2024, 4, 22));
        EXPECT_EQ(d->minimumDate(), QDate(2024, 4, 22));
    }
    w->CMD_Click(2);
    EXPECT_EQ(w->lbl종류->text(), u("공지"));

    chosen = writePicture(u("사진.png"), "png");
    w->CMD_Click(3);
    EXPECT_EQ(filters, QStringList{u("이미지파일|*.png;*.jpg; ")});
    EXPECT_EQ(w->txt이미지->text(), u("사진.png"));
    // The box shows the bare name, while the window keeps the full path beside it.
    EXPECT_EQ(w->imagePath(), chosen);
    chosen.clear();
    w->CMD_Click(3);
    // Cancelling drops the earlier choice too, instead of keeping it.
    EXPECT_TRUE(w->txt이미지->text().isEmpty());
    EXPECT_TRUE(w->imagePath().isEmpty());
}

TEST_F(EventNotice, ANewEntryIsAddedAndItsPictureUploadedUnderTheNewNumber) {
    frm이벤트공지* w = open();
    w->CMD_Click(1);
    fillEditor(w, u("제목\n둘째"), u("내용 & 100%"), QDate(2024, 4, 22), QDate(2024, 5, 10));
    w->opt상태3->setChecked(true);
    w->chk무기한->setChecked(true);
    w->opt위치2->setChecked(true);
    const QByteArray bytes("\xFF\xD8\xFF\xE0 jpeg\r\n\0 bytes", 20);
    chosen = writePicture(u("봄 사진.jpg"), bytes);
    w->CMD_Click(3);
    // Queued before the click, since the question is asked inside CMD_Click.
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);

    EXPECT_EQ(boxes.box.texts(), (QStringList{u("이벤트를 등 록하시겠습니까??"), u("성공!")}));
    const MessagingFakeState s = stored();
    ASSERT_EQ(s.eventBodies.size(), 1u);
    // Compared as a whole, so the order of fields counts too. The line break becomes !줄!, the
    // third state H.
    EXPECT_EQ(s.eventBodies[0], "ID=sample&PassWord=sample&titles=" + enc("제목!줄!둘째") + "&check1=이벤트&states=H" +
                                    "&regdate1=2024-04-22&regdate2=2024-05-10&contents=" + enc("내용 & 100%") +
                                    "&limitYN=Y&imageYN=Y&imagePosition=Bottom&imageText=" + enc("봄 사진.jpg"));
    // The upload is named by the new number, not by the chosen file: 봄 사진.jpg becomes
    // event101_1.png and goes as image/png although it is a .jpg.
    ASSERT_EQ(s.eventPictures.count("event101_1.png"), 1u);
    const auto& up = s.eventPictures.at("event101_1.png");
    EXPECT_EQ(up.bytes, bytes.toStdString());
    EXPECT_EQ(up.contentType, "image/png");
    EXPECT_EQ(up.userAgent, "Mozilla/5.0 (Windows NT 5.1; rv:16.0) Gecko/20100101 Firefox/16.0");
    // The length covers the whole multipart body with its boundaries and headers, not just the
    // picture.
    EXPECT_EQ(up.contentLength, std::to_string(MultipartImageBody(u("event101_1.png"), bytes).size()));
    EXPECT_TRUE(traces().contains(u("UploadImage() ... ") + server.baseUrl() + u("/eventimag/index.php?")));
    // Cleared and listed again (after the first load and the entries of the kind read just
    // before the add).
    EXPECT_TRUE(w->lbl종류->text().isEmpty());
    EXPECT_TRUE(w->txt제목->toPlainText().isEmpty());
    EXPECT_EQ(server.requestCount("/program/EventLoading.php"), 3);
    EXPECT_FALSE(w->picWait->isVisible());

    // Without a picture: imageYN N with an empty position and name, nothing uploaded.
    w->CMD_Click(2);
    fillEditor(w, u("공지 제목"), u("공지 내용"), QDate(2024, 4, 23), QDate(2024, 4, 23));
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    const MessagingFakeState after = stored();
    ASSERT_EQ(after.eventBodies.size(), 2u);
    // states=Y and limitYN=N although the entry before was saved with H and Y: clearing the editor
    // resets both.
    EXPECT_EQ(after.eventBodies[1], "ID=sample&PassWord=sample&titles=" + enc("공지 제목") +
                                        "&check1=공지&states=Y&regdate1=2024-04-23&regdate2=2024-04-23&contents=" +
                                        enc("공지 내용") + "&limitYN=N&imageYN=N&imagePosition=&imageText=");
    EXPECT_EQ(after.eventPictures.size(), 1u);
}

TEST_F(EventNotice, AChangeUploadsOnlyANewlyChosenPictureAndADeleteAsksNothing) {
    fourEntries();
    frm이벤트공지* w = open();
    w->opt선택[0]->setChecked(true);
    w->CMD_Click(0);
    // A file chosen earlier stays the window's last choice; the kept picture must not send it.
    chosen = writePicture(u("earlier.png"), "earlier");
    w->CMD_Click(3);
    w->SPR_Click(6, 3);  // 103, with its picture kept
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("이벤트를 수 정하시겠습니까??"), u("성공!")}));
    MessagingFakeState s = stored();
    ASSERT_EQ(s.eventBodies.size(), 1u);
    // A change adds nums and deletecheck=수정 and puts limitYN after the picture fields, unlike an
    // add. imageText is the kept name, not earlier.png.
    EXPECT_EQ(s.eventBodies[0], "ID=sample&PassWord=sample&titles=" + enc("숨은 행사") +
                                    "&check1=이벤트&nums=103&states=H&regdate1=2024-04-22&regdate2=2024-04-22&contents=" +
                                    enc("숨은 행사 내용") + "&imageYN=Y&imagePosition=Bottom&imageText=" +
                                    enc("event103_1.png") + "&limitYN=N&deletecheck=수정");
    EXPECT_EQ(server.requestCount("/eventimag/index.php"), 0);

    // Dropped and replaced: the new file goes up under the entry's own number.
    w->SPR_Click(6, 3);
    w->CMD_Click(4);
    chosen = writePicture(u("new.png"), "new picture");
    w->CMD_Click(3);
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    s = stored();
    ASSERT_EQ(s.eventPictures.count("event103_1.png"), 1u);
    EXPECT_EQ(s.eventPictures.at("event103_1.png").bytes, "new picture");

    // A change without a picture still names the position.
    w->SPR_Click(6, 1);
    w->opt위치2->setChecked(true);
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    s = stored();
    // An add without a picture sends the position empty; a change sends Bottom as chosen.
    EXPECT_NE(s.eventBodies.back().find("&imageYN=N&imagePosition=Bottom&imageText=&limitYN=N&deletecheck=수정"),
              std::string::npos);

    // The delete sends the editor's texts and codes, no limitYN, and asks nothing.
    boxes.box.reset();
    w->SPR_Click(6, 2);
    w->chk무기한->setChecked(true);
    w->CMD_Click(6);
    // No answer is queued, as no question comes; the success box is the only one.
    EXPECT_EQ(boxes.box.texts(), QStringList{u("성공!")});
    s = stored();
    // nums stands before titles here. limitYN is absent although the check box was just set.
    EXPECT_EQ(s.eventBodies.back(), "ID=sample&PassWord=sample&nums=102&titles=" + enc("휴무 안내") +
                                        "&check1=공지&states=N&regdate1=2024-04-01&regdate2=2024-04-30&contents=" +
                                        enc("휴무 안내 내용") + "&imageYN=N&imagePosition=Top&imageText=&deletecheck=삭제");
    EXPECT_EQ(s.events.size(), 3u);
    // Listed again with the kind still at all: four entries less one.
    EXPECT_EQ(w->SPR->maxRows(), 3);
    EXPECT_TRUE(w->lbl종류->text().isEmpty());
}

TEST_F(EventNotice, AChangeAfterAnEntryLoadCutShortSendsNothing) {
    fourEntries();
    frm이벤트공지* w = open();
    w->opt선택[0]->setChecked(true);
    w->CMD_Click(0);
    server.cutReplies("/program/EventStateLoading.php", 1);
    w->SPR_Click(6, 3);
    // Yes waits so that a question, if one came, would let the save go on and fail the test; the
    // refusal must come before the question.
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(stored().eventBodies.empty());

    // Loaded whole again, the same change goes.
    w->SPR_Click(6, 3);
    boxes.box.reset();
    boxes.box.answers << MsgResult::Yes;
    w->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("이벤트를 수 정하시겠습니까??"), u("성공!")}));
    EXPECT_EQ(stored().eventBodies.size(), 1u);
}

TEST_F(EventNotice, ChecksBeforeASaveAndRefusedReplies) {
    frm이벤트공지* w = open();
    w->CMD_Click(1);
    const QDate today(2024, 4, 22);
    // The first date is today in each case, so only the second decides the date check. The first
    // case also has an empty title, which shows that dates are checked before texts.
    const struct {
        const char* what;
        const char* title;
        const char* contents;
        QDate to;
        QStringList boxes;
    } cases[] = {
        {"dates first", "", "c", today.addDays(-1), {u("기한을 확인해주세요.")}},
        {"empty title", "", "c", today, {u("제목과 내용은 빈칸일수 없습니다.")}},
        {"empty contents", "t", "", today, {u("제목과 내용은 빈칸일수 없습니다.")}},
        {"blanks are a title", "   ", "c", today, {u("이벤트를 등 록하시겠습니까??")}},
    };
    for (const auto& c : cases) {
        boxes.box.reset();
        // Only the last case gets as far as the question; No stops it there, so no add request is
        // sent.
        boxes.box.answers << MsgResult::No;
        fillEditor(w, u(c.title), u(c.contents), today, today);
        // A new entry's minimum is today, and the picker would not take the day before until the
        // minimum is lowered.
        w->기간2->setMinimumDate(today.addDays(-5));
        w->기간2->setDate(c.to);
        w->CMD_Click(5);
        EXPECT_EQ(boxes.box.texts(), c.boxes) << c.what;
    }
    EXPECT_EQ(server.requestCount("/program/EventADD.php"), 0);

    // Refused: the editor keeps everything.
    store([](MessagingFakeState& s, FakeStore&) { s.refuseEvents = true; });
    boxes.box.reset();
    boxes.box.answers << MsgResult::Yes;
    // Sends what the last case left in the editor: three blanks as title and valid dates, which
    // pass the checks and reach the server.
    w->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts().last(), u("실패! 잠시후 다시 시도해주세요."));
    EXPECT_EQ(w->txt제목->toPlainText(), u("   "));
    EXPECT_EQ(w->lbl종류->text(), u("이벤트"));
    // Called directly, because the delete button is disabled for a new entry.
    w->Delete_이벤트();
    EXPECT_EQ(boxes.box.texts().last(), u("실패! 잠시후 재시도해주세요."));
    EXPECT_EQ(w->lbl종류->text(), u("이벤트"));
}

TEST_F(EventNotice, NothingIsUploadedWithoutTheNewNumberOrAReadableFile) {
    frm이벤트공지* w = open();
    const struct {
        const char* what;
        bool withoutCodes;
        bool fileExists;
        const char* logged;
    } cases[] = {
        {"no codes", true, true, "이미지 업로드 안 함"},
        {"unreadable file", false, false, "e)frm이벤트공지->UploadImage"},
    };
    for (const auto& c : cases) {
        store([&](MessagingFakeState& s, FakeStore&) { s.addWithoutCodes = c.withoutCodes; });
        w->CMD_Click(1);
        fillEditor(w, u("제목"), u("내용"), QDate(2024, 4, 22), QDate(2024, 4, 22));
        // The second path is never written to, so opening it for the upload fails.
        chosen = c.fileExists ? writePicture(u("a.png"), "a") : path(u("없음.png"));
        w->CMD_Click(3);
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        w->CMD_Click(5);
        // In both cases the entry itself is saved and the box says 성공!; the picture left behind
        // shows only in the main log.
        EXPECT_EQ(boxes.box.texts().last(), u("성공!")) << c.what;
        EXPECT_TRUE(mainLog().contains(u(c.logged))) << c.what;
    }
    EXPECT_EQ(server.requestCount("/eventimag/index.php"), 0);
    EXPECT_TRUE(stored().eventPictures.empty());
}

}  // namespace event_notice_test
