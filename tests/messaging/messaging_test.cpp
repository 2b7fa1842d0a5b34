/*
 * Checks the messaging code below the windows: the instant message, the history, the notification
 * switches, phrases and templates, and the message size. Some tests call functions on fixed texts;
 * the server tests post to the fake server, then look at the request it received through last()
 * and parse its reply. Several formats are tested as a round trip, so the function that builds a
 * text and the one that reads it have to change together.
 */
#include "messaging/instant_message.h"
#include "messaging/message_history.h"
#include "messaging/notification_settings.h"
#include "messaging_fixture.h"

#include "common/grid_style.h"
#include "common/url_encode.h"

#include <cmath>

namespace messaging_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// ---- Instant message ----

TEST(InstantMessage, NumberGroupsThreeFourRest) {
    // Hyphens already typed are dropped before grouping, so a grouped number keeps its form. The
    // last group has no upper length: 12 digits give "010-1234-56789".
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"", ""},          {"010", "010"},          {"0101", "010-1"},           {"0101234", "010-1234"},
        {"01012345", "010-1234-5"}, {"01012345678", "010-1234-5678"}, {"010123456789", "010-1234-56789"},
        {"010-1234-5678", "010-1234-5678"}, {"010-1", "010-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(InstantNumberDisplay(u(c.typed)), u(c.shown)) << c.typed;
    // "←" takes the last character of what is shown, then the number is grouped again.
    QString shown = u("010-1");
    // This leaves "010-"; grouping anew removes the hyphen that no digit follows.
    shown.chop(1);
    EXPECT_EQ(InstantNumberDisplay(shown), u("010"));
}

TEST(InstantMessage, StoredTextsKeepCrLfAndLoseLoneBreaks) {
    // The pair CR LF becomes the mark, while a lone CR or LF vanishes and joins its neighbours.
    // The pairs have to be handled first, or removing single breaks would destroy them.
    EXPECT_EQ(InstantStoredForm(u("첫 줄\r\n둘째\r셋\n넷")), u("첫 줄!줄바꿈!둘째셋넷"));
    EXPECT_EQ(InstantStoredRead(u("첫 줄!줄바꿈!둘째셋넷")), u("첫 줄\r\n둘째셋넷"));
    // A "!줄바꿈!" typed into a text comes back as a line break.
    EXPECT_EQ(InstantStoredRead(InstantStoredForm(u("a!줄바꿈!b"))), u("a\r\nb"));
    // The message built without a link still carries the link's heading.
    EXPECT_EQ(InstantMessageFrom(u("안녕"), QString()), u("안녕\r\n\r\n주문링크\r\n"));
}

TEST(InstantMessage, BodyEncodesTheTextAndKeepsTheNumberOneField) {
    // The number loses its outer blanks and hyphens, and "&" and "=" are escaped, so "12&3=4"
    // cannot begin a new form field. In the text each CR LF becomes "!줄!"; the middle "줄" of the
    // expected "a!줄!줄!줄!b" is the typed one.
    const QString body = InstantMessageBody(u("  010-12&3=4  "), u("  a\r\n줄\r\nb  ")).text();
    EXPECT_TRUE(body.contains(u("&sendphonetext=01012%263%3D4&"))) << body.toStdString();
    EXPECT_TRUE(body.endsWith(u("&sendTEXT=") + UrlEncodeUtf8(u("a!줄!줄!줄!b")))) << body.toStdString();
    // Only spaces at the two ends go. The tab and the CR LF stay, and so does the space in front
    // of the CR LF.
    EXPECT_EQ(TrimBlanks(u("  \t가 \r\n ")), u("\t가 \r\n"));
}

class InstantMessageServer : public MessagingFixture {};

