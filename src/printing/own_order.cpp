#include "printing/own_order.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/reset.h"
#include "common/tagged_reply.h"
#include "common/order_identity.h"
#include "orders/delivery/delivery_board.h"
#include "orders/takeout/takeout_board.h"
#include "state/main_surface.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace {


// What the polls handed to the spool, by order; an entry older than the spool's longest wait
// is no use to anyone.
struct Kept {
    std::optional<SlipOrder> order;
    int uses = 0;  // the slips queued with the order, each of which may load it once
    std::optional<ListedOrderRow> row;
    qint64 at = 0;
};
struct KeptOrders {
    QMutex lock;
    QHash<QString, Kept> byOrder;
    QSet<QString> told;
};
KeptOrders& kept() {
    static KeptOrders k;
    return k;
}
const GlobalReset resetKeptOrders("own order replies", [] {
    const QMutexLocker locked(&kept().lock);
    kept().byOrder.clear();
    kept().told.clear();
});
constexpr qint64 kKeptMs = 10 * 60 * 1000;

void keep(int orderType, const QString& orderNo, const std::function<void(Kept&)>& fill) {
    const qint64 now = TickCountMs();
    const QMutexLocker locked(&kept().lock);
    auto& all = kept().byOrder;
    for (auto it = all.begin(); it != all.end();) it = now - it->at > kKeptMs ? all.erase(it) : std::next(it);
    Kept& k = all[OwnOrderKey(orderType, orderNo)];
    k.at = now;
    fill(k);
}

QString noticeKey(int orderType, const QString& orderNo) { return QStringLiteral("own order ") + OwnOrderKey(orderType, orderNo); }

}  // namespace

QString OwnOrderKey(int orderType, const QString& orderNo) { return QString::number(orderType) + '|' + orderNo; }

ListedOrderRow ListedOrderRowOf(const QString& record) {
    ListedOrderRow row;
    row.orderNo = RecordOrderNumber(record, false);
    ReadNamedField(record, QStringLiteral("YN"), row.stateWord);
    ReadNamedField(record, QStringLiteral("phone"), row.phone);
    QString day, clock;
    ReadNamedField(record, QStringLiteral("regdates"), day);
    if (day.isEmpty()) ReadNamedField(record, QStringLiteral("regdates1"), day);
    ReadNamedField(record, QStringLiteral("regdates3"), clock);
    row.time = (day.trimmed() + ' ' + clock.trimmed()).trimmed();
    return row;
}

OwnOrderVerdict CheckOwnOrder(const SlipOrder& own, const OwnOrderExpectation& expected, QString* why) {
    const auto verdict = [why](OwnOrderVerdict v, const QString& reason) {
        if (why) *why = reason;
        return v;
    };
    if (!own.answered) return verdict(OwnOrderVerdict::NoReply, own.failure);
    if (own.shaped) return verdict(OwnOrderVerdict::NotWhole, QStringLiteral("주문 내용이 고객의 글로 바뀌었습니다"));
    if (!own.loaded) return verdict(OwnOrderVerdict::NotWhole, own.failure);
    // The number, phone and time by the one rule the boards follow too; the step apart, as the
    // poll gives it.
    const OrderRoad road = PolledOrderRoad(expected.orderType);
    OrderFacts listed{expected.orderNo, QString(), QString(), QString()};
    if (expected.row) {
        listed.phone = expected.row->phone;
        listed.time = expected.row->time;
    }
    // A row states the phone or the time as the reply does, or it points at no order.
    const OrderFactsCheck facts = CheckOrderFacts(road, listed, {own.number, own.stateWord, own.phone, own.orderTime},
                                                  expected.row ? OrderPointer::Record : OrderPointer::NumberOnly);
    if (!facts.sameOrder) return verdict(OwnOrderVerdict::Disagrees, facts.differs);
    // A step of the pollers is the same step of the order's road: an order picked up or completed
    // since the row was read stands past it, an order that left the road nowhere.
    const std::optional<int> rowStep = expected.atLeast ? std::optional<int>(int(*expected.atLeast)) : std::nullopt;
    const OrderStateMove moved = OrderStateAgainstStep(road, rowStep, own.stateWord);
    if ((moved != OrderStateMove::Same && moved != OrderStateMove::Later) ||
        (expected.stillWaiting && !own.stateWord.isEmpty() && OrderRoadStep(road, own.stateWord) != int(OrderStep::Waiting)))
        return verdict(OwnOrderVerdict::Disagrees, QStringLiteral("상태 ") + own.stateWord);
    if (!expected.oldestDay.isEmpty()) {
        const QString day = (own.promisedTime.isEmpty() ? own.orderTime : own.promisedTime).left(10);
        if (day.isEmpty() || day < expected.oldestDay)
            return verdict(OwnOrderVerdict::Disagrees, QStringLiteral("약속일시 ") + own.promisedTime);
    }
    return verdict(OwnOrderVerdict::Agrees, QString());
}

QString PollWindowFirstDay() { return WallNow().date().addDays(-6).toString(QStringLiteral("yyyy-MM-dd")); }

void KeepCheckedOrder(int orderType, const QString& orderNo, const SlipOrder& order, int slips) {
    keep(orderType, orderNo, [&order, slips](Kept& k) {
        k.uses = k.order ? k.uses + slips : slips;
        k.order = order;
        k.row.reset();
    });
}

