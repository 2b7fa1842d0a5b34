/*
 * Checks the functions behind several settings lists by handing them literal reply texts, box
 * texts or pictures and comparing what comes back. Most cases take one path: a reader cuts a
 * server reply into records, and a second function turns a record or choice into display text or a
 * request body. Bodies are compared as whole texts, so field order, blanks and percent-encoding
 * are part of what must stay the same. The tests share no data; the logo test writes its pictures
 * to a temporary folder of its own.
 */
#include "settings/app_buttons.h"
#include "settings/manager_app.h"
#include "settings/seller_code_switch.h"
#include "settings/store_days_off.h"
#include "settings/store_logo.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace store_page_lists_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Four holiday blocks, some with fields left out, show that a missing field reads empty and that
// the type decides between a weekly or monthly day off and a dated closure.
TEST(StoreDaysOff, RecordsReadTheirOwnFieldsOnly) {
    const QString reply = u("성공 <holiday>num[7]num type[holiday]type reason[휴무일]reason check1[0]check1 check2[토]check2</holiday>"
                            "<holiday>type[holiday]type reason[휴무일]reason check1[x]check1 check2[월]check2</holiday>"
                            "<holiday>num[9]num type[Holiday]type reason[휴가]reason start[24:00]start end[24:00]end "
                            "day[20261224]day</holiday>"
                            "<holiday>num[10]num type[]type reason[기타]reason start[24:00]start end[12:00]end</holiday>");
    const QList<DayOffRecord> r = ReadDaysOff(reply);
    ASSERT_EQ(r.size(), 4);
    EXPECT_TRUE(r[0].regular());
    // The second argument is the text for a monthly day off. It is passed over here because check1
    // is "0", which gives "매주"; the short day "토" is written out as "토요일".
    EXPECT_EQ(RegularDayOffText(r[0], u("매월 둘째")), u("매주 토요일"));
    // A record without num reads it empty, not the previous record's.
    EXPECT_TRUE(r[1].num.isEmpty());
    EXPECT_EQ(RegularDayOffText(r[1], u("매월 둘째")), u("매주 월요일"));  // no number: "매주"
    // A copy of the first record with check1 alone changed, so the switch from "매주" to the passed
    // text can come from nothing else.
    DayOffRecord far = r[0];
    far.check1 = u("6");
    EXPECT_EQ(RegularDayOffText(far, u("매월 둘째")), u("매월 둘째 토요일"));
    EXPECT_FALSE(r[2].regular());  // the type's case counts
    // Start and end both "24:00" stand for a whole day. The day and the hours are parted by CRLF,
    // which stays even when the day is empty, as in the last record.
    EXPECT_EQ(ClosureText(r[2]), u("20261224\r\n하루종일"));
    EXPECT_FALSE(r[3].regular());
    EXPECT_EQ(ClosureText(r[3]), u("\r\n24:00 ~ 12:00"));  // one "24:00" is a range; a missing day is empty
    EXPECT_TRUE(ReadDaysOff(u("성공")).isEmpty());
}

