// Every number box of the settings pages, tried with the same texts: what the save sends (or
// the page makes of it) and what the box shows.
#include "common/server_request.h"
#include "common/ui/window_table.h"
#include "common/ui/number_box.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "settings/settings_page_fixture.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "settings/ui/frm_settings_reservation.h"
#include "settings/ui/settings_page.h"
#include "support/recording_message_box.h"
#include "support/typed_numbers.h"

#include <QApplication>
#include <QRegularExpression>

#include <string>

namespace settings_typed_number_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class SettingsTypedNumbers : public SettingsPagesTest {
protected:
    // The page opened afresh, as its opener opens it, with the server's log cleared.
    template <class Page>
    Page* open(const char* name) {
        unloadPages();
        Page* page = openNamed<Page>(name);
        server.clearRequests();
        return page;
    }
    // A part of what one request carried in field: the first capture of pattern.
    std::function<std::optional<QString>()> sentPart(const std::string& path, const std::string& field,
                                                     const QString& pattern) {
        return [read = SentField(server, path, field), pattern]() -> std::optional<QString> {
            const std::optional<QString> v = read();
            if (!v) return v;
            return QRegularExpression(pattern).match(*v).captured(1);
        };
    }
    ScopedMessageBox boxes;
};

TEST_F(SettingsTypedNumbers, DeliveryPage) {
    frm설정_배달* page = nullptr;
    const auto opened = [&](auto box) {
        return [this, &page, box] {
            page = open<frm설정_배달>("frm설정_배달");
            return box(page);
        };
    };
    TryNumberBox({"최소 주문금액", opened([](frm설정_배달* p) { return p->txt최소주문금액; }), [&] { page->CMD_Click(6); },
                  SentField(server, "/program/deliverysave.php", "DeliveryMinP")},
                 boxes.box);
    // The two amounts of the order-amount tariff of each set, "원 이상시 무료" and "이하시 … 원",
    // on one opening: a refused text sends nothing and changes nothing else.
    page = open<frm설정_배달>("frm설정_배달");
    for (int i = 0; i < 2; ++i) {
        const std::string set = i == 0 ? "" : "_2";
        const std::pair<QLineEdit*, std::string> tariff[] = {{page->txt가격별_배달료무료금액[i], "DeliveryMinPrice" + set},
                                                             {page->txt가격별_배달료[i], "DeliveryMinPrice2" + set}};
        for (const auto& [box, field] : tariff)
            TryNumberBox({field,
                          [this, box = box] {
                              server.clearRequests();
                              return box;
                          },
                          [&] { page->CMD_Click(6); }, SentField(server, "/program/deliverysave.php", field)},
                         boxes.box);
    }
    // A refused amount of the parcel set shows that set, where staff see what came back.
    page->CMD_Click(12);
    TypeOver(page->txt가격별_배달료[1], u("3OOO"));
    page->CMD_Click(6);
    EXPECT_TRUE(page->fr요금[1]->isVisibleTo(page));
    EXPECT_FALSE(page->fr요금[0]->isVisibleTo(page));
    // The day count goes out inside the designated-day text.
    TryNumberBox({"지정일", opened([](frm설정_배달* p) { return p->txt지정일[0]; }), [&] { page->CMD_Click(19); },
                  sentPart("/program/deliverytimesave.php", "DeliveryTimeSetting2", u("SettingTime\\[(.*)\\]SettingTime"))},
                 boxes.box);
    // The fee of a new row is not sent at once: the row the grid gets shows it; a box left
    // empty adds the fee 0.
    const auto fee = [](const TypedNumberTry& t) {
        if (std::string(t.typed).empty()) return TypedNumberExpect{u("0"), QString()};
        return WholeNumberExpect(t);
    };
    int rowsBefore = 0;
    TryNumberBox({"배달료",
                  opened([&rowsBefore](frm설정_배달* p) {
                      p->txt동[0]->setText(u("방배동"));
                      rowsBefore = p->SPR[0]->maxRows();
                      return p->txt배달료[0];
                  }),
                  [&] { page->CMD_Click(7); },
                  [&]() -> std::optional<QString> {
                      if (page->SPR[0]->maxRows() == rowsBefore) return std::nullopt;
                      return page->SPR[0]->text(3, page->SPR[0]->maxRows());
                  }, fee},
                 boxes.box);
}

