/*
 * Checks how store settings are read from the server's function-check reply and how changed values
 * are written back. Readers look for tagged values such as zzimYN[Y]zzimYN and use an empty
 * optional where there is nothing to put in a box, which differs from an empty text or a zero. The
 * opening-hours cases cover both directions, from reply to list entries and from list entries to
 * request body. The remaining tests cover the category text, which buttons stay on the board, and
 * the drawn button pictures. No test depends on another.
 */
#include "settings/store_settings.h"

#include "common/button_pictures.h"

#include <gtest/gtest.h>

namespace store_settings_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(StoreSwitches, ReadFromTheFunctionCheck) {
    struct Case {
        const char* reply;
        bool usable, takeout, reservation, waiting, delivery, hide;
    };
    const Case cases[] = {
        {"zzimYN[Y]zzimYN takeoutYN[N]takeoutYN WaitYN[Y]WaitYN DeliveryYN[Y]DeliveryYN buttonHideYN[Y]buttonHideYN",
         true, false, true, true, true, true},
        // Lower case is no "Y"; a missing hide option clears the box.
        {"zzimYN[y]zzimYN takeoutYN[Y]takeoutYN", true, true, false, false, false, false},
        // Without "zzimYN" nothing of the reply is used.
        {"takeoutYN[Y]takeoutYN buttonHideYN[Y]buttonHideYN", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // An unusable reply must also leave all five switches false, so the third case expects
        // false for takeout although its text says Y.
        const StoreSwitchesRead r = ReadStoreSwitches(u(c.reply));
        EXPECT_EQ(r.usable, c.usable) << c.reply;
        EXPECT_EQ(r.takeout, c.takeout) << c.reply;
        EXPECT_EQ(r.reservation, c.reservation) << c.reply;
        EXPECT_EQ(r.waiting, c.waiting) << c.reply;
        EXPECT_EQ(r.delivery, c.delivery) << c.reply;
        EXPECT_EQ(r.hideUnused, c.hide) << c.reply;
    }
    // Unlike ReadStoreSwitches, this reader needs no zzimYN in the reply; DeliveryYN alone
    // decides.
    EXPECT_TRUE(ReadDeliverySwitch(u("DeliveryYN[Y]DeliveryYN")));
    EXPECT_FALSE(ReadDeliverySwitch(u("DeliveryYN[N]DeliveryYN")));
    EXPECT_FALSE(ReadDeliverySwitch(QString()));
}

TEST(StoreSwitches, LinksKeepWhatTheReplyLacks) {
    const StoreSwitchesRead full = ReadStoreSwitches(
        u("zzimYN[Y]zzimYN mapLink[https://m/1]mapLink maplinkb[ buttonnamed[예약]buttonnamed buttonlinked[https://b/2]"
          "buttonlinked buttonlinkedYN[Y]buttonlinkedYN]maplinkb"));
    // The map link stands outside maplinkb and the button's own link inside it, so the two
    // addresses must not be taken for each other.
    EXPECT_EQ(full.mapLink, u("https://m/1"));
    EXPECT_EQ(full.buttonName, u("예약"));
    EXPECT_EQ(full.buttonLink, u("https://b/2"));
    EXPECT_TRUE(full.buttonUsed);
    // maplinkb without buttonlinkedYN clears the box; without buttonnamed the name box keeps its text.
    const StoreSwitchesRead part =
        ReadStoreSwitches(u("zzimYN[Y]zzimYN maplinkb[ buttonlinked[x]buttonlinked]maplinkb"));
    EXPECT_FALSE(part.buttonUsed);
    EXPECT_FALSE(part.buttonName.has_value());
    EXPECT_EQ(part.buttonLink, u("x"));
    // No value at all, rather than an empty text, is how a missing link is told from one that the
    // server holds empty.
    EXPECT_FALSE(part.mapLink.has_value());
}

TEST(StoreSwitches, EmptyLinkButtonValueIsExact) {
    // The leading blank belongs to the value, and empty texts still get their tags.
    EXPECT_EQ(LinkButtonValue(QString(), QString(), false),
              u(" buttonnamed[]buttonnamed buttonlinked[]buttonlinked buttonlinkedYN[N]buttonlinkedYN"));
    // Texts go as typed: blanks kept.
    EXPECT_EQ(LinkButtonValue(u(" 예약 "), u("a&b"), true),
              u(" buttonnamed[ 예약 ]buttonnamed buttonlinked[a&b]buttonlinked buttonlinkedYN[Y]buttonlinkedYN"));
    // The numbers are those of the service flags: 1 takeout, 2 reservation, 3 waiting, 4 delivery.
    // The codes mix upper and lower case and are compared exactly; 8 has no code and gives an
    // empty text.
    EXPECT_EQ(ServiceSwitchCode(1), u("TO"));
    EXPECT_EQ(ServiceSwitchCode(2), u("zzim"));
    EXPECT_EQ(ServiceSwitchCode(3), u("Wait"));
    EXPECT_EQ(ServiceSwitchCode(4), u("delivery"));
    EXPECT_TRUE(ServiceSwitchCode(8).isEmpty());
}

TEST(StoreSwitches, BoardButtonsFollowTheHideBox) {
    // Reservation and waiting are not touched before the first check, which relies on both
    // starting switched on.
    ServiceFlags flags = InitialServiceFlags();
    flags[1] = false;  // takeout off
    flags[4] = false;  // delivery off
    // Buttons: 0 reservation (flag 2), 1 takeout (1), 2 waiting (3), 3 delivery (4).
    EXPECT_EQ(UnusedButtonStates(true, flags), (std::array<bool, 4>{true, false, true, false}));
    // With the hide box off the flags do not matter and all four buttons stay. The extra
    // parentheses keep the commas of the array from splitting the macro's arguments.
    EXPECT_EQ(UnusedButtonStates(false, flags), (std::array<bool, 4>{true, true, true, true}));
    flags[2] = false;
    flags[3] = false;
    EXPECT_EQ(UnusedButtonStates(true, flags), (std::array<bool, 4>{false, false, false, false}));
}

TEST(OpeningHours, ReadFromTheFunctionCheck) {
    const auto reply = [](const char* open, const char* close, const char* openM, const char* closeM) {
        // The four texts are put in by one arg call, in the order open, close, open minute, close
        // minute.
        return u("opentime[%1]opentime closetime[%2]closetime opentimeM[%3]opentimeM closetimeM[%4]closetimeM")
            .arg(u(open), u(close), u(openM), u(closeM));
    };
    using O = std::optional<int>;
    struct Case {
        QString reply;
        bool allDay;
        // sh and eh are hours, sm and em positions in a ten-minute list with entries 0 to 5. No
        // value means that no entry fits: 55 minutes rounds to entry 6, which does not exist.
        O sh, eh, sm, em;
    };
    const Case cases[] = {
        {reply("00", "24", "00", "00"), true, 0, 0, 0, 0},
        // "0" is no round-the-clock: 오전 0시 to 오후 12시.
        {reply("0", "24", "00", "00"), false, 0, 24, 0, 0},
        {reply("09", "22", "30", "15"), false, 9, 22, 3, 2},
        {reply("9", "24", "25", "55"), false, 9, 24, 2, std::nullopt},
        {reply("x", "25", "", "50"), false, std::nullopt, std::nullopt, std::nullopt, 5},
        {QString(), false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The four values are read independently: in the case with "x" and "25" both hours are
        // lost, yet the closing minute "50" still gives entry 5.
        const OpeningHoursRead r = ReadOpeningHours(c.reply);
        EXPECT_EQ(r.allDay, c.allDay) << c.reply.toStdString();
        EXPECT_EQ(r.startHour, c.sh) << c.reply.toStdString();
        EXPECT_EQ(r.endHour, c.eh) << c.reply.toStdString();
        EXPECT_EQ(r.startMinute, c.sm) << c.reply.toStdString();
        EXPECT_EQ(r.endMinute, c.em) << c.reply.toStdString();
    }
    // Halves go to the even entry.
    EXPECT_EQ(MinuteEntry(5), 0);
    EXPECT_EQ(MinuteEntry(35), 4);
    EXPECT_EQ(MinuteEntry(45), 4);
    EXPECT_EQ(MinuteEntry(60), std::nullopt);
}

TEST(OpeningHours, SaveBody) {
    // Cuts off what stands before the opening time, so these checks cover the hours alone, and
    // turns a missing body into a text that can be compared.
    const auto tail = [](const std::optional<RequestBody>& b) {
        if (!b) return u("<none>");
        const QString text = b->text();
        return text.mid(text.indexOf(u("&opentime=")));
    };
    // The field names differ from those of the reply: closetime goes out as endtime and opentimeM
    // as opentimem. Minute entry 3 is sent as 30.
    EXPECT_EQ(tail(OpeningHoursBody(false, 9, 22, 0, 3)), u("&opentime=9&endtime=22&opentimem=00&endtimem=30"));
    // Hour 0 goes out as "0", not "00". The difference matters, because ReadOpeningHours takes
    // "00" to "24" for round the clock but "0" to "24" for an ordinary range.
    EXPECT_EQ(tail(OpeningHoursBody(false, 0, 24, 0, 0)), u("&opentime=0&endtime=24&opentimem=00&endtimem=00"));
    // Round the clock sends the fixed values whatever the lists show.
    EXPECT_EQ(tail(OpeningHoursBody(true, 7, 3, 5, -1)), u("&opentime=00&endtime=24&opentimem=00&endtimem=00"));
    // A list without an entry: nothing to send.
    EXPECT_EQ(tail(OpeningHoursBody(false, -1, 22, 0, 0)), u("<none>"));
    // A missing minute stops the save just as a missing hour does; with round the clock the same
    // -1 was ignored.
    EXPECT_EQ(tail(OpeningHoursBody(false, 9, 22, 0, -1)), u("<none>"));
}

TEST(BusinessCategories, TilesToggleTheirNames) {
    QString t;
    // A second press removes the name: the text goes from "한식" to "한식 치킨" and then to "치킨", with
    // no blank left in front.
    for (const char* c : {"한식", "치킨", "한식"}) t = ToggleCategory(t, u(c));
    EXPECT_EQ(t, u("치킨"));
    t = ToggleCategory(ToggleCategory(t, u("피자")), u("죽"));
    EXPECT_EQ(t, u("치킨 피자 죽"));
    // Taking a name from the middle leaves one blank between its neighbours.
    EXPECT_EQ(ToggleCategory(t, u("피자")), u("치킨 죽"));
    // An empty name must change nothing, neither adding a blank nor removing a category.
    EXPECT_EQ(ToggleCategory(t, QString()), t);
}

TEST(ButtonPictures, StripsAndSwitches) {
    // A strip one pixel wide and twenty high, shaded from grey to white in the middle and back.
    // The last row is a little lighter than the first, 223 against 219.
    const QImage grey = ButtonListPicture(1);
    ASSERT_EQ(grey.size(), QSize(1, 20));
    EXPECT_EQ(grey.pixelColor(0, 0), QColor(219, 219, 219));
    EXPECT_EQ(grey.pixelColor(0, 10), QColor(255, 255, 255));
    EXPECT_EQ(grey.pixelColor(0, 19), QColor(223, 223, 223));
    const QImage blue = ButtonListPicture(2);
    ASSERT_EQ(blue.size(), QSize(1, 20));
    EXPECT_EQ(blue.pixelColor(0, 0), QColor(176, 211, 232));
    EXPECT_EQ(blue.pixelColor(0, 10), QColor(255, 255, 255));
    // The row right after the white one is already tinted, which fixes where the lower shading
    // starts.
    EXPECT_EQ(blue.pixelColor(0, 11), QColor(250, 252, 254));
    EXPECT_EQ(blue.pixelColor(0, 19), QColor(181, 214, 233));
    const QImage on = ButtonListPicture(10), off = ButtonListPicture(11);
    EXPECT_EQ(on.size(), QSize(75, 30));
    EXPECT_EQ(off.size(), QSize(75, 30));
    // Blue body with the knob at the right; grey with the knob at the left.
    EXPECT_EQ(on.pixelColor(20, 5), QColor(0, 141, 238));
    EXPECT_EQ(on.pixelColor(59, 15), QColor(Qt::white));
    // The knob's test points lie about equally far from their edges: x 16 from the left when off,
    // x 59 of 75 when on.
    EXPECT_EQ(off.pixelColor(16, 15), QColor(Qt::white));
    EXPECT_EQ(off.pixelColor(59, 5), QColor(190, 190, 190));
    // A number without a picture gives a null image.
    EXPECT_TRUE(ButtonListPicture(3).isNull());
}

}  // namespace store_settings_test