TEST_F(InstantMessageServer, SendsOnceAndTheHistoryShowsIt) {
    const ServerReply reply = PostInstantMessage(u("010-1234-5678"), u("a\r\nb"));
    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(server.requestCount("/program/sendSMS2.php"), 1);
    const FakeRequest sent = last("/program/sendSMS2.php");
    EXPECT_EQ(sent.field("sendphonetext"), "01012345678");
    EXPECT_EQ(sent.qfield("sendTEXT"), u("a!줄!b"));
    // Looks at the raw body because the encoding covers plain letters too: "a" is %61, "!" is %21
    // and "줄" is its three UTF-8 bytes.
    EXPECT_TRUE(QString::fromStdString(sent.rawBody).endsWith(u("sendTEXT=%61%21%EC%A4%84%21%62")));
    EXPECT_TRUE(traces().contains(u("Send_문자() ... ")));
    // The trace must not show the password.
    EXPECT_FALSE(traces().contains(u("PassWord=sample")));

    // The history's first page of the whole range holds it, with its line break shown as "↘".
    const ServerReply page = PostSmsHistory(u("all"), u("all"), 0);
    EXPECT_TRUE(QString::fromStdString(last("/vbPHP/smsload.php").rawBody).endsWith(u("&day=all&day2=all&page=1")));
    const SmsHistoryPage parsed = ParseSmsHistory(page.text, 0);
    EXPECT_EQ(parsed.pageCount, 1);
    ASSERT_EQ(parsed.rows.size(), 1);
    EXPECT_EQ(parsed.rows[0].phone, u("01012345678"));
    EXPECT_EQ(parsed.rows[0].msg, u("a↘b"));
    EXPECT_EQ(parsed.rows[0].no, 1);
}

TEST_F(InstantMessageServer, OrderLinkComesFromTheLoginsQrc) {
    const ServerReply reply = PostInstantLinkLoad();
    EXPECT_EQ(InstantLinkFrom(reply, u("http://x")), u("http://x/S1234"));
    EXPECT_TRUE(traces().contains(u("Load_설정(1) ... ") + server.baseUrl() + u("/program/logins.php?ID=sample&PassWord=***")));
    // A refused login must give no link at all, not the bare address without its shop part.
    g_Shell.g_LoginPW = u("wrong");
    EXPECT_EQ(InstantLinkFrom(PostInstantLinkLoad(), u("http://x")), std::nullopt);
}

// ---- History ----

TEST(MessageHistory, PageCountIsTheWholePartOfTotalOver30PlusOne) {
    // The total is divided by 30, the fraction dropped and 1 added: 45 gives 1 + 1 = 2, and a full
    // 30 gives a second page with nothing on it. Blanks around the number are accepted; empty or
    // non-numeric text gives 0.
    const struct {
        const char* total;
        int pages;
    } cases[] = {{"0", 1}, {"29", 1}, {"30", 2}, {"31", 2}, {"59", 2}, {"60", 3}, {"", 0}, {"abc", 0}, {" 45 ", 2}};
    for (const auto& c : cases) EXPECT_EQ(SmsHistoryPageCount(u(c.total)), c.pages) << c.total;
}

TEST(MessageHistory, RowsStandLatestFirstWithTheirNumbers) {
    // The records arrive out of order and incomplete: the second has no Phone and the third has no
    // MSG.
    const QString reply = u("<totalrow>33</totalrow>"
                            "<menurzzs>num[1]num Phone[010]Phone regdate[2026-12-01 09:00:00]regdate MSG[x\ry]MSG</menurzzs>"
                            "<menurzzs>num[3]num regdate[2026-12-03 09:00:00]regdate MSG[a\r\nb\nc]MSG</menurzzs>"
                            "<menurzzs>num[2]num Phone[011]Phone regdate[2026-12-02 09:00:00]regdate</menurzzs>");
    const SmsHistoryPage page = ParseSmsHistory(reply, 1);
    EXPECT_EQ(page.pageCount, 2);
    ASSERT_EQ(page.rows.size(), 3);
    EXPECT_EQ(page.rows[0].num, u("3"));
    // Numbers follow the place in the reply, before sorting. Page index 1 starts at 31, so num 1,
    // which came first, gets 31 and num 3, which came second, gets 32, although num 3 now stands
    // on top.
    EXPECT_EQ(page.rows[0].no, 32);
    EXPECT_EQ(page.rows[0].phone, QString());  // a missing field is an empty cell
    // Only the pair CR LF turns into "↘"; a lone LF stays here, and a lone CR stays in the last
    // row.
    EXPECT_EQ(page.rows[0].msg, u("a↘b\nc"));
    EXPECT_EQ(page.rows[1].num, u("2"));
    EXPECT_EQ(page.rows[2].msg, u("x\ry"));
    EXPECT_EQ(page.rows[2].no, 31);
    // No usable reply: no pages, no rows.
    EXPECT_EQ(ParseSmsHistory(QString(), 0).pageCount, 0);
    EXPECT_TRUE(ParseSmsHistory(u("로그인 실패"), 0).rows.isEmpty());
}

