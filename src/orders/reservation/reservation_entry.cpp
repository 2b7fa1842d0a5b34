/*
 * Prepares a telephone reservation: the hour list, the person check, the request body and the
 * facts that describe the same registration. ReservationOrderBody and ReservationOrderFacts take
 * one ReservationEntry and share ReservationHourWord and the line-break conversion, so a change to
 * how a value is sent has to be made in both.
 */
#include "orders/reservation/reservation_entry.h"

#include "common/own_values.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/order_lines.h"

QStringList ReservationHourItems() {
    QStringList items;
    // An item's position is the hour itself, which ReservationHourWord relies on.
    for (int h = 0; h < 24; ++h) items << QStringLiteral("%1 시").arg(h, 2, 10, QLatin1Char('0'));
    return items;
}

QString ReservationHourWord(int position) {
    if (position < 0 || position > 23) return QString();
    if (position < 12) return QStringLiteral("오전 %1시").arg(position);
    // Position 19 gives "오후 7시"; 12 is subtracted without turning noon's 0 into 12.
    return QStringLiteral("오후 %1시").arg(position - 12);
}

// The count is built from the boxes in both cases; teamNotView lifts the demand for a total above
// 0 but does not empty the value.
ReservationPersons ReservationPersonsOf(qint32 personType, bool teamNotView, const PersonBoxes& boxes) {
    ReservationPersons out;
    out.value = PersonCount::fromBoxes(QString::number(personType), boxes);
    out.passes = teamNotView || out.value.total() > 0;
    return out;
}

RegistrationFacts ReservationOrderFacts(const ReservationEntry& e) {
    RegistrationFacts f;
    f.day = e.day;
    // Goes through the same words as the body's "time", so the minutes compared are those of the
    // time sent.
    f.setTime(RegistrationFacts::minutesOfWords(ReservationHourWord(e.hour), e.minute));
    f.selection = e.selection;
    f.entered = {{QStringLiteral("인원"), e.persons.text()},       {QStringLiteral("성함"), e.name},
                 {QStringLiteral("모임명"), e.group},               {QStringLiteral("테이블"), e.table},
                 {QStringLiteral("위치설명"), ServerLineBreaks(e.location)}, {QStringLiteral("예약금"), e.deposit},
                 {QStringLiteral("입금자명"), e.depositor},         {QStringLiteral("접수자명"), e.takenBy},
                 {QStringLiteral("요청사항"), ServerLineBreaks(e.request)}};
    f.typed = ValuesThatMayShape({e.name, e.group, e.table, ServerLineBreaks(e.location), e.deposit, e.depositor,
                                  e.takenBy, ServerLineBreaks(e.request)});
    return f;
}

RequestBody ReservationOrderBody(const ReservationEntry& e) {
    RequestBody body;
    body.add(QStringLiteral("day"), e.day.toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("time"), ReservationHourWord(e.hour) + u' ' + e.minute)
        .add(QStringLiteral("personcount"), e.persons.text())
        .add(QStringLiteral("phone"), PhoneDigits(e.phone))
        .add(QStringLiteral("requestname"), e.name)
        .add(QStringLiteral("requestoz"), e.group);
    // AddOrderMenu appends to the body itself, so the chain breaks here to keep the menu between
    // the group and the table.
    AddOrderMenu(body, QStringLiteral("menus"), e.selection);
    body.add(QStringLiteral("table"), e.table)
        .add(QStringLiteral("xytext"), ServerLineBreaks(e.location))
        .add(QStringLiteral("ZZimBookingOrderT1"), e.deposit)
        .add(QStringLiteral("ZZimBookingOrderT2"), e.depositor)
        .add(QStringLiteral("ZZimBookingOrderT3"), e.takenBy)
        .add(QStringLiteral("ordertext"), ServerLineBreaks(e.request));
    return body;
}
