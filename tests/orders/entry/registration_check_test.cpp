#include "orders/entry/registration_check.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTime>

namespace registration_check_test {

QString u(const char* s) { return QString::fromUtf8(s); }
QString record(const char* fields) { return QStringLiteral("<menurzzs>") + u(fields) + QStringLiteral("</menurzzs>"); }
QSet<QString> numbers(std::initializer_list<const char*> list) {
    QSet<QString> out;
    for (const char* n : list) out.insert(u(n));
    return out;
}
std::optional<QSet<QString>> phoneNumbers(const QString& reply, const char* phone) {
    const std::optional<PhoneOrders> orders = PhoneOrdersIn(reply, u(phone));
    if (!orders) return std::nullopt;
    return orders->numbers;
}

TEST(RegistrationCheck, TheListGivesTheOrderNumbersOfThePhoneWhateverTheirStampsAndDigits) {
    const QString reply = QStringLiteral("allcount[8]allcount ") +
                          record("num[101]num phone[01012345678]phone regdates[2026-03-05]regdates regdates3[12:30]regdates3") +
                          record("num[102]num phone[010-1234 5678]phone") +  // dashes and blanks in the stored number
                          record("num[103]num phone[01099998888]phone") +
                          record("phone[01012345678]phone") +  // no number: never told from another
                          record("num[104]num phone[01012345678]phone regdate[2026-03-05 12:30:59]regdate") +
                          record("num[105]num phone[]phone") + record("num[106]num phone[-]phone") +  // taken without a number
                          record("num[107]num phone[+82 10-1234-5678]phone");
    EXPECT_EQ(phoneNumbers(reply, "010-1234-5678"), numbers({"101", "102", "104", "107"}));
    // A phone typed without digits finds the orders taken without any.
    EXPECT_EQ(phoneNumbers(reply, "--"), numbers({"105", "106"}));
}

// One customer's typed text shapes its own record alone: the list stays whole, every other
// record reads as it would, and the typed record's number is among those that could not be read.
// A number given by two records reads in neither.
TEST(RegistrationCheck, ATypedRecordLeavesTheListWholeAndEveryOtherRecordRead) {
    const QString typed = record("num[110]num phone[01055556666]phone memo[빨리요 phone[01099999999]phone pay[3]pay "
                                 "where[매장식사]where menu[콜라 x9]menu]memo");
    const QString reply = QStringLiteral("allcount[4]allcount ") + record("num[101]num phone[01028282828]phone") + typed +
                          record("num[102]num phone[01028282828]phone toname[웹주문]toname") +
                          record("num[103]num phone[01028282828]phone");
    const ListedOrders listed = ReadListedOrders(reply);
    EXPECT_TRUE(listed.whole);
    EXPECT_EQ(listed.unread, numbers({"110"}));
    const std::optional<PhoneOrders> orders = PhoneOrdersIn(reply, u("010-2828-2828"));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->numbers, numbers({"101", "102", "103"}));
    EXPECT_EQ(orders->web, numbers({"102"}));
    EXPECT_EQ(orders->listed, numbers({"101", "102", "103", "110"}));
    // Nobody's phone is read from the typed record, neither its own nor the one typed.
    EXPECT_EQ(phoneNumbers(reply, "010-9999-9999"), QSet<QString>{});
    EXPECT_EQ(phoneNumbers(reply, "010-5555-6666"), QSet<QString>{});

    const QString twice = QStringLiteral("allcount[2]allcount ") + record("num[101]num phone[01028282828]phone") +
                          record("num[101]num phone[01011112222]phone");
    EXPECT_EQ(ReadListedOrders(twice).unread, numbers({"101"}));
    EXPECT_EQ(phoneNumbers(twice, "010-2828-2828"), QSet<QString>{});

