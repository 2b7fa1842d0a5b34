#pragma once
// What a notice of unread orders says, read back from its text: "포장 목록에서 읽지 못한 주문이 3건
// 있습니다 (1101번, 1999번 외 1건)…" (a board's) or "읽지 못한 포장 주문이 1건 있습니다 (7199번). …" (the
// poll's). The tests hold it to what the truth says it should name.
#include <QRegularExpression>
#include <QStringList>

#include <optional>

struct UnreadNoticeNames {
    int count = 0;        // the records it counts
    QStringList numbers;  // the numbers it names
    int beyond = 0;       // counted after the named ones ("외 N건")
    // Records counted without a number to name them by.
    int nameless() const { return count - int(numbers.size()) - beyond; }
};

// None when the text is no notice of unread orders.
inline std::optional<UnreadNoticeNames> UnreadNoticeOf(const QString& text) {
    static const QRegularExpression head(QStringLiteral("읽지 못한 [^0-9]*?([0-9]+)건 있습니다(?: \\(([^)]*)\\))?"));
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch()) return std::nullopt;
    UnreadNoticeNames n;
    n.count = m.captured(1).toInt();
    const QString named = m.captured(2);
    static const QRegularExpression number(QStringLiteral("([0-9]+)번"));
    for (auto it = number.globalMatch(named); it.hasNext();) n.numbers << it.next().captured(1);
    static const QRegularExpression rest(QStringLiteral("외 ([0-9]+)건"));
    if (const QRegularExpressionMatch r = rest.match(named); r.hasMatch()) n.beyond = r.captured(1).toInt();
    return n;
}
