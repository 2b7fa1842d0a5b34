/*
 * Reads one takeout order's detail reply and builds the request bodies for its edits. The readers
 * work only on the text and switches passed in and change no shared state, so they can be called
 * in any order. TakeoutEditOpen joins the state, place and payment readers into one answer per
 * edit. Unknown words raise no error: they give neutral results such as index -1, panel -1 or an
 * unlocked first payment item.
 */
#include "orders/takeout/takeout_detail.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/detail/detail_fields.h"

// TakeoutBoardKind hands this same function to the board, so a field added here becomes a
// requirement there as well.
const OrderReplyShape& TakeoutOrderReply() {
    static const OrderReplyShape shape{.neededFields = {QStringLiteral("phone"), QStringLiteral("requestname"),
                                                        QStringLiteral("regdate"), QStringLiteral("daytimes"),
                                                        QStringLiteral("pay"), QStringLiteral("memo")},
                                       .bareBlocks = false};
    return shape;
}

std::optional<QString> TakeoutDetailField(const QString& reply, const QString& name) {
    return NamedField(reply, name);
}

QString TakeoutDetailState(const QString& reply) { return DetailStateWord(reply); }

// Uses the same test as TakeoutPhoneCell, and the two must stay in step or board and detail would
// show different numbers. "123--45" gives "45" under "전표번호"; "010-1234-5678" stays whole under
// "전화번호".
TakeoutPhoneRow TakeoutPhoneRowOf(const QString& phone) {
    if (phone.mid(3, 2) == QStringLiteral("--")) return {phone.mid(5), QStringLiteral("전표번호")};
    return {phone, QStringLiteral("전화번호")};
}

QStringList TakeoutDetailPaymentItems() { return DetailPaymentItems(); }