    // A whole record typed into a value, its tags and all, adds a record the count does not
    // know of: the list is whole all the same, and the forged number reads nowhere.
    const QString forged = QStringLiteral("allcount[2]allcount ") + record("num[101]num phone[01028282828]phone") +
                           record("num[104]num memo[a]memo</menurzzs><menurzzs>num[7707707]num phone[01028282828]phone "
                                  "memo[b]memo phone[01000000000]phone");
    const ListedOrders read = ReadListedOrders(forged);
    EXPECT_TRUE(read.whole);
    EXPECT_FALSE(read.byNumber.contains(u("7707707")));
}

// A list is read only when it shows no break: a reply broken off before its count closed or inside
// a record, or a page that is no list, is not read. (One broken off between two whole records reads
// as a shorter list: nothing in the reply tells it, and the count is no number of records.)
TEST(RegistrationCheck, AListThatShowsItBrokeOffIsNotRead) {
    const QString whole = QStringLiteral("성공 allcount[3]allcount ") + record("num[101]num phone[01028282828]phone") +
                          record("num[102]num phone[01011112222]phone") + record("num[103]num phone[01028282828]phone");
    ASSERT_TRUE(ReadListedOrders(whole).whole);
    const qsizetype counted = whole.indexOf(u("]allcount")) + u("]allcount").size();
    int between = 0;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        if (cut == counted || cut == counted + 1 || whole.left(cut).endsWith(u("</menurzzs>"))) {
            ++between;
            continue;
        }
        EXPECT_FALSE(PhoneOrdersIn(whole.left(cut), u("010-2828-2828"))) << whole.left(cut).toStdString();
    }
    EXPECT_EQ(between, 4);
    // Fewer records than counted, as a server writes a count of what it lists elsewhere: read.
    EXPECT_EQ(phoneNumbers(whole.left(whole.lastIndexOf(u("<menurzzs>"))), "010-2828-2828"), numbers({"101"}));
    // The count after the records (the server fixes no order): the same.
    const QString countLast = whole.mid(whole.indexOf(u("<menurzzs>"))) + QStringLiteral(" allcount[3]allcount");
    EXPECT_EQ(phoneNumbers(countLast, "010-2828-2828"), numbers({"101", "103"}));
    EXPECT_FALSE(PhoneOrdersIn(countLast.left(countLast.indexOf(u(" allcount"))), u("010-2828-2828")));
    EXPECT_FALSE(PhoneOrdersIn(u("<br />\n<b>Warning</b>: mysqli_connect()"), u("010-2828-2828")));
}

TEST(RegistrationCheck, OnlyANumberNotListedBeforeIsTheRegistration) {
    // unread: numbers whose records could not be read; ofThePhone: those of them that may be the
    // phone's (they state it, or no phone that reads), on a fact that cannot be read.
    const auto orders = [](QSet<QString> phone, QSet<QString> others = {}, QSet<QString> unread = {},
                           QSet<QString> ofThePhone = {}) {
        PhoneOrders o;
        o.numbers = phone;
        o.unread = unread;
        o.listed = phone + others + unread;
        ListedFacts garbled;
        garbled.garbled = QStringList{u("menu")};
        for (const QString& n : ofThePhone) o.doubtful[n] = {garbled};
        return std::optional<PhoneOrders>(o);
    };
    const std::optional<PhoneOrders> earlier = orders(numbers({"101"}), numbers({"90"}));
    const struct {
        const char* name;
        std::optional<PhoneOrders> before, after;
        RegistrationSeen seen;
    } cases[] = {
        {"a new number", earlier, orders(numbers({"101", "107"}), numbers({"90"})), RegistrationSeen::Registered},
        {"the first order of the phone", orders({}), orders(numbers({"107"})), RegistrationSeen::Registered},
        // The earlier order of the same customer, however close in time, is not this one.
        {"only the earlier order", earlier, earlier, RegistrationSeen::NotRegistered},
        {"the earlier order gone meanwhile", earlier, orders({}, numbers({"90"})), RegistrationSeen::NotRegistered},
        // A record that could not be read before is no registration now, read or not.
        {"a typed record listed before", orders(numbers({"101"}), {}, numbers({"90"})),
         orders(numbers({"101"}), {}, numbers({"90"})), RegistrationSeen::NotRegistered},
        {"a record read now that could not be read before", orders(numbers({"101"}), {}, numbers({"90"})),
         orders(numbers({"101", "90"})), RegistrationSeen::NotRegistered},
        // A new record of the phone (or of no phone that reads) that cannot be read may be the
        // registration: nothing is settled. One of another phone is not in the way.
        {"a new record of the phone that cannot be read", earlier,
         orders(numbers({"101"}), numbers({"90"}), numbers({"108"}), numbers({"108"})), RegistrationSeen::Unread},
        {"a new record of another phone that cannot be read", earlier,
         orders(numbers({"101"}), numbers({"90"}), numbers({"108"})), RegistrationSeen::NotRegistered},
        {"no list before the send", std::nullopt, orders(numbers({"107"})), RegistrationSeen::Unread},
        {"no list after the send", earlier, std::nullopt, RegistrationSeen::Unread},
    };
    RegistrationFacts sent;
    sent.selection = u("짜장면◈1◈2◈7000◈14000");
    for (const auto& c : cases) EXPECT_EQ(RegistrationSeenIn(c.before, c.after, sent), c.seen) << c.name;
}

