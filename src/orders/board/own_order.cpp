#include "orders/board/own_order.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/order_identity.h"
#include "common/own_values.h"
#include "common/server_request.h"
#include "common/shared_read.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "printing/print_guard.h"
#include "state/main_surface.h"

#include <algorithm>
#include <limits>

OrderRoad BoardRoad(const BoardKind& kind) {
    switch (kind.index) {
    case 0: return OrderRoad::Reservation;
    case 2: return OrderRoad::Waiting;
    case 3: return OrderRoad::Delivery;
    default: return OrderRoad::Takeout;
    }
}

namespace {
QString closedField(const QString& reply, const QString& name) { return ClosedNamedField(reply, name).value_or(QString()); }
}  // namespace

OwnOrderPointer OwnOrderPointerOf(const BoardKind& kind, const QStringList& cells) {
    OwnOrderPointer p;
    p.orderNo = static_cast<qint32>(ToNumber(cells.value(0)));
    // Only a key of digits is a number: anything else points nowhere.
    bool digits = !cells.value(0).isEmpty();
    for (const QChar c : cells.value(0)) digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits) p.orderNo = 0;
    p.state = cells.value(kind.wordColumn - 1);
    // The cell shows every digit its record gave (ShownPhone leaves none out), and the check reads
    // only the digits: the row is its order by the number the order gave, not by how it is shown.
    p.phone = cells.value(kind.own.phoneColumn - 1);
    p.time = cells.value(kind.own.timeColumn - 1);
    p.cells = cells;
    return p;
}

namespace {
// The reply's state as the board's row shows it.
QString shownState(const BoardKind& kind, const QString& reply) {
    const QString state = ClosedNamedField(reply, QStringLiteral("YN")).value_or(QString());
    const QString shown = kind.own.stateCell ? kind.own.stateCell(state) : state;
    return shown.isEmpty() ? state : shown;
}
}  // namespace

OwnOrderPointer OwnOrderPointerOfReply(const BoardKind& kind, qint32 orderNo, const QString& reply) {
    OwnOrderPointer p;
    p.orderNo = orderNo;
    p.state = shownState(kind, reply);
    p.phone = closedField(reply, QStringLiteral("phone"));
    p.time = closedField(reply, QStringLiteral("regdate"));
    if (OwnReplyNeedsLook(true, reply)) p.lookStates = OwnReplyStates(reply);
    return p;
}

namespace {
// The text of every state field the reply opens, to the first closing after it, wherever it
// stands (a shaped level reads no field, but the server's own state is among these). Openings and
// closings are each looked for once: the cost stays linear in the reply whatever it holds.
QStringList statesGiven(const QString& reply) {
    static const QString open = QStringLiteral("YN["), close = QStringLiteral("]YN");
    QStringList states;
    qsizetype closing = reply.indexOf(close);
    for (qsizetype at = reply.indexOf(open); at >= 0; at = reply.indexOf(open, at + 1)) {
        // "XYN[" opens another field.
        if (at > 0 && (reply.at(at - 1).isLetterOrNumber() || reply.at(at - 1) == u'_')) continue;
        const qsizetype from = at + open.size();
        while (closing >= 0 && closing < from) closing = reply.indexOf(close, closing + 1);
        states << (closing < 0 ? reply.sliced(from) : reply.sliced(from, closing - from));
    }
    return states;
}
}  // namespace

QString OwnReplyStates(const QString& reply) {
    // Each value behind its length, so that no value's text makes two lists read alike.
    QString states;
    for (const QString& state : statesGiven(reply)) states += QString::number(state.size()) + u':' + state;
    return states;
}

bool SameShownMoment(const QString& a, const QString& b) { return SameMomentWhereStated(a, b); }