TEST(StoreDaysOff, ClosureTimesAndBodies) {
    struct Case {
        bool allDay;
        // Hours are the numbers themselves, but sm and em are positions in a list of ten-minute
        // steps: 5 becomes "50" and 3 becomes "30".
        int sh, sm, eh, em;
        const char* times;  // sent, or "" when refused
    } cases[] = {
        {false, 15, 0, 13, 0, ""},                  // 오후 3시 to 오후 1시
        {false, 10, 5, 10, 0, "10,50,10,00"},       // only the hours are compared
        {false, 24, 0, 24, 3, "24,00,24,30"},
        {false, 24, 0, 23, 5, ""},
        {true, 15, 3, 13, 2, "24,00,24,00"},        // all day, whatever the lists show
        {false, 0, 0, 9, 1, "0,00,9,10"},
    };
    for (const Case& c : cases) {
        const ClosureTimes t = ClosureTimesOf(c.allDay, c.sh, c.sm, c.eh, c.em);
        // The order check works on the finished texts of ClosureTimesOf, after the all-day choice
        // has replaced the hours. That is why 15 to 13 is refused as a range but goes out as
        // 24,00,24,00 when all day is set.
        const QString sent = ClosureHoursInOrder(t) ? QStringList{t.startHour, t.startMinute, t.endHour, t.endMinute}.join(u(","))
                                                    : QString();
        EXPECT_EQ(sent, u(c.times)) << c.sh << " " << c.eh;
    }
    // The day shrinks to its first character, "토요일" to "토", the form that RegularDayOffText writes
    // out again. ID and PassWord are empty here and still take their places in the body.
    EXPECT_EQ(RegularDayOffBody(0, u("토요일")).text(), u("ID=&PassWord=&type=holiday&check1=0&check2=토&reason=휴무일"));
    // Date and hour are padded differently: 9 March 2026 becomes 20260309, while hour 9 stays "9".
    // Minute position 3 goes out as 30.
    EXPECT_EQ(ClosureBody(2, u("수요일"), u("업소사정"), QDate(2026, 3, 9), ClosureTimesOf(false, 9, 0, 18, 3)).text(),
              u("ID=&PassWord=&type=add&check1=2&check2=수&reason=업소사정&day=20260309&starthour=9&startminute=00"
                "&endhour=18&endminute=30"));
}

TEST(AppButtons, ReadOrderAndList) {
    const QString reply = u("funtion[포장]funtion name[포장 & 픽업]name color1[#F00]color1 color2[]color2 "
                            "funtion[모름]funtion name[x]name color1[1]color1 color2[2]color2 "
                            "funtion[예약]funtion name[예약]name color1[rgb(1, 2, 3)]color1 color2[ b ]color2");
    // Two numbers come with a button: row is its function's fixed place in the table, order its
    // position in the reply. Colours are kept as sent, with commas, brackets and blanks.
    const QList<AppButtonRead> read = ReadAppButtons(reply);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].row, 1);
    EXPECT_EQ(read[0].order, 0);
    EXPECT_EQ(read[0].name, u("포장 & 픽업"));
    EXPECT_EQ(read[1].row, 2);
    EXPECT_EQ(read[1].order, 2);  // the unknown function still took position 2
    EXPECT_EQ(read[1].color2, u(" b "));

    const auto boxes = [](std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l) out << QString::fromUtf8(s);
        return out;
    };
    // The nine boxes must supply 0 to 8 once each, in whatever sequence; a blank before a digit,
    // as in " 3", does no harm.
    EXPECT_TRUE(AppButtonOrder(boxes({"0", "1", "2", "3", "4", "5", "6", "7", "8"})));
    EXPECT_TRUE(AppButtonOrder(boxes({"8", " 3", "2", "1", "0", "7", "6", "5", "4"})));
    EXPECT_FALSE(AppButtonOrder(boxes({"1", "2", "3", "4", "5", "6", "7", "8", "10"})));  // "10" supplies no "0"
    EXPECT_FALSE(AppButtonOrder(boxes({"0", "1", "2", "3", "4", "5", "6", "7", "7"})));
    EXPECT_FALSE(AppButtonOrder(boxes({"0", "1", "2", "3", "4", "5", "6", "7", "x"})));  // "x" counts as a second 0

    AppButtonTable table{};
    for (int r = 0; r < kAppButtonRows; ++r)
        table[size_t(r)] = {AppFunctionTexts()[r], u("n%1").arg(r), u("c%1").arg(r), QString(), QString()};
    // Numeric order: row 0 holds 8, row 8 holds 0, the others their row.
    const QString list = AppButtonList(table, {8, 1, 2, 3, 4, 5, 6, 7, 0});
    // Rows are written by their order, not by table position: row 8 has order 0 and comes first,
    // row 1 follows. A wrapper has a blank on both sides, so two blanks stand between neighbours.
    EXPECT_TRUE(list.startsWith(u(" buttonlist[funtion[영업코드 만들기]funtion name[n8]name color1[c8]color1 color2[]color2 "
                                  "]buttonlist  buttonlist[funtion[포장]funtion name[n1]name ")));
    EXPECT_TRUE(list.endsWith(u(" buttonlist[funtion[포인트 만들기]funtion name[n0]name color1[c0]color1 color2[]color2 "
                                "]buttonlist ")));
    EXPECT_EQ(list.count(u("buttonlist[")), 9);

    // The nine rows load from records and from values wrapped as the save writes them.
    QString records;
    // The marker %2 stands twice in the pattern, and a single arg(r) fills both places.
    for (int r = 0; r < kAppButtonRows; ++r)
        records += u("<menurzzs>funtion[%1]funtion name[n%2]name color1[c%2]color1 color2[]color2</menurzzs>")
                       .arg(AppFunctionTexts()[r])
                       .arg(r);
    for (const QString& form : {records, u("성공 ") + AppButtonList(table, {0, 1, 2, 3, 4, 5, 6, 7, 8})}) {
        const QList<AppButtonRead> nine = ReadAppButtons(form);
        // Stops the test on a wrong count, since the loop below indexes nine entries.
        ASSERT_EQ(nine.size(), kAppButtonRows) << form.toStdString();
        EXPECT_TRUE(AppButtonsWhole(nine));
        for (int r = 0; r < kAppButtonRows; ++r) {
            EXPECT_EQ(nine[r].row, r);
            EXPECT_EQ(nine[r].name, u("n%1").arg(r));
            EXPECT_EQ(nine[r].color1, u("c%1").arg(r));
        }
    }

    // A blank name falls back to the button's standard caption; other names are trimmed. Number 2
    // is "웨이팅" here but "예약" as a row of ReadAppButtons, so the two numberings must not be mixed.
    EXPECT_EQ(TopButtonCaption(2, u("  ")), u("웨이팅"));
    EXPECT_EQ(TopButtonCaption(0, u(" 예약석 ")), u("예약석"));
}

