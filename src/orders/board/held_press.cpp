/*
 * Builds the Korean sentences that tell staff which held command was not sent and why. Each
 * function only joins its arguments with the words of the board's kind. Those that name an order
 * do so through orderNamed, so the same order reads alike in all of them.
 */
#include "orders/board/held_press.h"

namespace {
// "포장 1106번" or "포장 1106번(주문번호 T6)".
QString orderNamed(const BoardKind& kind, const QString& number, const QString& shownName) {
    const QString named = kind.listWord + u' ' + number + QStringLiteral("번");
    return shownName.isEmpty() ? named : named + u'(' + shownName + u')';
}
}  // namespace

QString HeldPressGoneText(const BoardKind& kind, const QString& number, const QString& shownName, const QString& caption) {
    // An empty caption stands for opening the order, which has no command to name.
    const QString notDone = caption.isEmpty() ? QStringLiteral("열지 않았습니다.") : caption + QStringLiteral(" 명령을 보내지 않았습니다.");
    return orderNamed(kind, number, shownName) + u' ' + kind.entryWord + QStringLiteral("이 목록에 없어 ") + notDone + u' ' +
           kind.entryWord + QStringLiteral(" 목록을 확인해주세요.");
}

QString HeldPressUnfitText(const BoardKind& kind, const QString& number, const QString& shownName, const QString& state,
                           const QString& caption) {
    const QString named = orderNamed(kind, number, shownName) + u' ' + kind.entryWord;
    // A blank state cannot be given as the reason, so this sentence says only that the command
    // cannot be used now. Both uses of state are trimmed, so a word of mere blanks counts as none.
    if (state.trimmed().isEmpty())
        return named + QStringLiteral("에는 지금 ") + caption + QStringLiteral(" 명령을 쓸 수 없어 보내지 않았습니다.");
    return named + QStringLiteral("은 지금 ") + state.trimmed() + QStringLiteral(" 상태라 ") + caption +
           QStringLiteral(" 명령을 보내지 않았습니다.");
}

QString HeldPressName(const BoardKind& kind, const QString& number, const QString& caption) {
    // Without a number orderNamed would still write its "번", so the caption stands alone.
    return number.isEmpty() ? caption : caption + u'(' + orderNamed(kind, number, {}) + u')';
}

QString HeldBoardClosedText(const BoardKind& kind, const QStringList& presses) {
    return kind.listWord + QStringLiteral(" 목록이 닫혀 다음 명령을 보내지 않았습니다: ") + presses.join(QStringLiteral(", ")) +
           u'.';
}

QString HeldDetailClosedText(const BoardKind& kind, const QStringList& presses) {
    return kind.listWord + u' ' + kind.entryWord + QStringLiteral(" 창이 닫혀 다음 명령을 보내지 않았습니다: ") +
           presses.join(QStringLiteral(", ")) + u'.';
}

QString HeldDetailUnfitText(const BoardKind& kind, qint32 orderNo, const QString& caption) {
    // The empty third argument leaves out the brackets: order 1104 reads "포장 1104번".
    return orderNamed(kind, QString::number(orderNo), {}) + u' ' + kind.entryWord + QStringLiteral(" 창에서 지금 ") + caption +
           QStringLiteral(" 명령을 쓸 수 없어 보내지 않았습니다.");
}
