/*
 * Checks the customer message code in two stages. The plain tests feed hand-built reply text to
 * the parsers and compare the rows, labels and line breaks that come out. The fixture tests send
 * requests to the fake server, parse its replies with the same functions, and read the sent
 * request back through last() to check the body. An answer is also saved and then loaded again, so
 * the break conversion is checked in both directions.
 */
#include "customer/customer_voice.h"

#include "customer_fixture.h"

namespace customer_voice_test {

// Only the last character of num goes into the date, so "10" gives 2026-12-00 and "x" gives
// 2026-12-0x. The date is filler text here and says nothing about the order of the rows. Extra
// fields go in through `extra`, just ahead of the closing tag.
QString voiceRecord(const QString& num, const QString& extra = QString()) {
    return QStringLiteral("<menurzz>num[") + num + QStringLiteral("]num type[기타]type title[t") + num +
           QStringLiteral("]title regdate[2026-12-0") + num.right(1) + QStringLiteral("]regdate") + extra +
           QStringLiteral("</menurzz>");
}

QStringList voiceNums(const VoiceList& list) {
    QStringList n;
    for (const VoiceRow& r : list.rows) n << r.num;
    return n;
}

TEST(VoiceList, TotalsRowOrderAndAnsweredState) {
    EXPECT_EQ(ParseVoiceList(QStringLiteral("<totalrow>0</totalrow>")).countText, QStringLiteral("총 : 0 개"));
    EXPECT_EQ(ParseVoiceList(QStringLiteral("<totalrow>1234</totalrow>")).countText, QStringLiteral("총 : 1,234 개"));
    EXPECT_FALSE(ParseVoiceList(QString()).countText.has_value());  // the label keeps its text

    EXPECT_EQ(voiceNums(ParseVoiceList(voiceRecord("3") + voiceRecord("5") + voiceRecord("4"))), (QStringList{"5", "4", "3"}));
    // Numbers sort by value, highest first: as text, "9" would come ahead of "100". The "x" is no
    // number and goes last.
    EXPECT_EQ(voiceNums(ParseVoiceList(voiceRecord("9") + voiceRecord("10") + voiceRecord("100") + voiceRecord("x"))),
              (QStringList{"100", "10", "9", "x"}));

    // The answer field marks an answered message, even empty; the word in a title does not.
    const VoiceList list = ParseVoiceList(voiceRecord("1", " comment[]comment") +
                                          QStringLiteral("<menurzz>num[2]num title[comment 감사]title</menurzz>"));
    // An assert, because the lines below index both rows and a shorter list must stop the test
    // here.
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].num, "2");
    EXPECT_EQ(list.rows[0].state, "미답변");
    EXPECT_EQ(list.rows[0].title, "comment 감사");
    EXPECT_EQ(list.rows[0].regdate, "");  // a missing field reads empty
    EXPECT_EQ(list.rows[1].state, "답변");

    // A number given twice is read in neither record: no row opens it.
    const VoiceList twice = ParseVoiceList(voiceRecord("7") + voiceRecord("8") + voiceRecord("7", " comment[]comment"));
    // Both records numbered 7 stay in the list as rows with an empty num, sorted behind 8. The
    // count of rows therefore still matches the count of records.
    EXPECT_EQ(voiceNums(twice), (QStringList{"8", "", ""}));
    EXPECT_EQ(twice.rows[1].title, kUnreadText);
    EXPECT_EQ(twice.rows[2].title, kUnreadText);
}

