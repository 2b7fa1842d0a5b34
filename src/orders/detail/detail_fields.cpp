#include "orders/detail/detail_fields.h"

QString DetailStateWord(const QString& reply) {
    const QString open = QStringLiteral("YN[");
    for (qsizetype at = reply.indexOf(open); at >= 0; at = reply.indexOf(open, at + 1)) {
        // The field's own name, not the end of a longer one.
        if (at > 0) {
            const QChar before = reply.at(at - 1);
            if (before.isLetterOrNumber() || before == QLatin1Char('_')) continue;
        }
        const qsizetype from = at + open.size();
        const qsizetype end = reply.indexOf(QStringLiteral("]YN"), from);
        return reply.mid(from, end < 0 ? -1 : end - from);
    }
    return QString();
}

QStringList DetailPaymentItems() {
    return {QStringLiteral("현금"), QStringLiteral("카드"), QStringLiteral("기타"), QStringLiteral("선결제"),
            QStringLiteral("계좌이체")};
}