TakeoutPayment TakeoutPaymentOf(const QString& pay, bool devA) {
    static const QStringList known{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4")};
    // Only the exact codes "0" to "4" count. Anything else, such as "", "03" or "7", selects
    // position 0 and leaves the payment edit open.
    if (!known.contains(pay)) return {0, false};
    const int index = ToNumber(pay);
    // Code "3" gives position 3 and locks; with devA on it gives position 3 unlocked. Code "2"
    // never locks.
    return {index, index >= 3 && !devA};
}

QStringList TakeoutDetailPlaceItems() {
    return {QStringLiteral("포장"), QStringLiteral("매장"), QStringLiteral("드라이브쓰루")};
}

// An empty place is unknown here and gives -1, whereas the board's row shows it as takeout.
TakeoutPlace TakeoutPlaceOf(const QString& where) {
    if (where == QStringLiteral("포장")) return {0, where, where};
    // The lists and the place edit write an eat-in order as "매장식사".
    if (where == QStringLiteral("매장") || where == QStringLiteral("매장식사"))
        return {1, QStringLiteral("매장"), QStringLiteral("매장")};
    if (where == QStringLiteral("드라이브쓰루")) return {2, where, QStringLiteral("드쓰")};
    return {};
}

// The inverse of TakeoutPlaceOf for 0 to 2: position 1 is sent as "매장식사", which reads back as
// position 1 although the list shows "매장".
QString TakeoutPlaceWord(int index) {
    switch (index) {
    case 0: return QStringLiteral("포장");
    case 1: return QStringLiteral("매장식사");
    case 2: return QStringLiteral("드라이브쓰루");
    default: return QString();
    }
}

// Type "1" with "<sexmale>2</sexmale><sexfemale>3</sexfemale>" fills the boxes with "2" and "3"
// and gives the text "남 : 2명, 여: 3명". Any type other than "1" or "2", also an empty one, is read
// as a total.
TakeoutPersonsView TakeoutPersonsViewOf(const QString& personType, const QString& personCount) {
    const auto between = [&personCount](const char* tag) {
        const QString open = QStringLiteral("<%1>").arg(QLatin1String(tag));
        const QString close = QStringLiteral("</%1>").arg(QLatin1String(tag));
        const qsizetype at = personCount.indexOf(open);
        if (at < 0) return QString();
        const qsizetype from = at + open.size();
        // Searches from behind the opening tag, so an earlier closing tag cannot match. A missing
        // tag on either side gives an empty string.
        const qsizetype end = personCount.indexOf(close, from);
        return end < 0 ? QString() : personCount.mid(from, end - from);
    };
    // Only the row text goes through ToNumber; the boxes keep the count exactly as received.
    const auto n = [](const QString& count) { return QString::number(ToNumber(count)); };
    TakeoutPersonsView v;
    if (personType == QStringLiteral("1")) {
        v.frame = 1;
        v.boxes.men = between("sexmale");
        v.boxes.women = between("sexfemale");
        v.text = QStringLiteral("남 : ") + n(v.boxes.men) + QStringLiteral("명, 여: ") + n(v.boxes.women) + QStringLiteral("명");
    } else if (personType == QStringLiteral("2")) {
        v.frame = 2;
        v.boxes.adults = between("big");
        v.boxes.children = between("small");
        v.text =
            QStringLiteral("대 : ") + n(v.boxes.adults) + QStringLiteral("명, 소: ") + n(v.boxes.children) + QStringLiteral("명");
    } else {
        v.frame = 0;
        v.boxes.total = between("totalcount");
        v.text = QStringLiteral("총 ") + n(v.boxes.total) + QStringLiteral("명");
    }
    return v;
}

// "15" with TODTGet "Y" gives "15분전 (도착)", without it "15분전". A missing TODTGet counts as not
// arrived.
std::optional<QString> TakeoutRemainingTime(const QString& reply) {
    const std::optional<QString> minutes = TakeoutDetailField(reply, QStringLiteral("timeeffect"));
    if (!minutes) return std::nullopt;
    const bool arrived = TakeoutDetailField(reply, QStringLiteral("TODTGet")).value_or(QString()) == QStringLiteral("Y");
    return *minutes + (arrived ? QStringLiteral("분전 (도착)") : QStringLiteral("분전"));
}

// A state not named below keeps the struct's defaults: panel -1 and every command closed.
TakeoutStatePanel TakeoutStatePanelOf(const QString& state, bool devA) {
    TakeoutStatePanel p;
    if (state == QStringLiteral("대기") || state == QStringLiteral("접수")) {
        p.panel = state == QStringLiteral("대기") ? 0 : 1;
        p.messageAndPickup = p.payment = p.menuEdit = true;
    } else if (state == QStringLiteral("준비") || state == QStringLiteral("픽업")) {
        // From "준비" on, the menu can no longer be edited, while message, pickup and payment stay
        // open.
        p.panel = 1;
        p.messageAndPickup = p.payment = true;
    } else if (state == QStringLiteral("거절") || state == QStringLiteral("noshow") || state == QStringLiteral("취소")) {
        p.panel = 2;
    } else if (state == QStringLiteral("완료")) {
        p.panel = 1;
        p.finished = true;
        // A finished order shares panel 1 with accepted ones, but its payment command opens only
        // with the development switch.
        p.payment = devA;
    }
    return p;
}

// A field missing from the reply reads as "", so without a place the persons edit is closed, and
// without a payment code the payment edit is open.
bool TakeoutEditOpen(TakeoutEdit edit, const QString& reply, bool devA, const QString& personYN) {
    const auto field = [&reply](const char* name) {
        return TakeoutDetailField(reply, QString::fromUtf8(name)).value_or(QString());
    };
    const TakeoutStatePanel panel = TakeoutStatePanelOf(TakeoutDetailState(reply), devA);
    switch (edit) {
    case TakeoutEdit::Persons: return TakeoutPlaceOf(field("where")).index == 1 && personYN == QStringLiteral("Y");
    case TakeoutEdit::PickupTime:
    case TakeoutEdit::Place: return true;
    // Asks the payment lock, not panel.payment, which stands for the payment-completion command.
    case TakeoutEdit::Payment: return !TakeoutPaymentOf(field("pay"), devA).locks;
    case TakeoutEdit::Menu: return panel.menuEdit;
    case TakeoutEdit::Message: return panel.messageAndPickup;
    // It stands on the panel of an accepted order, hidden once the order is finished.
    case TakeoutEdit::PickupRequest: return panel.panel == 1 && !panel.finished;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return false;
}

// The pairs go out in the order they are added, so the chained calls must keep their sequence.
RequestBody TakeoutPersonsBody(qint32 orderNo, const PersonCount& persons) {
    RequestBody b;
    b.add(QStringLiteral("tonum"), orderNo)
        .add(QStringLiteral("checks1"), QStringLiteral("personcount"))
        .add(QStringLiteral("checks2"), persons.text());
    return b;
}

RequestBody TakeoutPickupBody(qint32 orderNo, const QDate& day, const QString& hour, const QString& minute) {
    return DetailTimeEditBody(QStringLiteral("tonum"), orderNo, day, hour, minute);
}

RequestBody TakeoutMessageBody(qint32 orderNo, const QString& message) {
    RequestBody b;
    // The order number travels under "zzimnum" here, while the other bodies use "tonum".
    b.add(QStringLiteral("msgt"), message).add(QStringLiteral("zzimnum"), orderNo);
    return b;
}

RequestBody TakeoutPaymentBody(qint32 orderNo, int paymentIndex) {
    RequestBody b;
    b.add(QStringLiteral("paytype"), paymentIndex).add(QStringLiteral("tonum"), orderNo);
    return b;
}

// Expects a position from 0 to 2; for others, such as the -1 of an unknown place, TakeoutPlaceWord
// gives an empty word.
RequestBody TakeoutPlaceBody(qint32 orderNo, int placeIndex) {
    RequestBody b;
    b.add(QStringLiteral("wheret"), TakeoutPlaceWord(placeIndex)).add(QStringLiteral("tonum"), orderNo);
    return b;
}

RequestBody TakeoutPickupTimeRequestBody(qint32 orderNo) {
    RequestBody b;
    b.add(QStringLiteral("tonum"), orderNo);
    return b;
}

QString TakeoutFinishedHandOffQuestion(const QString& pickupDay, const QDate& today) {
    // Compares text, so pickupDay must be written as yyyy-MM-dd; another form counts as a
    // different day. Today's orders are offered the POS order screen, others the payment-check
    // screen with the day named.
    if (pickupDay == today.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("포장완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?");
    return pickupDay + QStringLiteral("에 포장완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?");
}
