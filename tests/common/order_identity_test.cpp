#include "common/order_identity.h"
#include "common/tagged_reply.h"

#include "support/order_identity_cases.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace order_identity_test {

// A list's records as the reader cuts them (views into `list`), and whether a value shaped each.
QList<QStringView> listRecordsOf(const QString& list, QList<bool>* shaped = nullptr) {
    QList<QStringView> records;
    ForEachListRecord(
        list,
        [&records](QStringView r) {
            records << r;
            return true;
        },
        nullptr, shaped);
    return records;
}

// What a list's records give, as the poll and the boards read it (views into `list`).
std::vector<ListedNumbers> listedNumbersOf(const QString& list) {
    QList<bool> shaped;
    const QList<QStringView> records = listRecordsOf(list, &shaped);
    return ListRecordNumbers(list, records, shaped);
}

// Every writing of the table: the same order where nothing both sides state differs, whichever
// side the row is.
TEST(OrderIdentity, AFactDecidesOnlyWhereBothSidesStateItReadably) {
    for (const OrderWritingCase& c : OrderWritingCases()) {
        SCOPED_TRACE(c.name);
        const OrderFacts row{QStringLiteral("1003"), QStringLiteral("접수"), c.rowPhone, c.rowTime};
        const OrderFacts own{QStringLiteral("1003"), QStringLiteral("접수"), c.ownPhone, c.ownTime};
        const OrderFactsCheck check = CheckOrderFacts(OrderRoad::Takeout, row, own);
        EXPECT_EQ(check.sameOrder, c.sameOrder);
        EXPECT_EQ(check.onRoad(), c.sameOrder);
        EXPECT_EQ(check.differs.isEmpty(), c.sameOrder);
        EXPECT_EQ(CheckOrderFacts(OrderRoad::Takeout, own, row).sameOrder, c.sameOrder);
    }
}

TEST(OrderIdentity, PhonesAndMomentsAsNumbers) {
    EXPECT_EQ(ComparablePhone(QStringLiteral("+82 10-1234-5678")), QStringLiteral("01012345678"));
    EXPECT_EQ(ComparablePhone(QStringLiteral("82-2-123-4567")), QStringLiteral("021234567"));
    EXPECT_EQ(ComparablePhone(QStringLiteral("000--0042")), QStringLiteral("0042"));
    EXPECT_EQ(ComparablePhone(QStringLiteral("010--8242")), QStringLiteral("8242"));  // a slip number, no country code
    EXPECT_EQ(ComparablePhone(QStringLiteral("010-12ab-5678")), QString());
    EXPECT_EQ(ComparablePhone(QStringLiteral(" - ")), QString());
    // What a look-up sends: a phone read as one as its national digits; a slip number, a text
    // that is no phone, or the last digits staff typed as written less its "-".
    EXPECT_EQ(PhoneForLookup(QStringLiteral("(010) 1234-5678 ")), QStringLiteral("01012345678"));
    EXPECT_EQ(PhoneForLookup(QStringLiteral("000--0042")), QStringLiteral("0000042"));
    EXPECT_EQ(PhoneForLookup(QStringLiteral("010-12ab-5678")), QStringLiteral("01012ab5678"));
    EXPECT_EQ(PhoneForLookup(QStringLiteral("5678")), QStringLiteral("5678"));
    EXPECT_EQ(PhoneForLookup(QStringLiteral(" - ")), QStringLiteral("  "));

    const StatedMoment pm = ReadStatedMoment(QStringLiteral("2026/01/05 오후 12:07:30"));
    EXPECT_EQ(pm.month, 1);
    EXPECT_EQ(pm.day, 5);
    EXPECT_EQ(pm.hour, 12);
    EXPECT_EQ(pm.minute, 7);
    const StatedMoment after = ReadStatedMoment(QStringLiteral("12.13 6:30 PM"));
    EXPECT_EQ(after.hour, 18);
    EXPECT_EQ(after.day, 13);
    // What cannot be a day or a time of day states none.
    EXPECT_FALSE(ReadStatedMoment(QStringLiteral("13-31 25:10")).hasDay());
    EXPECT_FALSE(ReadStatedMoment(QStringLiteral("13-31 25:10")).hasClock());
    EXPECT_FALSE(ReadStatedMoment(QStringLiteral("오후 13:10")).hasClock());
    EXPECT_FALSE(ReadStatedMoment(QStringLiteral("곧")).hasDay());
}