namespace {
// The row against the reply by the one rule, the reply's state as the board's row shows it; none
// when the reply holds no state of its own or names another number. `anyState`: a row that shows
// no state is held to the rest.
std::optional<OrderFactsCheck> checkAgainstRow(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply,
                                               bool anyState = false) {
    const OwnOrderRoad& road = kind.own;
    if (row.orderNo <= 0 || (row.state.isEmpty() && !anyState)) return std::nullopt;
    OrderFacts own;
    // The reply was asked for by the number; where it names one itself, that must be it.
    if (!road.numberField.isEmpty())
        if (const std::optional<QString> number = NamedField(reply, road.numberField)) own.number = number->isEmpty() ? QStringLiteral("-") : *number;
    const std::optional<QString> state = ClosedNamedField(reply, QStringLiteral("YN"));
    if (!state) return std::nullopt;
    own.state = road.stateCell ? road.stateCell(*state) : *state;
    // A word the board has no cell for is shown as the server wrote it.
    if (own.state.isEmpty()) own.state = *state;
    own.phone = closedField(reply, QStringLiteral("phone"));
    own.time = closedField(reply, QStringLiteral("regdate"));
    return CheckOrderFacts(BoardRoad(kind), {QString::number(row.orderNo), row.state, row.phone, row.time}, own);
}
}  // namespace

bool OwnReplyShowsRow(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    const std::optional<OrderFactsCheck> check = checkAgainstRow(kind, row, reply);
    return check && check->sameOrder && check->state == OrderStateMove::Same;
}

std::optional<QString> OwnReplyMovedOnState(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    const std::optional<OrderFactsCheck> check = checkAgainstRow(kind, row, reply);
    if (!check || !check->sameOrder || check->state != OrderStateMove::Later) return std::nullopt;
    return shownState(kind, reply);
}

std::optional<QString> OwnReplyOtherState(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    const std::optional<OrderFactsCheck> check = checkAgainstRow(kind, row, reply);
    if (!check || !check->sameOrder || check->state == OrderStateMove::Same) return std::nullopt;
    return shownState(kind, reply);
}

bool OwnReplyNamesRecordsOrder(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    OwnOrderPointer stateless = row;
    stateless.state.clear();
    const std::optional<OrderFactsCheck> check = checkAgainstRow(kind, stateless, reply, true);
    // Whatever state the reply gives, a refused or cancelled one too: the record shows none to
    // differ, and the order is shown as its reply stands.
    return check && check->sameOrder;
}

bool RowStatesPhoneOrTime(const OwnOrderPointer& row) {
    // The phone first: it costs no pattern, and nearly every row states it.
    if (!ComparablePhone(row.phone).isEmpty()) return true;
    const StatedMoment at = ReadStatedMoment(row.time);
    return at.hasDay() || at.hasClock();
}

bool OwnReplyAgrees(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    if (!kind.own.shape) return false;
    OwnOrderLoad load;
    load.reply = reply;
    load.answered = true;
    load.whole = ReadOrderMenuField(reply, kind.own.shape()).whole();
    return JudgeOwnPress(kind, row, load).press == OwnPress::Go;
}

OwnOrderLoad LoadOwnOrder(const BoardKind& kind, const OwnOrderPointer& row, std::optional<quint64> listRead) {
    OwnOrderLoad load;
    if (row.orderNo <= 0 || kind.own.detailPath.isEmpty()) return load;
    RequestBody body;
    body.add(kind.own.numberKey, row.orderNo);
    const ServerReply reply = listRead ? SharedServerRead(kind.own.traceRoutine, kind.own.detailPath, body, kind.own.channel, *listRead)
                                       : ServerPost(kind.own.traceRoutine, kind.own.detailPath, body, kind.own.channel);
    load.answered = reply.ok();
    load.ownValues = OwnValuesOf(kind.index, QString::number(row.orderNo));
    if (reply.ok()) load.reply = load.ownValues.isEmpty() ? reply.text : WithOwnValuesPlain(reply.text, load.ownValues);
    load.whole = kind.own.shape && ReadOrderMenuField(load.reply, kind.own.shape()).whole();
    ForgetTaggedReadPositions();
    return load;
}