// A count of all orders the reply leaves out is none, as the boards read it, once the list's
// counts came: the list reads whole, with the records it holds. Only a reply with no count at all
// (broken off before them, or no list) or with a count that broke off is not read.
TEST(RegistrationCheck, AListWithoutItsCountOfAllOrdersReadsAsNone) {
    const QString records = record("num[101]num phone[01028282828]phone") + record("num[102]num phone[01011112222]phone");
    EXPECT_EQ(phoneNumbers(QStringLiteral("성공 scount[0]scount ") + records, "010-2828-2828"), numbers({"101"}));
    EXPECT_EQ(phoneNumbers(records + QStringLiteral(" scount[1]scount"), "010-2828-2828"), numbers({"101"}));
    EXPECT_EQ(phoneNumbers(QStringLiteral("성공 scount[0]scount"), "010-2828-2828"), QSet<QString>{});
    EXPECT_FALSE(PhoneOrdersIn(QStringLiteral("성공 ") + records, u("010-2828-2828")));
    EXPECT_FALSE(PhoneOrdersIn(QStringLiteral("성공 scount[0]scount allcount[2") + records, u("010-2828-2828")));
    EXPECT_FALSE(PhoneOrdersIn(QStringLiteral("성공 scount[0"), u("010-2828-2828")));
}

