/*
 * Tests how menu pictures are prepared, uploaded, looked up, downloaded and deleted, against a
 * fake server and a temporary picture folder. A chosen file becomes one scaled image, is written
 * as two files, and the one with _s in its name is what gets uploaded. Results are judged by the
 * requests the server recorded, the files in the folder and the lines of the main log. Several
 * tests stop the server or make it fail at the end, so the steps inside a test depend on their
 * order.
 */
#include "menu_settings/menu_item_pictures.h"

#include "catalogue/catalogue_tables.h"
#include "common/log.h"
#include "common/multipart.h"
#include "common/server_request.h"
#include "fake_server/endpoints_printing.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/request_waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace menu_item_pictures_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuItemPicturesTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Shell.g_StoreNo = u("12");
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        SetHttpTimeoutsOverride(kPatientRequestWaits);
    }
    void TearDown() override {
        // Background work must be over before the catalogue that it may still read is replaced.
        EndBackgroundWork();
        g_Catalogue = CatalogueGlobals{};
        FakeServerFolder::TearDown();
    }
    void put(const std::string& path, const std::string& bytes) {
        server.withStore([&](FakeStore& s) { PrintingFake(s).pictures[path] = {bytes}; });
    }
    QByteArray stored(const QString& name) const {
        QFile f(QDir(g_Shell.g_MenuImageFolder).filePath(name));
        // A missing file gives a marker text, so that it cannot be mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The texts of the main log's lines, without their stamps.
    QStringList mainLogLines() {
        QStringList out;
        for (const QString& line : readAll(QFileInfo(LogFilePath(QString())).fileName()).split(u("\n"))) {
            const qsizetype end = line.indexOf(u("]"));
            // Only lines that open with a stamp in brackets count; the continuation lines of a
            // longer entry are left out.
            if (line.startsWith(u("[")) && end > 0) out << line.mid(end + 1).trimmed();
        }
        return out;
    }
    QString pictureFile(int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(200, 0, 0));
        QPainter p(&image);
        // With the default mode, painting a transparent colour changes nothing; Source replaces
        // the red pixels and their alpha.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(0, 0, width / 4, height / 4, Qt::transparent);  // a transparent corner
        p.end();
        const QString file = path(u("chosen.png"));
        EXPECT_TRUE(image.save(file));
        return file;
    }
};