OwnPressVerdict JudgeOwnPress(const BoardKind& kind, const OwnOrderPointer& shown, const OwnOrderLoad& now,
                              const OwnPressAsk& ask) {
    const auto verdict = [](OwnPress press, const QString& state = {}) {
        OwnPressVerdict v;
        v.press = press;
        v.state = state;
        return v;
    };
    if (!now.answered) return verdict(OwnPress::LoadFailed);
    // The server answers a number it holds no order of with an empty text.
    if (now.reply.trimmed().isEmpty()) return verdict(OwnPress::NoOrder);
    const QString& reply = now.reply;
    const bool shaped = OwnReplyNeedsLook(now.answered, reply);
    const bool stated = ClosedNamedField(reply, QStringLiteral("YN")).has_value();
    const bool whole = now.whole;
    // A reply that stops before its state tells of no order; one that stops after it, of nothing yet.
    const OwnPressVerdict unread = verdict(stated ? OwnPress::LoadFailed : OwnPress::NoOrder);
    if (ask.byHand) {
        if (!shaped && !whole) return unread;
        // Chosen by hand on what the view showed: where the order stood then. Another device moved
        // it since (cancelled it, say): nothing goes, as from any row or window.
        if (!shown.lookStates.isEmpty() && OwnReplyStates(reply) != shown.lookStates) {
            const QStringList states = statesGiven(reply);
            const QString once = states.size() == 1 ? states.first() : QString();
            const QString cell = kind.own.stateCell && !once.isEmpty() ? kind.own.stateCell(once) : QString();
            return verdict(OwnPress::MovedOn, cell.isEmpty() ? once : cell);
        }
        return verdict(OwnPress::Go);
    }
    if (shaped) return verdict(OwnPress::Shaped);
    bool read = whole;
    if (ask.read == OwnPressRead::Fields && !read && kind.own.shape)
        read = ReadOrderMenuField(reply, kind.own.shape()).verdict == OrderReplyVerdict::NoMenuShown;
    if (ask.read == OwnPressRead::State) read = read || stated;
    if (!read) return unread;
    if (!ask.window) {
        if (OwnReplyShowsRow(kind, shown, reply)) return verdict(OwnPress::Go);
        // The row's own order (its number, phone and time) standing elsewhere: moved on, sent back
        // or cancelled since the list was read.
        if (const std::optional<QString> state = OwnReplyOtherState(kind, shown, reply)) return verdict(OwnPress::MovedOn, *state);
        OwnPressVerdict other = verdict(OwnPress::NoOrder);
        other.differs = true;
        return other;
    }
    // A window that showed no state of its order chose nothing by one: only the order's being
    // there, whole, is asked.
    if (shown.state.isEmpty()) return whole ? verdict(OwnPress::Go) : unread;
    if (OwnReplyShowsRow(kind, shown, reply)) return verdict(OwnPress::Go);
    // Both replies are the server's own for the number the window asked for: a phone or a time
    // that differs from what the window showed is an edit another device made, not another
    // customer's order. The order itself, its number and step judged, tells what changed.
    const OwnOrderPointer pressed = OwnOrderPointerOfReply(kind, shown.orderNo, reply);
    OwnOrderPointer itself = shown;
    itself.phone = pressed.phone;
    itself.time = pressed.time;
    if (const std::optional<QString> state = OwnReplyOtherState(kind, itself, reply)) return verdict(OwnPress::MovedOn, *state);
    OwnPressVerdict changed = verdict(OwnPress::Changed);
    if (!SamePhoneWhereStated(shown.phone, pressed.phone)) changed.changed << QStringLiteral("연락처");
    if (!SameMomentWhereStated(shown.time, pressed.time)) changed.changed << QStringLiteral("접수일시");
    if (!changed.changed.isEmpty() && OwnReplyShowsRow(kind, itself, reply)) return changed;
    OwnPressVerdict other = verdict(OwnPress::NoOrder);
    other.differs = true;
    return other;
}

bool HandStepLeaves(const BoardKind& kind, const HandStep& step, const QString& state) {
    const OrderRoad road = BoardRoad(kind);
    switch (step.kind) {
    case HandStep::Kind::None: return true;
    case HandStep::Kind::Leave: return LeftOrderRoad(road, state);
    case HandStep::Kind::To:
    case HandStep::Kind::Return: break;
    }
    const std::optional<int> to = OrderRoadStep(road, step.to), at = OrderRoadStep(road, state);
    return to && at ? *to == *at : state.trimmed() == step.to;
}

