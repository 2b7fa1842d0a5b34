#include "orders/entry/registration_check.h"

#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/own_values.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/board/board_list_load.h"
#include "orders/detail/pickup_items.h"
#include "orders/entry/entry_times.h"
#include "orders/entry/member_requests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString kWebOrder = QStringLiteral("웹주문");
const QString kRequestCaption = QStringLiteral("요청사항");

// One list of the board (every state), asked again while it does not come back whole.
std::optional<PhoneOrders> listedOrdersOfPhone(const BoardKind& board, BoardFilter filter, const QString& phone,
                                               const QStringList& ownValues) {
    filter.state = -1;
    for (int tried = 0; tried < kListReadTries; ++tried) {
        const ServerReply reply = ServerPost(QStringLiteral("등록_확인"), board.listPath, BoardListBody(board, filter),
                                             QStringLiteral("_WinHttp_4"));
        if (!reply.ok()) continue;
        if (std::optional<PhoneOrders> orders = PhoneOrdersIn(reply.text, phone, ownValues)) return orders;
    }
    return std::nullopt;
}

// A field of a record a value's text shaped, read only where the record gives it once and its
// own closing marker ends it; none where it gives none.
enum class Given { None, Once, Garbled };
Given givenOnce(QStringView record, const QString& name, QString& value) {
    const QString open = name + u'[';
    qsizetype found = -1;
    for (qsizetype at = record.indexOf(open); at >= 0; at = record.indexOf(open, at + 1)) {
        // "deliveryregdate[" opens another field.
        if (!NameStartsAt(record, at)) continue;
        if (found >= 0) return Given::Garbled;
        found = at;
    }
    if (found < 0) return Given::None;
    const qsizetype from = found + open.size();
    const qsizetype end = record.indexOf(u']' + name, from);
    if (end < 0) return Given::Garbled;
    value = record.sliced(from, end - from).toString();
    return Given::Once;
}

// The fields a record states of its order, in the order ListedFacts reads them.
const QStringList& factFields() {
    static const QStringList names{QStringLiteral("regdatess"),  QStringLiteral("regdatess3"), QStringLiteral("regdate"),
                                   QStringLiteral("menu"),       QStringLiteral("totalprice"), QStringLiteral("deliverytip"),
                                   QStringLiteral("type1"),      QStringLiteral("type2"),      QStringLiteral("toname"),
                                   QStringLiteral("YN"),         QStringLiteral("deliverytime")};
    return names;
}

// What a record states, each field by index into factFields: given, and its value.
template <class Field>
ListedFacts factsOf(Field&& field) {
    QString value;
    const auto optionalValue = [&](int index) {
        return field(index, value) ? std::optional<QString>(value) : std::nullopt;
    };
    ListedFacts f;
    if (field(8, value)) f.form = value.trimmed();
    if (field(9, value)) f.state = value.trimmed();
    if (field(0, value))
        f.day = value;
    else if (field(2, value))
        f.day = value;
    f.clockGiven = field(1, value);
    if (f.clockGiven) f.clock = value;
    f.menu = optionalValue(3);
    f.totalPrice = optionalValue(4);
    f.deliveryTip = optionalValue(5);
    f.type1 = optionalValue(6);
    f.type2 = optionalValue(7);
    f.deliveryTime = optionalValue(10);
    return f;
}

// What a record a value's text shaped states, from the fields it gives once.
ListedFacts shapedFacts(QStringView record) {
    QStringList garbled;
    ListedFacts f = factsOf([&](int index, QString& value) {
        const Given given = givenOnce(record, factFields().at(index), value);
        if (given == Given::Garbled) garbled << factFields().at(index);
        return given == Given::Once;
    });
    f.garbled = garbled;
    return f;
}

// Whether a record that does not read may be the phone's: it gives that phone, or none that reads.
bool mayBeOfPhone(QStringView record, bool shaped, const QString& phoneKey) {
    QString phone;
    if (shaped) {
        if (givenOnce(record, QStringLiteral("phone"), phone) != Given::Once) return true;
    } else {
        bool closed = false;
        phone = ReadRecordField(record, u"phone", &closed);
        if (!closed) return true;
    }
    return RegistrationPhoneKey(phone) == phoneKey;
}

