#include "orders/entry/registration_check.h"

#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/entry/member_requests.h"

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

ListedOrders ReadListedOrders(const QString& listReply) {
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
    // every state, it lists that many. A page that is no list has no such count.
    QString count;
    bool countClosed = false;
    const bool counted = ReadNamedField(head, QStringLiteral("allcount"), count, &countClosed) && countClosed;
    bool isNumber = false;
    const int expected = count.trimmed().toInt(&isNumber);
    // A reply broken off inside its last record leaves that record without its closing tag.
    bool ended = true;
    if (!records.isEmpty()) {
        const QStringView last = records.constLast();
        const qsizetype end = (last.data() - listReply.constData()) + last.size();
        ended = QStringView(listReply).sliced(end).startsWith(kRecordEnd);
    }
    const qsizetype typed = shaped.count(true);
    listed.whole = counted && isNumber && ended && records.size() >= expected && records.size() - expected <= typed;

    RecordFieldFinder fields({QStringLiteral("phone"), QStringLiteral("YN"), QStringLiteral("toname")});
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
        listed.byNumber.insert(num, {RegistrationPhoneKey(fields.value(0)), fields.value(1).trimmed(), fields.value(2).trimmed()});
    }
    ForgetTaggedReadPositions();
    return listed;
}

void PhoneOrders::unite(const PhoneOrders& other) {
    numbers.unite(other.numbers);
    web.unite(other.web);
    listed.unite(other.listed);
    unread.unite(other.unread);
    // A number one list reads and another cannot is read where it reads.
    unread.subtract(numbers);
    nameless = std::max(nameless, other.nameless);
}

std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone) {
    const ListedOrders listed = ReadListedOrders(listReply);
    if (!listed.whole) return std::nullopt;
    PhoneOrders orders;
    const QString wanted = RegistrationPhoneKey(phone);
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
    // turned would leave out an order dated by this machine's today, and one for a day before
    // it is in none of them: those days are read as well, nothing left out.
    const QDate today = QDate::currentDate();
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

RegistrationSeen RegistrationSeenIn(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after) {
    if (!before || !after) return RegistrationSeen::Unread;
    if (!NewPhoneOrders(*before, *after).isEmpty()) return RegistrationSeen::Registered;
    // A new record that states nothing may be the registration's.
    QSet<QString> newUnread = after->unread;
    if (!newUnread.subtract(before->listed).isEmpty() || after->nameless > before->nameless) return RegistrationSeen::Unread;
    return RegistrationSeen::NotRegistered;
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
