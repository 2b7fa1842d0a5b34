/*
 * Translates between the server's texts and the delivery detail dialog. On the way in, one order's
 * reply becomes a DeliveryDetail, a time prefill and the panels its state calls for; on the way
 * out, a command or an edit becomes the pairs of a request, and the reply to a state change is
 * judged before anything counts as taken. Optional results carry the difference between a missing
 * value and an empty one, so callers must not flatten them. Apart from constant tables the code
 * keeps no state; it reaches outside for the stored delivery minutes and for the cancel password
 * in g_Shell.
 */
#include "orders/delivery/delivery_detail.h"

#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/detail/detail_fields.h"
#include "orders/takeout/takeout_state_change.h"
#include "state/program_state.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {
std::optional<QString> deliveryDetailField(const QString& reply, const char* name) {
    return NamedField(reply, QString::fromUtf8(name));
}

const QString kDeliveryLineBreak = QStringLiteral("\r\n");
}  // namespace

// The fields listed here are those an order's reply has to hold. The tip is left out on purpose of
// the list's check, since ReadDeliveryDetail copes without it.
const OrderReplyShape& DeliveryOrderReply() {
    static const OrderReplyShape shape{.neededFields = {QStringLiteral("phone"), QStringLiteral("regdate"),
                                                        QStringLiteral("address"), QStringLiteral("paytype"),
                                                        QStringLiteral("memo"), QStringLiteral("totalprice")},
                                       .bareBlocks = false};
    return shape;
}

QString DeliveryPhoneText(const QString& phone) {
    // The server writes a number with blanks or with the country code as well: each shows as the
    // plain number does, as on the slips.
    return ShownPhone(phone);
}

DeliveryDetail ReadDeliveryDetail(const QString& reply) {
    const auto field = [&reply](const char* name) { return deliveryDetailField(reply, name); };
    DeliveryDetail d;
    d.deliveryType = field("quickcheck");
    if (const auto phone = field("phone")) d.title = DeliveryPhoneText(*phone);
    d.received = field("regdate");
    d.state = DetailStateWord(reply);
    if (const auto memo = field("memo")) d.request = QString(*memo).replace(QStringLiteral("!줄바꿈!"), kDeliveryLineBreak);

    const auto type1 = field("type1"), type2 = field("type2"), time = field("deliverytime");
    // A reply that lacks any of the three fields counts as immediate. With all three present,
    // types "0" and "0" and an empty time are immediate too, while "0" and "1" make a reservation.
    // The three null tests must come first, because the comparisons dereference the optionals.
    const bool immediate = !type1 || !type2 || !time || (*type1 == u'0' && *type2 == u'0' && time->isEmpty());
    if (!immediate) {
        d.reserved = field("deliveryregdate").value_or(QString());
        // "2024-05-03 18:05:00" gives "2024-05-03".
        d.reservedDay = d.reserved.left(10);
        d.remaining = field("timeeffect").value_or(QString()) + QStringLiteral("분전");
    }

    // Line breaks inside either part become blanks, so that the break added between address and
    // extra address below is the one that separates the two lines.
    const QString address = field("address").value_or(QString()).replace(kDeliveryLineBreak, QStringLiteral(" "));
    const QString extra = field("addressPlus").value_or(QString()).replace(kDeliveryLineBreak, QStringLiteral(" "));
    d.address = extra.isEmpty() ? address : address + kDeliveryLineBreak + extra;

    if (const auto pay = field("paytype")) {
        static const QStringList codes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4")};
        // The codes are compared as whole texts and the position found is the payment number. "3"
        // gives 3; "5", "03" or an empty text leaves `payment` as nullopt.
        if (codes.contains(*pay)) d.payment = int(codes.indexOf(*pay));
    }
    d.depositor = field("buyerbankt");
    d.departEnabled = field("DeliverySetting1").value_or(QString()) == u'Y';

    d.menu = ReadOrderMenuRows(reply, OptionLabel::IndentedDash);
    const auto tip = field("deliverytip");
    // The fee row is appended after the menu has been read, which puts it last. It shows the tip's
    // text as the server sent it, and a tip of zero gets no row.
    if (tip && ToNumber(*tip) > 0) {
        OrderMenuRow fee;
        fee.menu = QStringLiteral("배달팁");
        fee.count = QStringLiteral("x1");
        fee.price = *tip;
        d.menu.rows << fee;
    }
    // The fee may be missing (none was charged): the sum is then the price alone.
    const auto price = field("totalprice");
    // Without a price there is no total, even when a tip is present. A price of 18000 and a tip of
    // 3000 are shown as the amount 21000.
    if (price) d.total = WonAmount(qint64(ToNumber(*price)) + (tip ? ToNumber(*tip) : 0));
    return d;
}