BoardFilter oneDay(const QDate& day) {
    BoardFilter f;
    f.allDates = false;
    f.from = f.to = day;
    f.skipBeforeToday = false;
    return f;
}

}  // namespace

QString RegistrationPhoneKey(const QString& phone) {
    const QString comparable = ComparablePhone(phone);
    return comparable.isEmpty() ? PhoneDigits(phone).trimmed() : comparable;
}

ListedOrders ReadListedOrders(const QString& listReply, const QString& factsOfPhone, QHash<QString, ListedFacts>* facts,
                              PhoneDoubts* doubts) {
    ListedOrders listed;
    QString head;
    QList<bool> shaped;
    QList<QStringView> records;
    ForEachListRecord(
        listReply,
        [&records](QStringView record) {
            records.append(record);
            return true;
        },
        &head, &shaped);
    // Every board's list gives its count of waiting orders; one that gives its count of all orders
    // gave its counts with that one.
    const QString allCount = QStringLiteral("allcount"), waitingCount = QStringLiteral("scount");
    listed.whole = ListReplyWhole(listReply, head, records, head.contains(allCount + u'[') ? allCount : waitingCount,
                                  {allCount, waitingCount});

    RecordFieldFinder fields({QStringLiteral("phone"), QStringLiteral("YN"), QStringLiteral("toname")});
    RecordFieldFinder stated(factFields());
    const bool ofPhone = !factsOfPhone.isNull();
    QList<QString> numbers(records.size());
    QHash<QString, int> given;
    for (qsizetype i = 0; i < records.size(); ++i) {
        numbers[i] = RecordOrderNumber(records[i], shaped.value(i));
        if (!numbers[i].isEmpty()) ++given[numbers[i]];
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const bool wasShaped = shaped.value(i);
        const QString& num = numbers[i];
        if (num.isEmpty()) {
            if (!wasShaped) continue;
            ++listed.nameless;
            if (doubts && ofPhone && mayBeOfPhone(records[i], true, factsOfPhone)) ++doubts->nameless;
            continue;
        }
        if (given.value(num) > 1 || wasShaped) {
            // Read neither: which of them is the order only its own reply could tell.
            listed.unread.insert(num);
            if (!doubts || !ofPhone || !mayBeOfPhone(records[i], wasShaped, factsOfPhone)) continue;
            if (wasShaped) {
                doubts->byNumber[num].append(shapedFacts(records[i]));
            } else {
                stated.find(records[i]);
                doubts->byNumber[num].append(
                    factsOf([&stated](int index, QString& value) {
                        if (!stated.has(index)) return false;
                        value = stated.value(index);
                        return true;
                    }));
            }
            continue;
        }
        fields.find(records[i]);
        const ListedOrder order{RegistrationPhoneKey(fields.value(0)), fields.value(1).trimmed(), fields.value(2).trimmed()};
        listed.byNumber.insert(num, order);
        if (!facts || !ofPhone || order.phoneKey != factsOfPhone) continue;
        stated.find(records[i]);
        facts->insert(num, factsOf([&stated](int index, QString& value) {
                          if (!stated.has(index)) return false;
                          value = stated.value(index);
                          return true;
                      }));
    }
    ForgetTaggedReadPositions();
    return listed;
}

void PhoneOrders::unite(const PhoneOrders& other) {
    numbers.unite(other.numbers);
    web.unite(other.web);
    listed.unite(other.listed);
    unread.unite(other.unread);
    facts.insert(other.facts);
    for (auto it = other.doubtful.cbegin(); it != other.doubtful.cend(); ++it)
        if (!doubtful.contains(it.key())) doubtful.insert(it.key(), it.value());
    // A number one list reads and another cannot is read where it reads.
    unread.subtract(numbers);
    doubtful.removeIf([this](const auto& d) { return numbers.contains(d.key()); });
    nameless = std::max(nameless, other.nameless);
}