// The history grid's heading: two top lines, the blend from line T + 2 to B - 3, three bottom lines.
TEST(MessageHistory, HeadingIsTheTwoTopLineLook) {
    // Three heights show that the bottom lines are counted from the lower edge and not at fixed
    // positions.
    for (const int h : {20, 25, 30}) {
        const int B = h - 1;
        for (int y = 0; y < h; ++y) {
            QColor want;
            if (y == 0) want = QColor(246, 247, 251);
            else if (y == 1) want = QColor(209, 218, 233);
            else if (y == B - 2) want = QColor(239, 244, 250);
            else if (y == B - 1) want = QColor(205, 217, 231);
            else if (y == B) want = QColor(152, 176, 200);
            else {
                const int i = y - 1;
                const auto step = [i](int from, int to) { return int(std::lround(from - i * (from - to) / 19.0)); };
                want = QColor(step(189, 229), step(206, 236), step(226, 244));
            }
            EXPECT_EQ(HeaderLineColour(GridHeaderPaint::BoardGradient, y, h), want) << h << " " << y;
        }
    }
}

class MessageHistoryServer : public MessagingFixture {};

TEST_F(MessageHistoryServer, PagesOfThirtyAndPeriods) {
    store([](MessagingFakeState&, FakeStore& s) { AddSentMessages(s, 95); });
    // The request takes the page as 3, the parser takes the index 2, and the rows then count from
    // 2 * 30 + 1 = 61.
    const SmsHistoryPage third = ParseSmsHistory(PostSmsHistory(u("all"), u("all"), 3).text, 2);
    EXPECT_EQ(last("/vbPHP/smsload.php").field("page"), "3");
    EXPECT_EQ(third.pageCount, 4);
    ASSERT_EQ(third.rows.size(), 30);
    EXPECT_EQ(third.rows.first().no, 61);
    EXPECT_EQ(third.rows.last().no, 90);
    // The 60 newest messages fill the first two pages, so this page begins with number 95 - 60 =
    // 35.
    EXPECT_EQ(third.rows.first().num, u("35"));  // 95 messages, latest first
    // A period is sent as two days, also when the first is after the last.
    PostSmsHistory(SmsHistoryDay(false, QDate(2026, 12, 2)), SmsHistoryDay(false, QDate(2026, 12, 1)), 1);
    EXPECT_EQ(last("/vbPHP/smsload.php").field("day"), "2026-12-02");
    EXPECT_EQ(last("/vbPHP/smsload.php").field("day2"), "2026-12-01");
}

// ---- Notification switches and phrases ----

TEST(NotificationSwitches, TextRoundTripsInKeyOrder) {
    EXPECT_EQ(NotificationSwitchKeys().size(), 28);
    QMap<QString, bool> on;
    // Switches on the "_1" keys and TOK only, so that a mix-up of keys or values would show in the
    // text.
    for (const QString& key : NotificationSwitchKeys()) on.insert(key, key.endsWith(u("_1")) || key == u("TOK"));
    const QString text = BuildSwitchText(on);
    // The order comes from NotificationSwitchKeys(), PC_1 first and DC_5 last. Walking the QMap
    // instead would sort by name and put the DC_ keys in front.
    EXPECT_TRUE(text.startsWith(u(" PC_1[Y]PC_1  PC_2[N]PC_2 ")));
    EXPECT_TRUE(text.contains(u("]TC_7  TOK[Y]TOK  WC_1[")));
    EXPECT_TRUE(text.endsWith(u(" DC_5[N]DC_5 ")));
    EXPECT_EQ(ReadSwitchText(text), on);
}

TEST(NotificationSwitches, OnlyAnExactYIsOnAndMissingKeysAreLeftOut) {
    const QMap<QString, bool> read = ReadSwitchText(u(" ZC_1[y]ZC_1  ZC_2[Y ]ZC_2  ZC_3[]ZC_3  ZC_4[Y]ZC_4 "));
    // The default of true makes this fail for a missing key as well, so it proves that the key was
    // read and is off.
    EXPECT_FALSE(read.value(u("ZC_1"), true));
    EXPECT_FALSE(read.value(u("ZC_2"), true));
    EXPECT_FALSE(read.value(u("ZC_3"), true));
    EXPECT_TRUE(read.value(u("ZC_4")));
    EXPECT_FALSE(read.contains(u("TOK")));
}