std::optional<DeliveryTimePrefill> DeliveryTimePrefillOf(const QString& reply, const QDate& today) {
    const QString when = deliveryDetailField(reply, "deliveryregdate").value_or(QString());
    // The length alone separates "no reserved time" from "a time that cannot be read": an empty or
    // short text gets today's defaults here, while 19 characters that do not parse return nullopt
    // below.
    if (when.size() != 19) return DeliveryTimePrefill{today, QStringLiteral("오전 0시"), QStringLiteral("00분")};
    const QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) return std::nullopt;
    const int hour = at.time().hour();
    // "2024-05-03 18:05:00" gives hour 18, and 18 % 12 is 6, so the items are "오후 6시" and "05분".
    // The minute is cut from characters 14 and 15 of the text, which keeps its leading zero.
    return DeliveryTimePrefill{at.date(),
                               (hour < 12 ? QStringLiteral("오전 ") : QStringLiteral("오후 ")) + QString::number(hour % 12) +
                                   QStringLiteral("시"),
                               when.mid(14, 2) + QStringLiteral("분")};
}

// Each known word switches on the panels it needs over defaults that are off, except
// `departAndCancel`, which starts as true.
std::optional<DeliveryStatePanels> DeliveryStatePanelsOf(const QString& state, bool devA) {
    DeliveryStatePanels p;
    if (state == QStringLiteral("대기") || state == QStringLiteral("거절")) {
        p.answer = p.acceptRefuse = true;
    } else if (state == QStringLiteral("취소")) {
        p.acceptRefuse = true;
    } else if (state == QStringLiteral("수락") || state == QStringLiteral("출발")) {
        p.departCancel = true;
    } else if (state == QStringLiteral("완료")) {
        p.departCancel = true;
        // Only a completed order changes this default: its depart and cancel commands then depend
        // on `devA`.
        p.departAndCancel = devA;
    } else {
        return std::nullopt;
    }
    return p;
}

std::optional<QString> ValidDeliveryMinutes(const QString& typed) {
    const std::optional<double> n = ReadTypedNumber(typed, kDeliveryMinutesRule);
    if (!n) return std::nullopt;
    return TypedNumberText(*n);
}

// DeliveryMinutes fills in a missing or empty setting itself; this adds the check of what was
// stored. A stored "abc" is overwritten with "30", which 상태_변경_수락 then reads as well. A valid
// value is returned in plain form but not written back.
QString DetailDeliveryMinutes() {
    if (const auto minutes = ValidDeliveryMinutes(DeliveryMinutes())) return *minutes;
    const QString fallback = QStringLiteral("30");
    SaveDeliveryMinutes(fallback);
    return fallback;
}

QString DeliveryCommandLabel(DeliveryCommand command) {
    switch (command) {
    case DeliveryCommand::Accept: return QStringLiteral("cmd배달수락");
    case DeliveryCommand::Refuse: return QStringLiteral("cmd배달거절");
    case DeliveryCommand::Cancel: return QStringLiteral("cmd배달취소");
    case DeliveryCommand::Depart: return QStringLiteral("cmd배달출발");
    case DeliveryCommand::Complete: return QStringLiteral("cmd배달완료");
    }
    // Reached only by a value outside the enumeration. The switch has no default branch, which
    // lets a compiler warn when a new command is left out.
    return QString();
}