// The state: at the row's step or later is the order on its road; refused, cancelled and
// no-show left it. Each board's road in its own words, the server's or the row's.
TEST(OrderIdentity, TheStateAtTheRowsStepOrLater) {
    using M = OrderStateMove;
    const struct {
        OrderRoad road;
        const char* row;
        const char* own;
        M move;
    } cases[] = {
        {OrderRoad::Takeout, "접수", "접수", M::Same},       {OrderRoad::Takeout, "접수", "준비", M::Later},
        {OrderRoad::Takeout, "준비", "픽업", M::Later},      {OrderRoad::Takeout, "준비", "완료", M::Later},
        {OrderRoad::Takeout, "픽업", "완료", M::Later},      {OrderRoad::Takeout, "준비", "접수", M::Earlier},
        {OrderRoad::Takeout, "접수", "거절", M::Left},       {OrderRoad::Takeout, "접수", "취소(고객)", M::Left},
        {OrderRoad::Takeout, "접수", "noshow", M::Left},     {OrderRoad::Takeout, "접수", "모름", M::Unknown},
        {OrderRoad::Takeout, "접수", "", M::Same},           {OrderRoad::Takeout, "", "완료", M::Same},
        {OrderRoad::Takeout, "", "거절", M::Left},           {OrderRoad::Delivery, "수락", "출발", M::Later},
        {OrderRoad::Delivery, "출발", "완료", M::Later},     {OrderRoad::Delivery, "대기", "취소", M::Left},
        {OrderRoad::Reservation, "대기", "Y", M::Later},     {OrderRoad::Reservation, "확정", "Y", M::Same},
        {OrderRoad::Reservation, "확정", "finish", M::Later}, {OrderRoad::Reservation, "대기", "N", M::Left},
        {OrderRoad::Reservation, "확정", "NS", M::Left},     {OrderRoad::Reservation, "확정", "S", M::Earlier},
        {OrderRoad::Waiting, "접수", "호출", M::Later},      {OrderRoad::Waiting, "호출", "완료", M::Later},
        {OrderRoad::Waiting, "입장완료", "완료", M::Same},   {OrderRoad::Waiting, "입장완료", "계산완료", M::Later},
        {OrderRoad::Waiting, "호출", "안내", M::Earlier},    {OrderRoad::Waiting, "접수", "noshow", M::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " -> " + c.own);
        EXPECT_EQ(OrderStateAgainst(c.road, QString::fromUtf8(c.row), QString::fromUtf8(c.own)), c.move);
        const OrderFactsCheck check =
            CheckOrderFacts(c.road, {QStringLiteral("7"), QString::fromUtf8(c.row), {}, {}},
                            {QStringLiteral("007"), QString::fromUtf8(c.own), {}, {}}, OrderPointer::NumberOnly);
        EXPECT_TRUE(check.sameOrder);
        EXPECT_EQ(check.onRoad(), c.move == M::Same || c.move == M::Later);
    }
    EXPECT_FALSE(CheckOrderFacts(OrderRoad::Takeout, {QStringLiteral("7"), {}, {}, {}}, {QStringLiteral("8"), {}, {}, {}}).sameOrder);
    EXPECT_EQ(OrderRoadStep(OrderRoad::Takeout, QStringLiteral("픽업")), 3);
    EXPECT_EQ(OrderRoadStep(OrderRoad::Delivery, QStringLiteral("완료")), 3);
    EXPECT_EQ(OrderRoadStep(OrderRoad::Takeout, QStringLiteral("취소")), std::nullopt);
}

