#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The date and time panel's lists: "오전 0시" … "오전 11시", "오후 0시" … "오후 11시", and
// "00분" … "50분".
QStringList DetailHourItems();
QStringList DetailMinuteItems();
// The minute list for an order whose minute word is `minute` ("59분"): the six items, and the
// order's own minute in its place among them when it is none of them (orders taken on the web
// carry any minute), so that a save that changes nothing sends the time the order has.
QStringList DetailMinuteItemsWith(const QString& minute);

// A pickup time "오후 3시 20분" as the hour item "오후 3시" and the minute item "20분"; a
// missing word gives "".
struct PickupWords {
    QString hour;
    QString minute;
};
PickupWords PickupWordsOf(const QString& time);

// The hour of the day (0 to 23) that hour words name: "오전 9시" 9, "오후 3시" 15. Noon is
// written "오후 12시" as often as "오후 0시", midnight "오전 12시" as often as "오전 0시";
// nullopt for words that name no hour.
std::optional<int> HourOfDayOf(const QString& hourWords);
// Where hour words stand in an hour list: the item that reads the same, else the first item
// naming the same hour of the day (so "오후 12시" finds "오후 0시" in a list without it);
// -1 for none. Every window that reads time words into an hour list goes through here.
int HourItemIndex(const QStringList& items, const QString& hourWords);