// Accept, depart and complete name the state the order moves to. Refuse and cancel share the Leave
// kind with no target state, and differ only in the word they carry.
HandStep DeliveryHandStep(DeliveryCommand command) {
    const QString word = DeliveryCommandWord(command);
    switch (command) {
    case DeliveryCommand::Accept: return {HandStep::Kind::To, QStringLiteral("수락"), word};
    case DeliveryCommand::Depart: return {HandStep::Kind::To, QStringLiteral("출발"), word};
    case DeliveryCommand::Complete: return {HandStep::Kind::To, QStringLiteral("완료"), word};
    case DeliveryCommand::Refuse:
    case DeliveryCommand::Cancel: return {HandStep::Kind::Leave, {}, word};
    }
    return {};
}

QString DeliveryCommandWord(DeliveryCommand command) {
    // Indexed by the enumeration's value, so the words must stand in the order of DeliveryCommand,
    // and a new command needs its word at the same position.
    static const char* const words[] = {"수락", "거절", "취소", "출발", "완료"};
    return QString::fromUtf8(words[int(command)]);
}

QString DeliveryCommandFailure(DeliveryCommand command) {
    return DeliveryCommandWord(command) + QStringLiteral(" 실패, 잠시후 다시 이용해주세요.");
}

RequestBody DeliveryStateBody(DeliveryCommand command, qint32 orderNo, const QString& minutes, const QString& reason) {
    RequestBody b;
    const QString number = QStringLiteral("deliverynum");
    switch (command) {
    case DeliveryCommand::Accept:
        b.add(number, orderNo)
            .add(QStringLiteral("YNt"), QStringLiteral("수락"))
            .add(QStringLiteral("Minutes"), minutes)
            .add(QStringLiteral("reason"), reason);
        break;
    case DeliveryCommand::Refuse:
    case DeliveryCommand::Cancel:
        b.add(QStringLiteral("YNt"), QStringLiteral("거절")).add(QStringLiteral("reason"), reason);
        b.addSecret(QStringLiteral("cancelpw"), g_Shell.g_PgCancelPW);
        // The order number comes last for these two commands but first for the others, which is
        // why it is added inside each branch rather than once before the switch.
        b.add(number, orderNo);
        break;
    case DeliveryCommand::Depart:
    case DeliveryCommand::Complete:
        b.add(number, orderNo)
            .add(QStringLiteral("YNt"), command == DeliveryCommand::Depart ? QStringLiteral("출발") : QStringLiteral("완료"))
            .add(QStringLiteral("reason"), reason);
        break;
    }
    return b;
}

// Two answers have to agree. Unless the write's outcome is Done, the function returns before
// reading any gateway message, with `taken` false. After that, no gateway message means taken, and
// a message counts as taken only if it contains "성공".
DeliveryChangeResult JudgeDeliveryChange(const ServerReply& reply) {
    DeliveryChangeResult out;
    const WriteOutcome outcome = WriteOutcomeOf(reply);
    out.unknown = outcome == WriteOutcome::Unknown;
    if (outcome != WriteOutcome::Done) return out;
    out.gatewayMessage = GatewayMessage(reply.text);
    out.taken = !out.gatewayMessage || out.gatewayMessage->contains(QStringLiteral("성공"));
    return out;
}

RequestBody DeliveryTimeEditBody(qint32 orderNo, const QDate& day, const QString& hour, const QString& minute) {
    return DetailTimeEditBody(QStringLiteral("deliverynum"), orderNo, day, hour, minute);
}

RequestBody DeliveryAddressEditBody(qint32 orderNo, const DeliveryAddressParts& parts) {
    RequestBody b;
    // The order number goes in ahead of the pairs that AddAddressPairs appends to the same body.
    b.add(QStringLiteral("deliverynum"), orderNo);
    AddAddressPairs(b, parts);
    return b;
}

QString DeliveryFinishedHandOffQuestion(const QString& deliveryDay, const QDate& today) {
    // The days are compared as text, so `deliveryDay` has to be written as "yyyy-MM-dd"; today's
    // date in another form would get the dated question.
    if (deliveryDay.isEmpty() || deliveryDay == today.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("배달완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?");
    return deliveryDay + QStringLiteral("에 배달완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?");
}