// A record is the order only where it and the own reply both state the phone or the time
// readably: a customer can type a record of a number and a state word alone, or of unreadable
// values, and such a record points at no order. A number alone (a spool's job) states nothing more.
TEST(OrderIdentity, ARecordThatStatesNeitherPhoneNorTimePointsAtNoOrder) {
    const OrderFacts own{QStringLiteral("1003"), QStringLiteral("완료"), QStringLiteral("010-4444-5555"),
                         QStringLiteral("2026-12-15 10:40")};
    const struct {
        const char* name;
        const char* phone;
        const char* time;
        bool sameOrder;
    } cases[] = {
        {"neither given", "", "", false},
        {"both unreadable", "x", "x", false},
        {"field-like text", "phone[x]phone", "regdates[x]regdates", false},
        {"only the phone, the same", "01044445555", "", true},
        {"only the day, the same", "", "12-15(화)", true},
        {"only the time of day, the same", "x", "오전 10:40", true},
        {"the phone, another", "010-1111-2222", "", false},
        {"the phone the same, the day another", "010-4444-5555", "12-14 10:40", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderFacts row{QStringLiteral("1003"), QStringLiteral("대기"), QString::fromUtf8(c.phone), QString::fromUtf8(c.time)};
        EXPECT_EQ(CheckOrderFacts(OrderRoad::Takeout, row, own).sameOrder, c.sameOrder);
        EXPECT_EQ(OrderFactsWitnessed(row, own), c.sameOrder || std::string(c.name).find("another") != std::string::npos);
    }
    EXPECT_TRUE(CheckOrderFacts(OrderRoad::Takeout, {QStringLiteral("1003"), {}, {}, {}}, own, OrderPointer::NumberOnly).sameOrder);
}

// The number a list record states, one rule for the poll, the boards and the formatters: a whole
// record's "num" read once, its digits as the server writes them; a shaped record's "num[…]num" that every one
// it holds gives alike, never the "num[" ending a longer opening such as "menunum[".
TEST(OrderIdentity, TheNumberARecordStates) {
    const struct {
        const char* record;
        bool shaped;
        const char* number;
    } cases[] = {
        {"num[7]num memo[a]memo", false, "7"},
        // One writing of a number: its digits, the first not 0. Any other states none, so a typed
        // "01104" is never order 1104's.
        {"num[ 7 ]num memo[a]memo", false, ""},
        {"num[01104]num", false, ""},
        {"num[001104]num", false, ""},
        {"num[ 1104]num", false, ""},
        {"num[+1104]num", false, ""},
        {"num[0]num", false, ""},
        {"num[7]num memo[x]memo num[07]num]memo", true, "7"},
        {"memo[a]memo num[7a]num", false, ""},
        // Every number the order number's type holds, to its largest; one past it is none, nor
        // are its digits before the last.
        {"num[123456789]num", false, "123456789"},
        {"num[1234567890]num", false, "1234567890"},
        {"num[2147483647]num", false, "2147483647"},
        {"num[2147483648]num", false, ""},
        {"num[9999999999]num", false, ""},
        {"num[21474836470]num", false, ""},
        {"num[１１０４]num", false, ""},
        {"num[1,104]num", false, ""},
        {"num[2147483647]num memo[x]memo num[2147483647]num]memo", true, "2147483647"},
        {"num[1104]num memo[x]memo num[2147483648]num num[21474836470]num]memo", true, "1104"},
        {"num[7]num num[8]num", false, ""},  // given twice: neither
        {"memo[a]memo", false, ""},
        {"num[7]num memo[x]memo num[7]num]memo", true, "7"},
        {"num[7]num memo[x]memo num[8]num]memo", true, ""},
        // A customer's "menunum[…]num" is no number of the record.
        {"num[7]num memo[x]memo menunum[12]num]memo", true, "7"},
        {"memo[x]memo menunum[12]num]memo", true, ""},
        // Fields one after the other without a blank: "]memo" closes the memo, "num[" opens.
        {"memo[a]memonum[7]numphone[1]phone", false, "7"},
        {"memo[x]memo num[8]num memo[x]memonum[7]numphone[1]phone", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordOrderNumber(QString::fromUtf8(c.record), c.shaped), QString::fromUtf8(c.number)) << c.record;
        if (!c.shaped) {
            QString num;
            ReadNamedField(QString::fromUtf8(c.record), QStringLiteral("num"), num);
            EXPECT_EQ(StatedOrderNumber(num), QString::fromUtf8(c.number)) << c.record;
        }
    }
    // The typed number and the record's own after the memo, each once.
    EXPECT_EQ(RecordOrderNumbers(u"memo[x]memo num[8]num memo[x]memonum[7]numphone[1]phone"),
              (QStringList{QStringLiteral("8"), QStringLiteral("7")}));
}

// A customer who types thousands of distinct "num[…]num" into one memo: reading them costs steps
// in proportion, each look-up among those read before counted, four times the numbers about four
// times the steps, never sixteen; and every one of them is read once, in order.
TEST(OrderIdentity, DistinctTypedNumbersCostStepsInProportion) {
    const auto read = [](int n, QStringList& numbers) {
        QString record = QStringLiteral("num[1101]num memo[x]memo ");
        for (int i = 0; i < n; ++i) record += QStringLiteral("num[%1]num ").arg(2000000000 + i);
        record += QStringLiteral("num[1101]num memo[x]memo");
        const qint64 before = TaggedReadingSteps();
        numbers = RecordOrderNumbers(record);
        return TaggedReadingSteps() - before;
    };
    QStringList small, large;
    const qint64 fewSteps = read(2000, small), manySteps = read(8000, large);
    ASSERT_EQ(small.size(), 2001);
    ASSERT_EQ(large.size(), 8001);
    EXPECT_EQ(large.front(), QStringLiteral("1101"));
    EXPECT_EQ(large.back(), QStringLiteral("2000007999"));
    EXPECT_GE(fewSteps, 2000);
    EXPECT_LT(double(manySteps), 5.0 * double(fewSteps)) << fewSteps << " steps, then " << manySteps;
}

// The number a typer's record stands for where a record tag the customer typed cut it, and the
// piece ahead of it reads whole with a number of its own: the server's place is the one every
// record of one number shares, not where the first whole record gives its number, so the typer's
// own number is kept whatever the list lists first, wherever the server writes the number and
// whether it glues the fields or not.
TEST(OrderIdentity, ATypersOwnNumberIsTheOneInTheServersPlace) {
    enum Place { First, AfterMemo, Last };
    const auto record = [](int num, const QString& memo, Place place, bool spaced) {
        QStringList fields{QStringLiteral("YN[대기]YN"), QStringLiteral("phone[010-%1-0000]phone").arg(num),
                           QStringLiteral("regdate[2026-12-17 11:00]regdate"), QStringLiteral("memo[%1]memo").arg(memo)};
        fields.insert(place == First ? 0 : place == AfterMemo ? 4 : fields.size(), QStringLiteral("num[%1]num").arg(num));
        fields << QStringLiteral("serial[T%1]serial").arg(num % 100);
        return QStringLiteral("<menurzzs>") + fields.join(spaced ? QStringLiteral(" ") : QString()) + QStringLiteral("</menurzzs>");
    };
    // A whole record typed ahead of its own, then another order's number and phone opening the rest.
    const QString ahead = QStringLiteral("빨리요]memo q[1]q num[987654]num phone[010-0000-1111]phone </menurzzs><menurzzs> q[1]q "
                                         "num[1101]num phone[010-1101-0000]phone memo[부탁해요");
    // Another field's end and a number typed after it.
    const QString after = QStringLiteral("x]menu num[987654]num pay[y");
    for (const QString& typed : {ahead, after})
        for (const Place place : {First, AfterMemo, Last})
            for (const bool spaced : {false, true}) {
                SCOPED_TRACE(typed.toStdString() + (place == First ? " first" : place == AfterMemo ? " after the memo" : " last") +
                             (spaced ? ", spaced" : ", glued"));
                const QString list = QStringLiteral("성공 allcount[4]allcount ") + record(1102, typed, place, spaced) +
                                     record(1101, QStringLiteral("a"), place, spaced) + record(1103, QStringLiteral("b"), place, spaced) +
                                     record(1104, QStringLiteral("c"), place, spaced);
                QStringList given;
                for (const ListedNumbers& n : listedNumbersOf(list)) given << n.number << n.several;
                EXPECT_TRUE(given.contains(QStringLiteral("1102"))) << given.join(u',').toStdString();
                for (const QString& honest : {QStringLiteral("1101"), QStringLiteral("1103"), QStringLiteral("1104")})
                    EXPECT_TRUE(given.contains(honest)) << given.join(u',').toStdString();
            }
}

// The records between the pieces of a record its customer split with typed record tags are
// enclosed, and no other: a value run on over them (closed by the piece after them), ended and
// opened again after them (the server's closing closes it), or ended before them (the server's
// closing stands alone after them), glued or spaced; an honest list whose
// records each give their fields in an order of their own, a value left open that nothing after it
// closes, and a typed record tag alone enclose nothing.
TEST(OrderIdentity, RecordsBetweenThePiecesOfASplitRecordAreEnclosed) {
    const auto enclosedIn = [](const QString& list) {
        QStringList out;
        for (const ListedNumbers& n : listedNumbersOf(list))
            if (n.enclosed) out << n.number;
        return out;
    };
    const QString copy = QStringLiteral("num[9001]num YN[대기]YN phone[010-1101-0000]phone memo[a]memo menu[김밥]menu");
    struct Case {
        const char* what;
        QString memo;
        QStringList enclosed;
    };
    const QString tags = QStringLiteral("</menurzzs><menurzzs>");
    const Case cases[] = {
        {"run on", QStringLiteral("부탁") + tags + copy + tags + QString(copy).replace(QStringLiteral("9001"), QStringLiteral("9002")) + tags + QStringLiteral("끝"),
         {QStringLiteral("9001"), QStringLiteral("9002")}},
        {"ended and opened again", QStringLiteral("x]memo") + tags + copy + tags + QStringLiteral("memo[x"), {QStringLiteral("9001")}},
        {"ended, the server's closing alone after", QStringLiteral("x]memo") + tags + copy + tags + QStringLiteral("끝"),
         {QStringLiteral("9001")}},
        {"opened again within the copy", QStringLiteral("x]memo") + tags + copy + QStringLiteral("memo[x"), {}},
        {"a record tag alone", QStringLiteral("시작 <menurzzs>끝"), {}},
        {"left open, closed by nothing", QStringLiteral("부탁") + tags + copy + tags + QStringLiteral("zzz[끝"), {}},
    };
    for (const Case& c : cases)
        for (const bool spaced : {false, true})
            for (const bool numberLast : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (spaced ? ", spaced" : ", glued") + (numberLast ? ", number last" : ", number first"));
                const QString gap = spaced ? QStringLiteral(" ") : QString();
                const auto record = [&](int num, const QString& memo) {
                    const QString n = QStringLiteral("num[") + QString::number(num) + QStringLiteral("]num");
                    return QStringLiteral("<menurzzs>") + (numberLast ? QString() : n + gap) + QStringLiteral("YN[대기]YN") + gap +
                           QStringLiteral("phone[010-1234-0000]phone") + gap + QStringLiteral("memo[") + memo + QStringLiteral("]memo") +
                           gap + QStringLiteral("menu[김밥]menu") + (numberLast ? gap + n : QString()) + QStringLiteral("</menurzzs>");
                };
                const QString list = QStringLiteral("성공 allcount[3]allcount ") + record(1101, QStringLiteral("a")) +
                                     record(1102, c.memo) + record(1103, QStringLiteral("b"));
                EXPECT_EQ(enclosedIn(list), c.enclosed) << list.toStdString();
            }
    // Each record its own field order, a typer's record among them.
    const QString shuffled = QStringLiteral(
        "<menurzzs>num[1]num memo[a]memo phone[010]phone</menurzzs><menurzzs>memo[b]memo phone[011]phone num[2]num</menurzzs>"
        "<menurzzs>phone[012]phone num[3]num memo[c]memo</menurzzs><menurzzs>num[4]num memo[x]memo y]memo phone[013]phone</menurzzs>");
    EXPECT_EQ(enclosedIn(shuffled), QStringList());
}