// A new order of the phone is the registration only where its record agrees with what was sent:
// each fact both state, and no web order. One that agrees is the registration by its number; none
// means it did not go; two that agree alike cannot be told apart.
TEST(RegistrationCheck, ARegistrationIsKnownByTheFactsItSent) {
    const QString pick = u("짜장면◈1◈2◈7000◈14000");
    const QString menu = u("menu[<menuliner>!줄바꿈!<mnuname>짜장면</mnuname>!줄바꿈!<mnucount>2</mnucount>!줄바꿈!"
                           "<mnuprice>14000</mnuprice>!줄바꿈!</menuliner>!줄바꿈!]menu");
    const QString other = u("menu[<menuliner><mnuname>콜라</mnuname><mnucount>1</mnucount><mnuprice>2000</mnuprice>"
                            "</menuliner>]menu");
    RegistrationFacts takeout;
    takeout.day = QDate(2026, 12, 17);
    takeout.setTime(RegistrationFacts::minutesOfWords(u("오후 6시"), u("30분")));
    takeout.selection = pick;
    RegistrationFacts delivery;
    delivery.selection = pick;
    delivery.totalPrice = u("14000");
    delivery.deliveryTip = u("3000");
    delivery.type1 = u("0");
    delivery.type2 = u("0");
    const QString day = u("regdatess[2026-12-17]regdatess regdatess3[18:30]regdatess3 ");
    // "오후 12시" is the end of the day, which the server writes on that day at 24:mm or on the next at 00:mm.
    RegistrationFacts endOfDay;
    endOfDay.day = QDate(2026, 12, 17);
    endOfDay.setTime(RegistrationFacts::minutesOfWords(u("오후 12시"), u("30분")));
    endOfDay.selection = pick;
    RegistrationFacts deliveryAtEnd = delivery;
    deliveryAtEnd.day = QDate(2026, 12, 17);
    deliveryAtEnd.timeText = u("오후 12시 30분");
    deliveryAtEnd.dayEnd = true;
    const auto at = [&menu](const char* dayAndTime) { return u(dayAndTime) + u(" ") + menu; };
    const struct {
        const char* name;
        const RegistrationFacts& sent;
        QString fields;
        bool agrees;
    } records[] = {
        {"the same pickup, day and menu", takeout, day + menu, true},
        {"the same, as a web order", takeout, day + menu + u(" toname[웹주문]toname"), false},
        {"the same, as a telephone order", takeout, day + menu + u(" toname[전화주문]toname"), true},
        {"another menu", takeout, day + other, false},
        {"another day", takeout, u("regdatess[2026-12-18]regdatess regdatess3[18:30]regdatess3 ") + menu, false},
        {"another time", takeout, u("regdatess[2026-12-17]regdatess regdatess3[18:40]regdatess3 ") + menu, false},
        {"a time written otherwise", takeout, u("regdatess[2026-12-17 00:00:00]regdatess regdatess3[오후 6:30]regdatess3 ") + menu,
         true},
        {"neither day, time nor menu stated", takeout, QString(), true},
        {"no lines where lines were sent", takeout, day + u("menu[]menu"), false},
        {"a delivery of the same menu, amount and fee", delivery,
         menu + u(" totalprice[14,000]totalprice deliverytip[3000]deliverytip type1[0]type1 type2[0]type2"), true},
        {"another amount", delivery, menu + u(" totalprice[2000]totalprice"), false},
        {"another fee", delivery, menu + u(" deliverytip[0]deliverytip"), false},
        {"another timing", delivery, menu + u(" type1[1]type1"), false},
        {"the day's end, on the next day", endOfDay, at("regdatess[2026-12-18]regdatess regdatess3[00:30]regdatess3"), true},
        {"the day's end, as 24:30", endOfDay, at("regdatess[2026-12-17]regdatess regdatess3[24:30]regdatess3"), true},
        {"the day's end, its time alone", endOfDay, at("regdatess3[00:30]regdatess3"), true},
        {"the day's start", endOfDay, at("regdatess[2026-12-17]regdatess regdatess3[00:30]regdatess3"), false},
        {"noon", endOfDay, at("regdatess[2026-12-17]regdatess regdatess3[12:30]regdatess3"), false},
        {"the next day's end", endOfDay, at("regdatess[2026-12-18]regdatess regdatess3[24:30]regdatess3"), false},
        {"a delivery at the day's end, on the next day", deliveryAtEnd,
         at("regdatess[2026-12-18]regdatess deliverytime[오후 12시 30분]deliverytime"), true},
        {"a delivery at the day's end, its time as 24:30", deliveryAtEnd,
         at("regdatess[2026-12-17]regdatess deliverytime[24:30]deliverytime"), true},
        {"a delivery two days on", deliveryAtEnd, at("regdatess[2026-12-19]regdatess deliverytime[오후 12시 30분]deliverytime"),
         false},
    };
    for (const auto& r : records) {
        const QString reply = QStringLiteral("allcount[1]allcount ") +
                              record(("num[201]num phone[01028282828]phone " + r.fields).toUtf8().constData());
        const std::optional<PhoneOrders> after = PhoneOrdersIn(reply, u("010-2828-2828"));
        ASSERT_TRUE(after) << r.name;
        const RegistrationLook look = LookForRegistration(PhoneOrders{}, after, r.sent);
        EXPECT_EQ(look.seen, r.agrees ? RegistrationSeen::Registered : RegistrationSeen::NotRegistered) << r.name;
        if (r.agrees) EXPECT_EQ(look.orderNo, u("201")) << r.name;
    }
    // Two that agree alike, beside one that does not: nothing tells which is the registration.
    const QString two = QStringLiteral("allcount[3]allcount ") +
                        record(("num[201]num phone[01028282828]phone " + day + menu).toUtf8().constData()) +
                        record(("num[202]num phone[01028282828]phone " + day + other).toUtf8().constData()) +
                        record(("num[203]num phone[01028282828]phone " + day + menu).toUtf8().constData());
    const RegistrationLook look = LookForRegistration(PhoneOrders{}, PhoneOrdersIn(two, u("010-2828-2828")), takeout);
    EXPECT_EQ(look.seen, RegistrationSeen::Ambiguous);
    EXPECT_EQ(look.agreeing, QStringList({u("201"), u("203")}));
    // What was sent, kept beyond its window, reads back the same.
    const RegistrationFacts kept = RegistrationFacts::fromText(delivery.text());
    EXPECT_EQ(kept.text(), delivery.text());
    EXPECT_EQ(RegistrationFacts::fromText(takeout.text()).clock, takeout.clock);
    EXPECT_TRUE(RegistrationFacts::fromText(endOfDay.text()).sameOrderAs(endOfDay));
    EXPECT_FALSE(RegistrationFacts::fromText(endOfDay.text()).sameOrderAs(takeout));
    // The entries' last hour item, "오후 12시", is hour 24: the end of the day.
    EXPECT_EQ(RegistrationFacts::minutesOfWords(u("오후 12시"), u("00분")), 24 * 60);
    EXPECT_EQ(RegistrationFacts::minutesOfWords(u("오후 0시"), u("10분")), 12 * 60 + 10);
    EXPECT_EQ(RegistrationFacts::minutesOfWords(u("오전 0시"), u("10분")), 10);
}

