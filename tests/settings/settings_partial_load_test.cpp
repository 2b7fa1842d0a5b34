// Every page that saves back what it loaded refuses the save after a load that failed, came
// back in part or was cut inside a field it sends back: nothing is sent and staff are told.
#include "common/server_request.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/fake_server.h"
#include "settings/settings_page_fixture.h"
#include "settings/ui/settings_page.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"

#include <QApplication>
#include <QDir>

#include <functional>
#include <string>

namespace settings_partial_load_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kSaveFailed = "저장실패, 잠시후 다시 이용해주세요.";

// Extends the fixture for all settings pages with a recording main window surface and with skin
// and menu image folders inside the test's own folder.
class SettingsPartialLoad : public SettingsPagesTest {
protected:
    void SetUp() override {
        SettingsPagesTest::SetUp();
        g_Shell.g_SkinFolder = path(u("skin"));
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        QDir().mkpath(g_Shell.g_SkinFolder);
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        // Background work and pages have to end while the surface is still registered, since
        // either may use it. The surface is a member of this fixture, so its pointer is withdrawn
        // before the object goes away. The base class repeats the first two steps, which by then
        // find nothing left to do.
        EndBackgroundWork();
        unloadPages();
        SetMainWindowSurface(nullptr);
        SettingsPagesTest::TearDown();
    }
    SettingsPage* open(const char* name) { return openNamed(name); }
    RecordingSurface surface;
};

