#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>

#include <functional>

// The coupon message of the statistics window: the ticked customers with a usable mobile
// number become one recipient list, the checks run in their order (someone chosen, a text,
// enough credit, the staff's yes), and one request carries everything to
// "/program/sendCouponSMS.php", sent once.

// A grid row as the sender reads it.
struct CouponGridRow {
    QString tick;       // column 2: "1" ticked
    QString memberNum;  // column 1
    QString phone;      // column 5, formatted with "-"
    // The row's key is an order number (the order had no phone): never a recipient.
    bool keyIsOrderNumber = false;
};

struct CouponRecipients {
    int count = 0;
    QString list;  // "b[" num "]b" "a[" digits "]a", one after another
};
// Chosen: ticked (the tick reads as the number 1) with a mobile number of 10 or more
// characters, dashes included.
CouponRecipients ChooseCouponRecipients(const QList<CouponGridRow>& rows);

// The credit covers `count` messages: 20 units each for "SMS", 45 for any other kind.
bool CreditCovers(int credit, const QString& kindText, int count);

// What the request carries besides the login.
struct CouponMessage {
    QString recipients;
    QString text;               // as typed, lines joined by CR LF
    QString info;               // the search's summary line
    QString couponNumber;       // "x" without a coupon
    QString couponDescription;  // as the coupon list holds it (lines by CR LF, a closing LF)
};
RequestBody CouponMessageBody(const CouponMessage& message);
// Posts the body once, traced on "_WinHttp" as "Send_문자() ...".
ServerReply PostCouponMessage(const CouponMessage& message);

// The window's part in a send: its labels, its wait panel and whether it is still open.
struct CouponSendWindow {
    std::function<void(const QString&)> showSelected;  // lbl전송대상
    std::function<void(bool)> showWait;                // picWait
    std::function<bool()> alive;
    // A send whose outcome is unknown (the messages may have gone and been charged): the
    // window settles it, with the credit read before the send.
    std::function<void(int creditBefore)> unknown;
};
struct CouponSendInput {
    QList<CouponGridRow> rows;
    QString text;
    QString kindText;  // lblSMS_LMS
    QString couponNumber;
    QString couponDescription;
    QString info;
};
// Send_문자: true when the request was sent and the server took it. An unknown outcome is
// handed to window.unknown and never sent again by itself.
bool SendCouponMessage(const CouponSendInput& input, const CouponSendWindow& window);
