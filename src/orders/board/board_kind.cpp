/*
 * Turns a board's BoardKind into request values, count figures and sample phone texts. The
 * functions keep no state: what differs between boards comes in through the kind. Filter entries,
 * count boxes and tags are matched by list position, so the kind's lists must keep their order.
 */
#include "orders/board/board_kind.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

#include <QSet>

QString BoardSelectWord(const BoardKind& kind, int entry) {
    if (entry < 0 || entry >= kind.selectWords.size()) return QStringLiteral("all");
    return kind.selectWords.at(entry);
}

RequestBody BoardListBody(const BoardKind& kind, const BoardFilter& filter) {
    RequestBody body;
    const QString all = QStringLiteral("all");
    body.add(QStringLiteral("day"), filter.allDates ? all : filter.from.toString(QStringLiteral("yyyy-MM-dd")));
    body.add(QStringLiteral("day2"), filter.allDates ? all : filter.to.toString(QStringLiteral("yyyy-MM-dd")));
    body.add(QStringLiteral("noshowt"), filter.skipBeforeToday ? QStringLiteral("Y") : QStringLiteral("N"));
    body.add(QStringLiteral("select"), BoardSelectWord(kind, filter.state));
    return body;
}

QList<qint32> ReadBoardCounts(const BoardKind& kind, const QString& reply) {
    // A record's field never stands in for a count: the counts are read outside the records,
    // wherever they stand.
    const QString head = ListReplyHead(reply);
    QList<qint32> counts;
    counts.reserve(kind.countTags.size());
    for (const QString& tag : kind.countTags) {
        // Declared inside the loop so that a missing tag cannot inherit the count before it. A
        // figure is appended even then, which keeps counts[i] matched to countTags[i].
        QString value;
        ReadNamedField(head, tag, value);
        counts.append(ToNumber(value));
    }
    return counts;
}

QString BoardCountLabel(qint32 count) { return FormatThousands(count, true); }

int BoardMarkedBox(const BoardKind& kind, int entry) {
    if (!kind.entryBox.isEmpty()) return kind.entryBox.value(entry, 0);
    // With boxFilter {0, 2, 1}, entry 2 marks box 1; entry 5 is not found and falls back to box 0.
    const int box = static_cast<int>(kind.boxFilter.indexOf(entry));
    return box < 0 ? 0 : box;
}

QStringList LongestPhoneCells(const BoardKind& kind, const QString& digits) {
    // Groups from the left, leaving the short group last: 01111111111 becomes 0111-1111-111.
    const auto groupsOfFour = [](const QString& digits, QChar between) {
        QString out;
        for (qsizetype at = 0; at < digits.size(); at += 4) {
            if (at > 0) out += between;
            out += digits.mid(at, 4);
        }
        return out;
    };
    QStringList cells;
    QSet<QString> met;
    for (const QString& lead : {QStringLiteral("0"), QStringLiteral("02")}) {
        for (const QChar digit : digits) {
            for (qsizetype length = 9; length <= 13; ++length) {
                // The lead counts towards the length: "02" at length 9 is followed by seven equal
                // digits. Ten digits give 2 x 10 x 5 numbers in four spellings, 400 candidates
                // before duplicates are dropped.
                const QString number = lead + QString(length - lead.size(), digit);
                for (const QString& written : {number, FormatPhone(number), groupsOfFour(number, u'-'), groupsOfFour(number, u' ')}) {
                    const QString cell = kind.own.phoneCell ? kind.own.phoneCell(written) : written;
                    if (!met.contains(cell)) {
                        met.insert(cell);
                        cells << cell;
                    }
                }
            }
        }
    }
    return cells;
}