TEST(NotificationPhrases, BlocksWithPlacesAndLineBreaks) {
    // The three phrases cover a CR LF, a lone CR and a text that was never set.
    const std::array<Phrase, 3> phrases{Phrase{u("가\r\n나"), true}, Phrase{u("x\ry"), false}, Phrase{QString(), false}};
    const QString text = BuildPhraseText(phrases);
    // The first block has no number in its name, the others end in 2 and 3. CR LF becomes the
    // mark, a lone CR stays as typed, and an unset phrase is written as an empty block.
    EXPECT_EQ(text, u(" text[가!줄바꿈!나]text  position[T]position  text2[x\ry]text2  position2[B]position2 "
                      " text3[]text3  position3[B]position3 "));
    const auto read = ReadPhraseText(text);
    EXPECT_EQ(read[0].text, u("가\r\n나"));
    EXPECT_TRUE(read[0].top);
    EXPECT_EQ(read[1].text, u("x\ry"));
    EXPECT_FALSE(read[1].top);
    // Only an exact "T" is above; a missing block leaves its phrase unset.
    const auto odd = ReadPhraseText(u(" text[a]text  position[t]position  position2[T]position2 "));
    EXPECT_FALSE(odd[0].top);
    // The position is read apart from the text, so the second phrase has no text and is still
    // placed on top.
    EXPECT_FALSE(odd[1].text.has_value());
    EXPECT_TRUE(odd[1].top);
    EXPECT_FALSE(odd[2].top);
}

TEST(NotificationEvents, SeventeenEventsInFourKinds) {
    ASSERT_EQ(NotificationEvents().size(), 17);
    // The kinds begin at 0, 5, 9 and 13, so they hold 5, 4, 4 and 4 events. Adding an event in the
    // middle moves the later starts and the fixed indexes used in these tests.
    EXPECT_EQ(FirstEventOfKind(0), 0);
    EXPECT_EQ(FirstEventOfKind(1), 5);
    EXPECT_EQ(FirstEventOfKind(2), 9);
    EXPECT_EQ(FirstEventOfKind(3), 13);
    EXPECT_EQ(NotificationEvents()[4].word, u("자동홍보문자"));
    EXPECT_EQ(NotificationEvents()[13].word, u("배달수락"));
}

class NotificationServer : public MessagingFixture {};

TEST_F(NotificationServer, SaveSendsBothTextsEncodedAndTheLoadReadsThemBack) {
    const auto loaded = ParseNotificationSettings(PostNotificationLoad());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->switches.value(u("TOK")));
    EXPECT_EQ(loaded->phrases[0].text, u("예약 감사합니다\r\n둘째 줄"));
    QMap<QString, bool> on = loaded->switches;
    on[u("ZC_1")] = false;
    const QString switches = BuildSwitchText(on);
    // "&", "+" and "%" have a meaning in a form body, so they would be damaged if the text went
    // out unencoded.
    const QString phrases = BuildPhraseText({Phrase{u("A&B+C%"), false}, Phrase{u("둘"), true}, Phrase{u("셋"), true}});
    ASSERT_TRUE(PostNotificationSave(switches, phrases).succeeded());
    const std::string raw = last("/program/smskakaosettingedit.php").rawBody;
    // Searches the raw body, since a decoded field would not show whether the switches were
    // encoded.
    EXPECT_NE(raw.find("&smskakaoSetting=" + UrlEncodeUtf8(switches).toStdString() + "&smskakaoSettingText="), std::string::npos);
    const auto again = ParseNotificationSettings(PostNotificationLoad());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->switches, on);
    EXPECT_EQ(again->phrases[0].text, u("A&B+C%"));
    // A refused load gives nothing to show.
    store([](MessagingFakeState& m, FakeStore&) { m.refuseLoad = true; });
    EXPECT_FALSE(ParseNotificationSettings(PostNotificationLoad()).has_value());
}