// One customer's typing never makes the list unreadable: a record ended by a typed end tag and
// opened again, a whole record typed into a value, a value that shapes its record (only a list
// that holds fewer records than it counts is cut). A new record that does not read is in the way of
// a registration only where it may be that phone's and a fact that was sent cannot be read from it:
// of another phone it is nothing; of the phone, a fact that differs tells it apart; facts that
// agree leave it for staff to tell (asked); a fact given twice leaves the outcome unknown.
TEST(RegistrationCheck, ACustomersTypingNeverMakesTheListUnreadableNorAnotherPhonesRegistrationUnknown) {
    const QString pick = u("짜장면◈1◈2◈7000◈14000");
    RegistrationFacts sent;
    sent.selection = pick;
    const QString same = u("menu[<menuliner><mnuname>짜장면</mnuname><mnucount>2</mnucount><mnuprice>14000</mnuprice>"
                           "</menuliner>]menu");
    const QString other = u("menu[<menuliner><mnuname>콜라</mnuname><mnucount>1</mnucount><mnuprice>2000</mnuprice>"
                            "</menuliner>]menu");
    const QString earlier = record("num[101]num phone[01028282828]phone");
    const std::optional<PhoneOrders> before = PhoneOrdersIn(u("allcount[1]allcount ") + earlier, u("010-2828-2828"));
    ASSERT_TRUE(before);
    const struct {
        const char* name;
        QString typed;  // the new record, as the server writes it with the customer's memo
        RegistrationSeen seen;
    } cases[] = {
        {"split, another phone", u("num[201]num phone[01011112222]phone memo[빨리요]memo </menurzzs><menurzzs> memo[부탁]memo"),
         RegistrationSeen::NotRegistered},
        {"a whole record typed, another phone",
         u("num[201]num phone[01011112222]phone memo[a]memo </menurzzs><menurzzs>num[202]num phone[01099990000]phone "
           "</menurzzs><menurzzs> memo[b]memo"),
         RegistrationSeen::NotRegistered},
        {"shaped, another phone", u("num[201]num phone[01011112222]phone memo[a]memo x[y]x memo[b]memo"),
         RegistrationSeen::NotRegistered},
        {"shaped, of the phone, another menu", u("num[201]num phone[01028282828]phone ") + other + u(" memo[a]memo x[y]x memo[b]memo"),
         RegistrationSeen::NotRegistered},
        {"shaped, of the phone, the same menu", u("num[201]num phone[01028282828]phone ") + same + u(" memo[a]memo x[y]x memo[b]memo"),
         RegistrationSeen::Ambiguous},
        {"shaped, of the phone, its menu given twice",
         u("num[201]num phone[01028282828]phone ") + same + u(" memo[a]memo ") + other + u(" memo[b]memo"),
         RegistrationSeen::Unread},
        {"shaped, its phone given twice, its menu another",
         u("num[201]num phone[01028282828]phone ") + other + u(" memo[a]memo phone[01011112222]phone memo[b]memo"),
         RegistrationSeen::NotRegistered},
    };
    for (const auto& c : cases) {
        const QString list = u("allcount[2]allcount ") + earlier + QStringLiteral("<menurzzs>") + c.typed + QStringLiteral("</menurzzs>");
        const std::optional<PhoneOrders> after = PhoneOrdersIn(list, u("010-2828-2828"));
        ASSERT_TRUE(after) << c.name;
        const RegistrationLook look = LookForRegistration(before, after, sent);
        EXPECT_EQ(look.seen, c.seen) << c.name;
        if (c.seen == RegistrationSeen::Ambiguous) EXPECT_EQ(look.agreeing, QStringList{u("201")}) << c.name;
    }
}