TEST_F(SettingsTypedNumbers, ServicePagesMinutesAndCounts) {
    // The reservation page books from days after today, so that box is the one its save sends.
    server.withStore([](FakeStore& s) {
        FakeReservationSettings::of(s).values["zzimtimeselect"] = "1";
        FakeReservationSettings::of(s).values["zzimtime"] = "3";
    });
    const struct {
        const char* page;
        const char* box;
        const char* path;
        const char* field;
    } numbers[] = {
        {"frm설정_웨이팅", "txt팀당", "/program/waitsave.php", "WaitMinute"},
        {"frm설정_웨이팅", "txt주문변경", "/program/waitsave.php", "WaitEdit"},
        {"frm설정_웨이팅", "txt자동알림", "/program/waitsave.php", "waitalramNum"},
        {"frm설정_웨이팅", "txt합석표시", "/program/waitsave.php", "WaitTableCount"},
        {"frm설정_포장", "txt포장준비시간", "/program/tosave.php", "TOTime"},
        {"frm설정_포장", "txt팀당소요시간", "/program/tosave.php", "TakeOutTimes"},
        {"frm설정_포장", "txt노쇼한계", "/program/tosave.php", "tonoshow"},
        {"frm설정_예약", "txt노쇼한계", "/program/zzimsave.php", "zzimnoshow"},
        {"frm설정_예약", "txt당일이후", "/program/zzimsave.php", "zzimtime"},
    };
    for (const auto& n : numbers) {
        // One opening for all the texts: a refused one sends nothing and changes nothing else.
        SettingsPage* page = open<SettingsPage>(n.page);
        TryNumberBox({std::string(n.page) + " " + n.box,
                      [this, page, &n] {
                          server.clearRequests();
                          return page->findChild<QLineEdit*>(u(n.box));
                      },
                      [page] { page->CMD_Click(6); }, SentField(server, n.path, n.field)},
                     boxes.box);
    }
}

// A non-number the server keeps in a box (an earlier client sent the box unchecked) never
// blocks its page: saved untouched, it goes back as it came; typed over, it is refused under
// the box's name and comes back.
TEST_F(SettingsTypedNumbers, AStoredNonNumberGoesBackUntouched) {
    using Hold = std::function<void(FakeStore&, const std::string&)>;
    const auto waiting = [](const char* key) -> Hold {
        return [key](FakeStore& s, const std::string& v) { FakeWaitingSettings::of(s).values[key] = v; };
    };
    const auto takeout = [](const char* key) -> Hold {
        return [key](FakeStore& s, const std::string& v) { TakeoutFake(s).settings[key] = v; };
    };
    const auto reservation = [](const char* key, const char* select) -> Hold {
        return [key, select](FakeStore& s, const std::string& v) {
            FakeReservationSettings::of(s).values["zzimtimeselect"] = select;
            FakeReservationSettings::of(s).values[key] = v;
        };
    };
    const auto delivery = [](const char* key) -> Hold {
        return [key](FakeStore& s, const std::string& v) { FakeDeliverySettings::of(s).options[key] = v; };
    };
    const struct {
        const char* page;
        const char* box;
        const char* label;
        const char* path;
        const char* field;
        Hold hold;
        int save = 6;
    } numbers[] = {
        {"frm설정_웨이팅", "txt팀당", "1팀당 소요시간", "/program/waitsave.php", "WaitMinute", waiting("WaitMinute")},
        {"frm설정_웨이팅", "txt주문변경", "주문변경", "/program/waitsave.php", "WaitEdit", waiting("WaitEdit")},
        {"frm설정_웨이팅", "txt자동알림", "자동알림", "/program/waitsave.php", "waitalramNum", waiting("waitalramNum")},
        {"frm설정_웨이팅", "txt합석표시", "합석 선택 표시", "/program/waitsave.php", "WaitTableCount", waiting("WaitTableCount")},
        {"frm설정_포장", "txt포장준비시간", "포장 최소 준비시간", "/program/tosave.php", "TOTime",
         [](FakeStore& s, const std::string& v) { LoginFake(s).toTime = v; }},
        {"frm설정_포장", "txt팀당소요시간", "1팀당 소요시간", "/program/tosave.php", "TakeOutTimes", takeout("TakeOutTimes")},
        {"frm설정_포장", "txt노쇼한계", "노-쇼", "/program/tosave.php", "tonoshow", takeout("tonoshow")},
        {"frm설정_예약", "txt노쇼한계", "노-쇼", "/program/zzimsave.php", "zzimnoshow", reservation("zzimnoshow", "1")},
        {"frm설정_예약", "txt당일이후", "예약가능 당일 이후", "/program/zzimsave.php", "zzimtime", reservation("zzimtime", "1")},
        {"frm설정_예약", "txt현재시간", "예약가능 현재시간", "/program/zzimsave.php", "zzimtime", reservation("zzimtime", "0")},
        {"frm설정_배달", "txt최소주문금액", "최소 주문금액", "/program/deliverysave.php", "DeliveryMinP", delivery("DeliveryMinP")},
        {"frm설정_배달", "txt가격별_배달료무료금액_0", "무료 주문금액", "/program/deliverysave.php", "DeliveryMinPrice",
         delivery("DeliveryMinPrice")},
        {"frm설정_배달", "txt가격별_배달료_0", "이하시 배송료", "/program/deliverysave.php", "DeliveryMinPrice2",
         delivery("DeliveryMinPrice2")},
    };
    for (const auto& n : numbers) {
        for (const char* stored : {"Y", "-5", "99999999999"}) {
            SCOPED_TRACE(std::string(n.page) + " " + n.box + " holding \"" + stored + "\"");
            server.withStore([&](FakeStore& s) { n.hold(s, stored); });
            SettingsPage* page = open<SettingsPage>(n.page);
            auto* box = page->findChild<QLineEdit*>(u(n.box));
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->text(), u(stored));
            const auto save = [&] {
                server.clearRequests();
                boxes.box.reset();
                boxes.box.answers = {MsgResult::Yes, MsgResult::Yes};
                page->CMD_Click(n.save);
            };
            save();
            EXPECT_EQ(SentField(server, n.path, n.field)(), u(stored)) << boxes.box.texts().join(u(" | ")).toStdString();
            EXPECT_FALSE(boxes.box.texts().join(u(" ")).contains(kTypedNumberRefused));
            // The save's reload shows what the server kept: the same text.
            ASSERT_EQ(box->text(), u(stored));
            TypeOver(box, u("3OOO"));
            save();
            EXPECT_EQ(SentField(server, n.path, n.field)(), std::nullopt);
            EXPECT_TRUE(boxes.box.texts().contains(u(n.label) + u(": 숫자만 입력해주세요.")))
                << boxes.box.texts().join(u(" | ")).toStdString();
            EXPECT_EQ(box->text(), u(stored));
            save();
            EXPECT_EQ(SentField(server, n.path, n.field)(), u(stored));
        }
    }
}