TEST(SellerCodeSwitch, KeepsWhatTheServerSentAndPutsTheSwitchLast) {
    const QString reply = u("로그인 성공 QRC[S1]QRC CodeInfoText[안내!줄바꿈!둘째]CodeInfoText GiftInfoText[혜택 50%]GiftInfoText "
                            "QRCYN[y]QRCYN QRCSet[select]QRCSet "
                            "<menurzzs>num[11]num levelnum[1]levelnum codeYN[N]codeYN YN[Y]YN</menurzzs>"
                            "<menurzzs>num[12]num levelnum[2]levelnum YN[Y]YN</menurzzs>");
    const SellerCodeSwitchRead r = ReadSellerCodeSwitch(reply);
    ASSERT_TRUE(r.loaded);
    EXPECT_FALSE(r.inUse);  // "y" is not "Y"
    // The switch comes from the second argument, not from the reply. A row's check is its codeYN,
    // not its YN: row 11 sends N, and row 12, which has no codeYN, sends Y. Both info texts are
    // encoded down to plain digits, so "50%" becomes %35%30%25.
    EXPECT_EQ(SellerCodeSwitchBody(r.kept, true).text(),
              u("ID=&PassWord=&QRCSet=select&sendText=<numt>11</numt><check>N</check><numt>12</numt><check>Y</check>"
                "&CodeInfoText=%EC%95%88%EB%82%B4%21%EC%A4%84%EB%B0%94%EA%BF%88%21%EB%91%98%EC%A7%B8"
                "&GiftInfoText=%ED%98%9C%ED%83%9D%20%35%30%25&QRCYN=Y"));

    // QRCYN alone is enough to count as loaded. QRCSet is then left out of the body, while the
    // other absent fields go out empty.
    const SellerCodeSwitchRead bare = ReadSellerCodeSwitch(u("QRCYN[Y]QRCYN"));
    ASSERT_TRUE(bare.loaded);
    EXPECT_TRUE(bare.inUse);
    EXPECT_EQ(SellerCodeSwitchBody(bare.kept, false).text(), u("ID=&PassWord=&sendText=&CodeInfoText=&GiftInfoText=&QRCYN=N"));
    // Without QRCYN the current state is unknown, so the reply does not count as loaded even
    // though it reports success.
    EXPECT_FALSE(ReadSellerCodeSwitch(u("로그인 성공 QRCSet[all]QRCSet")).loaded);
    EXPECT_FALSE(ReadSellerCodeSwitch(QString()).loaded);
}

