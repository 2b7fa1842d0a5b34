/*
 * Fills the hour and minute lists of the pickup time panel and translates between an order's time
 * words and the entries of those lists. PickupWordsOf cuts a time into its hour and minute,
 * DetailMinuteItemsWith makes room for an odd minute, and HourItemIndex finds an hour by its text
 * or, through HourOfDayOf, by its meaning.
 */
#include "orders/detail/pickup_items.h"

#include "common/text_utils.h"

#include <algorithm>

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

QStringList DetailMinuteItemsWith(const QString& minute) {
    QStringList items = DetailMinuteItems();
    if (minute.isEmpty() || items.contains(minute)) return items;
    items << minute;
    // Sorted by number, not by text: 59분 lands after 50분, and 5분 between 00분 and 10분.
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return LeadingNumber(a) < LeadingNumber(b); });
    return items;
}

PickupWords PickupWordsOf(const QString& time) {
    const QStringList words = time.split(QLatin1Char(' '));
    PickupWords w;
    if (words.size() >= 2) w.hour = words.at(0) + QLatin1Char(' ') + words.at(1);
    if (words.size() >= 3) w.minute = words.at(2);
    return w;
}

std::optional<int> HourOfDayOf(const QString& hourWords) {
    const QStringList words = hourWords.split(QLatin1Char(' '));
    if (words.size() != 2 || !words.at(1).endsWith(QStringLiteral("시"))) return std::nullopt;
    const QString digits = words.at(1).chopped(1);
    bool ok = false;
    const int hour = digits.toInt(&ok);
    // The character test matters because toInt alone would accept a sign, as in +3.
    if (!ok || digits.isEmpty() || digits.size() > 2 || hour < 0 || hour > 12 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // 12 folds to 0 before the half is added: 오전 12시 is 0, 오후 12시 is 12, 오후 3시 is 15.
    if (words.at(0) == QStringLiteral("오전")) return hour % 12;
    if (words.at(0) == QStringLiteral("오후")) return hour % 12 + 12;
    return std::nullopt;
}

int HourItemIndex(const QStringList& items, const QString& hourWords) {
    if (const qsizetype same = items.indexOf(hourWords); same >= 0) return int(same);
    const std::optional<int> hour = HourOfDayOf(hourWords);
    if (!hour) return -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (HourOfDayOf(items.at(i)) == hour) return int(i);
    return -1;
}
