#include "orders/entry/registration_check.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/board/board_rows.h"
#include "orders/entry/member_requests.h"

namespace {

// The minute the server stamped on a record; invalid when the record carries none.
QDateTime registeredAt(const RecordFields& field) {
    QString stamp = field["regdate"];
    if (stamp.isEmpty()) {
        QString day = field["regdates"];
        if (day.isEmpty()) day = field["regdates1"];
        stamp = day + QLatin1Char(' ') + field["regdates3"];
    }
    return QDateTime::fromString(stamp.trimmed().left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

bool ListHoldsRegistration(const QString& listReply, const QString& phone, const QDateTime& pressed) {
    const QString wanted = PhoneNumberDigits(phone);
    if (wanted.isEmpty()) return false;
    QDateTime since = pressed;
    since.setTime(QTime(pressed.time().hour(), pressed.time().minute()));
    for (const QString& record : ReadTaggedRecords(listReply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"))) {
        const RecordFields field(record);
        if (PhoneNumberDigits(field["phone"]) != wanted) continue;
        const QDateTime at = registeredAt(field);
        if (at.isValid() && at >= since) return true;
    }
    return false;
}

RegistrationSeen LookForRegistration(const BoardKind& board, const QString& phone, const QDateTime& pressed) {
    BoardFilter filter;
    filter.state = -1;
    const ServerReply reply =
        ServerPost(QStringLiteral("등록_확인"), board.listPath, BoardListBody(board, filter), QStringLiteral("_WinHttp_4"));
    // A page that is no list (no count of the board in it) shows nothing either way.
    QString count;
    if (!reply.ok() || board.countTags.isEmpty() || !ReadNamedField(reply.text, board.countTags.first(), count))
        return RegistrationSeen::Unread;
    return ListHoldsRegistration(reply.text, phone, pressed) ? RegistrationSeen::Registered : RegistrationSeen::NotRegistered;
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
