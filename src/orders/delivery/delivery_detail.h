#pragma once
#include "catalogue/order_text.h"
#include "common/server_request.h"
#include "common/text_utils.h"
#include "orders/board/own_order.h"
#include "orders/delivery/address_search.h"
#include "orders/detail/order_menu_rows.h"

#include <QDate>
#include <QString>

#include <optional>

// What the delivery detail dialog reads from one order's detail reply
// ("/Admin/deliveryorderload.php") and what its commands send. No window here.

// What the order's reply must hold for its readers: the detail's amount (the menu price; the fee
// may be missing, which shows no fee row), the slips (phone, time, address, payment and request)
// and the POS hand-off, all by the one check of ReadOrderMenuField.
const OrderReplyShape& DeliveryOrderReply();

// The customer's telephone number as the delivery board and the detail show it: "010-7000-1234"
// for every writing the order check reads as that number ("+82 10-7000-1234", "010 7000 1234"),
// FormatPhone's text for anything else.
QString DeliveryPhoneText(const QString& phone);

// The order as the dialog shows it. A field the reply lacks is nullopt: its control keeps
// what it showed.
struct DeliveryDetail {
    std::optional<QString> deliveryType;  // "quickcheck"
    std::optional<QString> title;         // "phone" formatted; "" when it is no phone number
    std::optional<QString> received;      // "regdate"
    QString state;                        // "YN"; "" when none
    std::optional<QString> request;       // "memo", its "!줄바꿈!" as line breaks
    // The reserved time: empty for a same-day delivery without a requested time.
    QString reserved;
    QString reservedDay;  // its first ten characters ("yyyy-MM-dd")
    QString remaining;    // "timeeffect" + "분전"
    // The address, and on a second line the extra address when there is one.
    QString address;
    std::optional<int> payment;           // "paytype" 0-4
    std::optional<QString> depositor;     // "buyerbankt"
    bool departEnabled = false;           // "DeliverySetting1" is "Y"
    OrderMenuRows menu;                   // the menu lines, then the fee row of a positive tip
    std::optional<QString> total;         // "totalprice" + "deliverytip" (0 without one) as "#,##0원"
};
DeliveryDetail ReadDeliveryDetail(const QString& reply);

// The reserved-time panel's prefill: the day, the hour item ("오전 0시" … "오후 11시", the
// hours of noon and midnight as 0) and the minute item ("05분" too: a minute that fits no
// item is shown as it is, never replaced by another).
struct DeliveryTimePrefill {
    QDate day;
    QString hour;
    QString minute;
};
// Today and the first items for a reply without a reserved time of 19 characters; nullopt for
// one of 19 characters that is no date and time (the panel keeps what it showed).
std::optional<DeliveryTimePrefill> DeliveryTimePrefillOf(const QString& reply, const QDate& today);

// The state panels a state word shows; nullopt for another word (the panels stay as they were).
struct DeliveryStatePanels {
    bool answer = false;        // the accept/refuse reason sub-panel
    bool acceptRefuse = false;  // the accept/refuse panel
    bool departCancel = false;  // the depart/complete/cancel panel
    bool departAndCancel = true;  // the depart and cancel commands in that panel
};
std::optional<DeliveryStatePanels> DeliveryStatePanelsOf(const QString& state, bool devA);

// The minutes box: a positive whole number by the rule for typed numbers ("45", "1,000") is
// the store's delivery minutes, in plain decimal form; nullopt for anything else ("15분",
// "abc", "0", "-5", "3.5"), which leaves the last valid value.
inline const TypedNumberRule kDeliveryMinutesRule{1, 2147483647, 0};
std::optional<QString> ValidDeliveryMinutes(const QString& typed);
// The delivery minutes the dialog starts with: the stored value when it is valid; otherwise
// "30", which is stored.
QString DetailDeliveryMinutes();

// The dialog's five state commands.
enum class DeliveryCommand { Accept, Refuse, Cancel, Depart, Complete };
// The command's name in the trace and its failure message ("수락 실패, 잠시후 다시 이용해주세요.").
QString DeliveryCommandLabel(DeliveryCommand command);
QString DeliveryCommandFailure(DeliveryCommand command);
// The command's word ("수락", "거절", "취소", "출발", "완료").
QString DeliveryCommandWord(DeliveryCommand command);
// What the command does to where the order stands, chosen by hand (HandStep).
HandStep DeliveryHandStep(DeliveryCommand command);
// The state change's pairs after the login, in the server's order for each command: the
// minutes go with the acceptance only, the gateway's cancel password with the refusal and
// the cancellation (both send "거절").
RequestBody DeliveryStateBody(DeliveryCommand command, qint32 orderNo, const QString& minutes, const QString& reason);

// A state change's reply: taken when the server said "성공" and the payment gateway's result,
// when there is one, says "성공" too. The gateway's message is shown either way. A reply that
// is neither "성공" nor a refusal leaves the outcome unknown (nothing is taken, no message read).
struct DeliveryChangeResult {
    bool taken = false;
    bool unknown = false;
    std::optional<QString> gatewayMessage;
};
DeliveryChangeResult JudgeDeliveryChange(const ServerReply& reply);

// The reserved-time edit's pairs after the login.
RequestBody DeliveryTimeEditBody(qint32 orderNo, const QDate& day, const QString& hour, const QString& minute);

// The address edit's pairs after the login: the order, the six parts and their address list.
RequestBody DeliveryAddressEditBody(qint32 orderNo, const DeliveryAddressParts& parts);

// The question before an order already completed goes to the POS program again: the dated
// one for a delivery day other than today, the one of today's orders otherwise (also without a day).
QString DeliveryFinishedHandOffQuestion(const QString& deliveryDay, const QDate& today);
