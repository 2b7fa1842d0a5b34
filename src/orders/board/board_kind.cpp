#include "orders/board/board_kind.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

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
    // The counts stand before the records: reading them there spares a walk over a long
    // list for each count. A tag not closed there is read from the whole reply.
    const qsizetype records = reply.indexOf(QStringLiteral("<menurzzs>"));
    const QString head = records < 0 ? reply : reply.left(records);
    QList<qint32> counts;
    counts.reserve(kind.countTags.size());
    for (const QString& tag : kind.countTags) {
        QString value;
        const bool inHead = ReadNamedField(head, tag, value) && head.contains(u']' + tag);
        if (!inHead && !ReadNamedField(reply, tag, value)) value.clear();
        counts.append(ToNumber(value));
    }
    return counts;
}

QString BoardCountLabel(qint32 count) { return FormatThousands(count, true); }

int BoardMarkedBox(const BoardKind& kind, int entry) {
    if (!kind.entryBox.isEmpty()) return kind.entryBox.value(entry, 0);
    const int box = static_cast<int>(kind.boxFilter.indexOf(entry));
    return box < 0 ? 0 : box;
}
