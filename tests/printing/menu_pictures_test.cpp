#include "printing/menu_pictures.h"

#include "common/server_request.h"
#include "fake_server/endpoints_printing.h"
#include "state/program_state.h"
#include "support/fake_server_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace menu_pictures_test {

class MenuPictures : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Shell.g_MenuImageFolder = path(QStringLiteral("menu_img"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
    }
    void put(const std::string& path, const std::string& bytes, int holdAfterBytes = -1) {
        server.withStore([&](FakeStore& s) { PrintingFake(s).pictures[path] = {bytes, holdAfterBytes}; });
    }
    QByteArray stored(const QString& name) const {
        QFile f(g_Shell.g_MenuImageFolder + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

const std::string kPng("\x89PNG\r\n\x1a\n\0\x01picture", 18);

TEST_F(MenuPictures, APictureIsStoredUnderItsOwnNameAndTheLogoAsLogoPng) {
    put("/menuimag/123.png", kPng);
    put("/logoimag/logo1_1.png", "logo bytes");
    EXPECT_TRUE(LoadURLMenuImage(server.baseUrl() + QStringLiteral("/menuimag/123.png"), false));
    EXPECT_EQ(stored(QStringLiteral("123.png")), QByteArray::fromStdString(kPng));
    EXPECT_TRUE(LoadURLMenuImage(server.baseUrl() + QStringLiteral("/logoimag/logo1_1.png"), true));
    EXPECT_EQ(stored(QStringLiteral("logo.png")), QByteArray("logo bytes"));
    EXPECT_EQ(server.requests().back().method, "GET");
    // Only the two pictures, no half-written leftovers.
    EXPECT_EQ(QDir(g_Shell.g_MenuImageFolder).entryList(QDir::Files), (QStringList{"123.png", "logo.png"}));
}

TEST_F(MenuPictures, FileNamesFromTheAddressAreMadeSafe) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/menuimag/123.png", "123.png"}, {"http://h/menuimag/a.png?v=2", "a.pngv=2"},
        {"http://h/menuimag/", ""},               {"http://h/menuimag/..", ""},
        {"http://h/menuimag/.", ""},              {"http://h/menuimag/..\\..\\x.png", ".-.-x.png"},
        {"http://h/menuimag/?", ""},
    };
    for (const auto& [address, name] : cases)
        EXPECT_EQ(MenuImageFileName(QString::fromUtf8(address)), QString::fromUtf8(name)) << address;
    EXPECT_FALSE(LoadURLMenuImage(server.baseUrl() + QStringLiteral("/menuimag/.."), false));
    EXPECT_EQ(server.requestCount("/menuimag/.."), 0);  // refused before any download
}

TEST_F(MenuPictures, AMissingOrStalledPictureLeavesTheStoredOneAlone) {
    {
        QFile old(g_Shell.g_MenuImageFolder + QStringLiteral("/123.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    EXPECT_FALSE(LoadURLMenuImage(server.baseUrl() + QStringLiteral("/menuimag/123.png"), false));  // 404
    EXPECT_EQ(stored(QStringLiteral("123.png")), QByteArray("old picture"));

    put("/menuimag/123.png", std::string(5000, 'p'), 100);
    SetPictureDownloadLimitMs(300);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(LoadURLMenuImage(server.baseUrl() + QStringLiteral("/menuimag/123.png"), false));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(stored(QStringLiteral("123.png")), QByteArray("old picture"));
    EXPECT_EQ(QDir(g_Shell.g_MenuImageFolder).entryList(QDir::Files), QStringList{"123.png"});
    EXPECT_EQ(PictureDownloadLimitMs(), 300);
    SetPictureDownloadLimitMs(0);
    EXPECT_EQ(PictureDownloadLimitMs(), 10000);
}

TEST_F(MenuPictures, TheLogoExistsWhenTheReplySaysSoAnywhere) {
    EXPECT_FALSE(LogoExistCheck(1));
    put("/logoimag/logo1_1.png", "logo");
    EXPECT_TRUE(LogoExistCheck(1));
    EXPECT_FALSE(LogoExistCheck(2));
    EXPECT_EQ(CheckStoreLogo(2), LogoOnServer::No);
    // Any reply holding the word counts, wherever it stands.
    server.withStore([](FakeStore& s) { PrintingFake(s).logoReply = "logo:있음!"; });
    EXPECT_TRUE(LogoExistCheck(7));
    const std::vector<FakeRequest> sent = server.requests();
    EXPECT_EQ(sent.back().field("logonum"), "7");
    const QString log = readAll(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd")) + "_WinHttp_3.log");
    EXPECT_TRUE(log.contains(QStringLiteral("LogoExistCheck() ... ") + server.baseUrl() +
                             QStringLiteral("/logoexistCheck.php?ID=sample&PassWord=***&logonum=7")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("LogoExistCheck() ... ResponseStr:\r\nlogo:있음!")));
    // A text without either word is no answer: only "없음" says the logo is gone.
    server.withStore([](FakeStore& s) { PrintingFake(s).logoReply = kUnreadableReply; });
    EXPECT_EQ(CheckStoreLogo(7), LogoOnServer::Unanswered);
    server.setForcedStatus(500);
    EXPECT_FALSE(LogoExistCheck(1));
    EXPECT_EQ(CheckStoreLogo(1), LogoOnServer::Unanswered);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace menu_pictures_test
