#pragma once
#include <QStringList>

#include <optional>

// The minute list of the entry windows: "00분", "10분" … "50분".
QStringList EntryMinuteItems();
// The hour list: "오전 0시" … "오전 11시", "오후 0시" … "오후 11시", "오후 12시" (25 items).
QStringList EntryHourItems();
// The hour of an hour item as the entry sends it: its place in that list, so "오후 12시" is hour 24,
// the end of the day. Hour words of no item ("오전 07시", "오후 12시" aside) by the hour of the day
// they name; none for words that name no hour.
std::optional<int> EntryHourOf(const QString& hourWords);
// The payment list by position: 0 cash, 1 card, 2 other, 3 prepaid ("-" without the
// development switch, which cannot stay chosen), 4 bank transfer.
QStringList EntryPaymentItems(bool devA);
constexpr int kEntryPayPrepaid = 3;
constexpr int kEntryPayTransfer = 4;
