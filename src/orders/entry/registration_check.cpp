#include "orders/entry/registration_check.h"

#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/detail/pickup_items.h"
#include "orders/entry/member_requests.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

const QString kRecordEnd = QStringLiteral("</menurzzs>");
const QString kWebOrder = QStringLiteral("웹주문");

// One list of the board (every state), asked again while it does not come back whole.
std::optional<PhoneOrders> listedOrdersOfPhone(const BoardKind& board, BoardFilter filter, const QString& phone) {
    filter.state = -1;
    for (int tried = 0; tried < kListReadTries; ++tried) {
        const ServerReply reply = ServerPost(QStringLiteral("등록_확인"), board.listPath, BoardListBody(board, filter),
                                             QStringLiteral("_WinHttp_4"));
        if (!reply.ok()) continue;
        if (std::optional<PhoneOrders> orders = PhoneOrdersIn(reply.text, phone)) return orders;
    }
    return std::nullopt;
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

ListedOrders ReadListedOrders(const QString& listReply, const QString& factsOfPhone, QHash<QString, ListedFacts>* facts) {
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
    // Every board's list carries the count of all its orders outside its records; asked for
    // every state, it lists that many. A count left out is none, as the boards read it, once the
    // list's counts came (its count of waiting orders, which every board's list gives, closed); a
    // reply without any count broke off before them, or is no list. A count that began and broke
    // off leaves the list cut.
    QString count;
    bool countClosed = false;
    const bool countGiven = head.contains(QStringLiteral("allcount["));
    QString waiting;
    bool waitingClosed = false;
    const bool counted = countGiven ? ReadNamedField(head, QStringLiteral("allcount"), count, &countClosed) && countClosed
                                    : ReadNamedField(head, QStringLiteral("scount"), waiting, &waitingClosed) && waitingClosed;
    bool isNumber = !countGiven;
    const int expected = countGiven ? count.trimmed().toInt(&isNumber) : 0;
    // A reply broken off inside its last record leaves that record without its closing tag.
    bool ended = true;
    if (!records.isEmpty()) {
        const QStringView last = records.constLast();
        const qsizetype end = (last.data() - listReply.constData()) + last.size();
        ended = QStringView(listReply).sliced(end).startsWith(kRecordEnd);
    }
    const qsizetype typed = shaped.count(true);
    // Without a count of all orders, nothing bounds the records from above or below.
    listed.whole = counted && isNumber && ended &&
                   (!countGiven || (records.size() >= expected && records.size() - expected <= typed));

    RecordFieldFinder fields({QStringLiteral("phone"), QStringLiteral("YN"), QStringLiteral("toname")});
    RecordFieldFinder stated({QStringLiteral("regdatess"), QStringLiteral("regdatess3"), QStringLiteral("regdate"),
                              QStringLiteral("menu"), QStringLiteral("totalprice"), QStringLiteral("deliverytip"),
                              QStringLiteral("type1"), QStringLiteral("type2")});
    const auto optionalValue = [&stated](int index) {
        return stated.has(index) ? std::optional<QString>(stated.value(index)) : std::nullopt;
    };
    QHash<QString, int> given;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const bool wasShaped = shaped.value(i);
        const QString num = RecordOrderNumber(records[i], wasShaped);
        if (num.isEmpty()) {
            if (wasShaped) ++listed.nameless;
            continue;
        }
        if (++given[num] > 1 || wasShaped) {
            // Read neither: which of them is the order only its own reply could tell.
            listed.byNumber.remove(num);
            listed.unread.insert(num);
            continue;
        }
        fields.find(records[i]);
        const ListedOrder order{RegistrationPhoneKey(fields.value(0)), fields.value(1).trimmed(), fields.value(2).trimmed()};
        listed.byNumber.insert(num, order);
        if (!facts || factsOfPhone.isNull() || order.phoneKey != factsOfPhone) continue;
        stated.find(records[i]);
        ListedFacts f;
        f.form = order.form;
        f.day = stated.has(0) ? stated.value(0) : stated.value(2);
        f.clock = stated.value(1);
        f.menu = optionalValue(3);
        f.totalPrice = optionalValue(4);
        f.deliveryTip = optionalValue(5);
        f.type1 = optionalValue(6);
        f.type2 = optionalValue(7);
        facts->insert(num, f);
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
    // A number one list reads and another cannot is read where it reads.
    unread.subtract(numbers);
    nameless = std::max(nameless, other.nameless);
}

std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone) {
    PhoneOrders orders;
    const QString wanted = RegistrationPhoneKey(phone);
    const ListedOrders listed = ReadListedOrders(listReply, wanted.isNull() ? QStringLiteral("") : wanted, &orders.facts);
    if (!listed.whole) return std::nullopt;
    for (auto it = listed.byNumber.cbegin(); it != listed.byNumber.cend(); ++it) {
        orders.listed.insert(it.key());
        if (it->phoneKey != wanted) continue;
        orders.numbers.insert(it.key());
        if (it->form == kWebOrder) orders.web.insert(it.key());
    }
    orders.unread = listed.unread;
    orders.nameless = listed.nameless;
    orders.listed.unite(listed.unread);
    return orders;
}

