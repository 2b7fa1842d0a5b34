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

// Whether a Korean word ends in a final consonant, which chooses its particle ("결제방법이",
// "메뉴가"; "인원과", "메뉴와").
bool endsInConsonant(const QString& word) {
    const char16_t last = word.isEmpty() ? 0 : word.back().unicode();
    return last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0;
}

// "연락처와 접수일시가", "인원과 메뉴가": what changed, as the subject of a sentence.
QString changedWords(const QStringList& words) {
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        out += words.at(i);
        const bool consonant = endsInConsonant(words.at(i));
        if (i + 1 < words.size())
            out += consonant ? QStringLiteral("과 ") : QStringLiteral("와 ");
        else
            out += consonant ? QStringLiteral("이") : QStringLiteral("가");
    }
    return out;
}

// "포장 1003번 주문의 메뉴가 바뀌어 수정 내용을 저장하지 않았습니다. 바뀐 내용을 확인한 뒤 다시 눌러주세요."
QString changedText(const BoardKind& kind, qint32 orderNo, const QStringList& words, const QString& notDone) {
    return namedOrder(kind, orderNo) + QStringLiteral("의 ") + changedWords(words) + QStringLiteral(" 바뀌어 ") + notDone +
           QStringLiteral(" 바뀐 내용을 확인한 뒤 다시 눌러주세요.");
}

// Whether the order's own reply stands on its road short of its end: not refused, cancelled, not
// come or finished, and on a step of the road at all.
bool stillOnItsWay(const BoardKind& kind, const QString& reply) {
    const QString state = ClosedNamedField(reply, QStringLiteral("YN")).value_or(QString());
    const OrderRoad road = BoardRoad(kind);
    if (LeftOrderRoad(road, state)) return false;
    const std::optional<int> step = OrderRoadStep(road, state);
    const std::optional<int> end = OrderRoadStep(road, QStringLiteral("완료"));
    return step && end && *step < *end;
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
    case OwnPress::Changed: return {DetailPress::Refused, changedText(kind, orderNo, verdict.changed, notDone)};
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

QStringList ChangedSentFields(const QString& shown, const QString& now, bool wholeMenu, const QList<SentField>& sends) {
    QStringList changed;
    // The menu as the edit would start from it and send it back.
    if (wholeMenu && TOKEN_Order(shown) != TOKEN_Order(now)) changed << QStringLiteral("메뉴");
    for (const SentField& field : sends) {
        if (changed.contains(field.word)) continue;
        for (const QString& name : field.names) {
            if (NamedField(shown, name) == NamedField(now, name)) continue;
            changed << field.word;
            break;
        }
    }
    return changed;
}

DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now, const QList<SentField>& sends) {
    // What the press asks is where the order stands: a reply cut after its state still tells it.
    const OwnPressVerdict verdict = JudgeOwnPress(kind, OwnOrderPointerOfReply(kind, orderNo, shown), now,
                                                  {.window = true, .byHand = shownLook, .read = OwnPressRead::State});
    if (verdict.press == OwnPress::Shaped)
        return told(kind, orderNo, verdict, QStringLiteral("명령을 보내지 않았습니다. 상태는 창에서 골라 바꿔주세요."), {});
    const QString notSent = QStringLiteral("명령을 보내지 않았습니다.");
    // What the command writes back besides the state goes back only as staff saw it; one chosen
    // by hand was chosen on the reply as it came.
    if (verdict.press == OwnPress::Go && !shownLook)
        if (const QStringList changed = ChangedSentFields(shown, now.reply, false, sends); !changed.isEmpty())
            return {DetailPress::Refused, changedText(kind, orderNo, changed, notSent)};
    return told(kind, orderNo, verdict, notSent, OwnOrderRefusedText(kind, orderNo));
}

