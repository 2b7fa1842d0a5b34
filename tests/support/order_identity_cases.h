#pragma once
#include <QString>

#include <vector>

// How a list row and an order's own reply may write one order's phone and time, and whether the
// reply is that order: the table the one check is tried on, and that drives the pollers and the
// boards through the same writings. A writing either side cannot read, or leaves out, is no
// witness; only a fact both state and that differs tells another order.
struct OrderWritingCase {
    const char* name;
    QString rowPhone, ownPhone;
    QString rowTime, ownTime;
    bool sameOrder;
};

inline const std::vector<OrderWritingCase>& OrderWritingCases() {
    const QString phone = QStringLiteral("010-1234-5678");
    const QString at = QStringLiteral("2026-12-13 18:30:00");
    static const std::vector<OrderWritingCase> cases{
        // The phone, the time as both write it alike.
        {"as written alike", phone, phone, at, at, true},
        {"phone without hyphens", phone, QStringLiteral("01012345678"), at, at, true},
        {"phone with blanks", phone, QStringLiteral("010 1234 5678"), at, at, true},
        {"phone with its country code", phone, QStringLiteral("+82 10-1234-5678"), at, at, true},
        {"country code with its 0 in brackets", QStringLiteral("01012345678"), QStringLiteral("+82 (0)10 1234 5678"), at,
         at, true},
        {"a counter's slip number", QStringLiteral("0042"), QStringLiteral("000--0042"), at, at, true},
        {"no phone in the row", QString(), phone, at, at, true},
        {"no phone in the reply", phone, QString(), at, at, true},
        {"a phone in words", phone, QStringLiteral("비공개"), at, at, true},
        {"time with and without a leading zero", phone, phone, QStringLiteral("12-13(일) 9:05"),
         QStringLiteral("2026-12-13 09:05:00"), true},
        {"time without its year", phone, phone, at, QStringLiteral("12-13 18:30"), true},
        {"time without its seconds", phone, phone, at, QStringLiteral("2026-12-13 18:30"), true},
        {"time in 12-hour words", phone, phone, at, QStringLiteral("2026-12-13 오후 6:30:00"), true},
        {"midnight in 12-hour words", phone, phone, QStringLiteral("2026-12-13 00:05"),
         QStringLiteral("2026-12-13 오전 12:05:00"), true},
        {"date with slashes", phone, phone, at, QStringLiteral("2026/12/13 18:30:00"), true},
        {"date with dots and blanks", phone, phone, at, QStringLiteral("2026. 12. 13. 오후 6:30:00"), true},
        {"no time in the row", phone, phone, QString(), at, true},
        {"a day without a time", phone, phone, QStringLiteral("2026-12-13"), at, true},
        {"a time without a day", phone, phone, QStringLiteral("18:30"), at, true},
        // Facts both state, and that differ.
        {"another phone", phone, QStringLiteral("010-1234-5679"), at, at, false},
        {"another phone after its country code", phone, QStringLiteral("+82 10-9999-5678"), at, at, false},
        {"another counter slip", QStringLiteral("0042"), QStringLiteral("000--0043"), at, at, false},
        {"another minute", phone, phone, at, QStringLiteral("2026-12-13 18:31:00"), false},
        {"the other half of the day", phone, phone, at, QStringLiteral("2026-12-13 오전 6:30:00"), false},
        {"another day", phone, phone, at, QStringLiteral("2026-12-14 18:30:00"), false},
        {"another day with slashes", phone, phone, QStringLiteral("12-13(일) 18:30"), QStringLiteral("2026/12/12 18:30"),
         false},
    };
    return cases;
}
