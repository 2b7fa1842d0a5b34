/*
 * Describes the state commands of a waiting entry and posts one of them to the server.
 * WaitingCommandOf holds the table the sending side draws on: WaitingCommandBody takes the state
 * word and the extra key from it, PostWaitingCommand the trace label. WaitingHandStep answers from
 * its own switch where the command leaves the entry, so a new command has to be added in both
 * places.
 */
#include "orders/waiting/waiting_state.h"

#include <array>

const WaitingCommandKind& WaitingCommandOf(WaitingCommand command) {
    const QString seatQuestion = QStringLiteral("호출 메세지를 전송하고, 입장완료 처리 하시겠습니까?");
    // The enumerator's value is the index, so the rows must keep the order of WaitingCommand: Seat
    // is 2 and picks the row with "table". Being static, the table outlives the call and the
    // returned reference stays valid.
    static const std::array<WaitingCommandKind, 6> kinds{{
        {QStringLiteral("안내"), QString(), QString(), QStringLiteral("cmd안내"), QStringLiteral("안내")},
        // The call command's trace keeps the label it has always written.
        {QStringLiteral("호출"), QString(), QString(), QStringLiteral("cmd계산완료"), QStringLiteral("호출")},
        {QStringLiteral("완료"), QStringLiteral("table"), seatQuestion, QStringLiteral("cmd입장완료"),
         QStringLiteral("입장 완료")},
        {QStringLiteral("완료2"), QStringLiteral("paytype"), QStringLiteral("계산완료 처리하시겠습니까?"),
         QStringLiteral("cmd계산완료"), QStringLiteral("계산완료")},
        {QStringLiteral("취소"), QStringLiteral("reason"), QStringLiteral("주문건을 취소하시겠습니까?"),
         QStringLiteral("cmd취소_Click"), QStringLiteral("웨이팅 취소")},
        {QStringLiteral("noshow"), QStringLiteral("reason"), QStringLiteral("주문건을 노쇼 처리하시겠습니까?"),
         QStringLiteral("cmd노쇼_Click"), QStringLiteral("노쇼 처리")},
    }};
    return kinds[static_cast<size_t>(command)];
}

HandStep WaitingHandStep(WaitingCommand command) {
    switch (command) {
    // The word of each To step equals the command's "msgt" word in the table above; change them
    // together.
    case WaitingCommand::Guide: return {HandStep::Kind::To, QStringLiteral("안내"), QStringLiteral("안내")};
    case WaitingCommand::Call: return {HandStep::Kind::To, QStringLiteral("호출"), QStringLiteral("호출")};
    case WaitingCommand::Seat: return {HandStep::Kind::To, QStringLiteral("완료"), QStringLiteral("입장완료")};
    case WaitingCommand::Pay: return {HandStep::Kind::To, QStringLiteral("완료2"), QStringLiteral("계산완료")};
    case WaitingCommand::Cancel: return {HandStep::Kind::Leave, {}, QStringLiteral("취소")};
    case WaitingCommand::NoShow: return {HandStep::Kind::Leave, {}, QStringLiteral("노쇼")};
    }
    return {};
}

RequestBody WaitingCommandBody(WaitingCommand command, qint32 entry, const std::optional<QString>& extra) {
    const WaitingCommandKind& kind = WaitingCommandOf(command);
    RequestBody body;
    body.add(QStringLiteral("msgt"), kind.word);
    // An extra given for Guide or Call is dropped because their key is empty. A missing extra
    // leaves the pair out, while a given but empty one is still added.
    if (extra && !kind.extraKey.isEmpty()) body.add(kind.extraKey, *extra);
    body.add(QStringLiteral("zzimnum"), static_cast<qint64>(entry));
    return body;
}

WriteOutcome PostWaitingCommand(WaitingCommand command, qint32 entry, const std::optional<QString>& extra) {
    // The table's question is not asked here, so the caller has to ask it before this call.
    return ServerWrite(WaitingCommandOf(command).label, QStringLiteral("/Admin/waitstatechange.php"),
                       WaitingCommandBody(command, entry, extra), QStringLiteral("_WinHttp"))
        .outcome;
}

QString WaitingCommandFailedText() { return QStringLiteral("처리 실패!\r\n잠시 후 다시 이용해주세요."); }
