#pragma once
#include <QString>
#include <QStringList>

// The date and time panel's lists: "오전 0시" … "오전 11시", "오후 0시" … "오후 11시", and
// "00분" … "50분".
QStringList DetailHourItems();
QStringList DetailMinuteItems();

// A pickup time "오후 3시 20분" as the hour item "오후 3시" and the minute item "20분"; a
// missing word gives "".
struct PickupWords {
    QString hour;
    QString minute;
};
PickupWords PickupWordsOf(const QString& time);