TEST_F(NotificationServer, TemplateTextsSurviveTheServersEscape) {
    const NotificationEvent event = NotificationEvents()[1];  // 예약확인
    EXPECT_EQ(ParseTemplateReply(PostTemplateLoad(event)).top, QString());
    ASSERT_TRUE(PostTemplateSave(event, u("A&B+C%\r\n둘째"), u("끝 = 끝")).ok());
    const FakeRequest saved = last("/program/shopkakaotemplateEdit.php");
    // The kind of the event and its own name travel in two separate fields.
    EXPECT_EQ(saved.field("typetext"), "예약");
    EXPECT_EQ(saved.field("typetext2"), "예약확인");
    TemplateTexts back = ParseTemplateReply(PostTemplateLoad(event));
    // The server's escape returns "&" as the full-width "＆"; "+", "%" and the line break come back
    // as sent.
    EXPECT_EQ(back.top, u("A＆B+C%\r\n둘째"));
    EXPECT_EQ(back.bottom, u("끝 = 끝"));
    // A second save of what came back keeps it.
    ASSERT_TRUE(PostTemplateSave(event, back.top, back.bottom).ok());
    back = ParseTemplateReply(PostTemplateLoad(event));
    EXPECT_EQ(back.top, u("A＆B+C%\r\n둘째"));
    // Without "toptext" the reply fills nothing, also when it holds a footer.
    store([](MessagingFakeState& m, FakeStore&) { m.templateReply = "bottomtext[꼬리]bottomtext"; });
    back = ParseTemplateReply(PostTemplateLoad(event));
    EXPECT_EQ(back.top, QString());
    EXPECT_EQ(back.bottom, QString());
    // The opposite case: a header without a footer is used and leaves the footer empty.
    store([](MessagingFakeState& m, FakeStore&) { m.templateReply = "toptext[머리]toptext"; });
    back = ParseTemplateReply(PostTemplateLoad(event));
    EXPECT_EQ(back.top, u("머리"));
    EXPECT_EQ(back.bottom, QString());
}

}  // namespace messaging_test

#include "messaging/message_size.h"

// The ANSI size decides the kind, up to 90 for "SMS". The counter then shows that same size for
// "SMS" and the escaped size for "LMS", where a letter, like a syllable, counts 5.
TEST(MessageSize, KindAndCounterFollowTheTwoMeasures) {
    struct Case {
        QString text;
        const char* kind;
        int counter;
        int ansi;
    } cases[] = {
        {QString(), "SMS", 0, 0},
        {QString(90, QLatin1Char('a')), "SMS", 90, 90},
        {QString(91, QLatin1Char('a')), "LMS", 455, 91},  // the counter shows the escaped size
        {QString(45, QChar(0xAC00)), "SMS", 90, 90},     // 45 syllables are 90 bytes
        {QString(45, QChar(0xAC00)) + QLatin1Char('a'), "LMS", 5 * 45 + 5, 91},
        {QStringLiteral("\r\n"), "SMS", 2, 2},
        {QString(1000, QLatin1Char('a')), "LMS", 5000, 1000},
    };
    for (const Case& c : cases) {
        const MessageSize size = MeasureMessage(c.text);
        EXPECT_EQ(size.kindText(), QLatin1String(c.kind)) << c.text.size();
        EXPECT_EQ(size.counter(), c.counter) << c.text.size();
        EXPECT_EQ(size.ansiSize, c.ansi) << c.text.size();
    }
    // A line break escapes to 8 characters, though the counter above shows 2 while the text is
    // still an "SMS".
    EXPECT_EQ(MeasureMessage(QStringLiteral("\r\n")).escapedSize, 8);
    // The limit is compared with the escaped size and may be reached: 1000 * 5 = 5000 passes, 1001
    // * 5 = 5005 does not, and 601 * 5 = 3005 is over 3000.
    EXPECT_FALSE(MeasureMessage(QString(1000, QLatin1Char('a'))).overLimit(5000));
    EXPECT_TRUE(MeasureMessage(QString(1001, QLatin1Char('a'))).overLimit(5000));
    EXPECT_TRUE(MeasureMessage(QString(601, QLatin1Char('a'))).overLimit(3000));
    EXPECT_EQ(MeasureMessage(QString(91, QLatin1Char('a'))).counterText(), QStringLiteral("455 Byte"));
}