// The records an order's own reply holds in a value are those its customer typed there, wherever
// the server writes the order's number (before the value or after it), the last of them ending
// where the value ends included, and only those: a record of the same text the server wrote beside
// the typer's record, before or after it, is not held, nor are the records of the same text typed
// in another customer's value wholly before or after the order's own record, nor anything where
// the reply's value holds no record tag or stands nowhere in the list.
TEST(OrderIdentity, AnOwnReplyHoldsOnlyTheRecordsItsCustomerTypedInItsValue) {
    const QString copy = QStringLiteral("num[900]numYN[대기]YNmemo[a]memo");
    const QString typed = QStringLiteral("x]memo</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs><menurzzs>") + copy +
                          QStringLiteral("</menurzzs><menurzzs>memo[x");
    const QString honest = QStringLiteral("<menurzzs>") + copy + QStringLiteral("</menurzzs>");
    const QString reply = QStringLiteral("num[5]num YN[대기]YN memo[") + typed + QStringLiteral("]memo phone[010]phone");
    struct Case {
        const char* name;
        QString list;
        QString reply;
        QList<qsizetype> held;  // by the record's place in the list
        QList<qsizetype> typers = {};  // the records of the typer it begins or ends in, where they give other numbers
    };
    const QString numberFirst = QStringLiteral("<menurzzs>num[5]numYN[대기]YNmemo[") + typed + QStringLiteral("]memo</menurzzs>");
    const QString numberAfter = QStringLiteral("<menurzzs>YN[대기]YNmemo[") + typed + QStringLiteral("]memonum[5]num</menurzzs>");
    const Case cases[] = {
        {"the number before the value", numberFirst, reply, {1, 2}},
        {"the number after the value", numberAfter, reply, {1, 2}},
        {"the server's own record of that text after it", numberFirst + honest, reply, {1, 2}},
        {"the server's own record of that text before it", honest + numberAfter, reply, {2, 3}},
        // A value that is the records alone: the same text the server wrote right after the typer's
        // record is no value of it.
        {"records alone, the server's own record of that text after it",
         QStringLiteral("<menurzzs>YN[대기]YNmemo[</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs><menurzzs>]memonum[5]num</menurzzs>") +
             honest + QStringLiteral("<menurzzs>num[7]numYN[대기]YN</menurzzs>"),
         QStringLiteral("num[5]num memo[</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs><menurzzs>]memo"), {1}},
        // The value ends with a typed record's own end tag: that record stands inside it whole.
        {"a value ending exactly with a record's end tag",
         QStringLiteral("<menurzzs>num[5]numYN[대기]YNmemo[x]memo</menurzzs><menurzzs>") + copy +
             QStringLiteral("</menurzzs>]memo</menurzzs>") + honest,
         QStringLiteral("num[5]num memo[x]memo</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs>]memo"), {1}},
        // The same text in another customer's value, wholly before or wholly after the order's own
        // record: that customer's typing, not this order's, and the records in it are not held.
        {"the same text ending before the order's own record",
         QStringLiteral("<menurzzs>num[6]numYN[대기]YNmemo[") + typed + QStringLiteral("]memo</menurzzs>") +
             QStringLiteral("<menurzzs>num[5]numYN[대기]YNmemo[a]memo</menurzzs>"),
         reply, {}},
        {"the same text beginning after the order's own record",
         QStringLiteral("<menurzzs>num[5]numYN[대기]YNmemo[a]memo</menurzzs>") + QStringLiteral("<menurzzs>num[6]numYN[대기]YNmemo[") +
             typed + QStringLiteral("]memo</menurzzs>"),
         reply, {}},
        // The value first in the record and never closed by its customer, ending with a typed
        // record's end tag: the rest of the typer's record (its number) spills after the last copy,
        // which gives both numbers; that record is the typer's, and every other copy is held.
        {"a value first and never closed, the number in the spill after the last copy",
         QStringLiteral("<menurzzs>memo[x</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs><menurzzs>") + copy +
             QStringLiteral("</menurzzs>]memonum[5]numYN[대기]YN</menurzzs>") + honest,
         QStringLiteral("num[5]num memo[x</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs><menurzzs>") + copy +
             QStringLiteral("</menurzzs>]memo"),
         {1}, {2}},
        {"a value that holds no record tag", numberFirst, QStringLiteral("num[5]num memo[x]memo"), {}},
        {"another value than the list's", numberFirst, QStringLiteral("memo[y</menurzzs><menurzzs>") + copy + QStringLiteral("</menurzzs>]memo"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = QStringLiteral("성공 allcount[1]allcount") + c.list;
        const QList<QStringView> records = listRecordsOf(list);
        // The records that give the order's number, as the list reader reads them (a record's
        // spill with it).
        std::vector<qsizetype> own;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const qsizetype from = records[i].data() - list.data();
            const qsizetype to = i + 1 < records.size() ? records[i + 1].data() - list.data() : list.size();
            if (list.sliced(from, to - from).contains(QStringLiteral("num[5]num"))) own.push_back(i);
        }
        ASSERT_FALSE(own.empty());
        const HeldRecords held = RecordsHeldBy(list, records, TypedRecordsSpan(c.reply), own);
        EXPECT_EQ(QList<qsizetype>(held.held.begin(), held.held.end()), c.held);
        if (!c.typers.isEmpty()) EXPECT_EQ(QList<qsizetype>(held.typers.begin(), held.typers.end()), c.typers);
    }
}

}  // namespace order_identity_test
