/*
 * Small helpers for order detail dialogs: reading the state word, listing payment captions and
 * building a time edit's request.
 */
#include "orders/detail/detail_fields.h"

#include "common/tagged_reply.h"

QString DetailStateWord(const QString& reply) {
    QString state;
    ReadNamedField(reply, QStringLiteral("YN"), state);
    return state;
}

QStringList DetailPaymentItems() {
    return {QStringLiteral("현금"), QStringLiteral("카드"), QStringLiteral("기타"), QStringLiteral("선결제"),
            QStringLiteral("계좌이체")};
}

// The caller names the order number field. Hour "18" and minute "30" go out as "18 30".
RequestBody DetailTimeEditBody(const QString& numberField, qint32 orderNo, const QDate& day, const QString& hour,
                               const QString& minute) {
    RequestBody b;
    b.add(numberField, orderNo)
        .add(QStringLiteral("day"), day.toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("time"), hour + QLatin1Char(' ') + minute);
    return b;
}
