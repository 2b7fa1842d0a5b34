#include "orders/board/own_resolution.h"

#include "common/tagged_reply.h"
#include "state/main_surface.h"

#include <QSet>

namespace {

bool digitsOnly(QStringView text) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (const QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9') return false;
    return true;
}

// The reply's own row, when it shows itself: made by the board's formatter and checked by the one
// rule as a row staff would act on.
bool ownRowOf(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format, const QString& reply,
              const QString& number, BoardRow& row) {
    if (!format) return false;
    row = format(reply);
    row.unread = false;
    return row.key() == number && OwnReplyShowsRow(kind, OwnOrderPointerOf(kind, row.cells), reply);
}

void forge(const BoardKind& kind, ListedRecord& r, KeptVerdicts& keep) {
    MarkUnreadRow(r.row, kind.wordColumn);
    keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::Forged, {}});
}

void showOwn(ListedRecord& r, const BoardRow& row, KeptVerdicts& keep) {
    r.row = row;
    keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::OwnRow, row});
}

}  // namespace

quint64 VerdictKey(const RecordDigest& digest) { return digest.hash ^ (quint64(digest.length) * 0x9E3779B97F4A7C15ULL); }

QString ShapedRecordNumber(QStringView record) {
    // Nothing of a shaped record is taken but this pointer, which the order's own reply settles,
    // and only where no text could have typed another: the record opens its number field once.
    int openings = 0;
    for (qsizetype at = record.indexOf(u"num["); at >= 0 && openings < 2; at = record.indexOf(u"num[", at + 1)) {
        const QChar before = at > 0 ? record.at(at - 1) : QChar(u' ');
        if (!before.isLetterOrNumber() && before != u'_') ++openings;
    }
    if (openings != 1) return QString();
    const QString number = RecordFields(record.toString())["num"];
    return digitsOnly(number) ? number : QString();
}

BoardRow NeedsLookRow(const BoardKind& kind, const QString& number, int width) {
    BoardRow row;
    for (int i = 0; i < width; ++i) row.cells << QString();
    if (width < 1) row.cells << QString();
    row.cells[0] = number;
    if (kind.wordColumn > 0 && kind.wordColumn <= row.cells.size()) row.cells[kind.wordColumn - 1] = kNeedsLookText;
    if (kind.lookColumn > 0 && kind.lookColumn <= row.cells.size())
        row.cells[kind.lookColumn - 1] = number + QStringLiteral("번");
    row.fore = QColor(255, 0, 0);
    return row;
}

bool NeedsLookRowCells(const BoardKind& kind, const QStringList& cells) {
    return !cells.value(0).isEmpty() && kind.wordColumn > 0 && cells.value(kind.wordColumn - 1) == kNeedsLookText;
}

QString NeedsLookText(const BoardKind& kind, const QStringList& numbers) {
    QStringList named;
    for (const QString& number : numbers) named << kind.listWord + u' ' + number + QStringLiteral("번 ") + kind.entryWord;
    if (named.size() == 1) return named.first() + QStringLiteral("은 고객이 입력한 내용 때문에 확인이 필요합니다.");
    return OrdersNotice(QStringLiteral("고객이 입력한 내용 때문에 확인이 필요한 ") + kind.listWord + u' ' + kind.entryWord +
                            QStringLiteral("이 있습니다."),
                        named);
}