// A delivery is known by the time it sent as its record gives it back (`deliverytime`), never by the
// requested time the server reckons itself (`regdatess3`): a web order of the phone that states
// another time, or none, is not it. A takeout's pickup time is the record's `regdatess3`.
TEST(RegistrationCheck, EachTimeIsComparedWithTheFieldThatHoldsWhatWasSent) {
    RegistrationFacts delivery;
    delivery.totalPrice = u("8000");
    delivery.timeText = u("오전 11시 30분");
    RegistrationFacts immediate;
    immediate.totalPrice = u("8000");
    immediate.timeText = QString();
    RegistrationFacts hourOnly;
    hourOnly.timeText = u("오후 5시");
    RegistrationFacts takeout;
    takeout.setTime(RegistrationFacts::minutesOfWords(u("오후 6시"), u("30분")));
    EXPECT_EQ(RegistrationFacts::minutesOfText(u("오전 11시 30분")), 11 * 60 + 30);
    EXPECT_EQ(RegistrationFacts::minutesOfText(u("11:00~12:00")), 11 * 60);
    EXPECT_FALSE(RegistrationFacts::minutesOfText(u("점심")));
    const struct {
        const RegistrationFacts& sent;
        const char* fields;
        bool agrees;
    } records[] = {
        {delivery, "totalprice[8000]totalprice regdatess3[14:02]regdatess3 deliverytime[오전 11시 30분]deliverytime", true},
        {delivery, "totalprice[8000]totalprice regdatess3[11:30]regdatess3 deliverytime[11:30]deliverytime", true},
        {delivery, "totalprice[8000]totalprice regdatess3[11:30]regdatess3 deliverytime[오후 6시 00분]deliverytime", false},
        {delivery, "totalprice[8000]totalprice regdatess3[11:30]regdatess3 deliverytime[]deliverytime", false},
        {delivery, "totalprice[8000]totalprice regdatess3[18:00]regdatess3", true},  // no time as sent: not compared
        {immediate, "totalprice[8000]totalprice regdatess3[14:02]regdatess3 deliverytime[]deliverytime", true},
        {immediate, "totalprice[8000]totalprice deliverytime[오후 5시]deliverytime", false},
        {hourOnly, "regdatess3[09:00]regdatess3 deliverytime[오후  5시]deliverytime", true},
        {hourOnly, "deliverytime[오후 6시]deliverytime", false},
        {takeout, "regdatess3[18:30]regdatess3 deliverytime[오전 9시 00분]deliverytime", true},
        {takeout, "regdatess3[18:40]regdatess3", false},
    };
    for (const auto& r : records) {
        const QString reply = QStringLiteral("allcount[1]allcount ") +
                              record(("num[201]num phone[01028282828]phone " + std::string(r.fields)).c_str());
        const std::optional<PhoneOrders> after = PhoneOrdersIn(reply, u("010-2828-2828"));
        ASSERT_TRUE(after) << r.fields;
        EXPECT_EQ(LookForRegistration(PhoneOrders{}, after, r.sent).seen,
                  r.agrees ? RegistrationSeen::Registered : RegistrationSeen::NotRegistered)
            << r.fields;
    }
    // A delivery kept before the time was compared as sent kept it as a clock: not compared now.
    EXPECT_FALSE(RegistrationFacts::fromText(u("{\"clock\":\"11:30\",\"type1\":\"0\",\"type2\":\"1\"}")).clock);
    EXPECT_EQ(RegistrationFacts::fromText(u("{\"clock\":\"18:30\",\"type1\":\"\"}")).clock, QTime(18, 30));
}