TEST_F(MenuItemPicturesTest, PreparedSizes) {
    // The width becomes 400, also for smaller pictures, and the height follows, rounded to the
    // nearest: 400 x 400 / 600 = 266.7 gives 267, and 267 x 400 / 401 = 266.3 gives 266. The
    // height has no upper limit here.
    const int cases[][4] = {{800, 600, 400, 300}, {600, 400, 400, 267}, {1024, 683, 400, 267},
                            {401, 267, 400, 266}, {200, 100, 400, 200}, {400, 1000, 400, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(PreparedPictureSize(c[0], c[1]), QSize(c[2], c[3])) << c[0] << "x" << c[1];
}

TEST_F(MenuItemPicturesTest, PreparedPictureIsJpegAndPngOnWhite) {
    const QImage picture = PreparePicture(pictureFile(800, 600));
    ASSERT_EQ(picture.size(), QSize(400, 300));
    // The first name gets JPEG data in spite of its .png ending, the second real PNG, as the
    // leading bytes checked below show.
    ASSERT_TRUE(WritePreparedPicture(picture, g_Shell.g_MenuImageFolder, u("57_s.png"), u("57.png")));
    EXPECT_TRUE(stored(u("57_s.png")).startsWith("\xFF\xD8"));
    EXPECT_TRUE(stored(u("57.png")).startsWith("\x89PNG"));
    for (const QString& name : {u("57_s.png"), u("57.png")}) {
        const QImage back(QDir(g_Shell.g_MenuImageFolder).filePath(name));
        EXPECT_EQ(back.size(), QSize(400, 300)) << name.toStdString();
        // The clear corner of 200 by 150 shrinks to 100 by 75, so point 10, 10 lies inside it and
        // 300, 200 in the red. JPEG shifts colours a little, hence limits and not exact values.
        const QColor corner = back.pixelColor(10, 10);  // transparent in the file: white
        EXPECT_GT(corner.red(), 245);
        EXPECT_GT(corner.green(), 245);
        EXPECT_GT(corner.blue(), 245);
        EXPECT_LT(back.pixelColor(300, 200).green(), 40);
    }
    // No file chosen and a file that is no picture both give a null image, which callers can test
    // for.
    EXPECT_TRUE(PreparePicture(QString()).isNull());
    QFile text(path(u("not_a_picture.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    EXPECT_TRUE(PreparePicture(text.fileName()).isNull());
}

TEST_F(MenuItemPicturesTest, UploadGoesOnceWithItsTrueLength) {
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    const QByteArray bytes("\xFF\xD8 jpeg data \x00\x01 end", 19);
    QFile file(QDir(g_Shell.g_MenuImageFolder).filePath(u("57_s.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const std::optional<ServerReply> reply = UploadMenuPicture(file.fileName(), u("57.png"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    ASSERT_EQ(server.requestCount("/menuimag/index.php"), 1);
    const FakeRequest sent = server.requests().back();
    ASSERT_EQ(sent.files.size(), 1u);
    // The bytes come from 57_s.png, but the server is told the name in the second argument.
    EXPECT_EQ(sent.files[0].filename, "57.png");
    EXPECT_EQ(sent.files[0].content, bytes.toStdString());
    // The length covers the whole multipart body with its boundaries, not just the picture's 19
    // bytes.
    EXPECT_EQ(sent.contentLength, std::to_string(MultipartImageBody(u("57.png"), bytes).size()));
    EXPECT_EQ(sent.contentType, "multipart/form-data; boundary=---------------------------265001916915724");
    EXPECT_EQ(sent.userAgent, "Mozilla/5.0 (Windows NT 5.1; rv:16.0) Gecko/20100101 Firefox/16.0");
    server.withStore([&](FakeStore& s) { EXPECT_EQ(PrintingFake(s).pictures["/menuimag/57.png"].bytes, bytes.toStdString()); });
    const QString trace = readAll(QFileInfo(LogFilePath(u("_WinHttp_3"))).fileName());
    EXPECT_TRUE(trace.contains(u("UploadImage() ... ") + server.baseUrl() + u("/menuimag/index.php?\r\n")));

    // A connection dropped after the request went out: no second attempt.
    server.dropConnections(1);
    const std::optional<ServerReply> dropped = UploadMenuPicture(file.fileName(), u("57.png"));
    // A reply with status 0 means that the request went out without an answer; an empty optional,
    // as for the unreadable file below, means that nothing was sent.
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->status, 0);
    // One more than before: a repeat could store the picture twice, so the dropped upload is not
    // tried again.
    EXPECT_EQ(server.requestCount("/menuimag/index.php"), 2);

    // A file that cannot be read: nothing is sent.
    EXPECT_FALSE(UploadMenuPicture(path(u("missing_s.png")), u("58.png")));
    EXPECT_EQ(server.requestCount("/menuimag/index.php"), 2);
    EXPECT_TRUE(mainLogLines().join(u("\n")).contains(u("e)frm메뉴설정->UploadImage")));
}

TEST_F(MenuItemPicturesTest, ExistenceCheckSendsTheNumberAlone) {
    put("/menuimag/57.png", "p");
    EXPECT_EQ(CheckMenuPicture(57), PictureOnServer::Yes);
    EXPECT_EQ(server.requests().back().rawBody, "&menunum=57");
    EXPECT_EQ(CheckMenuPicture(58), PictureOnServer::No);
    // The reply has more words around the answer and still counts as a yes.
    server.on("/menuexistCheck.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("이미지 있음 확인"); });
    EXPECT_EQ(CheckMenuPicture(59), PictureOnServer::Yes);
    // The picture exists, yet a failed status must give Unread and not No, so that an error is not
    // taken for a missing picture.
    server.setForcedStatus(500);
    EXPECT_EQ(CheckMenuPicture(57), PictureOnServer::Unread);
    server.stop();
    EXPECT_EQ(CheckMenuPicture(57), PictureOnServer::Unreachable);
}

TEST_F(MenuItemPicturesTest, DownloadAllWalksKnownCategoriesInOrder) {
    CategoryTable::Row category{};
    category[CategoryTable::Num] = u("1");
    category[CategoryTable::Name] = u("분식");
    g_Catalogue.g_CategoryTable.replaceRows({category});
    auto item = [](const char* num, const char* title, const char* cat) {
        MenuTable::Row r{};
        r[MenuTable::Num] = u(num);
        r[MenuTable::Title] = u(title);
        r[MenuTable::Category] = u(cat);
        return r;
    };
    // 음료 is not in the category table, so 201 is passed over, while 102 after it is still reached.
    // Only 101 has a picture on the server.
    g_Catalogue.g_MenuTable.replaceRows({item("101", "떡볶이", "분식"), item("201", "콜라", "음료"), item("102", "김밥", "분식")});
    put("/logoimag/logo12_1.png", "logo");
    put("/menuimag/101.png", "picture 101");
    const QString base = server.baseUrl();

    DownloadAllMenuPictures();
    EXPECT_EQ(mainLogLines(), (QStringList{u("서버에서 로고 다운로드 성공: ") + base + u("/logoimag/logo12_1.png"),
                                           u("분식→떡볶이"), u("서버에서 이미지 다운로드 성공: ") + base + u("/menuimag/101.png"),
                                           u("분식→김밥"), u("서버에 이미지 없음: 102")}));
    EXPECT_EQ(stored(u("logo.png")), QByteArray("logo"));
    EXPECT_EQ(stored(u("101.png")), QByteArray("picture 101"));
    // Item 201 is not merely left out of the log; the server is not even asked about it.
    for (const FakeRequest& r : server.requests()) EXPECT_NE(r.rawBody, "&menunum=201");

    // Without the server: no logo, and the walk stops at the first check.
    QFile::remove(LogFilePath(QString()));
    server.stop();
    DownloadAllMenuPictures();
    // Item 102 does not appear: with the server unreachable, going on would only wait for each
    // further item in turn.
    EXPECT_EQ(mainLogLines(), (QStringList{u("서버에 로고 없음: 12"), u("분식→떡볶이"),
                                           u("서버에 연결할 수 없어 이미지 불러오기를 멈춤: 101")}));
}

TEST_F(MenuItemPicturesTest, LocalPicturesAndServerDelete) {
    put("/menuimag/57.png", "p");
    EXPECT_EQ(DeleteServerMenuPicture(u("57")), WriteOutcome::Done);
    EXPECT_EQ(server.requests().back().rawBody, "ID=sample&PassWord=sample&nums=57");
    server.withStore([](FakeStore& s) { EXPECT_FALSE(PrintingFake(s).pictures.count("/menuimag/57.png")); });
    server.setForcedStatus(500);
    // After an error status it is open whether the picture was deleted, so the outcome is Unknown.
    EXPECT_EQ(DeleteServerMenuPicture(u("57")), WriteOutcome::Unknown);

    // There is no 57_s.png beside this file, and the delete must still remove the one that exists.
    QFile only(QDir(g_Shell.g_MenuImageFolder).filePath(u("57.png")));
    ASSERT_TRUE(only.open(QIODevice::WriteOnly));
    only.close();
    DeleteLocalMenuPictures(g_Shell.g_MenuImageFolder, u("57"));
    EXPECT_FALSE(only.exists());
}

}  // namespace menu_item_pictures_test
