#include "orders/entry/registration_check.h"

#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/board/board_rows.h"
#include "orders/entry/member_requests.h"

#include <QDate>

namespace {

std::optional<QSet<QString>> listedNumbersOfPhone(const BoardKind& board, const BoardFilter& filter, const QString& phone) {
    const ServerReply reply =
        ServerPost(QStringLiteral("등록_확인"), board.listPath, BoardListBody(board, filter), QStringLiteral("_WinHttp_4"));
    if (!reply.ok()) return std::nullopt;
    return PhoneOrderNumbers(reply.text, phone);
}

}  // namespace

ListedOrders ReadListedOrders(const QString& listReply) {
    ListedOrders listed;
    // Every board's list carries the count of all its orders ahead of its records; asked for
    // every state, it lists exactly that many. A page that is no list has no such count, and a
    // record's field is none.
    QString count;
    bool countClosed = false;
    const bool counted = ReadNamedField(ListReplyHead(listReply), QStringLiteral("allcount"), count, &countClosed) && countClosed;
    bool isNumber = false;
    const int expected = count.trimmed().toInt(&isNumber);
    bool recordsClosed = true;
    const QStringList records =
        ReadTaggedRecords(listReply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), &recordsClosed);
    listed.whole = counted && isNumber && recordsClosed && records.size() == expected;
    for (const QString& record : records) {
        const RecordFields field(record);
        const QString num = StatedOrderNumber(field["num"]);
        if (!num.isEmpty()) listed.byNumber.insert(num, {PhoneNumberDigits(field["phone"]), field["YN"].trimmed()});
    }
    return listed;
}

std::optional<QSet<QString>> PhoneOrderNumbers(const QString& listReply, const QString& phone) {
    const ListedOrders listed = ReadListedOrders(listReply);
    if (!listed.whole) return std::nullopt;
    QSet<QString> numbers;
    const QString wanted = PhoneNumberDigits(phone);
    for (auto it = listed.byNumber.cbegin(); it != listed.byNumber.cend(); ++it)
        if (it->phoneDigits == wanted) numbers.insert(it.key());
    return numbers;
}

std::optional<QSet<QString>> ReadPhoneOrderNumbers(const BoardKind& board, const QString& phone) {
    BoardFilter fromToday;
    fromToday.state = -1;
    std::optional<QSet<QString>> numbers = listedNumbersOfPhone(board, fromToday, phone);
    if (!numbers) return std::nullopt;
    // The list leaves out what is past by the server's day. A server whose day has already
    // turned would leave out an order dated by this machine's today, and the registration
    // would look lost: this machine's today is read as well, nothing left out.
    BoardFilter thisDay;
    thisDay.allDates = false;
    thisDay.from = thisDay.to = QDate::currentDate();
    thisDay.skipBeforeToday = false;
    thisDay.state = -1;
    const std::optional<QSet<QString>> ofThisDay = listedNumbersOfPhone(board, thisDay, phone);
    if (!ofThisDay) return std::nullopt;
    numbers->unite(*ofThisDay);
    return numbers;
}

RegistrationSeen RegistrationSeenIn(const std::optional<QSet<QString>>& before, const std::optional<QSet<QString>>& after) {
    if (!before || !after) return RegistrationSeen::Unread;
    for (const QString& num : *after)
        if (!before->contains(num)) return RegistrationSeen::Registered;
    return RegistrationSeen::NotRegistered;
}

QString RegistrationFoundText() {
    return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n이 번호의 주문이 등록되어 있습니다.");
}

QString RegistrationNotFoundText() {
    return QStringLiteral("등록 결과를 확인하지 못해 주문 목록을 확인했습니다.\r\n등록된 주문이 없습니다. 다시 시도해주세요.");
}

QString RegistrationUnreadText() {
    return QStringLiteral(
        "등록 결과를 확인하지 못했습니다.\r\n주문 목록에서 등록 여부를 확인한 뒤 다시 시도해주세요.");
}
