/*
 * Builds the hour, minute and payment choices as lists whose order carries meaning, and turns an
 * hour item back into its number.
 */
#include "orders/entry/entry_times.h"

#include "orders/detail/pickup_items.h"

QStringList EntryHourItems() {
    QStringList items;
    for (int h = 0; h < 12; ++h) items << QStringLiteral("오전 %1시").arg(h);
    for (int h = 0; h <= 12; ++h) items << QStringLiteral("오후 %1시").arg(h);
    return items;
}

std::optional<int> EntryHourOf(const QString& hourWords) {
    // The index is the hour: twelve morning items come first, so "오후 3시" gives 12 + 3 = 15. Padded
    // words such as "오전 07시" match no item and go on to HourOfDayOf.
    if (const qsizetype at = EntryHourItems().indexOf(hourWords); at >= 0) return int(at);
    return HourOfDayOf(hourWords);
}

QStringList EntryPaymentItems(bool devA) {
    return {QStringLiteral("현금"), QStringLiteral("카드"), QStringLiteral("기타"),
            devA ? QStringLiteral("선결제") : QStringLiteral("-"), QStringLiteral("계좌이체")};
}

QStringList EntryMinuteItems() {
    return {QStringLiteral("00분"), QStringLiteral("10분"), QStringLiteral("20분"),
            QStringLiteral("30분"), QStringLiteral("40분"), QStringLiteral("50분")};
}