std::optional<PhoneOrders> ReadPhoneOrders(const BoardKind& board, const QString& phone, const QDate& day) {
    std::optional<PhoneOrders> orders = listedOrdersOfPhone(board, BoardFilter{}, phone);
    if (!orders) return std::nullopt;
    // The list leaves out what is past by the server's day. A server whose day has already
    // turned would leave out an order dated by the program's today, and one for a day before
    // it is in none of them: those days are read as well, nothing left out. The program's clock
    // says which day it is, as everywhere else.
    const QDate today = WallNow().date();
    QList<QDate> days{today};
    if (day.isValid() && day < today) days << day;
    for (const QDate& d : days) {
        const std::optional<PhoneOrders> ofDay = listedOrdersOfPhone(board, oneDay(d), phone);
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

bool sameWhereStated(const std::optional<QString>& listed, const QString& sent) {
    if (!listed || sent.isEmpty()) return true;
    const std::optional<qint64> a = amountOf(*listed), b = amountOf(sent);
    return a && b ? *a == *b : listed->trimmed() == sent.trimmed();
}

}  // namespace

std::optional<QTime> RegistrationFacts::clockOfWords(const QString& hourWords, const QString& minuteWord) {
    const std::optional<int> hour = HourOfDayOf(hourWords.trimmed());
    QString minute = minuteWord.trimmed();
    if (!hour || !minute.endsWith(QStringLiteral("분"))) return std::nullopt;
    minute.chop(1);
    bool ok = false;
    const int m = minute.toInt(&ok);
    if (!ok || m < 0 || m > 59) return std::nullopt;
    // "오후 12시" is noon to some and midnight to others: it states no time to compare.
    if (hourWords.trimmed() == QStringLiteral("오후 12시")) return std::nullopt;
    return QTime(*hour, m);
}

QString RegistrationFacts::text() const {
    QJsonObject o;
    if (day.isValid()) o.insert(QStringLiteral("day"), day.toString(Qt::ISODate));
    if (clock) o.insert(QStringLiteral("clock"), clock->toString(QStringLiteral("HH:mm")));
    if (selection) o.insert(QStringLiteral("menu"), *selection);
    o.insert(QStringLiteral("totalprice"), totalPrice);
    o.insert(QStringLiteral("deliverytip"), deliveryTip);
    o.insert(QStringLiteral("type1"), type1);
    o.insert(QStringLiteral("type2"), type2);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

RegistrationFacts RegistrationFacts::fromText(const QString& text) {
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    RegistrationFacts f;
    f.day = QDate::fromString(o.value(QStringLiteral("day")).toString(), Qt::ISODate);
    const QTime clock = QTime::fromString(o.value(QStringLiteral("clock")).toString(), QStringLiteral("HH:mm"));
    if (clock.isValid()) f.clock = clock;
    if (o.contains(QStringLiteral("menu"))) f.selection = o.value(QStringLiteral("menu")).toString();
    f.totalPrice = o.value(QStringLiteral("totalprice")).toString();
    f.deliveryTip = o.value(QStringLiteral("deliverytip")).toString();
    f.type1 = o.value(QStringLiteral("type1")).toString();
    f.type2 = o.value(QStringLiteral("type2")).toString();
    return f;
}

bool RecordAgreesWith(const ListedFacts& record, const RegistrationFacts& sent) {
    if (record.form == kWebOrder) return false;
    if (sent.day.isValid()) {
        const QDate day = QDate::fromString(record.day.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid() && day != sent.day) return false;
    }
    if (sent.clock) {
        const StatedMoment at = ReadStatedMoment(record.clock);
        if (at.hasClock() && (*at.hour != sent.clock->hour() || *at.minute != sent.clock->minute())) return false;
    }
    if (sent.selection && record.menu) {
        const QString sentMenu = sent.selection->isEmpty() ? QString() : menuKey(XML_Order(*sent.selection));
        if (menuKey(*record.menu) != sentMenu) return false;
    }
    return sameWhereStated(record.totalPrice, sent.totalPrice) && sameWhereStated(record.deliveryTip, sent.deliveryTip) &&
           sameWhereStated(record.type1, sent.type1) && sameWhereStated(record.type2, sent.type2);
}

RegistrationLook LookForRegistration(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after,
                                     const RegistrationFacts& sent) {
    RegistrationLook look;
    if (!before || !after) return look;
    for (const QString& num : NewPhoneOrders(*before, *after))
        if (RecordAgreesWith(after->facts.value(num), sent)) look.agreeing.append(num);
    look.agreeing.sort();
    if (look.agreeing.size() == 1) {
        look.seen = RegistrationSeen::Registered;
        look.orderNo = look.agreeing.takeFirst();
        return look;
    }
    if (look.agreeing.size() > 1) {
        look.seen = RegistrationSeen::Ambiguous;
        return look;
    }
    // A new record that states nothing may be the registration's.
    QSet<QString> newUnread = after->unread;
    look.seen = !newUnread.subtract(before->listed).isEmpty() || after->nameless > before->nameless
                    ? RegistrationSeen::Unread
                    : RegistrationSeen::NotRegistered;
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