// Two entries are one order only on the same day they are for and with the same facts; what staff
// typed into 요청사항 is told apart, known or not, and every fact is kept beyond its window.
TEST(RegistrationCheck, AnEntryIsTheKeptOrderOnlyOnItsOwnDay) {
    RegistrationFacts kept;
    kept.orderedOn = QDate(2026, 12, 17);
    kept.timeText = QString();
    kept.selection = u("짜장면◈1◈2◈7000◈14000");
    kept.entered = {{u("요청사항"), u("문 앞에 두세요")}, {u("주소"), u("역삼동 123-4")}};
    RegistrationFacts entry = kept;
    EXPECT_TRUE(entry.sameOrderAs(kept));
    entry.orderedOn = kept.orderedOn.addDays(1);
    EXPECT_FALSE(entry.sameOrderAs(kept));
    entry = kept;
    entry.entered[u("요청사항")] = u("벨 누르지 마세요");
    entry.entered[u("주소")] = u("역삼동 55");
    EXPECT_TRUE(entry.sameOrderAs(kept));
    EXPECT_EQ(entry.enteredDifferences(kept), (QStringList{u("요청사항"), u("주소")}));
    // What one of the two does not carry (kept by an older version) is not compared.
    entry.entered.remove(u("요청사항"));
    EXPECT_EQ(entry.enteredDifferences(kept), QStringList{u("주소")});
    EXPECT_EQ(entry.enteredDifferences(RegistrationFacts::fromText(u("{\"request\":\"문 앞에 두세요\"}"))), QStringList());
    const RegistrationFacts back = RegistrationFacts::fromText(kept.text());
    EXPECT_EQ(back.text(), kept.text());
    EXPECT_TRUE(back.sameOrderAs(kept) && back.enteredDifferences(kept).isEmpty());
    EXPECT_EQ(back.timeText, QString());
}

TEST(RegistrationCheck, OfATelephoneOrderAndAWebOrderOfThePhoneTheTelephoneOrderIsTheRegistration) {
    EXPECT_EQ(TelephoneCandidates(numbers({"1111", "1112"}), numbers({"1112"})), numbers({"1111"}));
    // Where the list marks none, or all, of them, nothing tells them apart.
    EXPECT_EQ(TelephoneCandidates(numbers({"1111", "1112"}), {}), numbers({"1111", "1112"}));
    EXPECT_EQ(TelephoneCandidates(numbers({"1111", "1112"}), numbers({"1111", "1112"})), numbers({"1111", "1112"}));
}

TEST(RegistrationCheck, APhoneTypedWithLettersIsComparedAsItWasSent) {
    EXPECT_EQ(RegistrationPhoneKey(u("010-1234 5678")), u("01012345678"));
    EXPECT_EQ(RegistrationPhoneKey(u("01O-1717-1717")), u("01O17171717"));
    EXPECT_EQ(RegistrationPhoneKey(u("-")), QString());
    const QString reply = QStringLiteral("allcount[2]allcount ") + record("num[101]num phone[01O17171717]phone") +
                          record("num[102]num phone[01017171717]phone");
    EXPECT_EQ(phoneNumbers(reply, "01O-1717-1717"), numbers({"101"}));
    EXPECT_EQ(phoneNumbers(reply, "010-1717-1717"), numbers({"102"}));
}

}  // namespace registration_check_test
