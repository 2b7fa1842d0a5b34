#include "orders/detail/detail_press.h"

#include "catalogue/order_text.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"

#include <QStringList>

namespace {
const QString kNotSaved = QStringLiteral("수정 내용을 저장하지 않았습니다.");

// "포장 1003번 주문", as the board's notices name it.
QString namedOrder(const BoardKind& kind, qint32 orderNo) {
    return kind.listWord + u' ' + QString::number(orderNo) + QStringLiteral("번 ") + kind.entryWord;
}

// Since the window opened, a customer's text shaped the order's reply: the window shows it for
// staff to handle by hand before anything goes.
QString shapedText(const BoardKind& kind, qint32 orderNo, const QString& what) {
    return NeedsLookSentence(kind.listWord, kind.entryWord, QString::number(orderNo), what);
}
}  // namespace

DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now) {
    const DetailPressVerdict failed{DetailPress::LoadFailed, kLoadFailedText};
    const bool replied = now.answered && !now.reply.trimmed().isEmpty();
    if (shownLook) return replied ? DetailPressVerdict{DetailPress::Go, {}} : failed;
    const OwnOrderPointer window = OwnOrderPointerOfReply(kind, orderNo, shown);
    // A window that showed no state of its order chose no command by one: only the order's being
    // there, whole, is asked.
    if (window.state.isEmpty()) return now.whole ? DetailPressVerdict{DetailPress::Go, {}} : failed;
    // A reply a customer's text shaped since tells nothing of the order (its state may be the
    // customer's typing): the window loads it again and shows it for staff to handle by hand.
    if (OwnReplyNeedsLook(now.answered, now.reply))
        return {DetailPress::Refused,
                shapedText(kind, orderNo, QStringLiteral("명령을 보내지 않았습니다. 상태는 창에서 골라 바꿔주세요."))};
    // What the press asks is where the order stands: a reply cut after its state still tells it.
    const bool stateRead = now.whole || (replied && ClosedNamedField(now.reply, QStringLiteral("YN")).has_value());
    switch (JudgeOwnLoad(kind, window, now.reply, now.answered, stateRead)) {
    case OwnOrderDoubt::Agrees: return {DetailPress::Go, {}};
    case OwnOrderDoubt::LoadFailed: return failed;
    case OwnOrderDoubt::MovedOn:
    case OwnOrderDoubt::Refused: break;
    }
    // Both replies are the server's own for the number the window asked for: a phone or a time
    // that differs from what the window showed is an edit another device made, not another
    // customer's order. The order itself, its number and step judged, tells what changed.
    const OwnOrderPointer pressed = OwnOrderPointerOfReply(kind, orderNo, now.reply);
    OwnOrderPointer itself = window;
    itself.phone = pressed.phone;
    itself.time = pressed.time;
    if (const std::optional<QString> state = OwnReplyOtherState(kind, itself, now.reply))
        return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, *state)};
    QStringList changed;
    if (!SamePhoneWhereStated(window.phone, pressed.phone)) changed << QStringLiteral("연락처");
    if (!SameMomentWhereStated(window.time, pressed.time)) changed << QStringLiteral("접수일시");
    // The window acts on what it showed (the points offered to its phone, the order handed to the
    // POS program): staff see the edit before the command goes.
    if (!changed.isEmpty() && OwnReplyShowsRow(kind, itself, now.reply))
        return {DetailPress::Refused,
                namedOrder(kind, orderNo) + QStringLiteral("의 ") + changed.join(QStringLiteral("와 ")) +
                    QStringLiteral("가 바뀌어 명령을 보내지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요.")};
    return {DetailPress::Refused, OwnOrderRefusedText(kind, orderNo)};
}

DetailPressVerdict JudgeDetailEdit(const BoardKind& kind, qint32 orderNo, const QString& shown,
                                   const OwnOrderLoad& now, const DetailEdit& edit) {
    const DetailPressVerdict failed{DetailPress::LoadFailed, kLoadFailedText};
    const QString notDone = edit.notDone.isEmpty() ? kNotSaved : edit.notDone;
    if (!now.answered || now.reply.trimmed().isEmpty()) return failed;
    if (OwnReplyNeedsLook(now.answered, now.reply))
        return edit.send ? DetailPressVerdict{DetailPress::Go, {}}
                         : DetailPressVerdict{DetailPress::Refused, shapedText(kind, orderNo, notDone)};
    // A window opened on a cut reply takes no edit; one without its menu takes none of the menu.
    const auto menuRead = [&] {
        const OrderReplyVerdict verdict =
            kind.own.shape ? ReadOrderMenuField(now.reply, kind.own.shape()).verdict : OrderReplyVerdict::Cut;
        return verdict != OrderReplyVerdict::Cut && (!edit.wholeMenu || verdict == OrderReplyVerdict::Whole);
    };
    const bool read = edit.send ? ClosedNamedField(now.reply, QStringLiteral("YN")).has_value() : menuRead();
    if (!read) return failed;
    if (!edit.allows || edit.allows(now.reply)) return {DetailPress::Go, {}};
    const QString state = OwnOrderPointerOfReply(kind, orderNo, now.reply).state;
    if (!state.isEmpty() && state != OwnOrderPointerOfReply(kind, orderNo, shown).state)
        return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, state) + u' ' + notDone};
    return {DetailPress::Refused,
            namedOrder(kind, orderNo) + QStringLiteral("이 바뀌어 지금은 할 수 없습니다. ") + notDone};
}
