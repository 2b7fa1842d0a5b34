#include "orders/detail/pickup_items.h"

QStringList DetailHourItems() {
    QStringList items;
    for (const QString& half : {QStringLiteral("오전"), QStringLiteral("오후")})
        for (int h = 0; h < 12; ++h) items << half + QStringLiteral(" %1시").arg(h);
    return items;
}

QStringList DetailMinuteItems() {
    QStringList items;
    for (int m = 0; m < 60; m += 10) items << QStringLiteral("%1분").arg(m, 2, 10, QLatin1Char('0'));
    return items;
}

PickupWords PickupWordsOf(const QString& time) {
    const QStringList words = time.split(QLatin1Char(' '));
    PickupWords w;
    if (words.size() >= 2) w.hour = words.at(0) + QLatin1Char(' ') + words.at(1);
    if (words.size() >= 3) w.minute = words.at(2);
    return w;
}