int ResolveListedNumbers(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format,
                         std::vector<ListedRecord>& records, const KeptVerdicts& kept, KeptVerdicts& keep,
                         const OwnOrderLoader& load) {
    // What the own replies said before of these very records stands while they stay the same.
    std::vector<bool> eligible(records.size(), false);
    std::vector<bool> settled(records.size(), false);
    for (size_t i = 0; i < records.size(); ++i) {
        ListedRecord& r = records[i];
        eligible[i] = !r.number.isEmpty() && (r.shaped || !r.row.unread);
        if (!eligible[i] || kept.isEmpty()) continue;
        const auto k = kept.constFind(VerdictKey(r.digest));
        if (k == kept.constEnd()) continue;
        keep.insert(k.key(), *k);
        if (k->kind == KeptVerdict::Forged) {
            MarkUnreadRow(r.row, kind.wordColumn);
            eligible[i] = false;
        } else if (k->kind == KeptVerdict::Dropped) {
            r.dropped = true;
            eligible[i] = false;
        } else {
            r.row = k->row;
            settled[i] = true;
        }
    }
    // The records of each number, in the list's order, chained from the first: one look-up a
    // record, and a group only where the number is in doubt.
    QHash<QString, std::pair<int, int>> ends;  // first and last record of each number
    ends.reserve(qsizetype(records.size()));
    std::vector<int> after(records.size(), -1);
    std::vector<QString> numbers;  // in doubt: given more than once, or by a record a value shaped
    for (size_t i = 0; i < records.size(); ++i) {
        if (!eligible[i]) continue;
        auto found = ends.find(records[i].number);
        if (found == ends.end()) {
            ends.insert(records[i].number, {int(i), int(i)});
            if (records[i].shaped || settled[i]) numbers.push_back(records[i].number);
            continue;
        }
        if (found->first == found->second && !records[size_t(found->first)].shaped && !settled[size_t(found->first)])
            numbers.push_back(records[i].number);
        after[size_t(found->second)] = int(i);
        found->second = int(i);
    }
    QHash<QString, std::vector<size_t>> byNumber;
    for (const QString& number : numbers) {
        std::vector<size_t>& group = byNumber[number];
        for (int i = ends.value(number).first; i >= 0; i = after[size_t(i)]) group.push_back(size_t(i));
    }
    int loads = 0;
    for (const QString& number : numbers) {
        const std::vector<size_t>& group = byNumber[number];
        std::vector<size_t> plain, shaped;
        for (const size_t i : group) (records[i].shaped ? shaped : plain).push_back(i);
        // Records of one text are one record: nothing tells them apart, nothing needs to.
        bool oneText = shaped.empty();
        for (const size_t i : plain) oneText = oneText && records[i].digest == records[plain.front()].digest;
        if (oneText) {
            for (size_t j = 1; j < plain.size(); ++j) records[plain[j]].dropped = true;
            continue;
        }
        // A record already shown from its own reply, given alone.
        if (group.size() == 1 && settled[group.front()]) continue;

        OwnOrderPointer pointer;
        pointer.orderNo = number.toInt();
        const OwnOrderLoad own = load ? load(pointer) : OwnOrderLoad();
        ++loads;
        if (own.whole) {
            std::vector<size_t> agreeing;
            // A record of the same order a step behind (moved on between the list and this load) is
            // still the order's.
            for (const size_t i : plain) {
                const OwnOrderPointer row = OwnOrderPointerOf(kind, records[i].row.cells);
                if (OwnReplyShowsRow(kind, row, own.reply) || OwnReplyMovedOnState(kind, row, own.reply)) agreeing.push_back(i);
            }
            size_t standing = records.size();
            if (agreeing.size() == 1) {
                standing = agreeing.front();
            } else if (!agreeing.empty() || !shaped.empty()) {
                // Two that agree but differ, or none that reads: one row, made from the own reply.
                standing = agreeing.empty() ? shaped.front() : agreeing.front();
                BoardRow row;
                if (!ownRowOf(kind, format, own.reply, number, row))
                    row = NeedsLookRow(kind, number, int(records[standing].row.cells.size()));
                showOwn(records[standing], row, keep);
                for (size_t j = 1; j < agreeing.size(); ++j) {
                    records[agreeing[j]].dropped = true;
                    keep.insert(VerdictKey(records[agreeing[j]].digest), KeptVerdict{KeptVerdict::Dropped, {}});
                }
            }
            for (const size_t i : group)
                if (i != standing && !records[i].dropped) forge(kind, records[i], keep);
            continue;
        }
        if (!own.answered || own.reply.isEmpty()) {
            // Nothing said: no record of the number is read, and it is asked again next time.
            for (const size_t i : group) MarkUnreadRow(records[i].row, kind.wordColumn);
            continue;
        }
        if (ReplyShaped(own.reply)) {
            // The order is there, but its own customer's text shaped its reply too: staff see it by
            // its number and handle it by hand.
            const size_t standing = shaped.empty() ? plain.front() : shaped.front();
            showOwn(records[standing], NeedsLookRow(kind, number, int(records[standing].row.cells.size())), keep);
            for (const size_t i : group)
                if (i != standing) forge(kind, records[i], keep);
            continue;
        }
        if (JudgeOwnLoad(kind, pointer, own.reply, own.answered, own.whole) == OwnOrderDoubt::Refused) {
            // The server knows no such order: every record in its number was typed.
            for (const size_t i : group) forge(kind, records[i], keep);
            continue;
        }
        // A reply that broke off says nothing either.
        for (const size_t i : group) MarkUnreadRow(records[i].row, kind.wordColumn);
    }
    return loads;
}