QStringList HandStepBlockedBy(const BoardKind& kind, const QString& reply, const HandStep& step) {
    const OrderRoad road = BoardRoad(kind);
    const std::optional<int> to = OrderRoadStep(road, step.to);
    // The road's last step: the one a finished order stands on.
    std::optional<int> last;
    for (const QString& end : {QStringLiteral("완료2"), QStringLiteral("완료")})
        if (!last) last = OrderRoadStep(road, end);
    // A reply no customer's text shaped states its own state once; a shaped one gives every state
    // written in it, the customer's typing among them, and any of them may be the server's.
    const QStringList givenStates =
        ReplyShaped(reply) ? statesGiven(reply) : QStringList{closedField(reply, QStringLiteral("YN"))};
    QStringList blocked;
    for (const QString& given : givenStates) {
        const QString cell = kind.own.stateCell ? kind.own.stateCell(given) : QString();
        const QString shown = cell.isEmpty() ? given : cell;
        const bool left = LeftOrderRoad(road, given) || LeftOrderRoad(road, shown);
        std::optional<int> at = OrderRoadStep(road, given);
        if (!at) at = OrderRoadStep(road, shown);
        bool cannot = false;
        switch (step.kind) {
        case HandStep::Kind::To: cannot = to && (left || (at && *at > *to)); break;
        case HandStep::Kind::Leave: cannot = at && last && *at == *last; break;
        case HandStep::Kind::Return: cannot = at && *at > 0; break;
        case HandStep::Kind::None: break;
        }
        if (cannot && !blocked.contains(shown)) blocked << shown;
    }
    return blocked;
}

namespace {
// "포장 1003번" or "포장 1003번(주문번호 T3)".
QString namedOrder(const BoardKind& kind, qint32 orderNo, const QString& shownName) {
    const QString number = kind.listWord + u' ' + QString::number(orderNo) + QStringLiteral("번");
    return shownName.isEmpty() ? number : number + u'(' + shownName + u')';
}
}  // namespace

QString OwnOrderShownName(const BoardKind& kind, const QStringList& cells) {
    const QString shown = kind.nameColumn > 0 ? cells.value(kind.nameColumn - 1).trimmed() : QString();
    return shown.isEmpty() ? QString() : kind.nameWord + u' ' + shown;
}

QString OwnOrderRefusedText(const BoardKind& kind, qint32 orderNo, const QString& shownName) {
    return namedOrder(kind, orderNo, shownName) + u' ' + kind.entryWord +
           QStringLiteral("을 불러오지 못해 명령을 보내지 않았습니다. ") + kind.entryWord +
           QStringLiteral(" 목록을 확인해주세요.");
}

QString OwnOrderDiffersText(const BoardKind& kind, qint32 orderNo, const QString& shownName) {
    return namedOrder(kind, orderNo, shownName) + u' ' + kind.entryWord +
           QStringLiteral("을 불러온 내용이 목록과 달라 명령을 보내지 않았습니다. ") + kind.entryWord +
           QStringLiteral(" 목록을 확인해주세요.");
}

QString HandStepQuestion(const BoardKind& kind, qint32 orderNo, const QStringList& states, const QString& word) {
    const QString named = namedOrder(kind, orderNo, QString()) + u' ' + kind.entryWord;
    const QString where = states.isEmpty()     ? QStringLiteral("은 고객이 입력한 내용 때문에 지금 상태를 읽을 수 없습니다.")
                          : states.size() == 1 ? QStringLiteral("은 지금 ") + states.first() + QStringLiteral(" 상태입니다.")
                                               : QStringLiteral("은 지금 ") + states.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" 상태로 보입니다.");
    return named + where + QStringLiteral("\r\n\r\n그래도 ") + word + QStringLiteral(" 처리하시겠습니까?");
}

bool HandStepConfirmed(const BoardKind& kind, qint32 orderNo, const QString& reply, const HandStep& step,
                       const QString& who) {
    const QStringList states = HandStepBlockedBy(kind, reply, step);
    if (states.isEmpty()) return true;
    // A shaped reply's states may be a customer's typing: none of them is named as the order's.
    const QStringList named = ReplyShaped(reply) ? QStringList() : states;
    const bool yes = MsgBox(HandStepQuestion(kind, orderNo, named, step.word), MsgIcon::Question, MsgButtons::YesNo) ==
                     MsgResult::Yes;
    const QString where =
        named.isEmpty() ? QStringLiteral("읽을 수 없는 상태에서") : named.join(QStringLiteral(", ")) + QStringLiteral(" 상태에서");
    WriteLog(who + QStringLiteral(" ... 주문 ") + QString::number(orderNo) + QStringLiteral(": ") + where + QStringLiteral(" 고른 ") +
             step.word + (yes ? QStringLiteral(", 확인 후 보냄") : QStringLiteral(", 확인하지 않아 보내지 않음")));
    return yes;
}

