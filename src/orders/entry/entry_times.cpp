#include "orders/entry/entry_times.h"

QStringList EntryMinuteItems() {
    return {QStringLiteral("00분"), QStringLiteral("10분"), QStringLiteral("20분"),
            QStringLiteral("30분"), QStringLiteral("40분"), QStringLiteral("50분")};
}