void KeepQueuedRow(int orderType, const QString& orderNo, const ListedOrderRow& row) {
    keep(orderType, orderNo, [&row](Kept& k) {
        k.order.reset();
        k.row = row;
    });
}

SlipOrder Request_JobSlipOrder(int orderType, const QString& orderNo, const QString& traceName, bool automatic) {
    std::optional<ListedOrderRow> row;
    {
        const QMutexLocker locked(&kept().lock);
        const auto it = kept().byOrder.find(OwnOrderKey(orderType, orderNo));
        if (it != kept().byOrder.end()) {
            // A kept reply serves one load: a later try asks the server again.
            if (it->order) {
                const SlipOrder order = *it->order;
                if (--it->uses <= 0) kept().byOrder.erase(it);
                return order;
            }
            row = it->row;
        }
    }
    SlipOrder order = Request_SlipOrder(orderType, orderNo, traceName);
    // A staff print is asked for an order staff see on their board; the automatic ones follow a list.
    if (!automatic || !order.answered || (!order.loaded && !order.shaped)) return order;
    QString why;
    OwnOrderVerdict verdict = CheckOwnOrder(order, {orderType, orderNo, row, std::nullopt, false, PollWindowFirstDay()}, &why);
    // A slip a poll queued from what a list claimed, without the order's own word: the order's own
    // state must still call for it. One its own reply calls finished gets nothing; the list's
    // claim may have been a customer's text.
    if (verdict == OwnOrderVerdict::Agrees && row && OwnOrderStepOf(orderType, order.stateWord) == OrderStep::Done) {
        verdict = OwnOrderVerdict::Disagrees;
        why = QStringLiteral("상태 ") + order.stateWord;
    }
    if (verdict == OwnOrderVerdict::Agrees) {
        if (row) {
            const QMutexLocker locked(&kept().lock);
            kept().byOrder.remove(OwnOrderKey(orderType, orderNo));
        }
        return order;
    }
    order.loaded = false;
    order.refused = true;
    order.failure = QStringLiteral("주문을 확인하지 못했습니다: ") + why;
    return order;
}

namespace {

// What the automatic work left undone: "자동 접수와 전표 출력을" (a delivery's "자동 수락과 …"), or
// "전표 출력을".
QString automaticWorkLeft(int orderType, bool acceptance) {
    if (!acceptance) return QStringLiteral("전표 출력을");
    return orderType == 1 ? QStringLiteral("자동 수락과 전표 출력을") : QStringLiteral("자동 접수와 전표 출력을");
}

const BoardKind& boardOf(int orderType) { return orderType == 1 ? DeliveryBoardKind() : TakeoutBoardKind(); }

// "<what was left> 하지 않았습니다. 주문 목록을 확인해주세요."
QString leftUndone(int orderType, bool acceptance) {
    return automaticWorkLeft(orderType, acceptance) + QStringLiteral(" 하지 않았습니다. 주문 목록을 확인해주세요.");
}

// Once in a run for each order.
void tellOrderLeft(int orderType, const QString& orderNo, const QString& text) {
    const QString key = noticeKey(orderType, orderNo);
    {
        const QMutexLocker locked(&kept().lock);
        if (kept().told.contains(key)) return;
        kept().told.insert(key);
    }
    WriteLog(QStringLiteral("E)lib_NUV_Order->") + text, QStringLiteral("_PRN0"));
    ShowNotice(text, key, NoticeEnd::WhenDismissed);
}

}  // namespace

QString UnreadPolledOrdersText(int orderType, const UnreadOrders& unread) {
    const BoardKind& board = boardOf(orderType);
    return QStringLiteral("읽지 못한 ") + board.listWord + u' ' + board.entryWord + QStringLiteral("이 ") +
           QString::number(unread.count()) + QStringLiteral("건 있습니다") + unread.named() + QStringLiteral(". ") +
           automaticWorkLeft(orderType, true) + QStringLiteral(" 하지 않았으니 주문 목록을 확인해주세요.");
}

QString NotLoadedPolledOrdersText(int orderType, const QStringList& numbers) {
    const BoardKind& board = boardOf(orderType);
    return OwnLoadsCappedText(board.listWord, board.entryWord, numbers,
                              automaticWorkLeft(orderType, true) + QStringLiteral(" 하지 않았습니다"),
                              QStringLiteral("주문 목록을 확인해주세요."));
}

QString TypedPolledNumbersText(int orderType, const QStringList& numbers) {
    return TypedNumbersText(boardOf(orderType).listWord, numbers);
}

void TellOrderNotChecked(int orderType, const QString& orderNo, bool acceptance) {
    const BoardKind& board = boardOf(orderType);
    tellOrderLeft(orderType, orderNo,
                  board.listWord + u' ' + orderNo + QStringLiteral("번 ") + board.entryWord + QStringLiteral("을 확인하지 못해 ") +
                      leftUndone(orderType, acceptance));
}

void TellOrderShaped(int orderType, const QString& orderNo, bool acceptance) {
    const BoardKind& board = boardOf(orderType);
    tellOrderLeft(orderType, orderNo,
                  NeedsLookSentence(board.listWord, board.entryWord, orderNo, leftUndone(orderType, acceptance)));
}

void ClearOrderNotChecked(int orderType, const QString& orderNo) {
    const QString key = noticeKey(orderType, orderNo);
    {
        const QMutexLocker locked(&kept().lock);
        if (!kept().told.remove(key)) return;
    }
    ClearNotice(key);
}