QString OwnOrderMovedOnText(const BoardKind& kind, qint32 orderNo, const QString& shownState, const QString& shownName) {
    const QString named = namedOrder(kind, orderNo, shownName) + u' ' + kind.entryWord;
    if (shownState.isEmpty()) return named + QStringLiteral("은 다른 곳에서 상태가 바뀌었습니다.");
    return named + QStringLiteral("은 이미 ") + shownState + QStringLiteral(" 상태입니다.");
}

bool OwnReplyNeedsLook(bool answered, const QString& reply) {
    return answered && !reply.trimmed().isEmpty() && ReplyShaped(reply);
}

QString NeedsLookSentence(const QString& listWord, const QString& entryWord, const QString& number, const QString& heldBack) {
    const QString named = listWord + u' ' + number + QStringLiteral("번 ") + entryWord + QStringLiteral("은 고객이 입력한 내용 때문에 ");
    return heldBack.isEmpty() ? named + QStringLiteral("확인이 필요합니다.") : named + QStringLiteral("확인이 필요해 ") + heldBack;
}

bool OwnStateSettlesUnread(OrderRoad road, const QString& ownState) {
    if (LeftOrderRoad(road, ownState)) return true;
    const std::optional<int> step = OrderRoadStep(road, ownState);
    return step && *step > 0;
}

bool OrderLeftUnread(OrderRoad road, const UnreadNumberFacts& facts) {
    if (facts.found || facts.actedOn) return false;
    if (!facts.whole || facts.listed) return true;
    return facts.ofListDays && !OwnStateSettlesUnread(road, facts.state);
}

void UnreadOrders::add(int records, const QString& number) {
    if (records <= 0) return;
    if (number.isEmpty())
        m_nameless += records;
    else
        m_numbers.insert(number);
}

void UnreadOrders::found(const QString& number) { m_found.insert(number); }

QStringList UnreadOrders::numbers() const {
    QStringList out;
    for (const QString& n : m_numbers)
        if (!m_found.contains(n)) out << n;
    // Numbers of digits, shorter ones first: the same notice whichever record was met first.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

int UnreadOrders::count() const { return m_nameless + int(numbers().size()); }

QString UnreadOrders::named() const { return NumbersNamed(numbers(), count()); }

QString UnreadRecordsText(const BoardKind& kind, const UnreadOrders& unread) {
    return kind.listWord + QStringLiteral(" 목록에서 읽지 못한 ") + kind.entryWord + QStringLiteral("이 ") +
           QString::number(unread.count()) + QStringLiteral("건 있습니다") + unread.named() +
           QStringLiteral(". 목록을 확인해주세요.");
}

QString UnreadRecordsNoticeKey(const BoardKind& kind) {
    return QStringLiteral("unread board records ") + QString::number(kind.index);
}

QString OwnLoadsCappedText(const QString& listWord, const QString& entryWord, QStringList numbers, const QString& left,
                          const QString& close) {
    // Shorter numbers first, as the notice of unread records names them: the same notice whichever
    // record came first.
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    return listWord + QStringLiteral(" 목록에서 고객이 입력했을 수 있는 번호 ") + QString::number(numbers.size()) +
           QStringLiteral("개의 ") + entryWord + QStringLiteral("을 불러오지 않아 ") + left + NumbersNamed(numbers) +
           QStringLiteral(". ") + close;
}

QString TypedNumbersText(const QString& listWord, QStringList numbers) {
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    return listWord + QStringLiteral(" 목록에서 고객이 입력했을 수 있는 번호 ") + QString::number(numbers.size()) +
           QStringLiteral("개는 서버에서 주문을 찾지 못해 목록에 보이지 않습니다") + NumbersNamed(numbers) +
           QStringLiteral(". 목록을 확인해주세요.");
}

bool SameDistrustedRow(const BoardKind& kind, const QStringList& shown, const QStringList& refused) {
    if (shown.size() != refused.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!kind.staffColumns.contains(int(i) + 1) && shown.at(i) != refused.at(i)) return false;
    return true;
}