TEST_F(SettingsPartialLoad, ASaveAfterAFailedOrPartialLoadSendsNothing) {
    struct Case {
        const char* name;
        const char* page;
        std::string load;
        std::string partial;  // a reply holding some of the fields the save sends
        std::string cutField;  // the field the cut reply ends in ("": its last field)
        // The number passed to CMD_Click to start the save under test.
        int command;
        // The path that must receive no request at all.
        std::string save;
        const char* message;  // nullptr: the save command stays disabled, no box
        // Runs on the new store before the page opens, for cases whose default data would not show
        // the loss.
        std::function<void(FakeStore&)> prepare = nullptr;
    };
    // The parcel fee table, the reply's last field, with the row that a cut would lose.
    const auto parcelFees = [](FakeStore& s) {
        FakeDeliverySettings::of(s).options["DeliveryTip2"] =
            "<plusdong>서초동</plusdong><plusprice>4000</plusprice><plusdong>방배동</plusdong><plusprice>5000</plusprice>";
    };
    // Three cases share /Admin/functioncheck.php because that one reply feeds three separate
    // saves. Each therefore names the field its own save depends on, and its partial reply lacks
    // something that save needs: the link button case has mapLink but no maplinkb, and the map
    // link case the reverse. The message switches case has no text because its command stays
    // disabled.
    const Case cases[] = {
        {"delivery options", "frm설정_배달", "/program/deliveryloading.php", "DeliveryInfoT[안내]DeliveryInfoT", "", 6,
         "/program/deliverysave.php", kSaveFailed, parcelFees},
        {"delivery hours", "frm설정_배달", "/program/deliverytimeloading.php",
         "DeliveryTimeSettingType[0]DeliveryTimeSettingType", "", 19, "/program/deliverytimesave.php", kSaveFailed},
        {"reservation", "frm설정_예약", "/program/zzimloading.php", "ZZimText[안내]ZZimText", "", 6, "/program/zzimsave.php",
         kSaveFailed},
        {"takeout", "frm설정_포장", "/program/toloading.php", "TakeOutText[안내]TakeOutText", "", 6, "/program/tosave.php",
         kSaveFailed},
        {"waiting", "frm설정_웨이팅", "/program/waitloading.php", "waitText[안내]waitText", "", 6, "/program/waitsave.php",
         kSaveFailed},
        {"store link button", "frm설정_기본", "/Admin/functioncheck.php", "zzimYN[Y]zzimYN mapLink[http://map]mapLink", "buttonlinkedYN", 14,
         "/Admin/functioneditmaplinkb.php", "저장 실패, 잠시 후 다시 이용해주세요!"},
        {"store map link", "frm설정_기본", "/Admin/functioncheck.php",
         "zzimYN[Y]zzimYN maplinkb[ buttonnamed[a]buttonnamed buttonlinked[b]buttonlinked buttonlinkedYN[Y]buttonlinkedYN]maplinkb",
         "mapLink", 15, "/Admin/functioneditmaplink.php", kSaveFailed},
        {"opening hours", "frm설정_기본", "/Admin/functioncheck.php", "zzimYN[Y]zzimYN opentime[9]opentime", "closetimeM", 9,
         "/Admin/opentimeedit.php", kSaveFailed},
        {"app buttons", "frm설정_기본", "/Admin/buttonloading.php", "funtion[포장]funtion name[포장]name", "", 6,
         "/Admin/buttonedit.php", kSaveFailed},
        {"message switches", "frm설정_문자카톡", "/program/checkkakaosms.php",
         "성공 smskakaoSetting[예약접수[Y]예약접수]smskakaoSetting", "", 6, "/program/smskakaosettingedit.php", nullptr},
        {"kakao template", "frm설정_문자카톡", "/program/shopkakaotemplateLoad.php", "toptext[머리말]toptext", "", 7,
         "/program/shopkakaotemplateEdit.php", kSaveFailed},
    };
    for (const Case& c : cases) {
        // Each case runs three times: the load answers with an error, with a well-formed reply
        // that lacks fields, or with one that breaks off inside a field.
        for (const char* load : {"failed", "partial", "cut"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + load);
            // A server of its own each time: the store and the handlers as they start.
            FakeServer fresh;
            ASSERT_TRUE(fresh.start());
            // Pages find the server through this address, so it has to point to the new one before
            // the page opens.
            g_Shell.g_ServerURL = fresh.baseUrl();
            if (c.prepare) fresh.withStore(c.prepare);
            // The fault is set up before the page opens, because opening sends the load.
            if (load == std::string("partial"))
                fresh.on(c.load, [reply = c.partial](const FakeRequest&, FakeStore&) { return FakeResponse::text(reply); });
            else if (load == std::string("cut"))
                fresh.cutReplies(c.load, -1, c.cutField);
            else
                fresh.loseReplies(c.load, -1, 500);
            ScopedMessageBox boxes;
            SettingsPage* page = open(c.page);
            ASSERT_NE(page, nullptr);
            fresh.loseReplies(c.load, 0);
            // Drops the texts shown while the page was opening, so a message from the failed load
            // cannot pass for the answer to the save.
            boxes.box.reset();
            page->CMD_Click(c.command);
            EXPECT_EQ(fresh.requestCount(c.save), 0);
            const std::string shown = boxes.box.texts().join(u(" | ")).toStdString();
            if (c.message) {
                // Looks for the message among all texts, since a save may also ask a question
                // first.
                EXPECT_TRUE(boxes.box.texts().contains(u(c.message))) << shown;
            } else {
                EXPECT_TRUE(boxes.box.texts().isEmpty()) << shown;
            }
            // The server is destroyed at the end of this round, so the page must be gone before
            // that. Unloading also makes the next round open a new page, not one still holding
            // values from this load.
            unloadPages();
            EXPECT_TRUE(fresh.violations().empty());
        }
    }
}

// The counterpart to the test above: the same kind of commands do post after a good load, so the
// zero counts there come from the refusal and not from clicks that do nothing.
TEST_F(SettingsPartialLoad, AWholeLoadStillSaves) {
    g_Shell.g_ServerURL = server.baseUrl();
    ScopedMessageBox boxes;
    SettingsPage* page = open("frm설정_배달");
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/deliverysave.php"), 1);
    page = open("frm설정_기본");
    // Both saves run on one page after a single opening, and each must post exactly once to its
    // own path.
    page->CMD_Click(15);
    page->CMD_Click(9);
    EXPECT_EQ(server.requestCount("/Admin/functioneditmaplink.php"), 1);
    EXPECT_EQ(server.requestCount("/Admin/opentimeedit.php"), 1);
}

}  // namespace settings_partial_load_test