// Booking from the current time with its minutes box left empty sends 0, the value the page
// shows for an empty one when it loads again.
TEST_F(SettingsTypedNumbers, AnEmptyCurrentTimeBoxGoesAsZero) {
    server.withStore([](FakeStore& s) {
        FakeReservationSettings::of(s).values["zzimtimeselect"] = "1";
        FakeReservationSettings::of(s).values["zzimtime"] = "3";
    });
    auto* page = open<frm설정_예약>("frm설정_예약");
    ASSERT_TRUE(page->txt현재시간->text().isEmpty());
    QTest::mouseClick(page->opt현재시간, Qt::LeftButton);
    ASSERT_TRUE(page->opt현재시간->isChecked());
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(SentField(server, "/program/zzimsave.php", "zzimtime")(), u("0")) << boxes.box.texts().join(u(" | ")).toStdString();
    EXPECT_EQ(SentField(server, "/program/zzimsave.php", "zzimtimeselect")(), u("0"));
    EXPECT_EQ(page->txt현재시간->text(), u("0"));
}

TEST_F(SettingsTypedNumbers, ReservationDeadline) {
    frm설정_예약* page = nullptr;
    const auto opened = [&](QLineEdit* frm설정_예약::*member) {
        return [this, &page, member] {
            page = open<frm설정_예약>("frm설정_예약");
            return page->*member;
        };
    };
    // Hours go out times sixty, at most 546 of them, an empty box as 0 hours; minutes as they
    // are (the other box holds 2 hours 30).
    const auto hours = [](const TypedNumberTry& t) {
        if (std::string(t.typed) == " 12 ") return TypedNumberExpect{u("720"), QString()};
        if (std::string(t.typed).empty()) return TypedNumberExpect{u("0"), QString()};
        return TypedNumberExpect{};
    };
    TryNumberBox({"취소 시간", opened(&frm설정_예약::txt취소_시), [&] { page->CMD_Click(6); },
                  sentPart("/program/zzimsave.php", "zzimedittime2", u("^(-?\\d+):")), hours},
                 boxes.box);
    TryNumberBox({"취소 분", opened(&frm설정_예약::txt취소_분), [&] { page->CMD_Click(6); },
                  sentPart("/program/zzimsave.php", "zzimedittime2", u(":(-?\\d+)$"))},
                 boxes.box);
}

TEST_F(SettingsTypedNumbers, AppButtonOrder) {
    // A number by the rule that is no free place from 0 to 8 gets the page's own refusal.
    frm설정_기본* page = nullptr;
    const auto order = [](const TypedNumberTry& t) {
        if (t.number) return TypedNumberExpect{std::nullopt, u("순서는 0~8번까지 모두 있어야합니다.")};
        return TypedNumberExpect{};
    };
    TryNumberBox({"순서",
                  [&] {
                      page = open<frm설정_기본>("frm설정_기본");
                      return page->txt순서[0];
                  },
                  [&] { page->CMD_Click(6); }, SentField(server, "/Admin/buttonedit.php", "buttonlist"), order},
                 boxes.box);
}

}  // namespace settings_typed_number_test
