/*
 * Turns a filled-in TakeoutEntry into the request that registers the order and into the facts that
 * describe what was sent. Both builders take the order kind through TakeoutKindWord and the
 * request text through ServerLineBreaks, so a conversion changed in one must change in the other
 * or the two stop matching. The settings reader stands apart and touches only its own two fields.
 */
#include "orders/takeout/takeout_entry.h"

#include "common/own_values.h"
#include "common/tagged_reply.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/order_lines.h"

QStringList TakeoutKindItems() {
    return {QStringLiteral("포장하기"), QStringLiteral("먹고가기"), QStringLiteral("드라이브쓰루")};
}

QString TakeoutKindWord(int index) {
    static const QStringList words{QStringLiteral("포장"), QStringLiteral("매장식사"), QStringLiteral("드라이브쓰루")};
    // Index 1, shown as "먹고가기", is sent as "매장식사"; value() gives an empty string for an index
    // outside 0 to 2, where at() would assert.
    return words.value(index);
}

void TakeoutPersonSettings::read(const QString& reply) {
    QString v;
    if (ReadNamedField(reply, QStringLiteral("TOPersonYN"), v)) personYN = v;
    if (ReadNamedField(reply, QStringLiteral("persontype"), v)) personType = v;
}

RegistrationFacts TakeoutOrderFacts(const TakeoutEntry& e) {
    RegistrationFacts f;
    f.day = e.day;
    f.setTime(RegistrationFacts::minutesOfWords(e.hour, e.minute));
    f.selection = e.selection;
    f.entered = {{QStringLiteral("주문유형"), TakeoutKindWord(e.kind)},   {QStringLiteral("결제형태"), QString::number(e.pay)},
                 {QStringLiteral("입금자명"), e.depositor},               {QStringLiteral("인원"), e.persons.text()},
                 {QStringLiteral("차량번호"), e.carNumber},               {QStringLiteral("차종"), e.carKind},
                 {QStringLiteral("차량색상"), e.carColour},               {QStringLiteral("요청사항"), ServerLineBreaks(e.request)}};
    // The kind and the payment are left out: one comes from a fixed list of words and the other is
    // a number.
    f.typed = ValuesThatMayShape({ServerLineBreaks(e.request), e.depositor, e.carNumber, e.carKind, e.carColour});
    return f;
}

RequestBody TakeoutOrderBody(const TakeoutEntry& e) {
    RequestBody body;
    body.add(QStringLiteral("day"), e.day.toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("time"), e.hour + u' ' + e.minute)
        .add(QStringLiteral("phonet"), PhoneDigits(e.phone));
    AddOrderMenu(body, QStringLiteral("menu"), e.selection);
    body.add(QStringLiteral("pay"), QString::number(e.pay))
        .add(QStringLiteral("buyerbankt"), e.depositor)
        .add(QStringLiteral("where"), TakeoutKindWord(e.kind))
        .add(QStringLiteral("personcount"), e.persons.text())
        .add(QStringLiteral("tocarNumber"), e.carNumber)
        .add(QStringLiteral("tocarKind"), e.carKind)
        .add(QStringLiteral("tocarColor"), e.carColour)
        .add(QStringLiteral("memo"), ServerLineBreaks(e.request));
    return body;
}
