#include "orders/detail/detail_press.h"

#include "common/server_request.h"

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

// The press's verdict as the window tells it, the one decider's verdict given.
DetailPressVerdict told(const BoardKind& kind, qint32 orderNo, const OwnPressVerdict& verdict, const QString& notDone,
                        const QString& refused) {
    switch (verdict.press) {
    case OwnPress::Go: return {DetailPress::Go, {}};
    case OwnPress::LoadFailed: break;
    // A reply a customer's text shaped since tells nothing of the order (its state may be the
    // customer's typing): the window loads it again and shows it for staff to handle by hand.
    case OwnPress::Shaped: return {DetailPress::Refused, shapedText(kind, orderNo, notDone)};
    case OwnPress::MovedOn: return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, verdict.state)};
    // The window acts on what it showed (the points offered to its phone, the order handed to the
    // POS program, the fields it sends back): staff see the edit before anything goes.
    case OwnPress::Changed:
        return {DetailPress::Refused, namedOrder(kind, orderNo) + QStringLiteral("의 ") +
                                          verdict.changed.join(QStringLiteral("와 ")) + QStringLiteral("가 바뀌어 ") + notDone +
                                          QStringLiteral(" 바뀐 내용을 확인한 뒤 다시 눌러주세요.")};
    // The server answered with an order, but not the one the window shows: not a failed load.
    case OwnPress::NoOrder:
        if (verdict.differs)
            return {DetailPress::Refused, namedOrder(kind, orderNo) + QStringLiteral("을 불러온 내용이 창에 보이는 주문과 달라 ") +
                                              notDone + QStringLiteral(" 창을 닫고 목록에서 다시 열어주세요.")};
        return {DetailPress::Refused, refused};
    }
    return {DetailPress::LoadFailed, kLoadFailedText};
}
}  // namespace

DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now) {
    // What the press asks is where the order stands: a reply cut after its state still tells it.
    const OwnPressVerdict verdict = JudgeOwnPress(kind, OwnOrderPointerOfReply(kind, orderNo, shown), now,
                                                  {.window = true, .byHand = shownLook, .read = OwnPressRead::State});
    if (verdict.press == OwnPress::Shaped)
        return told(kind, orderNo, verdict, QStringLiteral("명령을 보내지 않았습니다. 상태는 창에서 골라 바꿔주세요."), {});
    return told(kind, orderNo, verdict, QStringLiteral("명령을 보내지 않았습니다."), OwnOrderRefusedText(kind, orderNo));
}

DetailPressVerdict JudgeDetailEdit(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                   const OwnOrderLoad& now, const DetailEdit& edit) {
    const QString notDone = edit.notDone.isEmpty() ? kNotSaved : edit.notDone;
    // A field edit rests on the fields it was read with; one that sends the menu back, on the whole
    // order; a send to the customer writes nothing back, and asks only where the order stands.
    const OwnPressRead read = edit.send ? OwnPressRead::State : edit.wholeMenu ? OwnPressRead::Whole : OwnPressRead::Fields;
    const OwnPressVerdict verdict =
        JudgeOwnPress(kind, OwnOrderPointerOfReply(kind, orderNo, shown), now, {.window = true, .byHand = shownLook, .read = read});
    if (verdict.press == OwnPress::MovedOn)
        return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, verdict.state) + u' ' + notDone};
    if (verdict.press != OwnPress::Go)
        return told(kind, orderNo, verdict, notDone,
                    namedOrder(kind, orderNo) + QStringLiteral("을 불러오지 못해 ") + notDone);
    // Where the order stands as the window showed it, the edit goes where a window opened on it
    // now would let staff make it (a payment locked since, say). One staff handle by hand was
    // chosen by hand.
    if (shownLook || !edit.allows || edit.allows(now.reply)) return {DetailPress::Go, {}};
    return {DetailPress::Refused,
            namedOrder(kind, orderNo) + QStringLiteral("이 바뀌어 지금은 할 수 없습니다. ") + notDone};
}