TEST(ManagerApp, DevicesByOccurrenceAndTheApprovalBody) {
    const QString reply = u("num[31]num memo[사장님!줄!폰]memo ph[010]ph YN[Y]YN num[32]num ph[011]ph YN[y]YN");
    // The reply holds two num but one memo. The memo goes to the first device, and the second
    // reads an empty one.
    const QList<ManagerDevice> d = ReadManagerDevices(reply);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].memo, u("사장님!줄!폰"));
    EXPECT_EQ(ManagerStateText(d[0]), u("승인"));
    EXPECT_EQ(d[1].memo, QString());
    EXPECT_EQ(ManagerStateText(d[1]), u("거부"));
    EXPECT_TRUE(ReadManagerDevices(u("성공")).isEmpty());
    // A line break travels as "!줄!", here %21%EC%A4%84%21, and even the letter B is encoded as
    // %42.
    EXPECT_EQ(ApprovalBody(u("가\r\nB"), false, u("31")).text(),
              u("ID=&PassWord=&memot=%EA%B0%80%21%EC%A4%84%21%42&YNt=N&numt=31"));
    // CRLF and a lone LF must give the same value, so the kind of line break in the memo does not
    // matter.
    EXPECT_EQ(ApprovalMemoValue(u("a\nb")), ApprovalMemoValue(u("a\r\nb")));
    EXPECT_EQ(ApprovalBody(QString(), true, u("32")).text(), u("ID=&PassWord=&memot=&YNt=Y&numt=32"));
}

TEST(StoreLogo, AnyPictureBecomesA192SquarePngOnWhite) {
    QTemporaryDir dir;
    // Three times as wide as high, with a transparent left half and a blue right half, so
    // stretching and the white ground can both be seen in the result.
    QImage wide(300, 100, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    QPainter p(&wide);
    p.fillRect(150, 0, 150, 100, QColor(0, 0, 200));
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString png = dir.filePath(u("wide.png"));
    ASSERT_TRUE(wide.save(png));
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(QColor(200, 0, 0));
    const QString jpeg = dir.filePath(u("photo.jpg"));
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));

    for (const QString& file : {png, jpeg}) {
        const QImage logo = DrawLogo(file);
        ASSERT_EQ(logo.size(), QSize(192, 192)) << file.toStdString();
        const QByteArray bytes = LogoPngBytes(logo);
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
        const QImage back = QImage::fromData(bytes, "PNG");
        EXPECT_EQ(back.size(), QSize(192, 192));
    }
    const QImage logo = DrawLogo(png);
    EXPECT_EQ(logo.pixelColor(10, 180), QColor(Qt::white));  // transparent: white, stretched over the height
    // Proves the stretch: with its proportions kept and centred, the picture would be 64 pixels
    // high and this point, near the top, would be white.
    EXPECT_EQ(logo.pixelColor(180, 10), QColor(0, 0, 200));
    // JPEG does not keep colours exactly, so the painted red of 200 is tested with a margin.
    EXPECT_GT(DrawLogo(jpeg).pixelColor(96, 96).red(), 180);

    QFile text(dir.filePath(u("note.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    // Closing writes out the buffered text before DrawLogo opens the file.
    text.close();
    // The content decides, not the name: text in a file ending in .png gives a null image, as does
    // an empty path.
    EXPECT_TRUE(DrawLogo(text.fileName()).isNull());
    EXPECT_TRUE(DrawLogo(QString()).isNull());
    EXPECT_TRUE(IsLogoStoreNumber(u("12")));
    // The number becomes part of the file name, 12 giving logo12_1.png, so path characters are
    // refused.
    EXPECT_FALSE(IsLogoStoreNumber(u("../1")));
    EXPECT_EQ(LogoServerName(u("12")), u("logo12_1.png"));
}

}  // namespace store_page_lists_test
