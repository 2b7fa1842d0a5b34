/*
 * Checks how the seller code settings are read, saved and downloaded. Plain tests parse
 * hand-written replies and compare the exact save body, addresses and file names. The fixture
 * tests then load from the fake server, save, and load again, so that a value written by one side
 * is read by the other. The last test downloads the QR picture, decodes it from disk, and repeats
 * the download against an error page to check that the file on disk is left alone.
 */
#include "customer/seller_code.h"

#include "common/url_encode.h"
#include "customer_fixture.h"
#include "support/qr_decode.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace seller_code_test {

// YN stays "Y" while codeYN varies, so a tick can only follow codeYN: with "y" the level must come
// out unticked in spite of YN.
QString levelRecord(const QString& codeYN) {
    return QStringLiteral("<menurzzs>num[11]num levelnum[1]levelnum levelname[일반]levelname codeYN[") + codeYN +
           QStringLiteral("]codeYN YN[Y]YN</menurzzs>");
}

TEST(SellerSettings, FieldsReadExactly) {
    EXPECT_FALSE(ParseSellerSettings(QStringLiteral("로그인 실패")).has_value());
    // The store's own text holding the word is no success of the load.
    EXPECT_FALSE(ParseSellerSettings(QString::fromUtf8("실패 CodeInfoText[적립 성공!]CodeInfoText")).has_value());
    // The success word alone is a valid load. Missing fields read as off or empty, and it is the
    // caller who sees no levels.
    const auto none = ParseSellerSettings(QStringLiteral("성공"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->levels.isEmpty());
    EXPECT_FALSE(none->inUse);
    EXPECT_FALSE(none->allMembers);

    const auto upper = ParseSellerSettings(QStringLiteral("성공 QRC[A1]QRC QRCYN[Y]QRCYN QRCSet[all]QRCSet ") +
                                           levelRecord("Y") + QStringLiteral(" CodeInfoText[가!줄바꿈!나]CodeInfoText"));
    ASSERT_TRUE(upper.has_value());
    EXPECT_TRUE(upper->inUse);
    EXPECT_TRUE(upper->allMembers);
    EXPECT_EQ(upper->qrc, "A1");
    EXPECT_EQ(upper->codeInfo, "가\r\n나");
    ASSERT_EQ(upper->levels.size(), 1);
    EXPECT_EQ(upper->levels[0].num, "11");
    EXPECT_EQ(upper->levels[0].levelnum, "1");
    EXPECT_EQ(upper->levels[0].levelname, "일반");
    EXPECT_TRUE(upper->levels[0].ticked);

    // Values are compared with their case: "y" is not "Y" and "ALL" is not "all", so each of them
    // reads as off.
    const auto lower = ParseSellerSettings(QStringLiteral("성공 QRCYN[y]QRCYN QRCSet[ALL]QRCSet ") + levelRecord("y"));
    EXPECT_FALSE(lower->inUse);
    EXPECT_FALSE(lower->allMembers);
    EXPECT_FALSE(lower->levels[0].ticked);

    // A field is read by its whole name: "levelnum" ahead of "num" is not the level's num.
    const auto swapped = ParseSellerSettings(
        QStringLiteral("성공<menurzzs>levelnum[1]levelnum num[11]num</menurzzs>"));
    EXPECT_EQ(swapped->levels[0].num, "11");
    EXPECT_EQ(swapped->levels[0].levelnum, "1");

    // A failed request is no load, whatever its text.
    ServerReply refused;
    refused.status = 500;
    refused.text = QStringLiteral("성공");
    EXPECT_FALSE(ParseSellerSettings(refused).has_value());
}

TEST(SellerSettings, SaveBody) {
    SellerSave save;
    save.inUse = true;
    save.allMembers = true;
    // With all members chosen the rows are ignored, and sendText goes out empty although two
    // levels are given.
    save.rows = {{"11", "1"}, {"12", "0"}};
    save.codeInfo = QStringLiteral("a\r\nb");
    // The whole body is compared, so the order of the fields is fixed too. The break is turned
    // into the marker before the text is encoded.
    EXPECT_EQ(SellerSaveBody(save).text(),
              QStringLiteral("ID=&PassWord=&QRCYN=Y&QRCSet=all&sendText=&CodeInfoText=") +
                  UrlEncodeUtf8(QStringLiteral("a!줄바꿈!b")) + QStringLiteral("&GiftInfoText="));
    save.inUse = false;
    save.allMembers = false;
    // Rows are sent last to first and "1" becomes "Y": 11, 12, 13 go out as 13 Y, 12 N, 11 Y.
    save.rows = {{"11", "1"}, {"12", "0"}, {"13", "1"}};
    EXPECT_TRUE(SellerSaveBody(save).text().contains(
        QStringLiteral("QRCYN=N&QRCSet=select&sendText=<numt>13</numt><check>Y</check><numt>12</numt><check>N</check>"
                       "<numt>11</numt><check>Y</check>&")));
    save.rows.clear();
    EXPECT_TRUE(SellerSaveBody(save).text().contains(QStringLiteral("&sendText=&CodeInfoText=")));
    // A lone LF is not a line break of the box.
    save.codeInfo = QStringLiteral("a\nb");
    // The LF is sent as the byte 0A and not as the marker. The letters are encoded as well, "a" as
    // %61 and "b" as %62.
    EXPECT_TRUE(SellerSaveBody(save).text().contains(QStringLiteral("CodeInfoText=%61%0A%62&")));
}

TEST(SellerSettings, AddressesAndSaveNames) {
    EXPECT_EQ(SellerOrderLink(QStringLiteral("https://h"), QStringLiteral("S1")), "https://h/S1");
    EXPECT_EQ(SellerQrAddress(QStringLiteral("https://h"), QStringLiteral("S1")), "https://h/result/resultS1.png");
    // The ending is added only when it is missing, and an existing one is recognised in either
    // case and left as typed.
    EXPECT_EQ(QrSavePath(QStringLiteral("/tmp/qr")), "/tmp/qr.png");
    EXPECT_EQ(QrSavePath(QStringLiteral("/tmp/qr.png")), "/tmp/qr.png");
    EXPECT_EQ(QrSavePath(QStringLiteral("/tmp/qr.PNG")), "/tmp/qr.PNG");
}

class SellerServer : public CustomerFixture {};

TEST_F(SellerServer, LoadAndSaveRoundTrip) {
    const auto loaded = ParseSellerSettings(PostSellerSettingsLoad());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->qrc, "S1234");
    EXPECT_EQ(loaded->codeInfo, "셀러코드 안내\r\n둘째 줄");
    ASSERT_EQ(loaded->levels.size(), 3);
    EXPECT_EQ(loaded->levels[2].num, "13");

    SellerSave save;
    save.inUse = true;
    // The rows keep the order of the loaded levels, and their first value is the level's num, not
    // its levelnum. Level 11 loses its tick here and 12 gains one, so the second load differs from
    // the first in both directions.
    save.rows = {{"11", "0"}, {"12", "1"}, {"13", "1"}};
    save.codeInfo = QStringLiteral("새 안내 & 100%\r\n다음");
    save.giftInfo = QStringLiteral("혜택");
    EXPECT_TRUE(PostSellerSettingsSave(save).succeeded());
    const FakeRequest req = last("/program/BusinessSettingEdit.php");
    EXPECT_EQ(req.field("sendText"),
              "<numt>13</numt><check>Y</check><numt>12</numt><check>Y</check><numt>11</numt><check>N</check>");
    EXPECT_EQ(req.field("CodeInfoText"), "새 안내 & 100%!줄바꿈!다음");
    const auto again = ParseSellerSettings(PostSellerSettingsLoad());
    // Comparing with what was put into the save shows that "&", "%" and the break survive the way
    // out and back.
    EXPECT_EQ(again->codeInfo, save.codeInfo);
    EXPECT_FALSE(again->levels[0].ticked);
    EXPECT_TRUE(again->levels[1].ticked);
}

TEST_F(SellerServer, QrPictureDecodesToTheOrderLink) {
    const QString address = SellerQrAddress(g_Shell.g_ServerURL, QStringLiteral("S1234"));
    const auto qr = DownloadQrPicture(address, m_dir.path(), QStringLiteral("frm셀러코드"));
    ASSERT_TRUE(qr.has_value());
    EXPECT_EQ(qr->path, path(QStringLiteral("resultS1234.png")));
    // Decodes the file at the returned path, not the picture in memory, so the written bytes are
    // what is checked.
    EXPECT_EQ(DecodeQrCodes(QImage(qr->path)), (QStringList{g_Shell.g_ServerURL + QStringLiteral("/S1234")}));
    EXPECT_EQ(qr->image.width(), qr->image.height());

    // An error page writes nothing and leaves the earlier file.
    const QByteArray before = [&] {
        QFile f(qr->path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    store([](CustomerFakeState& c, SellerCodeFake&) { c.qrErrorPage = true; });
    EXPECT_FALSE(DownloadQrPicture(address, m_dir.path(), QStringLiteral("frm셀러코드")).has_value());
    QFile f(qr->path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains("Eno:=999"));
}

}  // namespace seller_code_test