DetailPressVerdict JudgeDetailEdit(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                   const OwnOrderLoad& now, const DetailEdit& edit) {
    const QString notDone = edit.notDone.isEmpty() ? kNotSaved : edit.notDone;
    // A field edit rests on the fields it was read with; one that sends the menu back, on the whole
    // order; a send to the customer writes nothing back, and asks only where the order stands.
    const OwnPressRead read = edit.send ? OwnPressRead::State : edit.wholeMenu ? OwnPressRead::Whole : OwnPressRead::Fields;
    const OwnPressVerdict verdict =
        JudgeOwnPress(kind, OwnOrderPointerOfReply(kind, orderNo, shown), now, {.window = true, .byHand = shownLook, .read = read});
    const DetailPressVerdict moved{DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, verdict.state) + u' ' + notDone};
    // The order went on along its road since, or was sent back a step: ordinary progress, which
    // the edit follows where a window opened now offers it. One refused, cancelled, not come or
    // finished elsewhere takes no edit of a window opened before.
    const bool onItsWay = verdict.press == OwnPress::MovedOn && stillOnItsWay(kind, now.reply);
    if (verdict.press == OwnPress::MovedOn && !onItsWay) return moved;
    // Another device's edit of the phone or the time is a field this edit does not send (none
    // sends the time; the one that sends the phone compares it below).
    if (verdict.press != OwnPress::Go && verdict.press != OwnPress::Changed && !onItsWay)
        return told(kind, orderNo, verdict, notDone,
                    namedOrder(kind, orderNo) + QStringLiteral("을 불러오지 못해 ") + notDone);
    // One staff handle by hand was chosen by hand, on the reply as it came.
    if (shownLook) return {DetailPress::Go, {}};
    const bool offered = !edit.allows || edit.allows(now.reply);
    if (onItsWay && !offered) return moved;
    // What the request writes back goes back only as staff saw it.
    if (const QStringList changed = ChangedSentFields(shown, now.reply, edit.wholeMenu, edit.sends); !changed.isEmpty())
        return {DetailPress::Refused, changedText(kind, orderNo, changed, notDone)};
    // The order where the window showed it: the edit goes where a window opened on it now would
    // let staff make it (a payment locked since, say).
    if (offered) return {DetailPress::Go, {}};
    return {DetailPress::Refused,
            namedOrder(kind, orderNo) + QStringLiteral("이 바뀌어 지금은 할 수 없습니다. ") + notDone};
}

void OwnCommandSet::add(const OwnCommandSet& later) {
    if (later.step.kind != HandStep::Kind::None) step = later.step;
    for (const QString& field : later.fields)
        if (!fields.contains(field)) fields << field;
    menu = menu || later.menu;
}

DetailPressVerdict JudgeBehindOwnCommands(const BoardKind& kind, qint32 orderNo, const QString& pressed,
                                          const QString& reloaded, const OwnCommandSet& set, bool state,
                                          const DetailEdit& edit) {
    const QString notDone = edit.notDone.isEmpty() ? (state ? QStringLiteral("명령을 보내지 않았습니다.") : kNotSaved) : edit.notDone;
    QStringList changed;
    if (state) {
        const OwnOrderPointer before = OwnOrderPointerOfReply(kind, orderNo, pressed);
        const OwnOrderPointer after = OwnOrderPointerOfReply(kind, orderNo, reloaded);
        // A reload that tells no state tells nothing of who moved the order.
        if (after.state.isEmpty()) return {DetailPress::LoadFailed, kLoadFailedText};
        const bool left = set.step.kind == HandStep::Kind::None
                              ? OrderStateAgainst(BoardRoad(kind), before.state, after.state) == OrderStateMove::Same
                              : HandStepLeaves(kind, set.step, after.state);
        if (!left) return {DetailPress::Moved, OwnOrderMovedOnText(kind, orderNo, after.state)};
        if (!set.fields.contains(QStringLiteral("phone")) && !SamePhoneWhereStated(before.phone, after.phone))
            changed << QStringLiteral("연락처");
        if (!set.fields.contains(QStringLiteral("regdate")) && !SameMomentWhereStated(before.time, after.time))
            changed << QStringLiteral("접수일시");
    }
    // The fields the press sends back, but those the window's own commands wrote.
    QList<SentField> sends;
    for (SentField field : edit.sends) {
        field.names.removeIf([&set](const QString& name) { return set.fields.contains(name); });
        if (!field.names.isEmpty()) sends << field;
    }
    for (const QString& word : ChangedSentFields(pressed, reloaded, edit.wholeMenu && !set.menu, sends))
        if (!changed.contains(word)) changed << word;
    if (!changed.isEmpty()) return {DetailPress::Refused, changedText(kind, orderNo, changed, notDone)};
    return {DetailPress::Go, {}};
}