TEST(VoiceMessage, AnonymityAndLines) {
    const struct {
        const char* anony;
        const char* customer;
        const char* phone;
        const char* flag;
    } cases[] = {
        {"Y", " - ", " - ", "Y"},
        {"y", "김하나 (여)", "010-1234-5678", "N"},
        {"N", "김하나 (여)", "010-1234-5678", "N"},
        {"", "김하나 (여)", "010-1234-5678", "N"},
    };
    // Only a capital "Y" hides the name and the phone. The lower-case "y", "N" and an empty field
    // all show the customer and give the flag "N".
    for (const auto& c : cases) {
        const VoiceMessage m = ParseVoiceMessage(QStringLiteral("anony[%1]anony name[김하나]name sex[여]sex "
                                                                "phone[010-1234-5678]phone")
                                                     .arg(QString::fromUtf8(c.anony)));
        EXPECT_EQ(m.customer, QString::fromUtf8(c.customer)) << c.anony;
        EXPECT_EQ(m.phone, QString::fromUtf8(c.phone)) << c.anony;
        EXPECT_EQ(m.anonymous, QString::fromUtf8(c.flag)) << c.anony;
    }
    const VoiceMessage empty = ParseVoiceMessage(QString());
    EXPECT_EQ(empty.customer, " ()");
    EXPECT_EQ(empty.anonymous, "N");
    const VoiceMessage lines = ParseVoiceMessage(
        QStringLiteral("content[끝에 줄!줄바꿈!]content comment[첫째!줄바꿈!둘째]comment"));
    // A marker at the very end still becomes a break, so the text keeps its trailing CR LF and is
    // not trimmed.
    EXPECT_EQ(lines.content, "끝에 줄\r\n");
    EXPECT_EQ(lines.comment, "첫째\r\n둘째");
    // The box holds LF; what goes out has CR LF turned into the marker, a lone LF read back as a break.
    EXPECT_EQ(ToServerLines(FromBoxLines(ToBoxLines(lines.comment))), "첫째!줄바꿈!둘째");
    EXPECT_EQ(ToServerLines(QStringLiteral("a\nb")), "a\nb");
}

class VoiceServer : public CustomerFixture {};

TEST_F(VoiceServer, ListBodyFiltersAndTotal) {
    const ServerReply all = PostVoiceList(QStringLiteral("전체"), QStringLiteral("전체"));
    EXPECT_TRUE(all.ok());
    const FakeRequest req = last("/vbPHP/qnaloading.php");
    // Comparing the raw body pins the order of the fields and shows that the Korean filter words
    // go out unencoded.
    EXPECT_EQ(req.rawBody, "ID=sample&PassWord=sample&type1=전체&type2=전체&pagetext=");
    const VoiceList list = ParseVoiceList(all.text);
    EXPECT_EQ(list.countText, QStringLiteral("총 : 3 개"));
    EXPECT_EQ(voiceNums(list), (QStringList{"5", "4", "3"}));
    // "comment" in message 5's title does not make it answered.
    EXPECT_EQ(list.rows[0].state, "미답변");
    EXPECT_EQ(list.rows[2].state, "답변");

    // The two filters work together: an answer state alone leaves message 3, and the state with a
    // message type leaves message 4.
    EXPECT_EQ(voiceNums(ParseVoiceList(PostVoiceList(QStringLiteral("답변"), QStringLiteral("전체")).text)),
              (QStringList{"3"}));
    EXPECT_EQ(voiceNums(ParseVoiceList(PostVoiceList(QStringLiteral("미답변"), QStringLiteral("건의합니다")).text)),
              (QStringList{"4"}));
}

TEST_F(VoiceServer, AnswerArrivesAsTyped) {
    const QString typed = QStringLiteral("A&B 100% + 할인\r\n둘째 줄 a=b");
    EXPECT_TRUE(PostVoiceAnswer(QStringLiteral("4"), typed).succeeded());
    // The typed text holds "&", "%", "+" and "=", which would split or change a form body if they
    // went out as they are. The field read back by the server must hold them unchanged, with only
    // the CR LF turned into the marker.
    EXPECT_EQ(last("/Admin/qnaeditcomment.php").field("comment"), "A&B 100% + 할인!줄바꿈!둘째 줄 a=b");
    EXPECT_EQ(last("/Admin/qnaeditcomment.php").field("num"), "4");
    // Reopened, the answer shows on its two lines.
    const VoiceMessage m = ParseVoiceMessage(PostVoiceMessage(QStringLiteral("4")).text);
    EXPECT_EQ(m.comment, typed);
    EXPECT_EQ(last("/Admin/qnaloading2.php").rawBody, "ID=sample&PassWord=sample&num=4");
}

}  // namespace customer_voice_test
