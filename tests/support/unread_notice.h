#pragma once
// What a notice of unread orders says, read back from its text: "포장 목록에서 읽지 못한 주문이 3건
// 있습니다 (1101번, 1999번 외 1건)…" (a board's) or "읽지 못한 포장 주문이 1건 있습니다 (7199번). …" (the
// poll's), and what the one notice of the numbers a list read left unloaded for its count says.
// The tests hold them to what the truth says they should name.
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// What a notice of numbers left unloaded says, read back from its text: "포장 목록에서 고객이 입력했을
// 수 있는 번호 200개의 주문을 불러오지 않아 …(1102번, 500000번 외 190건)…".
struct CappedLoadsNotice {
    int count = 0;        // the numbers not loaded
    QStringList numbers;  // the numbers it names
};
inline std::optional<CappedLoadsNotice> CappedLoadsNoticeOf(const QString& text) {
    static const QRegularExpression head(
        QStringLiteral("목록에서 고객이 입력했을 수 있는 번호 ([0-9]+)개의 [^(]*(?:\\(([^)]*)\\))?"));
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch()) return std::nullopt;
    CappedLoadsNotice n;
    n.count = m.captured(1).toInt();
    static const QRegularExpression number(QStringLiteral("([0-9]+)번"));
    for (auto it = number.globalMatch(m.captured(2)); it.hasNext();) n.numbers << it.next().captured(1);
    return n;
}
// The one such notice among a load's notices (joined by line), if any.
inline std::optional<CappedLoadsNotice> CappedLoadsNoticeIn(const QString& notices) {
    for (const QString& line : notices.split(u'\n'))
        if (std::optional<CappedLoadsNotice> n = CappedLoadsNoticeOf(line)) return n;
    return std::nullopt;
}

// What a notice of numbers only a customer's typing may give says, read back from its text: "포장
// 목록에서 고객이 입력했을 수 있는 번호 150개는 서버에서 주문을 찾지 못해 목록에 보이지 않습니다 (…번 외 140건)…".
inline std::optional<CappedLoadsNotice> TypedNumbersNoticeIn(const QString& notices) {
    static const QRegularExpression head(
        QStringLiteral("목록에서 고객이 입력했을 수 있는 번호 ([0-9]+)개는 [^(]*(?:\\(([^)]*)\\))?"));
    for (const QString& line : notices.split(u'\n')) {
        const QRegularExpressionMatch m = head.match(line);
        if (!m.hasMatch()) continue;
        CappedLoadsNotice n;
        n.count = m.captured(1).toInt();
        static const QRegularExpression number(QStringLiteral("([0-9]+)번"));
        for (auto it = number.globalMatch(m.captured(2)); it.hasNext();) n.numbers << it.next().captured(1);
        return n;
    }
    return std::nullopt;
}

// The figures a test of that cap prints: "[ own loads ] takeout, k = 200: 5 (number first), 5 (number
// after the memo) for 5 listed orders", from the loads of each case by its name.
inline void PrintOwnLoadFigures(const std::map<std::string, std::vector<int>>& loadsOf, int listed) {
    for (const auto& [what, loads] : loadsOf)
        std::cout << "[ own loads ] " << what << ": " << loads.front() << " (number first)"
                  << (loads.size() > 1 ? ", " + std::to_string(loads.back()) + " (number after the memo)" : std::string())
                  << " for " << listed << " listed orders" << std::endl;
}