std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone, const QStringList& ownValues) {
    PhoneOrders orders;
    const QString wanted = RegistrationPhoneKey(phone);
    PhoneDoubts doubts;
    const QString reply = ownValues.isEmpty() ? listReply : WithOwnValuesPlain(listReply, ownValues);
    const ListedOrders listed =
        ReadListedOrders(reply, wanted.isNull() ? QStringLiteral("") : wanted, &orders.facts, &doubts);
    if (!listed.whole) return std::nullopt;
    orders.doubtful = doubts.byNumber;
    for (auto it = listed.byNumber.cbegin(); it != listed.byNumber.cend(); ++it) {
        orders.listed.insert(it.key());
        if (it->phoneKey != wanted) continue;
        orders.numbers.insert(it.key());
        if (it->form == kWebOrder) orders.web.insert(it.key());
    }
    orders.unread = listed.unread;
    orders.nameless = doubts.nameless;
    orders.listed.unite(listed.unread);
    return orders;
}

std::optional<PhoneOrders> ReadPhoneOrders(const BoardKind& board, const QString& phone, const QDate& day,
                                           const QStringList& ownValues, bool dayEnd) {
    std::optional<PhoneOrders> orders = listedOrdersOfPhone(board, BoardFilter{}, phone, ownValues);
    if (!orders) return std::nullopt;
    // The list leaves out what is past by the server's day. A server whose day has already
    // turned would leave out an order dated by the program's today, and one for a day before
    // it is in none of them: those days are read as well, nothing left out. The program's clock
    // says which day it is, as everywhere else.
    const QDate today = WallNow().date();
    QList<QDate> days{today};
    if (day.isValid() && day < today) days << day;
    if (day.isValid() && dayEnd && day.addDays(1) < today) days << day.addDays(1);
    for (const QDate& d : days) {
        const std::optional<PhoneOrders> ofDay = listedOrdersOfPhone(board, oneDay(d), phone, ownValues);
        if (!ofDay) return std::nullopt;
        orders->unite(*ofDay);
    }
    return orders;
}

QSet<QString> NewPhoneOrders(const PhoneOrders& before, const PhoneOrders& after) {
    QSet<QString> fresh = after.numbers;
    return fresh.subtract(before.listed);
}

namespace {

// A menu as both sides' readers take it: the lines the server's text gives back, so one menu
// written in two ways (escaped or not, a unit price left to be worked out) compares alike.
QString menuKey(const QString& menuText) { return menuText.isEmpty() ? QString() : TOKEN_Order(menuText); }

// A number written with or without its thousands' commas; none for a text that is no number.
std::optional<qint64> amountOf(const QString& text) {
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

constexpr int kDayMinutes = 24 * 60;

// A time as it was sent and as a record gives it back: the same text, blanks aside, or the same
// time of day where both read as one (24:10 of a day is 00:10 of the next: the day is compared on
// its own).
bool sameTimeText(const QString& listed, const QString& sent) {
    const QString a = listed.simplified(), b = sent.simplified();
    if (a == b) return true;
    const std::optional<int> x = RegistrationFacts::minutesOfText(a), y = RegistrationFacts::minutesOfText(b);
    return x && y && *x % kDayMinutes == *y % kDayMinutes;
}

// A clock a record gives ("18:30", "2026-12-18 00:10:00"), in minutes from its day's start; the
// server writes the end of a day as 24:mm of that day.
std::optional<int> minutesOfClock(const QString& text) {
    const StatedMoment at = ReadStatedMoment(text);
    if (at.hasClock()) return *at.hour * 60 + *at.minute;
    static const QRegularExpression dayEnd(QStringLiteral("(?<![0-9])24:([0-5][0-9])(?::[0-9]{2})?(?![0-9])"));
    const QRegularExpressionMatch m = dayEnd.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return kDayMinutes + m.captured(1).toInt();
}

bool sameWhereStated(const std::optional<QString>& listed, const QString& sent) {
    if (!listed || sent.isEmpty()) return true;
    const std::optional<qint64> a = amountOf(*listed), b = amountOf(sent);
    return a && b ? *a == *b : listed->trimmed() == sent.trimmed();
}

}  // namespace

std::optional<int> RegistrationFacts::minutesOfWords(const QString& hourWords, const QString& minuteWord) {
    const std::optional<int> hour = EntryHourOf(hourWords.trimmed());
    QString minute = minuteWord.trimmed();
    if (!hour || !minute.endsWith(QStringLiteral("분"))) return std::nullopt;
    minute.chop(1);
    bool ok = false;
    const int m = minute.toInt(&ok);
    if (!ok || m < 0 || m > 59) return std::nullopt;
    return *hour * 60 + m;
}

std::optional<int> RegistrationFacts::minutesOfText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype blank = t.lastIndexOf(u' ');
    if (blank > 0 && t.endsWith(QStringLiteral("분"))) return minutesOfWords(t.left(blank), t.mid(blank + 1));
    // Hour words without the minute's: no time told.
    if (t.contains(QStringLiteral("시"))) return std::nullopt;
    return minutesOfClock(t);
}

