/*
 * Describes the delivery board to the shared order board and turns the server's list reply into
 * what the grid shows. The column numbers of DeliveryCol tie the parts together: the board kind
 * refers to them, the column table is laid out in their order, and the row formatter appends its
 * cells in that order too. Adding or moving a column therefore means changing all of these at
 * once. Records and the reply's head are read separately, and nothing is kept between calls but
 * the two constant tables.
 */
#include "orders/delivery/delivery_board.h"

#include "common/grid_style.h"
#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "orders/delivery/delivery_detail.h"

const BoardKind& DeliveryBoardKind() {
    // Built by the lambda on the first call and constant from then on; later calls return a
    // reference to the same object.
    static const BoardKind kind = [] {
        BoardKind k;
        k.index = 3;
        k.formName = QStringLiteral("frm배달");
        k.listPath = QStringLiteral("/vbPHP/deliveryorderload.php");
        // The entry shown as "취소" asks for the refused orders: a cancellation is a refusal.
        k.selectWords = {QStringLiteral("all"),  QStringLiteral("대기"), QStringLiteral("수락"),
                         QStringLiteral("거절"), QStringLiteral("출발"), QStringLiteral("완료")};
        // Six tags, as many as there are words in `selectWords` and entries in `boxFilter`; keep
        // the three lists the same length.
        k.countTags = {QStringLiteral("allcount"),   QStringLiteral("scount"),     QStringLiteral("ycount"),
                       QStringLiteral("ncounts"),    QStringLiteral("startcount"), QStringLiteral("finishcount")};
        k.headFields = {QStringLiteral("DeliveryQuickSetting"), QStringLiteral("DeliveryYN")};
        k.boxFilter = {0, 1, 2, 3, 4, 5};
        k.refreshMs = 1000;
        k.minIntervalMs = 15000;
        k.stateColumn = DeliveryCol::State;
        k.wordColumn = DeliveryCol::State;
        k.amountColumn = DeliveryCol::Amount;
        k.alertColumns = {DeliveryCol::Requested, DeliveryCol::Remaining};
        k.listWord = QStringLiteral("배달");
        k.entryWord = QStringLiteral("주문");
        k.lookColumn = DeliveryCol::Address;
        k.listOnlyColumns = {DeliveryCol::Remaining, DeliveryCol::PickedUp, DeliveryCol::Finished};
        k.countdownColumn = DeliveryCol::Remaining;
        k.own = {QStringLiteral("/Admin/deliveryorderload.php"), QStringLiteral("deliverynum"),
                 QStringLiteral("Load_배달데이터"), QStringLiteral("_WinHttp"), &DeliveryOrderReply, QStringLiteral("num"),
                 DeliveryCol::Phone, DeliveryCol::Ordered, {}, &DeliveryPhoneText};
        return k;
    }();
    return kind;
}

const std::array<BoardColumn, 15>& DeliveryColumns() {
    using namespace ColKind;
    // The position in this list is the column number, so "가격" stands at index 10, which is
    // DeliveryCol::Amount. There are 15 entries against a DeliveryCol::Count of 14, because Count
    // leaves out column 0, the row numbers.
    static const std::array<BoardColumn, 15> columns{{
        {QString(), 35, StaticCentre},
        {QString(), 35, StaticCentre},
        {QStringLiteral("주문일시"), 105, StaticCentre},
        {QStringLiteral("요청시간"), 50, StaticCentre},
        {QStringLiteral("남은시간"), 50, StaticCentre},
        {QStringLiteral("픽업"), 45, StaticCentre},
        {QStringLiteral("완료"), 45, StaticCentre},
        {QStringLiteral("배달타입"), 45, StaticCentre},
        {QStringLiteral("휴대폰번호"), 105, StaticCentre},
        {QStringLiteral("주소"), 255, StaticCentre},
        {QStringLiteral("가격"), 70, StaticCentre},
        {QStringLiteral("결제"), 60, StaticCentre},
        {QStringLiteral("결제메모"), 60, StaticCentre},
        {QStringLiteral("상태"), 40, StaticCentre},
        {QStringLiteral("메뉴"), 150, StaticLeft},
    }};
    return columns;
}

BoardRow FormatDeliveryRow(const QString& record, const QDate& today) {
    const RecordFields field(record);
    BoardRow row;
    // Cell i belongs to grid column i + 1, as column 0 gets no cell here: the order number is cell
    // 0 and column 1. Each of the 14 cells must be appended even when it is empty, or the later
    // ones slide one column to the left.
    QStringList& c = row.cells;
    c.reserve(DeliveryCol::Count);
    c << StatedOrderNumber(field["num"]);
    QString ordered = field["regdates"];
    if (ordered.isEmpty()) ordered = field["regdates1"];
    // Skipping five characters drops the year and its dash: "2024-05-03" becomes "05-03", followed
    // by `regdates2` in brackets and then `regdates3`.
    c << ordered.mid(5) + u'(' + field["regdates2"] + QStringLiteral(") ") + field["regdates3"];
    // One sign is enough: either type other than "0", or a delivery time that is not empty.
    const bool requested =
        field["type1"] != u'0' || field["type2"] != u'0' || !field["deliverytime"].isEmpty();
    const bool forToday = field["regdatess"] == today.toString(QStringLiteral("yyyy-MM-dd"));
    c << (requested && forToday ? field["regdatess3"] : QString());
    // Unlike the requested time in the cell before, the countdown is not limited to orders for
    // today.
    c << (requested ? field[kCountdownField] : QString());
    c << ShortStateTime(field["stateStart"]) << ShortStateTime(field["startFinish"]);
    c << field["quickcheck"];
    c << DeliveryPhoneText(field["phone"]);
    c << field["address"] + u' ' + field["addressPlus"];
    // The row keeps the sum as a number beside its formatted cell: a price of 18000 with a tip of
    // 3000 gives an amount of 21000.
    row.amount = qint64(ToNumber(field["totalprice"])) + ToNumber(field["deliverytip"]);
    c << FormatThousands(row.amount);
    c << PaymentWord(field["paytype"], field["pay_customtitle"]);
    c << PaymentMemo(field["pay_custominput"], field["buyerbankt"]);
    const QString state = field["YN"];
    c << state;
    c << SummariseMenu(field["menu"]).text;
    row.fore = StateRowColour(state);
    return row;
}

DeliveryListHead ReadDeliveryListHead(const QString& reply) {
    DeliveryListHead out;
    const QString head = ListReplyHead(reply);
    QString value;
    // Assigned only when the field is found, so a missing switch stays nullopt instead of turning
    // into false.
    if (ReadNamedField(head, QStringLiteral("DeliveryQuickSetting"), value)) out.quickSetting = value == u'Y';
    // `value` may still hold the "Y" of the field read before. The test of the read's result comes
    // first, so that a missing DeliveryYN cannot pick it up.
    out.deliveryOn = ReadNamedField(head, QStringLiteral("DeliveryYN"), value) && value == u'Y';
    return out;
}
