/*
 * Checks how a new reservation becomes the text sent to the server: the hour list and its Korean
 * wording, the person counts as tagged text with a verdict on whether they suffice, and the whole
 * request body. The first two tests call single functions with tables of expected values. The body
 * test fills the global login and one entry, then compares the complete string, so key order,
 * escaping and line-break tokens are all held fixed.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "orders/reservation/reservation_entry.h"
#include "state/program_state.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace reservation_entry_test {

TEST(ReservationEntryHours, EachItemAndItsWords) {
    const QStringList items = ReservationHourItems();
    ASSERT_EQ(items.size(), 24);
    const char* const words[24] = {"오전 0시", "오전 1시", "오전 2시", "오전 3시", "오전 4시",  "오전 5시",
                                   "오전 6시", "오전 7시", "오전 8시", "오전 9시", "오전 10시", "오전 11시",
                                   "오후 0시", "오후 1시", "오후 2시", "오후 3시", "오후 4시",  "오후 5시",
                                   "오후 6시", "오후 7시", "오후 8시", "오후 9시", "오후 10시", "오후 11시"};
    for (int p = 0; p < 24; ++p) {
        // The list shows a 24-hour number padded to two digits, while the word for the same index
        // uses 오전 or 오후: index 13 is "13 시" here and "오후 1시" there.
        EXPECT_EQ(items.at(p), QStringLiteral("%1 시").arg(p, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(ReservationHourWord(p), QString::fromUtf8(words[p])) << p;
    }
    EXPECT_EQ(items.at(kReservationFirstHour), QStringLiteral("07 시"));
    EXPECT_EQ(ReservationHourWord(-1), QString());
    EXPECT_EQ(ReservationHourWord(24), QString());
}

TEST(ReservationEntryPersons, EachTypeWithAndWithoutTheTeamFlag) {
    PersonBoxes empty;
    empty.fillEmpty();
    // The boxes stand in the order total, men, women, big, small, as the cases below show: type 0
    // reads 3, type 1 reads 0 and 2, type 2 reads 1 and 0.
    const PersonBoxes some{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("0")};
    const struct {
        qint32 type;
        bool team;
        const PersonBoxes* boxes;
        const char* text;
        bool passes;
    } cases[] = {
        {0, false, &empty, "<persontype>0</persontype><totalcount>0</totalcount>", false},
        {1, false, &empty, "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>0</sexfemale>", false},
        {2, false, &empty, "<persontype>2</persontype><big>0</big><small>0</small>", false},
        {5, false, &empty, "", false},
        {0, true, &empty, "<persontype>0</persontype><totalcount>0</totalcount>", true},
        {1, true, &empty, "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>0</sexfemale>", true},
        {2, true, &empty, "<persontype>2</persontype><big>0</big><small>0</small>", true},
        {5, true, &empty, "", true},
        {0, false, &some, "<persontype>0</persontype><totalcount>3</totalcount>", true},
        {1, false, &some, "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>2</sexfemale>", true},
        {2, false, &some, "<persontype>2</persontype><big>1</big><small>0</small>", true},
        {-1, false, &some, "", false},
    };
    for (const auto& c : cases) {
        // Without the team flag at least one count of the chosen type must be above zero, so 0 men
        // and 2 women pass but an empty form does not. With the flag even empty boxes pass. A type
        // outside 0 to 2 writes no tags.
        const ReservationPersons p = ReservationPersonsOf(c.type, c.team, *c.boxes);
        EXPECT_EQ(p.value.text(), QString::fromUtf8(c.text)) << c.type << c.team;
        EXPECT_EQ(p.passes, c.passes) << c.type << c.team;
    }
}

TEST(ReservationEntryBody, KeysInOrderLocaleFreeDayAndEscapes) {
    g_Shell = ShellGlobals{};
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("pw");
    ReservationEntry e;
    e.day = QDate(2026, 1, 2);
    e.hour = 0;
    e.minute = QStringLiteral("00분");
    e.phone = QStringLiteral("--");
    e.location = QStringLiteral("2층\r\n안쪽\n창가");
    e.request = QStringLiteral("a&b=c+d 100%\r\n끝");
    e.deposit = QStringLiteral("10,000");
    // A locale whose short date is month-first changes nothing.
    const QLocale before;
    // The default locale belongs to the whole process, so it is put back as soon as the body is
    // built; later tests would otherwise run under it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString plain = ReservationOrderBody(e).text();
    QLocale::setDefault(before);
    // Empty fields keep their keys, a phone of bare hyphens goes as empty, and hour 0 reads 오전 0시.
    // The characters & = + and % are escaped, but the space is not.
    EXPECT_EQ(plain,
              QStringLiteral("ID=sample&PassWord=pw&day=2026-01-02&time=오전 0시 00분&personcount=&phone=&requestname="
                             "&requestoz=&menus=&table=&xytext=2층!줄바꿈!안쪽!줄바꿈!창가&ZZimBookingOrderT1=10,000"
                             "&ZZimBookingOrderT2=&ZZimBookingOrderT3=&ordertext=a%26b%3Dc%2Bd 100%25!줄바꿈!끝"));

    // The menus go escaped once, as the server's own text.
    e.selection = QStringLiteral("김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통◈0");
    const QString body = ReservationOrderBody(e).text();
    const QString menus = NuvEncodeAA(XML_Order(e.selection));
    EXPECT_TRUE(body.contains(QStringLiteral("&menus=") + menus + QStringLiteral("&table=")));
    g_Shell = ShellGlobals{};
}

}  // namespace reservation_entry_test