void RegistrationFacts::setTime(std::optional<int> minutes) {
    clock.reset();
    dayEnd = false;
    if (!minutes) return;
    dayEnd = *minutes >= kDayMinutes;
    clock = QTime(0, 0).addSecs(60 * (*minutes % kDayMinutes));
}

bool RegistrationFacts::sameOrderAs(const RegistrationFacts& other) const {
    return day == other.day && clock == other.clock && dayEnd == other.dayEnd && timeText == other.timeText &&
           orderedOn == other.orderedOn && selection == other.selection && totalPrice == other.totalPrice &&
           deliveryTip == other.deliveryTip && type1 == other.type1 && type2 == other.type2;
}

QStringList RegistrationFacts::enteredDifferences(const RegistrationFacts& other) const {
    QStringList differing;
    for (auto it = entered.cbegin(); it != entered.cend(); ++it)
        if (other.entered.contains(it.key()) && other.entered.value(it.key()) != it.value()) differing << it.key();
    return differing;
}

QString RegistrationFacts::text() const {
    QJsonObject o;
    if (day.isValid()) o.insert(QStringLiteral("day"), day.toString(Qt::ISODate));
    if (clock) o.insert(QStringLiteral("clock"), clock->toString(QStringLiteral("HH:mm")));
    if (dayEnd) o.insert(QStringLiteral("dayend"), true);
    if (timeText) o.insert(QStringLiteral("time"), *timeText);
    if (orderedOn.isValid()) o.insert(QStringLiteral("on"), orderedOn.toString(Qt::ISODate));
    QJsonObject typedIn;
    for (auto it = entered.cbegin(); it != entered.cend(); ++it) typedIn.insert(it.key(), it.value());
    if (!typedIn.isEmpty()) o.insert(QStringLiteral("entered"), typedIn);
    if (selection) o.insert(QStringLiteral("menu"), *selection);
    o.insert(QStringLiteral("totalprice"), totalPrice);
    o.insert(QStringLiteral("deliverytip"), deliveryTip);
    o.insert(QStringLiteral("type1"), type1);
    o.insert(QStringLiteral("type2"), type2);
    if (!typed.isEmpty()) o.insert(QStringLiteral("typed"), QJsonArray::fromStringList(typed));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

RegistrationFacts RegistrationFacts::fromText(const QString& text) {
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    RegistrationFacts f;
    f.day = QDate::fromString(o.value(QStringLiteral("day")).toString(), Qt::ISODate);
    const QTime clock = QTime::fromString(o.value(QStringLiteral("clock")).toString(), QStringLiteral("HH:mm"));
    if (clock.isValid()) f.clock = clock;
    if (o.contains(QStringLiteral("time"))) f.timeText = o.value(QStringLiteral("time")).toString();
    f.orderedOn = QDate::fromString(o.value(QStringLiteral("on")).toString(), Qt::ISODate);
    f.dayEnd = o.value(QStringLiteral("dayend")).toBool();
    // Kept before more than 요청사항 was kept: that alone is known.
    if (o.contains(QStringLiteral("request"))) f.entered.insert(kRequestCaption, o.value(QStringLiteral("request")).toString());
    const QJsonObject typedIn = o.value(QStringLiteral("entered")).toObject();
    for (auto it = typedIn.constBegin(); it != typedIn.constEnd(); ++it) f.entered.insert(it.key(), it.value().toString());
    if (o.contains(QStringLiteral("menu"))) f.selection = o.value(QStringLiteral("menu")).toString();
    f.totalPrice = o.value(QStringLiteral("totalprice")).toString();
    f.deliveryTip = o.value(QStringLiteral("deliverytip")).toString();
    f.type1 = o.value(QStringLiteral("type1")).toString();
    f.type2 = o.value(QStringLiteral("type2")).toString();
    // A delivery kept before its time was compared as sent kept it as a clock, which the record's
    // requested time does not give back: that time is not compared.
    if (!f.type1.isEmpty() && !f.timeText) f.clock.reset();
    for (const QJsonValue& v : o.value(QStringLiteral("typed")).toArray()) f.typed << v.toString();
    return f;
}

FactsAgreement RecordAgreement(const ListedFacts& record, const RegistrationFacts& sent) {
    bool unreadable = false;
    // A fact is compared where both state it; one the record gives twice or cut cannot be.
    const auto readable = [&record, &unreadable](std::initializer_list<const char*> fields) {
        for (const char* field : fields)
            if (record.garbled.contains(QLatin1String(field))) {
                unreadable = true;
                return false;
            }
        return true;
    };
    if (readable({"toname"}) && record.form == kWebOrder) return FactsAgreement::Differs;
    // The day the record is for, in days from the day sent (none where it gives none).
    std::optional<qint64> dayOffset;
    if (sent.day.isValid() && readable({"regdatess", "regdate"})) {
        const QDate day = QDate::fromString(record.day.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) dayOffset = sent.day.daysTo(day);
        // A time past the day's end is written on that day or on the next.
        if (dayOffset && *dayOffset != 0 && !(sent.dayEnd && *dayOffset == 1)) return FactsAgreement::Differs;
    }
    if (sent.clock && readable({"regdatess3"})) {
        // A time field given empty: that order asked for no time.
        if (record.clockGiven && record.clock.trimmed().isEmpty()) return FactsAgreement::Differs;
        const int sentAt = (sent.dayEnd ? kDayMinutes : 0) + sent.clock->msecsSinceStartOfDay() / 60000;
        if (const std::optional<int> listed = minutesOfClock(record.clock)) {
            // The same moment, whichever day the record writes it on; without a day, the same time of day.
            const bool same = dayOffset ? *dayOffset * kDayMinutes + *listed == sentAt
                                        : *listed % kDayMinutes == sentAt % kDayMinutes;
            if (!same) return FactsAgreement::Differs;
        }
    }
    if (sent.timeText && readable({"deliverytime"}) && record.deliveryTime &&
        !sameTimeText(*record.deliveryTime, *sent.timeText))
        return FactsAgreement::Differs;
    if (sent.selection && readable({"menu"}) && record.menu) {
        const QString sentMenu = sent.selection->isEmpty() ? QString() : menuKey(XML_Order(*sent.selection));
        if (menuKey(*record.menu) != sentMenu) return FactsAgreement::Differs;
    }
    const auto amount = [&](const char* field, const std::optional<QString>& listed, const QString& value) {
        return value.isEmpty() || !readable({field}) || sameWhereStated(listed, value);
    };
    if (!amount("totalprice", record.totalPrice, sent.totalPrice) || !amount("deliverytip", record.deliveryTip, sent.deliveryTip) ||
        !amount("type1", record.type1, sent.type1) || !amount("type2", record.type2, sent.type2))
        return FactsAgreement::Differs;
    return unreadable ? FactsAgreement::Unreadable : FactsAgreement::Agrees;
}

bool RecordAgreesWith(const ListedFacts& record, const RegistrationFacts& sent) {
    return RecordAgreement(record, sent) == FactsAgreement::Agrees;
}

RegistrationLook LookForRegistration(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after,
                                     const RegistrationFacts& sent) {
    RegistrationLook look;
    if (!before || !after) return look;
    for (const QString& num : NewPhoneOrders(*before, *after))
        if (RecordAgreesWith(after->facts.value(num), sent)) look.agreeing.append(num);
    look.agreeing.sort();
    // New records that could not be read and may be the phone's, by what they state of the order.
    QStringList doubtful;
    bool cannotTell = after->nameless > before->nameless;
    for (auto it = after->doubtful.cbegin(); it != after->doubtful.cend(); ++it) {
        if (before->listed.contains(it.key())) continue;
        for (const ListedFacts& record : it.value()) {
            const FactsAgreement agreement = RecordAgreement(record, sent);
            if (agreement == FactsAgreement::Unreadable) cannotTell = true;
            if (agreement == FactsAgreement::Agrees && !doubtful.contains(it.key())) doubtful.append(it.key());
        }
    }
    if (look.agreeing.size() == 1 && doubtful.isEmpty()) {
        look.seen = RegistrationSeen::Registered;
        look.orderNo = look.agreeing.takeFirst();
        look.state = after->facts.value(look.orderNo).state;
        return look;
    }
    if (cannotTell) return look;
    look.agreeing << doubtful;
    look.agreeing.sort();
    look.seen = look.agreeing.isEmpty() ? RegistrationSeen::NotRegistered : RegistrationSeen::Ambiguous;
    return look;
}

RegistrationSeen RegistrationSeenIn(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after,
                                    const RegistrationFacts& sent) {
    return LookForRegistration(before, after, sent).seen;
}

QSet<QString> TelephoneCandidates(const QSet<QString>& numbers, const QSet<QString>& webOrders) {
    QSet<QString> telephone = numbers;
    telephone.subtract(webOrders);
    return telephone.isEmpty() ? numbers : telephone;
}

QString RegistrationFoundText() {
    return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n이 번호의 주문이 등록되어 있습니다.");
}

QString RegistrationNotFoundText() {
    return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n등록된 주문이 없습니다. 다시 시도해주세요.");
}

QString RegistrationUnreadText() {
    return QStringLiteral(
        "등록 결과를 확인하지 못했습니다.\r\n다시 누르면 주문 목록을 먼저 확인하고, 등록되지 않았을 때만 등록합니다.");
}

QString RegistrationListUnreadText() {
    return QStringLiteral("주문 목록을 읽지 못해 등록하지 않았습니다.\r\n잠시 후 다시 시도해주세요.");
}

namespace {
QString orderNumbersText(const QStringList& orders) { return orders.join(QStringLiteral("번, ")) + QStringLiteral("번"); }
}  // namespace

QString RegistrationAmbiguousText(const QStringList& orders) {
    // One such order is there only where a customer's text shaped its record.
    if (orders.size() == 1)
        return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n이 번호로 같은 내용의 주문(") +
               orderNumbersText(orders) +
               QStringLiteral(")이 있지만 고객이 입력한 내용 때문에 이 등록인지 알 수 없습니다.\r\n주문 목록에서 확인해주세요.");
    return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n이 번호로 같은 내용의 주문이 여러 건(") +
           orderNumbersText(orders) +
           QStringLiteral(") 있어 이 등록인지 알 수 없습니다.\r\n주문 목록에서 확인해주세요.");
}

QString RegistrationAmbiguousQuestion(const QStringList& orders) {
    return RegistrationAmbiguousText(orders) + QStringLiteral("\r\n\r\n등록되지 않은 것이 확실하면 [예]를 눌러 다시 등록합니다.");
}

QString RegistrationBeingCheckedText() {
    return QStringLiteral(
        "등록 결과를 아직 확인하는 중입니다.\r\n이 번호로 다시 등록하면 주문 목록을 먼저 확인하고, 등록되지 않았을 때만 "
        "등록합니다.");
}

QString RegistrationEarlierFoundText(const QString& orderNo) {
    return QStringLiteral("결과를 확인하지 못했던 이 번호의 앞선 등록이 주문 목록에 있습니다(") + orderNo +
           QStringLiteral("번).\r\n지금 입력한 주문은 다른 주문이므로 따로 등록합니다.");
}

QString RegistrationEntryDiffersQuestion(const QString& orderNo, const QStringList& captions) {
    return QStringLiteral("결과를 확인하지 못했던 이 번호의 같은 주문이 주문 목록에 있습니다(") + orderNo +
           QStringLiteral("번).\r\n") + captions.join(QStringLiteral(", ")) +
           QStringLiteral("만 지금 입력한 내용과 다릅니다.\r\n\r\n[예]를 누르면 지금 입력한 내용으로 "
                          "주문을 한 번 더 등록합니다.\r\n[아니오]를 누르면 등록하지 않습니다.");
}

QString NoStoreLoggedInText() {
    return QStringLiteral("로그인된 매장이 없어 서버에 보내지 않았습니다.\r\n매장에 로그인한 뒤 다시 시도해주세요.");
}
