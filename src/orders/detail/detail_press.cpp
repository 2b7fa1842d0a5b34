#include "orders/detail/detail_press.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"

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
    if (replied && ReplyShaped(now.reply)) return {DetailPress::Refused, OwnOrderRefusedText(kind, orderNo)};
    // What the press asks is where the order stands: a reply cut after its state still tells it.
    const bool stateRead = now.whole || (replied && ClosedNamedField(now.reply, QStringLiteral("YN")).has_value());
    switch (JudgeOwnLoad(kind, window, now.reply, now.answered, stateRead)) {
    case OwnOrderDoubt::Agrees: return {DetailPress::Go, {}};
    case OwnOrderDoubt::LoadFailed: return failed;
    case OwnOrderDoubt::MovedOn:
    case OwnOrderDoubt::Refused: break;
    }
    if (const std::optional<QString> state = OwnReplyOtherState(kind, window, now.reply))
        return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, *state)};
    return {DetailPress::Refused, OwnOrderRefusedText(kind, orderNo)};
}
